// The asset state browser " Stav majetku " (command 191) with the card entry
// screen " Položka majetku " below it: the cards in ten orders with search,
// text filter, marks with their count and price sum, the deletion test, the
// zeroing of the month's depreciation, and the card corrected in its
// built-in layout with the protection of what may not change. The card view
// " Karta majetku " (command 193) lists the cards with the current card's
// movements or annual depreciation below them.
#pragma once
#include <cstdint>

#include "codelists/screens/code_list_browse.h"
#include "recfile/record_file.h"
#include "records/assets/asset_card.h"
#include "ui/entry/entry_screen.h"

namespace orb::assets {

// The browser over the open state table; pick mode returns with a chosen
// card in the card buffer (false when none was chosen).
bool BrowseAssetState(int bottomRow, bool pickMode);
// The state list's selection over the open state table, shared by the card
// view: the count and total of the marked cards on the list's frame, kept
// as cards are marked and zeroed when the marks are cleared.
void UseAssetStateSelection(codelists::TListBrowse& b);
// The state table's text filter (F2 without marks): a card passes when the
// text typed occurs in its listed values.
void UseAssetStateTextFilter(recfile::TRecordFile* file);
// Command 191: the state opened, browsed and closed.
void AssetStateCommand();
// Command 193: the card view.
void AssetCardViewCommand();
// The card view's view in force back to the movements (the program's start).
void ResetAssetCardView();

// The protection of the card screen's fields (field number = tag) for a
// card, retired or not.
bool AssetCardFieldProtected(int tag, const TAssetCard& card);
void SetAssetCardProtection(ui::TEntryScreen& screen, const TAssetCard& card);

// The user screen form SCR_KMAJ.F?? the card is shown in (empty: the
// built-in layout), kept for the program's run; whether the card screen
// built last came from it.
std::string& AssetCardFormName();
bool AssetCardFormLoaded();
// The browser's Ctrl+F7: the forms of the forms folder are offered; the
// chosen one (none: the built-in layout) rebuilds the table's card screen.
void ChooseAssetCardForm(recfile::TRecordFile* table);

}  // namespace orb::assets
