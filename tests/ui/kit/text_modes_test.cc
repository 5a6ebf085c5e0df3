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
