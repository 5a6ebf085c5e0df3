#include "service/screens/service_init.h"

#include <string>

#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "service/screens/action_runs.h"
#include "service/screens/data_backup_screen.h"
#include "service/screens/disk_cleanup_screen.h"
#include "service/screens/disk_speed_screen.h"
#include "service/screens/screen_picture_screen.h"
#include "service/screens/service_tools.h"

namespace orb::service {

namespace {

// "mask|title|extra width", as the dispatcher's protocol lists pass it.
void FileListStep(const shell::TCommandCall& call) {
  const std::string_view a = call.args;
  const size_t first = a.find('|');
  const std::string_view mask = a.substr(0, first);
  std::string_view title, extra;
  if (first != std::string_view::npos) {
    const std::string_view rest = a.substr(first + 1);
    const size_t second = rest.find('|');
    title = rest.substr(0, second);
    if (second != std::string_view::npos) extra = rest.substr(second + 1);
  }
  int width = 0;
  for (char c : extra)
    if (c >= '0' && c <= '9') width = width * 10 + (c - '0');
  ShowFileList(mask, title, width);
}

}  // namespace

void InitServiceModule() {
  shell::RegisterModuleEntry("ShowSystemInfo", [](const shell::TCommandCall&) { ShowSystemInfo(); });
  shell::RegisterModuleEntry("ShowOptionalMenu", [](const shell::TCommandCall&) { ShowOptionalMenu(); });
  shell::RegisterModuleEntry("ShowFileList", FileListStep);
  shell::RegisterModuleEntry("ShowLegislation", [](const shell::TCommandCall&) { ShowLegislation(); });
  shell::RegisterModuleEntry("ShowDocumentation", [](const shell::TCommandCall&) { ShowDocumentation(); });
  shell::RegisterModuleEntry("RunDiskSpeedTest", [](const shell::TCommandCall&) { RunDiskSpeedTest(); });
  shell::SaveScreenPictureHook.Set(SaveScreenAsPicture);
  InstallDataBackup();
  InstallDiskCleanUp();
  InstallActionRuns();
}

void RegisterServiceModule() { shell::AddModuleInit(shell::isModules, "service tools", InitServiceModule); }

}  // namespace orb::service
