// The depreciation of the asset cards: the yearly and monthly amounts of the
// tax and accounting schemes by the card's methods, group rates, plan and
// percentage of use, their rounding, the residual prices, and the run that
// computes the current period's month of every card by the configured
// interval and planned mode and stores it in the card's two month arrays.
// Also the texts of the methods, asset kinds and depreciation increases.
//
// The computation reads the tax depreciation groups and accounting plans
// (open them around a run) and the period settings in memory; month m is
// 1..12, the tax scheme is "D", the accounting scheme "U".
#pragma once
#include <cstdint>
#include <string>

#include "common/dates.h"
#include "recfile/record_file.h"
#include "records/assets/asset_card.h"

namespace orb::assets {

enum TTaxMethod : uint8_t { tmNone = 0, tmStraightLine = 1, tmAccelerated = 2, tmSpecial = 3, tmByAccounting = 4 };
enum TAccountingMethod : uint8_t { amNone = 0, amEven = 1, amCopyOfTax = 2, amByPlan = 3, amByTaxMethod = 4 };
enum TAssetKind : uint8_t { akTangible = 0, akIntangible = 1, akSmallDepreciated = 2, akOther = 3 };
enum class TPriceKind : uint8_t { Tax, Accounting };

// ---- Texts ----

// Padded to 30; "???" for any other value.
std::string TaxMethodName(uint8_t value);
std::string AccountingMethodName(uint8_t value);
// Padded to 40; empty for any other value.
std::string AssetKindName(uint8_t value);
// The choice 0..3 ("00", "10", "15", "20") padded to 45; empty otherwise.
std::string DepreciationIncreaseName(int choice);
// The increases the field MAREOD holds, by choice 0..3.
inline constexpr const char* kDepreciationIncreases[4] = {"00", "10", "15", "20"};

// ---- Amounts ----

// Half up to hundredths, then any fraction above zero up to the next whole
// number (a negative amount with a fraction moves towards zero).
void RoundDepreciation(double& amount);

// Total price less the amount at the start of the year less months 1..m.
double TaxResidualPrice(const TAssetCard& card, int month);
double AccountingResidualPrice(const TAssetCard& card, int month);

// Month m of the scheme := R rounded (the caller's R changes too), or the
// residual price after month m - 1 when R would exceed it. The exact form
// stores R unrounded.
void StoreMonthDepreciation(TAssetCard& card, double& amount, int month, char scheme);
void StoreMonthDepreciationExact(TAssetCard& card, double amount, int month, char scheme);
// The months after the date's month set to 0 (nothing for a December date).
void ClearMonthsAfter(common::TDayNumber date, char scheme, TAssetCard& card);

// The yearly amount of the card's tax method on the tax price and years, or
// on the accounting price and years; the percentage of use applied.
double YearlyDepreciationByGroup(const TAssetCard& card, TPriceKind kind);
double YearlyAccountingDepreciation(const TAssetCard& card);
double MonthlyAccountingDepreciation(const TAssetCard& card);
double MonthlyTaxDepreciation(const TAssetCard& card);
// (yearly tax - tax months before the current period's month) / months left.
double RemainingMonthlyTaxDepreciation(const TAssetCard& card);

// The years of depreciation from the year put into use (tax) or acquired
// (accounting), or of the last improvement, to the current period: 0..99.
uint8_t TaxDepreciationYears(const TAssetCard& card);
uint8_t AccountingDepreciationYears(const TAssetCard& card);

// ---- The run ----

// The last day of the current period's month; 0 in the closing periods 13
// and 14 (no asset period).
common::TDayNumber DepreciationRunDate();
// Day number of date in the current period's year (1 January is 1).
int32_t DayOfPeriodYear(common::TDayNumber date);

void TaxDepreciation(common::TDayNumber runDate, TAssetCard& card);
void AccountingDepreciation(common::TDayNumber runDate, TAssetCard& card);
void TaxDepreciationAtDisposal(common::TDayNumber runDate, TAssetCard& card);
void AccountingDepreciationAtDisposal(common::TDayNumber runDate, TAssetCard& card);
// The work of the run for one card.
void CardDepreciation(common::TDayNumber runDate, TAssetCard& card);

struct TDepreciationRunResult {
  bool ran = false;        // false in a closing period
  uint32_t cards = 0;      // live cards computed
  uint32_t rewritten = 0;  // cards whose record changed and was stored
  uint32_t failed = 0;     // cards whose rewrite the record layer refused
};
// Every live card of the open card table in key 1 order, each rewritten
// against its image as read; a refused rewrite is reported by the record
// layer and the run goes on. In a closing period nothing is computed and
// the message line says so.
TDepreciationRunResult DepreciationRun(recfile::TRecordFile* cards);

}  // namespace orb::assets

namespace orb::assets {

// The depreciation step of the asset data processing: the live state opened
// without recalculation, with the tax groups and accounting plans, every
// card computed for the current period, and the period's update flag
// written. False when the state could not be opened or the period is a
// closing one.
bool DepreciateAssetState();

}  // namespace orb::assets
