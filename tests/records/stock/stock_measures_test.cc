// The analysis measures of a stock item from the figures the movement
// analysis leaves in it: the daily averages, turnover and days of stock of
// an analysed item, the marker of what cannot be computed (never a division
// by zero), the order proposal with its packages, and the margin.
#include "records/stock/stock_measures.h"

#include <gtest/gtest.h>

#include "common/amounts.h"
#include "common/dates.h"

namespace orb::stock::test {
namespace {

constexpr double kMarker = 999999999.0;

class StockMeasuresTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStockMeasureSettings(); }
  void TearDown() override {
    ResetStockMeasureSettings();
    common::ResetAmountSettings();
  }
};

TEST_F(StockMeasuresTest, AnAnalysedItem) {
  TStockItem i{};
  i.SUMVYDEJ = 365.0;
  i.CELKEMDNU = 365;
  i.DOKVYDEJ = 12;
  i.PRUMMNOZS = 20.0;
  i.AKTUMNOZS = 30.0;
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure21(i), 1.0);    // XPRUMVYDJ
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure23(i), 18.25);  // XPOBRATEK
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure24(i), 20.0);   // XDOBAOBRA
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure27(i), 30.0);   // XDNYZASOBY
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure(17, i), 20.0);
  i.PRUMMNOZS = 0.0009;
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure23(i), 0.0);
}

TEST_F(StockMeasuresTest, WhatCannotBeComputedIsTheMarkerOrZero) {
  TStockItem never{};  // never analysed: no days, no documents
  struct TCase {
    const char* name;
    double (*measure)(const TStockItem&);
    double want;
  };
  for (const TCase& c :
       {TCase{"XPRUMPRIJ", StockAnalysisMeasure19, 0}, TCase{"XPRUMVYDJ", StockAnalysisMeasure21, 0},
        TCase{"XDOBAOBRA", StockAnalysisMeasure24, -kMarker}, TCase{"XDNYZASOBY", StockAnalysisMeasure27, -kMarker},
        TCase{"XPOBRATEK", StockAnalysisMeasure23, 0}, TCase{"XNAKUPPROD", StockAnalysisMeasure28, -kMarker},
        TCase{"XSTAVPRODH", StockAnalysisMeasure25, -kMarker}, TCase{"XPRODEJABC", StockAnalysisMeasure26, -kMarker},
        TCase{"XDOBAOBRAH", StockTurnoverPeriodByValue, -kMarker}, TCase{"XOBJEDDNYZ", StockOrderCoverDays, 0}})
    EXPECT_EQ(c.measure(never), c.want) << c.name;
  // Issue documents without a day count (after a MAT.DBF import): the
  // marker, no division by the zero days.
  TStockItem imported{};
  imported.DOKVYDEJ = 3;
  imported.SUMVYDEJ = 30.0;
  imported.PRUMMNOZS = 5.0;
  EXPECT_EQ(StockAnalysisMeasure21(imported), -kMarker);
  EXPECT_EQ(StockAnalysisMeasure22(imported), -kMarker);
  EXPECT_EQ(StockAnalysisMeasure24(imported), -kMarker);
  EXPECT_EQ(StockAnalysisMeasure27(imported), -kMarker);
  EXPECT_EQ(StockExpectedDemand(imported), 0);
  // The exports set the marker to 0: the same measures give 0.
  StockMeasureSettings().StockMeasureMarker = 0;
  EXPECT_EQ(StockAnalysisMeasure24(imported), 0);
}

