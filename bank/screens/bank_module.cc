/*
 * Runs the list of bank statements and keeps their balances continuous. BankDocumentsModule hands
 * the row text, search form and cursor callback to the general browse, and BankListCommand serves
 * the keys according to the mode: 1 for work, 2 for export. The cursor callback, the editor and
 * the balance repair share the header record in the bank context, so whoever uses it loads it
 * first. The header table must be open before the module runs, and RegisterBankModuleEntries makes
 * the commands known to the dispatcher.
 */
#include "bank/screens/bank_module.h"

#include <algorithm>
#include <cstring>

#include "bank/core/bank_accounts.h"
#include "bank/core/exchange_differences.h"
#include "bank/screens/import_stack_lists.h"
#include "bank/core/bank_exchange.h"
#include "bank/screens/bank_station_exchange.h"
#include "bank/core/cash_book.h"
#include "bank/screens/payment_exchange.h"
#include "bank/screens/posting_protocol_screen.h"
#include "bank/screens/statement_editor.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/payment_forms.h"
#include "ledger/screens/document_fields.h"
#include "platform/console.h"
#include "recfile/header_check.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "records/shell/program_log.h"
#include "records/shell/login_values.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/entry_screen.h"
#include "common/period_checks.h"
#include "base/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"
#include "common/record_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"

