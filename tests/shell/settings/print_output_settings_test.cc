/*
 * Tests the print output settings in three ways: single commands called by number, the built menu
 * tree walked item by item, and the whole dialog run from scripted keys on a headless screen. The
 * commands change the shared installation record and global settings, which the fixture resets
 * before each test. Hooks answer in place of the edit dialogs and count saves instead of writing
 * files, so a test can tell a changed value from a saved one.
 */
#include "shell/settings/print_output_settings.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/install_vars.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "records/shell/shell_util.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_dialogs.h"
#include "shell/settings/print_helper.h"
#include "shell/settings/settings_render.h"
#include "shell/users/users.h"
#include "platform/keys.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "common/number_text.h"
#include "ui/kit/kit_snapshot.h"

#include <functional>

namespace orb::shell {
namespace {

class PrintOutputSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    ResetGlobalSettings();
    ResetUsers();
    ProgramLogNameHook.Set([this] { return logFolder / "PROGRAM.LOG"; });  // not in the current folder
    // The optional lets the scope begin in SetUp and end at a chosen point, first in TearDown,
    // while the counter it refers to still exists.
    save.emplace(SaveInstallationFilesHook, [this] { ++saves; });
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    save.reset();
    EditSettingHook.Reset();
    EditProgramNameDialogHook.Reset();
    ChoiceMenuHook.Reset();
    WriteGlobalRegisterValueHook.Reset();
    ResetPrintHelper();
    ProgramLogNameHook.Reset();
    ResetProgramHooks();
  }
  // Runs the dialog on a headless screen with the keys; look(n) sees the
  // screen before key n is read. The number of keys read.
  size_t RunWithKeys(const std::vector<uint16_t>& keys, const std::function<void(size_t)>& look) {
    // The screen lives only as long as this call, so a test has to take its snapshots inside look.
    ui::testing::THeadlessScreen screen;
    ui::ResetKeyTables();
    ui::BindMenuKeys();
    size_t next = 0;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      look(next);
      // A menu that asks for more keys than the script holds would never end, so the run is broken
      // off with a halt. By then look has been called once more, with n equal to the number of
      // keys.
      if (next >= keys.size()) throw ProgramHalt{platform::kKeyScriptRanOut};
      return keys[next++];
    });
    OutputSettingsDialog();
    ui::SetMenuKeyReader(nullptr);
    ui::ResetKeyTables();
    return next;
  }

  test::TTempFolder logFolder;
  int saves = 0;
  std::optional<THookScope<void()>> save;
  std::vector<std::string> warnings;
};

TEST_F(PrintOutputSettingsTest, SlotOnThePrintProgramSwapsItsItemsAndItsName) {
  // 856 and 861 belong to a slot that prints directly, 864 to a slot that goes through the print
  // program. Command 863 switches slot 2 between the two, so one group is enabled while the other
  // is not.
  EXPECT_TRUE(OutputSettingsItemEnabled(856));
  EXPECT_TRUE(OutputSettingsItemEnabled(861));
  EXPECT_FALSE(OutputSettingsItemEnabled(864));
  ASSERT_TRUE(OutputSettingsCommand(863));  // slot 2 "5. Výstup na WINDOWS tiskárnu"
  EXPECT_EQ(InstallationRecord().PrintOutput1390[1], 1);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(OutputSettingsItemEnabled(856));
  EXPECT_FALSE(OutputSettingsItemEnabled(861));
  EXPECT_TRUE(OutputSettingsItemEnabled(864));
  EXPECT_TRUE(OutputSettingsItemEnabled(845));  // slot 1 untouched
  std::vector<TChoiceMenu> shown;
  // Answering -1 leaves the dialog without a choice, which is enough here because only the item
  // texts matter.
  ChoiceMenuHook.Set([&](const TChoiceMenu& m) { return shown.push_back(m), -1; });
  uint8_t slot = 1;
  EXPECT_FALSE(OutputDeviceDialog(18, 8, 24, slot));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].items[1].text, "2. WIN");
  EXPECT_EQ(shown[0].items[0].text, "1. LPT1");
  EXPECT_EQ(shown[0].items[3].text, "4. SOUBOR");
  // A disabled item: the refusal, nothing changed, nothing saved.
  saves = 0;
  const uint8_t kept = InstallationRecord().PrinterSlots[1].LptVystKod;
  // True says that the command belongs to this menu, not that it changed something. Numbers
  // outside the menu give false, as 842 and 887 do in the next test.
  EXPECT_TRUE(OutputSettingsCommand(858));
  EXPECT_EQ(InstallationRecord().PrinterSlots[1].LptVystKod, kept);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PrintOutputSettingsTest, CodeItemsSetTheOutputCodeOfTheirSlot) {
  // Each slot's commands lie 11 above those of the slot before, so the command is 846 + 11 * slot
  // + code. For slot 2 and code 2 that is 846 + 22 + 2 = 870.
  struct {
    uint16_t command;
    int slot;
    uint8_t code;
  } cases[] = {{846, 0, 0}, {849, 0, 3}, {858, 1, 1}, {870, 2, 2}, {879, 3, 0}, {882, 3, 3}};
  for (auto& c : cases) {
    // 9 is none of the expected codes, so a code 0 also has to be really written to pass.
    InstallationRecord().PrinterSlots[c.slot].LptVystKod = 9;
    ASSERT_TRUE(OutputSettingsCommand(c.command));
    EXPECT_EQ(InstallationRecord().PrinterSlots[c.slot].LptVystKod, c.code) << c.command;
  }
  EXPECT_FALSE(OutputSettingsCommand(842));
  EXPECT_FALSE(OutputSettingsCommand(887));
}

