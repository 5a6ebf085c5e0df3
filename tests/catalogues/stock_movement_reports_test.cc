// The stock-movement catalogue over movement files, stock items, suppliers
// and code lists made in the test folder: the slots and their widths, the
// values computed from a line and its item, what a missing supplier or item
// shows, the conditions (right-aligned numbers, the item kinds in upper
// case, the margins below zero) and a whole report with its group and total.
#include "catalogues/core/stock_movement_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogues/core/column_kinds.h"
#include "catalogues/stock_reports_fixture.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "records/partners/suppliers.h"

namespace orb::catalogues {
namespace {

using stock::TStockItem;
using stock::TStockMovementHeader;
using stock::TStockMovementLine;

class StockMovementReportsTest : public testing::TStockReportsTest {
 protected:
  void SetUp() override {
    TStockReportsTest::SetUp();
    print::ResetReportGenerator();
    Begin();
  }
  void TearDown() override {
    EndStockMovementCatalogue();
    TStockReportsTest::TearDown();
  }
  static void Begin() {
    BeginStockMovementCatalogue(stock::StockItems().File);
    RegisterStockMovementColumns();
    FillStockMovementJob(stock::MovementHeaders().File, stock::MovementLines().File);
  }
  static std::string Cell(uint8_t slot) { return print::CallColumn(slot, print::crText); }
  static std::string Trimmed(uint8_t slot) { return common::TrimText(Cell(slot)); }
  static TStockItem Item(std::string_view store, std::string_view number, std::string_view name) {
    TStockItem i{};
    i.SKLAD = store;
    i.SKLPOL = number;
    i.NAZEVPOL = name;
    return i;
  }
  static TStockMovementLine Line(std::string_view store, std::string_view item, double quantity, double price,
                                 double sale = 0) {
    TStockMovementLine l{};
    l.SKLAD = store;
    l.SKLPOL = stock::NormalizeStockItemNumber(item);
    l.MNOZS = TReal48(quantity);
    l.CENA = TReal48(price);
    l.HODNOTA = TReal48(quantity * price);
    l.REALIZCENA = TReal48(sale);
    stock::NormalizeMovementLine(l);
    return l;
  }
  // A document of its lines (numbered from 1) in the movement files.
  static void Document(std::string_view number, std::vector<TStockMovementLine> lines, std::string_view supplier = "") {
    TStockMovementHeader h{};
    h.OBDOBI = "03-24";
    h.DOKLAD = common::RightAlignNumber(number, 6);
    h.PARTNER = supplier;
    h.POCETPOLOZ = uint8_t(lines.size());
    stock::NormalizeMovementHeader(h);
    Add(stock::MovementHeaders().File, h);
    for (size_t i = 0; i < lines.size(); ++i) {
      lines[i].CISVETY = stock::AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(i + 1));
      lines[i].DOKLAD = h.DOKLAD;
      stock::NormalizeMovementLine(lines[i]);
      Add(stock::MovementLines().File, lines[i]);
    }
  }
  std::vector<std::string> Report(const print::TReportDefinition& d, const std::function<void()>& conditions = {}) {
    Begin();
    return Body(d, conditions);
  }
};

TEST_F(StockMovementReportsTest, TheSlotsHoldTheColumnsOfTheTable) {
  for (uint8_t slot = 1; slot <= kStockMovementColumnCount; ++slot)
    ASSERT_FALSE(print::CallColumn(slot, print::crHeading).empty()) << int(slot);
  EXPECT_TRUE(print::CallColumn(kStockMovementColumnCount + 1, print::crHeading).empty());
  struct Case {
    uint8_t slot;
    const char* heading;
    const char* description;
    size_t width;
  } cases[] = {
      {1, "OBDOBÍ ", "Období pohybu [MM-RR]", 7},
      {4, "   FAKTURA ", "Číslo faktury", 11},
      {11, " IČ      ", " IČ", 9},
      {13, "OBLAST ", "Kód území dodavatele - OBLAST", 7},
      {21, "TYP ", "Typ aktualizace karty skladu", 4},
      {25, "NÁZEV SKLADU        ", "Název skladu", 20},
      {37, "xxxxxx ", "Za 6 míst  skladové položky", 7},
      {44, " UMÍSTĚNÍ ", "Umístění - regál ", 10},
      {45, "      MNOŽSTVÍ ", "Množství celkem", 15},
      {50, "% DPH ", "Sazba DPH [%]", 6},
      {63, "POČET ", "Počet položek v součtu", 6},
      {65, "PR.DOK ", "Číslo dokladu převodu", 7},
      {72, "DRUH__ ", "Za 6 míst druhu položky", 7},
      {76, " OBJEM x MNOŽST ", "Objem * množství", 16},
      {82, "NÁZEV M.J. ", "Název měrné jednotky", 11},
      {85, "     [%] MARŽE ", "Obchodní marže v [%] ", 15},
  };
  ResetStockMovementConditions();
  // The count column reads the group record of its level.
  print::AllocateAccumulators();
  for (const Case& c : cases) {
    EXPECT_EQ(print::CallColumn(c.slot, print::crHeading), Utf8ToKamenicky(c.heading)) << int(c.slot);
    EXPECT_EQ(print::CallColumn(c.slot, print::crDescription), Utf8ToKamenicky(c.description)) << int(c.slot);
    EXPECT_EQ(Cell(c.slot).size(), c.width) << int(c.slot);
  }
  // The cost centre of the item's warehouse and of the line share their
  // heading and description.
  EXPECT_EQ(print::CallColumn(26, print::crHeading), print::CallColumn(51, print::crHeading));
  EXPECT_EQ(print::CallColumn(26, print::crDescription), print::CallColumn(51, print::crDescription));
  // The rack location: a fill of nine characters in its column of ten.
  print::ReportGen().CurrentSumLevel = 0;
  const std::string fill = print::CallColumn(44, print::crSumText);
  EXPECT_EQ(fill, std::string(9, print::GetColumnFillChar()) + " ");
}

// The computed columns of one line of item A (3 pieces a package, weight 0.5,
// volume 2) by the quantity, the price and the sale price.
TEST_F(StockMovementReportsTest, ValuesComputedFromTheLineAndItsItem) {
  TStockItem a = Item("1", "A", "Item A");
  a.KUSUNABALI = TReal48(3.0);
  a.HMOTNOSTMJ = TReal48(0.5);
  a.OBJEMMJ = TReal48(2.0);
  AddItem(a);
  TStockItem b = Item("1", "B", "Item B");
  b.KUSUNABALI = TReal48(0.005);
  AddItem(b);
  TStockItem c = Item("1", "C", "Item C");
  c.KUSUNABALI = TReal48(12.0);
  AddItem(c);
  struct Case {
    const char* item;
    double quantity, price, sale;
    uint8_t method;
    double unitCost, marginPerUnit, marginTotal, marginPercent, packages, packaged, weightTotal;
  } cases[] = {
      {"A", 0, 0, 100, 1, 0, 100, 0, 0, 0, 0, 0},           {"A", 0, 0, 100, 2, 0, 100, 0, 100, 0, 0, 0},
      {"A", 4, 10, 0, 1, 10, 0, 0, 0, 1.33, 12, 2},         {"A", 7, 10, 12, 1, 10, 2, 14, 20, 2.33, 21, 3.5},
      {"A", 7, 10, 12, 2, 10, 2, 14, 16.67, 2.33, 21, 3.5}, {"B", 7, 10, 12, 1, 10, 2, 14, 20, 0, 0, 0},
      {"C", 30, 1, 3, 1, 1, 2, 60, 200, 2.5, 360, 0},
  };
  for (const Case& k : cases) {
    common::AmountSettings.insTypMarze = k.method;
    StockCatalogueLine() = Line("1", k.item, k.quantity, k.price, k.sale);
    const std::string what = std::string(k.item) + " " + std::to_string(k.quantity) + " m" + std::to_string(k.method);
    EXPECT_NEAR(StockMovementCostPerUnitValue(), k.unitCost, 1e-9) << what;
    EXPECT_NEAR(StockMovementMarginPerUnitValue(), k.marginPerUnit, 1e-9) << what;
    EXPECT_NEAR(StockMovementMarginTotalValue(), k.marginTotal, 1e-9) << what;
    EXPECT_NEAR(StockMovementMarginPercentValue(), k.marginPercent, 1e-9) << what;
    EXPECT_NEAR(StockMovementPackagesValue(), k.packages, 1e-9) << what;
    EXPECT_NEAR(StockMovementPackagingTotalValue(), k.packaged, 1e-9) << what;
    EXPECT_NEAR(StockMovementWeightTotalValue(), k.weightTotal, 1e-9) << what;
  }
  // The cells: 2.33 packages and 21.00 packaged; the line's value with its
  // side costs.
  common::AmountSettings.insTypMarze = 1;
  StockCatalogueLine() = Line("1", "A", 7, 10, 12);
  StockCatalogueLine().VEDLNAKL = TReal48(5.0);
  EXPECT_EQ(Trimmed(79), "2.33");
  EXPECT_EQ(Trimmed(80), "21.00");
  EXPECT_EQ(Trimmed(49), "75.00");
  EXPECT_EQ(Trimmed(73), "0.5000");
}

TEST_F(StockMovementReportsTest, AMissingSupplierShowsBlanksAndAMissingItemQuestionMarks) {
  partners::TSupplierRecord s{};
  s.CisDoda = "7";
  s.NazDoda1 = "Dodavatel";
  s.Adresa2 = "Brno";
  s.IcoDoda = "12345678";
  partners::NormalizeSupplierRecord(s);
  Add(partners::SupplierFile().File, s);
  AddWarehouse("1", "Hlavní sklad"_kam, "12");
  AddMaterialGroup("5", "Hřebíky"_kam, "112");
  TStockItem a = Item("1", "A", "Hrebik");
  a.MATSKUP = "5";
  a.SAZBADPH = TReal48(21.0);
  a.HMOTNOSTMJ = TReal48(1.5);
  a.UMISTENI = "44";
  a.CISDRUHX = "KOV";
  AddItem(a);
  TStockMovementHeader& h = StockCatalogueHeader();
  h.PARTNER = "7";
  EXPECT_EQ(Cell(9), "Brno" + std::string(22, ' '));
  EXPECT_EQ(Cell(11), "12345678 ");
  h.PARTNER = "8";
  for (uint8_t slot = 6; slot <= 19; ++slot)
    EXPECT_EQ(Cell(slot).find_first_not_of(' '), std::string::npos) << int(slot) << "[" << Cell(slot) << "]";
  // The item found: its fields, its warehouse's name and centre, its group.
  StockCatalogueLine() = Line("1", "A", 2, 10);
  EXPECT_EQ(Trimmed(25), "Hlavní sklad"_kam);
  EXPECT_EQ(Trimmed(26), "12");
  EXPECT_EQ(Trimmed(28), "Hřebíky"_kam);
  EXPECT_EQ(Trimmed(29), "112000");
  EXPECT_EQ(Trimmed(50), "21");
  EXPECT_EQ(Trimmed(74), "3.0000");
  // An item of a warehouse the list does not hold: no name, no centre.
  AddItem(Item("9", "A", "Hrebik"));
  StockCatalogueLine() = Line("9", "A", 2, 10);
  ASSERT_TRUE(LoadStockMovementLineContext());
  EXPECT_EQ(Trimmed(25), "");
  EXPECT_EQ(Trimmed(26), "");
  // Not in the file, or a line without an item number after one that had
  // it: the missing item's question marks, 0 and "?????".
  for (const char* item : {"Z", "0", ""}) {
    StockCatalogueLine() = Line("1", "A", 2, 10);
    ASSERT_TRUE(LoadStockMovementLineContext());
    StockCatalogueLine() = Line("1", item, 2, 10);
    StockCatalogueLine().SKLPOL = item;
    EXPECT_FALSE(LoadStockMovementLineContext()) << item;
    struct Marks {
      uint8_t slot;
      size_t width;
    } marks[] = {{25, 20}, {26, 5},  {27, 2},  {28, 25}, {29, 6},  {30, 25}, {38, 35}, {39, 20}, {40, 10},
                 {41, 35}, {42, 20}, {43, 12}, {44, 8},  {66, 15}, {67, 1},  {72, 6},  {81, 2},  {82, 10}};
    for (const Marks& m : marks) EXPECT_EQ(Trimmed(m.slot), std::string(m.width, '?')) << int(m.slot) << item;
    for (uint8_t slot : {50, 73, 74, 75, 76, 79, 80})
      EXPECT_EQ(common::TrimText(Cell(slot)).find_first_not_of("0."), std::string::npos) << int(slot) << item;
  }
}

TEST_F(StockMovementReportsTest, ConditionsCompareNumbersRightAlignedAndKindsInUpperCase) {
  ResetStockMovementConditions();
  TCatalogue& cat = *CurrentCatalogue();
  // Margins may be negative; every other amount starts at 0.
  for (uint8_t slot : {83, 84, 85}) EXPECT_EQ(cat.bounds[slot].realFrom.ToDouble(), -999999999.0) << int(slot);
  EXPECT_EQ(cat.bounds[45].realFrom.ToDouble(), 0.0);
  EXPECT_EQ(cat.bounds[45].realTo.ToDouble(), 999999999.0);
  EXPECT_EQ(cat.bounds[31].textTo, std::string(15, '9'));
  TStockItem kind = Item("1", "1A", "Kind");
  kind.CISDRUHX = "ACME";
  AddItem(kind);
  struct Case {
    uint8_t slot;
    const char *from, *to;
    bool passes;
  } cases[] = {
      {3, "10", "20", true},  {3, "16", "20", false}, {66, "ab", "AZ", true}, {66, "ad", "az", false},
      {68, "ab", "ac", true}, {32, "A", "Z", false},  {32, "0", "9", true},
  };
  for (const Case& c : cases) {
    ResetStockMovementConditions();
    cat.bounds[c.slot].textFrom = c.from;
    cat.bounds[c.slot].textTo = c.to;
    StockCatalogueHeader().DOKLAD = "000015";
    StockCatalogueLine() = Line("1", "1A", 1, 1);
    NormaliseStockMovementConditions();
    EXPECT_EQ(print::CallColumn(c.slot, print::crTestCondition), c.passes ? "A" : "N")
        << int(c.slot) << " " << c.from << ".." << c.to;
  }
  // A margin below zero passes the reset bounds.
  ResetStockMovementConditions();
  StockCatalogueLine() = Line("1", "1A", 2, 10, 4);
  NormaliseStockMovementConditions();
  EXPECT_LT(StockMovementMarginPerUnitValue(), 0);
  EXPECT_EQ(print::CallColumn(83, print::crTestCondition), "A");
  EXPECT_EQ(print::CallColumn(45, print::crTestCondition), "A");
}

// The two quantity columns show the quantity decimals of the settings; their
// condition fields are amounts of two decimals like every other number.
TEST_F(StockMovementReportsTest, QuantitiesShowTheirDecimalsAndAreEditedAsAmounts) {
  common::AmountPictureSettings.pocetMistMnozstvi = 3;
  EndStockMovementCatalogue();
  Begin();
  std::vector<std::string> pictures;
  auto& add = print::ConditionsScreenHooks().Add;
  const auto saved = add;
  add = [&pictures](const print::TConditionField& f) { pictures.push_back(f.picture); };
  ResetStockMovementConditions();
  StockCatalogueLine() = Line("1", "A", 2.5, 1);
  StockCatalogueLine().OLDMNOZS = TReal48(1.25);
  for (uint8_t slot : {45, 60}) {
    print::CallColumn(slot, print::crAddCondition);
    EXPECT_EQ(Cell(slot).size(), 15u) << int(slot);
  }
  add = saved;
  common::ResetAmountPictureSettings();
  EXPECT_EQ(pictures, (std::vector<std::string>{"###########.##", "###########.##"}));
  EXPECT_EQ(Trimmed(45), "2.500");
  EXPECT_EQ(Trimmed(60), "1.250");
}

// Three lines of two items in two documents, grouped by the item: the group
// of item A, one line of B (no group line of one line), and the total, whose
// averages divide by the three records and whose price is the total value
// over the quantity.
TEST_F(StockMovementReportsTest, AReportGroupedByItem) {
  TStockItem a = Item("1", "A", "Item A");
  a.SAZBADPH = TReal48(21.0);
  AddItem(a);
  TStockItem b = Item("1", "B", "Item B");
  b.SAZBADPH = TReal48(15.0);
  AddItem(b);
  auto old = [](TStockMovementLine l, double price) {
    l.OLDCENA = TReal48(price);
    return l;
  };
  Document("1", {old(Line("1", "A", 7, 10, 12), 9), old(Line("1", "B", 2, 15, 20), 14)});
  Document("2", {old(Line("1", "A", 3, 11), 10)});
  const print::TReportDefinition d =
      Definition(kStockMovementReportCode, {31, 3, 45, 46, 50, 59, 83, 85}, {31, 3}, {31});
  const std::vector<std::string> lines = Report(d);
  // The columns: item number (16), document (7), quantity (15), price
  // (15), VAT (6), old price (15), margin per unit (15), margin (15).
  auto row = [](std::string item, std::string document, std::string rest) {
    item.resize(16, ' ');
    document.insert(0, 6 - document.size(), ' ');
    return item + document + " " + rest;
  };
  const std::vector<std::string> expected = {
      row("A", "1", "          7.00          10.00    21           9.00           2.00          20.00 "),
      row("A", "2", "          3.00          11.00    21          10.00           0.00           0.00 "),
      // The group of A: the key and the mark, fill under the document, the
      // quantity's sum, the price 103.00 / 10, the means of two lines.
      "A              #" + std::string(7, '-') + "-------- 10.00 " + "------- p10.30 " + "- p21 " + "-------- p9.50 " +
          "-------- p1.00 " + "------- p10.00 ",
      row("B", "1", "          2.00          15.00    15          14.00           5.00          33.33 "),
      // The total: 133.00 / 12; (21 + 21 + 15) / 3, (9 + 10 + 14) / 3,
      // (2 + 0 + 5) / 3, (20 + 0 + 33.33) / 3.
      std::string(16 + 7, '=') + "======== 12.00 " + "======= p11.08 " + "= p19 " + "======= p11.00 " +
          "======== p2.33 " + "======= p17.78 ",
  };
  EXPECT_EQ(lines, expected) << ::testing::PrintToString(lines);
  // The same report through the stock list's launch into the POH list.
  EndStockMovementCatalogue();
  EXPECT_EQ(LaunchedBody("POH", d,
                         [] {
                           RunStockMovementReport(stock::MovementHeaders().File, stock::MovementLines().File,
                                                  stock::StockItems().File);
                         }),
            expected);
  // The total's price without the quantity and value columns printed.
  const std::vector<std::string> price = Report(Definition(kStockMovementReportCode, {31, 46}, {31}));
  ASSERT_EQ(price.size(), 4u) << ::testing::PrintToString(price);
  EXPECT_EQ(price[3], std::string(16, '=') + "======= p11.08 ") << price[3];
}

// A sums-only report by warehouse and item: each subtotal shows the
// material group of the group's last line; the item name shows once per
// break, the enclosing warehouse's line that follows it shows fill.
TEST_F(StockMovementReportsTest, SumsOnlyShowTheNamesOfTheGroupsLastLine) {
  AddMaterialGroup("1", "Kovy", "112100");
  AddMaterialGroup("2", "Plasty", "112200");
  for (const char* store : {"1", "2"}) {
    TStockItem i = Item(store, store[0] == '1' ? "A" : "B", store[0] == '1' ? "Item A" : "Item B");
    i.MATSKUP = store;
    AddItem(i);
  }
  Document("1", {Line("1", "A", 1, 1), Line("1", "A", 2, 1), Line("2", "B", 3, 1)});
  print::TReportDefinition d = Definition(kStockMovementReportCode, {24, 31, 28, 38}, {24, 31}, {24, 31});
  d.TotalsOnly = 1;
  const std::vector<std::string> lines = Report(d);
  ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  auto group = [](const std::string& line) { return common::TrimText(line.substr(22, 26)); };
  auto name = [](const std::string& line) { return line.substr(48, 36); };
  const char fill = lines[0][0];
  struct Case {
    const char *group, *name;  // null name: fill
  } cases[] = {{"Kovy", "Item A"}, {"Kovy", nullptr}, {"Plasty", "Item B"}, {"Plasty", nullptr}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(group(lines[i]), cases[i].group) << lines[i];
    if (cases[i].name != nullptr) EXPECT_EQ(common::TrimText(name(lines[i])), cases[i].name) << lines[i];
    else EXPECT_EQ(name(lines[i]), std::string(36, fill)) << lines[i];
  }
  EXPECT_EQ(lines[4].substr(22, 26).find_first_not_of(lines[4][0]), std::string::npos) << lines[4];
}

TEST_F(StockMovementReportsTest, TheListGoesToThePohFileOfTheListFolder) {
  Begin();
  EXPECT_EQ(print::ReportJob().OutputFileName, shell::GetListFolder() + "POH" + shell::GetPeriodListExt());
  EXPECT_EQ(print::ReportJob().AccessActionNumber, kStockMovementCommand);
}

}  // namespace
}  // namespace orb::catalogues
