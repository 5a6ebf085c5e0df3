/*
 * Runs the list of received invoices in one of its modes and carries out the commands given there.
 * ReceivedInvoicesModule opens the code lists it needs, sets up the browse callbacks and hooks,
 * shows the list and afterwards restores what it changed on the table. Commands reach
 * ModuleCommand through the browse hook; it either does the work itself or hands the command on to
 * the browse loop. The current mode, the table in gFile and the shared header buffer are common
 * state, and the buffer follows the list's current record. Registration ties the module, its file
 * set and the book print to the shell.
 */
#include "invoices/screens/received_module.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/synthetic_accounts.h"
#include "invoices/screens/received_book_screen.h"
#include "invoices/screens/received_browse.h"
#include "invoices/screens/received_changes_screen.h"
#include "invoices/screens/received_exchange.h"
#include "invoices/screens/received_filters.h"
#include "invoices/core/received_invoice.h"
#include "invoices/screens/received_invoice_form.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/screens/received_invoice_posting.h"
#include "invoices/screens/received_marks_screen.h"
#include "invoices/screens/received_posting_documents.h"
#include "invoices/screens/received_print.h"
#include "ledger/core/micro_saldo.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/main/macros.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "common/period_checks.h"
#include "ui/kit/hint_lines.h"
#include "common/record_access.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_form.h"

