// Applying the settings: the program-wide values, the lock parameters and
// the printer slot; the colour themes and the desktop file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/install/install_wiring.h"
#include "recfile/engine_status.h"
#include "shell/settings/settings_fixture.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "ui/kit/colors.h"
#include "ui/kit/status_line.h"
#include "ui/entry/message_boxes.h"
#include "common/ini_file.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives a test default themes and freshly loaded installation files in its own folder, so it needs
// to set only the values it is about.
class ApplySettingsTest : public TSettingsTest {
 protected:
  void SetUp() override {
    TSettingsTest::SetUp();
    // Sends the lookup of INI files to the test's folder, so it must be set before anything is
    // loaded.
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    // Hooks set in the tests refer to their locals, so both are back to their defaults before
    // LoadInstallationFiles runs.
    ApplyColourChoiceHook.Reset();
    PrinterSettingsHook.Reset();
    ResetDesktopThemes();
    WriteUserFile();
    LoadInstallationFiles();
  }
  void TearDown() override {
    // The amount pictures and settings are global, and applying a record changes them.
    common::ResetAmountPictureSettings();
    common::ResetAmountSettings();
    common::IniProgramDirectoryHook.Reset();
    TSettingsTest::TearDown();
  }
  std::string Desk() const { return dir / "F_DESK00.INI"; }
};

// Fills the record with values that differ from one another, applies it once, and looks for each
// value where it is used: in the lock engine, the applied settings, the message boxes and the
// printer hook.
TEST_F(ApplySettingsTest, RecordReachesTheEngineThePrinterAndTheProgramValues) {
  TInstallationRecord& r = InstallationRecord();
  r.InsIsamLockTimeOut = 1000;
  r.InsIsamLockTimeOut2 = 6;
  r.InsIsamLockTimeOut3 = 100;
  r.NetCheckInterval = 2.0;
  r.VystupSestavy = 4;
  r.PrinterSlots[3].LptVystKod = 3;
  r.PrintOutput1393 = 9;
  r.CrtVystKod = 1;
  r.ZakazSignalizace = 1;
  r.ZpozdeniVypisu = 7;
  r.UserLevel = 3;
  r.InsBankaTxtStrany = 1;
  r.SumBankaStrana = 0;
  TPrinterSettings handed;
  PrinterSettingsHook.Set([&](const TPrinterSettings& p) { handed = p; });
  ApplyInstallationRecord();
  EXPECT_EQ(recfile::Engine.LockWaitTime, 1000u);
  EXPECT_EQ(recfile::Engine.LockAttempts, 6);
  EXPECT_EQ(recfile::Engine.RecoveryDelay, 100u);
  const TAppliedSettings& a = AppliedSettings();
  // 2000 / 55 is 36.36, and the fraction is dropped.
  EXPECT_EQ(a.netCheckTicks, 36u);  // 2000 ms / 55
  EXPECT_EQ(a.inputFillChar, char(250));
  // The record stores a ban on sound, so 1 there means off here.
  EXPECT_FALSE(a.soundOn);
  EXPECT_EQ(ui::MessageBoxState().TypingDelay, 7);
  // Message box state is shared with later tests, and the fixture does not put this delay back.
  ui::MessageBoxState().TypingDelay = 0;
  EXPECT_EQ(a.userLevelName, "expert");
  // Applying also corrects the record itself: SumBankaStrana goes from 0 to 1 and PrintOutput1393
  // from 9 to 0.
  EXPECT_EQ(r.SumBankaStrana, 1);
  EXPECT_EQ(r.PrintOutput1393, 0);
  // VystupSestavy counts from 1, so slot 4 is PrinterSlots[3], and the output kind 3 set there
  // must arrive with it.
  EXPECT_EQ(handed.slot, 4);
  EXPECT_EQ(handed.outputKind, 3);
  EXPECT_EQ(handed.pageLength, 64);
  EXPECT_THAT(handed.definitionFile, HasSubstr("OUT_FILE.DFP"));
  r.CrtVystKod = 2;
  // The fill character can be applied alone; code 2 gives a blank where code 1 gave character 250.
  ApplyInputFillChar();
  EXPECT_EQ(AppliedSettings().inputFillChar, ' ');
}

// The amount and quantity pictures of the whole program follow the record.
TEST_F(ApplySettingsTest, NumberFormatsOfTheRecordReachTheAmountAndQuantityPictures) {
  // The type combines two choices: 0 and 1 group the thousands with dots, 2 and 3 do not, and the
  // odd types end in ## instead of &&.
  struct {
    uint8_t typMasky;
    const char* picture;
  } cases[] = {{0, "####.###.###,&&"}, {1, "####.###.###,##"}, {2, "############,&&"}, {3, "############,##"}};
  TInstallationRecord& r = InstallationRecord();
  for (const auto& c : cases) {
    r.InsTypMasky = c.typMasky;
    ApplyInstallationRecord();
    EXPECT_EQ(common::AmountPrintPicture(), c.picture) << int(c.typMasky);
  }
  r.PocetMistMnozstvi = 4;
  r.InsTypMarze = 2;
  ApplyInstallationRecord();
  EXPECT_EQ(common::QuantityPictureWidth(10), common::NumberPicture(10, 4));
  EXPECT_EQ(common::AmountSettings.insTypMarze, 2);
  // Loaded from the file: the record's values, not the user interface's defaults.
  r.InsTypMasky = 2;
  SaveInstallationRecord();
  // With the pictures reset, the expected one can come only from the load, which must apply the
  // record without a separate call.
  common::ResetAmountPictureSettings();
  LoadInstallationFiles();
  EXPECT_EQ(common::AmountPrintPicture(), "############,&&");
}

