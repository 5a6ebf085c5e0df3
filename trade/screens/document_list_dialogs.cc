/*
 * Puts up the dialogs and menus that a document list opens over its current or marked records. The
 * record dialogs share one pattern: they copy the header out of the given buffer, let the fields
 * edit local values, and hand the old and new images to a core function that writes at
 * f->CurrentRecord. ForEachSelected and ChangeSelectedPeriods run such procedures over the marked
 * documents, with gFullData and gNewPeriod carrying the settings that the procedures' parameters
 * have no room for. The menus replace the screen's hint hook while they are open and put it back
 * afterwards.
 */
#include "trade/screens/document_list_dialogs.h"

#include "trade/screens/document_lists.h"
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

TTradeDocumentHeader& Header(uint8_t* r) { return HeaderOf(r); }

}  // namespace

bool gFullData = false;
// The pass over the marked documents hands ChangePeriod just the file and the record, so the
// chosen period travels here. ChangeSelectedPeriods must set it before it starts the pass.
std::string gNewPeriod;

// The fields write into v, and the header copy e is filled from v after the dialog is confirmed,
// so leaving with Back stores nothing. Both images go to SaveAdditionalData, which receives the
// state before the edit as well as the new one. A new field needs an entry in TFields, its
// initializer in the same position, a field in setup and a copy back below.
bool AdditionalDataDialog(recfile::TRecordFile* f, uint8_t* record) {
  const TTradeDocumentHeader old = Header(record);
  TTradeDocumentHeader e = old;
  struct TFields {
    int32_t DATVY, DATUZ, DATUHRAD, DATUPOMI, DENTISKU, DENPENAL, DENXPORT;
    std::string DOKLA, PENFACIS, CISPENFA;
    bool SKLADOVA, LIKVI, UZAVDPH;
    uint8_t CISUZ, ID;
    TReal48 UHRADKCS, FAKTUKCS, SUMKROZDIL;
  } v{e.DATVY143,        e.DATUZ143,      e.DATUHRAD,       e.DATUPOMI,       e.DENTISKU,
      e.DENPENAL,        e.DENXPORT,      e.DOKLA143.str(), e.PENFACIS.str(), e.CISPENFA.str(),
      e.SKLADOVAFA != 0, e.LIKVI143 != 0, e.UZAV_DPH != 0,  e.CISUZ143,       e.ID,
      e.UHRADKCS,        e.FAKTUKCS,      e.SUMKROZDIL};
  // Read once, so that the fields shown, the height of the dialog and the values copied back all
  // follow the same layout.
  const bool full = gFullData;
  auto setup = [&v, full](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    if (full) {
      int r = 1;
      ui::AddStringField(s, "                  Doklad :", r, 2, "999999", r, 30, 6, 0, nullptr, v.DOKLA);
      // The document number is shown for reference; the range 0 to 0 protects just the first field
      // added.
      ui::ProtectFieldRange(s, 0, 0, true);
      ++r;
      ui::AddYesNoField(s, "       Skladová  faktura :"_kam, r, 2, "!", r, 30, 0, v.SKLADOVA), ++r;
      ui::AddYesNoField(s, "              Zaúčtováno :"_kam, r, 2, "!", r, 30, 0, v.LIKVI), ++r;
      ui::AddDateField(s, "        Datum zaúčtování :"_kam, r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DATVY), ++r;
      ui::AddDateField(s, "   Datum účetní uzávěrky :"_kam, r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DATUZ), ++r;
      ui::AddByteField(s, "   Číslo účetní uzávěrky :"_kam, r, 2, "999", r, 30, 0, 0, 255, v.CISUZ), ++r;
      ui::AddDateField(s, "            Datum úhrady :"_kam, r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DATUHRAD), ++r;
      ui::AddRealField(s, "  Uhrazená částka celkem :"_kam, r, 2, "########.##", r, 30, 0, -1e12, 1e12, 2, v.UHRADKCS);
      // Field indexes count from 0 in the order of adding, so 7 is the paid total: DOKLA is 0 and
      // DATUHRAD is 6. A field inserted above it shifts this index.
      ui::ProtectFieldRange(s, 7, 7, true);
      ++r;
      ui::AddDateField(s, "    Datum tisku upomínky :"_kam, r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DATUPOMI), ++r;
      ui::AddDateField(s, "     Datum tisku faktury :", r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DENTISKU), ++r;
      ui::AddStringField(s, "  Penále k faktuře číslo :"_kam, r, 2, "9999999999", r, 30, 10, 0, nullptr, v.PENFACIS),
          ++r;
      ui::AddDateField(s, "Datum poslední penalizace:"_kam, r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DENPENAL), ++r;
      ui::AddStringField(s, "    Číslo penalizační FA :"_kam, r, 2, "9999999999", r, 30, 10, 0, nullptr, v.CISPENFA),
          ++r;
      ui::AddDateField(s, " Datum exportu/realizace :", r, 2, date, r, 30, 0, 0, 0x7FFFFFFF, v.DENXPORT), ++r;
      ui::AddByteField(s, "  Importováno ze stanice :"_kam, r, 2, "99", r, 30, 0, 0, 99, v.ID), ++r;
      ui::AddYesNoField(s, "            Uzávěrka DPH :"_kam, r, 2, "!", r, 30, 0, v.UZAVDPH), ++r;
      column = 2;
      // Sixteen fields occupy rows 1 to 16 and leave r at 17, so row becomes 18 in a dialog 20
      // high. The short layout keeps the same distance with row 6 of 8. Another field here needs a
      // larger height in the RunDialog call.
      row = r + 1;
    } else {
      ui::AddRealField(s, " Fakturovaná částka : "_kam, 1, 2, "##,###,###.##", 1, 25, 0, -1e12, 1e12, 2, v.FAKTUKCS);
      ui::ProtectFieldRange(s, 0, 0, true);
      ui::AddRealField(s, "    Uhrazená částka : "_kam, 2, 2, "##,###,###.##", 2, 25, 0, -1e12, 1e12, 2, v.UHRADKCS);
      ui::AddDateField(s, "         Úhrada dne : "_kam, 3, 2, date, 3, 25, 0, 0, 0x7FFFFFFF, v.DATUHRAD);
      ui::AddRealField(s, "    Kurzové rozdíly : "_kam, 4, 2, "##,###,###.##", 4, 25, 0, -1e12, 1e12, 2, v.SUMKROZDIL);
      column = 2;
      row = 6;
    }
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  const std::string title = std::string(" Doplňující údaje ["_kam) + common::TrimText(old.CISLOFA.view()) + "]";
  if (!ui::RunDialog(nullptr, setup, bar, 51, full ? 20 : 8, title)) return false;
  // Each layout copies back its own fields, so values that were not on the screen keep what the
  // record held. The paid total is protected in the full layout and the invoiced amount in the
  // short one, hence neither is copied there.
  if (full) {
    e.DOKLA143 = v.DOKLA;
    e.SKLADOVAFA = v.SKLADOVA ? 1 : 0;
    e.LIKVI143 = v.LIKVI ? 1 : 0;
    e.DATVY143 = v.DATVY;
    e.DATUZ143 = v.DATUZ;
    e.CISUZ143 = v.CISUZ;
    e.DATUPOMI = v.DATUPOMI;
    e.DENTISKU = v.DENTISKU;
    e.PENFACIS = v.PENFACIS;
    e.DENPENAL = v.DENPENAL;
    e.CISPENFA = v.CISPENFA;
    e.DENXPORT = v.DENXPORT;
    e.ID = v.ID;
    e.UZAV_DPH = v.UZAVDPH ? 1 : 0;
  } else {
    e.UHRADKCS = v.UHRADKCS;
    e.SUMKROZDIL = v.SUMKROZDIL;
  }
  // The payment date is editable in both layouts, so it is copied outside the branches.
  e.DATUHRAD = v.DATUHRAD;
  SaveAdditionalData(f, old, e, f->CurrentRecord);
  return true;
}

// Returns true after the quantity is stored and flushed, false when the dialog is left. The header
// is read here just for the proposed quantity and the title; the storing goes through
// StoreProductionQuantity.
bool ProductionRequestDialog(recfile::TRecordFile* f, uint8_t* record) {
  const TTradeDocumentHeader& h = Header(record);
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  // The dialog shows three decimals and puts the setting back as it found it.
  const uint8_t keptDecimals = ir.InsVyrobKonst;
  ir.InsVyrobKonst = 3;
  TReal48 quantity;
  // POZADAVEK counts thousandths: a stored 2500 is offered as 2.500.
  quantity = double(h.POZADAVEK) / 1000.0;
  auto setup = [&quantity](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddRealField(s, "Množství : "_kam, 2, 10, "######.###", 2, 22, 0, -1e9, 1e9, 3, quantity);
    column = 10;
    row = 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  const bool ok = ui::RunDialog(nullptr, setup, bar, 41, 6,
                                std::string(" Požadavek na výrobu ["_kam) + common::TrimText(h.CISLOFA.view()) + "]");
  // Restored before the result is tested, so a cancelled dialog does not leave three decimals set
  // in the shared installation record.
  ir.InsVyrobKonst = keptDecimals;
  if (!ok) return false;
  StoreProductionQuantity(f, f->CurrentRecord, quantity.ToDouble());
  recfile::FlushRecordFile(f);
  return true;
}

// Needs no dialog and ignores the record image, as the position in f is enough to store the zero.
// It does not flush the file itself, unlike ProductionRequestDialog.
bool ZeroProduction(recfile::TRecordFile* f, uint8_t*) {
  StoreProductionQuantity(f, f->CurrentRecord, 0);
  return true;
}

// Edits the note and its settlement date on local copies and rewrites the header from them.
bool ReminderNoteDialog(recfile::TRecordFile* f, uint8_t* record) {
  const TTradeDocumentHeader old = Header(record);
  std::string note = old.PRIPOMINKA.str();
  int32_t settled = old.SPLNENO;
  auto setup = [&note, &settled](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Připomínka po uhrazení faktury ..."_kam, 2, 4, std::string(50, 'X'), 4, 4, 40, 0, nullptr,
                       note);
    ui::AddDateField(s, "Datum vyřízení připomínky : "_kam, 6, 4, common::LongDatePicture(), 6, 34, 0, 0, 0x7FFFFFFF,
                     settled);
    column = 4;
    row = 8;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  // Leaving the dialog returns true as well, with nothing rewritten, so the result does not tell
  // whether the note was stored.
  if (!ui::RunDialog(nullptr, setup, bar, 47, 12,
                     std::string(" Faktura : ") + common::TrimText(old.CISLOFA.view()) + " "))
    return true;
  TTradeDocumentHeader e = old;
  e.PRIPOMINKA = note;
  e.SPLNENO = settled;
  RewriteTradeDocumentHeader(f, old, e, f->CurrentRecord);
  return true;
}

// The procedure run for each marked document; the lines file is passed along with the header file
// because the period change is given both.
bool ChangePeriod(recfile::TRecordFile* f, uint8_t*) {
  ChangeDocumentPeriod(f, CurrentTradeFiles().Lines, f->CurrentRecord, gNewPeriod);
  return true;
}

void ChangeSelectedPeriods(recfile::TRecordFile* f) {
  std::string period = common::PeriodSettings.ucetniObdobi;
  // The current accounting period is proposed. A refusal returns before gNewPeriod is set and
  // before any document is touched.
  if (!ui::AskPeriodWithCheck(period, "Ve vybraných dokladech nastavit období"_kam)) return;
  gNewPeriod = period;
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Změna období"_kam, f, HeaderBytes(buffer),
                                 ChangePeriod);
  recfile::FlushRecordFile(f);
  // The micro-saldo file is flushed with the headers, but it need not be open in this list, so its
  // handle is used after the check.
  if (ledger::IsMicroSaldoOpen()) recfile::FlushRecordFile(ledger::MicroSaldo().File);
  recfile::ResetEngineStatus();
}

// The procedures in this file read the header from the buffer but write at f->CurrentRecord, so
// both have to stand for the same document while proc runs. A proc that moves f must return it to
// that record before it writes.
void ForEachSelected(recfile::TRecordFile* f, recfile::TSelectedRecordProc proc) {
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", f, HeaderBytes(buffer), proc);
  recfile::ResetEngineStatus();
}

// The items are numbered by their position in the offered list, not by the view's code, so the
// choice is translated back through views. With offered codes 2 and 5, for example, choosing the
// second item sets the view to 5.
void DetailViewMenu() {
  const std::vector<uint8_t> views = DetailViewsOffered(TradeListState().ModuleCode, common::InsMSaldoHook());
  std::vector<std::string> items;
  // Stays 1 when the view in use is not among those offered, so the menu opens on its first item.
  int current = 1;
  for (size_t i = 0; i < views.size(); ++i) {
    items.push_back(std::to_string(i + 1) + DetailViewName(views[i]));
    if (views[i] == TradeListState().View) current = int(i + 1);
  }
  // The hook would otherwise supply the list's own hints while the menu is open. It is restored
  // before the choice is evaluated, which covers Esc too.
  const auto keptHints = shell::ScreenCtrlHintsHook.Get();
  shell::ScreenCtrlHintsHook.Set([] { return std::string(); });
  ui::ShowKeyHints("");
  // Centres a box 32 wide and 6 high: 80 by 25 gives column 25 and row 10. The lower bound of 1
  // keeps the box on a smaller screen.
  const int left = std::max(1, (platform::ScreenColumns() - 32) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - 6) / 2 + 1);
  const int chosen = codelists::ChooseFromMenu(left, top, " Pohled ", items, current);
  shell::ScreenCtrlHintsHook.Set(keptHints);
  // A result of 0 or less means no choice and leaves the view as it was; a choice is counted from
  // 1, hence the subtraction.
  if (chosen > 0) TradeListState().View = views[size_t(chosen - 1)];
}

