/*
 * Holds the shared state of the monthly processing and the default routines of its hooks, all of
 * which end in the program log. The two service defaults return normally, so only the log line
 * tells that no work was done.
 */
#include "base/period_processing_hooks.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"

namespace orb {
namespace {

void LogNotDone(std::string_view service) {
  WriteProgramLogLine(std::string(service) +
                      std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

}  // namespace

TMonthlyProcessingState& MonthlyProcessing() {
  static TMonthlyProcessingState s;
  return s;
}

// The log hook is looked up at each call, so a log routine stored later also receives these lines.
THook<void(std::string_view)> ProcessingProtocolLineHook{[](std::string_view line) { WriteProgramLogLine(line); }};
THook<void()> ApplySaldoCorrectionsFileHook{[] { LogNotDone("Neúčetní opravy saldokonta"_kam); },
                                            TStandIn{"ApplySaldoCorrectionsFileHook", "receivables"}};
THook<void()> PeriodCheckOfBooksHook{[] { LogNotDone("Kontrola účetních knih"_kam); },
                                     TStandIn{"PeriodCheckOfBooksHook", "receivables"}};

void ResetPeriodProcessingHooks() {
  MonthlyProcessing() = TMonthlyProcessingState{};
  ProcessingProtocolLineHook.Reset();
  ApplySaldoCorrectionsFileHook.Reset();
  PeriodCheckOfBooksHook.Reset();
}

}  // namespace orb
