/*
 * Runs the console layer against an in-memory headless console, so screen writes can be read back
 * cell by cell and input comes from a script. The fixture binds one 80 by 25 screen before each of
 * its tests; the tests then call the layer's free functions, which work on that shared console.
 * Input tests queue keys, pauses and mouse reports first, and the script advances as the test
 * reads, polls or delays. The glyph test needs no console and checks only the character tables.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "platform/console_glyphs.h"
#include "platform/console_headless.h"
#include "platform/keys.h"

namespace orb::platform {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns a halt into a ProgramHalt exception, which the two exhausted-script tests catch.
    SetHaltThrows(true);
    InitConsole(&hl, 80, 25);
  }
  // Runs before the fixture's members are destroyed, so hl still exists during the reset.
  void TearDown() override { ResetConsole(); }
  THeadlessConsole hl;
};

TEST_F(ConsoleTest, FastWriteClipsAtTheRightEdgeAndOutsideRows) {
  // Columns count from 1: a, b and c land in 78 to 80 and "def" is dropped, not wrapped.
  FastWrite(78, 1, "abcdef", 0x1E);
  EXPECT_EQ(ReadScreenText(77, 1, 4), " abc");
  EXPECT_EQ(GetCell(80, 1).attr, 0x1E);
  FastWrite(1, 26, "x", 0x1E);  // below the screen: nothing
  // x and y fall on columns -1 and 0, so only z shows, in column 1; clipping on the left doesn't
  // shift the text.
  FastWrite(-1, 2, "xyz", 0x70);
  EXPECT_EQ(ReadScreenText(1, 2, 2), "z ");
}

TEST_F(ConsoleTest, FourColourWriteSwitchesAndReturnsLikeAStack) {
  const uint8_t colors[4] = {0x07, 0x1F, 0x2E, 0x4F};
  // 1 F2 2 -Filtr 2 ... : byte 1, text, byte 2 (push), byte 2 again (pop to 1), byte 1 (pop to 0)
  std::string t =
      "\x01"
      "F2"
      "\x02"
      "-a"
      "\x02"
      "b"
      "\x01"
      "c"
      "\x03"
      "d";
  // The result counts the seven characters shown, not the four control bytes. Text before any
  // control byte, or after the last pop, takes colors[0], as the c does.
  EXPECT_EQ(FastWriteColors(1, 3, t, colors), 7);
  EXPECT_EQ(ReadScreenText(1, 3, 7), "F2-abcd");
  const uint8_t want[] = {0x1F, 0x1F, 0x2E, 0x2E, 0x1F, 0x07, 0x4F};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetCell(1 + i, 3).attr, want[i]) << i;
}

TEST_F(ConsoleTest, SaveAndRestoreRectangleAndVirtualScreen) {
  FastWrite(1, 1, "hello", 0x17);
  TScreenBuffer saved;
  // The numbers are two inclusive corners, not a size: columns 2 to 4 hold "ell", so the o in
  // column 5 stays overwritten after the restore.
  SaveRect(2, 1, 4, 1, saved);
  FillRect(1, 1, 10, 2, '#', 0x40);
  RestoreRect(2, 1, saved);
  EXPECT_EQ(ReadScreenText(1, 1, 6), "#ell##");
  EXPECT_EQ(GetCell(3, 1).attr, 0x17);

  TScreenBuffer vs;
  // Larger than the real screen, so a write at column 100, row 30 lands only if clipping follows
  // the active buffer.
  vs.Resize(120, 40);
  ActivateVirtualScreen(&vs);
  FastWrite(100, 30, "far", 0x70);
  EXPECT_EQ(ReadScreenText(100, 30, 3), "far");
  ActivateRealScreen();
  EXPECT_EQ(vs.At(101, 30).ch, 'a');
  EXPECT_EQ(ReadScreenText(1, 1, 3), "#el");
}

TEST_F(ConsoleTest, TypeAheadBufferHoldsFifteenKeysAndDropsTheNext) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(StuffKey(uint16_t(0x1E61 + i)));
  EXPECT_FALSE(StuffKey(0x011B));
  EXPECT_EQ(ReadKeyWord(), 0x1E61);
  // Fourteen typed keys still wait here, yet the pushed-back key is read ahead of them.
  PushBackKey(0x3B00);
  EXPECT_EQ(ReadKeyWord(), 0x3B00);
  FlushKeyboard();
  EXPECT_FALSE(KeyPressed());
}

// Once the input has ended the keys read before it still come, then the key
// word 0, every time, with the input seen as ended.
TEST_F(ConsoleTest, AnEndedInputGivesItsLastKeysThenTheKeyWordZero) {
  hl.Key(kKeyEnter).CloseInput();
  EXPECT_FALSE(KeyInputEnded());
  EXPECT_EQ(ReadKeyWord(), kKeyEnter);
  EXPECT_TRUE(KeyInputEnded());
  EXPECT_EQ(ReadKeyWord(), 0);
  EXPECT_EQ(ReadKeyWord(), 0);
}

TEST_F(ConsoleTest, ScriptedKeysArriveInOrderAndDelaysCostVirtualTime) {
  hl.Keys({0x3B00, 0x1C0D}).Pause(5000).Key(0x011B);
  EXPECT_EQ(ReadKeyWord(), 0x3B00);
  uint64_t t0 = ConsoleMillis();
  Delay(30);
  EXPECT_EQ(ConsoleMillis() - t0, 30u);
  EXPECT_EQ(ReadKeyWord(), 0x1C0D);
  // This poll returns false but moves the clock over the whole pause: 30 + 5000 gives 5030, and
  // the next poll finds the key.
  EXPECT_FALSE(KeyPressed());  // the user waits five seconds
  EXPECT_EQ(ConsoleMillis() - t0, 5030u);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyWord(), 0x011B);
}

TEST_F(ConsoleTest, WaitingForAKeyAfterTheScriptFailsInsteadOfHanging) {
  hl.Key(0x1C0D);
  EXPECT_EQ(ReadKeyWord(), 0x1C0D);
  // Unlike a closed input, which yields 0, a script that merely runs out halts the read.
  EXPECT_THROW(ReadKeyWord(), ProgramHalt);
}

TEST_F(ConsoleTest, PollingForeverAfterTheScriptFailsToo) {
  // A single poll on an empty script just returns false, so the halt has to come from repeated
  // polling.
  EXPECT_THROW(
      {
        for (;;)
          if (KeyPressed()) break;
      },
      ProgramHalt);
}

TEST_F(ConsoleTest, MouseReportsReachTheDriverHandlerWithTheEventMask) {
  std::vector<std::pair<uint16_t, uint8_t>> seen;
  SetMouseDriverHandler([&](uint16_t mask, uint8_t b, int, int) { seen.push_back({mask, b}); });
  hl.Mouse(1, 10, 5).Mouse(3, 10, 5).Mouse(0, 11, 5).Key(0x011B);
  EXPECT_EQ(ReadKeyWord(), 0x011B);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<uint16_t, uint8_t>{0x03, 1}));  // moved + left down
  EXPECT_EQ(seen[1], (std::pair<uint16_t, uint8_t>{0x08, 3}));  // right down
  // 0x15 is 0x01 moved, 0x04 left up and 0x10 right up, combined in one call.
  EXPECT_EQ(seen[2], (std::pair<uint16_t, uint8_t>{0x15, 0}));  // both up, moved
  EXPECT_EQ(MouseDriverColumn(), 11);
}

TEST(ConsoleGlyphs, CellBytesShowTheScreenCodePagesCharacters) {
  struct Case {
    TGlyphSet set;
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {gsKamenicky, 0x9F, U'ť'},   {gsKamenicky, 0xC9, U'╔'}, {gsKamenicky, 0xFF, U' '},   {gsLatin2, 0x9F, U'č'},
      {gsLatin2, 0xC9, U'╔'},      {gsLatin2, 0xD8, U'ě'},    {gsWindows1250, 0xE8, U'č'}, {gsWindows1250, 0x96, U'–'},
      {gsWindows1250, 0x81, U'?'}, {gsPc437, 0xC9, U'╔'},     {gsPc437, 0x10, U'►'},       {gsKamenicky, 0x11, U'◄'},
      {gsKamenicky, 0x07, U'•'},   {gsKamenicky, 0x00, U' '},
  };
  // The casts print numbers; a uint8_t would be streamed as a character.
  for (const auto& c : cases) EXPECT_EQ(GlyphOf(c.set, c.byte), c.glyph) << int(c.set) << " " << int(c.byte);
  EXPECT_EQ(ByteOfGlyph(gsKamenicky, U'ř'), 0xA9);
  EXPECT_EQ(ByteOfGlyph(gsLatin2, U'ř'), 0xFD);
  // -1 lies outside the byte range, so it can't be confused with a real code.
  EXPECT_EQ(ByteOfGlyph(gsKamenicky, U'–'), -1);
}

}  // namespace
}  // namespace orb::platform
