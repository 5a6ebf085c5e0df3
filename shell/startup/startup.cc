#include "shell/startup/startup.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "internet/core/console_settings.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/login_values.h"
#include "records/shell/user_record.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"
#include "shell/settings/print_helper.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "shell/startup/workdir_guard.h"
#include "shell/users/admin_password.h"
#include "shell/users/records_in_use.h"
#include "platform/console.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_file.h"
#include "recfile/save_unit.h"
#include "ui/entry/progress.h"
#include "recfile/user_env.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "ui/kit/programs.h"
#include "ui/lists/record_browser.h"
#include "common/devices/serial_ports.h"
#include "ui/entry/small_dialogs.h"
#include "common/dates.h"
#include "ui/entry/lock_feedback.h"
#include "ui/kit/main_panels.h"

namespace orb::shell {
namespace {

struct TModuleInit {
  TInitStage stage;
  std::string name;
  std::function<void()> init;
};

std::vector<TModuleInit>& ModuleInits() {
  static std::vector<TModuleInit> inits;
  return inits;
}

struct TStartupState {
  uint8_t phase = 0;
  bool installationLoaded = false;
  int batchResultCode = 0;
  std::string pendingSetupCommand;
  bool exitHandlerRan = false;
  int finalCode = 0;
};
TStartupState& State() {
  static TStartupState s;
  return s;
}

std::string K(std::string_view kam) { return std::string(kam); }

bool NormalEnd(int code) { return code == 0 || code == 500; }

// The shell-out module's exit procedure: a pending new-version installation.
void ShellOutExitProc() {
  TStartupState& s = State();
  if (s.pendingSetupCommand.empty()) return;
  std::string text = K("Instalace nové verze programu z diskety není v této verzi programu k dispozici; "_kam) +
                     K("příkaz nebyl spuštěn: "_kam) + s.pendingSetupCommand;
  PlainWriteLn(pcLightGrey, text);
  if (s.phase > 0) shell::WriteProgramLogLine(text);
  s.pendingSetupCommand.clear();
}

void FarewellBox() {
  PlainClear();
  const std::string frame = K("┌"_kam) + std::string(34, char(0xC4)) + K("┐"_kam);
  const std::string bottom = K("└"_kam) + std::string(34, char(0xC4)) + K("┘"_kam);
  const std::string side = K("│"_kam);
  std::string line1 = "Na shledanou v programu ORBANEX  ";
  std::string line2 = "(c) Orbanex             05.04.2007";
  line1.resize(34, ' ');
  line2.resize(34, ' ');
  PlainWriteLn(pcLightGrey, frame);
  PlainWrite(pcLightGrey, side);
  PlainWrite(pcYellow, line1);
  PlainWriteLn(pcLightGrey, side);
  PlainWrite(pcLightGrey, side);
  PlainWrite(pcLightCyan, line2);
  PlainWriteLn(pcLightGrey, side);
  PlainWriteLn(pcLightGrey, bottom);
}

int HaltInside(int code) {
  try {
    Halt(code);
  } catch (const ProgramHalt& h) {
    return h.code;
  }
}

}  // namespace

void AddModuleInit(TInitStage stage, std::string name, std::function<void()> init) {
  ModuleInits().push_back({stage, std::move(name), std::move(init)});
}
void ClearModuleInits() { ModuleInits().clear(); }

uint8_t StartUpPhase() { return State().phase; }
void SetInstallationLoaded(bool loaded) { State().installationLoaded = loaded; }
bool InstallationLoaded() { return State().installationLoaded; }
void SetBatchResultCode(int code) { State().batchResultCode = code; }
void SetPendingSetupCommand(std::string_view command) { State().pendingSetupCommand = std::string(command); }

namespace {

common::TSerialPort* g_customerDisplay = nullptr;

// The customer display chosen by the start switch: 9600 baud, no parity, 8
// data bits, 1 stop bit, 128-byte buffers. A port that can't be opened is
// shown and the program goes on without the display.
void OpenCustomerDisplay(uint8_t com) {
  g_customerDisplay = nullptr;
  common::PortInterface().PortOpen(g_customerDisplay, com, 9600, 'N', 8, 1, 128, 128, 0);
  const uint16_t error = common::LastDeviceError();
  if (error != 0 || g_customerDisplay == nullptr) {
    if (g_customerDisplay != nullptr) common::PortInterface().PortClose(g_customerDisplay);
    g_customerDisplay = nullptr;
    WarningHook(BoxedLineHook(K("Chyba otevření : "_kam) + std::to_string(error)) +
                K("Pro výstup na \x02pokladní display\x02 je nastaven \x01"
                  "COM"_kam) +
                std::to_string(com + 1) + K("\x01, který nelze otevřít."_kam));
    return;
  }
  ui::DisplayGreeting();
}

}  // namespace

common::TSerialPort* CustomerDisplayPort() {
  // The exit closes every open port and clears its entry.
  for (common::TSerialPort* p : common::SerialState().OpenPorts)
    if (p != nullptr && p == g_customerDisplay) return p;
  return nullptr;
}

void ResetStartupState() {
  State() = TStartupState{};
  g_customerDisplay = nullptr;
  ResetStartOptions();
  ResetNaming();
  ResetWorkdirGuard();
  ProgramLogNameHook.Reset();
  ui::OutsideProgramFolderHook.Reset();
  common::IniProgramDirectoryHook.Reset();
  ExternalPrintHook.Reset();
  recfile::ResetUserEnvHooks();
  recfile::SelectionFileHook.Reset();
}

void ChainExitHandler() {
  // RunExitHandler: the base chain has already taken this procedure off its
  // head, so the procedures installed before it still run after it.
  AddExitProc([] { ExitHandler(); });
}

void ExitHandler() {
  TStartupState& s = State();
  const int code = HaltCode();
  const TStartOptions& o = StartOptions();
  // Network with record protection: this station's in-use marks go.
  if (o.NetworkKind != nkNone && o.RecordProtection && StationFileOpenHook()) ClearInUseMarksHook();
  // The customer display says the till is closed; its port is closed later
  // in the exit chain, after the text had its time to go out.
  if (o.CustomerDisplay && CustomerDisplayPort() != nullptr) {
    ui::DisplayText("Pokladna uzavrena.");
    platform::Delay(200);
  }
  if (NormalEnd(code)) EngineFlushAllHook();
  ClearBackupMarker();
  if (!NormalEnd(code)) {
    std::string text = DosErrorTextHook(code);
    if (s.phase > 0) shell::WriteProgramLogLine(" chyba : (" + std::to_string(code) + ") - " + text);
    // Ends from 600 up have shown their own message.
    if (code < 600)
      WarningHook(BoxedLineHook("Chyba za běhu programu■"_kam) + "\x02" + text + "\x02 " +
                  K("~~Program bude ukončen."_kam));
  }
  if (StationFileOpenHook()) {
    LogoutStationHook();
    CloseStationFileHook();
  }
  if (NormalEnd(code) && s.installationLoaded) {
    SaveInstallationFilesHook();
    SaveDesktopThemesHook();
  }
  // Alt+X ends with 500 (the command that ran starts again) and notes its
  // key; the keyboard break (255) is written as the same key.
  if (code == 255) ui::MainScreenSources().exitKeyCode.Set([] { return uint8_t(255); });
  if (s.phase > 0) ui::LogProgramStartEnd(false);
  CloseSessionFilesHook();
  EngineDoneHook();
  FreeAccessRightsTableHook();
  if (s.phase > 0 && DeleteListFilesAtExitHook()) {
    // The list files of this station: every "*.L??" of the list folder.
    DeleteFilesByMask(GetListFolder() + "*.L??");
  }
  if (o.BatchMode) {
    PlainWriteLn(pcLightGrey, "Konec programu <ORBANEX>");
  } else {
    FarewellBox();
  }
  PlainLineEnd();
  int final = code;
  if (o.BatchMode) final = code == 500 ? 500 : code == 0 ? s.batchResultCode : 9;
  s.exitHandlerRan = true;
  s.finalCode = final;
}

void SetUpEnvironment() {
  TStartupState& s = State();
  s.phase = 0;
  ParseCommandLine();
  const TStartOptions& o = StartOptions();
  // The version and the start count in the key store, under the title the
  // program started with.
  internet::UpdateStartCounterAtStart();
  const bool network = o.NetworkKind == nkNovell || o.NetworkKind == nkMsNet;

  ProgramLogNameHook.Set(GetProgramLogName);
  ui::OutsideProgramFolderHook.Set(GetProgramExtFolder);
  ProgramLogHook.Set([](std::string_view text) { shell::WriteProgramLogLine(text); });
  common::IniProgramDirectoryHook.Set(ProgramDirectory);

  // The guard comes before the records: while a backup or a restore runs the
  // records may be half written, and the user must see why the start stops.
  // A folder that holds no unit (no user file) ends as the reading of the
  // user file would end there (605), before the session folder is made.
  if (!WorkingFolderHoldsUnitHook()) LoadUserRecord();
  if (!OpenProgramSession()) Halt(606);

  LoadInstallationFilesHook();
  SmallAssetsConfigCheckHook();
  LoadDesktopThemesHook();

  // The record layer names its per-user and per-station files through the
  // shell's folders; /E makes its tables shared without a network layer.
  recfile::RecordLayer.NetworkModeSwitch = o.StationWithoutNetwork ? 1 : 0;
  recfile::ProgramDirectoryHook.Set(ProgramDirectory);
  // Saves across tables keep their journals in the working folder, whatever
  // folders their tables lie in.
  recfile::SaveUnitSettings().JournalFolder = platform::NativeFileName(ProgramDirectory());
  recfile::UserEnvironmentFileHook.Set(GetUserEnvironmentFileName);
  recfile::SelectionFileHook.Set(GetSelectionFileName);
  recfile::DiskIdentityHook.Set([] { return common::DiskIdentity(0); });

  s.phase = 1;
  ApplyInstallationRecordHook();
  // The terminal's title names the unit and the station; the progress
  // window puts it back when it closes.
  internet::SetConsoleTitleText();
  ui::ProgressState().ConsoleTitleHook = internet::SetConsoleTitleText;
  ui::ProgressState().ConsoleProgressTitleHook = internet::WriteConsoleTitle;
  ui::BindEntryScreenKeys();
  ui::SetBrowseKeyCommands();  // the browser's command keys (F2..F10, +, -, ...)
  CreateAccessRightsTableHook(838);

  s.phase = 3;
  InitNetworkOrHaltHook(o.NetworkKind);
  // The printer names of the outside print program (F_WIN_<station>.INI in
  // the working folder); the viewer's print hands its files to the program.
  LoadWindowsPrinterNames();
  ExternalPrintHook.Set(ExtprintPrintFile);

  WaitBoxHook("Prostředí uživatele"_kam);
  OpenStationDiskFileHook();
  CloseWindowHook();
  LoadGlobalRegisterSettingsHook();

  if (network) {
    WaitBoxHook("Aktualizace uživatelů"_kam);
    InitStationFileHook();
    CloseWindowHook();
    if (!LoginStationHook()) Halt(503);
  }
  WaitBoxHook("Historie akcí"_kam);
  OpenUserMenuFileHook();
  CloseWindowHook();
  WaitBoxHook("Seznam vybraných položek"_kam);
  OpenSelectionFileHook();
  CloseWindowHook();

  LogAdminPasswordFileState();
  if (o.BatchMode) {
    // A batch run logs in too: with users configured it works under the user
    // its environment names, with that user's rights, never with everything open.
    if (!UserLoginHook()) Halt(504);
  } else {
    if (!UserLoginHook()) Halt(504);
    StartDiaryHook();
    ui::LogProgramStartEnd(true);
    std::string messages = GetFileName(3);
    if (FileExists(messages)) OpenDeskTextFileHook(messages, "Vzkazy");
  }
  if (o.CustomerDisplay) OpenCustomerDisplay(o.CustomerDisplayPort);
  s.phase = 255;
  TakeIssuerFromLogin();
  // In a network the browse rows show the records other stations edit.
  if (network) InstallInUseRowTest();
}

int RunProgram(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 0; i < argc; ++i) params.push_back(argv[i] ? argv[i] : "");
  SetHaltThrows(true);
  ResetStartupState();
  SetProcessParameters(std::move(params));

