// The revenue posting of issued invoices: the save that checks the posting,
// sets the posted mark and stores the invoice through the trade-document
// store. The form that edits the posting is
// trade/screens/revenue_posting_screen.h, the selection of unposted invoices
// in a list trade/screens/unposted_selection.h. The ledger entries are
// made later by the monthly transfer, which takes only posted invoices.
#pragma once
#include <cstdint>

#include "invoices/core/invoice_arithmetic.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// Reads lines 1 .. POCRADK of the document into the document's line buffer.
void ReloadDocumentLines(invoices::TOpenTradeDocument& doc, recfile::TRecordFile* lineFile);
// Stores the document (new or the old version updated) with the posted
// mark; true when stored.
bool SaveIssuedInvoicePosting(invoices::TOpenTradeDocument& doc, bool existing, const TTradeDocumentHeader& old);

}  // namespace orb::trade
