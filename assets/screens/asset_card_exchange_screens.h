// The asset cards' dBASE exchange and check from the menu "Externí data"
// and "Číselníky" (commands 222, 223, 225, 226 and 240), the export
// conditions dialog " Podmínky pro export stavu ", and F11 of the state
// browser (the import in the own layout).
#pragma once
#include <cstdint>

#include "assets/core/asset_card_dbf.h"

namespace orb::assets {

// The dialog of the export in the own layout; true when "Start" was chosen.
bool RunAssetExportDialog(TAssetExportConditions& c, bool rangeProtected);

// Commands 222, 223, 225, 226 and 240 with the tables each needs.
void AssetCardExchangeCommand(uint16_t command);

// F11 of the state browser: the cards imported in the own layout into the
// browsed table, and the import noted for the browser's end.
void ImportCardsFromStateBrowser();
// At the browser's end after such an import: the live state opened anew
// (outside the pick mode) and the update flag written.
void FinishStateBrowserImport(bool pickMode);

// The dialog and the check's wait stored in the hooks of the module's core.
void StoreAssetCardExchangeHooks();

}  // namespace orb::assets
