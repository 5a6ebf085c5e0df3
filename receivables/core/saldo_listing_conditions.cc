/*
 * Builds, stores and restores the selection conditions of a saldokonto listing, all held in one
 * TSaldoListingConditions that the functions pass along. The side, listing and layout decide
 * through SetSaldoListingFieldPresence which fields exist, and the settings reader and writer
 * touch a field only when its show flag is set. So the flags come first, then ReadSaldoAccountSets
 * for the default account sets, then ReadSaldoListingSettings, which falls back on those sets.
 * Settings are kept in one INI section per listing and side. Day limits pass through
 * NormalizedDayLimits both after reading and after a reset to defaults.
 */
#include "receivables/core/saldo_listing_conditions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::receivables {

namespace {

constexpr std::string_view kSection = "Saldokonto";
constexpr std::string_view kReceivableSetKey = "Saldo_SuauPohled", kPayableSetKey = "Saldo_SuauZavaz";
constexpr std::string_view kReceivableSetDefault = "311,315,335,35,378", kPayableSetDefault = "321,325,333,36,379";
constexpr std::string_view kDayLimitsDefault = "30,60,90", kInvoiceNumbersDefault = "1..9999999999",
                           kVariableSymbolsDefault = "0..9999999999";
// The same picture writes and parses the stored date; a change here makes dates already in the
// settings file unreadable in the old form.
constexpr std::string_view kDatePicture = "dD-mM-RRRR";
constexpr TAllowanceBand kAllowanceBandDefaults[6] = {{6, 20.0},  {12, 33.0}, {18, 50.0},
                                                      {24, 66.0}, {60, 80.0}, {36, 100.0}};

// Changes ASCII letters only; bytes of accented letters pass through unaltered.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}
// Anything but ANO in either case counts as no, an empty value included, even for switches whose
// default is ANO.
bool YesValue(std::string_view s) { return Upper(common::TrimText(s)) == "ANO"; }
std::string YesText(bool b) { return b ? "ANO" : "NE"; }

// The whole trimmed text must be a number: "12.5" is valid, "12.5x" and an empty text are not. The
// result is 0 when invalid, so callers must look at valid to tell that from a real zero.
double ParseNumber(std::string_view text, bool& valid) {
  const std::string t = common::TrimText(text);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  valid = !t.empty() && end != nullptr && *end == 0;
  return valid ? v : 0;
}

// Accepts plain digits only; a sign, a decimal point or an empty text gives 0. The limit of five
// digits keeps std::stoul from throwing, and the cap keeps the cast from wrapping: "99999" becomes
// 65535, not 34463.
uint16_t ParseMonths(std::string_view text) {
  const std::string t = common::TrimText(text);
  if (t.empty() || t.size() > 5 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return uint16_t(std::min(std::stoul(t), 65535ul));
}

std::string Fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}
// Two decimals right-aligned in 15 characters.
std::string FixedAmount(double v) {
  // 1.0 becomes "1.00" after 11 blanks. A text of 15 or more characters is kept whole rather than
  // cut, so the amount is never falsified. ParseNumber reads the padded form back.
  const std::string t = Fixed(v, 2);
  return t.size() >= 15 ? t : std::string(15 - t.size(), ' ') + t;
}

}  // namespace

// Joins a text for the side with one for the listing; an unknown value leaves its part empty. The
// result is cut to 50 characters.
std::string SaldoListingTitle(uint8_t side, uint8_t listing) {
  std::string first, second;
  switch (side) {
    case slsReceivables: first = "Pohledávky"_kam; break;
    case slsPayables: first = "Závazky"_kam; break;
    case slsBoth: first = "Pohledávky a závazky"_kam; break;
    case slsAllowances: first = "Opravné položky k pohledávkám"_kam; break;
  }
  switch (listing) {
    case sllDueDate: second = " - stav ke dni"; break;
    case sllDevelopment: second = " - vývoj od"_kam; break;
    case sllInvoices: second = " - podle faktur ke dni"; break;
    case sllAllowances: second = " - podle faktur"; break;
  }
  return (first + second).substr(0, 50);
}

std::string SaldoListingLayoutText(uint8_t layout) {
  return layout == 0 ? std::string("jednotlivých položek"_kam) : std::string("součtů podle splatnosti"_kam);
}

std::string SaldoBalanceSelectionText(uint8_t selection) {
  switch (selection) {
    case sbsSettled: return std::string("vyrovnané faktury"_kam);
    case sbsUnsettled: return std::string("nevyrovnané faktury"_kam);
    case sbsUnpaid: return std::string("neuhrazené faktury"_kam);
    case sbsOverpaid: return std::string("přeplacené faktury"_kam);
    // Any value outside the four named selections means no restriction by balance.
    default: return std::string("všechny faktury"_kam);
  }
}

