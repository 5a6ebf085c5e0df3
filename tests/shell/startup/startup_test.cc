// The start-up and the exit chain, run in-process through RunProgram: the
// order of the module initialisations and of their exit procedures from any
// point of the run, the end codes, batch mode, the program-log lines of the
// phases, and what a normal end saves.
#include "shell/startup/startup.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "platform/key_store.h"
#include "recfile/marks.h"
#include "recfile/user_env.h"
#include "records/shell/command_line.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/shell/plain_console.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "records/shell/shell_util.h"
#include "shell/startup/workdir_guard.h"
#include "common/devices/serial_ports.h"

namespace orb::shell {
namespace {

// Each test runs the program from its arguments to its end code inside the test process. Hooks
// gather the screen text, the warnings and the order of events in the members below. Warnings and
// reports share one list, so a test that expects an empty list rules out both.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlainWriteHook.Set([this](uint8_t, std::string_view t) { screen_ += KamenickyToUtf8(t); });
    PlainLineEndHook.Set([this] { screen_ += "\n"; });
    // Answers at once, so that a run never waits for a person at the keyboard.
    PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
    WarningHook.Set([this](std::string_view t) { warnings_.emplace_back(t); });
    ReportHook.Set([this](std::string_view t) { warnings_.emplace_back(t); });
    // The folder stands for a unit; the test of the check itself puts the
    // real one back.
    WorkingFolderHoldsUnitHook.Set([] { return true; });
    // The console settings go to a key store of the test's own.
    platform::SetKeyStoreFolder(keys_.path());
  }
  void TearDown() override {
    platform::SetKeyStoreFolder("");
    WorkingFolderHoldsUnitHook.Reset();
    ClearModuleInits();
    ResetServices();
    ResetPlainConsole();
    ResetProgramHooks();
    ResetStartupState();
    SetProcessParameters({});
  }
  // Runs the program once and returns its end code. The pointers in argv lead into the strings of
  // args, so args must be complete before the first one is taken; a later push_back could move the
  // strings. The folder option is added to every run, which keeps all files in dir_.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "orb_32");
    args.push_back("/B=" + dir_.path());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return RunProgram(int(argv.size()), argv.data());
  }
  std::string Log(const char* name = "ORB.LOG") const { return test::ReadFile(dir_ / name); }
  void Note(std::string s) { order_.push_back(std::move(s)); }
  // Four modules at shuffled stages, each with its exit procedure.
  void AddModules() {
    // Registered as stock, screen, serial, engine but expected to start as screen, engine, serial,
    // stock, so the order has to come from the stage and not from the registration.
    for (auto [stage, name] : {std::pair{isModules, "stock"}, std::pair{isPlatform, "screen"},
                               std::pair{isServices, "serial"}, std::pair{isRecordFiles, "engine"}}) {
      std::string n = name;
      // The exit procedure is installed by the initialisation itself, so a module that never
      // started has none to run.
      AddModuleInit(stage, n, [this, n] {
        Note("init " + n);
        AddExitProc([this, n] { Note("exit " + n); });
      });
    }
    // The note marks the moment when the exit chain asks for the text of the end code. The
    // returned text makes the log line of the error predictable.
    DosErrorTextHook.Set([this](int code) {
      Note("exit handler");
      return std::string("text of ") + std::to_string(code) + ".";
    });
  }

  test::TTempFolder dir_;
  test::TTempFolder keys_;  // the key store
  std::string screen_;
  std::vector<std::string> warnings_;
  std::vector<std::string> order_;
};

// Halts from several frames down: a depth of 5 makes six nested calls, 5 to 0, before Halt is
// reached. A negative depth returns without halting.
void DeepInsideAModule(int depth) {
  if (depth < 0) return;
  if (depth == 0) Halt(501);
  DeepInsideAModule(depth - 1);
}

// The halt has to leave all the nested calls and still run every exit procedure, the module
// started last being the first to go. The error text is fetched before any module is shut down.
TEST_F(StartupTest, ExitProceduresRunInReverseOfTheStartFromDeepInsideAModule) {
  AddModules();
  MainLoopHook.Set([this] {
    Note("main loop");
    DeepInsideAModule(5);
  });
  EXPECT_EQ(Run({}), 501);
  const std::vector<std::string> expected = {"init screen", "init engine",  "init serial", "init stock",
                                             "main loop",   "exit handler", "exit stock",  "exit serial",
                                             "exit engine", "exit screen"};
  EXPECT_EQ(order_, expected);
  EXPECT_NE(Log().find(" chyba : (501) - text of 501."), std::string::npos) << Log();
}

