// The screens of the tax records (tax_records.h): the conditions dialog of a
// run, the dialog of the account-set sums, and the three commands.
#pragma once

namespace orb::ledger {

// The conditions of the run of the work state's mode (dates, document
// numbers, and for the cards the accounts and sums); the settings file is
// loaded before and saved after. True when the run is to go ahead.
bool EditTaxJournalConditions();
bool EditAccountSetSums();

void PrintCashJournal();
void PrintTaxRecordCards();
void PrintTaxRecordCardTotals();

}  // namespace orb::ledger
