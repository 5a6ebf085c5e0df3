/*
 * Runs the trade-document lists: one browse over a header file whose columns, hints, keys and
 * actions depend on a module code. IssuedInvoicesCommand fills the shared TradeListState, installs
 * the hooks and starts the browse. Moving the cursor reads the header into Current, from which the
 * detail area, the frame, the sort key and the mark checks work. Keys go through TradeListCommand,
 * which either does the action here or leaves the command to the browse loop. The two pick
 * functions borrow the same state and put it back, and InitTradeDocumentLists connects the lists
 * to the rest of the program.
 */
#include "trade/screens/document_lists.h"

#include "trade/screens/document_list_dialogs.h"
#include "records/stock/stock_files.h"
#include "trade/screens/trade_exchange.h"
#include "trade/screens/receivable_reports_screen.h"
#include "trade/screens/document_print_screen.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "bank/core/statement_invoices.h"
#include "base/halt.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/text_lines.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "common/record_access.h"
#include "common/shell_values.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/document_reversal.h"
#include "invoices/screens/document_reversal_menu.h"
#include "ledger/screens/micro_saldo_browse.h"
#include "platform/console.h"
#include "platform/file.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "partners/core/price_list.h"
#include "recfile/marks.h"
#include "trade/core/costing_revaluation.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/ledger/micro_saldo.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "trade/screens/trade_service_commands.h"
#include "shell/main/macros.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_archive.h"
#include "trade/screens/list_selection_dialogs.h"
#include "ui/entry/user_forms.h"
#include "trade/core/document_detail.h"
#include "trade/core/document_files.h"
#include "trade/core/document_list.h"
#include "trade/core/document_list_rows.h"
#include "trade/core/record_helpers.h"
#include "trade/core/small_services.h"
#include "trade/core/stock_services.h"
#include "trade/screens/credit_note_orders.h"
#include "trade/screens/document_editor.h"
#include "trade/screens/document_list_screen.h"
#include "trade/screens/revenue_posting_documents_screen.h"
#include "trade/screens/revenue_posting_screen.h"
#include "trade/screens/unposted_selection.h"
#include "trade/screens/delivery_note_invoicing.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

