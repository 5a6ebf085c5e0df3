// The line price screen and the offset of an invoice: the correction that
// forbids discounts, the two discount switches protecting each other, the
// offset line made from a chosen invoice, the customer's invoices by IČ and
// the paging of the screen through lines 1 to 99.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/performances.h"
#include "codelists/dimension_lists_fixture.h"
#include "records/shell/install_record.h"
#include "ui/lists/code_lookup.h"
#include "platform/keys.h"
#include "trade/screens/invoice_offset_screen.h"
#include "trade/screens/price_screen.h"
#include "trade_fixture.h"

namespace orb::trade {
namespace {

using namespace platform;

class TPriceScreenTest : public test::TTradeTest {
 protected:
  // A line of 10 pieces at 100 at the basic rate.
  static invoices::TOpenTradeDocument Doc() {
    invoices::TOpenTradeDocument d;
    TTradeDocumentHeader& h = HeaderOf(d.Header);
    h.CISLOFA = "        10";
    h.ICOODBER = "12345678";
    h.POCRADK = 1;
    h.PRIRAZKA = -5.0;
    TDocumentLine& l = d.Lines[0];
    l.TEXRADKU = "Zbozi";
    l.FAKTMNOZ = 10.0;
    l.JEDNCENA = 100.0;
    l.PROCDANE = 21.0;
    return d;
  }
};

TEST_F(TPriceScreenTest, LineCorrectionForbidsTheDocumentDiscount) {
  shell::InstallationRecord().InsBerVypocitCenu = 1;
  invoices::TOpenTradeDocument d = Doc();
  invoices::RecalculateDocumentVat(d);
  const double discounted = double(d.Lines[0].KCS);
  EXPECT_LT(discounted, 1000.0);  // the document's -5 % applies
  d.Lines[0].OPRIRAZKA = 10.0;
  PriceFieldDone(d, 1, psLineCorrectionPercent, true, false);
  EXPECT_EQ(d.Lines[0].ZAKAZSLEVY, 1);
  // +10 % on the line, the document's discount no longer.
  EXPECT_DOUBLE_EQ(double(d.Lines[0].KCS), 1100.0);

  // Without the switch the correction leaves the discount allowed.
  shell::InstallationRecord().InsBerVypocitCenu = 0;
  invoices::TOpenTradeDocument e = Doc();
  e.Lines[0].OPRIRAZKA = 10.0;
  PriceFieldDone(e, 1, psLineCorrectionPercent, true, false);
  EXPECT_EQ(e.Lines[0].ZAKAZSLEVY, 0);
}

TEST_F(TPriceScreenTest, DiscountSwitchesProtectEachOther) {
  invoices::InvoiceArithmeticSettings().SumDiscountLines = true;
  TDocumentLine l{};
  EXPECT_FALSE(SumDiscountProtected(l));
  EXPECT_FALSE(NoDiscountProtected(l));
  l.SOUCTOVASL = 1;
  EXPECT_TRUE(NoDiscountProtected(l));
  l.SOUCTOVASL = 0;
  l.ZAKAZSLEVY = 1;
  EXPECT_TRUE(SumDiscountProtected(l));
  // Without sum discounts the sum-discount switch stays closed.
  invoices::InvoiceArithmeticSettings().SumDiscountLines = false;
  l.ZAKAZSLEVY = 0;
  EXPECT_TRUE(SumDiscountProtected(l));
  invoices::ResetInvoiceArithmeticSettings();
}

TEST_F(TPriceScreenTest, OffsetLineOfAnInvoiceWithOneThousandRemaining) {
  TTradeDocumentHeader chosen = Invoice("4711", 1500.0, 500.0);
  chosen.SUAUODBE = "311000";
  invoices::TOpenTradeDocument d = Doc();
  TDocumentLine& l = d.Lines[1];
  l.PROCDANE = 21.0;
  l.ZAVSTRED = "12";
  MakeInvoiceOffsetLine(l, chosen);
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(l.TEXRADKU.view())), "Zápočet faktury : 4711");
  EXPECT_DOUBLE_EQ(double(l.FAKTMNOZ), -1.0);
  EXPECT_DOUBLE_EQ(double(l.JEDNCENA), 1000.0);
  EXPECT_DOUBLE_EQ(double(l.KCS), -1000.0);
  EXPECT_DOUBLE_EQ(double(l.PROCDANE), 0.0);
  EXPECT_DOUBLE_EQ(double(l.KCSDANE), 0.0);
  EXPECT_EQ(l.ZAVSTRED.str(), "0");
  EXPECT_EQ(l.SUAU.str(), "311000");
  EXPECT_EQ(l.RCISLOFA.str(), "      4711");
  EXPECT_EQ(l.JEDNOTKA.str(), "x");
  // The document recomputed keeps the line at -1000 without VAT: the
  // document's correction of -5 % does not shrink the offset to -950.
  d.Lines[1].UPRJCENA = 1000.0;
  invoices::RecalculateDocumentVat(d);
  EXPECT_DOUBLE_EQ(double(d.Lines[1].KCSDANE), 0.0);
  EXPECT_DOUBLE_EQ(double(d.Lines[1].KCS), -1000.0);
  EXPECT_DOUBLE_EQ(double(d.Lines[0].KCS), 950.0);
  EXPECT_NEAR(double(HeaderOf(d.Header).SUMATRZEB), -50.0, 1e-9);
}

