/*
 * Feeds button states with a column and row into a headless console and checks the key words that
 * ReadKeyOrMouse makes of them. A test first gives the console a mouse, then calls InitMouseScreen
 * and EnableMouseEvents; without the mouse the same calls leave everything off. Clicks and real
 * keys come back in the order they were queued, and MouseState() keeps the place of the latest
 * click.
 */
#include "ui/kit/mouse.h"

#include <gtest/gtest.h>

#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"

namespace orb::ui {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMouse(); }
  void TearDown() override { ResetMouse(); }
  testing::THeadlessScreen screen;
};

TEST_F(MouseTest, WithoutADriverEverythingDoesNothingAndKeysStillCome) {
  InitMouseScreen();
  EXPECT_FALSE(MouseState().present);
  ShowMouse();
  EXPECT_FALSE(MouseState().visible);
  EXPECT_FALSE(SetMouseWindow(1, 1, 10, 10));
  EnableMouseEvents();
  EXPECT_FALSE(MouseEventPending());
  EXPECT_EQ(ReadMouseEvent(), -1);
  EXPECT_EQ(MouseColumn(), 0);
  screen.console.Key(platform::kKeyEnter);
  EXPECT_EQ(ReadKeyOrMouse(), platform::kKeyEnter);
}

TEST_F(MouseTest, ALeftThenRightChordGivesOneKeyForBoth) {
  screen.console.SetMouse(true);
  InitMouseScreen();
  EnableMouseEvents();
  // Button state 1 grows to 3 before the release, so the answer is the code for 3 and no separate
  // 0xEF00 comes first.
  screen.console.Mouse(1, 12, 7).Mouse(3, 12, 7).Mouse(0, 12, 7).Key(platform::kKeyEsc);
  EXPECT_EQ(ReadKeyOrMouse(), 0xED00);
  EXPECT_EQ(MouseState().clickColumn, 12);
  EXPECT_EQ(MouseState().clickRow, 7);
  EXPECT_EQ(ReadKeyOrMouse(), platform::kKeyEsc);  // the chord came once
}

TEST_F(MouseTest, ClicksRightBehindEachOtherAreEachSeen) {
  screen.console.SetMouse(true);
  InitMouseScreen();
  EnableMouseEvents();
  screen.console.Mouse(1, 3, 3).Mouse(0, 3, 3).Mouse(4, 9, 9).Mouse(0, 9, 9).Key(platform::kKeyEnter);
  EXPECT_EQ(ReadKeyOrMouse(), 0xEF00);
  EXPECT_EQ(ReadKeyOrMouse(), 0xEC00);
  // The click position belongs to the click just returned, so it is now the second one's.
  EXPECT_EQ(MouseState().clickColumn, 9);
  EXPECT_EQ(ReadKeyOrMouse(), platform::kKeyEnter);
}

TEST_F(MouseTest, ButtonStatesGiveTheirKeyCodes) {
  // Each state b above 0 gives 0xF000 less b times 0x100: 1 gives 0xEF00 and 7 gives 0xE900. State
  // 0 has no key.
  const uint16_t want[8] = {0, 0xEF00, 0xEE00, 0xED00, 0xEC00, 0xEB00, 0xEA00, 0xE900};
  for (uint8_t b = 0; b < 8; ++b) EXPECT_EQ(MouseKeyCode(b), want[b]);
  screen.console.SetMouse(true);
  InitMouseScreen();
  EnableMouseEvents();
  SetButtonChord(false);
  screen.console.Mouse(2, 1, 1).Mouse(0, 1, 1);
  EXPECT_EQ(ReadKeyOrMouse(), 0xEE00);
}

TEST_F(MouseTest, PixelsAndWindowRelativeCells) {
  // With 40 columns pixel 16 is in column 16 / 16 + 1 = 2, with 80 in 16 / 8 + 1 = 3. An offset of
  // 5 would give -2, which is raised to 1.
  EXPECT_EQ(PixelToColumn(16, 40, 0), 2);
  EXPECT_EQ(PixelToColumn(16, 80, 0), 3);
  EXPECT_EQ(PixelToColumn(16, 80, 5), 1);  // left of the window counts as 1
  EXPECT_EQ(PixelToRow(24, 0), 4);
  screen.console.SetMouse(true);
  InitMouseScreen();
  EXPECT_FALSE(SetMouseWindow(1, 1, 81, 25));  // beyond the screen: ignored
  EXPECT_EQ(MouseState().winRight, 80);
  ASSERT_TRUE(SetMouseWindow(11, 6, 40, 20));
  EnableMouseEvents();
  screen.console.Mouse(1, 15, 8).Mouse(0, 15, 8);
  EXPECT_EQ(ReadKeyOrMouse(), 0xEF00);
  // Clicks are told relative to the window at 11, 6: column 15 - 10 = 5 and row 8 - 5 = 3.
  // MouseGotoXY goes the other way, from 2 to driver column 12.
  EXPECT_EQ(MouseState().clickColumn, 5);
  EXPECT_EQ(MouseState().clickRow, 3);
  MouseGotoXY(2, 2);
  EXPECT_EQ(platform::MouseDriverColumn(), 12);
  EXPECT_EQ(MouseColumn(), 2);
  EXPECT_EQ(MouseRow(), 2);
  DisableMouseEvents();
  EXPECT_FALSE(MouseEventPending());
}

}  // namespace
}  // namespace orb::ui