// F10: the optional reports over the headers or the lines of the list's
// kind; Esc does nothing.
void OptionalReportsMenu() {
  const std::vector<std::string> items = {std::string("1. Hlavičky dokladu         "_kam),
                                          std::string("2. Řádky dokladu            "_kam)};
  const auto keptHints = shell::ScreenCtrlHintsHook.Get();
  shell::ScreenCtrlHintsHook.Set([] { return std::string(); });
  ui::ShowKeyHints("");
  const int left = std::max(1, (platform::ScreenColumns() - 32) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - 3) / 2 + 1);
  const int chosen = codelists::ChooseFromMenu(left, top, "   Volitelné sestavy za ... "_kam, items, 1);
  shell::ScreenCtrlHintsHook.Set(keptHints);
  // The hook's argument is true for the headers and false for the lines.
  if (chosen == 1 || chosen == 2) TradeOptionalReportHook(chosen == 1);
}

// Ctrl+F6 of an invoice list: the mikrosaldo of the current invoice, a new
// entry starting as its correction.
void InvoiceMicroSaldo() {
  // A copy, captured by value below, so that new entries are built from this invoice even if the
  // list's current header changes meanwhile.
  const TTradeDocumentHeader invoice = TradeListState().Current;
  ledger::BrowseInvoiceMicroSaldo(invoice.CISLOFA.view(), invoice.SUAUODBE.view(),
                                  [invoice](ledger::TMicroSaldoRecord& r) {
                                    // The invoice fills the whole record first and the assignments
                                    // after it turn the result into a correction: current period,
                                    // working date, zero amounts, its own text and type. In the
                                    // opposite order the invoice's values could replace them.
                                    receivables::MakeMicroSaldoFromIssuedInvoice(HeaderBytes(invoice), nullptr, 0, r);
                                    r.OBDOBI = common::PeriodSettings.ucetniObdobi;
                                    r.DATUM = common::WorkingDate();
                                    r.MD = 0.0;
                                    r.DAL = 0.0;
                                    r.TEXT = "Oprava";
                                    r.DRUH = 0;
                                    r.RADEK = 0;
                                    r.TYP = 'X';
                                  });
}

