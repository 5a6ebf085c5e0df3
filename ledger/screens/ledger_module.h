// The general ledger's place in the program: at start-up the unit is reset
// and the table set "GL" (the current period's ledger) is registered with
// the dispatcher, so that the commands that list it open it around their
// module entry.
#pragma once

namespace orb::ledger {

void InitLedgerModule();
// Registers InitLedgerModule with the program's start-up (modules stage).
void RegisterLedgerModule();

}  // namespace orb::ledger
