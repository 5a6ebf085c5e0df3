// The working-folder guard: the states of copies with and without station
// numbers, stale markers left by crashed copies, the backup and restore
// markers, and the refusal as the program shows it.
#include "shell/startup/workdir_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "records/shell/command_line.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"
#include "records/shell/shell_util.h"

namespace orb::shell {
namespace {

// Gives a test its own program folder, collects what the guard prints in screen_ and answers its
// wait for a key, so refusals run without a console.
class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns a program halt into a ProgramHalt exception, which a test can catch and whose code it
    // can read.
    SetHaltThrows(true);
    ResetStartOptions();
    ResetWorkdirGuard();
    SetProgramDirectoryOverride(dir_.path());
    PlainWriteHook.Set([this](uint8_t, std::string_view t) { screen_ += KamenickyToUtf8(t); });
    PlainLineEndHook.Set([this] { screen_ += "\n"; });
    // A refusal waits for a key; this returns one at once and counts, so a test can tell that the
    // wait took place.
    PlainReadKeyHook.Set([this] {
      ++keys_;
      return uint16_t(0x1C0D);
    });
    // Made in advance, so that markers can be placed before the session is opened.
    std::filesystem::create_directory(dir_ / "!_PROVOZ");
  }
  void TearDown() override {
    // The handles are closed first, so the temporary folder is removed with no marker still open.
    for (auto h : held_) platform::CloseFile(h);
    ClearBackupMarker();
    ClearRestoreMarker();
    ResetWorkdirGuard();
    ResetPlainConsole();
    ResetStartOptions();
  }
  void Station(uint8_t n) {
    StartOptions().StationNumber = n;
    // The suffix has at least two digits: 3 gives "03", 12 gives "12", and 0 gives "00" for a copy
    // without a number.
    StartOptions().StationSuffix = n < 10 ? "0" + std::to_string(n) : std::to_string(n);
  }
  std::string Marker(const std::string& name) const { return dir_ / ("!_PROVOZ/" + name); }
  // Another running copy (or a running backup) holding its marker.
  void Hold(const std::string& name) {
    // The open handle makes the difference between a living copy and a crashed one: Stale below
    // leaves the same file with nobody holding it.
    platform::TFileHandle h;
    ASSERT_EQ(platform::CreateFile(Marker(name), h), platform::deNone);
    held_.push_back(h);
  }
  // A marker left behind by a copy that crashed.
  void Stale(const std::string& name) { test::WriteFile(Marker(name), ""); }
  bool HeldByAnother(const std::string& name) {
    platform::TFileHandle h;
    // Tries to open the marker and closes it again at once. Any error counts as held, so a missing
    // file may do so as well; where that matters, check that the file exists too.
    if (platform::OpenFile(Marker(name), false, false, h) == platform::deNone) {
      platform::CloseFile(h);
      return false;
    }
    return true;
  }

  test::TTempFolder dir_;
  std::vector<platform::TFileHandle> held_;
  std::string screen_;
  int keys_ = 0;
};

// One start of the program: the station number, the markers found in the folder, and the state and
// file name that the guard must report.
struct TGuardCase {
  const char* name;
  uint8_t station;
  std::vector<std::string> held;
  std::vector<std::string> stale;
  uint16_t state;
  const char* fileShown;  // name in the session folder
};

class GuardStates : public GuardTest, public ::testing::WithParamInterface<TGuardCase> {};

TEST_P(GuardStates, DecidesTheSession) {
  const TGuardCase& c = GetParam();
  Station(c.station);
  // Both kinds of marker must be in place before the session is opened, because the guard decides
  // from what it finds at that moment.
  for (const auto& h : c.held) Hold(h);
  for (const auto& s : c.stale) Stale(s);
  bool accepted = OpenProgramSession();
  EXPECT_EQ(accepted, c.state == ssAccepted);
  EXPECT_EQ(LastSessionState(), c.state) << screen_;
  EXPECT_EQ(LastSessionFile(), SessionFolder() + c.fileShown);
  // After an accepted start the copy's own stale marker has been taken over, so it still exists
  // and the loop passes over it. Other stale markers must be gone.
  const std::string own = std::string("ORB_") + StationSuffix() + ".TMP";
  for (const auto& s : c.stale)
    if (s != own || !accepted) {
      EXPECT_FALSE(test::Exists(Marker(s))) << s << " should be deleted";
    }
  for (const auto& h : c.held) EXPECT_TRUE(test::Exists(Marker(h))) << h << " must survive";
  if (accepted) {
    EXPECT_TRUE(HeldByAnother(std::string("ORB_") + StationSuffix() + ".TMP"));
    EXPECT_EQ(keys_, 0);
    EXPECT_EQ(screen_, "");
  } else {
    // Exactly one wait for a key, so the refusal screen was shown once.
    EXPECT_EQ(keys_, 1);
    EXPECT_NE(screen_.find("Chyba   : [" + std::to_string(c.state) + "]"), std::string::npos) << screen_;
  }
}