TEST_F(PrintOutputSettingsTest, ReactionTimeEditorKeepsToTheValidationRange) {
  TSettingEdit seen;
  // The editor is refused with false after its request is copied, so only the offered range is
  // looked at and no value is entered.
  EditSettingHook.Set([&](const TSettingEdit& e) { return seen = e, false; });
  OutputSettingsCommand(872);  // slot 3 "3. Reakce na chybu [s]"
  double lo = 0, hi = 0;
  ASSERT_TRUE(InstallVariableBounds(seen.offset, lo, hi));
  // A slot takes 11 bytes and the reaction time is its byte 10. The third slot starts at 2 * 11 =
  // 22, which puts the field 32 bytes behind the start of PrinterSlots.
  EXPECT_EQ(seen.offset, offsetof(TInstallationRecord, PrinterSlots) + 2 * 11 + 10);
  // The editor and the validation of the record must agree on the range, otherwise a value
  // accepted here could be refused later.
  EXPECT_EQ(seen.min, lo);
  EXPECT_EQ(seen.max, hi);
}

TEST_F(PrintOutputSettingsTest, ClearingTheProgramNameSwitchesTheProgramOff) {
  LoginValues().IsAdministrator = true;
  InstallationRecord().OutPrgOn = 1;
  GlobalSettings().ExtPrgSestav = "viewer";
  // The "?" tells an empty name that was written from no write at all.
  std::string written = "?";
  WriteGlobalRegisterValueHook.Set([&](std::string_view, std::string_view key, std::string_view v) {
    if (key == "ExtPrgSestav") written = v;
  });
  EditProgramNameDialogHook.Set([](std::string& text, std::string_view, std::string_view) {
    text.clear();
    return true;
  });
  ASSERT_TRUE(OutputSettingsCommand(885));
  EXPECT_EQ(written, "");
  EXPECT_EQ(InstallationRecord().OutPrgOn, 0);
  EXPECT_FALSE(OutputSettingsItemEnabled(885));
  // 886 switches the program on again, and with it the item for its name, although the name is
  // still empty.
  OutputSettingsCommand(886);
  EXPECT_TRUE(OutputSettingsItemEnabled(885));
}

TEST_F(PrintOutputSettingsTest, ProgramNameIsForTheAdministratorOnly) {
  InstallationRecord().OutPrgOn = 1;
  GlobalSettings().ExtPrgSestav = "viewer";
  bool asked = false;
  EditProgramNameDialogHook.Set([&](std::string&, std::string_view, std::string_view) { return asked = true; });
  // The user is not logged in as administrator and the password is refused, so the name dialog
  // must not even open.
  AdminPasswordDialogHook.Set([](std::string&) { return false; });
  OutputSettingsCommand(885);
  EXPECT_FALSE(asked);
  EXPECT_EQ(GlobalSettings().ExtPrgSestav, "viewer");
  EXPECT_EQ(InstallationRecord().OutPrgOn, 1);
  AdminPasswordDialogHook.Reset();
}

TEST_F(PrintOutputSettingsTest, OutputChoiceSavesOnlyWhenASlotWasTaken) {
  int answer = -1;
  ChoiceMenuHook.Set([&](const TChoiceMenu&) { return answer; });
  InstallationRecord().VystupSestavy = 1;
  EXPECT_FALSE(ChoosePrintOutput());
  EXPECT_EQ(saves, 0);
  // The menu answers from 0 and the record counts outputs from 1, so 3 is stored as 4.
  answer = 3;
  EXPECT_TRUE(ChoosePrintOutput());
  EXPECT_EQ(InstallationRecord().VystupSestavy, 4);
  EXPECT_EQ(saves, 1);
}

