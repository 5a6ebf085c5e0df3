#include "ui/entry/entry_loop.h"

#include <gtest/gtest.h>

#include "ui/entry/entry_fixture.h"
#include "common/dates.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace platform;
using testing::EntryTest;

// A form of three text fields on three rows and a fourth right of the
// second: a(1,10) b(2,10) c(3,10) d(2,30).
class EntryLoopTest : public EntryTest {
 protected:
  void Build(TEntryScreen& s) {
    Init(s);
    AddStringField(s, "A", 1, 1, "", 1, 10, 5, 0, nullptr, a);
    AddStringField(s, "B", 2, 1, "", 2, 10, 5, 0, nullptr, b);
    AddStringField(s, "C", 3, 1, "", 3, 10, 5, 0, nullptr, c);
    AddStringField(s, "D", 2, 25, "", 2, 30, 5, 0, nullptr, d);
  }
  // Records the field number each edit starts on.
  void TrackFields(TEntryScreen& s) {
    s.preEdit = [this](TEntryScreen& sc) { visited.push_back(sc.current->number); };
  }
  std::string a, b, c, d;
  std::vector<int> visited;
};

TEST_F(EntryLoopTest, TabAndEnterWalkTheAddingOrderAndF10Leaves) {
  TEntryScreen s;
  Build(s);
  TrackFields(s);
  Keys().Type("x").Key(kKeyEnter).Type("y").Key(kKeyTab).Type("z").Key(kKeyTab).Type("w").Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(LastEntryCommand(), 37);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
  // Stored with the blanks trimmed (option 0x0008, a picture without literals).
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "y");
  EXPECT_EQ(c, "z");
  EXPECT_EQ(d, "w");
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, ExplicitOrderUpDownAndShiftTab) {
  TEntryScreen s;
  Build(s);
  TrackFields(s);
  SetFieldOrder(s, 0, 3, -1);  // Enter on a goes to d
  SetFieldOrder(s, 3, 2, 0);
  // a -Enter-> d -Shift+Tab-> a -Down-> b -Enter-> c -Up-> b(col under cursor)
  Keys().Key(kKeyEnter).Key(kKeyShiftTab).Key(kKeyDown).Key(kKeyEnter).Key(kKeyUp).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(visited, (std::vector<int>{0, 3, 0, 1, 2, 1}));
  DisposeEntryScreen(s);

  // An explicit next that names a protected field is ignored.
  visited.clear();
  TEntryScreen t;
  Build(t);
  TrackFields(t);
  SetFieldOrder(t, 0, 2, -1);
  SetFieldProtection(t, 2, true);
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(t, 0, false), 64);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 3}));
  DisposeEntryScreen(t);
}

TEST_F(EntryLoopTest, WrapModesAtTheEnds) {
  for (uint8_t mode : {0, 1, 2}) {
    visited.clear();
    TEntryScreen s;
    Build(s);
    TrackFields(s);
    SetWrapMode(s, mode);
    // Start on the last field (d) and press Enter, then Esc.
    Keys().Key(kKeyEnter);
    if (mode != 2) Keys().Key(kKeyEsc);
    TEntryCommand r = EditEntryScreen(s, 3, false);
    if (mode == 0) {  // refused: the cursor stays
      EXPECT_EQ(r, 64);
      EXPECT_EQ(visited, (std::vector<int>{3}));
    } else if (mode == 1) {  // wraps to the first field
      EXPECT_EQ(r, 64);
      EXPECT_EQ(visited, (std::vector<int>{3, 0}));
    } else {  // leaves past the last field
      EXPECT_EQ(r, 29);
    }
    DisposeEntryScreen(s);
  }
  TEntryScreen s;
  Build(s);
  SetWrapMode(s, 2);
  Keys().Key(kKeyUp);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 30);
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, OneFieldScreenLeavesByEnterAndUp) {
  for (auto [key, want] : {std::pair<uint16_t, int>{kKeyEnter, 29}, {kKeyUp, 30}, {kKeyDown, 29}}) {
    TEntryScreen s;
    Init(s);
    AddStringField(s, "A", 1, 1, "", 1, 10, 5, 0, nullptr, a);
    Keys().Key(key);
    EXPECT_EQ(EditEntryScreen(s, 0, false), want) << std::hex << key;
    DisposeEntryScreen(s);
  }
}