// Here the end comes after the modules have started but before the main loop, so the same chain is
// expected without "main loop".
TEST_F(StartupTest, ExitProceduresRunInReverseWhenTheStartUpEnds) {
  AddModules();
  EXPECT_EQ(Run({"/Q"}), 601);
  const std::vector<std::string> expected = {"init screen", "init engine", "init serial", "init stock", "exit handler",
                                             "exit stock",  "exit serial", "exit engine", "exit screen"};
  EXPECT_EQ(order_, expected);
  // Phase 0: no log line and, from 600 up, no run-time error box.
  EXPECT_FALSE(test::Exists(dir_ / "ORB.LOG"));
  EXPECT_TRUE(warnings_.empty());
}

// "broken" shares the stage of "serial" and is registered after it, so "serial" is already up when
// the halt comes and "stock" is not. Only the three started modules may be shut down, again in
// reverse.
TEST_F(StartupTest, HaltInAModuleInitialisationRunsWhatIsInstalledSoFar) {
  AddModules();
  AddModuleInit(isServices, "broken", [] { Halt(503); });
  EXPECT_EQ(Run({}), 503);
  const std::vector<std::string> expected = {"init screen", "init engine", "init serial",
                                             "exit serial", "exit engine", "exit screen"};
  EXPECT_EQ(order_, expected);
}

TEST_F(StartupTest, NormalRunLogsStartAndEndAndSaysGoodbye) {
  int saved = 0;
  // Takes the place of reading the files and only marks the installation as loaded.
  LoadInstallationFilesHook.Set([] { SetInstallationLoaded(true); });
  SaveInstallationFilesHook.Set([&] { ++saved; });
  EXPECT_EQ(Run({}), 0);
  std::string log = Log();
  EXPECT_NE(log.find("*** ORB 17.00 - start programu; operátor : Anonym ***"_kam), std::string::npos) << log;
  EXPECT_NE(log.find("=== Konec práce programu ==="_kam), std::string::npos);
  EXPECT_NE(log.find("*** Nebylo zálohováno ! "_kam), std::string::npos);
  EXPECT_NE(screen_.find("Na shledanou v programu ORBANEX"), std::string::npos);
  // Exactly one save, so a second one from the exit chain would fail the test too.
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(warnings_.empty()) << KamenickyToUtf8(warnings_.empty() ? "" : warnings_[0]);
  EXPECT_FALSE(test::Exists(dir_ / "!_PROVOZ/ORB_00.TMP"));
}

// One end code with what it has to leave behind: whether the installation files are saved, whether
// the run-time error box appears, and a piece of the log. That piece is written in the log's own
// character codes and compared without conversion.
struct TEndCase {
  int halt;
  bool saves;
  bool box;
  const char* endLine;
};

class StartupEnds : public StartupTest, public ::testing::WithParamInterface<TEndCase> {};

// The two flags are independent: 500 saves without a box, 503 shows the box without saving, and
// 605 does neither.
TEST_P(StartupEnds, SavesOnlyOnNormalEndsAndBoxesOnlyBelow600) {
  const TEndCase& c = GetParam();
  int saved = 0;
  LoadInstallationFilesHook.Set([] { SetInstallationLoaded(true); });
  SaveInstallationFilesHook.Set([&] { ++saved; });
  MainLoopHook.Set([&] { Halt(c.halt); });
  EXPECT_EQ(Run({}), c.halt);
  EXPECT_EQ(saved, c.saves ? 1 : 0);
  bool boxed = false;
  // Other warnings may be in the list, so only the title of the error box decides.
  for (const auto& w : warnings_)
    if (w.find("Chyba za běhu programu■"_kam) != std::string::npos) boxed = true;
  EXPECT_EQ(boxed, c.box);
  EXPECT_NE(Log().find(std::string(c.endLine)), std::string::npos) << Log();
}

