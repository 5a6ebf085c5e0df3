// The issued invoices' side of the mikrosaldo: the store of a trade document
// keeps the payment history of its invoice in step through the receivables'
// update, and the mikrosaldo's fill, check and refresh reach the issued
// invoices through the trade documents' files and balance.
#pragma once

namespace orb::trade {

// Stores the routines into the hooks of the store and of the receivables.
void InstallIssuedInvoiceMicroSaldo();

}  // namespace orb::trade
