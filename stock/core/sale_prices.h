// The sale price model of a stock item: the sale price from the basic
// price and the mark-ups, the price with VAT, the ten price levels with
// their correction and margin percents, their rescaling when the sale
// price changes, the price of a level, the free quantity and the quantity
// to order; the revaluation of every item by a new mark-up (command 167)
// and the bulk copy of trade data from the central warehouse's card
// (the list's command 38).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "records/stock/stock_item.h"

namespace orb::stock {

// The level values of the item being edited: kept while the stock item
// file is open and recomputed whenever a price changes, never stored.
struct TPriceLevelValues {
  std::array<double, 11> correction{};  // 1 .. 10: percent against the sale price
  std::array<double, 11> margin{};      // 1 .. 10: percent against the stock price
  double saleMargin = 0;                // percent of the sale price against the stock price
  double saleMarginValue = 0;
};
TPriceLevelValues& PriceLevelValues();

// StockItemSalePrice and StockItemFreeQuantity: records/stock/stock_item.h.
// MINIMUM - AKTUMNOZS + OBJE_ODBER - OBJE_DODAV, 0 when negative.
double StockItemOrderQuantity(const TStockItem& item);
// CENA_S_DPH := UPRJEDCENA x (1 + SAZBADPH / 100) rounded to tenths.
void ComputeGrossSalePrice(TStockItem& item);
// Kind 0: the sale price's margin only; 1 a correction, 2 a level price,
// 3 a level margin edited. Level 0: all ten, 1 .. 10: that one.
void ComputeLevelPrices(const TStockItem& item, int kind, int level, TPriceLevelValues& values);
// The same, the level prices written into the item (kinds 1 and 3).
void ComputeLevelPrices(TStockItem& item, int kind, int level, TPriceLevelValues& values);
// 1 for card fields 158 .. 167, 2 for 168 .. 177, 3 for 178 .. 187, else 0.
int LevelFieldKind(int fieldNumber);
// Every non-zero level price times the ratio of the new sale price to the
// old, rounded to hundredths; nothing when rescaling is switched off
// ("Aktual10CenSklKarty"), the item forbids it, a price is zero or the
// ratio is 1.
void RescalePriceLevels(TStockItem& item, double oldSalePrice);
// The price with VAT entered: the net price and the mark-up taken back by
// "TypVypocetCenyBezDph" (0 the mark-up percent, 1 the mark-up amount).
void ReversePriceFromGross(TStockItem& item);
// The chain after the basic price, a mark-up or the sale price changed.
void RecomputeSalePrices(TStockItem& item, double oldSalePrice);

// The outcome of a pass over the stock items.
struct TStockPassResult {
  int32_t changed = 0;
  int32_t unreadable = 0;  // slots that could not be read (skipped)
  int32_t refused = 0;     // writes refused (the record changed or gone meanwhile)
  bool cancelled = false;
};
// Every live item of the open file gets the mark-up and the sale price
// from it (the basic price taken from the stock price when AutUpravCeny is
// on and the basic price is zero).
TStockPassResult RevaluePrices(double markUp);
// Within each item number, the cards of this station's other warehouses
// take the trade data of the card in the central warehouse; an item
// without a central card is left alone.
TStockPassResult CopyTradeDataFromCentralCard(const std::function<bool(std::string_view store)>& isCentral);
// The warehouse code list's switch CENTRA_SKL (the list open).
bool IsCentralWarehouse(std::string_view store);
// The fields the bulk copy takes from the central card.
void CopyTradeFields(const TStockItem& from, TStockItem& to);

}  // namespace orb::stock
