// The stock turnover list and its relatives over a unit's stock files: the
// whole list of a receipt history against its golden text, the turnover
// rules as a table of histories, the item selections, the bounds of the
// dialog, the order by material group sorted in memory, and the run stopped
// with Esc.
#include "stock/reports/turnover_list.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "base/progress.h"
#include "base/source_tree.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/entry/field_pictures.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "print/screens/viewer_screen.h"
#include "records/codelists/material_groups.h"
#include "records/codelists/units.h"
#include "records/codelists/warehouses.h"
#include "stock/stock_report_fixture.h"

namespace orb::stock::test {
namespace {

class TurnoverListTest : public TStockReportTest {
 protected:
  // The receipts 10 worth 100.00 and 5 worth 67.00 in 01-25 and the issue
  // of 4 in 02-25.
  void History() {
    AddItem("1", "1", "Hřebíky");
    Move(1, "01-25", 1, 10, 100.00);
    Move(2, "01-25", 1, 5, 67.00);
    Move(3, "02-25", 2, 4, 0);
  }
  static TTurnoverSelection Selection(uint8_t kind, std::string_view from = "02-25", std::string_view to = "02-25") {
    TTurnoverSelection s;
    s.Kind = kind;
    s.PeriodFrom = from;
    s.PeriodTo = to;
    TurnoverSelectionPostEdit(s);
    return s;
  }
  // The list file's lines, print codes stripped, in UTF-8.
  static std::vector<std::string> ListLines() { return ReportLines(shell::GetStockTurnoverListName()); }
  // The item line of the list (it begins with the group key and the item).
  static std::string ItemLine(const std::vector<std::string>& lines, std::string_view start = "     1 1     ") {
    for (const auto& l : lines)
      if (l.compare(0, start.size(), start) == 0) return l;
    return {};
  }
};

std::string Golden(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  std::ifstream in(std::string(src) + "/tests/stock/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(TurnoverListTest, TheTurnoverListOfAPeriodMatchesItsGoldenText) {
  History();
  EXPECT_EQ(PrintStockTurnoverList(Selection(0)), toShown);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], shell::GetStockTurnoverListName());
  const std::string name = shell::GetStockTurnoverListName();
  EXPECT_EQ(name.substr(name.find_last_of("/\\") + 1), "SK_OBRAT" + shell::GetPeriodListExt());
  EXPECT_EQ(Joined(ListLines()), Golden("turnover_list_by_store.txt"));
}

// The columns of a kind-0 item line: opening, receipts, issues, balance,
// each quantity and value.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.size() < 8) return words;
  return std::vector<std::string>(words.end() - 8, words.end());
}

TEST_F(TurnoverListTest, TheTurnoverRulesOfTheHistoryLines) {
  struct TCase {
    const char* item;
    const char* what;
    std::vector<std::string> columns;
  } cases[] = {
      {"1",
       "the issue of the period after two receipts before it",
       {"15.000", "167.00", "0.000", "0.00", "4.000", "44.52", "11.000", "122.48"}},
      {"2",
       "a value change (type 3) counts as a receipt",
       {"10.000", "100.00", "0.000", "20.00", "0.000", "0.00", "10.000", "120.00"}},
      {"3",
       "an issue's side costs stay out of the issue sums",
       {"10.000", "100.00", "0.000", "0.00", "2.000", "20.00", "8.000", "80.00"}},
      {"4",
       "a line after the range does not count",
       {"10.000", "100.00", "0.000", "0.00", "0.000", "0.00", "10.000", "100.00"}},
      {"5",
       "a receipt's side costs before the range enter the opening",
       {"10.000", "110.00", "0.000", "0.00", "0.000", "0.00", "10.000", "110.00"}},
  };
  History();
  AddItem("2", "1", "Šrouby");
  Move(11, "01-25", 1, 10, 100.00, 0, "2");
  Move(12, "02-25", 3, 0, 20.00, 0, "2");
  AddItem("3", "1", "Matky");
  Move(21, "01-25", 1, 10, 100.00, 0, "3");
  Move(22, "02-25", 2, 2, 0, 5.00, "3");
  AddItem("4", "1", "Podložky");
  Move(31, "01-25", 1, 10, 100.00, 0, "4");
  Move(32, "03-25", 2, 3, 0, 0, "4");
  AddItem("5", "1", "Hřebíky velké");
  Move(41, "01-25", 1, 10, 100.00, 10.00, "5");
  ASSERT_EQ(PrintStockTurnoverList(Selection(0)), toShown);
  const auto lines = ListLines();
  for (const auto& c : cases) {
    const std::string line = ItemLine(lines, std::string("     1 ") + c.item + "     ");
    EXPECT_EQ(Columns(line), c.columns) << c.what << "\n" << Joined(lines);
  }
  // The total over the five items: 55 / 577.00 open, 0 / 20.00 in,
  // 6 / 64.52 out, 49 / 532.48 at the end.
  EXPECT_EQ(Columns(ItemLine(lines, " Celkem za sestavu : ")),
            (std::vector<std::string>{"55.000", "577.00", "0.000", "20.00", "6.000", "64.52", "49.000", "532.48"}));

  // The monthly turnovers: the issue's detail line subtracts its side costs.
  ASSERT_EQ(PrintStockTurnoverList(Selection(2)), toShown);
  const std::string all = Joined(ListLines());
  EXPECT_NE(all.find("        10.00      -2.000       -25.00 "), std::string::npos) << all;
  EXPECT_NE(all.find(" Příjem: .............      0.000         0.00 "), std::string::npos) << all;
  EXPECT_NE(all.find("  Výdej: .............      2.000        20.00 "), std::string::npos) << all;
}

