/*
 * Computes the amounts of a trade document: line prices, values and VAT, then the header's bases,
 * VAT, total and rounding. RecalculateDocumentVat is the common entry; it normalizes the line
 * rates and then takes either the ordinary path, which builds up from prices without VAT, or the
 * simplified path, which splits values that include VAT. The ordinary path collects its running
 * sums in one TTaxRun and writes them to the header after the lines are done. The results depend
 * on the process-wide arithmetic settings and on the currently selected VAT rates, so both must be
 * in place before a recalculation.
 */
#include "invoices/core/invoice_arithmetic.h"

#include <cmath>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/customer_correction.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "partners/core/customers.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/num_picture.h"

namespace orb::invoices {

TInvoiceArithmeticSettings& InvoiceArithmeticSettings() {
  static TInvoiceArithmeticSettings settings;
  return settings;
}
void ResetInvoiceArithmeticSettings() { InvoiceArithmeticSettings() = TInvoiceArithmeticSettings{}; }

void LoadInvoiceArithmeticSettings() {
  TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  s.ZaokrouhleniHS = r.ZaokrouhleniHS;
  s.ZaokrouhleniPP = r.ZaokrouhleniPP;
  s.InsSlevaPC_OK = r.InsSlevaPC_OK != 0;
  for (int i = 0; i < kDiscountTableRows; ++i)
    s.DiscountTable[size_t(i)] = {r.AmountDiscountTable[i].FromAmount.ToDouble(),
                                  r.AmountDiscountTable[i].Discount.ToDouble()};
  s.SumDiscountLines = r.SummaryDiscountByBases != 0;
  s.CorrectionOnAdjustedPrice = r.PriceCorrectionBasis != 0;
  s.InsNovyVypocetCiziMeny = r.InsNovyVypocetCiziMeny != 0;
  s.InsVyrobKonst = r.InsVyrobKonst;
  s.PlatnostZmen_OD = shell::GlobalSettings().PlatnostZmen_OD;
  s.TypVypocetCenyBezDph = shell::GlobalSettings().TypVypocetCenyBezDph;
  std::string spread = shell::GlobalText("ZjednoduseneDanoveDoklady", "RozpoustetRozdilPoZaokrouhleni");
  // An empty text means the spreading is on; the switch is consulted only when the text has a
  // value.
  s.RozpoustetRozdilPoZaokrouhleni =
      spread.empty() || shell::GlobalSwitch("ZjednoduseneDanoveDoklady", "RozpoustetRozdilPoZaokrouhleni");
}

// A threshold equal to the amount already counts. With rows 1000 at 2 % and 5000 at 5 %, an amount
// of 3000 gets 2 and 5000 gets 5. A zero in the first row turns the whole table off.
double DiscountForAmount(const std::array<TDiscountRow, kDiscountTableRows>& table, double amount) {
  // The rows are walked in order and the walk stops at the first row above
  // the amount or without a positive amount, so rows after it are never
  // reached even when they are lower.
  double percent = 0;
  if (table[0].threshold == 0) return 0;
  for (const TDiscountRow& row : table) {
    if (row.threshold > amount || row.threshold <= 0) break;
    percent = row.percent;
  }
  return percent;
}

double DivideOrZero(double a, double b) { return b == 0 ? 0 : a / b; }
double Hundredths(double x) {
  common::RoundToHundredths(x);
  return x;
}

namespace {

double R(const TReal48& r) { return r.ToDouble(); }
void Add(TReal48& r, double v) { r = r.ToDouble() + v; }
bool Zero(double x) { return common::IsZeroAmount(x); }
// A rate of 0 (none entered) or 1 means that the document is in the accounting currency.
bool AccountingCurrency(double rate) { return common::IsZeroReal(rate) || common::RealsEqual(rate, 1); }
double RateOfKind(int kind) {
  if (kind == 0) return CurrentVatSetting().ReducedRate;
  if (kind == 1) return CurrentVatSetting().BasicRate;
  return 0;
}
// The class index of the three base sums (0 zero, 1 reduced, 2 basic), -1
// for none.
int ClassIndex(TZbytek c) { return c == Zb_NS ? 0 : c == Zb_SS ? 1 : c == Zb_ZS ? 2 : -1; }

}  // namespace

// With rounding switched off the amount keeps all its decimals, so callers that need cents have to
// round it themselves.
void RoundVatAmount(double& amount) {
  const TCurrentVatSetting& s = CurrentVatSetting();
  if (!s.RoundingOn) return;
  common::RoundReal(amount, true, int8_t(s.RoundingUnit), s.RoundingDirection);
}

double PriceWithVat(double base, double percent) { return base * (1 + percent / 100); }

double ComputeVatAmount(double base, double rate) {
  double vat = base * rate / 100;
  RoundVatAmount(vat);
  return vat;
}

double ComputeVatForRateKind(double base, int kind) {
  if (kind != 0 && kind != 1) return 0;
  return ComputeVatAmount(base, RateOfKind(kind));
}

// The coefficient is rounded half up before it is used, so VAT taken from a gross amount can
// differ slightly from the exact share rate / (100 + rate). A rate of -100 gives 0.
double VatCoefficient(double rate) {
  double c = DivideOrZero(rate, 100 + rate);
  common::RoundReal(c, true, -2, common::rmHalfUp);
  return c;
}

// The base is what remains after the rounded VAT and is not computed separately, so for a gross
// amount in whole cents base and VAT add up to it exactly.
void SplitGrossByCoefficient(int kind, double gross, double& base, double& vat) {
  vat = Hundredths(gross * VatCoefficient(RateOfKind(kind)));
  base = Hundredths(gross - vat);
}

// Differs from SplitGrossByCoefficient in that the VAT follows the rounding of the VAT settings
// and not always hundredths.
void SplitGrossAtRateVatRounded(double rate, double gross, double& base, double& vat) {
  vat = gross * VatCoefficient(rate);
  RoundVatAmount(vat);
  base = Hundredths(gross - vat);
}

void SplitGrossByCoefficientVatRounded(int kind, double gross, double& base, double& vat) {
  SplitGrossAtRateVatRounded(RateOfKind(kind), gross, base, vat);
}

// Only whole percents are compared, so 22 and 22.5 fall into the same class and a rate under 1
// counts as zero. When both current rates have the same whole part, the reduced class wins. A rate
// matching none gives Zb_XX, which belongs to no base sum.
TZbytek LineRateClass(double rate) {
  double whole = std::trunc(rate);
  if (whole == 0) return Zb_NS;
  if (whole == std::trunc(CurrentVatSetting().ReducedRate)) return Zb_SS;
  if (whole == std::trunc(CurrentVatSetting().BasicRate)) return Zb_ZS;
  return Zb_XX;
}

double GetDocumentRevenueTotal(TOpenTradeDocument& doc) { return R(doc.H().SUMATRZEB); }
double GetDocumentVatTotal(TOpenTradeDocument& doc) { return R(doc.H().DPH_05PR) + R(doc.H().DPH_23PR); }

bool HasSumDiscountLines(const TOpenTradeDocument& doc) {
  if (!InvoiceArithmeticSettings().SumDiscountLines) return false;
  for (const TDocumentLine& l : doc.Lines)
    if (l.SOUCTOVASL) return true;
  return false;
}

// What the header total holds beyond the lines, the VAT and the recorded rounding. A total of 1220
// with lines of 1000, VAT of 220 and no rounding gives 0.
double InvoiceHeaderLineDifference(TOpenTradeDocument& doc) {
  double lines = 0;
  for (const TDocumentLine& l : doc.Lines) lines += R(l.KCS);
  trade::TTradeDocumentHeader& h = doc.H();
  return Hundredths(R(h.FAKTUKCS) - Hundredths(lines) - R(h.DPH_05PR) - R(h.DPH_23PR) - R(h.ROZDILFAKT));
}

// With TYPZAKLDPH 0 the whole line value is the base. Otherwise the base is the margin without the
// VAT contained in it: at a rate of 25 the coefficient is 0.2, so a margin of 125 gives 100. A
// selling price below the purchase price gives no base.
double LineVatBase(const TDocumentLine& line) {
  if (line.TYPZAKLDPH == 0) return R(line.KCS);
  if (R(line.UPRJCENA) < R(line.NAKUPCEN)) return 0;
  double margin = R(line.MARZE);
  return margin - Hundredths(margin * VatCoefficient(R(line.PROCDANE)));
}

namespace {

// Step 6 of a line: the VAT of a line in the accounting currency.
void ComputeLineVat(TDocumentLine& l, TLineWork& w) {
  double rate = R(l.PROCDANE);
  l.KCSDANE = Hundredths(LineVatBase(l) * rate / 100);
  // The unit VAT is rounded on its own and need not multiply up to the line's VAT: 100 pieces at
  // 0.33 and 22 % have a line VAT of 7.26 but a unit VAT of 0.07. A margin line has no VAT on its
  // full unit price, so its line VAT is divided by the quantity instead.
  double unitVat = l.TYPZAKLDPH > 0 ? DivideOrZero(R(l.KCSDANE), R(l.FAKTMNOZ)) : R(l.UPRJCENA) * rate / 100;
  unitVat = Hundredths(unitVat);
  w.UnitVat = unitVat;
  l.JEDCENADPH = R(l.UPRJCENA) + unitVat;
  l.HODN_S_DPH = R(l.KCS) + R(l.KCSDANE);
}

// A line of an export document: no VAT, its value is its base.
void WithoutVat(TDocumentLine& l) {
  l.PROCDANE = 0.0;
  l.KCSDANE = 0.0;
  l.HODN_S_DPH = l.KCS;
}

// The state of one ordinary recalculation. It refers to the document and does not copy it, so the
// line methods write straight into the document, while the class sums gathered here are stored by
// RecalculateTaxDocument. The arrays are indexed by ClassIndex.
struct TTaxRun {
  TOpenTradeDocument& doc;
  trade::TTradeDocumentHeader& h;
  double rate = 0;
  bool accounting = true;
  bool inDocumentCurrency = false;
  bool newComputation = false;
  bool costing = false;
  bool sumDiscount = false;
  double base[3] = {0, 0, 0};  // zero, reduced, basic
  double parallelBase[3] = {0, 0, 0};
  double nonDiscountable[3] = {0, 0, 0};
  double parallelSum = 0;
  double documentCurrencyTotal = 0;

