// The installation record: a new station's record byte for byte, the byte
// sum, upgrades of older records, the new-record rule and the failures of
// the loader and the saver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <set>
#include <regex>

#include "base/source_tree.h"
#include "shell/install/install_wiring.h"
#include "shell/settings/settings_fixture.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/services.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "recfile/record_file.h"
#include "ui/kit/main_panels.h"
#include "ui/tools/calendar.h"
#include "common/shell_values.h"
#include "shell/users/station_file.h"
#include "shell/users/users.h"
#include "common/currency.h"
#include "common/enum_names.h"
#include "common/dates.h"
#include "common/period_checks.h"
#include "common/periods.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;

std::string SourceFixture(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  return std::string(src) + "/tests/shell/install/fixtures/" + name;
}

// offset -> field name, from the list of a new record's fields.
std::map<int, std::string> FieldNames() {
  std::map<int, std::string> names;
  std::ifstream in(SourceFixture("install_record_new.txt"));
  std::string line;
  std::regex row(R"((\d+) (\w) (".*"|\S+) (\S+))");
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, row)) names[std::stoi(m[1])] = m[4];
  return names;
}

std::string FieldAt(const std::map<int, std::string>& names, int offset) {
  auto it = names.upper_bound(offset);
  if (it == names.begin()) return "?";
  --it;
  return it->second + " (+" + std::to_string(offset - it->first) + ")";
}

class InstallRecordTest : public TSettingsTest {};

TEST_F(InstallRecordTest, NewStationGetsTheRecordOfTheGoldenFile) {
  WriteUserFile();
  LoadInstallationFiles();
  SaveInstallationRecord();
  const std::string saved = ReadFile(InstallFile());
  const std::string golden = ReadFile(SourceFixture("install_record_new.bin"));
  ASSERT_EQ(golden.size(), kInstallationRecordSize);
  ASSERT_EQ(saved.size(), kInstallationRecordSize);
  auto names = FieldNames();
  int shown = 0;
  for (size_t i = 0; i < kInstallationRecordSize; ++i) {
    if (saved[i] == golden[i]) continue;
    ADD_FAILURE() << "byte " << i << " in " << FieldAt(names, int(i)) << ": " << int(uint8_t(saved[i])) << ", expected "
                  << int(uint8_t(golden[i]));
    if (++shown == 20) break;
  }
}

TEST_F(InstallRecordTest, FieldsLieAtTheirOffsets) {
  // A few settings by name, read back from the bytes at the stated offsets.
  WriteUserFile();
  LoadInstallationFiles();
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&InstallationRecord());
  struct TCase {
    const char* name;
    int offset, size;
    uint32_t value;
  };
  const TCase cases[] = {
      {"DobaCekaniMonitor", 3, 2, 120},     {"VyskaT", 373, 2, 2100},        {"DelkaT", 375, 2, 10},
      {"PocDnuSplatPenalFak", 850, 1, 30},  {"FormatNumber", 925, 2, 17000}, {"ColourThemeNumber", 987, 1, 1},
      {"InsIsamLockTimeOut", 3355, 2, 768}, {"RokPLN", 3507, 2, 1999},       {"Invoice1004", 1004, 4, 164359},
  };
  for (const TCase& c : cases) {
    uint32_t v = 0;
    for (int k = 0; k < c.size; ++k) v |= uint32_t(b[c.offset + k]) << (8 * k);
    EXPECT_EQ(v, c.value) << c.name;
  }
  const TVatRateEntry& e = InstallationRecord().VatHistory[3];
  EXPECT_EQ(e.ValidFrom.Get(), common::DMYToDate(1, 5, 2004));
  EXPECT_EQ(e.ReducedRate.ToDouble(), 5.0);
  EXPECT_EQ(e.StandardRate.ToDouble(), 19.0);
  EXPECT_EQ(InstallationRecord().VatHistory[4].ValidFrom.Get(), 0);
  EXPECT_EQ(InstallationRecord().UcetniObdobi.view(), "03-26");
}

