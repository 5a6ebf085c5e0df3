#include "ui/kit/text_modes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"

namespace orb::ui {
namespace {

// A terminal of that size whose resizes the screen follows, dots on the
// desktop under the windows.
struct TFollowedTerminal {
  platform::THeadlessConsole con;
  TFollowedTerminal(int columns, int rows) : con(columns, rows) {
    DesktopRedrawHook.Set(
        [] { platform::FillRect(1, 1, platform::ScreenColumns(), platform::ScreenRows(), '.', 0x17); });
    platform::InitConsole(&con);
    platform::SetConsoleResizeHook(TakeDeviceResize);
    InheritDeviceSize();
    DesktopRedrawHook();
  }
  ~TFollowedTerminal() {
    DesktopRedrawHook.Reset();
    platform::ResetConsole();
  }
  // Resized with no key pressed: the wait for the next key takes the size.
  void Resize(int columns, int rows) {
    con.Resize(columns, rows).Key(0x011B);
    EXPECT_EQ(platform::ReadKeyWord(), 0x011B);
    ASSERT_EQ(platform::ScreenColumns(), std::clamp(columns, 80, 94));
    ASSERT_EQ(platform::ScreenRows(), std::clamp(rows, 25, 60));
  }
};

// On a 94x40 screen: a list placed for it, a form low on it (with a shadow
// where asked) whose field's area follows the windows as an entry screen
// keeps its own, and a question over the list with the cursor in it.
struct TThreeWindows {
  TWindow *list = nullptr, *form = nullptr, *question = nullptr;
  TWindowArea field{40, 31, 49, 31};
  explicit TThreeWindows(bool formShadow) {
    list = MakeWindow(3, 4, 92, 37, true, true, true, 0x1F, 0x1E, 0x1E, "Seznam");
    EXPECT_TRUE(DisplayWindow(list));
    WriteInWindow(1, 1, "radek 1", 0x1F);
    SetWindowShadow(formShadow);
    form = MakeWindow(30, 28, 70, 35, true, true, true, 0x3F, 0x3E, 0x3E, "Formular");
    SetWindowShadow(false);
    EXPECT_TRUE(DisplayWindow(form));
    WriteInWindow(2, 3, "Pole :", 0x3F);
    FollowWindows(&field, [this](const TWindowMoves& moves) { FollowWindowMoves(moves, field); });
    question = MakeWindow(40, 14, 60, 18, true, true, true, 0x4F, 0x4E, 0x4E, "Dotaz");
    EXPECT_TRUE(DisplayWindow(question));
    WriteInWindow(2, 2, "Ano/Ne", 0x4F);
    GotoXY(2, 2);
  }
  ~TThreeWindows() { StopFollowingWindows(&field); }
  TThreeWindows(const TThreeWindows&) = delete;
  TThreeWindows& operator=(const TThreeWindows&) = delete;
};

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
  } cases[] = {{1, 80, 25, "25x80"}, {4, 94, 25, "25x94"},  {9, 80, 60, "60x80"}, {12, 94, 60, "60x94"},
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
  } cases[] = {{100, 30, 94, 30, 80, 25, 80, 25},  {80, 25, 80, 25, 94, 40, 94, 40},  {80, 25, 80, 25, 132, 43, 94, 43},
               {132, 43, 94, 43, 100, 30, 94, 30}, {100, 30, 94, 30, 60, 20, 80, 25}, {132, 43, 94, 43, 80, 25, 80, 25},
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

// Where a window goes on a screen of a new size: kept where it fits, moved
// up and left as far as it must (with a shadow the old screen showed whole),
// never onto the status line from below it nor onto the bottom rows from
// above them, cut at the edges where it is larger than the room; a window
// reaching into the bottom rows keeps its distance to the screen's bottom
// (moved up as far as there is room, grown on a larger screen), and a window
// of the whole old screen takes the whole new one.
TEST_F(TextModesTest, AWindowMovesUpAndLeftUntilItFitsTheNewScreen) {
  struct Case {
    const char* what;
    TWindowArea from;
    bool shadow;
    int oldColumns, oldRows, columns, rows;
    TWindowArea to;
  } cases[] = {
      {"fits", {10, 5, 60, 20}, true, 100, 30, 80, 25, {10, 5, 60, 20}},
      {"a wider screen", {10, 5, 60, 20}, false, 80, 25, 94, 40, {10, 5, 60, 20}},
      {"centred box", {35, 12, 65, 18}, true, 94, 43, 80, 25, {35, 12, 65, 18}},
      {"low box", {30, 30, 70, 38}, true, 94, 43, 80, 25, {30, 14, 70, 22}},
      {"right box", {60, 5, 92, 10}, false, 94, 30, 80, 25, {48, 5, 80, 10}},
      {"right box with shadow", {60, 5, 90, 10}, true, 94, 30, 80, 25, {48, 5, 78, 10}},
      {"too wide and tall", {3, 4, 92, 37}, true, 94, 40, 80, 25, {1, 2, 80, 23}},
      {"from row 1", {1, 1, 40, 30}, false, 94, 40, 80, 25, {1, 1, 40, 23}},
      {"into the bottom rows", {10, 20, 50, 29}, false, 94, 30, 80, 25, {10, 15, 50, 24}},
      {"into the bottom rows, grown", {1, 2, 80, 24}, false, 80, 25, 94, 30, {1, 2, 80, 29}},
      {"into the bottom rows, moved up", {10, 22, 50, 40}, false, 94, 40, 80, 25, {10, 7, 50, 25}},
      {"into the bottom rows, cut", {10, 3, 50, 40}, false, 94, 40, 80, 25, {10, 2, 50, 25}},
      {"in the bottom rows", {1, 24, 80, 25}, false, 80, 25, 94, 40, {1, 39, 80, 40}},
      {"the whole screen", {1, 1, 100, 30}, false, 100, 30, 80, 25, {1, 1, 80, 25}},
      {"the whole screen grows", {1, 1, 80, 25}, false, 80, 25, 94, 60, {1, 1, 94, 60}},
  };
  for (const auto& c : cases) {
    const TWindowArea a = FitWindowToScreen(c.from, c.shadow, c.oldColumns, c.oldRows, c.columns, c.rows, 2);
    EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}),
              std::vector<int>({c.to.left, c.to.top, c.to.right, c.to.bottom}))
        << c.what;
  }
}

