/*
 * Builds the main menu on a headless console and checks its texts, numbers, rows, positions and
 * enabled states. Start brings the shared state (console, menu tree, installation and user
 * records, period) to a known beginning, a test then changes settings or hooks, and Build makes
 * the tree and runs the enabling over it. That order matters, because item texts and states depend
 * on the settings. Walk goes through the finished tree in pre-order, while Item picks a single
 * entry by its command number, which is how the tests identify items.
 */
#include "shell/main/menu_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "recfile/record_file.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "common/memory.h"
#include "common/periods.h"
#include "shell/settings/settings_render.h"

namespace orb::shell {
namespace {

// Drops blanks at the end only; leading ones stay. The test for empty comes before back(), so a
// text made wholly of blanks ends as "" without reading an empty string.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Pre-order: an item is handed to f before the items of its submenu, together with the submenu
// that holds it. The numbering and heap tests rely on this order.
void Walk(const ui::TSubMenu& s, const std::function<void(const ui::TMenuItem&, const ui::TSubMenu&)>& f) {
  for (const auto& it : s.items) {
    f(it, s);
    if (it.sub) Walk(*it.sub, f);
  }
}

// The fixture owns the console, while the menu, the records and the period are global. They are
// therefore reset both before and after a test, so that nothing set by one test reaches the next.
class MenuTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(80, 25); }
  void TearDown() override {
    ResetMenuTree();
    platform::ResetConsole();
    ResetInstallationState();
    ResetUserRecord();
    common::InitPeriodSettings();
  }
  void Start(int cols, int rows) {
    // The assignment destroys the console of an earlier Start, and InitConsole gets only a raw
    // pointer. Tests that start again call TearDown first, so the console layer is reset before
    // the old object goes.
    con_ = std::make_unique<platform::THeadlessConsole>(cols, rows);
    platform::InitConsole(con_.get(), cols, rows);
    ResetMenuTree();
    ResetInstallationState();
    ResetUserRecord();
    common::InitPeriodSettings();
    // Periods are written month-year, so this is March 2007. A test that needs another period sets
    // it after Start and before Build.
    common::PeriodSettings.ucetniObdobi = "03-07";
  }
  // The enabling works on items that exist, so it follows the building. A test that changes a
  // setting or a hook afterwards calls Build again before looking at the result.
  void Build() {
    BuildMainMenu();
    EnableMenuCommands();
  }
  // A missing number fails the test but still returns an item, so the caller can go on reading
  // fields without a null pointer. The substitute is one static object shared by later calls. To
  // check that an item is absent, ask FindMenuItem directly, as the edition test does.
  ui::TMenuItem& Item(uint32_t command) {
    ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), command);
    EXPECT_NE(it, nullptr) << command;
    static ui::TMenuItem none;
    return it ? *it : none;
  }
  std::unique_ptr<platform::THeadlessConsole> con_;
};

TEST_F(MenuTreeTest, BarTitlesStandAtTheirColumnsWithTheirCommands) {
  Build();
  struct {
    std::string_view title;
    int column;
    uint32_t command;
  } const bar[] = {{" Vstupy "_kam, 16, 1},   {" Výstupy "_kam, 24, 288},   {" Číselníky "_kam, 33, 409},
                   {" Servis "_kam, 44, 442}, {" Nastavení "_kam, 52, 496}, {" Různé "_kam, 63, 805},
                   {" Program "_kam, 70, 831}};
  const auto& items = MainMenu().root.items;
  // Stops the test here if the count differs, since the loop below indexes seven items.
  ASSERT_EQ(items.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(items[i].text, bar[i].title);
    // The bar is horizontal, so an item's row field holds its screen column: 16 for the first
    // title.
    EXPECT_EQ(items[i].row, bar[i].column) << bar[i].command;
    EXPECT_EQ(items[i].command, bar[i].command);
    ASSERT_TRUE(items[i].sub);
    EXPECT_EQ(items[i].sub->top, 3);
  }
  // The last two pull-downs open further left to fit on 80 columns.
  EXPECT_EQ(items[5].sub->left, 43);
  // The title stands at column 70 but its pull-down opens at 54, whereas the first one opens right
  // under its title at 16.
  EXPECT_EQ(items[6].sub->left, 54);
  EXPECT_EQ(items[0].sub->left, 16);
}

