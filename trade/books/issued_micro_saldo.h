// The issued invoices' side of the mikrosaldo: the store of a trade document
// keeps the payment history of its invoice in step through the receivables'
// update, and the accounting documents refresh an issued invoice through the
// receivables' refresh.
#pragma once

#include <string_view>

namespace orb::trade {

// The accounting documents' refresh of an issued invoice's balance from the
// mikrosaldo (account, invoice number); false when there is no such
// invoice or no mikrosaldo is kept.
bool RefreshIssuedInvoiceBalance(std::string_view account, std::string_view invoice);

// Stores the routines into the hooks of the store and of the ledger.
void InstallIssuedInvoiceMicroSaldo();

}  // namespace orb::trade
