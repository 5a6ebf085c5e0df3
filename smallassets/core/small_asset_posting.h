// The posting of the small-asset movement documents of the current period
// "Zaúčtování pohybů drobného majetku": for each document its card and the
// posting rules of its movement kind and small-asset kind, one pair of link
// records per rule, appended to the linking file open in the program's
// linking-file variable (the month's during the monthly processing, the
// period's small-asset linking file DKP_<MMRR> otherwise). Problems go to
// the report output open at the time (the period's error protocol or the
// monthly processing's protocol) and set the processing-error switch.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/ledger/link_record.h"
#include "records/smallassets/small_asset_movements.h"

namespace orb::smallassets {

// The stop switch of the copy of a small-asset linking file: set when a
// copy is interrupted, after which later copies do nothing.
bool& SmallAssetLinkCopyStopped();

// With the switch on and the period closed, the period's small-asset
// linking file is copied into the open linking file; otherwise the period's
// documents are posted into it (cards, rules, movements, movement kinds and
// small-asset kinds opened and closed around it) and the period's update
// flag is written. True when no problem was found.
bool SmallAssetsPostingRun(bool useSavedFile);
// The monthly run's step: the configuration loaded, the run over the saved
// file; its problems are in the run's protocol and its error switch, so the
// step always answers true.
bool PostSmallAssetsInMonthlyRun();

// The period's small-asset linking file made anew and posted into, with
// the period's error protocol when ownProtocol (shown when something went
// wrong, deleted otherwise). False when a problem was found or the file
// could not be made.
bool PostSmallAssetsWithProtocol(bool ownProtocol);

// The documents of the current period by key 2, each posted; the files
// (cards, rules, movements, kinds) must be open.
void PostSmallAssetMovements();
// One document of the movement file.
void PostSmallAssetMovement(int32_t number);

// The record of one rule for the document and its card, cleared and
// filled; false when the rule posts nothing (posting amount 0, or an MD
// amount of zero). The small-asset kinds must be open for "999999".
bool BuildSmallAssetLinkRecord(const TSmallAssetPostingRule& rule, const TSmallAssetMovement& m,
                               const TSmallAssetCard& card, ledger::TLinkRecord& r);

// "999999" becomes the 'S' account of the small-asset kind: true with that
// account, false (the account kept) when the kind gives a blank account or
// the kinds list does not know it.
// Any other account stays (true).
bool ResolveKindAccount(std::string_view kind, std::string& account);

// Every live record of the source, in record order, appended to the target
// (normalised and numbered); Esc stops it and sets the stop switch.
void CopySmallAssetLinkFile(recfile::TRecordFile* source, recfile::TRecordFile* target);

}  // namespace orb::smallassets