TEST_F(MenuTreeTest, FullTreeInPreOrderIsNumberedOneTo838Without836) {
  Build();
  std::vector<uint32_t> order;
  Walk(MainMenu().root, [&](const ui::TMenuItem& it, const ui::TSubMenu&) { order.push_back(it.command); });
  std::vector<uint32_t> expected;
  for (uint32_t n = 1; n <= 838; ++n)
    if (n != 836) expected.push_back(n);
  // 838 numbers less the skipped 836 make 837 items, the count expected of the rights table below.
  EXPECT_EQ(order, expected);
  // The items below each bar title keep to the title's range.
  const uint32_t first[] = {1, 288, 409, 442, 496, 805, 831, 839};
  const auto& bar = MainMenu().root.items;
  // Each walk starts below the title, so the title's own number is excluded and both bounds are
  // strict. Under the first title the numbers must lie in 2 to 287. The eighth entry, 839, is one
  // past the last number and closes the range of the seventh title.
  for (size_t i = 0; i < 7; ++i)
    Walk(*bar[i].sub, [&](const ui::TMenuItem& it, const ui::TSubMenu&) {
      EXPECT_GT(it.command, first[i]);
      EXPECT_LT(it.command, first[i + 1]);
    });
  // The rights table sees the same order with the bar at depth 1.
  std::vector<TMenuTreeItem> rights = MainMenuItems();
  ASSERT_EQ(rights.size(), 837u);
  EXPECT_EQ(rights[0].depth, 1);
  // The second entry is the first item below the first title, which shows that the list goes down
  // into a submenu before it reaches the next title.
  EXPECT_EQ(rights[1].command, 2);
  EXPECT_EQ(rights[1].depth, 2);
  EXPECT_TRUE(rights[1].hasSubmenu);
}

TEST_F(MenuTreeTest, ItemsOfTheListsWithTheirRowsAndGaps) {
  Build();
  struct {
    uint32_t command;
    std::string_view text;
    int row;
  } const cases[] = {
      {123, "6. Příkazy k úhradě"_kam, 6},
      {124, "7. Zásoby"_kam, 8},
      {755, "3. Uživatel"_kam, 4},
      {830, "I. Konec práce·········<Alt_X>"_kam, 18},
      {838, "7. Info"_kam, 9},
      {837, "6. Služby internetu"_kam, 7},
      {489, "1. Evidence ───\x10 archív"_kam, 1},
      {490, "2. Erchív \x11─── evidence"_kam, 2},
      {491, "3. Úklid na disku"_kam, 4},
      {189, "A. Napojení na WEB-shop"_kam, 13},
  };
  // Rows are not a running count: item 6 stands on row 6 and item 7 on row 8, with row 7 left
  // between them. Texts are compared without their trailing blanks.
  for (const auto& c : cases) {
    EXPECT_EQ(Trimmed(Item(c.command).text), c.text) << c.command;
    EXPECT_EQ(Item(c.command).row, c.row) << c.command;
  }
  EXPECT_EQ(Item(12).hint, "Provedení tisku PŘÍKAZ K ÚHRADĚ"_kam);
  EXPECT_EQ(Item(409).hint, "Práce s číselníky dodavatelů,středisek atd."_kam);
  EXPECT_EQ(Item(8).hint, "Výpis neuhrazených faktur podle dodavatelů"_kam);
  EXPECT_EQ(Item(64).hint, "Výpis neuhrazených faktur podle odběratelů"_kam);
  // Hints are compared untrimmed, so the blank at the end of this one is part of the expected
  // value.
  EXPECT_EQ(Item(301).hint, "Výpis neuhrazených faktur podle partnerů "_kam);
  // The books' reports and the annual plan describe themselves.
  for (const auto& [command, hint] : {std::pair{315, "Výpis účetního deníku"_kam},
                                      {316, "Výpis karet účtů"_kam},
                                      {317, "Výpis hlavní knihy"_kam},
                                      {378, "Roční plán podle SuAu ..."_kam},
                                      {380, "Tisk plánu"_kam},
                                      {381, "Import plánu z DBF souboru, ze stavu minulých let, z minulých plánů"_kam}})
    EXPECT_EQ(Item(uint32_t(command)).hint, hint) << command;
  // The output for an outside accounting program and the import prescription.
  for (const auto& [command, hint] : std::vector<std::pair<int, std::string_view>>{
           {305, "Vytvoření spojovacího souboru pro externí účetnictví"_kam},
           {307, "Vytvoření spojovacího souboru,přechod na nové období"_kam},
           {308, "Zrušení uzávěrky období"_kam},
           {310, "Mimořádné převedení dat do účetnictví"_kam},
           {670, "Výběr předpisu pro řízení importu externích spojovacích souborů"_kam}})
    EXPECT_EQ(Item(command).hint, hint) << command;
  // The small-asset menu: each item says what it does.
  for (const auto& [command, hint] :
       std::vector<std::pair<int, std::string_view>>{{250, "Karty drobného majetku"_kam},
                                                     {251, "Sestavy drobného majetku"_kam},
                                                     {258, "Generátor sestav nad pohyby drobného majetku"_kam},
                                                     {262, "Stav zpracování roku."_kam},
                                                     {268, "Export stavu drobného majetku"_kam},
                                                     {273, "Export ve tvaru spojovacího souboru DAXO"_kam},
                                                     {282, "Číselník odpovědných pracovníků"_kam},
                                                     {287, "Nastavení podmínek pro práci modulu drobného majetku"_kam}})
    EXPECT_EQ(Item(command).hint, hint) << command;
  // A submenu's frame title: given, or the opening item's text without "n. ".
  EXPECT_EQ(Item(289).sub->title, "DPH");
  EXPECT_EQ(Item(2).sub->title, "Přijaté faktury"_kam);
  EXPECT_EQ(Item(809).sub->title, "Diář"_kam);
}

