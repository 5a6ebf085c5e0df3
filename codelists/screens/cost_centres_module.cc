/*
 * Connects the five lists to the rest of the program through tables instead of direct calls.
 * InitDimensionLists puts each list's open, close and clear routines into one slot of the shared
 * hooks, then registers a named browse command for it. RegisterDimensionListsModule only hands
 * that function to the start-up, so the slots and commands are not set until the start-up runs it.
 */
#include "codelists/screens/cost_centres_module.h"

#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "common/group_totals.h"

namespace orb::codelists {

namespace {
// These are positions in the shared hook arrays, so they cannot be renumbered freely. Number 2 is
// left out because that place belongs to the machines.
enum TSharedListSlot { slCostCentres = 0, slPerformances = 1, slPlots = 3, slOrders = 4, slOj2 = 5 };

void SetSlot(int slot, void (*open)(), void (*close)(), void (*clear)()) {
  common::SharedCodeListHooks.Open[slot].Set(open);
  common::SharedCodeListHooks.Close[slot].Set(close);
  common::SharedCodeListHooks.ClearRecord[slot].Set(clear);
}
}  // namespace

void InitDimensionLists() {
  SetSlot(slCostCentres, OpenCostCentres, CloseCostCentres, ClearCostCentreRecord);
  SetSlot(slPerformances, OpenPerformanceList, ClosePerformanceList, ClearPerformanceRecord);
  SetSlot(slPlots, OpenPlotList, ClosePlotList, ClearPlotRecord);
  SetSlot(slOrders, OpenOrderList, CloseOrderList, ClearOrderRecord);
  SetSlot(slOj2, OpenOj2List, CloseOj2List, ClearOj2Record);
  // The list routines take no arguments, so each lambda drops the command call.
  shell::RegisterModuleEntry("BrowseCostCentres", [](const shell::TCommandCall&) { RunCostCentreListCommand(); });
  shell::RegisterModuleEntry("BrowsePerformanceList", [](const shell::TCommandCall&) { RunPerformanceListCommand(); });
  shell::RegisterModuleEntry("BrowsePlotList", [](const shell::TCommandCall&) { RunPlotListCommand(); });
  shell::RegisterModuleEntry("BrowseOrderList", [](const shell::TCommandCall&) { RunOrderListCommand(); });
  shell::RegisterModuleEntry("BrowseOj2List", [](const shell::TCommandCall&) { RunOj2ListCommand(); });
}

void RegisterDimensionListsModule() { shell::AddModuleInit(shell::isModules, "dimension lists", InitDimensionLists); }

}  // namespace orb::codelists
