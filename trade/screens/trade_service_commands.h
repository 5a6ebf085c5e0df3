// The service commands of the trade documents and the book of issued
// invoices: the check and repair of the document file pairs (461 to 468,
// and the batch action's unattended repair), the yearly check of the
// issued invoices and of the delivery notes (480, 481) and the book of
// issued invoices (61, and F9 of the invoice-book list).
#pragma once
#include <cstdint>

#include "trade/books/invoice_book.h"

namespace orb::trade {

// The dialog "Kniha faktur": the bounds and the two-line switch; true when
// the user chose to print. The numbers come back right-aligned in 10, an
// empty period as the current period.
bool InvoiceBookDialog(TInvoiceBookBounds& b, bool& twoLines);
// The book over the open current pair: the marked invoices (or the current
// one) without asking, or the dialog and the whole file.
void IssuedInvoiceBookPrint(bool markedOnly);

// The module code whose kind the repair of a command's pair works with
// (463 issued invoices ... 468 cash sales); another command keeps the
// current one.
uint8_t RepairModuleCode(uint16_t command, uint8_t current);

// Registers the dispatcher's entries IssuedInvoiceFileCheck and
// ReceivedInvoiceFileCheck (received-invoice pair), TradeDocumentFileRepair
// (argument 1: unattended), CheckIssuedInvoiceYear, CheckDeliveryNoteYear
// and IssuedInvoiceBookPrint.
void InitTradeServiceCommands();

}  // namespace orb::trade
