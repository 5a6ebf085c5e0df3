// The rights table's answers and the rights tree: building it from a menu,
// setting a type on a submenu or an item, its row texts and its print.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "base/kamenicky.h"
#include "base/halt.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "base/program_hooks.h"
#include "platform/console_glyphs.h"
#include "shell/users/access_rights.h"
#include "ui/lists/browse_commands.h"
#include "ui/kit/key_tables.h"
#include "common/report_hooks.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::shell {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the rights code on one eight-item menu and compares what it stores, draws and returns.
// Rights are byte arrays in which command n has byte n - 1. A tree puts a root in front of the
// menu as row 0, and the sample's commands count up from 1, so tree[n], command n and rights[n -
// 1] all mean the same item here. The tree tests build a tree, change a row and read the types
// back. The window tests queue their keys first and then call EditAccessRights, which consumes
// them and writes its result into the rights or the position. The rights table is shared by the
// whole process, so the fixture resets it on both sides of each test.
class AccessRightsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRightsTable(); }
  void TearDown() override { ResetRightsTable(); }
};

// Vstupy (1) > Doklady (2) > {Přijaté (3), Vydané (4)}, Sklad (5) > Příjem (6); Program (7) > Konec (8)
std::vector<TMenuTreeItem> SampleMenu() {
  // The values are level, text, submenu flag, command, disabled flag and access. The spaces and
  // number prefixes in the texts are there for the trimming test, and Vydané is the one disabled
  // item.
  return {
      {1, " Vstupy ", true, 1, false, 0},
      {2, "1. Doklady", true, 2, false, 0},
      {3, std::string("Přijaté  "_kam), false, 3, false, 0},
      {3, std::string("Vydané"_kam), false, 4, true, 0},
      {2, "2. Sklad", true, 5, false, 0},
      {3, std::string("Příjem"_kam), false, 6, false, 0},
      {1, "Program", true, 7, false, 0},
      {2, "Konec", false, 8, false, 0},
  };
}

TEST_F(AccessRightsTest, TableAnswersByCommandAndFixedNegativeNumbers) {
  EXPECT_EQ(GetAccessRight(5), 0);  // no table: everything open
  SetRightsTableSize(838);
  AllocRightsTable();
  // An allocated table that nothing was loaded into still answers 0, both for its last command and
  // for the first one past its end.
  EXPECT_EQ(GetAccessRight(838), 0);
  EXPECT_EQ(GetAccessRight(839), 0);  // nobody logged in yet
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[0] = 2;
  rights[837] = 3;
  rights[900] = 255;  // beyond 838: kept in the record, no effect
  LoadRightsTable(rights.data());
  EXPECT_EQ(GetAccessRight(1), 2);
  EXPECT_EQ(GetAccessRight(838), 3);
  // Command 0 has no byte, since command minus one would fall before the array, yet it gets an
  // answer.
  EXPECT_EQ(GetAccessRight(0), 0);
  EXPECT_EQ(GetAccessRight(901), 255);  // uncovered: refused after a user's login
  // Clearing returns to the state before a login: command 901 goes from 255 back to 0, although
  // the table stays allocated until FreeRightsTable.
  ClearRightsTable();
  EXPECT_EQ(GetAccessRight(1), 0);
  EXPECT_EQ(GetAccessRight(901), 0);
  FreeRightsTable();
  EXPECT_FALSE(HasRightsTable());
  EXPECT_EQ(GetAccessRight(1), 0);
}

TEST_F(AccessRightsTest, TypeNamesArePaddedTo16) {
  const std::vector<std::pair<uint8_t, std::string>> cases = {
      {0, "Plný přístup"}, {1, "Čtení,nový,oprav"},  {2, "Čtení"},
      {3, "Čtení,nový"},   {255, "Přístup zakázán"}, {7, "???"}};
  for (const auto& [type, text] : cases) {
    std::string expected = Utf8ToKamenicky(text);
    // Padding comes after the conversion because an accented letter is one byte in Kamenicky but
    // two in UTF-8. "Plný přístup" has 12 characters and gets 4 spaces; "Čtení,nový,oprav" fills
    // all 16.
    expected.resize(16, ' ');
    // The cast prints the type as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(AccessTypeName(type), expected) << int(type);
  }
}

