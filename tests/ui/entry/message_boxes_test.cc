#include "ui/entry/message_boxes.h"

#include <gtest/gtest.h>

#include "ui/entry/entry_fixture.h"
#include "common/enum_names.h"
#include "ui/entry/progress.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace platform;
using testing::EntryTest;
using testing::SnapAttrs;
using testing::SnapText;

class MessageBoxTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ResetMessageBoxState();
    InitColorSchemes();
    FillRect(1, 1, 80, 25, 0xB0, 0x17);
  }
  void TearDown() override {
    ResetProgramHooks();
    EntryTest::TearDown();
  }
  // Draws a marked text at the top left of the screen in a 10-column area,
  // colours 0x10 (initial) and 0x11 .. 0x15.
  void Draw(std::string_view text, int width = 10) {
    FillRect(1, 1, 80, 4, '.', 0x07);
    SetCurrentWindow(TWindowArea{1, 1, 80, 25});
    DrawMarkedText(text, 1, 1, width, 4, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0);
  }
  // Row r from column 1 as drawn: the characters up to the first '.'.
  std::string Chars(int r) {
    std::string s = ReadScreenText(1, r, 20);
    return s.substr(0, s.find('.'));
  }
  // The colour of each drawn character of row r as the digit n of 0x1n.
  std::string Colours(int r) {
    std::string out;
    for (size_t c = 0; c < Chars(r).size(); ++c) out += char('0' + (GetCell(int(c) + 1, r).attr & 0x0F));
    return out;
  }
};

TEST_F(MessageBoxTest, MarkUpColoursAndLineBreaks) {
  struct TCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;     // characters of rows 1..n
    std::vector<std::string> colours;  // colour of each character
    char lineBreak = '~';
  };
  const TCase cases[] = {
      {"tilde breaks", "A~B", {"A", "B"}, {"0", "0"}},
      {"tilde plain with break 11", "A~B", {"A~B"}, {"000"}, '\x0B'},
      {"line feed breaks", "A\nB", {"A", "B"}, {"0", "0"}},
      {"colour and back", "x\x01y\x01z", {"xyz"}, {"010"}},
      {"nesting",
       "\x01"
       "a\x02"
       "b\x02"
       "c\x01"
       "d",
       {"abcd"},
       {"1210"}},
      {"sixth colour ignored",
       "\x01\x02\x03\x04\x05\x01"
       "a",
       {"a"},
       {"5"}},
      {"caret codes", "^Bword^B ^xq", {"word xq"}, {"2222000"}},
      {"hard blank keeps words together",
       "aaa\xFE"
       "bbbb cc",
       {"aaa bbbb", "cc"},
       {"00000000", "00"}},
      {"word wraps and skips the blank", "aaaaa bbbbbb", {"aaaaa", "bbbbbb"}, {"00000", "000000"}},
      {"word as wide as the area starts a new row", "abcdefghij", {"", "abcdefghij"}, {"", "0000000000"}},
      {"word wider than the area goes on below",
       "ab cdefghijklmn",
       {"ab", "cdefghijkl", "mn"},
       {"00", "0000000000", "00"}},
      {"bar not counted in the width", "aaaa|bbbbb", {"aaaa|bbbbb"}, {"0000000000"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MessageGlobals.MessageLineBreak = c.lineBreak;
    Draw(c.text);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(Chars(int(r) + 1), c.rows[r]) << "row " << r + 1;
      EXPECT_EQ(Colours(int(r) + 1), c.colours[r]) << "row " << r + 1;
    }
    MessageGlobals.MessageLineBreak = '~';
  }
}

TEST_F(MessageBoxTest, EqualColoursCloseEachOther) {
  SetCurrentWindow(TWindowArea{1, 1, 80, 25});
  FillRect(1, 1, 80, 1, '.', 0x07);
  DrawMarkedText(
      "\x01"
      "a\x02"
      "b",
      1, 1, 20, 1, 0x10, 0x11, 0x11, 0x13, 0x14, 0x15, 0);
  EXPECT_EQ(GetCell(1, 1).attr, 0x11);
  EXPECT_EQ(GetCell(2, 1).attr, 0x10);
}