TEST_F(TPriceScreenTest, InvoicesOfTheCustomerByIco) {
  OpenPair();
  for (const auto& [number, ico, paid] :
       {std::tuple{"1", "12345678", 0.0}, std::tuple{"2", "87654321", 0.0}, std::tuple{"3", "12345678", 100.0}}) {
    TTradeDocumentHeader h = Invoice(number, 100.0, paid);
    h.ICOODBER = ico;
    NormalizeTradeDocumentHeader(h);
    codelists::test::AddTo(CurrentTradeFiles().Header, h);
  }
  const auto all = InvoicesOfIco("12345678", false);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(common::TrimText(all[0].CISLOFA.view()), "1");
  EXPECT_EQ(common::TrimText(all[1].CISLOFA.view()), "3");
  const auto unpaid = InvoicesOfIco("12345678", true);
  ASSERT_EQ(unpaid.size(), 1u);
  EXPECT_EQ(common::TrimText(unpaid[0].CISLOFA.view()), "1");
  // A settled invoice is marked with the character 255 in the offer.
  EXPECT_EQ(OffsetInvoiceRow(all[1])[0], '\xFF');
  EXPECT_EQ(OffsetInvoiceRow(all[0])[0], ' ');

  // Choosing invoice 1 (the first row) in the "Faktura" offer.
  invoices::TOpenTradeDocument d = Doc();
  Keys().Key(kKeyEnter);
  std::string number;
  ASSERT_TRUE(PickInvoiceForOffset(d, 2, number));
  EXPECT_EQ(common::TrimText(number), "1");
  EXPECT_DOUBLE_EQ(double(d.Lines[1].KCS), -100.0);
}

TEST_F(TPriceScreenTest, PagingStaysWithinLinesOneToNinetyNine) {
  invoices::TOpenTradeDocument d = Doc();
  int line = 99;
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  Keys().Key(kKeyPgDn).Key(kKeyEsc);
  EXPECT_FALSE(AskInvoiceLineNumber(d, line));
  EXPECT_EQ(line, 99);
  MessageLineHook.Reset();
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints[0], "Cena za jednotku - cena bez přirážky, bez DPH");
  line = 1;
  Keys().Key(kKeyPgUp).Key(kKeyPgDn).Key(KeyF(2));
  EXPECT_TRUE(AskInvoiceLineNumber(d, line));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(KamenickyToUtf8(PriceScreenTitle(7)), "\x10 Řádek číslo : [7] \x11");
}

// The performance of a line is checked against its list: a code the list
// does not hold asks for the list or a new record.
TEST_F(TPriceScreenTest, ThePerformanceIsCheckedAgainstItsList) {
  shell::InstallationRecord().PovinyVykon = 1;
  codelists::OpenPerformanceList();
  codelists::TPerformanceRecord r{};
  r.CisVykon = "   5";
  r.NazVykon = "Montaz";
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::PerformanceList().File, reinterpret_cast<uint8_t*>(&r)));
  std::vector<std::string> asked;
  ui::ListOrNewCodeHook.Set([&](std::string_view text) {
    asked.push_back(KamenickyToUtf8(text));
    return uint8_t(2);
  });
  invoices::TOpenTradeDocument d = Doc();
  int line = 1;
  // The open fields before the performance: 0, 1, 2, 4, 5, 6, 7, 8.
  for (int i = 0; i < 8; ++i) Keys().Key(kKeyEnter);
  Keys().Type("77").Key(kKeyEnter).Key(kKeyEsc);
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  AskInvoiceLineNumber(d, line);
  MessageLineHook.Reset();
  ui::ListOrNewCodeHook.Reset();
  codelists::ClosePerformanceList();
  ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(hints);
  EXPECT_NE(asked[0].find("77"), std::string::npos) << asked[0];
}

}  // namespace
}  // namespace orb::trade
