// The number, button and custom field editors driven by scripted keys.
#include "ui/entry/field_editors.h"

#include <gtest/gtest.h>

#include "ui/entry/dialogs.h"
#include "ui/entry/entry_fixture.h"

namespace orb::ui {
namespace {

using namespace platform;
using testing::EntryTest;
using testing::SnapAttrs;

using FieldEditorsTest = EntryTest;

TEST_F(FieldEditorsTest, NumbersAreTypedCalculatorStyle) {
  struct Case {
    const char* picture;
    double initial;
    bool clearOnFirstKey;
    std::vector<uint16_t> keys;
    double want;
    const char* shown;
  } cases[] = {
      {"######", 0, true, {'1', '2', '.', '5'}, 12.5, "  12.5"},
      {"######", 0, true, {'1', '2', '.', '.', '5'}, 12.5, "  12.5"},  // the second point refused
      {"######", 0, true, {'0', '0', '1', '2'}, 12, "    12"},         // leading zeros ignored
      {"######", 0, true, {'-', '1', '2'}, -12, "   -12"},
      {"######", 0, true, {'1', '2', '3', '4', '5', '6', '-'}, 123456, "123456"},  // full: sign cleared
      {"######", 0, true, {kKeyIns, '5', '0'}, 5, "     5"},                       // overwrite: a 0 changes nothing
      {"######", 0, true, {'5', '0', kKeyBackspace}, 5, "     5"},
      {"######", 99, true, {'7'}, 7, "     7"},  // the first key clears
      {"######", 99, false, {'7'}, 997, "   997"},
      {"###.##", 0, true, {'1', '2', '5'}, 1.25, "  1.25"},  // from the right past the point
      {"###.##", 12, false, {'3'}, 120.03, "120.03"},
      {"######", 42, true, {'9', 0x1312}, 42, "    42"},  // Ctrl+R: the entry value again
  };
  for (const auto& c : cases) {
    TEntryScreen s;
    Init(s);
    SetDefaultNumeric(true);
    TReal48 r(c.initial);
    AddRealField(s, "Suma", 1, 1, c.picture, 1, 10, 0, 0, 0, 2, r);
    SetDefaultNumeric(false);
    TEntryField& f = *FieldByNumber(s, 0);
    f.options &= uint16_t(~efoAutoAdvance);
    if (!c.clearOnFirstKey) f.options &= uint16_t(~efoClearOnFirstKey);
    std::string other;
    AddStringField(s, "X", 2, 1, "", 2, 10, 3, 0, nullptr, other);
    for (uint16_t k : c.keys) Keys().Key(k);
    Keys().Key(KeyF(10));
    EXPECT_EQ(EditEntryScreen(s, 0, false), 37) << c.picture << " " << c.want;
    EXPECT_NEAR(r.ToDouble(), c.want, 1e-9) << c.picture << " " << c.want;
    EXPECT_EQ(Row(1, 10, 6), c.shown) << c.picture << " " << c.want;
    DisposeEntryScreen(s);
    EntryState().insertState = true;
  }
}

TEST_F(FieldEditorsTest, EscapeAndRefusedValuesGoBackToTheEntryValue) {
  TEntryScreen s;
  Init(s);
  SetDefaultNumeric(true);
  int32_t n = 50;
  AddLongIntField(s, "Počet"_kam, 1, 1, "#####", 1, 10, 0, 1, 100, n);
  SetDefaultNumeric(false);
  std::string other;
  AddStringField(s, "X", 2, 1, "", 2, 10, 3, 0, nullptr, other);
  Keys().Type("7").Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(n, 50);
  // 500 is out of range: refused, the typed number discarded, 50 stays.
  Keys().Type("500").Key(kKeyEnter).Key(kKeyBackspace).Type("1").Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, 5);
  EXPECT_EQ(errors[0].message, "Hodnota mimo rozsah."_kam);
  EXPECT_EQ(n, 51);
  DisposeEntryScreen(s);
}

class ButtonTest : public EntryTest {
 protected:
  void Build(TEntryScreen& s) {
    Init(s);
    SetButtonColor(s, 0x2F);
    SetButtonShadowColor(s, 0x20);
    SetEditColor(s, 0x4E);
    SetPromptColor(s, 0x27);
    FillRect(1, 1, 80, 25, ' ', 0x27);
    AddStringField(s, "Text", 1, 1, "", 1, 10, 5, 0, nullptr, text);
    AddButtonField(s, "OK", 3, 3, 1, true);
    AddButtonField(s, "Zpět"_kam, 3, 12, 1, true);
    AddButtonField(s, "Dál"_kam, 5, 3, 1, false);
  }
  std::string text;
};

TEST_F(ButtonTest, ShadowButtonsAreDrawnRaisedAndPointedWhenCurrent) {
  TEntryScreen s;
  Build(s);
  DrawEntryScreen(s);
  EXPECT_EQ(Row(3, 3, 18), "> OK <▄  > Zpět <▄");
  EXPECT_EQ(Row(4, 3, 18), " ▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀");
  EXPECT_EQ(Row(5, 3, 7), "> Dál <");
  EXPECT_EQ(SnapAttrs(3, 3, 9), "2F 2F 2F 2F 2F 2F 20");
  EXPECT_EQ(SnapAttrs(3, 4, 9), "27 20 20 20 20 20 20");
  DisposeEntryScreen(s);
}

TEST_F(ButtonTest, HotKeysEnterAndAnimation) {
  // The hot key of another button chooses it: 35 and it is current.
  {
    TEntryScreen s;
    Build(s);
    Keys().Type("z");
    EXPECT_EQ(EditEntryScreen(s, 1, false), 35);
    EXPECT_EQ(s.current->number, 2);
  }
  // Enter on a shadow button presses it (150 ms down, 150 ms up).
  {
    TEntryScreen s;
    Build(s);
    uint64_t slept = Keys().slept();
    Keys().Key(kKeyEnter);
    EXPECT_EQ(EditEntryScreen(s, 1, false), 35);
    EXPECT_EQ(s.current->number, 1);
    EXPECT_GE(Keys().slept() - slept, 300u);
  }
  // Enter on a flat button moves on (25); space chooses it.
  {
    TEntryScreen s;
    Build(s);
    SetWrapMode(s, 1);
    std::vector<int> visited;
    s.preEdit = [&](TEntryScreen& sc) { visited.push_back(sc.current->number); };
    Keys().Key(kKeyEnter).Key(kKeyEsc);
    EXPECT_EQ(EditEntryScreen(s, 3, false), 64);
    EXPECT_EQ(visited, (std::vector<int>{3, 0}));
    Keys().Key(kKeySpace);
    EXPECT_EQ(EditEntryScreen(s, 3, false), 35);
  }
  // A letter that no button has ends with 1 and the button stays current.
  {
    TEntryScreen s;
    Build(s);
    std::vector<int> visited;
    s.preEdit = [&](TEntryScreen& sc) { visited.push_back(sc.current->number); };
    Keys().Type("q").Key(kKeyEsc);
    EXPECT_EQ(EditEntryScreen(s, 1, false), 64);
    EXPECT_EQ(visited, (std::vector<int>{1, 1}));
  }
}

// One field of each editor's kind at row 1, column 10, with its values.
enum { kText, kNumber, kCustom, kButton };
struct TEditorFields {
  std::string text;
  int32_t number = 5;
  uint8_t choice = 0;
};
void AddFieldOfKind(TEntryScreen& s, int kind, TEditorFields& v) {
  if (kind == kText) {
    AddStringField(s, "Text", 1, 1, "", 1, 10, 5, 0, nullptr, v.text);
  } else if (kind == kNumber) {
    SetDefaultNumeric(true);
    AddLongIntField(s, "Počet"_kam, 1, 1, "#####", 1, 10, 0, 0, 0, v.number);
    SetDefaultNumeric(false);
  } else if (kind == kCustom) {
    AddCustomField(
        s, "Volba", 1, 1, "XXX", 1, 10, 0, 1, [](void*, int, int, std::string& t) { t = "Ano"; }, &v.choice);
  } else {
    AddButtonField(s, "OK", 1, 10, 0, false);
  }
}

// While a dialog runs the text and custom editors put the cursor one column
// right of their input position; the number editor keeps it on its last
// input position.
TEST_F(FieldEditorsTest, OnlyTheTextAndCustomEditorsMoveTheCursorInADialog) {
  for (const int kind : {kText, kNumber, kCustom}) {
    int column[2] = {-1, -1};
    for (const uint8_t dialog : {uint8_t(0), uint8_t(1)}) {
      TEntryScreen s;
      Init(s);
      TEditorFields values;
      AddFieldOfKind(s, kind, values);
      std::string other;
      AddStringField(s, "X", 2, 1, "", 2, 10, 3, 0, nullptr, other);
      DialogActive() = dialog;
      Keys().Call([&column, dialog] { column[dialog] = WhereXAbs(); }).Key(KeyF(10));
      EXPECT_EQ(EditEntryScreen(s, 0, false), 37) << kind;
      DialogActive() = 0;
      DisposeEntryScreen(s);
    }
    EXPECT_EQ(column[1] - column[0], kind == kNumber ? 0 : 1) << kind;
  }
}

// A key reader with nothing more to give (the key word 0 every time: no input
// device) leaves the screen as Esc from every kind of field.
TEST_F(FieldEditorsTest, TheKeyWordZeroLeavesTheScreenFromEveryEditor) {
  for (const int kind : {kText, kNumber, kCustom, kButton}) {
    TEntryScreen s;
    Init(s);
    TEditorFields values;
    AddFieldOfKind(s, kind, values);
    int reads = 0;
    SetEntryKeyReader([&]() -> uint16_t {
      if (++reads <= 50) return 0;
      ADD_FAILURE() << "the editor goes on reading a dead input";
      return kKeyEsc;
    });
    EXPECT_EQ(EditEntryScreen(s, 0, false), 64) << kind;
    SetEntryKeyReader(nullptr);
    EXPECT_EQ(reads, 1) << kind;
    DisposeEntryScreen(s);
  }
}

TEST_F(FieldEditorsTest, CustomFieldCyclesItsChoices) {
  static const char* kNames[] = {"Nic", "Den", "Rok"};
  uint8_t choice = 0;
  int postEdits = 0;
  TEntryScreen s;
  Init(s);
  AddCustomField(
      s, "Období"_kam, 1, 1, "XXX", 1, 10, 0, 1,
      [](void* var, int, int step, std::string& text) {
        uint8_t& v = *static_cast<uint8_t*>(var);
        v = uint8_t((v + 3 + step) % 3);
        text = kNames[v];
      },
      &choice);
  std::string other;
  AddStringField(s, "X", 2, 1, "", 2, 10, 3, 0, nullptr, other);
  s.postEdit = [&](TEntryScreen&) { ++postEdits; };
  // "+" and space: next; the screen shows each choice.
  Keys().Key('+');
  Keys().Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(Row(1, 10, 3), "Den");
  Keys().Key(kKeySpace).Key('-').Key('-').Key(KeyF(10));
  EXPECT_EQ(EditEntryScreen(s, 0, false), 37);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(Row(1, 10, 3), "Nic");
  // Esc restores the value at entry and calls the post-edit procedure.
  postEdits = 0;
  Keys().Key('+').Key('+').Key(kKeyEsc);
  EXPECT_EQ(EditEntryScreen(s, 0, false), 64);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(postEdits, 4);  // two steps, the restore, and the loop after the field
  EXPECT_EQ(Row(1, 10, 3), "Nic");
  DisposeEntryScreen(s);
}

}  // namespace
}  // namespace orb::ui