namespace orb::invoices {

namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
const TReceivedInvoiceHeader& Header(const uint8_t* r) { return *reinterpret_cast<const TReceivedInvoiceHeader*>(r); }

// Leaves a trace in the program log as well as warning the user; no data are touched.
void NotAvailable(std::string_view action) {
  WriteProgramLogLine(std::string(action) +
                      std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
  WarningHook(BoxedLineHook(action) + std::string("Tato akce zatím není v této verzi programu k dispozici."_kam));
}

// Each mode has its own block of ten macro numbers: base 2003 in mode 2 gives 2023.
int MacroNumber(int base) { return base + 10 * ReceivedModuleState().Mode; }

}  // namespace

// Until another handler is set, both printing and export end in a message; the flag picks which
// action it names.
TReceivedModuleHooks::TReceivedModuleHooks()
    : MakePaymentOrders(
          [](recfile::TRecordFile*, bool forExport) {
            NotAvailable(forExport ? "Export příkazu k úhradě"_kam : "Tisk příkazu k úhradě"_kam);
          },
          TStandIn{"ReceivedModuleHooks().MakePaymentOrders", "bank"}) {}

TReceivedModuleHooks& ReceivedModuleHooks() {
  static TReceivedModuleHooks h;
  return h;
}

// The callbacks of the list are plain functions or lambdas without captures, so they find the mode
// here at the time of the call.
TReceivedModuleState& ReceivedModuleState() {
  static TReceivedModuleState s;
  return s;
}

// The titles stand in the order of the mode numbers. The remainder keeps the index inside the
// table, so 9 would give the title of mode 1.
std::string ReceivedModuleTitle(uint8_t mode) {
  static const std::string_view kTitles[8] = {
      "pořízení a oprava"_kam, "výpis knihy"_kam, "zaúčtování"_kam, "příkazy k úhradě"_kam,
      "převod do archívu"_kam, "export",          "archív"_kam,     "výběr pro banku"_kam};
  return std::string(kTitles[mode % 8]);
}

std::string ReceivedModuleHints(uint8_t mode) {
  // Codes 1 and 2 enclose the key name, which sets it apart from its label: F2 with Filtr becomes
  // code 1, F2, code 2, then "-Filtr" and a space.
  auto k = [](std::string_view key, std::string_view label) {
    return "\x01" + std::string(key) + "\x02-" + std::string(label) + " ";
  };
  const std::string esc = k("ESC", "Únik"_kam);
  switch (mode) {
    case rmEntry:
      return k("F2", "Filtr") + k("F3", "Nový"_kam) + k("F4", "Oprav") + k("F5", "Kopie") +
             (ui::HintSettings().forbidPaymentKeyF6 ? std::string() : k("F6", "Úhrada"_kam)) + k("F7", "Třídění"_kam) +
             k("F8", "Zruš"_kam) + k("F9", "Tisk");
    case rmBook: return k("F9", "Tisk knihy vybraných faktur"_kam) + k("+,\x11─┘"_kam, "Výběr"_kam) + esc;
    case rmPosting:
      return k("F5", "Zaúčtování"_kam) + k("F7", "Třídění"_kam) + k("F9", "Tisk") + k("+,\x11─┘"_kam, "Výběr"_kam) +
             esc;
    case rmPaymentOrders:
      return k("F6", "Export") + k("F8", "Datum") + k("F9", "Tisk") + k("F10", "Výpis"_kam) +
             k("+,\x11─┘"_kam, "Výběr"_kam) + k("Ctrl+\x11─┘"_kam, "Změna účtu"_kam);
    case rmToArchive:
      return k("F6", "Převod [evidence -> archív]"_kam) + k("+", "Výběr"_kam) + k("-", "Zruš výběr"_kam) + esc;
    case rmExport:
      return k("F6", "Export") + k("F7", "Třídění"_kam) + k("+", "Hromadný výběr"_kam) + k("-", "Zruš výběr"_kam) + esc;
    case rmArchive:
      return k("F4", "Prohlížení"_kam) + k("F5", "Zaúčtování"_kam) + k("F6", "Převod"_kam) + k("F8", "Zrušení"_kam) +
             k("F9", "Tisk") + k("F10", "Výpis"_kam);
    default: return k("\x11─┘"_kam, "Převzít údaj"_kam) + k("F2", "Filtr") + k("F7", "Třídění"_kam) + esc;
  }
}

// The result becomes the table's AccessArea while the module runs, so the order here must match
// the mode numbers.
uint16_t ReceivedModuleRightsCommand(uint8_t mode) {
  static const uint16_t kRights[8] = {3, 7, 13, 12, 15, 18, 16, 0};
  return kRights[mode % 8];
}

namespace {

// The table of the running module, null outside it. The drawing helpers test it before they use
// it.
recfile::TRecordFile* gFile = nullptr;

// The detail pane: the rows under the list down to three rows above the
// screen's bottom.
constexpr int kListBottom = 12, kPaneTop = 13, kPaneBottom = 22;
// True only while the list is on the screen; it keeps late redraws from writing over whatever else
// is shown there.
bool gPaneShown = false;

// Fills the ten rows 13 to 22 with either the history or the invoice lines, depending on the
// chosen view.
void DrawDetailPane(const TReceivedInvoiceHeader& h) {
  if (!gPaneShown || gFile == nullptr) return;
  const int rows = kPaneBottom - kPaneTop + 1;
  if (ReceivedInvoiceView(gFile) == rvHistory) {
    // The history: the invoice's mikrosaldo entries while it is kept.
    std::vector<ledger::TMicroSaldoRecord> entries;
    // When the mikrosaldo is not kept or not open, the history is still drawn, from an empty list
    // of entries.
    if (common::InsMSaldoHook() && ledger::MicroSaldo().File != nullptr)
      entries = ledger::MicroSaldoEntriesOfInvoice(h.CISLOFA.view(), h.SUAUDODA.view(), ledger::MicroSaldo().File,
                                                   size_t(rows));
    const std::vector<std::string> text = ReceivedInvoiceHistoryLines(h, entries, rows, 80);
    for (int r = 0; r < rows; ++r) platform::FastWrite(1, kPaneTop + r, text[size_t(r)], gFile->Colours[1]);
    return;
  }
  std::vector<TReceivedInvoiceLine> lines;
  // No more lines are read than the pane has rows, so an invoice with 25 lines costs ten reads.
  for (int n = 1; n <= ReceivedInvoiceLineCount(h) && n <= rows; ++n) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
    // A line that cannot be read becomes an empty one and still takes its place, so the lines
    // after it keep their positions.
    if (ReceivedInvoiceFiles().Lines == nullptr ||
        !recfile::ReadRecordByKey(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l), 1))
      l = TReceivedInvoiceLine{};
    lines.push_back(l);
  }
  // A missing line is no error for the pane, so the status of the failed read is cleared.
  recfile::ResetEngineStatus();
  const std::vector<std::string> text = ReceivedInvoiceDetailLines(h, lines, rows, 80);
  for (int r = 0; r < rows; ++r) platform::FastWrite(1, kPaneTop + r, text[size_t(r)], gFile->Colours[1]);
}

// The frame's own line character, from the top frame line beside its corner.
uint8_t FrameLineChar() { return platform::GetCell(2, 2).ch; }

