// The trade-document catalogue of the report generator: over the header and
// line files of one document kind (issued invoices, orders, delivery notes,
// cash sales, offers, costing, penalty documents) the header report (one
// record per document, 91 columns) and the line report (one record per line
// seen with its document, 119 columns), both from one set of 140 columns by
// field number, with the 52 sums of their group records. Each kind reports
// under its own report code, so a definition made for one kind is offered
// for that kind only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/invoices/document_line.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::catalogues {

inline constexpr uint16_t kTradeHeaderCommand = 67;
inline constexpr uint16_t kTradeLineCommand = 68;
inline constexpr int kTradeDocumentSums = 52;
inline constexpr uint16_t kTradeDocumentGroupRecordSize = 429;

// The data source of a module code: its report code, title and the data-file
// code of the header or line file its output list is named after.
struct TTradeReportSource {
  uint8_t reportCode = 0;
  std::string title;
  uint8_t fileCode = 0;
};
TTradeReportSource TradeDocumentReportSource(bool headers, uint8_t moduleCode);
// Every report code of the catalogue with its list (true: header list).
struct TTradeReportCode {
  uint8_t reportCode;
  bool headers;
};
const std::vector<TTradeReportCode>& TradeDocumentReportCodes();

// The launcher: runs the generator over the open header (and line) file of
// the kind until the user leaves the definition list. marks gives the
// documents marked in their list (the report then runs over them only).
void RunTradeDocumentReport(bool headers, uint8_t moduleCode, recfile::TRecordFile* headerFile,
                            recfile::TRecordFile* lineFile, std::function<std::vector<int32_t>()> marks = {});

// ---- The launcher's steps, for the tests and the definition exchange ----
void BeginTradeDocumentCatalogue(bool headers);
void EndTradeDocumentCatalogue();
trade::TTradeDocumentHeader& TradeCatalogueHeader();
invoices::TDocumentLine& TradeCatalogueLine();
// The field numbers of the slots 1..N of each list.
const std::vector<uint8_t>& TradeDocumentHeaderSlots();
const std::vector<uint8_t>& TradeDocumentLineSlots();
void RegisterTradeDocumentHeaderColumns();
void RegisterTradeDocumentLineColumns();
void FillTradeDocumentJob(bool headers, uint8_t moduleCode, recfile::TRecordFile* headerFile,
                          recfile::TRecordFile* lineFile);
void ResetTradeDocumentConditions();
void NormaliseTradeDocumentConditions();

// The name of a worker by number (20 characters; blanks for none), read by
// the dealer-name column; the workers' list keeps the names, its owner
// stores the look-up at start-up (none: blanks).
void SetTradeDealerNames(std::function<std::string(std::string_view number)> names);

// ---- Computed values of the current header and line ----
double TradeOverdueDaysValue();
int32_t TradeDocumentYear();

}  // namespace orb::catalogues
