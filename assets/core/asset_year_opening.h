// The opening of a new asset year at the December closing: the new year's
// card table built from the live cards (prices and accumulated depreciation
// rolled forward, the months cleared), the annual depreciation archive
// carried and completed by the record of the closed year, the land parcels
// carried, and the accounts of the cards and posting rules renumbered by
// the ledger's conversion bridge with a protocol line per changed account.
// Also the smaller opening after the closing of a liquidation period.
#pragma once
#include <string>
#include <string_view>

#include "records/assets/asset_card.h"

namespace orb::assets {

// The end code of a new card table or archive that cannot be made, and the
// run-time error of a new land register that cannot be opened.
inline constexpr int kYearOpeningHaltCode = 1;
inline constexpr int kLandRegisterHaltCode = 501;

// The card rolled into the new year (m: the month of the closed period);
// the bridge's conversion of its accounts is not part of it.
void RollCardToNewYear(TAssetCard& card, int month);
void RollCardAfterLiquidation(TAssetCard& card, int month);

// The account converted by the bridge pair list loaded for the year
// opening; false when no pair matched (nothing changes).
bool ConvertAccountByAssetBridge(std::string& account);

void OpenNewAssetYear();
void OpenAfterLiquidation();

}  // namespace orb::assets
