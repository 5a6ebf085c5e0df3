/*
 * Derives the figures of one stock item from the raw sums and settings in its record. Two daily
 * averages, receipts and issues, come first; the valued averages, the turnover and days-of-stock
 * figures and the order proposal are built on them by calling one another. A figure that can't be
 * computed is passed on as the marker, which callers test before calculating further. The marker
 * and the class percentages live in one shared settings object, so a change there shows at the
 * next call. Apart from the function that clears a copied record, nothing here writes to the item.
 */
#include "records/stock/stock_measures.h"

#include <cmath>
#include <cstring>

#include "common/amounts.h"
#include "records/shell/install_record.h"

namespace orb::stock {

namespace {

// One instance for the whole program, built on first use, so it's ready even for a caller that
// runs during static initialisation.
TStockMeasureSettings& M() {
  static TStockMeasureSettings s;
  return s;
}
// Read anew at each call: a figure and the test on it agree only while the setting stays unchanged
// between them. With the marker set to 0, a plain 0 also tests as the marker.
double Marker() { return M().StockMeasureMarker; }
// A measure is "the marker" when its absolute value is the marker's.
bool IsMarker(double x) { return std::fabs(x) == Marker(); }
bool ClassABC(const TStockItem& i) { return i.TRIDA == 'A' || i.TRIDA == 'B' || i.TRIDA == 'C'; }

// An item outside classes A, B and C has 0 percent, which the safety stock takes as "none".
double SafetyPercent(char trida) {
  switch (trida) {
    case 'A': return M().ProcentoPojistneZasobyA;
    case 'B': return M().ProcentoPojistneZasobyB;
    case 'C': return M().ProcentoPojistneZasobyC;
    default: return 0;
  }
}

// In secondary units: x VMJKOEF when the secondary unit is a multiple of the
// main unit, / VMJKOEF otherwise; 0 for a nearly zero coefficient (with the
// multiple and keepProduct the product is taken all the same).
double InSecondaryUnits(const TStockItem& i, double q, bool keepProduct = false) {
  // With q = 10 and k = 4 the result is 40 when VMJNASOHMJ is set and 2.5 when it isn't. The
  // product needs no guard against zero, so keepProduct can skip the test that protects the
  // division.
  const double k = i.VMJKOEF;
  if (i.VMJNASOHMJ && keepProduct) return q * k;
  if (common::IsZeroReal(k)) return 0;
  return i.VMJNASOHMJ ? q * k : q / k;
}
double InPackages(const TStockItem& i, double q) {
  // The package size is the divisor, so an item without one gives 0: 30 pieces at 12 per package
  // are 2.5 packages.
  const double k = i.KUSUNABALI;
  return common::IsZeroReal(k) ? 0 : q / k;
}

}  // namespace

TStockMeasureSettings& StockMeasureSettings() { return M(); }
// Assigns into the existing object, so references handed out earlier stay valid and see the
// defaults.
void ResetStockMeasureSettings() { M() = TStockMeasureSettings{}; }

double StockAnalysisMeasure15(const TStockItem& i) {
  const double cost = i.SUMNAKUPH, sale = i.SUMPRODEH;
  if (cost < 0 || sale < 0) return 0;
  return common::PercentOfChange(cost, sale);
}

// Only negative inputs are turned into 0; a loss comes through with its sign. Cost 80 and sale 70
// give -10.
double StockAnalysisMeasure16(const TStockItem& i) {
  const double cost = i.SUMNAKUPH, sale = i.SUMPRODEH;
  if (cost < 0 || sale < 0) return 0;
  return sale - cost;
}

double StockAnalysisMeasure18(const TStockItem& i) {
  const double price = i.PRUMCENA;
  return price == 0 ? 0 : double(i.PRUMMNOZS) * price;
}

// No receipt documents is a true 0, while receipts over a period of 0 days can't be averaged and
// give the negative marker. A sum of 300 over 30 days gives 10.
double StockAnalysisMeasure19(const TStockItem& i) {
  if (i.DOKPRIJEM == 0) return 0;
  if (i.CELKEMDNU == 0) return -Marker();
  return double(i.SUMPRIJEM) / i.CELKEMDNU;
}

// The marker has to be caught before the multiplication: multiplied by a price it would no longer
// be recognised by the callers.
double StockAnalysisMeasure20(const TStockItem& i) {
  const double x = StockAnalysisMeasure19(i);
  return IsMarker(x) ? -Marker() : x * double(i.PRUMCENA);
}

// Basis of most issue-related figures and of the order proposal; 0 and the marker are told apart
// as for receipts.
double StockAnalysisMeasure21(const TStockItem& i) {
  if (i.DOKVYDEJ == 0) return 0;
  if (i.CELKEMDNU == 0) return -Marker();
  return double(i.SUMVYDEJ) / i.CELKEMDNU;
}

double StockAnalysisMeasure22(const TStockItem& i) {
  const double x = StockAnalysisMeasure21(i);
  return IsMarker(x) ? -Marker() : x * double(i.PRUMCENA);
}

double StockTotalReceiptsValue(const TStockItem& i) { return double(i.SUMPRIJEM) * double(i.AKTUCENA); }
double StockTotalIssuesValue(const TStockItem& i) { return double(i.SUMVYDEJ) * double(i.AKTUCENA); }

// The lower limit also turns a negative average into 0. The marker is returned with a positive
// sign here, which IsMarker accepts as well as the negative one. Issues of 120 on an average stock
// of 40 are 3 turnovers.
double StockAnalysisMeasure23(const TStockItem& i) {
  const double average = i.PRUMMNOZS, issues = i.SUMVYDEJ;
  if (average < 0.001) return 0;
  if (IsMarker(issues)) return Marker();
  return issues / average;
}

// The same ratio in money, but the two sides use different prices: the stock is valued at
// PRUMCENA, the issues at AKTUCENA.
double StockTurnoverCountByValue(const TStockItem& i) {
  const double stock = StockAnalysisMeasure18(i), issues = StockTotalIssuesValue(i);
  if (stock == 0) return 0;
  if (IsMarker(issues)) return Marker();
  return issues / stock;
}

// Average stock divided by issues per day: 30 on stock, with 300 issued in 30 days, makes 30 / 10
// = 3 days. The test covers both divisors, the days and the issues.
double StockAnalysisMeasure24(const TStockItem& i) {
  const double average = i.PRUMMNOZS, issues = i.SUMVYDEJ;
  if (average == 0 || issues == 0 || i.DOKVYDEJ == 0 || i.CELKEMDNU == 0) return -Marker();
  return average / (issues / i.CELKEMDNU);
}

// Negative daily issues are refused along with zero, so the period can't come out negative through
// the divisor.
double StockTurnoverPeriodByValue(const TStockItem& i) {
  const double daily = StockAnalysisMeasure22(i);
  if (i.CELKEMDNU == 0 || !(daily > 0) || IsMarker(daily)) return -Marker();
  return StockAnalysisMeasure18(i) / daily;
}

// Divides the average quantity by the value, not the quantity, of the daily issues.
double StockAnalysisMeasure25(const TStockItem& i) {
  const double daily = StockAnalysisMeasure22(i);
  if (daily == 0 || IsMarker(daily)) return -Marker();
  return double(i.PRUMMNOZS) / daily;
}

// The reciprocal of measure 25, with one difference: zero daily issues give 0 here instead of the
// marker.
double StockAnalysisMeasure26(const TStockItem& i) {
  const double daily = StockAnalysisMeasure22(i), average = i.PRUMMNOZS;
  if (IsMarker(daily) || average == 0) return -Marker();
  return daily / average;
}

// Measure 24 is consulted only for its marker. It brings in the conditions for zero days, zero
// issues and zero average stock, and so also catches the negative marker in the daily issues. A
// stock of 50 at 10 a day lasts 5 days.
double StockAnalysisMeasure27(const TStockItem& i) {
  const double daily = StockAnalysisMeasure21(i);
  // The test against the marker is on the value itself here, not on its
  // absolute value.
  if (daily == 0 || daily == Marker() || IsMarker(StockAnalysisMeasure24(i))) return -Marker();
  return double(i.AKTUMNOZS) / daily;
}

// Zero receipts are a valid 0 here, but the issues must be positive because they divide. Receipts
// of 15 a day against issues of 10 give 1.5.
double StockAnalysisMeasure28(const TStockItem& i) {
  const double issues = StockAnalysisMeasure21(i), receipts = StockAnalysisMeasure19(i);
  if (!(issues > 0) || IsMarker(issues) || IsMarker(receipts)) return -Marker();
  return receipts / issues;
}

double StockAnalysisMeasure(int key, const TStockItem& i) {
  switch (key) {
    case 15: return StockAnalysisMeasure15(i);
    case 16: return StockAnalysisMeasure16(i);
    case 17: return i.PRUMMNOZS;
    case 18: return StockAnalysisMeasure18(i);
    case 19: return StockAnalysisMeasure19(i);
    case 20: return StockAnalysisMeasure20(i);
    case 21: return StockAnalysisMeasure21(i);
    case 22: return StockAnalysisMeasure22(i);
    case 23: return StockAnalysisMeasure23(i);
    case 24: return StockAnalysisMeasure24(i);
    case 25: return StockAnalysisMeasure25(i);
    case 26: return StockAnalysisMeasure26(i);
    case 27: return StockAnalysisMeasure27(i);
    case 28: return StockAnalysisMeasure28(i);
    default: return 0;
  }
}

// Daily issues times the cycle length, so 10 a day over a cycle of 14 gives 140. Items outside the
// three classes have no forecast and are proposed by their minimum and orders alone.
double StockExpectedDemand(const TStockItem& i) {
  const double daily = StockAnalysisMeasure21(i);
  if (!ClassABC(i) || IsMarker(daily)) return 0;
  return daily * i.DELKACYKLU;
}

// A percentage on top of the expected demand: 20 percent of 140 is 28.
double StockSafetyStock(const TStockItem& i) {
  const double percent = SafetyPercent(i.TRIDA);
  if (!ClassABC(i) || percent == 0) return 0;
  return StockExpectedDemand(i) * percent / 100;
}

double StockQuantityToOrder(const TStockItem& i) {
  double r = double(i.MINIMUM) - double(i.AKTUMNOZS);
  r += double(i.OBJE_ODBER);
  r -= double(i.OBJE_DODAV);
  r += StockSafetyStock(i);
  r += StockExpectedDemand(i);
  return r <= 0.0009 ? 0 : r;
}

double StockQuantityToOrderValue(const TStockItem& i) { return StockQuantityToOrder(i) * double(i.AKTUCENA); }

// The count is rounded here, and the quantity, value, volume and weight in packages are calculated
// back from it, so they can differ from the unrounded proposal. Without a package size they're all
// 0.
double StockPackagesToOrder(const TStockItem& i) {
  if (common::IsZeroReal(i.KUSUNABALI)) return 0;
  double packages = StockQuantityToOrder(i) / double(i.KUSUNABALI);
  common::RoundReal(packages, true, 2, common::rmUp);
  return packages;
}

double StockPackagesToOrderValue(const TStockItem& i) {
  return StockPackagesToOrder(i) * (double(i.AKTUCENA) * double(i.KUSUNABALI));
}
double StockQuantityToOrderInPackages(const TStockItem& i) { return StockPackagesToOrder(i) * double(i.KUSUNABALI); }
double StockOrderVolume(const TStockItem& i) { return StockQuantityToOrderInPackages(i) * double(i.OBJEMMJ); }
double StockOrderWeight(const TStockItem& i) { return StockQuantityToOrderInPackages(i) * double(i.HMOTNOSTMJ); }
double StockVolume(const TStockItem& i) { return double(i.AKTUMNOZS) * double(i.OBJEMMJ); }
double StockWeight(const TStockItem& i) { return double(i.AKTUMNOZS) * double(i.HMOTNOSTMJ); }

int32_t StockNextOrderDate(const TStockItem& i) {
  return i.DATUMOBJED == 0 || i.DELKACYKLU == 0 ? 0 : i.DATUMOBJED + i.DELKACYKLU;
}

// Days the proposed order lasts at the present rate of issue: 133 at 10 a day is 13.3. The marker
// is refused first, since dividing by it would give a small but meaningless number.
double StockOrderCoverDays(const TStockItem& i) {
  const double daily = StockAnalysisMeasure21(i);
  if (IsMarker(daily) || common::IsZeroReal(daily)) return 0;
  return StockQuantityToOrder(i) / daily;
}

double StockOrderCoverDaysWithStock(const TStockItem& i) { return StockOrderCoverDays(i) + StockAnalysisMeasure27(i); }

int32_t StockAnalysisEndDate(const TStockItem& i) {
  return i.DATUMOD == 0 || i.CELKEMDNU == 0 ? 0 : i.DATUMOD + i.CELKEMDNU;
}

double StockOpeningReceiptsValue(const TStockItem& i) { return double(i.POCMNOZSP) * double(i.AKTUCENA); }
double StockOpeningIssuesValue(const TStockItem& i) { return double(i.POCMNOZSV) * double(i.AKTUCENA); }
double StockReceiptsValue(const TStockItem& i) { return double(i.AKTUMNOZSP) * double(i.AKTUCENA); }
double StockIssuesValue(const TStockItem& i) { return double(i.AKTUMNOZSV) * double(i.AKTUCENA); }
// The one conversion that asks for keepProduct: with VMJNASOHMJ set, it multiplies even by a
// nearly zero coefficient where the others return 0.
double StockOpeningReceiptsInSecondaryUnits(const TStockItem& i) { return InSecondaryUnits(i, i.POCMNOZSP, true); }
double StockOpeningIssuesInSecondaryUnits(const TStockItem& i) { return InSecondaryUnits(i, i.POCMNOZSV); }
double StockReceiptsInSecondaryUnits(const TStockItem& i) { return InSecondaryUnits(i, i.AKTUMNOZSP); }
double StockIssuesInSecondaryUnits(const TStockItem& i) { return InSecondaryUnits(i, i.AKTUMNOZSV); }
double StockOpeningReceiptsInPackages(const TStockItem& i) { return InPackages(i, i.POCMNOZSP); }
double StockOpeningIssuesInPackages(const TStockItem& i) { return InPackages(i, i.POCMNOZSV); }
double StockReceiptsInPackages(const TStockItem& i) { return InPackages(i, i.AKTUMNOZSP); }
double StockIssuesInPackages(const TStockItem& i) { return InPackages(i, i.AKTUMNOZSV); }
double StockQuantityInSecondaryUnits(const TStockItem& i) { return InSecondaryUnits(i, i.AKTUMNOZS); }
double StockQuantityInPackages(const TStockItem& i) { return InPackages(i, i.AKTUMNOZS); }

// The card functions take the quantity from the caller; the record supplies just the factors.
double StockCardQuantityInSecondaryUnits(const TStockItem& i, double q) { return InSecondaryUnits(i, q); }
double StockCardQuantityInPackages(const TStockItem& i, double q) { return InPackages(i, q); }
double StockCardQuantityWeight(const TStockItem& i, double q) { return double(i.HMOTNOSTMJ) * q; }
double StockCardQuantityVolume(const TStockItem& i, double q) { return double(i.OBJEMMJ) * q; }
double StockCardQuantityPrice(const TStockItem& i, double q) { return double(i.UPRJEDCENA) * q; }
// The rate is in percent: price 10, quantity 3 and rate 21 give 30 x 1.21 = 36.3.
double StockCardQuantityPriceWithVat(const TStockItem& i, double q) {
  return double(i.UPRJEDCENA) * q * (1 + double(i.SAZBADPH) / 100);
}

double StockItemVatRate(uint8_t kind, const TStockItem& i) { return kind == 0 ? i.SAZBADPH : i.SAZBA2DPH; }

void ClearStockAnalysis(TStockItem& i) {
  i.STANICE = shell::InstallationRecord().InsStanice;
  for (TReal48* r : {&i.POCMNOZS,   &i.POCCENA,    &i.POCHODNOTA, &i.AKTUMNOZS,  &i.AKTUCENA,   &i.AKTUHODNOT,
                     &i.OBJE_ODBER, &i.REZERVACE,  &i.OBJE_DODAV, &i.PRUMCENA,   &i.PRUMMNOZS,  &i.SUMPRIJEM,
                     &i.SUMVYDEJ,   &i.PODILPROD,  &i.POCMNOZSP,  &i.POCMNOZSV,  &i.AKTUMNOZSP, &i.AKTUMNOZSV,
                     &i.A_PMNOZ,    &i.A_PCENA,    &i.A_PHODN,    &i.A_AMNOZ,    &i.A_ACENA,    &i.A_AHODN,
                     &i.STORMNOZPO, &i.STORHODNPO, &i.STORMNOZVO, &i.STORHODNVO, &i.SUMPRODEH,  &i.SUMNAKUPH})
    *r = TReal48{};
  // The packed record's integers are not aligned: each is assigned in place.
  i.DATPOSLPOH = 0;
  i.POCETDOKL = 0;
  i.DATUMOD = 0;
  i.CELKEMDNU = 0;
  i.DOKPRIJEM = 0;
  i.DOKVYDEJ = 0;
  i.DATUMOBJED = 0;
  i.DELKACYKLU = 0;
  i.CHYBAAKTU = 0;
  // The web-shop block: W_SHOPXPOL .. W_ZOBRAPOL.
  uint8_t* from = reinterpret_cast<uint8_t*>(&i.W_SHOPXPOL);
  // STANICE marks the end of the cleared block and isn't itself cleared, so the station set above
  // survives. This relies on the field order of the record: a field inserted between W_SHOPXPOL
  // and STANICE is wiped too.
  uint8_t* to = reinterpret_cast<uint8_t*>(&i.STANICE);
  std::memset(from, 0, size_t(to - from));
}

}  // namespace orb::stock
