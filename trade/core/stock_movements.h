// The stock side of storing a trade document: the stock movement document
// of an invoice, delivery note or cash sale (one movement header for the
// document, one movement line for each goods line) created, changed and
// deleted with the document, the ordered and reserved quantities of order
// lines on their stock items, the period check before a document with
// stock is saved and the warnings when the stock refuses a change.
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

// Steps of the store chain.
void PrepareStockMovementDocument(TTradeDocumentStoreRequest& r);
void UpdateOrderReservations(TTradeDocumentStoreRequest& r);
void MoveLineStock(TTradeDocumentStoreRequest& r);
void StoreStockMovementHeader(TTradeDocumentStoreRequest& r);
void CheckStockPeriodCollision(TTradeDocumentStoreRequest& r);
void StockUpdateRefused(TTradeDocumentStoreRequest& r);
void ReportStockRefusal(TTradeDocumentStoreRequest& r);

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
