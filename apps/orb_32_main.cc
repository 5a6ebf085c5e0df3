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

#include "exchange/user_dbf.h"
#include "platform/console.h"
#include "print/report_gen.h"
#include "print/viewer.h"
#include "recfile/header_check.h"
#include "platform/terminal.h"
#include "shell/startup/command_line.h"
#include "shell/install/install_protocol.h"
#include "shell/install/install_record.h"
#include "shell/main/main_loop.h"
#include "shell/startup/plain_console.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "shell/users/users.h"
#include "ui/common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/common/dates.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/message_boxes.h"
#include "ui/tools/number_series.h"
#include "ui/entry/period_checks.h"
#include "ui/entry/pickers.h"
#include "ui/kit/programs.h"
#include "ui/entry/progress.h"

namespace {

// The plain start screen's lines on the full screen: written from the
// cursor, one row after another.
void PlainOnScreen() {
  using namespace orb;
  shell::PlainWriteHook.Set([](uint8_t attr, std::string_view text) {
    int col = platform::WhereXAbs(), row = platform::WhereYAbs();
    std::string t = ui::ScreenCodePage(text);
    platform::FastWrite(col, row, t, attr);
    platform::GotoXYAbs(col + int(t.size()), row);
  });
  shell::PlainLineEndHook.Set([] {
    int row = platform::WhereYAbs() + 1;
    if (row > platform::ScreenRows()) row = platform::ScreenRows();
    platform::GotoXYAbs(1, row);
  });
  shell::PlainClearHook.Set([] {
    platform::FillRect(1, 1, platform::ScreenColumns(), platform::ScreenRows(), ' ', 0x07);
    platform::GotoXYAbs(1, 1);
  });
  shell::PlainReadKeyHook.Set([] { return platform::ReadKeyWord(); });
}

// The record layer's rebuild and header check, its progress windows, and the
// pickers that date, time and period fields offer.
void InstallCommonServices() {
  using namespace orb;
  recfile::InstallRebuildServices();
  ui::DatePickerFirstDate.Set(ui::DateLowerLimit);
  ui::DatePickerLastDate.Set(ui::DateUpperLimit);
  ui::PeriodPickerCurrent.Set(ui::CurrentPeriodNumber);
  ui::PeriodPickerUsable.Set(ui::IsPeriodNumberUsable);
  ui::PictureState().DatePickerHook = ui::PickDate;
  ui::PictureState().TimePickerHook = ui::PickTime;
  // Number series belong to the station and the logged-in user; the list of
  // every user's series is the administrator's.
  ui::NumberSeriesHooks.Station.Set([] { return shell::StationSuffix(); });
  ui::NumberSeriesHooks.Owner.Set([] { return int32_t(shell::LoginValues().CurrentUserCode); });
  ui::NumberSeriesHooks.IsAdministrator.Set([] { return shell::LoginValues().IsAdministrator; });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orb;
  platform::TTerminalConsole term;
  const bool screen = isatty(0) && isatty(1) && term.Start();
  if (screen) {
    platform::InitConsole(&term);
    ui::InitScreenKit();
    ui::InitColorSchemes();
    PlainOnScreen();
    shell::AddModuleInit(shell::isMainScreen, "screen", [] {
      ui::BindMenuKeys();
      ui::BindPickListKeys();
      ui::InstallMessageHooks();
      ui::InstallRecordProgressHooks();
      ui::InstallOutsideProgramHooks();
      shell::StationMessageHook.Set(shell::HandleStationMessage);
    });
  }
  shell::AddModuleInit(shell::isRecordFiles, "common services", InstallCommonServices);
  shell::AddModuleInit(shell::isServices, "settings", shell::InstallSettingsServices);
  shell::AddModuleInit(shell::isModules, "settings shell", shell::RegisterSettingsShell);
  shell::AddModuleInit(shell::isModules, "installation protocol", shell::RegisterInstallProtocol);
  shell::AddModuleInit(shell::isModules, "report output", print::InitReportOutput);
  shell::AddModuleInit(shell::isModules, "report generator", print::InitReportGenerator);
  shell::RegisterUserAndStationServices();
  exchange::RegisterDbfExchangeModule();
  // Without a terminal there is no screen to run the menu on: the shell's
  // plain stand-in of the main loop says so and the program ends.
  if (screen) shell::RegisterMainLoop();

  int code = shell::RunProgram(argc, argv);
  if (screen) term.Shutdown();
  if (code != 0 && code != 500) std::fprintf(stderr, "Orbanex: end code %d\n", code);
  std::fflush(nullptr);
  return code % 256;
}
