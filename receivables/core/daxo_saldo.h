// The saldokonto of the DAXO ledger import: the open items of the matrix
// file become the current period's saldokonto in one piece, stored into the
// import's hook at start-up.
#pragma once

namespace orb::receivables {

void InstallDaxoSaldoImport();

}  // namespace orb::receivables
