/*
 * Computes the monthly tax and accounting depreciation of asset cards for the current period.
 * DepreciateAssetState opens the tables, DepreciationRun walks the cards, and CardDepreciation
 * decides per card whether the month is skipped, depreciated or settled as a disposal. Amounts by
 * days are cumulative: the share of the year up to the run date less what earlier months already
 * hold. Tax comes before accounting, as one accounting method copies the tax amount. Computed
 * amounts are stored through StoreMonthDepreciationExact, which cuts them at the residual price.
 * Rates come from the tax groups and plans, which are opened before the run.
 */
#include "assets/core/depreciation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/code_list.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"

namespace orb::assets {

using codelists::Pad;
using common::TDayNumber;

namespace {

const std::string& CurrentPeriod() { return shell::Naming().UcetniObdobi; }

int YearOf(TDayNumber date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return y;
}

int MonthOf(TDayNumber date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return m;
}

TDayNumber FirstOfJanuary(int year) { return common::DMYToDate(1, 1, int16_t(year)); }
TDayNumber ThirtyFirstOfDecember(int year) { return common::DMYToDate(31, 12, int16_t(year)); }

// A two-digit year as the periods count it: below 50 it is 100 and more.
int Year2(int year) {
  // Counting on past 100 keeps differences right across the century: 2003 gives 103 and 1997 gives
  // 97, 6 years apart.
  const int y = year % 100;
  return y < 50 ? y + 100 : y;
}

TReal48* Months(TAssetCard& card, char scheme) {
  if (scheme == 'D' || scheme == 'd') return card.MADOOPR;
  if (scheme == 'U' || scheme == 'u') return card.MAUOOPR;
  return nullptr;
}

// The month itself is left out, so running the same month again does not count its own earlier
// result.
double MonthsBefore(const TAssetCard& card, int month, char scheme) {
  return AssetMonthlySum(card, month - 1, false, scheme);
}

// The tax group number of a card: MAREOD followed by MAOS.
std::string GroupNumber(const TAssetCard& card) { return TaxGroupNumberOf(card.MAREOD.view(), card.MAOS.view()); }

// The number in MAREOD, 0 when it is not one.
int IncreasePercent(const TAssetCard& card) {
  const std::string text = common::TrimText(card.MAREOD.view());
  if (text.empty()) return 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  return *end == 0 ? int(v) : 0;
}

// 1, 3, 6 or 12 months a run of the interval books.
int IntervalMonths() {
  switch (AssetPeriodSettings().DepreciationInterval) {
    case diQuarterly: return 3;
    case diHalfYearly: return 6;
    case diYearly: return 12;
    default: return 1;
  }
}

bool IsIntervalMonth(int month) { return month >= 1 && month <= 12 && month % IntervalMonths() == 0; }

bool PlannedMode() { return AssetPeriodSettings().PlannedDepreciationMode == ynYes; }

// The liquidation date as the period "mm-rr"; empty without a date.
std::string LiquidationPeriod() {
  const int32_t date = AssetPeriodSettings().LiquidationDate;
  if (date == 0) return std::string();
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  char text[8];
  // Written like a period so that it can be compared with the current one as text: 31 May 2004
  // gives 05-04.
  std::snprintf(text, sizeof text, "%02d-%02d", m % 100, y % 100);
  return text;
}

// The day count of 31 December of the date's year.
int32_t DaysOfYear(TDayNumber date) { return DayOfPeriodYear(ThirtyFirstOfDecember(YearOf(date))); }

// amount x days / the year's day count; 0 for no days or no day count.
double DayShare(double yearly, int32_t days, int32_t yearDays) {
  if (days <= 0 || yearDays == 0) return 0;
  return yearly * days / yearDays;
}

}  // namespace

// ---- Texts ----

std::string TaxMethodName(uint8_t value) {
  static constexpr std::string_view kNames[5] = {"Neodepisovat", "Lineární"_kam, "Zrychlený"_kam, "Speciální"_kam,
                                                 "Podle účetního odpisu"_kam};
  return Pad(value < 5 ? kNames[value] : std::string_view("???"), 30);
}

std::string AccountingMethodName(uint8_t value) {
  static constexpr std::string_view kNames[5] = {"Neodepisovat", "Rovnoměrný odpis"_kam, "Opis daňového odpisu"_kam,
                                                 "Podle odpisového plánu"_kam, "Podle daňového odpisu"_kam};
  return Pad(value < 5 ? kNames[value] : std::string_view("???"), 30);
}

std::string AssetKindName(uint8_t value) {
  static constexpr std::string_view kNames[4] = {"Dlouhodobý hmotný majetek"_kam, "Dlouhodobý nehmotný majetek"_kam,
                                                 "Drobný dlouhodobý majetek - odpisovaný"_kam, "Jiný majetek"_kam};
  return value < 4 ? Pad(kNames[value], 40) : std::string();
}

std::string DepreciationIncreaseName(int choice) {
  static constexpr std::string_view kNames[4] = {
      "00. Odpisování bez zvýšení odpisů"_kam, "10. Zvýšení odpisů v prvním roce o 10 procent"_kam,
      "15. Zvýšení odpisů v prvním roce o 15 procent"_kam, "20. Zvýšení odpisů v prvním roce o 20 procent"_kam};
  return choice >= 0 && choice < 4 ? Pad(kNames[choice], 45) : std::string();
}

// ---- Amounts ----

void RoundDepreciation(double& amount) {
  common::RoundReal(amount, true, 0, common::rmHalfUp);
  const double whole = std::trunc(amount);
  // A fraction still left moves the amount up: 12.3 becomes 13, while -12.3 becomes -12.
  amount = amount - whole > 0 ? whole + 1 : whole;
}

double TaxResidualPrice(const TAssetCard& card, int month) {
  return card.MACELKDCEN.ToDouble() - card.MADOKPR.ToDouble() - AssetMonthlySum(card, month, false, 'D');
}

double AccountingResidualPrice(const TAssetCard& card, int month) {
  return card.MACELKUCEN.ToDouble() - card.MAUOKPR.ToDouble() - AssetMonthlySum(card, month, false, 'U');
}

// An amount above the residual price is cut to it: with a price of 100 000 and 95 000 written off,
// an amount of 8 000 stores 5 000. Negative amounts, used for reversals, are not cut as long as
// the residual is not below them.
void StoreMonthDepreciationExact(TAssetCard& card, double amount, int month, char scheme) {
  TReal48* months = Months(card, scheme);
  if (months == nullptr || month < 1 || month > 12) return;
  const bool tax = months == card.MADOOPR;
  const double residual = tax ? TaxResidualPrice(card, month - 1) : AccountingResidualPrice(card, month - 1);
  months[month - 1] = residual - amount >= 0 ? amount : residual;
}

// The caller's amount comes back rounded but not cut to the residual price, so the card may hold
// less.
void StoreMonthDepreciation(TAssetCard& card, double& amount, int month, char scheme) {
  RoundDepreciation(amount);
  StoreMonthDepreciationExact(card, amount, month, scheme);
}

void ClearMonthsAfter(TDayNumber date, char scheme, TAssetCard& card) {
  TReal48* months = Months(card, scheme);
  if (months == nullptr) return;
  for (int m = std::max(MonthOf(date), 0) + 1; m <= 12; ++m) months[m - 1] = 0.0;
}

// The method comes from MATYPDANO for both kinds; kind selects only the price, the year count and
// the residual price. A method without a case here, such as tmByAccounting, gives 0.
double YearlyDepreciationByGroup(const TAssetCard& card, TPriceKind kind) {
  const bool tax = kind == TPriceKind::Tax;
  const double price = tax ? card.MACELKDCEN.ToDouble() : card.MACELKUCEN.ToDouble();
  const int years = tax ? card.MAROKYDANO : card.MAROKYUCTO;
  const std::string group = GroupNumber(card);
  auto rate = [&group](int k) { return TaxGroupRate(group, k); };
  const bool improved = card.MADZVYSENI != 0;
  double yearly = 0;
  switch (card.MATYPDANO) {
    case tmStraightLine: yearly = price * (improved ? rate(2) : years == 0 ? rate(0) : rate(1)) / 100; break;
    case tmAccelerated: {
      const double twiceResidual = 2 * (tax ? TaxResidualPrice(card, 0) : AccountingResidualPrice(card, 0));
      if (!improved && years == 0) {
        // First year: a price of 120 000 with coefficient 4 gives 30 000, and 33 000 with an
        // increase of 10 percent.
        const double k = rate(3);
        const int increase = IncreasePercent(card);
        if (!common::IsZeroReal(k)) yearly = increase > 0 ? price / k * (100 + increase) / 100 : price / k;
      } else if (!improved) {
        // Later years: after those 30 000, twice the residual 90 000 divided by 5 - 1 gives 45
        // 000. Once the count reaches the coefficient, nothing more is written off.
        const double d = rate(4) - years;
        if (d > 0) yearly = twiceResidual / d;
      } else if (YearOf(card.MADZVYSENI) == common::YearOfPeriod(CurrentPeriod())) {
        // In the year of a price increase the coefficient is used undiminished; from the next year
        // on it is reduced by the count, which RollCardToNewYear restarts at 1 for tax.
        const double k = rate(5);
        if (k > 0) yearly = twiceResidual / k;
      } else {
        const double d = rate(5) - years;
        if (d > 0) yearly = twiceResidual / d;
      }
      break;
    }
    case tmSpecial:
      // A negative month count (the field is signed) writes nothing off,
      // like a zero one.
      if (card.MAPOCETODP > 0) yearly = price / card.MAPOCETODP * 12;
      break;
    default: break;
  }
  // MAPROCVYU is 100 after RollCardToNewYear and 50 after RollCardAfterLiquidation, which halves
  // the amount.
  return yearly * card.MAPROCVYU.ToDouble() / 100;
}

double YearlyAccountingDepreciation(const TAssetCard& card) {
  switch (card.MATYPUCTO) {
    case amEven: {
      const double k = TaxGroupRate(GroupNumber(card), 3);
      return common::IsZeroReal(k) ? 0 : card.MACELKUCEN.ToDouble() / k;
    }
    case amCopyOfTax: return YearlyDepreciationByGroup(card, TPriceKind::Tax);
    case amByPlan: return AccountingPlanRate(card.MAHARMON.view(), card.MAROKYUCTO) * card.MACELKUCEN.ToDouble() / 100;
    case amByTaxMethod: return YearlyDepreciationByGroup(card, TPriceKind::Accounting);
    default: return 0;
  }
}

double MonthlyAccountingDepreciation(const TAssetCard& card) { return YearlyAccountingDepreciation(card) / 12; }
double MonthlyTaxDepreciation(const TAssetCard& card) { return YearlyDepreciationByGroup(card, TPriceKind::Tax) / 12; }

// Spreads what is still to be written off over the rest of the year, this month included: in
// October (12 000 - 9 000) / 3 gives 1 000. The month must not be 13, where the divisor is 0.
double RemainingMonthlyTaxDepreciation(const TAssetCard& card) {
  const int m = CurrentPeriodMonth();
  return (YearlyDepreciationByGroup(card, TPriceKind::Tax) - MonthsBefore(card, m, 'D')) / (13 - m);
}

namespace {
uint8_t YearsSince(int32_t from) {
  const int years = common::PeriodYear2(CurrentPeriod()) - Year2(YearOf(from));
  return years < 0 ? 0 : years >= 100 ? 99 : uint8_t(years);
}
}  // namespace

uint8_t TaxDepreciationYears(const TAssetCard& card) {
  return YearsSince(card.MADZVYSENI != 0 ? card.MADZVYSENI : card.MADZARAZEN);
}

uint8_t AccountingDepreciationYears(const TAssetCard& card) {
  return YearsSince(card.MADZVYSENI != 0 ? card.MADZVYSENI : card.MADNAKUPU);
}

// ---- The run ----

TDayNumber DepreciationRunDate() {
  const int month = common::PeriodMonth(CurrentPeriod());
  // Closing periods 13 and 14 have no calendar month; the 0 makes DepreciationRun stop before
  // touching a card.
  if (month < 1 || month > 12) return 0;
  const int year = common::YearOfPeriod(CurrentPeriod());
  return common::DMYToDate(common::DaysInMonth(int16_t(month), int16_t(year)), int16_t(month), int16_t(year));
}

// Counts from 1 January of the current period's year, not of the date's: 1 February gives 32.
// DaysOfYear therefore gives 365 or 366 only for a date in that year.
int32_t DayOfPeriodYear(TDayNumber date) { return date - FirstOfJanuary(common::YearOfPeriod(CurrentPeriod())) + 1; }

void TaxDepreciation(TDayNumber runDate, TAssetCard& card) {
  // A stopped card is left alone unless it is interrupted as well; that one goes on to the
  // reversal below.
  if (card.MAZRUSEN != 0 || (card.MADANOZAST != 0 && card.MADANOPRER == 0)) return;
  const int m = MonthOf(runDate);
  card.MAPDODPIS = RemainingMonthlyTaxDepreciation(card);
  const double before = MonthsBefore(card, m, 'D');
  // No method or interrupted: the year's depreciation so far is reversed.
  if (card.MATYPDANO == tmNone || card.MADANOPRER != 0) {
    // After 1 000 in January and February each, March gets -2 000 and the year's sum is 0.
    StoreMonthDepreciationExact(card, -before, m, 'D');
    return;
  }
  const std::string liquidation = LiquidationPeriod();
  // In the period of the liquidation date a card is settled like a disposal, even without a
  // disposal date of its own.
  if (card.MADVYRAZEN != 0 || (!liquidation.empty() && liquidation == CurrentPeriod())) {
    TaxDepreciationAtDisposal(runDate, card);
    return;
  }
  if (card.MATYPDANO == tmSpecial) {
    StoreMonthDepreciationExact(card, YearlyDepreciationByGroup(card, TPriceKind::Tax) / 12 * IntervalMonths(), m, 'D');
    return;
  }
  double amount;
  // December goes by days even in planned mode: the share is then the full year, so the month
  // receives what is still missing from the yearly amount.
  if (PlannedMode() && m < 12) {
    amount = card.MAPDODPIS.ToDouble() * IntervalMonths();
  } else {
    const int32_t yearDays = DaysOfYear(runDate);
    // With 36 500 a year, 31 March is day 90 of 365 and gives 9 000; less 5 900 for January and
    // February, March gets 3 100.
    amount = yearDays == 0
                 ? -before
                 : YearlyDepreciationByGroup(card, TPriceKind::Tax) * DayOfPeriodYear(runDate) / yearDays - before;
  }
  StoreMonthDepreciation(card, amount, m, 'D');
}

void AccountingDepreciation(TDayNumber runDate, TAssetCard& card) {
  if (card.MAZRUSEN != 0 || (card.MAUCTOZAST != 0 && card.MAUCTOPRER == 0)) return;
  const int m = MonthOf(runDate);
  const double before = MonthsBefore(card, m, 'U');
  if (card.MATYPUCTO == amNone || card.MAUCTOPRER != 0) {
    StoreMonthDepreciationExact(card, -before, m, 'U');
    return;
  }
  if (card.MATYPUCTO == amCopyOfTax) {
    // Needs the tax amount of the same month, so TaxDepreciation has to run first.
    double amount = card.MADOOPR[m - 1].ToDouble();
    if (card.MATYPDANO == tmSpecial) StoreMonthDepreciationExact(card, amount, m, 'U');
    else StoreMonthDepreciation(card, amount, m, 'U');
    return;
  }
  card.MAPUODPIS = MonthlyAccountingDepreciation(card);
  if (card.MADVYRAZEN != 0) {
    AccountingDepreciationAtDisposal(runDate, card);
    return;
  }
  double amount;
  if (PlannedMode() && m < 12) {
    amount = card.MAPUODPIS.ToDouble() * IntervalMonths();
  } else {
    // Days before the purchase do not count: bought on 1 April, a card gets 275 of 365 days by 31
    // December.
    const TDayNumber january = FirstOfJanuary(YearOf(runDate));
    const TDayNumber acquired = card.MADNAKUPU;
    const TDayNumber start = acquired >= january ? acquired : january;
    // An acquisition after the run date gives no days, not a negative share.
    amount = DayShare(YearlyAccountingDepreciation(card), runDate - start + 1, DaysOfYear(runDate)) - before;
  }
  StoreMonthDepreciation(card, amount, m, 'U');
}

void TaxDepreciationAtDisposal(TDayNumber runDate, TAssetCard& card) {
  const int m = MonthOf(runDate);
  const double before = MonthsBefore(card, m, 'D');
  const int year = YearOf(runDate);
  double amount = -before;
  // An asset put into use during the year, other than on 1 January, gets no tax depreciation for
  // it; -before takes back the earlier months. Otherwise a yearly 24 000 at 50 percent, less 10
  // 000 already stored, leaves 2 000.
  if (YearOf(card.MADZARAZEN) < year || card.MADZARAZEN == FirstOfJanuary(year))
    amount = YearlyDepreciationByGroup(card, TPriceKind::Tax) *
                 AssetPeriodSettings().SaleTaxDepreciationPercent.ToDouble() / 100 -
             before;
  StoreMonthDepreciation(card, amount, m, 'D');
}

void AccountingDepreciationAtDisposal(TDayNumber runDate, TAssetCard& card) {
  // A card already cancelled is refused, which is why CardDepreciation sets MAZRUSEN only after
  // this call.
  if (card.MAZRUSEN != 0 || card.MADVYRAZEN == 0) return;
  const int m = MonthOf(runDate);
  double amount;
  if (card.MATYPUCTO == amCopyOfTax) {
    amount = card.MADOOPR[m - 1].ToDouble();
  } else {
    // A card bought in the run's year is charged for the difference of the two dates; an older one
    // for the days from 1 January up to the disposal.
    const int32_t days =
        YearOf(card.MADNAKUPU) == YearOf(runDate) ? card.MADVYRAZEN - card.MADNAKUPU : DayOfPeriodYear(card.MADVYRAZEN);
    const int32_t yearDays = DaysOfYear(runDate);
    amount = (yearDays == 0 ? 0 : YearlyAccountingDepreciation(card) * days / yearDays) - MonthsBefore(card, m, 'U');
  }
  StoreMonthDepreciation(card, amount, m, 'U');
}

void CardDepreciation(TDayNumber runDate, TAssetCard& card) {
  if (card.MAZRUSEN != 0 && card.MADVYRAZEN != 0) return;
  const int m = MonthOf(runDate);
  if (m < 1 || m > 12) return;
  const TAssetPeriodSettings& settings = AssetPeriodSettings();
  const std::string liquidation = LiquidationPeriod();
  const int l = liquidation.empty() ? 0 : common::PeriodNumber(liquidation);
  const int c = common::PeriodNumber(CurrentPeriod());
  // With a liquidation date in May, books not in liquidation are zeroed from June on, and books in
  // liquidation before May; May itself is computed in both.
  if (l != 0 && ((settings.InLiquidation == ynNo && c > l) || (settings.InLiquidation == ynYes && c < l))) {
    card.MADOOPR[m - 1] = 0.0;
    card.MAUOOPR[m - 1] = 0.0;
    return;
  }
  const int32_t period = AssetPeriodNumber(CurrentPeriod());
  if (period < card.MAOBDOBIOD) return;
  if (card.MAZRUSEN == 0 && card.MADVYRAZEN != 0) {
    TaxDepreciationAtDisposal(runDate, card);
    AccountingDepreciationAtDisposal(runDate, card);
    // Ends the card's validity with this period; the next run returns at the first test above.
    card.MAZRUSEN = 1;
    card.MAOBDOBIDO = period;
  } else {
    if (IsIntervalMonth(m)) {
      TaxDepreciation(runDate, card);
      AccountingDepreciation(runDate, card);
    }
    // The copy in the other direction: tax takes the accounting amount of the month, replacing
    // whatever TaxDepreciation stored. This happens outside the interval months too.
    if (card.MATYPDANO == tmByAccounting) StoreMonthDepreciationExact(card, card.MAUOOPR[m - 1].ToDouble(), m, 'D');
  }
  ClearMonthsAfter(runDate, 'D', card);
  ClearMonthsAfter(runDate, 'U', card);
  card.MADODPISU = card.MADVYRAZEN != 0 ? card.MADVYRAZEN : runDate;
  card.MADUCTOVAN = card.MADODPISU;
}

TDepreciationRunResult DepreciationRun(recfile::TRecordFile* cards) {
  TDepreciationRunResult result;
  const TDayNumber runDate = DepreciationRunDate();
  if (runDate == 0) {
    MessageLineHook("Výpočet odpisů - v období 13 a 14 se odpisy majetku nepočítají."_kam);
    WriteProgramLogLine("DepreciationRun " + CurrentPeriod() +
                        std::string(" - neprovedeno: v uzávěrkovém období se odpisy nepočítají"_kam));
    return result;
  }
  // Set before the table is looked at: ran says that the period can be depreciated, not that cards
  // were processed.
  result.ran = true;
  if (cards == nullptr || recfile::IsRecordFileClosed(cards)) return result;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(cards), 0));
  progress::Open(" Výpočet odpisů "_kam);
  TAssetCard card{}, asRead{};
  auto* bytes = reinterpret_cast<uint8_t*>(&card);
  int32_t number = 0;
  std::string key;
  uint32_t done = 0;
  if (recfile::ClearKeyPosition(cards, 1)) {
    while (recfile::ReadNextByKey(cards, bytes, 1, number, key)) {
      if (recfile::IsPointerSet(bytes)) continue;
      progress::Step(done, total);
      asRead = card;
      CardDepreciation(runDate, card);
      ++result.cards;
      if (recfile::RecordImagesEqual(bytes, reinterpret_cast<const uint8_t*>(&asRead), sizeof card)) continue;
      if (recfile::UpdateRecord(cards, reinterpret_cast<const uint8_t*>(&asRead), bytes, number)) {
        ++result.rewritten;
      } else {
        // The record layer has reported the error; the run goes on.
        ++result.failed;
        recfile::ResetEngineStatus();
      }
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  return result;
}

bool DepreciateAssetState() {
  bool ran = false;
  if (OpenAssetState(0, false, 0)) {
    OpenAssetList(TAssetListId::TaxGroups);
    OpenAssetList(TAssetListId::Plans);
    ran = DepreciationRun(AssetState().File).ran;
    CloseAssetList(TAssetListId::Plans);
    CloseAssetList(TAssetListId::TaxGroups);
    // The flag is written only after a run, and a failure to write it makes the result false.
    if (ran) ran = WriteAssetUpdateFlag();
  }
  CloseAssetState();
  return ran;
}

}  // namespace orb::assets
