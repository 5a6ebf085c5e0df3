// The depreciation of asset cards: the rounding of stored months, the yearly
// amounts of every method, the months a year of runs stores by interval and
// planned mode (the day-proportional rows against the decimal oracle in
// fixtures/depreciation_oracle.py, whose table depreciation_expected.txt is
// read here), disposals, interruptions, the residual-price cap, and the run
// over the card table.
#include "assets/core/depreciation.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets_core_fixture.h"
#include "base/progress.h"
#include "base/source_tree.h"
#include "common/dates.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::assets::test {
namespace {

using Months = std::vector<double>;

// The rows of the decimal oracle: name -> twelve months.
std::map<std::string, Months> OracleTable() {
  std::map<std::string, Months> rows;
  std::ifstream in(std::string(orb::test_folders::SourceDir()) +
                   "/tests/assets/core/fixtures/depreciation_expected.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    Months m(12);
    for (double& v : m) fields >> v;
    rows[name] = m;
  }
  return rows;
}

double Sum(const Months& m) { return std::accumulate(m.begin(), m.end(), 0.0); }

class DepreciationTest : public AssetTablesTest {
 protected:
  void SetUp() override {
    AssetTablesTest::SetUp();
    shell::Naming().UcetniObdobi = "01-25";
    AssetPeriodSettings() = NewAssetPeriodSettings();  // monthly, planned, 50 %
    OpenAssetList(TAssetListId::TaxGroups);
    OpenAssetList(TAssetListId::Plans);
    // Straight-line 20 / 40 / 33.3, accelerated coefficients 3 / 4 / 4.
    AddGroup("001 ", {20, 40, 33.3, 3, 4, 4});
    AddGroup("101 ", {20, 40, 33.3, 3, 4, 4});
    TAccountingDepreciationPlan plan{};
    plan.Number = "7";
    plan.Name = "Sedm let";
    plan.Years[0] = 25.0;
    plan.Further = 10.0;
    NormalizeAccountingPlan(plan);
    ASSERT_TRUE(
        recfile::AddRecordWithKeys(AssetList(TAssetListId::Plans).File, reinterpret_cast<const uint8_t*>(&plan)));
    MessageLineHook.Set([this](std::string_view t) { messageLine = std::string(t); });
  }
  void TearDown() override {
    progress::Hooks().Show.Reset();
    AssetTablesTest::TearDown();
  }
  static void AddGroup(std::string_view number, std::vector<double> rates) {
    TTaxDepreciationGroup g{};
    g.Version = kTaxGroupVersion;
    g.Number = number;
    g.Name = "Skupina";
    for (size_t i = 0; i < 6; ++i) g.Rates[i] = rates[i];
    NormalizeTaxDepreciationGroup(g);
    ASSERT_TRUE(
        recfile::AddRecordWithKeys(AssetList(TAssetListId::TaxGroups).File, reinterpret_cast<const uint8_t*>(&g)));
  }
  // A card of group "001 " put into use and acquired on 1 January 2025:
  // straight-line tax on 100000, accounting by the tax method, 100 % use.
  static TAssetCard Card() {
    TAssetCard c;
    ClearAssetCard(c, false);
    c.MAINVCIS = "       1";
    c.MAOS = "1 ";
    c.MAREOD = "00";
    c.MATYPDANO = tmStraightLine;
    c.MATYPUCTO = amCopyOfTax;
    c.MACELKDCEN = 100000.0;
    c.MACELKUCEN = 100000.0;
    c.MADZARAZEN = common::DMYToDate(1, 1, 2025);
    c.MADNAKUPU = common::DMYToDate(1, 1, 2025);
    c.MAOBDOBIOD = 202501;
    c.MAOBDOBIDO = kOpenEndPeriod;
    return c;
  }
  static void SetPeriod(int month, int year) {
    char p[8];
    std::snprintf(p, sizeof p, "%02d-%02d", month, year % 100);
    shell::Naming().UcetniObdobi = p;
  }
  // The runs of months from..to of the year, one per month.
  static void RunMonths(TAssetCard& c, int year, int from, int to) {
    for (int m = from; m <= to; ++m) {
      SetPeriod(m, year);
      CardDepreciation(DepreciationRunDate(), c);
    }
  }
  static Months TaxMonths(const TAssetCard& c) {
    Months m;
    for (int i = 0; i < 12; ++i) m.push_back(c.MADOOPR[i].ToDouble());
    return m;
  }
  static Months AccountingMonths(const TAssetCard& c) {
    Months m;
    for (int i = 0; i < 12; ++i) m.push_back(c.MAUOOPR[i].ToDouble());
    return m;
  }
  std::string messageLine;
};

TEST_F(DepreciationTest, RoundingGoesHalfUpToHundredthsThenUpToWholeCrowns) {
  const struct {
    double in, out;
  } cases[] = {{100.004, 100}, {100.006, 101}, {-100.4, -100}, {1666.64, 1667}, {1666.666, 1667}, {1698.63, 1699},
               {100, 100},     {-100, -100},   {0.004, 0},     {-0.6, 0},       {2499.995, 2500}, {1533.876, 1534}};
  for (const auto& c : cases) {
    double x = c.in;
    RoundDepreciation(x);
    EXPECT_EQ(x, c.out) << c.in;
  }
}

TEST_F(DepreciationTest, YearlyAmountsOfEveryMethod) {
  SetPeriod(5, 2025);
  const struct {
    const char* what;
    std::function<void(TAssetCard&)> set;
    double tax, accounting;
  } cases[] = {
      {"straight-line, first year", [](TAssetCard&) {}, 20000, 20000},
      {"straight-line, second year, half the use",
       [](TAssetCard& c) {
         c.MAROKYDANO = 1;
         c.MAPROCVYU = 50.0;
       },
       20000, 20000},
      {"straight-line, improved price", [](TAssetCard& c) { c.MADZVYSENI = common::DMYToDate(1, 3, 2024); }, 33300,
       33300},
      {"accelerated, first year, increase 10 %",
       [](TAssetCard& c) {
         c.MATYPDANO = tmAccelerated;
         c.MAREOD = "10";
         c.MACELKDCEN = 90000.0;
       },
       33000, 33000},
      {"accelerated, third year, residual 50000",
       [](TAssetCard& c) {
         c.MATYPDANO = tmAccelerated;
         c.MAROKYDANO = 2;
         c.MADOKPR = 50000.0;
       },
       50000, 50000},
      {"accelerated, improved this year: 2 x residual / coefficient",
       [](TAssetCard& c) {
         c.MATYPDANO = tmAccelerated;
         c.MAROKYDANO = 1;
         c.MADOKPR = 20000.0;
         c.MADZVYSENI = common::DMYToDate(1, 2, 2025);
       },
       40000, 40000},
      {"special, 36 months",
       [](TAssetCard& c) {
         c.MATYPDANO = tmSpecial;
         c.MAPOCETODP = 36;
         c.MACELKDCEN = 36000.0;
         c.MACELKUCEN = 36000.0;
       },
       12000, 12000},
      {"special, a negative month count writes nothing off",
       [](TAssetCard& c) {
         c.MATYPDANO = tmSpecial;
         c.MAPOCETODP = -36;
       },
       0, 0},
      {"accounting even: the price by the coefficient, the use not applied",
       [](TAssetCard& c) {
         c.MATYPUCTO = amEven;
         c.MACELKUCEN = 90000.0;
         c.MAPROCVYU = 50.0;
       },
       10000, 30000},
      {"accounting by plan 7, year 1 = 25 %",
       [](TAssetCard& c) {
         c.MATYPUCTO = amByPlan;
         c.MAHARMON = "7";
         c.MACELKUCEN = 80000.0;
       },
       20000, 20000},
      {"accounting by the tax method on the accounting price and years",
       [](TAssetCard& c) {
         c.MATYPUCTO = amByTaxMethod;
         c.MACELKUCEN = 50000.0;
         c.MAROKYUCTO = 1;
       },
       20000, 20000},
      {"a missing group gives no depreciation", [](TAssetCard& c) { c.MAOS = "9 "; }, 0, 0},
      {"no method", [](TAssetCard& c) { c.MATYPDANO = tmNone; }, 0, 0},
  };
  for (const auto& k : cases) {
    TAssetCard c = Card();
    k.set(c);
    EXPECT_NEAR(YearlyDepreciationByGroup(c, TPriceKind::Tax), k.tax, 1e-6) << k.what;
    EXPECT_NEAR(YearlyAccountingDepreciation(c), k.accounting, 1e-6) << k.what;
  }
}

// A year of runs, January to December; every row's months sum to the yearly
// amount. The rows named like the oracle's are checked against its table.
TEST_F(DepreciationTest, AYearOfRunsStoresTheMonthsOfTheIntervalAndMode) {
  const std::map<std::string, Months> oracle = OracleTable();
  ASSERT_EQ(oracle.size(), 6u) << "the table of fixtures/depreciation_oracle.py is missing";
  const struct {
    const char* name;
    int year;
    uint8_t interval, planned;
    std::function<void(TAssetCard&)> set;
    char scheme;
    Months expected;  // empty: the oracle's row
    double yearly;
  } rows[] = {
      {"tax_planned_monthly", 2025, diMonthly, ynYes, [](TAssetCard&) {}, 'D', {}, 20000},
      {"tax_planned_quarterly", 2025, diQuarterly, ynYes, [](TAssetCard&) {}, 'D', {}, 20000},
      {"tax_days_2025", 2025, diMonthly, ynNo, [](TAssetCard&) {}, 'D', {}, 20000},
      {"tax_days_2024",
       2024,
       diMonthly,
       ynNo,
       [](TAssetCard& c) {
         c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(1, 1, 2024);
         c.MAOBDOBIOD = 202401;
       },
       'D',
       {},
       20000},
      {"accounting_days_from_15_03_2025",
       2025,
       diMonthly,
       ynNo,
       [](TAssetCard& c) {
         c.MATYPUCTO = amEven;
         c.MACELKUCEN = 90000.0;
         c.MADNAKUPU = common::DMYToDate(15, 3, 2025);
         c.MAOBDOBIOD = 202503;
       },
       'U',
       {},
       24000},
      {"accounting_planned_from_15_03_2025",
       2025,
       diMonthly,
       ynYes,
       [](TAssetCard& c) {
         c.MATYPUCTO = amEven;
         c.MACELKUCEN = 90000.0;
         c.MADNAKUPU = common::DMYToDate(15, 3, 2025);
         c.MAOBDOBIOD = 202503;
       },
       'U',
       {},
       24000},
      {"straight-line, half-yearly, planned",
       2025,
       diHalfYearly,
       ynYes,
       [](TAssetCard&) {},
       'D',
       {0, 0, 0, 0, 0, 17143, 0, 0, 0, 0, 0, 2857},
       20000},
      {"straight-line, yearly",
       2025,
       diYearly,
       ynYes,
       [](TAssetCard&) {},
       'D',
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20000},
       20000},
      {"accelerated first year, planned", 2025, diMonthly, ynYes,
       [](TAssetCard& c) {
         c.MATYPDANO = tmAccelerated;
         c.MAREOD = "10";
         c.MACELKDCEN = 90000.0;
       },
       'D', Months(12, 2750), 33000},
      {"special, monthly, unrounded", 2025, diMonthly, ynYes,
       [](TAssetCard& c) {
         c.MATYPDANO = tmSpecial;
         c.MAPOCETODP = 36;
         c.MACELKDCEN = 36000.0;
       },
       'D', Months(12, 1000), 12000},
      {"special, quarterly",
       2025,
       diQuarterly,
       ynNo,
       [](TAssetCard& c) {
         c.MATYPDANO = tmSpecial;
         c.MAPOCETODP = 36;
         c.MACELKDCEN = 36000.0;
       },
       'D',
       {0, 0, 3000, 0, 0, 3000, 0, 0, 3000, 0, 0, 3000},
       12000},
      {"special, 7 months of 10000: unrounded, then capped at the price",
       2025,
       diMonthly,
       ynYes,
       [](TAssetCard& c) {
         c.MATYPDANO = tmSpecial;
         c.MAPOCETODP = 7;
         c.MACELKDCEN = 10000.0;
       },
       'D',
       {1e4 / 7, 1e4 / 7, 1e4 / 7, 1e4 / 7, 1e4 / 7, 1e4 / 7, 1e4 / 7, 0, 0, 0, 0, 0},
       10000},
  };
  for (const auto& r : rows) {
    AssetPeriodSettings().DepreciationInterval = r.interval;
    AssetPeriodSettings().PlannedDepreciationMode = r.planned;
    TAssetCard c = Card();
    r.set(c);
    RunMonths(c, r.year, 1, 12);
    const Months got = r.scheme == 'D' ? TaxMonths(c) : AccountingMonths(c);
    const Months& want = r.expected.empty() ? oracle.at(r.name) : r.expected;
    for (int m = 0; m < 12; ++m) EXPECT_NEAR(got[m], want[m], 1e-6) << r.name << " month " << m + 1;
    EXPECT_NEAR(Sum(got), r.yearly, 1e-6) << r.name;
    EXPECT_EQ(int32_t(c.MADODPISU), common::DMYToDate(31, 12, int16_t(r.year))) << r.name;
    EXPECT_EQ(int32_t(c.MADUCTOVAN), int32_t(c.MADODPISU)) << r.name;
  }
  // The golden values of the straight-line rows.
  EXPECT_EQ(oracle.at("tax_planned_monthly")[1], 1667);
  EXPECT_EQ(oracle.at("tax_planned_monthly")[8], 1666);
  EXPECT_EQ(oracle.at("tax_days_2025")[0], 1699);
  EXPECT_EQ(oracle.at("tax_days_2025")[1], 1534);
  EXPECT_EQ(oracle.at("tax_days_2025")[11], 1698);
  EXPECT_EQ(oracle.at("tax_days_2024")[0], 1694);
  EXPECT_EQ(oracle.at("tax_days_2024")[1], 1585);
  EXPECT_EQ(oracle.at("accounting_days_from_15_03_2025")[2], 1398);
  EXPECT_EQ(oracle.at("accounting_days_from_15_03_2025")[3], 2466);
  EXPECT_EQ(oracle.at("accounting_planned_from_15_03_2025")[11], 1500);
  EXPECT_EQ(oracle.at("accounting_days_from_15_03_2025")[11], 2547);
  EXPECT_EQ(oracle.at("tax_planned_quarterly"), (Months{0, 0, 6000, 0, 0, 6000, 0, 0, 6000, 0, 0, 2000}));
}

