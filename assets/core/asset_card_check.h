// The check of the asset cards against the code lists: a protocol
// ("*** Protokol o kontrolách ***", file MA_KONT of the list folder) in
// three sections: cards whose SKP, CZ-CC and group are missing in the
// product classification, cards whose analytic codes are missing in the
// code lists of the dimensions in use, and cards whose tax acquisition price
// lies below the minimum price of tangible assets. It only reads.
#pragma once
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/assets/asset_card.h"

namespace orb::assets {

// The prefix of a protocol line: five blanks, the inventory number, three
// blanks and the name's first 35 characters (51 with a full number).
std::string CheckLinePrefix(const TAssetCard& card);

// The protocol's page header.
void CheckProtocolPageHeader();

// The three sections written into the open report output; true when the
// user interrupted. The progress and time lines go through base/progress.
bool WriteAssetCardChecks(bool openLists);

}  // namespace orb::assets
