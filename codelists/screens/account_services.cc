#include "codelists/screens/account_services.h"

#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/account_sets.h"
#include "recfile/record_file.h"
#include "shell/main/dispatcher.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"
#include "shell/users/users.h"
#include "common/group_totals.h"

namespace orb::codelists {

namespace {
constexpr uint16_t kAccountSetsCommand = 424;
}

void InitAccountSetServices() {
  // The text cache loads the definitions itself: the hook's flag asks for
  // the texts to be stored, the load's for a check only.
  // A file the settings command holds open stays open, its buffers as they
  // are; the load then uses the command's record buffer.
  static bool openedForCache = false;
  common::AccountSetHooks.Open.Set([] {
    const recfile::TRecordFile* f = AccountSets().File;
    openedForCache = f == nullptr || f->Magic != recfile::RecordFileOpenMagic;
    if (openedForCache) OpenAccountSets();
    return true;
  });
  common::AccountSetHooks.Load.Set([](bool storeTexts) { LoadAccountSets(!storeTexts); });
  common::AccountSetHooks.Close.Set([] {
    if (openedForCache) CloseAccountSets();
    openedForCache = false;
  });

  shell::CheckSetTextHook.Set([](std::string& text, int digits, uint8_t& code, std::string& message) {
    if (CheckSetText(text, digits, message)) return true;
    code = 4;
    return false;
  });

  shell::RegisterModuleEntry("BrowseAccountSets", [](const shell::TCommandCall&) { RunAccountSetsCommand(); });
  auto previous = shell::SettingsDialogHook.Get();
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    if (command != kAccountSetsCommand) return previous(command);
    RunAccountSetsCommand();
    return true;
  });
}

void RegisterAccountSetServices() { shell::AddModuleInit(shell::isModules, "account sets", InitAccountSetServices); }

}  // namespace orb::codelists
