// The small-asset module's files: the names by code and the names of the
// card, movement and state files, the period's linking file, the two period
// flag files (AKT_ the period updated, UZA_ the period closed) with the
// guard against input into a closed period, and the small helpers the
// module's screens and reports share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::smallassets {

// The end code of an unknown file-name code and of a failure of DKP.INS:
// a fault, not a normal end.
inline constexpr int kSmallAssetHaltCode = 1;

// The month type (two digits) the posting report's lists (codes 6, 7) carry.
uint8_t& SmallAssetReportMonthType();

// Code 0 .. 23 (at most 79 characters). Any other code: the warning "GetFN"
// / "Neznámý kód jména souboru" and the end of the program.
std::string SmallAssetFileName(int code);

std::string SmallAssetStateFileName();        // DM_MAT<RR>
std::string SmallAssetMovementFileName();     // DM_POH<RR>
std::string SmallAssetPeriodStateName();      // DM_M<MMRR>
std::string SmallAssetNextPeriodStateName();  // DM_M<MMRR of the next period, months to 14>
std::string SmallAssetWorkStateName();        // DM_POM<RR>
std::string SmallAssetRulesFileName();        // DM_UCTO or DM_UC<RR>
// The period data folder + "\DKP_" + MMRR (the folder made when missing);
// empty when the folder cannot be made.
std::string SmallAssetLinkFileName();
// Whether the period data folder stands (made when missing).
bool SmallAssetLinkFolderExists();

// The period flags of the current period.
bool WriteSmallAssetUpdateFlag();
void DeleteSmallAssetUpdateFlag();
bool SmallAssetUpdateFlagExists();
bool WriteSmallAssetClosingFlag();
void DeleteSmallAssetClosingFlag();
bool SmallAssetPeriodClosed();
// True after the warning "Období [..] je uzavřeno." in a closed period.
bool RefuseClosedSmallAssetPeriod();

// The amount with two decimals right-aligned in the width, a decimal comma,
// every blank followed by a blank replaced by the fill character.
std::string FormatAmountWithFill(char fill, double amount, int width);
// The amount entry picture cut to the width (clamped to 4 .. 15), its first
// character "#".
std::string AmountPictureOfWidth(int width);
// "!" for a zero quantity, else a blank.
std::string DisposedMark(bool zeroQuantity);
// Source.IX to target.IX (a failed copy erases target.IX), then the .DAT;
// the result is that of the .DAT copy.
bool CopySmallAssetFilePair(std::string_view source, std::string_view target);
// Small-asset cards are never split.
inline bool NoSplitCheck() { return false; }

}  // namespace orb::smallassets
