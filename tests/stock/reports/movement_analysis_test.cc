// The movement analysis over a unit's stock files: the time-weighted
// average quantity of a pass, the classes by cumulative share, the check of
// the class limits, the settings file with its legacy limits, and a run that
// classifies items without movement and without issues.
#include "stock/reports/movement_analysis.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/progress.h"
#include "base/tool_run.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/periods.h"
#include "platform/file.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "stock/core/stock_list.h"
#include "stock/core/stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class MovementAnalysisTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    common::SetWorkingDate(Day(31));
    progress::Interrupted() = false;
    std::filesystem::create_directories(platform::NativeFileName(shell::GetListFolder()));
    recfile::ViewReportHook.Set([this](std::string_view name) {
      protocol = KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(name)));
    });
  }
  void TearDown() override {
    recfile::ViewReportHook.Reset();
    progress::Interrupted() = false;
    TStockFilesTest::TearDown();
  }
  // Day d of March 2024.
  static int32_t Day(int d) { return common::DMYToDate(int16_t(d), 3, 2024); }
  // A card with its opening state.
  void AddItem(std::string_view number, double quantity, double value) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = number;
    r.NAZEVPOL = number;
    r.POCMNOZS = r.AKTUMNOZS = quantity;
    r.POCHODNOTA = r.AKTUHODNOT = value;
    if (quantity != 0) r.POCCENA = r.AKTUCENA = value / quantity;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  void Store(int document, std::string_view item, uint8_t type, double quantity, double value, int32_t day) {
    TStockMovementLine l = Line(document, type, quantity, value);
    l.SKLPOL = NormalizeStockItemNumber(item);
    l.DATPOHYB = day;
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, q)) << document;
  }
  static TStockAnalysisSettings TenDays() {
    TStockAnalysisSettings s;
    s.From = Day(1);
    s.To = Day(10);
    NormalizeStockAnalysisSettings(s);
    return s;
  }
  TStockAnalysisPassResult Pass(std::string_view number, const TStockAnalysisSettings& s) {
    TStockItem item = Card(number);
    TStockAnalysisPassResult r;
    int16_t falling = 0;
    std::vector<std::string> errors;
    EXPECT_TRUE(StockMovementAnalysisPass(r, s, item, Lines(), item.POCETDOKL, falling, "2024", errors));
    return r;
  }
  static int32_t Date(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }
  // A line of item "R" on a date, with its selling price.
  static void StoreSale(int document, uint8_t type, double quantity, double value, int32_t date, double sale) {
    TStockMovementLine l = Line(document, type, quantity, value);
    l.SKLPOL = NormalizeStockItemNumber("R");
    l.DATPOHYB = date;
    l.REALIZCENA = sale;
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, q)) << document;
  }
  // The stock files of 2023 beside this year's, filled by fill.
  void In2023(const std::function<void()>& fill) {
    CloseFiles();
    {
      const shell::TPeriodScope year("03-23");
      OpenFiles();
      fill();
      CloseFiles();
    }
    OpenFiles();
  }
  // From 1 December 2023 to 10 January 2024.
  static TStockAnalysisSettings OverTwoYears() {
    TStockAnalysisSettings s;
    s.From = Date(1, 12, 2023);
    s.To = Date(10, 1, 2024);
    NormalizeStockAnalysisSettings(s);
    return s;
  }
  std::string protocol;
};

