// The conditions of the saldokonto listings of the menu "Saldokonto": the
// conditions record a listing carries, which fields its dialog shows, the
// defaults and the two settings files that remember them: SALDOVY.INI (the
// account sets of receivables and payables) and SALDOKNT.INI (the last
// conditions of each listing). The dialog with its sub-dialog "Další
// podmínky" is saldo_listing_conditions_dialog.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::receivables {

// Side codes.
enum : uint8_t { slsReceivables = 0, slsPayables = 1, slsBoth = 2, slsAllowances = 4 };
// Listing codes.
enum : uint8_t { sllDueDate = 0, sllDevelopment = 1, sllInvoices = 2, sllAllowances = 4 };
// Balance selections of the listing by invoices.
enum : uint8_t { sbsAll = 0, sbsSettled = 1, sbsUnsettled = 2, sbsUnpaid = 3, sbsOverpaid = 4 };

struct TAllowanceBand {
  uint16_t months = 0;
  double percent = 0;
};

struct TSaldoListingConditions {
  uint8_t side = 0;
  uint8_t listing = 0;
  uint8_t leftWidth = 0;  // the text part of a line before the amount columns
  uint8_t pageWidth = 0;  // 132, 107, 90 or 80
  // The fields of the dialog that are shown.
  bool showListingLayout = false, showBalanceSelection = false, showDayLimits = false, showInvoiceNumbers = false,
       showAllowanceAccounts = false, showReceivableAccounts = false, showPayableAccounts = false,
       showVariableSymbols = false, showAmountThreshold = false, showDate = false;
  // The check boxes of "Další podmínky" that are shown.
  bool showTotalsByDays = false, showOlderFirst = false, showAllMovements = false, showConditionsAtEnd = false,
       showBlankAfterTotal = false, showInvoiceBookDetail = false, showAmountColumns = false, showBandOverview = false,
       showBarChart = false;
  uint8_t mainRows = 0, extraRows = 0;
  std::string receivableAccountsDefault, payableAccountsDefault;  // from SALDOVY.INI
  uint8_t listingLayout = 0;     // 0 "jednotlivých položek", 1 "součtů podle splatnosti"
  uint8_t balanceSelection = 0;  // sbs...
  std::string dayLimits, invoiceNumbers, variableSymbols, receivableAccounts, payableAccounts, allowanceAccounts;
  int32_t listingDate = 0;
  double remainingThreshold = 0;
  bool totalsByDays = false, olderFirst = false, allMovements = false, conditionsAtEnd = false, blankAfterTotal = false,
       invoiceBookDetail = false, amountColumns = false, bandOverview = false, barChart = false;
  TAllowanceBand allowanceBands[6];
};

// The listing title: the side's part and the listing's part (at most 50).
std::string SaldoListingTitle(uint8_t side, uint8_t listing);
// The texts of the layout and of the balance selection.
std::string SaldoListingLayoutText(uint8_t layout);
std::string SaldoBalanceSelectionText(uint8_t selection);

void SetSaldoListingFieldPresence(TSaldoListingConditions& c);
// Fills every empty field with its default.
void DefaultSaldoListingConditions(TSaldoListingConditions& c);
// Split at commas, kept while not lower than the one before, each followed
// by a comma; an empty list stays empty.
std::string NormalizedDayLimits(std::string_view list);
void NormalizeDayLimitList(TSaldoListingConditions& c);
// The last day of the current period.
int32_t LastDayOfCurrentPeriod();

// SALDOVY.INI in the working folder; SALDOKNT.INI (file code 116) and the
// section of a listing ("Saldokonto" + listing code + side code).
std::string SaldoAccountSetsFileName();
std::string SaldoListingSettingsFileName();
std::string SaldoListingSection(const TSaldoListingConditions& c);
// The account-set keys of the side read from SALDOVY.INI (missing keys are
// added with their defaults and the file written back).
void ReadSaldoAccountSets(TSaldoListingConditions& c);
// The defaults, then the SALDOKNT.INI keys of the shown fields.
void ReadSaldoListingSettings(TSaldoListingConditions& c);
// The shown fields written back (the allowance bands and the account-set
// defaults are not).
void WriteSaldoListingSettings(const TSaldoListingConditions& c);
// pageWidth and leftWidth by the listing and its layout.
void SetSaldoListingLineLayout(TSaldoListingConditions& c);
// The account sets, invoice numbers, day limits and date back to their
// defaults (the dialog's "Nastavení").
void RestoreDefaultConditions(TSaldoListingConditions& c);

}  // namespace orb::receivables
