/*
 * Derives a stock item's sale price, price with VAT and level margins, and applies changes to one
 * edited card or to many stored records. The marked-up sale price is computed first, because the
 * gross price, margins and rescaling read it, while the previous sale price is kept aside for the
 * rescaling ratio. The card handlers at the end then refresh the card's numbered values through
 * one shared set of level values. The two bulk passes need the stock item file open and count
 * their outcomes.
 */
#include "stock/core/sale_prices.h"

#include "stock/core/stock_card.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "stock/core/item_number_texts.h"

namespace orb::stock {

namespace {

constexpr std::string_view kCardSection = "Zasoby_SkladoveKarty";

uint8_t* Bytes(TStockItem& r) { return reinterpret_cast<uint8_t*>(&r); }

double Rounded(double x) {
  common::RoundToHundredths(x);
  return x;
}

bool RescaleOn() {
  const std::string v = shell::GlobalText(kCardSection, "Aktual10CenSklKarty");
  return v.empty() || common::TextToWord(v) == 1;  // on by default
}

}  // namespace

// One instance shared by every caller, so corrections and margins persist between calls until a
// level computation or the card overwrites them.
TPriceLevelValues& PriceLevelValues() {
  static TPriceLevelValues v;
  return v;
}

// With minimum 10, AKTUMNOZS 4, OBJE_ODBER 3 and OBJE_DODAV 2 the result is 10 - 4 + 3 - 2 = 7.
double StockItemOrderQuantity(const TStockItem& item) {
  const double q = double(item.MINIMUM) - double(item.AKTUMNOZS) + double(item.OBJE_ODBER) - double(item.OBJE_DODAV);
  return q < 0 ? 0 : q;
}

void ComputeGrossSalePrice(TStockItem& item) {
  double gross = double(item.UPRJEDCENA) * (1 + double(item.SAZBADPH) / 100);
  common::RoundToTenths(gross);
  item.CENA_S_DPH = gross;
}

// The non-const copy selects the overload below; passing item itself would recurse endlessly.
// Prices written to the copy are dropped, so only v carries results out.
void ComputeLevelPrices(const TStockItem& item, int kind, int level, TPriceLevelValues& v) {
  TStockItem copy = item;
  ComputeLevelPrices(copy, kind, level, v);
}

void ComputeLevelPrices(TStockItem& item, int kind, int level, TPriceLevelValues& v) {
  const double stock = item.AKTUCENA, sale = item.UPRJEDCENA;
  const bool stockSet = !common::IsZeroAmount(stock), saleSet = !common::IsZeroAmount(sale);
  // Stock 80 and sale 100 give a margin value of 20 and a margin of 25 percent; a zero on either
  // side gives 0 and avoids the division.
  if (stockSet && saleSet) {
    v.saleMarginValue = sale - stock;
    v.saleMargin = (sale - stock) / stock * 100;
  } else {
    v.saleMarginValue = 0;
    v.saleMargin = 0;
  }
  if (kind == 0) return;
  // Levels count from 1 in v, whose slot 0 stays unused, but from 0 in CENA, hence the i - 1
  // below.
  const int first = level == 0 ? 1 : level, last = level == 0 ? 10 : level;
  for (int i = first; i <= last && i <= 10; ++i) {
    double price = item.CENA[i - 1];
    auto correction = [&] {
      v.correction[i] = !common::IsZeroAmount(price) && saleSet ? (price - sale) / sale * 100 : 0;
    };
    auto margin = [&] { v.margin[i] = !common::IsZeroAmount(price) && stockSet ? (price - stock) / stock * 100 : 0; };
    if (kind == 1) {
      // The correction must already be in v. With sale 100, a correction of -10 gives 90; a
      // correction of exactly 0 clears the level price instead of setting it to the sale price.
      price = v.correction[i] == 0 ? 0 : sale * (1 + v.correction[i] / 100);
      item.CENA[i - 1] = price;
      margin();
    } else if (kind == 2) {
      correction();
      margin();
    } else if (kind == 3) {
      // Same rule from the stock price: stock 80 with margin 25 gives 100, and margin 0 clears the
      // level.
      price = v.margin[i] == 0 ? 0 : stock * (1 + v.margin[i] / 100);
      item.CENA[i - 1] = price;
      correction();
    }
  }
}

int LevelFieldKind(int fieldNumber) {
  if (fieldNumber >= 158 && fieldNumber <= 167) return 1;
  if (fieldNumber >= 168 && fieldNumber <= 177) return 2;
  if (fieldNumber >= 178 && fieldNumber <= 187) return 3;
  return 0;
}

// The item must already hold the new sale price. Going from 100 to 110 gives ratio 1.1, so a level
// of 90 becomes 99; zero levels stay zero.
void RescalePriceLevels(TStockItem& item, double oldSalePrice) {
  const double sale = item.UPRJEDCENA;
  if (!RescaleOn() || item.ZAKAZPREPC != 0 || sale == 0 || oldSalePrice == 0) return;
  const double ratio = sale / oldSalePrice;
  if (ratio == 1) return;
  for (TReal48& level : item.CENA) {
    const double price = level;
    if (price != 0) level = Rounded(price * ratio);
  }
}

void ReversePriceFromGross(TStockItem& item) {
  // A gross price of 121 at 21 percent gives net 100.
  const double net = Rounded(double(item.CENA_S_DPH) / (1 + double(item.SAZBADPH) / 100));
  const double gross = item.CENA_S_DPH;
  item.UPRJEDCENA = net;
  if (shell::GlobalSettings().TypVypocetCenyBezDph == 1) {
    // The percent mark-up stays and the amount absorbs the rest: net 100, basic price 80 and 10
    // percent leave 100 - 88 = 12.
    item.KCPRIRAZKY = Rounded(net - double(item.JEDNCENA) * (1 + double(item.ODBYTOVAPR) / 100));
  } else {
    item.ODBYTOVAPR = 0.0;
    item.KCPRIRAZKY = 0.0;
    // Without a basic price the net price becomes it and the mark-up stays 0; otherwise net 100
    // over 80 gives 25 percent.
    if (common::IsZeroAmount(item.JEDNCENA)) item.JEDNCENA = net;
    else item.ODBYTOVAPR = (net - double(item.JEDNCENA)) / double(item.JEDNCENA) * 100;
  }
  ComputeMarkedUpSalePrice(item);
  ComputeLevelPrices(item, 0, 0, PriceLevelValues());
  // Puts the entered gross price back, so the recomputation above cannot alter what the user
  // typed.
  item.CENA_S_DPH = gross;
}

void RecomputeSalePrices(TStockItem& item, double oldSalePrice) {
  ComputeMarkedUpSalePrice(item);
  ComputeGrossSalePrice(item);
  ComputeLevelPrices(item, 0, 0, PriceLevelValues());
  RescalePriceLevels(item, oldSalePrice);
}

TStockPassResult RevaluePrices(double markUp) {
  TStockPassResult result;
  recfile::TRecordFile* f = StockItems().File;
  if (!StockItemFileIsOpen()) return result;
  const bool followStockPrice = shell::InstallationRecord().AutUpravCeny != 0;
  progress::Open("Přecenění položek"_kam);
  const int32_t slots = recfile::FileSizeInRecords(f);
  uint32_t counter = 0;
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots));
    TStockItem old{};
    if (!recfile::ReadRecordAt(f, Bytes(old), n)) {
      ++result.unreadable;
      recfile::ResetEngineStatus();
      continue;
    }
    if (codelists::IsDeletedSlot(Bytes(old))) continue;
    // The untouched old image is needed by the update, which refuses the write if the record
    // changed meanwhile.
    TStockItem item = old;
    item.ODBYTOVAPR = markUp;
    if (followStockPrice && common::IsZeroAmount(item.JEDNCENA)) item.JEDNCENA = item.AKTUCENA;
    ComputeMarkedUpSalePrice(item);
    if (recfile::UpdateRecord(f, Bytes(old), Bytes(item), n)) ++result.changed;
    else ++result.refused;
    recfile::ResetEngineStatus();
  }
  progress::Close();
  return result;
}

