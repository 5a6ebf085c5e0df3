// The conditions dialog of the saldokonto statement, asked before the
// statement runs.
#pragma once
#include <cstdint>

namespace orb::receivables {

// The ledger's conditions dialog "Saldokonto" with its option and
// character dialogs, for the mode (1 by partner, 0 by account); it sets
// InsSaldoPodleICO to the mode. True when the user confirmed.
bool AskSaldoStatementConditions(uint8_t byIco);

}  // namespace orb::receivables