// Shrunk from 94x40 to 80x25 with a list placed for the larger screen, a form
// box low on it and a question over the list: every window stands whole on
// the new screen at once (frames at their corners, the contents inside), the
// window areas, the cursor and the followers go with their windows, and
// erasing the windows shows the new screen.
TEST_F(TextModesTest, WindowsPlacedForALargerScreenStandWholeOnASmallerOne) {
  TFollowedTerminal terminal(94, 40);
  platform::FastWrite(1, 39, "F1-Pomoc", 0x30);
  TThreeWindows windows(false);
  TWindow* form = windows.form;
  TWindowArea& field = windows.field;
  terminal.Resize(80, 25);
  ASSERT_EQ(platform::ScreenColumns(), 80);
  ASSERT_EQ(platform::ScreenRows(), 25);
  auto corners = [](int l, int t, int r, int b) {
    return std::vector<int>{platform::GetCell(l, t).ch, platform::GetCell(r, t).ch, platform::GetCell(l, b).ch,
                            platform::GetCell(r, b).ch};
  };
  const std::vector<int> framed{0xC9, 0xBB, 0xC8, 0xBC};
  // The list cut at the screen's edges above the bottom rows, its frame drawn there.
  EXPECT_EQ(corners(1, 2, 80, 23), framed);
  EXPECT_EQ(platform::ReadScreenText(2, 3, 7), "radek 1");
  // The form moved up (inside the list, with it first), whole.
  EXPECT_EQ((std::vector<int>{form->left, form->top, form->right, form->bottom}), (std::vector<int>{28, 16, 68, 23}));
  EXPECT_EQ(corners(28, 16, 68, 23), framed);
  EXPECT_EQ(platform::ReadScreenText(30, 19, 6), "Pole :");
  EXPECT_EQ((std::vector<int>{field.left, field.top, field.right, field.bottom}), (std::vector<int>{38, 19, 47, 19}));
  // The question moved with the list and stays whole, the cursor in it.
  EXPECT_EQ(corners(38, 12, 58, 16), framed);
  EXPECT_EQ(platform::ReadScreenText(40, 14, 6), "Ano/Ne");
  EXPECT_EQ(CurrentWindow().left, 39);
  EXPECT_EQ(CurrentWindow().top, 13);
  EXPECT_EQ(platform::WhereXAbs(), 40);
  EXPECT_EQ(platform::WhereYAbs(), 14);
  EXPECT_EQ(platform::ReadScreenText(1, 24, 8), "F1-Pomoc");
  // Off again: each one's place shows what is under it at the new size.
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(40, 14, 6), "      ");
  EXPECT_EQ(CurrentWindow().left, 29);
  EXPECT_EQ(CurrentWindow().top, 17);
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(30, 19, 6), "      ");
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(2, 3, 7), ".......");
  EXPECT_EQ(platform::ReadScreenText(1, 24, 8), "F1-Pomoc");
}

