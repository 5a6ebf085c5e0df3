// The card register "Stav drobného majetku" (command 248): the browse of the
// cards that are held (quantity not zero) in ten orders with its sort menu
// and search, the card form under the list (read-only unless the settings
// allow changes through the state or browser command 64 lifts it), the
// print of the list, and new cards and copies refused (cards come from
// movement documents).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codelists/screens/code_list_browse.h"
#include "records/smallassets/small_asset_records.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"

namespace orb::smallassets {

// The row and heading of a card in an order (1 .. 11).
std::string SmallAssetCardRow(const TSmallAssetCard& card, int order);
std::string SmallAssetCardHeading(int order);
// The items of the sort menu " Třídění " (orders 1 .. 10).
std::vector<std::string> SmallAssetCardSortItems();
// The hint line of the list: select mode (or bulk marking), changes through
// the state allowed, or the view-only register.
std::string SmallAssetCardHints(bool selectMode);
// Whether the card form is read-only for an edit.
bool SmallAssetCardReadOnly();
// The lines of "─" across the entry window of a card or a movement document
// (inside the current window, in the scheme's frame colour): at the top row
// (when asked) and three rows below it from column 3 to 76, nine rows below
// it from column 3 to 32 and from 35 to 54.
void DrawSmallAssetSeparators(const ui::TDialogColors& colours, int topRow, bool firstLine);
// Fields 0 .. 21 of the form protected by the quantity.
bool SmallAssetCardFieldProtected(int field, bool zeroQuantity, bool costCentreRequired);
// The browse of the card file (open); 1 after Esc, 0 after a choice.
int SmallAssetStateBrowser(bool selectMode, int rows);
// What the card list and the card view share over the open card file: the
// rows and headings of the orders, the search by the order, the sort menu,
// new-card defaults and the selection's count and sums on the frame.
void UseSmallAssetCardRegister(codelists::TListBrowse& b);
// The unit price against the limits of the small-asset kind (a box for each
// limit passed; both: the maximum is compared also after the minimum
// failed); true when within.
bool CheckSmallAssetUnitPriceLimits(std::string_view kindCode, double price, bool both);
// The posting amount picked from " Výběr " (false after Esc), and the check
// of a posting-amount field: 0 .. 2 stand, anything else opens the pick list.
bool SmallAssetPostingAmountPicker(uint8_t& value);
bool CheckSmallAssetPostingAmount(ui::TEntryField& field, uint8_t& code, std::string& message);
// Command 248: the cards opened for viewing, the code lists their names
// come from, the browse, all closed again.
// One import into the open card file (1 general dBASE, 2 own-layout dBASE,
// 3 the old text file); true when it went through.
bool RunSmallAssetCardImport(int choice);

void SmallAssetStateCommand();

}  // namespace orb::smallassets
