// The settings dialogs on a headless screen: the desktop dialog and its
// small dialogs, the report program's name, the colour of the blanked
// screen; and what the lower units read of the settings after the start-up
// stored it.
#include "shell/settings/settings_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/document_services.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/settings/desktop_settings.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_dialogs.h"
#include "shell/settings/settings_fixture.h"
#include "shell/settings/settings_render.h"
#include "ui/entry/entry_fixture.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/text_modes.h"
#include "ui/tools/help_viewer.h"

namespace orb::shell {
namespace {

using namespace platform;

class SettingsScreensTest : public test::TSettingsTest {
 protected:
  void SetUp() override {
    TSettingsTest::SetUp();
    ui::ResetWindows();
    ui::ResetColorSets();
    common::ResetCodePageSettings();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    ui::ResetMouse();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    ui::InitColorSchemes();
    ui::SetTextAttr(0x07);
    ui::ResetKeyboard();
    ui::ResetHelpState();
    ui::ResetTextModes();
    ResetDesktopThemes();
    ResetDesktopDialog();
    InstallationRecord().ColourThemeNumber = 2;
  }
  void TearDown() override {
    ResetDesktopDialog();
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetDialogState();
    common::ResetSmallDialogSources();
    recfile::ResetSelectionHooks();
    progress::Interrupted() = false;
    common::ResetReportHooks();
    common::LoggedInUserHook.Reset();
    TSettingsTest::TearDown();
  }
  THeadlessConsole& Keys() { return screen.console; }
  std::string Screen() {
    std::string all;
    for (const std::string& l : ui::testing::SnapText(1, 1, 80, 25)) all += l + "\n";
    return all;
  }