TEST_F(AccessRightsTest, TreeIsBuiltWithRootTrimmedTextsAndStoredTypes) {
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[3 - 1] = 2;
  const TRightsTree tree = BuildRightsTree(SampleMenu(), rights.data());
  // Eight menu items and the root.
  ASSERT_EQ(tree.size(), 9u);
  // This is the added root, not the bar title of the same text, which is row 7.
  EXPECT_EQ(tree[0].text, "Program");
  EXPECT_EQ(tree[0].depth, 0);
  EXPECT_EQ(tree[1].text, "Vstupy");
  EXPECT_EQ(tree[2].text, "Doklady");
  EXPECT_EQ(tree[3].text, std::string("Přijaté"_kam));
  EXPECT_EQ(tree[3].type, 2);
  // The disabled flag comes from the menu; the stored type of command 4 is still 0.
  EXPECT_TRUE(tree[4].disabled);
}

TEST_F(AccessRightsTest, DeniedSubmenuDeniesItsItemsAndOpensThePathAbove) {
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[1 - 1] = 255;  // the bar title was closed before
  TRightsTree tree = BuildRightsTree(SampleMenu(), rights.data());
  // The denial runs down to rows 3 and 4, while the path above, rows 1 and 0, is set to 0 so that
  // the submenu's parents stay reachable.
  SetRightsTreeAccess(tree, 2, 255);  // Doklady
  std::array<uint8_t, kUserRightsBytes> out{};
  CopyRightsTreeBack(tree, out.data());
  EXPECT_EQ(out[2 - 1], 255);
  EXPECT_EQ(out[3 - 1], 255);
  EXPECT_EQ(out[4 - 1], 255);
  EXPECT_EQ(out[1 - 1], 0);  // ancestor opened
  EXPECT_EQ(out[5 - 1], 0);  // sibling untouched
  EXPECT_EQ(out[6 - 1], 0);
}

TEST_F(AccessRightsTest, ReadOnlyOnASubmenuStoresZeroThereAndOnAncestors) {
  // Each pair is the type asked for and the type the submenu itself keeps. Types 1 and 2 become 0
  // there, while 3 is kept as it is.
  const std::vector<std::pair<uint8_t, uint8_t>> cases = {{2, 0}, {1, 0}, {3, 3}, {0, 0}};
  for (const auto& [type, submenuType] : cases) {
    std::array<uint8_t, kUserRightsBytes> rights{};
    rights[1 - 1] = 255;
    rights[5 - 1] = 255;  // a nested submenu that is opened again
    std::vector<TMenuTreeItem> menu = SampleMenu();
    TRightsTree tree = BuildRightsTree(menu, rights.data());
    SetRightsTreeAccess(tree, 1, type);  // Vstupy, the bar title
    EXPECT_EQ(tree[1].type, submenuType) << int(type);
    EXPECT_EQ(tree[0].type, 0);
    EXPECT_EQ(tree[2].type, 0) << "nested submenu";
    EXPECT_EQ(tree[5].type, 0) << "nested submenu";
    // Items take the asked type unchanged, whatever their submenus store. With type 3 on row 1,
    // rows 3, 4 and 6 hold 3, but the nested submenus 2 and 5 hold 0.
    for (size_t leaf : {3u, 4u, 6u}) EXPECT_EQ(tree[leaf].type, type) << leaf;
    EXPECT_EQ(tree[8].type, 0) << "other bar title untouched";
  }
  // An item below: the item gets the type, every ancestor 0.
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[1 - 1] = rights[5 - 1] = 255;
  TRightsTree tree = BuildRightsTree(SampleMenu(), rights.data());
  // Row 6 lies under row 5, which lies under row 1. Both were closed, so both must be opened for
  // the item to be reached.
  SetRightsTreeAccess(tree, 6, 2);
  EXPECT_EQ(tree[6].type, 2);
  EXPECT_EQ(tree[5].type, 0);
  EXPECT_EQ(tree[1].type, 0);
}

