// The text field editor driven by scripted keys.
#include "ui/entry/text_editor_field.h"

#include <gtest/gtest.h>

#include "ui/entry/entry_fixture.h"
#include "ui/kit/clipboard.h"
#include "platform/console_glyphs.h"

namespace orb::ui {
namespace {

using namespace platform;
using testing::EntryTest;

class TextEditorTest : public EntryTest {
 protected:
  // One text field at (2, 10) with a second field below it, so that the
  // keys under test do not leave a one-field screen.
  TEntryField& Build(TEntryScreen& s, std::string_view picture, std::string& var) {
    Init(s);
    AddStringField(s, "Pole", 2, 1, picture, 2, 10, 0, 5, nullptr, var);
    AddStringField(s, "Dalsi", 3, 1, "", 3, 10, 5, 0, nullptr, other);
    return *FieldByNumber(s, 0);
  }
  std::string other;
};

TEST_F(TextEditorTest, DecimalPointAlignsTheNumber) {
  TEntryScreen s;
  Init(s);
  TReal48 r(0.0);
  AddRealField(s, "Cena", 1, 1, "###.##", 1, 10, 0, 0, 0, 0, r);
  std::string dummy;
  AddStringField(s, "X", 2, 1, "", 2, 10, 3, 0, nullptr, dummy);
  Keys().Type("12.5").Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_DOUBLE_EQ(r.ToDouble(), 12.5);
  EXPECT_EQ(Row(1, 10, 6), " 12.50");
  DisposeEntryScreen(s);
}

TEST_F(TextEditorTest, InsertOverflowAndOverwrite) {
  struct Case {
    bool pushOut;
    bool overwrite;
    const char* want;
    uint64_t beeps;
  } cases[] = {
      {false, false, "abcd", 1},  // insert into a full group refused
      {true, false, "zabc", 0},   // the last character falls off
      {false, true, "zbcd", 0},   // overwrite
  };
  for (const auto& c : cases) {
    std::string v = "abcd";
    TEntryScreen s;
    TEntryField& f = Build(s, "XXXX", v);
    if (!c.pushOut) f.options &= uint16_t(~efoInsertPushesOut);
    s.refusalBeep = 1;
    uint64_t slept = Keys().slept();
    if (c.overwrite) Keys().Key(kKeyIns);
    Keys().Key(kKeyHome).Type("z").Key(KeyF(10));
    EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
    EXPECT_EQ(v, c.want) << c.want;
    // A refusal sounds the entry beep (100 ms of the virtual clock).
    EXPECT_EQ((Keys().slept() - slept) >= 100, c.beeps > 0) << c.want;
    DisposeEntryScreen(s);
    EntryState().insertState = true;
  }
}

TEST_F(TextEditorTest, TabWalksTheGroupsThenLeaves) {
  std::string v;
  TEntryScreen s;
  Build(s, "999-999", v);
  std::vector<int> visited;
  s.preEdit = [&](TEntryScreen& sc) { visited.push_back(sc.current->number); };
  Keys().Key(kKeyTab).Type("5").Key(kKeyTab).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(visited, (std::vector<int>{0, 1}));
  EXPECT_EQ(v, "   -5  ");  // literals kept, no trimming with a literal in the picture
  DisposeEntryScreen(s);
}

TEST_F(TextEditorTest, ABadCharacterIsRefusedAndTheCursorGoesToIt) {
  std::string v = "12x";
  TEntryScreen s;
  Build(s, "999", v).options &= uint16_t(~efoClearOnFirstKey);
  Keys().Key(kKeyEnter).Type("3").Key(kKeyEnter).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, 9);
  EXPECT_EQ(errors[0].message, "Nepovolený znak."_kam);
  EXPECT_EQ(v, "123");  // typed at the bad character; the x fell off
  DisposeEntryScreen(s);
}

TEST_F(TextEditorTest, EditingCommands) {
  struct Case {
    const char* initial;
    std::vector<uint16_t> keys;
    const char* want;
    const char* picture = "XXXXXXXXXX";
  } cases[] = {
      {"alfa beta", {0x1519}, ""},                // Ctrl+Y clears
      {"alfa beta", {kKeyHome, 0x1414}, "beta"},  // Ctrl+T deletes a word and the blank
      {"alfa beta", {kKeyHome, kKeyCtrlRight, kKeyCtrlEnd}, "alfa"},
      {"alfa beta", {kKeyHome, kKeyCtrlRight, kKeyCtrlHome}, "beta"},
      {"alfa beta", {kKeyEnd, kKeyBackspace, kKeyBackspace}, "alfa be"},
      {"alfa beta", {kKeyHome, kKeyDel}, "lfa beta"},
      {"alfa beta", {kKeyEnd, kKeyCtrlLeft, kKeyDel}, "alfa eta"},
      {"alfa", {kKeyEnd, 'x', 0x1312}, "alfa"},  // Ctrl+R restores the entry text
      // Words end at the end of an input group too.
      {"ab-cd", {kKeyHome, kKeyCtrlRight, kKeyDel}, "ab-d ", "XX-XX"},
      {"ab-cd", {kKeyEnd, kKeyCtrlLeft, kKeyCtrlLeft, kKeyDel}, "b -cd", "XX-XX"},
      {"ab-cd", {kKeyHome, kKeyRight, kKeyRight, 'x'}, "ab-xc", "XX-XX"},  // Right skips the literal
  };
  for (const auto& c : cases) {
    std::string v = c.initial;
    TEntryScreen s;
    Build(s, c.picture, v);
    for (uint16_t k : c.keys) Keys().Key(k);
    Keys().Key(KeyF(10));
    EXPECT_EQ(EditEntryScreen(s, 0, false), 37) << c.initial;
    EXPECT_EQ(v, c.want) << c.initial;
    DisposeEntryScreen(s);
  }
}

TEST_F(TextEditorTest, ClipboardCopiesAndPastesBetweenFields) {
  std::string v(std::string_view("Novák"_kam));
  TEntryScreen s;
  Build(s, "XXXXXXXX", v);
  Keys().Key(0x2E03).Key(kKeyEnter).Key(0x2F16).Key(KeyF(10));  // Ctrl+C, Enter, Ctrl+V
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(ClipboardText(), "Novák\n"_kam);
  EXPECT_EQ(other, "Novák"_kam);  // pasted into the five-character field
  EXPECT_EQ(v, "Novák"_kam);
  DisposeEntryScreen(s);
}

// Ctrl+C copies the text without the blanks around it, and a line feed;
// Ctrl+V types at most 255 characters, line breaks dropped, the field
// refusing what it refuses as typed.
TEST_F(TextEditorTest, CopyTrimsAndPasteTypesAsTheFieldTakesKeys) {
  std::string v(" slovo ");
  TEntryScreen s;
  Build(s, "XXXXXXX", v);
  Keys().Key(0x2E03).Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(ClipboardText(), "slovo\n");
  DisposeEntryScreen(s);

  std::string digits;
  TEntryScreen n;
  Build(n, "99999", digits);
  PutClipboardText("1a2\r\n3b45");
  Keys().Key(0x2F16).Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(n, 0, false), 37);
  EXPECT_EQ(digits, "12345");
  DisposeEntryScreen(n);