TEST_F(EntryLoopTest, LeaveCommandsOfFunctionKeys) {
  struct Case {
    uint16_t key;
    uint8_t command;
  } cases[] = {
      {KeyF(10), 37},      {KeyF(2), 38},     {KeyF(3), 39},      {KeyF(4), 40},     {KeyF(5), 41},
      {KeyF(6), 42},       {KeyF(7), 43},     {KeyF(8), 44},      {KeyF(9), 45},     {KeyF(12), 47},
      {KeyF(11), 52},      {KeyCtrlF(2), 48}, {KeyCtrlF(3), 54},  {KeyCtrlF(4), 50}, {KeyCtrlF(5), 51},
      {KeyCtrlF(6), 53},   {KeyCtrlF(7), 49}, {KeyCtrlF(10), 55}, {kKeyCtrlUp, 57},  {kKeyCtrlDown, 58},
      {kKeyCtrlEnter, 38},
  };
  for (const auto& c : cases) {
    TEntryScreen s;
    Build(s);
    Keys().Key(c.key);
    EXPECT_EQ(EditEntryScreen(s, 1, false), c.command) << std::hex << c.key;
    DisposeEntryScreen(s);
  }
  // Shift held with Up and Down gives 59 and 60.
  TEntryScreen s;
  Build(s);
  Keys().Key(kKeyUp, kFlagShift);
  EXPECT_EQ(EditEntryScreen(s, 1, false), 59);
  Keys().Key(kKeyDown, kFlagShift);
  EXPECT_EQ(EditEntryScreen(s, 1, false), 60);
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, RequiredFields) {
  // F10 (37) on an empty required field leaves without a message.
  {
    TEntryScreen s;
    Build(s);
    FieldByNumber(s, 1)->options |= efoRequired;
    Keys().Key(KeyF(10));
    EXPECT_EQ(EditEntryScreen(s, 1, false), 37);
    EXPECT_TRUE(errors.empty());
    DisposeEntryScreen(s);
  }
  // Ctrl+K Ctrl+D with an empty required field elsewhere moves there.
  {
    TEntryScreen s;
    Build(s);
    TrackFields(s);
    FieldByNumber(s, 2)->options |= efoRequired;
    Keys().Key(0x250B).Key(0x2004);          // Ctrl+K Ctrl+D
    Keys().Type("q").Key(0x250B).Type("d");  // Ctrl+K D works the same
    EXPECT_EQ(EditEntryScreen(s, 0, false), 63);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 6);
    EXPECT_EQ(errors[0].message, "Vyplnění tohoto údaje je povinné."_kam);
    EXPECT_EQ(visited, (std::vector<int>{0, 2}));
    EXPECT_EQ(c, "q");
    DisposeEntryScreen(s);
  }
  // Enter on the empty required field itself is refused in place.
  {
    errors.clear();
    visited.clear();
    TEntryScreen s;
    Build(s);
    TrackFields(s);
    FieldByNumber(s, 0)->options |= efoRequired;
    Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter).Key(kKeyEsc);
    EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(visited, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(a, "1");
    DisposeEntryScreen(s);
  }
}

TEST_F(EntryLoopTest, EscapeKeepsTheVariableAndTheRestoreKey) {
  a = "old";
  TEntryScreen s;
  Build(s);
  Keys().Type("new").Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(a, "old");
  EXPECT_EQ(Row(1, 10, 5), "old  ");  // the variable's value shows again
  // Ctrl+R restores the text the field had when entered.
  Keys().Type("xy").Key(0x1312).Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(a, "old");
  DisposeEntryScreen(s);
}

