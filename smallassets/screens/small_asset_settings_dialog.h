// The operating settings of the small assets (command 287): "Pořizovat
// změny přes stav", "Povolit přístup k uzávěrce" and the small-asset period,
// stored in DKP.INS.
#pragma once

namespace orb::smallassets {

// True when the dialog ended with OK and DKP.INS was saved.
bool SmallAssetSettingsDialog();
// Whether a field (0 the first switch, 1 the closing switch, 2 the period)
// is shown only at the user level.
bool SmallAssetSettingsFieldLocked(int field, int userLevel);

}  // namespace orb::smallassets