TEST_F(AccessRightsTest, RowTextsDrawTheTreeAndTheType) {
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[3 - 1] = 255;
  const TRightsTree tree = BuildRightsTree(SampleMenu(), rights.data());
  auto row = [&](size_t n) { return KamenickyToUtf8(StripControlChars(RightsTreeRowText(tree, n, true))); };
  EXPECT_THAT(row(0), StartsWith("   0. Program"));
  EXPECT_THAT(row(1), StartsWith("   1. ├─Vstupy"));
  EXPECT_THAT(row(3), StartsWith("   3. │ │ ├─»Přijaté"));
  EXPECT_THAT(row(4), StartsWith("   4. │ │ └─»Vydané"));
  // A vertical line is drawn only where that ancestor has a later sibling: Vstupy is followed by
  // Program, but Sklad is the last in its submenu, so its column stays blank. The » marks an item
  // as against a submenu.
  EXPECT_THAT(row(6), StartsWith("   6. │   └─»Příjem"));
  EXPECT_THAT(row(8), StartsWith("   8.   └─»Konec"));
  EXPECT_THAT(row(3), HasSubstr("│ Přístup zakázán"));
  EXPECT_THAT(row(4), HasSubstr("│ Přístup zakázán"));  // disabled in the menu
  EXPECT_THAT(row(6), HasSubstr("│ Plný přístup"));
  // The frame stands at column 64 of every row.
  for (size_t n = 0; n < tree.size(); ++n) {
    const std::string kam = StripControlChars(RightsTreeRowText(tree, n, false));
    // Measured in Kamenicky, where one byte is one screen column; UTF-8 text would count accented
    // letters and frame characters more than once.
    ASSERT_EQ(kam.size(), 64u) << n;
  }
  // The title carries the control bytes 0x10 and 0x11, which must not reach the print. The check
  // below casts to unsigned because bytes above 127 can be negative in a plain char.
  const std::vector<std::string> print = RightsPrintLines("\x10 [******] Novák - přístupová práva \x11"_kam, tree);
  ASSERT_EQ(print.size(), tree.size() + 1);
  for (const std::string& line : print)
    for (char c : line) ASSERT_GT(static_cast<unsigned char>(c), 30);
}

TEST_F(AccessRightsTest, TypePickListRowsAndChoices) {
  // The list is not in numeric order: type 3 stands on row 3 and type 2 on row 4.
  const std::vector<std::pair<uint8_t, int>> rows = {{0, 1}, {1, 2}, {3, 3}, {2, 4}, {255, 5}};
  for (const auto& [type, row] : rows) {
    EXPECT_EQ(AccessTypeChoiceRow(type), row);
    // The 7 is the type to keep when the row names none. It matches no listed type, so a right
    // answer can only come from the row.
    EXPECT_EQ(AccessTypeOfChoice(row, 7), type);
  }
  // Row 6 and row 0, which is no choice at all, both hand back the type passed in.
  EXPECT_EQ(AccessTypeOfChoice(6, 3), 3);
  EXPECT_EQ(AccessTypeOfChoice(0, 255), 255);
  EXPECT_EQ(AccessTypeChoiceTexts().size(), 6u);
}

TEST_F(AccessRightsTest, MenuItemsTakeTheTableTypes) {
  SetRightsTableSize(838);
  AllocRightsTable();
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[8 - 1] = 255;
  LoadRightsTable(rights.data());
  std::vector<TMenuTreeItem> menu = SampleMenu();
  // Types are read from the loaded table, so LoadRightsTable has to come first.
  ApplyRightsToMenu(menu);
  EXPECT_EQ(menu.back().access, 255);
  EXPECT_EQ(menu.front().access, 0);
}

// ---- The tree window ---------------------------------------------------------