// In the bank pick mode the bottom frame shows the currency amount of the
// current invoice, redrawn with each move.
void DrawBankPickCurrency(const TReceivedInvoiceHeader& h) {
  if (!gPaneShown || gFile == nullptr || ReceivedModuleState().Mode != rmBankPick) return;
  const uint8_t frameAttr = gFile->Colours[1];
  const uint8_t line = FrameLineChar();
  // The frame line is put back first, otherwise a shorter amount would leave the tail of a longer
  // one behind.
  for (int c = 64; c <= 79; ++c) platform::PutCell(c, kListBottom, platform::TCell{line, frameAttr});
  const std::string currency = ReceivedInvoiceCurrencyFrameText(h);
  // The text is set to end in column 79: ten characters start in column 70.
  if (!currency.empty()) platform::FastWrite(std::max(60, 80 - int(currency.size())), kListBottom, currency, frameAttr);
}

// Called by the list for its current record, and by commands that need the shared header to match
// that record before they test it.
void ReadCurrentForList(int32_t number) {
  if (gFile == nullptr) return;
  TReceivedInvoiceHeader h{};
  // Read into a local header first, so a failed read leaves the shared buffer as it was.
  if (number > 0 && recfile::ReadRecordAt(gFile, Bytes(h), number)) ReceivedInvoiceHeaderBuffer() = h;
  recfile::ResetEngineStatus();
  // With no current record the pane is drawn from an empty header, while the shared buffer keeps
  // its contents.
  const TReceivedInvoiceHeader shown = number > 0 ? ReceivedInvoiceHeaderBuffer() : TReceivedInvoiceHeader{};
  DrawDetailPane(shown);
  DrawBankPickCurrency(shown);
}

// The new, repaired and copied invoices run in the entry form over the
// shared header buffer.
bool PeriodOpenForNewInvoice() { return !common::CheckPeriodOpen(common::PeriodSettings.ucetniObdobi); }

// The macro is selected before the checks, so this happens even when the new invoice is then
// refused. The window is closed whether or not the form saved.
void NewInvoice(recfile::TRecordFile* file) {
  shell::SelectMacro(MacroNumber(2002));
  if (!common::NewRecordAllowed(file) || !PeriodOpenForNewInvoice()) return;
  EditReceivedInvoice(file, emNewInvoice);
  ui::CloseRecordFormWindow(file);
}

// Handles one invoice for EditInvoices and returns whether the form saved it. The order matters:
// the in-use check comes before this station sets its own mark, and the mark is released only
// after the form has closed.
bool EditOneInvoice(recfile::TRecordFile* file, uint8_t* record) {
  if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(file)) return false;
  // The form edits the shared buffer, while the record arrives in the caller's own one.
  std::memcpy(Bytes(ReceivedInvoiceHeaderBuffer()), record, sizeof(TReceivedInvoiceHeader));
  ui::MarkRecordInUseHook(file);
  const bool saved = EditReceivedInvoice(file, emRepairInvoice);
  ui::CloseRecordFormWindow(file);
  ui::ReleaseRecordInUseHook(file);
  return saved;
}

void EditInvoices(recfile::TRecordFile* file) {
  shell::SelectMacro(MacroNumber(2003));
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", file, Bytes(buffer), EditOneInvoice);
  recfile::ResetEngineStatus();
}

void CopyInvoice(recfile::TRecordFile* file) {
  shell::SelectMacro(MacroNumber(2004));
  if (!common::NewRecordAllowed(file) || !PeriodOpenForNewInvoice()) return;
  TReceivedInvoiceHeader& h = ReceivedInvoiceHeaderBuffer();
  // Read again from the table, so the copy starts from the stored invoice and not from whatever
  // the buffer last held.
  if (file->CurrentRecord <= 0 || !recfile::ReadRecordAt(file, Bytes(h), file->CurrentRecord)) return;
  if (!ui::ConfirmRecordCopy(file)) return;
  EditReceivedInvoice(file, emCopyInvoice);
  ui::CloseRecordFormWindow(file);
}

// The walk reads into a local buffer, so the header shown by the list is not overwritten by it.
void PostInvoices(recfile::TRecordFile* file) {
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", file, Bytes(buffer),
                                 [](recfile::TRecordFile*, uint8_t* r) { return PostMarkedInvoiceCosts(Header(r)); });
  recfile::ResetEngineStatus();
}