TEST_F(MenuTreeTest, ComposedTextsComeFromTheDimensionsAndThePeriod) {
  Build();
  EXPECT_EQ(Trimmed(Item(710).text), "1. Středisko"_kam);
  // The same word is in lower case behind the drawn branch and has a capital directly after the
  // item's number, as in the next check.
  EXPECT_EQ(Trimmed(Item(633).text), "2. ├─> závod"_kam);
  EXPECT_EQ(Trimmed(Item(432).text), "1. Závod"_kam);
  // The quarter comes from the same helper on both sides, so this checks how the text is joined,
  // not how a quarter is worded.
  EXPECT_EQ(Trimmed(Item(290).text), std::string("1. Uzávěrka za "_kam) + common::PeriodQuarterText("03-07"));
  EXPECT_EQ(Item(504).sub->title, "Obrazovka [25x80]");
  // The hook answers in lower case and only level 3 gets this name, so "1. Dílna" below shows both
  // the level used and the capital put on it.
  DimensionTextHook.Set([](int level) { return level == 3 ? std::string("dílna"_kam) : std::string("x"); });
  Build();
  EXPECT_EQ(Trimmed(Item(710).text), "1. Dílna"_kam);
}

TEST_F(MenuTreeTest, VatReportItemDependsOnThePeriodAndTheReportData) {
  common::PeriodSettings.ucetniObdobi = "03-04";  // before 1 May 2004
  Build();
  EXPECT_EQ(Trimmed(Item(295).text), "3. Sestavy od 01.05.2004"_kam);
  EXPECT_FALSE(Item(295).enabled);
  EXPECT_TRUE(Item(295).hint.empty());

  // June 2007 lies after the change of May 2004, so the item now names the quarter. It stays
  // disabled until the count hook reports data.
  common::PeriodSettings.ucetniObdobi = "06-07";
  Build();
  EXPECT_EQ(Trimmed(Item(295).text), std::string("3. Sestavy k přiznání za "_kam) + common::PeriodQuarterText("06-07"));
  EXPECT_FALSE(Item(295).enabled);  // no report data yet
  VatReportCountHook.Set([] { return 3; });
  Build();
  EXPECT_TRUE(Item(295).enabled);
  EXPECT_FALSE(Item(295).hint.empty());
}

