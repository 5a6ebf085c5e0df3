// The selection dialog of the stock turnover list, the map of stock states
// and the monthly turnovers, and the command that runs them (129, 131, 132).
#pragma once
#include <cstdint>

#include "stock/reports/turnover_list.h"

namespace orb::stock {

// False when the user leaves with "Zpět".
bool TurnoverSelectionDialog(TTurnoverSelection& s, uint8_t kind);
// The whole report of the kind (0, 1 or 2).
void StockTurnoverList(uint8_t kind);

}  // namespace orb::stock