// Themes are numbered from 1 to 9 and stored from index 0, so theme 5 is themes[4]. The numbers
// just outside, 0 and 10, have an empty name.
TEST_F(ApplySettingsTest, DefaultThemesAndTheSelectedOne) {
  EXPECT_EQ(ThemeDefaultName(2), "Šedá elegance"_kam);
  EXPECT_EQ(ThemeDefaultName(0), "");
  EXPECT_EQ(ThemeDefaultName(10), "");
  const TColourTheme& t5 = DesktopThemes().themes[4];
  EXPECT_EQ(t5.PlochaBarva, 49);
  EXPECT_EQ(t5.Paleta_HlMenu, 5);
  EXPECT_EQ(DesktopThemes().themes[8].Paleta_Listek, 9);
  InstallationRecord().ColourThemeNumber = 1;
  EXPECT_EQ(GetDesktopFillChar(), char(177));
  EXPECT_EQ(GetDesktopFillColor(), 135);
  EXPECT_TRUE(GetDesktopThemeKind());
  EXPECT_FALSE(ThemeShowsUserName());
  struct TCase {
    uint8_t znaky;
    char fill;
  };
  // 1 gives character 176 and 3 gives 178; 0 and the out-of-range 4 both give a blank.
  for (TCase c : {TCase{0, ' '}, TCase{1, char(176)}, TCase{3, char(178)}, TCase{4, ' '}}) {
    DesktopThemes().themes[0].Plocha_Znaky = c.znaky;
    EXPECT_EQ(GetDesktopFillChar(), c.fill) << int(c.znaky);
  }
}

TEST_F(ApplySettingsTest, ThemeChoosesTheSchemes) {
  InstallationRecord().ColourThemeNumber = 4;
  TColourChoice got;
  // Catches the computed choice, so the mapping from theme to schemes is checked apart from the
  // colour sets.
  ApplyColourChoiceHook.Set([&](const TColourChoice& c) { got = c; });
  ApplyColourTheme();
  EXPECT_EQ(got.menus, 0);
  EXPECT_EQ(got.docLists, 2);
  EXPECT_EQ(got.docForms, 0);
  EXPECT_EQ(got.docFormWindow, 2);  // 0 -> 2
  EXPECT_TRUE(got.innerFrames);
  EXPECT_FALSE(got.plainFrames);
  EXPECT_TRUE(got.bankOwnColours);
  EXPECT_EQ(got.bankForm, 0);
  // The map swaps 0 with 2, 1 with 3, 4 with 6 and 5 with 7, and leaves 8 alone, so applying it
  // twice gives the first scheme back. Above, document form scheme 0 therefore has window scheme
  // 2.
  const uint8_t kMap[9] = {2, 3, 0, 1, 6, 7, 4, 5, 8};
  for (uint8_t s = 0; s < 9; ++s) EXPECT_EQ(DocumentFormWindowScheme(s), kMap[s]);
  // The default routine fills the kit's sets.
  ApplyColourChoiceHook.Reset();
  // Starts from default colour sets, so the differences checked below must come from applying the
  // theme.
  ui::ResetColorSets();
  ApplyColourTheme();
  EXPECT_TRUE(ui::ColorSets().SunkenWindows);
  EXPECT_NE(ui::ColorSets().MenuColors, ui::TMenuColors{});
}

// The two theme flags work independently: Okno_Special gives raised frames and takes the shadow
// away, while Okno_Vnitrni alone decides on sunken windows. The four cases cover every
// combination.
TEST_F(ApplySettingsTest, ThemeSetsTheWindowStyle) {
  const ui::TWindowStyle saved = ui::WindowStyle();
  InstallationRecord().ColourThemeNumber = 1;
  struct TCase {
    uint8_t special, inner;
    bool raised, sunken, shadow;
  };
  for (TCase c : {TCase{1, 0, true, false, false}, TCase{1, 1, true, true, false}, TCase{0, 0, false, false, true},
                  TCase{0, 1, false, true, true}}) {
    DesktopThemes().themes[0].Okno_Special = c.special;
    DesktopThemes().themes[0].Okno_Vnitrni = c.inner;
    // Cleared for each case, or a flag left on by the case before could pass for a result.
    ui::WindowStyle() = ui::TWindowStyle{};
    ApplyColourTheme();
    const std::string name = std::to_string(c.special) + "/" + std::to_string(c.inner);
    EXPECT_EQ(ui::WindowStyle().raisedFrames, c.raised) << name;
    EXPECT_EQ(ui::WindowStyle().sunken, c.sunken) << name;
    EXPECT_EQ(ui::WindowStyle().shadow, c.shadow) << name;
  }
  // The window style is global, so later tests must find it as it was.
  ui::WindowStyle() = saved;
}

