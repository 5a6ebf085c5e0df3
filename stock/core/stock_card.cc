/*
 * Works out the stock item card's figures and applies the rules that run while the card is edited
 * and confirmed. StockCardAfterField is the centre: it normalizes the record, recomputes what the
 * edited field governs, then lets the current state and the sale price follow the settings. The
 * calculator turns an entry into the main quantity in slot 149 and converts that back into the
 * neighbouring slots, so slot 149 must be set before ComputeStockCardValues runs. Records are
 * changed in memory here; storing them is left to the caller.
 */
#include "stock/core/stock_card.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/table_passes.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/stock_measures.h"
#include "stock/core/stock_settings.h"

namespace orb::stock {

namespace {

double R2(double v) {
  common::RoundToHundredths(v);
  return v;
}
bool Zero(double v) { return common::IsZeroReal(v); }

// The price module is not part of the card: until it stores its routines
// the card's prices stay as entered and the log says what was not done.
void PricesNotDone(std::string_view what) {
  WriteProgramLogLine(std::string("Skladová karta - neprovedeno: "_kam) + std::string(what) +
                      std::string(" (výpočet prodejních cen zatím není k dispozici)"_kam));
}

}  // namespace

// The default routine leaves the item and its values untouched: it logs the step and shows a
// warning until a real dialog is stored in the hook.
TStockCardPriceHooks::TStockCardPriceHooks()
    : EditPriceLevels(
          [](TStockItem&, TStockCardValues&) {
            PricesNotDone("cenové hladiny"_kam);
            WarningHook("Rozšíření prodejních cen zatím není k dispozici."_kam);
          },
          TStandIn{"StockCardPriceHooks().EditPriceLevels", "stock"}) {}

// A function-local static is built on the first call, so code that stores its dialog during
// start-up finds the object ready whatever the order of initialization.
TStockCardPriceHooks& StockCardPriceHooks() {
  static TStockCardPriceHooks hooks;
  return hooks;
}

void ResetStockCardPriceHooks() { StockCardPriceHooks() = TStockCardPriceHooks(); }

TStockCardSettings CurrentStockCardSettings() {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  const TStockSettings s = StockSettingsOf(r);
  TStockCardSettings c;
  c.OpeningState = s.PocatecniStav;
  c.AdjustSalePrice = s.AutUpravCeny;
  c.SaleMarkup = s.SaleMarkup;
  // Trimmed and given a default because IsStockCardFieldProtected compares it exactly with the
  // trimmed origin code of the item.
  const std::string home = common::TrimText(shell::GlobalText("FGlobal", "KodZemePuvodu_2"));
  c.HomeCountry = home.empty() ? std::string("CZ") : home;
  // On unless the register switches it off ("1" by default).
  const std::string rescale = common::TrimText(shell::GlobalText("Zasoby_SkladoveKarty", "Aktual10CenSklKarty"));
  c.RescalePriceLevels = rescale.empty() || common::TextToWord(rescale) == 1;
  return c;
}

void RecomputeOpeningState(TStockItem& item, int field) {
  const double quantity = item.POCMNOZS, price = item.POCCENA, value = item.POCHODNOTA;
  switch (field) {
    case 15:
      // With a zero price the value already on the card is kept and just rounded, so an opening
      // value can stand before there is a price.
      if (!Zero(price)) item.POCHODNOTA = quantity * price;
      item.POCHODNOTA = R2(item.POCHODNOTA);
      break;
    case 16: item.POCHODNOTA = R2(quantity * price); break;
    case 17:
      // The value is the entered figure and is not recomputed: value 100 with quantity 3 gives
      // price 33.33, although 3 x 33.33 is 99.99. With quantity 0 and price 20 the quantity
      // becomes 5.
      if (!Zero(quantity)) item.POCCENA = R2(value / quantity);
      else if (!Zero(price)) item.POCMNOZS = R2(value / price);
      break;
    default: break;
  }
}

void CurrentStateFollowsOpening(TStockItem& item) {
  // The signs go before the copying below, so the current state receives the absolute opening
  // figures.
  for (TReal48* r :
       {&item.POCMNOZS, &item.POCCENA, &item.POCHODNOTA, &item.AKTUMNOZS, &item.AKTUCENA, &item.AKTUHODNOT})
    *r = std::fabs(double(*r));
  item.AKTUMNOZS = item.POCMNOZS;
  item.AKTUCENA = item.POCCENA;
  item.AKTUHODNOT = item.POCHODNOTA;
  item.AKTUMNOZSP = item.POCMNOZSP;
  item.AKTUMNOZSV = item.POCMNOZSV;
  item.DATPOSLPOH = 0;
  item.POCETDOKL = 0;
}

bool CalculatorMainQuantity(const TStockItem& i, int field, double value, double& main) {
  // On a zero divisor main is left untouched, so the callers choose the fallback:
  // ComputeStockCardCalculator sets 0, StockCardAfterField keeps the former quantity.
  auto divide = [&](double divisor) {
    if (Zero(divisor)) return false;
    main = value / divisor;
    return true;
  };
  switch (field) {
    case 149: main = value; return true;
    case 150: {
      const double k = i.VMJKOEF;
      // VMJNASOHMJ gives the direction of the coefficient: with coefficient 12, an entry of 24
      // means 2 when it is set and 288 when it is not.
      main = Zero(k) ? 0 : (i.VMJNASOHMJ != 0 ? value / k : value * k);
      return true;
    }
    case 151: main = value * double(i.KUSUNABALI); return true;
    case 152: return divide(i.HMOTNOSTMJ);
    case 153: return divide(i.OBJEMMJ);
    case 154: return divide(i.UPRJEDCENA);
    // Price 100 with rate 21 gives the divisor 121, so an entry of 242 means a main quantity of 2.
    case 155: return divide(double(i.UPRJEDCENA) * (1 + double(i.SAZBADPH) / 100));
    default: return false;
  }
}

void ComputeStockCardValues(const TStockItem& i, TStockCardValues& v) {
  double* n = v.number;
  n[96] = StockExpectedDemand(i);
  n[97] = StockSafetyStock(i);
  n[98] = StockQuantityToOrder(i);
  n[99] = StockQuantityToOrderValue(i);
  n[100] = StockPackagesToOrder(i);
  n[101] = StockPackagesToOrderValue(i);
  n[102] = StockQuantityToOrderInPackages(i);
  n[103] = StockOrderVolume(i);
  n[104] = StockOrderWeight(i);
  n[105] = StockVolume(i);
  n[106] = StockWeight(i);
  n[107] = StockNextOrderDate(i);
  n[108] = StockAnalysisEndDate(i);
  n[109] = StockOrderCoverDays(i);
  n[110] = StockOrderCoverDaysWithStock(i);
  n[135] = StockOpeningReceiptsValue(i);
  n[136] = StockOpeningIssuesValue(i);
  n[137] = StockReceiptsValue(i);
  n[138] = StockIssuesValue(i);
  n[139] = StockOpeningReceiptsInSecondaryUnits(i);
  n[140] = StockOpeningIssuesInSecondaryUnits(i);
  n[141] = StockReceiptsInSecondaryUnits(i);
  n[142] = StockIssuesInSecondaryUnits(i);
  n[143] = StockOpeningReceiptsInPackages(i);
  n[144] = StockOpeningIssuesInPackages(i);
  n[145] = StockReceiptsInPackages(i);
  n[146] = StockIssuesInPackages(i);
  n[147] = StockQuantityInSecondaryUnits(i);
  n[148] = StockQuantityInPackages(i);
  // Slot 149 is input here. Slots 150 to 155 are overwritten, including one the user has just
  // typed into, so the calculator code must put the typed figure back afterwards.
  const double q = n[149];
  n[150] = StockCardQuantityInSecondaryUnits(i, q);
  n[151] = StockCardQuantityInPackages(i, q);
  n[152] = StockCardQuantityWeight(i, q);
  n[153] = StockCardQuantityVolume(i, q);
  n[154] = StockCardQuantityPrice(i, q);
  n[155] = StockCardQuantityPriceWithVat(i, q);
}

void ComputeStockCardCalculator(const TStockItem& item, TStockCardValues& v) {
  StockCardLevelPrices(item, v);
  const int field = v.calculatorField;
  // calculatorField starts at 0, outside the range, so before the first entry slot 149 stays as it
  // is.
  const bool remembered = field >= 149 && field <= 155;
  double main = 0;
  if (remembered && CalculatorMainQuantity(item, field, v.calculatorValue, main)) v.number[149] = main;
  else if (remembered) v.number[149] = 0;
  ComputeStockCardValues(item, v);
  // Must follow the conversion, which need not reproduce the typed figure exactly.
  if (remembered) v.number[field] = v.calculatorValue;
  v.priceAtLastRedraw = item.UPRJEDCENA;
}

void StockCardAfterField(TStockItem& item, TStockCardValues& v, int field, bool changed,
                         const TStockCardSettings& settings) {
  // Runs even when nothing was changed, so the steps below work on the normalized record.
  NormalizeStockItemRecord(item);
  switch (field) {
    case 15:
    case 16:
    case 17:
      if (changed) RecomputeOpeningState(item, field);
      break;
    case 21:
    case 22:
    case 23:
    case 24:
      if (changed) StockCardSalePriceChain(item, v);
      break;
    case 26:
      if (changed) StockCardPriceFromPriceWithVat(item, v);
      break;
    case 29:
      if (changed) StockCardPriceWithVat(item);
      break;
    case 39:
    case 58:
    case 59:
    case 94:
    case 95:
    case 118:
    case 129:
      if (changed) ComputeStockCardValues(item, v);
      break;
    case 149:
    case 150:
    case 151:
    case 152:
    case 153:
    case 154:
    case 155:
      if (changed) {
        double main = 0;
        if (CalculatorMainQuantity(item, field, v.number[field], main)) v.number[149] = main;
        // The entry is remembered even when a zero divisor prevented its conversion; the next
        // redraw then tries it again with the item's data of that moment.
        v.calculatorField = uint8_t(field);
        v.calculatorValue = v.number[field];
        const double entered = v.number[field];
        ComputeStockCardValues(item, v);
        v.number[field] = entered;
      }
      break;
    default:
      if (changed && field >= 158 && field <= 187) StockCardPriceLevelEdited(item, v, field);
      break;
  }
  if (settings.OpeningState) CurrentStateFollowsOpening(item);
  // Comes after the opening-state step because AKTUCENA may just have been replaced there. A zero
  // mark-up in the settings leaves the item's own ODBYTOVAPR in force.
  if (settings.AdjustSalePrice) {
    if (!Zero(settings.SaleMarkup)) item.ODBYTOVAPR = settings.SaleMarkup;
    item.JEDNCENA = item.AKTUCENA;
    StockCardSalePriceFromBasicPrice(item);
  }
}

bool IsStockCardFieldProtected(const TStockItem& i, int field, const TStockCardSettings& settings) {
  switch (field) {
    case 1:
    case 4:
    case 6: return i.POCETDOKL > 0;
    case 15:
    case 16:
    case 17: return !settings.OpeningState;
    case 150: return Zero(i.VMJKOEF);
    case 151: return Zero(i.KUSUNABALI);
    case 152: return Zero(i.HMOTNOSTMJ);
    case 153: return Zero(i.OBJEMMJ);
    case 154:
    case 155: return Zero(i.UPRJEDCENA);
    // A blank origin code also differs from a filled home code, so it protects the field too.
    case 46: return common::TrimText(i.KOD_ZEME_P.view()) != settings.HomeCountry;
    default: return false;
  }
}

int32_t NextWebShopNumber(recfile::TRecordFile* items) { return common::NextLongNumber(items, 14); }

void StampConfirmedStockCard(TStockItem& item, bool existing, int32_t today, int32_t now, recfile::TRecordFile* items) {
  if (existing) {
    item.W_DATOPPOL = today;
    item.W_CASOPPOL = now;
    // An existing item keeps the number it has, while a new web-shop item below gets a fresh one
    // even if the record already carries a number.
    if (item.W_SHOPXPOL != 0 && item.W_IDENTPOL == 0) item.W_IDENTPOL = NextWebShopNumber(items);
    return;
  }
  if (item.W_SHOPXPOL != 0) item.W_IDENTPOL = NextWebShopNumber(items);
  item.W_DATNPPOL = today;
  item.W_CASNPPOL = now;
}

bool StockCardLacksWebCategory(const TStockItem& item) {
  return item.W_SHOPXPOL != 0 && common::IsBlankOrZero(item.W_CISDRUHX.view());
}

}  // namespace orb::stock
