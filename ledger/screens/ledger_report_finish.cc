/*
 * Ends a report run: the output is closed first, then the stop flag chooses between deleting the
 * file and viewing it.
 */
#include "ledger/screens/ledger_report_finish.h"

#include <string>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "ledger/core/ledger_posting.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "ui/entry/progress.h"

namespace orb::ledger {

namespace {

// Deletes the closed output when the run was stopped, otherwise shows it.
void ShowOrDeleteReport(const std::string& name) {
  if (ProcessingStopped()) platform::DeleteFile(name);
  else print::ViewReport(name);
}

}  // namespace

void FinishLedgerReport(uint32_t startTime) {
  // The name is copied while the output is still open, because the file is deleted or viewed only
  // after closing.
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  progress::ShowTotalTime("Celkový čas"_kam, startTime, true);
  ShowOrDeleteReport(name);
  ui::WaitForAnyKey();
}

void CloseAndShowLedgerReport() {
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  ShowOrDeleteReport(name);
}

}  // namespace orb::ledger