// The first literal is split after \xA0 because a hex escape takes in every hex digit that
// follows; unsplit, the letters "ce" would become part of the number.
INSTANTIATE_TEST_SUITE_P(Codes, StartupEnds,
                         ::testing::Values(TEndCase{500, true, false,
                                                    "=== Konec pr\xA0"
                                                    "ce programu ==="},
                                           TEndCase{255, false, true, "stiskem [Alt_X] ..."},
                                           TEndCase{503, false, true, " chyba : (503) - P\xA9\xA1stup odm\xA1tnut."},
                                           TEndCase{605, false, false, " chyba : (605) - "},
                                           TEndCase{606, false, false, "=== Konec"}));

TEST_F(StartupTest, RunTimeErrorBoxCarriesTheErrorText) {
  // An exception that escapes the main loop ends the run like a halt, here with code 8.
  MainLoopHook.Set([] { throw std::bad_alloc(); });
  EXPECT_EQ(Run({}), 8);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("\x02Nedostatek volné paměti.\x02 ~~Program bude ukončen."_kam), std::string::npos);
}

TEST_F(StartupTest, RunTimeErrorInPhaseZeroIsShownButNotLogged) {
  // The same error as above, but thrown while the installation files load, when the phase is still
  // 0. The user sees the box, yet neither the error line nor the closing line reaches the log.
  LoadInstallationFilesHook.Set([] { throw std::bad_alloc(); });
  EXPECT_EQ(Run({}), 8);
  EXPECT_EQ(StartUpPhase(), 0);
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(Log().find(" chyba : "), std::string::npos) << Log();
  EXPECT_EQ(Log().find("=== Konec"), std::string::npos) << Log();
}

TEST_F(StartupTest, BatchModeEndsWithTheBatchResultOrNine) {
  MainLoopHook.Set([] { SetBatchResultCode(7); });
  EXPECT_EQ(Run({"/A=AKCE.F01"}), 7);
  EXPECT_NE(screen_.find("Konec programu <ORBANEX>"), std::string::npos);
  EXPECT_EQ(screen_.find("Na shledanou"), std::string::npos);
  // Batch mode asks nobody to log in and writes no start line.
  EXPECT_EQ(Log().find("start programu"), std::string::npos);

  // An error code is folded into 9, so 501 comes out as 9, while 500, which counts as a normal
  // end, is passed on unchanged.
  MainLoopHook.Set([] { Halt(501); });
  EXPECT_EQ(Run({"/A=AKCE.F01"}), 9);
  MainLoopHook.Set([] { Halt(500); });
  EXPECT_EQ(Run({"/A=AKCE.F01"}), 500);
  // With no main loop in place the action is never carried out. The run still ends with 0, and
  // only the log tells that nothing was done.
  MainLoopHook.Reset();
  EXPECT_EQ(Run({"/A=AKCE.F01"}), 0);
  EXPECT_NE(Log().find("[AKCE.F01] - neprovedeno"), std::string::npos) << Log();
}

TEST_F(StartupTest, NetworkStationLogsInAndARefusedLoginEndsWith503) {
  std::vector<std::string> calls;
  InitStationFileHook.Set([&] { calls.push_back("init"); });
  LoginStationHook.Set([&] {
    calls.push_back("login");
    return false;
  });
  EXPECT_EQ(Run({"/L4"}), 503);
  // The station file has to be set up before the login, and the refused login must not be tried
  // again.
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "login"}));
  // The station number is filled to two digits: /L4 gives the extension L04.
  EXPECT_TRUE(test::Exists(dir_ / "ORB.L04"));
}

TEST_F(StartupTest, WaitingMessagesOfTheStationAreShown) {
  test::WriteFile(dir_ / "VZKAZY.T00", "Zavolej");
  std::string shown, title;
  OpenDeskTextFileHook.Set([&](const std::string& name, std::string_view t) {
    shown = name;
    title = std::string(t);
  });
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(shown, dir_.path() + "\\VZKAZY.T00");
  EXPECT_EQ(title, "Vzkazy");
}

// The installation hook must not be reached while the restore file lies in the session folder. The
// handle is kept open over the whole run and closed only after it.
TEST_F(StartupTest, GuardIsReadBeforeTheRecords) {
  std::filesystem::create_directory(dir_ / "!_PROVOZ");
  platform::TFileHandle restore;
  ASSERT_EQ(platform::CreateFile(dir_ / "!_PROVOZ/OBNOVA.TMP", restore), platform::deNone);
  bool loaded = false;
  LoadInstallationFilesHook.Set([&] { loaded = true; });
  EXPECT_EQ(Run({}), 606);
  platform::CloseFile(restore);
  EXPECT_FALSE(loaded);
  EXPECT_NE(screen_.find("Chyba   : [2]"), std::string::npos) << screen_;
}

