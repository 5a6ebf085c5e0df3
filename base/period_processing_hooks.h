// Program-wide hooks and state of the monthly processing that the steps of
// several modules share: the stop flag every step tests and sets, the
// processing protocol the steps write their lines to, and the two services
// of the receivables module that lower units call (the re-application of the
// non-accounting saldokonto corrections, which the closing runs right after
// it has made the next period's initial state, and the period check of the
// accounting books, which the saldokonto file's list command runs).
//
// The receivables module stores its routines at start-up; the defaults are
// honest: they do nothing and say so in the program log.
#pragma once
#include <string_view>

#include "base/hooks.h"

namespace orb {

struct TMonthlyProcessingState {
  bool Stopped = false;  // an earlier step was stopped (Esc) or failed
};
TMonthlyProcessingState& MonthlyProcessing();

// One line of the monthly processing's protocol. Default: the line goes to
// the program log.
extern THook<void(std::string_view line)> ProcessingProtocolLineHook;

// Re-applies the current period's non-accounting saldokonto corrections to
// the period's saldokonto. Default: logs that nothing was applied.
extern THook<void()> ApplySaldoCorrectionsFileHook;
// The period check of the accounting books (saldokonto against the general
// ledger) for the current period. Default: logs that nothing was checked.
extern THook<void()> PeriodCheckOfBooksHook;

// The state and every hook above back to their defaults (tests).
void ResetPeriodProcessingHooks();

}  // namespace orb
