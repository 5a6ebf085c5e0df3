// The VAT and rounding parts of the issued invoices for the tax records,
// stored into the ledger's sources at start-up.
#pragma once

namespace orb::trade {

void InstallTaxRecordTradeSources();

}  // namespace orb::trade
