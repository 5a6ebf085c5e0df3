#include "assets/screens/assets_init.h"

#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_state.h"
#include "assets/screens/assets_command.h"
#include "ledger/core/link_files.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "ui/tools/notes.h"

namespace orb::assets {

void InitFixedAssets() {
  ResetAssetConfiguration();
  ResetAssetState();
  shell::FixedAssetsCommandHook.Set(FixedAssetsCommand);
  shell::FixedAssetsMenuStateHook.Set(FixedAssetsMenuState);
  shell::FixedAssetsPeriodNumberHook.Set(FixedAssetsPeriodNumber);
  ledger::FixedAssetYearFolderExistsHook.Set(FixedAssetYearFolderExists);
  AssetNotesHook.Set([](bool open) {
    if (open) ui::OpenNotesFile(AssetFileName(25));
    else ui::FreeNoteBuffers();
  });
}

// The module is not declared built: its cards, files, settings and the
// command handler are, the browsers, movements, depreciation, processing,
// reports and exchanges of its menu are not, and their stand-ins stay
// listed as waiting for the module.
void RegisterFixedAssetsModule() { shell::AddModuleInit(shell::isModules, "fixed assets", InitFixedAssets); }

}  // namespace orb::assets
