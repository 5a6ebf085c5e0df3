/*
 * Connects the two account lists to the shell by handing it callbacks at start-up for opening,
 * closing and browsing them. An open callback reports success by asking afterwards whether the
 * list is open. No list is opened during registration; that waits until the shell calls back.
 */
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/screens/synthetic_accounts_screen.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::codelists {

namespace {

void InitChartOfAccounts() {
  shell::RegisterFileSet(
      "CA",
      [](const shell::TFileSetRef&) {
        OpenChartOfAccounts();
        return IsChartOpen();
      },
      [](const shell::TFileSetRef&) { CloseChartOfAccounts(); });
  // The table is given as a function so that File is read at the time of the call, not at
  // start-up.
  shell::RegisterFileSetTable("CA", [] { return Chart().File; });
  shell::RegisterFileSet(
      "SA",
      [](const shell::TFileSetRef&) {
        OpenSyntheticAccounts();
        return IsSyntheticListOpen();
      },
      [](const shell::TFileSetRef&) { CloseSyntheticAccounts(); });
  shell::RegisterFileSetTable("SA", [] { return SyntheticList().File; });
  shell::RegisterModuleEntry("BrowseChartOfAccounts", [](const shell::TCommandCall&) { RunChartOfAccountsCommand(); });
  shell::RegisterModuleEntry("BrowseSyntheticAccounts",
                             [](const shell::TCommandCall&) { RunSyntheticAccountsCommand(); });
}

}  // namespace

void RegisterChartOfAccountsModule() {
  shell::AddModuleInit(shell::isModules, "chart of accounts", InitChartOfAccounts);
}

}  // namespace orb::codelists