// The settings kept over bytes the record declares under other names: the
// side-balance switch at 976, the book checks' tolerance as a 6-byte real at
// 977 and the saldokonto's difference limit as one at 1061.
TEST(InstallRecordSharedBytes, TheChecksSettingsLieAt976And977AndTheDifferenceLimitAt1061) {
  auto record = std::make_unique<TInstallationRecord>();
  TInstallationRecord& r = *record;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
  SidesCheckSwitch(r) = 1;
  EXPECT_EQ(b[976], 1);
  const TReal48 tolerance(12.34), limit(-5000.5);
  SetBookCheckToleranceReal(r, tolerance);
  SetSaldoDifferenceLimitReal(r, limit);
  EXPECT_TRUE(std::equal(tolerance.b.begin(), tolerance.b.end(), b + 977));
  EXPECT_TRUE(std::equal(limit.b.begin(), limit.b.end(), b + 1061));
  EXPECT_EQ(b[983], 0);  // the switch after the tolerance is left alone
  EXPECT_EQ(BookCheckToleranceReal(r).ToDouble(), tolerance.ToDouble());
  EXPECT_EQ(SaldoDifferenceLimitReal(r).ToDouble(), -5000.5);  // exact in six bytes
}

TEST_F(InstallRecordTest, SaveStoresTheByteSumAndLoadTestsIt) {
  WriteUserFile();
  LoadInstallationFiles();
  InstallationRecord().Vystavil = "Novák"_kam;
  SaveInstallationRecord();
  std::string saved = ReadFile(InstallFile());
  ASSERT_EQ(saved.size(), 3584u);
  uint32_t sum = 0;
  for (size_t i = 0; i < 3580; ++i) sum += uint8_t(saved[i]);
  EXPECT_EQ(GetLE32(saved.data() + 3580), sum);
  EXPECT_EQ(RecordByteSum("\xFF\xFF\x01", 3), 511u);
  ResetInstallationState();
  EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), -1);
  EXPECT_EQ(InstallationRecord().Vystavil.view(), "Novák"_kam);

  // A record changed outside the program, or random bytes in its place, is
  // refused as a damaged user record is: the message, end code 605, and no
  // folder is made from its garbage.
  auto folders = [this] {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.is_directory()) names.insert(e.path().filename().string());
    return names;
  };
  const std::set<std::string> before = folders();
  std::string flipped = saved;
  flipped[100] ^= 0x01;
  std::string random(3584, '\0');
  uint32_t x = 12345;
  for (char& c : random) c = char((x = x * 1103515245u + 12345u) >> 24);
  for (const std::string& bytes : {flipped, random}) {
    WriteFile(InstallFile(), bytes);
    ResetInstallationState();
    SetInstallationLoaded(false);
    warnings.clear();
    EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), 605);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ORB.&NS je poškozen."), std::string::npos) << warnings[0];
    EXPECT_FALSE(InstallationLoaded());
  }
  EXPECT_EQ(folders(), before);
}

TEST_F(InstallRecordTest, OlderRecordGetsOnlyTheLaterStepsAndTheCurrentVersion) {
  WriteUserFile();
  LoadInstallationFiles();
  TInstallationRecord r = InstallationRecord();
  // A record last written by version 13.00: fields of later steps empty,
  // fields of earlier steps as the user left them.
  r.FormatNumber = 13000;
  r.VatAccount245 = "";        // step 14050
  r.Vat2846 = 0;               // step 14050
  r.StatusLineSwitch = 0;      // step 15020
  r.Invoice1004 = 0;           // step 13140
  r.DesktopFileName = "";      // step 13030
  r.dbx_Message = 0;           // step 14010
  r.InsSA_IcoOd = "12345678";  // step 12010, must stay
  r.DiskReserveMB = 7;         // step 830, must stay
  r.InsTypMasky = 2;           // step 827, must stay
  r.VyskaT = 3000;             // a user's value
  WriteInstallFile(r);
  ResetInstallationState();
  LoadInstallationFiles();
  const TInstallationRecord& n = InstallationRecord();
  EXPECT_EQ(InstallationState().formatNumberAtLoad, 13000);
  EXPECT_EQ(n.VatAccount245.view(), "343905");
  EXPECT_EQ(n.Vat2846, 1);
  EXPECT_EQ(n.StatusLineSwitch, 1);
  EXPECT_EQ(n.Invoice1004.Get(), 164359);
  EXPECT_EQ(n.DesktopFileName.view(), "F_DESK00.INI");
  EXPECT_EQ(n.dbx_Message, 1);
  EXPECT_EQ(n.InsSA_IcoOd.view(), "12345678");
  EXPECT_EQ(n.DiskReserveMB.Get(), 7);
  EXPECT_EQ(n.InsTypMasky, 2);
  EXPECT_EQ(n.VyskaT.Get(), 3000);
  EXPECT_EQ(n.FormatNumber.Get(), 17000);
  EXPECT_FALSE(InstallationState().newRecord);
}