// Esc throws away what was typed into the field it leaves, but the screen
// says that a change was typed there, for the form's question; keys that
// end with the field as it was typed no change.
TEST_F(EntryLoopTest, EscFromAFieldWithATypedChangeSaysSo) {
  struct Case {
    const char* name;
    bool number;
    std::vector<uint16_t> keys;
    bool typed;
  };
  const Case cases[] = {
      {"untouched text", false, {kKeyEsc}, false},
      {"typed text", false, {'n', kKeyEsc}, true},
      {"typed and restored", false, {'n', 0x1312, kKeyEsc}, false},
      {"typed, stored, then Esc on the next field", false, {'n', kKeyEnter, kKeyEsc}, false},
      {"untouched number", true, {kKeyEsc}, false},
      {"typed number", true, {'7', kKeyEsc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a = "old";
    TReal48 r = TReal48::FromDouble(5);
    TEntryScreen s;
    Init(s);
    if (c.number) AddRealField(s, "N", 1, 1, "###.##", 1, 10, 0, 0, 999, 2, r);
    else AddStringField(s, "A", 1, 1, "", 1, 10, 5, 0, nullptr, a);
    AddStringField(s, "B", 2, 1, "", 2, 10, 5, 0, nullptr, b);
    for (uint16_t k : c.keys) Keys().Key(k);
    EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
    EXPECT_EQ(s.leftWithTypedChange != 0, c.typed);
    EXPECT_EQ(a, c.keys.size() == 3 && c.keys[1] == kKeyEnter ? "n" : "old");
    EXPECT_EQ(r.ToDouble(), 5);
    // The next run starts without it.
    Keys().Key(kKeyEsc);
    EditEntryScreen(s, 0, false);
    EXPECT_EQ(s.leftWithTypedChange, 0);
    DisposeEntryScreen(s);
  }
}

TEST_F(EntryLoopTest, AllProtectedReturns64AndDrawsNothing) {
  TEntryScreen s;
  Build(s);
  for (int i = 0; i < 4; ++i) SetFieldProtection(s, i, true);
  FillRect(1, 1, 80, 25, '.', 0x07);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(ReadScreenText(1, 1, 20), std::string(20, '.'));
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, PreEditMovingTheFieldAndPresetCommands) {
  TEntryScreen s;
  Build(s);
  bool moved = false;
  s.preEdit = [&](TEntryScreen& sc) {
    visited.push_back(sc.current->number);
    if (sc.current->number == 0 && !moved) {
      moved = true;
      sc.current = FieldByNumber(sc, 2);  // before any key is read
    } else if (sc.current->number == 3) {
      LastEntryCommand() = 25;  // skip d without a key
    }
  };
  SetWrapMode(s, 2);
  Keys().Type("k").Key(kKeyTab);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 29);
  EXPECT_EQ(visited, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(c, "k");
  DisposeEntryScreen(s);
}

// A post-edit procedure steers the screen through the current command: 0
// keeps a leaving key in the field, Enter has the screen carry on as after
// Enter (a window the key opened over the form); Esc stays Esc.
TEST_F(EntryLoopTest, PostEditCommandKeepsTheFieldOrGoesOnAsAfterEnter) {
  TEntryScreen s;
  Build(s);
  TrackFields(s);
  bool pickRefused = false;
  s.postEdit = [&pickRefused](TEntryScreen& sc) {
    const uint8_t cmd = LastEntryCommand();
    if (sc.current->number == 0 && cmd == 41) LastEntryCommand() = 25;  // F5 opened a window
    if (sc.current->number == 1 && cmd == 42) LastEntryCommand() = 0;   // F6 refused
    if (sc.current->number == 1 && cmd == 64) LastEntryCommand() = 25;
    // A pick the field's leaving opened, left without a choice: the move
    // is cleared and the cursor stays (once; then Enter goes on).
    if (sc.current->number == 2 && cmd == 25 && !pickRefused) {
      pickRefused = true;
      LastEntryCommand() = 0;
    }
  };
  Keys().Key(KeyF(5)).Key(KeyF(6)).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 1}));
  visited.clear();
  Keys().Key(KeyF(5)).Key(KeyF(6)).Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, ActionFieldAndYesNoToggle) {
  TEntryScreen s;
  Init(s);
  bool yes = false;
  SetDefaultAutoAdvance(false);
  AddYesNoField(s, "Tisk", 1, 1, "", 1, 10, 0, yes);
  AddActionField(s, "Spustit", 2, 1, "", 2, 10, 7, 0);
  // Enter on an action field leaves with 35.
  Keys().Key(kKeyEnter).Key(kKeyEnter);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 35);
  EXPECT_EQ(s.current->number, 1);
  // Yes/no: typing overwrites, Backspace does nothing, the value flips by a
  // mouse click on the current field.
  Keys().Type("a").Key(kKeyBackspace).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_FALSE(yes);
  Keys().Type("a").Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_TRUE(yes);
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, MouseClicksChooseFields) {
  Keys().SetMouse(true);
  InitializeMouse();
  EnableEntryMouse();
  TEntryScreen s;
  Init(s);
  bool yes = false;
  AddYesNoField(s, "Tisk", 1, 1, "", 1, 10, 0, yes);
  AddStringField(s, "B", 2, 1, "", 2, 10, 5, 0, nullptr, b);
  AddActionField(s, "Spustit", 3, 1, "", 3, 10, 7, 0);
  // A click on the current yes/no field flips it; a click on the action field returns 35.
  Keys().Mouse(1, 10, 1).Mouse(0, 10, 1).Mouse(1, 12, 3).Mouse(0, 12, 3);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 35);
  EXPECT_TRUE(yes);
  EXPECT_EQ(s.current->number, 2);
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, SingleFieldInput) {
  std::string text = "abc";
  bool cancelled = false;
  Keys().Type("x").Key(kKeyEsc);
  EditSingleField("Hledat: ", 5, 3, 10, "", 0, cancelled, text);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(Row(5, 3, 8), "Hledat: ");
  // Down and function keys do nothing in it; Enter ends it.
  Keys().Key(kKeyEnd).Key(kKeyDown).Key(KeyF(10)).Type("d").Key(kKeyEnter);
  EditSingleField("Hledat: ", 5, 3, 10, "", 0, cancelled, text);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(text, "abcd");
  // The command sets are back as they were.
  EXPECT_TRUE(EntryCommandSets().normal.test(37));
}

