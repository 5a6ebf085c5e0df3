// The stock side of storing a trade document (trade/core/document_store.h
// calls it through StockSideOfStoreHook): the stock movement document of an
// invoice, delivery note or cash sale (one movement header for the
// document, one movement line for each goods line) created, changed and
// deleted with the document through the stock engine, the ordered and
// reserved quantities of order lines on their stock items, the period check
// before a document with stock is saved and the warnings when the stock
// refuses a change.
#pragma once

namespace orb::stock {

// Stores the steps into StockSideOfStoreHook (the stock's start-up).
void StoreDocumentStockSide();

}  // namespace orb::stock
