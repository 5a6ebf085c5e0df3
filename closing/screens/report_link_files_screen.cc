/*
 * Runs the full linking-file build with WindowOpen set until a key is pressed, then clears the
 * flag.
 */
#include "closing/screens/report_link_files_screen.h"

#include "closing/core/monthly_processing.h"
#include "ui/entry/progress.h"

namespace orb::closing {

void RebuildLinkFileWithProgress() {
  ui::OpenRangeProgressWindow();
  MonthlyRun().WindowOpen = true;
  RunLinkFileReport(true);
  ui::WaitForAnyKey();
  MonthlyRun().WindowOpen = false;
}

}  // namespace orb::closing
