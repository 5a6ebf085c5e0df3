// The books of the demo accounting unit of "make run" (orb_demo --books):
// what a user needs to post in a new unit at once, written into the unit
// folder (the current folder) right after the unit is made. Each part is a
// routine of its own and leaves what the unit already holds as it is.
#pragma once
#include <string>

namespace orb::apps {

// A small chart of accounts: cash, bank, customers, suppliers, VAT, capital,
// the common costs and revenues, and the VAT accounts of the rates in force.
void WriteDemoChartOfAccounts();
// The home currency CZK in the currency list.
void WriteDemoCurrencies();
// The VAT rates in force since 2005, ending with 12 % and 21 % from 2024 on
// VAT accounts of their own.
void WriteDemoVatRates();
// The station's installation record (station 0: the unit's) with the unit
// a VAT payer; an existing record is kept.
void WriteDemoVatPayer(int station);
// One bank account in the home currency, booked on 221000.
void WriteDemoBankAccount();
// The payment-order forms the bank accounts name by default.
void WriteDemoPaymentOrderForms();

// The VAT return forms: the screen forms, the settings forms and the
// print forms of both generations.
void WriteDemoVatReturnForms();
// The screen definitions of the trade-document kinds (SCR_FAKT.F01, ...).
void WriteDemoTradeScreenDefinitions();
// The fixed-layout form of the standard print of issued invoices.
void WriteDemoTradePrintForms();

// The station's installation record and, for a unit made now, the rest of
// the above; false with the reason when the engine cannot start.
bool WriteDemoBooks(int station, bool newUnit, std::string* why);

}  // namespace orb::apps