// Grey plus in the posting mode: the invoices without lines.
void MarkInvoicesWithoutLines(recfile::TRecordFile* file) {
  TReceivedInvoiceHeader h{};
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(file, 1);
  while (recfile::ReadNextByKey(file, Bytes(h), 1, number, key)) {
    // Marked invoices are skipped because the toggle below would unmark them.
    if (h.VETYB141 != 0 || recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) continue;
    ReceivedInvoiceHeaderBuffer() = h;
    recfile::ToggleRecordMark(file, number, recfile::SelectionState.Selection);
  }
  recfile::ResetEngineStatus();
}

// Gray + of the export list: the invoices not exported yet (no export date).
void SelectReceivedInvoicesForExport(recfile::TRecordFile* file) {
  ui::SelectRecordsByFilter(file, Bytes(ReceivedInvoiceHeaderBuffer()),
                            [](const uint8_t* r) { return Header(r).DATEXPRT == 0; });
}

}  // namespace

// Keys 11 and 12 hold unpaid invoices only and can be empty while the table is not. The list then
// falls back to key 1.
void CheckUnpaidOrder(recfile::TRecordFile* file) {
  if (file->CurrentKey != 11 && file->CurrentKey != 12) return;
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(file, file->CurrentKey);
  // One entry is enough to show that the key is not empty.
  const bool any = recfile::NextKeyEntry(file, key, number, file->CurrentKey);
  recfile::ResetEngineStatus();
  if (any) return;
  WarningHook(
      BoxedLineHook("Změna klíče třídění ..."_kam) +
      std::string("V souboru nejsou žádné neuhrazené faktury. ~~Bude nastaveno třídění podle čísla faktury. "_kam));
  file->CurrentKey = 1;
  // The key text is rebuilt from the shared header, so the position under key 1 belongs to the
  // invoice in that buffer.
  BuildReceivedInvoiceKey(file->CurrentKeyText, Bytes(ReceivedInvoiceHeaderBuffer()), 1);
}

// Two access levels are turned away, read-and-new as well as denied; for the others the handler is
// called with false, which means print and not export.
void PrintPaymentOrdersIfAllowed(recfile::TRecordFile* file) {
  const uint8_t level = common::BrowserAccessLevel(file);
  if (level == common::kAccessReadNew || level == common::kAccessDenied) {
    common::ReportAccessDenied();
    return;
  }
  ReceivedModuleHooks().MakePaymentOrders(file, false);
}

