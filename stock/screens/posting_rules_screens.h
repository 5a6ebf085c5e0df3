// The screens of the stock posting rules (command 162, and the movement
// editor when a movement has no rule) and of the stock sales posting
// groups (command 163): their lists, entry forms and the field check of a
// group number on the item card.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::stock {

// " Účtovací přepis zásob ": every rule; false when one was chosen in
// select mode (it is then the list's current record).
bool StockPostingRulePicker(recfile::TRecordFile* file, bool selectMode);
// The rules of one movement kind, as the movement editor shows them after
// "Chybí předpis pro zaúčtování".
void BrowseStockPostingRulesOfKind(std::string_view kind);

// " Účtování prodeje zásob ": false when a group was chosen in select mode.
bool BrowseStockSalesPostingGroups(recfile::TRecordFile* file, bool selectMode);
// The check of a sales posting group number (UCTSKUP of the item card and
// of the bulk-edit form).
bool ValidateStockSalesPostingGroupCode(ui::TEntryField& field, uint8_t& code, std::string& message);

}  // namespace orb::stock
