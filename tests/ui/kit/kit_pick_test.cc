#include "ui/kit/kit_pick.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;
using namespace orb::platform;

class KitPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ResetKeyTables();
    BindPickListKeys();
    names = {"Leden", "Únor", "Březen", "Duben", "Květen", "Červen", "Červenec", "Srpen", "Září", "Říjen"};
    p.left = 10;
    p.top = 3;
    p.right = 21;
    p.bottom = 8;  // four rows inside
    p.title = " Měsíc "_kam;
    p.colors = TPickColors{0x30, 0x3F, 0x3E, 0x3B, 0x0F, 0x3E, 0x0E, 0x38, 0x31, 0x01, 0x3C};
    p.items = 10;
    p.line = [this](int i) {
      TPickItem it;
      it.text = " " + Utf8ToKamenicky(names[size_t(i - 1)]);
      it.selectable = i != 3;
      it.current = i == 4;
      return it;
    };
  }
  void TearDown() override { ResetWindows(); }
  std::vector<std::string> names;
  TPickList p;
  THeadlessScreen screen;
};

// A key reader with nothing more to give (the key word 0 every time: no input
// device) leaves the list as Esc.
TEST_F(KitPickTest, TheKeyWordZeroLeavesTheList) {
  int reads = 0;
  SetPickKeyReader([&]() -> uint16_t {
    if (++reads <= 50) return 0;
    ADD_FAILURE() << "the list goes on reading a dead input";
    return kKeyEsc;
  });
  EXPECT_TRUE(RunPickList(p));
  SetPickKeyReader(nullptr);
  EXPECT_EQ(p.command, pkQuit);
  EXPECT_EQ(reads, 1);
}

TEST_F(KitPickTest, SnapshotOfTheWindowItemsAndMarks) {
  std::vector<std::string> seen;
  std::vector<std::string> attrs;
  SetPickKeyReader([&] {
    seen = SnapText(10, 3, 21, 8);
    attrs = {SnapAttrs(11, 4, 20), SnapAttrs(11, 6, 20), SnapAttrs(11, 7, 20)};
    return ReadKeyWord();
  });
  screen.console.Key(kKeyEsc);
  ASSERT_TRUE(RunPickList(p));
  SetPickKeyReader(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "╔═ Měsíc ══╗",
                      "║ Leden    ║",
                      "║ Únor     ║",
                      "║ Březen   ║",
                      "║[ Duben  ]▼",  // more items below
                      "╚══════════╝",
                  }));
  EXPECT_EQ(attrs[0], "0F 0F 0F 0F 0F 0F 0F 0F 0F 0F");  // the cursor's item
  EXPECT_EQ(attrs[1], "38 38 38 38 38 38 38 38 38 38");  // cannot be chosen
  EXPECT_EQ(attrs[2], "3C 30 30 30 30 30 30 30 30 3C");  // the current mark
  EXPECT_EQ(p.command, pkQuit);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(GetCell(10, 3).ch, ' ');  // the screen under it is back
}

TEST_F(KitPickTest, CursorKeysSkipItemsThatCannotBeChosenAndScroll) {
  struct Case {
    std::initializer_list<uint16_t> keys;
    int choice;
    uint8_t command;
  } cases[] = {
      {{kKeyDown, kKeyDown, kKeyEnter}, 4, pkSelect},  // over Březen
      {{kKeyUp, kKeyEnter}, 1, pkSelect},              // stays at the top
      {{kKeyEnd, kKeyEnter}, 10, pkSelect},
      {{kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyEnter}, 10, pkSelect},
      {{kKeyEnd, kKeyHome, kKeyEnter}, 1, pkSelect},
      {{uint16_t('z'), kKeyEnter}, 9, pkSelect},   // typed first letter
      {{uint16_t(0x87), kKeyEnter}, 6, pkSelect},  // č (Kamenický) finds Červen
      {{uint16_t(0x87), uint16_t(0x87), kKeyEnter}, 7, pkSelect},
      {{kKeyDown, KeyF(10)}, 2, 21},  // a bound command ends the list
      {{kKeyDown, uint16_t(' ')}, 2, 33},
      {{kKeyIns}, 1, 32},
  };
  for (const auto& c : cases) {
    p.choice = 1;
    p.firstRow = 1;
    for (uint16_t k : c.keys) screen.console.Key(k);
    ASSERT_TRUE(RunPickList(p));
    EXPECT_EQ(p.choice, c.choice) << int(c.keys.begin()[0]);
    EXPECT_EQ(p.command, c.command) << int(c.keys.begin()[0]);
  }
  // The list scrolled so that the last item is on its bottom row.
  p.choice = 1;
  p.firstRow = 1;
  screen.console.Keys({kKeyEnd, kKeyEnter});
  RunPickList(p);
  EXPECT_EQ(p.firstRow, 7);
}