// Item number, warehouse, station and the stock quantity and price are not copied, so the target
// card keeps its identity and its own stock.
void CopyTradeFields(const TStockItem& t, TStockItem& r) {
  r.CISMERJED = t.CISMERJED;
  r.NAZEVPOL = t.NAZEVPOL;
  r.POZNAMKA = t.POZNAMKA;
  r.JEDNCENA = t.JEDNCENA;
  r.ODBYTOVAPR = t.ODBYTOVAPR;
  r.KCPRIRAZKY = t.KCPRIRAZKY;
  r.UPRJEDCENA = t.UPRJEDCENA;
  r.CENA_S_DPH = t.CENA_S_DPH;
  std::memcpy(r.CENA, t.CENA, sizeof r.CENA);
  r.SAZBADPH = t.SAZBADPH;
  r.SAZBA2DPH = t.SAZBA2DPH;
  r.PRIZNAKPLN = t.PRIZNAKPLN;
  r.CELNISAZEB = t.CELNISAZEB;
  r.KOD_ZEME_P = t.KOD_ZEME_P;
  r.INVENTCISL = t.INVENTCISL;
  r.SAZBASPD = t.SAZBASPD;
  r.HMOTNOSTMJ = t.HMOTNOSTMJ;
  r.OBJEMMJ = t.OBJEMMJ;
  r.KUSUNABALI = t.KUSUNABALI;
  r.INDEX = t.INDEX;
  r.ZIVOTNOST = t.ZIVOTNOST;
  r.EXPIRACE = t.EXPIRACE;
  r.SARZE = t.SARZE;
  r.KRAJ = t.KRAJ;
  r.ZAKAZSLEVY = t.ZAKAZSLEVY;
  r.BLOKACEVN = t.BLOKACEVN;
}

