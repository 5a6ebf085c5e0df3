// The start-up of the report-generator catalogues: the dispatcher entries of
// the received-invoice reports (commands 10 and 11), the accounting-document
// reports (98 and 117), the bank-payment reports (89), the small-asset
// reports (257 and 258), the fixed-asset state and movement reports (213,
// F9 of the card register, and 214), the stock movement and stock-item
// reports of the stock lists, the catalogues the
// definition exchange offers, and the report generator behind the
// received-invoice, bank-document and stock print forms of output kinds 4
// and 5.
#pragma once
#include <cstdint>
#include <string_view>

#include "print/core/print_form.h"

namespace orb::catalogues {

void InitCatalogues();
// Registers InitCatalogues with the program's start-up (modules stage).
void RegisterCataloguesModule();

// The received-invoice reports over the open received-invoice files, with
// the marks of their browser as the report's records when there are any.
void RunReceivedInvoiceReportWithMarks(bool headers);
// The report generator of a print form of kind 4 (headers) or 5 (lines):
// the received-invoice forms PRN-DOFA run the received-invoice reports, the
// bank-document forms PRN-BANK the bank-payment reports, the stock forms
// SK_POHYB and SK_KARTY the stock-movement and stock-item reports; a form of
// another module gets the hook's default.
bool RunFormReportGenerator(print::TOutputKind kind, std::string_view formName);
// Commands 257 and 258: the small-asset catalogues over the cards and over
// the movements, 214: the fixed-asset movement catalogue, and 213: the
// fixed-asset state catalogue, each with the files and code lists its
// columns read open around the run.
void RunSmallAssetReport(uint16_t command);
// The stock catalogues over the files the stock lists hold open: the
// movement headers and lines with the stock items, and the stock items.
void RunStockMovementReportOverOpenFiles();
void RunStockItemReportOverOpenFile();
void RunFixedAssetMovementReport();
void RunFixedAssetStateReport();

}  // namespace orb::catalogues