  ui::testing::THeadlessScreen screen;
};

TEST_F(SettingsScreensTest, DesktopScreenShowsItsGroupsAndAnswersThePressedButton) {
  std::string shot;
  ui::SetEntryKeyReader([&] {
    if (shot.empty()) shot = Screen();
    return ReadKeyWord();
  });
  // From "OK " back over the screen's buttons to "Menu" (Shift+Tab walks the
  // fields backwards: "Formuláře", "  Seznamy  ", "Sestavy", "Memo", "Menu").
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyShiftTab);
  Keys().Key(kKeyEnter);
  EXPECT_EQ(DesktopScreen(0, false), dbMenu);
  for (const char* text : {"Motiv (2)",
                           " Plocha ",
                           " Číselníky - paleta ",
                           " Palety ",
                           " Doklady - paleta ",
                           "Rok vydání verze",
                           "Doklady - společná paleta",
                           "Barevné odlišení vstupů",
                           "Jméno uživatele (dialogy)",
                           "Použít",
                           "Housenka",
                           "Lístek",
                           "Rámek",
                           "Formuláře",
                           "OK",
                           "Motiv",
                           "Výchozí",
                           "Načti",
                           "Ulož",
                           "Win",
                           "Zpět"})
    EXPECT_NE(shot.find(text), std::string::npos) << text << "\n" << shot;
  EXPECT_EQ(ui::DialogState().DialogStartField, -1);  // the start field is the run's only
}

TEST_F(SettingsScreensTest, DesktopScreenEditsTheThemeInPlaceAndPressesTheStartButtonAtOnce) {
  TColourTheme& t = EditedTheme();
  t.Plocha_RokVer = 0;
  // Started on "Menu" with press: the Enter put into the buffer presses it.
  EXPECT_EQ(DesktopScreen(dbMenu, true), dbMenu);
  EXPECT_EQ(Keys().Pending(), 0u);
  // Started on "Použít" without press: Shift+Tab ×4 to the first switch
  // ("Jméno uživatele", "Barevné odlišení", "Doklady", "Rok vydání verze"),
  // Space ticks it, Tab leaves it; Esc leaves the dialog, the tick stays in
  // the theme.
  for (int i = 0; i < 4; ++i) Keys().Key(kKeyShiftTab);
  Keys().Key(kKeySpace).Key(kKeyTab).Key(kKeyEsc);
  EXPECT_EQ(DesktopScreen(dbApply, false), dbBack);
  EXPECT_EQ(t.Plocha_RokVer, 1);
  EXPECT_EQ(DesktopFieldOfButton(dbBack), 26);
  EXPECT_EQ(DesktopFieldOfButton(dbApply), 5);
  EXPECT_EQ(DesktopFieldOfButton(7), -1);
}

TEST_F(SettingsScreensTest, DesktopDialogOnItsScreenReopensOnTheSchemeButton) {
  std::vector<std::string> menus;
  ChoiceMenuHook.Set([&](const TChoiceMenu& m) {
    menus.push_back(m.title);
    return menus.size() == 1 ? 3 : -1;  // a scheme taken, then Esc
  });
  // "Menu" pressed; the dialog reopens pressing "Menu" again, Esc in the
  // menu leaves the dialog open on it; then Esc ends the dialog. A pressed
  // button drops the keys typed ahead: the user waits before each.
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyShiftTab);
  Keys().Key(kKeyEnter).Pause(1).Pause(1).Key(kKeyEsc);
  // The main screen behind the dialog is not built here.
  RefreshMainMenuHook.Set([] {});
  RunDesktopSettings();
  RefreshMainMenuHook.Reset();
  ChoiceMenuHook.Reset();
  EXPECT_EQ(menus, (std::vector<std::string>{"Menu", "Menu"}));
  EXPECT_EQ(EditedTheme().Paleta_HlMenu, 3);
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(SettingsScreensTest, SaveDialogTakesTheNameOnlyFromItsButton) {
  struct {
    const char* name;
    std::vector<uint16_t> keys;
    bool taken;
  } cases[] = {
      // The five characters typed over "ESK00", Tab to "   OK   ", Enter.
      {"button", {'m', 'y', ' ', 'd', 'e', kKeyTab, kKeyEnter}, true},
      {"save key", {'m', 'y', KeyF(2)}, false},
      {"Esc", {'m', 'y', kKeyEsc}, false},
  };
  for (const auto& c : cases) {
    std::string name = "F_DESK00.INI";
    for (uint16_t k : c.keys) Keys().Key(k);
    EXPECT_EQ(DesktopSaveDialog(name), c.taken) << c.name;
    EXPECT_EQ(Keys().Pending(), 0u) << c.name;
    if (c.taken) {
      EXPECT_EQ(name, "F_DMY DE");
      EXPECT_EQ(DesktopSaveName(name), "F_DMY_DE.INI");
    } else {
      EXPECT_EQ(name, "F_DESK00.INI") << c.name;
    }
  }
}

TEST_F(SettingsScreensTest, SaveButtonOfTheDesktopDialogWritesTheThemeFileUnderTheTypedName) {
  InstallationRecord().DesktopFileName = "F_DESK00.INI";
  // The first key typed replaces "ESK00".
  Keys().Keys({'a', 'b', kKeyTab, kKeyEnter});
  EXPECT_FALSE(DesktopButton(dbSave));  // the dialog stays open
  EXPECT_EQ(InstallationRecord().DesktopFileName.str(), "F_DAB.INI");
  // In the working folder, not the current folder of the process.
  EXPECT_TRUE(test::Exists(dir / "F_DAB.INI"));
  EXPECT_FALSE(test::Exists("F_DAB.INI"));
}

TEST_F(SettingsScreensTest, FramesDialogKeepsTheEdgeIllusionWhileDoubleFramesAreChosen) {
  struct {
    const char* name;
    uint8_t special, inner;
    std::vector<uint16_t> keys;
    uint8_t special2, inner2;
  } cases[] = {
      // Double frames: Shift+Tab from "Použít" skips the edge pair and lands
      // on "Jednoduché rámečky"; Space chooses single frames.
      {"double", 0, 1, {kKeyShiftTab, kKeySpace, KeyF(2)}, 1, 1},
      // Single frames: Shift+Tab lands on "Iluze vnější hrany".
      {"single", 1, 1, {kKeyShiftTab, kKeySpace, KeyF(2)}, 1, 0},
      // Single chosen in the dialog frees the pair at once: Tab reaches it.
      {"freed", 0, 1, {kKeyShiftTab, kKeySpace, kKeyTab, kKeyTab, kKeySpace, KeyF(2)}, 1, 0},
      // Double chosen in the dialog protects it again: Tab from "Jednoduché
      // rámečky" goes on to "Použít".
      {"protected",
       1,
       1,
       {kKeyShiftTab, kKeyShiftTab, kKeyShiftTab, kKeyShiftTab, kKeySpace, kKeyTab, kKeyTab, kKeyEnter},
       0,
       1},
  };
  for (const auto& c : cases) {
    TColourTheme t{};
    t.Okno_Special = c.special;
    t.Okno_Vnitrni = c.inner;
    for (uint16_t k : c.keys) Keys().Key(k);
    EXPECT_TRUE(WindowFramesDialog(t)) << c.name;
    EXPECT_EQ(Keys().Pending(), 0u) << c.name;
    EXPECT_EQ(t.Okno_Special, c.special2) << c.name;
    EXPECT_EQ(t.Okno_Vnitrni, c.inner2) << c.name;
  }
  TColourTheme t{};
  Keys().Keys({kKeyShiftTab, kKeySpace, kKeyEsc});
  EXPECT_FALSE(WindowFramesDialog(t));
  EXPECT_EQ(t.Okno_Special, 0);
}

TEST_F(SettingsScreensTest, QuickSetUpWithOnlySoundsOffTickedChangesNothingElse) {
  TInstallationRecord& r = InstallationRecord();
  r.ZakazSignalizace = 0;
  r.InsVideoMode = 1;
  r.CrtVystKod = 1;
  r.KeyRepeatRate = 0;
  std::string shot;
  ui::SetEntryKeyReader([&] {
    if (shot.empty()) shot = Screen();
    return ReadKeyWord();
  });
  // Every box ticked at the open; from "Provést nastavení" back to the last
  // box, then up, unticking the other six; the save key confirms.
  Keys().Key(kKeyShiftTab);
  for (int i = 0; i < 6; ++i) Keys().Key(kKeyUp).Key(kKeySpace);
  Keys().Key(KeyF(2));
  EXPECT_TRUE(DesktopButton(dbWindows));
  EXPECT_NE(shot.find("Rychlé nastavení pro Windows"), std::string::npos) << shot;
  EXPECT_NE(shot.find("[X] Windows okno (konzola) - maximální velikost"), std::string::npos) << shot;
  EXPECT_NE(shot.find("[X] Vypnout zvukové efekty"), std::string::npos) << shot;
  EXPECT_TRUE(DesktopDialogState().quickConfirmed);
  ApplyQuickWindowsSettings();
  EXPECT_EQ(r.ZakazSignalizace, 1);
  EXPECT_EQ(r.InsVideoMode, 1);
  EXPECT_EQ(r.CrtVystKod, 1);
  EXPECT_EQ(r.KeyRepeatRate, 0);
}

TEST_F(SettingsScreensTest, ProgramNameDialogGivesTheEntryOnlyWhenConfirmed) {
  std::string name = "TISK.EXE";
  Keys().Type("x").Key(kKeyEsc);
  EXPECT_FALSE(EditProgramNameDialog(name, "Jméno externího programu"_kam, std::string(45, '!')));
  EXPECT_EQ(name, "TISK.EXE");
  name.clear();
  std::string shot;
  ui::SetEntryKeyReader([&] {
    if (shot.empty()) shot = Screen();
    return ReadKeyWord();
  });
  // The entry starts on the field: a name typed, Enter to the button "OK",
  // Enter.
  Keys().Type("pdf.exe").Key(kKeyEnter).Key(kKeyEnter);
  EXPECT_TRUE(EditProgramNameDialog(name, "Jméno externího programu"_kam, std::string(45, '!')));
  EXPECT_EQ(name, "PDF.EXE");
  EXPECT_NE(shot.find(" Jméno externího programu "), std::string::npos) << shot;
  EXPECT_NE(shot.find("Nastavení"), std::string::npos) << shot;
}

TEST_F(SettingsScreensTest, ScreenSaverColourIsTakenFromTheColourEditor) {
  RegisterSettingsDialogs();
  TInstallationRecord& r = InstallationRecord();
  r.AttrProZhasnuti = 0x1E;
  Keys().Keys({kKeyRight, kKeyDown, kKeyEsc});
  EXPECT_TRUE(SettingsCommand(515));
  EXPECT_EQ(r.AttrProZhasnuti, 0x1E);
  Keys().Keys({kKeyRight, kKeyDown, kKeyEnter});
  EXPECT_TRUE(SettingsCommand(515));
  EXPECT_EQ(r.AttrProZhasnuti, 0x2F);
  EXPECT_EQ(ui::ScreenSaverColor(), 0x2F);
  EXPECT_EQ(Keys().Pending(), 0u);
  // Applying the record gives the blanked screen its stored colour too.
  r.AttrProZhasnuti = 0x4C;
  ApplyInstallationRecord();
  EXPECT_EQ(ui::ScreenSaverColor(), 0x4C);
  SettingsDialogHook.Reset();
}

TEST_F(SettingsScreensTest, HelpChoiceGoesToTheViewerAndBackIntoTheRecord) {
  InstallSettingsSources();
  TInstallationRecord& r = InstallationRecord();
  r.InsHelpChoice = 7;
  ApplyInstallationRecord();
  EXPECT_EQ(ui::HelpState().listChoice, 7);
  ui::HelpState().listChoice = 12;  // chosen in the topic list
  SaveInstallationRecord();
  const std::string stored = test::ReadFile(InstallFile());
  ASSERT_GT(stored.size(), 2009u);
  EXPECT_EQ(uint8_t(stored[2008]) | uint8_t(stored[2009]) << 8, 12);
}

TEST_F(SettingsScreensTest, KeySoundFollowsZvukWhenItsItemIsDrawn) {
  TInstallationRecord& r = InstallationRecord();
  for (uint8_t zvuk : {1, 0}) {
    r.Zvuk = zvuk;
    SettingValueText(std::string(40, ' '), 763);
    EXPECT_EQ(ui::KeySound(), zvuk == 1);
  }
}

TEST_F(SettingsScreensTest, DocumentServicesReadTheStationsSettings) {
  InstallSettingsSources();
  TInstallationRecord& r = InstallationRecord();
  std::vector<std::string> asked;
  WarningQuestionHook.Set([&](std::string_view t) {
    asked.push_back(std::string(t));
    return true;
  });
  common::LoggedInUserHook.Set([] { return common::TLoggedInUserView{true, "Jana", 1}; });
  // An import lock counts only while "Ochrana dat exportem" is on.
  r.ProtectDataByExport = 0;
  EXPECT_TRUE(common::CheckDocumentLock("123", common::dlImport));
  EXPECT_TRUE(asked.empty());
  r.ProtectDataByExport = 1;
  EXPECT_TRUE(common::CheckDocumentLock("123", common::dlImport));
  EXPECT_EQ(asked.size(), 1u);
  // The default penalty rate of the settings for a document without its own.
  r.PenaltyRatePerDay = 0.05;
  const std::vector<uint8_t> header(1307, 0);
  EXPECT_DOUBLE_EQ(common::PenaltyRateOfDocument(header.data()), TReal48(0.05).ToDouble());
  // The footer form lives in the forms folder.
  const std::string footer = common::DocumentFooterFileName(1);
  EXPECT_EQ(footer.substr(0, GetFormsFolder().size()), GetFormsFolder());
  EXPECT_EQ(footer.substr(footer.size() - 12), "!PA_FAKT.F01");
  // An interrupted printing writes no footer line.
  std::vector<std::string> lines;
  common::WriteReportLineHook.Set([&](std::string_view l) { lines.push_back(std::string(l)); });
  progress::Interrupted() = true;
  common::PrintDocumentFooter(1);
  EXPECT_TRUE(lines.empty());
  progress::Interrupted() = false;
  common::PrintDocumentFooter(1);
  EXPECT_FALSE(lines.empty());
  // The selection file takes the program's list colours.
  recfile::PRecordFile selection = nullptr;
  recfile::InitSelectionFile(selection, dir / "SELECT00");
  EXPECT_EQ(selection->Colours, ui::ColorSets().BrowseColors);
  EXPECT_NE(selection->Colours, (std::array<uint8_t, 17>{}));
  recfile::DisposeRecordFile(selection);
}

}  // namespace
}  // namespace orb::shell
