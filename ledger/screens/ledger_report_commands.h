// The commands of the ledger reports: each asks its conditions, opens the
// report output and the range progress window, and runs the report's
// computation (journal.h, account_cards.h, ledger_report.h).
#pragma once
#include <cstdint>

namespace orb::ledger {

// Menu items 315 (kind 0) and 349 (kind 6): the accounting journal.
void PrintAccountingJournal(uint8_t kind);
// Menu items 316 (kind 0), 350 (6), 385 (11) and the follow step of 312:
// the account cards of the linking file of the kind.
void PrintAccountCards(uint8_t kind);
// Menu items 317 and 682: the general ledger ("HLAVNÍ KNIHA"), itemised or
// summed, or its export for the report tools.
void CreateGeneralLedgerReport();

}  // namespace orb::ledger