TEST_F(MessageBoxTest, TypedTextPausesBeforeEachCharacter) {
  SetCurrentWindow(TWindowArea{1, 1, 80, 25});
  const uint64_t slept = Keys().slept();
  DrawMarkedText(
      "a\x01"
      "b c",
      1, 1, 20, 1, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 7);
  // Four drawn characters (the blank too), none for the colour byte.
  EXPECT_EQ(Keys().slept() - slept, 4u * 7u);
  EXPECT_EQ(ReadScreenText(1, 1, 4), "ab c");
  EXPECT_EQ(GetCell(2, 1).attr, 0x11);
}

TEST_F(MessageBoxTest, BoxedAndHighlightedLines) {
  EXPECT_EQ(FormatBoxedLine(""), "");
  EXPECT_EQ(FormatBoxedLine("ab"), std::string("\x04 ab \x04\x05\xDC ~ \xDF\xDF\xDF\xDF\x05~"));
  std::string longText(122, 'x');
  EXPECT_EQ(FormatBoxedLine(longText), longText + "~");
  EXPECT_EQ(FormatHighlightedLine("ab"), std::string("\x04 ab \x04~"));
  MessageGlobals.MessageLineBreak = '\x0B';
  EXPECT_EQ(FormatHighlightedLine("ab"), std::string("\x04 ab \x04\x0B"));
}

}  // namespace
}  // namespace orb::ui
namespace orb::ui {
namespace {
class MessageBoxScreenTest : public MessageBoxTest {
 protected:
  // Runs a box and keeps the screen as it stands at its first key.
  void Capture() {
    SetEntryKeyReader([this] {
      if (text.empty()) {
        text = SnapText(1, 1, 80, 25);
        for (int r = 1; r <= 25; ++r) attrs.push_back(SnapAttrs(1, r, 80));
      }
      return platform::ReadKeyWord();
    });
  }
  std::vector<std::string> text, attrs;
};

TEST_F(MessageBoxScreenTest, WarningPlacedAndColouredAsLaidOut) {
  Capture();
  Keys().Pause(10).Key(kKeyEnter);
  ShowWarning(
      "Soubor nelze otevřít.~\x01"
      "DATA\\FAKT\x01"
      " chybí"_kam);
  ASSERT_EQ(text.size(), 25u);
  // A 71 x 11 window centred on the screen, the exclamation at inner column
  // 3, the text from inner column 15 broken at "~", the button on inner row 8
  // with its shadow on the last inner row.
  EXPECT_EQ(std::vector<std::string>(text.begin() + 6, text.begin() + 17),
            (std::vector<std::string>{
                "░░░░┌─────────────────────────────────────────────────────────────────────┐░░░░░",
                "░░░░│                                                                     │░░░░░",
                "░░░░│  ┌───────┐▄  Soubor nelze otevřít.                                  │░░░░░",
                "░░░░│  │   ▄   │█  DATA\\FAKT chybí                                        │░░░░░",
                "░░░░│  │   █   │█                                                         │░░░░░",
                "░░░░│  │   █   │█                                                         │░░░░░",
                "░░░░│  │   ▀   │█                                                         │░░░░░",
                "░░░░│  │   ▀   │█                                                         │░░░░░",
                "░░░░│  └───────┘█  ► Beru na vědomí ◄▄                                    │░░░░░",
                "░░░░│   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                                    │░░░░░",
                "░░░░└─────────────────────────────────────────────────────────────────────┘░░░░░",
            }));
  const TDialogColors& mc = ColorSets().MessageColors;
  auto hex = [](uint8_t a) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", a);
    return std::string(b);
  };
  auto attrAt = [&](int col, int row) { return attrs[size_t(row - 1)].substr(size_t(col - 1) * 3, 2); };
  // The warning's picture in red: edge 4C, face 4E, the other edge 40, the
  // shadow black on the window's background.
  EXPECT_EQ(attrAt(8, 9), "4C");
  EXPECT_EQ(attrAt(16, 9), "40");
  EXPECT_EQ(attrAt(17, 9), hex(MakeAttr(AttrBackground(mc[0]), 0)));
  EXPECT_EQ(attrAt(11, 10), "4E");
  EXPECT_EQ(attrAt(9, 15), "40");
  EXPECT_EQ(attrAt(8, 16), hex(MakeAttr(AttrBackground(mc[0]), 0)));
  // Text in the initial message colour, the marked word in colour 1.
  EXPECT_EQ(attrAt(20, 9), hex(mc[22]));
  EXPECT_EQ(attrAt(20, 10), hex(mc[23]));
  EXPECT_EQ(attrAt(30, 10), hex(mc[22]));
  // The box's key hints on the hint row.
  EXPECT_NE(text[23].find("[<─ ─>]-Výběr Enter-Potvrzení výběru ESC-Zpět"), std::string::npos);
  // Everything is put back afterwards.
  EXPECT_EQ(SnapText(1, 7, 80, 7)[0], text[0]);
}

TEST_F(MessageBoxScreenTest, PicturesOfTheKinds) {
  struct TCase {
    TMessageKind kind;
    const char* faceRow1;
    const char* faceRow5;
    uint8_t edge;  // 0: MessageColors[28]
  };
  const TCase cases[] = {
      {mkQuestion, "│  ▄▄▄  │█", "│   ▄   │█", 0},
      {mkWarningQuestion, "│  ▄▄▄  │█", "│   ▄   │█", 0x4C},
      {mkReport, "│   ▄   │█", "│  ▀▀▀  │█", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.kind));
    text.clear();
    attrs.clear();
    Capture();
    Keys().Pause(10).Key(kKeyEsc);
    uint8_t answer = 0;
    ShowDialog(c.kind, "?", answer);
    EXPECT_EQ(answer, 2);
    EXPECT_NE(text[9].find(c.faceRow1), std::string::npos) << text[9];
    EXPECT_NE(text[13].find(c.faceRow5), std::string::npos) << text[13];
    const uint8_t edge = c.edge ? c.edge : ColorSets().MessageColors[28];
    char b[4];
    std::snprintf(b, sizeof b, "%02X", edge);
    EXPECT_EQ(attrs[8].substr(7 * 3, 2), b);
  }
}

