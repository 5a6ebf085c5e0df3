/*
 * Computes what one stock movement line does to its item's quantity, value and price, on memory
 * images alone. The update first saves the item's former state in the line and numbers the line
 * from the item's raised update count; taking a line back copies that state to the item again. The
 * key and match helpers let callers walk one item's lines in the order of those numbers. Settings
 * are read once by a caller with many lines, or at each call by the short overloads. The file
 * locks form a pair around bulk work.
 */
#include "stock/core/movement_engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"

namespace orb::stock {

namespace {

double R2(double x) {
  common::RoundToHundredths(x);
  return x;
}
bool Zero(double x) { return common::IsZeroReal(x); }

// The working copy of the item's money fields, in doubles.
struct TCard {
  double quantity, price, value, received, issued;
};
TCard CardOf(const TStockItem& i) {
  return {double(i.AKTUMNOZS), double(i.AKTUCENA), double(i.AKTUHODNOT), double(i.AKTUMNOZSP), double(i.AKTUMNOZSV)};
}

// Value 100 and quantity 8 give the price 12.50; ODBYTOVAPR 20 and KCPRIRAZKY 1 then give
// UPRJEDCENA 12.50 * 1.2 + 1 = 16.00. The item passed in is the engine's working copy, so a
// refused update drops these prices too.
void RecomputePrice(TStockItem& item, TCard& c, const TEngineSettings& s) {
  if (Zero(c.quantity)) return;  // an emptied card keeps its last price
  c.price = R2(c.value / c.quantity);
  if (!s.AdjustSalePrice) return;
  item.JEDNCENA = c.price;
  item.UPRJEDCENA = R2(c.price * (1 + double(item.ODBYTOVAPR) / 100) + double(item.KCPRIRAZKY));
}

}  // namespace

TEngineSettings CurrentEngineSettings() {
  TEngineSettings s;
  const std::string every = shell::GlobalText("Zasoby_SkladoveKarty", "InsPocitatCenuKartyPoKazdemPohybu");
  // A missing entry counts as on; otherwise only the text 1 does.
  s.PriceAfterEveryMovement = every.empty() || common::TrimText(every) == "1";
  s.Method = shell::GlobalSettings().MetodaOceneniVydejeSklKarty;
  s.AdjustSalePrice = shell::InstallationRecord().AutUpravCeny != 0;
  s.QuantityDecimals = shell::InstallationRecord().PocetMistMnozstvi;
  return s;
}

void RoundStockQuantity(double& quantity, uint8_t decimals) {
  if (decimals < 1 || decimals > 5) return;
  common::RoundReal(quantity, true, int8_t(2 - decimals), common::rmHalfUp);
}

void RoundStockQuantity(double& quantity) {
  RoundStockQuantity(quantity, shell::InstallationRecord().PocetMistMnozstvi);
}

bool UpdateStockItem(TStockItem& item, TStockMovementLine& line, double& quantity, const TEngineSettings& s) {
  quantity = double(item.AKTUMNOZS);
  TStockItem i = item;
  TStockMovementLine l = line;
  TCard c = CardOf(i);
  const double mnozs = double(l.MNOZS);
  const bool negative = mnozs < 0;
  double cena = double(l.CENA), hodnota = double(l.HODNOTA);
  // The item's state before the line.
  l.OLDCENA = i.AKTUCENA;
  l.OLDMNOZS = i.AKTUMNOZS;
  l.OLDMNOZSP = i.AKTUMNOZSP;
  l.OLDMNOZSV = i.AKTUMNOZSV;
  l.OLDHODNOTA = i.AKTUHODNOT;
  l.OLDDATPOHY = i.DATPOSLPOH;
  l.OLDPORADIA = i.POCETDOKL;
  // An item with count 5 leaves 5 in OLDPORADIA and gets 6, as does the line's PORADIAKT. Equal
  // numbers thus mark the last update, and a smaller one in the line shows that others followed.
  i.POCETDOKL = i.POCETDOKL + 1;
  l.PORADIAKT = i.POCETDOKL;
  i.DATPOSLPOH = l.DATPOHYB;
  switch (l.TYPPOHYBU) {
    case 1:
      c.value = R2(c.value + hodnota + double(l.VEDLNAKL));
      c.quantity += mnozs;
      c.received += mnozs;
      RoundStockQuantity(c.quantity, s.QuantityDecimals);
      // With the price kept up after every movement the common step below does this; otherwise
      // only types 1 and 3 change the price.
      if (!s.PriceAfterEveryMovement) RecomputePrice(i, c, s);
      break;
    case 2:
      c.issued += mnozs;
      // Tested first for all methods, so that rounding leaves no value on an empty card. By method
      // 0, with value 100, quantity 3 and a kept price of 33.33, two single issues take 66.66 and
      // the last takes the remaining 33.34.
      if (common::RealsEqual(mnozs, c.quantity)) {
        // The whole stock takes the whole remaining value.
        hodnota = c.value;
        cena = c.price;
        c.quantity = 0;
        c.value = 0;
      } else if (s.Method > 0) {
        if (mnozs > c.quantity) {
          quantity = c.quantity - mnozs;
          return false;
        }
        // A negative issue keeps the price and value of its line unless one of them is zero;
        // subtracting them below raises the card's quantity and value.
        if (!negative) {
          if (Zero(c.quantity) || Zero(mnozs)) return false;
          // The two methods differ in the price: with value 100 and quantity 3 an issue of 0.1 is
          // worth 3.33 both ways, but method 2 divides that back to 33.30 while method 1 rounds
          // 33.333 to 33.33.
          if (s.Method == 2) {
            hodnota = R2(c.value * (mnozs / c.quantity));
            cena = R2(hodnota / mnozs);
          } else if (s.Method == 1) {
            const double price = c.value / c.quantity;
            hodnota = R2(price * mnozs);
            cena = R2(price);
          }
        }
        c.quantity -= mnozs;
        RoundStockQuantity(c.quantity, s.QuantityDecimals);
        if (Zero(cena) || Zero(hodnota)) {
          cena = c.price;
          hodnota = R2(mnozs * c.price);
        }
        c.value = R2(c.value - hodnota);
      } else {
        c.quantity -= mnozs;
        RoundStockQuantity(c.quantity, s.QuantityDecimals);
        // Method 0 values a positive issue at the card's price whatever the line says; only a
        // negative one with both price and value filled in keeps its own.
        if (!negative || Zero(cena) || Zero(hodnota)) {
          cena = c.price;
          hodnota = R2(mnozs * c.price);
        }
        c.value = R2(c.value - hodnota);
      }
      break;
    case 3:
      c.value = R2(c.value + hodnota + double(l.VEDLNAKL));
      if (!s.PriceAfterEveryMovement) RecomputePrice(i, c, s);
      break;
    // The count is not raised either, so the line gets no place in the item's history.
    case 4: return true;  // no stock effect: neither image changes
    default:
      WarningHook(BoxedLineHook("Aktualizace skladové položky"_kam) + std::string("Chybí typ aktualizace."_kam));
      return false;
  }
  quantity = c.quantity;
  if (c.value < 0 || c.quantity < 0) return false;
  if (s.PriceAfterEveryMovement) RecomputePrice(i, c, s);
  i.AKTUMNOZS = c.quantity;
  i.AKTUCENA = c.price;
  i.AKTUHODNOT = c.value;
  i.AKTUMNOZSP = c.received;
  i.AKTUMNOZSV = c.issued;
  l.CENA = cena;
  l.HODNOTA = hodnota;
  item = i;
  line = l;
  return true;
}

bool UpdateStockItem(TStockItem& item, TStockMovementLine& line, double& quantity) {
  return UpdateStockItem(item, line, quantity, CurrentEngineSettings());
}

// Restoring OLDPORADIA sets the count to just before the line, so applying the line again gives it
// the same PORADIAKT. Later updates drop out of the image as well and have to be replayed by the
// caller.
void CopyLineValuesToStockItem(TStockItem& item, const TStockMovementLine& line) {
  item.AKTUCENA = line.OLDCENA;
  item.AKTUMNOZS = line.OLDMNOZS;
  item.AKTUMNOZSP = line.OLDMNOZSP;
  item.AKTUMNOZSV = line.OLDMNOZSV;
  item.AKTUHODNOT = line.OLDHODNOTA;
  item.DATPOSLPOH = line.OLDDATPOHY;
  item.POCETDOKL = line.OLDPORADIA;
}

uint8_t MovementLineUpdateState(const TStockItem& item, const TStockMovementLine& line) {
  if (line.PORADIAKT == 0) return 0;
  return int32_t(line.PORADIAKT) < int32_t(item.POCETDOKL) ? 2 : 1;
}

bool FindStockItemOfLine(recfile::TRecordFile* items, TStockItem& item, const TStockMovementLine& line,
                         int32_t& number) {
  item.SKLPOL = NormalizeStockItemNumber(line.SKLPOL.view());
  item.SKLAD = line.SKLAD;
  return recfile::ReadRecordByMainKeyRefOrReport(items, reinterpret_cast<uint8_t*>(&item), number);
}

bool StockItemMatchesKey(const TStockItem& item, std::string_view key) {
  const size_t n = size_t(StockItemNumberLength()) + 5;
  const std::string own = item.SKLAD.str() + item.SKLPOL.str();
  return key.substr(0, std::min(n, key.size())) == std::string_view(own).substr(0, std::min(n, own.size()));
}

// The walks over key 2 rely on LongKey texts sorting as their numbers do.
std::string MovementOrderKey(const TStockItem& item, int32_t order) {
  return item.SKLAD.str() + item.SKLPOL.str() + recfile::LongKey(order);
}

namespace {

// A quantity of the warning: "##.###.###,##", trimmed, padded on the left to
// 10 with the message's hard blank, between two colour-1 bytes.
std::string WarningQuantity(double q) {
  std::string t = common::TrimText(common::FormatNumberPicture("##.###.###,##", q));
  if (t.size() < 10) t.insert(0, 10 - t.size(), '\xFE');
  return "\x01" + t + "\x01";
}

}  // namespace

bool CheckIssueQuantity(const TStockItem& item, const TStockMovementLine& line, uint8_t movementType) {
  if (movementType != 2) return true;
  // A nonzero OLDMNOZS marks an applied line: if the card held 10 before it and holds 4 now,
  // raising the issue from 6 to 9 is tested against 10 and passes.
  const double available = Zero(double(line.OLDMNOZS)) ? double(item.AKTUMNOZS) : double(line.OLDMNOZS);
  if (available >= double(line.MNOZS)) return true;
  WarningHook(BoxedLineHook(common::TrimText(item.NAZEVPOL.view())) + std::string("Aktuální množství ["_kam) +
              WarningQuantity(double(item.AKTUMNOZS)) + "] " + std::string("~Množství vydávané ["_kam) +
              WarningQuantity(double(line.MNOZS)) + "] ~\x02" +
              std::string("Zůstatek množství nesmí být záporný !"_kam));
  return false;
}

uint8_t ClassifyDayInRange(int32_t from, int32_t day, int32_t to) {
  if (day < from) return 0;
  return day > to ? 2 : 1;
}

bool LockStockFiles(recfile::TRecordFile* first, recfile::TRecordFile* second, recfile::TRecordFile* third) {
  if (!shell::GlobalSwitch("SitoveProstredi", "Net_ZamykatSouboryZasob")) return true;
  recfile::ResetEngineStatus();
  // In the order of their names, as every write block of the stock files
  // takes them, so that a station locking the stock files and one storing a
  // movement wait for each other in turn and never each for the other.
  recfile::TRecordFile* files[3] = {first, second, third};
  // Null pointers go to the end, so the comparison never reads the name of one.
  std::stable_sort(
      std::begin(files), std::end(files),
      [](const recfile::TRecordFile* a, const recfile::TRecordFile* b) { return a && (!b || a->Name < b->Name); });
  for (int k = 0; k < 3; ++k) {
    recfile::BeginRecordFileWrite(files[k]);
    if (recfile::EngineStatus().ok) continue;
    for (int j = 0; j < k; ++j) recfile::EndRecordFileWrite(files[j]);
    return false;
  }
  return true;
}

void UnlockStockFiles(recfile::TRecordFile* first, recfile::TRecordFile* second, recfile::TRecordFile* third) {
  for (recfile::TRecordFile* f : {first, second, third}) {
    recfile::ResetEngineStatus();
    // The nesting count is tested because locking may be switched off, and then nothing was
    // opened. One level is closed for each file.
    if (f != nullptr && f->WriteNesting > 0) recfile::EndRecordFileWrite(f);
  }
}

}  // namespace orb::stock
