/*
 * Runs the monthly processing over up to count consecutive periods from the current one, closing
 * each period before the next begins, and returns how many were processed.
 */
#include "closing/processing_periods.h"

#include "closing/document_transfer.h"
#include "closing/monthly_processing.h"
#include "shell/install/install_record.h"
#include "ui/common/periods.h"

namespace orb::closing {

int ProcessPeriods(const ledger::TPeriodTable& table, int count, TPeriodErrors& errors) {
  errors.fill(false);
  TMonthlyRunState& run = MonthlyRun();
  const bool wasMulti = run.MultiPeriod;
  run.MultiPeriod = true;
  const int first = ledger::FindPeriodInList(table, ui::PeriodSettings.ucetniObdobi);
  int done = 0;
  if (first > 0) {
    // Only the periods that are there: the table ends with period 14.
    const int last = std::min(first - 1 + count, int(table.size()));
    // With first 12, count 5 and 14 periods, last is min(16, 14) = 14, so positions 11 to 13 run.
    // Errors are stored by table position, not by run order.
    for (int pos = first - 1; pos < last; ++pos) {
      if (!MonthlyProcessing(pos == first - 1)) break;
      errors[size_t(pos)] = ProcessingRun().ProcessingErrors;
      ++done;
      if (pos + 1 < last) {
        if (!MonthlyProcessingHooks.ClosePeriodStep()) break;
        if (!shell::InstallationRecord().ZakazSignalizace) MonthlyProcessingHooks.Signal();
      }
    }
  }
  run.MultiPeriod = wasMulti;
  return done;
}

}  // namespace orb::closing
