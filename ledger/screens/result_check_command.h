// The command of the check of the result-statement files (result_check.h):
// the choice of the periods, the period's error protocol as the report
// output, and the protocol shown at the end.
#pragma once
#include "base/hooks.h"
#include "ledger/core/link_fields.h"

namespace orb::ledger {

void CheckResultStatementFiles();

// The choice of the periods (entries 1..14 of the fiscal year); false when
// cancelled. Default: the month choice of the period dialogs.
extern THook<bool(TPeriodTable& table)> ChooseCheckPeriodsHook;

}  // namespace orb::ledger
