/*
 * Runs the processing menu in a loop: each pass rebuilds the overview of periods, shows the menu
 * and carries out the choice, until the user quits. The runs leave their findings in
 * MonthlyRun().SaldoFindings; CollectFindings gathers them after each run, and they are translated
 * for the caller when the menu closes. Multi-period choices first make their starting period the
 * current one, then pass a table and a count to ProcessPeriodRange.
 */
#include "closing/screens/processing_overview.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/screens/closing_settings.h"
#include "closing/core/monthly_processing.h"
#include "runs/monthly_processing.h"
#include "ledger/core/link_fields.h"
#include "platform/console.h"
#include "platform/file.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "common/periods.h"
#include "ui/entry/period_checks.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"

namespace orb::closing {
namespace {

constexpr int kMenuLeft = 10, kMenuTop = 4;

std::string CurrentPeriod() { return common::PeriodSettings.ucetniObdobi; }

std::string Boxed(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

// The findings of the runs while the overview is open.
uint8_t& CollectedFindings() {
  // Kept between calls, so ShowProcessingOverview clears it both on entry and on leaving.
  static uint8_t bits = 0;
  return bits;
}
// Bits are added, never replaced, so what an earlier run found survives a later run without
// findings.
void CollectFindings() { CollectedFindings() |= MonthlyRun().SaldoFindings; }

void BuildMenu(ui::TMenu& m, const TOverviewPeriods& periods) {
  ui::InitMenu(m, kMenuLeft, kMenuTop, false, true);
  m.root.title = std::string(" Zpracování dat "_kam);
  m.root.helpRow = platform::ScreenRows() - 1;
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  // A palette of nothing but zeros counts as not set and is filled from colour set 2.
  if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
  m.colors = c;
  int row = 1;
  // The six head lines take rows 1 to 6 as disabled items; row runs on, so the first real choice
  // stands on row 7.
  for (const std::string& line : OverviewHeadLines(periods)) {
    ui::AddMenuItem(m, line, row++, 0, 0).enabled = false;
  }
  const std::string p = CurrentPeriod();
  ui::AddMenuItem(
      m, std::string("1. Zpracovat data z aktuálního období ["_kam) + common::PeriodWithCentury(p) + "]       ", row++,
      1, kOverviewCurrentPeriod);
  ui::AddMenuItem(m, std::string("2. Zpracovat celý rok ["_kam) + std::to_string(common::YearOfPeriod(p)) + "]       ",
                  row++, 1, kOverviewWholeYear);
  ui::AddMenuItem(m, std::string("3. Zpracovat účetnictví za výběr období [Od-Do]"_kam), row++, 1, kOverviewRange);
  ui::AddMenuItem(m, std::string("4. Nastavení"_kam), row++, 1, kOverviewSettings);
}

// The protocols of the fiscal year's runs, each marked by its period's
// error flag in the file list of the service tools.
void OfferProtocols(const std::string& errorList) {
  const std::string question =
      Boxed("Chyba při zpracování více období"_kam, std::string("\x01Měsíc : \x01"_kam) + errorList + "~" +
                                                        std::string("\x03"
                                                                    "Chcete nabídnout protokoly?\x03"_kam));
  if (!QuestionHook(question)) return;
  const std::string mask = shell::GetListFolder() + "_P000100.L" + shell::PeriodYearLetter() + "?|" +
                           std::string("Protokoly zpracování"_kam) + "|8";
  shell::RunCommandStep(314, "ShowFileList", mask, "", 18);
}

}  // namespace

TOverviewPeriods BuildOverviewPeriods() {
  TOverviewPeriods o;
  ledger::ListPeriodsForMerge(o.Table);
  o.Newest = "xx-xx";
  for (size_t i = 0; i < o.Table.size(); ++i) {
    const std::string period = o.Table[i].Period.str();
    // The scope applies the loop's period to the file name built below, and ends with each turn of
    // the loop.
    shell::TPeriodScope scope(period);
    platform::TDosError e{};
    o.HasData[i] = platform::FileExists(shell::GetPeriodLinkFileDataName(), e);
    // Newest is the last table entry with data, whatever gaps lie before it: with data at
    // positions 1, 2 and 5 it is the fifth. This relies on the table running from oldest to
    // newest.
    if (o.HasData[i]) o.Newest = period;
  }
  return o;
}

std::vector<std::string> OverviewHeadLines(const TOverviewPeriods& periods) {
  std::string rule, months = "  ", blocks = "  ", years = "  ";
  for (int i = 0; i < 58; ++i) rule += std::string("─"_kam);
  for (size_t i = 0; i < periods.Table.size(); ++i) {
    const std::string p = periods.Table[i].Period.str();
    // Each period takes four columns in all three rows: "03-24" gives "03" and "24" with two
    // blanks each, over four blocks. Fourteen periods and the indent of 2 make 58, the length of
    // the rule.
    months += p.substr(0, 2) + "  ";
    years += p.substr(3, 2) + "  ";
    const std::string block = periods.HasData[i] ? std::string("█"_kam) : std::string("▒"_kam);
    for (int k = 0; k < 4; ++k) blocks += block;
  }
  return {"",   std::string("          Přehled o zpracování dat podle období           "_kam), rule, months, blocks,
          years};
}

std::string ErrorPositionsText(const TPeriodErrors& errors) {
  std::string text;
  for (size_t i = 0; i < errors.size(); ++i) {
    if (!errors[i]) continue;
    if (!text.empty()) text += ", ";
    // Positions count from 1: errors at indexes 0 and 4 give "1, 5".
    text += std::to_string(i + 1);
  }
  return text;
}

void SetCurrentPeriod(const std::string& period) {
  common::PeriodSettings.ucetniObdobi = period;
  shell::Naming().UcetniObdobi = period;
}

void ProcessCurrentPeriod() {
  const bool ok = MonthlyProcessing(true);
  // Collected before the result is looked at, so a run that failed also contributes its findings.
  CollectFindings();
  if (ok) WaitInProcessingWindow();
  else CloseProcessingWindow();
}

void WaitInProcessingWindow() {
  // Callers needn't know whether their run opened a window; without one no key is awaited.
  if (!ProcessingWindowOpen()) return;
  ui::WaitForAnyKey();
  MonthlyRun().WindowOpen = false;
}

void ProcessPeriodRange(const ledger::TPeriodTable& table, int count) {
  TPeriodErrors errors{};
  const int done = ProcessPeriods(table, count, errors);
  CollectFindings();
  // Marked errors lead to the offer of protocols, even when some periods went well. The success
  // report needs both an empty list and all count periods done, so a run that stopped early
  // without marking an error gets neither message here.
  const std::string list = ErrorPositionsText(errors);
  if (!list.empty()) OfferProtocols(list);
  else if (done == count) ReportHook(Boxed("Hotovo", "Zpracování proběhlo bez chyb."_kam));
}

uint32_t OverviewFindings(uint8_t saldoFindings) {
  uint32_t found = 0;
  // Bits 1 and 4 are passed on and bit 2 has no counterpart: 5 yields both flags, 2 yields 0.
  if (saldoFindings & 1) found |= shell::kOverviewSaldoDataMissing;
  if (saldoFindings & 4) found |= shell::kOverviewForeignCurrencyMissing;
  return found;
}

uint32_t ShowProcessingOverview() {
  CollectedFindings() = 0;
  uint32_t last = 0;  // the menu opens again on the choice made last
  for (;;) {
    ui::TMenu m;
    // Built anew on every pass, so the menu shows a changed current period and link files that a
    // run has just created.
    BuildMenu(m, BuildOverviewPeriods());
    if (last != 0) ui::SetMenuPosition(m, last);
    ui::WriteHintLine(
        "\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik beze změny"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand == ui::mkQuit) break;
    last = chosen;
    if (chosen == kOverviewCurrentPeriod) {
      ProcessCurrentPeriod();
    } else if (chosen == kOverviewWholeYear) {
      ledger::TPeriodTable table;
      ledger::ListPeriodsForMerge(table);
      // Inside this branch last is the final period's text and hides the menu choice of the same
      // name.
      const std::string first = table.front().Period.str(), last = table.back().Period.str();
      const std::string q = Boxed(common::FiscalYearCaption(),
                                  std::string("Chcete skutečně provést zpracování dat účetnictví~za období [\x01"_kam) +
                                      first + std::string("\x01] až [\x01"_kam) + last + "\x01]?");
      if (QuestionHook(q)) {
        SetCurrentPeriod(first);
        ProcessPeriodRange(table, ledger::kFiscalYearPeriods);
      }
    } else if (chosen == kOverviewRange) {
      common::TPeriodRange range;
      if (!ui::EditPeriodRange("Zpracování dat"_kam, range, 0)) continue;
      // Set before the table is listed, since the table holds the periods of the current fiscal
      // year and the range is looked up in it.
      SetCurrentPeriod(range.first);
      ledger::TPeriodTable table;
      ledger::ListPeriodsForMerge(table);
      const int from = ledger::FindPeriodInList(table, range.first);
      const int to = ledger::FindPeriodInList(table, range.last);
      // Both ends count: positions 3 to 6 give 4 periods. An end found before the start gives 1,
      // and a single period runs without the question.
      const int count = to >= from ? to - from + 1 : 1;
      if (count > 1) {
        const std::string q =
            Boxed(std::string("Zpracování více období roku ["_kam) + common::FiscalYearCaption() + "]",
                  std::string("Chcete skutečně provést zpracování dat účetnictví za období [\x01"_kam) + range.first +
                      std::string("\x01] až [\x01"_kam) + range.last + "\x01]?");
        if (!QuestionHook(q)) continue;
      }
      ProcessPeriodRange(table, count);
    } else if (chosen == kOverviewSettings) {
      // Places the dialog below the menu: with 6 head lines and 4 choices this is 4 + 10 + 2 = 16.
      ClosingSettingsDialog(kMenuTop + int(m.root.items.size()) + 2);
    }
  }
  // The findings are translated before both stores are cleared; clearing them keeps this visit's
  // findings out of the next one.
  const uint32_t found = OverviewFindings(CollectedFindings());
  CollectedFindings() = 0;
  MonthlyRun().SaldoFindings = 0;
  return found;
}

}  // namespace orb::closing
