#include "ui/entry/dialogs.h"

#include <gtest/gtest.h>

#include "ui/entry/entry_fixture.h"

namespace orb::ui {
namespace {

using namespace platform;
using testing::EntryTest;
using testing::SnapAttrs;
using testing::SnapText;

class DialogsTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    InitColorSchemes();
    FillRect(1, 1, 80, 25, 0xB0, 0x17);
  }
};

struct TPrintConditions {
  bool summary = false;
  bool monthly = true;
};

TEST_F(DialogsTest, DialogWithCheckBoxRadioButtonsAndButtonBarSnapshot) {
  TPrintConditions data;
  TButtonBar bar;
  ButtonsOkBack(bar);
  std::vector<std::string> text;
  std::vector<std::string> attrs;
  auto setup = [&](TEntryScreen& s, void* d, int& column, int& row) {
    auto* p = static_cast<TPrintConditions*>(d);
    AddCheckBoxField(s, "Souhrn", column, row, p->summary);
    AddRadioTrue(s, "Měsíčně"_kam, column, row, p->monthly);
    AddRadioFalse(s, "Ročně"_kam, column, row, p->monthly);
  };
  // The screen as it stands when the dialog waits for its first key.
  SetEntryKeyReader([&] {
    if (text.empty()) {
      text = SnapText(19, 7, 62, 17);
      for (int r = 8; r <= 16; ++r) attrs.push_back(SnapAttrs(20, r, 60));
    }
    return platform::ReadKeyWord();
  });
  // Space ticks the box; Down to the "false" radio, space; Tab to the buttons; Enter on OK.
  Keys().Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab);  // from OK back to the check box
  Keys().Key(kKeySpace).Key(kKeyDown).Key(kKeyDown).Key(kKeySpace).Key(kKeyTab).Key(kKeyEnter);
  EXPECT_TRUE(RunDialog(&data, setup, bar, 40, 8, "Tisk"));
  EXPECT_TRUE(data.summary);
  EXPECT_FALSE(data.monthly);
  const TDialogColors& c = ColorSets().DialogColors;
  // The window as laid out: a raised frame with the title and one blank on
  // each side of it, the boxes at column 3 of the usable area, their
  // prompts 4 columns right, the buttons a row below the content with their
  // shadows, the first button current (pointed).
  EXPECT_EQ(text, (std::vector<std::string>{
                      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                      "░┌──────────────── Tisk ─────────────────┐░░",
                      "░│  [ ] Souhrn                           │░░",
                      "░│  (■) Měsíčně                          │░░",
                      "░│  ( ) Ročně                            │░░",
                      "░│                                       │░░",
                      "░│  ► OK ◄▄ > Zpět <▄                    │░░",
                      "░│   ▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀                    │░░",
                      "░│                                       │░░",
                      "░└───────────────────────────────────────┘░░",
                      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                  }));
  auto hex = [](uint8_t a) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", a);
    return std::string(b);
  };
  // Frame: light top and left edge, title in the raised title colour.
  EXPECT_EQ(attrs[0].substr(0, 2), hex(c[18]));
  EXPECT_EQ(attrs[0].substr(3 * 18, 2), hex(c[3]));
  EXPECT_EQ(attrs[8].substr(3 * 40, 2), hex(c[19]));  // bottom right in the shadow edge
  // The whole check-box row: light left edge, window colour, the box in the
  // field colour, its prompt in the prompt colour, the shadow right edge.
  {
    std::string want = hex(c[18]);
    auto add = [&](uint8_t a, int n) {
      for (int i = 0; i < n; ++i) want += " " + hex(a);
    };
    add(c[0], 2);
    add(c[5], 3);
    add(c[0], 1);
    add(c[10], 6);
    add(c[0], 27);
    add(c[19], 1);
    EXPECT_EQ(attrs[1], want);
  }
  // The check box in the field colour, its prompt in the prompt colour.
  EXPECT_EQ(attrs[1].substr(3 * 3, 8), hex(c[5]) + " " + hex(c[5]) + " " + hex(c[5]));
  EXPECT_EQ(attrs[1].substr(3 * 7, 2), hex(c[10]));
  // The current button in the editing colour, the other in the button colour, shadows in their colour.
  EXPECT_EQ(attrs[5].substr(3 * 3, 2), hex(c[4]));
  EXPECT_EQ(attrs[5].substr(3 * 11, 2), hex(c[20]));
  EXPECT_EQ(attrs[6].substr(3 * 4, 2), hex(c[21]));
  // Everything the dialog changed is back.
  EXPECT_EQ(GetCell(30, 12), (TCell{0xB0, 0x17}));
  EXPECT_EQ(DialogActive(), 0);
  EXPECT_EQ(WindowCount(), 0);
  SetEntryKeyReader(nullptr);
}

TEST_F(DialogsTest, ButtonsDecideTheResult) {
  TButtonBar bar;
  ButtonsOkBack(bar);
  // No fields: the dialog starts on the first button.
  Keys().Key(kKeyEnter);
  EXPECT_TRUE(RunDialog(nullptr, nullptr, bar, 30, 6, ""));
  Keys().Key(kKeyTab).Key(kKeyEnter);  // Zpět
  EXPECT_FALSE(RunDialog(nullptr, nullptr, bar, 30, 6, ""));
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(RunDialog(nullptr, nullptr, bar, 30, 6, ""));
  // DialogStartField = 1 starts on the second button.
  DialogState().DialogStartField = 1;
  Keys().Key(kKeyEnter);
  EXPECT_FALSE(RunDialog(nullptr, nullptr, bar, 30, 6, ""));
  DialogState().DialogStartField = -1;
  // A hot key chooses its button.
  Keys().Type("z");
  EXPECT_FALSE(RunDialog(nullptr, nullptr, bar, 30, 6, ""));
}

