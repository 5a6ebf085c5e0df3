#include "smallassets/screens/smallassets_command.h"

#include "assets/core/asset_code_lists.h"
#include "assets/screens/asset_code_list_screens.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "shell/main/menu_tree.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/screens/card_register_screens.h"
#include "smallassets/screens/location3_screens.h"
#include "smallassets/screens/movement_document_screens.h"
#include "smallassets/screens/movement_kind_screens.h"
#include "smallassets/screens/small_asset_period_screens.h"
#include "smallassets/screens/small_asset_settings_dialog.h"

namespace orb::smallassets {

namespace {

// The commands of the menu that the command handler brings later: the hook
// leaves them to the dispatcher's notice of a module not available.
const TStandInNote kPendingCommands{TStandIn{"SmallAssetsPendingCommands", "smallassets"}};

void AssetListCommand(assets::TAssetListId id) {
  assets::OpenAssetList(id);
  assets::BrowseAssetList(id, false);
  assets::CloseAssetList(id);
}

}  // namespace

bool SmallAssetsCommand(uint16_t command) {
  switch (command) {
    case 248: case 249: case 260: case 261: case 262: case 276: case 277: case 278: case 279: case 280: case 281:
    case 285: case 287: break;
    default: return false;
  }
  if (command == 260 || command == 261) {
    std::string title, text;
    if (SmallAssetPeriodCollision(title, text)) {
      ReportHook(BoxedLineHook(title) + text);
      return true;
    }
  }
  LoadSmallAssetConfig();
  shell::EnableMenuCommands();
  switch (command) {
    case 248: SmallAssetStateCommand(); break;
    case 249: SmallAssetMovementsCommand(); break;
    case 278: SmallAssetPostingRulesCommand(); break;
    case 276: AssetListCommand(assets::TAssetListId::Kinds); break;
    case 277: MovementKindsCommand(); break;
    case 279: AssetListCommand(assets::TAssetListId::Location1); break;
    case 280: AssetListCommand(assets::TAssetListId::Location2); break;
    case 281: Location3Command(); break;
    case 260: CloseSmallAssetPeriodCommand(); break;
    case 261: CancelSmallAssetClosingCommand(); break;
    case 262: SmallAssetProcessingState(); break;
    case 285: RecalculateFromPeriodCommand(); break;
    case 287:
      SmallAssetSettingsDialog();
      shell::EnableMenuCommands();
      break;
    default: break;
  }
  return true;
}

void SmallAssetsMenuState() {
  const TSmallAssetMenuState s = ComputeSmallAssetMenuState();
  shell::ShowOrHideMenuCommand(247, true);
  shell::ShowOrHideMenuCommand(260, s.closePeriod);
  shell::ShowOrHideMenuCommand(261, s.cancelClosing);
}

}  // namespace orb::smallassets