TEST_F(StockMeasuresTest, TheOrderProposal) {
  TStockItem i{};
  i.TRIDA = 'B';
  i.SUMVYDEJ = 60.0;
  i.CELKEMDNU = 30;
  i.DOKVYDEJ = 4;  // XPRUMVYDJ 2
  i.DELKACYKLU = 30;
  i.MINIMUM = 10.0;
  i.AKTUMNOZS = 50.0;
  i.KUSUNABALI = 12.0;
  i.AKTUCENA = 3.0;
  // Before the analysis settings are loaded class B keeps 10 % in reserve.
  EXPECT_DOUBLE_EQ(StockSafetyStock(i), 6.0);
  StockMeasureSettings().ProcentoPojistneZasobyB = 15;
  EXPECT_DOUBLE_EQ(StockExpectedDemand(i), 60.0);
  EXPECT_DOUBLE_EQ(StockSafetyStock(i), 9.0);
  EXPECT_DOUBLE_EQ(StockQuantityToOrder(i), 29.0);
  EXPECT_DOUBLE_EQ(StockPackagesToOrder(i), 3.0);  // 2.42 raised
  EXPECT_DOUBLE_EQ(StockQuantityToOrderInPackages(i), 36.0);
  EXPECT_DOUBLE_EQ(StockPackagesToOrderValue(i), 3.0 * 36.0);
  EXPECT_DOUBLE_EQ(StockOrderCoverDays(i), 14.5);
  i.TRIDA = 'D';
  EXPECT_EQ(StockSafetyStock(i), 0);
  EXPECT_EQ(StockExpectedDemand(i), 0);

  // Packages: cut to units, raised when the first decimal is not 0.
  struct TCase {
    double toOrder, want;
  };
  TStockItem p{};
  p.KUSUNABALI = 1.0;
  for (const TCase& c : {TCase{24.05, 24}, TCase{24.1, 25}, TCase{24.0, 24}}) {
    p.MINIMUM = c.toOrder;
    EXPECT_DOUBLE_EQ(StockPackagesToOrder(p), c.want) << c.toOrder;
  }
  // The quantity to order of 0.0009 or less is 0.
  p.MINIMUM = 0.0009;
  EXPECT_EQ(StockQuantityToOrder(p), 0);
  p.MINIMUM = 0.001;
  EXPECT_NEAR(StockQuantityToOrder(p), 0.001, 1e-9);  // 0.001 as a stored real
  p.KUSUNABALI = 0.0;
  EXPECT_EQ(StockPackagesToOrder(p), 0);
}

TEST_F(StockMeasuresTest, DatesMarginAndUnits) {
  TStockItem i{};
  i.DATUMOD = common::DMYToDate(1, 1, 2024);
  i.CELKEMDNU = 31;
  EXPECT_EQ(StockAnalysisEndDate(i), common::DMYToDate(1, 2, 2024));
  i.CELKEMDNU = 0;
  EXPECT_EQ(StockAnalysisEndDate(i), 0);
  common::AmountSettings.insTypMarze = 1;
  i.SUMPRODEH = 100.0;
  EXPECT_EQ(StockAnalysisMeasure15(i), 0);
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure16(i), 100.0);
  i.SUMNAKUPH = 80.0;
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure15(i), 25.0);
  common::AmountSettings.insTypMarze = 2;
  EXPECT_DOUBLE_EQ(StockAnalysisMeasure15(i), 20.0);
  i.SUMNAKUPH = -1.0;
  EXPECT_EQ(StockAnalysisMeasure15(i), 0);
  EXPECT_EQ(StockAnalysisMeasure16(i), 0);

  TStockItem u{};
  u.AKTUMNOZS = 10.0;
  u.VMJKOEF = 4.0;
  EXPECT_DOUBLE_EQ(StockQuantityInSecondaryUnits(u), 2.5);
  u.VMJNASOHMJ = 1;
  EXPECT_DOUBLE_EQ(StockQuantityInSecondaryUnits(u), 40.0);
  u.VMJKOEF = 0.0;
  EXPECT_EQ(StockQuantityInSecondaryUnits(u), 0);
  EXPECT_EQ(StockQuantityInPackages(u), 0);
}

TEST_F(StockMeasuresTest, ACopiedItemLosesItsMovementStateAndKeepsItsIdentity) {
  TStockItem i{};
  i.NAZEVPOL = "Vrut";
  i.UPRJEDCENA = 12.0;
  i.TRIDA = 'A';
  i.AKTUMNOZS = 5.0;
  i.POCETDOKL = 7;
  i.DELKACYKLU = 9;
  i.W_SHOPXPOL = 1;
  i.W_ZOBRAPOL = 44;
  i.SUMNAKUPH = 3.0;
  ClearStockAnalysis(i);
  EXPECT_EQ(double(i.AKTUMNOZS), 0);
  EXPECT_EQ(int32_t(i.POCETDOKL), 0);
  EXPECT_EQ(int(i.DELKACYKLU), 0);
  EXPECT_EQ(i.W_SHOPXPOL, 0);
  EXPECT_EQ(int32_t(i.W_ZOBRAPOL), 0);
  EXPECT_EQ(double(i.SUMNAKUPH), 0);
  EXPECT_EQ(i.NAZEVPOL.view(), "Vrut");
  EXPECT_EQ(double(i.UPRJEDCENA), 12.0);
  EXPECT_EQ(i.TRIDA, 'A');
}

}  // namespace
}  // namespace orb::stock::test
