// The dialog "Majetek - nastavení provozu" (command 246 of the asset menu):
// the module's unit and period settings, written on OK together with the
// installation and user records. Users below the level "Dealer" see the
// interval, the dates, the sale percentage, the period and the fiscal-year
// fields without being able to change them.
#pragma once
#include <string_view>

namespace orb::assets {

// The hint of a field of the dialog (0 .. 16), empty for any other number.
std::string_view AssetSettingsFieldHint(int field);
// True when the field accepts no change for a user of the level.
bool AssetSettingsFieldLocked(int field, int userLevel);

// True when confirmed (the settings were written).
bool AssetSettingsDialog();

}  // namespace orb::assets
