// Conversion of the open document between its currency and the accounting
// currency, and the price helpers.
#include "invoices/core/document_currency.h"

#include <gtest/gtest.h>

#include <cstring>

#include "records/trade/document_files.h"
#include "invoices_fixture.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/periods.h"

namespace orb::invoices::test {
namespace {

// Puts a small foreign-currency document through the conversion and back, then checks the price,
// margin, header and label helpers next to it. Fill comes before a conversion, because it sets the
// rate and lets the recalculation produce the amounts that are compared later. The arithmetic
// settings are shared by the program, so they are reset on both sides of a test and a mode chosen
// in one does not reach the next.
class TDocumentCurrencyTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    ResetInvoiceArithmeticSettings();
    UseRates(5, 19);
  }
  void TearDown() override {
    ResetInvoiceArithmeticSettings();
    TInvoicesTest::TearDown();
  }
  void Fill() {
    doc.H().KURZ = 25.0;
    const double prices[] = {12.34, 0.07, 999.99};
    for (int i = 0; i < 3; ++i) {
      TDocumentLine& l = doc.Lines[size_t(i)];
      l.CISRADKU = "         1 " + std::to_string(i + 1);
      l.FAKTMNOZ = 3.0;
      l.JEDNCENA = prices[i];
      l.PROCDANE = 19.0;
    }
    RecalculateDocumentVat(doc);
    // A line with no amount keeps its price.
    doc.Lines[3].CISRADKU = "         1 4";
    // Set after the recalculation on purpose: the line then has a price but no computed amounts.
    doc.Lines[3].JEDNCENA = 5.55;
  }
  TOpenTradeDocument doc;
};

TEST_F(TDocumentCurrencyTest, UnitPricesThereAndBack) {
  Fill();
  ConvertDocumentToAccountingCurrency(doc);
  // 12.34 x 25 = 308.50.
  EXPECT_NEAR(doc.Lines[0].JEDNCENA.ToDouble(), 308.5, 1e-6);
  // 5.55 has no exact binary form, so the expected value goes through the same 6-byte real before
  // it is compared.
  EXPECT_DOUBLE_EQ(doc.Lines[3].JEDNCENA.ToDouble(), TReal48(5.55).ToDouble());
  ConvertDocumentToDocumentCurrency(doc);
  const double prices[] = {12.34, 0.07, 999.99};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(doc.Lines[size_t(i)].JEDNCENA.ToDouble(), prices[i], 1e-9) << i;
  EXPECT_DOUBLE_EQ(doc.Lines[3].JEDNCENA.ToDouble(), TReal48(5.55).ToDouble());
  // Rate 1 and an unallocated buffer change nothing.
  doc.H().KURZ = 1.0;
  ConvertDocumentToAccountingCurrency(doc);
  EXPECT_NEAR(doc.Lines[0].JEDNCENA.ToDouble(), 12.34, 1e-9);
  doc.H().KURZ = 25.0;
  // The rate is 25 again, so a conversion would give 308.50; the cleared flag alone has to hold it
  // back.
  doc.LinesAllocated = false;
  ConvertDocumentToAccountingCurrency(doc);
  EXPECT_NEAR(doc.Lines[0].JEDNCENA.ToDouble(), 12.34, 1e-9);
}

TEST_F(TDocumentCurrencyTest, AmountSetsExchangedTwiceLeaveTheDocument) {
  doc.H().VYPOCET_CM = 1;
  Fill();
  TOpenTradeDocument before = doc;
  ConvertDocumentToAccountingCurrency(doc);
  EXPECT_NEAR(doc.H().FAKTUKCS.ToDouble(), before.H().CMCELKCAST.ToDouble(), 1e-9);
  EXPECT_NEAR(doc.Lines[0].KCS.ToDouble(), before.Lines[0].CMTRZBY.ToDouble(), 1e-9);
  ConvertDocumentToDocumentCurrency(doc);
  // Comparing whole buffers proves that the second exchange undoes the first to the byte, with no
  // rounding, also in fields not named here.
  EXPECT_EQ(std::memcmp(doc.Header.data(), before.Header.data(), doc.Header.size()), 0);
  EXPECT_EQ(std::memcmp(doc.Lines.data(), before.Lines.data(), sizeof(doc.Lines)), 0);
}

