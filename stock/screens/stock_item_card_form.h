// The stock item card's form, shared by its units: the card and its fields
// (stock_item_card.cc) and the built-in layouts (stock_item_card_layouts.cc).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real48.h"
#include "records/stock/stock_item.h"
#include "stock/core/card_variables.h"
#include "stock/core/stock_card.h"
#include "stock/screens/stock_item_card.h"
#include "ui/entry/entry_screen.h"

namespace orb::stock::card_form {

// What the entry fields edit: the record itself for its reals and bytes,
// copies for its texts, longs and flags, and the derived values shown.
struct TCardState {
  TStockItem item{};
  TStockItem asRead{};
  // The record and the calculator when the current field was entered: the
  // field's edit writes reals straight into the record.
  TStockItem atFieldStart{};
  TReal48 calculatorAtFieldStart[7] = {};
  // The shown value of the current field when it was entered (the level
  // corrections and margins are not record fields).
  double shownAtFieldStart = 0;
  TStockCardValues values;
  TReal48 shown[232] = {};
  std::string texts[232];
  int32_t longs[232] = {};
  uint16_t words[232] = {};
  bool flags[232] = {};
  char chars[232] = {};
  TStockCardSettings settings;
  TStockCardFieldSet editBan, required;
  TStockItemCardMode mode = scmNew;
  int layout = 0;
  bool userForm = false;
};
TCardState& Card();

// An empty card screen whose refused fields show their check's message.
void InitCardScreen(ui::TEntryScreen& s);
// The real a card number edits: the record's field, or the shown value.
TReal48& RealOf(TCardState& c, int n);
// Adds the field of a card number at its places; numbers without a field on
// the card add nothing.
void AddCardField(ui::TEntryScreen& s, int n, std::string_view prompt, int promptRow, int promptColumn, int fieldRow,
                  int fieldColumn);

// The fields of a built-in layout, and the frames drawn around them.
void BuildLayout(ui::TEntryScreen& s, int layout);
void DrawLayoutFrames(ui::TEntryScreen& s);

}  // namespace orb::stock::card_form