// The moved procedure hears the start item and every item the cursor moves
// to, not the keys that leave it where it is; what it writes into a window
// of its own does not disturb the list's drawing, and the mark that more
// items lie below goes once the list has scrolled to its end.
TEST_F(KitPickTest, TheMovedProcedureHearsEachNewItemUnderTheCursor) {
  TWindow* side = MakeWindow(30, 3, 40, 5, true, true, true, 0x07, 0x07, 0x07, "");
  ASSERT_TRUE(side != nullptr && DisplayWindow(side));
  const TWindowArea sideArea = CurrentWindow();
  std::vector<int> told;
  p.moved = [&](int choice) {
    told.push_back(choice);
    SetCurrentWindow(sideArea);
    WriteInWindow(1, 1, std::to_string(choice) + "  ", 0x07);
  };
  std::vector<std::string> seen;
  SetPickKeyReader([&] {
    seen = SnapText(10, 3, 21, 8);
    return ReadKeyWord();
  });
  p.choice = 1;
  screen.console.Keys({kKeyDown, kKeyDown, kKeyUp, kKeyUp, kKeyUp, kKeyEnd, kKeyEnter});
  ASSERT_TRUE(RunPickList(p));
  SetPickKeyReader(nullptr);
  EXPECT_EQ(told, (std::vector<int>{1, 2, 4, 2, 1, 10}));  // over Březen; Up at the top stays
  EXPECT_EQ(SnapText(31, 4, 32, 4), (std::vector<std::string>{"10"}));
  EXPECT_EQ(seen[1], "║ Červenec ▲");
  EXPECT_EQ(seen[4], "║ Říjen    ║");
  EXPECT_EQ(p.choice, 10);
  EraseTopWindow();
  DisposeWindow(side);
}

// The list whose key read waits is named while it reads, not while its
// help stands over it; a list shown in the reader's turn (a desk tool's)
// reads as itself and hands the turn back.
TEST_F(KitPickTest, TheListReadingItsKeyIsNamedWhileItReads) {
  std::vector<const TPickList*> reading, inHelp;
  TPickList inner = p;
  PickHelpHook.Set([&](uint16_t, uint16_t, uint16_t, uint16_t) { inHelp.push_back(PickListReadingKey()); });
  int reads = 0;
  SetPickKeyReader([&]() -> uint16_t {
    reading.push_back(PickListReadingKey());
    if (++reads == 2) {
      RunPickList(inner);
      reading.push_back(PickListReadingKey());
    }
    return reads == 1 ? KeyF(1) : kKeyEnter;
  });
  EXPECT_EQ(PickListReadingKey(), nullptr);
  ASSERT_TRUE(RunPickList(p));
  SetPickKeyReader(nullptr);
  PickHelpHook.Reset();
  EXPECT_EQ(PickListReadingKey(), nullptr);
  EXPECT_EQ(inHelp, (std::vector<const TPickList*>{nullptr}));
  // The outer list's two reads, the inner list's read and the turn back.
  ASSERT_EQ(reading.size(), 4u);
  EXPECT_EQ(reading[0], &p);
  EXPECT_EQ(reading[1], &p);
  EXPECT_EQ(reading[2], &inner);
  EXPECT_EQ(reading[3], &p);
  EXPECT_EQ(p.command, pkSelect);
}

TEST_F(KitPickTest, ColumnsAndAListWithoutChoosableItems) {
  p.columns = 2;
  p.right = 31;
  std::vector<std::string> seen;
  SetPickKeyReader([&] {
    seen = SnapText(11, 4, 30, 5);
    return ReadKeyWord();
  });
  screen.console.Keys({kKeyRight, kKeyDown, kKeyEnter});
  ASSERT_TRUE(RunPickList(p));
  SetPickKeyReader(nullptr);
  EXPECT_EQ(p.choice, 4);  // right to Únor, down to Duben
  EXPECT_EQ(seen[0], " Leden     Únor     ");
  EXPECT_EQ(seen[1], " Březen   [ Duben  ]");
  p.line = [](int) { return TPickItem{"x", false, false, false}; };
  ASSERT_TRUE(RunPickList(p));  // no key read
  EXPECT_EQ(p.command, pkQuit);
  p.items = 0;
  EXPECT_FALSE(RunPickList(p));
  p.items = 3;
  p.right = 90;
  EXPECT_FALSE(RunPickList(p));  // the window does not fit
}

}  // namespace
}  // namespace orb::ui
