// Closing a period: the general ledger and the saldokonto of the current
// period become the opening state of the next one, the closing marks are
// stamped, the asset registers close their period and the current period
// moves on (after 12 come the closing periods 13 and 14). Closing period 14
// also fills the opening result statements of the new fiscal year from its
// opening-state linking file, applying the conversion-bridge records to the
// ledger on the way.
#pragma once
#include <string>

namespace orb::closing {

// The question of command 390 for the current period (mark-up included).
std::string ClosePeriodQuestion();
// Command 390: the question, the closing, the report.
bool ClosePeriod();
// The closing itself, without questions; stay is handed on to the closing
// marks. False when the ledger could not be carried: nothing else changed.
bool ClosePeriodStep(bool stay);

}  // namespace orb::closing
