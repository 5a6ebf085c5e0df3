#include "apps/program_modules.h"

#include "exchange/user_dbf.h"
#include "platform/console.h"
#include "recfile/header_check.h"
#include "shell/command_line.h"
#include "shell/install_protocol.h"
#include "shell/install_record.h"
#include "shell/main_loop.h"
#include "shell/plain_console.h"
#include "shell/settings_commands.h"
#include "shell/startup.h"
#include "shell/station_file.h"
#include "shell/users.h"
#include "ui/codepage.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/field_pictures.h"
#include "ui/key_tables.h"
#include "ui/kit_window.h"
#include "ui/message_boxes.h"
#include "ui/number_series.h"
#include "ui/period_checks.h"
#include "ui/pickers.h"
#include "ui/programs.h"
#include "ui/progress.h"

namespace orb::apps {
namespace {

// The record layer's rebuild and header check, its progress windows, and the
// pickers that date, time and period fields offer.
void InstallCommonServices() {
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

void RegisterProgramModules(bool screen) {
  if (screen) {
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
  shell::RegisterUserAndStationServices();
  exchange::RegisterDbfExchangeModule();
  // Without a screen there is no menu to run: the shell's plain stand-in of
  // the main loop says so and the program ends.
  if (screen) shell::RegisterMainLoop();
}

}  // namespace orb::apps