// A working folder without a unit (no user file) ends with 605 and the
// user file's message before anything is made in it: no session folder.
TEST_F(StartupTest, AFolderWithoutAUnitGetsNoSessionFolder) {
  WorkingFolderHoldsUnitHook.Reset();
  bool loaded = false;
  LoadInstallationFilesHook.Set([&] { loaded = true; });
  EXPECT_EQ(Run({}), 605);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "!_PROVOZ"));
  EXPECT_NE(screen_.find("] nelze otevrít."), std::string::npos) << screen_;
  // Empty means that no log may be left behind either.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path())) << screen_;
}

TEST_F(StartupTest, ListFilesGoAtExitWhenTheSettingAsks) {
  std::filesystem::create_directory(dir_ / "LST");
  test::WriteFile(dir_ / "LST/KNIHA_OF.L{5", "x");
  test::WriteFile(dir_ / "LST/$DENIK01.LZC", "x");
  test::WriteFile(dir_ / "LST/POZNAMKA.TXT", "x");
  // The first run has no setting hook and must leave the list files alone; only the second run,
  // with the hook answering true, removes them. The text file in the same folder survives both.
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(test::Exists(dir_ / "LST/KNIHA_OF.L{5"));
  DeleteListFilesAtExitHook.Set([] { return true; });
  EXPECT_EQ(Run({}), 0);
  EXPECT_FALSE(test::Exists(dir_ / "LST/KNIHA_OF.L{5"));
  EXPECT_FALSE(test::Exists(dir_ / "LST/$DENIK01.LZC"));
  EXPECT_TRUE(test::Exists(dir_ / "LST/POZNAMKA.TXT"));
}

