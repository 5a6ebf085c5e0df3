// The cash book "Pokladní deník" (command 97): the cash documents of one
// cash account in the current period, day by day in date order, with
// income, expense and the running balance from the general ledger's state
// at the start of the month; a currency cash desk (an account with an
// account link) shows each document in its currency and in the accounting
// currency.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"

namespace orb::bank {

struct TCashBookConditions {
  std::string account;  // 6
  int32_t from = 0, to = 0;
  std::string numberFrom = "     1", numberTo = "999999";
};

// The conditions of a run, asked after the document files are open (false:
// cancelled, nothing printed): the dialog of cash_book_screen.h, stored at
// start-up.
extern THook<bool(TCashBookConditions& c)> CashBookConditionsHook;

// The whole report into the list file of code 25, shown in the viewer.
void PrintCashBook();

}  // namespace orb::bank
