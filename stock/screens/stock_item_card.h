// The stock item card " Skladová položka ": one stock item shown, entered
// or edited on an entry screen in one of the four built-in layouts or in
// the user's form "SCR_ZASK.F??" of the forms folder; the fields' hints and
// protections, the recomputations after a field is left, the checks and
// stamps of a confirmed card, and the store of the item through the record
// layer (a new item added, an edited one rewritten over the image it was
// read as). The stock item list opens it for a new item, for an edit and
// for a view.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/stock/stock_item.h"
#include "stock/core/card_variables.h"
#include "stock/core/stock_card.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::stock {

enum TStockItemCardMode : uint8_t { scmNew, scmEdit, scmView };

// The rows of the card's window (columns 1 .. 80): beside the list from row
// 13 to two rows above the bottom, alone rows 2 .. 23.
struct TStockItemCardPlace {
  int top = 2;
  int bottom = 23;
};
// The place beside a list whose remembered row offset is rowOffset, on a
// screen of `rows` rows.
TStockItemCardPlace StockItemCardPlaceBesideList(int rowOffset, int rows);
// The card's place: beside the list while the list is on the screen, else
// rows 2 to 23.
TStockItemCardPlace StockItemCardPlace(bool listShown, int rowOffset, int rows);

// The card's form choice: the form file (its fixed mask "SCR_ZASK.F" and
// two characters) and the card type (0 standard card, 1 "Prodej zásob",
// 2 "Tvorba cen", 3 "Analýza pohybu zásob"; above 4 taken as 0).
struct TStockCardFormChoice {
  std::string formName = "SCR_ZASK.F01";
  uint8_t cardType = 0;
};
TStockCardFormChoice& StockCardFormChoice();
// Takes a chosen form name when it is one of the card's form files (the
// mask, no folder); false leaves the choice as it was.
bool SetStockCardFormName(std::string_view name);

// Shows the item on its card. New and edit: the confirmed card (F2) is
// stored into the open stock item file, new items added, edited ones
// rewritten over the image they were read as (`item` as given); a refused
// write (a key in use, the record changed at another station) has been
// reported and keeps the card open; Esc leaves without storing. View: the
// card is shown read-only until a key leaves it. True when the item was
// stored; `item` then holds the stored record.
bool EditStockItemCard(TStockItemCardMode mode, TStockItem& item, const TStockItemCardPlace& place = {});

// The card's layouts as the form menu offers them: ". Standard - kompletní
// karta ", ". Prodej zásob", ". Tvorba cen", ". Analýza pohybu zásob".
std::vector<std::string> StockCardFormTitles();
// Writes the four default form files "SCR_ZASK.F01" .. "F04" (each naming
// its built-in layout) into the forms folder when none of the mask is
// there; false when a file could not be written.
bool WriteDefaultStockCardForms();
// List command 59: the default forms when none exist, then the form chooser
// over "SCR_ZASK.F??"; true when another form was chosen.
bool ChooseStockCardForm();
// The sort menu's choice of a built-in layout (0 .. 3): the card is shown in
// it from now on, whatever form file was chosen before.
void ChooseBuiltInStockCardForm(uint8_t cardType);

// The group correction's form: the user picks a "SCR_ZAOK.F??" form (the
// variables of the forbidden set refused in it) and edits `pattern` there;
// true when it was confirmed, with the edited pattern and the field numbers
// the form placed (ApplyStockGroupCorrection copies them into each item).
bool EditStockGroupCorrectionForm(TStockItem& pattern, TStockCardFieldSet& placed);

// The card's field procedures as the entry screen calls them (tests reach
// the rules through them).
void StockCardPreEdit(ui::TEntryScreen& s);
void StockCardPostEdit(ui::TEntryScreen& s);

}  // namespace orb::stock