// The user who logged in at the start issues what is written from then on;
// the system administrator and a user without a name leave the issuer as
// it was.
TEST_F(StartupTest, TheLoggedInUserBecomesTheIssuer) {
  // The issuer holds 20 characters, so the first name is cut after "Jana Nováková z účtá". The
  // blank name counts as no name.
  struct {
    const char* name;
    bool administrator;
    std::string issuer;
  } const cases[] = {{"Jana Nováková z účtárny a skladu", false, "Jana Nováková z účtá"},
                     {"Správce", true, "dříve"},
                     {"   ", false, "dříve"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since the first one overwrites it and the later ones check that it
    // is kept.
    InstallationRecord().Vystavil = "dříve"_kam;
    UserLoginHook.Set([&] {
      // The name is converted before it is stored, so the cut counts one byte for each letter,
      // accented or not.
      LoginValues() = TLoginValues{7, Utf8ToKamenicky(c.name), c.administrator};
      return true;
    });
    std::string seen;
    // Read inside the main loop, to show that the issuer is already in place when the user starts
    // to work.
    MainLoopHook.Set([&] { seen = KamenickyToUtf8(InstallationRecord().Vystavil.view()); });
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(seen, c.issuer);
  }
  // The record and the login values are shared by the whole process, so the last user is cleared
  // here.
  LoginValues() = TLoginValues{};
  ResetInstallationState();
}

TEST_F(StartupTest, FailedUserLoginEndsWith504) {
  UserLoginHook.Set([] { return false; });
  EXPECT_EQ(Run({}), 504);
}

// A refused login ends the run with 504, which a batch run reports as 9.
TEST_F(StartupTest, BatchModeLogsTheUserInAndEndsWhenRefused) {
  int logins = 0;
  UserLoginHook.Set([&] {
    ++logins;
    return false;
  });
  EXPECT_EQ(Run({"/A=AKCE.F01"}), 9);
  // One refusal is final; the user is not asked a second time.
  EXPECT_EQ(logins, 1);
  // The end code hides the cause behind 9, but the log keeps the real one.
  EXPECT_NE(Log().find("504"), std::string::npos) << Log();
}

// The main loop leaves a setup command and halts with 604. The run is expected to tell the user
// that this cannot be done and to keep the command in the log.
TEST_F(StartupTest, NewVersionFromDisketteIsNotInstalledHere) {
  MainLoopHook.Set([] {
    SetPendingSetupCommand("A:\\SETUP /P=C:\\ORB /D=C:\\UCTO /E=A:\\ /X");
    Halt(604);
  });
  EXPECT_EQ(Run({}), 604);
  EXPECT_NE(screen_.find("Instalace nové verze programu z diskety není v této verzi programu k dispozici"),
            std::string::npos)
      << screen_;
  EXPECT_NE(Log().find("A:\\SETUP /P=C:\\ORB"), std::string::npos);
}

// The record layer's files of the session: the user-environment file in the
// unit's ENV folder and the selection file in its work-file folder are open
// while the user works; at exit the selection file goes and the environment
// file stays for the next run.
TEST_F(StartupTest, SessionFilesOfTheRecordLayerAreOpenWhileTheUserWorks) {
  std::string envName, selectionName;
  bool envOpen = false, selectionOpen = false;
  // State and names are copied while the main loop runs, because the exit chain closes both files
  // before Run returns. A name is read only if its file is open, so a failed opening gives a
  // failed check and not a crash.
  MainLoopHook.Set([&] {
    envOpen = recfile::UserEnvState.UserEnvironmentOpen;
    selectionOpen = recfile::SelectionState.SelectionOpen;
    if (envOpen) envName = recfile::UserEnvState.UserEnvironment->Name;
    if (selectionOpen) selectionName = recfile::SelectionState.Selection->Name;
  });
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(envOpen && selectionOpen);
  EXPECT_EQ(envName, dir_.path() + "\\ENV\\EA_00000");
  EXPECT_EQ(selectionName, dir_.path() + "\\TMP\\SELECT00");
  EXPECT_FALSE(recfile::UserEnvState.UserEnvironmentOpen);
  EXPECT_FALSE(recfile::SelectionState.SelectionOpen);
  EXPECT_TRUE(test::Exists(dir_ / "ENV/EA_00000.DAT"));
  EXPECT_FALSE(test::Exists(dir_ / "TMP/SELECT00.DAT"));
  EXPECT_EQ(Log().find("Seznam vybraných položek - neprovedeno"_kam), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Prostředí uživatele"_kam), std::string::npos) << Log();
  EXPECT_TRUE(warnings_.empty());
  // The next run finds the environment file of the same disk and keeps it.
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(warnings_.empty());
}

// The start-up sets the serial-port interface up: a call before any driver
// sets 8905, and a port still open at the end is closed by the exit chain,
// in every run.
TEST_F(StartupTest, SerialPortsAnswerWithoutADriverAndCloseAtTheEnd) {
  // Two runs in one process show that the first end leaves the interface in a state from which it
  // can be set up again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    common::TSerialPort port;
    int closes = 0;
    port.close = [&](common::TSerialPort*& p) {
      ++closes;
      for (auto& e : common::SerialState().OpenPorts)
        if (e == p) e = nullptr;
    };
    // Starts as true so that the false checked below can only come from the call.
    bool ready = true;
    MainLoopHook.Set([&] {
      // Cleared first, so the error code read afterwards must stem from this call.
      common::LastDeviceError() = 0;
      ready = common::PortInterface().PortCharReady(&port);
      EXPECT_EQ(common::LastDeviceError(), common::kNoSerialDriverError);
      common::RegisterOpenPort(&port);
    });
    EXPECT_EQ(Run({}), 0);
    EXPECT_FALSE(ready);
    EXPECT_EQ(closes, 1);
  }
}

// The refusal comes before the environment folder is made. The requested network kind is
// nevertheless already entered in the record layer when the run ends.
TEST_F(StartupTest, NetworkKindThatCannotStartEndsWith503BeforeAnyFileOpens) {
  EXPECT_EQ(Run({"/N3"}), 503);
  ASSERT_FALSE(warnings_.empty());
  EXPECT_NE(warnings_.front().find("Síťové prostředí"_kam), std::string::npos);
  EXPECT_NE(warnings_.front().find("Novell"), std::string::npos);
  EXPECT_FALSE(test::Exists(dir_ / "ENV"));
  EXPECT_EQ(recfile::RecordLayer.NetworkKind, nkNovell);
}

}  // namespace
}  // namespace orb::shell
