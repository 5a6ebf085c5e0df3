/*
 * Copies a period table into screen entries, runs the choice on them and writes the resulting
 * marks back into the table.
 */
#include "ledger/screens/period_table_choice.h"

#include <vector>

#include "ui/entry/period_choice.h"

namespace orb::ledger {

bool ChooseTablePeriods(TPeriodTable& table, const std::array<bool, kFiscalYearPeriods>* hasData) {
  std::vector<ui::TPeriodChoiceEntry> entries(table.size());
  // When hasData is given, the same index reads it, so the table must not be longer than
  // kFiscalYearPeriods.
  for (size_t i = 0; i < table.size(); ++i) {
    entries[i].period = std::string(table[i].Period.view());
    entries[i].locked = hasData != nullptr && !(*hasData)[i] ? 1 : 0;
    entries[i].keptOutOfAll = table[i].KeptOutOfSelectAll;
  }
  if (!ui::ChoosePeriodEntries(entries)) return false;
  bool any = false;
  for (size_t i = 0; i < table.size(); ++i) {
    // A locked period ends up unselected even if its entry came back selected.
    table[i].Selected = entries[i].selected && !entries[i].locked ? 1 : 0;
    any = any || table[i].Selected;
  }
  return any;
}

}  // namespace orb::ledger