TEST_F(TurnoverListTest, TheMapOfStockStatesGivesTheYearOpeningTheEndAndThePrice) {
  History();
  // Balances of the selection "se zůstatkem": 0 / 0.009 is none, 0.01 is one.
  AddItem("2", "1", "Bez zůstatku", 0, 0.009);
  AddItem("3", "1", "Haléř", 0, 0.01);
  codelists::TUnitRecord kg{};
  kg.CisMerJed = " 2";
  kg.NazMerJed = "kg";
  codelists::NormalizeUnitRecord(kg);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::UnitList().File, reinterpret_cast<uint8_t*>(&kg)));
  ChangeCard("3", [](TStockItem& c) { c.CISMERJED = "2"; });
  TTurnoverSelection s = Selection(1, "02-25", "05-25");
  EXPECT_EQ(s.PeriodTo, "02-25");  // one period
  s.Selection = 1;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  const auto lines = ListLines();
  const std::string item = ItemLine(lines);
  ASSERT_FALSE(item.empty()) << Joined(lines);
  EXPECT_EQ(item.substr(item.size() - 72), "      0.000         0.00      11.000       122.48       11.13 ks        ");
  EXPECT_TRUE(ItemLine(lines, "     1 2     ").empty()) << Joined(lines);
  const std::string haler = ItemLine(lines, "     1 3     ");
  ASSERT_FALSE(haler.empty()) << Joined(lines);
  EXPECT_EQ(haler.substr(haler.size() - 11), " kg        ");  // each item its own unit
}

TEST_F(TurnoverListTest, DocumentsLookedUpOneByOneAndClassedByTheWalkOverAllHeadersCountAlike) {
  // Item 1's history (two receipts before the period, an issue in it) beside
  // the 40 documents of item 2. One item's three documents are looked up
  // one at a time, and so are item 2's until more than an eighth of the 43
  // headers were, when one walk over them classes the rest; the list of all
  // items classes them all by the walk at its first line.
  History();
  AddItem("2", "1", "Šrouby");
  for (int d = 100; d < 140; ++d) Move(d, d < 120 ? "01-25" : d < 130 ? "02-25" : "03-25", 1, 1, 10.00, 0, "2");
  const std::vector<std::string> item1 = {"15.000", "167.00", "0.000", "0.00", "4.000", "44.52", "11.000", "122.48"};
  TTurnoverSelection one = Selection(0);
  one.ItemFrom = one.ItemTo = "1";
  NormalizeTurnoverBounds(one);
  ASSERT_EQ(PrintStockTurnoverList(one), toShown);
  auto lines = ListLines();
  EXPECT_EQ(Columns(ItemLine(lines)), item1) << Joined(lines);
  EXPECT_TRUE(ItemLine(lines, "     1 2     ").empty());
  const std::vector<std::string> item2 = {"20.000", "200.00", "10.000", "100.00", "0.000", "0.00", "30.000", "300.00"};
  TTurnoverSelection two = Selection(0);
  two.ItemFrom = two.ItemTo = "2";
  NormalizeTurnoverBounds(two);
  ASSERT_EQ(PrintStockTurnoverList(two), toShown);
  lines = ListLines();
  EXPECT_EQ(Columns(ItemLine(lines, "     1 2     ")), item2) << Joined(lines);
  ASSERT_EQ(PrintStockTurnoverList(Selection(0)), toShown);
  lines = ListLines();
  EXPECT_EQ(Columns(ItemLine(lines)), item1) << Joined(lines);
  // Item 2: 20 receipts before the period, 10 in it, 10 after it.
  EXPECT_EQ(Columns(ItemLine(lines, "     1 2     ")), item2) << Joined(lines);
}