namespace {

// The module's commands; false when done here.
bool ModuleCommand(recfile::TRecordFile* file) {
  // In this switch true passes the command on to the browse loop, and false says that it is
  // finished or does not apply in this mode.
  const uint8_t mode = ReceivedModuleState().Mode;
  switch (file->BrowseCommand) {
    case 2:  // Enter: the mark, after the payment-order check in mode 3
      // The shared buffer is loaded before the test, which looks at the header there. A marked
      // invoice skips the test, as in the payment-order mode.
      if (mode == rmBankPick) {
        ReadCurrentForList(file->CurrentRecord);
        return recfile::IsRecordMarked(recfile::SelectionState.Selection, file->CurrentRecord) ||
               AcceptInvoiceForPayment(ReceivedInvoiceHeaderBuffer());
      }
      if (mode == rmPaymentOrders) {
        ReadCurrentForList(file->CurrentRecord);
        return SelectInvoiceForPaymentOrder(file, file->CurrentRecord);
      }
      return true;
    case 35:
      // F3 makes a new invoice in the entry mode; the other modes swallow the key.
      if (mode == rmEntry) NewInvoice(file);
      return false;
    case 36:
      // F4 runs through the selected invoices and not just the current one.
      if (mode == rmEntry || mode == rmPosting || mode == rmArchive) EditInvoices(file);
      return false;
    case 37:
      if (mode == rmEntry) CopyInvoice(file);
      else if (mode == rmPosting || mode == rmArchive) PostInvoices(file);
      return false;
    case 38:
      // F6 edits payments only while the mikrosaldo is not kept and the key is not forbidden. In
      // the other modes the same key exports or moves invoices.
      if (mode == rmEntry && !ui::HintSettings().forbidPaymentKeyF6 && !common::InsMSaldoHook())
        EditMarkedInvoicesPayment(file);
      else if (mode == rmPaymentOrders) ReceivedModuleHooks().MakePaymentOrders(file, true);
      else if ((mode == rmToArchive || mode == rmArchive) && common::NewRecordAllowed(file))
        MoveMarkedReceivedInvoices(file);
      else if (mode == rmExport) ExportReceivedInvoices(file);
      return false;
    case 39:
      // The check has to follow the choice, since the user may have picked an unpaid key that has
      // no entries.
      ChooseReceivedInvoiceSortOrder(file);
      CheckUnpaidOrder(file);
      return false;
    case 40:
      // Deletion itself belongs to the browse loop. In the payment-order mode F8 clears the print
      // dates instead, and elsewhere it does nothing.
      if (mode == rmEntry || mode == rmArchive) return true;
      if (mode == rmPaymentOrders) ClearPaymentOrderMarks(file);
      return false;
    case 41:
      // F9 prints what suits the mode; the book is called with true from the list, while the
      // shell's command passes false.
      if (mode == rmBook) PrintReceivedInvoiceBook(true);
      else if (mode == rmPosting) PrintReceivedInvoicePostingDocuments(file);
      else if (mode == rmPaymentOrders) PrintPaymentOrdersIfAllowed(file);
      else if (mode == rmEntry || mode == rmArchive) PrintReceivedInvoice(file);
      return false;
    case 42:
      // The book's plus marks every invoice the list shows (the browse loop's
      // mass selection), for a book of them all.
      if (mode == rmBook) return true;
      if (mode == rmPaymentOrders) SelectInvoicesForPaymentOrders(file);
      else if (mode == rmPosting) MarkInvoicesWithoutLines(file);
      else if (mode == rmToArchive || mode == rmArchive) ReceivedInvoiceArchiveFilter(file);
      else if (mode == rmExport) SelectReceivedInvoicesForExport(file);
      return false;
    // The browse loop gets the command as well; here only the count and sum for the title are
    // reset.
    case 43: ResetReceivedInvoiceSelectionSummary(); return true;
    case 52:  // Ctrl+F5: the supplier data of every invoice
      if (mode != rmBankPick) FillSupplierData(file);
      return false;
    case 32:  // F10, taken by the module in modes 0, 3 and 6
      if (mode == rmEntry) ChangeMarkedInvoicesPeriod(file);
      else if (mode == rmPaymentOrders || mode == rmArchive) PrintReceivedInvoiceBook(true);
      return false;
    case 46:  // Ctrl+Enter: the own bank account of the payment orders
      if (mode == rmPaymentOrders) ChangeMarkedInvoicesPayingAccount(file);
      return false;
    case 53:  // Ctrl+F6: the invoice's mikrosaldo history
      if (file->CurrentRecord > 0) {
        ReadCurrentForList(file->CurrentRecord);
        ShowInvoiceMicroSaldo(ReceivedInvoiceHeaderBuffer());
      }
      return false;
    case 54:  // Ctrl+F7: the view of the detail pane
      ChooseReceivedInvoiceView(file);
      return false;
    case 69:  // Ctrl+F10: "Změna typu odpočtu"
      if (mode == rmEntry) ChangeMarkedInvoicesDeduction(file);
      return false;
    default: return true;
  }
}

// Deleting in the archive passes the closing lock.
bool ArchiveDeleteTest(const uint8_t*) { return true; }

}  // namespace

