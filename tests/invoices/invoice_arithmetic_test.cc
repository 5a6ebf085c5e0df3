// The VAT arithmetic of the trade documents. Every expected amount comes
// from Python's decimal module (tests/invoices/fixtures/arithmetic_oracle.py).
#include "invoices/core/invoice_arithmetic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "base/kamenicky.h"
#include "invoices/core/customer_correction.h"
#include "invoices/core/document_currency.h"
#include "invoices_fixture.h"
#include "partners/core/customers.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"

namespace orb::invoices::test {
namespace {

// Builds small documents in memory, recalculates them as a whole and compares the header, the
// lines and the work values with fixed amounts. The result depends on header flags, the arithmetic
// settings and the VAT rates; the settings are shared, so they are reset around a test. Warnings
// are collected for checking. The tests at the end use the plain fixture and follow the customer
// correction and the settings back to the records they are loaded from.
class TArithmeticTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    ResetInvoiceArithmeticSettings();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    SetVat(common::rmHalfUp, 0);
  }
  void TearDown() override {
    WarningHook.Reset();
    ResetInvoiceArithmeticSettings();
    TInvoicesTest::TearDown();
  }
  static void SetVat(uint8_t direction, uint8_t unit) { UseRates(5, 19, direction, unit); }
  // Fills the next free line and numbers it from 1. The returned reference points into the
  // document, so a caller can add a further field to the same line, such as a correction or a
  // price with VAT.
  TDocumentLine& AddLine(double quantity, double price, double rate) {
    TDocumentLine& l = doc.Lines[size_t(used++)];
    l.CISRADKU = "         1 " + std::to_string(used);
    l.FAKTMNOZ = quantity;
    l.JEDNCENA = price;
    l.PROCDANE = rate;
    return l;
  }
  TTradeDocumentHeader& H() { return doc.H(); }
  TOpenTradeDocument doc;
  int used = 0;
  std::vector<std::string> warnings;
};

double V(const TReal48& r) { return r.ToDouble(); }

TEST_F(TArithmeticTest, VatComesFromTheSumOfTheBasesRoundedByTheSetting) {
  // With direction up and unit 1, the tax is raised to the next tenth: 100.03 x 0.19 = 19.0057
  // becomes 19.10, while an exact 19.00 stays.
  struct Case {
    uint8_t direction, unit;
    std::vector<double> prices;
    double vat, total;
  } cases[] = {
      {common::rmUp, 1, {100.00}, 19.00, 119.00},
      {common::rmUp, 1, {100.03}, 19.10, 119.13},
      // 0.06 + 0.06 line by line would be 0.12.
      {common::rmHalfUp, 0, {0.33, 0.33}, 0.13, 0.79},
  };
  for (const Case& c : cases) {
    doc = TOpenTradeDocument{};
    // Goes together with the new document: otherwise the next line would land behind empty ones.
    used = 0;
    SetVat(c.direction, c.unit);
    for (double p : c.prices) AddLine(1, p, 19);
    RecalculateDocumentVat(doc);
    EXPECT_NEAR(V(H().DPH_23PR), c.vat, 1e-6) << c.prices[0];
    EXPECT_NEAR(V(H().FAKTUKCS), c.total, 1e-9) << c.prices[0];
    EXPECT_DOUBLE_EQ(V(H().DPH_05PR), 0);
  }
}

