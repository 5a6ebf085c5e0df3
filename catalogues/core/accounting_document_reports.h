// The accounting-document catalogue of the report generator: one report
// record per line of the period's accounting and cash documents (DOK<MMRR>R)
// seen with its document header (DOK<MMRR>H), report code 5, titled
// " Účetní doklady ", 45 columns in slots 1..45 (a column's field number is
// its slot), with the 22 sums of its group records and group keys of up to
// 40 characters. Commands 98 and 117 run it.
#pragma once
#include <cstdint>
#include <string_view>

#include "recfile/record_file.h"
#include "records/ledger/accounting_documents.h"

namespace orb::catalogues {

inline constexpr uint8_t kAccountingDocumentReportCode = 5;
inline constexpr uint16_t kAccountingDocumentCommand = 98;
inline constexpr int kAccountingDocumentSums = 22;
inline constexpr size_t kAccountingDocumentGroupKeyLength = 40;

// The launcher: opens the period's document files (a wait box meanwhile),
// runs the generator until the user leaves the definition list and closes
// them; returns at once when they cannot be opened. Files already open (the
// document module's) are used and left open.
void RunAccountingDocumentReport();

// ---- The launcher's steps, for the tests and the definition exchange ----
// The catalogue made current with its own record buffers (work area
// zeroed); EndAccountingDocumentCatalogue forgets it.
void BeginAccountingDocumentCatalogue();
void EndAccountingDocumentCatalogue();
ledger::TAccountingDocumentHeader& AccountingCatalogueHeader();
ledger::TAccountingDocumentLine& AccountingCatalogueLine();
void RegisterAccountingDocumentColumns();
// The job over the open header and line files.
void FillAccountingDocumentJob(recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile);
void ResetAccountingDocumentConditions();
void NormaliseAccountingDocumentConditions();
void AccumulateAccountingDocumentGroup(uint8_t slot, std::string_view key);

}  // namespace orb::catalogues
