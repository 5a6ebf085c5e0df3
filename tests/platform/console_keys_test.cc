// Terminal input bytes to PC key words.
#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "platform/keys.h"

namespace orb::platform {
namespace {

struct KeyCase {
  const char* bytes;
  uint16_t key;
};

uint16_t DecodeAll(std::string_view s, size_t* taken = nullptr) {
  TDecodedInput d = DecodeTerminalInput(s, true, gsKamenicky);
  if (taken) *taken = d.length;
  return d.kind == TDecodedInput::kKey ? d.key : 0xFFFF;
}

TEST(TerminalKeys, EverySequenceDecodesToItsPcKeyWord) {
  const KeyCase cases[] = {
      // function keys, xterm and the linux console
      {"\x1bOP", 0x3B00},
      {"\x1bOQ", 0x3C00},
      {"\x1bOR", 0x3D00},
      {"\x1bOS", 0x3E00},
      {"\x1b[11~", 0x3B00},
      {"\x1b[14~", 0x3E00},
      {"\x1b[[A", 0x3B00},
      {"\x1b[[E", 0x3F00},
      {"\x1b[15~", 0x3F00},
      {"\x1b[17~", 0x4000},
      {"\x1b[18~", 0x4100},
      {"\x1b[19~", 0x4200},
      {"\x1b[20~", 0x4300},
      {"\x1b[21~", 0x4400},
      {"\x1b[23~", 0x8500},
      {"\x1b[24~", 0x8600},
      // with Shift, Ctrl and Alt
      {"\x1b[1;2P", 0x5400},
      {"\x1b[1;5P", 0x5E00},
      {"\x1b[1;3P", 0x6800},
      {"\x1b[21;2~", 0x5D00},
      {"\x1b[21;5~", 0x6700},
      {"\x1b[21;3~", 0x7100},
      {"\x1b[23;2~", 0x8700},
      {"\x1b[24;2~", 0x8800},
      {"\x1b[23;5~", 0x8900},
      {"\x1b[24;5~", 0x8A00},
      {"\x1b[23;3~", 0x8B00},
      {"\x1b[24;3~", 0x8C00},
      {"\x1b\x1bOP", 0x6800},
      // navigation
      {"\x1b[A", 0x4800},
      {"\x1b[B", 0x5000},
      {"\x1b[C", 0x4D00},
      {"\x1b[D", 0x4B00},
      {"\x1bOA", 0x4800},
      {"\x1bOD", 0x4B00},
      {"\x1b[H", 0x4700},
      {"\x1b[F", 0x4F00},
      {"\x1b[1~", 0x4700},
      {"\x1b[4~", 0x4F00},
      {"\x1b[7~", 0x4700},
      {"\x1b[8~", 0x4F00},
      {"\x1bOH", 0x4700},
      {"\x1bOF", 0x4F00},
      {"\x1b[2~", 0x5200},
      {"\x1b[3~", 0x5300},
      {"\x1b[5~", 0x4900},
      {"\x1b[6~", 0x5100},
      {"\x1b[E", 0x4C00},
      {"\x1b[1;5D", 0x7300},
      {"\x1b[1;5C", 0x7400},
      {"\x1b[1;5A", 0x8D00},
      {"\x1b[1;5B", 0x9100},
      {"\x1b[1;5H", 0x7700},
      {"\x1b[1;5F", 0x7500},
      {"\x1b[5;5~", 0x8400},
      {"\x1b[6;5~", 0x7600},
      {"\x1b[2;5~", 0x9200},
      {"\x1b[3;5~", 0x9300},
      {"\x1b[1;3A", 0x9800},
      {"\x1b[1;3B", 0xA000},
      {"\x1b[1;3D", 0x9B00},
      {"\x1b[1;3C", 0x9D00},
      {"\x1b[1;3H", 0x9700},
      {"\x1b[1;3F", 0x9F00},
      {"\x1b[5;3~", 0x9900},
      {"\x1b[6;3~", 0xA100},
      {"\x1b[2;3~", 0xA200},
      {"\x1b[3;3~", 0xA300},
      {"\x1b\x1b[A", 0x9800},
      {"\x1b[1;2A", 0x4800},
      // Tab, Enter, Backspace, Esc
      {"\t", 0x0F09},
      {"\x1b[Z", 0x0F00},
      {"\r", 0x1C0D},
      {"\n", 0x1C0A},
      {"\x7f", 0x0E08},
      {"\x08", 0x0E08},
      {"\x1b", 0x011B},
      {"\x1b\r", 0x1C00},
      {"\x1b\x7f", 0x0E00},
      {"\x1b\t", 0xA500},
      {"\x1b\x1b", 0x0100},
      // grey keys (keypad in application mode) and the main keyboard's characters
      {"\x1bOk", 0x4E2B},
      {"\x1bOm", 0x4A2D},
      {"\x1bOj", 0x372A},
      {"\x1bOM", 0xE00D},
      {"+", 0x0D2B},
      {"-", 0x0C2D},
      {"*", 0x092A},
      // Alt as ESC-prefix
      {"\x1b"
       "a",
       0x1E00},
      {"\x1bO", 0x1800},
      {"\x1b"
       "d",
       0x2000},
      {"\x1b"
       "W",
       0x1100},
      {"\x1b"
       "u",
       0x1600},
      {"\x1b"
       "k",
       0x2500},
      {"\x1b"
       "1",
       0x7800},
      {"\x1b"
       "0",
       0x8100},
      {"\x1b[", 0x1A00},
      // Ctrl with letters, characters
      {"\x01", 0x1E01},
      {"\x0b", 0x250B},
      {"\x04", 0x2004},
      {"\x1a", 0x2C1A},
      {"a", 0x1E61},
      {"A", 0x1E41},
      {" ", 0x3920},
      {"2", 0x0332},
      // Czech letters typed on a Czech keyboard (UTF-8) become Kamenický
      {"\xc4\x9b", 0x0388},
      {"\xc5\xa1", 0x04A8},
      {"\xc4\x8d", 0x0587},
      {"\xc5\x99", 0x06A9},
      {"\xc5\xbe", 0x0791},
      {"\xc3\xbd", 0x0898},
      {"\xc3\xa1", 0x09A0},
      {"\xc3\xad", 0x0AA1},
      {"\xc3\xa9", 0x0B82},
      {"\xc3\xba", 0x1AA3},
      {"\xc5\xaf", 0x2796},
      {"\xc5\x88", 0x00A4},
      {"\xc4\x8c", 0x0580},
      {"\xc5\xa4", 0x0086},
  };
  for (const auto& c : cases) {
    size_t taken = 0;
    EXPECT_EQ(DecodeAll(c.bytes, &taken), c.key)
        << "bytes of case " << std::string(c.bytes).size() << ": " << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(taken, std::string(c.bytes).size()) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(TerminalKeys, LoneEscIsToldFromAltLetter) {
  // While more bytes may come, a lone ESC waits.
  EXPECT_EQ(DecodeTerminalInput("\x1b", false, gsKamenicky).kind, TDecodedInput::kIncomplete);
  EXPECT_EQ(DecodeTerminalInput("\x1b[1;5", false, gsKamenicky).kind, TDecodedInput::kIncomplete);
  // After the escape wait it is Esc.
  TDecodedInput d = DecodeTerminalInput("\x1b", true, gsKamenicky);
  EXPECT_EQ(d.key, kKeyEsc);
  // ESC with a letter in the same read is Alt+letter, flags say Alt.
  d = DecodeTerminalInput("\x1bx", false, gsKamenicky);
  EXPECT_EQ(d.key, 0x2D00);
  EXPECT_EQ(d.flags, kFlagAlt);
  // Esc then a Czech letter: two keys.
  d = DecodeTerminalInput("\x1b\xc4\x9b", false, gsKamenicky);
  EXPECT_EQ(d.key, kKeyEsc);
  EXPECT_EQ(d.length, 1u);
  // Sequences follow one another in one read.
  std::string s = "\x1b[A\x1bOPq";
  d = DecodeTerminalInput(s, false, gsKamenicky);
  EXPECT_EQ(d.key, kKeyUp);
  d = DecodeTerminalInput(std::string_view(s).substr(d.length), false, gsKamenicky);
  EXPECT_EQ(d.key, KeyF(1));
}

TEST(TerminalKeys, CharactersFollowTheScreenGlyphSetAndForeignOnesAreSkipped) {
  EXPECT_EQ(DecodeTerminalInput("\xc5\x99", true, gsLatin2).key, 0x06FD);  // ř in Latin 2
  EXPECT_EQ(DecodeTerminalInput("\xc5\x99", true, gsWindows1250).key, 0x06F8);
  // Typed text is Kamenický except on a Latin 2 screen.
  EXPECT_EQ(TypingGlyphSet(gsLatin2), gsLatin2);
  EXPECT_EQ(TypingGlyphSet(gsWindows1250), gsKamenicky);
  EXPECT_EQ(TypingGlyphSet(gsPc437), gsKamenicky);
  EXPECT_EQ(TypingGlyphSet(gsKamenicky), gsKamenicky);
  TDecodedInput d = DecodeTerminalInput("\xe2\x82\xac", true, gsKamenicky);  // € has no byte
  EXPECT_EQ(d.kind, TDecodedInput::kSkip);
  EXPECT_EQ(d.length, 3u);
  EXPECT_EQ(DecodeTerminalInput("\xc5", false, gsKamenicky).kind, TDecodedInput::kIncomplete);
  // A character cut by a plain letter: only the cut bytes are skipped, at
  // once, and the letter comes next.
  for (bool final : {false, true}) {
    d = DecodeTerminalInput(
        "\xe2\x82"
        "a",
        final, gsKamenicky);
    EXPECT_EQ(d.kind, TDecodedInput::kSkip);
    EXPECT_EQ(d.length, 2u);
  }
}

TEST(TerminalKeys, MouseReportsGiveButtonAndCell) {
  struct Case {
    const char* bytes;
    int button;
    bool pressed, motion;
    int col, row;
  } cases[] = {
      {"\x1b[<0;10;5M", 0, true, false, 10, 5}, {"\x1b[<0;10;5m", 0, false, false, 10, 5},
      {"\x1b[<2;1;25M", 2, true, false, 1, 25}, {"\x1b[<1;80;1M", 1, true, false, 80, 1},
      {"\x1b[<32;11;5M", 0, true, true, 11, 5}, {"\x1b[M !!", 0, true, false, 1, 1},
      {"\x1b[M#++", -1, false, false, 11, 11},
  };
  for (const auto& c : cases) {
    TDecodedInput d = DecodeTerminalInput(c.bytes, false, gsKamenicky);
    ASSERT_EQ(d.kind, TDecodedInput::kMouse) << c.bytes + 1;
    EXPECT_EQ(d.button, c.button) << c.bytes + 1;
    EXPECT_EQ(d.pressed, c.pressed) << c.bytes + 1;
    EXPECT_EQ(d.motion, c.motion) << c.bytes + 1;
    EXPECT_EQ(d.column, c.col) << c.bytes + 1;
    EXPECT_EQ(d.row, c.row) << c.bytes + 1;
    EXPECT_EQ(d.length, std::string(c.bytes).size());
  }
  // The wheel is no PC mouse button.
  EXPECT_EQ(DecodeTerminalInput("\x1b[<64;3;3M", false, gsKamenicky).kind, TDecodedInput::kSkip);
}

// A bracketed paste comes whole, waits for its end marker, and types its
// characters as keys: line breaks and other control characters dropped,
// UTF-8 in the typing code page, at most the limit.
TEST(TerminalKeys, BracketedPastesTypeTheirCharacters) {
  const std::string paste = "\x1b[200~ab\r\n\xc4\x8d\td\x1b[201~x";
  TDecodedInput d = DecodeTerminalInput(paste, false, gsKamenicky);
  ASSERT_EQ(d.kind, TDecodedInput::kPaste);
  EXPECT_EQ(d.paste, "ab\r\n\xc4\x8d\td");
  EXPECT_EQ(d.length, paste.size() - 1);  // the "x" after it is a key of its own
  std::string typed;
  for (uint16_t k : PastedKeys(d.paste, gsKamenicky, 255)) typed += char(k & 0xFF);
  EXPECT_EQ(typed, std::string("abčd"_kam));
  EXPECT_EQ(PastedKeys(std::string(300, 'z'), gsKamenicky, 255).size(), 255u);

  // Not ended yet: wait, unless no more comes; a key beginning like the
  // marker is still that key.
  EXPECT_EQ(DecodeTerminalInput("\x1b[200~abc", false, gsKamenicky).kind, TDecodedInput::kIncomplete);
  d = DecodeTerminalInput("\x1b[200~abc", true, gsKamenicky);
  EXPECT_EQ(d.kind, TDecodedInput::kPaste);
  EXPECT_EQ(d.paste, "abc");
  EXPECT_EQ(DecodeTerminalInput("\x1b[20", false, gsKamenicky).kind, TDecodedInput::kIncomplete);
  EXPECT_EQ(DecodeAll("\x1b[20~"), KeyF(9));
  EXPECT_EQ(DecodeAll("\x1b[2~"), kKeyIns);
}

}  // namespace
}  // namespace orb::platform
