// The stock item list "Stav zásob" (command 125, and the web shop's list
// in context 2): the browser over the stock item file with its sort menu,
// search forms, full-text filter, marking with running sums, protection of
// other stations' items, deletion test and the list's commands; the same
// list as the pick list of other modules.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/stock/stock_item.h"
#include "ui/entry/entry_screen.h"

namespace orb::stock {

// The stock item card (OpenStockItemCard): the form procedure of the list
// (create true at the start of the list, false to build the card for one
// new, copied or edited item). Stored by the card; until then the list's
// new, edit and copy say that the card is not available.
THook<void(recfile::TRecordFile* table, bool create)>& StockItemCardHook();

// The list over the open stock item file; context 0 the stock menu, 2 the
// web shop. False when an item was picked in select mode (it is then the
// current record of StockItems()).
bool StockItemsBrowser(recfile::TRecordFile* file, bool selectMode, uint8_t context = 0);

// The list's title line on the frame of `f` (the marks' count and value, or
// the order's note); `shown` keeps the text drawn last, so that a text that
// goes or gets shorter gives its place back to the frame.
void DrawStockListTitleText(recfile::TRecordFile* f, std::string& shown);

// The list as the pick list of another module (the stock file open): it
// opens on `item` (its warehouse and number), with storeFilter on and
// InsFiltrSklad set only over item's warehouse. True when the user picked
// an item; it is then in `item`.
bool PickStockItem(TStockItem& item, bool storeFilter);

// The check of an entered item number in an entry field (key 1 by the
// current record's warehouse and the number): the common code lookup with
// this list as its pick list; an item refused by the protection gives
// error 11 with its message.
bool ValidateStockItemNumber(ui::TEntryField& field, uint8_t& code, std::string& message);
// The same by the bar code (key 7); an in-store code (beginning with "2")
// is put back into the field as entered.
bool ValidateStockItemEan(ui::TEntryField& field, uint8_t& code, std::string& message);
// ValidateStockItemNumber with the current record kept; the found item's
// warehouse in StockListState().LastStockItemWarehouse when it was allowed.
bool ValidateStockItemKeepRecord(ui::TEntryField& field, uint8_t& code, std::string& message);

// The list's search form and search key over the current sort order, and
// its sort (F7: the menu, then the key that stands), for the browsers that
// show the stock items as this list does.
void StockListSearchForm(ui::TEntryScreen& s, recfile::TRecordFile* table, bool fromMenu);
void StockListSearchKey(std::string& key, int which, recfile::TRecordFile* table);
void StockListSort(recfile::TRecordFile* table);

// The sort menu " Třídění " (F7 of the list); the key chosen, or 0.
int StockListSortMenu(recfile::TRecordFile* file);
// The list's command check (the browse loop's command hook): false when
// the list did the command or dropped it.
bool StockListCommand(recfile::TRecordFile* file);

// Command 167: the dialog "Přecenění položek" and the revaluation.
void RevalueStockItems();
// The list's command 38: the question, the bulk copy, its report.
void CopyTradeDataFromCentral(recfile::TRecordFile* file);

}  // namespace orb::stock