TEST_F(DepreciationTest, PlannedMonthlyAmountsAreKeptOnTheCard) {
  TAssetCard c = Card();
  c.MATYPUCTO = amEven;
  c.MACELKUCEN = 90000.0;
  RunMonths(c, 2025, 1, 2);
  EXPECT_NEAR(c.MAPDODPIS.ToDouble(), (20000 - 1667) / 11.0, 1e-6);
  EXPECT_NEAR(c.MAPUODPIS.ToDouble(), 2500, 1e-6);
  EXPECT_NEAR(MonthlyTaxDepreciation(c), 20000 / 12.0, 1e-9);
  SetPeriod(3, 2025);
  EXPECT_NEAR(RemainingMonthlyTaxDepreciation(c), (20000 - 2 * 1667) / 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(TaxResidualPrice(c, 2), 100000 - 2 * 1667);
  EXPECT_DOUBLE_EQ(AccountingResidualPrice(c, 12), 90000 - 2 * 2500);
}

TEST_F(DepreciationTest, ADisposalIsComputedOnceAndClosesTheCard) {
  // Second year, yearly 40000, planned; disposed of in May at 50 %.
  TAssetCard c = Card();
  c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(10, 6, 2024);
  c.MAOBDOBIOD = 202406;
  c.MAROKYDANO = 1;
  c.MATYPUCTO = amCopyOfTax;
  RunMonths(c, 2025, 1, 4);
  EXPECT_EQ(TaxMonths(c), (Months{3334, 3334, 3334, 3334, 0, 0, 0, 0, 0, 0, 0, 0}));
  c.MADVYRAZEN = common::DMYToDate(20, 5, 2025);
  RunMonths(c, 2025, 5, 5);
  EXPECT_EQ(c.MADOOPR[4].ToDouble(), 20000 - 4 * 3334);
  EXPECT_EQ(c.MAUOOPR[4].ToDouble(), 20000 - 4 * 3334);  // a copy of the tax month
  EXPECT_EQ(int(c.MAZRUSEN), 1);
  EXPECT_EQ(int32_t(c.MAOBDOBIDO), 202505);
  EXPECT_EQ(int32_t(c.MADODPISU), int32_t(c.MADVYRAZEN));
  const TAssetCard closed = c;
  RunMonths(c, 2025, 6, 12);
  EXPECT_EQ(std::memcmp(&c, &closed, sizeof c), 0);

  // The accounting side of a disposal by its own method: the days of the
  // year to the disposal date (acquired in an earlier year), less the
  // months before: 30000 x 140 / 365 - 4 x 2500.
  TAssetCard e = Card();
  e.MATYPUCTO = amEven;
  e.MACELKUCEN = 90000.0;
  e.MADZARAZEN = e.MADNAKUPU = common::DMYToDate(15, 3, 2024);
  e.MAOBDOBIOD = 202403;
  RunMonths(e, 2025, 1, 4);
  e.MADVYRAZEN = common::DMYToDate(20, 5, 2025);
  RunMonths(e, 2025, 5, 5);
  EXPECT_EQ(e.MAUOOPR[4].ToDouble(), 1507);

  // Put into use and disposed of in the same year: on 1 January it counts
  // as a year before, on 2 January the year's depreciation is reversed.
  const struct {
    int day;
    double may;
  } cases[] = {{1, 20000 * 0.5 - 4 * 1667}, {2, -4 * 1667}};
  for (const auto& k : cases) {
    TAssetCard d = Card();
    d.MADZARAZEN = common::DMYToDate(int16_t(k.day), 1, 2025);
    RunMonths(d, 2025, 1, 4);
    d.MADVYRAZEN = common::DMYToDate(31, 5, 2025);
    RunMonths(d, 2025, 5, 5);
    EXPECT_EQ(d.MADOOPR[4].ToDouble(), k.may) << "put into use on " << k.day << " January";
  }
}

TEST_F(DepreciationTest, InterruptionsReversalsAndTheResidualCap) {
  // Tax interrupted in May: May reverses January to April, later months 0.
  TAssetCard c = Card();
  c.MATYPUCTO = amEven;
  c.MACELKUCEN = 90000.0;
  RunMonths(c, 2025, 1, 4);
  c.MADANOPRER = 1;
  RunMonths(c, 2025, 5, 12);
  EXPECT_EQ(TaxMonths(c), (Months{1667, 1667, 1667, 1667, -4 * 1667, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Sum(TaxMonths(c)), 0);
  EXPECT_EQ(Sum(AccountingMonths(c)), 30000);  // the accounting scheme goes on

  // Tax depreciation stopped (and not interrupted): the tax months stay.
  TAssetCard s = Card();
  RunMonths(s, 2025, 1, 2);
  s.MADANOZAST = 1;
  s.MADOOPR[2] = 123.0;
  RunMonths(s, 2025, 3, 3);
  EXPECT_EQ(s.MADOOPR[2].ToDouble(), 123);

  // A month never takes more than the residual price.
  TAssetCard r = Card();
  r.MADOKPR = 98500.0;
  RunMonths(r, 2025, 1, 2);
  EXPECT_EQ(TaxMonths(r)[0], 1500);
  EXPECT_EQ(TaxMonths(r)[1], 0);

  // A run in an earlier month after a period change back clears the later months.
  TAssetCard b = Card();
  RunMonths(b, 2025, 1, 6);
  RunMonths(b, 2025, 3, 3);
  EXPECT_EQ(TaxMonths(b), (Months{1667, 1667, 1667, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DepreciationTest, IntervalMonthsStartAndLiquidation) {
  // Quarterly in February nothing is computed, but a card whose tax follows
  // the accounting depreciation takes its accounting month.
  AssetPeriodSettings().DepreciationInterval = diQuarterly;
  TAssetCard c = Card();
  c.MATYPDANO = tmByAccounting;
  c.MATYPUCTO = amEven;
  c.MAUOOPR[1] = 500.0;
  RunMonths(c, 2025, 2, 2);
  EXPECT_EQ(c.MAUOOPR[1].ToDouble(), 500);
  EXPECT_EQ(c.MADOOPR[1].ToDouble(), 500);

  // A card whose first period lies after the run's is left alone.
  AssetPeriodSettings().DepreciationInterval = diMonthly;
  TAssetCard later = Card();
  later.MAOBDOBIOD = 202503;
  const TAssetCard image = later;
  RunMonths(later, 2025, 2, 2);
  EXPECT_EQ(std::memcmp(&later, &image, sizeof later), 0);

  // An acquisition after the run date gives no accounting share.
  TAssetCard future = Card();
  future.MATYPUCTO = amEven;
  future.MADNAKUPU = common::DMYToDate(20, 2, 2025);
  AssetPeriodSettings().PlannedDepreciationMode = ynNo;
  RunMonths(future, 2025, 1, 1);
  EXPECT_EQ(future.MAUOOPR[0].ToDouble(), 0);
  AssetPeriodSettings().PlannedDepreciationMode = ynYes;

  // Not in liquidation with a liquidation date in March: April holds nothing.
  AssetPeriodSettings().InLiquidation = ynNo;
  AssetPeriodSettings().LiquidationDate = common::DMYToDate(31, 3, 2025);
  TAssetCard l = Card();
  RunMonths(l, 2025, 1, 2);
  l.MADOOPR[3] = 77.0;
  RunMonths(l, 2025, 4, 4);
  EXPECT_EQ(l.MADOOPR[3].ToDouble(), 0);
  // The month of the liquidation date is depreciated as a disposal (50 % of 20000).
  RunMonths(l, 2025, 3, 3);
  EXPECT_EQ(l.MADOOPR[2].ToDouble(), 10000 - 2 * 1667);
}

TEST_F(DepreciationTest, YearCountersAndTexts) {
  SetPeriod(5, 2025);
  TAssetCard c = Card();
  const struct {
    int32_t used, acquired, improved;
    uint8_t tax, accounting;
  } cases[] = {
      {common::DMYToDate(1, 6, 2023), common::DMYToDate(1, 5, 2022), 0, 2, 3},
      {common::DMYToDate(1, 6, 1999), common::DMYToDate(1, 6, 1999), 0, 26, 26},
      {common::DMYToDate(1, 6, 2023), common::DMYToDate(1, 6, 2023), common::DMYToDate(1, 6, 2024), 1, 1},
      {common::DMYToDate(1, 6, 2027), common::DMYToDate(1, 6, 2027), 0, 0, 0},
      {common::DMYToDate(1, 6, 1950), common::DMYToDate(1, 6, 1950), 0, 75, 75},
  };
  for (const auto& k : cases) {
    c.MADZARAZEN = k.used;
    c.MADNAKUPU = k.acquired;
    c.MADZVYSENI = k.improved;
    EXPECT_EQ(TaxDepreciationYears(c), k.tax);
    EXPECT_EQ(AccountingDepreciationYears(c), k.accounting);
  }
  EXPECT_EQ(TaxMethodName(1), std::string("Lineární"_kam) + std::string(22, ' '));
  EXPECT_EQ(AccountingMethodName(3), std::string("Podle odpisového plánu"_kam) + std::string(8, ' '));
  EXPECT_EQ(TaxMethodName(5), "???" + std::string(27, ' '));
  EXPECT_EQ(AssetKindName(3).size(), 40u);
  EXPECT_EQ(AssetKindName(4), "");
  EXPECT_EQ(DepreciationIncreaseName(2).substr(0, 3), "15.");
  EXPECT_EQ(DepreciationIncreaseName(4), "");
}

// The run over the card table: key 1 order, only changed cards rewritten, a
// rewrite the record layer refuses reported while the run goes on; nothing
// in a closing period.
TEST_F(DepreciationTest, TheRunRewritesChangedCardsAndGoesOnAfterARecordError) {
  SetPeriod(1, 2025);
  const std::string name = AssetStateFileName();
  recfile::PRecordFile f = nullptr;
  SetUpAssetCardFile(f, name);
  ASSERT_TRUE(recfile::OpenRecordFile(f));
  for (const char* number : {"       3", "       1", "       2"}) {
    TAssetCard c = Card();
    c.MAINVCIS = number;
    if (std::string(number) == "       2") c.MAZRUSEN = 1, c.MADVYRAZEN = common::DMYToDate(1, 12, 2024);
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&c)));
  }
  // Card 3 changes under the run (as another station would change it)
  // between its read and its rewrite.
  std::vector<uint32_t> steps;
  progress::Hooks().Show.Set([&](uint32_t done, uint32_t total) {
    steps.push_back(done * 10 + total);
    if (done != 3) return;
    TAssetCard c{};
    c.MAINVCIS = "       3";
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(f, reinterpret_cast<uint8_t*>(&c), n));
    c.MANAZEV = "Jinde";
    ASSERT_TRUE(recfile::WriteRecordAt(f, reinterpret_cast<const uint8_t*>(&c), n));
  });
  const TDepreciationRunResult r = DepreciationRun(f);
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(r.cards, 3u);
  EXPECT_EQ(r.rewritten, 1u);  // card 1; card 2 is closed, card 3 was changed meanwhile
  EXPECT_EQ(r.failed, 1u);
  EXPECT_EQ(steps, (std::vector<uint32_t>{13, 23, 33}));
  auto read = [&](const char* number) {
    TAssetCard c{};
    c.MAINVCIS = number;
    EXPECT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&c)));
    return c;
  };
  EXPECT_EQ(read("       1").MADOOPR[0].ToDouble(), 1667);
  EXPECT_EQ(read("       2").MADOOPR[0].ToDouble(), 0);
  EXPECT_EQ(read("       3").MADOOPR[0].ToDouble(), 0);
  EXPECT_EQ(read("       3").MANAZEV.str(), "Jinde");

  // In the closing period 13 the run computes nothing and says so.
  progress::Hooks().Show.Reset();
  shell::Naming().UcetniObdobi = "13-25";
  EXPECT_EQ(DepreciationRunDate(), 0);
  const TDepreciationRunResult closing = DepreciationRun(f);
  EXPECT_FALSE(closing.ran);
  EXPECT_EQ(closing.cards, 0u);
  EXPECT_NE(messageLine.find("13 a 14"), std::string::npos) << messageLine;
  recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);
}

}  // namespace
}  // namespace orb::assets::test