TEST_F(InstallRecordTest, ClearedVatAccountMakesTheRecordNewAgain) {
  WriteUserFile();
  LoadInstallationFiles();
  InstallationRecord().VyskaT = 3000;
  InstallationRecord().UcDPH_Tuz5in = "";
  SaveInstallationRecord();
  ResetInstallationState();
  LoadInstallationFiles();
  EXPECT_TRUE(InstallationState().newRecord);
  EXPECT_EQ(InstallationRecord().VyskaT.Get(), 2100);
  EXPECT_EQ(InstallationRecord().UcDPH_Tuz5in.view(), "343005");
}

TEST_F(InstallRecordTest, EmptyAndWrongFieldsAreRepairedAtEveryLoad) {
  WriteUserFile();
  LoadInstallationFiles();
  TInstallationRecord r = InstallationRecord();
  r.InsFrmPorizeniProdejna = "SPRN_PRO.F01";  // second character "P"
  r.InsFrmPorizeniPrijateObjed = "SCR_OBJE";  // no "." as its ninth character
  r.InsFrmTiskDodList = "MY_DODL.F05";
  r.SuAuKurzovniZisk = "563100";  // must begin with 6
  r.MaskaSklPol = "999";          // too short
  r.XLenSklPol = 8;
  r.RectBank = {1, 10, 80, 12};  // less than five rows
  r.RectFull = {5, 5, 40, 20};
  r.PrinterSlots[1].LptDefSoubor = "PN_X";  // not eight characters
  r.PrinterSlots[1].LptReakce = 9;
  r.UserLevel = 7;
  r.KeyRVY = 5;
  WriteInstallFile(r);
  ResetInstallationState();
  LoadInstallationFiles();
  const TInstallationRecord& n = InstallationRecord();
  EXPECT_EQ(n.InsFrmPorizeniProdejna.view(), "SCR_PROD.F01");
  EXPECT_EQ(n.InsFrmPorizeniPrijateObjed.view(), "SCR_OBJE.F01");
  EXPECT_EQ(n.InsFrmTiskPrijateObje.view(), "PRN_OBJE.F01");
  EXPECT_EQ(n.InsFrmTiskDodList.view(), "PRN_DODL.F01");
  EXPECT_EQ(n.SuAuKurzovniZisk.view(), "663100");
  EXPECT_EQ(n.MaskaSklPol.view(), "999999999999999");
  EXPECT_EQ(n.XLenSklPol, 15);
  EXPECT_EQ(n.RectBank.Top, 2);
  EXPECT_EQ(n.RectBank.Bottom, 14);
  EXPECT_EQ(n.RectFull.Left, 1);
  EXPECT_EQ(n.RectFull.Bottom, 23);
  EXPECT_EQ(n.PrinterSlots[1].LptDefSoubor.view(), "PN_EPSON");
  EXPECT_EQ(n.PrinterSlots[1].LptReakce, 5);
  EXPECT_EQ(n.UserLevel, 0);
  EXPECT_EQ(n.KeyRVY.Get(), 0);
}

