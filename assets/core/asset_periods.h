// The asset periods: the recalculation of the current period's state from
// its opening snapshot by applying the period's documents again, the closing
// of a period (documents stamped, closed flag, settings copied forward, the
// next period's opening snapshot, the new year after December, the opening
// after a liquidation), the cancelling of a closed flag, and the
// recalculation from a chosen period protected by backups of the state and
// movement tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"
#include "records/assets/asset_movements.h"

namespace orb::assets {

// The record a closing passes along.
struct TClosingStamp {
  int32_t Count = 0;
  uint8_t Mode = 0;  // 0 closing, 1 cancelling a closing
  common::TDayNumber Date = 0;
  uint8_t Status = 0;  // 255 after a closing stamp, 0 after a cancelling
};

// The period question of the cancelling and of the recalculation from a
// period: the period edited in place; false when it was left without
// confirming. Stored by the module's screens; default: the proposed period
// is taken as it stands.
extern THook<bool(std::string& period, std::string_view title)> AskAssetPeriodHook;

// The state table the current period works on: the live state of an open
// period, the closing snapshot or the recomputed state of a closed one.
std::string CurrentStateTableName();

// Rebuilds the current period's state (the program-wide recalculation
// procedure); false when the snapshot is missing or cannot be copied.
bool RecalculateAssets(bool quiet, bool runDataProcessing, bool writeProtocol);
bool UpdateAssetState(bool rebuildTables, bool openTables, uint8_t recalculationMode);
void CancelGeneratedMovements();
// The error protocol opened as the report output with the title under it;
// false when it cannot be opened.
bool OpenAssetErrorProtocol(std::string_view title);

bool StampMovementClosingDate(TAssetMovement& m, TClosingStamp& stamp);

bool CloseAssetPeriod(bool fromLedger);
bool CloseAssetPeriodStep(bool fromLedger);
// Mode 0 stamps the period's documents, mode 1 cancels the closed flag.
// False when the cancelling was refused or did not run.
bool CancelAssetClosingFlag(uint8_t mode, bool fromLedger, TClosingStamp& stamp);
void FinishAssetPeriodClosing();
void TakeClosingSnapshot();
void CreatePeriodOpeningState();
bool EnsurePeriodOpeningSnapshot();
// The empty opening snapshot of the first period with documents, made when
// the current period has none and documents lie in it or before it (the
// movement list leaves it at its end); a table that cannot be made ends the
// program with exit code 1. True when the snapshot stands.
bool CreateFirstPeriodSnapshot();

// The backups of a recalculation from a period (temporary folder).
void DeleteRecalculationBackups();
// Command 244.
void RecalculateAssetsFromPeriod();

// The closed flag's first line (at most 50 characters) and the update flag's
// time stamp "dd.mm.yyyy hh:mm:ss" of a period; the blank picture when the
// file cannot be opened.
inline constexpr std::string_view kBlankStampPicture = "  .  .       :  :  ";
std::string AssetUpdateStampOf(std::string_view period);
std::string AssetClosingStampOf(std::string_view period);

// The ledger's calls: its period closing closes the asset period of the
// current period; its cancelling reopens the first period of its range (a
// refusal is told to the user and logged).
void CloseAssetPeriodFromLedger();
bool CancelAssetClosingFromLedger(int16_t firstPeriodNumber);

}  // namespace orb::assets