bool IsCentralWarehouse(std::string_view store) {
  if (!codelists::IsWarehouseListOpen()) return false;
  codelists::TWarehouseRecord w{};
  w.CisSklad = common::RightAlignNumber(common::TrimText(store), 5);
  const bool found = recfile::ReadRecordByMainKey(codelists::WarehouseList().File, reinterpret_cast<uint8_t*>(&w));
  // A warehouse that is not found is an ordinary "no" here, so its status must not linger for
  // later file calls.
  recfile::ResetEngineStatus();
  return found && w.CentraSkl != 0;
}

// Keys are collected before anything is written, so rewrites cannot disturb the main walk. It
// relies on index 1 keeping cards of one item number together: when the number changes, finish()
// walks the previous group again and updates it.
TStockPassResult CopyTradeDataFromCentralCard(const std::function<bool(std::string_view store)>& isCentral) {
  TStockPassResult result;
  if (!StockItemFileIsOpen()) return result;
  recfile::TRecordFile* f = StockItems().File;
  const uint8_t station = shell::InstallationRecord().InsStanice;
  progress::Open("Hromadné kopírování"_kam);
  const uint32_t total = uint32_t(std::max<int32_t>(0, recfile::UsedRecordCount(f)));
  uint32_t counter = 0;
  // The group of one item number: its first key and the central card.
  std::string groupItem, groupKey;
  std::optional<TStockItem> central;
  auto finish = [&] {
    if (!central) return;
    std::string key = groupKey;
    int32_t number = 0;
    if (!recfile::SearchKeyAtLeast(f, key, number, 1)) return;
    for (;;) {
      TStockItem old{};
      if (!recfile::ReadRecordAt(f, Bytes(old), number)) {
        ++result.unreadable;
      } else if (old.SKLPOL.view() != central->SKLPOL.view()) {
        break;
      } else if (old.STANICE == station && old.SKLAD.view() != central->SKLAD.view()) {
        TStockItem item = old;
        CopyTradeFields(*central, item);
        if (recfile::UpdateRecord(f, Bytes(old), Bytes(item), number)) ++result.changed;
        else ++result.refused;
      }
      recfile::ResetEngineStatus();
      // Positioned again on the key just handled: the rewrite may have moved the index.
      std::string next = key;
      if (!recfile::SearchKeyAtLeast(f, next, number, 1)) break;
      // If the same key is found again, step past it; a different key means the old one is gone
      // and the search already stands on the next entry.
      if (next == key && !recfile::NextKeyEntry(f, next, number, 1)) break;
      key = next;
    }
    recfile::ResetEngineStatus();
  };
  std::string key;
  int32_t number = 0;
  std::vector<std::pair<std::string, int32_t>> keys;
  recfile::ClearKeyPosition(f, 1);
  while (recfile::NextKeyEntry(f, key, number, 1)) keys.emplace_back(key, number);
  recfile::ResetEngineStatus();
  for (const auto& [k, n] : keys) {
    progress::Step(counter, total);
    if (progress::AskInterruptOnKey()) {
      // The group being gathered is not written, but groups finished earlier keep their changes.
      result.cancelled = true;
      break;
    }
    TStockItem r{};
    if (!recfile::ReadRecordAt(f, Bytes(r), n)) {
      ++result.unreadable;
      recfile::ResetEngineStatus();
      continue;
    }
    if (r.STANICE != station) continue;
    if (r.SKLPOL.view() != groupItem) {
      finish();
      groupItem = r.SKLPOL.str();
      groupKey = k;
      central.reset();
    }
    // Should a group hold several central cards, the last one read supplies the data.
    if (isCentral(r.SKLAD.view())) central = r;
  }
  // No change of item number follows the last group, so it is finished here.
  if (!result.cancelled) finish();
  progress::Close();
  return result;
}

