// The commands of the yearly general ledger (yearly_ledger.h): the rebuild
// from the monthly ledgers with its question and the wait for a key after the
// times, and the batch export R_KNIHA.DBF through the exchange engine.
#pragma once

namespace orb::ledger {

// Command 376: the yearly ledger rebuilt from the monthly ledgers, after the
// question.
void MergeMonthlyLedgers();
// The rebuild without the question; the window with the times stays until a
// key is pressed.
void RebuildAnnualLedgerAndWait();
// R_KNIHA.DBF of the current year: the records of one book type (the
// yearly ledger's level 1..17, walked by its index).
void ExportAnnualLedgerDbf(int bookType = 1);

}  // namespace orb::ledger
