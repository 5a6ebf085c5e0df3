/*
 * Carries an order through one delivery. PrepareRealisationLines moves the ordered quantities into
 * the work entries and puts a proposed delivery into FAKTMNOZ; until UpdateDeliveredQuantities
 * restores it, that field means the delivery, so the same TRealisationWork has to be kept in
 * between. For a stock receipt, RecomputeReceiptValues and then DistributeReceiptDifference settle
 * the line values, and CreateStockReceipt books them and reports which lines went in. Passing that
 * report to UpdateDeliveredQuantities keeps the lines left out undelivered.
 */
#include "stock/core/order_realisation.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "records/stock/stock_files.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "records/shell/install_record.h"
#include "records/stock/stock_item.h"
#include "trade/core/line_rules.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

namespace {

constexpr int kLines = invoices::kMaxDocumentLines;
constexpr double kQuantityZero = 0.00001;
// Just under one hundredth, so 0.01 still counts as an amount while a smaller floating-point
// remainder counts as zero.
constexpr double kMoneyZero = 0.0095;

std::string Trimmed(std::string_view t) { return common::TrimText(t); }
// Rounds half away from zero, on the absolute value so that both signs round alike. The 1e-9 lifts
// products that fall just short of a half: 1.005 * 100 is held slightly below 100.5 and still
// gives 1.01.
double Round2(double x) {
  const double a = std::floor(std::fabs(x) * 100.0 + 0.5 + 1e-9) / 100.0;
  return x < 0 ? -a : a;
}

bool ReadCard(const TDocumentLine& l, stock::TStockItem& item) {
  item = stock::TStockItem{};
  item.SKLAD = l.SKLAD;
  item.SKLPOL = l.SKLPOLOZ;
  stock::NormalizeStockItemRecord(item);
  const bool found = stock::ReadStockItem(item);
  // A missing card is an ordinary answer here, so its status is cleared before the next file
  // operation.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// RecomputeReceiptValues counts the lines by this test and DistributeReceiptDifference recognises
// the last one by that count, so both have to use the same test.
bool Valued(const TDocumentLine& l) {
  return std::fabs(double(l.FAKTMNOZ)) >= kQuantityZero && IsRealisationGoodsLine(l);
}

}  // namespace

// 10 ordered, 4 delivered and 1 cancelled leave 5. FAKTMNOZ must still hold the ordered quantity
// at the time of the call.
double OrderLineRemaining(const TDocumentLine& l) {
  const double r = double(l.FAKTMNOZ) - double(l.POZADMNO) - double(l.STORNO_MNO);
  return r > 0 ? r : 0.0;
}

bool IsRealisationGoodsLine(const TDocumentLine& l) {
  return !common::IsBlankOrZero(l.SKLPOLOZ.view()) && common::IsBlankOrZero(l.CISLOPOL.view());
}

void SetLinePricesFromStock(const TTradeDocumentHeader& h, TDocumentLine& line, const stock::TStockItem& item) {
  const uint8_t type = shell::InstallationRecord().InsTypCeny;
  double price = 0;
  // For any type but 2 price stays 0, and the test at the end then keeps the line's own JEDNCENA.
  // The same test keeps it when the card has no price.
  if (type == 2) {
    if (h.CISLCENIKU != 0) {
      price = stock::StockItemSalePrice(item, h.CISLCENIKU);
      line.OPRIRAZKA = 0.0;
      line.KCPRIRAZKY = 0.0;
      line.UPRJCENA = line.JEDNCENA;
    } else {
      price = item.JEDNCENA;
      line.OPRIRAZKA = item.ODBYTOVAPR;
      line.KCPRIRAZKY = item.KCPRIRAZKY;
      line.UPRJCENA = item.UPRJEDCENA;
    }
  }
  line.NAKUPCEN = item.AKTUCENA;
  line.SKLAD = item.SKLAD;
  line.MATSKUP = item.MATSKUP;
  line.KOD_ZEMEP = item.KOD_ZEME_P;
  line.PROCDANE = ItemVatRateForDocument(h.TYP_DPH, item);
  if (std::fabs(price) > kMoneyZero) line.JEDNCENA = price;
}

// Meant for the lines as the order holds them: a second run on the same lines would take the
// proposed deliveries for ordered quantities.
void PrepareRealisationLines(const TTradeDocumentHeader& h, TDocumentLine* lines, TRealisationWork& work,
                             bool stockSwitch) {
  for (int i = 0; i < kLines; ++i) {
    TDocumentLine& l = lines[i];
    TRealisationLine& e = work.Lines[size_t(i)];
    e = TRealisationLine{};
    e.Ordered = l.FAKTMNOZ;
    e.Delivered = double(l.POZADMNO) + double(l.STORNO_MNO);
    e.Remaining = OrderLineRemaining(l);
    // Cleared only after the entry has taken its figures from it. With stockSwitch on, zero
    // remains the proposal for a missing card, an empty stock, a line without a stock item and a
    // stock receipt.
    l.FAKTMNOZ = 0.0;
    if (l.MATERIAL != 0 && !common::IsBlankOrZero(l.SKLPOLOZ.view())) {
      stock::TStockItem item;
      if (ReadCard(l, item)) {
        e.CardFound = true;
        e.Stock = item.AKTUMNOZS;
        if (work.Target == rtStockReceipt) {
          e.UnitPrice = item.AKTUCENA;
        } else if (e.Stock > 0) {
          SetLinePricesFromStock(h, l, item);
          // With 8 remaining and 5 in stock, 5 is proposed.
          l.FAKTMNOZ = std::min(e.Remaining, e.Stock);
        }
      }
    }
    if (work.Target == rtStockReceipt && l.MATERIAL == 0) e.UnitPrice = l.UPRJCENA;
    // Without the switch the stock does not limit the proposal, and the whole remaining quantity
    // replaces what was set above.
    if (!stockSwitch) l.FAKTMNOZ = e.Remaining;
  }
}

double RealisationDeliveryLimit(const TDocumentLine& line, const TRealisationLine& entry, uint8_t target,
                                bool stockSwitch) {
  if (line.MATERIAL == 0 || target == rtStockReceipt || !stockSwitch) return -1;
  // A stock of zero or less still gives a positive limit, because a negative answer would mean no
  // limit at all.
  return entry.Stock > 0 ? entry.Stock : 0.001;
}

bool HasDelivery(const TDocumentLine* lines) {
  for (int i = 0; i < kLines; ++i)
    if (std::fabs(double(lines[i].FAKTMNOZ)) >= kQuantityZero) return true;
  return false;
}

int UpdateDeliveredQuantities(TTradeDocumentHeader& h, TDocumentLine* lines, const TRealisationWork& work,
                              const std::vector<bool>* received) {
  int open = 0;
  for (int i = 0; i < kLines; ++i) {
    TDocumentLine& l = lines[i];
    const TRealisationLine& e = work.Lines[size_t(i)];
    const bool took = received == nullptr || (size_t(i) < received->size() && (*received)[size_t(i)]);
    // The delivered quantity grows by this delivery only: the cancelled
    // quantity stays in STORNO_MNO and counts once, in the test below.
    if (took) l.POZADMNO = double(l.POZADMNO) + double(l.FAKTMNOZ);
    l.FAKTMNOZ = e.Ordered;
    if (common::IsBlankOrZero(l.SKLPOLOZ.view()) && common::TrimText(l.TEXRADKU.view()).empty() &&
        std::fabs(e.Ordered) < kQuantityZero)
      continue;
    if (double(l.POZADMNO) + double(l.STORNO_MNO) < double(l.FAKTMNOZ) - kQuantityZero) ++open;
  }
  if (open == 0) h.DENXPORT = common::WorkingDate();
  return open;
}

void RecomputeReceiptValues(const TDocumentLine* lines, TRealisationWork& work) {
  work.SumValues = 0;
  work.ValuedLines = 0;
  for (int i = 0; i < kLines; ++i) {
    TRealisationLine& e = work.Lines[size_t(i)];
    if (!Valued(lines[i])) continue;
    // A value already present is kept unless Recompute asks for a new one, so a unit price changed
    // without that flag does not alter it.
    if (e.Recompute || std::fabs(e.Value) < kMoneyZero) e.Value = Round2(e.UnitPrice * double(lines[i].FAKTMNOZ));
    // Clearing the flag lets a later call keep the values that DistributeReceiptDifference has
    // adjusted.
    e.Recompute = false;
    work.SumValues = Round2(work.SumValues + e.Value);
    ++work.ValuedLines;
  }
  work.Difference = Round2(work.TotalValue - work.SumValues);
}

// Needs the sum, difference and line count of a RecomputeReceiptValues call on the same lines. A
// sum of practically zero gives no proportion to divide by, so nothing is changed.
void DistributeReceiptDifference(const TDocumentLine* lines, TRealisationWork& work) {
  if (std::fabs(work.SumValues) <= kMoneyZero) return;
  const double factor = work.Difference / work.SumValues;
  double distributed = 0, sum = 0;
  int counter = 0;
  for (int i = 0; i < kLines; ++i) {
    if (!Valued(lines[i])) continue;
    TRealisationLine& e = work.Lines[size_t(i)];
    const double delivery = lines[i].FAKTMNOZ;
    const double adjustment = Round2(e.Value * factor);
    distributed = Round2(distributed + adjustment);
    e.Value = Round2(e.Value + adjustment);
    if (++counter == work.ValuedLines) {
      // Three lines of 10.00 with a difference of 0.10 get 0.03 each; the missing 0.01 goes to the
      // last, which ends at 10.04.
      const double rest = Round2(work.Difference - distributed);
      e.Value = Round2(e.Value + rest);
    }
    // Valued has excluded a zero delivery. The rounded price need not reproduce the value: 10.04 /
    // 3 gives 3.35, and 3 * 3.35 is 10.05.
    e.UnitPrice = Round2(e.Value / delivery);
    sum = Round2(sum + e.Value);
  }
  work.SumValues = sum;
  work.Difference = Round2(work.TotalValue - sum);
}

bool CreateStockReceipt(const TTradeDocumentHeader& order, const TDocumentLine* lines, const TRealisationWork& work,
                        const TStockReceiptRequest& request, std::vector<bool>& received) {
  received.assign(kLines, false);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  TStockMovementHeader m{};
  stock::NewMovementHeader(m);
  m.DOKLAD = common::RightAlignNumberOrZero(Trimmed(request.Number), 6);
  m.OBDOBI = common::PeriodSettings.ucetniObdobi;
  m.CISDRPOH = common::RightAlignNumberOrZero(Trimmed(request.Kind), 2);
  m.DATPOHYB = common::WorkingDate();
  m.FAKTURA = common::RightAlignNumberOrZero(Trimmed(request.Invoice), 10);
  m.PARTNER = "0";
  m.DODAVKA = order.CISLOFA.view();
  m.STANICE = ins.InsStanice;
  m.TYPPOHYBU = 1;
  m.TYP_EXTDOK = 1;
  stock::StampMovementHeader(m);
  stock::NormalizeMovementHeader(m);
  stock::ChangeNumberSeries(m);
  if (!stock::AddMovementHeader(m)) {
    recfile::ResetEngineStatus();
    WarningHook(BoxedLineHook("Relizace objednávky"_kam) + std::string("Hlavičku dokladu zásob nelze uložit"_kam));
    return false;
  }
  // The header as it was added, kept because the final update takes both the old and the new
  // image.
  const TStockMovementHeader stored = m;
  stock::RegisterStockDocumentNumber(m);
  bool complete = true;
  int counter = 0;
  double total = 0;
  for (int i = 0; i < kLines; ++i) {
    const TDocumentLine& l = lines[i];
    if (!Valued(l)) continue;
    stock::TStockItem item;
    // A line whose card is missing is passed over without stopping the receipt; its received flag
    // stays false.
    if (!ReadCard(l, item)) continue;
    const stock::TStockItem before = item;
    const TRealisationLine& e = work.Lines[size_t(i)];
    TStockMovementLine ml{};
    ml.STANICE = ins.InsStanice;
    ml.CISVETY = stock::AppendTwoDigitNumber(m.DOKLAD.view(), uint8_t(++counter));
    ml.MNOZS = l.FAKTMNOZ;
    ml.CENA = e.UnitPrice;
    ml.HODNOTA = e.Value;
    ml.RAD_EXTDOK = l.CISRADKU;
    ml.SKLAD = item.SKLAD;
    ml.SKLPOL = item.SKLPOL;
    ml.TYPPOHYBU = 1;
    ml.DATPOHYB = m.DATPOHYB;
    ml.CISDRPOH = m.CISDRPOH;
    ml.ZPRACOVANO = 1;
    stock::NormalizeMovementLine(ml);
    double shortage = 0;
    if (!stock::UpdateStockItem(item, ml, shortage)) {
      WarningHook(BoxedLineHook("Relizace objednávky"_kam) + std::string("Nelze aktualizovat položku {"_kam) +
                  Trimmed(l.SKLAD.view()) + "/" + Trimmed(l.SKLPOLOZ.view()) +
                  std::string("} vznikl by záporný stav {"_kam) + Trimmed(common::FormatQuantity(shortage)) + "}.");
      complete = false;
      break;
    }
    // The item is written only after its movement line is stored, so a line that cannot be added
    // does not reach WriteStockItem.
    if (!stock::AddMovementLine(ml, false)) {
      recfile::ResetEngineStatus();
      complete = false;
      break;
    }
    if (!stock::WriteStockItem(before, item)) recfile::ResetEngineStatus();
    received[size_t(i)] = true;
    ++m.POCETPOLOZ;
    total = Round2(total + double(ml.HODNOTA));
    m.SUMCENA = total;
  }
  // Reached after an early stop too, so that the header's count and sum cover the lines stored
  // until then.
  stock::NormalizeMovementHeader(m);
  if (!stock::UpdateMovementHeader(stored, m)) recfile::ResetEngineStatus();
  return complete;
}

}  // namespace orb::trade
