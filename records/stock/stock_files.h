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

// Stock items of the open item file: read by store and item number (key 1),
// a miss being no error; the stored item of the old image rewritten as the
// new one. A stock item by its bar code (the code's stored form, key 7 with
// the store): in the store given, or in any store when that is blank or
// zero.
bool ReadStockItem(TStockItem& item);
bool WriteStockItem(const TStockItem& oldItem, const TStockItem& newItem);
bool FindStockItemByBarcode(std::string_view code, std::string_view store, TStockItem& item);

// Movement lines of the open line file: by source type and document line
// key (key 3), a miss being no error; added (over the stored line with the
// same unique keys when overwrite); the stored line of the old image (found
// by CISVETY) rewritten as the new one.
bool FindMovementLineOfDocumentLine(uint8_t sourceType, std::string_view lineKey12, TStockMovementLine& line);
bool AddMovementLine(const TStockMovementLine& line, bool overwrite);
bool UpdateMovementLine(const TStockMovementLine& oldLine, const TStockMovementLine& newLine);

}  // namespace orb::stock
