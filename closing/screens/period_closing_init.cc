#include "closing/core/closing_marks.h"
#include "closing/core/merged_link_files.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "closing/core/year_end.h"
#include "closing/screens/closing_stations.h"
#include "closing/screens/processing_overview.h"
#include "records/shell/install_record.h"
#include "ledger/screens/period_table_choice.h"
#include "runs/closing_marks.h"
#include "runs/period_closing.h"
#include "shell/main/dispatcher.h"
#include "common/period_checks.h"
#include "ui/entry/period_checks.h"

namespace orb::closing {
namespace {

// The fourteen periods of the fiscal year, entries without linking data
// locked.
bool ChooseMergePeriods(ledger::TPeriodTable& table, const TPeriodDataFlags& data) {
  return ledger::ChooseTablePeriods(table, &data);
}

}  // namespace

void InitClosingUnit() {
  // A period is closed by the accounting while its closing protocol is
  // there; the installation's switch protects closed periods from entry.
  common::TPeriodCheckHooks& checks = common::PeriodCheckHooks();
  checks.AccountingClosingMarkerName.Set(AccountingClosingMarkerName);
  checks.InsOznacVetyUcetUza.Set([] { return shell::InstallationRecord().InsOznacVetyUcetUza != 0; });
  // The periods of the closing marks and of the multi-year statements.
  SelectMergePeriodsHook.Set(ChooseMergePeriods);
  ClosingMarkHooks.AskRange.Set(
      [](std::string_view title, common::TPeriodRange& range) { return ui::EditPeriodRange(title, range, 0); });

  shell::RegisterModuleEntry("ClosePeriod", [](const shell::TCommandCall&) {
    WarnOfStationsAtClosing();
    ClosePeriod();
  });
  shell::RegisterModuleEntry("CancelPeriodClosing", [](const shell::TCommandCall& c) {
    UpdateClosingMarks(c.args.substr(0, 1) == "1", c.args.substr(2, 1) == "1");
  });
  shell::RegisterModuleEntry("MergeLinkFilesIntoYear", [](const shell::TCommandCall&) {
    MergeLinkFilesIntoYear();
    WaitInProcessingWindow();
  });
  shell::RegisterModuleEntry("MergeLinkFilesMultiYear", [](const shell::TCommandCall&) {
    MergeLinkFilesMultiYear();
    WaitInProcessingWindow();
  });
}

}  // namespace orb::closing