TEST_F(TArithmeticTest, DocumentCorrectionOnTheBasicOrTheAdjustedPrice) {
  // On the basic price the corrections are added: 123.45 x 1.05 = 129.6225, so 129.62. On the
  // adjusted price they follow one another: 123.45 x 1.10 = 135.795, then x 0.95 = 129.005, so
  // 129.01. Three pieces are computed from the rounded price: 388.86 and 387.03.
  struct Case {
    bool adjusted;
    double price, kcs, vat, total, workPrice;
  } cases[] = {
      {false, 129.62, 388.86, 73.88, 462.74, 129.6225},
      {true, 129.01, 387.03, 73.54, 460.57, 135.795},
  };
  for (const Case& c : cases) {
    doc = TOpenTradeDocument{};
    used = 0;
    InvoiceArithmeticSettings().CorrectionOnAdjustedPrice = c.adjusted;
    H().PRIRAZKA = -5.0;
    AddLine(3, 123.45, 19).OPRIRAZKA = 10.0;
    RecalculateDocumentVat(doc);
    const TDocumentLine& l = doc.Lines[0];
    EXPECT_NEAR(V(l.UPRJCENA), c.price, 1e-9);
    EXPECT_NEAR(V(l.KCS), c.kcs, 1e-9);
    EXPECT_NEAR(V(l.KCSDANE), c.vat, 1e-9);
    EXPECT_NEAR(V(H().FAKTUKCS), c.total, 1e-9);
    // The work price stays unrounded. In the second mode it is the price before the document's own
    // correction.
    EXPECT_NEAR(doc.Work[0].UnitPrice, c.workPrice, 1e-6);
  }
}

TEST_F(TArithmeticTest, AmountDiscountFromTheTableAndItsRelease) {
  InvoiceArithmeticSettings().InsSlevaPC_OK = true;
  InvoiceArithmeticSettings().DiscountTable[0] = {1000, 2};
  InvoiceArithmeticSettings().DiscountTable[1] = {5000, 5};
  doc.PartnerRules = doc.AmountDiscountRule = true;
  AddLine(2, 1500, 19);
  AddLine(1, 2500.50, 19);
  // 2 x 1500 + 2500.50 = 5500.50 passes the 5000 row, so 5 % goes to the header as -5. The lines
  // become 2850.00 and 2375.48, and 19 % of their sum 5225.48 is 992.84.
  RecalculateDocumentVat(doc);
  EXPECT_DOUBLE_EQ(V(H().PRIRAZKA), -5);
  EXPECT_NEAR(V(doc.Lines[0].KCS), 2850.00, 1e-9);
  EXPECT_NEAR(V(doc.Lines[1].KCS), 2375.48, 1e-9);
  EXPECT_NEAR(V(H().DPH_23PR), 992.84, 1e-9);
  // Below the first threshold the discount set by the rule goes.
  doc.Lines[1] = TDocumentLine{};
  // 0.5 x 1500 = 750 lies under the first threshold of 1000.
  doc.Lines[0].FAKTMNOZ = 0.5;
  RecalculateDocumentVat(doc);
  EXPECT_DOUBLE_EQ(V(H().PRIRAZKA), 0);
  EXPECT_NEAR(V(doc.Lines[0].KCS), 750.00, 1e-9);
  // A customer who forbids discounts wins over the table.
  doc.Lines[0].FAKTMNOZ = 4.0;
  partners::OpenCustomerFile();
  partners::TCustomerRecord customer{};
  customer.CislOdbe = "7";
  customer.NazOdbe1 = "Odberatel";
  customer.ZakazSlevy = 1;
  // Normalised before it is added, since the file's keys are made from the record as it stands.
  partners::NormalizeCustomerRecord(customer);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&customer)));
  H().CISLODBE = "7";
  RecalculateDocumentVat(doc);
  // Closed after the recalculation, which needs the register open to find the customer.
  partners::CloseCustomerFile();
  EXPECT_DOUBLE_EQ(V(H().PRIRAZKA), 0);
  EXPECT_EQ(DiscountForAmount(InvoiceArithmeticSettings().DiscountTable, 999.99), 0);
}

