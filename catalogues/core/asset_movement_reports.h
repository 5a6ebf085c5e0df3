// The fixed-asset movement catalogue of the report generator: one report
// record per movement document of the fixed assets (report code 26,
// " Pohyb majetku ", command 214), 63 columns, ten sums in its group
// records. The fixed-asset command opens the movement file and the code
// lists the name columns read before the launcher runs and closes them
// after it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/assets/asset_movements.h"

namespace orb::catalogues {

inline constexpr uint8_t kAssetMovementReportCode = 26;
inline constexpr uint16_t kAssetMovementCommand = 214;
inline constexpr int kAssetMovementSums = 10;

void RunAssetMovementReport(recfile::TRecordFile* movements);

// ---- The launcher's steps, for the tests and the definition exchange ----
void BeginAssetMovementCatalogue();
void EndAssetMovementCatalogue();
assets::TAssetMovement& AssetCatalogueMovement();
void RegisterAssetMovementColumns();
void FillAssetMovementJob(recfile::TRecordFile* movements);
void ResetAssetMovementConditions();
void NormaliseAssetMovementConditions();
void AccumulateAssetMovementGroup(uint8_t slot, std::string_view key);

}  // namespace orb::catalogues
