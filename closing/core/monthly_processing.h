// The monthly processing run's state and what of it the period closing,
// the stock posting, the automatic posting and the screens share: the run
// flags and the rows of its progress window, the levels of the result
// statements, the protocol names, the balance-day test, the closed-period
// refusal and the hooks the run's callers above fill. The run itself is
// runs/monthly_processing.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::closing {

// The run flags besides ProcessingErrors (ProcessingRun()) and the stop
// flag (ledger::ProcessingStopped()).
struct TMonthlyRunState {
  bool ProcessingInterrupted = false;
  uint8_t SaldoFindings = 0;  // bits 1, 2, 4 of the saldokonto steps
  bool MultiPeriod = false;   // ProcessPeriods: no viewer, signals instead
  bool WindowOpen = false;    // " Průběh zpracování dat " stands
  // The rows of " Průběh zpracování dat ": title, start and end in seconds
  // since midnight.
  struct TStepRow {
    std::string Title;
    uint32_t Start = 0, End = 0;
  };
  std::vector<TStepRow> Steps;
};
TMonthlyRunState& MonthlyRun();
void ResetMonthlyRun();
// A row of the progress window: the step's title with its start and end.
void ShowMonthlyStepTime(std::string_view title, uint32_t start);

// The analytic levels of the result statements in the order they are
// posted, each with its title and its installation switch.
struct TStatementLevel {
  uint8_t MonthType;
  std::string_view Title;  // Kamenický
  uint8_t (*Switch)();
};
const std::vector<TStatementLevel>& StatementLevels();

// The run's clock: the seconds since midnight of the platform's clock (a
// test installs its own clock there).
uint32_t RunClockSeconds();

// What the run cannot call itself: the screens' part of the run's end
// (the signal). The default does nothing.
struct TMonthlyProcessingHooks {
  THook<void()> Signal;
  TMonthlyProcessingHooks();
};
extern TMonthlyProcessingHooks MonthlyProcessingHooks;
void ResetMonthlyProcessingHooks();

// "hh:mm:ss" of seconds (since midnight or a duration).
std::string FormatStepTime(uint32_t seconds);
// The run's protocol: list folder + "_P000100" + the period's list extension.
std::string ProcessingProtocolName();
std::string AutomaticPostingProtocolName();

// December of a year on or after Saldo_KurzoveRozdily_DatumOd, with the
// saldokonto kept and the balance-day differences switched on.
bool BalanceDayDifferencesActive();
// With NulovatPotomky on: the period's SPOJ data file and closing protocol
// both exist (then the warning is shown).
bool IsPeriodClosedForProcessing();
// Its warning: the period in colour 2, the advice in colour 1.
std::string ClosedPeriodWarning();

// The window " Průběh zpracování dat " of the last run, while it stands.
bool ProcessingWindowOpen();
void CloseProcessingWindow();

// With Net_VyhradniPristupPriZpracovaniDat on, the run holds write sections
// on the files it rewrites.
bool ExclusiveProcessingAccess();

// The block of missing account-set definitions in the protocol, with the
// run's error flag, when the account-set matcher met such a set.
void ReportMissingAccountSets();

}  // namespace orb::closing
