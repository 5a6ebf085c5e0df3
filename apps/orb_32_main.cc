// orb_32: the accounting program. The end code comes from RunProgram; the
// process status is the code mod 256, and an end other than the normal ones
// (0, and 500 where a fresh start is wanted) writes the full code to
// standard error.
//
// On a terminal the program runs full-screen (the terminal backend of the
// console); without one (standard input or output not a terminal) it runs
// on the plain start screen only, up to the main loop.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "apps/plain_screen.h"
#include "apps/program_modules.h"
#include "base/kamenicky.h"
#include "records/shell/services.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "recfile/header_check.h"
#include "platform/terminal.h"
#include "records/shell/command_line.h"
#include "shell/install/install_protocol.h"
#include "records/shell/install_record.h"
#include "shell/main/main_loop.h"
#include "records/shell/plain_console.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "shell/users/users.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/dates.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/message_boxes.h"
#include "ui/tools/number_series.h"
#include "common/period_checks.h"
#include "ui/entry/pickers.h"
#include "ui/kit/programs.h"
#include "ui/kit/text_modes.h"
#include "ui/entry/progress.h"

int main(int argc, char** argv) {
  using namespace orb;
  platform::TTerminalConsole term;
  std::string noScreen;  // why the full screen cannot start
  const bool screen = term.Start(&noScreen);
  if (screen) {
    platform::InitConsole(&term);
    ui::InitScreenKit();
    // The screen follows the terminal's size from the start on, the
    // start-up's own screens too.
    ui::InheritDeviceSize();
    platform::SetConsoleResizeHook(ui::TakeDeviceResize);
    ui::InitColorSchemes();
    apps::ShowPlainLinesOnScreen();
  }
  apps::RegisterProgramModules(screen);
  // Without a terminal there is no screen to run the menu on: the program
  // says why and ends after the start-up (a batch run goes on as it would).
  if (!screen) {
    auto plain = shell::MainLoopHook.Get();
    shell::MainLoopHook.Set([plain, noScreen] {
      if (shell::StartOptions().BatchMode) return plain();
      shell::PlainLineEnd();
      shell::PlainWriteLn(shell::pcYellow, !isatty(STDOUT_FILENO)  ? "Standardní výstup není terminál."_kam
                                           : !isatty(STDIN_FILENO) ? "Standardní vstup není terminál."_kam
                                                                   : "Terminál nelze spustit."_kam);
      std::fprintf(stderr, "orb_32: %s\n", noScreen.c_str());
    });
  }

  int code = shell::RunProgram(argc, argv);
  if (screen) {
    term.Shutdown();
    std::fputs(apps::PlainScreenTranscript().c_str(), stdout);
  }
  if (code != 0 && code != 500) std::fprintf(stderr, "Orbanex: end code %d\n", code);
  std::fflush(nullptr);
  return code % 256;
}