TEST_F(ApplySettingsTest, DesktopFileWithOneColourChangesOnlyThatAndGetsEveryKey) {
  WriteFile(Desk(), "[MOTIV_3]\r\nPlochaBarva=$1F\r\n");
  LoadDesktopThemes(Desk());
  EXPECT_EQ(DesktopThemes().themes[2].PlochaBarva, 31);
  TDesktopThemes expected;
  // Moves the loaded themes out, so that defaults with the one changed colour can be built in
  // their place and the two compared.
  std::swap(expected, DesktopThemes());
  ResetDesktopThemes();
  DesktopThemes().themes[2].PlochaBarva = 31;
  // Compares the whole structure byte by byte, so a change to any other field of any theme would
  // fail.
  EXPECT_EQ(std::memcmp(&expected, &DesktopThemes(), sizeof expected), 0);
  // Loading also writes the file back: the single section given above has grown to all nine, with
  // colours in hexadecimal after a dollar sign.
  const std::string text = ReadFile(Desk());
  for (int i = 1; i <= 9; ++i) EXPECT_THAT(text, HasSubstr("[MOTIV_" + std::to_string(i) + "]"));
  EXPECT_THAT(text, HasSubstr("PlochaBarva=$1F"));
  EXPECT_THAT(text, HasSubstr("PlochaBarva=$87"));  // theme 1's 135
  EXPECT_THAT(text, HasSubstr("Okno_Special=ANO"));
}

TEST_F(ApplySettingsTest, SavedThemesReadBackEqual) {
  // Two-digit numbers must come back as written: decimal, not hexadecimal.
  TColourTheme& t9 = DesktopThemes().themes[8];
  t9.NazevMotivu = "Moje vlastní"_kam;
  // Numbers above 9 tell the bases apart: 12 read as hexadecimal would come back as 18.
  t9.Paleta_Listek = 12;
  t9.Okraje_Listek = 15;
  t9.Plocha_Znaky = 3;
  t9.PlochaBarva = 0xA5;
  t9.Okno_JmenoUziv = 1;
  const TDesktopThemes saved = DesktopThemes();
  SaveDesktopThemes(Desk());
  EXPECT_THAT(ReadFile(Desk()), HasSubstr("NactiInstal=NE"));
  // Without this reset the comparison would succeed even if the load read nothing.
  ResetDesktopThemes();
  LoadDesktopThemes(Desk());
  EXPECT_EQ(std::memcmp(&saved, &DesktopThemes(), sizeof saved), 0);
  InstallationRecord().ColourThemeNumber = 9;
  EXPECT_EQ(SelectedTheme().NazevMotivu.view(), "Moje vlastní"_kam);
  EXPECT_TRUE(ThemeShowsUserName());
}

// The words for yes and no are accepted in small letters, and a bad value becomes 0 without
// stopping the keys after it from being read.
TEST_F(ApplySettingsTest, ValueFormsOfTheDesktopFile) {
  WriteFile(Desk(),
            "[MOTIV_2]\r\nOkno_Special=ne\r\nOkno_Vnitrni=ano\r\nOkno_Odliseni=Anonym\r\n"
            "Paleta_HlMenu=x\r\nPaleta_Seznam=10\r\nPlochaBarva=7F\r\nNazevMotivu=Jin\x82\r\n");
  LoadDesktopThemes(Desk());
  const TColourTheme& t = DesktopThemes().themes[1];
  EXPECT_EQ(t.Okno_Special, 0);
  EXPECT_EQ(t.Okno_Vnitrni, 1);
  EXPECT_EQ(t.Okno_Odliseni, 0);   // only "ANO" itself is a yes
  EXPECT_EQ(t.Paleta_HlMenu, 0);   // not a number
  EXPECT_EQ(t.Paleta_Seznam, 10);  // decimal
  // The colour is read as hexadecimal even without the dollar sign, unlike the palette numbers.
  EXPECT_EQ(t.PlochaBarva, 0x7F);
  EXPECT_EQ(t.NazevMotivu.view(), "Jin\x82");
}

TEST_F(ApplySettingsTest, MissingDesktopFileGivesDefaultsAndIsCreated) {
  // A value other than the default, so finding 135 afterwards proves that the load put the
  // defaults back.
  DesktopThemes().themes[0].PlochaBarva = 1;
  LoadDesktopThemes(Desk());
  EXPECT_EQ(DesktopThemes().themes[0].PlochaBarva, 135);
  EXPECT_TRUE(Exists(Desk()));
  // A file created by loading lacks this key, while SaveDesktopThemes writes it as NE.
  EXPECT_THAT(ReadFile(Desk()), Not(HasSubstr("NactiInstal")));
}

}  // namespace
}  // namespace orb::shell::test
