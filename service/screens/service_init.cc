/*
 * Connects the service screens to the shell through named module entries, file sets and hooks.
 * RegisterServiceModule hands InitServiceModule to the start-up; when that runs, it registers the
 * tools, sets the picture hook and calls the installers of the backup, the clean-up, the action
 * runs and the diary with the user menu. Of the entries registered here, the file list and the
 * diary reminder read the call's arguments, the others ignore them.
 */
#include "service/screens/service_init.h"

#include <string>

#include "records/shell/install_record.h"
#include "base/stand_ins.h"
#include "records/shell/services.h"
#include "shell/main/command_files.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"
#include "service/core/diary.h"
#include "service/core/user_menu.h"
#include "service/screens/diary_screens.h"
#include "service/screens/message_register_screen.h"
#include "service/screens/user_menu_screen.h"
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
  // "*.TXT|Protokoly|12" gives the mask "*.TXT", the title "Protokoly" and the width 12. The parts
  // are views into the call's text, not copies.
  const std::string_view a = call.args;
  const size_t first = a.find('|');
  const std::string_view mask = a.substr(0, first);
  std::string_view title, extra;
  // Without a bar the whole text is the mask, the title stays empty and the width 0.
  if (first != std::string_view::npos) {
    const std::string_view rest = a.substr(first + 1);
    const size_t second = rest.find('|');
    title = rest.substr(0, second);
    if (second != std::string_view::npos) extra = rest.substr(second + 1);
  }
  int width = 0;
  // Characters other than digits are passed over, so " 12" gives 12 and an empty part 0.
  for (char c : extra)
    if (c >= '0' && c <= '9') width = width * 10 + (c - '0');
  ShowFileList(mask, title, width);
}

// The diary's set of a command: the diary stays open after the command
// while the running check keeps it open.
bool OpenDiarySet(const shell::TFileSetRef&) {
  OpenDiaryFile();
  return true;
}
void CloseDiarySet(const shell::TFileSetRef&) {
  if (!shell::InstallationRecord().AutOznamAkceMenu) CloseDiaryFile();
}

void InstallDiaryAndUserMenu() {
  shell::RegisterFileSet("DI", OpenDiarySet, CloseDiarySet);
  // The table is asked for at each call of the function, not stored now, as the file may be opened
  // later.
  shell::RegisterFileSetTable("DI", [] { return Diary().File; });
  shell::RegisterPlainFileSet("AK", OpenActionKindsFile, CloseActionKindsFile, [] { return ActionKinds().File; });
  shell::RegisterModuleEntry("ShowMessageRegister", [](const shell::TCommandCall&) { ShowMessageRegister(); });
  shell::RegisterModuleEntry("BrowseDiary", [](const shell::TCommandCall&) { BrowseDiary(Diary().File, false); });
  shell::RegisterModuleEntry("RemindDiaryActions", [](const shell::TCommandCall& c) {
    // The first character is the number: "3" gives 3, no argument gives 1.
    RemindDiaryActions(c.args.empty() ? 1 : c.args[0] - '0');
  });
  shell::RegisterModuleEntry("ShowPlanningCalendar", [](const shell::TCommandCall&) { ShowPlanningCalendar(); });
  shell::RegisterModuleEntry("BrowseActionKinds",
                             [](const shell::TCommandCall&) { BrowseActionKinds(ActionKinds().File, false); });
  shell::RegisterModuleEntry("OpenDiaryFile", [](const shell::TCommandCall&) { OpenDiaryFile(); });
  shell::RegisterModuleEntry("CloseDiaryFile", [](const shell::TCommandCall&) { CloseDiaryFile(); });
  shell::StartDiaryHook.Set(StartDiary);
  shell::ShowDiaryHook.Set(ShowDiary);
  shell::TimedDiaryCheckHook.Set(TimedDiaryCheck);
  shell::OpenUserMenuFileHook.Set(OpenUserMenuFile);
  shell::RecordMenuItemUseHook.Set(
      [](uint16_t command, const std::string& description) { RecordMenuItemUse(command, description); });
  shell::BrowseHistoryHook.Set([] { QuickStartFromUserMenu(); });
  // The earlier handler must be fetched before Set replaces it, because it still serves every
  // command but kUserMenuCommand. What is in the hook at this moment is what gets called, so the
  // order of installation matters.
  auto previous = shell::SettingsDialogHook.Get();
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    if (command != kUserMenuCommand) return previous(command);
    // Opened here when needed and left open afterwards; UserMenu().File is read after the opening.
    if (!IsUserMenuFileOpen()) OpenUserMenuFile();
    BrowseUserMenu(UserMenu().File, false);
    return true;
  });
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
  InstallDiaryAndUserMenu();
}

// Touches neither the dispatcher nor the hooks; that waits until InitServiceModule runs.
void RegisterServiceModule() {
  DeclareBuiltModule("servicetools");
  shell::AddModuleInit(shell::isModules, "service tools", InitServiceModule);
}

}  // namespace orb::service
