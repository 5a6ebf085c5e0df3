// The monthly transfer of issued invoices into the month's linking file:
// a posted invoice gives one pair per line, per VAT rate and for its
// rounding; an unposted one and one without a customer account are
// protocol lines and give nothing; the processed mark follows a run
// without errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/program_hooks.h"
#include "closing/transfer_fixture.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/vat_settings.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/books/revenue_posting_transfer.h"

namespace orb::trade {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class TIssuedTransferTest : public closing::test::TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    shell::InstallationRecord().SuAuZaokrVynosy = "648000";
    invoices::LoadRoundingLineSettings();
    OpenIssuedInvoiceFiles(dir.path() + "/FAKTURYH", dir.path() + "/FAKTURYR");
  }
  void TearDown() override {
    CloseIssuedInvoiceFiles();
    invoices::CloseVatSettingsFile();
    invoices::ResetVatSettings();
    TTransferTest::TearDown();
  }
  // A posted invoice of 1210.40 in 03-24: lines of 600 and 400 on 602000,
  // the basic-rate VAT 210 and a rounding of 0.40.
  void AddInvoice(std::string_view number, std::string_view period, bool posted, std::string_view customer) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.VARSYMB = number;
    h.DOKLA143 = number;
    h.OBDOBI = period;
    h.DENODESL = common::DMYToDate(15, 3, 2024);
    h.DENSPLAT = common::DMYToDate(29, 3, 2024);
    h.FAKTUKCS = 1210.4;
    h.ZAKL23PR = 1000.0;
    h.DPH_23PR = 210.0;
    h.ROZDILFAKT = 0.4;
    h.SUAUODBE = customer;
    h.NAZODBE1 = "Odberatel";
    h.TEXTFAKT = "Sluzby";
    h.LIKVI143 = posted;
    h.POCRADK = 2;
    NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
    for (int i = 1; i <= 2; ++i) {
      TDocumentLine l{};
      l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
      l.SUAU = "602000";
      l.ZAVSTRED = "   10";
      l.KCS = i == 1 ? 600.0 : 400.0;
      RecomputeTradeDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  TTradeDocumentHeader Stored(std::string_view number) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    EXPECT_TRUE(recfile::ReadRecordByKey(CurrentTradeFiles().Header, HeaderBytes(h), 1));
    return h;
  }
};

TEST_F(TIssuedTransferTest, PostedInvoiceGivesPairsOfItsLinesVatAndRounding) {
  AddInvoice("1", "03-24", true, "311000");
  AddInvoice("2", "03-24", false, "311000");
  AddInvoice("3", "03-24", true, "");
  AddInvoice("4", "02-24", false, "311000");  // another period: not looked at
  // The IČ of a record follows its account silently: no warning for the
  // revenue accounts that are not customers'.
  int warnings = 0;
  WarningHook.Set([&](std::string_view) { ++warnings; });
  EXPECT_TRUE(TransferIssuedInvoices());
  WarningHook.Reset();
  EXPECT_EQ(warnings, 0);
  EXPECT_TRUE(closing::ProcessingRun().ProcessingErrors);
  const std::vector<ledger::TLinkRecord> r = LinkRecords();
  ASSERT_EQ(r.size(), 8u);
  struct TWant {
    const char *s, *centre;
    double md;
  };
  const TWant want[4] = {{"602000", "   10", 600}, {"602000", "   10", 400}, {"343019", "", 210}, {"648000", "", 0.4}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ledger::TLinkRecord& a = r[size_t(2 * i)];
    const ledger::TLinkRecord& m = r[size_t(2 * i + 1)];
    EXPECT_EQ(closing::test::FieldText(a.TYP), "OA+");
    EXPECT_EQ(closing::test::FieldText(a.SUAU_R), "311000");
    EXPECT_EQ(closing::test::FieldText(a.SUAU_S), want[i].s);
    EXPECT_EQ(closing::test::FieldText(a.DOKLAD), "     1");
    EXPECT_EQ(common::TrimText(closing::test::FieldText(a.FAKTURA)), "1");
    EXPECT_NEAR(double(a.MD), want[i].md, 1e-9);
    EXPECT_DOUBLE_EQ(double(a.DAL), 0.0);
    EXPECT_EQ(common::TrimText(closing::test::FieldText(a.TEXT)), "Odberatel, , , Sluzby");
    // The mirror: the other account debited... credited.
    EXPECT_EQ(closing::test::FieldText(m.SUAU_R), want[i].s);
    EXPECT_NEAR(double(m.DAL), want[i].md, 1e-9);
  }
  EXPECT_EQ(common::TrimText(closing::test::FieldText(r[0].STREDISKO)), "10");
  const std::vector<std::string> protocol = Protocol();
  EXPECT_THAT(protocol, Contains(" - faktura : 2 není zaúčtována !"));
  EXPECT_THAT(protocol, Contains(" - faktura : 3 - chybí SuAu !"));
  EXPECT_THAT(protocol, Contains(" = celkem zpracováno : 3 záznamů ..."));
}