// Derives the show flags and the two row counts from side, listing and listingLayout. Several
// flags depend on the layout, so a change of listingLayout needs another call before the flags are
// used again.
void SetSaldoListingFieldPresence(TSaldoListingConditions& c) {
  const uint8_t l = c.listing, side = c.side;
  const bool items = c.listingLayout == 0;
  c.showListingLayout = l == sllDueDate || l == sllDevelopment;
  c.showBalanceSelection = l == sllInvoices;
  c.showDayLimits = l == sllDueDate;
  c.showInvoiceNumbers = true;
  c.showAllowanceAccounts = side == slsAllowances;
  c.showReceivableAccounts = side == slsReceivables || side == slsBoth || side == slsAllowances;
  c.showPayableAccounts = side == slsPayables || side == slsBoth;
  c.showVariableSymbols = l == sllInvoices;
  c.showAmountThreshold = l == sllDueDate || l == sllInvoices;
  c.showDate = true;
  const bool dueItems = l == sllDueDate && items;
  c.showTotalsByDays = c.showOlderFirst = c.showBlankAfterTotal = c.showInvoiceBookDetail = c.showBandOverview =
      dueItems;
  c.showAllMovements = (l == sllDueDate || l == sllInvoices) && items;
  c.showAmountColumns = l == sllDueDate || l == sllInvoices;
  c.showConditionsAtEnd = true;
  c.showBarChart = l == sllDevelopment;
  // A receivables listing by due date shows the day limits, the invoice numbers and one account
  // set: 6 + 2 + 3 * 3 = 17 rows.
  int main = 6;
  if (c.showDate || c.showListingLayout || c.showBalanceSelection) main += 2;
  for (bool set : {c.showDayLimits, c.showInvoiceNumbers, c.showAllowanceAccounts, c.showReceivableAccounts,
                   c.showPayableAccounts, c.showVariableSymbols})
    if (set) main += 3;
  c.mainRows = uint8_t(main);
  // One row per switch shown: the due date listing of items has eight of them, giving 14, while
  // its totals layout keeps two, giving 8.
  int extra = 6;
  for (bool box : {c.showConditionsAtEnd, c.showBlankAfterTotal, c.showAmountColumns, c.showBandOverview,
                   c.showTotalsByDays, c.showOlderFirst, c.showAllMovements, c.showInvoiceBookDetail, c.showBarChart})
    if (box) ++extra;
  c.extraRows = uint8_t(extra);
}

int32_t LastDayOfCurrentPeriod() {
  const std::string p = shell::Naming().UcetniObdobi;
  // The clamp keeps the month valid for DaysInMonth: a month of 0 is taken as January, 13 as
  // December.
  const int16_t month = int16_t(std::clamp(common::PeriodMonth(p), 1, 12));
  const int16_t year = int16_t(common::YearOfPeriod(p));
  return common::DMYToDate(common::DaysInMonth(month, year), month, year);
}

// Fills only what is still empty, with a date of 0 meaning not set, so values already chosen
// survive. The account sets copy the defaults in c, which therefore have to be read before this
// call.
void DefaultSaldoListingConditions(TSaldoListingConditions& c) {
  if (c.dayLimits.empty()) c.dayLimits = kDayLimitsDefault;
  if (c.invoiceNumbers.empty()) c.invoiceNumbers = kInvoiceNumbersDefault;
  if (c.receivableAccounts.empty()) c.receivableAccounts = c.receivableAccountsDefault;
  if (c.payableAccounts.empty()) c.payableAccounts = c.payableAccountsDefault;
  if (c.listingDate == 0) c.listingDate = LastDayOfCurrentPeriod();
  if (c.allowanceAccounts.empty()) c.allowanceAccounts = codelists::GetAccountSetText(30);
}

// Rebuilds the list as ascending numbers, each followed by a comma: "30, 60,,90" becomes
// "30,60,90,". Empty items are skipped, equal neighbours stay, and the first smaller value ends
// the list, so "30,90,60" gives "30,90,". An empty list stays empty, and a normalized list comes
// out unchanged.
std::string NormalizedDayLimits(std::string_view list) {
  std::string out;
  bool first = true;
  int64_t previous = 0;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    // Each item is cut to 10 characters before conversion.
    const std::string item = common::TrimText(list.substr(start, comma - start)).substr(0, 10);
    start = comma + 1;
    if (item.empty()) {
      if (comma >= list.size()) break;
      continue;
    }
    const int64_t value = common::TextToLongInt(item);
    // The first value has no predecessor and is exempt from the order test, so it may be negative.
    if (!first && value < previous) break;
    out += std::to_string(value) + ",";
    previous = value;
    first = false;
  }
  return out;
}

