/*
 * Works out values derived from a document header, a line or the line's stock item, without
 * writing to any record. Amounts kept in the record take precedence over computed ones, and a
 * missing rate, factor or stock item gives 0 instead of an error. The stock values read the item
 * anew at each call, while the currency and production values share one conversion rule each.
 */
#include "trade/core/computed_values.h"

#include <cmath>

#include "records/stock/stock_files.h"
#include "codelists/core/exchange_rates.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "invoices/core/document_currency.h"
#include "recfile/engine_status.h"
#include "records/shell/install_record.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

namespace {

// A zero rate gives 0 even when a currency amount is stored. Otherwise the stored amount wins, and
// only a zero one is replaced by home / rate: 2500 at rate 25 gives 100.
double InCurrency(const TTradeDocumentHeader& h, double stored, double home) {
  const double rate = double(h.KURZ);
  if (common::IsZeroReal(rate)) return 0;
  if (!common::IsZeroAmount(stored)) return stored;
  return home / rate;
}

// Powers of ten for the settings 0 to 3. Another setting gives 0, which callers must test before
// dividing.
double ScaleFactor() {
  switch (shell::InstallationRecord().InsVyrobKonst) {
    case 0: return 1;
    case 1: return 10;
    case 2: return 100;
    case 3: return 1000;
    default: return 0;
  }
}

bool BlankOrZero(std::string_view t) { return common::IsBlankOrZero(t); }

}  // namespace

double SalesCurrencyAmountA(const TTradeDocumentHeader& h) {
  return InCurrency(h, double(h.HODMENY), double(h.SUMATRZEB));
}
double SalesCurrencyAmountB(const TTradeDocumentHeader& h) {
  return InCurrency(h, double(h.CMCELKCAST), double(h.FAKTUKCS));
}
// The amounts come from the line, but the rate is still the header's.
double SalesCurrencyAmountC(const TTradeDocumentHeader& h, const TDocumentLine& l) {
  return InCurrency(h, double(l.CMTRZBY), double(l.KCS));
}
double SalesCurrencyAmountD(const TTradeDocumentHeader& h, const TDocumentLine& l) {
  return InCurrency(h, double(l.CMJEDNCENA), double(l.JEDNCENA));
}
double LineSalePriceInCurrency(const TTradeDocumentHeader& h, const TDocumentLine& l) {
  return InCurrency(h, double(l.CMUPRJEDNC), double(l.UPRJCENA));
}

double RemainingToPayValue(const TTradeDocumentHeader& h) { return InvoiceRemainingAmount(h); }

double RemainingInCurrency(const TTradeDocumentHeader& h) {
  return codelists::RemainingInDocumentCurrency(InvoiceRemainingAmount(h), double(h.KURZ), h.KODMENY.view(),
                                                h.OBDOBI.view());
}

// Goes through the document's currency first, then divides by the header's coefficient; a
// coefficient of zero or below gives 0.
double RemainingInEuro(const TTradeDocumentHeader& h) {
  const double k = double(h.KOEFEURO);
  return k <= 0 ? 0 : RemainingInCurrency(h) / k;
}

// A zero rate on the document means "not set" and falls back to the installation's daily rate, so
// zero interest cannot be asked for on the document alone.
double PenaltyInterestRate(const TTradeDocumentHeader& h) {
  const double own = double(h.PENALEPR);
  return own != 0 ? own : double(shell::InstallationRecord().PenaltyRatePerDay);
}

// The rate is a percentage per day, and the base is FAKTUKCS, not the amount remaining: 10 days at
// 0.05 on 20000 give 10 * (0.05 * 20000 / 100) = 100.
double PenaltyInterestAmount(const TTradeDocumentHeader& h, int32_t today) {
  const double days = InvoiceOverdueDays(h, today);
  if (days <= 0) return 0;
  return days * (PenaltyInterestRate(h) * double(h.FAKTUKCS) / 100);
}

// The value is an index into the table: 0 gives P, 5 gives N, and 6 or more gives the NUL
// character, which callers must not print as a letter.
char PaymentFormLetter(const TTradeDocumentHeader& h) {
  static constexpr char kLetters[] = {'P', 'S', 'I', 'D', 'H', 'N'};
  return h.FORMAUHR < 6 ? kLetters[h.FORMAUHR] : '\0';
}