class RightsTreeWindowTest : public AccessRightsTest {
 protected:
  void SetUp() override {
    AccessRightsTest::SetUp();
    // A program halt becomes an exception the test can report, instead of ending the whole test
    // process.
    SetHaltThrows(true);
    platform::InitConsole(&console, 80, 25);
    ui::ResetWindows();
    ui::BindPickListKeys();
  }
  void TearDown() override {
    ui::ResetWindows();
    ui::ResetBrowseCommands();
    // Hooks set by a test capture its local variables by reference, and those are gone by now, so
    // none may stay installed.
    common::ResetReportHooks();
    ResetProgramHooks();
    platform::ResetConsole();
    AccessRightsTest::TearDown();
  }
  std::string BottomRow() {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, 25, 80));
  }
  // Keys are queued before the window opens, because EditAccessRights does not return until a key
  // ends it.
  void Script(std::vector<uint16_t> keys) {
    for (uint16_t k : keys) console.Key(k);
  }
  platform::THeadlessConsole console{80, 25};
};

TEST_F(RightsTreeWindowTest, EnterChoosesATypeForTheRowAndEscKeepsTheTree) {
  using namespace platform;
  std::array<uint8_t, kUserRightsBytes> rights{};
  uint16_t position = 0;
  // Row 3 (Doklady): Enter, the fifth type "Přístup zakázán", then Esc.
  Script({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEsc});
  // Two Downs from the root reach tree row 2. Its type 0 puts the list cursor on row 1, and four
  // more Downs reach row 5, which is type 255.
  EditAccessRights(SampleMenu(), rights.data(), " Práva "_kam, 0, position);
  EXPECT_EQ(rights[2 - 1], 255);
  EXPECT_EQ(rights[3 - 1], 255);
  EXPECT_EQ(rights[4 - 1], 255);
  EXPECT_EQ(rights[1 - 1], 0);
  EXPECT_EQ(rights[6 - 1], 0);
  // Esc in the type list keeps the type.
  Script({kKeyDown, kKeyDown, kKeyEnter, kKeyEsc, kKeyEsc});
  EditAccessRights(SampleMenu(), rights.data(), " Práva "_kam, 0, position);
  // The 255 is left from the first run, as both calls share one rights array.
  EXPECT_EQ(rights[2 - 1], 255);
}

TEST_F(RightsTreeWindowTest, PickModeReturnsTheItemRowAndSkipsSubmenus) {
  using namespace platform;
  std::array<uint8_t, kUserRightsBytes> rights{};
  uint16_t position = 0;
  // The cursor starts on the first item (command 3) and passes over the
  // submenu Sklad (command 5).
  const std::vector<std::pair<std::vector<uint16_t>, uint16_t>> cases = {
      {{kKeyEnter}, 4}, {{kKeyDown, kKeyEnter}, 5}, {{kKeyDown, kKeyDown, kKeyEnter}, 7}};
  for (const auto& [keys, expected] : cases) {
    // The position is both the starting row and the result, so it is set again for each case. It
    // counts from 1: command 3 is tree row 3 and comes back as 4.
    position = 1;
    Script(keys);
    EditAccessRights(SampleMenu(), rights.data(), " MENU ", 1, position);
    EXPECT_EQ(position, expected);
  }
  position = 9;
  Script({kKeyEsc});
  EditAccessRights(SampleMenu(), rights.data(), " MENU ", 1, position);
  // Esc overwrites even a valid starting row with 0, which tells the caller that nothing was
  // picked.
  EXPECT_EQ(position, 0);
}

TEST_F(RightsTreeWindowTest, EveryChangeKeyOpensTheTypeListAndF2Leaves) {
  using namespace platform;
  // Row 4 (Přijaté, command 3); in the type list the fourth row "Pouze čtení".
  for (uint16_t key : {kKeyEnter, uint16_t(' '), kKeyIns, KeyF(5), KeyF(6), KeyF(7)}) {
    std::array<uint8_t, kUserRightsBytes> rights{};
    uint16_t position = 0;
    Script({kKeyDown, kKeyDown, kKeyDown, key, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, KeyF(2)});
    EditAccessRights(SampleMenu(), rights.data(), " Práva "_kam, 0, position);
    EXPECT_EQ(rights[3 - 1], atReadOnly) << "key " << key;
    EXPECT_EQ(rights[4 - 1], 0) << "key " << key;
    // An empty queue shows that the key did open the list and that F2 ended the window; a key left
    // over would also run into the next round.
    EXPECT_EQ(console.Pending(), 0u) << "key " << key;
  }
}

