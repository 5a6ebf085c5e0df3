// The line editor's checks of the stock items of a trade document: an item
// used twice, the header's item among the lines, the quantity a line may
// take from its item, and the store and item lines of the stock warnings.
// The mapping of a document onto the movement records is the stock's
// (stock/core/document_stock.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "trade/core/document_store.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

// The store and item lines of the stock warnings.
std::string StockItemLines(const std::string& store, const std::string& item);

// Checks of the line editor over lines 1 .. lineCount of the line buffer;
// true when a duplicate was found and reported.
bool DuplicateStockItemInLines(std::string_view store, std::string_view item, int currentSlot, int lineCount);
bool HeaderStockItemInLines(std::string_view store, std::string_view item, int lineCount);
double AvailableLineQuantity(const TDocumentLine& line, const TStockItem& item);

}  // namespace orb::trade
