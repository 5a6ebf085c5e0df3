// The asset menu's period processing: the data processing of the period
// (command 195), the period closing and its cancelling (216, 217), the
// processing state of twenty years (218), the year opening (219), the
// posting run with the linking-file exports (228 to 230) and the
// recalculation from a chosen period (244).
#pragma once
#include <cstdint>
#include <string>

namespace orb::assets {

// One of the commands above; false for any other command.
bool AssetProcessingCommand(uint16_t command);
// Command 218.
void ShowAssetProcessingState();
// The first period of the table's 240 lines (January ten years before the
// current period's year) and the period of a line (1-based).
std::string AssetProcessingStatePeriod(int line);
std::string AssetProcessingStateLine(int line);

// The module's routines stored into the hooks of the ledger's period
// processing and of the state's recalculation.
void StoreAssetProcessingHooks();

}  // namespace orb::assets