namespace {

// Serves both as the top row of the browse window and as the row from which DrawTradeListFrame
// takes its line character, so the two cannot drift apart.
constexpr int kListTop = 2;

// The stock is linked to the trade documents (the setting); its files are
// open only while a list or an action has opened them.
bool StockKept() { return StockItemNumberSettings().StockKept; }
bool StockLinked() { return StockKept() && stock::StockFilesOpen(); }

// An action whose part of the program is not built yet: it says so and logs
// it, and nothing changes.
void NotAvailable(std::string_view action) {
  WriteProgramLogLine(std::string(action) +
                      std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
  WarningHook(BoxedLineHook(action) + std::string("Tato akce zatím není v této verzi programu k dispozici."_kam));
}

// Without a file the key is taken as 1, the same key CheckTradeListKey falls back to, so rows and
// heading can still be built.
TTradeListContext Context(recfile::TRecordFile* f) {
  const TTradeListState& s = TradeListState();
  return {s.ModuleCode, DocumentKindOfModule(s.ModuleCode), f == nullptr ? 1 : int(f->CurrentKey), s.View};
}

// Code 10 is the list PickIssuedInvoiceForPayment opens. In this mode a chosen row ends up in
// Current, and the frame shows the amount text instead of the reminder note.
bool InPickMode() { return TradeListState().ModuleCode == 10; }

// The header under the cursor into the list's buffer.
void ReadCurrent(recfile::TRecordFile* f, int32_t number) {
  // The record is read into a local header first, so a failed read or a number of zero leaves the
  // previous Current whole. The engine status is then cleared, so that a failure here is not taken
  // for one of a later operation.
  TTradeDocumentHeader h{};
  if (f != nullptr && number > 0 && recfile::ReadRecordAt(f, HeaderBytes(h), number)) TradeListState().Current = h;
  recfile::ResetEngineStatus();
}

// The blanks that make an 80-column row fill a wider screen: 100 columns give 20 blanks, 80 or
// fewer give an empty string.
std::string Padding() { return std::string(size_t(std::max(0, platform::ScreenColumns() - 80)), ' '); }

}  // namespace

// One state shared by the browse callbacks, the key actions and the detail area. A nested list
// overwrites it, which is why the pick functions copy it before they start and restore it
// afterwards.
TTradeListState& TradeListState() {
  static TTradeListState s;
  return s;
}

THook<void(recfile::TRecordFile*, uint8_t)> TradeDocumentEditorHook{
    [](recfile::TRecordFile*, uint8_t mode) {
      // The order matches the mode numbers the list passes: 0 from F3, 1 from F4 and 2 from F5.
      // The remainder keeps the index inside the array for other numbers.
      static const std::string_view kModes[3] = {"Nový doklad"_kam, "Oprava dokladu", "Kopie dokladu"};
      NotAvailable(kModes[mode % 3]);
    },
    TStandIn{"TradeDocumentEditorHook", "trade-documents"}};

// The default body does nothing, without a message. For the order lists the last argument tells
// the two apart: callers pass 0 for list 15 and 1 for list 19.
THook<void(TStockListCommand, recfile::TRecordFile*, uint8_t)> StockListCommandHook{
    [](TStockListCommand, recfile::TRecordFile*, uint8_t) {}};

THook<void(bool)> TradeOptionalReportHook{[](bool) { NotAvailable("Volitelné sestavy"_kam); },
                                          TStandIn{"TradeOptionalReportHook", "catalogues"}};

THook<void(recfile::TRecordFile*)> ExportMarkedIssuedInvoicesHook{
    [](recfile::TRecordFile*) { NotAvailable("Export faktur"); },
    TStandIn{"ExportMarkedIssuedInvoicesHook", "servicetools"}};

// ---- Hints, frame, detail ------------------------------------------------

void ShowTradeListHints(recfile::TRecordFile* f) {
  if (f == nullptr || !recfile::HasRecords(f)) return;
  ui::THintSettings& hs = ui::HintSettings();
  // The hint settings are shared, so the F6 ban is changed just for this drawing and the copy is
  // put back at the end. The added conditions are the ones ListActionKey tests for list 0, so the
  // hint and the key agree.
  const ui::THintSettings kept = hs;
  hs.forbidPaymentKeyF6 =
      kept.forbidPaymentKeyF6 || shell::GlobalSettings().ZakazatKlavesuUhrad_F6 || common::InsMSaldoHook();
  switch (TradeListState().ModuleCode) {
    case 0: ui::ShowHintsBrowseStandard(""); break;
    case 1: ui::ShowHintsPaymentOrders(); break;
    case 5: ui::ShowHintsDocumentsPosting(); break;
    case 7: ui::ShowHintsSelectInvoicesPrint(); break;
    case 4:
    case 14:
    case 18:
    case 22:
    case 26: ui::ShowHintsExportSortMark(); break;
    case 6:
    case 8: ui::ShowHintsFilterSortPrintMark(); break;
    case 2:
    case 12:
    case 16:
    case 20:
    case 24: ui::ShowHintsArchiveTransfer(); break;
    case 3:
    case 13:
    case 17:
    case 21:
    case 25: ui::ShowHintsViewPostTransfer(); break;
    case 9: ui::ShowHintsInvoiceBookPrint(); break;
    case 10:
      // The literals are split after the control bytes because a C++ hex escape takes in as many
      // hex digits as follow it. Written together, \x01 and F2 would be read as one escape, and
      // the E of ESC would be swallowed in the same way.
      ui::ShowKeyHints("\x01\x11\xc4\xd9\x02" + std::string("-Převzít údaj \x01"
                                                            "F2\x02-Filtr \x01"
                                                            "F7\x02-Třídění "
                                                            "\x01"
                                                            "ESC\x02-Únik"_kam));
      break;
    case 11: ui::ShowHintsInvoicing(); break;
    case 15:
    case 19: ui::ShowHintsOrdersRealisation(); break;
    case 23: ui::ShowHintsFilterNewEditDeletePrintList(); break;
    case 28: ui::ShowHintsNewEditCopySortDeletePrintLists(); break;
    case 29: ui::ShowHintsProductionPrices(); break;
    default: break;
  }
  hs = kept;
}

void DrawTradeListFrame(recfile::TRecordFile* f) {
  if (f == nullptr) return;
  const TTradeListState& s = TradeListState();
  const int bottom = s.ListBottom;
  const uint8_t frameAttr = f->Colours[5];
  // The frame's own line character, from the top frame line beside its corner.
  const uint8_t line = platform::GetCell(2, kListTop).ch;
  // The counter of the unpaid-only orders on the frame line under the list.
  if (UnpaidOnlyTradeDocumentKey(f->CurrentKey)) {
    platform::FastWrite(2, bottom, UnpaidKeyCounterText(recfile::KeyCount(f, f->CurrentKey)), 79);
  } else {
    // Overwrites the place of the counter with the frame line, so that a counter left from an
    // unpaid-only key disappears after a change of sort order.
    for (int c = 2; c <= 16; ++c) platform::PutCell(c, bottom, platform::TCell{line, frameAttr});
  }
  // The bottom frame between the corners, then the current document's text.
  for (int c = 18; c <= 79; ++c) platform::PutCell(c, bottom, platform::TCell{line, frameAttr});
  // The selection's count and sum over the frame just drawn.
  DrawTradeDocumentFrameInfo(f);
  const TTradeDocumentHeader& h = s.Current;
  if (InPickMode()) {
    platform::FastWrite(22, bottom, PickFrameAmountText(h), frameAttr);
  } else if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    // The note is shown only while nothing is marked, which leaves the frame to the selection's
    // totals. It is centred on 80 columns: a note of 40 characters starts at column 21, and a very
    // long one is held at column 2.
    bool emphasised = false;
    const std::string note = ReminderNoteFrameText(h, emphasised);
    if (!note.empty())
      platform::FastWrite(std::max(2, 1 + (80 - int(note.size())) / 2), bottom, note, emphasised ? 79 : frameAttr);
  }
}

namespace {

void DrawDetailAreaOf(const TTradeDocumentHeader& current, recfile::TRecordFile* f) {
  const TTradeListState& s = TradeListState();
  // The rows between the list and the last three screen rows. With 25 screen rows and the list
  // ending on row 15, seven rows remain, 16 to 22. Nothing is drawn when the list leaves no room.
  const int n = platform::ScreenRows() - 3 - s.ListBottom;
  if (n <= 0) return;
  TDetailSources src;
  src.Lines = CurrentTradeFiles().Lines;
  src.TextLines = f == nullptr ? nullptr : f->TextLines;
  // A null file stands for no micro saldo; the file is handed over only when the hook reports it
  // in use.
  src.MicroSaldo = common::InsMSaldoHook() ? ledger::MicroSaldo().File : nullptr;
  src.StockLinked = StockLinked();
  src.Padding = Padding();
  const TTradeDocumentKind kind = DocumentKindOfModule(s.ModuleCode);
  const std::vector<TDetailRow> rows = DetailAreaRows(current, kind, s.ModuleCode, s.View, n, src);
  for (int i = 1; i <= int(rows.size()); ++i) {
    const std::vector<uint8_t> attrs = DetailRowAttributes(rows[size_t(i - 1)], i, kind, s.View);
    const std::string& text = rows[size_t(i - 1)].Text;
    // A row shorter than the screen is filled with blanks of its colour.
    for (int c = 0; c < platform::ScreenColumns(); ++c) {
      const size_t k = size_t(c);
      const uint8_t ch = k < text.size() ? uint8_t(text[k]) : ' ';
      // The colours may run out before the row does. The last one is then carried to the edge of
      // the screen, and a row with no colours at all gets 135.
      const uint8_t attr = k < attrs.size() ? attrs[k] : (attrs.empty() ? 135 : attrs.back());
      platform::PutCell(c + 1, s.ListBottom + i, platform::TCell{ch, attr});
    }
  }
}

}  // namespace

