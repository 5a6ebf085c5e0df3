// The choice of the periods of a fiscal year's table (link_fields.h) on the
// screen.
#pragma once
#include <array>

#include "ledger/core/link_fields.h"

namespace orb::ledger {

// The choice of periods of the table in its order, each entry shown with its
// own year (ui::ChoosePeriodEntries): an entry without data (hasData given
// and false) cannot be chosen and one kept out of select-all is not taken by
// "+". False when nothing was chosen.
bool ChooseTablePeriods(TPeriodTable& table, const std::array<bool, kFiscalYearPeriods>* hasData = nullptr);

}  // namespace orb::ledger