// Rows are taken in order up to the first one that is not reached or has no positive threshold;
// the last row passed gives the percentage. So 5000 in the unordered table stops at 8000 and gets
// 2, while 9000 passes every row and gets 3, not 8. An empty first row ends the search at once.
TEST(AmountDiscountTable, TheRowReachedByTheAmount) {
  std::array<TDiscountRow, kDiscountTableRows> table{};
  table[0] = {1000, 2};
  table[1] = {5000, 5};
  std::array<TDiscountRow, kDiscountTableRows> full{};
  for (int i = 0; i < kDiscountTableRows; ++i) full[size_t(i)] = {1000.0 * (i + 1), double(i + 1)};
  std::array<TDiscountRow, kDiscountTableRows> unordered{};
  unordered[0] = {1000, 2};
  unordered[1] = {8000, 8};
  unordered[2] = {3000, 3};
  std::array<TDiscountRow, kDiscountTableRows> noFirst{};
  noFirst[1] = {100, 7};
  std::array<TDiscountRow, kDiscountTableRows> negativeEnds{};
  negativeEnds[0] = {1000, 2};
  negativeEnds[1] = {-1, 9};
  negativeEnds[2] = {2000, 4};
  struct Case {
    const std::array<TDiscountRow, kDiscountTableRows>* table;
    double amount, percent;
  } cases[] = {
      {&table, 999, 0},      {&table, 1000, 2},     {&table, 4999.99, 2}, {&table, 5000, 5},
      {&table, 1e9, 5},      {&full, 10000, 10},    {&full, 250000, 10},  {&full, 9999.99, 9},
      {&unordered, 5000, 2}, {&unordered, 9000, 3}, {&noFirst, 500, 0},   {&negativeEnds, 3000, 2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DiscountForAmount(*c.table, c.amount), c.percent) << c.amount;
}

TEST_F(TArithmeticTest, DocumentOfTwelveHundredGetsTwoPercent) {
  InvoiceArithmeticSettings().InsSlevaPC_OK = true;
  InvoiceArithmeticSettings().DiscountTable[0] = {1000, 2};
  InvoiceArithmeticSettings().DiscountTable[1] = {5000, 5};
  doc.PartnerRules = doc.AmountDiscountRule = true;
  AddLine(1, 1200, 19);
  RecalculateDocumentVat(doc);
  // The table holds the discount as a positive number; the header takes it as a negative
  // correction.
  EXPECT_DOUBLE_EQ(V(H().PRIRAZKA), -2);
}

TEST_F(TArithmeticTest, CashTotalRoundedByThePaymentForm) {
  InvoiceArithmeticSettings().ZaokrouhleniHS = 1;
  // 100.34 + 19.06 = 119.40. Forms 4 and 1 round it to 119.00 and record -0.40 in the header; form
  // 0 leaves the total alone.
  struct Case {
    uint8_t form;
    double total, rounding;
  } cases[] = {{4, 119.00, -0.40}, {1, 119.00, -0.40}, {0, 119.40, 0}};
  for (const Case& c : cases) {
    doc = TOpenTradeDocument{};
    used = 0;
    H().FORMAUHR = c.form;
    AddLine(1, 100.34, 19);
    RecalculateDocumentVat(doc);
    EXPECT_NEAR(V(H().DPH_23PR), 19.06, 1e-9);
    EXPECT_NEAR(V(H().FAKTUKCS), c.total, 1e-9) << int(c.form);
    EXPECT_NEAR(V(H().ROZDILFAKT), c.rounding, 1e-9) << int(c.form);
    // The recorded rounding is allowed for, so a rounded total does not count as a difference.
    EXPECT_NEAR(InvoiceHeaderLineDifference(doc), 0, 1e-9);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TArithmeticTest, HeaderLinesDifferenceWarns) {
  // A second sum-discount line of the same rate keeps its old amount; only
  // the last one of the class carries the discount.
  InvoiceArithmeticSettings().SumDiscountLines = true;
  InvoiceArithmeticSettings().ZaokrouhleniPP = 2;
  H().PRIRAZKA = -10.0;
  AddLine(1, 200, 19);
  // This line's -7.00 survives the recalculation, while the last sum-discount line receives the
  // whole 10 % of 200. The lines then give 200 - 7 - 20 = 173 against 180 in the header, which is
  // the difference of 7.00 reported below.
  TDocumentLine& stale = AddLine(1, 0, 19);
  stale.SOUCTOVASL = 1;
  stale.KCS = -7.0;
  AddLine(1, 0, 19).SOUCTOVASL = 1;
  RecalculateDocumentVat(doc);
  EXPECT_NEAR(V(doc.Lines[2].KCS), -20.00, 1e-9);
  EXPECT_NEAR(V(H().SUMATRZEB), 180.00, 1e-9);
  EXPECT_NEAR(InvoiceHeaderLineDifference(doc), 7.00, 1e-9);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(std::string("Rozdíl mezi hlavičkou a řádky faktury"_kam), 0), 0u);
  // The amount in the warning is written with a decimal comma.
  EXPECT_NE(warnings[0].find("7,00"), std::string::npos) << warnings[0];
}

TEST_F(TArithmeticTest, ExportDocumentCarriesNoVat) {
  H().VYVOZ = 1;
  AddLine(2, 50, 19);
  AddLine(1, 10, 5);
  RecalculateDocumentVat(doc);
  EXPECT_EQ(V(H().DPH_05PR) + V(H().DPH_23PR), 0);
  // The sum 2 x 50 + 10 goes to the zero-rate base whatever rates the lines were entered with, and
  // the line's own rate is cleared as well.
  EXPECT_NEAR(V(H().ZAKL00PR), 110, 1e-9);
  EXPECT_NEAR(V(H().FAKTUKCS), 110, 1e-9);
  EXPECT_EQ(V(doc.Lines[0].PROCDANE), 0);
  EXPECT_EQ(V(doc.Lines[0].KCSDANE), 0);
  EXPECT_NEAR(V(doc.Lines[0].HODN_S_DPH), 100, 1e-9);
}

TEST_F(TArithmeticTest, SimplifiedDocumentFromPricesWithVat) {
  H().TYPDOKLDPH = 1;
  // The net price is left at 0: this kind of document starts from the price with VAT and takes the
  // tax out of it, 100 x 19 / 119 = 15.97, leaving 84.03.
  AddLine(1, 0, 19).JEDCENADPH = 100.0;
  RecalculateDocumentVat(doc);
  EXPECT_NEAR(V(H().DPH_23PR), 15.97, 1e-9);
  EXPECT_NEAR(V(H().ZAKL23PR), 84.03, 1e-9);
  EXPECT_NEAR(V(doc.Lines[0].KCS), 84.03, 1e-9);
  EXPECT_EQ(H().KODMENY.view(), "  0");
}

TEST_F(TArithmeticTest, SimplifiedDocumentSpreadsTheHalvesRounding) {
  H().TYPDOKLDPH = 1;
  AddLine(3, 0, 5).JEDCENADPH = 10.33;
  AddLine(2, 0, 19).JEDCENADPH = 20.11;
  AddLine(1, 0, 0).JEDCENADPH = 7.07;
  RecalculateDocumentVat(doc);
  // The gross amounts 30.99, 40.22 and 7.07 make 78.28, rounded to 78.50. The 0.22 is spread as
  // 0.09, 0.11 and 0.02 over the three rates, so the bases and taxes below add up to the total and
  // no rounding remains.
  EXPECT_NEAR(V(H().FAKTUKCS), 78.50, 1e-9);
  EXPECT_NEAR(V(H().ZAKL00PR), 7.09, 1e-9);
  EXPECT_NEAR(V(H().ZAKL05PR), 29.60, 1e-9);
  EXPECT_NEAR(V(H().DPH_05PR), 1.48, 1e-9);
  EXPECT_NEAR(V(H().ZAKL23PR), 33.89, 1e-9);
  EXPECT_NEAR(V(H().DPH_23PR), 6.44, 1e-9);
  EXPECT_EQ(V(H().ROZDILFAKT), 0);
  // The line of the largest base takes what the bases leave.
  EXPECT_NEAR(V(doc.Lines[1].KCS), 34.00, 1e-9);
  EXPECT_NEAR(V(H().SUMATRZEB), 70.58, 1e-9);
  // Without spreading the difference is the document's rounding.
  InvoiceArithmeticSettings().RozpoustetRozdilPoZaokrouhleni = false;
  RecalculateDocumentVat(doc);
  EXPECT_NEAR(V(H().ROZDILFAKT), 0.22, 1e-9);
  EXPECT_NEAR(V(H().ZAKL23PR), 33.80, 1e-9);
}

TEST_F(TArithmeticTest, AmountsEnteredInTheDocumentCurrency) {
  H().KURZ = 25.0;
  H().VYPOCET_CM = 1;
  AddLine(3, 12.34, 19);
  RecalculateDocumentVat(doc);
  const TDocumentLine& l = doc.Lines[0];
  // At rate 25, 3 x 12.34 = 37.02 has the parallel amount 925.50, and the VAT is rounded
  // separately on each side: 7.03 and 175.85. The parallel total in the header is 44.05 x 25 =
  // 1101.25, whereas the line adds 925.50 + 175.85 = 1101.35, so the two need not agree.
  struct Field {
    const char* name;
    double got, want;
  } fields[] = {
      {"KCS", V(l.KCS), 37.02},
      {"CMTRZBY", V(l.CMTRZBY), 925.50},
      {"CMDPHRADEK", V(l.CMDPHRADEK), 175.85},
      {"KCSDANE", V(l.KCSDANE), 7.03},
      {"CMUPRJEDNC", V(l.CMUPRJEDNC), 308.50},
      {"CMCENA_S_D", V(l.CMCENA_S_D), 367.12},
      {"JEDCENADPH", V(l.JEDCENADPH), 14.68},
      {"CMHODN_S_D", V(l.CMHODN_S_D), 1101.35},
      {"HODN_S_DPH", V(l.HODN_S_DPH), 44.05},
      {"CMJEDNCENA", V(l.CMJEDNCENA), 308.50},
      {"unit VAT", doc.Work[0].UnitVat, 2.34},
      {"unit VAT other", doc.Work[0].UnitVatOther, 58.62},
      {"CM_DPH_23PR", V(H().CM_DPH_ZS), 175.85},
      {"ZAKL23PR", V(H().ZAKL23PR), 37.02},
      {"DPH_23PR", V(H().DPH_23PR), 7.03},
      {"FAKTUKCS", V(H().FAKTUKCS), 44.05},
      {"CM_FAKTUKCS", V(H().CMCELKCAST), 1101.25},
  };
  for (const Field& f : fields) EXPECT_NEAR(f.got, f.want, 1e-6) << f.name;
}

TEST_F(TArithmeticTest, TheDocumentCurrencyFlagWithoutARate) {
  // A new document carries the flag from the register; in the accounting
  // currency it computes like any other.
  H().VYPOCET_CM = 1;
  AddLine(2, 50, 19);
  RecalculateDocumentVat(doc);
  EXPECT_NEAR(V(H().DPH_23PR), 19.00, 1e-9);
  EXPECT_NEAR(V(H().FAKTUKCS), 119.00, 1e-9);
  EXPECT_TRUE(doc.Lines[0].CMTRZBY.IsZero());
}

TEST_F(TArithmeticTest, ExportInTheDocumentCurrencyHasNoParallelVat) {
  H().KURZ = 25.0;
  H().VYPOCET_CM = 1;
  H().VYVOZ = 1;
  AddLine(3, 12.34, 19);
  RecalculateDocumentVat(doc);
  EXPECT_TRUE(doc.Lines[0].CMDPHRADEK.IsZero());
  // With no VAT the parallel amount is the same in the line, the total and the zero-rate base: 3 x
  // 12.34 x 25 = 925.50.
  EXPECT_NEAR(V(doc.Lines[0].CMHODN_S_D), 925.50, 1e-9);
  EXPECT_NEAR(V(H().CMCELKCAST), 925.50, 1e-9);
  EXPECT_NEAR(V(H().CM_ZADPH_N), 925.50, 1e-9);
  EXPECT_NEAR(V(H().FAKTUKCS), 37.02, 1e-9);
  // The zero-rate base is the document's base, not left at 0.
  EXPECT_NEAR(V(H().ZAKL00PR), 37.02, 1e-9);
}

TEST_F(TArithmeticTest, ExportByTheNewCurrencyComputationMovesTheCentToTheLastLine) {
  InvoiceArithmeticSettings().InsNovyVypocetCiziMeny = true;
  doc.NewCurrencyComputation = true;
  H().KURZ = 25.3;
  H().VYVOZ = 1;
  AddLine(3, 100.10, 19);
  AddLine(7, 1.01, 5);
  RecalculateDocumentVat(doc);
  // 300.30 / 25.3 rounds to 11.87, which is 300.31 back at the rate; 7.07 becomes 0.28 and then
  // 7.08. The total is taken from the sum, 12.15 x 25.3 = 307.40, one cent more than the two
  // lines, and the last line takes it: 7.09.
  EXPECT_NEAR(V(doc.Lines[0].KCS), 300.31, 1e-9);
  EXPECT_NEAR(V(doc.Lines[1].KCS), 7.09, 1e-9);
  EXPECT_NEAR(V(H().FAKTUKCS), 307.40, 1e-9);
  EXPECT_NEAR(V(H().SUMATRZEB), 307.40, 1e-9);
  // The zero-rate base follows the moved cent, so base and total agree.
  EXPECT_NEAR(V(H().ZAKL00PR), 307.40, 1e-9);
  EXPECT_EQ(V(H().DPH_05PR) + V(H().DPH_23PR), 0);
}

TEST_F(TArithmeticTest, SmallHelpers) {
  double b = 0, v = 0;
  SplitGrossByCoefficient(1, 100, b, v);
  EXPECT_NEAR(v, 15.97, 1e-9);
  EXPECT_NEAR(b, 84.03, 1e-9);
  // A rate kind that does not exist counts as no VAT, so nothing is split off.
  SplitGrossByCoefficient(7, 100, b, v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(ComputeVatForRateKind(100, 2), 0);
  // A rate of -100 would make the divisor 100 + rate zero; the result is 0 instead.
  EXPECT_EQ(VatCoefficient(-100), 0);
  double f = 0;
  // The values 0, 1 and 3 give ten to that power; 4 is out of range and falls back to 1.
  for (auto [k, want] : std::vector<std::pair<int, double>>{{0, 1}, {1, 10}, {3, 1000}, {4, 1}}) {
    InvoiceArithmeticSettings().InsVyrobKonst = k;
    GetDecimalScaleFactor(f);
    EXPECT_EQ(f, want) << k;
  }
  // Two digits are kept, with the leading zero, and a negative amount passes its sign to the
  // hundredths.
  EXPECT_EQ(FormatHundredthsPart(12.05), "05");
  EXPECT_EQ(FormatHundredthsPart(-3.29), "-29");
}

TEST_F(TArithmeticTest, ZeroQuantityAndRateGiveZeroInsteadOfADivision) {
  TDocumentLine l{};
  l.CMTRZBY = 100.0;
  l.PROCDANE = 19.0;
  TLineWork w;
  // The quantity in the line and the rate passed in are both zero, so unit amounts that need a
  // division stay 0. The value with VAT needs none and is still computed: 100 x 1.19 = 119.
  ComputeLineCurrencyAmounts(l, w, 0);
  EXPECT_EQ(V(l.CMUPRJEDNC), 0);
  EXPECT_EQ(V(l.CMSAZBSPDA), 0);
  EXPECT_NEAR(V(l.HODN_S_DPH), 119, 1e-9);
  l = TDocumentLine{};
  l.UPRJCENA = 50.0;
  // A correction of -100 % leaves a price factor of 1 - 1 = 0, from which no original price can be
  // recovered; the price becomes 0 and the line's correction is cleared.
  l.OPRIRAZKA = -100.0;
  doc.H().PRIRAZKA = -100.0;
  RecoverUnitPriceFromAdjusted(doc, l, w);
  EXPECT_EQ(w.UnitPrice, 0);
  EXPECT_EQ(V(l.OPRIRAZKA), 0);
}

}  // namespace
}  // namespace orb::invoices::test

