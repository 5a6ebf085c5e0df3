// The main loop's test fixture: a headless 80x25 console, the menu tree, the
// dispatcher and the main loop set up afresh for each test, the unit and the
// program log in a folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "shell/main/main_loop.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "shell/users/access_rights.h"
#include "recfile/engine_status.h"
#include "records/shell/command_line.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "records/shell/install_record.h"
#include "shell/main/menu_tree.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "records/shell/user_record.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/mouse.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/progress.h"
#include "ui/entry/small_helpers.h"
#include "common/periods.h"
#include "ui/tools/calendar.h"
#include "ui/kit/programs.h"
#include "ui/kit/text_modes.h"
#include "common/dates.h"
#include "ui/entry/pickers.h"
#include "common/codepage.h"
#include "ui/kit/kit_editor.h"
#include "common/number_text.h"
#include "records/shell/file_names.h"
#include "shell/main/desk_functions.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "shell/main/macros.h"
#include "records/shell/paths.h"
#include "shell/main/phrase_book.h"
#include "shell/users/station_file.h"
#include "shell/startup/unit_selection.h"

namespace orb::shell {

// Lets a test play a user's whole session without a terminal: it queues keys on the console and
// answers to the questions, runs the main loop, then looks at the screen, the log and the
// collected messages. The state being tested is largely global to the process, so SetUp resets it
// before InstallMainLoop and TearDown clears it again for the next test. Hooks set here point back
// into the fixture and must not outlive it. The key constants hold the scan code in the high byte
// and the character in the low one: Enter 0x1C0D is scan code 0x1C with character 0x0D, while Down
// 0x5000 has no character.
inline constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kRight = 0x4D00, kAltX = 0x2D00;
inline constexpr uint16_t kF2 = 0x3C00, kF9 = 0x4300, kAltHome = 0x9700, kAltEnd = 0x9F00, kAltGrave = 0x2900;

// A file that can't be opened reads as an empty string, so comparing with "" does not prove that
// the file exists. Binary mode keeps line ends as they were written.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes a halt arrive as a ProgramHalt exception, which RunLoop turns into a number the test
    // can compare.
    SetHaltThrows(true);
    platform::InitConsole(&con, 80, 25);
    ui::ResetTextModes();
    ui::ResetWindows();
    ui::ResetKeyTables();
    ui::BindMenuKeys();
    ResetProgramHooks();
    ResetMenuTree();
    ResetDispatcher();
    ResetMainLoop();
    ResetStartOptions();
    ResetInstallationState();
    ResetUserRecord();
    ResetRightsTable();
    common::InitPeriodSettings();
    common::PeriodSettings.ucetniObdobi = "03-07";
    // With 0 here and no forms in the fresh folder, the start would give a warning and ask one
    // more question, which would take the first of the test's scripted answers.
    InstallationRecord().FrmBankyOK = 1;  // the bank forms were checked at an earlier start
    // The process id keeps test processes running side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("orb_mainloop_unit_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ResetNaming();
    SetProgramDirectoryOverride(dir.string());
    ResetStationFile();
    // The log lies beside the test's folder, not in it, so it needs its own removal here and in
    // TearDown.
    logFile = (std::filesystem::temp_directory_path() / ("orb_mainloop_" + std::to_string(getpid()) + ".log")).string();
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Set([this] { return logFile; });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // Tests that play a second program start repeat ResetMainLoop and InstallMainLoop in this
    // order.
    InstallMainLoop();
  }
  void TearDown() override {
    // The main loop stored its reader in the browser.
    ui::BrowserState().BrowseReadKey = [] { return platform::ReadKeyWord(); };
    SetProgramDirectoryOverride("");
    ResetNaming();
    ResetStationFile();
    platform::SetKeyboardFlagsWord(0);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Reset();
    ResetMenuTree();
    ResetDispatcher();
    ResetMainLoop();
    ResetProgramHooks();
    ResetRightsTable();
    ui::ResetWindows();
    // The console was given a pointer to con, a member that dies with the fixture, so it is reset
    // while con still exists.
    platform::ResetConsole();
    ResetInstallationState();
    ServicesReset();
    // The main loop stored the lists' register settings.
    ui::QuickSearchSettingHook.Reset();
    ui::CopyConfirmationHook.Reset();
  }
  static void ServicesReset() { ResetServices(); }
  std::string Log() {
    std::ifstream in(logFile, std::ios::binary);
    return PlainMessageText(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  platform::THeadlessConsole con{80, 25};
  // Runs the main loop to its end; the end code of a halt, or -1.
  int RunLoop() {
    try {
      MainLoop();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    // No halt took place; -1 keeps this apart from a halt with code 0, which a test expects when
    // the input ends inside a command.
    return -1;
  }
  std::string logFile;
  std::filesystem::path dir;
  // Messages pile up over several runs in one test; clear them before counting those of the next
  // run.
  std::vector<std::string> reports, warnings;
};

}  // namespace orb::shell
