// The small-asset catalogues of the report generator: the movements (report
// code 28, " Pohyb DKP ", command 258, one record per movement document, 26
// columns) and the state (report code 27, " Stav DKP ", command 257, one
// record per card, 20 columns), both with three sums in their group records
// (quantity, unit price, total price). The small-asset command opens the
// files and code lists before a launcher runs and closes them after it.
#pragma once
#include <cstdint>
#include <string_view>

#include "recfile/record_file.h"
#include "records/smallassets/small_asset_movements.h"
#include "records/smallassets/small_asset_records.h"

namespace orb::catalogues {

inline constexpr uint8_t kSmallAssetMovementReportCode = 28;
inline constexpr uint8_t kSmallAssetStateReportCode = 27;
inline constexpr uint16_t kSmallAssetMovementCommand = 258;
inline constexpr uint16_t kSmallAssetStateCommand = 257;
inline constexpr int kSmallAssetSums = 3;

// The launchers over the open movement file and the open card file.
void RunSmallAssetMovementReport(recfile::TRecordFile* movements);
void RunSmallAssetStateReport(recfile::TRecordFile* cards);

// ---- The launchers' steps, for the tests and the definition exchange ----
void BeginSmallAssetMovementCatalogue();
void BeginSmallAssetStateCatalogue();
void EndSmallAssetCatalogue();
smallassets::TSmallAssetMovement& SmallAssetCatalogueMovement();
smallassets::TSmallAssetCard& SmallAssetCatalogueCard();
void RegisterSmallAssetMovementColumns();
void RegisterSmallAssetStateColumns();
void FillSmallAssetMovementJob(recfile::TRecordFile* movements);
void FillSmallAssetStateJob(recfile::TRecordFile* cards);
void ResetSmallAssetConditions();
void NormaliseSmallAssetConditions();
void AccumulateSmallAssetGroup(uint8_t slot, std::string_view key);

}  // namespace orb::catalogues
