// The stock files of the current year (stock items, movement headers and
// movement lines) as the rest of the program uses them: the one store of a
// new movement line, and the engine's services for the lines of the trade
// documents over the open files.
#pragma once

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// Stores a new movement line with its movement: inside the write sections
// of the three stock files the line's item is read again, the line checked
// (dry run) and applied to it, the item written and the line added (over
// the stored line with the same unique keys when overwrite); when the line
// cannot be added the item is written back as it was read. The line
// receives the engine's fields; quantity the engine's quantity. False when
// the files are not open, the item is missing, the engine refuses the line
// or a write fails (the record layer has reported it).
bool StoreMovementLine(TStockMovementLine& line, bool overwrite, double& quantity);
// rescaleLevels (the movement document editor): when the movement moved
// the item's sale price, its price levels follow it (RescalePriceLevels).
bool StoreMovementLine(recfile::TRecordFile* headers, recfile::TRecordFile* lines, recfile::TRecordFile* items,
                       TStockMovementLine& line, bool overwrite, double& quantity, bool rescaleLevels = false);

// The engine over the open stock files for a line of a trade document: the
// dry run of a new or changed line, the dry run of taking a stored line
// back, the stored line taken back with its effect on its item, and the
// item's lines from the update order on replayed onto the item image (the
// caller writes the item). balance as the engine leaves it.
bool CanApplyDocumentMovement(double& balance, const TStockMovementLine& line);
bool CanReverseDocumentMovement(double& balance, const TStockMovementLine& stored);
bool DeleteDocumentMovement(double& balance, const TStockMovementLine& stored);
bool ReplayDocumentMovements(double& balance, int32_t fromPosition, TStockItem& item);

// Stores the stock side of a store of the trade documents.
void StoreStockServices();

}  // namespace orb::stock
