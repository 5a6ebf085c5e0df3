// The dialog of an invoice's number, the reversal of the marked documents
// and the offer of the pending export of issued invoices.
#include "trade/screens/document_lists.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "invoices/core/invoice_arithmetic.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_setup.h"
#include "ui/entry/dialogs.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

// Asks until the number is accepted or the dialog is left. h is written after all checks have
// passed, so a false result leaves it unchanged.
bool SelectInvoiceDialog(recfile::TRecordFile* f, TTradeDocumentHeader& h, std::string_view title) {
  const bool ownNumbers = shell::InstallationRecord().RozdilneCislovaniFF != 0;
  std::string number = common::TrimText(h.CISLOFA.view()), document = common::TrimText(h.DOKLA143.view());
  const std::string proposed = number;
  for (;;) {
    // The variable symbol is protected and shows the number as it stood when the dialog opened;
    // each repeat refreshes it.
    std::string symbol = number;
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      ui::AddStringField(s, "    Číslo faktury :"_kam, 1, 2, "9999999999", 1, 22, 10, 0, nullptr, number);
      ui::AddStringField(s, "Variabilní symbol :"_kam, 2, 2, "9999999999", 2, 22, 10, 0, nullptr, symbol);
      ui::AddStringField(s, "    Číslo dokladu :"_kam, 3, 2, "999999", 3, 26, 6, 0, nullptr, document);
      ui::ProtectFieldRange(s, 1, 1, true);
      if (!ownNumbers) ui::ProtectFieldRange(s, 2, 2, true);
      column = 2;
      row = 5;
    };
    ui::TButtonBar bar;
    ui::ButtonsOkSettingsBack(bar);
    // The cursor starts in the number field.
    const int16_t keptStart = ui::DialogState().DialogStartField;
    ui::DialogState().DialogStartField = 0;
    const bool confirmed = ui::RunDialog(nullptr, setup, bar, 44, 10, common::TrimText(title).substr(0, 30));
    ui::DialogState().DialogStartField = keptStart;
    if (!confirmed) return false;
    // The check works on a header holding nothing but the number, so h stays untouched while
    // numbers are being tried.
    TTradeDocumentHeader probe{};
    probe.CISLOFA = common::RightAlignNumber(number, 10);
    // A blank or taken number offers the free numbers; refused, it is
    // asked again.
    std::string free = number;
    if (!ui::CheckNewRecordNumber(f, HeaderBytes(probe), nullptr, 1, free)) continue;
    number = common::TrimText(free);
    // The document number follows the invoice number unless the installation numbers them
    // separately and the proposed invoice number was kept. A changed invoice number therefore
    // replaces what stands in the document field.
    const bool derived = number != proposed || !ownNumbers;
    // A document number of its own left blank offers the free numbers of
    // the accounting documents; no choice asks again.
    if (!derived && common::IsBlankOrZero(document)) {
      std::string pick;
      ui::FreeNumbersInSeries(pick, f, 9);
      if (common::TrimText(pick).empty()) continue;
      document = common::TrimText(pick);
    }
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.VARSYMB = h.CISLOFA;
    if (derived) h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.view());
    else h.DOKLA143 = document;
    NormalizeTradeDocumentHeader(h);
    return true;
  }
}

// Returns how many reversals were stored; a document that fails is not counted and does not stop
// the rest.
int ReverseSelectedDocuments(invoices::TOpenTradeDocument& doc, const std::vector<TTradeDocumentHeaderImage>& selected,
                             const TTradeDocumentHeaderImage& prepared) {
  int stored = 0;
  TTradeDocumentHeaderImage next = prepared;
  for (size_t i = 0; i < selected.size(); ++i) {
    // The first reversal uses the header confirmed in the dialog. Each later one is initialized
    // again, after the previous reversal has been attempted, to get a header of its own.
    if (i > 0) {
      TTradeDocumentHeader& h = HeaderOf(next);
      InitTradeDocumentHeader(CurrentTradeFiles().Header, uint8_t(CurrentDocumentKind()), h);
      NormalizeTradeDocumentHeader(h);
    }
    if (ReverseOneDocument(doc, selected[i], next)) ++stored;
  }
  return stored;
}

// Works in two passes: the marked headers are collected first and reversed afterwards, so the pass
// over the selection is finished before new documents are added to the file. Returns 0 when
// nothing is marked or the dialog is left.
int ReverseSelectedTradeDocuments(recfile::TRecordFile* f) {
  static std::vector<TTradeDocumentHeaderImage> selected;
  selected.clear();
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", f, HeaderBytes(buffer),
                                 [](recfile::TRecordFile*, uint8_t* r) {
                                   TTradeDocumentHeaderImage image;
                                   // The pass reads every record into the same buffer, so each
                                   // image has to be copied out.
                                   std::memcpy(image.data(), r, image.size());
                                   selected.push_back(image);
                                   return true;
                                 });
  recfile::ResetEngineStatus();
  if (selected.empty()) return 0;
  // The dialog proposes the next number of the kind's series.
  TTradeDocumentHeaderImage prepared = selected.front();
  // p refers into prepared, so the initialization and the dialog change the very image that is
  // handed on below.
  TTradeDocumentHeader& p = HeaderOf(prepared);
  InitTradeDocumentHeader(f, uint8_t(CurrentDocumentKind()), p);
  NormalizeTradeDocumentHeader(p);
  if (!SelectInvoiceDialog(f, p, "Storno dokladem")) return 0;
  static std::unique_ptr<invoices::TOpenTradeDocument> doc;
  if (!doc) doc = std::make_unique<invoices::TOpenTradeDocument>();
  // The working document is kept between calls, so the module code is set each time to that of the
  // list now open.
  doc->ModuleCode = TradeListState().ModuleCode;
  const int stored = ReverseSelectedDocuments(*doc, selected, prepared);
  recfile::FlushRecordFile(f);
  return stored;
}

// Runs in the order count, question, marking, export. Nothing is marked when there is nothing
// pending or the offer is refused.
void OfferPendingExport(recfile::TRecordFile* f) {
  if (shell::GlobalSettings().Typ_ExportImport != 1 || TradeListState().ModuleCode != 0) return;
  const int32_t count = PendingExportCount(f);
  if (count <= 0) return;
  if (!QuestionHook(BoxedLineHook(f->Description) + PendingExportQuestion(count))) return;
  MarkPendingExport(f);
  ExportMarkedIssuedInvoicesHook(f);
  // The marks served the export; clearing them keeps a later command on the marked documents from
  // running over the exported invoices.
  if (recfile::SelectionState.Selection != nullptr) recfile::ResetSelection(recfile::SelectionState.Selection, f);
}

}  // namespace orb::trade