namespace orb::invoices::test {
namespace {

// The lookup answers through its two reference arguments and reports by its result whether the
// customer was found. A closed register and a number missing from it both give false, so a caller
// need not open the file first.
TEST_F(TInvoicesTest, CustomerCorrectionComesFromTheCustomerRegister) {
  double correction = 0;
  bool noDiscounts = false;
  EXPECT_FALSE(CustomerCorrectionFromRegister("7", correction, noDiscounts));  // register closed
  partners::OpenCustomerFile();
  partners::TCustomerRecord r{};
  r.CislOdbe = "7";
  r.NazOdbe1 = "Odberatel";
  r.Prirazka = -3.0;
  r.ZakazSlevy = 1;
  partners::NormalizeCustomerRecord(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&r)));
  EXPECT_TRUE(CustomerCorrectionFromRegister("7", correction, noDiscounts));
  EXPECT_DOUBLE_EQ(correction, -3);
  EXPECT_TRUE(noDiscounts);
  EXPECT_FALSE(CustomerCorrectionFromRegister("8", correction, noDiscounts));
  partners::CloseCustomerFile();
}

TEST_F(TInvoicesTest, ArithmeticSettingsComeFromTheInstallationAndTheRegister) {
  // The settings are a copy gathered from two records, the installation's and the global one; the
  // values written here count only once the load has run.
  shell::InstallationRecord().ZaokrouhleniHS = 3;
  shell::InstallationRecord().InsNovyVypocetCiziMeny = 1;
  shell::GlobalSettings().PlatnostZmen_OD = D(1, 11, 2003);
  LoadInvoiceArithmeticSettings();
  EXPECT_EQ(InvoiceArithmeticSettings().ZaokrouhleniHS, 3);
  EXPECT_TRUE(InvoiceArithmeticSettings().InsNovyVypocetCiziMeny);
  EXPECT_EQ(InvoiceArithmeticSettings().PlatnostZmen_OD, D(1, 11, 2003));
  // Not set by this test: spreading is expected to be on after a load.
  EXPECT_TRUE(InvoiceArithmeticSettings().RozpoustetRozdilPoZaokrouhleni);
  ResetInvoiceArithmeticSettings();
}

