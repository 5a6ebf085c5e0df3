// The VAT table and the save checks of received invoices. The VAT amounts
// come from Python's decimal (tests/invoices/fixtures/received_vat_oracle.py).
#include "invoices/core/received_invoice_vat.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>

#include "invoices/core/invoice_arithmetic.h"
#include "invoices/received_fixture.h"
#include "partners/core/countries.h"
#include "invoices/screens/received_invoice_form.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class TReceivedVatTest : public TReceivedTest {};

TEST_F(TReceivedVatTest, VatOfABaseFollowsTheRatesOfTheSupplyDate) {
  struct Case {
    common::TDayNumber supply;
    double base, reduced, basic;
  };
  const Case cases[] = {
      {D(1, 3, 1994), 1234.56, 61.8, 284.0},    {D(30, 6, 1996), 1234.56, 61.8, 271.6},
      {D(30, 6, 1996), 1234.57, 61.8, 271.7},   {D(1, 6, 2004), 1234.56, 61.8, 234.6},
      {D(15, 3, 2006), 1234.56, 61.73, 234.57}, {D(15, 3, 2006), 1000.00, 50.00, 190.00},
      {D(15, 3, 2006), 0.05, 0.00, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supply);
    TReceivedInvoiceHeader h = Invoice("1", 0);
    h.DATUSKUT = c.supply;
    RefreshReceivedInvoiceVatSettings(h);
    h.ZDPH_SS_1 = c.base;
    h.ZDPH_ZS_1 = c.base;
    ComputeReceivedInvoiceVatFromBase(h);
    // Stored as 6-byte reals: compared in hundredths.
    EXPECT_EQ(Cents(h.HDPH_SS_1), Cents(c.reduced));
    EXPECT_EQ(Cents(h.HDPH_ZS_1), Cents(c.basic));
  }
}

TEST_F(TReceivedVatTest, DifferenceClassRulesAndTheVatFields) {
  // Base 1000 and VAT 190 of 1190: no difference; declared by the recipient
  // the VAT is not part of the amount, so 1000 is covered by the base alone.
  TReceivedInvoiceHeader h = Invoice("1", 1190.0);
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 190.0;
  EXPECT_DOUBLE_EQ(ReceivedInvoiceVatDifference(h), 0.0);
  h.FAKTKCS = 1000.0;
  EXPECT_DOUBLE_EQ(ReceivedInvoiceVatDifference(h), -190.0);
  h.PRIZNATDPH = 1;
  EXPECT_DOUBLE_EQ(ReceivedInvoiceVatDifference(h), 0.0);
  EXPECT_DOUBLE_EQ(ReceivedInvoiceTotalVat(h), 190.0);

  // Class 0 puts the whole amount into the not-taxable part.
  h.TYPFAKT = 0;
  ApplyReceivedSupplyClass(h, true);
  EXPECT_DOUBLE_EQ(double(h.ZAKL0DPH), 1000.0);
  EXPECT_DOUBLE_EQ(double(h.ZDPH_ZS_1), 0.0);
  EXPECT_DOUBLE_EQ(double(h.HDPH_ZS_1), 0.0);
  // Class 3 keeps only the VAT amounts; a firm that pays no VAT has class 0.
  h = Invoice("1", 190.0);
  h.TYPFAKT = 3;
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 190.0;
  ApplyReceivedSupplyClass(h, true);
  EXPECT_DOUBLE_EQ(double(h.ZDPH_ZS_1), 0.0);
  EXPECT_DOUBLE_EQ(double(h.HDPH_ZS_1), 190.0);
  ApplyReceivedSupplyClass(h, false);
  EXPECT_EQ(h.TYPFAKT, 0);

  // The fill key on the basic base of 1190 gives 1000.00 and its VAT.
  h = Invoice("1", 1190.0);
  ASSERT_TRUE(FillReceivedInvoiceVatField(h, rfBasicBase));
  AfterReceivedInvoiceVatField(h, rfBasicBase, true);
  EXPECT_DOUBLE_EQ(double(h.ZDPH_ZS_1), 1000.0);
  EXPECT_DOUBLE_EQ(double(h.HDPH_ZS_1), 190.0);
  EXPECT_FALSE(FillReceivedInvoiceVatField(h, rfNotTaxable));  // nothing left
  // A VAT amount entered without its base is an amount including VAT.
  h = Invoice("1", 105.0);
  h.HDPH_SS_1 = 105.0;
  AfterReceivedInvoiceVatField(h, rfReducedVat, true);
  EXPECT_DOUBLE_EQ(double(h.ZDPH_SS_1), 100.0);
  EXPECT_DOUBLE_EQ(double(h.HDPH_SS_1), 5.0);
  // The fields edit the set of the claim kind.
  h.NAROKDPH = 2;
  EXPECT_EQ(CurrentVatClaimSet(h).BasicVat, &h.CAST2DPH);
  h.NAROKDPH = 1;
  EXPECT_EQ(CurrentVatClaimSet(h).ReducedBase, &h.ZDPH_SS_0);
}