  void RoundUnlessCosting(double& x) const {
    // Documents of the costing module keep the full decimals of their line values.
    if (!costing) common::RoundToHundredths(x);
  }

  // A line whose rate belongs to no class is left out of the bases, though Line has already added
  // its value to SUMATRZEB. In the document currency the class receives CMTRZBY and lineBase is
  // not used.
  void AddToClass(const TDocumentLine& l, double lineBase) {
    int c = ClassIndex(LineClass(l));
    if (c < 0) return;
    if (inDocumentCurrency) parallelBase[c] += R(l.CMTRZBY);
    else base[c] += lineBase;
    if (l.ZAKAZSLEVY) nonDiscountable[c] += R(l.KCS);
  }
  TZbytek LineClass(const TDocumentLine& l) const { return h.VYVOZ ? Zb_NS : LineRateClass(R(l.PROCDANE)); }

  void Line(TDocumentLine& l, TLineWork& w) {
    const TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
    double documentCorrection = R(h.PRIRAZKA);
    // When sum-discount lines exist they carry the document correction, so applying it to the
    // prices too would count it twice.
    bool applyCorrection = !sumDiscount && !l.ZAKAZSLEVY;
    // The line's percentage comes first and its fixed amount after it: 100 with 10 % and 5 gives
    // 115. A document correction of -10 then gives 103.50 when it works on the adjusted price, but
    // 105 when the percentages are added together first, since 10 and -10 cancel out and only the
    // fixed 5 remains.
    double own = R(l.JEDNCENA) * (1 + R(l.OPRIRAZKA) / 100) + R(l.KCPRIRAZKY);
    double adjusted = own;
    if (s.CorrectionOnAdjustedPrice) {
      // PriceWithVat serves here as a plain percentage surcharge; the correction has nothing to do
      // with VAT.
      if (applyCorrection) adjusted = PriceWithVat(own, documentCorrection);
      w.UnitPrice = own;
    } else {
      if (applyCorrection)
        adjusted = R(l.JEDNCENA) * (1 + (R(l.OPRIRAZKA) + documentCorrection) / 100) + R(l.KCPRIRAZKY);
      w.UnitPrice = adjusted;
    }
    // The unit price is rounded only in the accounting currency; in a foreign currency it keeps
    // its decimals, and rounding starts with the line value.
    if (accounting) common::RoundToHundredths(adjusted);
    l.UPRJCENA = adjusted;
    double quantity = R(l.FAKTMNOZ);
    double kcs = quantity * R(l.UPRJCENA);
    RoundUnlessCosting(kcs);
    if (inDocumentCurrency) {
      double cm = kcs * rate;
      RoundUnlessCosting(cm);
      l.CMTRZBY = cm;
      parallelSum += R(l.CMTRZBY);
    } else if (newComputation) {
      // The line is rounded in the document currency and then converted back, so KCS matches a
      // foreign amount in whole cents. A price of 100, quantity 3 and rate 25.5 give 11.76, which
      // is 299.88 and not 300.
      double inCurrency = Hundredths(DivideOrZero(R(l.UPRJCENA), rate) * quantity);
      documentCurrencyTotal += inCurrency;
      kcs = Hundredths(inCurrency * rate);
    }
    l.KCS = kcs;
    l.SPOTRDAN_R = Hundredths(quantity * R(l.SPOTRDAN));
    Add(h.SPOTRDAN_H, R(l.SPOTRDAN_R));
    Add(h.SUMATRZEB, R(l.KCS));
    // An export line carries no VAT in either currency.
    if (h.VYVOZ) l.PROCDANE = 0.0;
    // Needs SPOTRDAN_R, CMTRZBY and the final PROCDANE, all set above. For an export WithoutVat
    // must come after it, because this call fills HODN_S_DPH by conversion and the export line
    // needs exactly its KCS there.
    if (inDocumentCurrency) ComputeLineCurrencyAmounts(l, w, rate);
    if (h.VYVOZ) WithoutVat(l);
    else if (!inDocumentCurrency) ComputeLineVat(l, w);
    AddToClass(l, h.VYVOZ ? R(l.KCS) : LineVatBase(l));
  }

