// The commands 191 to 246 of the menu "8. Majetek": the period check, the
// settings read afresh, the tables of the action opened around it, and the
// menu state of the asset items.
#pragma once
#include <cstdint>

namespace orb::assets {

// True for a command of the asset menu that has an action (and for every
// command refused by the period check); false for any other number, which
// the dispatcher answers.
bool FixedAssetsCommand(uint16_t command);
// 190 on; 216 with the closing access and an open period; 217 with the
// closing access; 219 never; 195 in an open period.
void FixedAssetsMenuState();
// AssetPeriod of the unit settings (read once from the file when no asset
// command has read them yet).
int FixedAssetsPeriodNumber();
// The year folder of the asset linking files.
bool FixedAssetYearFolderExists();

}  // namespace orb::assets
