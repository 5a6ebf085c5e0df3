// The names of every fixed-asset file (one builder by a code), the state and
// movement tables' replaceable names and their period snapshots, the asset
// linking folder, the posting prescription's name, the two period flag files
// (AKT_ processing done, UZA_ period closed) and the closed-period lock, the
// copy of a record-file pair, and the file-error box of the module's files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::assets {

// The code of the first asset-file name an unknown code was asked for halts
// the program (the file-name builder has no answer for it).
inline constexpr int kAssetFileNameHaltCode = 1;

// The two-digit number of the report being printed (codes 7 and 8).
uint8_t& AssetReportNumber();

// The full name of code 0 .. 32 (at most 79 characters). Any other code:
// the warning "GetFN" / "Neznámý kód jména souboru" and the end of the
// program with kAssetFileNameHaltCode.
std::string AssetFileName(int code);

// The live state MA_MAT<yy>, the movements MA_POH<yy>, the recomputed state
// MA_POM<yy>, all in the asset folder.
std::string AssetStateFileName();
std::string AssetMovementFileName();
std::string AssetRecomputedStateFileName();
// MA_M<MMRR> of the current period, and of the period after it counting
// months up to 14.
std::string AssetPeriodSnapshotName();
std::string AssetClosingSnapshotName();
// The table the state opens under: the live state (the default), the
// snapshot of the closing, the recomputed state or the period's opening
// snapshot; its name.
enum class TAssetStateTable : uint8_t { Live, ClosingSnapshot, Recomputed, PeriodSnapshot };
TAssetStateTable& AssetStateTable();
std::string AssetStateTableName();

// The current period's data folder, made with its missing levels.
bool AssetLinkFolderExists();
// The period's data folder + "\MAJ_" + MMRR; empty when it cannot be made.
std::string AssetLinkFolder();
// MA_UCTO, or MA_UC<yy> with yearly accounts from their first year on.
std::string AssetPostingFileName();
// The name with its last two characters replaced by the first two of the
// suffix, unless the suffix is "00".
std::string ReplaceYearSuffix(std::string_view name, std::string_view suffix);
// "ORB_" + the station suffix + ".TMP".
std::string TempFileName();

// The period flag files of the current period.
bool WriteAssetUpdateFlag();
void DeleteAssetUpdateFlag();
bool AssetUpdateFlagExists();
bool WriteAssetClosedFlag();
void DeleteAssetClosedFlag();
bool AssetPeriodClosed();
// True with the warning "Období [..] je uzavřeno." when the period is closed;
// false and silent in an open one.
bool AssetClosedPeriodLock();

// Copies the .IX and then the .DAT file of a record-file pair; a failed
// index copy erases the target's .IX. The result is that of the data copy.
bool CopyAssetTablePair(std::string_view source, std::string_view target);

// The file-error box ("Soubor  : ", "Adresář : ", "Chyba   : " with the code
// and its text) under the title; true when the code is not 0.
bool ReportAssetFileError(std::string_view title, std::string_view fileName, int ioResult);

}  // namespace orb::assets
