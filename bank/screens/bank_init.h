// Start-up of the bank module: the table sets the dispatcher opens around
// the bank commands (BD bank documents of the period, BA bank accounts, BP
// bank posting codes, PO payment orders, KS constant symbols) and the entries
// of the commands built here (414 constant symbols, 428 bank posting codes,
// 441 bank accounts).
#pragma once

namespace orb::bank {

void InitBankModule();
// Adds InitBankModule to the modules' start-up.
void RegisterBankModule();

}  // namespace orb::bank
