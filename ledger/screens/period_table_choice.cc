#include "ledger/screens/period_table_choice.h"

#include "common/period_checks.h"
#include "common/periods.h"
#include "ui/entry/period_checks.h"

namespace orb::ledger {

bool ChooseTablePeriods(TPeriodTable& table, const std::array<bool, kFiscalYearPeriods>* hasData) {
  auto& months = common::PeriodCheckState().MonthChoices;
  months = {};
  for (size_t i = 0; i < table.size(); ++i) {
    common::TMonthChoice& m = months[size_t(common::PeriodMonth(table[i].Period.view()))];
    m.locked = hasData != nullptr && !(*hasData)[i] ? 1 : 0;
    m.keptOutOfAll = table[i].KeptOutOfSelectAll;
  }
  if (!ui::ChooseMonths()) return false;
  bool any = false;
  for (size_t i = 0; i < table.size(); ++i) {
    const common::TMonthChoice& m = months[size_t(common::PeriodMonth(table[i].Period.view()))];
    table[i].Selected = m.selected && !m.locked ? 1 : 0;
    any = any || table[i].Selected;
  }
  return any;
}

}  // namespace orb::ledger