TEST_F(DialogsTest, CtrlEnterAcceptsFromADataFieldAndConditionsGoBack) {
  std::string name;
  auto setup = [&](TEntryScreen& s, void*, int& column, int& row) {
    AddStringField(s, "Název"_kam, row, column, "", row, column + 7, 10, 0, nullptr, name);
    ++row;
  };
  TButtonBar bar;
  ButtonsPrintConditionsBack(bar);
  DialogState().DialogStartField = 0;
  Keys().Type("abc").Key(kKeyCtrlEnter);
  EXPECT_TRUE(RunDialog(nullptr, setup, bar, 40, 6, "Tisk"));
  EXPECT_EQ(name, "abc");
  // "Podmínky" puts the cursor back on the first field; the dialog stays open.
  DialogState().DialogStartField = -1;
  std::vector<int> visited;
  auto setup2 = [&](TEntryScreen& s, void* d, int& column, int& row) {
    setup(s, d, column, row);
    s.preEdit = [&](TEntryScreen& sc) { visited.push_back(sc.current->number); };
  };
  // A pressed button discards the keys typed ahead; the pause lets the rest through.
  Keys().Key(kKeyTab).Key(kKeyEnter).Pause(1).Type("x").Key(kKeyEsc);
  EXPECT_FALSE(RunDialog(nullptr, setup2, bar, 40, 6, "Tisk"));
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0}));
}

TEST_F(DialogsTest, ButtonHookSeesOtherCommands) {
  TButtonBar bar;
  ButtonsPrintMoreConditions(bar, true);
  EXPECT_EQ(bar.entries[1].text.str(), "Export");
  EXPECT_EQ(bar.entries[1].command, 12);
  EXPECT_EQ(bar.entries[5].command, 0);
  std::vector<int> seen;
  auto setup = [&](TEntryScreen&, void*, int&, int&) {
    DialogState().DialogButtonHook = [&](TEntryScreen&, uint8_t cmd, int&) {
      seen.push_back(cmd);
      if (cmd == 4) LastEntryCommand() = 63;  // "Pomoc" ends this dialog as accepted
    };
  };
  bool hookBefore = false;
  DialogState().DialogButtonHook = [&](TEntryScreen&, uint8_t, int&) { hookBefore = true; };
  Keys().Key(kKeyTab).Key(kKeyEnter).Pause(1).Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  EXPECT_TRUE(RunDialog(nullptr, setup, bar, 60, 6, "Tisk"));
  EXPECT_EQ(seen, (std::vector<int>{12, 4}));
  // The caller's hook is back.
  int n = 0;
  TEntryScreen dummy;
  DialogState().DialogButtonHook(dummy, 1, n);
  EXPECT_TRUE(hookBefore);
}

TEST_F(DialogsTest, BarsAndMarks) {
  TButtonBar bar;
  int count = 0;
  ClearButtonBar(bar, count);
  AddButton(bar, count, std::string(40, 'x'), 9);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bar.entries[0].text.size(), 30u);
  EXPECT_EQ(CheckBoxText(false), "[ ]");
  EXPECT_EQ(CheckBoxText(true), "[X]");
  DialogState().GraphicMarks = true;
  EXPECT_EQ(CheckBoxText(true), "[√]"_kam);
  EXPECT_EQ(CheckBoxText(false), "[ ]");
  EXPECT_EQ(RadioButtonText(true), "(■)"_kam);
  EXPECT_EQ(RadioButtonText(false), "( )");
  ButtonsYesNo(bar);
  EXPECT_EQ(bar.entries[0].text.str(), "Ano");
  EXPECT_EQ(bar.entries[0].command, 6);
  EXPECT_EQ(bar.entries[1].command, 7);
  EXPECT_EQ(bar.entries[2].command, 0);
}

TEST_F(DialogsTest, HelpersForDialogsBuiltByHand) {
  TEntryScreen s;
  Init(s);
  std::string a, b;
  AddStringField(s, "A", 1, 1, "", 1, 5, 3, 0, nullptr, a);
  AddStringField(s, "B", 2, 1, "", 2, 5, 3, 0, nullptr, b);
  int col = 3, row = 4;
  AddDialogButton(s, "OK", 1, col, row);
  AddDialogButton(s, "Zpět"_kam, 3, col, row);
  EXPECT_EQ(col, 3 + 2 + 6 + 4 + 6);
  EXPECT_EQ(FieldByNumber(s, 3)->tag, 3);
  FocusButtonByCommand(s, 3);
  EXPECT_EQ(s.current->number, 3);
  LastEntryCommand() = 35;
  EXPECT_FALSE(DialogAccepted(s));  // a button whose tag is not 1
  FocusButtonByCommand(s, 1);
  EXPECT_EQ(LastEntryCommand(), 0);
  LastEntryCommand() = 35;
  EXPECT_TRUE(DialogAccepted(s));
  for (uint8_t cmd : {63, 38, 48}) {
    LastEntryCommand() = cmd;
    EXPECT_TRUE(DialogAccepted(s)) << int(cmd);
  }
  LastEntryCommand() = 64;
  EXPECT_FALSE(DialogAccepted(s));
  HideFieldRange(s, 0, 1, true);
  EXPECT_TRUE(FieldByNumber(s, 0)->options & efoProtected);
  EXPECT_TRUE(FieldByNumber(s, 2)->flags & effFirstReachable);  // navigation recomputed
  ProtectFieldRange(s, 2, 1, true);                             // last < first: nothing
  EXPECT_FALSE(FieldByNumber(s, 2)->options & efoProtected);
  DisposeEntryScreen(s);
}

}  // namespace
}  // namespace orb::ui
