#include "ui/kit/kit_menu.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "ui/kit/key_tables.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;
using namespace orb::platform;

class KitMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ResetKeyTables();
    BindMenuKeys();
    TColorScheme s = 2;
    FillMenuColors(s, m.colors);  // 78 7F 7E 70 20 74 24 71 21 0F 78 08
    InitMenu(m, 1, 2, true, false);
    AddMenuItem(m, " Vstupy "_kam, 3, 2, 1, "Vstupní doklady"_kam);
    OpenSubMenu(m, 3, 3, 12, " Vstupy "_kam);
    AddMenuItem(m, "1. Doklady"_kam, 1, 1, 2, "Účetní doklady"_kam);
    AddMenuItem(m, "2. Pokladna"_kam, 2, 1, 3);
    AddMenuItem(m, "3. Faktury"_kam, 4, 1, 4);  // row 3 stays empty
    OpenSubMenu(m, 8, 7, 12, " Faktury "_kam);
    AddMenuItem(m, "1. Přijaté"_kam, 1, 1, 5).access = 255;
    AddMenuItem(m, "2. Vydané"_kam, 2, 1, 6);
    CloseSubMenu(m);
    CloseSubMenu(m);
    AddMenuItem(m, " Servis "_kam, 12, 2, 7);
    OpenSubMenu(m, 12, 3, 12, " Servis "_kam);
    AddMenuItem(m, "1. Záloha"_kam, 1, 1, 8);
    CloseSubMenu(m);
    AddMenuItem(m, " Konec "_kam, 21, 2, 9);
    SetMenuItemEnabled(m, 3, false);
  }
  void TearDown() override { ResetWindows(); }
  uint32_t Run(std::initializer_list<uint16_t> keys, uint8_t& exit) {
    for (uint16_t k : keys) screen.console.Key(k);
    return RunMenu(m, exit);
  }
  TMenu m;
  THeadlessScreen screen;
};

// A key reader with nothing more to give (the key word 0 every time: no input
// device) leaves the menu from an open pull-down, level by level as Esc.
TEST_F(KitMenuTest, TheKeyWordZeroLeavesTheMenu) {
  int reads = 0;
  SetMenuKeyReader([&]() -> uint16_t {
    if (++reads == 1) return kKeyDown;  // the pull-down opened
    if (reads <= 50) return 0;
    ADD_FAILURE() << "the menu goes on reading a dead input";
    return kKeyEsc;
  });
  uint8_t exit = 0;
  EXPECT_EQ(RunMenu(m, exit), 0u);
  SetMenuKeyReader(nullptr);
  EXPECT_EQ(exit, mkQuit);
  EXPECT_EQ(reads, 3);
}

TEST_F(KitMenuTest, SnapshotOfAnOpenPullDown) {
  std::vector<std::string> seen, attrs;
  int calls = 0;
  SetMenuKeyReader([&] {
    if (++calls == 3) {  // the bar, the pull-down, then down once
      seen = SnapText(1, 2, 22, 9);
      attrs = {SnapAttrs(4, 4, 15), SnapAttrs(4, 5, 15), SnapAttrs(4, 7, 15), SnapAttrs(3, 2, 10), SnapAttrs(1, 25, 4)};
    }
    return ReadKeyWord();
  });
  uint8_t exit = 0;
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEsc, kKeyEsc}, exit), 0u);
  SetMenuKeyReader(nullptr);
  EXPECT_EQ(exit, mkQuit);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "   Vstupy   Servis   K",
                      "  ┌── Vstupy ──┐      ",
                      "  │1. Doklady  │      ",
                      "  │2. Pokladna │      ",
                      "  │            │      ",
                      "  │3. Faktury »│      ",
                      "  └────────────┘      ",
                      "                      ",
                  }))
      << "";
  // The cursor skipped the disabled item: Faktury is the cursor's item.
  EXPECT_EQ(attrs[0], "74 70 70 70 70 70 70 70 70 70 70 70");  // select character in 74
  EXPECT_EQ(attrs[1], "78 78 78 78 78 78 78 78 78 78 78 78");  // disabled
  EXPECT_EQ(attrs[2], "24 20 20 20 20 20 20 20 20 20 20 21");  // cursor, select char, mark
  EXPECT_EQ(attrs[3], "20 24 20 20 20 20 20 20");              // the bar title stays marked
  EXPECT_EQ(attrs[4], "0F 0F 0F 0F");                          // the help row
  EXPECT_EQ(WindowCount(), 0);
}

