#include "smallassets/screens/smallassets_init.h"

#include "ledger/core/link_files.h"
#include "records/shell/services.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

void SmallAssetsMenuState() {
  const TSmallAssetMenuState s = ComputeSmallAssetMenuState();
  shell::ShowOrHideMenuCommand(247, true);
  shell::ShowOrHideMenuCommand(260, s.closePeriod);
  shell::ShowOrHideMenuCommand(261, s.cancelClosing);
}

void InitSmallAssets() {
  ResetSmallAssetConfig();
  shell::SmallAssetsConfigCheckHook.Set(SmallAssetsConfigCheck);
  shell::SmallAssetsMenuStateHook.Set(SmallAssetsMenuState);
  shell::SmallAssetsPeriodNumberHook.Set(SmallAssetsPeriodNumber);
  ledger::SmallAssetYearFolderExistsHook.Set(SmallAssetLinkFolderExists);
}

// The module is not declared built: its files, settings, movement kinds,
// location lists and card register are; the movements, their application,
// postings, period processing, reports and exchanges are not.
void RegisterSmallAssetsModule() { shell::AddModuleInit(shell::isModules, "small assets", InitSmallAssets); }

}  // namespace orb::smallassets
