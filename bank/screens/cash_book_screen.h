// The condition dialog of the cash book "Pokladní deník" (command 97).
#pragma once
#include "bank/core/cash_book.h"

namespace orb::bank {

// The dialog (false: cancelled); the account entered is offered on the next
// run. The bank's start-up stores it in CashBookConditionsHook.
bool EditCashBookConditions(TCashBookConditions& c);

}  // namespace orb::bank