namespace orb::bank {

namespace {

// The record layer reads and writes raw bytes, so these structs must keep the exact layout of the
// table records.
uint8_t* Bytes(TBankDocumentHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
uint8_t* Bytes(TBankAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TBankDocumentHeader& AsHeader(const uint8_t* r) { return *reinterpret_cast<const TBankDocumentHeader*>(r); }

using codelists::Pad;

std::string Money(double v) { return common::FormatRealByPicture("##########.##", "##########.##", v); }

std::string ShortDate(int32_t date) {
  const std::string picture = common::ShortDatePicture();
  // A date of 0 means none and becomes blanks as wide as the picture, which keeps the columns in
  // line.
  return date == 0 ? std::string(picture.size(), ' ') : common::DateToText(picture, date);
}

// Decides whether a row carries the password column; the heading asks the same question, so that
// both keep the same width.
bool Passwords() { return shell::LoginValues().CurrentUserCode != 0; }

// The list window ends on this screen row; the lines panel stands between
// it and the last three rows.
constexpr int kListBottom = 12;

void DrawLinesPanel(const TBankDocumentHeader& h) {
  // A screen of 25 rows leaves 25 - 3 - 12 = 10 rows, drawn on rows 13 to 22. With 15 rows or
  // fewer there is no panel.
  const int rows = platform::ScreenRows() - 3 - kListBottom;
  if (rows < 1) return;
  const std::vector<std::string> panel = BankLinesPanel(h, rows, platform::ScreenColumns());
  const uint8_t attr = ui::ColorSets().DocLineColors[0];
  for (size_t i = 0; i < panel.size(); ++i) ledger::WriteScreenText(1, kListBottom + 1 + int(i), panel[i], attr);
}

void OnBankDocumentRowChanged(int32_t number) {
  TBankContext& c = GetBankContext();
  // A record that cannot be read gives a blank header, so the panel does not go on showing the
  // previous statement. The redraw set up below holds its own copy of the header, because the one
  // in the context changes with the cursor and the editor.
  if (!recfile::ReadRecordAt(c.HeaderFile, Bytes(c.Header), number)) c.Header = TBankDocumentHeader{};
  recfile::ResetEngineStatus();
  c.StoredHeader = c.Header;
  DrawLinesPanel(c.Header);
  // A new screen size (with a form over the list, too) draws the lines of
  // this statement again at that size.
  ui::SetWindowPane(static_cast<ui::TWindow*>(c.HeaderFile->BrowseWindow),
                    [header = c.Header] { DrawLinesPanel(header); });
}

// Links the search form, whose field writes into it, with BankHeaderKeyText, which builds the key
// from it. It must outlive the form, hence its place outside both functions.
std::string gSearchNumber;
void BuildBankSearchScreen(ui::TEntryScreen& s, recfile::TRecordFile*, bool) {
  TBankContext& c = GetBankContext();
  c.Header = TBankDocumentHeader{};
  c.StoredHeader = TBankDocumentHeader{};
  gSearchNumber.clear();
  ui::AddStringField(s, " Doklad : ", 2, 3, "999999", 2, 13, 6, 0, nullptr, gSearchNumber);
}
void BankHeaderKeyText(std::string& key, int, recfile::TRecordFile* file) {
  TBankDocumentHeader h{};
  // The typed number is brought to the six characters of the document number before the key is
  // built for the list's current order.
  h.DOKLAD = common::RightAlignNumber(gSearchNumber, 6);
  NormalizeBankDocumentHeader(h);
  BuildBankHeaderKey(key, Bytes(h), file->CurrentKey);
}

// The list's hint line, the key names in their own colour: mode 2 the
// export's, else new, edit, delete, print and marks.
void ShowHints() {
  if (BankModuleMode() == 2) ui::ShowHintsExportSortMark();
  else ui::ShowHintsNewEditDeletePrintSelect();
}

// F4: the statement under the cursor, refused while another station edits
// it, marked in use for the time of the edit.
void EditCurrentStatement(recfile::TRecordFile* file) {
  TBankContext& c = GetBankContext();
  // The record is read afresh, so the editor starts from what the table holds now and not from
  // what the list has drawn.
  if (file->CurrentRecord <= 0 || !recfile::ReadRecordAt(file, Bytes(c.Header), file->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return;
  }
  c.StoredHeader = c.Header;
  // The check comes before the mark, so a refused statement is not marked here. From the mark on,
  // the release must follow the editor whether or not the statement was saved.
  if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(file)) return;
  ui::MarkRecordInUseHook(file);
  BankStatementEditor(1);
  ui::ReleaseRecordInUseHook(file);
  recfile::ResetEngineStatus();
}

void NewStatement(recfile::TRecordFile* file) {
  if (!common::NewRecordAllowed(file)) return;
  if (common::CheckPeriodOpen(common::PeriodSettings.ucetniObdobi)) return;
  BankStatementEditor(0);
}

// The list's commands the module serves; false when done here.
bool BankListCommand(recfile::TRecordFile* file) {
  const bool work = BankModuleMode() == 1;
  const uint8_t cmd = file->BrowseCommand;
  // True passes the command on to the browse, false says it is finished. Outside work mode the
  // commands that change or print statements just beep, and 38 exports instead of showing the
  // import stack.
  switch (cmd) {
    case 35:
      if (work) NewStatement(file);
      else ui::EntryBeep();
      return false;
    case 36:
      if (work) EditCurrentStatement(file);
      else ui::EntryBeep();
      return false;
    case 37:
      if (work) RepairBankBalanceContinuity();
      else ui::EntryBeep();
      return false;
    case 38:
      if (work) ViewImportStackFromModule();
      else ExportBankDocumentsToStation();
      return false;
    case 39: ui::EntryBeep(); return false;
    case 40:
      if (work) return true;  // the browse deletes after the right check
      ui::EntryBeep();
      return false;
    case 41:
      if (work) PrintBankDocuments();
      else ui::EntryBeep();
      return false;
    case 32:
      if (common::MayRebuild(file)) {
        // The line table is rebuilt after the header table, and not at all when that one failed.
        if (ui::RebuildOpenTableHook(file)) ui::RebuildOpenTableHook(GetBankContext().LineFile);
      } else {
        common::ReportActionNotAllowed(file, "Rekonstrukce dat");
      }
      return false;
    default: return true;
  }
}

}  // namespace

uint8_t& BankModuleMode() {
  // Work mode until a caller assigns another value through the reference; the value then holds for
  // later calls too.
  static uint8_t mode = 1;
  return mode;
}

std::string FormatBankDocumentRow(const TBankDocumentHeader& h) {
  // The columns must stay in step with BankDocumentHeading. The movement adds debit to credit
  // because debit carries its own sign: 500.00 and -200.00 show as 300.00.
  return Pad(h.DOKLAD.view(), 6) + " " + Pad(h.PORADOVECI.view(), 4) + " " + Pad(h.UCETBANKY.view(), 16) + " " +
         (h.DATZUST.Get() == 0 ? std::string(8, ' ') : common::DateToText("dd.mm.rr", h.DATZUST.Get())) + " " +
         Money(h.SZUSTATEK) + " " + Money(RoundedAmount(double(h.KREDIT) + double(h.DEBET))) + " " + Money(h.ZUSTATEK) +
         "  " + ShortDate(h.DATUZA.Get()) + "  " + ShortDate(h.DATUMEXPOR.Get()) + " " + Pad(h.OBDOBI.view(), 5) +
         "  " + codelists::FormatStationAndPassword(h.PUVOD, h.OPERATOR.Get(), Passwords());
}

std::string BankDocumentHeading() {
  return std::string(
             "DOKLAD VÝPIS       ČÍSLO ÚČTU    DATUM   ST.ZŮSTATEK        POHYB   N.ZŮSTATEK  UZÁVĚRKA   "
             "EXPORT OBDOB  "_kam) +
         codelists::StationAndPasswordHeader(Passwords());
}

std::vector<std::string> BankLinesPanel(const TBankDocumentHeader& h, int rows, int width) {
  std::vector<std::string> out;
  // The lower bound of 1 keeps a width under 2 from turning into a huge size_t.
  const size_t inner = size_t(std::max(width - 2, 1));
  std::string top = "\xDA" + std::string(inner, '\xC4') + "\xBF";
  const std::string title = std::string(" Řádky dokladu "_kam);
  if (title.size() < top.size()) top.replace((top.size() - title.size()) / 2, title.size(), title);
  out.push_back(top);
  if (rows < 2) return out;
  out.push_back("\xB3" +
                Pad("Var.symbol    Faktura      Datum   SuAu Text                            Částka"_kam, inner) +
                "\xB3");
  // The frame's top, the heading and the bottom take three rows, so a panel of 10 rows shows 7
  // lines and a longer statement is cut there. Rows past the last line are still drawn, blank, to
  // cover what the previous statement left.
  for (int n = 1; n <= rows - 3; ++n) {
    std::string row;
    if (n <= h.POCETVET.Get()) {
      TBankDocumentLine l{};
      if (ReadBankLine(h, n, l)) {
        row = Pad(l.VARSYMBOL.view(), 10) + " " + Pad(l.FAKTURA.view(), 10) + " " +
              (l.DATUHRADY.Get() == 0 ? std::string(10, ' ') : common::DateToText("dd.mm.rrrr", l.DATUHRADY.Get())) +
              " " + Pad(l.SUAU.view(), 6) + " " + Pad(l.TEXTUHR.view(), 20) + " " +
              common::FormatRealByPicture("##.###.###.###,##", "##.###.###.###,##", l.CASTKA);
      } else {
        // Question marks show a line that the header counts but that could not be read.
        row = std::string(inner, '?');
      }
    }
    out.push_back("\xB3" + Pad(row, inner) + "\xB3");
  }
  if (rows >= 3) out.push_back("\xC0" + std::string(inner, '\xC4') + "\xD9");
  return out;
}

// In export mode a statement that already has an export date is left out of the list; in other
// modes the filter lets it through.
bool BankDocumentExportFilter(const TBankDocumentHeader& h) { return BankModuleMode() != 2 || h.DATUMEXPOR.Get() == 0; }

// Expects the header of the given record in the context. The statement opens with the account's
// present balance, and its closing balance is written back to the account, where the next
// statement picks it up. An account at 1000.00 with lines of 500.00 and -200.00 gives a credit of
// 500.00, a debit of -200.00 and a closing balance of 1300.00, which is then the next opening
// balance.
void RecomputeBankDocumentBalances(int32_t record) {
  TBankContext& c = GetBankContext();
  TBankDocumentHeader& h = c.Header;
  TBankAccountRecord account{};
  const bool found = FindBankAccount(h.KODBANKY.view(), h.UCETBANKY.view(), account);
  if (!found) account = TBankAccountRecord{};
  const TBankAccountRecord accountBefore = account;
  h.SZUSTATEK = found ? RoundedAmount(account.Zustatek) : 0.0;
  h.CMSZUSTAT = found ? RoundedAmount(account.ZustatekCM) : 0.0;
  double debit = 0, credit = 0, cmDebit = 0, cmCredit = 0;
  // With this setting the line's side decides and its sign does not matter; a side other than 0 or
  // 1 enters neither sum. Without it the sign of the amount decides, also for the CM amount beside
  // it.
  const bool bySide = shell::InstallationRecord().SumBankaStrana != 0;
  for (int n = 1; n <= h.POCETVET.Get(); ++n) {
    TBankDocumentLine l{};
    if (!ReadBankLine(h, n, l)) {
      // An unreadable line is reported and left out, and the sums go on without it.
      WarningHook(std::string("Záznam nebyl nalezen !~"_kam) + l.DOKLADPORADI.str());
      continue;
    }
    const double amount = l.CASTKA, amountCm = l.CASTKACM;
    if (bySide) {
      if (l.STRANA == 1) debit += amount, cmDebit += amountCm;
      else if (l.STRANA == 0) credit += amount, cmCredit += amountCm;
    } else if (amount > 0) {
      credit += amount, cmCredit += amountCm;
    } else {
      debit += amount, cmDebit += amountCm;
    }
    // Rounding after each line keeps small binary errors from adding up over a long statement.
    debit = RoundedAmount(debit), credit = RoundedAmount(credit), cmDebit = RoundedAmount(cmDebit),
    cmCredit = RoundedAmount(cmCredit);
  }
  h.DEBET = debit, h.KREDIT = credit, h.CMDEBET = cmDebit, h.CMKREDIT = cmCredit;
  h.ZUSTATEK = RoundedAmount(double(h.SZUSTATEK) + credit + debit);
  h.CMZUSTAT = RoundedAmount(double(h.CMSZUSTAT) + cmCredit + cmDebit);
  account.Zustatek = h.ZUSTATEK;
  account.ZustatekCM = h.CMZUSTAT;
  account.PosledniDoklad = h.DOKLAD.view();
  account.DatumZustatku = h.DATZUST.Get();
  account.PosledniVypis = h.PORADOVECI.view();
  recfile::TRecordFile* accounts = BankAccounts().File;
  if (found) {
    int32_t number = 0;
    // The copy made before the changes supplies the key. The stored record is read into it, so the
    // update gets the old contents beside the new ones.
    TBankAccountRecord stored = accountBefore;
    if (recfile::ReadRecordByMainKeyRef(accounts, Bytes(stored), number))
      recfile::UpdateRecord(accounts, Bytes(stored), Bytes(account), number);
  } else {
    const std::string name = common::TrimText(h.UCETBANKY.view()) + "/" + common::TrimText(h.KODBANKY.view());
    WarningHook(BoxedLineHook("Bankovní účet není v číselníku"_kam) + "[" + name + "]~" +
                std::string("Bankovní účet byl přidán do číselníku.~SUAU=221000"_kam));
    WriteProgramLogLine(std::string("Bankovní účet ["_kam) + name +
                        std::string("] přidán do číselníku se SuAu 221000"_kam));
    // The new account takes its key and names from the statement. Its balance was set above, so
    // the next statement of this account finds it and continues from there.
    account.KodBanky = h.KODBANKY.view();
    account.CisloUctu = h.UCETBANKY.view();
    account.NazevUctu = h.NAZEVUCTU.view();
    account.NazevBanky = h.NAZEVBANKY.view();
    account.Pobocka = h.POBOCKA.view();
    account.SuAu = "221000";
    NormalizeBankAccountRecord(account);
    recfile::AddRecordWithKeys(accounts, Bytes(account));
  }
  recfile::ResetEngineStatus();
  NormalizeBankDocumentHeader(h);
  TBankDocumentHeader stored{};
  if (recfile::ReadRecordAt(c.HeaderFile, Bytes(stored), record))
    recfile::UpdateRecord(c.HeaderFile, Bytes(stored), Bytes(h), record);
  recfile::ResetEngineStatus();
}

void RepairBankBalanceContinuity() {
  // The chain starts from the balances in the account table, so the user is told to correct those
  // first. Wrong ones would be carried through the repaired statements.
  if (!QuestionHook(std::string("Před opravou návaznosti zůstatků v dokladech banky opravte zůstatky na účtech "
                                "peněžních ústavů k 1. v měsíci~~"_kam) +
                    std::string("Provést opravu zůstatků v dokladech banky ?"_kam)))
    return;
  TBankContext& c = GetBankContext();
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(c.HeaderFile), 0));
  progress::Open(" Oprava stavů Kč na účtech "_kam);
  // The flag is shared, and one left from an earlier run would stop the repair after its first
  // statement.
  progress::Interrupted() = false;
  // The records first, by key 2: the repair rewrites the headers it walks.
  std::vector<int32_t> records;
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(c.HeaderFile, 2))
    while (recfile::NextKeyEntry(c.HeaderFile, key, number, 2)) records.push_back(number);
  recfile::ResetEngineStatus();
  uint32_t done = 0;
  // The order of key 2 decides which statement hands its closing balance to which.
  for (int32_t r : records) {
    if (!recfile::ReadRecordAt(c.HeaderFile, Bytes(c.Header), r)) {
      recfile::ResetEngineStatus();
      continue;
    }
    RecomputeBankDocumentBalances(r);
    progress::Step(done, total);
    // The stop is tested between statements, after header and account were dealt with together.
    // Statements not yet reached keep their old balances.
    if (progress::Interrupted()) break;
  }
  progress::Close();
}