// Every mirror keeps the invoice's number, the VAT and the rounding pieces
// too, a number of seven digits whole.
TEST_F(TIssuedTransferTest, MirrorsKeepTheWholeInvoiceNumber) {
  AddInvoice("2600001", "03-24", true, "311000");
  EXPECT_TRUE(TransferIssuedInvoices());
  const std::vector<ledger::TLinkRecord> r = LinkRecords();
  ASSERT_EQ(r.size(), 8u);
  for (size_t i = 0; i < r.size(); ++i)
    EXPECT_EQ(common::TrimText(closing::test::FieldText(r[i].FAKTURA)), "2600001")
        << i << " " << closing::test::FieldText(r[i].SUAU_R);
}

// An invoice of 1000.00 in a foreign currency at the rate 7, without VAT:
// lines of 600 on a revenue account (with its stock item, stored filled to
// fifteen places, and its warehouse),
// 400 on an advance account of class 3, and a last line of no amount. The
// zero line writes nothing; the foreign remainder (142.86 against 85.71 +
// 57.14) settles on the last line written; each mirror takes its own text.
TEST_F(TIssuedTransferTest, ForeignInvoiceSettlesOnTheLastWrittenLineAndMirrorsTakeTheirTexts) {
  TTradeDocumentHeader h{};
  h.CISLOFA = common::RightAlignNumber("7", 10);
  h.VARSYMB = "7";
  h.DOKLA143 = "7";
  h.OBDOBI = "03-24";
  h.DENODESL = common::DMYToDate(15, 3, 2024);
  h.FAKTUKCS = 1000.0;
  h.KODMENY = "EUR";
  h.KURZ = 7.0;
  h.SUAUODBE = "311000";
  h.NAZODBE1 = "Odberatel";
  h.ADRESA1 = "Ulice 1";
  h.ADRESA2 = "Mesto";
  h.TEXTFAKT = "Sluzby";
  h.LIKVI143 = 1;
  h.POCRADK = 3;
  // Stock items of six places: the mirror names the item as shown.
  shell::InstallationRecord().LenMaskSklPol = 6;
  NormalizeTradeDocumentHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  struct TLine {
    const char *account, *text, *item, *store;
    double amount;
  } lines[] = {{"602000", "Oprava", "123", "2", 600}, {"324000", "Zaloha", "", "", 400}, {"602000", "Nic", "", "", 0}};
  for (int i = 1; i <= 3; ++i) {
    const TLine& w = lines[i - 1];
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
    l.SUAU = w.account;
    l.TEXRADKU = w.text;
    l.SKLPOLOZ = w.item;
    l.SKLAD = w.store;
    l.KCS = w.amount;
    RecomputeTradeDocumentLine(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  }
  EXPECT_TRUE(TransferIssuedInvoices());
  const std::vector<ledger::TLinkRecord> r = LinkRecords();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(common::TrimText(closing::test::FieldText(r[0].TEXT)), "Odberatel, Ulice 1, Mesto, Sluzby");
  EXPECT_NEAR(double(r[0].CM_MADATI), 85.71, 1e-9);
  EXPECT_NEAR(double(r[2].CM_MADATI), 57.15, 1e-9);
  EXPECT_EQ(common::TrimText(closing::test::FieldText(r[1].TEXT)), "Oprava 123000/2");
  EXPECT_EQ(common::TrimText(closing::test::FieldText(r[3].TEXT)), "Odberatel Ulice 1 Mesto;Zaloha");
  EXPECT_NEAR(double(r[1].CM_DAL) + double(r[3].CM_DAL), 142.86, 1e-9);
}

TEST_F(TIssuedTransferTest, ProcessedMarkAfterARunWithoutErrors) {
  shell::InstallationRecord().InsUlozPriznakZprac = 1;
  AddInvoice("1", "03-24", true, "311000");
  EXPECT_TRUE(TransferIssuedInvoices());
  EXPECT_FALSE(closing::ProcessingRun().ProcessingErrors);
  const TTradeDocumentHeader h = Stored("1");
  EXPECT_EQ(h.CISUZ143, 255);
  EXPECT_EQ(int32_t(h.DATUZ143), int32_t(common::WorkingDate()));
}

TEST_F(TIssuedTransferTest, LookUpsOfTheIssuedInvoicesForTheRun) {
  AddInvoice("1", "03-24", true, "311000");
  AddInvoice("2", "02-24", true, "311000");
  EXPECT_EQ(IssuedInvoiceHeaderCount(), 2u);
  std::string currency, period;
  EXPECT_TRUE(FindTransferInvoiceCurrency("2", 2, currency, period));
  EXPECT_EQ(period, "02-24");
  EXPECT_EQ(currency, Stored("2").KODMENY.str());
  EXPECT_FALSE(FindTransferInvoiceCurrency("9", 2, currency, period));
  // Kind 1 is a received invoice: none in this unit.
  EXPECT_FALSE(FindTransferInvoiceCurrency("2", 1, currency, period));
}

}  // namespace
}  // namespace orb::trade