TEST_F(TReceivedVatTest, TheDialogRecordCarriesTheClassificationBothWays) {
  TReceivedInvoiceHeader h = Invoice("1", 1190.0);
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 190.0;
  h.CAST1DPH = 7.0;
  h.HDPH_SS_0 = 3.0;
  h.H_KOD_ZEME = "DE";
  h.TYPSUBJDPH = 3;
  h.UZAV_DPH = 1;
  TReceivedSuppliesData d = ReceivedSuppliesFromHeader(h);
  EXPECT_EQ(d.ReadOnly, 1);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaBasicBase]), 1000.0);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsNoClaim][gaReducedVat]), 3.0);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsCoefficient][gaReducedVat]), 7.0);
  MoveSuppliesClaimGroups(d);
  TReceivedInvoiceHeader back = h;
  ReceivedSuppliesToHeader(d, back);
  EXPECT_DOUBLE_EQ(double(back.ZDPH_ZS_0), 1000.0);
  EXPECT_DOUBLE_EQ(double(back.HDPH_SS_1), 7.0);
  EXPECT_DOUBLE_EQ(double(back.CAST1DPH), 3.0);
  EXPECT_EQ(back.H_KOD_ZEME.str(), "DE");
}

// The checks in their order, each case breaking one rule of a valid
// invoice: the message and the field the cursor goes to. The broken header
// is normalised as the form does before its checks, so an empty symbol or
// account meets them as the "0" or "000000" the editor makes of it.
TEST_F(TReceivedVatTest, SaveChecksInTheirOrder) {
  OpenTables();
  struct Case {
    const char* what;
    void (*breakIt)(TReceivedInvoiceHeader& h);
    int field;
    const char* message;
    bool question;
  };
  const Case cases[] = {
      {"number", [](TReceivedInvoiceHeader& h) { h.CISLOFA = "         0"; }, rfNumber,
       "Číslo faktury nesmí být nulové !", false},
      {"suau", [](TReceivedInvoiceHeader& h) { h.SUAUDODA = ""; }, rfSuAu, "SuAu dodavatele nesmí být nulový !", false},
      {"varsymb", [](TReceivedInvoiceHeader& h) { h.VARSYMB = ""; }, rfVarSymbol,
       "Variabilní symbol nesmí být nulový !", false},
      {"konstsym", [](TReceivedInvoiceHeader& h) { h.KONSTSYM = ""; }, rfConstSymbol,
       "Konstantní symbol nesmí být nulový !", false},
      {"issue", [](TReceivedInvoiceHeader& h) { h.DENVYSTA = 0; }, rfIssueDate,
       "Datum vystavení faktury nesmí být nulové !", false},
      {"rate date", [](TReceivedInvoiceHeader& h) { h.KODMENY = "EUR"; }, rfRateDate, "Datum kurzu nesmí být nulové !",
       false},
      {"due", [](TReceivedInvoiceHeader& h) { h.DENSPLAT = 0; }, rfDueDate, "Datum splatnosti nesmi byt nulové !",
       false},
      {"amount",
       [](TReceivedInvoiceHeader& h) {
         h.FAKTKCS = 0.0;
         h.ZDPH_ZS_1 = 0.0;
         h.HDPH_ZS_1 = 0.0;
       },
       rfAmount, "Částka na faktuře nesmí být nulová !", true},
      {"dic", [](TReceivedInvoiceHeader& h) { h.DIC_DODA = ""; }, rfDic, "Dodavatel je tuzemský plátce DPH.", false},
      {"declared",
       [](TReceivedInvoiceHeader& h) {
         h.PRIZNATDPH = 1;
         h.ZDPH_ZS_1 = 0.0;
         h.HDPH_ZS_1 = 0.0;
         h.ZAKL0DPH = 1190.0;
       },
       rfReducedBase, "Faktura s povinností přiznat daň na vstupu.", false},
      {"reduced zero",
       [](TReceivedInvoiceHeader& h) {
         h.ZDPH_SS_1 = 100.0;
         h.ZDPH_ZS_1 = 900.0;
       },
       rfReducedVat, "Částka daně je nulová !", false},
      {"basic 1.01",
       [](TReceivedInvoiceHeader& h) {
         h.HDPH_ZS_1 = 191.01;
         h.FAKTKCS = 1191.01;
       },
       rfBasicVat, "Rozdíl mezi vypočítanou částkou DPH a uvedenou částkou je větší než [1.00] !", true},
      {"sum", [](TReceivedInvoiceHeader& h) { h.FAKTKCS = 1191.01; }, rfNotTaxable,
       "Součet údajů DPH je jiný než fakturovaná částka !", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TReceivedInvoiceHeader h = Invoice("7", 1190.0);
    h.ZDPH_ZS_1 = 1000.0;
    h.HDPH_ZS_1 = 190.0;
    int field = -1;
    ASSERT_TRUE(CheckReceivedInvoiceBeforeSave(h, true, ReceivedInvoiceFiles().Header, field));
    c.breakIt(h);
    NormalizeReceivedInvoiceHeader(h);
    warnings.clear();
    warningQuestions.clear();
    warningAnswers = {false};
    EXPECT_FALSE(CheckReceivedInvoiceBeforeSave(h, true, ReceivedInvoiceFiles().Header, field));
    EXPECT_EQ(field, c.field);
    const std::vector<std::string>& shown = c.question ? warningQuestions : warnings;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], HasSubstr(c.message));
    if (!c.question) {
      EXPECT_THAT(shown[0], HasSubstr("Fakturu nelze uložit"));
    }
  }
}