// The hint row is the screen's last row at its current size: after a new
// size the next item's hint goes to the new last row, and what the row held
// before the menu comes back there.
TEST_F(KitMenuTest, TheHintRowFollowsANewScreenSize) {
  SetScreenSize(94, 30);
  FastWrite(1, 30, "pod menu", 0x07);
  std::string hint, atOldRow;
  int calls = 0;
  SetMenuKeyReader([&] {
    if (++calls == 1) SetScreenSize(80, 25);  // the terminal made smaller at the bar
    if (calls == 2) hint = ReadScreenText(1, 25, 14);
    return ReadKeyWord();
  });
  uint8_t exit = 0;
  Run({kKeyDown, kKeyEsc, kKeyEsc}, exit);
  SetMenuKeyReader(nullptr);
  EXPECT_EQ(hint, "Účetní doklady"_kam);
  EXPECT_EQ(ReadScreenText(1, 25, 8), "pod menu");
}

TEST_F(KitMenuTest, ChoosingLeavesAndSubmenus) {
  uint8_t exit = 0;
  // Down opens, down skips the disabled item, Enter on the pull-down
  // opens the submenu, down, Enter chooses.
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter}, exit), 6u);
  EXPECT_EQ(exit, mkSelect);
  EXPECT_EQ(MenuPosition(m), 6u);
  EXPECT_EQ(WindowCount(), 0);
  // The next run starts with the submenus open at the item chosen last; an
  // item with access 255 is chosen too, and its access type tells the caller.
  EXPECT_EQ(Run({kKeyUp, kKeyEnter}, exit), 5u);
  EXPECT_EQ(m.ChosenItemAccess, 255);
}

TEST_F(KitMenuTest, AccessDeniedIsChosenWithItsAccessTypeKept) {
  uint8_t exit = 0;
  SetMenuPosition(m, 5);
  EXPECT_EQ(Run({kKeyEnter}, exit), 5u);
  EXPECT_EQ(m.ChosenItemAccess, 255);
  EXPECT_EQ(Run({kKeyDown, kKeyEnter}, exit), 6u);
  EXPECT_EQ(m.ChosenItemAccess, 0);
}

TEST_F(KitMenuTest, SelectCharactersArrowsAlongTheBarAndExitKeys) {
  uint8_t exit = 0;
  EXPECT_EQ(Run({kKeyDown, uint16_t('3'), uint16_t('2')}, exit), 6u);  // 3 opens Faktury, 2 chooses
  SetMenuPosition(m, 2);
  EXPECT_EQ(Run({kKeyRight, kKeyEnter}, exit), 8u);  // right along the bar opens Servis
  SetMenuPosition(m, 8);
  EXPECT_EQ(Run({kKeyEsc, kKeyRight, kKeyEnter}, exit), 9u);  // a bar title without a pull-down
  EXPECT_EQ(Run({KeyF(10)}, exit), 0u);
  EXPECT_EQ(exit, 27);
  EXPECT_EQ(Run({uint16_t('2'), kKeyEsc}, exit), 0u);  // not a select character of the bar
  EXPECT_EQ(exit, mkQuit);
  EXPECT_EQ(MenuPosition(m), 9u);
}

TEST_F(KitMenuTest, ItemValuesAndEnabling) {
  m.itemValue = [](uint32_t cmd, std::string_view text) {
    return cmd == 2 ? std::string(text) + " ANO" : std::string(text);
  };
  SetMenuItemEnabled(m, 3, true);
  EXPECT_FALSE(SetMenuItemEnabled(m, 99, true));
  ASSERT_NE(FindMenuItem(m, 8), nullptr);
  EXPECT_EQ(FindMenuItem(m, 8)->text, "1. Záloha"_kam);
  std::string row;
  SetMenuKeyReader([&] {
    row = ReadScreenText(4, 4, 12);
    return ReadKeyWord();
  });
  uint8_t exit = 0;
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEnter}, exit), 3u);  // Pokladna is enabled now
  SetMenuKeyReader(nullptr);
  EXPECT_EQ(row, "1. Doklady A");  // the value appended, cut to the pull-down's width
}

TEST_F(KitMenuTest, CursorCallbackFollowsEveryItemTheCursorComesTo) {
  std::vector<uint32_t> seen;
  m.cursorMoved = [&](uint32_t command) { seen.push_back(command); };
  uint8_t exit = 0;
  // The bar's first title, the pull-down's first item, the disabled item
  // skipped, the submenu opened and closed again, right along the bar into
  // the next pull-down, and back to its bar title.
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyLeft, kKeyRight, kKeyEsc, kKeyEsc}, exit), 0u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 4, 5, 6, 4, 8, 7}));
  // A key that leaves the cursor where it is calls nothing; a select
  // character reports the item it chooses before the menu ends.
  seen.clear();
  SetMenuPosition(m, 2);
  // (the submenu opens on the item its cursor was left on).
  EXPECT_EQ(Run({kKeyUp, kKeyHome, uint16_t('3'), uint16_t('1')}, exit), 5u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{2, 4, 2, 4, 6, 5}));
  // Without a callback the menu runs as before.
  m.cursorMoved = nullptr;
  EXPECT_EQ(Run({kKeyEnter}, exit), 5u);
}

}  // namespace
}  // namespace orb::ui
