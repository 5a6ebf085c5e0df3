/*
 * Tests the commands that set up print output: the output code and error reaction of four printer
 * slots, the flag that sends a slot to the print program, and the external program's name. A
 * command number selects both the slot and the setting, and the enabled items follow from the
 * values already stored. Those values live in the shared InstallationRecord and GlobalSettings,
 * while dialogs, saving and register writes pass through hooks that the tests replace. A command's
 * return value tells whether the number is handled here, not whether anything changed.
 */
#include "shell/print_output_settings.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/program_hooks.h"
#include "shell/global_settings.h"
#include "shell/install_record.h"
#include "shell/install_vars.h"
#include "shell/services.h"
#include "shell/settings_commands.h"
#include "shell/settings_dialogs.h"
#include "shell/users.h"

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
    // Installed after the resets, and ended first in TearDown, because its lambda counts in a
    // member of the fixture.
    save.emplace(SaveInstallationFilesHook, [this] { ++saves; });
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    save.reset();
    EditSettingHook.Reset();
    EditProgramNameDialogHook.Reset();
    ChoiceMenuHook.Reset();
    WriteGlobalRegisterValueHook.Reset();
    ResetProgramHooks();
  }
  int saves = 0;
  // An optional lets the scope begin in SetUp and end in TearDown instead of with the fixture
  // object.
  std::optional<THookScope<void()>> save;
  std::vector<std::string> warnings;
};

// The flag of a slot decides which of its items can be used: with it set, 856 and 861 go off and
// 864 comes on. Slot 1, checked through 845, must not be affected.
TEST_F(PrintOutputSettingsTest, SlotOnThePrintProgramSwapsItsItemsAndItsName) {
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
  // Keeps a copy of the menu and returns -1, nothing chosen, so the dialog must return false.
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
  // True although the item is disabled: the command was recognised and answered with a warning.
  EXPECT_TRUE(OutputSettingsCommand(858));
  EXPECT_EQ(InstallationRecord().PrinterSlots[1].LptVystKod, kept);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(warnings.size(), 1u);
}

// The output code items of neighbouring slots lie 11 commands apart, so the code is command - 846
// - 11 * slot. For 870 in slot index 2 that is 870 - 846 - 22 = 2.
TEST_F(PrintOutputSettingsTest, CodeItemsSetTheOutputCodeOfTheirSlot) {
  struct {
    uint16_t command;
    int slot;
    uint8_t code;
  } cases[] = {{846, 0, 0}, {849, 0, 3}, {858, 1, 1}, {870, 2, 2}, {879, 3, 0}, {882, 3, 3}};
  for (auto& c : cases) {
    // 9 is none of the expected codes, so a case that expects 0 cannot pass without a write.
    InstallationRecord().PrinterSlots[c.slot].LptVystKod = 9;
    ASSERT_TRUE(OutputSettingsCommand(c.command));
    EXPECT_EQ(InstallationRecord().PrinterSlots[c.slot].LptVystKod, c.code) << c.command;
  }
  // These two numbers are not handled here, hence false.
  EXPECT_FALSE(OutputSettingsCommand(842));
  EXPECT_FALSE(OutputSettingsCommand(887));
}

TEST_F(PrintOutputSettingsTest, ReactionTimeEditorKeepsToTheValidationRange) {
  TSettingEdit seen;
  // Keeps the edit request and returns false, as if the user had left the editor without a change.
  EditSettingHook.Set([&](const TSettingEdit& e) { return seen = e, false; });
  OutputSettingsCommand(872);  // slot 3 "3. Reakce na chybu [s]"
  double lo = 0, hi = 0;
  ASSERT_TRUE(InstallVariableBounds(seen.offset, lo, hi));
  // Slot index 2 with 11 bytes per slot, then byte 10 within the slot: 32 bytes past the start of
  // PrinterSlots. A change of the record's layout moves this.
  EXPECT_EQ(seen.offset, offsetof(TInstallationRecord, PrinterSlots) + 2 * 11 + 10);
  // The editor's limits must be those of the validation table, or it could take a value that the
  // validation refuses.
  EXPECT_EQ(seen.min, lo);
  EXPECT_EQ(seen.max, hi);
}

TEST_F(PrintOutputSettingsTest, ClearingTheProgramNameSwitchesTheProgramOff) {
  // Opens the name item without the password question that the next test covers.
  LoginValues().IsAdministrator = true;
  InstallationRecord().OutPrgOn = 1;
  GlobalSettings().ExtPrgSestav = "viewer";
  // Starts as a question mark to tell a written empty name from no write at all.
  std::string written = "?";
  WriteGlobalRegisterValueHook.Set(
      [&](std::string_view, std::string_view key, std::string_view v) { if (key == "ExtPrgSestav") written = v; });
  EditProgramNameDialogHook.Set([](std::string& text, std::string_view, std::string_view) {
    text.clear();
    return true;
  });
  ASSERT_TRUE(OutputSettingsCommand(885));
  EXPECT_EQ(written, "");
  EXPECT_EQ(InstallationRecord().OutPrgOn, 0);
  EXPECT_FALSE(OutputSettingsItemEnabled(885));
  // The name item depends on OutPrgOn: it is disabled once the name is cleared, and this command
  // makes it usable again.
  OutputSettingsCommand(886);
  EXPECT_TRUE(OutputSettingsItemEnabled(885));
}

TEST_F(PrintOutputSettingsTest, ProgramNameIsForTheAdministratorOnly) {
  InstallationRecord().OutPrgOn = 1;
  GlobalSettings().ExtPrgSestav = "viewer";
  bool asked = false;
  // Would confirm if it were opened, so both the flag and the unchanged name show that the
  // password check comes first.
  EditProgramNameDialogHook.Set([&](std::string&, std::string_view, std::string_view) { return asked = true; });
  AdminPasswordDialogHook.Set([](std::string&) { return false; });
  OutputSettingsCommand(885);
  EXPECT_FALSE(asked);
  EXPECT_EQ(GlobalSettings().ExtPrgSestav, "viewer");
  EXPECT_EQ(InstallationRecord().OutPrgOn, 1);
  // TearDown does not name this hook, so the test clears it itself.
  AdminPasswordDialogHook.Reset();
}

TEST_F(PrintOutputSettingsTest, OutputChoiceSavesOnlyWhenASlotWasTaken) {
  int answer = -1;
  // Reads answer by reference, so the same hook first cancels with -1 and later chooses a slot.
  ChoiceMenuHook.Set([&](const TChoiceMenu&) { return answer; });
  InstallationRecord().VystupSestavy = 1;
  EXPECT_FALSE(ChoosePrintOutput());
  EXPECT_EQ(saves, 0);
  // The menu counts from 0 and VystupSestavy from 1, so answer 3 is stored as 4.
  answer = 3;
  EXPECT_TRUE(ChoosePrintOutput());
  EXPECT_EQ(InstallationRecord().VystupSestavy, 4);
  EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace orb::shell
