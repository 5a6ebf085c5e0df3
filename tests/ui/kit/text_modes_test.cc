#include "ui/kit/text_modes.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
namespace {

class TextModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextModes();
    ResetWindows();
  }
  void TearDown() override { ResetTextModes(); }
  testing::THeadlessScreen screen{100, 40};
};

TEST_F(TextModesTest, ModesSetTheScreenSizeThroughTheReinitHook) {
  platform::SetScreenSize(80, 25);
  struct Case {
    uint8_t mode;
    int cols, rows;
    const char* name;
  } cases[] = {{1, 80, 25, "25x80"}, {4, 94, 25, "25x94"}, {9, 80, 60, "60x80"}, {12, 94, 60, "60x94"},
               {0, 80, 25, "?????"}, {14, 80, 25, "?????"}, {7, 80, 43, "43x80"}};
  for (const auto& c : cases) {
    SetTextMode(c.mode);
    EXPECT_EQ(CurrentTextMode(), c.mode);
    EXPECT_EQ(platform::ScreenColumns(), c.cols) << int(c.mode);
    EXPECT_EQ(platform::ScreenRows(), c.rows) << int(c.mode);
    EXPECT_EQ(TextModeName(c.mode), c.name);
  }
  EXPECT_EQ(TextModeName(13), std::string("Zdědit rozměry okna"_kam));
  // Mode 13 keeps the size but still calls the hook.
  int calls = 0;
  ScreenReinitHook.Set([&] { ++calls; });
  SetTextMode(4);
  SetTextMode(13);
  EXPECT_EQ(calls, 2);
  int c, r;
  RequestedScreenSize(c, r);
  EXPECT_EQ(c, 80);
  EXPECT_EQ(r, 43);
  ScreenReinitHook.Reset();
  int dc, dr;
  TextModeSize(13, dc, dr);
  EXPECT_EQ(dc, 100);  // the device's size
  EXPECT_EQ(dr, 40);
}

// A screen that follows the terminal takes every new size in the wait that
// hears of it, brought into 80..94 x 25..60, and is drawn anew at once: the
// desktop at the new size under the windows (what a command drew outside its
// windows kept), the two bottom rows on the new
// bottom rows, each window of the stack in its place as it was shown; erasing
// the windows afterwards shows the new screen, not the old one. A fixed mode
// keeps its size.
TEST_F(TextModesTest, AResizeInAnyWaitRedrawsTheWholeScreenAtTheNewSize) {
  struct Case {
    int fromColumns, fromRows;    // the terminal at the start
    int startColumns, startRows;  // the screen at the start
    int toColumns, toRows;        // the terminal resized to
    int columns, rows;            // the screen then
  } cases[] = {{100, 30, 94, 30, 80, 25, 80, 25},   {80, 25, 80, 25, 94, 40, 94, 40},
               {80, 25, 80, 25, 132, 43, 94, 43},   {132, 43, 94, 43, 100, 30, 94, 30},
               {100, 30, 94, 30, 60, 20, 80, 25},   {132, 43, 94, 43, 80, 25, 80, 25},
               {94, 60, 94, 60, 80, 25, 80, 25}};
  int desktops = 0;
  // The desktop: its size in the middle of row 1, dots elsewhere.
  DesktopRedrawHook.Set([&] {
    ++desktops;
    const int C = platform::ScreenColumns(), R = platform::ScreenRows();
    platform::FillRect(1, 1, C, R, '.', 0x17);
    platform::FastWrite(C - 5, 1, std::to_string(C) + "x" + std::to_string(R), 0x70);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromColumns) + "x" + std::to_string(c.fromRows) + " -> " +
                 std::to_string(c.toColumns) + "x" + std::to_string(c.toRows));
    ResetTextModes();
    ResetWindows();
    platform::THeadlessConsole con(c.fromColumns, c.fromRows);
    platform::InitConsole(&con);
    platform::SetConsoleResizeHook(TakeDeviceResize);
    InheritDeviceSize();
    const int C0 = c.startColumns, R0 = c.startRows;
    ASSERT_EQ(platform::ScreenColumns(), C0);
    ASSERT_EQ(platform::ScreenRows(), R0);
    DesktopRedrawHook();
    std::string hints = "F1-Pomoc F3-Novy", status = "Stav";
    hints.resize(size_t(C0), ' ');
    status.resize(size_t(C0), ' ');
    platform::FastWrite(1, R0 - 1, hints, 0x30);
    platform::FastWrite(1, R0, status, 0x70);
    platform::FastWrite(2, 22, "pane", 0x1F);  // drawn outside any window
    TWindow* list = MakeWindow(1, 2, 60, 20, true, true, true, 0x1F, 0x1E, 0x1E, "Seznam");
    ASSERT_TRUE(DisplayWindow(list));
    WriteInWindow(1, 1, "radek 1", 0x1F);
    TWindow* box = MakeWindow(20, 8, 50, 14, true, true, true, 0x4F, 0x4E, 0x4E, "Dotaz");
    ASSERT_TRUE(DisplayWindow(box));
    WriteInWindow(2, 2, "Ukoncit ?", 0x4F);
    const int before = desktops;
    con.Resize(c.toColumns, c.toRows).Key(0x011B);
    EXPECT_EQ(platform::ReadKeyWord(), 0x011B);
    const int C = platform::ScreenColumns(), R = platform::ScreenRows();
    EXPECT_EQ(C, c.columns);
    EXPECT_EQ(R, c.rows);
    EXPECT_GT(desktops, before);
    // The desktop, the bottom rows and both windows at once.
    EXPECT_EQ(platform::ReadScreenText(C - 5, 1, 5), std::to_string(C) + "x" + std::to_string(R));
    EXPECT_EQ(platform::ReadScreenText(1, R - 1, 17), "F1-Pomoc F3-Novy ");
    EXPECT_EQ(platform::GetCell(C, R - 1).attr, 0x30);
    EXPECT_EQ(platform::ReadScreenText(1, R, 5), "Stav ");
    EXPECT_EQ(platform::ReadScreenText(2, 3, 7), "radek 1");
    EXPECT_EQ(platform::ReadScreenText(2, 22, 4), "pane");
    EXPECT_EQ(platform::ReadScreenText(22, 10, 9), "Ukoncit ?");
    EXPECT_EQ(platform::GetCell(1, 20).ch, 0xC8);  // the list's bottom frame stays
    // The windows come off onto the new screen.
    EraseTopWindow();
    EXPECT_EQ(platform::ReadScreenText(22, 10, 9), std::string(9, ' '));
    EraseTopWindow();
    EXPECT_EQ(platform::ReadScreenText(2, 3, 7), ".......");
    EXPECT_EQ(platform::ReadScreenText(1, R - 1, 8), "F1-Pomoc");
    EXPECT_EQ(CurrentWindow().right, C);
    EXPECT_EQ(CurrentWindow().bottom, R);
    platform::ResetConsole();
  }
  // A fixed mode keeps its size: the device shows it anew.
  ResetTextModes();
  ResetWindows();
  platform::THeadlessConsole con(100, 30);
  platform::InitConsole(&con);
  platform::SetConsoleResizeHook(TakeDeviceResize);
  SetTextMode(1);
  const int before = desktops;
  platform::UpdateConsole();
  const uint64_t presents = con.presents();
  con.Resize(94, 40).Key(0x011B);
  EXPECT_EQ(platform::ReadKeyWord(), 0x011B);
  EXPECT_EQ(platform::ScreenColumns(), 80);
  EXPECT_EQ(platform::ScreenRows(), 25);
  EXPECT_EQ(desktops, before);
  EXPECT_GT(con.presents(), presents);
  DesktopRedrawHook.Reset();
  platform::ResetConsole();
}