// Ctrl+P: the notes of the current document. Each of the six text blocks
// is edited in a work file and read back into the attached text-line file;
// the header (with the block's line count) is rewritten afterwards.
uint8_t gLastNotesItem = 1;

// Paints every row of the area, not just the stored lines, so that a shorter block wipes the text
// of the one shown before it. Blocks are numbered from 1, while POCRADTX is indexed from 0. Lines
// that do not fit above bottom are not shown.
void NotesBlockPreview(recfile::TRecordFile* f, const TTradeDocumentHeader& h, int n, int left, int top, int right,
                       int bottom, uint8_t attr) {
  const int count = h.POCRADTX[n - 1];
  for (int i = 1; top + i - 1 <= bottom; ++i) {
    std::string line = i <= count && f->TextLines != nullptr
                           ? codelists::GetTextLine(f->TextLines, uint8_t(n), h.CISLOFA.view(), uint16_t(i))
                           : std::string();
    // Pads or cuts the line to the exact width; on 80 columns the dialog passes 4 and 76, which
    // gives 73 characters.
    line.resize(size_t(right - left + 1), ' ');
    platform::FastWrite(left, top + i - 1, line, attr);
  }
}

// Each turn of the loop shows the menu, edits one block and stores it, until the menu is left or
// the record cannot be read. Both ways out pass the lines after the loop that restore the hints
// and dispose of the window. Without a current record nothing is opened.
void DocumentNotesDialog(recfile::TRecordFile* f) {
  if (f == nullptr || f->CurrentRecord <= 0) return;
  const int right = platform::ScreenColumns() - 3, bottom = platform::ScreenRows() - 5;
  const auto& col = f->Colours;
  ui::TWindow* window = ui::MakeWindow(3, 7, right, bottom, true, true, true, col[1], col[5], col[0], "");
  if (window == nullptr) Halt(8);
  ui::DisplayWindow(window);
  const auto keptHints = shell::ScreenCtrlHintsHook.Get();
  shell::ScreenCtrlHintsHook.Set([] { return std::string(); });
  for (;;) {
    // The header is read anew on each turn, so the line counts and the image kept as old are those
    // stored by the previous turn.
    TTradeDocumentHeader h{};
    if (!recfile::ReadRecordAt(f, HeaderBytes(h), f->CurrentRecord)) break;
    ui::TMenu m;
    ui::InitMenu(m, 3, 3, true, true);
    m.root.title = " [" + common::TrimText(h.CISLOFA.view()) + "] " + common::TrimText(h.NAZODBE1.view()) + " - " +
                   common::TrimText(h.TEXTFAKT.view()) + " ";
    m.colors = ui::ColorSets().MenuColors;
    static const std::string_view kItems[6] = {"1.Texty    ",     "2.Poznámka "_kam, "3.Poznámka "_kam,
                                               "4.Poznámka "_kam, "5.Poznámka "_kam, "6.Poznámka "_kam};
    // The labels are 11 characters wide and start 12 apart, at 2, 14, 26 and so on up to 62. The
    // item's value is the block number from 1, which leaves 0 to mean that the menu was left.
    for (int i = 0; i < 6; ++i) ui::AddMenuItem(m, kItems[i], 2 + 12 * i, 1, uint32_t(i + 1));
    // The item is kept in a variable outside the dialog, so the menu returns to the block edited
    // last, also for the next document.
    ui::SetMenuPosition(m, gLastNotesItem);
    m.cursorMoved = [f, h, right, bottom, &col](uint32_t item) {
      if (item >= 1 && item <= 6) NotesBlockPreview(f, h, int(item), 4, 8, right - 1, bottom - 1, col[1]);
    };
    uint8_t exit = 0;
    const uint32_t chosen = ui::RunMenu(m, exit);
    if (chosen == 0) break;
    gLastNotesItem = uint8_t(chosen);
    // Taken before the line count changes, because the rewrite below is given the header as it was
    // and as it is now.
    const TTradeDocumentHeader old = h;
    const int n = int(chosen);
    codelists::ExportTextLinesToWorkFile(f->TextLines, uint8_t(n), h.CISLOFA.view(), h.POCRADTX[n - 1]);
    const std::string work = shell::GetTextsWorkFileName(uint8_t(n));
    shell::EditTextFileInWindow(work, std::string(" Poznámka <"_kam) + std::to_string(n) + "> ", 3, 4,
                                platform::ScreenColumns() - 2, platform::ScreenRows() - 3);
    uint16_t count = h.POCRADTX[n - 1];
    // The new count is accepted when the load returns 0; otherwise the header keeps the previous
    // count. The work file has to exist until this call is done, so it is deleted afterwards.
    if (codelists::LoadTextLines(f->TextLines, uint8_t(n), h.CISLOFA.view(), count) == 0) h.POCRADTX[n - 1] = count;
    platform::DeleteFile(work);
    RewriteTradeDocumentHeader(f, old, h, f->CurrentRecord);
    recfile::FlushRecordFile(f);
    recfile::ResetEngineStatus();
  }
  shell::ScreenCtrlHintsHook.Set(keptHints);
  ui::DisposeWindow(window);
}

}  // namespace orb::trade
