// The stock-item catalogue over stock items and code lists made in the test
// folder: the slots, the values it computes for an item, the reset bounds
// (numbers 0 to 999999999, no bounds for the EAN and the country), the item
// kind compared in upper case, the names of a sums-only report and a whole
// report with its group and total.
#include "catalogues/core/stock_item_reports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "catalogues/core/column_kinds.h"
#include "catalogues/stock_reports_fixture.h"
#include "common/number_text.h"
#include "print/core/report_gen.h"

namespace orb::catalogues {
namespace {

using stock::TStockItem;

class StockItemReportsTest : public testing::TStockReportsTest {
 protected:
  void SetUp() override {
    TStockReportsTest::SetUp();
    print::ResetReportGenerator();
    Begin();
  }
  void TearDown() override {
    EndStockItemCatalogue();
    TStockReportsTest::TearDown();
  }
  static void Begin() {
    BeginStockItemCatalogue();
    RegisterStockItemColumns();
    FillStockItemJob(stock::StockItems().File);
  }
  static std::string Trimmed(uint8_t slot) { return common::TrimText(print::CallColumn(slot, print::crText)); }
  static TStockItem Item(std::string_view number, std::string_view name, std::string_view group = "1") {
    TStockItem i{};
    i.SKLAD = "1";
    i.SKLPOL = number;
    i.NAZEVPOL = name;
    i.MATSKUP = group;
    return i;
  }
  static void AddAccount(std::string_view account, std::string_view name) {
    codelists::TAccountRecord a{};
    a.SuAu = account;
    a.Name = name;
    Add(codelists::Chart().File, a);
  }
};

TEST_F(StockItemReportsTest, TheSlotsFollowTheRegistrationOrder) {
  const TCatalogue& cat = *CurrentCatalogue();
  for (uint8_t slot = 1; slot <= kStockItemColumnCount; ++slot) {
    ASSERT_FALSE(print::CallColumn(slot, print::crHeading).empty()) << int(slot);
    EXPECT_EQ(cat.fieldSlotMap[slot], slot);
  }
  struct Case {
    uint8_t slot;
    const char* heading;
    size_t width;
  } cases[] = {{1, "SKLAD ", 6},
               {2, "STŘED ", 6},
               {17, "NÁZEV M.J. ", 11},
               {18, "MNOŽST. BALENÍ ", 15},
               {28, "% PŘIR ", 7},
               {41, "% DPH ", 6},
               {42, "PPL ", 4},
               {43, "C.SAZEBNÍK   ", 13},
               {45, "UMÍSTĚNÍ ", 9},
               {52, "POZNÁMKA                            ", 36},
               {53, "POČET ", 6},
               {64, " PROD.CENA 10. ", 15},
               {66, "P ", 2},
               {67, "SKUPINA ", 8},
               {69, "DALšÍ úDAJE                    ", 31},
               {76, "T ", 2},
               {77, "IČ       ", 9},
               {84, "DRUH__ ", 7},
               {86, "EAN13         ", 14},
               {87, "  CELKEM S DPH ", 15},
               {88, "CS ", 3}};
  ResetStockItemConditions();
  // The count column reads the group record of its level.
  print::AllocateAccumulators();
  for (const Case& c : cases) {
    EXPECT_EQ(print::CallColumn(c.slot, print::crHeading), Utf8ToKamenicky(c.heading)) << int(c.slot);
    EXPECT_EQ(print::CallColumn(c.slot, print::crText).size(), c.width) << int(c.slot);
  }
  EXPECT_EQ(print::CallColumn(64, print::crDescription), "10. Prodejní cena"_kam);
  EXPECT_EQ(print::CallColumn(55, print::crDescription), " 1. Prodejní cena"_kam);
}

TEST_F(StockItemReportsTest, ValuesOfAnItem) {
  struct Case {
    double minimum, stock, customerOrders, supplierOrders;
    double toOrder;
  } orders[] = {{10, 4, 3, 5, 4}, {10, 4, 3, 20, 0}, {0, -2, 0, 0, 2}, {5, 5, 0, 0, 0}};
  for (const Case& c : orders) {
    TStockItem i{};
    i.MINIMUM = TReal48(c.minimum);
    i.AKTUMNOZS = TReal48(c.stock);
    i.OBJE_ODBER = TReal48(c.customerOrders);
    i.OBJE_DODAV = TReal48(c.supplierOrders);
    EXPECT_DOUBLE_EQ(StockItemQuantityToOrder(i), c.toOrder) << c.supplierOrders;
  }
  struct Price {
    double price, rate, withVat;
  } prices[] = {{100, 21, 121.00}, {10.005, 21, 12.11}, {10.005, 0, 10.005}};
  for (const Price& p : prices) {
    TStockItem i{};
    i.UPRJEDCENA = TReal48(p.price);
    i.SAZBADPH = TReal48(p.rate);
    EXPECT_NEAR(StockItemSalePriceWithVat(i), p.withVat, 1e-6) << p.price << " " << p.rate;
  }
  struct Package {
    double perPackage, opening, current;
    double openingPackages, currentPackages, timesPackage;
  } packages[] = {{0.009, 10, 7, 0, 0, 0}, {0.01, 10, 7, 1000, 700, 0.07}, {3, 10, 7, 3.33, 2.33, 21}};
  for (const Package& p : packages) {
    TStockItem i{};
    i.KUSUNABALI = TReal48(p.perPackage);
    i.POCMNOZS = TReal48(p.opening);
    i.AKTUMNOZS = TReal48(p.current);
    EXPECT_NEAR(StockItemOpeningPackages(i), p.openingPackages, 1e-9) << p.perPackage;
    EXPECT_NEAR(StockItemCurrentPackages(i), p.currentPackages, 1e-9) << p.perPackage;
    EXPECT_NEAR(StockItemQuantityTimesPackage(i), p.timesPackage, 1e-9) << p.perPackage;
  }
  TStockItem i{};
  i.AKTUMNOZS = TReal48(4.0);
  i.AKTUCENA = TReal48(10.0);
  i.AKTUHODNOT = TReal48(41.0);
  i.UPRJEDCENA = TReal48(12.5);
  EXPECT_DOUBLE_EQ(StockItemUnitMargin(i), 2.5);
  EXPECT_DOUBLE_EQ(StockItemUnitMarginPercent(i), 25.0);
  EXPECT_DOUBLE_EQ(StockItemMarginTotal(i), 9.0);
  // The limits: no minimum never reads as below it, no maximum never above.
  i.MINIMUM = TReal48(0.0);
  i.AKTUMNOZS = TReal48(-3.0);
  EXPECT_FALSE(IsBelowMinimumStock(i));
  i.MAXIMUM = TReal48(0.0);
  i.AKTUMNOZS = TReal48(1e6);
  EXPECT_FALSE(IsAboveMaximumStock(i));
  i.MAXIMUM = TReal48(10.0);
  EXPECT_TRUE(IsAboveMaximumStock(i));
}

// The centre column of the item's warehouse: the centre of a listed
// warehouse, "?????" for one listed without a name, nothing for a warehouse
// the list does not hold.
TEST_F(StockItemReportsTest, TheWarehouseCentreOfAListedUnnamedAndMissingWarehouse) {
  AddWarehouse("1", "Hlavní sklad"_kam, "12");
  AddWarehouse("2", "", "34");
  struct Case {
    const char* warehouse;
    const char* shown;
  } cases[] = {{"1", "   12 "}, {"2", "????? "}, {"3", "      "}};
  for (const Case& c : cases) {
    StockItemCatalogueRecord().SKLAD = common::RightAlignNumber(c.warehouse, 5);
    EXPECT_EQ(print::CallColumn(2, print::crText), c.shown) << c.warehouse;
  }
}

TEST_F(StockItemReportsTest, TheResetBoundsAndTheConditions) {
  TCatalogue& cat = *CurrentCatalogue();
  TStockItem& r = StockItemCatalogueRecord();
  struct Case {
    const char* what;
    uint8_t slot;
    const char *from, *to;  // typed bounds (null: the reset's)
    std::function<void(TStockItem&)> set;
    bool passes;
  } cases[] = {
      {"reserved 0", 46, nullptr, nullptr, [](TStockItem& i) { i.REZERVACE = TReal48(0.0); }, true},
      {"reserved -1", 46, nullptr, nullptr, [](TStockItem& i) { i.REZERVACE = TReal48(-1.0); }, false},
      {"reserved 1e9", 46, nullptr, nullptr, [](TStockItem& i) { i.REZERVACE = TReal48(1e9); }, false},
      {"negative margin", 31, nullptr, nullptr,
       [](TStockItem& i) {
         i.UPRJEDCENA = TReal48(5.0);
         i.AKTUCENA = TReal48(6.0);
       },
       false},
      {"EAN untouched", 86, nullptr, nullptr, [](TStockItem& i) { i.EAN13 = "8590000000001"; }, false},
      {"country untouched", 85, nullptr, nullptr, [](TStockItem& i) { i.KOD_ZEME_P = "15"; }, false},
      {"country 15", 85, "10", "20", [](TStockItem& i) { i.KOD_ZEME_P = "15"; }, true},
      {"country 09", 85, "10", "20", [](TStockItem& i) { i.KOD_ZEME_P = "09"; }, false},
      {"kind in upper case", 78, "abc", "abd", [](TStockItem& i) { i.CISDRUHX = "ABC"; }, true},
      {"name as typed", 14, "abc", "abd", [](TStockItem& i) { i.NAZEVPOL = "ABC"; }, false},
      {"name abc", 14, "abc", "abd", [](TStockItem& i) { i.NAZEVPOL = "abc"; }, true},
      {"item number 1", 7, nullptr, nullptr, [](TStockItem& i) { i.SKLPOL = "1"; }, true},
  };
  for (const Case& c : cases) {
    ResetStockItemConditions();
    if (c.from != nullptr) {
      cat.bounds[c.slot].textFrom = c.from;
      cat.bounds[c.slot].textTo = c.to;
    }
    r = Item("1", "Item");
    r.CISDRUHX = "K";
    c.set(r);
    NormalizeStockItemConditions();
    EXPECT_EQ(print::CallColumn(c.slot, print::crTestCondition), c.passes ? "A" : "N") << c.what;
    // What the user typed for the EAN and the country stays over a reset.
    cat.bounds[85] = TColumnBounds{};
  }
  ResetStockItemConditions();
  EXPECT_EQ(cat.bounds[7].textFrom, "1");
  EXPECT_EQ(cat.bounds[7].textTo, std::string(15, 'Z'));
  EXPECT_EQ(cat.bounds[23].realTo.ToDouble(), 999999999.0);
  EXPECT_TRUE(cat.bounds[66].choice);
  cat.bounds[86].textFrom = "1";
  ResetStockItemConditions();
  EXPECT_EQ(cat.bounds[86].textFrom, "1");
}

// Two material groups of two and one items, a subtotal per group with
// sums only: the names of the group's last item on its subtotal, fill
// characters on the total.
TEST_F(StockItemReportsTest, SumsOnlyShowTheLastItemsNamesOnTheSubtotals) {
  AddMaterialGroup("1", "Kovy", "112100");
  AddMaterialGroup("2", "Plasty", "112200");
  AddAccount("112100", "Materiál kovy"_kam);
  AddAccount("112200", "Materiál plasty"_kam);
  for (const auto& [number, group, quantity] :
       std::vector<std::tuple<const char*, const char*, double>>{{"1", "1", 2}, {"2", "1", 3}, {"3", "2", 4}}) {
    TStockItem i = Item(number, "Item", group);
    i.AKTUMNOZS = TReal48(quantity);
    AddItem(i);
  }
  print::TReportDefinition d = Definition(kStockItemReportCode, {3, 4, 6, 23}, {3, 7}, {3});
  d.TotalsOnly = 1;
  d.Options.SingleSubtotal = 1;
  Begin();
  const std::vector<std::string> lines = Body(d);
  auto pad = [](std::string_view text, size_t w) {
    std::string t(text);
    t.resize(w, ' ');
    return t;
  };
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].substr(3, 52), pad("Kovy", 26) + pad("Materiál kovy"_kam, 26)) << lines[0];
  EXPECT_EQ(lines[1].substr(3, 52), pad("Plasty", 26) + pad("Materiál plasty"_kam, 26)) << lines[1];
  EXPECT_EQ(lines[2].substr(3, 52), std::string(52, lines[2][0])) << lines[2];
  EXPECT_NE(lines[0].find(" 5.00 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find(" 9.00 "), std::string::npos) << lines[2];
}

// Three items of one warehouse: the detail lines, the averaging price
// columns and the summing quantity, the count and the total.
TEST_F(StockItemReportsTest, AReportOfTheItems) {
  struct Row {
    const char* number;
    double quantity, price, rate, sale;
  } rows[] = {{"1", 2, 10, 21, 12}, {"2", 3, 20, 15, 25}, {"3", 5, 30, 0, 30}};
  for (const Row& row : rows) {
    TStockItem i = Item(row.number, "Item");
    i.AKTUMNOZS = TReal48(row.quantity);
    i.AKTUCENA = TReal48(row.price);
    i.AKTUHODNOT = TReal48(row.quantity * row.price);
    i.SAZBADPH = TReal48(row.rate);
    i.UPRJEDCENA = TReal48(row.sale);
    AddItem(i);
  }
  const print::TReportDefinition d = Definition(kStockItemReportCode, {7, 23, 25, 41, 65, 53}, {7});
  Begin();
  const std::vector<std::string> lines = Body(d);
  // The item number in its 16, the quantity and the prices by
  // "###########.##", the rate by "#####", the count in 6.
  auto row = [](const char* number, double quantity, double price, int rate, double withVat, int count) {
    char text[128];
    std::snprintf(text, sizeof text, "%-15s %14.2f %14.2f %5d %14.2f %5d ", number, quantity, price, rate, withVat,
                  count);
    return std::string(text);
  };
  // Price with VAT: 14.52, 28.75, 30 (rate 0: unchanged); their mean 24.42;
  // the mean rate 12, the mean price 20; the quantities' sum 10.
  const std::vector<std::string> expected = {
      row("1", 2, 10, 21, 14.52, 1),
      row("2", 3, 20, 15, 28.75, 2),
      row("3", 5, 30, 0, 30, 3),
      std::string(16, '=') + "======== 10.00 " + "======= p20.00 " + "= p12 " + "======= p24.42 " + "=== 3 ",
  };
  EXPECT_EQ(lines, expected) << ::testing::PrintToString(lines);
  // The same report through the stock list's launch into the MAT list.
  EndStockItemCatalogue();
  EXPECT_EQ(LaunchedBody("MAT", d, [] { RunStockItemReport(stock::StockItems().File); }), expected);
}

TEST_F(StockItemReportsTest, TheListGoesToTheMatFileOfTheListFolder) {
  EXPECT_EQ(print::ReportJob().OutputFileName, shell::GetListFolder() + "MAT" + shell::GetPeriodListExt());
  EXPECT_EQ(print::ReportJob().AccessActionNumber, kStockItemCommand);
  EXPECT_EQ(print::ReportJob().LineFile, nullptr);
}

}  // namespace
}  // namespace orb::catalogues