TEST_F(TInvoicesTest, PriceParametersComeFromTheInstallationRecord) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.AmountDiscountTable[0] = {TReal48(1000.0), TReal48(2.0)};
  // The last row is filled as well, which shows that the whole table is copied; the negative
  // percentage passes through unchanged.
  r.AmountDiscountTable[9] = {TReal48(90000.0), TReal48(-1.5)};
  r.SummaryDiscountByBases = 1;
  r.PriceCorrectionBasis = 0;
  // The table starts at byte 2022: row 1's amount (1000 = 1.953125 x 2^9:
  // exponent 138, fraction bits 1111010), then its discount.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&r);
  // The exponent byte comes first, 129 + 9 = 138 = 0x8A, and the top fraction bits last, 0x7A. The
  // byte positions matter because the record is stored in this layout.
  EXPECT_EQ(std::vector<uint8_t>(bytes + 2022, bytes + 2028), (std::vector<uint8_t>{0x8A, 0, 0, 0, 0, 0x7A}));
  // The amount takes six bytes, so the discount follows at 2022 + 6 = 2028, with the exponent 129
  // + 1 = 130 = 0x82.
  EXPECT_EQ(bytes[2028], 0x82);  // 2 = 1.0 x 2^1
  LoadInvoiceArithmeticSettings();
  const TInvoiceArithmeticSettings& s = InvoiceArithmeticSettings();
  EXPECT_DOUBLE_EQ(s.DiscountTable[0].threshold, 1000);
  EXPECT_DOUBLE_EQ(s.DiscountTable[0].percent, 2);
  EXPECT_DOUBLE_EQ(s.DiscountTable[9].percent, -1.5);
  EXPECT_TRUE(s.SumDiscountLines);
  EXPECT_FALSE(s.CorrectionOnAdjustedPrice);
  r.PriceCorrectionBasis = 1;
  // A changed record does not reach the settings by itself; it has to be loaded again.
  LoadInvoiceArithmeticSettings();
  EXPECT_TRUE(InvoiceArithmeticSettings().CorrectionOnAdjustedPrice);
  // The plain fixture is used here, so the test itself puts the shared settings back.
  ResetInvoiceArithmeticSettings();
}

}  // namespace
}  // namespace orb::invoices::test
