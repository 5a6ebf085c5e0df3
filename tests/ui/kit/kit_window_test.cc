/*
 * Draws framed windows on a headless 80 x 25 console and reads the cells back to check them. The
 * usual path is MakeWindow, DisplayWindow, a look at characters and attributes, then
 * EraseTopWindow. The desktop painted before each test is the reference for what must reappear
 * when a window goes. Screen coordinates count from 1, while writes into a window count from the
 * top left cell of its inner area. The shown windows form a stack shared by all tests, so it is
 * reset before and after each one.
 */
#include "ui/kit/kit_window.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;
using platform::FastWrite;
using platform::GetCell;

class KitWindowTest : public ::testing::Test {
 protected:
  // The screen member is built with the fixture, before SetUp runs, so the fill below already has
  // a console to draw on.
  void SetUp() override {
    ResetWindows();
    platform::FillRect(1, 1, 80, 25, 0xB0, 0x17);  // a desktop of shades
  }
  void TearDown() override { ResetWindows(); }
  THeadlessScreen screen;
};

TEST_F(KitWindowTest, ShadowedTitledWindowSnapshot) {
  SetWindowShadow(true, 0x08);
  TWindow* w = MakeWindow(3, 2, 14, 5, true, true, true, 0x70, 0x7F, 0x7E, " Účet "_kam);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(DisplayWindow(w));
  WriteInWindow(2, 1, "Přehled"_kam, 0x70);
  EXPECT_EQ(SnapText(2, 1, 17, 6), (std::vector<std::string>{
                                       "░░░░░░░░░░░░░░░░",
                                       "░╔══ Účet ══╗░░░",
                                       "░║ Přehled  ║░░░",
                                       "░║          ║░░░",
                                       "░╚══════════╝░░░",
                                       "░░░░░░░░░░░░░░░░",
                                   }));
  // The title centred; frame 7F, title 7E, inside 70, shadow 08 two columns right and one row below.
  EXPECT_EQ(SnapAttrs(2, 2, 17), "17 7F 7F 7F 7E 7E 7E 7E 7E 7E 7F 7F 7F 17 17 17");
  EXPECT_EQ(SnapAttrs(2, 3, 17), "17 7F 70 70 70 70 70 70 70 70 70 70 7F 08 08 17");
  EXPECT_EQ(SnapAttrs(2, 5, 17), "17 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 08 08 17");
  // The shadow is the window's rectangle moved two columns right and one row down: columns 3 to 14
  // become 5 to 16, which leaves columns 3 and 4 of this row as desktop.
  EXPECT_EQ(SnapAttrs(2, 6, 17), "17 17 17 08 08 08 08 08 08 08 08 08 08 08 08 17");
  // The shadow keeps the characters beneath it.
  EXPECT_EQ(GetCell(15, 3).ch, 0xB0);
  // The inner area is the current window.
  TWindowArea a = CurrentWindow();
  EXPECT_EQ(a.left, 4);
  EXPECT_EQ(a.top, 3);
  EXPECT_EQ(a.right, 13);
  EXPECT_EQ(a.bottom, 4);
  TWindow* top = EraseTopWindow();
  EXPECT_EQ(top, w);
  // The range takes in the window and its shadow, so the recoloured shadow cells must get 0x17
  // back as well.
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 20; ++c) ASSERT_EQ(GetCell(c, r), (platform::TCell{0xB0, 0x17})) << c << "," << r;
  // DisposeWindow also clears the pointer variable it is given.
  DisposeWindow(w);
  EXPECT_EQ(w, nullptr);
}

