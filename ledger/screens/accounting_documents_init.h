// The start-up of the accounting documents and the account links: the
// table sets AD (the period's document pair) and AL (the account links)
// and the entries of commands 112 to 114, 120 to 122, 429 and 470 go to the
// dispatcher.
#pragma once

namespace orb::ledger {

void InitAccountingDocumentsModule();
// Registers InitAccountingDocumentsModule with the program's start-up.
void RegisterAccountingDocumentsModule();

}  // namespace orb::ledger
