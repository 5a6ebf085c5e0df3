#include "closing/core/monthly_processing.h"
#include "closing/core/report_link_files.h"
#include "closing/core/stock_posting.h"
#include "shell/main/dispatcher.h"

namespace orb::closing {

void InitStockPosting() {
  MonthlyProcessingHooks.PostStockMovements.Set(PostStockMovementsInRun);
  SalesAnalysisHooks.PostStockMovements.Set(PostStockMovementsInRun);
  shell::RegisterModuleStep("ProcessStockLinkFile", [](const shell::TCommandCall& c) {
    // With marking (commands 147 to 149) the dispatcher's next step exports
    // the linking file when the run succeeded.
    return ProcessStockLinkFile(!c.args.empty() && c.args[0] == '1');
  });
  shell::RegisterModuleEntry("PostStockMovements", [](const shell::TCommandCall&) { PostStockMovements(); });
}

}  // namespace orb::closing