// Returns at once for a null table or one that is not open. Everything set up below is undone at
// the end, also when the list is not shown because the table is empty.
void ReceivedInvoicesModule(uint8_t mode, recfile::TRecordFile* file) {
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return;
  // The lines table goes only with the module's own header table; a different table gets null.
  AddReceivedInvoiceBrowseProcedures(file,
                                     file == ReceivedInvoiceFiles().Header ? ReceivedInvoiceFiles().Lines : nullptr);
  TReceivedModuleState& st = ReceivedModuleState();
  st.Mode = mode;
  st.Chosen = false;
  gFile = file;
  ReceivedInvoicePaymentOrderStep() = mode == rmPaymentOrders;
  common::ResetDataProtectionState();
  // What is open already belongs to the caller, so these flags decide what may be closed at the
  // end.
  const bool chartWasOpen = codelists::IsChartOpen();
  // The synthetic accounts check a new account made from the form's
  // account fields (the chart's own form).
  const bool syntheticWasOpen = codelists::IsSyntheticListOpen();
  const bool kindsWereOpen = ReceivedInvoiceKindFile().File != nullptr &&
                             ReceivedInvoiceKindFile().File->Magic == recfile::RecordFileOpenMagic;
  // The mikrosaldo, while it is kept: the history view, the check and the
  // saves of the form write into it.
  const bool openMicroSaldo = mode != rmBankPick && common::InsMSaldoHook() && !ledger::IsMicroSaldoOpen();
  if (openMicroSaldo) ledger::OpenMicroSaldoFile();
  // The bank pick mode only chooses an invoice and opens none of these lists.
  if (mode != rmBankPick) {
    if (!chartWasOpen) codelists::OpenChartOfAccounts();
    if (!syntheticWasOpen) codelists::OpenSyntheticAccounts();
    if (!kindsWereOpen) OpenReceivedInvoiceKindFile();
  }
  // Entry and archive also open on an empty table; the other modes have nothing to work on and
  // just report it.
  if (mode != rmEntry && mode != rmArchive && !recfile::HasRecords(file)) {
    recfile::ShowNoRecordFound(file->Description);
  } else {
    const std::string description = file->Description;
    // The mode's title follows the trimmed description, joined by " - ". The original is put back
    // after the list.
    file->Description = common::TrimText(description) + " - " + ReceivedModuleTitle(mode);
    const auto keptRights = file->AccessArea;
    file->AccessArea = ReceivedModuleRightsCommand(mode);
    const auto keptDelete = file->CanDelete;
    if (mode == rmArchive) file->CanDelete = ArchiveDeleteTest;
    codelists::TListBrowse b;
    b.left = 1, b.top = 2, b.right = 80, b.bottom = kListBottom;
    b.rowText = [](const uint8_t* r, int order) {
      return ReceivedInvoiceRowText(Header(r), uint16_t(order), ReceivedModuleState().Mode == rmExport,
                                    ReceivedInvoiceMicroSaldoCheckOn(gFile));
    };
    b.heading = [](int order) { return ReceivedInvoiceHeaderText(uint16_t(order)); };
    b.currentRecord = ReadCurrentForList;
    b.searchForm = ReceivedInvoiceSearchField;
    b.searchKey = ReceivedInvoiceSearchKey;
    // Sorting from the browse loop needs the same check for an empty unpaid key as F7 in
    // ModuleCommand.
    b.sort = [](recfile::TRecordFile* f) {
      ChooseReceivedInvoiceSortOrder(f);
      CheckUnpaidOrder(f);
    };
    b.frame = [](recfile::TRecordFile* f) { DrawReceivedInvoiceBrowseTitle(f); };
    const auto outer = ui::BrowseCommandHook.Get();
    // The earlier handler comes first and can stop the command by returning false; the module sees
    // only what it lets through.
    ui::BrowseCommandHook.Set([outer](recfile::TRecordFile* f) {
      if (!outer(f)) return false;
      if (ModuleCommand(f)) return true;
      // Done here: a new pass redraws the list, its frame and its hints.
      f->BrowseCommand = 0;
      return true;
    });
    ui::BrowseHintHook.Set(
        [](recfile::TRecordFile*, bool) { ui::ShowKeyHints(ReceivedModuleHints(ReceivedModuleState().Mode)); });
    // F10 is the module's own in the entry, payment-order and archive modes.
    ui::BrowseMenuKeyHook.Set([](recfile::TRecordFile*) {
      const uint8_t m = ReceivedModuleState().Mode;
      return m == rmEntry || m == rmPaymentOrders || m == rmArchive;
    });
    shell::SelectMacro(2001);
    // The table may arrive with an unpaid key still set, so this is checked before the first
    // drawing.
    CheckUnpaidOrder(file);
    ResetReceivedInvoiceSelectionSummary();
    TReceivedInvoiceHeader saved{};
    platform::TScreenBuffer under;
    // The pane lies outside the list's own rectangle, so the module saves and restores the screen
    // under it.
    platform::SaveRect(1, kPaneTop, 80, kPaneBottom, under);
    // Must be set before the browse starts, or the first records would be shown without their
    // details.
    gPaneShown = true;
    const bool notChosen =
        codelists::BrowseCodeList(file, mode == rmBankPick, b, Bytes(saved), Bytes(ReceivedInvoiceHeaderBuffer()));
    gPaneShown = false;
    platform::RestoreRect(1, kPaneTop, under);
    // Tells the caller that an invoice was really picked, as the shared buffer alone cannot show
    // that.
    if (mode == rmBankPick && !notChosen) st.Chosen = true;
    // Marks do not outlive the module, so the next run starts with nothing selected.
    if (recfile::SelectionState.Selection != nullptr) recfile::ResetSelection(recfile::SelectionState.Selection, file);
    ResetReceivedInvoiceSelectionSummary();
    file->CanDelete = keptDelete;
    file->AccessArea = keptRights;
    file->Description = description;
  }
  // Closed in the reverse order of opening, and only the lists that were opened above.
  if (mode != rmBankPick) {
    if (!kindsWereOpen) CloseReceivedInvoiceKindFile();
    if (!syntheticWasOpen) codelists::CloseSyntheticAccounts();
    if (!chartWasOpen) codelists::CloseChartOfAccounts();
  }
  if (openMicroSaldo) ledger::CloseMicroSaldoFile();
  ReceivedInvoicePaymentOrderStep() = false;
  // From here on the drawing helpers return without touching the table.
  gFile = nullptr;
}