void NormalizeDayLimitList(TSaldoListingConditions& c) { c.dayLimits = NormalizedDayLimits(c.dayLimits); }

std::string SaldoAccountSetsFileName() { return shell::GetWorkingFolder() + "SALDOVY.INI"; }
std::string SaldoListingSettingsFileName() { return shell::GetFileName(116); }
// Listing first, then side: listing 2 with side 1 uses section Saldokonto21. Swapping the two
// would mix up the stored settings.
std::string SaldoListingSection(const TSaldoListingConditions& c) {
  return std::string(kSection) + std::to_string(c.listing) + std::to_string(c.side);
}

// Reads only the sets that the side uses; the other default in c keeps its former value. The
// built-in account lists serve where the file has no entry.
void ReadSaldoAccountSets(TSaldoListingConditions& c) {
  common::TIniFile ini;
  common::LoadIniFile(ini, SaldoAccountSetsFileName());
  if (c.side == slsReceivables || c.side == slsBoth || c.side == slsAllowances)
    c.receivableAccountsDefault = common::ReadIniValue(ini, kSection, kReceivableSetKey, kReceivableSetDefault);
  if (c.side == slsPayables || c.side == slsBoth)
    c.payableAccountsDefault = common::ReadIniValue(ini, kSection, kPayableSetKey, kPayableSetDefault);
  common::SaveIniFile(ini);
}

void ReadSaldoListingSettings(TSaldoListingConditions& c) {
  // Runs before the file is read so that fields without a show flag, and a date that cannot be
  // parsed, still end up with a usable value.
  DefaultSaldoListingConditions(c);
  common::TIniFile ini;
  common::LoadIniFile(ini, SaldoListingSettingsFileName());
  const std::string section = SaldoListingSection(c);
  auto read = [&](std::string_view key, std::string_view def) { return common::ReadIniValue(ini, section, key, def); };
  if (c.showDayLimits) c.dayLimits = read("fDnyPrekroceni", kDayLimitsDefault);
  if (c.showInvoiceNumbers) c.invoiceNumbers = read("fFaktura", kInvoiceNumbersDefault);
  if (c.showVariableSymbols) c.variableSymbols = read("fVarSymbol", kVariableSymbolsDefault);
  if (c.showReceivableAccounts) c.receivableAccounts = read("fSuauPohled", c.receivableAccountsDefault);
  if (c.showPayableAccounts) c.payableAccounts = read("fSuauZavaz", c.payableAccountsDefault);
  if (c.showListingLayout)
    c.listingLayout = uint8_t(std::min<int64_t>(common::TextToLongInt(read("TypVypisu", "0")), 1));
  // The stored number is brought into 0 to 4 before the cast to a byte: 9 becomes 4, and -1
  // becomes 0 instead of 255.
  if (c.showBalanceSelection)
    c.balanceSelection = uint8_t(std::clamp<int64_t>(common::TextToLongInt(read("TypSalda", "0")), 0, 4));
  if (c.showDate) {
    const std::string text = read("VypisKeDni", common::DateToText(kDatePicture, LastDayOfCurrentPeriod()));
    const int32_t date = common::TextToDate(kDatePicture, text);
    // A parse result of 0 means no date; the one already in c then stays.
    if (date != 0) c.listingDate = date;
    // Allowances are listed to the end of the current period, whatever date was stored.
    if (c.side == slsAllowances) c.listingDate = LastDayOfCurrentPeriod();
  }
  if (c.showAmountThreshold) {
    bool valid = false;
    const double v = ParseNumber(read("HodnotaOd", "1.0"), valid);
    // Unreadable text gives the threshold 1.0, not the 0 that ParseNumber returns.
    c.remainingThreshold = valid ? v : 1.0;
  }
  if (c.showConditionsAtEnd) c.conditionsAtEnd = YesValue(read("PodmVyp", "NE"));
  if (c.showBlankAfterTotal) c.blankAfterTotal = YesValue(read("VolnyRadek", "ANO"));
  if (c.showAmountColumns) c.amountColumns = YesValue(read("VypisPredpisUhrada", "ANO"));
  if (c.showBandOverview) c.bandOverview = YesValue(read("VypisRozboruPodleDni", "ANO"));
  if (c.showTotalsByDays) c.totalsByDays = YesValue(read("SoucetZaDny", "NE"));
  if (c.showOlderFirst) c.olderFirst = YesValue(read("OtocitTrideni", "NE"));
  if (c.showInvoiceBookDetail) c.invoiceBookDetail = YesValue(read("DetailFaktury", "NE"));
  if (c.showAllMovements) c.allMovements = YesValue(read("VypisVsechPolozek", "NE"));
  if (c.showBarChart) c.barChart = YesValue(read("SemigrafickyRozbor", "ANO"));
  if (c.side == slsAllowances)
    for (int i = 0; i < 6; ++i) {
      const TAllowanceBand& d = kAllowanceBandDefaults[i];
      // The keys count from 1 while the array counts from 0: Mesic_1 and Odpis_1 belong to
      // allowanceBands[0].
      const std::string n = std::to_string(i + 1);
      c.allowanceBands[i].months = ParseMonths(read("Mesic_" + n, std::to_string(d.months)));
      bool valid = false;
      const double p = ParseNumber(read("Odpis_" + n, Fixed(d.percent, 1)), valid);
      c.allowanceBands[i].percent = valid ? p : d.percent;
    }
  // The file may hold a list typed by hand, so the order is enforced once more after reading.
  NormalizeDayLimitList(c);
}

