// The offset of an issued invoice against another one of the same customer:
// the customer's invoices offered by IČ, the chosen one turned into an
// offset line of the open document (minus one times its remaining amount,
// without VAT); and the list of the customer's unpaid invoices that the
// header screen of the trade documents shows.
#pragma once
#include <string>
#include <vector>

#include "invoices/core/invoice_arithmetic.h"
#include "trade/screens/document_header.h"

namespace orb::trade {

// The line as the offset of the chosen invoice (its number, its remaining
// amount, its customer account).
void MakeInvoiceOffsetLine(invoices::TDocumentLine& line, const TTradeDocumentHeader& chosen);

// The rows of the offer: the customer's invoices by IČ (key 10), or only the
// unpaid ones (key 13), from the header file of the current pair.
std::vector<TTradeDocumentHeader> InvoicesOfIco(std::string_view ico, bool unpaidOnly);
std::string OffsetInvoiceRow(const TTradeDocumentHeader& h);
std::string UnpaidInvoiceRow(const TTradeDocumentHeader& h);

// The offer over the document's IČ; a chosen invoice makes the line `line`
// (1..99) of the document its offset line and gives its number. False when
// nothing was chosen.
bool PickInvoiceForOffset(invoices::TOpenTradeDocument& doc, int line, std::string& invoiceNumber);
// The unpaid invoices of the document's IČ, for looking only.
void ShowUnpaidInvoicesByIco(const invoices::TOpenTradeDocument& doc, int rows);

}  // namespace orb::trade
