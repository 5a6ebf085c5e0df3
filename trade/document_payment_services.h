// The invoice side of the payments in accounting and cash documents: the
// paid sums of received invoices (the received-invoice file) and of issued
// invoices (the current trade-document pair), their partners, the settled
// mark of issued advances and the balance refresh, stored into the
// accounting documents' hooks at start-up.
#pragma once
#include <string_view>

#include "ledger/document_payments.h"

namespace orb::trade {

bool ApplyReceivedInvoiceDocumentPayment(std::string_view number, const ledger::TInvoicePaymentChange& change);
bool ApplyIssuedInvoiceDocumentPayment(std::string_view number, const ledger::TInvoicePaymentChange& change);
bool ReadDocumentInvoicePartner(uint8_t kind, std::string_view number, ledger::TDocumentPartner& partner);
void InitDocumentPaymentServices();

}  // namespace orb::trade