TEST_F(TurnoverListTest, EachItemOfTheWholeListHasTheLinesOfItsListAlone) {
  // Item 1 keeps a line past its count (a stale third update), item 2 has
  // none, item 3 two; store 2's item 1 one. The whole list walks the lines
  // on from item to item; each item's list alone searches its first line.
  History();
  AddItem("2", "1", "Bez pohybu");
  AddItem("3", "1", "Matky");
  Move(21, "01-25", 1, 10, 100.00, 0, "3");
  Move(22, "02-25", 2, 2, 0, 0, "3");
  AddItem("1", "1", "Jinde", 0, 0, "2");
  {
    TStockMovementLine l = Line(31, 1, 7, 70.00);
    l.SKLAD = "2";
    l.SKLPOL = NormalizeStockItemNumber("1");
    MoveLine(31, "02-25", l);
  }
  ASSERT_EQ(Card("1").POCETDOKL, 3);
  ChangeCard("1", [](TStockItem& c) { c.POCETDOKL = 2; });  // the issue of 02-25 lies past the count
  const struct {
    const char *store, *item, *line;
    std::vector<std::string> columns;
  } cases[] = {
      {"1", "1", "     1 1     ", {"15.000", "167.00", "0.000", "0.00", "0.000", "0.00", "15.000", "167.00"}},
      {"1", "2", "     1 2     ", {"0.000", "0.00", "0.000", "0.00", "0.000", "0.00", "0.000", "0.00"}},
      {"1", "3", "     1 3     ", {"10.000", "100.00", "0.000", "0.00", "2.000", "20.00", "8.000", "80.00"}},
      {"2", "1", "     2 1     ", {"0.000", "0.00", "7.000", "70.00", "0.000", "0.00", "7.000", "70.00"}},
  };
  ASSERT_EQ(PrintStockTurnoverList(Selection(0)), toShown);
  const auto whole = ListLines();
  for (const auto& c : cases) {
    EXPECT_EQ(Columns(ItemLine(whole, c.line)), c.columns) << c.line << "\n" << Joined(whole);
    TTurnoverSelection alone = Selection(0);
    alone.StoreFrom = alone.StoreTo = c.store;
    alone.ItemFrom = alone.ItemTo = c.item;
    NormalizeTurnoverBounds(alone);
    ASSERT_EQ(PrintStockTurnoverList(alone), toShown);
    const auto lines = ListLines();
    EXPECT_EQ(ItemLine(lines, c.line), ItemLine(whole, c.line)) << Joined(lines);
  }
}

TEST_F(TurnoverListTest, ItemsWithoutMovementAreLeftOutOfTheListAndItsTotals) {
  History();
  AddItem("2", "1", "Šrouby");
  Move(11, "01-25", 1, 10, 100.00, 0, "2");
  Move(12, "02-25", 3, 0, 20.00, 0, "2");
  TTurnoverSelection s = Selection(0);
  s.Selection = 1;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  auto lines = ListLines();
  EXPECT_TRUE(ItemLine(lines, "     1 2     ").empty()) << Joined(lines);
  EXPECT_EQ(Columns(ItemLine(lines, " Celkem za sestavu : ")),
            (std::vector<std::string>{"15.000", "167.00", "0.000", "0.00", "4.000", "44.52", "11.000", "122.48"}));
  // Totals only: the group line and the total, no rules and no items.
  s.Selection = 2;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  lines = ListLines();
  EXPECT_TRUE(ItemLine(lines).empty());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(132, '-')), 0);
  EXPECT_FALSE(ItemLine(lines, "     1 Hlavní sklad").empty()) << Joined(lines);
}

