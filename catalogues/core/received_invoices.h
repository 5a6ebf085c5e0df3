// The received-invoice catalogue of the report generator: the header report
// (report code 7, one record per invoice, 58 columns) and the line report
// (report code 8, one record per invoice line seen with its invoice, 45
// columns), both titled " Přijaté faktury ", over the received-invoice
// header and line files, with the 25 sums of its group records.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/invoices/received_invoice.h"

namespace orb::catalogues {

inline constexpr uint8_t kReceivedHeaderReportCode = 7;
inline constexpr uint8_t kReceivedLineReportCode = 8;
inline constexpr uint16_t kReceivedHeaderCommand = 10;
inline constexpr uint16_t kReceivedLineCommand = 11;
inline constexpr int kReceivedInvoiceSums = 25;
inline constexpr uint16_t kReceivedInvoiceGroupRecordSize = 267;

// The launcher: runs the generator over the open header (and line) file
// until the user leaves the definition list; headers true: the header
// report, false: the line report. marks gives the invoices marked in their
// browser (the report then runs over them only).
void RunReceivedInvoiceReport(bool headers, recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile,
                              std::function<std::vector<int32_t>()> marks = {});

// ---- The launcher's steps, for the tests and the definition exchange ----
// The catalogue with its record buffers made current (work area zeroed);
// EndReceivedInvoiceCatalogue forgets it.
void BeginReceivedInvoiceCatalogue();
void EndReceivedInvoiceCatalogue();
invoices::TReceivedInvoiceHeader& ReceivedCatalogueHeader();
invoices::TReceivedInvoiceLine& ReceivedCatalogueLine();
// The catalogue field numbers of the slots 1..N of each report kind.
const std::vector<uint8_t>& ReceivedInvoiceHeaderSlots();
const std::vector<uint8_t>& ReceivedInvoiceLineSlots();
void RegisterReceivedInvoiceHeaderColumns();
void RegisterReceivedInvoiceLineColumns();
// The job of the report kind over the files.
void FillReceivedInvoiceJob(bool headers, recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile);
void ResetReceivedInvoiceConditions();
void NormaliseReceivedInvoiceConditions();
void AccumulateReceivedInvoiceGroup(uint8_t slot, std::string_view key);

// ---- Computed values of the current header (and line) ----
double ReceivedInvoiceRemaining();
double ReceivedInvoiceDaysOverdue();
double ReceivedInvoiceRemainingForeign();
double ReceivedInvoiceRemainingEuro();
double ReceivedInvoiceLineCostForeign();

}  // namespace orb::catalogues
