// The issued invoices (current and archive) and their VAT and rounding parts
// for the tax records and the account-number repair of the ledger, stored
// into the ledger's sources at start-up.
#pragma once

namespace orb::trade {

void InstallTaxRecordTradeSources();

}  // namespace orb::trade
