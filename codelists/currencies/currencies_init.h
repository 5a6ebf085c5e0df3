// The start-up of the currencies and the exchange-rate lists: menu commands
// 415 and 416 and the table sets CUR (the currency list) and XR (the rate
// lists the document types use) go to the dispatcher.
#pragma once

namespace orb::codelists {

void InitCurrencyModule();
// Registers InitCurrencyModule with the program's start-up (modules stage).
void RegisterCurrencyModule();

}  // namespace orb::codelists
