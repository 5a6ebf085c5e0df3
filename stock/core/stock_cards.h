// What the stock cards browser shows of a card's movements: the heading and
// the text of one movement line, and the lines that updated a stock item,
// found by their update order (line key 2: store + item + the order). The
// browser only reads; nothing here changes a record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// " POŘADÍ DOKLAD -- DATUM DP NÁZEV POHYBU        MNOŽSTVÍ       CENA    HODNOTA"
std::string StockCardMovementHeading();

// The update order (7), the document number (6), the date, the movement
// kind and the first 16 characters of its name, the quantity, the price and
// the value with the side costs. An issue shows its quantity and value
// negated; receipts and value changes as stored.
std::string StockCardMovementText(const TStockMovementLine& line);

// The line that was applied to the item as its `order`-th movement (1 the
// first); false when there is none (lines never applied have no entry).
bool ReadStockCardMovement(const TStockItem& item, int32_t order, TStockMovementLine& line);

// The rows of the lower pane: for the update orders 1 .. count the text of
// that movement, or a blank row when the item has no such movement.
std::vector<std::string> StockCardMovementRows(const TStockItem& item, int count);

// The key range of the item's applied movements on line key 2.
std::string StockCardMovementsLow(const TStockItem& item);
std::string StockCardMovementsHigh(const TStockItem& item);

}  // namespace orb::stock
