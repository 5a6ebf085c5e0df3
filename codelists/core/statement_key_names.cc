/*
 * Turns a code from a statement key into its name by switching on the list kind and searching the
 * matching code list. The searches go through LookedUp, which opens a closed list for the one
 * search and closes it again. Kinds without a case leave the result as constructed.
 */
#include "codelists/core/statement_key_names.h"

#include <string>

#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "common/number_text.h"

namespace orb::codelists {
namespace {

// A look-up in a list opened for it while it is closed.
template <typename Lookup>
std::string LookedUp(bool (*isOpen)(), void (*open)(), void (*close)(), Lookup lookup) {
  // Noted before opening, so that a list somebody else already holds open stays open afterwards.
  const bool opened = !isOpen();
  if (opened) open();
  std::string name = common::TrimText(lookup());
  if (opened) close();
  return name;
}

}  // namespace

print::TStatementKeyName StatementKeyName(int list, std::string_view code) {
  print::TStatementKeyName n;
  switch (list) {
    case 1:
      n.name =
          LookedUp(IsCostCentreListOpen, OpenCostCentres, CloseCostCentres, [&] { return GetCostCentreName(code); });
      break;
    case 2:
      n.name = LookedUp(IsPerformanceListOpen, OpenPerformanceList, ClosePerformanceList, [&] {
        std::string name;
        // The coefficient is copied inside the look-up, while the list is still open; an unknown
        // code leaves it at its initial value.
        if (FindPerformanceName(code, name)) n.coefficient = double(PerformanceList().Record.Koef);
        return name;
      });
      break;
    case 3:
      n.name = LookedUp(IsOrderListOpen, OpenOrderList, CloseOrderList, [&] { return GetOrderName(code); });
      break;
    case 4:
      n.name = LookedUp(IsMachineListOpen, OpenMachineList, CloseMachineList, [&] { return GetMachineName(code); });
      break;
    case 5: n.name = LookedUp(IsPlotListOpen, OpenPlotList, ClosePlotList, [&] { return GetPlotName(code); }); break;
    case 7: n.name = LookedUp(IsOj2ListOpen, OpenOj2List, CloseOj2List, [&] { return GetOj2Name(code); }); break;
    default: break;
  }
  return n;
}

}  // namespace orb::codelists