void DrawDetailArea(recfile::TRecordFile* f) {
  // The pane's redraw function takes a copy of Current, because the shared state may hold another
  // document by the time the screen changes size. The file is held as a pointer and must stay
  // valid as long as the pane can be redrawn.
  DrawDetailAreaOf(TradeListState().Current, f);
  // A new screen size (with a form over the list, too) draws the detail of
  // this document again at that size.
  if (f != nullptr)
    ui::SetWindowPane(static_cast<ui::TWindow*>(f->BrowseWindow),
                      [current = TradeListState().Current, f] { DrawDetailAreaOf(current, f); });
}

namespace {

// The read has to come first, since the VAT rates, the detail and the frame all work from Current.
// The file comes from the state, so File must be set before the browse starts. The rates are
// selected for the document's own two dates, and only while the VAT settings file is open.
void OnRowChange(int32_t number) {
  TTradeListState& s = TradeListState();
  ReadCurrent(s.File, number);
  if (invoices::IsVatSettingsFileOpen()) invoices::SelectVatRatesForDocument(s.Current.DENPOVIN, s.Current.DENODESL);
  DrawDetailArea(s.File);
  DrawTradeListFrame(s.File);
}

// The general right to add a record is tested before the period. A true result from
// CheckPeriodOpen means refusal, the opposite sense of NewRecordAllowed.
bool NewDocumentAllowed(recfile::TRecordFile* f) {
  if (!common::NewRecordAllowed(f)) return false;
  if (common::CheckPeriodOpen(common::PeriodSettings.ucetniObdobi)) return false;
  return true;
}

// The call gets a local copy of the header, so whatever it writes into the buffer does not reach
// Current.
void DeleteSelected(recfile::TRecordFile* f) {
  TTradeDocumentHeader buffer = TradeListState().Current;
  common::DeleteRecordAllowed(f, HeaderBytes(buffer));
}

// Accepts whatever record it is given. DeleteKey puts it in place of the file's own CanDelete
// while it deletes from the archive lists 3, 13, 17, 21 and 25.
bool ArchiveDeleteTest(const uint8_t*) { return true; }

// The value typed into the search dialog.
struct TSearchValues {
  std::string Text;
  int32_t Date = 0;
  TReal48 Amount;
};
// The values have to outlive the form callback: the entry fields write into them while the dialog
// runs, and searchKey reads them afterwards.
TSearchValues& SearchValues() {
  static TSearchValues v;
  return v;
}

// The rows, heading, row change, search, sort order and frame of the lists.
codelists::TListBrowse TradeListBrowse() {
  codelists::TListBrowse b;
  b.rowText = [](const uint8_t* r, int) { return TradeListRow(HeaderOf(r), Context(TradeListState().File)); };
  b.heading = [](int) { return TradeListHeading(Context(TradeListState().File)); };
  b.currentRecord = OnRowChange;
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* t, bool) {
    TSearchValues& v = SearchValues();
    // Clears the previous search. Since just one of the three values gets a field, the other two
    // then stay empty when the key is built.
    v = TSearchValues{};
    const TTradeSearchField field = TradeSearchField(t->CurrentKey, DocumentKindOfModule(TradeListState().ModuleCode));
    if (field.Width == 0) return;
    ui::SearchDialogWidth = uint8_t(field.Width);
    // The field follows the prompt, so its column depends on the prompt's length: 10 characters
    // give column 12.
    const int col = int(field.Prompt.size()) + 2;
    // The type of the entry field must fit the sort key: keys 6 and 20 are searched by date, key 7
    // by amount and the rest by text. A new date or amount key needs a branch here, or it would be
    // typed as text.
    if (t->CurrentKey == 6 || t->CurrentKey == 20)
      ui::AddDateField(screen, field.Prompt, 1, 2, field.Picture, 1, col, 0, 0, 0x7FFFFFFF, v.Date);
    else if (t->CurrentKey == 7)
      ui::AddRealField(screen, field.Prompt, 1, 2, field.Picture, 1, col, 0, -1e12, 1e12, 2, v.Amount);
    else
      ui::AddStringField(screen, field.Prompt, 1, 2, field.Picture, 1, col, int(field.Picture.size()), 0, nullptr,
                         v.Text);
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* t) {
    const TSearchValues& v = SearchValues();
    // The search key is built as if from a record: the typed value is placed in a blank header and
    // the key is made from that header. This gives it the same layout as a key built from a
    // header.
    TTradeDocumentHeader h{};
    SetTradeSearchValue(h, t->CurrentKey, v.Text, v.Date, v.Amount.ToDouble());
    key = TradeSearchKey(h, t->CurrentKey);
  };
  b.sort = [](recfile::TRecordFile* t) {
    // The check follows the menu at once, because the chosen key may have no entries and would
    // leave an empty list.
    ChooseTradeDocumentSortOrder(t, TradeListState().Current);
    CheckTradeListKey(t);
  };
  b.frame = [](recfile::TRecordFile* t) { DrawTradeListFrame(t); };
  return b;
}

}  // namespace

