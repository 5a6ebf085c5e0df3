/*
 * Gives the linking-file reports their period labels and protocol texts, and handles the table of
 * periods. ListPeriodsForMerge fills the table, ChooseTablePeriods marks entries in it through the
 * shared MonthChoices that the month dialog works on, and FindPeriodInList finds a period's place.
 */
#include "ledger/link_fields.h"

#include <cstring>

#include "base/kamenicky.h"
#include "ledger/link_files.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "ui/entry/period_checks.h"

namespace orb::ledger {

char UpcaseFirstLetter(std::string_view text) { return text.empty() ? ' ' : common::KamUpCase(text[0]); }

std::string FormatPeriodLabel(uint8_t kind) {
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  if (kind == lfAllYears) return std::string("víceleté"_kam);
  if (kind == lfYear) return "roku " + common::PeriodYearPart(period);
  return period;
}

void WriteProcessingStopped(std::string_view reason) {
  common::WriteReportLine("");
  common::WriteReportLine("[!]                      [!]");
  common::WriteReportLine(std::string("[!] Zpracování zastaveno [!]"_kam));
  common::WriteReportLine("[!]                      [!]");
  common::WriteReportLine(std::string("=== důvod : "_kam) + std::string(reason.substr(0, 80)));
}

void PrintProcessingProtocolHeader() {
  common::PrintPageHeaderWide("", std::string("Období ["_kam) + common::PeriodSettings.ucetniObdobi + "]",
                          std::string("Protokol o průběhu zpracování"_kam));
}

// Choices are indexed by month number but hasData by table position, so the two may differ for one
// period. Returns false both when the dialog is cancelled, which leaves Selected untouched, and
// when no period ends up chosen.
bool ChooseTablePeriods(TPeriodTable& table, const std::array<bool, kFiscalYearPeriods>* hasData) {
  auto& months = common::PeriodCheckState().MonthChoices;
  months = {};
  for (size_t i = 0; i < table.size(); ++i) {
    common::TMonthChoice& m = months[size_t(common::PeriodMonth(table[i].Period.view()))];
    // Without hasData no month is locked.
    m.locked = hasData != nullptr && !(*hasData)[i] ? 1 : 0;
    m.keptOutOfAll = table[i].KeptOutOfSelectAll;
  }
  if (!ui::ChooseMonths()) return false;
  bool any = false;
  for (size_t i = 0; i < table.size(); ++i) {
    const common::TMonthChoice& m = months[size_t(common::PeriodMonth(table[i].Period.view()))];
    // A locked month stays unselected even if its choice is marked.
    table[i].Selected = m.selected && !m.locked ? 1 : 0;
    any = any || table[i].Selected;
  }
  return any;
}

void ListPeriodsForMerge(TPeriodTable& table) {
  // Clears earlier selections and flags too, not just the periods.
  std::memset(static_cast<void*>(table.data()), 0, sizeof table);
  std::string p = common::FiscalYearFirstPeriod(common::PeriodSettings.ucetniObdobi);
  for (TPeriodTableEntry& e : table) {
    e.Period = p;
    p = common::NextPeriodWithClosing(p);
  }
}

// The place is counted from 1, so that 0 can mean not found: a match at index 0 gives 1.
uint8_t FindPeriodInList(const TPeriodTable& table, std::string_view period) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].Period.view() == period) return uint8_t(i + 1);
  return 0;
}

}  // namespace orb::ledger