double LineTotalWithVat(const TDocumentLine& l) { return double(l.KCS) + double(l.KCSDANE); }
double LinePurchaseValue(const TDocumentLine& l) { return double(l.NAKUPCEN) * double(l.FAKTMNOZ); }
// Without a purchase price the margin is 0, not the whole sale price; the line total below
// inherits this. Prices 150 and 100 with quantity 4 give 50 per unit and 200 in total.
double LineMarginPerUnit(const TDocumentLine& l) {
  if (common::IsZeroRealAlt(double(l.NAKUPCEN))) return 0;
  return double(l.UPRJCENA) - double(l.NAKUPCEN);
}
double LineMarginTotal(const TDocumentLine& l) { return LineMarginPerUnit(l) * double(l.FAKTMNOZ); }
double LineMarginPercent(const TDocumentLine& l) {
  return invoices::ComputeMarginPercent(double(l.UPRJCENA), double(l.NAKUPCEN));
}
double LineQuantityToDeliver(const TDocumentLine& l) { return double(l.FAKTMNOZ) - double(l.POZADMNO); }
double LineCancelledValue(const TDocumentLine& l) { return double(l.UPRJCENA) * double(l.STORNO_MNO); }
// An excise amount stored on the line wins; zero counts as not stored and is computed.
double LineExciseTotal(const TDocumentLine& l) {
  const double stored = double(l.SPOTRDAN_R);
  return stored != 0 ? stored : LineExciseDuty(l);
}

double ProductionScaleFactor() { return ScaleFactor(); }

double ProductionDemand(const TTradeDocumentHeader& h) {
  const double s = ScaleFactor();
  return s == 0 ? 0 : double(h.POZADAVEK) / s;
}
// With setting 2 the factor is 100, so a demand of 5000 and a line quantity of 3 give 5000 * 3 /
// 100 = 150.
double LineProductionQuantity(const TTradeDocumentHeader& h, const TDocumentLine& l) {
  const double s = ScaleFactor();
  return s == 0 ? 0 : double(h.POZADAVEK) * double(l.FAKTMNOZ) / s;
}
double LineProductionValue(const TTradeDocumentHeader& h, const TDocumentLine& l) {
  const double s = ScaleFactor();
  return s == 0 ? 0 : double(h.POZADAVEK) * double(l.KCS) / s;
}

// Takes the item number just as the line holds it. After a failed read the item is cleared again,
// so the key fields set for the search do not pass for a found record.
bool ReadLineStockItem(const TDocumentLine& l, TStockItem& item) {
  item = TStockItem{};
  if (!stock::StockFilesOpen()) return false;
  item.SKLAD = l.SKLAD.view();
  item.SKLPOL = l.SKLPOLOZ.view();
  const bool found = stock::ReadStockItem(item);
  recfile::ResetEngineStatus();
  if (!found) item = TStockItem{};
  return found;
}

double LineItemWeight(const TDocumentLine& l) {
  TStockItem s;
  return ReadLineStockItem(l, s) ? double(s.HMOTNOSTMJ) : 0;
}
double LineWeightTotal(const TDocumentLine& l) { return LineItemWeight(l) * double(l.FAKTMNOZ); }
double LineItemVolume(const TDocumentLine& l) {
  TStockItem s;
  return ReadLineStockItem(l, s) ? double(s.OBJEMMJ) : 0;
}
double LineVolumeTotal(const TDocumentLine& l) { return LineItemVolume(l) * double(l.FAKTMNOZ); }
double LineStockQuantity(const TDocumentLine& l) {
  TStockItem s;
  return ReadLineStockItem(l, s) ? double(s.AKTUMNOZS) : 0;
}

// Stricter than ReadLineStockItem: the line must have a stock item number and no CISLOPOL, and the
// number is normalized before the search.
bool LookUpLineStockItem(const TDocumentLine& l, TStockItem& item) {
  item = TStockItem{};
  if (!stock::StockFilesOpen() || BlankOrZero(l.SKLPOLOZ.view()) || !BlankOrZero(l.CISLOPOL.view())) return false;
  item.SKLAD = l.SKLAD.view();
  item.SKLPOL = NormalizeStockItemNumber(l.SKLPOLOZ.view());
  const bool found = stock::ReadStockItem(item);
  recfile::ResetEngineStatus();
  if (!found) item = TStockItem{};
  return found;
}

// The line's own code comes first and spares the stock read. If no item is found, the line's blank
// or zero text is returned as it stands.
std::string LineEanText(const TDocumentLine& l) {
  if (!BlankOrZero(l.EAN13.view())) return l.EAN13.str();
  TStockItem s;
  return LookUpLineStockItem(l, s) ? s.EAN13.str() : l.EAN13.str();
}

}  // namespace orb::trade
