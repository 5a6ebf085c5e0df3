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

// The check over the open card table (command 240, and after the import in
// the general layout): the protocol of its three sections, the window of
// their times until a key is pressed, the protocol in the viewer. With
// openLists the classification and the shared code lists are opened and
// closed for it.
void CheckAssetCards(bool openLists);

// Commands 222, 223, 225, 226 and 240 with the tables each needs.
void AssetCardExchangeCommand(uint16_t command);

// F11 of the state browser: the cards imported in the own layout into the
// browsed table, and the import noted for the browser's end.
void ImportCardsFromStateBrowser();
// At the browser's end after such an import: the live state opened anew
// (outside the pick mode) and the update flag written.
void FinishStateBrowserImport(bool pickMode);

// The export dialog stored in the hook of the module's core.
void StoreAssetCardExchangeHooks();

}  // namespace orb::assets
