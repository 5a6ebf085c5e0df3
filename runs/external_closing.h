// The external-accounting closing's commands (the sources, the mark rules
// and the output are closing/core/external_accounting.h): the extraordinary
// closing writes what is not closed yet, the monthly one also moves the
// program to the next period, carrying the ledger and the saldokonto's
// opening state over, and both can be cancelled.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "closing/core/external_accounting.h"

namespace orb::closing {

// The dialogs of the commands (hooks so tests answer them).
struct TExtraordinaryAnswers {
  uint8_t Number = 1;
  int Phase = 1, Batch = 1;
  std::string Period;
};
struct TExternalClosingHooks {
  THook<bool(TExtraordinaryAnswers&)> AskExtraordinary;
  THook<bool(uint8_t& number)> AskCancelledNumber;
  THook<bool(std::string& period)> AskCancelPeriod;
  TExternalClosingHooks();
};
extern TExternalClosingHooks ExternalClosingHooks;
void ResetExternalClosingHooks();

struct TExternalClosingResult {
  int32_t Received = 0, Issued = 0, Bank = 0;
  std::string Error;     // the warning text, empty on success
  std::string Protocol;  // the protocol file's name
  std::string TextFile;  // the text output's Linux path (kind 2)
};
// The run; the result of the last run is kept for the caller.
// cancelledNumber: the extraordinary closing cancelled by mode 2.
bool ExternalClosing(uint8_t mode, uint8_t cancelledNumber = 0);
const TExternalClosingResult& LastExternalClosing();

// Commands 310, 307, 311 (mode 2) and 308 (mode 3).
void RunExternalClosing();
// The monthly closing of the period; true when, with output kind 6, the
// caller is to build the month's linking file anew instead (the screens
// build it over the monthly run's document step in their progress window).
bool CloseExternalPeriod();
void CancelExternalClosing(uint8_t mode);

}  // namespace orb::closing