TEST_F(InstallRecordTest, ShortInstallationFileEndsWith605AfterTheFileErrorBox) {
  WriteUserFile();
  WriteFile(InstallFile(), std::string(100, 'x'));
  EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), 605);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Instalační soubor"));
  EXPECT_THAT(warnings[0], HasSubstr("ORB.&NS"));
  EXPECT_FALSE(InstallationLoaded());
}

TEST_F(InstallRecordTest, ExistingInstallationFileThatCannotBeOpenedIsNotReplacedByDefaults) {
  WriteUserFile();
  LoadInstallationFiles();
  InstallationRecord().VyskaT = 3333;
  SaveInstallationRecord();
  const std::string before = ReadFile(InstallFile());
  int cleared = 0;
  SettingsFileOpenHook.Set([](const std::string& name, bool write, platform::TFileHandle& h) {
    if (name.find("ORB.&NS") != std::string::npos) return platform::deAccessDenied;
    return platform::OpenFile(name, !write, true, h);
  });
  EditFileAttributesHook.Set([&](const std::string&) { return ++cleared, true; });
  ResetStartupState();
  SetProgramDirectoryOverride(dir.path());
  EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), 605);
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(InstallationLoaded());
  EXPECT_EQ(ReadFile(InstallFile()), before);
}

TEST_F(InstallRecordTest, InstallationFileThatCannotBeCreatedEndsWith605) {
  WriteUserFile();
  LoadInstallationFiles();
  // The name is taken by a folder: it can be neither opened nor created.
  std::filesystem::create_directory(InstallFile());
  EXPECT_EQ(EndCode([] { SaveInstallationRecord(); }), 605);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Instalační soubor"));
}

TEST_F(InstallRecordTest, ReadOnlyInstallationFileIsMadeWritableAndRewritten) {
  WriteUserFile();
  LoadInstallationFiles();
  SaveInstallationRecord();
  int refusals = 0, cleared = 0;
  SettingsFileOpenHook.Set([&](const std::string& name, bool write, platform::TFileHandle& h) {
    if (write && refusals++ == 0) return platform::deAccessDenied;
    return platform::OpenFile(name, !write, true, h);
  });
  EditFileAttributesHook.Set([&](const std::string&) { return ++cleared, true; });
  InstallationRecord().DelkaT = 77;
  SaveInstallationRecord();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(GetLE16(ReadFile(InstallFile()).data() + 375), 77);
}

