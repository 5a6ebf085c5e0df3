// The three stock files of the year together (stock items, movement
// headers, movement lines) and the plain keyed access to them that the
// trade documents use.
#pragma once
#include <cstdint>
#include <string_view>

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

// Movement headers of the open header file: read by DOKLAD (key 1) or by
// document number and source type (key 8), a miss being no error; add,
// update (the stored one of the old header's DOKLAD) and delete. A write
// answers success and has reported its failure.
bool FindMovementHeader(std::string_view doklad, TStockMovementHeader& header);
bool FindMovementHeaderOfDocument(std::string_view document10, uint8_t sourceType, TStockMovementHeader& header);
bool AddMovementHeader(const TStockMovementHeader& header);
bool UpdateMovementHeader(const TStockMovementHeader& oldHeader, const TStockMovementHeader& newHeader);
bool DeleteMovementHeader(const TStockMovementHeader& header);

}  // namespace orb::stock
