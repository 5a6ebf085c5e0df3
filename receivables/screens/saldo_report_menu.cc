/*
 * Shows the menu of saldokonto reports and runs the chosen item, either as a listing handled here,
 * another screen or a step given to the dispatcher. A listing first asks for its conditions, then
 * opens the report output, switches to the period of the listing date, opens the saldokonto if
 * needed and runs its phases. The listing object carries the conditions, the report file and the
 * failure flag through these steps, while a global pointer names the current listing. Whatever a
 * function opens or switches it puts back, leaving alone what was already open.
 */
#include "receivables/screens/saldo_report_menu.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/kamenicky.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/core/account_links.h"
#include "platform/console.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "receivables/core/invoice_books.h"
#include "receivables/core/penny_rounding.h"
#include "receivables/screens/period_check_screen.h"
#include "receivables/core/saldo_allowances.h"
#include "receivables/screens/saldo_browse.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_initial_state.h"
#include "receivables/core/saldo_listing.h"
#include "recfile/open_close.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/users/access_rights.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/period_checks.h"
#include "base/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "common/record_access.h"
#include "receivables/screens/saldo_listing_conditions_dialog.h"

namespace orb::receivables {

namespace {

constexpr uint16_t kSaldoMenuCommand = 342;
constexpr uint8_t kReceivablesSubsystem = 10;
// The exit command of the menus' time-data hot key.
constexpr uint8_t kTimeDataExit = 14;

// The entries of the listings and statements other parts of the module
// provide; until they are registered the dispatcher gives the notice of
// the module.
void RunOtherEntry(std::string_view entry, std::string_view args) {
  shell::RunCommandStep(kSaldoMenuCommand, entry, args, "", kReceivablesSubsystem);
}

// A missing or blank setting counts as on; only a text that converts to 0 turns the company
// statement off.
bool SaldoByCompanyIdKept() {
  const std::string v = common::TrimText(shell::GlobalText("Ucetnictvi", "SaldoPodleIco"));
  return v.empty() || common::TextToWord(v) != 0;
}

// The day is dropped, so each date of a month gives the same period: 1 and 31 March 2024 both pass
// month 3 and year 2024.
std::string PeriodOfDate(int32_t date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return common::PeriodFromMonthYear(m, y);
}

void ShowBalanceDayExchangeDifferences() {
  // Remembers whether the chart was opened here, so that a chart the caller already had open is
  // not closed under it.
  const bool opened = !codelists::IsChartOpen();
  if (opened) codelists::OpenChartOfAccounts();
  EditBalanceDayExchangeDifferences();
  if (opened) codelists::CloseChartOfAccounts();
}

}  // namespace

// Returns false before any output is opened when the user backs out. The layout number is appended
// to the report name before the file name is derived from the listing, so layouts 0 and 1 have
// different report names. Because it is appended, a listing object should be prepared only once; a
// second call would add another digit.
bool PrepareSaldoListing(TSaldoListing& l) {
  if (!EditSaldoListingConditions(l.conditions, l.title)) return false;
  l.reportName += std::to_string(l.conditions.listingLayout);
  l.reportFile = SaldoListingReportFile(l);
  print::TReportOutputState& out = print::ReportOutput();
  out.ReportFileName = l.reportFile;
  out.AppendOutput = false;
  // Set before the output is opened with its page header procedure. The pointer refers to the
  // caller's object, so the caller has to restore the previous value before that object goes away.
  CurrentSaldoListing() = &l;
  print::OpenReportOutput(SaldoListingPageHeader);
  return true;
}

void RunSaldoListing(int code) {
  // The detail lines read the received invoices of the items.
  const TReceivedInvoiceBooks books;
  // Receivables by due date are the default that the codes below change. Code 12, for example,
  // gives payables by invoices, and code 9 gives the development of both sides. Codes 7 to 9 and
  // 19 go on to the dispatcher; the others are run here.
  uint8_t side = slsReceivables, listing = sllDueDate;
  if (code == 4 || code == 8 || code == 12) side = slsPayables;
  if (code == 5 || code == 9 || code == 13) side = slsBoth;
  if (code >= 7 && code <= 9) listing = sllDevelopment;
  if (code >= 11 && code <= 13) listing = sllInvoices;
  if (code == 19) {
    side = slsAllowances;
    listing = sllAllowances;
  }
  if (listing == sllDevelopment) return RunOtherEntry("DevelopmentListing", std::to_string(side));
  if (listing == sllAllowances) return RunOtherEntry("AllowancesListing", "");

  TSaldoListing l(side, listing);
  RunPreparedSaldoListing(l);
}

namespace {

// The allowances listing reads the saldokonto itself, when it holds any
// entry on an allowance account.
void RunAllowancePhase(TSaldoListing& l) {
  recfile::TRecordFile* saldo = SaldoFiles().File;
  // Key 3 tells whether there is any entry on an allowance account. The report output is already
  // open at this point, so it is closed before its file is deleted. This branch ends the listing
  // by itself, without FinishSaldoListingOutput.
  if (saldo == nullptr || recfile::KeyCount(saldo, 3) <= 0) {
    recfile::ResetEngineStatus();
    print::CloseReportOutput();
    ReportHook(BoxedLineHook(l.title) + std::string("Období : "_kam) + common::PeriodWithCentury(CurrentPeriod()) +
               "~" + std::string("Soubor saldokonta neobsahuje žádný záznam s účtem opravných položek."_kam) + "~" +
               "SuAu : " + l.conditions.allowanceAccounts);
    platform::DeleteFile(l.reportFile);
    l.failed = true;
    return;
  }
  // The allowance listing has the amount columns whatever the user ticked. The settings were
  // stored when the dialog ended, so this forced value is not written to them here.
  l.conditions.amountColumns = true;
  progress::Open(l.title);
  l.progressCount = 0;
  WriteAllowanceListing(l);
  progress::Close();
  WriteListingConditions(l);
  l.FinishSaldoListingOutput();
}

}  // namespace

void RunPreparedSaldoListing(TSaldoListing& l) {
  TSaldoListing*& current = CurrentSaldoListing();
  // The previous listing is put back on each way out, also when the dialog is cancelled.
  TSaldoListing* const keptCurrent = current;
  if (PrepareSaldoListing(l)) {
    // The listing runs against the saldokonto of the month of its date.
    std::optional<TCurrentPeriodScope> period;
    // A listing date of 15 March 2024 makes March 2024 the current period until this block is
    // left. The saldokonto opened below is closed before that, so opening and closing happen in
    // the same period.
    period.emplace(PeriodOfDate(l.conditions.listingDate));
    // True only if this call opened the saldokonto; one that was already open is used as it is and
    // stays open. A failed opening is caught by the checks of the file below.
    const bool opened = !IsSaldoOpen() && OpenSaldo();
    recfile::TRecordFile* saldo = SaldoFiles().File;
    // The allowance phase needs no sort file and finishes its own output, so it returns before the
    // shared ending. The closing and the restored pointer therefore have to be repeated here.
    if (l.conditions.side == slsAllowances) {
      RunAllowancePhase(l);
      if (opened) CloseSaldo();
      current = keptCurrent;
      return;
    }
    if (saldo == nullptr || recfile::UsedRecordCount(saldo) <= 0) {
      ReportHook(BoxedLineHook("Saldo : " + common::DateToText(common::LongDatePicture(), l.conditions.listingDate)) +
                 std::string("Období : "_kam) + common::PeriodWithCentury(CurrentPeriod()) + "~" +
                 std::string("Soubor saldokonta neobsahuje žádný záznam."_kam) + "~" +
                 std::string("Poznámka : Období se nastavuje podle údaje datum."_kam));
      // A failure only marks the listing. The shared ending below still runs, since the output
      // opened during the preparation has to be finished.
      l.failed = true;
    } else if (l.OpenSaldoListingSortFile()) {
      // The order matters: the items are filtered, then sorted, then written, all while the sort
      // file is open. Each phase has its own progress window and starts counting from zero.
      const struct {
        std::string_view line;
        void (*phase)(TSaldoListing&);
      } phases[] = {{"Filtrace vět"_kam, FilterSaldoItems},
                    {"Třídění vět"_kam, SortSaldoItems},
                    {"Vytvoření sestavy"_kam, WriteSaldoListing}};
      for (const auto& p : phases) {
        progress::Open(l.title);
        progress::SetLine2(p.line);
        l.progressCount = 0;
        p.phase(l);
        progress::Close();
      }
      l.CloseSaldoListingSortFile();
    } else {
      WarningHook(BoxedLineHook(l.title) + std::string("Pracovní soubor pro třídění nelze vytvořit."_kam) + "~" +
                  shell::GetSortWorkFileName());
      l.failed = true;
    }
    WriteListingConditions(l);
    l.FinishSaldoListingOutput();
    if (opened) CloseSaldo();
  }
  current = keptCurrent;
}

void RunDevelopmentListing(uint8_t side) {
  TSaldoListing l(side, sllDevelopment);
  RunPreparedSaldoListing(l);
}

void RunAllowancesListing() {
  // The chart and the account links have to stay open for the whole run. Each flag records whether
  // this call opened the file, and the closing goes in reverse order.
  const bool chart = !codelists::IsChartOpen(), links = !ledger::AccountLinksOpen();
  if (chart) codelists::OpenChartOfAccounts();
  if (links) ledger::OpenAccountLinks();
  TSaldoListing l(slsAllowances, sllAllowances);
  RunPreparedSaldoListing(l);
  if (links) ledger::CloseAccountLinks();
  if (chart) codelists::CloseChartOfAccounts();
}

void BuildSaldoReportsMenu(ui::TMenu& m) {
  ui::InitMenu(m, 10, 5, false, true);
  m.root.title = " Saldokonto ";
  m.root.helpRow = platform::ScreenRows() - 1;
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  // A colour set of zeros only is replaced by filled-in menu colours. The change is made in a
  // copy, so the shared colour sets stay as they were.
  if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
  m.colors = c;
  auto add = [&m](std::string_view text, int row, uint32_t command) {
    return &ui::AddMenuItem(m, text, row, 1, kSaldoMenuItemBase + command);
  };
  add("1. Výpis saldokonta podle SuAu"_kam, 1, srmStatementBySuAu);
  add("2. Výpis podle doby splatnosti   "_kam, 2, srmDueDate);
  // A submenu belongs to the item added just before it, and further items go into it until it is
  // closed. The order of the calls thus forms the tree, and row numbers start again from 1 on each
  // level. Two closings in a row, as after the development items, lead back to the main level.
  ui::OpenSubMenu(m, 14, 8, 0, " Splatnost ");
  add("1. Podle splatnosti - stav ke dni  "_kam, 1, srmState);
  ui::OpenSubMenu(m, 18, 10, 0, " Stav ");
  add("1. Stav pohledávek"_kam, 1, srmStateReceivables);
  add("2. Stav závazků"_kam, 2, srmStatePayables);
  add("3. Stav pohledávek a závazků"_kam, 3, srmStateBoth);
  ui::CloseSubMenu(m);
  add("2. Podle splatnosti - vývoj ode dne "_kam, 2, srmDevelopment);
  ui::OpenSubMenu(m, 18, 11, 0, " Vývoj "_kam);
  add("1. Vývoj pohledávek"_kam, 1, srmDevelopmentReceivables);
  add("2. Vývoj závazků"_kam, 2, srmDevelopmentPayables);
  add("3. Vývoj pohledávek a závazků"_kam, 3, srmDevelopmentBoth);
  ui::CloseSubMenu(m);
  ui::CloseSubMenu(m);
  add("3. Výpis podle faktur"_kam, 3, srmByInvoices);
  ui::OpenSubMenu(m, 14, 9, 0, " Podle podle faktur ");
  add("1. Pohledávky podle faktur"_kam, 1, srmInvoicesReceivables);
  add("2. Závazky podle faktur"_kam, 2, srmInvoicesPayables);
  add("3. Pohledávky a závazky podle faktur"_kam, 3, srmInvoicesBoth);
  ui::CloseSubMenu(m);
  // The item stays in the menu when the setting is off; choosing it then gives the access-denied
  // report.
  add("4. Výpis podle IČ"_kam, 4, srmStatementByIco)->enabled = SaldoByCompanyIdKept();
  add("5. Opravné položky k pohledávkám"_kam, 5, srmAllowances);
  add("6. Saldokonto - opravy", 6, srmRepairs);
  ui::OpenSubMenu(m, 14, 12, 0, " Saldokonto - opravy ");
  add("1. Neúčetní opravy"_kam, 1, srmCorrections);
  add("2. Výpis neúčetních oprav"_kam, 2, srmCorrectionsListing);
  add("3. Nulování neúčetních oprav"_kam, 3, srmResetCorrections);
  add("4. Kurzové rozdíly pro rozvahové dny"_kam, 4, srmBalanceDayDifferences);
  add("5. Kontrola účetních knih"_kam, 5, srmBookCheck);
  add("6. Hromadné haléřové vyrovnání"_kam, 6, srmPennyRounding);
  add("7. Nastavení"_kam, 7, srmSettings);
  ui::CloseSubMenu(m);
}

void RunSaldoReportsMenuItem(uint32_t item) {
  switch (item) {
    case srmStatementBySuAu: return RunOtherEntry("CreateSaldoReport", "0");
    case srmStatementByIco: return RunOtherEntry("CreateSaldoReport", "1");
    case srmStateReceivables:
    case srmStatePayables:
    case srmStateBoth:
    case srmDevelopmentReceivables:
    case srmDevelopmentPayables:
    case srmDevelopmentBoth:
    case srmInvoicesReceivables:
    case srmInvoicesPayables:
    case srmInvoicesBoth:
    // The item number is passed on as the listing code, so the menu constants and the codes tested
    // in RunSaldoListing must be changed together.
    case srmAllowances: return RunSaldoListing(int(item));
    case srmCorrections: return ShowSaldoCorrections();
    case srmCorrectionsListing: return RunOtherEntry("PrintAccountCards", "10");
    case srmResetCorrections: return ResetSaldoMonthlyCorrections();
    case srmBalanceDayDifferences: return ShowBalanceDayExchangeDifferences();
    case srmBookCheck: return PeriodCheckOfBooksHook();
    case srmPennyRounding: return PostSaldoPennyDifferencesCommand();
    case srmSettings: EditBookCheckSettings(); return;
    default: return;
  }
}

void SaldoReportsMenu() {
  ui::TMenu m;
  BuildSaldoReportsMenu(m);
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  const uint16_t last = ins.KeySLD.Get();
  // Puts the cursor on the item chosen last time; a remembered number above 50 is ignored.
  if (last <= 50) ui::SetMenuPosition(m, kSaldoMenuItemBase + last);
  for (;;) {
    // Written again in each round, since the item that just ran may have used the bottom row.
    ui::WriteHintLine(
        "\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand == ui::mkQuit) return;
    // The time-data hot key of the main menu asks for the time data here too.
    if (exitCommand == kTimeDataExit) {
      // The time data are asked for only with full access to both rights; without it the key does
      // nothing, and the menu continues either way.
      if (shell::GetAccessRight(825) == shell::atFullAccess && shell::GetAccessRight(497) == shell::atFullAccess)
        ui::AskTimeData(true, true, false, false);
      continue;
    }
    // Keeps the unsigned subtraction below from wrapping to a huge code.
    if (chosen < kSaldoMenuItemBase) continue;
    const ui::TMenuItem* item = ui::FindMenuItem(m, chosen);
    if (item == nullptr || !item->enabled) {
      common::ReportAccessDenied();
      continue;
    }
    const uint32_t code = chosen - kSaldoMenuItemBase;
    // Remembered before the item runs, so the position is kept even if the user cancels the item.
    ins.KeySLD = uint16_t(code);
    RunSaldoReportsMenuItem(code);
  }
}

}  // namespace orb::receivables