TEST_F(MessageBoxScreenTest, AnswersFromKeys) {
  struct TCase {
    const char* name;
    TMessageKind kind;
    std::vector<uint16_t> keys;
    uint8_t answer;
  };
  const TCase cases[] = {
      {"yes/no Enter on Ano", mkQuestion, {kKeyEnter}, 0},
      {"yes/no Tab to Ne", mkQuestion, {kKeyTab, kKeyEnter}, 1},
      {"yes/no Esc", mkQuestion, {kKeyEsc}, 2},
      {"warning question starts on Ne", mkWarningQuestion, {kKeyEnter}, 1},
      {"warning question back to Ano", mkWarningQuestion, {kKeyShiftTab, kKeyEnter}, 0},
      {"list", mkListOrNew, {kKeyEnter}, 3},
      {"new record", mkListOrNew, {kKeyTab, kKeyEnter}, 4},
      {"Zpět", mkListOrNew, {kKeyTab, kKeyTab, kKeyEnter}, 2},
      {"import", mkNewOrImport, {kKeyTab, kKeyEnter}, 5},
      {"new or import Esc", mkNewOrImport, {kKeyEsc}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Keys().Pause(10);
    for (uint16_t k : c.keys) Keys().Key(k);
    uint8_t answer = c.kind == mkWarningQuestion ? 1 : 0;
    ShowDialog(c.kind, "Ot\xA0zka", answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(Keys().Pending(), 0u);
  }
  // The boolean questions: Esc is "no" for both.
  Keys().Pause(10).Key(kKeyEsc);
  EXPECT_FALSE(AskYesNo("?"));
  Keys().Pause(10).Key(kKeyEsc);
  EXPECT_FALSE(AskYesNoWarning("?"));
  Keys().Pause(10).Key(kKeyEnter);
  EXPECT_TRUE(AskYesNo("?"));
  Keys().Pause(10).Key(kKeyEnter);
  EXPECT_FALSE(AskYesNoWarning("?"));
  Keys().Pause(10).Key(kKeyEnter);
  EXPECT_EQ(AskListOrNew("?"), 3);
}

// The box shows its own key hints while it waits; closed, the hint row and
// the message row of the screen that asked are as they were.
TEST_F(MessageBoxScreenTest, TheHintRowsOfTheAskingScreenComeBack) {
  FastWrite(1, 24, "F2-Ulož ESC-Únik", 0x1F);
  FastWrite(1, 25, "Pole formuláře", 0x1E);
  const std::string hint = ReadScreenText(1, 24, 80), message = ReadScreenText(1, 25, 80);
  Keys().Pause(10).Key(kKeyEnter);
  EXPECT_TRUE(AskYesNo("?"));
  EXPECT_EQ(ReadScreenText(1, 24, 80), hint);
  EXPECT_EQ(ReadScreenText(1, 25, 80), message);
  EXPECT_EQ(GetCell(1, 24).attr, 0x1F);
}

TEST_F(MessageBoxScreenTest, InstalledHooksShowBoxesAndKeepScriptedAnswers) {
  InstallMessageHooks();
  // A scripted answer is taken without a box (no key is read).
  ScriptAnswers({false, true});
  EXPECT_FALSE(QuestionHook("Smazat?"));
  EXPECT_TRUE(WarningQuestionHook("Opravdu?"));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  // Without a script the box asks.
  Capture();
  Keys().Pause(10).Key(kKeyEnter);
  EXPECT_TRUE(QuestionHook("Pokra\x87ovat?"));
  EXPECT_NE(text[8].find("Pokračovat?"), std::string::npos);
  // The warning hook shows the box; the screen is put back after it.
  const std::vector<std::string> before = SnapText(1, 1, 80, 22);
  text.clear();
  Keys().Pause(10).Key(kKeyEnter);
  WarningHook("Chyba");
  EXPECT_NE(text[8].find("Chyba"), std::string::npos);
  EXPECT_EQ(SnapText(1, 1, 80, 22), before);
  EXPECT_EQ(BoxedLineHook("ab"), FormatBoxedLine("ab"));
}

TEST_F(MessageBoxScreenTest, TallerBoxTitleAndTheVariablesPutBack) {
  MessageGlobals.MessageBoxHeightStep = 7;  // counts as 3
  MessageGlobals.MessageLineBreak = '\x0B';
  MessageTitleHook.Set([] { return true; });
  OperatorNameHook.Set([] { return std::string("Nov\xA0k   "); });
  Capture();
  Keys().Pause(10).Key(kKeyEnter);
  ShowReport("a~b");
  // 17 rows: 10 + 2 x 3 inner rows and the frame.
  int top = 0, bottom = 0;
  for (int r = 0; r < 25; ++r) {
    if (text[size_t(r)].rfind("░░░░┌", 0) == 0) top = r + 1;
    if (text[size_t(r)].rfind("░░░░└", 0) == 0) bottom = r + 1;
  }
  ASSERT_EQ(bottom - top + 1, 17);
  EXPECT_NE(text[size_t(top - 1)].find("─  Novák (" + KamenickyToUtf8(std::string(UserLevelName(CurrentUserLevel()))) +
                                       ")  ─"),
            std::string::npos)
      << text[size_t(top - 1)];
  // The button on inner row 8 + 6.
  EXPECT_NE(text[size_t(top + 14 - 1)].find("Beru na vědomí"), std::string::npos);
  // "~" was not a break while the variable said 11.
  EXPECT_NE(text[size_t(top + 2 - 1)].find("a~b"), std::string::npos);
  EXPECT_EQ(MessageGlobals.MessageBoxHeightStep, 0);
  EXPECT_EQ(MessageGlobals.MessageLineBreak, '~');
}

// A text that needs more rows than the box has (wrapped lines, a line that
// fills the width, a folder wider than the box) makes the box taller: its
// last line stays above the button, the folder is shown whole.
TEST_F(MessageBoxScreenTest, BoxGrowsForItsWrappedTextAndKeepsTheButtonBelowIt) {
  const std::string folder = "/home/novak/.local/share/orbanex/jednotky/demo-firma-2026/FRM/";
  const std::string full(54, 'x');  // a line as wide as the text: it starts a row of its own
  std::vector<std::string> area;    // the text columns 20..73 of each row, as drawn
  SetEntryKeyReader([&] {
    if (area.empty())
      for (int r = 1; r <= 25; ++r) area.push_back(ReadScreenText(20, r, 54));
    return platform::ReadKeyWord();
  });
  Keys().Pause(10).Key(kKeyEnter);
  ShowWarning(FormatBoxedLine("Chybí formuláře pro komunikaci s bankou"_kam) + std::string("Adresář : "_kam) + folder +
              "~" + full + std::string("~~Komunikace s bankou nebude funkční."_kam));
  ASSERT_EQ(area.size(), 25u);
  int button = 0, last = 0, first = 0;
  for (int r = 0; r < 25; ++r) {
    const std::string l = KamenickyToUtf8(area[size_t(r)]);
    if (!first && l.find("Adresář") != std::string::npos) first = r + 1;
    if (!button && l.find("Beru na vědomí") != std::string::npos) button = r + 1;
    if (l.find("nebude funk") != std::string::npos) last = r + 1;
  }
  std::string all;
  for (const auto& l : area) all += KamenickyToUtf8(l) + "\n";
  ASSERT_GT(button, 0) << all;
  ASSERT_GT(last, 0) << all;
  EXPECT_LT(last, button) << all;
  // The folder, wrapped over the rows, lost no character.
  std::string joined;
  for (int r = first; r < button; ++r) joined += area[size_t(r - 1)];
  std::erase(joined, ' ');
  EXPECT_NE(joined.find(folder), std::string::npos) << joined;
}

TEST_F(MessageBoxScreenTest, AText255BytesOrLongerIsShownWhole) {
  std::string screen;
  SetEntryKeyReader([&] {
    if (screen.empty())
      for (int r = 1; r <= 25; ++r) screen += KamenickyToUtf8(ReadScreenText(1, r, 80)) + "\n";
    return platform::ReadKeyWord();
  });
  // Five rows of 54 characters and the last word: 280 bytes.
  std::string text;
  for (char c = 'a'; c <= 'e'; ++c) text += std::string(54, c) + "~";
  text += "KONEC";
  ASSERT_GE(text.size(), 255u);
  Keys().Pause(10).Key(kKeyEnter);
  ShowWarning(text);
  EXPECT_NE(screen.find(std::string(54, 'e')), std::string::npos) << screen;
  EXPECT_NE(screen.find("KONEC"), std::string::npos) << screen;
}

TEST_F(MessageBoxScreenTest, EntryFieldErrors) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  TEntryScreen s;
  InitEntryScreen(s);
  std::string value = "x";
  AddStringField(s, "Datum", 1, 1, "XXXXXXXXXX", 1, 10, 10, 0, {}, value);
  s.current = s.last;
  LastEntryCommand() = 12;
  ShowEntryFieldError(s, 10, "nic");
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(LastEntryCommand(), 0);
  ShowEntryFieldError(s, 3, "Chybn\xEC");
  ShowEntryFieldError(s, 11, "Jinak");
  ShowEntryFieldError(s, 5, "  Mimo rozsah  ");
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "Chybn\xEC");
  EXPECT_EQ(warnings[1], "Jinak");
  EXPECT_EQ(warnings[2],
            FormatBoxedLine("Datum") + "Mimo rozsah ~\x01" + std::string("Opravte hodnotu vstupního údaje."_kam));
  // Without a current field only the bell sounds.
  s.current = nullptr;
  const uint64_t bells = Keys().bells();
  ShowEntryFieldError(s, 6, "x");
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_EQ(Keys().bells(), bells + 1);
  DisposeEntryScreen(s);
}
}  // namespace
}  // namespace orb::ui
