// Processing of several periods in a row (a whole fiscal year or a chosen
// range): each period's monthly run, then the period closing that moves the
// current period on, stopping at the first run or closing that fails.
#pragma once
#include <array>

#include "ledger/core/link_fields.h"

namespace orb::closing {

// The error flag of each of the fourteen table entries after the runs.
using TPeriodErrors = std::array<bool, ledger::kFiscalYearPeriods>;

// Runs exactly count periods of the table, from the current period's
// position on; checks only in the first. The period after each but the
// last is reached through the period closing. Returns the number of periods
// whose run finished (a failed run or closing ends the loop).
int ProcessPeriods(const ledger::TPeriodTable& table, int count, TPeriodErrors& errors);

}  // namespace orb::closing
