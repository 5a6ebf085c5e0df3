// The station file between two real stations: this test process is station
// 01 and starts itself again as station 02 (a mode of this program chosen by
// its first argument), both working in one temporary working folder. Every
// wait is bounded; a peer that does not answer is killed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "base/eventually.h"
#include "recfile/engine_file.h"
#include "recfile/header_check.h"
#include "recfile/record_ops.h"
#include "shell/users/station_list.h"
#include "shell/startup/workdir_guard.h"
#include "shell/users/station_fixture.h"

extern char** environ;

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kPeerSwitch = "--orb-station-peer";

// A clock that runs in real time but can be put onto another day.
class TDatedClock : public platform::TClock {
 public:
  uint64_t MonotonicMs() override {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  platform::TLocalTime Now() override { return local; }
  platform::TLocalTime local{2026, 3, 15, 0, 23, 59, 0, 0};
};

// ---- Both stations' set-up ------------------------------------------------------

void AppendLine(const std::string& file, const std::string& line) {
  std::ofstream out(file, std::ios::app);
  out << line << "\n";
}

void StationSetUp(const std::string& folder, const std::string& station, uint16_t version) {
  SetProgramDirectoryOverride(folder);
  StartOptions().NetworkKind = nkMsNet;
  StartOptions().StationNumber = uint8_t(std::stoi(station));
  StartOptions().StationSuffix = station;
  recfile::RecordLayer.NetworkKind = nkMsNet;
  StationIdentityHook.Set([station, version] {
    TStationIdentity id;
    id.Station = station;
    id.Workplace = "Pracoviste " + station;
    id.Operator = "Anonym";
    id.Version = version;
    return id;
  });
  RecordProtectionSettingHook.Set([] { return true; });
  CreateDirectoryPath(folder + "\\!_PROVOZ");
}

recfile::TRecordFile* InvoiceTable(const std::string& folder, int32_t record) {
  static recfile::PRecordFile table = nullptr;
  if (!table) recfile::InitRecordFile(table);
  table->Name = folder + "\\FAKTURY";
  table->Description = "Faktury";
  table->CurrentRecord = record;
  return table;
}

// The peer: station `argv[3]` of version `argv[4]` in folder `argv[2]` runs
// the actions that follow and writes what it sees to peer_<nn>.log:
//   login         LoginStation (exit status 3 when refused)
//   mark:N        MarkRecordInUse of record N of FAKTURY
//   send:TEXT     NotifyStations(TEXT)
//   serve         polls its messages until the file stop_<nn> appears
//                 (a guard of several minutes ends an orphaned peer)
//   exit          the exit's clean-up, logout and close
int RunPeer(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string folder = argv[2], station = argv[3];
  const std::string logFile = folder + "/peer_" + station + ".log";
  SetHaltThrows(true);
  ResetProgramHooks();
  recfile::ResetEngineState();
  if (recfile::EngineInit(nkMsNet, 64) < 8) return 2;
  StationSetUp(folder, station, uint16_t(std::stoi(argv[4])));
  WarningHook.Set([&](std::string_view t) { AppendLine(logFile, "warning: " + PlainMessageText(t)); });
  ReportHook.Set([&](std::string_view t) { AppendLine(logFile, "report: " + PlainMessageText(t)); });
  ProgramLogHook.Set([&](std::string_view t) { AppendLine(logFile, "log: " + KamenickyToUtf8(t)); });
  recfile::TEngineFile marker;
  TakeMarker(SessionFolder() + "ORB_" + station + ".TMP", marker);
  try {
    InitStationFile();
    for (int i = 5; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "login") {
        if (!LoginStation()) {
          AppendLine(logFile, "refused");
          return 3;
        }
        AppendLine(logFile, "logged-in");
      } else if (a.rfind("mark:", 0) == 0) {
        MarkRecordInUse(InvoiceTable(folder, std::stoi(a.substr(5))));
        AppendLine(logFile, "marked");
      } else if (a.rfind("send:", 0) == 0) {
        NotifyStations(a.substr(5));
        AppendLine(logFile, "sent");
      } else if (a == "serve") {
        AppendLine(logFile, "serving");
        const auto until = std::chrono::steady_clock::now() + 3 * orb::test_waits::kGenerousWait;
        while (std::chrono::steady_clock::now() < until && !Exists(folder + "/stop_" + station)) {
          if (HandleStationMessage() && StationState().EndRequested) {
            AppendLine(logFile, "end-request: " + KamenickyToUtf8(StationState().EndSender));
            StationState().EndRequested = false;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      } else if (a == "exit") {
        ClearInUseMarksAtExit();
        LogoutStation();
        CloseStationFile();
        AppendLine(logFile, "exited");
      }
    }
  } catch (const ProgramHalt& h) {
    AppendLine(logFile, "halt " + std::to_string(h.code));
    return 4;
  }
  return 0;
}

// The peer mode is chosen before the first test, once every unit's globals
// are built.
class TPeerSwitch : public ::testing::Environment {
 public:
  void SetUp() override {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string a;
    while (std::getline(in, a, '\0')) args.push_back(a);
    if (args.size() < 2 || args[1] != kPeerSwitch) return;
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    std::fflush(nullptr);
    _exit(RunPeer(int(argv.size()), argv.data()));
  }
};
::testing::Environment* const gPeerSwitch = ::testing::AddGlobalTestEnvironment(new TPeerSwitch);

// ---- The test station ----------------------------------------------------------------

class StationFileTest : public TUsersTest {
 protected:
  void SetUp() override {
    TUsersTest::SetUp();
    platform::SetClock(&dated);
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(nkMsNet, 64), 8);
    StationSetUp(dir.path(), "01", 1700);
    ASSERT_EQ(TakeMarker(SessionFolder() + "ORB_01.TMP", marker), 0);
  }
  void TearDown() override {
    for (auto& [station, pid] : peers) {
      WriteFile(dir / ("stop_" + station), "");
      Reap(pid, true);
    }
    ReleaseMarker(marker);
    InvoiceTable(dir.path(), 0);
    TUsersTest::TearDown();
  }
  pid_t StartPeer(const std::string& station, uint16_t version, std::vector<std::string> actions) {
    std::vector<std::string> args = {"/proc/self/exe", kPeerSwitch, dir.path(), station, std::to_string(version)};
    args.insert(args.end(), actions.begin(), actions.end());
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    peers.emplace_back(station, pid);
    return pid;
  }
  std::string PeerLog(const std::string& station) { return ReadFile(dir / ("peer_" + station + ".log")); }
  // Waits until the peer's log holds the text.
  ::testing::AssertionResult WaitFor(const std::string& station, const std::string& text) {
    return orb::test_waits::Eventually("\"" + text + "\" in the log of station " + station,
                                       [&] { return PeerLog(station).find(text) != std::string::npos; });
  }
  // Waits for the peer's end; kills it when asked (after a few seconds) or
  // when it does not end.
  int Reap(pid_t pid, bool kill = false) {
    int status = 0;
    pid_t r = 0;
    const auto ended = orb::test_waits::Eventually(
        "the end of peer " + std::to_string(pid), [&] { return (r = waitpid(pid, &status, WNOHANG)) != 0; },
        kill ? std::chrono::seconds(5) : orb::test_waits::kGenerousWait);
    if (r == pid) {
      Forget(pid);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (r < 0) return -1;
    if (!kill) ADD_FAILURE() << ended.message();
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    Forget(pid);
    return -1;
  }
  int Stop(const std::string& station, pid_t pid) {
    WriteFile(dir / ("stop_" + station), "");
    return Reap(pid);
  }
  void Forget(pid_t pid) {
    for (size_t i = 0; i < peers.size(); ++i)
      if (peers[i].second == pid) {
        peers.erase(peers.begin() + long(i));
        return;
      }
  }
  int32_t LoggedInStations() {
    TStationSession session;
    return session.ok() ? recfile::KeyCount(StationState().File, kStationKeyLoggedIn) : -1;
  }
  int32_t InUseMarks() {
    TStationSession session;
    return session.ok() ? recfile::KeyCount(StationState().File, kStationKeyInUse) : -1;
  }
  void LogIn() {
    InitStationFile();
    ASSERT_TRUE(StationFileOpen());
    ASSERT_TRUE(LoginStation());
  }
  TDatedClock dated;
  recfile::TEngineFile marker;
  std::vector<std::pair<std::string, pid_t>> peers;
};

TEST_F(StationFileTest, FirstStationCreatesTheFileAndRecordLayoutIs390Bytes) {
  LogIn();
  // The station file names its three files with its own extensions, and
  // the files of the usual names are never made.
  for (const char* name : {"AAA__NET.00D", "AAA__NET.00I", "AAA__NET.00A"}) EXPECT_TRUE(Exists(dir / name)) << name;
  for (const char* name : {"AAA__NET.DAT", "AAA__NET.IX", "AAA__NET.DIA"}) EXPECT_FALSE(Exists(dir / name)) << name;
  TStationRecord r{};
  ASSERT_TRUE(ReadStationRecord("01", kStationKeyLoggedIn, r));
  EXPECT_EQ(r.Workplace.view(), PaddedText("Pracoviste 01", 30));
  EXPECT_EQ(r.Operator.view(), PaddedText("Anonym", 25));
  EXPECT_EQ(r.Version, 1700);
  EXPECT_EQ(r.LoggedIn, 1);
  EXPECT_EQ(r.Activity.view(), PaddedText("Přihlášení ..."_kam, 40));
  EXPECT_EQ(r.Date, common::DMYToDate(15, 3, 2026));
  EXPECT_EQ(r.Time, 23 * 3600 + 59 * 60);
  StationIdle();
  ASSERT_TRUE(ReadStationRecord("01", kStationKeyAll, r));
  EXPECT_EQ(r.Activity.view(), PaddedText("Nečinnost ..."_kam, 40));
  LogoutStation();
  EXPECT_EQ(LoggedInStations(), 0);
  ASSERT_TRUE(ReadStationRecord("01", kStationKeyAll, r));
  EXPECT_EQ(r.Activity.view(), PaddedText("Stanice odhlášena ..."_kam, 40));
  EXPECT_FALSE(ReadStationRecord("01", kStationKeyLoggedIn, r));
}

// One flipped bit of the header's slot count (byte 11: 16.7 million
// slots) is found at the open, which offers the rebuild: the start goes on
// at once, without a walk over slots the file does not hold.
TEST_F(StationFileTest, AFlippedBitOfTheSlotCountIsFoundAtTheStartAndRebuilt) {
  LogIn();
  LogoutStation();
  CloseStationFile();
  std::string dat = ReadFile(dir / "AAA__NET.00D");
  ASSERT_GT(dat.size(), 12u);
  dat[11] = '\x01';
  WriteFile(dir / "AAA__NET.00D", dat);
  recfile::InstallRebuildServices();
  ScriptAnswers({true});  // "Zkusit rekonstrukci dat?"
  LogIn();
  EXPECT_EQ(AskedQuestions().size(), 1u);
  TStationRecord r{};
  EXPECT_TRUE(ReadStationRecord("01", kStationKeyLoggedIn, r));
  EXPECT_EQ(ReadFile(dir / "AAA__NET.00D")[11], '\0') << "the count is true again";
  EXPECT_LT(log.size() + warnings.size() + reports.size(), 10u);
}

TEST_F(StationFileTest, OutsideANetworkEveryServiceReturnsAtOnce) {
  StartOptions().NetworkKind = 0;
  InitStationFile();
  EXPECT_FALSE(StationFileOpen());
  EXPECT_TRUE(LoginStation());
  EXPECT_FALSE(AskStationsToQuit(443, "Záloha"));
  EXPECT_TRUE(IsOnlyStation());
  EXPECT_FALSE(HandleStationMessage());
  EXPECT_FALSE(CheckRecordInUse(InvoiceTable(dir.path(), 17)));
  EXPECT_FALSE(Exists(dir / "AAA__NET.00D"));
}

TEST_F(StationFileTest, SecondStationWithAnotherVersionIsRefused) {
  LogIn();
  const pid_t pid = StartPeer("02", 1600, {"login", "exit"});
  EXPECT_EQ(Reap(pid), 3);
  const std::string log = PeerLog("02");
  EXPECT_THAT(log, HasSubstr("Rozdílné verze programu"));
  EXPECT_THAT(log, HasSubstr("je [16.00]"));
  EXPECT_THAT(log, HasSubstr("Na stanici číslo [01] je v provozu verze [17.00]"));
  EXPECT_EQ(LoggedInStations(), 1);
}

TEST_F(StationFileTest, ExclusiveCommandIsRefusedAndTheEndCommandArrivesAtTheOther) {
  LogIn();
  const pid_t pid = StartPeer("02", 1700, {"login", "serve", "exit"});
  ASSERT_TRUE(WaitFor("02", "serving"));
  EXPECT_EQ(LoggedInStations(), 2);
  EXPECT_FALSE(IsOnlyStation());
  // A command that does not need the others out runs and is recorded.
  EXPECT_FALSE(AskStationsToQuit(100, " Faktury "));
  // Backup: refused; the user sends the end command and declines the list.
  ScriptAnswers({true, false});
  EXPECT_TRUE(AskStationsToQuit(443, " Záloha dat "_kam));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_THAT(KamenickyToUtf8(AskedQuestions()[0]), HasSubstr("ostatní stanice ukončí práci"));
  ASSERT_TRUE(WaitFor("02", "end-request: 01 Pracoviste 01"));
  // Refused also when the user does not send it.
  ScriptAnswers({false, false});
  EXPECT_TRUE(AskStationsToQuit(443, " Záloha dat "_kam));
  // An ordinary message.
  NotifyStations("Prosím uložte rozpracované doklady"_kam);
  ASSERT_TRUE(WaitFor("02", "Zpráva : Prosím uložte rozpracované doklady"));
  EXPECT_THAT(PeerLog("02"), HasSubstr("Odesílatel : 01 Pracoviste 01"));
  EXPECT_EQ(Stop("02", pid), 0);
  EXPECT_EQ(LoggedInStations(), 1);
  EXPECT_TRUE(IsOnlyStation());
  EXPECT_FALSE(AskStationsToQuit(443, " Záloha dat "_kam));
}

TEST_F(StationFileTest, MessageFromTheOtherStationArrivesHere) {
  LogIn();
  const pid_t pid = StartPeer("02", 1700, {"login", std::string("send:Oběd ve 12"_kam), "send:konec ", "exit"});
  EXPECT_EQ(Reap(pid), 0);
  // The mailbox holds one message: the second replaced the first.
  EXPECT_TRUE(HandleStationMessage());
  EXPECT_TRUE(reports.empty());
  // The sender has logged out since: the end command is not accepted.
  EXPECT_FALSE(StationState().EndRequested);
  EXPECT_TRUE(LogHas("Odmítnut příkaz k ukončení"));
  EXPECT_FALSE(HandleStationMessage());
}

// The poll and the look at the in-use marker run while a screen waits in a
// field: opening and closing the station file writes nothing to the bottom
// row, where the field's hint is.
TEST_F(StationFileTest, ThePollLeavesTheBottomRowAlone) {
  LogIn();
  std::vector<std::string> bottom;
  THookScope<void(std::string_view)> watch(BottomLineHook, [&](std::string_view t) { bottom.emplace_back(t); });
  EXPECT_FALSE(HandleStationMessage());
  const pid_t pid = StartPeer("02", 1700, {"login", std::string("send:Oběd ve 12"_kam), "exit"});
  EXPECT_EQ(Reap(pid), 0);
  EXPECT_TRUE(HandleStationMessage());
  // The idle loop's look at the in-use marker, too.
  InUseTableChangedSinceLastLook();
  EXPECT_TRUE(bottom.empty()) << bottom.size() << " writes, the last [" << bottom.back() << "]";
}

TEST_F(StationFileTest, EndCommandFromALoggedInStationOfThisVersionIsAccepted) {
  LogIn();
  const pid_t pid = StartPeer("02", 1700, {"login", "send:  Halt", "serve", "exit"});
  ASSERT_TRUE(WaitFor("02", "serving"));
  EXPECT_TRUE(HandleStationMessage());
  EXPECT_TRUE(StationState().EndRequested);
  EXPECT_TRUE(LogHas("[!] Ukončení práce ze stanice : 02 Pracoviste 02"));
  EntryFormOpenHook.Set([] { return true; });
  EXPECT_FALSE(EndRequestMayTimeOut());
  EntryFormOpenHook.Set([] { return false; });
  EXPECT_TRUE(EndRequestMayTimeOut());
  EXPECT_EQ(Stop("02", pid), 0);
}

TEST_F(StationFileTest, InUseMarkWarnsTheOtherStationAndGoesAtItsExit) {
  LogIn();
  const pid_t pid = StartPeer("02", 1700, {"login", "mark:17", "serve", "exit"});
  ASSERT_TRUE(WaitFor("02", "serving"));
  EXPECT_TRUE(IsRecordInUse(dir.path() + "\\FAKTURY", 17));
  EXPECT_EQ(InUseHolder(dir.path() + "\\FAKTURY", 17), "02");
  // Records 1, 170 and 17 of another table are not in use.
  EXPECT_FALSE(IsRecordInUse(dir.path() + "\\FAKTURY", 170));
  EXPECT_FALSE(IsRecordInUse(dir.path() + "\\FAKTURY", 1));
  EXPECT_FALSE(IsRecordInUse(dir.path() + "\\FAKTURX", 17));
  ScriptAnswers({false});
  EXPECT_TRUE(CheckRecordInUse(InvoiceTable(dir.path(), 17)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Záznam používá (upravuje) jiný uživatel"));
  EXPECT_THAT(warnings[0], HasSubstr("02:Pracoviste 02; Anonym"));
  EXPECT_THAT(KamenickyToUtf8(AskedQuestions().back()), HasSubstr("Chcete se přesto pokusit záznam upravit?"));
  // Yes: this station may edit, and its own mark replaces the other one.
  ScriptAnswers({true});
  EXPECT_FALSE(CheckRecordInUse(InvoiceTable(dir.path(), 17)));
  EXPECT_FALSE(CheckRecordInUse(InvoiceTable(dir.path(), 18)));
  MarkRecordInUse(InvoiceTable(dir.path(), 18));
  EXPECT_EQ(Stop("02", pid), 0);
  // Station 02 removed only its own mark.
  EXPECT_FALSE(IsRecordInUse(dir.path() + "\\FAKTURY", 17));
  EXPECT_EQ(InUseHolder(dir.path() + "\\FAKTURY", 18), "01");
  ReleaseRecordInUse(InvoiceTable(dir.path(), 18));
  EXPECT_FALSE(IsRecordInUse(dir.path() + "\\FAKTURY", 18));
}

TEST_F(StationFileTest, LastStationOutClearsEveryMark) {
  LogIn();
  MarkRecordInUse(InvoiceTable(dir.path(), 5));
  const pid_t pid = StartPeer("02", 1700, {"login", "mark:6", "mark:7", "exit"});
  EXPECT_EQ(Reap(pid), 0);
  EXPECT_EQ(InUseMarks(), 1);  // only this station's mark is left
  // A crashed station left a mark of station 03 behind.
  {
    TStationSession session;
    ASSERT_TRUE(
        recfile::AddKeyEntry(StationState().File, InUseKeyOf(dir.path() + "\\FAKTURY", 9), 3, kStationKeyInUse));
  }
  EXPECT_EQ(InUseMarks(), 2);
  ClearInUseMarksAtExit();
  LogoutStation();
  EXPECT_EQ(InUseMarks(), 0);
  EXPECT_EQ(LoggedInStations(), 0);
}

TEST_F(StationFileTest, LivenessIsTheHeldRunMarkerNotTheDate) {
  LogIn();
  const pid_t pid = StartPeer("02", 1700, {"login", "serve", "exit"});
  ASSERT_TRUE(WaitFor("02", "serving"));
  // The next day: station 02 still works across midnight and stays.
  dated.local = {2026, 3, 16, 1, 0, 5, 0, 0};
  ASSERT_TRUE(LoginStation());
  EXPECT_EQ(LoggedInStations(), 2);
  // A station that died leaves its login; the next login clears it.
  ::kill(pid, SIGKILL);
  EXPECT_EQ(Reap(pid), -1);
  EXPECT_EQ(LoggedInStations(), 2);
  ASSERT_TRUE(LoginStation());
  EXPECT_EQ(LoggedInStations(), 1);
  TStationRecord r{};
  ASSERT_TRUE(ReadStationRecord("02", kStationKeyAll, r));
  EXPECT_EQ(r.Activity.view(), PaddedText("Stanice odhlášena ..."_kam, 40));
}

TEST_F(StationFileTest, StationsWorkingAtOnceWaitForEachOtherAndLoseNothing) {
  LogIn();
  const pid_t pid = StartPeer("02", 1700, {"login", "serve", "exit"});
  ASSERT_TRUE(WaitFor("02", "serving"));
  // While station 02 polls its mailbox every few milliseconds, this station
  // rewrites its own record and sends messages; every open meets the other
  // station's opens and waits for them.
  for (int i = 1; i <= 40; ++i) {
    StationIdle();
    EXPECT_FALSE(AskStationsToQuit(uint16_t(100 + i), " Faktury "));
    if (i % 10 == 0) {
      NotifyStations("zprava " + std::to_string(i));
      ASSERT_TRUE(WaitFor("02", "Zpráva : zprava " + std::to_string(i)));
    }
  }
  EXPECT_EQ(Stop("02", pid), 0);
  EXPECT_THAT(PeerLog("02"), Not(HasSubstr("nelze otevřít")));
  EXPECT_EQ(LoggedInStations(), 1);
}

TEST_F(StationFileTest, BeginnerMaySendMessagesButNoEndCommand) {
  UserLevelHook.Set([] { return 0; });
  const std::vector<std::pair<std::string, bool>> cases = {{"KONEC", false},
                                                           {"  konec ", false},
                                                           {"Halt", false},
                                                           {std::string("Konec práce v 16 h"_kam), true},
                                                           {"Ahoj", true}};
  for (const auto& [text, allowed] : cases) EXPECT_EQ(CheckEndCommandRight(text), allowed) << text;
  UserLevelHook.Set([] { return 1; });
  EXPECT_TRUE(CheckEndCommandRight("KONEC"));
}

TEST_F(StationFileTest, MessageToTheMarkedStationsSkipsThisStation) {
  LogIn();
  SendStationMessage("Ahoj", {}, "01");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Zprávu nelze odeslat vlastní stanici.");
  const pid_t pid = StartPeer("02", 1700, {"login", "exit"});
  EXPECT_EQ(Reap(pid), 0);
  SendStationMessage("Ahoj", {"01", "02"}, "01");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Zpráva odeslána, počet adresátů : 1"));
  TStationRecord r{};
  ASSERT_TRUE(ReadStationRecord("02", kStationKeyAll, r));
  EXPECT_EQ(r.MessagePending, 1);
  EXPECT_EQ(r.Sender.view(), "01");
}

TEST_F(StationFileTest, StationListRowsAndCount) {
  TStationRecord r{};
  r.Station = "02";
  r.Workplace = PaddedText("Sklad", 30);
  r.Operator = PaddedText("Novák"_kam, 25);
  r.LoggedIn = 1;
  r.Activity = PaddedText("Nečinnost ..."_kam, 40);
  EXPECT_EQ(StationRowText(r, 1),
            " 02 " + PaddedText("Sklad: Novák"_kam, 29) + " " + PaddedText("Nečinnost ..."_kam, 40));
  EXPECT_EQ(StationRowText(r, 2),
            " " + PaddedText("Sklad: Novák"_kam, 29) + " 02 " + PaddedText("Nečinnost ..."_kam, 40));
  r.MessagePending = 1;
  EXPECT_EQ(StationRowText(r, 1)[0], '!');
  r.MessagePending = 0;
  r.LoggedIn = 0;
  EXPECT_EQ(StationRowText(r, 1)[0], '\xFF');
  r.Station = "01";
  EXPECT_THAT(StationRowText(r, 1), HasSubstr(" Tento počítač ... "_kam));
  EXPECT_EQ(StationRowText(r, 1).substr(0, 1), std::string("■"_kam));
  // Its text stands in the column of the header's "AKTUÁLNÍ STAV" (column 35), by either key.
  for (int key : {1, 2}) {
    EXPECT_EQ(StationRowText(r, key).find("Tento"), StationListHeader(key).find("AKTU"_kam)) << key;
    EXPECT_EQ(StationRowText(r, key).find("Tento"), 34u) << key;
  }
  const std::vector<std::pair<int, std::string>> counts = {{1, " věta"}, {3, " věty"}, {5, " vět "}, {0, " vět "}};
  for (const auto& [n, end] : counts)
    EXPECT_EQ(KamenickyToUtf8(MarkedStationsText(n)), " Vybráno : " + PaddedText(std::to_string(n), 4) + end);
  EXPECT_TRUE(StationRowsFilter(r, "SKLAD", true));
  EXPECT_FALSE(StationRowsFilter(r, "SKLAD", false));
}

}  // namespace
}  // namespace orb::shell::test
