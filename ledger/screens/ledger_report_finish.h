// The end of a ledger report's run on the screen: the output closed with the
// total time, an interrupted report deleted, a finished one shown in the
// viewer, then a key awaited.
#pragma once
#include <cstdint>

namespace orb::ledger {

// Closes the output and shows the total time; deletes the file when the
// run was stopped, otherwise opens it in the viewer; waits for a key.
void FinishLedgerReport(uint32_t startTime);
// Closes the output and deletes it when the run was stopped, otherwise
// opens it in the viewer; nothing is awaited after it.
void CloseAndShowLedgerReport();

}  // namespace orb::ledger