void BankDocumentsModule() {
  TBankContext& c = GetBankContext();
  recfile::TRecordFile* file = c.HeaderFile;
  file->Description = std::string(" Doklady - úhrady banky "_kam);
  c.SelectionCount = 0;
  codelists::TListBrowse b;
  // The right edge is held in one byte, so a wider screen is cut to 255.
  b.left = 1, b.top = 2, b.right = uint8_t(std::min(platform::ScreenColumns(), 255)), b.bottom = kListBottom;
  b.rowText = [](const uint8_t* r, int) { return FormatBankDocumentRow(AsHeader(r)); };
  b.heading = [](int) { return BankDocumentHeading(); };
  b.currentRecord = OnBankDocumentRowChanged;
  b.searchForm = BuildBankSearchScreen;
  b.searchKey = BankHeaderKeyText;
  b.markCount = &c.SelectionCount;
  b.frameText = [](int32_t count) { return BankSelectionText(count); };
  // An empty period starts with a new statement, as after F3; the list
  // follows when it was saved. The list's hooks are set only after it:
  // each browse takes them for its own call, and the lists the editor opens
  // (the bank accounts of the header, the code lists of the lines) must see
  // their own. Scoped, so that they do not outlive an empty period either.
  if (BankModuleMode() == 1 && !recfile::HasRecords(file)) NewStatement(file);
  // The filter is a plain variable and must be put back by hand after the browse, unlike the two
  // hooks, whose scopes end with the function.
  const auto keptSelectFilter = ui::BrowseCommands.BrowseSelectFilter;
  ui::BrowseCommands.BrowseSelectFilter = [](const uint8_t* r) { return BankDocumentExportFilter(AsHeader(r)); };
  THookScope<void(recfile::TRecordFile*, bool)> hints(ui::BrowseHintHook,
                                                      [](recfile::TRecordFile*, bool) { ShowHints(); });
  const auto outer = ui::BrowseCommandHook.Get();
  THookScope<bool(recfile::TRecordFile*)> commands(ui::BrowseCommandHook, [outer](recfile::TRecordFile* f) {
    // The handler set before this one goes first; when it answers false, the bank's commands are
    // not tried.
    if (!outer(f)) return false;
    if (BankListCommand(f)) return true;
    // Done here: a new pass redraws the list, its frame and its hints over
    // whatever the command showed.
    f->BrowseCommand = 0;
    return true;
  });
  TBankDocumentHeader saved{};
  // Tested again because the new statement may have been given up, which leaves nothing to browse.
  if (recfile::HasRecords(file)) codelists::BrowseCodeList(file, false, b, Bytes(saved), Bytes(c.Header));
  ui::BrowseCommands.BrowseSelectFilter = keptSelectFilter;
  // Marks are dropped at the end, so they do not carry over to the next list.
  recfile::ResetSelection(recfile::SelectionState.Selection, file);
  recfile::ResetEngineStatus();
}

