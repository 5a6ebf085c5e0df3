// The payment of an invoice from the document editor (document_payments.h
// fills the document from the match).
#pragma once

namespace orb::ledger {

// F3 on the variable symbol (and after it changed): the matched invoice
// fills the work area's header and line 1.
void PayDocumentInvoiceFromHeader();
// F7 on line n (ask: the dialog "Řádek číslo : ") and after the line's
// variable symbol changed (no dialog).
void PayDocumentInvoiceFromLine(int n, bool ask);

}  // namespace orb::ledger
