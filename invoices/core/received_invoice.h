// The received-invoice tables: the normalisation every save passes through,
// the conversion of records stored in the earlier layout, and the opening
// and closing of the two tables (the current pair and a second pair for
// moves between two sets of tables). The records and their keys are in
// records/invoices/received_invoice.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/invoices/received_invoice.h"

namespace orb::invoices {

// ---- Normalisation and conversion ----
void NormalizeReceivedInvoiceHeader(TReceivedInvoiceHeader& h);
void NormalizeReceivedInvoiceLine(TReceivedInvoiceLine& l);
bool ConvertReceivedInvoiceHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertReceivedInvoiceLine(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The delete test of the header table: the document lock with the
// accounting-closing and VAT-closing reasons of the invoice.
bool CanDeleteReceivedInvoice(const uint8_t* record);
// The text search of the header table: the browse's search text in any of
// the header's names, numbers, symbols, accounts and bank data.
bool MatchReceivedInvoiceText(const uint8_t* record);

// ---- The tables ----
// The marked-invoice summary and the entry form's remembered values, held
// while the current pair is open.
struct TReceivedInvoiceSelectionSummary {
  int32_t ExportSize = 0;
  int32_t Count = 0;
  double Sum = 0;
  std::string SupplierAccount, SupplierBankCode, SupplierSymbol;
  std::string OwnAccount, OwnBankCode;
  uint8_t LabelsTypFakt = 0;
  bool KindWithSeries = false;
};

struct TReceivedInvoiceFiles {
  recfile::PRecordFile Header = nullptr;
  recfile::PRecordFile Lines = nullptr;
  std::unique_ptr<TReceivedInvoiceSelectionSummary> Summary;
};
TReceivedInvoiceFiles& ReceivedInvoiceFiles();
TReceivedInvoiceFiles& SecondReceivedInvoiceFiles();

void InitReceivedInvoiceHeaderFile(recfile::PRecordFile& file, std::string_view name);
void InitReceivedInvoiceLineFile(recfile::PRecordFile& file, std::string_view name);
// Names of at most 79 characters; a table that cannot be opened or closed
// ends the program with 501.
void OpenReceivedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void CloseReceivedInvoiceFiles();
void OpenSecondReceivedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void CloseSecondReceivedInvoiceFiles();
bool AreReceivedInvoiceFilesOpen();

}  // namespace orb::invoices

namespace orb::invoices {

// Writes a supplier's new IČ into its received invoices: every live header
// whose supplier account, bank code and specific symbol equal the given
// payment triple is normalised and updated. An all-zero triple matches no
// invoice (it is the triple of every invoice without bank data). Uses the
// open current pair or opens the current tables for the walk. The count of
// updated headers.
int SetReceivedInvoicesCompanyId(std::string_view newIco, std::string_view account, std::string_view bankCode,
                                 std::string_view symbol);

}  // namespace orb::invoices
