// The period check of the asset commands and the opening of the asset state
// table: the live cards of the year, or for a closed period its closing
// snapshot or the state recomputed from its opening snapshot, with the
// companions every card action needs (notes, posting rules, land register).
// The table is open only during one command.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/assets/asset_card.h"

namespace orb::assets {

// The end code of a state table that cannot be opened.
inline constexpr int kAssetStateHaltCode = 1;

struct TAssetStateFiles {
  recfile::PRecordFile File = nullptr;
  TAssetCard Current{};        // the current card
  TAssetCard Old{};            // its image as read
  uint8_t WorkArea[499] = {};  // the state browser's work area
};
TAssetStateFiles& AssetState();
void ResetAssetState();

// True when the asset period (AssetPeriod) lies below the current period;
// message then holds the text of the box titled "Kolize období".
bool AssetPeriodCollision(std::string& message, std::string& title);
// The collision shown in a report box; true when there was one.
bool ReportAssetPeriodCollision();

// Opens the state table (and its companions) for one command; false after
// a collision or a missing opening snapshot (nothing is opened). A table
// that cannot be opened ends the program with kAssetStateHaltCode.
bool OpenAssetState(uint8_t recalculationFlag, bool live, uint8_t recalculationMode);
void CloseAssetState();
bool AssetStateOpen();

// The asset notes opened (true) and closed (false) with the state (stored
// by the module's screens); the posting rules and the land register are
// opened and closed with it too.
extern THook<void(bool open)> AssetNotesHook;

// The report generator over the open state table (F9 of the card register);
// stored by the report-generator catalogues. While it is not stored F9
// prints the list.
extern THook<void()> AssetStateReportHook;

}  // namespace orb::assets
