// The command of the check of the result-statement files (result_check.h):
// the choice of the periods, the period's error protocol as the report
// output, and the protocol shown at the end.
#pragma once
#include "ledger/core/link_fields.h"

namespace orb::ledger {

void CheckResultStatementFiles();

// The periods offered: the fiscal year's 14 entries, none chosen, 13 and 14
// left out of "+".
void ListCheckPeriods(TPeriodTable& table);
// The choice of the periods in the month choice of the period dialogs;
// false when cancelled.
bool ChooseCheckPeriods(TPeriodTable& table);

}  // namespace orb::ledger