TEST_F(MenuTreeTest, EnablingFollowsTheSettings) {
  // setup runs after the reset and before Build. The two lists name only the commands a case cares
  // about; other items are not checked.
  struct TCase {
    const char* name;
    std::function<void()> setup;
    std::vector<uint32_t> enabled, disabled;
  };
  const TCase cases[] = {
      {"ordinary period", [] {}, {1, 289, 408, 313, 423, 535}, {123, 393, 708, 724, 738, 778, 318, 354, 72, 398}},
      {"closing period 13",
       [] {
         common::PeriodSettings.ucetniObdobi = "13-07";
         // With the ledger on, 355 and 317 are enabled even in period 13, while 318 and 354 stay
         // off. The case "ledger and saldo" shows those two enabled in an ordinary period.
         InstallationRecord().InsHlavKniha = 1;
       },
       {355, 317},
       {1, 289, 408, 318, 354}},
      {"closing period 14", [] { common::PeriodSettings.ucetniObdobi = "14-07"; }, {}, {1, 289, 408}},
      {"tax records", [] { UserRecord().DanovaEvidence = 1; }, {393}, {313, 423}},
      {"payment order edited", [] { InstallationRecord().InsEditacePrikazu = 1; }, {123, 535}, {533, 534, 536}},
      {"ledger and saldo",
       [] {
         InstallationRecord().InsHlavKniha = 1;
         InstallationRecord().InsSaldo = 1;
       },
       {318, 354, 680, 683, 317, 319, 355},
       {}},
      {"initial stock state", [] { InstallationRecord().PocatecniStav = 1; }, {}, {126}},
      {"central station", [] { InstallationRecord().InsStanice = 0; }, {143}, {142}},
      {"branch station", [] { InstallationRecord().InsStanice = 3; }, {142}, {143}},
      {"orders and dimensions",
       [] {
         InstallationRecord().PovinyObjedna = 1;
         InstallationRecord().PovinyStred = 1;
       },
       {24, 27, 433, 557, 588},
       {48, 25, 26, 434}},
      // The kind the record layer was started with (/L: MS network).
      {"network", [] { recfile::RecordLayer.NetworkKind = 2; }, {778}, {}},
      {"output file kinds", [] { InstallationRecord().VystupniSoubor = 6; }, {305}, {309}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once for the whole test, so each case resets by hand. Otherwise the
    // ledger setting of one case would still be on in the next.
    TearDown();
    Start(80, 25);
    c.setup();
    Build();
    for (uint32_t n : c.enabled) EXPECT_TRUE(Item(n).enabled) << n;
    for (uint32_t n : c.disabled) EXPECT_FALSE(Item(n).enabled) << n;
  }
  // Put back by hand, so that later tests start with network kind 0.
  recfile::RecordLayer.NetworkKind = 0;
}

TEST_F(MenuTreeTest, EnablingSetsOnlyTheNamedItemsAndIgnoresMissingNumbers) {
  Build();
  // Both items are switched off first. Otherwise an item left alone and an item enabled again
  // would look the same after the next call.
  ui::SetMenuItemEnabled(MainMenu(), 535, false);
  ui::SetMenuItemEnabled(MainMenu(), 2, false);
  EnableMenuCommands();
  EXPECT_FALSE(Item(535).enabled);    // not named: keeps its state
  EXPECT_TRUE(Item(2).enabled);       // enabled on every run
  ShowOrHideMenuCommand(836, false);  // no item has it: nothing happens
  ShowOrHideMenuCommand(9999, true);
}

TEST_F(MenuTreeTest, EditionTreesKeepTheNumbersOfTheFullTree) {
  std::set<uint16_t> full;
  // Collects the numbers of the full tree as the reference; an edition may leave numbers out but
  // may not bring in new ones.
  for (const TMenuEntry& e : FullMenuTree()) full.insert(e.command);
  for (TMenuEdition ed : {meFixedAssets, meSmallAssets}) {
    SCOPED_TRACE(int(ed));
    // The edition is chosen before Build, because it decides which tree is built.
    SetMenuEdition(ed);
    Build();
    EXPECT_EQ(MainMenu().root.items.size(), 7u);
    std::set<uint32_t> seen;
    Walk(MainMenu().root, [&](const ui::TMenuItem& it, const ui::TSubMenu&) {
      EXPECT_TRUE(full.count(uint16_t(it.command))) << it.command;
      // insert reports false in second when the number is already there, which catches a command
      // used twice within one edition.
      EXPECT_TRUE(seen.insert(it.command).second) << "twice: " << it.command;
    });
    // Both editions label the second file-moving item as moving from the archive.
    EXPECT_EQ(Trimmed(Item(490).text), "2. Přesun souborů z archívu"_kam);
    EXPECT_EQ(Trimmed(Item(489).text), "1. Přesun souborů do archívu"_kam);
    EXPECT_EQ(Trimmed(Item(755).text), "3. Uživatel"_kam);
    EXPECT_EQ(Trimmed(Item(527).text), "5. Rezerva kapacity disku (v MB)"_kam);
    EXPECT_EQ(ui::FindMenuItem(MainMenu(), 724), nullptr);  // the register invoices are not there
    EXPECT_FALSE(ui::FindMenuItem(MainMenu(), 2));          // the full tree's inputs are not there
    EXPECT_EQ(MainMenu().root.items[0].hint, "Pořízení vstupních dat, ..."_kam);
  }
  SetMenuEdition(meFixedAssets);
  Build();
  // The item "1. Nastavení" has number 246 in this edition and 287 in the other, so it has to be
  // looked up by edition.
  EXPECT_EQ(Trimmed(Item(246).text), "1. Nastavení"_kam);
  EXPECT_EQ(Trimmed(Item(432).text), "1. Závody"_kam);
  EXPECT_NE(Item(719).hint.find("Přiřazovat v dokladu pro "_kam), std::string::npos);
  SetMenuEdition(meSmallAssets);
  Build();
  EXPECT_EQ(Trimmed(Item(287).text), "1. Nastavení"_kam);
  EXPECT_EQ(MainMenu().root.items[1].hint, "Sestavy, uzávěrka"_kam);
}

TEST_F(MenuTreeTest, PullDownsFitOnTheScreen) {
  for (auto size : {std::pair{80, 25}, std::pair{94, 60}}) {
    TearDown();
    Start(size.first, size.second);
    Build();
    Walk(MainMenu().root, [&](const ui::TMenuItem& it, const ui::TSubMenu&) {
      if (!it.sub) return;
      const ui::TSubMenu& s = *it.sub;
      int rows = 0;
      // Takes the largest row, not the number of items, since gaps between items also need room.
      for (const auto& c : s.items) rows = std::max(rows, c.row);
      EXPECT_GE(s.left, 1) << it.command;
      // Left edge, inner width and one more column for the frame. On 80 columns a pull-down that
      // opens at 54 may be at most 25 wide: 54 + 25 + 1 = 80.
      EXPECT_LE(s.left + s.width + 1, size.first) << it.command;
      // The bottom frame must end above the last screen line. On 25 lines a pull-down with its top
      // at 3 can have its last item on row 20: 3 + 20 + 1 = 24.
      EXPECT_LE(s.top + rows + 1, size.second - 1) << it.command;
    });
    EXPECT_EQ(Item(504).sub->title,
              "Obrazovka [" + std::to_string(size.second) + "x" + std::to_string(size.first) + "]");
  }
}

// A value shown at the end of an item outside the settings menu (the period
// of "2. Zrušení uzávěrky", 391) stands after the item's whole text: the
// pull-down is wide enough for both.
TEST_F(MenuTreeTest, ValuesAtTheEndOfItemsLeaveTheirTextWhole) {
  common::PeriodSettings.ucetniObdobi = "12-26";
  InstallationRecord().UcetniObdobi = "12-26";
  Build();
  // A find result of 0 means that the shown text begins with the item's text, so the value has not
  // overwritten it.
  EXPECT_EQ(SettingValueText(Item(391).text, 391).find("2. Zrušení uzávěrky"_kam), 0u)
      << SettingValueText(Item(391).text, 391);
  // The stored two-digit year is shown with four digits: "12-26" becomes "[12-2026]".
  EXPECT_NE(SettingValueText(Item(391).text, 391).find("[12-2026]"), std::string::npos);
  int checked = 0;
  for (const ui::TMenuItem& bar : MainMenu().root.items) {
    // The settings menu, 496, is left out; only values outside it are held to this rule.
    if (bar.command == 496 || !bar.sub) continue;
    Walk(*bar.sub, [&](const ui::TMenuItem& it, const ui::TSubMenu&) {
      if (SettingValueSuffix(it.command, it.text).empty()) return;
      ++checked;
      const std::string shown = SettingValueText(it.text, it.command);
      EXPECT_EQ(shown.substr(0, Trimmed(it.text).size()), Trimmed(it.text)) << it.command << ": " << shown;
    });
  }
  // Keeps the test from passing merely because no item had a value to check.
  EXPECT_GE(checked, 2);
}

// An item that opens a submenu shows "»" in place of its last column: that
// column holds a blank whatever value is written over the item's end, so the
// ")" of a value in parentheses ("3. Formát - datum", "4. Třídit podle")
// stays visible.
TEST_F(MenuTreeTest, TheSubmenuMarkCoversNoCharacterOfTextOrValue) {
  InstallationRecord().FormatDatumu = 2;
  InstallationRecord().TrideniPrikazu = 1;
  Build();
  int checked = 0;
  Walk(MainMenu().root, [&](const ui::TMenuItem& it, const ui::TSubMenu& s) {
    // Only an item that opens a submenu from within a pull-down is checked; the titles on the bar
    // are passed over.
    if (!it.sub || s.horizontal) return;
    std::string shown = SettingValueText(it.text, it.command);
    // Pads or cuts the text to the pull-down's width, so back() is the character in the last
    // column. With a width of 30, a text of 29 characters passes and one of 30 ending in ")"
    // fails.
    shown.resize(size_t(s.width), ' ');
    ++checked;
    EXPECT_EQ(shown.back(), ' ') << it.command << ": " << shown;
  });
  EXPECT_GT(checked, 50);
  EXPECT_NE(SettingValueText(Item(784).text, 784).find(" (DD-MM-RR)"), std::string::npos);
  EXPECT_NE(SettingValueText(Item(536).text, 536).find("(čísla faktury)"_kam), std::string::npos);
}

TEST_F(MenuTreeTest, BuildingStopsWhereTheHeapRunsOut) {
  auto commands = [] {
    std::vector<uint32_t> out;
    Walk(MainMenu().root, [&](const ui::TMenuItem& it, const ui::TSubMenu&) { out.push_back(it.command); });
    return out;
  };
  // Measured before the first Build, so the difference below is the cost of the tree alone.
  const size_t base = common::HeapBytesInUse();
  Build();
  const size_t tree = common::HeapBytesInUse() - base;
  ASSERT_GT(tree, 0u);
  for (size_t room : {tree / 3, tree / 2, size_t(0)}) {
    // The limit is a total for the heap, so the bytes already in use are added to the room. If the
    // tree took 9000 bytes, the three runs would leave it 3000, 4500 and 0.
    common::SetHeapLimit(base + room);
    // The enabling runs on the cut-off tree too, so it must cope with numbers that were never
    // built.
    Build();  // the old tree's blocks are given back first
    const std::vector<uint32_t> got = commands();
    // What was built is the tree's beginning in pre-order, nothing after.
    ASSERT_LT(got.size(), 837u) << room;
    // Index plus one equals the number only as far as 835, because 836 is skipped; a longer
    // beginning would need the expected list of the numbering test.
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], i + 1) << room;
    if (room == 0) EXPECT_TRUE(got.empty());
    else EXPECT_GT(got.size(), 100u);
    EXPECT_LE(common::HeapBytesInUse(), base + room);
  }
  // The limit has to go before the next Build, which must make the whole tree again.
  common::ResetMemoryState();
  Build();
  EXPECT_EQ(commands().size(), 837u);
  // The same cost as the first time shows that the builds cut short left no blocks behind.
  EXPECT_EQ(common::HeapBytesInUse() - base, tree);
  ResetMenuTree();
  EXPECT_EQ(common::HeapBytesInUse(), base);
}

}  // namespace
}  // namespace orb::shell
