// The start-up of the invoices module: the VAT settings list of command
// 613, the selection of the period's VAT setting after every command, and
// the VAT rates the desk tools show.
#pragma once

namespace orb::invoices {

void InitInvoicesModule();
// Registers InitInvoicesModule with the program's start-up (modules stage).
void RegisterInvoicesModule();

}  // namespace orb::invoices
