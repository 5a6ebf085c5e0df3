// The invoice side of the payments in accounting and cash documents: the
// paid sums of issued invoices (the current trade-document pair), the
// mikrosaldo after the settled mark of an issued advance changed, the
// balance refresh and the invoice of a
// variable symbol (the bank's matcher), stored into the
// accounting documents' hooks at start-up.
#pragma once
#include <string_view>

#include "ledger/core/document_payments.h"

namespace orb::trade {

bool ApplyIssuedInvoiceDocumentPayment(std::string_view number, const ledger::TInvoicePaymentChange& change);
// The bank's matcher in the accounting documents' mode (2) over the
// received and the issued invoices (both opened for it when they are not
// open): the chosen invoice as the documents' match; without a symbol the
// menu of the two invoice lists. A bank posting code or a payment order is
// no invoice payment of a document and counts as none.
bool MatchDocumentPaymentToInvoice(std::string_view symbol, ledger::TPaymentMatch& match, bool byAmount, int32_t date);
void InitDocumentPaymentServices();

}  // namespace orb::trade