void CheckTradeListKey(recfile::TRecordFile* f) {
  // The sort keys for which an empty index is expected. With key 13 current and no entries, the
  // list changes to key 1; with key 5 the function returns without counting.
  static const int kPartialKeys[] = {11, 13, 14, 15, 18, 19, 21, 22};
  if (f == nullptr ||
      std::find(std::begin(kPartialKeys), std::end(kPartialKeys), f->CurrentKey) == std::end(kPartialKeys))
    return;
  if (recfile::KeyCount(f, f->CurrentKey) > 0) return;
  recfile::ResetEngineStatus();
  f->CurrentKey = 1;
  // The position for key 1 is built from Current, so the header under the cursor has to be read
  // before this function is called. IssuedInvoicesCommand keeps that order when a list is opened.
  TradeDocumentHeaderKey(f->CurrentKeyText, HeaderBytes(TradeListState().Current), 1);
  WarningHook(
      BoxedLineHook("Změna podmínky třídění ..."_kam) +
      std::string("V souboru dat nejsou pro vybrané třídění žádné záznamy. ~Bude nastaveno výchozí třídění."_kam));
}

bool TradeListMarkAllowed(recfile::TRecordFile* f) {
  // A record already marked passes without a test, so that taking a mark off raises no question.
  // The tests below therefore concern new marks, and they judge Current, which must be the record
  // under the cursor.
  if (recfile::IsRecordMarked(recfile::SelectionState.Selection, f->CurrentRecord)) return true;
  const TTradeDocumentHeader& h = TradeListState().Current;
  switch (TradeListState().ModuleCode) {
    case 1: return PaymentOrderMarkAllowed(f, h, f->CurrentRecord);
    case 7: return PenaltyListMarkAllowed(h);
    case 11: return DeliveryNoteInvoicedQuery(h);
    case 15:
    case 19: return OrderFullyDeliveredQuery(h);
    case 8: {
      // Reason 0 lets the mark through and reason 3 refuses it outright. For the other reasons the
      // text is shown as a question, and the user's answer decides.
      const TReminderRefusal r = ReminderRefusal(h, common::WorkingDate());
      if (r.Reason == 0) return true;
      const std::string refusal = BoxedLineHook("K této faktuře nelze upomínku vytvořit"_kam);
      if (r.Reason == 3) {
        WarningHook(refusal + r.Text);
        return false;
      }
      return WarningQuestionHook(refusal + r.Text + "~" + "\x01" + std::string("Chcete přesto fakturu vybrat?"_kam));
    }
    case 10: {
      const TPaymentPickQuestion q = AdvanceInvoicePaymentQuestion(h);
      // An empty title means there is nothing to ask and counts as consent. The payment note is
      // reported after the question whatever the answer was.
      const bool yes = q.Title.empty() || QuestionHook(BoxedLineHook(q.Title) + q.Text);
      if (!q.NoteReport.empty()) ReportHook(BoxedLineHook("Připomínka při úhradě"_kam) + q.NoteReport);
      return yes;
    }
    default: return true;
  }
}