// Shrunk from 94x40 to 80x25, then to 88x30 and back to 94x40: each window
// that the smaller screens moved or cut stands at its own place and size
// again, showing what it showed there (what the cut hid as well as what was
// written into it meanwhile), with its window area, the cursor and the
// followers back with it; erasing the windows shows the screen of that size.
TEST_F(TextModesTest, WindowsMovedOrCutOnASmallerScreenGoBackToTheirPlaceOnALargerOne) {
  TFollowedTerminal terminal(94, 40);
  TThreeWindows windows(true);
  TWindow *list = windows.list, *form = windows.form, *question = windows.question;
  TWindowArea& field = windows.field;
  platform::FastWrite(83, 34, "konec", 0x1F);  // in the list right of column 80, below row 25
  terminal.Resize(80, 25);
  ASSERT_EQ((std::vector<int>{list->left, list->top, list->right, list->bottom}), (std::vector<int>{1, 2, 80, 23}));
  // Written on the small screen: into the question, and onto the cut list.
  WriteInWindow(2, 3, "zmena", 0x4F);
  platform::FastWrite(5, 10, "novy", 0x1F);
  terminal.Resize(88, 30);
  terminal.Resize(94, 40);
  auto area = [](const TWindow* w) { return std::vector<int>{w->left, w->top, w->right, w->bottom}; };
  auto corners = [](int l, int t, int r, int b) {
    return std::vector<int>{platform::GetCell(l, t).ch, platform::GetCell(r, t).ch, platform::GetCell(l, b).ch,
                            platform::GetCell(r, b).ch};
  };
  const std::vector<int> framed{0xC9, 0xBB, 0xC8, 0xBC};
  EXPECT_EQ(area(list), (std::vector<int>{3, 4, 92, 37}));
  EXPECT_EQ(area(form), (std::vector<int>{30, 28, 70, 35}));
  EXPECT_EQ(area(question), (std::vector<int>{40, 14, 60, 18}));
  EXPECT_EQ(corners(3, 4, 92, 37), framed);
  EXPECT_EQ(corners(30, 28, 70, 35), framed);
  EXPECT_EQ(corners(40, 14, 60, 18), framed);
  // The list's edges whole, with nothing of the cut edges left inside it.
  for (int row = 5; row < 37; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(platform::GetCell(3, row).ch, 0xBA);
    EXPECT_EQ(platform::GetCell(92, row).ch, 0xBA);
    EXPECT_EQ(platform::GetCell(80, row).ch, ' ');
  }
  for (int c = 4; c < 92; c += 11) {
    SCOPED_TRACE(c);
    EXPECT_EQ(platform::GetCell(c, 23).ch, ' ');
    EXPECT_EQ(platform::GetCell(c, 37).ch, 0xCD);
  }
  EXPECT_EQ(platform::ReadScreenText(4, 5, 7), "radek 1");
  EXPECT_EQ(platform::ReadScreenText(83, 34, 5), "konec");
  EXPECT_EQ(platform::ReadScreenText(7, 12, 4), "novy");
  EXPECT_EQ(platform::ReadScreenText(32, 31, 6), "Pole :");
  EXPECT_EQ(platform::GetCell(72, 30).attr, 0x08);  // the form's shadow beside it
  EXPECT_EQ(platform::ReadScreenText(42, 16, 6), "Ano/Ne");
  EXPECT_EQ(platform::ReadScreenText(42, 17, 5), "zmena");
  EXPECT_EQ((std::vector<int>{field.left, field.top, field.right, field.bottom}), (std::vector<int>{40, 31, 49, 31}));
  EXPECT_EQ(CurrentWindow().left, 41);
  EXPECT_EQ(CurrentWindow().top, 15);
  EXPECT_EQ(CurrentWindow().right, 59);
  EXPECT_EQ(CurrentWindow().bottom, 17);
  EXPECT_EQ(platform::WhereXAbs(), 42);
  EXPECT_EQ(platform::WhereYAbs(), 16);
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(42, 16, 6), "      ");
  EXPECT_EQ(CurrentWindow().left, 31);
  EXPECT_EQ(CurrentWindow().bottom, 34);
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(32, 31, 6), "      ");
  EXPECT_EQ(CurrentWindow().right, 91);
  EXPECT_EQ(CurrentWindow().bottom, 36);
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(83, 34, 5), ".....");
}

