#include "stock/screens/stock_report_hooks.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"

namespace orb::stock {

namespace {
void NotAvailable(std::string_view list) {
  WarningHook(BoxedLineHook(list) + std::string("Generátor sestav zatím není k dispozici."_kam));
}
}  // namespace

THook<void()> StockMovementReportHook{[] { NotAvailable("Pohyb zásob"_kam); },
                                      TStandIn{"StockMovementReportHook", "catalogues"}};
THook<void()> StockItemReportHook{[] { NotAvailable("Stav zásob"_kam); },
                                  TStandIn{"StockItemReportHook", "catalogues"}};

}  // namespace orb::stock
