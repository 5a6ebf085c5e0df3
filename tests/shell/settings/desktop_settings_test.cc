/*
 * Drives the desktop settings dialog without a screen: hooks take the place of the dialog and its
 * menus, answer from scripted queues and record how they were called. A test fills the queues,
 * runs RunDesktopSettings to the end, then compares the recorded calls and the installation
 * record, themes and dialog state that the run changed. That state is shared by the whole process,
 * so the fixture resets it before each test.
 */
#include "shell/settings/desktop_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"
#include "records/shell/services.h"
#include "records/shell/folders.h"
#include "records/shell/shell_util.h"
#include "common/paths.h"
#include "ui/kit/programs.h"
#include "ui/kit/text_modes.h"
#include "platform/console.h"
#include "platform/console_headless.h"

namespace orb::shell {
namespace {

// A queue that has run empty answers -1 (Esc) in a menu and dbBack in the dialog, so a script that
// is too short ends the run instead of looping.
class DesktopSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    ResetDesktopThemes();
    ResetDesktopDialog();
    // Starting on theme 2 lets a test see the number move to 1.
    InstallationRecord().ColourThemeNumber = 2;
    ChoiceMenuHook.Set([this](const TChoiceMenu& m) {
      menus.push_back(m.title);
      if (choices.empty()) return -1;
      int c = choices.front();
      choices.erase(choices.begin());
      return c;
    });
    DesktopScreenHook.Set([this](int start, bool press) {
      opens.push_back({start, press});
      if (buttons.empty()) return int(dbBack);
      int b = buttons.front();
      buttons.erase(buttons.begin());
      return b;
    });
  }
  void TearDown() override {
    ResetDesktopDialog();
    ChoiceMenuHook.Reset();
    ResetProgramHooks();
  }
  std::vector<int> choices, buttons;
  std::vector<std::string> menus;
  std::vector<std::pair<int, bool>> opens;
};

TEST_F(DesktopSettingsTest, SchemeChoiceReopensOnItsButtonAndPressesItAgain) {
  // The first dbMenu opens the menu, where 3 is taken. The second open presses dbMenu again, and
  // its menu finds no choice left and gets -1. The third open takes dbBack.
  buttons = {dbMenu, dbMenu, dbBack};
  choices = {3};  // then Esc in the menu opened again
  RunDesktopSettings();
  EXPECT_EQ(EditedTheme().Paleta_HlMenu, 3);
  // First open, the reopen on "Menu" pressing it, the dialog left open after Esc.
  EXPECT_EQ(opens, (std::vector<std::pair<int, bool>>{{0, false}, {dbMenu, true}, {dbMenu, false}}));
  EXPECT_EQ(menus, (std::vector<std::string>{"Menu", "Menu"}));
  EXPECT_EQ(DesktopDialogState().reopen, 0);
}

TEST_F(DesktopSettingsTest, DefaultsSelectThemeOneAndRestoreAllThemes) {
  DesktopThemes().themes[4].Paleta_Sestav = 7;
  DesktopThemes().themes[1].NazevMotivu = "Muj";
  buttons = {dbDefaults, dbBack};
  RunDesktopSettings();
  EXPECT_EQ(InstallationRecord().ColourThemeNumber, 1);
  // The copy has to be taken before the reset, as it holds what the button left behind. Comparing
  // whole objects covers the themes the test did not touch as well.
  TDesktopThemes fresh = DesktopThemes();
  ResetDesktopThemes();
  EXPECT_EQ(std::memcmp(&fresh, &DesktopThemes(), sizeof fresh), 0);
  // "Výchozí" reopens without pressing.
  EXPECT_EQ(opens[1], (std::pair<int, bool>{dbDefaults, false}));
}

