#include "receivables/core/saldo_fill.h"

#include <gtest/gtest.h>

#include "codelists/core/currencies.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "receivables/screens/saldo_browse.h"
#include "common/group_totals.h"
#include "receivables/micro_saldo_fixture.h"
#include "records/shell/global_settings.h"
#include "common/report_hooks.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

class SaldoFillTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    common::WriteReportLineHook.Set([this](std::string_view t) { protocol += PlainMessageText(t) + "\n"; });
    shell::GlobalSettings().Values["Ucetnictvi/Saldo_Doplnit_CM_BankaPokladna"] = "1";
  }
  void TearDown() override {
    common::WriteReportLineHook.Reset();
    TSaldoTest::TearDown();
  }
  // The fill over the entries, with the period's correction file open as
  // the period processing holds it.
  void Run(std::vector<TSaldoRecord> entries) {
    WriteSaldoFile(PeriodSaldo(), std::move(entries));
    OpenCorrectionFile();
    ASSERT_TRUE(OpenSaldo());
    EXPECT_TRUE(FillSaldoFromInvoices());
    CloseSaldo();
  }
  std::string protocol;
};

// The account 315 among the customers' accounts, and the issued invoice
// 2024009 of 315000 in USD at 25.00.
void IssuedInvoicesInUsdAt25() {
  common::StringCacheState.loading = true;
  common::StoreCachedString(24, "311???,315???");
  common::StringCacheState.loading = false;
  trade::TTradeDocumentHeader h = IssuedInvoice("2024009", "315000", 25000.0);
  h.KODMENY.Assign("USD");
  h.KURZ = 25.0;
  WriteIssuedInvoices({h});
}

TSaldoRecord CarriedOver(TSaldoRecord r) {
  r.Prenos = 1;
  return r;
}

TEST_F(SaldoFillTest, CarriedOverIssuedInvoiceEntryTakesTheInvoiceData) {
  // The issued invoice of the first entry (the saldokonto's text: name,
  // street, postal code and town, the invoice's text); the second entry's
  // invoice is not there.
  trade::TTradeDocumentHeader h = IssuedInvoice("2024001", "311000", 1000.0);
  h.VARSYMB.Assign("777");
  h.ICOODBER.Assign("12345678");
  h.DENSPLAT = common::DMYToDate(30, 3, 2024);
  h.DENODESL = common::DMYToDate(1, 3, 2024);
  h.NAZODBE1.Assign("Odběratel s.r.o."_kam);
  h.ADRESA1.Assign("Dlouhá 5"_kam);
  h.PSCPRIJ.Assign("11000");
  h.ADRESA2.Assign("Praha");
  h.TEXTFAKT.Assign("zboží"_kam);
  WriteIssuedInvoices({h});
  TSaldoRecord kept = CarriedOver(Entry("311000", "2024002", "5", 'O', 10, 0));
  kept.TEXT.Assign("vlastní text"_kam);
  Run({CarriedOver(Entry("311000", "2024001", "5", 'O', 1000, 0)), Entry("311000", "2024001", "6", 'O', 5, 0), kept});
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(got.size(), 3u);
  const TSaldoRecord& filled = got[0];
  EXPECT_EQ(common::TrimText(filled.VARSYMBOL.view()), "777");
  EXPECT_EQ(filled.ICO.str(), "12345678");
  EXPECT_EQ(filled.DATUM.Get(), common::DMYToDate(30, 3, 2024));
  EXPECT_EQ(filled.DATUM_EVID.Get(), common::DMYToDate(1, 3, 2024));
  EXPECT_EQ(Text(filled), "Odběratel s.r.o.,Dlouhá 5,11000 Praha,zboží"_kam);
  EXPECT_EQ(filled.Corrected, 1);
  // The turnover of the month is never changed.
  EXPECT_EQ(got[1].Corrected, 0);
  EXPECT_EQ(common::TrimText(got[1].VARSYMBOL.view()), "0");
  // A filled text stays.
  EXPECT_EQ(Text(got[2]), "vlastní text"_kam);

  EXPECT_NE(protocol.find("*** [Doplnění údajů z faktur do saldokonta] ***\n"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("         --- Var. symbol     = původní [         0]\n"
                          "         ***                 = nový    [       777]\n"),
            std::string::npos)
      << protocol;
  EXPECT_NE(protocol.find("         --- IČ              = původní [00000000]\n"), std::string::npos) << protocol;
  // The filled entry is recorded as a change: the unedited entry negated,
  // then the filled one, both replacements.
  const auto corrections = StoredCorrections();
  ASSERT_EQ(corrections.size(), 2u);
  EXPECT_EQ(corrections[0].kind, 2);
  EXPECT_DOUBLE_EQ(Md(corrections[0].entry), -1000);
  EXPECT_EQ(common::TrimText(corrections[0].entry.VARSYMBOL.view()), "0");
  EXPECT_EQ(corrections[1].kind, 2);
  EXPECT_DOUBLE_EQ(Md(corrections[1].entry), 1000);
  EXPECT_EQ(common::TrimText(corrections[1].entry.VARSYMBOL.view()), "777");
  EXPECT_EQ(corrections[1].entry.FAKT.str(), filled.FAKT.str());
}

TEST_F(SaldoFillTest, ForeignPaymentTakesTheRateOfItsExchangeDifference) {
  IssuedInvoicesInUsdAt25();
  TSaldoRecord difference = CarriedOver(Entry("315000", "2024009", "40", 'K', 0, -500));
  Run({CarriedOver(Entry("315000", "2024009", "40", 'B', 0, 25500)), difference});
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(got.size(), 2u);
  const TSaldoRecord& b = got[0].TYP == 'B' ? got[0] : got[1];
  EXPECT_EQ(b.CM_KOD.str(), "USD");
  EXPECT_NEAR(double(b.CM_KURZ), 25.5, 1e-9);
  EXPECT_NEAR(double(b.CM_DAL), 1000.0, 1e-9);
  EXPECT_EQ(b.Corrected, 1);
}

TEST_F(SaldoFillTest, ForeignPaymentWithoutExchangeDifferenceIsReported) {
  IssuedInvoicesInUsdAt25();
  Run({CarriedOver(Entry("315000", "2024009", "40", 'B', 0, 25500))});
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].CM_KOD.str(), "CZK");
  EXPECT_EQ(got[0].Corrected, 0);
  EXPECT_NE(protocol.find("[!] - chybí kurzové rozdíly ...\n\n=== úhrada k faktuře v cizí měně\n"), std::string::npos)
      << protocol;
  EXPECT_TRUE(StoredCorrections().empty());
}