TEST_F(MovementAnalysisTest, TheAverageQuantityWeighsEachMovementByTheDaysItCounts) {
  // A receipt counts from its own day, an issue from the day after.
  AddItem("R", 0, 0);
  Store(1, "R", 1, 10, 100, Day(1));
  AddItem("I", 20, 200);
  Store(2, "I", 2, 10, 0, Day(1));
  // A receipt on the last day counts for one day; a line after the period
  // and a kind outside both filters count for nothing.
  AddItem("L", 0, 0);
  Store(3, "L", 1, 10, 100, Day(10));
  Store(4, "L", 1, 5, 50, Day(20));
  AddItem("U", 0, 0);
  TStockMovementLine other = Line(5, 1, 10, 100);
  other.SKLPOL = NormalizeStockItemNumber("U");
  other.CISDRPOH = "99";
  other.DATPOHYB = Day(1);
  double q = 0;
  ASSERT_TRUE(StoreMovementLine(other, false, q));
  const TStockAnalysisSettings s = TenDays();
  const struct {
    const char* item;
    double average, receipts, issues;
    int receiptCount, issueCount;
  } cases[] = {{"R", 10, 10, 0, 1, 0}, {"I", 11, 0, 10, 0, 1}, {"L", 1, 10, 0, 1, 0}, {"U", 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    const TStockAnalysisPassResult r = Pass(c.item, s);
    EXPECT_NEAR(r.AverageQuantity, c.average, 1e-9) << c.item;
    EXPECT_NEAR(r.ReceiptQuantity, c.receipts, 1e-9) << c.item;
    EXPECT_NEAR(r.IssueQuantity, c.issues, 1e-9) << c.item;
    EXPECT_EQ(r.ReceiptCount, c.receiptCount) << c.item;
    EXPECT_EQ(r.IssueCount, c.issueCount) << c.item;
  }
}

TEST_F(MovementAnalysisTest, AMissingHistoryLineStopsThePassWithTheProtocolLine) {
  AddItem("R", 0, 0);
  Store(1, "R", 1, 10, 100, Day(1));
  TStockItem item = Card("R");
  TStockAnalysisPassResult r;
  int16_t falling = 0;
  std::vector<std::string> errors;
  EXPECT_FALSE(StockMovementAnalysisPass(r, TenDays(), item, Lines(), 2, falling, "2024", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(KamenickyToUtf8(errors[0]), "14] - chybí věta pohybu číslo : {2}, rok 2024");
}

TEST_F(MovementAnalysisTest, ClassesFollowTheCumulativeShare) {
  const double limits[3] = {70, 20, 10};
  auto classes = [&](std::vector<double> shares) {
    std::string out;
    double cumulative = 0;
    for (double share : shares) {
      TStockItem i{};
      i.PODILPROD = share;
      i.DOKVYDEJ = 1;
      out += StockAnalysisClass(i, cumulative, limits);
    }
    return out;
  };
  EXPECT_EQ(classes({50, 30, 20}), "ABC");
  // The item that crosses the A limit is already a B item.
  EXPECT_EQ(classes({75, 25}), "BC");
  TStockItem none{}, receipts{};
  receipts.DOKPRIJEM = 2;
  double cumulative = 0;
  EXPECT_EQ(StockAnalysisClass(none, cumulative, limits), 'X');
  EXPECT_EQ(StockAnalysisClass(receipts, cumulative, limits), 'L');
  TStockItem issued{};
  issued.DOKVYDEJ = 1;
  issued.PODILPROD = -5.0;
  EXPECT_EQ(StockAnalysisClass(issued, cumulative, limits), 'Z');
}

TEST_F(MovementAnalysisTest, TheClassLimitsMustAddUpToAHundredWithoutAZero) {
  const struct {
    double a, b, c;
    const char* error;
  } cases[] = {{70, 20, 10, ""},
               {60, 30, 5, "Součet údajů podle tříd ABC musí být 100%."},
               {33.3333, 33.3333, 33.3334, ""},
               {0, 90, 10, "Hodnota A-třídy nesmí být nulová"},
               {90, 10, 0, "Hodnota C-třídy nesmí být nulová"}};
  for (const auto& c : cases) {
    TStockAnalysisSettings s;
    s.Limit[0] = c.a;
    s.Limit[1] = c.b;
    s.Limit[2] = c.c;
    EXPECT_EQ(KamenickyToUtf8(CheckStockAnalysisLimits(s)), c.error) << c.a << " " << c.b << " " << c.c;
  }
}

TEST_F(MovementAnalysisTest, TheConditionsPrintoutListsTheFiltersClassesAndSalesSums) {
  TStockAnalysisSettings s = TenDays();
  s.StoreFilter = "1..5";
  s.GroupFilter = "10";
  s.ReceiptName = "Prijmy ";
  s.ReceiptFilter = "1..9";
  s.IssueName = "Vydeje";
  s.IssueFilter = "51..59";
  const double counts[6] = {3, 2, 1, 1, 2, 1}, shares[6] = {30, 20, 10, 10, 20, 10};
  const double values[6] = {100, 50.5, 25, 0, 10, 4.25};
  for (int i = 0; i < 6; ++i) {
    s.Count[i] = counts[i];
    s.CountShare[i] = shares[i];
    s.Value[i] = values[i];
  }
  s.SalesAtPurchasePrices = 800;
  s.SalesAtSellingPrices = 1000.5;
  const auto lines = StockAnalysisConditionsLines(s, "2024");
  std::vector<std::string> texts;
  for (const auto& [text, emphasised] : lines) texts.push_back(KamenickyToUtf8(text) + (emphasised ? " <E>" : ""));
  const auto money = [](double v) { return KamenickyToUtf8(common::FormatAmountForPrint(v)); };
  const std::string thin = KamenickyToUtf8(std::string(47, '\xC4')), thick = KamenickyToUtf8(std::string(47, '\xCD'));
  const std::vector<std::string> expected = {
      "Za období od 01.03.2024 do 10.03.2024, vztaženo ke stavu zásob za rok [2024]. <E>",
      "Sklady       : 1..5",
      "Mater.skupiny: 10",
      "Druhy pobybu : Prijmy - 1..9; Vydeje - 51..59",
      "",
      "Rozdělení do tříd podle podílu na prodeji",
      "T:      PODÍL   POLOŽEK    STAV  HODNOTA ZÁSOBY <E>",
      "A:     70.00%         3  30.00% " + money(100) + " ",
      "B:     20.00%         2  20.00% " + money(50.5) + " ",
      "C:     10.00%         1  10.00% " + money(25) + " ",
      "X: bez pohybu         1  10.00% " + money(0) + " ",
      "L: bez výdeje         2  20.00% " + money(10) + " ",
      "Z: ostatní            1  10.00% " + money(4.25) + " ",
      thin,
      "****** CELKEM        10 100.00% " + money(189.75) + "  <E>",
      thin,
      "--- Prodej v nákupních cenách  :" + money(800),
      "--- Prodej v obchodních cenách :" + money(1000.5),
      "=== Rozdíl ... obchodní marže  :" + money(200.5) + " <E>",
      thick};
  EXPECT_EQ(texts, expected);
}

TEST_F(MovementAnalysisTest, TheSettingsFileGivesDefaultsAndReplacesTheLegacyLimits) {
  {
    std::ofstream out(platform::NativeFileName(StockAnalysisSettingsPath()));
    out << "[Zasoby_AnalyzaPohybuZasob]\r\nATrida=1\r\nBTrida=0.01\r\nCTrida=0.0001\r\nATridaIni=7\r\n"
        << "GSumProdeH=100\r\nFiltrZas_Prijem_DP=0..99\r\nFiltrZas_Sklad=\r\nDatum_Od=20-03-2024\r\n"
        << "Datum_Do=10-03-2024\r\nProcentoPojistneZasobyB=abc\r\n";
  }
  TStockAnalysisSettings s;
  LoadStockAnalysisSettings(s);
  EXPECT_EQ(s.Limit[0], 70);
  EXPECT_EQ(s.Limit[1], 20);
  EXPECT_EQ(s.Limit[2], 10);
  EXPECT_EQ(s.Count[0], 0);
  EXPECT_EQ(s.SalesAtSellingPrices, 0);
  EXPECT_EQ(s.ReceiptFilter, "10,12,17");
  EXPECT_EQ(s.IssueFilter, "50,51,52");
  EXPECT_EQ(s.StoreFilter, "0..99999");
  // The end before the start: a one-day period.
  EXPECT_EQ(s.From, Day(20));
  EXPECT_EQ(s.To, Day(20));
  EXPECT_EQ(s.SafetyPercent[1], 15);
  EXPECT_EQ(s.SafetyPercent[0], 30);
}

TEST_F(MovementAnalysisTest, ARunClassifiesTheItemsAndStoresTheClassTotals) {
  AddItem("N", 5, 50);  // no movement: X
  AddItem("R", 0, 0);   // a receipt only: L
  Store(1, "R", 1, 10, 100, Day(2));
  AddItem("S", 20, 200);  // the only issued item: its share 100 makes it C
  Store(2, "S", 2, 10, 0, Day(3));
  Store(3, "S", 2, 2, 0, Day(1));  // a date before the one of the line before
  TStockAnalysisSettings s = TenDays();
  s.ClassAction = 1;
  s.AssignClasses = true;
  s.ReceiptName = "Prijem";
  std::vector<std::string> errors;
  ASSERT_TRUE(RunStockMovementAnalysis(s, errors));
  EXPECT_TRUE(errors.empty());
  // The stock item list shows the run's period and groups.
  EXPECT_EQ(StockListState().ReceiptGroupName, "Prijem");
  EXPECT_EQ(StockListState().AnalysedFrom, Day(1));
  EXPECT_EQ(StockListState().AnalysedTo, Day(10));
  EXPECT_EQ(Card("N").TRIDA, 'X');
  EXPECT_EQ(Card("R").TRIDA, 'L');
  const TStockItem sold = Card("S");
  EXPECT_EQ(sold.TRIDA, 'C');
  EXPECT_NEAR(double(sold.PODILPROD), 100, 1e-9);
  EXPECT_EQ(sold.CELKEMDNU, 10);
  EXPECT_EQ(sold.DOKVYDEJ, 2);
  TStockAnalysisSettings stored;
  LoadStockAnalysisSettings(stored);
  EXPECT_EQ(stored.Count[2], 1);  // C
  EXPECT_EQ(stored.Count[3], 1);  // X
  EXPECT_EQ(stored.Count[4], 1);  // L
  EXPECT_EQ(stored.Value[3], 50);
  EXPECT_EQ(stored.FallingCount, 1);
  EXPECT_EQ(stored.Processed, Day(31));
  EXPECT_EQ(stored.Year, "2024");
  // The clean run deletes its protocol and says so, then the falling dates.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Analýza pohybu zásob proběhla bez závad."), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("Klesající datum pohybu zjištěno v <1> případech."), std::string::npos) << warnings[1];
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(shell::GetErrorProtocolName(), err));
}

TEST_F(MovementAnalysisTest, AMissingLineGoesToTheProtocolWithItsItemAndNothingIsStored) {
  AddItem("R", 0, 0);
  Store(1, "R", 1, 10, 100, Day(1));
  // The card counts two updates, its history holds one.
  ChangeCard("R", [](TStockItem& c) { c.POCETDOKL = 2; });
  const TStockItem card = Card("R");
  std::vector<std::string> errors;
  EXPECT_FALSE(RunStockMovementAnalysis(TenDays(), errors));
  EXPECT_NE(protocol.find("[!] Chyba : 14] - chybí věta pohybu číslo : {2}, rok 2024"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Sklad : " + card.SKLAD.str() + ", Skladová položka [" + card.SKLPOL.str() + "] R"),
            std::string::npos)
      << protocol;
  for (const std::string& w : warnings) EXPECT_EQ(w.find("bez závad"), std::string::npos) << w;
  TStockAnalysisSettings stored;
  LoadStockAnalysisSettings(stored);
  EXPECT_EQ(stored.Processed, 0);
}

TEST_F(MovementAnalysisTest, WithCancelledOrdersAnalysedTheRunRecountsThemFirst) {
  AddItem("R", 0, 0);
  ChangeCard("R", [](TStockItem& c) {
    c.STORMNOZPO = 5;
    c.STORHODNPO = 50;
    c.STORMNOZVO = 3;
  });
  shell::InstallationRecord().InsAnalStornoObj = 1;
  std::vector<std::string> errors;
  ASSERT_TRUE(RunStockMovementAnalysis(TenDays(), errors));
  // No order files in the unit: nothing is cancelled on any order.
  const TStockItem after = Card("R");
  EXPECT_EQ(double(after.STORMNOZPO), 0);
  EXPECT_EQ(double(after.STORHODNPO), 0);
  EXPECT_EQ(double(after.STORMNOZVO), 0);
}

TEST_F(MovementAnalysisTest, APeriodOverTwoYearsAveragesThePricesAndQuantitiesAndAddsTheTotals) {
  // 2023: 10 received at 10.00, 4 sold at 20.00.
  In2023([this] {
    AddItem("R", 0, 0);
    StoreSale(1, 1, 10, 100, Date(1, 12, 2023), 0);
    StoreSale(2, 2, 4, 0, Date(5, 12, 2023), 20);
  });
  // 2024 opens with the 6 left; 2 sold at 30.00.
  AddItem("R", 6, 60);
  StoreSale(1, 2, 2, 0, Date(2, 1, 2024), 30);
  const TStockAnalysisSettings s = OverTwoYears();
  std::vector<std::string> errors;
  ASSERT_TRUE(RunStockMovementAnalysis(s, errors)) << ::testing::PrintToString(errors);
  const TStockItem r = Card("R");
  EXPECT_EQ(r.CELKEMDNU, 41);
  EXPECT_NEAR(double(r.SUMPRIJEM), 10, 1e-9);
  EXPECT_NEAR(double(r.SUMVYDEJ), 6, 1e-9);
  EXPECT_EQ(r.DOKPRIJEM, 1);
  EXPECT_EQ(r.DOKVYDEJ, 2);
  // The sales of the second year only.
  EXPECT_NEAR(double(r.SUMPRODEH), 60, 1e-6);
  EXPECT_NEAR(double(r.SUMNAKUPH), 20, 1e-6);
  EXPECT_NEAR(double(r.PRUMCENA), 10, 1e-6);
  // Each year's average quantity from the opening quantity of this year's
  // card (6) and its own lines, weighted by the days they count of 41.
  const double first = 6 + 41.0 / 41 * 10 - 36.0 / 41 * 4, second = 6 - 8.0 / 41 * 2;
  EXPECT_NEAR(double(r.PRUMMNOZS), (first + second) / 2, 1e-6);
}

// A history line missing in the first year of two: that year's item is
// left unwritten and the protocol names it; the second year is analysed all
// the same, and nothing is stored as a run.
TEST_F(MovementAnalysisTest, AMissingLineInOneYearLeavesTheLaterYearsAnalysed) {
  In2023([this] {
    AddItem("R", 0, 0);
    StoreSale(1, 1, 10, 100, Date(1, 12, 2023), 0);
    ChangeCard("R", [](TStockItem& c) { c.POCETDOKL = 2; });  // its second line is missing
  });
  AddItem("R", 6, 60);
  StoreSale(1, 2, 2, 0, Date(2, 1, 2024), 30);
  const TStockAnalysisSettings s = OverTwoYears();
  std::vector<std::string> errors;
  EXPECT_FALSE(RunStockMovementAnalysis(s, errors));
  EXPECT_NE(protocol.find("14] - chybí věta pohybu číslo : {2}, rok 2023"), std::string::npos) << protocol;
  const TStockItem r = Card("R");
  EXPECT_EQ(r.ABC_OK, 1);
  EXPECT_EQ(r.DOKPRIJEM, 0);
  EXPECT_EQ(r.DOKVYDEJ, 1);
  EXPECT_NEAR(double(r.SUMVYDEJ), 2, 1e-9);
  EXPECT_NEAR(double(r.SUMPRODEH), 60, 1e-6);
  TStockAnalysisSettings stored;
  LoadStockAnalysisSettings(stored);
  EXPECT_EQ(stored.Processed, 0);
}

}  // namespace
}  // namespace orb::stock::test
