// The small-asset register's periods: the current state rebuilt from a
// period's initial state DM_M<MMRR> and the period's documents, the closing
// of a period (documents stamped, closing flag UZA_ written, the next
// period's initial state saved, at the year end the new year's state file
// with counters reset and the posting-rule accounts converted by the
// conversion bridge), the cancelling of a closing, the recalculation over
// several periods with backups of the state and movement files in the
// work-file folder, and the rows of the window of the periods' processing
// state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "closing/core/conversion_bridge.h"
#include "common/dates.h"

namespace orb::smallassets {

// What the period processing asks on the screen; the screens store the
// period dialog. Default: no dialog, the ask counts as Esc.
struct TSmallAssetPeriodHooks {
  THook<bool(std::string& period, std::string_view title)> AskPeriod{
      [](std::string&, std::string_view) { return false; }};
};
TSmallAssetPeriodHooks& SmallAssetPeriodHooks();

// The counting record of the closing-date stamp.
struct TSmallAssetClosingCount {
  int32_t Count = 0;  // documents stamped
  uint8_t Mode = 0;   // 0 stamp, 1 cancel
  common::TDayNumber Date = 0;
  uint8_t Marker = 0;  // 255 while closing, 0 after a cancellation
  bool Done = false;
};

// The outcome of CancelSmallAssetClosingFlag in cancel mode.
enum TSmallAssetCancelResult : uint8_t {
  scDone = 0,
  scNextPeriodClosed = 1,  // silent: the following period is closed, nothing done
  scEscaped = 2,           // the period dialog was left
  scRecalculationFailed = 3,
};

// Rebuilds the current state (the card file the card-file name procedure
// names) from the period's initial state and the period's documents.
bool RecalculateSmallAssets(bool silent, bool post, bool protocol);
// The period's documents applied anew to the cards in the order of index 4;
// false when the stamp pass was interrupted or the files cannot be opened.
bool ApplyPeriodMovements(bool rebuild, bool ownFiles, bool silent);

// Closes the current period (silent from the period closing, interactive
// from the menu); false in periods 13 and 14 and when refused.
bool CloseSmallAssetPeriod(bool silent);
bool MarkSmallAssetPeriodClosed(bool silent);
void FinishSmallAssetClosing();
void OpenNextSmallAssetPeriod();
void SmallAssetYearEnd();
// The new year's state file (named for the current period) from the open
// old one: the cards of a quantity other than zero, their counters 0.
void CreateSmallAssetInitialState();

// Mode 0 stamps the period's documents with the working date; mode 1
// cancels the period's closing. The count is filled in either mode.
TSmallAssetCancelResult CancelSmallAssetClosingFlag(uint8_t mode, bool silent, TSmallAssetClosingCount& count);

// The steps of the accounting's period closing and of its cancelling, with
// the register's configuration read first. A unit without the period's
// initial state of small assets is left alone by the closing (no file of the
// register is made). The cancelling answers false when it was refused (the
// following period of the small assets is closed).
void CloseSmallAssetPeriodOfLedger();
bool CancelSmallAssetClosingOfLedger();

// The converted account of a posting rule and its protocol line; the
// account unchanged and an empty line when no pair of the bridge matches.
struct TConvertedRuleAccount {
  std::string Account;
  std::string Line;
};
TConvertedRuleAccount ConvertRuleAccount(const closing::TConversionBridge& bridge, std::string_view account, bool md,
                                         std::string_view dp, uint8_t order);
// Every live rule of the open posting-rule file converted by the bridge and
// rewritten, the protocol written into the open report output.
void ConvertSmallAssetPostingAccounts(const closing::TConversionBridge& bridge);

// The recalculation over several periods from a period asked.
void RecalculateSmallAssetsFromPeriod();
// The current state copied to the period's initial state when that is
// missing; whether the initial state exists afterwards.
bool EnsureSmallAssetInitialState();
// The backups of a recalculation (work-file folder DM_MAT<RR>, DM_POH<RR>).
void DeleteSmallAssetBackups();

// The window " Stav zpracování ": its 240 periods (20 years of 12 months
// from the current year less 10), the row of a period and the period the
// Enter key makes current (the one after the last closed period; empty
// when none is closed).
std::vector<std::string> SmallAssetProcessingPeriods();
std::string SmallAssetProcessingStateRow(std::string_view period, bool& closed);
std::string SmallAssetPeriodAfterLastClosed(const std::vector<std::string>& periods);

}  // namespace orb::smallassets