void RegisterBankModuleEntries() {
  shell::RegisterModuleEntry("BankDocumentsModule", [](const shell::TCommandCall& call) {
    // An argument of "2" opens the list for export; anything else, an empty one included, means
    // work mode.
    BankModuleMode() = call.args == "2" ? 2 : 1;
    BankDocumentsModule();
  });
  shell::BankDocumentModeHook.Set([](uint8_t mode) { BankModuleMode() = mode; });
  shell::RegisterModuleEntry("ExportBankDocumentsDbf", [](const shell::TCommandCall&) { ExportBankDocumentsDbf(); });
  shell::RegisterModuleEntry("ImportBankDocumentsDbf", [](const shell::TCommandCall&) { ImportBankDocumentsDbf(); });
  shell::RegisterModuleEntry("ImportBankDocuments", [](const shell::TCommandCall&) { ImportBankDocuments(); });
  shell::RegisterModuleEntry("PrintCashBook", [](const shell::TCommandCall&) { PrintCashBook(); });
  shell::RegisterModuleEntry("ExportInvoicePayments", [](const shell::TCommandCall&) { ExportInvoicePayments(); });
  shell::RegisterModuleEntry("ImportInvoicePayments", [](const shell::TCommandCall&) { ImportInvoicePayments(); });
  // 469: both tables rebuilt with their current record lengths.
  shell::RegisterModuleStep("ExtendRecordLength", [](const shell::TCommandCall& call) {
    if (call.args != "BD") {
      shell::ReportModuleNotAvailable(shell::ModuleNameOf(14), call.command);
      return true;
    }
    TBankContext& c = GetBankContext();
    // The line table follows only if the header table was rebuilt, and the step succeeds when both
    // were.
    return recfile::RebuildOpenTable(c.HeaderFile) && recfile::RebuildOpenTable(c.LineFile);
  });
}

}  // namespace orb::bank