// The columns' own formatter against the general picture formatter: every
// quantity width the installation can set and the value picture, over
// rounding halves, signs, widths that just fit or overflow, values without
// an exact scaled whole number and random values of a fixed seed.
TEST(TurnoverNumberTest, TheColumnsFormatterGivesWhatTheGeneralPictureFormatterGives) {
  const double table[] = {0.0,          -0.0,          0.004,      -0.004,      0.005,       -0.005,       0.0005,
                          -0.0005,      1.0,           -1.0,       0.125,       2.675,       -2.675,       1.005,
                          123.456789,   -987654.321,   999999.995, -999999.995, 9999999.999, -9999999.999, 999999999.99,
                          -99999999.99, -999999999.99, 1e10,       -1e10,       1e15,        1e20,         1e300,
                          5e-324,       1e-310,        HUGE_VAL,   -HUGE_VAL,   std::nan("")};
  std::mt19937_64 random(19980404);
  std::vector<double> values(std::begin(table), std::end(table));
  for (int i = 0; i < 4000; ++i) {
    const double magnitude = std::pow(10.0, double(random() % 14) - 3);
    values.push_back((double(random() % 2000001) - 1000000.0) / 1000000.0 * magnitude);
    values.push_back(double(int64_t(random() % 2000001) - 1000000) / 100.0);  // whole hundredths
  }
  for (const auto& [whole, decimals] :
       {std::pair{9, 2}, std::pair{10, 0}, std::pair{9, 1}, std::pair{7, 3}, std::pair{5, 5}, std::pair{2, 8},
        std::pair{1, 9}, std::pair{0, 4}, std::pair{1, 0}, std::pair{20, 8}, std::pair{14, 6}}) {
    const std::string picture = std::string(size_t(whole), '#') + "." + std::string(size_t(decimals), '#');
    for (const double v : values) {
      std::string out = "x";
      AppendTurnoverNumber(out, whole, decimals, v);
      ASSERT_EQ(out, "x" + common::FormatNumberPicture(picture, v)) << picture << " " << v;
    }
  }
}

TEST_F(TurnoverListTest, TheDialogsBoundsAndDefaults) {
  TTurnoverSelection s;
  s.StoreFrom = "7";
  s.StoreTo = "12";
  s.SuAuFrom = "1";
  s.SuAuTo = "5";
  s.GroupFrom = "3";
  TurnoverSelectionPostEdit(s);
  EXPECT_EQ(s.StoreFrom, "    7");
  EXPECT_EQ(s.StoreTo, "   12");
  EXPECT_EQ(s.SuAuFrom, "100000");
  EXPECT_EQ(s.SuAuTo, "599999");
  EXPECT_EQ(s.GroupFrom, " 3");
  EXPECT_EQ(s.GroupTo, "99");
  EXPECT_EQ(s.PeriodFrom, "02-25");
  EXPECT_EQ(s.PeriodTo, "02-25");
  // The choice fields' steps.
  const struct {
    uint8_t kind, value;
    bool forward;
    uint8_t next;
  } steps[] = {{0, 0, true, 1}, {0, 2, true, 0}, {0, 0, false, 2}, {1, 1, false, 0}, {2, 0, true, 1}, {2, 1, false, 0}};
  for (const auto& c : steps)
    EXPECT_EQ(ToggleTurnoverSelection(c.kind, c.value, c.forward), c.next) << int(c.kind) << int(c.value);
  EXPECT_EQ(ToggleTurnoverSort(2, true), 0);
  EXPECT_EQ(ToggleTurnoverSort(0, false), 2);
  EXPECT_EQ(TurnoverQuantityPicture(), "#######.###");
  EXPECT_EQ(KamenickyToUtf8(TurnoverSelectionText(1, 1)), "se zůstatkem");
  EXPECT_EQ(KamenickyToUtf8(TurnoverSelectionText(0, 1)), "položky s pohybem");
}

