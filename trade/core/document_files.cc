#include "trade/core/document_files.h"

#include "codelists/core/code_list.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "trade/core/document_header.h"
#include "trade/core/document_store.h"

namespace orb::trade {

namespace {

// The document just marked or unmarked is the current record of the
// current header file.
void MarkHook(bool marked) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr || f->CurrentRecord <= 0) return;
  TTradeDocumentHeader h{};
  if (recfile::ReadRecordAt(f, HeaderBytes(h), f->CurrentRecord)) AddToSelectionTotals(h, marked);
  recfile::ResetEngineStatus();
  TradeDocumentFrameHook(f);
}

// The text filter of the lists (F2): the document's full-text search for
// the filter's text.
bool HeaderHasFilterText(const uint8_t* record) {
  const std::string text = common::KamUpCaseText(common::TrimText(codelists::BrowseSearchTextHook()));
  return TradeDocumentHeaderContains(*reinterpret_cast<const TTradeDocumentHeader*>(record), text);
}

}  // namespace

THook<void(recfile::TRecordFile* header)> TradeDocumentFrameHook{[](recfile::TRecordFile*) {}};
THook<std::array<uint8_t, 17>()> TradeDocumentListColoursHook{[] { return std::array<uint8_t, 17>{}; }};

void AddTradeDocumentProcedures(recfile::TRecordFile* header) {
  if (header == nullptr) return;
  header->Colours = TradeDocumentListColoursHook();
  // A document is deleted as a whole: lines, stock movements, mikrosaldo
  // entries, penalty links and text lines with the header.
  header->DeleteMethod = DeleteTradeDocumentHook;
  header->AfterMark = MarkHook;
  header->Refresh = ResetTradeDocumentHookState;
  header->MarkTest = HeaderHasFilterText;
}

void InitTradeDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  SetUpTradeDocumentHeaderFile(file, name);
  AddTradeDocumentProcedures(file);
}

void OpenTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines, std::string_view headerName,
                            std::string_view lineName) {
  OpenTradeDocumentRecordFiles(header, lines, headerName, lineName);
  AddTradeDocumentProcedures(header);
}

void OpenIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName) {
  OpenTradeDocumentFiles(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, headerName, lineName);
}
void OpenSecondIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName) {
  OpenTradeDocumentFiles(SecondTradeFiles().Header, SecondTradeFiles().Lines, headerName, lineName);
}

TIssuedInvoiceFilesScope::TIssuedInvoiceFilesScope() {
  // The pair the records scope opened gets the procedures; a pair that was
  // current already keeps its own.
  if (!records_.Opened()) return;
  AddTradeDocumentProcedures(CurrentTradeFiles().Header);
}

TIssuedInvoiceFilesScope::~TIssuedInvoiceFilesScope() = default;

}  // namespace orb::trade