TEST_F(EntryLoopTest, ADateFieldRefusesAnImpossibleDateAndKeepsItsVariable) {
  TEntryScreen s;
  Init(s);
  int32_t day = DMYToDate(15, 1, 2026);
  AddDateField(s, "Datum", 1, 1, "", 1, 10, 0, 0, 0, day);  // no bounds at all
  AddStringField(s, "B", 2, 1, "", 2, 10, 5, 0, nullptr, b);
  EXPECT_EQ(Row(1, 10, 8), "        ");  // not drawn before the edit starts
  // Typing the last position leaves the field forwards (option 0x0020).
  Keys().Type("310226").Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, 4);
  EXPECT_EQ(errors[0].message, "Chybné datum."_kam);
  EXPECT_EQ(day, DMYToDate(15, 1, 2026));  // never "no date"
  EXPECT_EQ(Row(1, 10, 8), "15.01.26");
  // A real date is taken.
  errors.clear();
  Keys().Type("280226").Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(day, DMYToDate(28, 2, 2026));
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, AFormTallerThanItsWindowScrollsTheView) {
  TEntryScreen s;
  Init(s);
  SetEntryWindow(s, 1, 1, 40, 6, 1, 0x07, 0x07);  // four inner rows
  std::string v[8];
  for (int i = 0; i < 8; ++i) {
    v[i] = std::string(1, char('a' + i));
    AddStringField(s, std::string(1, char('A' + i)), i + 1, 1, "", i + 1, 5, 3, 0, nullptr, v[i]);
  }
  std::vector<std::string> topRows;
  s.preEdit = [&](TEntryScreen& sc) { topRows.push_back(Row(2, 2, 1) + std::to_string(sc.viewRow)); };
  Keys().Key(kKeyCtrlPgDn).Key(kKeyCtrlPgUp).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(s.virtualState, 1);
  // The first row shows "A" at view row 0, "E" once the last field is current.
  EXPECT_EQ(topRows, (std::vector<std::string>{"A0", "E4", "A0"}));
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, PagingMovesByWindowHeights) {
  TEntryScreen s;
  Init(s);
  SetEntryWindow(s, 1, 1, 40, 6, 1, 0x07, 0x07);  // four inner rows
  std::string v[8];
  for (int i = 0; i < 8; ++i) AddStringField(s, "P", i + 1, 1, "", i + 1, 5, 3, 0, nullptr, v[i]);
  std::vector<int> visited;
  s.preEdit = [&](TEntryScreen& sc) { visited.push_back(sc.current->number); };
  Keys().Key(kKeyPgDn).Key(kKeyPgDn).Key(kKeyPgUp).Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  // Down a page to row 5, on the last page to the last field, up to the first page.
  EXPECT_EQ(visited, (std::vector<int>{0, 4, 7, 0}));
  DisposeEntryScreen(s);
}

TEST_F(EntryLoopTest, LeavingBackwardsPutsTheCursorAtTheEnd) {
  a = "abc";
  TEntryScreen s;
  Init(s);
  AddStringField(s, "A", 1, 1, "XXXX", 1, 10, 0, 0, nullptr, a);
  AddStringField(s, "B", 2, 1, "XXXX", 2, 10, 0, 0, nullptr, b);
  FieldByNumber(s, 0)->options &= uint16_t(~efoClearOnFirstKey);
  // Left at the first position of B leaves backwards (option 0x0040); A's
  // cursor starts on its last visible position.
  Keys().Key(kKeyLeft).Type("z").Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 1, false), 37);
  EXPECT_EQ(a, "abcz");
  DisposeEntryScreen(s);
}

}  // namespace
}  // namespace orb::ui