namespace {

// The level values into the card's shown values and back.
void ShowLevelValues(const TPriceLevelValues& p, TStockCardValues& v) {
  v.number[25] = p.saleMargin;
  v.number[226] = p.saleMarginValue;
  for (int l = 1; l <= 10; ++l) {
    // Level 3 lands in fields 160 and 180, matching the ranges in LevelFieldKind; the level prices
    // themselves stay in the item.
    v.number[157 + l] = p.correction[size_t(l)];
    v.number[177 + l] = p.margin[size_t(l)];
  }
}

void TakeLevelValues(const TStockCardValues& v, TPriceLevelValues& p) {
  for (int l = 1; l <= 10; ++l) {
    p.correction[size_t(l)] = v.number[157 + l];
    p.margin[size_t(l)] = v.number[177 + l];
  }
}

// Every level's correction and margin from the prices as they stand.
void ShowAllLevels(const TStockItem& item, TStockCardValues& v) {
  TPriceLevelValues& p = PriceLevelValues();
  ComputeLevelPrices(item, 2, 0, p);
  ShowLevelValues(p, v);
}

}  // namespace

void StockCardSalePriceChain(TStockItem& item, TStockCardValues& v) {
  // The item's sale price may already be the edited one, so the old price comes from the card's
  // last redraw.
  RecomputeSalePrices(item, v.priceAtLastRedraw);
  ShowAllLevels(item, v);
}

void StockCardPriceFromPriceWithVat(TStockItem& item, TStockCardValues& v) {
  // Saved first because the reverse computation overwrites UPRJEDCENA, and the rescaling needs the
  // earlier value.
  const double old = item.UPRJEDCENA;
  ReversePriceFromGross(item);
  RescalePriceLevels(item, old);
  ShowAllLevels(item, v);
}

void StockCardPriceWithVat(TStockItem& item) { ComputeGrossSalePrice(item); }

// The argument is passed by value, so it keeps the sale price from before the recomputation and
// serves as the old price.
void StockCardSalePriceFromBasicPrice(TStockItem& item) { RecomputeSalePrices(item, item.UPRJEDCENA); }

void StockCardPriceLevelEdited(TStockItem& item, TStockCardValues& v, int field) {
  const int kind = LevelFieldKind(field);
  if (kind == 0) return;
  // Field 170 is kind 2 and gives level 170 - 167 = 3.
  const int level = field - (kind == 1 ? 157 : kind == 2 ? 167 : 177);
  TPriceLevelValues& p = PriceLevelValues();
  // Loads the typed percent from the card before computing; without it a correction or margin edit
  // would work from stale shared values.
  TakeLevelValues(v, p);
  ComputeLevelPrices(item, kind, level, p);
  ShowLevelValues(p, v);
}

void StockCardLevelPrices(const TStockItem& item, TStockCardValues& v) { ShowAllLevels(item, v); }

}  // namespace orb::stock