  std::vector<TModuleInit> inits = ModuleInits();
  // The working date starts as today, before the records take their period
  // from it; one set before the start by the caller stays.
  inits.push_back({isPlatform, "working date", [] {
                     if (common::WorkingDate() == 0) common::InitDates();
                   }});
  inits.push_back({isPlatform, "entry screens", ui::InitPictureCharSets});
  inits.push_back({isPlatform, "record browser", ui::ResetBrowseHooks});
  // The lock retries of the record layer wait with a tone and show their
  // progress on the bottom row.
  inits.push_back({isPlatform, "lock retries", ui::InstallLockRetryFeedback});
  // The serial-port interface before any driver: every slot answers 8905, and
  // the ports still open at the end are closed in the exit chain.
  inits.push_back({isPlatform, "serial ports", common::InitPortInterface});
  inits.push_back({isRecordFiles, "engine", recfile::LinkEngineExitProc});
  inits.push_back({isServices, "shell-out", [] { AddExitProc(ShellOutExitProc); }});
  inits.push_back({isMainScreen, "exit", ChainExitHandler});
  std::stable_sort(inits.begin(), inits.end(),
                   [](const TModuleInit& a, const TModuleInit& b) { return a.stage < b.stage; });

  int code = 0;
  try {
    for (auto& m : inits)
      if (m.init) m.init();
    SetUpEnvironment();
    MainLoopHook();
    Halt(0);
  } catch (const ProgramHalt& h) {
    code = h.code;
  } catch (const std::bad_alloc&) {
    code = HaltInside(8);  // out of memory
  } catch (const std::exception&) {
    code = HaltInside(217);
  }
  RunExitChain();  // whatever a failing exit procedure left behind
  return State().exitHandlerRan ? State().finalCode : code;
}

}  // namespace orb::shell
