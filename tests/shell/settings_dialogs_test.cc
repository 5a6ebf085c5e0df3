/*
 * Drives the settings menus without a screen: a hook answers in place of the menu, and the tests
 * read the installation record afterwards to see what was stored. The fixture's answer is the
 * index the menu returns, -1 standing for Esc, and the menus offered are collected for checks of
 * their start item and texts. SetUp turns halts into exceptions and resets record, hooks and
 * keyboard, so that a test starts from a known state.
 */
#include "shell/settings_dialogs.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/install_record.h"
#include "shell/services.h"
#include "shell/settings_commands.h"
#include "ui/keyboard.h"

namespace orb::shell {
namespace {

class SettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    ui::ResetKeyboard();
    // The lambda reads answer when it is called, so a test can change it between two dialogs.
    ChoiceMenuHook.Set([this](const TChoiceMenu& m) {
      menus.push_back(m);
      return answer;
    });
  }
  void TearDown() override {
    ChoiceMenuHook.Reset();
    SettingsDialogHook.Reset();
    ResetProgramHooks();
  }
  int answer = -1;
  std::vector<TChoiceMenu> menus;
};

TEST_F(SettingsDialogsTest, EachMenuStoresTheValueOfItsItemAndEscKeepsIt) {
  TInstallationRecord& r = InstallationRecord();
  struct {
    const char* name;
    bool (*dialog)();
    // Points into the live record, so the row presets and checks the very byte the dialog writes.
    uint8_t* field;
    int index;
    // What the item stores, which need not be its index: the repeat menu stores index - 3, so item
    // 4 gives 1 and item 0 gives -3, held as 253.
    uint8_t value;
  } cases[] = {
      {"repeat", KeyRepeatDialog, &r.KeyRepeatRate, 4, 1},
      {"repeat first", KeyRepeatDialog, &r.KeyRepeatRate, 0, uint8_t(-3)},
      {"delay", KeyDelayDialog, &r.KeyRepeatDelay, 0, uint8_t(-1)},
      {"level", UserLevelDialog, &r.UserLevel, 3, 3},
      {"header", HeaderCharsDialog, &r.InsTypRamecku, 4, 5},
      {"resolution", ResolutionDialog, &r.InsVideoMode, 11, 12},
      {"font", FontDialog, &r.InsFonty, 2, 2},
      {"number format", NumberFormatDialog, &r.InsTypMasky, 1, 1},
      {"code page", CodePageDialog, &r.CrtVystKod, 2, 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    *c.field = 77;
    answer = -1;
    EXPECT_FALSE(c.dialog());
    // No row expects 77, so a value stored despite Esc would show.
    EXPECT_EQ(*c.field, 77);
    answer = c.index;
    EXPECT_TRUE(c.dialog());
    EXPECT_EQ(*c.field, c.value);
  }
}

TEST_F(SettingsDialogsTest, StartingItemIsTheCurrentValueExceptForTheKeyboardMenus) {
  InstallationRecord().InsTypRamecku = 4;
  InstallationRecord().KeyRepeatRate = 2;
  HeaderCharsDialog();
  KeyRepeatDialog();
  ASSERT_EQ(menus.size(), 2u);
  // The header setting counts from 1: the stored 4 starts the menu on index 3.
  EXPECT_EQ(menus[0].start, 3);
  EXPECT_EQ(menus[1].start, 0);
  EXPECT_EQ(menus[0].items[4].text, "5.  " + std::string(10, '\xc4'));
}

TEST_F(SettingsDialogsTest, KeyRepeatIsSentToTheKeyboardAtOnce) {
  InstallationRecord().KeyRepeatDelay = 2;
  answer = 4;  // "5. 15.0 zn"
  ASSERT_TRUE(KeyRepeatDialog());
  EXPECT_TRUE(ui::LastTypematic().set);
}

TEST_F(SettingsDialogsTest, CodePageSwitchesTheSpecialCharacters) {
  answer = 1;
  CodePageDialog();
  EXPECT_EQ(InstallationRecord().InsUseSpecChar, 1);
  answer = 2;
  CodePageDialog();
  EXPECT_EQ(InstallationRecord().InsUseSpecChar, 0);
}

TEST_F(SettingsDialogsTest, InheritedWindowSizeOffersToEndTheProgram) {
  answer = 12;  // "Z. Zdědit rozměry"
  ScriptAnswers({false});
  // Refusing to end the program still stores the choice, index 12 as mode 13.
  EXPECT_TRUE(ResolutionDialog());
  EXPECT_EQ(InstallationRecord().InsVideoMode, 13);
  ScriptAnswers({true});
  // FAIL catches a dialog that returns although the question was answered with yes.
  try {
    ResolutionDialog();
    FAIL() << "no end";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 500);
  }
}

TEST_F(SettingsDialogsTest, UserLevelNameIsStoredEvenAfterEsc) {
  InstallationRecord().UserLevel = 1;
  answer = -1;
  EXPECT_FALSE(UserLevelDialog());
  EXPECT_EQ(KamenickyToUtf8(UserLevelText()), "pokročilý");
}

TEST_F(SettingsDialogsTest, SettingsCommandsReachTheDialogs) {
  RegisterSettingsDialogs();
  int saves = 0;
  THookScope<void()> save(SaveInstallationFilesHook, [&] { ++saves; });
  answer = 3;
  EXPECT_TRUE(SettingsCommand(706));
  EXPECT_EQ(InstallationRecord().InsTypMasky, 3);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(menus.back().items.size(), 4u);
}

}  // namespace
}  // namespace orb::shell