// A window cut on an 80x25 screen and shown there again (drawn anew, its
// picture at its own size gone): back on 94x40 at its own size, what it
// shows now stands in it, the rows and columns it gained are blank inside
// its frame, and the frame stands whole at its own corners.
TEST_F(TextModesTest, AWindowShownAgainOnASmallerScreenGrowsBackBlankBesideWhatItShows) {
  TFollowedTerminal terminal(94, 40);
  TWindow* list = MakeWindow(3, 4, 92, 37, true, true, true, 0x1F, 0x1E, 0x1E, "Seznam");
  ASSERT_TRUE(DisplayWindow(list));
  WriteInWindow(80, 30, "konec", 0x1F);
  terminal.Resize(80, 25);
  EraseTopWindow();
  ASSERT_TRUE(DisplayWindow(list));
  WriteInWindow(1, 1, "znovu", 0x1F);
  terminal.Resize(94, 40);
  EXPECT_EQ((std::vector<int>{list->left, list->top, list->right, list->bottom}), (std::vector<int>{3, 4, 92, 37}));
  EXPECT_EQ(platform::ReadScreenText(4, 5, 5), "znovu");
  EXPECT_EQ(platform::ReadScreenText(83, 34, 5), "     ");
  for (int row = 5; row < 37; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(platform::GetCell(3, row).ch, 0xBA);
    EXPECT_EQ(platform::GetCell(92, row).ch, 0xBA);
    EXPECT_EQ(platform::ReadScreenText(80, row, 12), std::string(12, ' '));
  }
  EXPECT_EQ(platform::GetCell(3, 4).ch, 0xC9);
  EXPECT_EQ(platform::GetCell(85, 4).ch, 0xCD);
  EXPECT_EQ(platform::GetCell(92, 4).ch, 0xBB);
  EXPECT_EQ(platform::GetCell(3, 37).ch, 0xC8);
  EXPECT_EQ(platform::GetCell(85, 37).ch, 0xCD);
  EXPECT_EQ(platform::GetCell(92, 37).ch, 0xBC);
  EXPECT_EQ(platform::ReadScreenText(4, 23, 70), std::string(70, ' '));
  EraseTopWindow();
  EXPECT_EQ(platform::ReadScreenText(83, 34, 5), ".....");
}