// A framed window narrower than its title grows to the right, or to the left
// at the screen's edge, so the title is never cut.
TEST_F(KitWindowTest, WindowIsAtLeastAsWideAsItsTitle) {
  // The title has 14 cells and the corners add two, so 16 columns are needed. From 3 that ends at
  // 18; from 70 it would end at 85, so the window becomes 65 to 80; 3 to 30 is wide enough
  // already.
  struct {
    int left, right;
    int shownLeft, shownRight;
  } cases[] = {{3, 10, 3, 18}, {70, 78, 65, 80}, {3, 30, 3, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    TWindow* w = MakeWindow(c.left, 2, c.right, 5, true, true, true, 0x70, 0x7F, 0x7E, " Výstup tisku "_kam);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(DisplayWindow(w));
    EXPECT_EQ(w->left, c.shownLeft);
    EXPECT_EQ(w->right, c.shownRight);
    EXPECT_NE(platform::ReadScreenText(1, 2, 80).find(" Výstup tisku "_kam), std::string::npos);
    TWindow* top = EraseTopWindow();
    DisposeWindow(top);
  }
}

TEST_F(KitWindowTest, StackedWindowsRestoreInReverseOrderAndKeepTheCursor) {
  TWindow* a = MakeWindow(1, 1, 20, 10, true, true, true, 0x1F, 0x1E, 0x1E, "");
  TWindow* b = MakeWindow(10, 5, 30, 12, true, true, true, 0x4F, 0x4E, 0x4E, " B ");
  ASSERT_TRUE(DisplayWindow(a));
  // This position counts inside a. Showing b makes b the current window, and erasing b must bring
  // a's cursor back.
  GotoXY(3, 2);
  ASSERT_TRUE(DisplayWindow(b));
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_EQ(TopWindow(), b);
  EXPECT_FALSE(DisplayWindow(b));  // already shown
  EraseTopWindow();
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
  // Column 15, row 8 lies in both windows, so it shows a after the first erase and the desktop
  // after the second.
  EXPECT_EQ(GetCell(15, 8).attr, 0x1F);  // a's inside again
  EraseTopWindow();
  EXPECT_EQ(GetCell(15, 8), (platform::TCell{0xB0, 0x17}));
  EXPECT_EQ(EraseTopWindow(), nullptr);
}

TEST_F(KitWindowTest, WindowsOffTheScreenAreRefusedAndMovesStayOnIt) {
  EXPECT_EQ(MakeWindow(0, 1, 10, 5, true, true, true, 7, 7, 7, ""), nullptr);
  EXPECT_EQ(MakeWindow(70, 20, 81, 25, true, true, true, 7, 7, 7, ""), nullptr);
  EXPECT_EQ(MakeWindow(10, 5, 9, 8, false, true, true, 7, 7, 7, ""), nullptr);
  // The single frame must not outlast this test: the next one expects the double-line characters
  // 0xBA and 0xCD.
  SetFrameChars(kSingleFrame);
  TWindow* w = MakeWindow(70, 20, 80, 25, true, true, true, 0x70, 0x70, 0x70, "");
  ASSERT_TRUE(DisplayWindow(w));
  EXPECT_EQ(GetCell(70, 20).ch, 0xDA);  // ┌ of the current frame set
  // The right edge already stands at 80, so one step right would reach 81 and the move is refused.
  EXPECT_FALSE(MoveWindow(1, 0));
  EXPECT_TRUE(MoveWindow(-5, -1));
  EXPECT_EQ(GetCell(65, 19).ch, 0xDA);
  EXPECT_EQ(GetCell(80, 25), (platform::TCell{0xB0, 0x17}));  // uncovered again
  EraseTopWindow();
  EXPECT_EQ(GetCell(65, 19), (platform::TCell{0xB0, 0x17}));
}

TEST_F(KitWindowTest, WindowWritesAreClippedAtTheWindowEdge) {
  TWindow* w = MakeWindow(10, 10, 15, 12, true, true, true, 0x70, 0x70, 0x70, "");
  ASSERT_TRUE(DisplayWindow(w));
  WriteInWindow(1, 1, "abcdefgh", 0x71);
  // The inner columns are 11 to 14, so four of the eight letters fit and the fifth cell read is
  // still the frame.
  EXPECT_EQ(platform::ReadScreenText(11, 11, 5), "abcd\xBA");
  const uint8_t colors[4] = {0x70, 0x71, 0x72, 0x73};
  WriteColorsInWindow(1, 1, "\x01xy\x01zw\x02q", colors);
  EXPECT_EQ(platform::ReadScreenText(11, 11, 4), "xyzw");
  // The mark bytes take no cell, so column 13 holds z, which comes after the second \x01 and has
  // colors[0].
  EXPECT_EQ(GetCell(13, 11).attr, 0x70);
  WriteInWindow(1, 3, "no", 0x71);  // below the inner area
  EXPECT_EQ(GetCell(11, 12).ch, 0xCD);
}

}  // namespace
}  // namespace orb::ui