TEST_F(DesktopSettingsTest, LoadPicksAThemeFileOfTheWorkingFolderAndKeepsItsName) {
  test::TTempFolder unit;
  common::ProgramDirectoryOptionHook.Set([&] { return unit.path(); });
  test::WriteFile(unit / "F_DMOJE.INI", "[MOTIV_2]\r\nPlochaBarva=$1F\r\n");
  std::string mask;
  ui::PickFileHook.Set([&](std::string_view m, std::string& name) {
    mask = std::string(m);
    name = unit / "F_DMOJE.INI";  // the picker answers with the folder
    return true;
  });
  buttons = {dbLoad, dbBack};
  RunDesktopSettings();
  EXPECT_EQ(mask, GetWorkingFolder() + "F_D*.INI");
  // Only the bare name is kept in the record, although the picker answered with a full path.
  EXPECT_EQ(InstallationRecord().DesktopFileName.str(), "F_DMOJE.INI");
  // Sections count from 1 and the array from 0, so MOTIV_2 fills themes[1]. $1F is hexadecimal: 1
  // * 16 + 15 = 31.
  EXPECT_EQ(DesktopThemes().themes[1].PlochaBarva, 31);
  // Both hooks hold references to locals of this test, so they must not outlive it.
  ui::PickFileHook.Reset();
  common::ProgramDirectoryOptionHook.Reset();
}

TEST_F(DesktopSettingsTest, SaveNameTurnsBlanksIntoUnderscores) {
  EXPECT_EQ(DesktopSaveName("MY DESK"), "MY_DESK.INI");
  EXPECT_EQ(DesktopSaveName("A B.INI"), "A_B.INI");
  // Blanks at the end are cut before the inner ones are replaced, otherwise this would give
  // FIRMA___.INI.
  EXPECT_EQ(DesktopSaveName("FIRMA   "), "FIRMA.INI");
}

TEST_F(DesktopSettingsTest, QuickSetUpWithOnlySoundsOffChangesNothingElse) {
  QuickWindowsDialogHook.Set([](std::array<bool, kQuickWindowsChoices>& q) {
    for (bool b : q) EXPECT_TRUE(b);  // all ticked when it opens
    q.fill(false);
    q[6] = true;
    return true;
  });
  std::vector<uint8_t> before(kInstallationRecordSize);
  std::memcpy(before.data(), &InstallationRecord(), kInstallationRecordSize);
  buttons = {dbWindows, dbBack};
  RunDesktopSettings();
  const uint8_t* now = reinterpret_cast<const uint8_t*>(&InstallationRecord());
  const size_t sound = offsetof(TInstallationRecord, ZakazSignalizace);
  // The single byte allowed to differ is the one at the offset of ZakazSignalizace, which becomes
  // 1. ASSERT stops at the first wrong byte, and its index is printed.
  for (size_t i = 0; i < kInstallationRecordSize; ++i) ASSERT_EQ(now[i], i == sound ? 1 : before[i]) << i;
}

TEST_F(DesktopSettingsTest, QuickSetUpInheritingTheWindowTakesItsSizeAtOnce) {
  platform::THeadlessConsole console{80, 25};
  platform::InitConsole(&console, 80, 25);
  ui::ResetTextModes();
  // The record and the screen both start in mode 1, so finding 13 in both shows that the choice
  // was stored and also applied.
  InstallationRecord().InsVideoMode = 1;
  ui::SetTextMode(1);
  QuickWindowsDialogHook.Set([](std::array<bool, kQuickWindowsChoices>& q) {
    q.fill(false);
    q[3] = true;
    return true;
  });
  buttons = {dbWindows, dbBack};
  RunDesktopSettings();
  EXPECT_EQ(InstallationRecord().InsVideoMode, 13);
  EXPECT_EQ(ui::CurrentTextMode(), 13);
  ui::ResetTextModes();
  // The console is a local object handed over by pointer, so it is taken back while it still
  // exists.
  platform::ResetConsole();
}

TEST_F(DesktopSettingsTest, MenusOfTheDialog) {
  EXPECT_EQ(DesktopFillMenu().items[2].text, "3. [" + std::string(10, '\xb1') + "] ");
  TChoiceMenu border = NoteBorderMenu();
  ASSERT_EQ(border.items.size(), 7u);
  EXPECT_EQ(border.items[0].value, 1);
  TChoiceMenu themes = ThemeMenu();
  ASSERT_EQ(themes.items.size(), 9u);
  // The gaps set the first and the last item apart from the seven between them: 1 + 7 + 1 = 9.
  EXPECT_TRUE(themes.items[0].gapAfter);
  EXPECT_TRUE(themes.items[7].gapAfter);
  EXPECT_FALSE(themes.items[3].gapAfter);
}

}  // namespace
}  // namespace orb::shell