namespace {

// Whether the list's code is one of codes.
bool CodeIn(uint8_t code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// F3: a new document of the list's kind (in the posting list, an issued
// invoice posted).
void NewDocumentKey(recfile::TRecordFile* f, uint8_t code) {
  // Each list has ten macro numbers to itself: the list screen ends in 1, a new document in 2, an
  // edit in 3 and a copy in 4. For list 11 the new document gives 1112.
  shell::SelectMacro(code * 10 + 1002);
  if (!NewDocumentAllowed(f)) return;
  CheckSuspiciousPeriod();
  if (code == 5) PostIssuedInvoiceWithBuffer(false);
  else if (CodeIn(code, {0, 11, 15, 19, 23, 28, 29})) TradeDocumentEditorHook(f, 0);
}

// F4: the marked documents (or the current one) edited, or posted in the posting list.
void EditSelectedKey(recfile::TRecordFile* f, uint8_t code) {
  shell::SelectMacro(code * 10 + 1003);
  if (code == 5) {
    // One posting form serves the whole run: it is set up before the loop, receives the header of
    // each document in turn and is disposed of after the last. Posting from inside the loop relies
    // on the form still being there.
    SetUpIssuedInvoicePostingForm();
    ForEachSelected(f, [](recfile::TRecordFile*, uint8_t* r) {
      if (RevenuePostingForm() != nullptr)
        RevenuePostingForm()->Doc.Header = *reinterpret_cast<TTradeDocumentHeaderImage*>(r);
      PostIssuedInvoice(true);
      return true;
    });
    DisposeIssuedInvoicePostingForm();
  } else if (CodeIn(code, {0, 1, 3, 11, 13, 15, 17, 19, 21, 23, 25, 28, 29})) {
    ForEachSelected(f, [](recfile::TRecordFile* t, uint8_t* r) {
      // The editor hook's arguments carry the file and the mode but no header, so the document
      // being edited is first made the current one.
      TradeListState().Current = HeaderOf(r);
      TradeDocumentEditorHook(t, 1);
      return true;
    });
  }
}

// F5: a copy of the current document, or the current archived invoice posted.
void CopyOrPostKey(recfile::TRecordFile* f, uint8_t code) {
  // List 5 does not get this far, because TradeListCommand turns its F5 into F4. For a copy the
  // tests run from the list's code through the right to add to the user's confirmation, so a copy
  // that is not allowed is not asked about.
  if (code == 3) {
    // The current archived invoice posted into its accounting document.
    SetUpIssuedInvoicePostingForm();
    if (RevenuePostingForm() != nullptr) {
      TTradeDocumentHeader current = TradeListState().Current;
      // The number of bytes copied is the size of the header structure, so the form's header image
      // must be at least that large.
      std::memcpy(RevenuePostingForm()->Doc.Header.data(), HeaderBytes(current), sizeof current);
    }
    PostIssuedInvoice(true);
    DisposeIssuedInvoicePostingForm();
    recfile::FlushRecordFile(f);
  } else if (!CodeIn(code, {1, 2, 4, 7, 8, 10}) && NewDocumentAllowed(f) && ui::ConfirmRecordCopy(f)) {
    TradeDocumentEditorHook(f, 2);
  }
}

// F6: the list's own action on its marked documents.
void ListActionKey(recfile::TRecordFile* f, uint8_t code) {
  if (code == 0) {
    if (!common::InsMSaldoHook() && !shell::GlobalSettings().ZakazatKlavesuUhrad_F6) {
      // F6 and Ctrl+F4 open the same dialog and differ in this flag. It is cleared here before the
      // loop, and the Ctrl+F4 branch sets it for the length of its own loop.
      gFullData = false;
      ForEachSelected(f, AdditionalDataDialog);
    }
  } else if (code == 29) {
    ForEachSelected(f, ProductionRequestDialog);
  } else if (code == 1) {
    MakeCreditNotePaymentOrders(f, true);
  } else if (code == 7) {
    CreatePenaltyInvoices(f);
  } else if (code == 11 || code == 15 || code == 19) {
    // The files these actions work with are opened around the action and closed on the common path
    // after it, so a branch added here must not return early.
    TEditorFiles files;
    files.Open();
    if (code == 11) InvoiceDeliveryNotes(f);
    else StockListCommandHook(TStockListCommand::RealiseOrders, f, code == 15 ? 0 : 1);
    files.Close();
  } else if (const uint8_t exchanged = TradeExchangeHeaderCodeOfList(code); exchanged != 0) {
    // The export lists send their marked documents to the exchange.
    ExportTradeDocuments(exchanged, f, CurrentTradeFiles().Lines);
  } else if (ArchiveTargetOfList(code).Header != 0) {
    // The transfer lists move their marked documents to the other pair.
    MoveMarkedTradeDocuments(f, code);
  }
}

// F8: the marked documents deleted, cancelled or reversed, as the list allows.
void DeleteKey(recfile::TRecordFile* f, uint8_t code) {
  // In this list F8 removes no document: it clears the payment order dates.
  if (code == 1) {
    ClearPaymentOrderDates(f);
  } else if (CodeIn(code, {0, 2, 5, 8, 11, 23, 28, 29})) {
    // Both outcomes are passed as functions, and CancelOrReverseDocument decides between them. One
    // deletes through DeleteSelected, the other reverses the selected documents.
    invoices::CancelOrReverseDocument([f] { DeleteSelected(f); }, [f] { ReverseSelectedTradeDocuments(f); });
  } else if (CodeIn(code, {3, 13, 17, 21, 25})) {
    // The file's own delete test is replaced for this one deletion. It must be put back, since the
    // same file object goes on being used after the list's F8.
    const auto kept = f->CanDelete;
    f->CanDelete = ArchiveDeleteTest;
    DeleteSelected(f);
    f->CanDelete = kept;
  } else if (CodeIn(code, {15, 19})) {
    StockListCommandHook(TStockListCommand::CorrectOrders, f, code == 15 ? 0 : 1);
  }
}

// F9: the list's print.
void PrintKey(recfile::TRecordFile* f, uint8_t code) {
  TTradeListState& s = TradeListState();
  // The flag stays set for the whole print and is cleared below, so a branch added here must not
  // return before that. Lists 2 and 4 print nothing, and list 1 makes the payment orders with
  // false where F6 passes true.
  s.Printing = true;
  if (code == 5) PrintIssuedInvoiceDocuments(f, CurrentTradeFiles().Lines);
  else if (code == 9) IssuedInvoiceBookPrint(true);
  else if (code == 8) PrintReminders(f, CurrentTradeFiles().Lines, code);
  else if (code == 6) PrintReceivableInventory(f, CurrentTradeFiles().Lines, code);
  else if (code == 1) MakeCreditNotePaymentOrders(f, false);
  else if (code == 23) PrintTradeDocumentsByForm(f, CurrentTradeFiles().Lines, "PRN-PROD", 8, code);
  else if (!CodeIn(code, {2, 4})) PrintTradeDocumentsFromList(f, CurrentTradeFiles().Lines, code);
  s.Printing = false;
}

// Gray +: the documents the list's action takes, marked.
void SelectKey(recfile::TRecordFile* f, uint8_t code) {
  if (code == 1) SelectCreditNotesForPaymentOrders(f);
  else if (code == 5) SelectUnpostedIssuedInvoices(f);
  else if (code == 7) SelectPenaltyCandidates(f);
  else if (code == 8) SelectReminderCandidates(f);
  else if (code == 6) SelectInventoryCandidates(f);
  else if (code == 11) SelectDeliveryNotesForInvoicing(f);
  else if (code == 15 || code == 19) StockListCommandHook(TStockListCommand::SelectOpenOrders, f, code == 15 ? 0 : 1);
  else if (code == 29) {
    // Marks the whole costing list by walking key 1 from its beginning. ToggleRecordMark would
    // take the mark off a record that has one, so marked records are skipped. The walk ends with a
    // read that returns false, and the status is cleared after it.
    TTradeDocumentHeader h{};
    std::string key;
    int32_t number = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::ReadNextByKey(f, HeaderBytes(h), 1, number, key))
      if (!recfile::IsRecordMarked(recfile::SelectionState.Selection, number))
        recfile::ToggleRecordMark(f, number, recfile::SelectionState.Selection);
    recfile::ResetEngineStatus();
  } else if (code == 0) {
    SelectInvoicesByConditions(f);
  } else if (code == 4) {
    SelectIssuedInvoicesForExport(f);
  } else if (CodeIn(code, {16, 17, 20, 21})) {
    // These four codes are caught before the general test for a transfer filter below, so the
    // order of the two branches matters for them.
    StockListCommandHook(TStockListCommand::SelectDeliveredOrders, f, 0);
  } else if (ArchiveFilterOfList(code) != afNone) {
    SelectTradeDocumentsForTransfer(f, code);
  }
}

// Ctrl+F2 and Ctrl+keypad +: the marked documents written off the stock or
// produced, or picked for the write-off.
void StockActionKey(recfile::TRecordFile* f, uint8_t code) {
  // The stock files the write-off and the production read are opened
  // for the action when the list has not opened them.
  if (!(CodeIn(code, {0, 11, 23}) || (code == 29 && f->BrowseCommand == 56)) || !StockKept()) return;
  // Lists 0, 11 and 23 come here with either command, list 29 with 56 alone. The marking branch
  // for command 55 therefore does not meet list 29, and command 56 means production there and a
  // write-off elsewhere.
  TEditorFiles files;
  files.Open();
  // Opening is tried first and then tested, because the files may still be closed after it. Both
  // ways lead to the Close at the end.
  if (!stock::StockFilesOpen()) {
    WarningHook(BoxedLineHook(f->BrowseCommand == 56 ? (code == 29 ? "Výroba"_kam : "Odpis ze stavu zásob"_kam)
                                                     : "Výběr pro odpis ze stavu zásob"_kam) +
                std::string("Soubory zásob nejsou otevřeny, akci nelze provést."_kam));
  } else if (f->BrowseCommand == 55) {
    SelectDocumentsForWriteOff(f, CurrentTradeFiles().Lines, true);
  } else if (code == 29) {
    StockListCommandHook(TStockListCommand::Production, f, 0);
  } else {
    StockListCommandHook(TStockListCommand::WriteOff, f, 0);
  }
  files.Close();
}

}  // namespace

