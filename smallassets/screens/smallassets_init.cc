#include "smallassets/screens/smallassets_init.h"

#include "ledger/core/link_files.h"
#include "records/shell/services.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/smallassets_command.h"

namespace orb::smallassets {

void InitSmallAssets() {
  ResetSmallAssetConfig();
  shell::SmallAssetsConfigCheckHook.Set(SmallAssetsConfigCheck);
  shell::SmallAssetsMenuStateHook.Set(SmallAssetsMenuState);
  shell::SmallAssetsCommandHook.Set(SmallAssetsCommand);
  shell::SmallAssetsPeriodNumberHook.Set(SmallAssetsPeriodNumber);
  ledger::SmallAssetYearFolderExistsHook.Set(SmallAssetLinkFolderExists);
}

// The module is not declared built: its files, settings, movement kinds,
// location lists and card register are; the movements, their application,
// postings, period processing, reports and exchanges are not.
void RegisterSmallAssetsModule() { shell::AddModuleInit(shell::isModules, "small assets", InitSmallAssets); }

}  // namespace orb::smallassets