  std::string wide;
  PutClipboardText(std::string(300, 'w'));
  EXPECT_EQ(FieldPasteText().size(), 255u);
  ClearClipboard();
}

TEST_F(TextEditorTest, F1CallsTheHelpHookAndEditingGoesOn) {
  std::vector<std::pair<int, int>> calls;
  THookScope<void(uint8_t, uint16_t, uint16_t, uint16_t)> help(EntryHelpHook,
                                                               [&](uint8_t ctx, uint16_t, uint16_t, uint16_t n) {
                                                                 calls.push_back({ctx, n});
                                                               });
  std::string v;
  TEntryScreen s;
  Build(s, "XXXX", v);
  Keys().Key(KeyF(1)).Type("ok").Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 5}}));
  EXPECT_EQ(v, "ok");
  DisposeEntryScreen(s);
}

// While a text field waits for a key it says how many characters it still
// takes (a phrase typed into it stops there); outside a field nothing does.
TEST_F(TextEditorTest, FieldTellsTheRoomLeftForTypedText) {
  std::vector<int> rooms;
  THookScope<void(uint8_t, uint16_t, uint16_t, uint16_t)> help(
      EntryHelpHook, [&](uint8_t, uint16_t, uint16_t, uint16_t) { rooms.push_back(EntryState().typedTextRoom); });
  std::string v;
  TEntryScreen s;
  Build(s, "XXXXX", v);
  Keys().Key(KeyF(1)).Type("ab").Key(KeyF(1)).Key(kKeyIns).Key(kKeyHome).Key(KeyF(1)).Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  // Empty: 5; after "ab": 3 (inserting, the blanks); overwriting from the start: 5.
  EXPECT_EQ(rooms, (std::vector<int>{5, 3, 5}));
  EXPECT_EQ(EntryState().typedTextRoom, -1);
  DisposeEntryScreen(s);
}

// Czech letters typed in the terminal: the terminal decoder gives the byte
// that shows the letter in the screen's glyph set; the field keeps it as
// Kamenický and shows the same letter again.
TEST_F(TextEditorTest, CzechLettersFromTheTerminalLandAsKamenicky) {
  struct Case {
    TCodePage screenPage;
    TGlyphSet glyphs;
  } cases[] = {{cpKamenicky, gsKamenicky}, {cpLatin2, gsLatin2}};
  for (const auto& c : cases) {
    CodePageSettings().screen = c.screenPage;
    std::string v;
    TEntryScreen s;
    Build(s, "XXXXXXXX", v);
    const std::string typed = "Žluťoučký";
    std::string rest = typed;
    int n = 0;
    while (!rest.empty() && n < 8) {
      TDecodedInput d = DecodeTerminalInput(rest, true, c.glyphs);
      ASSERT_EQ(d.kind, TDecodedInput::kKey);
      Keys().Key(d.key);
      rest.erase(0, d.length);
      ++n;
    }
    Keys().Key(KeyF(10));
    EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
    EXPECT_EQ(v, "Žluťoučk"_kam);
    EXPECT_EQ(CellBytesToUtf8(c.glyphs, ReadScreenText(10, 2, 8)), "Žluťoučk");
    DisposeEntryScreen(s);
  }
  CodePageSettings().screen = cpKamenicky;
}

}  // namespace
}  // namespace orb::ui
