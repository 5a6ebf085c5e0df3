// The books of the demo accounting unit of "make run" (orb_demo --books):
// what a user needs to post in a new unit at once, written into the unit
// folder (the current folder) right after the unit is made. Each part is a
// routine of its own and leaves what the unit already holds as it is.
#pragma once
#include <string>

namespace orb::shell {
struct TInstallationRecord;
}

namespace orb::apps {

// A small chart of accounts (the file of the current period's year): cash,
// bank, customers, suppliers, VAT, capital, stock, fixed assets, the common
// costs and revenues, and the VAT accounts of the rates in force.
void WriteDemoChartOfAccounts();
// The classes, groups and synthetic accounts above the chart's accounts.
void WriteDemoSyntheticAccounts();
// The home currency CZK in the currency list.
void WriteDemoCurrencies();
// The VAT rates in force since 2005, ending with 12 % and 21 % from 2024 on
// VAT accounts of their own.
void WriteDemoVatRates();
// The station's installation record (station 0: the unit's) with the unit
// a VAT payer; when the unit gets its stock lists also its stock movements
// posted by the monthly run and orders and delivery notes in use; an
// existing record is kept.
void WriteDemoVatPayer(int station, bool stockPosted = false);
// The switches of a unit with stock lists: the monthly run posts its stock
// and small-asset movements, orders and delivery notes are in use, and item
// numbers are taken as they are typed.
void UseDemoTradeSwitches(shell::TInstallationRecord& r);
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

// The lists a unit in use holds (with the program started in the unit):
// the warehouse, stock movement
// kinds, a material group, the stock posting rules and stock cards; a tax
// depreciation group, the classification, an asset movement kind, its
// posting rule and asset cards; a small-asset movement kind, its posting
// rule and cards; customers with issued invoices; a received invoice, the
// bank statement that pays it and accounting documents.
void WriteDemoLists();
// The code lists of a unit in use: postal codes, units of measure, the
// organisational dimensions, the workers, the assets' places, acquisition
// methods and disposal reasons, and the kinds, price lists, phrases, diary
// and calendar the demo's documents and cards name (written by
// WriteDemoLists).
void WriteDemoCodeLists();
// The accounts' opening states at the start of the year (the machines
// against the capital) and the machines' annual depreciation of the years
// before (written by WriteDemoLists).
void WriteDemoOpeningStates();
// WriteDemoLists in the program's own start-up run without a screen in the
// unit folder; false when the program did not end normally.
bool WriteDemoListsInProgram(const std::string& folder, int station = 0);

// The station's installation record and, for a unit made now, the chart
// with its synthetic accounts and the rest of the above but the lists;
// false with the reason when the engine cannot start. stockPosted: the
// lists follow, the station posts their stock movements.
bool WriteDemoBooks(int station, bool newUnit, std::string* why, bool stockPosted = false);

}  // namespace orb::apps
