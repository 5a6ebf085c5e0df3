// The issued invoices as the bank statements reach them: the trade
// documents store their routines in the bank's hooks at start-up.
#pragma once

namespace orb::trade {

void InitBankInvoiceServices();

}  // namespace orb::trade