// Has to run before the shell can open the file set or call the module by name.
void RegisterReceivedInvoicesModule() {
  // A change of the selection redraws the title, which carries the count and sum.
  ReceivedInvoiceSelectionChangedHook.Set(DrawReceivedInvoiceBrowseTitle);
  shell::RegisterFileSet(
      "RI",
      [](const shell::TFileSetRef& ref) {
        // The result reports whether the files are really open after the attempt, not merely that
        // it was made.
        OpenReceivedInvoiceFiles(ref.nameA, ref.nameB);
        AddReceivedInvoiceBrowseProcedures(ReceivedInvoiceFiles().Header, ReceivedInvoiceFiles().Lines);
        return AreReceivedInvoiceFilesOpen();
      },
      [](const shell::TFileSetRef&) {
        if (AreReceivedInvoiceFilesOpen()) CloseReceivedInvoiceFiles();
      });
  shell::RegisterFileSetTable("RI", []() -> recfile::TRecordFile* {
    return AreReceivedInvoiceFilesOpen() ? ReceivedInvoiceFiles().Header : nullptr;
  });
  shell::RegisterModuleEntry("ReceivedInvoicesModule", [](const shell::TCommandCall& c) {
    // The mode is the first character of the arguments taken as a digit: "3" gives 3, and no
    // argument gives 0.
    const uint8_t mode = c.args.empty() ? 0 : uint8_t(c.args[0] - '0');
    ReceivedInvoicesModule(mode, ReceivedInvoiceFiles().Header);
  });
  shell::RegisterModuleEntry("PrintReceivedInvoiceBook",
                             [](const shell::TCommandCall&) { PrintReceivedInvoiceBook(false); });
}

// Draws the title with the count and sum of the selection, and while the pane is shown also what
// stands in the bottom frame line.
void DrawReceivedInvoiceBrowseTitle(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  // Without a summary the title is built from a zero count and sum.
  const TReceivedInvoiceSelectionSummary* s = ReceivedInvoiceFiles().Summary.get();
  const std::string text =
      ReceivedInvoiceBrowseTitle(table->CurrentKey, s == nullptr ? 0 : s->Count, s == nullptr ? 0.0 : s->Sum);
  ui::DrawBrowseFrameInfo(table, text, !text.empty());
  // The entries of an unpaid-only key from the frame's second column; under
  // the other keys those places are the plain frame line again.
  if (!gPaneShown) return;
  const uint8_t frameAttr = table->Colours[1];
  const uint8_t line = FrameLineChar();
  // Columns 2 to 16 go back to the frame line before the counter is written, so an old counter
  // does not stay after a change of key.
  for (int c = 2; c <= 16; ++c) platform::PutCell(c, kListBottom, platform::TCell{line, frameAttr});
  const std::string counter =
      ReceivedInvoiceUnpaidCounterText(table->CurrentKey, recfile::KeyCount(table, table->CurrentKey));
  if (!counter.empty()) platform::FastWrite(2, kListBottom, counter, 79);
  DrawBankPickCurrency(ReceivedInvoiceHeaderBuffer());
}

}  // namespace orb::invoices