// The result says who finishes the command: false means it was dealt with here, true that the
// browse loop should go on with it. The hook in IssuedInvoicesCommand turns false into command 0.
bool TradeListCommand(recfile::TRecordFile* f) {
  TTradeListState& s = TradeListState();
  const uint8_t code = s.ModuleCode;
  const TTradeDocumentKind kind = DocumentKindOfModule(code);
  // Refreshes Current from the file, so that the actions do not work with a header read before an
  // edit.
  if (f->CurrentRecord > 0) ReadCurrent(f, f->CurrentRecord);
  switch (f->BrowseCommand) {
    case 2:
      // A refused mark ends the command here. In pick mode an accepted one also records the
      // choice.
      if (!TradeListMarkAllowed(f)) return false;
      if (InPickMode()) s.Chosen = true;
      return true;
    case 35:  // F3
      NewDocumentKey(f, code);
      return false;
    case 36:  // F4
      EditSelectedKey(f, code);
      return false;
    case 37:  // F5
      shell::SelectMacro(code * 10 + 1004);
      if (code == 5) {
        // In the posting list F5 is run again as F4. The macro chosen last is then 1053, from
        // EditSelectedKey, and not 1054.
        f->BrowseCommand = 36;
        return TradeListCommand(f);
      }
      CopyOrPostKey(f, code);
      return false;
    case 38:  // F6
      ListActionKey(f, code);
      return false;
    case 39:  // F7
      ChooseTradeDocumentSortOrder(f, s.Current);
      CheckTradeListKey(f);
      return false;
    case 40:  // F8
      DeleteKey(f, code);
      return false;
    case 41:  // F9
      PrintKey(f, code);
      return false;
    case 32:  // F10
      // The codes on these two lines are the ones in kOwnF10 in IssuedInvoicesCommand. A list
      // given its own F10 action has to be added in both places.
      if (code == 0) ChangeSelectedPeriods(f);
      else if (CodeIn(code, {3, 11, 13, 15, 17, 19, 21, 23, 24, 28, 29})) OptionalReportsMenu();
      return false;
    case 42:  // gray +
      // The invoice book's plus marks every invoice the list shows (the
      // browse loop's mass selection), for a book of them all.
      if (code == 9) return true;
      SelectKey(f, code);
      return false;
    case 43:  // gray -
      return true;
    case 47:  // Ctrl+F4
      if (code == 0) {
        // The flag must be cleared again after the loop, since it is a global that the dialog
        // shares with F6.
        gFullData = true;
        ForEachSelected(f, AdditionalDataDialog);
        gFullData = false;
      }
      return false;
    case 52:  // Ctrl+F5
      if (code == 0) ForEachSelected(f, ReminderNoteDialog);
      else if (code == 29) {
        ForEachSelected(f, ZeroProduction);
        recfile::FlushRecordFile(f);
      } else if (code == 15 || code == 19) {
        StockListCommandHook(TStockListCommand::RealisationProtocols, f, code == 15 ? 0 : 1);
      }
      return false;
    case 53:  // Ctrl+F6
      // Chosen by the kind of document and not by the list's code, so lists of one kind share the
      // action.
      if (kind == dkFaktura) InvoiceMicroSaldo();
      else if (kind == dkPrijataObjednavka) {
        TEditorFiles files;
        files.Open();
        StockListCommandHook(TStockListCommand::RealiseImportedOrders, f, 0);
        files.Close();
      } else if (kind == dkKalkulace) {
        StockListCommandHook(TStockListCommand::FillProductionRequirements, f, 0);
      }
      return false;
    case 54:  // Ctrl+F7
      DetailViewMenu();
      return false;
    case 46:  // Ctrl+Enter
      ImportOnRequest(f);
      return false;
    case 56:  // Ctrl+F2
    case 55:  // Ctrl+keypad +
      StockActionKey(f, code);
      return false;
    case 59:  // Ctrl+F3
      ChooseListForm(f);
      return false;
    case 64:  // Ctrl+P
      DocumentNotesDialog(f);
      return false;
    case 50:  // F11
      if (code == 29) {
        // The price list is opened for the run when the costing module has not opened it.
        const bool openPriceList = !partners::IsPriceListFileOpen();
        // The price list is closed below only if it was opened here, so a module that already had
        // it open keeps it.
        if (openPriceList) partners::OpenPriceListFile();
        RevalueCostings(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
        if (openPriceList) partners::ClosePriceListFile();
      }
      return false;
    default: return true;
  }
}

void IssuedInvoicesCommand(recfile::TRecordFile* f, uint8_t code) {
  // Leaves before anything has been changed. From here on the rights, the hint hook and the module
  // code are replaced, and the way out has to pass the lines at the end that restore them.
  if (f == nullptr || f->Magic != recfile::RecordFileOpenMagic) return;
  TTradeListState& s = TradeListState();
  const auto keptCtrlHints = shell::ScreenCtrlHintsHook.Get();
  shell::ScreenCtrlHintsHook.Set([] {
    const TTradeDocumentKind kind = DocumentKindOfModule(TradeListState().ModuleCode);
    return TradeListCtrlHints(kind, StockKept(), shell::GlobalSettings().Typ_ExportImport == 2);
  });
  common::ResetDataProtectionState();
  const uint8_t keptCode = CurrentTradeModuleCode();
  // The code is kept in two places: this file reads it from the state, while the frame and the
  // sort menu read CurrentTradeModuleCode. Both must be set before the first drawing.
  s.ModuleCode = code;
  CurrentTradeModuleCode() = code;
  s.Chosen = false;
  s.View = dvLinesText;
  s.File = f;
  s.FileForm.clear();
  s.Current = TTradeDocumentHeader{};
  const std::string title = (" " + TradeModuleTitle(code) + " ").substr(0, 80);
  const auto keptRights = f->AccessArea;
  // The area the access rights are tested against becomes that of the chosen list, for as long as
  // the list is open.
  f->AccessArea = TradeModuleRightsCommand(code);
  // These lists open even when the file is empty. The others, such as the export list 4, report
  // that there are no records and do not start the browse.
  static const int kOfferNew[] = {0, 1, 3, 5, 11, 15, 19, 23, 28, 29};
  const bool offerNew = std::find(std::begin(kOfferNew), std::end(kOfferNew), code) != std::end(kOfferNew);
  if (!recfile::HasRecords(f) && !offerNew) {
    ReportHook(BoxedLineHook(f->Description) + std::string("V souboru nejsou žádné záznamy"_kam) + " !");
  } else {
    // The module's own macro of the list screen.
    shell::SelectMacro(code * 10 + 1001);
    // The header is read before the key check, which may need it to build the position for key 1.
    ReadCurrent(f, f->CurrentRecord);
    CheckTradeListKey(f);
    codelists::TListBrowse b = TradeListBrowse();
    b.left = 1, b.top = kListTop, b.right = 80, b.bottom = uint8_t(s.ListBottom);
    const auto outer = ui::BrowseCommandHook.Get();
    ui::BrowseCommandHook.Set([outer](recfile::TRecordFile* t) {
      // The handler installed before goes first, and if it returns false the list's own keys are
      // not tried. A command finished by TradeListCommand is set to 0 and reported as true, so the
      // loop continues with nothing left to do.
      if (!outer(t)) return false;
      if (TradeListCommand(t)) return true;
      t->BrowseCommand = 0;
      return true;
    });
    ui::BrowseHintHook.Set([](recfile::TRecordFile* t, bool) { ShowTradeListHints(t); });
    ui::BrowseMenuKeyHook.Set([](recfile::TRecordFile*) {
      static const int kOwnF10[] = {0, 3, 11, 13, 15, 17, 19, 21, 23, 24, 28, 29};
      return std::find(std::begin(kOwnF10), std::end(kOwnF10), TradeListState().ModuleCode) != std::end(kOwnF10);
    });
    // The VAT rates of each document under the cursor come from the VAT
    // settings, open for the time of the list.
    const bool vatOpened = !invoices::IsVatSettingsFileOpen();
    if (vatOpened) invoices::OpenVatSettingsFile();
    // The chart of accounts the documents' account fields (the customer's
    // account, the revenue accounts) are checked against, open for the
    // list; a pick from another module's document has its own lists open.
    const bool chartOpened = !InPickMode() && !codelists::IsChartOpen();
    if (chartOpened) codelists::OpenChartOfAccounts();
    // The detail area is drawn outside the browse window, so what was under it is saved here and
    // restored after the browse.
    platform::TScreenBuffer under;
    platform::SaveRect(1, s.ListBottom + 1, platform::ScreenColumns(), platform::ScreenRows() - 2, under);
    const auto keptDescription = f->Description;
    // The file's description carries the list's title during the browse. It is changed after the
    // message about an empty file, which uses the original description.
    f->Description = title;
    TTradeDocumentHeader saved{};
    TTradeDocumentHeader buffer{};
    const bool notChosen = codelists::BrowseCodeList(f, InPickMode(), b, HeaderBytes(saved), HeaderBytes(buffer));
    f->Description = keptDescription;
    if (InPickMode()) {
      // The result of the browse replaces whatever the mark command stored in Chosen. Current
      // takes the returned buffer only after a real choice, so leaving the list does not overwrite
      // it.
      s.Chosen = !notChosen;
      if (s.Chosen) s.Current = buffer;
    }
    platform::RestoreRect(1, s.ListBottom + 1, under);
    if (chartOpened) codelists::CloseChartOfAccounts();
    if (vatOpened) invoices::CloseVatSettingsFile();
    // The marks belong to this run of the list, and leaving them would let the next list act on
    // them.
    if (recfile::SelectionState.Selection != nullptr) recfile::ResetSelection(recfile::SelectionState.Selection, f);
    ResetTradeDocumentHookState();
    OfferPendingExport(f);
  }
  // Reached both after the browse and after the message about an empty file, so the rights, the
  // hints and the module code return to the caller's values in either case.
  f->AccessArea = keptRights;
  shell::ScreenCtrlHintsHook.Set(keptCtrlHints);
  CurrentTradeModuleCode() = keptCode;
  s.File = nullptr;
}

bool PickIssuedAdvanceInvoice(recfile::TRecordFile* f, bool selectMode) {
  if (f == nullptr || f->Magic != recfile::RecordFileOpenMagic) return false;
  TTradeListState& s = TradeListState();
  const TTradeListState kept = s;
  s.File = f;
  codelists::TListBrowse b = TradeListBrowse();
  // The window is 61 columns by 18 rows: columns 18 to 78 and rows 2 to 19.
  b.left = 18, b.top = 2, b.right = 18 + 61 - 1, b.bottom = 2 + 18 - 1;
  // A pick: the list's new, edit, copy and delete do not run here.
  const auto outer = ui::BrowseCommandHook.Get();
  ui::BrowseCommandHook.Set([outer](recfile::TRecordFile* t) {
    if (!outer(t)) return false;
    const uint8_t c = t->BrowseCommand;
    // New, edit, copy and delete are emptied, while sorting and searching go on to the loop.
    // TradeListCommand is not called from this hook.
    if (c == 35 || c == 36 || c == 37 || c == 40) t->BrowseCommand = 0;
    return true;
  });
  const auto keptDescription = f->Description;
  f->Description = std::string(" Vystavené faktury zálohy "_kam);
  TTradeDocumentHeader saved{}, buffer{};
  const bool notChosen = codelists::BrowseCodeList(f, selectMode, b, HeaderBytes(saved), HeaderBytes(buffer));
  f->Description = keptDescription;
  const TTradeDocumentHeader chosen = buffer;
  // The caller's state returns whole, and then Current alone is replaced, and that only after a
  // choice. The chosen header is safe from the restore because it lies in a local copy.
  s = kept;
  if (selectMode && !notChosen) s.Current = chosen;
  return selectMode && !notChosen;
}

bool PickIssuedInvoiceForPayment(std::string& number) {
  TTradeListState& s = TradeListState();
  // Files already open are used as they are and left open; the pair is closed at the end only if
  // this call opened it.
  const bool opened = CurrentTradeFiles().Header == nullptr;
  if (opened) OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  const TTradeListState kept = s;
  // IssuedInvoicesCommand returns at once when there is no open header file. Clearing the flag
  // first makes that count as no choice.
  s.Chosen = false;
  IssuedInvoicesCommand(CurrentTradeFiles().Header, 10);
  const bool chosen = s.Chosen;
  // The number is taken while Current still holds the picked invoice, before the state is
  // restored. Without a choice the caller's number stays as it was.
  if (chosen) number = s.Current.CISLOFA.str();
  const bool keptChosen = s.Chosen;
  s = kept;
  // Chosen is carried over the restore, so that the result of the pick can still be read from the
  // state, while the rest goes back to the outer list.
  s.Chosen = keptChosen;
  if (opened) CloseIssuedInvoiceFiles();
  return chosen;
}

void InitTradeDocumentLists() {
  RaiseFileHandleLimit();
  bank::SelectIssuedInvoiceHook.Set(PickIssuedInvoiceForPayment);
  PickIssuedAdvanceInvoiceHook.Set(PickIssuedAdvanceInvoice);
  shell::RegisterModuleEntry("IssuedInvoicesCommand", [](const shell::TCommandCall& c) {
    const uint8_t code = uint8_t(common::TextToLongInt(c.args));
    IssuedInvoicesCommand(CurrentTradeFiles().Header, code);
  });
  // The dispatcher chooses the entry-screen form of a trade-document command
  // (its arguments: the module code and the pick flag).
  shell::RegisterModuleStep("PrintFormSelect", [](const shell::TCommandCall& c) {
    // The arguments "10,1" give code 10 with the pick on. With "10" alone there is no comma,
    // substr takes the whole text and the pick is off.
    const std::string args(c.args);
    const size_t comma = args.find(',');
    const uint8_t code = uint8_t(common::TextToLongInt(args.substr(0, comma)));
    const bool pick = comma != std::string::npos && common::TextToLongInt(args.substr(comma + 1)) != 0;
    return EntryScreenFormSelect(code, pick);
  });
}

// Makes the file's private DeleteSelected available outside, so that a deletion started elsewhere
// takes the same path as F8.
void DeleteCurrentListDocument(recfile::TRecordFile* f) { DeleteSelected(f); }

}  // namespace orb::trade
