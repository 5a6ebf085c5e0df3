// The three stock files of the year together (stock items, movement
// headers, movement lines) and the plain keyed access to them that the
// trade documents use.
#pragma once

#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// The stock item, movement header and movement line files are open.
bool StockFilesOpen();
// Closes and opens again those of the three that are open (the current
// period has moved on).
void ReopenStockFiles();
// A new line's unique keys collide with a stored line's.
bool MovementLineKeysCollide(const TStockMovementLine& line);

}  // namespace orb::stock