// While a virtual screen is being drawn the new size waits for the next
// wait that has none.
TEST_F(TextModesTest, AResizeDuringAVirtualScreenIsTakenAtTheNextWait) {
  platform::THeadlessConsole con(80, 25);
  platform::InitConsole(&con);
  platform::SetConsoleResizeHook(TakeDeviceResize);
  InheritDeviceSize();
  platform::TScreenBuffer vs;
  vs.Resize(80, 25);
  platform::ActivateVirtualScreen(&vs);
  con.Resize(94, 40).Key('a').Key('b');
  EXPECT_EQ(platform::ReadKeyWord(), 'a');
  EXPECT_EQ(platform::ScreenColumns(), 80);
  platform::ActivateRealScreen();
  EXPECT_EQ(platform::ReadKeyWord(), 'b');
  EXPECT_EQ(platform::ScreenColumns(), 94);
  EXPECT_EQ(platform::ScreenRows(), 40);
  platform::ResetConsole();
}

TEST_F(TextModesTest, ColourRegistersThroughThePaletteRegisters) {
  TPaletteRegisters p;
  GetPaletteRegisters(p);
  EXPECT_EQ(p[6], 0x14);
  EXPECT_EQ(p[8], 0x38);
  TColorTable saved;
  SaveColorTable(saved);
  EXPECT_EQ(saved[6], (TRgb{42, 21, 0}));
  EXPECT_EQ(saved[15], (TRgb{63, 63, 63}));
  SetColorRegister(0x14, 1, 2, 3);
  uint8_t r, g, b;
  GetColorRegister(0x14, r, g, b);
  EXPECT_EQ(r + g + b, 6);
  LoadColorTable(saved);
  GetColorRegister(0x14, r, g, b);
  EXPECT_EQ((TRgb{r, g, b}), (TRgb{42, 21, 0}));
}

TEST_F(TextModesTest, WipeAndRestoreTakeThirtyMillisecondsARow) {
  platform::SetScreenSize(80, 50);
  platform::FastWrite(1, 1, "abc", 0x1E);
  TWindow* w = MakeWindow(10, 10, 20, 20, true, true, true, 0x70, 0x70, 0x70, "");
  DisplayWindow(w);
  SaveScreenForWipe();
  EXPECT_EQ(platform::CursorShape(), platform::csHidden);
  uint64_t t0 = screen.console.slept();
  WipeScreen();
  EXPECT_EQ(screen.console.slept() - t0, 50u * 30u);
  for (int r = 1; r <= 50; ++r) ASSERT_EQ(platform::GetCell(80, r).attr, 8);
  EXPECT_EQ(platform::GetCell(1, 1).ch, 'a');  // characters stay
  RestoreWipedScreen();
  EXPECT_EQ(screen.console.slept() - t0, 2u * 50u * 30u);
  EXPECT_EQ(platform::GetCell(1, 1).attr, 0x1E);
  EXPECT_EQ(CurrentWindow().left, 11);  // the window state is back
  EXPECT_EQ(platform::CursorShape(), platform::csNormal);
}

}  // namespace
}  // namespace orb::ui