  // One sum-discount line carries the document correction of its class.
  void FillSumDiscountLine(TDocumentLine& l, TLineWork& w, int c) {
    // Lines with ZAKAZSLEVY are taken out of the discounted amount. With a base of 1000, of which
    // 200 is barred, and a correction of -5, the line gets price 800 and quantity -0.05, its value
    // is -40 and the class base falls to 960. The base must be complete before this runs.
    double discountable = base[c] - nonDiscountable[c];
    l.KCPRIRAZKY = 0.0;
    l.OPRIRAZKA = 0.0;
    l.MNOZSTVI = 0.0;
    l.JEDNCENA = discountable;
    l.UPRJCENA = discountable;
    l.NAKUPCEN = discountable;
    l.FAKTMNOZ = R(h.PRIRAZKA) / 100;
    l.KCS = Hundredths(R(l.UPRJCENA) * R(l.FAKTMNOZ));
    Add(h.SUMATRZEB, R(l.KCS));
    base[c] += R(l.KCS);
    if (h.VYVOZ) WithoutVat(l);
    else ComputeLineVat(l, w);
  }

  // Sets the document correction before the lines use it. A customer's own correction goes before
  // the discount by amount, and a customer barred from discounts ends with 0 even when a
  // correction is registered too.
  void PartnerCorrection() {
    if (!doc.PartnerRules) return;
    double correction = 0;
    bool noDiscounts = false;
    bool found = CustomerCorrectionFromRegister(h.CISLODBE.view(), correction, noDiscounts);
    bool applied = false;
    if (found && correction != 0) {
      h.PRIRAZKA = correction;
      applied = true;
      doc.DiscountFromAmountRule = false;
    }
    if (found && noDiscounts) {
      h.PRIRAZKA = 0.0;
      applied = true;
      doc.DiscountFromAmountRule = false;
    }
    if (applied || !doc.AmountDiscountRule || !InvoiceArithmeticSettings().InsSlevaPC_OK) return;
    // The amount is taken from the lines' own prices, without the document correction, so the
    // discount chosen now does not influence its own threshold at the next recalculation.
    double amount = 0;
    for (const TDocumentLine& l : doc.Lines)
      if (!l.SOUCTOVASL) amount += (R(l.JEDNCENA) * (1 + R(l.OPRIRAZKA) / 100) + R(l.KCPRIRAZKY)) * R(l.FAKTMNOZ);
    double discount = DiscountForAmount(InvoiceArithmeticSettings().DiscountTable, amount);
    if (discount > 0) {
      h.PRIRAZKA = -discount;
      doc.DiscountFromAmountRule = true;
    } else if (doc.DiscountFromAmountRule) {
      h.PRIRAZKA = 0.0;
      doc.DiscountFromAmountRule = false;
    }
  }
};

void ClearTaxSums(trade::TTradeDocumentHeader& h) {
  for (const THeaderCurrencyPair& p : kHeaderCurrencyPairs) {
    (h.*p.amount) = 0.0;
    (h.*p.parallel) = 0.0;
  }
}

// The total rounded by the payment form; the setting that applies.
uint8_t TotalRoundingSetting(uint8_t paymentForm) {
  const TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  return paymentForm == 1 || paymentForm == 4 || paymentForm == 5 ? s.ZaokrouhleniHS : s.ZaokrouhleniPP;
}
// A setting other than 1, 2 or 3 leaves the total as it is.
double RoundTotal(double total, uint8_t setting) {
  if (setting == 1) common::RoundToUnits(total);
  else if (setting == 2) common::RoundToTenths(total);
  else if (setting == 3) common::RoundToHalves(total);
  return total;
}

}  // namespace

// The order matters. The sums are cleared first because the lines add to the header; the partner's
// correction and the search for sum-discount lines precede the lines because each price depends on
// them; the discount lines come last because they need finished class bases.
void RecalculateTaxDocument(TOpenTradeDocument& doc) {
  TTaxRun run{doc, doc.H()};
  trade::TTradeDocumentHeader& h = run.h;
  ClearTaxSums(h);
  run.rate = R(h.KURZ);
  run.accounting = AccountingCurrency(run.rate);
  // A document in the accounting currency (rate 0 or 1) has one set of
  // amounts whatever its flag says: a new document gets the flag from the
  // register, and a rate of 0 would turn every parallel amount into 0.
  run.inDocumentCurrency = h.VYPOCET_CM != 0 && !run.accounting;
  run.newComputation = !run.inDocumentCurrency && !run.accounting &&
                       InvoiceArithmeticSettings().InsNovyVypocetCiziMeny && doc.NewCurrencyComputation;
  run.costing = doc.ModuleCode == kCostingModuleCode;
  run.PartnerCorrection();
  run.sumDiscount = HasSumDiscountLines(doc);

  // Several sum-discount lines may share a class; the last one receives the whole correction of
  // that class, so it is not applied more than once.
  int lastSumLine[3] = {-1, -1, -1};
  for (int i = 0; i < kMaxDocumentLines; ++i) {
    TDocumentLine& l = doc.Lines[size_t(i)];
    if (IsEmptyLineSlot(l)) continue;
    if (run.sumDiscount && l.SOUCTOVASL) {
      int c = ClassIndex(run.LineClass(l));
      if (c >= 0) lastSumLine[c] = i;
      continue;
    }
    run.Line(l, doc.Work[size_t(i)]);
  }
  for (int c = 0; c < 3; ++c)
    if (lastSumLine[c] >= 0)
      run.FillSumDiscountLine(doc.Lines[size_t(lastSumLine[c])], doc.Work[size_t(lastSumLine[c])], c);
  // Searched after the discount lines are filled, since their values count too.
  int lastNonZero = -1;
  for (int i = 0; i < kMaxDocumentLines; ++i)
    if (!Zero(R(doc.Lines[size_t(i)].KCS))) lastNonZero = i;

  h.ZAKL00PR = run.base[0];
  h.ZAKL05PR = run.base[1];
  h.ZAKL23PR = run.base[2];
  h.SUMATRZEB = Hundredths(R(h.SUMATRZEB));
  if (h.VYVOZ) {
    h.DPH_05PR = 0.0;
    h.DPH_23PR = 0.0;
    h.FAKTUKCS = h.SUMATRZEB;
    if (run.inDocumentCurrency) {
      double sum = Hundredths(run.parallelSum);
      h.HODMENY = sum;
      h.CM_ZADPH_N = sum;
      h.CMCELKCAST = sum;
    }
    if (run.newComputation) {
      // The total is converted once, while the lines were converted one by one. Two lines of 1.00
      // at rate 25.004 give 25.00 each, but the total of 2.00 gives 50.01, so the last line with a
      // value takes the extra 0.01 to keep lines and header equal.
      h.FAKTUKCS = Hundredths(run.documentCurrencyTotal * run.rate);
      double rest = R(h.FAKTUKCS) - R(h.SUMATRZEB);
      if (lastNonZero >= 0) Add(doc.Lines[size_t(lastNonZero)].KCS, rest);
      h.SUMATRZEB = h.FAKTUKCS;
    }
    // Every line of an export is in the zero class, so its base is the sum
    // of the bases; in the document currency the lines filled only the
    // parallel sums, and the new computation may move cents to a line.
    if (run.inDocumentCurrency || run.newComputation) h.ZAKL00PR = h.SUMATRZEB;
  } else if (run.inDocumentCurrency) {
    // The parallel sums hold the accounting-currency bases; the document's
    // own amounts follow from them at the rate.
    h.HODMENY = Hundredths(run.parallelSum);
    h.CM_ZADPH_N = run.parallelBase[0];
    h.CM_ZADPH_S = run.parallelBase[1];
    h.CM_ZADPH_Z = run.parallelBase[2];
    h.CM_DPH_ZS = ComputeVatForRateKind(R(h.CM_ZADPH_Z), 1);
    h.CM_DPH_SS = ComputeVatForRateKind(R(h.CM_ZADPH_S), 0);
    h.ZAKL00PR = Hundredths(DivideOrZero(R(h.CM_ZADPH_N), run.rate));
    h.ZAKL05PR = Hundredths(DivideOrZero(R(h.CM_ZADPH_S), run.rate));
    h.ZAKL23PR = Hundredths(DivideOrZero(R(h.CM_ZADPH_Z), run.rate));
    h.DPH_05PR = Hundredths(DivideOrZero(R(h.CM_DPH_SS), run.rate));
    h.DPH_23PR = Hundredths(DivideOrZero(R(h.CM_DPH_ZS), run.rate));
    h.CMCELKCAST = R(h.HODMENY) + R(h.CM_DPH_SS) + R(h.CM_DPH_ZS);
    // Added up from parts already rounded, so the header's total agrees with its own bases and
    // VAT; what this loses against the document-currency total is settled at the end.
    h.FAKTUKCS = R(h.ZAKL00PR) + R(h.ZAKL05PR) + R(h.ZAKL23PR) + R(h.DPH_05PR) + R(h.DPH_23PR);
  } else {
    // The VAT of each rate from the sum of its bases, not from the lines.
    h.DPH_23PR = ComputeVatForRateKind(R(h.ZAKL23PR), 1);
    h.DPH_05PR = ComputeVatForRateKind(R(h.ZAKL05PR), 0);
    h.FAKTUKCS = R(h.SUMATRZEB) + R(h.DPH_05PR) + R(h.DPH_23PR);
  }

  const TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  // Only a document in the accounting currency has its total rounded by payment form. A total of
  // 1219.60 rounded to 1220 leaves 0.40 in ROZDILFAKT.
  if (run.accounting && (s.ZaokrouhleniHS != 0 || s.ZaokrouhleniPP != 0)) {
    double unrounded = R(h.FAKTUKCS);
    double rounded = RoundTotal(unrounded, TotalRoundingSetting(h.FORMAUHR));
    h.FAKTUKCS = rounded;
    h.ROZDILFAKT = Hundredths(rounded - unrounded);
    // Must follow the storing of ROZDILFAKT, which is part of the comparison. A difference that
    // remains is only reported; no amount is changed.
    double difference = InvoiceHeaderLineDifference(doc);
    if (!Zero(difference))
      WarningHook(std::string("Rozdíl mezi hlavičkou a řádky faktury"_kam) + " " +
                  common::FormatNumberPicture("###.###.###,##", difference));
  }
  if (run.inDocumentCurrency) {
    h.ROZDILFAKT = InvoiceHeaderLineDifference(doc);
    // Brings the document-currency total into line with the accounting total: 3.92 at rate 25.5 is
    // 99.96, so a CMCELKCAST of 100.00 gets a rounding of -0.04 and becomes 99.96.
    double rounding = Hundredths(Hundredths(R(h.FAKTUKCS) * run.rate) - R(h.CMCELKCAST));
    h.CMROZDILFA = rounding;
    Add(h.CMCELKCAST, rounding);
  }
}

// Works from the unit prices with VAT in JEDCENADPH and derives the prices and bases without VAT
// from them. The document is put into the accounting currency by clearing its rate.
void RecalculateSimplifiedTaxDocument(TOpenTradeDocument& doc) {
  trade::TTradeDocumentHeader& h = doc.H();
  const TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  int32_t duzp = h.DENPOVIN;
  // Must precede the loop, because LineRateClass and the splits read the currently selected rates.
  SelectVatRatesForDate(duzp);
  h.FAKTUKCS = 0.0;
  h.ZAKL05PR = 0.0;
  h.ZAKL23PR = 0.0;
  h.KURZ = 0.0;
  h.KODMENY = "  0";
  h.ROZDILFAKT = 0.0;
  h.SUMATRZEB = 0.0;
  h.ZAKL00PR = 0.0;
  h.DPH_05PR = 0.0;
  h.DPH_23PR = 0.0;
  // Before the date of change line values are rounded to tenths and the total is left alone; from
  // that date on lines go to hundredths and the total to halves.
  bool before = duzp < s.PlatnostZmen_OD;
  double zeroBase = 0, gross[2] = {0, 0};
  int remembered = -1;
  double largest = 0;
  for (int i = 0; i < kMaxDocumentLines; ++i) {
    TDocumentLine& l = doc.Lines[size_t(i)];
    if (IsEmptyLineSlot(l)) continue;
    double j = R(l.JEDNCENA), o = R(l.OPRIRAZKA), k = R(l.KCPRIRAZKY), u = R(l.UPRJCENA);
    DerivePriceWithoutVat(j, o, k, u, R(l.JEDCENADPH), R(l.PROCDANE));
    l.JEDNCENA = j;
    l.OPRIRAZKA = o;
    l.KCPRIRAZKY = k;
    l.UPRJCENA = u;
    double value = R(l.FAKTMNOZ) * R(l.JEDCENADPH);
    if (before) common::RoundToTenths(value);
    else common::RoundToHundredths(value);
    l.HODN_S_DPH = value;
    Add(h.FAKTUKCS, value);
    TZbytek c = LineRateClass(R(l.PROCDANE));
    if (c == Zb_NS) {
      l.KCSDANE = 0.0;
      l.KCS = value;
      zeroBase += value;
    } else if (c == Zb_SS || c == Zb_ZS) {
      int kind = c == Zb_SS ? 0 : 1;
      gross[kind] += value;
      double base = 0, vat = 0;
      SplitGrossByCoefficient(kind, value, base, vat);
      l.KCS = base;
      l.KCSDANE = vat;
    }
    // Replaces the derived unit price by the one that follows from the rounded line value; a zero
    // quantity keeps the derived price.
    if (!Zero(R(l.FAKTMNOZ))) l.UPRJCENA = Hundredths(R(l.KCS) / R(l.FAKTMNOZ));
    Add(h.SUMATRZEB, R(l.KCS));
    // Remembers the line with the largest positive base, which later absorbs leftover cents.
    // Without such a line the first slot is used.
    if (R(l.KCS) > largest) {
      largest = R(l.KCS);
      remembered = i;
    }
  }
  if (remembered < 0) remembered = 0;
  // The header is split from the gross sum of each class and not from the lines, so the two may
  // differ by cents. It runs again once the rounding has been spread over those sums.
  auto split = [&] {
    double b = 0, v = 0;
    SplitGrossByCoefficient(0, gross[0], b, v);
    h.ZAKL05PR = b;
    h.DPH_05PR = v;
    SplitGrossByCoefficient(1, gross[1], b, v);
    h.ZAKL23PR = b;
    h.DPH_23PR = v;
    h.ZAKL00PR = zeroBase;
  };
  split();
  if (before) return;
  double unrounded = R(h.FAKTUKCS);
  double rounded = unrounded;
  common::RoundToHalves(rounded);
  h.FAKTUKCS = rounded;
  double d = Hundredths(rounded - unrounded);
  if (Zero(d)) return;
  // Without spreading, the bases and the VAT stay as they are and the rounding is recorded as a
  // separate header amount.
  if (!s.RozpoustetRozdilPoZaokrouhleni) {
    h.ROZDILFAKT = d;
    return;
  }
  // The difference is spread over the classes by their share of the total.
  double parts[3] = {zeroBase, gross[0], gross[1]};
  double total = std::fabs(parts[0]) + std::fabs(parts[1]) + std::fabs(parts[2]);
  double share[3] = {0, 0, 0};
  int largestClass = 0;
  double largestRatio = 0;
  double left = d;
  for (int c = 0; c < 3; ++c) {
    double ratio = DivideOrZero(std::fabs(parts[c]), total);
    // Shares are rounded one at a time, so they may miss the difference. Three classes of 33.30
    // make 99.90, rounded to 100.00; each share of 0.10 is 0.03, and the remaining 0.01 goes to
    // the largest class, here the first because a tie keeps the earlier one.
    share[c] = Hundredths(d * ratio);
    left -= share[c];
    if (c == 0 || ratio > largestRatio) {
      largestRatio = ratio;
      largestClass = c;
    }
  }
  share[largestClass] = Hundredths(share[largestClass] + left);
  zeroBase += share[0];
  gross[0] += share[1];
  gross[1] += share[2];
  split();
  // After the spreading the lines must again add up to the header's bases. With lines of 100.00
  // and bases of 100.04 the rest is -0.04, so the remembered line and SUMATRZEB both gain 0.04.
  double rest = Hundredths(R(h.SUMATRZEB) - R(h.ZAKL00PR) - R(h.ZAKL05PR) - R(h.ZAKL23PR));
  if (!Zero(rest)) {
    Add(doc.Lines[size_t(remembered)].KCS, -rest);
    Add(h.SUMATRZEB, -rest);
  }
}

void RecalculateDocumentVat(TOpenTradeDocument& doc) {
  // The rates are normalized first because both paths sort the lines into VAT classes by them.
  for (TDocumentLine& l : doc.Lines)
    if (!IsEmptyLineSlot(l)) NormalizeLineVatRate(l.PROCDANE);
  if (doc.H().TYPDOKLDPH == 1) RecalculateSimplifiedTaxDocument(doc);
  else RecalculateTaxDocument(doc);
}

// Runs the price calculation of a line backwards. With the correction on the adjusted price,
// 103.50 at -10 gives 115; less the fixed 5 and divided by 1.10 it gives 100.
void RecoverUnitPriceFromAdjusted(const TOpenTradeDocument& doc, TDocumentLine& line, TLineWork& work) {
  double correction = R(const_cast<TOpenTradeDocument&>(doc).H().PRIRAZKA);
  double price = R(line.UPRJCENA);
  if (InvoiceArithmeticSettings().CorrectionOnAdjustedPrice && !HasSumDiscountLines(doc) && !line.ZAKAZSLEVY)
    price = DivideOrZero(price, 1 + correction / 100);
  work.UnitPrice = price;
  // A line correction of -100 % would make the divisor below zero, so it is dropped and the price
  // can still be recovered.
  if (common::RealsEqual(R(line.OPRIRAZKA), -100)) line.OPRIRAZKA = 0.0;
  line.JEDNCENA = DivideOrZero(price - R(line.KCPRIRAZKY), 1 + R(line.OPRIRAZKA) / 100);
}

// Expects CMTRZBY and SPOTRDAN_R to be filled already. VAT is computed in the document currency
// and then divided by the rate, so a CMTRZBY of 250 at 22 % and rate 25 gives a VAT of 55 and a
// KCSDANE of 2.20.
void ComputeLineCurrencyAmounts(TDocumentLine& l, TLineWork& w, double rate) {
  if (rate == 0) rate = 1;
  double quantity = R(l.FAKTMNOZ);
  double rateOfVat = R(l.PROCDANE);
  l.CMHODNSPDA = Hundredths(R(l.SPOTRDAN_R) * rate);
  // A zero quantity gives zero unit amounts, as there is nothing to divide by.
  if (Zero(quantity)) {
    l.CMSAZBSPDA = 0.0;
    l.CMUPRJEDNC = 0.0;
  } else {
    l.CMSAZBSPDA = Hundredths(R(l.CMHODNSPDA) / quantity);
    l.CMUPRJEDNC = Hundredths(R(l.CMTRZBY) / quantity);
  }
  l.CMJEDNCENA = R(l.JEDNCENA) * rate;
  l.CMKCPRIRAZ = R(l.KCPRIRAZKY) * rate;
  l.CMNAKUPCEN = R(l.NAKUPCEN) * rate;
  l.CMDPHRADEK = Hundredths(R(l.CMTRZBY) * rateOfVat / 100);
  l.KCSDANE = Hundredths(R(l.CMDPHRADEK) / rate);
  double unitVat = 0;
  if (l.TYPZAKLDPH > 0) {
    // A margin line is taxed on the difference between the selling and purchase price; a purchase
    // price above the selling price leaves the unit VAT at 0.
    if (R(l.CMNAKUPCEN) <= R(l.CMUPRJEDNC)) unitVat = (R(l.CMUPRJEDNC) - R(l.CMNAKUPCEN)) * rateOfVat / 100;
  } else {
    unitVat = R(l.CMUPRJEDNC) * rateOfVat / 100;
  }
  unitVat = Hundredths(unitVat);
  w.UnitVatOther = unitVat;
  w.UnitVat = Hundredths(unitVat / rate);
  l.CMCENA_S_D = R(l.CMUPRJEDNC) + unitVat;
  l.JEDCENADPH = Hundredths(R(l.CMCENA_S_D) / rate);
  l.CMHODN_S_D = R(l.CMTRZBY) + R(l.CMDPHRADEK);
  l.HODN_S_DPH = Hundredths(R(l.CMHODN_S_D) / rate);
}

void GetDecimalScaleFactor(double& factor) {
  switch (InvoiceArithmeticSettings().InsVyrobKonst) {
    case 1: factor = 10; break;
    case 2: factor = 100; break;
    case 3: factor = 1000; break;
    default: factor = 1; break;
  }
}

std::string FormatHundredthsPart(double amount) {
  double a = std::fabs(amount);
  // The remainder keeps a fraction that rounds up to 100 within two digits, without a carry:
  // 12.999 gives "00". Other results are "05" for 12.05 and "-05" for -12.05.
  int cents = int(std::lround((a - std::floor(a)) * 100)) % 100;
  std::string out = std::to_string(cents);
  if (out.size() < 2) out = "0" + out;
  if (amount < 0) out = "-" + out;
  return out.substr(0, 3);
}

}  // namespace orb::invoices
