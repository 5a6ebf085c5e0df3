#include "shell/main/dispatcher.h"
#include "stock/core/stock_posting.h"
#include "stock/screens/stock_init.h"

namespace orb::stock {

void InitStockPosting() {
  shell::RegisterModuleStep("ProcessStockLinkFile", [](const shell::TCommandCall& c) {
    // With marking (commands 147 to 149) the dispatcher's next step exports
    // the linking file when the run succeeded.
    return ProcessStockLinkFile(!c.args.empty() && c.args[0] == '1');
  });
  shell::RegisterModuleEntry("PostStockMovements", [](const shell::TCommandCall&) { PostStockMovements(); });
}

}  // namespace orb::stock
