// The account-number repair (command 397): account numbers of data taken
// over from older versions may hold a dot or other characters that are not
// digits; each such character becomes "0" in every account field of the
// invoices, the documents, the bank statements, the partners, the bank
// accounts, the chart of accounts and the installation's account settings.
// The files are reached as the tax records reach them
// (OpenTaxRecordSource).
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::ledger {

// The account text of a record image (length byte and six characters):
// the length becomes 6 (the six stored characters as they lie) and every
// character outside "0".."9" becomes "0"; true when one was replaced.
bool RepairAccountNumber(uint8_t* field);
inline bool RepairAccountNumber(TStr<6>& account) { return RepairAccountNumber(reinterpret_cast<uint8_t*>(&account)); }

// The run over every file; the count of records (and settings) changed.
int32_t RepairJournalAccounts();
// Command 397: the run and its closing message.
void RenumberJournalAccounts();

}  // namespace orb::ledger
