/*
 * Builds and runs the entry rows for the price levels of a stock item. Prices are edited in the
 * item itself, while corrections and margins live beside it and pass through the price model's
 * shared work values for a computation. A changed field goes to PriceLevelFieldChanged, which
 * recomputes by the kind of the field and refreshes both the rows and the card's shown values. The
 * dialog puts the rows in a window of its own and reaches the card through a hook.
 */
#include "stock/screens/price_levels_dialog.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "records/shell/global_settings.h"
#include "stock/core/sale_prices.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::stock {

namespace {

// The level values of the rows into the price model's work values and back;
// the card shows the same values under its own field numbers.
void TakeRows(const TPriceLevelFields& f, TPriceLevelValues& p) {
  // Levels count from 1 here, so slot 0 of the arrays is not copied. The prices need no copy, as
  // they stay in the item, where CENA counts from 0.
  for (size_t l = 1; l <= 10; ++l) {
    p.correction[l] = f.correction[l];
    p.margin[l] = f.margin[l];
  }
}

void ShowRows(const TPriceLevelValues& p, TPriceLevelFields& f, TStockCardValues& v) {
  for (size_t l = 1; l <= 10; ++l) {
    f.correction[l] = p.correction[l];
    f.margin[l] = p.margin[l];
    // For level 3 these are card values 160 and 180; the numbers 168 to 177 between the two groups
    // tag the prices.
    v.number[157 + l] = p.correction[l];
    v.number[177 + l] = p.margin[l];
  }
  v.number[25] = p.saleMargin;
  v.number[226] = p.saleMarginValue;
}

}  // namespace

int ShownPriceLevelCount() {
  const std::string text = common::TrimText(shell::GlobalText("Zasoby_SkladoveKarty", "MaxPocetCenSklKarty"));
  if (text.empty()) return 6;
  // A set value is forced into 1 .. 10, so "15" gives 10 levels, which the arrays can still hold.
  return std::clamp<int>(common::TextToWord(text), 1, 10);
}

void AddPriceLevelFields(ui::TEntryScreen& s, int headerRow, int firstColumn, int levels, TStockItem& item,
                         TPriceLevelFields& fields) {
  for (int l = 1; l <= std::clamp(levels, 0, 10); ++l) {
    const int row = headerRow + l;
    const bool first = l == 1;
    // Only the first row carries the prompt, placed on the header row; later rows pass an empty
    // one at their own row.
    ui::AddRealField(s, first ? "Korekce" : "", first ? headerRow : row, firstColumn + 6, "####.##%", row,
                     firstColumn + 5, 0, 0, 0, 2, fields.correction[l]);
    // The tag is what the dialog later hands to PriceLevelFieldChanged; level 2 gets 159, 169 and
    // 179.
    s.last->tag = uint16_t(157 + l);
    ui::AddRealField(s, first ? "Cena" : "", first ? headerRow : row, firstColumn + 21, "########.##", row,
                     firstColumn + 14, 0, 0, 0, 2, item.CENA[l - 1]);
    s.last->tag = uint16_t(167 + l);
    ui::AddRealField(s, first ? std::string_view("Marže"_kam) : "", first ? headerRow : row, firstColumn + 29,
                     "####.##%", row, firstColumn + 26, 0, 0, 0, 2, fields.margin[l]);
    s.last->tag = uint16_t(177 + l);
  }
}

void PriceLevelFieldChanged(int field, TStockItem& item, TPriceLevelFields& fields, TStockCardValues& values) {
  const int kind = LevelFieldKind(field);
  // Kind 0 means the field is not a level field, and nothing is touched.
  if (kind == 0) return;
  NormalizeStockItemRecord(item);
  TPriceLevelValues& p = PriceLevelValues();
  // The edited rows must be in the work values before the computation, and the result is copied
  // back after it.
  TakeRows(fields, p);
  ComputeLevelPrices(item, kind, 0, p);
  ShowRows(p, fields, values);
}

void EditPriceLevelsDialog(TStockItem& item, TStockCardValues& values) {
  MessageLineHook("");
  const int levels = ShownPriceLevelCount();
  // The rows start from the values the card shows for the record.
  TPriceLevelFields fields;
  TPriceLevelValues& p = PriceLevelValues();
  ComputeLevelPrices(item, 2, 0, p);
  ShowRows(p, fields, values);
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(10, 10, 48, levels + 14, true, true, true, colours[0], colours[1], colours[2],
                                  " Prodejní ceny "_kam);
  if (w == nullptr || !ui::DisplayWindow(w)) ui::OutOfMemoryHalt();
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  const ui::TWindowArea a = ui::CurrentWindow();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  ui::SetFieldDelimiters(s, '[', ']', colours[11], colours[12]);
  // Enter after the last level (or before the first) leaves the dialog, so
  // the card goes on with its next field.
  ui::SetWrapMode(s, 2);
  AddPriceLevelFields(s, 2, 1, levels, item, fields);
  // The field as it was entered, to tell a changed one.
  TStockItem atStart = item;
  TPriceLevelFields fieldsAtStart = fields;
  // Runs on entering a field; the snapshots are captured by reference and must live until the
  // editing ends.
  s.preEdit = [&](ui::TEntryScreen&) {
    atStart = item;
    fieldsAtStart = fields;
  };
  s.postEdit = [&](ui::TEntryScreen& screen) {
    if (screen.current == nullptr) return;
    const bool changed =
        std::memcmp(&atStart, &item, sizeof item) != 0 || std::memcmp(&fieldsAtStart, &fields, sizeof fields) != 0;
    // Passing through a field without a change does not recompute the levels.
    if (!changed) return;
    PriceLevelFieldChanged(screen.current->tag, item, fields, values);
    // One changed value can alter others in the rows, so the whole screen is drawn again.
    ui::DrawEntryScreen(screen);
  };
  ui::DrawEntryScreen(s);
  ui::EditEntryScreen(s, 0, false);
  ui::DisposeEntryScreen(s);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
}

void StoreStockPriceLevelsDialog() { StockCardPriceHooks().EditPriceLevels.Set(EditPriceLevelsDialog); }

}  // namespace orb::stock
