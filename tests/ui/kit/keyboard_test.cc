/*
 * Checks the translation of key words into Czech characters, the shift and lock flags, and the
 * repeat rate settings. A key word passes through the layout mode, the current flags and the Y/Z
 * swap, and a dead key also takes the following key from the console. Modes, flags and repeat
 * settings are shared state, so the fixture resets them on both sides of each test.
 */
#include "ui/kit/keyboard.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "common/codepage.h"

namespace orb::ui {
using namespace orb::common;
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyboard(); }
  void TearDown() override { ResetKeyboard(); }
  testing::THeadlessScreen screen;
};

// A letter is a single byte in this code page, so the first byte is the whole letter.
uint8_t Kam(std::string_view k) { return uint8_t(k[0]); }

TEST_F(KeyboardTest, CzechLayoutGivesLettersUnshiftedAndDigitsShifted) {
  SetKeyboardLayoutMode(1);
  // The layout replaces the character in the low byte and keeps the scan code in the high one:
  // 0x0332 becomes 0x03 with the letter, and shifted 0x0340 gives the digit 0x0332 back.
  struct Case {
    uint16_t key;
    bool shift;
    uint16_t want;
  } cases[] = {
      {0x0332, false, uint16_t(0x0300 | Kam("ě"_kam))},
      {0x0340, true, 0x0332},
      {0x0231, false, 0x022B},
      {0x0B30, false, uint16_t(0x0B00 | Kam("é"_kam))},
      {0x0C2D, false, 0x0C3D},
      {0x0C5F, true, 0x0C25},
      {0x1A5B, false, uint16_t(0x1A00 | Kam("ú"_kam))},
      {0x1B5D, true, 0x1B28},
      {0x273B, false, uint16_t(0x2700 | Kam("ů"_kam))},
      {0x2827, false, uint16_t(0x2800 | Kam("§"_kam))},
      {0x352F, false, 0x352D},
      {0x353F, true, 0x355F},
      {0x1E61, false, 0x1E61},
      {platform::KeyF(1), false, platform::KeyF(1)},
      {0x0300, false, uint16_t(0x0300 | Kam("ě"_kam))},  // Ctrl+2: the scan code decides
  };
  for (const auto& c : cases) {
    // The flags must be set before the translation, which reads Shift from them and not from the
    // key word.
    SetKeyboardFlags(c.shift ? 0x02 : 0x00);
    EXPECT_EQ(TranslateKey(c.key), c.want) << std::hex << c.key;
  }
}

TEST_F(KeyboardTest, LatinTwoModeGivesTheSameLettersInCodePage852) {
  SetKeyboardLayoutMode(2);
  SetKeyboardFlags(0);
  for (uint16_t key : {0x0332, 0x0433, 0x0534, 0x0635, 0x0736, 0x0837, 0x0938, 0x0A39, 0x0B30, 0x1A5B, 0x273B}) {
    // Mode 1 gives the reference letter; converted to the other code page it must equal the letter
    // of mode 2.
    SetKeyboardLayoutMode(1);
    uint16_t kam = TranslateKey(key);
    SetKeyboardLayoutMode(2);
    uint16_t lat = TranslateKey(key);
    std::string k(1, char(kam & 0xFF));
    EXPECT_EQ(uint8_t(lat & 0xFF), uint8_t(ConvertCodePage(k, 3)[0])) << std::hex << key;
  }
}

TEST_F(KeyboardTest, DeadKeysGiveAccentedLettersOrNothing) {
  SetKeyboardLayoutMode(1);
  SetKeyboardFlags(0);
  // The result carries the scan code of the second key: 0x0D3D followed by 0x1265 gives 0x12 with
  // the accented letter. A pair without an accented form gives 0, so neither key comes through.
  struct Case {
    uint16_t dead, next, want;
  } cases[] = {
      {0x0D3D, 0x1265, uint16_t(0x1200 | Kam("é"_kam))},  // acute e
      {0x0D3D, 0x1559, uint16_t(0x1500 | Kam("Ý"_kam))},  // acute Y
      {0x0D2B, 0x2E63, uint16_t(0x2E00 | Kam("č"_kam))},  // caron c
      {0x0D2B, 0x1675, uint16_t(0x1600 | Kam("ů"_kam))},  // caron u gives the ring
      {0x0D2B, 0x2044, uint16_t(0x2000 | Kam("Ď"_kam))},
      {0x0D3D, 0x2D78, 0},  // x has no acute form
      {0x0D2B, 0x1E61, 0},
  };
  for (const auto& c : cases) {
    // The second key has to wait in the queue first, because translating the dead key reads it.
    screen.console.Key(c.next);
    // The sleep counter runs on from case to case, so only the difference belongs to this key.
    uint64_t slept = screen.console.slept();
    EXPECT_EQ(TranslateKey(c.dead), c.want) << std::hex << c.dead << " " << c.next;
    EXPECT_EQ(screen.console.slept() - slept, 30u);  // the click of the dead key
    EXPECT_EQ(platform::SpeakerFrequency(), 0);
  }
}