// The records through the start-up and the exit of the program.
class InstallRecordRunTest : public TSettingsTest {
 protected:
  void TearDown() override {
    ClearModuleInits();
    ResetServices();
    SetProcessParameters({});
    TSettingsTest::TearDown();
  }
  int Run() {
    AddModuleInit(isServices, "settings", InstallSettingsServices);
    std::vector<std::string> args = {"orb_32", "/B=" + dir.path()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return RunProgram(int(argv.size()), argv.data());
  }
};

TEST_F(InstallRecordRunTest, FirstStartSavesTheRecordAndTheDesktopFileAtExit) {
  WriteUserFile();
  EXPECT_EQ(Run(), 0);
  const std::string saved = ReadFile(InstallFile());
  ASSERT_EQ(saved.size(), kInstallationRecordSize);
  EXPECT_EQ(GetLE32(saved.data() + 3580), RecordByteSum(saved.data(), 3580));
  EXPECT_EQ(saved.substr(380, 5), "03-26");
  EXPECT_EQ(Naming().UcetniObdobi, "03-26");
  EXPECT_EQ(Naming().Folders.InsPathLst, "\\LST");
  const std::string desk = ReadFile(dir / "F_DESK00.INI");
  EXPECT_THAT(desk, HasSubstr("NactiInstal=NE"));
  EXPECT_THAT(desk, HasSubstr("[MOTIV_9]"));
}

TEST_F(InstallRecordRunTest, ServicesAnswerFromTheRecords) {
  TUserRecord u{};
  u.Ico = "4711";
  u.Nazev1 = "Firma";
  u.DanovaEvidence = 1;
  WriteUserFile(u);
  InstallSettingsServices();
  LoadInstallationFilesHook();
  ResetDesktopThemes();  // the nine default themes, as a start without F_DESK.INI has them
  InstallationRecord().ColourThemeNumber = 5;
  InstallationRecord().InsMazatSestavy = 1;
  EXPECT_EQ(common::FirmIdentificationNumberHook(), "4711    ");
  EXPECT_EQ(common::FirmNameLinesHook().line1, "Firma");
  EXPECT_TRUE(common::AccountingModeFlagHook());
  EXPECT_TRUE(Naming().TaxRecordsMode);
  EXPECT_TRUE(DeleteListFilesAtExitHook());
  EXPECT_EQ(ui::MainScreenSources().desktopFillColor(), 49);
  EXPECT_EQ(ui::MainScreenSources().desktopFillChar(), 178);
  // The user panel names the unit and, once someone has logged in, the operator.
  EXPECT_FALSE(ui::MainScreenSources().operatorLoggedIn());
  LoginValues().CurrentUserName = "Novák"_kam;
  EXPECT_TRUE(ui::MainScreenSources().operatorLoggedIn());
  EXPECT_EQ(ui::MainScreenSources().userPanel().unitName, "Firma");
  EXPECT_EQ(ui::MainScreenSources().userPanel().userName, "Novák"_kam);
  LoginValues() = TLoginValues{};
  common::ResetShellValueHooks();
  ui::ResetMainScreen();
}

// The main screen's switches, the administrator's right to the system
// clock and the network polling interval come from the records, the start
// options and the applied settings.
TEST_F(InstallRecordRunTest, MainScreenSwitchesAndStationValuesComeFromTheRecords) {
  WriteUserFile();
  InstallSettingsServices();
  LoadInstallationFilesHook();
  platform::THeadlessConsole con{80, 25};
  platform::InitConsole(&con, 80, 25);
  ui::TMainScreenSources& m = ui::MainScreenSources();
  struct TCase {
    uint8_t reklama;
    bool batch, monochrome, low;
  };
  for (const TCase c : {TCase{1, false, false, false}, TCase{0, true, true, true}}) {
    SCOPED_TRACE(int(c.reklama));
    InstallationRecord().InsReklama = c.reklama;
    StartOptions().BatchMode = c.batch;
    StartOptions().Monochrome = c.monochrome;
    ui::CalendarState().settings.CalendarPanelLow = c.low;
    EXPECT_EQ(m.bannerSwitch(), c.reklama != 0);
    EXPECT_EQ(m.bannerSuppressed(), c.batch);
    EXPECT_EQ(m.plainDesktop(), c.monochrome);
    EXPECT_EQ(m.calendarPanelLow(), c.low);
  }
  // A screen too small for the emblem window shows none.
  StartOptions().BatchMode = false;
  InstallationRecord().InsReklama = 1;
  con.Resize(60, 20);
  platform::UpdateConsole();
  platform::InitConsole(&con, 60, 20);
  EXPECT_TRUE(m.bannerSuppressed());
  platform::ResetConsole();
  EXPECT_EQ(m.noteSheetFileName(), GetFileName(1));
  EXPECT_NE(m.noteSheetFileName().find("LISTEK.T00"), std::string::npos) << m.noteSheetFileName();
  EXPECT_FALSE(m.stationTableOpen());
  recfile::RecordLayer.NetworkKind = 2;
  EXPECT_EQ(m.networkKind(), 2);
  recfile::RecordLayer.NetworkKind = 0;
  EXPECT_FALSE(common::PeriodCheckHooks().UserIsAdministrator());
  LoginValues().IsAdministrator = true;
  EXPECT_TRUE(common::PeriodCheckHooks().UserIsAdministrator());
  InstallationRecord().NetCheckInterval = 2.0;
  ApplyInstallationRecordHook();
  EXPECT_EQ(NetworkPollingIntervalHook(), 36u * 55u);  // 2000 ms in whole ticks
  LoginValues() = TLoginValues{};
  ResetStartOptions();
  ui::CalendarState().settings = ui::TCalendarSettings{};
  common::ResetShellValueHooks();
  common::ResetPeriodCheckHooks();
  ResetStationFile();
  ui::ResetMainScreen();
}

// The station's user level and VAT protection come from its record, and the
// logged-in user is the operator of the login.
TEST_F(InstallRecordRunTest, UserLevelVatProtectionAndLoggedInUserAreTheStations) {
  WriteUserFile();
  InstallSettingsServices();
  LoadInstallationFilesHook();
  for (uint8_t level : {uint8_t(0), uint8_t(2)}) {
    InstallationRecord().UserLevel = level;
    EXPECT_EQ(UserLevelHook(), level);
    EXPECT_EQ(common::CurrentUserLevel(), int8_t(level));
  }
  for (uint8_t on : {uint8_t(1), uint8_t(0)}) {
    InstallationRecord().InsOznacVetyDphUza = on;
    EXPECT_EQ(common::PeriodCheckHooks().InsOznacVetyDphUza(), on != 0);
  }
  EXPECT_EQ(common::OperatorNameOrAnonym(), "Anonym");
  LoginValues().CurrentUserName = "Novák   "_kam;
  EXPECT_TRUE(common::LoggedInUserHook().loggedIn);
  EXPECT_EQ(common::OperatorNameOrAnonym(), "Novák"_kam);
  LoginValues() = TLoginValues{};
  UserLevelHook.Reset();
  common::PeriodCheckHooks().InsOznacVetyDphUza.Reset();
  common::ResetShellValueHooks();
}

// The time-data dialog's period belongs to the record: the next applying of
// the settings (any settings change) and the next start keep it.
TEST_F(InstallRecordRunTest, PeriodOfTheTimeDataDialogSurvivesASettingsChangeAndARestart) {
  WriteUserFile();
  InstallSettingsServices();
  LoadInstallationFilesHook();
  ASSERT_EQ(common::PeriodSettings.ucetniObdobi, "03-26");
  // What the dialog does when it is accepted with the period 07-26.
  common::PeriodSettings.ucetniObdobi = "07-26";
  const common::TDayNumber date = common::DMYToDate(20, 7, 2026);
  common::PeriodCheckHooks().StoreTimeData(date, common::HMSToTime(10, 0, 0));
  EXPECT_EQ(ReadFile(InstallFile()).substr(380, 5), "07-26");
  EXPECT_EQ(GetLE32(ReadFile(InstallFile()).data() + 385), uint32_t(date));
  // A settings change: the record is applied and saved again.
  InstallationRecord().Zvuk = 0;
  ApplyInstallationRecordHook();
  SaveInstallationFilesHook();
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "07-26");
  EXPECT_EQ(Naming().UcetniObdobi, "07-26");
  // The next start reads it back.
  common::PeriodSettings.ucetniObdobi.clear();
  LoadInstallationFilesHook();
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "07-26");
  common::PeriodCheckHooks().StoreTimeData.Reset();
}

// A program started without a working date of the caller takes today's: a
// new unit's period is the current month, never "  -  ".
TEST_F(InstallRecordRunTest, FirstStartTakesThePeriodFromTodaysDate) {
  WriteUserFile();
  common::SetWorkingDate(0);
  common::SystemClockHook.Set([] { return common::TClockReading{2026, 11, 9, 8, 0, 0}; });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile(InstallFile()).substr(380, 5), "11-26");
  EXPECT_EQ(common::WorkingDate(), common::DMYToDate(9, 11, 2026));
  common::SystemClockHook.Reset();
}

TEST_F(InstallRecordRunTest, StartWithoutUserFileEndsWith605AndSavesNothing) {
  EXPECT_EQ(Run(), 605);
  EXPECT_FALSE(Exists(InstallFile()));
  EXPECT_THAT(screen, HasSubstr("nelze otevrít."));
}

}  // namespace
}  // namespace orb::shell::test
