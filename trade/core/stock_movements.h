// What the trade documents keep of their stock movements: the working
// images of a store, the mapping of a document and its lines onto the
// movement records (the store's stock side in stock/core/document_stock.cc
// and the stock write-off use it), the ordered and reserved quantities of
// order lines, and the line editor's checks of stock items.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "trade/core/document_store.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

// The working images of one store run.
struct TStockWorkImages {
  TStockMovementHeader NewHeader{};
  TStockMovementHeader OldHeader{};
  TStockMovementLine NewLine{};
  TStockMovementLine OldLine{};
  TStockItem Item{};
  TStockItem ItemCopy{};
  bool ItemRead = false;
  // The delivery text given in the stock document number dialog.
  std::string DeliveryText;
};
TStockWorkImages& StockWorkImages();

// Stock records are kept and their files are open.
bool StockRecordsKept();
// By the module code of the current command: 0 → 1, 11 → 2, 23 → 3, else 0.
uint8_t StockSourceType();
// The current line image names a stock item and no price-list item.
bool IsGoodsLine();

// Takes the old line's remaining quantities away (line states 2 and 3) and
// adds the new line's (1 and 2): received orders (15) their reservation and
// the quantity ordered by customers, issued orders (19) the quantity
// ordered from suppliers.
void ApplyOrderQuantities(TStockItem& item, uint8_t moduleCode, uint8_t state, const TDocumentLine& newLine,
                          const TDocumentLine& oldLine);
// The store and item lines of the stock warnings.
std::string StockItemLines(const std::string& store, const std::string& item);

// Mapping of the documents onto the movement records.
void FillMovementHeaderFromDocument(TTradeDocumentHeader& h, TStockMovementHeader& m);
void NewMovementLineFromDocumentLine(const TDocumentLine& line, int order, const TStockMovementHeader& m,
                                     TStockMovementLine& ml);
void FillMovementLineFromDocumentLine(const TDocumentLine& line, TStockMovementLine& ml);

// Checks of the line editor over lines 1 .. lineCount of the line buffer;
// true when a duplicate was found and reported.
bool DuplicateStockItemInLines(std::string_view store, std::string_view item, int currentSlot, int lineCount);
bool HeaderStockItemInLines(std::string_view store, std::string_view item, int lineCount);
double AvailableLineQuantity(const TDocumentLine& line, const TStockItem& item);

// The line-change procedure of the order import (module code 15 or 19 set
// by the import): the ordered and reserved quantities of the new line's
// stock item follow the change of the line.
void OrderLineReservationHook(uint8_t lineState, const TDocumentLine& newLine, const TDocumentLine& oldLine,
                              bool active, uint8_t moduleCode);

}  // namespace orb::trade
