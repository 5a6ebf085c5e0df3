// Orders and stock items: an issued order filled with the stock items bought
// from its supplier, each with the quantity its card proposes to order; and
// the list of the received or issued orders that still have a quantity of a
// stock item to deliver, with the total (OBJED.LST).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/invoices/document_line.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// Fills lines 1, 2, ... of `lines` (99 slots) from the stock items whose
// supplier IČ is `ico` (the first 99 entries of the items' key 10 from it)
// with a proposed quantity; sorts the lines when any was filled. The header
// gives the VAT type of the rates. False, with the message, when the IČ is
// zero or no item proposes anything (the lines are then unchanged).
bool FillOrderFromStock(std::string_view ico, const TTradeDocumentHeader& h, invoices::TDocumentLine* lines);
// The line of an order filled from a stock item with a quantity.
void FillOrderLineFromStockItem(invoices::TDocumentLine& line, const stock::TStockItem& item,
                                const TTradeDocumentHeader& h, double quantity);

// The list of the orders of the kind (0 received, 1 issued) holding the
// item with something left to deliver; shown in the viewer unless show is
// false. The number of orders listed (0: the list file was deleted and the
// message shown).
int FindOrders(const stock::TStockItem& item, uint8_t orderKind, bool show = true);
std::string OrdersListFileName();

}  // namespace orb::trade
