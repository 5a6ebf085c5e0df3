// The start-up of the five analytic-dimension lists beside the machines:
// their open, close and clear routines go into the shared code-list hooks
// of the common utilities (in the order cost centres, performances,
// machines, plots, orders, OJ2 units), and their menu commands 433, 434,
// 436, 437 and 438 are registered with the dispatcher.
#pragma once

namespace orb::codelists {

void InitDimensionLists();
// Registers InitDimensionLists with the program's start-up (modules stage).
void RegisterDimensionListsModule();

}  // namespace orb::codelists