TEST_F(TDocumentCurrencyTest, PriceWithoutVat) {
  double j = 90, o = 3, k = 4, u = 0;
  // 119 with 19 % VAT is 100 without it. Against j = 90 that is a correction of 100 / 90 - 1 =
  // 11.11 %, which replaces o, while the amount k is cleared.
  DerivePriceWithoutVat(j, o, k, u, 119, 19);
  EXPECT_DOUBLE_EQ(u, 100.00);
  EXPECT_NEAR(o, 11.111111111, 1e-8);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(j, 90);
  // With j at 0 a percentage has nothing to relate to, so j itself takes the 100 and o drops to 0.
  j = 0;
  DerivePriceWithoutVat(j, o, k, u, 119, 19);
  EXPECT_DOUBLE_EQ(j, 100.00);
  EXPECT_EQ(o, 0);
  // Mode 1 changes the correction amount only.
  InvoiceArithmeticSettings().TypVypocetCenyBezDph = 1;
  // 80 raised by 10 % is 88, so k must supply the remaining 12 to reach 100; u keeps its 7.
  j = 80, o = 10, k = 0, u = 7;
  DerivePriceWithoutVat(j, o, k, u, 119, 19);
  EXPECT_NEAR(k, 12.00, 1e-9);
  EXPECT_EQ(u, 7);
  InvoiceArithmeticSettings().TypVypocetCenyBezDph = 2;
  DerivePriceWithoutVat(j, o, k, u, 119, 19);
  EXPECT_NEAR(k, 12.00, 1e-9);
}

// The margin method as the stock settings name it: 1 over the purchase
// price, 2 over the sale price (the same method in the invoices, the trade
// documents and the stock reports).
TEST_F(TDocumentCurrencyTest, MarginPercent) {
  // For 125 against 100, type 1 gives 25 / 100 = 25 % and type 2 gives 25 / 125 = 20 %. A zero
  // divisor yields 0, and so does the unknown type 3. The thirds show rounding to hundredths, also
  // below zero.
  struct Case {
    uint8_t type;
    double price, cost, want;
  } cases[] = {{1, 125, 100, 25.00}, {2, 125, 100, 20.00}, {1, 0, 100, 0},   {1, 125, 0, 0},   {2, 0, 100, 0},
               {2, 125, 0, 100.00},  {3, 125, 100, 0},     {2, 3, 1, 66.67}, {1, 1, 3, -66.67}};
  for (const Case& c : cases) {
    common::AmountSettings.insTypMarze = c.type;
    EXPECT_NEAR(ComputeMarginPercent(c.price, c.cost), c.want, 1e-9) << int(c.type) << " " << c.price;
  }
  common::ResetAmountSettings();
}

TEST_F(TDocumentCurrencyTest, NewDocumentDefaults) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.PocetDniSplatnostiFakt = 14;
  r.Vystavil = "Jana";
  r.KonstSymb = "0308";
  r.UcetDoda = "123456789";
  r.KodBanky = "0800";
  r.ZavStred = "12";
  common::SetWorkingDate(D(20, 3, 2026));
  common::PeriodSettings.ucetniObdobi = "03-26";
  // Kind 4 starts with the payment form of its last new document.
  trade::SetDefaultPaymentForm(4, 4);
  // A filler pattern, so that a field the initialisation fails to write shows up instead of
  // passing as zero.
  doc.Header.fill(0xAA);
  InitNewDocumentHeader(doc, 4);
  trade::TTradeDocumentHeader& h = doc.H();
  EXPECT_EQ(h.VYPOCET_CM, 1);
  EXPECT_EQ(int32_t(h.DENODESL), D(20, 3, 2026));
  EXPECT_EQ(int32_t(h.DENPOVIN), D(20, 3, 2026));
  // 20 March plus the 14 days set above is 3 April.
  EXPECT_EQ(int32_t(h.DENSPLAT), D(3, 4, 2026));
  EXPECT_EQ(h.OBDOBI.view(), "03-26");
  EXPECT_EQ(int(h.ROK), 2026);
  // The header in its normal form: numbers right-aligned, texts padded.
  EXPECT_EQ(h.CISLODBE.view(), "     0");
  EXPECT_EQ(h.VYSTAVIL.view(), "Jana                ");
  // Treated as a number: "0308" loses its leading zero to a blank, while the bank code below keeps
  // its own.
  EXPECT_EQ(h.KONSTSYM.view(), " 308");
  EXPECT_EQ(h.FORMAUHR, 4);
  EXPECT_EQ(h.STRED.view(), "   12");
  EXPECT_EQ(h.UCTBANKY.view(), "       123456789");
  EXPECT_EQ(h.KODBANKY.view(), "0800");
  EXPECT_TRUE(h.FAKTUKCS.IsZero());
  // This default lives outside the fixture, so it is put back to 0 for the tests that follow.
  trade::SetDefaultPaymentForm(4, 0);
}

TEST_F(TDocumentCurrencyTest, CustomerShortLabel) {
  doc.H().NAZODBE1 = "Novak a syn s.r.o.";
  EXPECT_EQ(CustomerShortLabel(doc), "Novak a syn s.r.o.");
  doc.H().ADRESA2 = "  Horni Dolni u Velke Lhoty ";
  // With ADRESA2 filled, the label is the first word of the name and the trimmed address, here
  // ending after 25 characters, so "Lhoty" is lost.
  EXPECT_EQ(CustomerShortLabel(doc), "Novak Horni Dolni u Velke");
}

}  // namespace
}  // namespace orb::invoices::test
