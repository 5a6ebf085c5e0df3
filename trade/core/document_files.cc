#include "trade/core/document_files.h"

#include "codelists/core/code_list.h"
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

// The text filter of the lists (F2): the document holds the text in one of
// its texts, numbers or names and addresses of the customer.
bool HeaderHasFilterText(const uint8_t* record) {
  const TTradeDocumentHeader& h = *reinterpret_cast<const TTradeDocumentHeader*>(record);
  return codelists::TextsHaveBrowseText(
      {h.CISLOFA.view(),  h.VARSYMB.view(),  h.TEXTFAKT.view(), h.CISOBJ.view(),  h.VYSTAVIL.view(), h.CISLODBE.view(),
       h.NAZODBE1.view(), h.NAZODBE2.view(), h.NAZODBE3.view(), h.ADRESA1.view(), h.ADRESA2.view(),  h.ICOODBER.view(),
       h.DICODBER.view(), h.SUAUODBE.view(), h.DOKLA143.view(), h.POLE1.view(),   h.POLE2.view(),    h.POLE3.view(),
       h.POLE4.view(),    h.POLE5.view(),    h.POLE6.view()});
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