// The missing-DIČ error of a supplier from another country names the
// country from the country list, which the invoice module does not keep
// open itself.
TEST_F(TReceivedVatTest, TheMissingDicErrorNamesTheSuppliersCountry) {
  OpenTables();
  partners::OpenCountryFile();  // an empty list: the EU fill is declined
  ASSERT_TRUE(partners::ImportCountryLine(std::string("276|DE|Německo"_kam), "", "ZZ"));
  partners::CloseCountryFile();
  TReceivedInvoiceHeader h = Invoice("7", 1190.0);
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 190.0;
  h.DIC_DODA = "";
  h.TYPSUBJDPH = 3;
  h.H_KOD_ZEME = "DE";
  warnings.clear();
  int field = -1;
  EXPECT_FALSE(CheckReceivedInvoiceBeforeSave(h, true, ReceivedInvoiceFiles().Header, field));
  EXPECT_EQ(field, rfDic);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("osoba registrovaná k dani v EU."));
  EXPECT_THAT(warnings[0], HasSubstr("Země : Německo"));
  EXPECT_FALSE(partners::IsCountryFileOpen());
}

TEST_F(TReceivedVatTest, VatToleranceAndTheCoefficientSplit) {
  OpenTables();
  struct Case {
    double base, vat;
    bool asks;
  };
  // 1.00 off passes, 1.01 asks; 99995.70 + 19004.30 is what the split by the
  // coefficient 0.1597 makes of 119000.00, so its 5.12 pass.
  for (const Case c : {Case{1000.0, 191.0, false}, Case{1000.0, 191.01, true}, Case{1000.0, 188.99, true},
                       Case{99995.70, 19004.30, false}, Case{99995.70, 19004.31, true}}) {
    SCOPED_TRACE(c.vat);
    TReceivedInvoiceHeader h = Invoice("7", c.base + c.vat);
    h.ZDPH_ZS_1 = c.base;
    h.HDPH_ZS_1 = c.vat;
    warningQuestions.clear();
    warningAnswers = {false};
    int field = -1;
    EXPECT_EQ(CheckReceivedInvoiceBeforeSave(h, false, ReceivedInvoiceFiles().Header, field), !c.asks);
    EXPECT_EQ(warningQuestions.size(), c.asks ? 1u : 0u);
  }
  double base = 0, vat = 0;
  SplitGrossByCoefficientVatRounded(1, 119000.0, base, vat);
  EXPECT_DOUBLE_EQ(base, 99995.70);
  EXPECT_DOUBLE_EQ(vat, 19004.30);
}

TEST_F(TReceivedVatTest, SuspectedDuplicateOnlyForNewInvoices) {
  OpenTables();
  TReceivedInvoiceHeader stored = Invoice("7", 1190.40);
  stored.ZDPH_ZS_1 = 1000.34;
  stored.HDPH_ZS_1 = 190.06;
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, Bytes(stored)));
  TReceivedInvoiceHeader h = stored;
  h.CISLOFA = "8";
  h.FAKTKCS = 1190.90;  // the same whole part
  h.ZDPH_ZS_1 = 1000.76;
  h.HDPH_ZS_1 = 190.14;
  NormalizeReceivedInvoiceHeader(h);
  EXPECT_TRUE(IsSuspectedDuplicate(h, ReceivedInvoiceFiles().Header));
  int field = -1;
  warningAnswers = {false};
  EXPECT_FALSE(CheckReceivedInvoiceBeforeSave(h, true, ReceivedInvoiceFiles().Header, field));
  EXPECT_EQ(field, rfAmount);
  ASSERT_EQ(warningQuestions.size(), 1u);
  EXPECT_THAT(warningQuestions[0], HasSubstr("Podezřelá faktura"));
  // A repair is never its own duplicate.
  warningQuestions.clear();
  EXPECT_TRUE(CheckReceivedInvoiceBeforeSave(stored, false, ReceivedInvoiceFiles().Header, field));
  EXPECT_TRUE(warningQuestions.empty());
  // Another bank account is another supplier.
  h.UCTBANKY = "7654321";
  NormalizeReceivedInvoiceHeader(h);
  EXPECT_FALSE(IsSuspectedDuplicate(h, ReceivedInvoiceFiles().Header));
}

}  // namespace
}  // namespace orb::invoices::test