// The values after the name are the station, held markers, stale markers, state and file shown. A
// backup outranks a clash of copies: with ZALOHA.TMP and ORB_06.TMP both held, a copy without a
// number is told of the backup. That copy beside a mere station gets "*.*", as no single file is
// to blame. State 10140 is an engine error passed on as it is, when the copy's own marker is
// already held.
INSTANTIATE_TEST_SUITE_P(
    Copies, GuardStates,
    ::testing::Values(
        TGuardCase{"CrashedStationIsRecovered", 3, {}, {"ORB_03.TMP"}, ssAccepted, "ORB_03.TMP"},
        TGuardCase{"CrashedUnnumberedCopyIsRecovered", 0, {}, {"ORB_00.TMP", "ORB_04.TMP"}, ssAccepted, "ORB_00.TMP"},
        TGuardCase{"StationBesideAnotherStation", 2, {"ORB_05.TMP"}, {}, ssAccepted, "ORB_02.TMP"},
        TGuardCase{"UnnumberedAmongStations", 0, {"ORB_05.TMP"}, {}, ssUnnumberedAmongStations, "*.*"},
        TGuardCase{"StationMeetsUnnumbered", 4, {"ORB_00.TMP"}, {}, ssStationMeetsUnnumbered, "ORB_00.TMP"},
        TGuardCase{"SameStationTwice", 7, {"ORB_07.TMP"}, {}, 10140, "ORB_07.TMP"},
        TGuardCase{"SecondUnnumberedCopy", 0, {"ORB_00.TMP"}, {}, 10140, "ORB_00.TMP"},
        TGuardCase{"BackupRunningRefusesStation", 3, {"ZALOHA.TMP"}, {}, ssBackupRunning, "ZALOHA.TMP"},
        TGuardCase{
            "BackupRunningRefusesUnnumbered", 0, {"ZALOHA.TMP", "ORB_06.TMP"}, {}, ssBackupRunning, "ZALOHA.TMP"},
        TGuardCase{"RestoreRunning", 1, {"OBNOVA.TMP"}, {}, ssRestoreRunning, "OBNOVA.TMP"},
        TGuardCase{"CrashedBackupLeavesNoTrace", 1, {}, {"ZALOHA.TMP", "OBNOVA.TMP"}, ssAccepted, "ORB_01.TMP"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardTest, RefusalScreenNamesTheProgramTheFileAndTheEmergencyWayOut) {
  // The refusal screen prints the program's path from here, so the test sets a known one.
  SetProcessParameters({"/usr/bin/orb_32"});
  Hold("ZALOHA.TMP");
  EXPECT_FALSE(OpenProgramSession());
  EXPECT_NE(screen_.find(" Start programu Orbanex "), std::string::npos);
  EXPECT_NE(screen_.find("Pokus o prihlásení uzivatele k databázi v prubehu zálohy dat.\n\n"
                         "V pracovním adresári probíhá záloha porízen∞ch dat."),
            std::string::npos)
      << screen_;
  // Paths are shown with the separator of Linux.
  EXPECT_NE(screen_.find("PS: v nouzi je mozno adresár " + dir_.path() + "/!_PROVOZ vymazat rucne. :=)"),
            std::string::npos)
      << screen_;
  EXPECT_NE(screen_.find("Program : /usr/bin/orb_32"), std::string::npos);
  EXPECT_NE(screen_.find("Soubor  : " + dir_.path() + "/!_PROVOZ/ZALOHA.TMP"), std::string::npos);
  EXPECT_NE(screen_.find("Stisknete libovolnou klavesu ...\a"), std::string::npos);
  // TearDown does not reset the process parameters, so the test does it.
  SetProcessParameters({});
}

TEST_F(GuardTest, EngineErrorRefusalHasAnEmptyMessage) {
  // The guard has no text of its own for an engine error; the screen then carries just the number.
  EXPECT_EQ(SessionStateMessage(10140), "");
  EXPECT_NE(SessionStateMessage(ssStationMeetsUnnumbered).find("s císlem stanice."_kam), std::string::npos);
}

TEST_F(GuardTest, GivingUpTheSessionFreesTheMarkerForTheNextStart) {
  Station(6);
  ASSERT_TRUE(OpenProgramSession());
  ASSERT_TRUE(SessionOpen());
  // Clearing the backup marker also gives up the program session and deletes its own marker, here
  // ORB_06.TMP.
  ClearBackupMarker();
  EXPECT_FALSE(SessionOpen());
  EXPECT_FALSE(test::Exists(Marker("ORB_06.TMP")));
  ASSERT_TRUE(OpenProgramSession());  // as the data backup does after archiving
  EXPECT_TRUE(HeldByAnother("ORB_06.TMP"));
}

TEST_F(GuardTest, WorkMarkerKeepsEveryCopyOutUntilCleared) {
  // 0 takes the backup marker ZALOHA.TMP, 1 the restore marker OBNOVA.TMP.
  ASSERT_TRUE(SetWorkMarker(0));
  EXPECT_TRUE(WorkMarkerHeld());
  EXPECT_TRUE(HeldByAnother("ZALOHA.TMP"));
  Station(2);
  // Refused although the marker belongs to this very process: the guard makes no exception for its
  // own work marker.
  EXPECT_FALSE(OpenProgramSession());
  EXPECT_EQ(LastSessionState(), ssBackupRunning);
  // Clears the work marker whichever kind it is; here it removes ZALOHA.TMP.
  ClearRestoreMarker();
  EXPECT_FALSE(WorkMarkerHeld());
  EXPECT_FALSE(test::Exists(Marker("ZALOHA.TMP")));
  EXPECT_TRUE(OpenProgramSession());
  ASSERT_TRUE(SetWorkMarker(1));
  EXPECT_TRUE(HeldByAnother("OBNOVA.TMP"));
}

TEST_F(GuardTest, SessionFolderThatCannotBeMadeEndsWith503) {
  std::filesystem::remove_all(dir_ / "!_PROVOZ");
  // A plain file under the folder's name makes creating the folder fail.
  test::WriteFile(dir_ / "!_PROVOZ", "not a folder");
  WarningHook.Set([](std::string_view) {});
  try {
    OpenProgramSession();
    // Reached only if nothing was thrown, which would mean that the halt did not happen.
    ADD_FAILURE() << "the session was opened";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 503);
  }
  // The warning hook was replaced in this test, and TearDown does not restore it.
  ResetProgramHooks();
}

// Starts the real program as a second process, so the marker held here is met across processes and
// not just within one.
TEST(GuardProcess, HeldBackupMarkerRefusesTheStartWith606) {
  test::TTempFolder dir;
  std::filesystem::create_directory(dir / "!_PROVOZ");
  platform::TFileHandle h;
  ASSERT_EQ(platform::CreateFile(dir / "!_PROVOZ/ZALOHA.TMP", h), platform::deNone);
  auto r = test::RunOrb32({"/L3"}, dir.path());
  // Closed after the program has ended, so the marker was held for the whole run.
  platform::CloseFile(h);
  ASSERT_TRUE(r.started);
  // An exit status keeps only the low eight bits: 606 arrives as 94, so the full code is looked
  // for in the error output.
  EXPECT_EQ(r.status, 606 % 256) << r.out << r.err;
  EXPECT_NE(r.err.find("end code 606"), std::string::npos);
  EXPECT_NE(r.out.find("Chyba   : [1]"), std::string::npos) << r.out;
  // Refused before the records: nothing but the guard touched the folder.
  EXPECT_FALSE(test::Exists(dir / "ORB.L03"));
}

TEST(GuardProcess, StaleMarkerOfACrashedCopyIsRemovedAndTheStartGoesOn) {
  test::TTempFolder dir;
  std::filesystem::create_directory(dir / "!_PROVOZ");
  test::WriteFile(dir / "!_PROVOZ/ORB_00.TMP", "");
  // The start passes the guard here and goes on to the records, so blank ones are provided.
  test::WriteBlankUserRecords(dir.path());
  auto r = test::RunOrb32({}, dir.path());
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(test::Exists(dir / "!_PROVOZ/ORB_00.TMP"));  // and given up at the end
  // The closing line in the log shows that the program reached its regular end, which a status of
  // 0 and a missing marker alone would not prove.
  EXPECT_NE(test::ReadFile(dir / "ORB.LOG").find("=== Konec práce programu ==="_kam), std::string::npos);
}

}  // namespace
}  // namespace orb::shell
