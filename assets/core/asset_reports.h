// The seven fixed asset reports over the open asset tables, each run from
// its conditions block (set by the report's dialog): the state and the
// retired assets, the inventory and the asset general ledger, the
// depreciation (the cards walked through index 11 of the state table), the
// movements (the movement documents through index 6 of their table) and the
// postings of the period's asset linking file. Each writes its report file
// in the list folder and shows it, or deletes it when the run is aborted.
// The answer: the file was shown.
#pragma once
#include <cstdint>
#include <string>

#include "assets/core/asset_report_frame.h"
#include "records/assets/asset_card.h"

namespace orb::assets {

// The report sort indexes.
inline constexpr int kCardReportIndex = 11;
inline constexpr int kMovementReportIndex = 6;

// The variant names (34 characters with their trailing blanks).
std::string AssetReportVariantName(TAssetReportKind kind, int variant);

// The four values of a card by the basis ('U' accounting, 'D' tax): the
// price, the depreciation at the start of the year, the depreciation since
// then (counted after a transfer to a successor) and the residual value.
struct TAssetCardValues {
  double Values[4] = {};
};
TAssetCardValues AssetStateValues(const TAssetCard& card, char basis);

// The title of the yes/no question of variant 4 of the state report.
std::string AssetStateReportName(char basis);

bool RunAssetStateReport(TAssetReportConditions& c);
bool RunRetiredAssetReport(TAssetReportConditions& c);
bool RunAssetInventoryReport(TAssetReportConditions& c);
bool RunAssetGeneralLedger(TAssetReportConditions& c);
bool RunAssetDepreciationReport(TAssetReportConditions& c);
bool RunAssetMovementReport(TAssetReportConditions& c);
// The linking file of kind 8 opened, sorted and listed; nothing happens
// when it cannot be opened (the report file stays closed and in place).
bool RunAssetPostingReport(TAssetReportConditions& c);

}  // namespace orb::assets