// A legacy currency of the euro is converted with its coefficient and the
// rate made exact; a currency without its coefficient is reported and left.
TEST_F(SaldoFillTest, LegacyCurrenciesAreConvertedOrReported) {
  shell::GlobalSettings().Values["Ucetnictvi/Saldo_UpresnitKurzMeny"] = "1";
  codelists::OpenCurrencies();
  auto add = [](std::string_view code, double coefficient) {
    codelists::TCurrencyRecord c{};
    c.Kod = code;
    c.CiselnyKod = code == "DEM" ? "276" : "040";
    c.PrevestNa = "EUR";
    c.PlatiDo = common::DMYToDate(31, 12, 2001);
    c.Koeficient = coefficient;
    codelists::NormalizeCurrencyRecord(c);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::CurrencyList().File, reinterpret_cast<uint8_t*>(&c)));
  };
  add("DEM", 1.95583);
  add("ATS", 0);
  auto foreign = [](std::string_view invoice, std::string_view currency) {
    TSaldoRecord r = CarriedOver(Entry("315000", invoice, "7", 'D', 1500, 0));
    r.CM_KOD.Assign(currency);
    r.CM_KURZ = 15.0;
    r.CM_MADATI = 100.0;
    return r;
  };
  codelists::CloseCurrencies();  // the fill opens the list for its walk
  Run({foreign("3001", "DEM"), foreign("3002", "ATS")});
  shell::GlobalSettings().Values.erase("Ucetnictvi/Saldo_UpresnitKurzMeny");
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].CM_KOD.str(), "EUR");
  EXPECT_NEAR(double(got[0].CM_MADATI), 51.13, 1e-9);
  EXPECT_NEAR(double(got[0].CM_KURZ), 1500 / (100 / 1.95583), 1e-7);
  EXPECT_EQ(got[0].Corrected, 1);
  EXPECT_EQ(got[1].CM_KOD.str(), "ATS");
  EXPECT_NEAR(double(got[1].CM_MADATI), 100.0, 1e-9);
  EXPECT_EQ(got[1].Corrected, 0);
  EXPECT_NE(protocol.find("[!] - měna [ATS] : "), std::string::npos) << protocol;
}