TEST_F(TurnoverListTest, TheOrderByGroupIsSortedInMemoryAndTheItemFileIsOnlyRead) {
  AddItem("1", "2", "Zboží A");
  AddItem("2", "1", "Materiál B");
  AddItem("3", "7", "Bez skupiny");
  // A stale entry in the spare index of the item file (an older station's
  // run) is not read.
  ASSERT_TRUE(recfile::AddKeyEntry(Items(), "99", 1, 30));
  auto entries30 = [] {
    int n = 0;
    std::string key;
    int32_t number = 0;
    recfile::ClearKeyPosition(Items(), 30);
    while (recfile::NextKeyEntry(Items(), key, number, 30)) ++n;
    recfile::ResetEngineStatus();
    return n;
  };
  TTurnoverSelection s = Selection(0);
  s.SortBy = 1;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  auto lines = ListLines();
  std::vector<std::string> groups;
  for (const auto& l : lines)
    if (l.size() > 7 && l.compare(0, 4, "    ") == 0 && l[5] >= '0' && l[5] <= '9' && l[6] == ' ' && l[7] != ' ')
      groups.push_back(l.substr(0, 10));
  EXPECT_EQ(groups, (std::vector<std::string>{"     1 2  ", "     1 Spo", "     2 1  ", "     2 Zbo", "     7 3  "}))
      << Joined(lines);
  EXPECT_EQ(entries30(), 1);
  // By the group's account: the item of a missing group is reported and
  // left out; the same run twice gives the same list.
  s.SortBy = 2;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  lines = ListLines();
  const std::string all = Joined(lines);
  EXPECT_NE(all.find("Chyba - MS : [ 7] není v číselníku materiálových skupin !"), std::string::npos) << all;
  EXPECT_TRUE(ItemLine(lines, "112000 2     ").size() > 0) << all;
  EXPECT_TRUE(ItemLine(lines, "132000 1     ").size() > 0) << all;
  EXPECT_TRUE(ItemLine(lines, "112000 3     ").empty()) << all;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  EXPECT_EQ(Joined(ListLines()), all);
  EXPECT_EQ(entries30(), 1);
}

// Another station printing by group at the same time used to clear and
// refill the item file's spare index under this run; whatever it does to
// that index now, the list by group comes out whole and the same.
TEST_F(TurnoverListTest, AnotherStationsRunAtTheSameTimeLeavesTheListByGroupWholeAndTheSame) {
  AddItem("1", "2", "Zboží A");
  AddItem("2", "1", "Materiál B");
  AddItem("3", "2", "Zboží C");
  TTurnoverSelection s = Selection(0);
  s.SortBy = 1;
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  const std::string alone = Joined(ListLines());
  int steps = 0;
  progress::Hooks().Show.Set([&steps](uint32_t, uint32_t) {
    ++steps;
    recfile::ClearIndex(Items(), 30);
    recfile::AddKeyEntry(Items(), " 9" + std::to_string(steps), 1 + steps % 3, 30);
  });
  ASSERT_EQ(PrintStockTurnoverList(s), toShown);
  EXPECT_GT(steps, 0);
  EXPECT_EQ(Joined(ListLines()), alone);
  for (const char* item : {"     1 2     ", "     2 1     ", "     2 3     "})
    EXPECT_FALSE(ItemLine(ListLines(), item).empty()) << item << "\n" << alone;
}

TEST_F(TurnoverListTest, EscLeavesNoListFileAndAnEmptyRangeSaysSo) {
  History();
  progress::Hooks().Show.Set([](uint32_t, uint32_t) { progress::Interrupted() = true; });
  EXPECT_EQ(PrintStockTurnoverList(Selection(0)), toAborted);
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(shell::GetStockTurnoverListName(), err));
  EXPECT_TRUE(viewed.empty());
  progress::Hooks().Show.Reset();
  TTurnoverSelection s = Selection(0);
  s.StoreFrom = "    2";
  s.StoreTo = "    2";
  EXPECT_EQ(PrintStockTurnoverList(s), toNothingFound);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Nebyl nalezen vyhovující záznam"), std::string::npos) << warnings[0];
  EXPECT_TRUE(viewed.empty());
}

}  // namespace
}  // namespace orb::stock::test
