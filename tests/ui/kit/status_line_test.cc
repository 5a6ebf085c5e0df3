/*
 * Draws status lines, titled windows, boxes and bars on a headless text screen and checks the
 * resulting cells. Text goes in as Kamenický bytes through _kam and is compared as UTF-8 through
 * SnapText, while GetCell and SnapAttrs check the attributes. Colour sets, window stack and
 * program hooks are shared state outside the fixture, so each test relies on the resets around it.
 * A halt arrives as a ProgramHalt exception, which lets a test check the exit code and carry on.
 */
#include "ui/kit/status_line.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;

// GoogleTest builds a new fixture for each test, so the screen member exists before SetUp runs and
// is destroyed after TearDown; windows are therefore reset while their screen still stands.
class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColorSets();
    ResetWindows();
    ResetStatusLine();
    platform::SetCurrentDisplay(3);
    InitColorSchemes();  // status colour 07, dialog colours of scheme 2
  }
  void TearDown() override {
    ResetWindows();
    ResetProgramHooks();
  }
  THeadlessScreen screen;
};

TEST_F(StatusLineTest, StatusLineSnapshotFillsTheBottomRowInTheStatusColour) {
  ColorSets().StatusColors[12] = 0x30;
  WriteStatusLine("Účetní období 01-26"_kam);
  // 19 characters of text and 61 blanks make up the 80 columns, so the padding is checked too.
  EXPECT_EQ(SnapText(1, 25, 80, 25)[0], "Účetní období 01-26" + std::string(61, ' '));
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(platform::GetCell(c, 25).attr, 0x30) << c;
  // A message line keeps the row's colour and wipes the old text.
  WriteMessageLine("Hotovo");
  EXPECT_EQ(platform::ReadScreenText(1, 25, 10), "Hotovo    ");
  EXPECT_EQ(BottomRowColour(), 0x30);
  std::string longText(120, 'x');
  WriteMessageLine(longText);
  EXPECT_EQ(platform::ReadScreenText(1, 25, 80), std::string(80, 'x'));
  ClearMessageLine();
  EXPECT_EQ(platform::ReadScreenText(1, 25, 80), std::string(80, ' '));
  EXPECT_FALSE(IsSameBackground());  // 3x against the hint colour 74
  ColorSets().StatusColors[12] = 0x71;
  WriteStatusLine("");
  // 0x71 and the hint colour 0x74 differ in the foreground only; the background digit 7 is what
  // matches.
  EXPECT_TRUE(IsSameBackground());
}

TEST_F(StatusLineTest, TitledWindowInTheRaisedStyleAndWithTheKitFrame) {
  TWindow* w = nullptr;
  const TDialogColors& c = ColorSets().DialogColors;  // scheme 2
  OpenTitledWindow(w, c, 10, 5, 30, 9, " Doklady "_kam, false);
  ASSERT_NE(w, nullptr);
  // The frame is 21 wide with 19 cells inside; the 9-character title leaves 5 line cells on each
  // side, which puts its D in column 17.
  EXPECT_EQ(SnapText(10, 5, 30, 9), (std::vector<std::string>{
                                        "┌───── Doklady ─────┐",
                                        "│                   │",
                                        "│                   │",
                                        "│                   │",
                                        "└───────────────────┘",
                                    }));
  EXPECT_EQ(platform::GetCell(10, 5).attr, c[18]);  // light edge
  EXPECT_EQ(platform::GetCell(30, 7).attr, c[19]);  // shadow edge
  EXPECT_EQ(platform::GetCell(17, 5).attr, c[3]);   // title of raised frames
  EXPECT_EQ(platform::GetCell(11, 6).attr, c[0]);
  // The current window is the area inside the frame, one cell in from each edge.
  EXPECT_EQ(CurrentWindow().left, 11);
  EXPECT_EQ(CurrentWindow().bottom, 8);
  CloseTopWindow();
  EXPECT_EQ(WindowCount(), 0);

  WindowStyle().raisedFrames = false;
  WindowStyle().shadow = true;
  OpenTitledWindow(w, c, 10, 5, 30, 9, " Doklady "_kam, false);
  EXPECT_EQ(SnapText(10, 5, 30, 5)[0], "╔═════ Doklady ═════╗");
  EXPECT_EQ(platform::GetCell(10, 5).attr, c[1]);
  EXPECT_EQ(platform::GetCell(17, 5).attr, c[2]);
  EXPECT_EQ(platform::GetCell(31, 6).attr, 0x08);  // shadow
  CloseAllWindows();
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(StatusLineTest, AWindowThatCannotBeOpenedEndsTheProgramWithCodeEight) {
  TWindow* w = nullptr;
  try {
    // Right edge 90 and bottom edge 30 lie outside the 80x25 screen, so opening fails.
    OpenTitledWindow(w, ColorSets().DialogColors, 70, 20, 90, 30, "", false);
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 8);
  }
  try {
    OutOfMemoryHalt();
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 8);
  }
}

