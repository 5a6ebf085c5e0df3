// The price levels of a stock item on screen: the rows of the ten level
// prices with their correction against the sale price and their margin
// against the stock price, and the dialog " Prodejní ceny " that the stock
// item card opens from its action field 27.
#pragma once
#include "base/real48.h"
#include "records/stock/stock_item.h"
#include "stock/core/stock_card.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::stock {

// The number of price levels shown and edited ("MaxPocetCenSklKarty" of the
// global register, 1 .. 10, 6 when not set).
int ShownPriceLevelCount();

// What the level rows edit: the level prices are the item's own, the
// corrections and margins (1 .. 10) are computed values kept beside it.
struct TPriceLevelFields {
  TReal48 correction[11] = {};
  TReal48 margin[11] = {};
};

// Adds one row per level 1 .. levels below the header row: the correction
// "####.##%" (field 157 + level), the level price "########.##" (167 +
// level) and the margin "####.##%" (177 + level), at the first column + 5,
// + 14 and + 26; the prompts "Korekce", "Cena", "Marže" on the header row at
// + 6, + 21 and + 29.
void AddPriceLevelFields(ui::TEntryScreen& s, int headerRow, int firstColumn, int levels, TStockItem& item,
                         TPriceLevelFields& fields);

// A level field left changed: the item normalised and the levels recomputed
// by the kind of the field (a correction, a price or a margin); the rows'
// values and the card's shown values follow.
void PriceLevelFieldChanged(int field, TStockItem& item, TPriceLevelFields& fields, TStockCardValues& values);

// The dialog " Prodejní ceny " (columns 10 .. 48, rows 10 to levels + 14)
// over the item: edited from its first field until it is left; the level
// prices stay in the item as edited.
void EditPriceLevelsDialog(TStockItem& item, TStockCardValues& values);

// Stores the dialog as the card's price-levels action.
void StoreStockPriceLevelsDialog();

}  // namespace orb::stock
