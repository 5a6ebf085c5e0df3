#include "codelists/screens/codelists_init.h"

#include <functional>

#include "base/stand_ins.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/global_register.h"
#include "codelists/screens/global_register_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/core/selection_limits.h"
#include "codelists/core/text_lines.h"
#include "print/core/print_form.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/startup/startup.h"
#include "common/group_totals.h"
#include "ui/kit/colors.h"
#include "ui/kit/main_panels.h"
#include "ui/lists/browser_rows.h"

namespace orb::codelists {

void InstallDimensionTexts() {
  shell::DimensionTextHook.Set([](int c) { return GetDimensionText(c); });
  shell::DimensionPluralHook.Set([](int n) { return GetDimensionPlural(n); });
}

namespace {
constexpr int kMachinesSlot = 2;  // cost centres, performances, machines, plots, orders, OJ2
}

void InitCodeLists() {
  InstallGlobalRegister();
  InstallDimensionTexts();
  InstallTextLineExchange();
  // The program-wide variables of print-form fields.
  print::FormVariableHook.Set(PrintVariableValue);
  common::SharedCodeListHooks.Open[kMachinesSlot].Set(OpenMachineList);
  common::SharedCodeListHooks.Close[kMachinesSlot].Set(CloseMachineList);
  common::SharedCodeListHooks.ClearRecord[kMachinesSlot].Set(ClearMachineRecord);
  shell::GlobalRegisterBrowserHook.Set(RunGlobalRegisterBrowser);
  shell::ClearSelectionLimitsHook.Set(ClearSelectionLimits);
  shell::RegisterModuleEntry("BrowseMachineList", [](const shell::TCommandCall&) { RunMachineListCommand(); });
  // A report that missed an account set's definition asks for it on the
  // main screen until the definitions are mended.
  ui::MainScreenSources().accountSetsFaulty.Set([] { return AccountSets().AccountSetDefinitionMissing; });
}

namespace {
// After every command the settings may have changed: the dimension texts
// are read anew at their next use.
void FreeDimensionTextsAfterCommands() {
  const std::function<void()> refresh = shell::RefreshMainMenuHook.Get();
  shell::RefreshMainMenuHook.Set([refresh] {
    FreeDimensionTexts();
    if (refresh) refresh();
  });
}
}  // namespace

void RegisterCodeListsModule() {
  DeclareBuiltModule("codelists");
  // A list takes the browse colours at its set-up, which may come before
  // the modules' start-up.
  CodeListBrowseColoursHook.Set([] { return ui::ColorSets().BrowseColors; });
  // The lists' mark procedures show their counters on the browse frame.
  BrowseFrameInfoHook.Set([](recfile::TRecordFile* file, const std::string& text, bool flag) {
    ui::DrawBrowseFrameInfo(file, text, flag);
  });
  shell::AddModuleInit(shell::isModules, "code lists", InitCodeLists);
  shell::AddModuleInit(shell::isMainScreen, "code lists after commands", FreeDimensionTextsAfterCommands);
}

}  // namespace orb::codelists
