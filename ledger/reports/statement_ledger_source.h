// The general ledger and its plan as the source a statement fill reads: the
// ledger (or plan) file of a period, walked in the order of one level's key.
#pragma once

#include <memory>

#include "print/core/statement_compute.h"

namespace orb::ledger {

struct TLedgerRecord;
// The amounts of a ledger record as a statement (and an expression over
// one ledger cell) reads them.
print::TStatementLedgerRecord StatementAmountsOf(const TLedgerRecord& r);

// A source over the ledger files of the periods the statement names. A period
// whose file does not exist opens nothing (no file is created by a read).
std::unique_ptr<print::ILedgerSource> MakeStatementLedgerSource();

}  // namespace orb::ledger
