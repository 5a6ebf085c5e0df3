#include "ledger/link_fields.h"

#include <cstring>

#include "base/kamenicky.h"
#include "ledger/link_files.h"
#include "ui/common/number_text.h"
#include "ui/common/page_header.h"
#include "ui/common/periods.h"
#include "ui/common/report_hooks.h"
#include "ui/entry/period_checks.h"

namespace orb::ledger {

char UpcaseFirstLetter(std::string_view text) { return text.empty() ? ' ' : ui::KamUpCase(text[0]); }

std::string FormatPeriodLabel(uint8_t kind) {
  const std::string& period = ui::PeriodSettings.ucetniObdobi;
  if (kind == lfAllYears) return std::string("víceleté"_kam);
  if (kind == lfYear) return "roku " + ui::PeriodYearPart(period);
  return period;
}

void WriteProcessingStopped(std::string_view reason) {
  ui::WriteReportLine("");
  ui::WriteReportLine("[!]                      [!]");
  ui::WriteReportLine(std::string("[!] Zpracování zastaveno [!]"_kam));
  ui::WriteReportLine("[!]                      [!]");
  ui::WriteReportLine(std::string("=== důvod : "_kam) + std::string(reason.substr(0, 80)));
}

void PrintProcessingProtocolHeader() {
  ui::PrintPageHeaderWide("", std::string("Období ["_kam) + ui::PeriodSettings.ucetniObdobi + "]",
                          std::string("Protokol o průběhu zpracování"_kam));
}

bool ChooseTablePeriods(TPeriodTable& table, const std::array<bool, kFiscalYearPeriods>* hasData) {
  auto& months = ui::PeriodCheckState().MonthChoices;
  months = {};
  for (size_t i = 0; i < table.size(); ++i) {
    ui::TMonthChoice& m = months[size_t(ui::PeriodMonth(table[i].Period.view()))];
    m.locked = hasData != nullptr && !(*hasData)[i] ? 1 : 0;
    m.keptOutOfAll = table[i].KeptOutOfSelectAll;
  }
  if (!ui::ChooseMonths()) return false;
  bool any = false;
  for (size_t i = 0; i < table.size(); ++i) {
    const ui::TMonthChoice& m = months[size_t(ui::PeriodMonth(table[i].Period.view()))];
    table[i].Selected = m.selected && !m.locked ? 1 : 0;
    any = any || table[i].Selected;
  }
  return any;
}

void ListPeriodsForMerge(TPeriodTable& table) {
  std::memset(static_cast<void*>(table.data()), 0, sizeof table);
  std::string p = ui::FiscalYearFirstPeriod(ui::PeriodSettings.ucetniObdobi);
  for (TPeriodTableEntry& e : table) {
    e.Period = p;
    p = ui::NextPeriodWithClosing(p);
  }
}

uint8_t FindPeriodInList(const TPeriodTable& table, std::string_view period) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].Period.view() == period) return uint8_t(i + 1);
  return 0;
}

}  // namespace orb::ledger