void WriteSaldoListingSettings(const TSaldoListingConditions& c) {
  common::TIniFile ini;
  // The existing file is loaded first so that saving keeps the sections of the other listings and
  // sides. The keys below must match those in ReadSaldoListingSettings, or a saved value will not
  // be found again.
  common::LoadIniFile(ini, SaldoListingSettingsFileName());
  const std::string section = SaldoListingSection(c);
  auto write = [&](std::string_view key, std::string_view value) { common::WriteIniValue(ini, section, key, value); };
  if (c.showDayLimits) write("fDnyPrekroceni", c.dayLimits);
  if (c.showInvoiceNumbers) write("fFaktura", c.invoiceNumbers);
  if (c.showVariableSymbols) write("fVarSymbol", c.variableSymbols);
  if (c.showReceivableAccounts) write("fSuauPohled", c.receivableAccounts);
  if (c.showPayableAccounts) write("fSuauZavaz", c.payableAccounts);
  if (c.showListingLayout) write("TypVypisu", std::to_string(c.listingLayout));
  if (c.showBalanceSelection) write("TypSalda", std::to_string(c.balanceSelection));
  if (c.showDate) write("VypisKeDni", common::DateToText(kDatePicture, c.listingDate));
  if (c.showAmountThreshold) write("HodnotaOd", FixedAmount(c.remainingThreshold));
  if (c.showConditionsAtEnd) write("PodmVyp", YesText(c.conditionsAtEnd));
  if (c.showBlankAfterTotal) write("VolnyRadek", YesText(c.blankAfterTotal));
  if (c.showAmountColumns) write("VypisPredpisUhrada", YesText(c.amountColumns));
  if (c.showBandOverview) write("VypisRozboruPodleDni", YesText(c.bandOverview));
  if (c.showTotalsByDays) write("SoucetZaDny", YesText(c.totalsByDays));
  if (c.showOlderFirst) write("OtocitTrideni", YesText(c.olderFirst));
  if (c.showInvoiceBookDetail) write("DetailFaktury", YesText(c.invoiceBookDetail));
  if (c.showAllMovements) write("VypisVsechPolozek", YesText(c.allMovements));
  if (c.showBarChart) write("SemigrafickyRozbor", YesText(c.barChart));
  common::SaveIniFile(ini);
}

// Sets the page width and the width of the left part from listing, listingLayout and
// amountColumns, so it belongs after these are settled. Items take the full 132 columns; totals
// take 80, or with amount columns 90, and 107 for the development listing.
void SetSaldoListingLineLayout(TSaldoListingConditions& c) {
  c.pageWidth = 132;
  if (c.listingLayout == 0) {
    c.leftWidth = c.listing == sllInvoices ? 41 : 45;
    return;
  }
  if (c.amountColumns) {
    c.leftWidth = 42;
    c.pageWidth = c.listing == sllDevelopment ? 107 : 90;
  } else {
    c.leftWidth = 45;
    c.pageWidth = 80;
  }
}

// Unlike DefaultSaldoListingConditions this overwrites values that are already set. Switches, the
// threshold, the variable symbols and the allowance bands keep their state. The account sets
// return to the defaults held in c, which must have been read before.
void RestoreDefaultConditions(TSaldoListingConditions& c) {
  c.receivableAccounts = c.receivableAccountsDefault;
  c.payableAccounts = c.payableAccountsDefault;
  c.allowanceAccounts = codelists::GetAccountSetText(30);
  c.invoiceNumbers = kInvoiceNumbersDefault;
  c.dayLimits = kDayLimitsDefault;
  c.listingDate = LastDayOfCurrentPeriod();
  NormalizeDayLimitList(c);
}

}  // namespace orb::receivables