// A zero or blank currency code is the home currency: an invoice with such a
// code and a rate gives the entry no currency, and an entry holding such a
// code on a foreign-currency account is written in CZK.
TEST_F(SaldoFillTest, ZeroCurrencyCodeIsTheHomeCurrency) {
  // The received invoices of the entries: currency "0", rate 1.
  std::vector<invoices::TReceivedInvoiceHeader> invoices;
  for (std::string_view number : {"3101", "3102"}) {
    invoices::TReceivedInvoiceHeader h = ReceivedInvoice(number, "315000", 1500.0);
    h.KODMENY.Assign("0  ");
    h.KURZ = 1.0;
    invoices.push_back(h);
  }
  WriteReceivedInvoices(invoices, {});
  TSaldoRecord zero = CarriedOver(Entry("315000", "3101", "7", 'D', 1500, 0));
  zero.CM_KOD.Assign("0");
  TSaldoRecord blank = CarriedOver(Entry("315000", "3102", "7", 'D', 800, 0));
  blank.CM_KOD.Assign("");
  Run({zero, blank});
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(got.size(), 2u);
  for (const TSaldoRecord& r : got) {
    SCOPED_TRACE(r.FAKT.str());
    EXPECT_EQ(r.CM_KOD.str(), "CZK");
    EXPECT_EQ(double(r.CM_KURZ), 0.0);
    EXPECT_EQ(double(r.CM_MADATI), 0.0);
  }
  EXPECT_EQ(protocol.find("[!] - měna"), std::string::npos) << protocol;
}

// The list command of the browse: asked, the protocol in its list file,
// "Hotovo." and the protocol in the viewer.
TEST_F(SaldoFillTest, ListCommandWritesTheProtocolFile) {
  print::ResetReportOutput();
  print::InitReportOutput();
  std::vector<std::string> reports;
  ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  int viewed = 0;
  print::ViewerHooks().ViewerKey.Set([&viewed] {
    ++viewed;
    return uint16_t(platform::kKeyEsc);
  });
  trade::TTradeDocumentHeader h = IssuedInvoice("5", "311000", 40.0);
  h.VARSYMB.Assign("777");
  WriteIssuedInvoices({h});
  // Started from the monthly data's list no linking file is open: the
  // period's correction linking file is opened for the run and closed
  // again, so that each change is recorded.
  WriteSaldoFile(PeriodSaldo(), {CarriedOver(Entry("311000", "5", "9", 'O', 40, 0))});
  ASSERT_TRUE(OpenSaldo());
  ScriptAnswers({true});
  FillSaldoFromInvoicesCommand();
  CloseSaldo();
  EXPECT_EQ(ledger::LinkFiles().File, nullptr);
  const auto corrections = StoredCorrections();
  ASSERT_EQ(corrections.size(), 2u);
  EXPECT_DOUBLE_EQ(Md(corrections[0].entry), -40);
  EXPECT_EQ(common::TrimText(corrections[1].entry.VARSYMBOL.view()), "777");
  print::ViewerHooks().ViewerKey.Reset();
  ReportHook.Reset();
  print::ResetReportOutput();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Hotovo."), std::string::npos) << reports[0];
  EXPECT_GT(viewed, 0);
  const std::string file = JoinedLines(ReportFileLines(SaldoFillProtocolName()));
  EXPECT_NE(file.find("*** [Doplnění údajů z faktur do saldokonta] ***\n"), std::string::npos) << file;
  EXPECT_NE(file.find("         --- Var. symbol     = původní [         0]\n"
                      "         ***                 = nový    [       777]\n"),
            std::string::npos)
      << file;
}

// An entry without a text that is not an invoice's takes the name of its
// kind; the balance-day differences are named in full, a text already there
// stays.
TEST_F(SaldoFillTest, EntryWithoutTextTakesTheNameOfItsKind) {
  const struct {
    char type;
    const char* text;
    const char* expected;
  } cases[] = {
      {'R', "", "kurzové rozdíly k rozvahovému dni"},
      {'K', "", "kurzové rozdíly v průběhu roku"},
      {'B', "", "banka"},
      {'R', "vlastní text", "vlastní text"},
  };
  for (const auto& c : cases) {
    TSaldoRecord r = Entry("311000", "2024001", "000001", c.type, 10.0, 0.0);
    r.TEXT.Assign(Utf8ToKamenicky(c.text));
    FillSaldoRecordFromInvoice(r);
    EXPECT_EQ(KamenickyToUtf8(common::TrimText(r.TEXT.view())), c.expected) << c.type << " " << c.text;
  }
}

}  // namespace
}  // namespace orb::receivables
