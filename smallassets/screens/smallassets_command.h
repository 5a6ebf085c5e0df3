// The commands of the small-asset menu that stand in this build: before
// each the configuration is read afresh and the menu refreshed, then the
// command opens what it needs and closes it again. The rest of the menu
// (247 .. 287) is left to the dispatcher, which says the action is not
// available yet.
#pragma once
#include <cstdint>

namespace orb::smallassets {

// True for a command served here: 248 (cards), 276, 279, 280 (the kinds
// and locations 1, 2 kept with the asset code lists), 277 (movement kinds),
// 281 (location 3), 287 (settings).
bool SmallAssetsCommand(uint16_t command);
void SmallAssetsMenuState();

}  // namespace orb::smallassets
