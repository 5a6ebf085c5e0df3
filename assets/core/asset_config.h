// The fixed-asset module's settings: the unit record MAJETEK.INS and the
// period record MAJ_<MMRR>.INS of the asset folder, held in memory for the
// run and read afresh by every asset command (the period record first, then
// the unit record); each read raises the period record's version step by
// step in memory, and only WriteAssetConfiguration stores them. A file that
// cannot be read or written shows the file-error box "Konfigurační soubor
// majetku" and ends the program with kAssetConfigHaltCode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/assets/asset_settings.h"

namespace orb::assets {

inline constexpr int kAssetConfigHaltCode = 1;

// The pair in memory.
TAssetConfiguration& AssetConfiguration();
inline TAssetUnitSettings& AssetUnitSettings() { return AssetConfiguration().Unit; }
inline TAssetPeriodSettings& AssetPeriodSettings() { return AssetConfiguration().Period; }
void ResetAssetConfiguration();

// The defaults of a new unit record (the current period, the state loaded
// one period earlier) and of a new period record (version 1000, monthly,
// 50 %, 40000, 60000).
TAssetUnitSettings NewAssetUnitSettings();
TAssetPeriodSettings NewAssetPeriodSettings();

void ReadAssetConfiguration();
void ReadAssetPeriodSettings();
void WriteAssetConfiguration();
void UpgradeAssetConfiguration();

// "Měsíční", "Čtvrtletní", "Pololetní", "Roční"; other values leave text.
void DepreciationIntervalName(uint8_t interval, std::string& text);
// "Ano" for 0, "Ne" for 1, empty for other values.
std::string AssetYesNoText(uint8_t value);

// The period number ("MM-RR" as PeriodNumber) the asset data stand in.
int AssetPeriodNumberSetting();
// AssetPeriod for the menu's marks: the unit record in memory once one was
// read in this run, else as it stands in its file (nothing is created,
// nothing halts); without a file the asset data count as standing in the
// current period.
int PeekAssetPeriodNumber();

}  // namespace orb::assets
