#include "runs/processing_periods.h"

#include "base/kamenicky.h"

#include "closing/core/document_transfer.h"
#include "closing/core/monthly_processing.h"
#include "runs/monthly_processing.h"
#include "runs/period_closing.h"
#include "platform/console.h"
#include "records/shell/install_record.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {

int ProcessPeriods(const ledger::TPeriodTable& table, int count, TPeriodErrors& errors) {
  errors.fill(false);
  TMonthlyRunState& run = MonthlyRun();
  const bool wasMulti = run.MultiPeriod;
  run.MultiPeriod = true;
  const int first = ledger::FindPeriodInList(table, common::PeriodSettings.ucetniObdobi);
  int done = 0;
  if (first > 0) {
    // Only the periods that are there: the table ends with period 14.
    const int last = std::min(first - 1 + count, int(table.size()));
    // The periods to process, the running one named on the third line.
    std::string list;
    for (int pos = first - 1; pos < last && list.size() < 48; ++pos)
      list += common::PeriodWithCentury(table[size_t(pos)].Period.view()) + " ";
    progress::Open("Zpracování dat"_kam);
    progress::SetLine1("Zpracování více období"_kam);
    progress::SetLine2(list);
    for (int pos = first - 1; pos < last; ++pos) {
      progress::SetLine3(std::string("> "_kam) + common::PeriodWithCentury(table[size_t(pos)].Period.view()));
      progress::Show(uint32_t(pos - first + 1), uint32_t(last - first + 1));
      const bool ok = MonthlyProcessing(pos == first - 1);
      CloseProcessingWindow();
      if (!ok) break;
      errors[size_t(pos)] = ProcessingRun().ProcessingErrors;
      ++done;
      if (pos + 1 < last && !ClosePeriodStep(false)) break;
      // Every period done sounds, the last one too.
      if (!shell::InstallationRecord().ZakazSignalizace) MonthlyProcessingHooks.Signal();
    }
    if (progress::OnTop()) progress::Close();
    // The keys typed during the run are dropped.
    platform::FlushKeyboard();
  }
  run.MultiPeriod = wasMulti;
  return done;
}

}  // namespace orb::closing
