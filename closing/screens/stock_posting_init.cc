#include "closing/core/monthly_processing.h"
#include "closing/core/report_link_files.h"
#include "closing/screens/stock_posting.h"
#include "shell/main/dispatcher.h"

namespace orb::closing {

void InitStockPosting() {
  MonthlyProcessingHooks.PostStockMovements.Set(PostStockMovementsInRun);
  SalesAnalysisHooks.PostStockMovements.Set(PostStockMovementsInRun);
  shell::RegisterModuleStep("ProcessStockLinkFile", [](const shell::TCommandCall& c) {
    const bool mark = !c.args.empty() && c.args[0] == '1';
    if (!mark) return ProcessStockLinkFile(false);
    // The marking commands mark what they export: without the export
    // nothing is marked.
    if (StockLinkExportHook.IsDefault()) return StockLinkExportHook(c.command);
    return ProcessStockLinkFile(true) && StockLinkExportHook(c.command);
  });
  shell::RegisterModuleEntry("PostStockMovements", [](const shell::TCommandCall&) { PostStockMovements(); });
}

}  // namespace orb::closing
