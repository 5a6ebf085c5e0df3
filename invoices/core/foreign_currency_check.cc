/*
 * Simulates random euro invoices and measures how well each way of computing them keeps the
 * accounting total equal to the document total times the rate. Every generated invoice is computed
 * from a fresh copy by methods 3, 2 and 1, and the results are folded into maxima, minima and
 * counts that the recapitulation prints. The methods are selected through document flags and the
 * process-wide setting InsNovyVypocetCiziMeny, which the run therefore saves at its start and puts
 * back at its end.
 */
#include "invoices/core/foreign_currency_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/kamenicky.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/invoice_arithmetic.h"
#include "recfile/record_file.h"
#include "common/amounts.h"
#include "common/num_picture.h"

namespace orb::invoices {

// Both bounds can be drawn, because uniform_int_distribution includes its ends. high - low is
// computed in int32_t and must not overflow.
int32_t TCheckRandom::RandomInRange(int32_t low, int32_t high) {
  if (high < low) high = low;
  std::uniform_int_distribution<int32_t> d(0, high - low);
  return low + d(gen_);
}

// The fraction is scaled by the digits of its upper bound, not by its own: with fractionHigh 999 a
// drawn 7 becomes 0.007, with 99 a drawn 25 becomes 0.25. The result can exceed high by the
// fraction, so the bounds 10, 50, 1, 999 give at most 50.999.
double TCheckRandom::RandomAmount(int32_t low, int32_t high, int32_t fractionLow, int32_t fractionHigh) {
  double whole = RandomInRange(low, high);
  double fraction = RandomInRange(fractionLow, fractionHigh);
  if (fractionHigh == 0) return whole;
  double power = 10;
  while (power <= fractionHigh) power *= 10;
  return whole + fraction / power;
}

// The total comes first and the count second: a total of 200 and a count of 50 give 25 %. A total
// of 0 gives 0 % and no division by zero.
std::string PercentText(double total, double count) {
  if (count == 0) return std::string(8, ' ') + "~ ";
  return common::FormatNumberPicture("###.##%", DivideOrZero(count, total) * 100) + "   ";
}

namespace {

struct TMethodStats {
  double maxRounding = 0;
  double maxDifference = 0;
  int32_t differences = 0;
};

struct TCheckStats {
  // Indexed by VAT (0 or 1), export (0 or 1) and method number minus 1. The pair VAT 1, export 1
  // stays empty, since Generate gives no export invoice VAT.
  TMethodStats method[2][2][3];
  int32_t invoices[2][2] = {{0, 0}, {0, 0}};
  int32_t total = 0;
  double maxHeaderLines = 0;
  double maxAccounting = 0, maxDocument = 0, minAccounting = 0, minDocument = 0;
};

std::string Amount(double x, int width = 10) { return common::RealToDecimalText(x, width, 2); }
std::string Rule() { return std::string(80, '\xC4'); }

struct TMethodResult {
  double rounding = 0, headerLines = 0, accounting = 0, document = 0;
};

// The recalculations overwrite prices and sums in doc, so each method starts again from generated
// with its flags cleared. The global setting is changed here as well, and a caller that needs its
// old value must restore it.
TMethodResult ComputeByMethod(TOpenTradeDocument& doc, const TOpenTradeDocument& generated, int method) {
  TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  doc = generated;
  doc.H().VYPOCET_CM = 0;
  doc.NewCurrencyComputation = false;
  s.InsNovyVypocetCiziMeny = false;
  TMethodResult r;
  if (method == 3) {
    doc.H().VYPOCET_CM = 1;
    RecalculateDocumentVat(doc);
    ConvertDocumentToAccountingCurrency(doc);
    r.headerLines = InvoiceHeaderLineDifference(doc);
    r.rounding = doc.H().ROZDILFAKT.ToDouble();
    r.accounting = doc.H().FAKTUKCS.ToDouble();
    r.document = doc.H().CMCELKCAST.ToDouble();
  } else {
    // For method 2 the setting is on but the document's flag is still off, so the first
    // recalculation runs the ordinary way. The new computation takes effect only in the second
    // one, after the conversion to the accounting currency.
    s.InsNovyVypocetCiziMeny = method == 2;
    RecalculateDocumentVat(doc);
    ConvertDocumentToAccountingCurrency(doc);
    doc.NewCurrencyComputation = method == 2;
    RecalculateDocumentVat(doc);
    r.headerLines = InvoiceHeaderLineDifference(doc);
    r.rounding = doc.H().ROZDILFAKT.ToDouble();
    r.accounting = doc.H().FAKTUKCS.ToDouble();
    // The document-currency total from the prices in that currency.
    doc.NewCurrencyComputation = false;
    s.InsNovyVypocetCiziMeny = false;
    ConvertDocumentToDocumentCurrency(doc);
    RecalculateDocumentVat(doc);
    // The document now holds prices in the document currency, so FAKTUKCS here is the
    // document-currency total, whereas method 3 reads it from CMCELKCAST.
    r.document = doc.H().FAKTUKCS.ToDouble();
  }
  return r;
}

void Generate(TCheckRandom& random, TOpenTradeDocument& doc, bool& withVat, bool& exportDoc) {
  doc = TOpenTradeDocument{};
  InitNewDocumentHeader(doc, 0);
  trade::TTradeDocumentHeader& h = doc.H();
  h.KODMENY = "EUR";
  h.KURZ = random.RandomAmount(10, 50, 1, 999);
  int lines = random.RandomInRange(1, 50);
  exportDoc = random.RandomInRange(0, 1) == 1;
  // VAT is drawn only for a non-export invoice, so about half are exports, a quarter carry VAT and
  // a quarter do not.
  withVat = !exportDoc && random.RandomInRange(0, 1) == 1;
  h.VYVOZ = exportDoc ? 1 : 0;
  static constexpr double kRates[] = {0, 5, 22};
  for (int i = 0; i < lines; ++i) {
    TDocumentLine& l = doc.Lines[size_t(i)];
    l.CISRADKU = "         1" + std::string(i + 1 < 10 ? " " : "") + std::to_string(i + 1);
    double price = random.RandomAmount(0, 100, 1, 999);
    l.JEDNCENA = price;
    l.UPRJCENA = price;
    l.FAKTMNOZ = random.RandomAmount(0, 99, 0, 99);
    l.PROCDANE = withVat ? kRates[random.RandomInRange(0, 2)] : 0.0;
  }
}

void WriteRecapitulation(const TForeignCurrencyCheckRun& run, const TCheckStats& st) {
  auto w = [&](const std::string& s) { run.Write(s); };
  w("=== Rekapitulace === ");
  w(Rule());
  w(std::string("Počet faktur celkem: "_kam) + std::to_string(st.total));
  w(std::string("Faktury bez DPH    : "_kam) + std::to_string(st.invoices[0][0] + st.invoices[0][1]));
  w(std::string("Faktury s DPH      : "_kam) + std::to_string(st.invoices[1][0] + st.invoices[1][1]));
  w(Rule());
  w(std::string("....... Rozdíl H-R : "_kam) + Amount(st.maxHeaderLines));
  for (int vat = 0; vat < 2; ++vat)
    for (int exp = 0; exp < 2; ++exp) {
      if (vat == 1 && exp == 1) continue;
      w(Rule());
      w("---            DPH : " + std::to_string(vat));
      w(std::string("---          Vývoz : "_kam) + std::to_string(exp));
      w(std::string("  1.METODA  POČET     2.METODA  POČET     3.METODA  POČET   "_kam));
      std::string rounding = std::string("Haléřové vyrovnání :  "_kam);
      std::string difference = std::string("Rozdíl: UM-CM*Kurz :  "_kam);
      for (int m = 0; m < 3; ++m) {
        const TMethodStats& ms = st.method[vat][exp][m];
        // The percentage beside the largest rounding is the share of invoices whose totals differ,
        // taken from the same counter that is printed as a number in the row below.
        rounding += Amount(ms.maxRounding) + PercentText(st.invoices[vat][exp], ms.differences);
        std::string count = std::to_string(ms.differences);
        difference +=
            Amount(ms.maxDifference) + std::string(count.size() < 7 ? 7 - count.size() : 0, ' ') + count + "   ";
      }
      w(rounding);
      w(difference);
    }
  w(std::string("= Nejvyšší dosažené hodnoty === "_kam));
  w(std::string("účetní měna        : "_kam) + Amount(st.maxAccounting, 14));
  w(std::string("cizí měna          : "_kam) + Amount(st.maxDocument, 14));
  w(std::string("= Nejnižší dosažené hodnoty === "_kam));
  w(std::string("účetní měna        : "_kam) + Amount(st.minAccounting, 14));
  w(std::string("cizí měna          : "_kam) + Amount(st.minDocument, 14));
  w(Rule());
}

}  // namespace

int32_t CheckForeignCurrencyInvoices(const TForeignCurrencyCheckRun& run) {
  TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  const bool savedNewComputation = s.InsNovyVypocetCiziMeny;
  uint32_t seed = run.Seed != 0 ? run.Seed : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
  TCheckRandom random(seed);
  const std::string title(std::string("Kontrola výpočtu faktur v cizí měně"_kam));
  recfile::ProgressHooks.Open(title);
  run.Write("*** [" + title + "] ***");
  run.Write(Rule());

  TCheckStats st;
  TOpenTradeDocument generated, doc;
  for (int32_t n = 1; n <= run.Count; ++n) {
    recfile::ProgressHooks.SetLine(1, std::string("Probíhá "_kam) + std::to_string(n) +
                                          std::string(". výpočet z "_kam) + std::to_string(run.Count) + ".");
    // The test comes before an invoice is generated, so a stopped run reports whole invoices only
    // and still reaches the recapitulation and the restoring of the setting.
    if (recfile::ProgressHooks.Interrupted()) break;
    bool withVat = false, exportDoc = false;
    Generate(random, generated, withVat, exportDoc);
    double rate = generated.H().KURZ.ToDouble();
    int v = withVat ? 1 : 0, e = exportDoc ? 1 : 0;
    for (int method = 3; method >= 1; --method) {
      TMethodResult r = ComputeByMethod(doc, generated, method);
      // A document total of 100.10 at rate 25.5 should give 2552.55; an accounting total of
      // 2552.60 is then a difference of 0.05.
      double difference = Hundredths(r.accounting - Hundredths(r.document * rate));
      TMethodStats& ms = st.method[v][e][method - 1];
      ms.maxRounding = std::max(ms.maxRounding, std::fabs(r.rounding));
      ms.maxDifference = std::max(ms.maxDifference, std::fabs(difference));
      if (!common::IsZeroAmount(difference)) ++ms.differences;
      st.maxHeaderLines = std::max(st.maxHeaderLines, std::fabs(r.headerLines));
      // The first result replaces the initial zeros, otherwise a minimum of positive totals would
      // stay 0. This relies on the method loop starting at 3.
      bool first = st.total == 0 && method == 3;
      st.maxAccounting = first ? r.accounting : std::max(st.maxAccounting, r.accounting);
      st.minAccounting = first ? r.accounting : std::min(st.minAccounting, r.accounting);
      st.maxDocument = first ? r.document : std::max(st.maxDocument, r.document);
      st.minDocument = first ? r.document : std::min(st.minDocument, r.document);
    }
    ++st.invoices[v][e];
    ++st.total;
    recfile::ProgressHooks.Step();
  }
  WriteRecapitulation(run, st);
  recfile::ProgressHooks.Close();
  s.InsNovyVypocetCiziMeny = savedNewComputation;
  return st.total;
}

}  // namespace orb::invoices
