// What the stock item card computes, apart from its screen: the values it
// shows beside the record (units' and groups' names, order and quantity
// measures, the unit calculator, the price-level margins), the rules run
// after a field is left (opening state, the current state following it,
// the calculator, the automatic sale price), the fields an item with
// movements may not change, and what confirming a card stamps (web-shop
// dates and numbers). The sale-price arithmetic belongs to the price module
// (stock/core/sale_prices.cc), which the card calls; the price-levels
// dialog is reached through StockCardPriceHooks().
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// The card's values beside the record, by card field number: numbers for
// the derived numeric fields (25, 96 .. 110, 120, 121, 135 .. 155, 158 .. 167,
// 178 .. 187, 226), texts for the names (2, 3, 5, 8 .. 13, 84 .. 86,
// 112 .. 117, 123 .. 128).
struct TStockCardValues {
  double number[232] = {};
  std::string text[232];
  // The sale price when the card was last redrawn (the price levels are
  // rescaled against it).
  double priceAtLastRedraw = 0;
  // The calculator field (149 .. 155) entered last and the value entered
  // there: the card reopens the calculator on the same quantity.
  uint8_t calculatorField = 0;
  double calculatorValue = 0;
};

// The settings the card follows: PocatecniStav (the opening state is
// entered and the current state follows it), AutUpravCeny with the default
// sale mark-up, the home country code of origin (KodZemePuvodu_2, "CZ"
// when empty) and whether the price levels follow a changed sale price
// (Aktual10CenSklKarty).
struct TStockCardSettings {
  bool OpeningState = false;
  bool AdjustSalePrice = false;
  double SaleMarkup = 0;
  std::string HomeCountry = "CZ";
  bool RescalePriceLevels = true;
};
TStockCardSettings CurrentStockCardSettings();

// The sale-price arithmetic of the price module (stock/core/sale_prices.cc)
// as the card calls it; the card's shown values 25 (the sale price's
// margin), 226 (its value), 158 .. 167 (level corrections) and 178 .. 187
// (level margins) follow the item's prices.
// After the basic price, mark-ups or sale price (fields 21 .. 24): the sale
// price from the basic price and mark-ups, the price with VAT, the level
// margins and the rescale of the levels against priceAtLastRedraw.
void StockCardSalePriceChain(TStockItem& item, TStockCardValues& v);
// After the price with VAT (26): the mark-up derived back from it, then the
// sale price and the level margins.
void StockCardPriceFromPriceWithVat(TStockItem& item, TStockCardValues& v);
// After VAT rate 1 (29): the price with VAT.
void StockCardPriceWithVat(TStockItem& item);
// AutUpravCeny: the sale price recomputed from the basic price.
void StockCardSalePriceFromBasicPrice(TStockItem& item);
// A correction, price or margin of a price level (158 .. 187) edited.
void StockCardPriceLevelEdited(TStockItem& item, TStockCardValues& v, int field);
// The corrections and margins of all price levels and the sale price's
// margin (25, 226) recomputed for the shown record.
void StockCardLevelPrices(const TStockItem& item, TStockCardValues& v);

// What the card reaches of the screens.
struct TStockCardPriceHooks {
  // The price-levels dialog of action field 27.
  THook<void(TStockItem&, TStockCardValues&)> EditPriceLevels;
  TStockCardPriceHooks();
};
TStockCardPriceHooks& StockCardPriceHooks();
void ResetStockCardPriceHooks();

// The opening state after field 15 (quantity), 16 (price) or 17 (value)
// was changed: value = quantity x price, or price = value / quantity, or
// (quantity 0) quantity = value / price, rounded to hundredths; a zero
// divisor changes nothing.
void RecomputeOpeningState(TStockItem& item, int field);
// PocatecniStav: the six opening and current quantities, prices and values
// become their absolute values and the current state takes the opening
// one; the last movement date and the update counter are cleared.
void CurrentStateFollowsOpening(TStockItem& item);

// The main quantity a calculator field's value stands for (149 .. 155);
// false (nothing converted) when its divisor is zero. Field 150 gives 0
// when the coefficient is zero.
bool CalculatorMainQuantity(const TStockItem& item, int field, double value, double& mainQuantity);
// The order and quantity measures of the item (96 .. 110, 135 .. 148) and
// the calculator values (150 .. 155) converted from the main quantity (149).
void ComputeStockCardValues(const TStockItem& item, TStockCardValues& v);
// Everything a shown record needs: the level prices, the calculator from
// the remembered field and value, the measures, the remembered value back in
// its field, and the price at the last redraw.
void ComputeStockCardCalculator(const TStockItem& item, TStockCardValues& v);

// The rules after a field was left (changed: its value was changed in this
// edit): the stored form, the field's own recomputation, then for every
// field the current state following the opening one and the automatic sale
// price. The screen's own steps (names, VAT-rate check, redraw) are not here.
void StockCardAfterField(TStockItem& item, TStockCardValues& v, int field, bool changed,
                         const TStockCardSettings& settings);

// Whether a field of the card is protected for the item: warehouse,
// material group and item number (1, 4, 6) while the item has movements,
// the opening state (15 .. 17) unless it is entered (PocatecniStav),
// the calculator fields whose divisor is zero, and the region of origin
// (46) for goods from abroad.
bool IsStockCardFieldProtected(const TStockItem& item, int field, const TStockCardSettings& settings);
inline constexpr int kStockCardGuardedFields[] = {1, 4, 6, 15, 16, 17, 46, 150, 151, 152, 153, 154, 155};

// The next web-shop number: the highest W_IDENTPOL of key 14 + 1 (1 when
// none).
int32_t NextWebShopNumber(recfile::TRecordFile* items);
// Confirming the card: an existing item gets today's change stamp and, when
// it goes to the web shop without a number, the next one; a new web-shop
// item gets the next number and its creation stamp.
void StampConfirmedStockCard(TStockItem& item, bool existing, int32_t today, int32_t now, recfile::TRecordFile* items);
// A web-shop item needs a category ("Chybí kategorie zboží").
bool StockCardLacksWebCategory(const TStockItem& item);

}  // namespace orb::stock