TEST_F(RightsTreeWindowTest, F9PrintsTheTitleAndRowsThroughTheReportOutputAndShowsThem) {
  using namespace platform;
  std::string opened, viewed, hints;
  std::vector<std::string> lines;
  ui::ListReportHooks.Open.Set([&](std::string_view name, recfile::TPlainProc) {
    opened = std::string(name);
    // The hint row is read inside the hook, while the tree window is still on the screen.
    hints = BottomRow();
    return true;
  });
  ui::ListReportHooks.View.Set([&](std::string_view name) { viewed = std::string(name); });
  common::WriteReportLineHook.Set([&](std::string_view t) { lines.emplace_back(t); });
  std::array<uint8_t, kUserRightsBytes> rights{};
  rights[8 - 1] = atDenied;
  uint16_t position = 0;
  Script({KeyF(9), kKeyEsc});
  EditAccessRights(SampleMenu(), rights.data(), "\x10 [******] Novák - přístupová práva \x11"_kam, 0, position,
                   "C:\\LST\\P0000003.TXT");
  EXPECT_EQ(opened, "C:\\LST\\P0000003.TXT");
  EXPECT_EQ(viewed, opened);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], " [******] Novák - přístupová práva "_kam);
  EXPECT_THAT(lines[1], StartsWith("   0. Program"));
  EXPECT_THAT(lines[9], HasSubstr(std::string("Konec"_kam)));
  EXPECT_THAT(lines[9], HasSubstr(std::string("Přístup zakázán"_kam)));
  for (const std::string& l : lines)
    for (char c : l) EXPECT_GT(static_cast<unsigned char>(c), 30u);
  EXPECT_THAT(hints, HasSubstr("F2-Ulož"));
  EXPECT_THAT(hints, HasSubstr("Změna přístupu"));
  EXPECT_THAT(hints, HasSubstr("F9-Tisk"));

  // Without a report output nothing is printed and the log says so; without
  // a print file F9 does nothing.
  std::vector<std::string> log;
  ProgramLogHook.Set([&](std::string_view t) { log.emplace_back(t); });
  // Only Open is removed. The View and line hooks stay set, so the empty results below show that
  // they were not called.
  ui::ListReportHooks.Open.Reset();
  lines.clear();
  viewed.clear();
  Script({KeyF(9), kKeyEsc});
  EditAccessRights(SampleMenu(), rights.data(), " Práva "_kam, 0, position, "P.TXT");
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(viewed.empty());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], HasSubstr(std::string("neprovedeno"_kam)));
  Script({KeyF(9), kKeyEsc});
  EditAccessRights(SampleMenu(), rights.data(), " Práva "_kam, 0, position);
  // The count is still 1 from the run before: without a print file F9 does not even log.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RightsTreeWindowTest, PickModeChoosesWithSpaceAndInsAndIgnoresTheEditKeys) {
  using namespace platform;
  std::array<uint8_t, kUserRightsBytes> rights{};
  const std::vector<std::pair<std::vector<uint16_t>, uint16_t>> cases = {
      {{uint16_t(' ')}, 4}, {{kKeyIns}, 4}, {{KeyF(5), KeyF(2), KeyF(9), kKeyDown, kKeyEnter}, 5}};
  for (const auto& [keys, expected] : cases) {
    uint16_t position = 1;
    Script(keys);
    EditAccessRights(SampleMenu(), rights.data(), " MENU ", 1, position);
    // In the last case F5, F2 and F9 neither move the cursor nor leave, so Down goes from row 4 to
    // row 5 and Enter picks it.
    EXPECT_EQ(position, expected);
    EXPECT_EQ(console.Pending(), 0u);
  }
}

}  // namespace
}  // namespace orb::shell