TEST_F(KeyboardTest, YZSwapAppliesAlsoWithTheLayoutOffAndOnATerminal) {
  SetYZSwap(true);
  // Unlike the layout, the swap exchanges the scan codes too: 0x2C with Z becomes 0x15 with Y.
  EXPECT_EQ(TranslateKey(0x2C5A), 0x1559);  // Z gives Y
  EXPECT_EQ(TranslateKey(0x1579), 0x2C7A);
  EXPECT_EQ(TranslateKey(0x1E61), 0x1E61);
  // A terminal gives the layout's characters itself: only the swap applies.
  struct TTerminalLike : platform::THeadlessConsole {
    bool DeliversLayoutCharacters() override { return true; }
  } term;
  platform::InitConsole(&term, 80, 25);
  SetKeyboardLayoutMode(1);
  EXPECT_EQ(TranslateKey(0x0332), 0x0332);
  EXPECT_EQ(TranslateKey(0x2C5A), 0x1559);
  // The local console ends with this test, so the fixture's console is put back first.
  platform::InitConsole(&screen.console, 80, 25);
}

TEST_F(KeyboardTest, ShiftStatesAndTypematicRanges) {
  // 0x0D is 8 + 4 + 1, for Alt, Ctrl and right Shift; left Shift would be 2.
  SetKeyboardFlags(0x0D);
  EXPECT_TRUE(AltPressed());
  EXPECT_TRUE(CtrlPressed());
  EXPECT_TRUE(RightShiftPressed());
  EXPECT_FALSE(LeftShiftPressed());
  EXPECT_TRUE(ShiftPressed());
  SetScrollLock(true);
  EXPECT_TRUE(ScrollLockOn());
  // Scroll Lock adds 0x10 and leaves the other bits alone: 0x0D + 0x10 = 0x1D.
  EXPECT_EQ(GetKeyboardFlags(), 0x1D);
  SetScrollLock(false);
  EXPECT_EQ(GetKeyboardFlags(), 0x0D);

  // Rates run from -3 to 5 and delays from -1 to 2. Each of these three calls has one value just
  // outside, which is enough to refuse the whole call.
  SetTypematicRate(6, 0);
  SetTypematicRate(0, 3);
  SetTypematicRate(-4, 0);
  EXPECT_FALSE(LastTypematic().set);
  SetTypematicRate(-3, -1);
  EXPECT_EQ(LastTypematic().rateCode, 0x14);
  // The delay code is (delay + 1) * 0x20, so -1 gives 0 and 2 gives 0x60.
  EXPECT_EQ(LastTypematic().delayCode, 0x00);
  SetTypematicRate(5, 2);
  EXPECT_EQ(LastTypematic().rateCode, 0x00);
  EXPECT_EQ(LastTypematic().delayCode, 0x60);
  SetTypematicRate(1, 1);
  EXPECT_EQ(LastTypematic().rateCode, 0x08);
  EXPECT_EQ(LastTypematic().delayCode, 0x40);
}

// Each accepted rate and delay keeps the values of both tables; a value out
// of range changes nothing, not even what was kept before.
TEST_F(KeyboardTest, RepeatRateAndDelayKeepTheirTablesValuesAndRangeChecks) {
  struct {
    int rate, delay;
    bool taken;
    uint8_t rateCode, delayCode, speed, delayStep;
  } cases[] = {
      {2, 0, true, 0x04, 0x20, 16, 1},  {-3, -1, true, 0x14, 0x00, 0, 0}, {5, 2, true, 0x00, 0x60, 255, 3},
      {1, 1, true, 0x08, 0x40, 128, 2}, {6, 0, false, 0, 0, 0, 0},        {0, 3, false, 0, 0, 0, 0},
      {-4, 0, false, 0, 0, 0, 0},       {0, -2, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + "," + std::to_string(c.delay));
    SetTypematicRate(0, 0);  // 0x0A 0x20 96 1 before each
    SetTypematicRate(c.rate, c.delay);
    const TTypematicState t = LastTypematic();
    EXPECT_TRUE(t.set);
    // A refused pair must leave the values set for 0, 0; the zeros in its row are not compared.
    EXPECT_EQ(t.rateCode, c.taken ? c.rateCode : 0x0A);
    EXPECT_EQ(t.delayCode, c.taken ? c.delayCode : 0x20);
    EXPECT_EQ(t.repeatSpeed, c.taken ? c.speed : 96);
    EXPECT_EQ(t.repeatDelay, c.taken ? c.delayStep : 1);
  }
}

}  // namespace
}  // namespace orb::ui
