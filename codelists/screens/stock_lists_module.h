// The start-up of the stock code lists and the Intrastat lists: their file
// sets (WH warehouses, MG material groups, UL units, MK movement kinds) and
// their menu commands 156 to 159, 942 and 943 are registered with the
// dispatcher.
#pragma once

namespace orb::codelists {

void InitStockLists();
// Registers InitStockLists with the program's start-up (modules stage).
void RegisterStockListsModule();

}  // namespace orb::codelists