// Each value is written behind its item's text, inside the box, with the
// dotted leader between; never over the text (as "1. Defin[PN_EPSON]").
TEST_F(PrintOutputSettingsTest, ValuesStandBehindTheItemTextsInsideTheirBoxes) {
  TInstallationRecord& r = InstallationRecord();
  // The fields are filled with long values, because a short one would fit even where the layout
  // leaves too little room.
  for (TPrinterSlot& slot : r.PrinterSlots) slot.LptDefSoubor = "PN_EPSON";
  for (auto& name : r.SetupPrnName) name = std::string(24, 'P');
  r.InsOutFName = "SESTAVA1.TXT";
  r.PrintOutput1390[1] = 1;                                     // slot 2 through the print program
  PrintHelper().WindowsPrinterNames[1] = std::string(50, 'W');  // cut to 40 in its brackets
  GlobalSettings().ExtPrgSestav = "/usr/local/bin/posli_sestavu";
  r.OutPrgOn = 1;
  ui::testing::THeadlessScreen screen;
  ui::TMenu m;
  BuildOutputSettingsMenu(m);
  int items = 0;
  // The walk calls itself for submenus, which a lambda held in std::function can do through its
  // own name.
  std::function<void(const ui::TSubMenu&)> walk = [&](const ui::TSubMenu& s) {
    EXPECT_LE(s.left + s.width + 1, 80) << s.title;
    for (const ui::TMenuItem& it : s.items) {
      ++items;
      const std::string label = common::TrimText(it.text);
      const std::string value = SettingValueSuffix(it.command, it.text);
      const std::string shown = m.itemValue(it.command, it.text);
      // An item's text fills the width of its box. One with a submenu is a column shorter, which
      // leaves room for the "»" at the right edge.
      EXPECT_EQ(int(it.text.size()), it.sub ? s.width - 1 : s.width) << it.command;
      EXPECT_EQ(shown.substr(0, label.size()), label) << it.command << ": " << KamenickyToUtf8(shown);
      if (!value.empty()) {
        // Strictly greater, so at least one character stands between the label and the value.
        EXPECT_GT(shown.size(), label.size() + value.size()) << it.command << ": " << KamenickyToUtf8(shown);
        EXPECT_EQ(shown.substr(shown.size() - value.size()), value) << it.command;
      }
      if (it.sub) walk(*it.sub);
    }
  };
  walk(m.root);
  // The sum is 44. Without this count the checks inside the walk would also pass on a menu that
  // had lost items.
  EXPECT_EQ(items, 4 + 3 * 10 + 10);
}

// On the screen: the slot's items with the dotted leader up to the value.
TEST_F(PrintOutputSettingsTest, DefinitionFileShowsBehindItsItemOnTheScreen) {
  InstallationRecord().PrinterSlots[0].LptDefSoubor = "PN_EPSON";
  InstallationRecord().PrinterSlots[0].LptVystKod = 1;
  std::vector<std::string> top, slot;
  // Look number 0 sees the top menu. Enter then opens slot 1, so look number 1 sees its items, and
  // the two Esc keys close both boxes.
  RunWithKeys({platform::kKeyEnter, platform::kKeyEsc, platform::kKeyEsc}, [&](size_t n) {
    if (n == 0) top = ui::testing::SnapText(20, 6, 79, 6);
    if (n == 1) slot = ui::testing::SnapText(1, 8, 80, 8);
  });
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(slot.size(), 1u);
  EXPECT_NE(top[0].find("│1. LPT1·· (PN_EPSON, Kamenický)»│"), std::string::npos) << top[0];
  EXPECT_NE(slot[0].find("│1. Definiční soubor··············[PN_EPSON]│"), std::string::npos) << slot[0];
}

// A code chosen closes the "Kód" submenu: the menu comes back on "2. Výstupní
// kód" of the slot, with the new code behind it.
TEST_F(PrintOutputSettingsTest, ACodeChosenClosesItsSubmenu) {
  // Enter opens slot 1, Down and Enter open the codes, Down and Enter take code 1. Key 5 is the
  // first one read after the choice, so the snapshot is taken there.
  const std::vector<uint16_t> keys = {platform::kKeyEnter, platform::kKeyDown, platform::kKeyEnter, platform::kKeyDown,
                                      platform::kKeyEnter, platform::kKeyEsc,  platform::kKeyEsc};
  std::vector<std::string> after;
  const size_t read = RunWithKeys(keys, [&](size_t n) {
    if (n == 5) after = ui::testing::SnapText(1, 1, 80, 25);
  });
  EXPECT_EQ(InstallationRecord().PrinterSlots[0].LptVystKod, 1);
  // Two Esc keys are enough only if the submenu has closed by itself. Were it still open, a third
  // would be needed and the script would run out.
  EXPECT_EQ(read, keys.size());
  std::string text;
  for (const std::string& l : after) text += l + "\n";
  // "Kód" followed by a frame line is the title of the submenu's box. The item text has a small
  // "kód" and cannot match.
  EXPECT_EQ(text.find("Kód─"), std::string::npos) << text;
  EXPECT_NE(text.find("2. Výstupní kód··············· (Kamenický)»"), std::string::npos) << text;
}

}  // namespace
}  // namespace orb::shell