TEST_F(StatusLineTest, GeometryHelpers) {
  // The right edge is left plus width: (80 - 70) / 2 = 5, then 5 + 70 = 75. The oversized box is
  // held to 2..78 by 2..23.
  struct Box {
    int w, h, l, t, r, b;
  } boxes[] = {{70, 10, 5, 7, 75, 17}, {100, 40, 2, 2, 78, 23}, {0, 0, 40, 12, 40, 12}};
  for (const auto& x : boxes) {
    int l, t, r, b;
    CenterBox(x.w, x.h, l, t, r, b);
    EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{x.l, x.t, x.r, x.b})) << x.w;
  }
  EXPECT_EQ(CenterColumn(200), 2);
  EXPECT_EQ(CenterColumn(20), 30);
  EXPECT_EQ(CenterRow(10), 7);
  EXPECT_EQ(InvertAttr(0x1E), 0xE1);
  // The digits swap, but the new background loses its top bit: F becomes the foreground...
  EXPECT_EQ(InvertAttr(0x9F), 0xF1);
  EXPECT_EQ(ScreenPaddingText(), "");
  platform::SetScreenSize(94, 25);
  // The padding is the width beyond 80 columns, 94 - 80 = 14 blanks, and is empty at 80.
  EXPECT_EQ(ScreenPaddingText(), std::string(14, ' '));
}

TEST_F(StatusLineTest, ShadowedBoxAndCentredBar) {
  DrawShadowedBox(5, 3, 12, 5, 0x1F, true, 0x1E, 0x1A, 0x07, "Ok");
  EXPECT_EQ(SnapText(5, 3, 12, 3)[0], "╔══Ok══╗");
  EXPECT_EQ(SnapAttrs(4, 6, 15), "07 07 07 07 07 07 07 07 07 07 07 07");
  EXPECT_EQ(SnapAttrs(13, 3, 14), "07 07");
  EXPECT_EQ(SnapAttrs(13, 4, 14), "07 07");
  // The row of x marks the bar's limits: columns 10 and 21 must keep theirs, as the bar covers
  // only 11 to 20.
  platform::FillRect(1, 10, 80, 10, 'x', 0x07);
  DrawTitleBar(10, 11, 20, 0x70, 0x74, "Přehled dokladů"_kam, 0xC4);
  EXPECT_EQ(SnapText(10, 10, 21, 10)[0], "xPřehled dox");  // cut to the bar
  DrawTitleBar(10, 11, 20, 0x70, 0x74, "Ok", 0xC4);
  // In 10 cells the 2-character text leaves 4 line cells on each side, so it starts in column 15
  // with the text colour 0x74, and column 14 still has the bar's 0x70.
  EXPECT_EQ(SnapText(10, 10, 21, 10)[0], "x────Ok────x");
  EXPECT_EQ(platform::GetCell(15, 10).attr, 0x74);
  EXPECT_EQ(platform::GetCell(14, 10).attr, 0x70);
}

TEST_F(StatusLineTest, HooksReachTheBottomRow) {
  // From here the hooks lead to the real status line and window stack; ResetProgramHooks in
  // TearDown undoes this for the next test.
  InstallScreenLineHooks();
  StatusLineHook("Stav"_kam);
  EXPECT_EQ(platform::ReadScreenText(1, 25, 4), "Stav");
  TWindow* w = MakeWindow(1, 1, 10, 5, true, true, true, 7, 7, 7, "");
  DisplayWindow(w);
  CloseWindowHook();
  EXPECT_EQ(WindowCount(), 0);
}

}  // namespace
}  // namespace orb::ui
