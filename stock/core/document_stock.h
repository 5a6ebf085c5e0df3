// The stock side of storing a trade document (trade/core/document_store.h
// calls it through StockSideOfStoreHook): the stock movement document of an
// invoice, delivery note or cash sale (one movement header for the
// document, one movement line for each goods line) created, changed and
// deleted with the document through the stock engine, the ordered and
// reserved quantities of order lines on their stock items, the period check
// before a document with stock is saved and the warnings when the stock
// refuses a change; and the mapping of a document and its lines onto the
// movement records that the store and the stock write-off use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/invoices/document_line.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_header.h"

namespace orb::trade {

using invoices::TDocumentLine;
using stock::TStockItem;
using stock::TStockMovementHeader;
using stock::TStockMovementLine;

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

// Mapping of the documents onto the movement records.
void FillMovementHeaderFromDocument(TTradeDocumentHeader& h, TStockMovementHeader& m);
void NewMovementLineFromDocumentLine(const TDocumentLine& line, int order, const TStockMovementHeader& m,
                                     TStockMovementLine& ml);
void FillMovementLineFromDocumentLine(const TDocumentLine& line, TStockMovementLine& ml);

// The line-change procedure of the order import (module code 15 or 19 set
// by the import): the ordered and reserved quantities of the new line's
// stock item follow the change of the line.
void OrderLineReservationHook(uint8_t lineState, const TDocumentLine& newLine, const TDocumentLine& oldLine,
                              bool active, uint8_t moduleCode);

}  // namespace orb::trade

namespace orb::stock {

// The stock document number dialog of a document's stock movement (the
// stock's screens store it): may change the number and gives the delivery
// text; false when left without confirmation. The default keeps the number
// proposed and logs that it was not offered.
extern THook<bool(std::string_view title, std::string& number, std::string& deliveryText)>
    StockDocumentNumberDialogHook;

// Stores the steps into StockSideOfStoreHook (the stock's start-up).
void StoreDocumentStockSide();

}  // namespace orb::stock
