// The fixed-asset module's registration: its start-up routine stores the
// command handler of the asset menu, the menu state of its items, the asset
// period of the menu's marks, the folder of the asset linking files and the
// asset notes' open and close in the program-wide hooks.
#pragma once

namespace orb::assets {

void InitFixedAssets();
void RegisterFixedAssetsModule();

}  // namespace orb::assets
