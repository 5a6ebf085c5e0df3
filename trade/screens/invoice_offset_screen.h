// The offer of a customer's invoices for an offset line of the open
// document and the list of the customer's unpaid invoices that the header
// screen of the trade documents shows.
#pragma once
#include <string>

#include "invoices/core/invoice_arithmetic.h"
#include "trade/core/invoice_offset.h"

namespace orb::trade {

// The offer over the document's IČ; a chosen invoice makes the line `line`
// (1..99) of the document its offset line and gives its number. False when
// nothing was chosen.
bool PickInvoiceForOffset(invoices::TOpenTradeDocument& doc, int line, std::string& invoiceNumber);
// The unpaid invoices of the document's IČ, for looking only.
void ShowUnpaidInvoicesByIco(const invoices::TOpenTradeDocument& doc, int rows);

}  // namespace orb::trade
