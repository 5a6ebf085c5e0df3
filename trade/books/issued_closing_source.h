// The issued invoices as a source of the external-accounting closing of the
// period processing: each document line an item, then the VAT at the two
// rates and the rounding as the posting builds them. Stored into the
// closing's hook at start-up.
#pragma once

namespace orb::trade {

void InstallIssuedClosingSource();

}  // namespace orb::trade