// A pane drawn outside the windows (the lines of the current record below a
// list) is drawn anew by its routine at each new size, the one of a window
// higher up over the one below, under a form that covers it as well; it is
// drawn no more once its window is gone.
TEST_F(TextModesTest, APaneOutsideTheWindowsIsDrawnAnewAtTheNewSize) {
  TFollowedTerminal terminal(80, 25);
  // The pane: rows 17 to two rows above the bottom, the whole width, its
  // right edge a bar.
  auto pane = [](char fill) {
    const int C = platform::ScreenColumns();
    for (int row = 17; row <= platform::ScreenRows() - 2; ++row) {
      platform::FillRect(1, row, C - 1, row, uint8_t(fill), 0x1F);
      platform::PutCell(C, row, platform::TCell{0xB3, 0x1F});
    }
  };
  TWindow* list = MakeWindow(1, 2, 79, 16, true, true, true, 0x1F, 0x1E, 0x1E, "Seznam");
  ASSERT_TRUE(DisplayWindow(list));
  pane('a');
  int drawn = 0;
  SetWindowPane(list, [&] {
    ++drawn;
    pane('a');
  });
  TWindow* inner = MakeWindow(10, 4, 60, 12, true, true, true, 0x1F, 0x1E, 0x1E, "Vnoreny");
  ASSERT_TRUE(DisplayWindow(inner));
  SetWindowPane(inner, [&] { pane('b'); });
  TWindow* form = MakeWindow(1, 2, 80, 24, true, true, true, 0x3F, 0x3E, 0x3E, "Formular");
  ASSERT_TRUE(DisplayWindow(form));
  terminal.Resize(94, 30);
  ASSERT_EQ(platform::ScreenColumns(), 94);
  EXPECT_EQ(drawn, 1);
  EraseTopWindow();  // the form: the panes as they stand at the new size
  for (int row = 17; row <= 28; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(platform::ReadScreenText(1, row, 93), std::string(93, 'b'));
    EXPECT_EQ(platform::GetCell(94, row).ch, 0xB3);
  }
  EraseTopWindow();
  DisposeWindow(inner);
  terminal.Resize(80, 25);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(platform::ReadScreenText(1, 23, 79), std::string(79, 'a'));
  EXPECT_EQ(platform::GetCell(80, 23).ch, 0xB3);
  DisposeWindow(list);
  terminal.Resize(94, 30);
  EXPECT_EQ(drawn, 2);
}

// Grown from 80x25 to 80x30, a form whose shadow reaches the bottom rows
// grows with them: the row of its old bottom edge is a row
// of the form (blank between its side edges), the bottom edge stands on its
// new bottom row, and no edge is left inside it.
TEST_F(TextModesTest, AFormThatGrowsWithTheBottomRowsHasItsBottomEdgeOnItsNewBottomRow) {
  TFollowedTerminal terminal(80, 25);
  SetWindowShadow(true);
  TWindow* form = MakeWindow(1, 13, 78, 23, true, true, true, 0x3F, 0x3E, 0x3E, "Formular");
  ASSERT_TRUE(DisplayWindow(form));
  WriteInWindow(2, 1, "Pole :", 0x3F);
  terminal.Resize(80, 30);
  ASSERT_EQ(platform::ScreenRows(), 30);
  EXPECT_EQ((std::vector<int>{form->left, form->top, form->right, form->bottom}), (std::vector<int>{1, 13, 78, 28}));
  EXPECT_EQ(platform::ReadScreenText(3, 14, 6), "Pole :");
  for (int row = 14; row < 28; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(platform::GetCell(1, row).ch, 0xBA);
    EXPECT_EQ(platform::GetCell(78, row).ch, 0xBA);
  }
  EXPECT_EQ(platform::ReadScreenText(2, 23, 76), std::string(76, ' '));
  EXPECT_EQ(platform::GetCell(1, 28).ch, 0xC8);
  EXPECT_EQ(platform::GetCell(40, 28).ch, 0xCD);
  EXPECT_EQ(platform::GetCell(78, 28).ch, 0xBC);
  SetWindowShadow(false);
}

// A form whose bottom edge stands on the first of the two bottom rows (the
// message line) grows with them from 80x25 to 94x30 and back: taken off, it
// leaves on that row what lay under it there, never its own bottom edge.
TEST_F(TextModesTest, AFormOnTheBottomRowsLeavesWhatLayUnderItThere) {
  TFollowedTerminal terminal(80, 25);
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back);
    platform::FastWrite(1, 24, "Zprava", 0x30);
    platform::FastWrite(1, 25, "F1-Pomoc", 0x30);
    TWindow* form = MakeWindow(1, 2, 80, 24, true, true, true, 0x3F, 0x3E, 0x3E, "Formular");
    ASSERT_TRUE(DisplayWindow(form));
    terminal.Resize(94, 30);
    if (back) terminal.Resize(80, 25);
    const int R = platform::ScreenRows();
    ASSERT_EQ(form->bottom, R - 1);
    EXPECT_EQ(platform::GetCell(1, R - 1).ch, 0xC8);
    DisposeWindow(form);
    EXPECT_EQ(platform::ReadScreenText(1, R - 1, 8), "Zprava..");
    EXPECT_EQ(platform::ReadScreenText(1, R, 8), "F1-Pomoc");
    if (!back) terminal.Resize(80, 25);
  }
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
