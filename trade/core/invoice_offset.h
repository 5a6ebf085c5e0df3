// The offset of an issued invoice against another one of the same customer:
// the customer's invoices by IČ and their rows, the chosen one turned into
// an offset line of the open document (minus one times its remaining amount,
// without VAT). The offer and the list of the customer's unpaid invoices
// that the header screen shows are trade/screens/invoice_offset_screen.h.
#pragma once
#include <string>
#include <vector>

#include "records/invoices/document_line.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The line as the offset of the chosen invoice (its number, its remaining
// amount, its customer account).
void MakeInvoiceOffsetLine(invoices::TDocumentLine& line, const TTradeDocumentHeader& chosen);

// The rows of the offer: the customer's invoices by IČ (key 10), or only the
// unpaid ones (key 13), from the header file of the current pair.
std::vector<TTradeDocumentHeader> InvoicesOfIco(std::string_view ico, bool unpaidOnly);
std::string OffsetInvoiceRow(const TTradeDocumentHeader& h);
std::string UnpaidInvoiceRow(const TTradeDocumentHeader& h);

}  // namespace orb::trade
