// The check of the result-statement files: for each chosen period the
// profit or loss summed over the ledger records of the company level and of
// the lower levels kept beside it (cost centre, centre and performance,
// performance) is compared and written into the period's error protocol.
// The check only reads the ledger.
#pragma once
#include <string>

#include "base/program_hooks.h"
#include "ledger/core/link_fields.h"

namespace orb::ledger {

// The label of a level 1..4 in the protocol; any other level leaves text.
void ResultCheckLevelLabel(int level, std::string& text);
// Tests one level of the open ledger and writes its lines into the open
// report output.
void TestResultStatementLevel(int level);
// Forgets the remembered company result (start of the command; tests).
void ResetResultCheck();

}  // namespace orb::ledger
