// The asset reports' conditions dialog (one frame for the seven reports:
// the ranges at their defaults, the remembered variant, the buttons "Tisk",
// "Podmínky", "Zpět"), the reports' entries and the commands of the menu
// "Sestavy majetku" with the tables each opens around its report, and the
// card print of the card view (F9) through the form MA_KARTY.
#pragma once
#include <cstdint>

#include "assets/core/asset_report_frame.h"

namespace orb::assets {

// The dialog over the block: the ranges reset, the variant read; true on
// "Tisk", which stores the variant.
bool AssetReportConditionsDialog(TAssetReportConditions& c);

void PrintAssetStateReport(char basis);
void PrintRetiredAssetReport(char basis);
void PrintAssetInventory();
void PrintAssetGeneralLedger();
void PrintAssetMovementReport(char basis);
void PrintAssetDepreciationReport(char basis);
void PrintAssetPostingReport(bool turnovers);

// Commands 197 to 200, 202 to 205, 207, 208, 210 and 211.
bool IsAssetReportCommand(uint16_t command);
void AssetReportCommand(uint16_t command);

// The marked cards, or the current one, printed on MA_KARTY.
void PrintAssetCards();

}  // namespace orb::assets
