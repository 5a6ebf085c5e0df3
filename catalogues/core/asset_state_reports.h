// The fixed-asset state catalogue of the report generator: one report record
// per asset card of the state table (report code 25, " Stav majetku ",
// command 213 and F9 of the card register), 92 columns: identification and
// classification, prices and disposal, the accounting and the tax
// depreciation with their twelve months, the analytic dimensions, location,
// manufacturer and worker, the dates of the last actions, the accounts and
// the land-register data of the card's parcel; 41 sums in its group records.
// The caller opens the state table, the land register and the code lists the
// name columns read, and closes them after the launcher returns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/assets/asset_card.h"

namespace orb::catalogues {

inline constexpr uint8_t kAssetStateReportCode = 25;
inline constexpr uint16_t kAssetStateCommand = 213;
inline constexpr int kAssetStateSums = 41;
inline constexpr uint8_t kAssetStateColumns = 92;

void RunAssetStateReport(recfile::TRecordFile* cards);

// ---- The launcher's steps, for the tests and the definition exchange ----
void BeginAssetStateCatalogue();
void EndAssetStateCatalogue();
// The card the generator reads into and the columns read.
assets::TAssetCard& AssetCatalogueCard();
void RegisterAssetStateColumns();
void FillAssetStateJob(recfile::TRecordFile* cards);
void ResetAssetStateConditions();
void NormaliseAssetStateConditions();
void AccumulateAssetStateGroup(uint8_t slot, std::string_view key);

// The computed values of the current card: the depreciation of the year up
// to the month of the current period, the accumulated depreciation and the
// remaining value, tax ('D') or accounting ('U').
double CardDepreciationThisYear(char kind);
double CardAccumulatedDepreciation(char kind);
double CardRemainingValue(char kind);

}  // namespace orb::catalogues
