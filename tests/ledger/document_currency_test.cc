// The currency of a document: taken from the account link of its
// controlling account, the rate from the rate list only while none was
// entered, the home amounts of a saved currency document against Python's
// decimal module, the refusal of the exchange-difference table without an
// amount and the exchange record of a saved document.
#include <sstream>
#include <tuple>

#include "codelists/core/exchange_rates.h"
#include "ledger/core/document_currency.h"
#include "ledger/screens/document_currency_screen.h"
#include "ledger/core/document_save.h"
#include "ledger/core/document_services.h"
#include "ledger/documents_fixture.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger::test {
namespace {

TAccountLink Link(uint8_t type, std::string_view account, std::string_view currency) {
  TAccountLink r{};
  r.TYP_SUAU = type;
  r.SUAU = account;
  r.SUAU1 = "999100";
  r.SAUA2 = "999200";
  r.KODMENY = currency;
  NormalizeAccountLink(r);
  return r;
}

class DocumentCurrencyTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    ResetDocumentServices();
    OpenAccountLinks();
    for (TAccountLink r : {Link(0, "221100", "EUR"), Link(2, "391000", "USD")})
      ASSERT_TRUE(recfile::AddRecordWithKeys(GetAccountLinks().File, reinterpret_cast<uint8_t*>(&r)));
    codelists::OpenExchangeRateList(codelists::kMainRateList);
    AddRate("EUR", common::DMYToDate(1, 3, 2024), 25.35);
    AddRate("EUR", common::DMYToDate(20, 3, 2024), 24.90);
    codelists::CloseExchangeRateList(codelists::kMainRateList);
  }
  void TearDown() override {
    codelists::CloseAllRateLists();
    ResetDocumentServices();
    TDocumentsTest::TearDown();
  }
  static void AddRate(std::string_view code, common::TDayNumber date, double rate) {
    codelists::TExchangeRateRecord r{};
    r.Kod = code;
    r.Datum = date;
    r.Kurz = rate;
    codelists::NormalizeExchangeRateRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::ExchangeRates().Files[codelists::kMainRateList],
                                           reinterpret_cast<uint8_t*>(&r)));
  }
};

TEST_F(DocumentCurrencyTest, CurrencyFollowsTheAccountAndTheRateIsTakenOnlyOnce) {
  TAccountingDocumentHeader h = Header(1, "1", 100.0, 0, 1);
  h.DATUSKUTZP = h.DATVYST;
  h.SUAUR = "221100";
  ApplyHeaderCurrencyAfterField(h, 7, true, true, 0);
  EXPECT_EQ(Text(h.KODMENY), "EUR");
  EXPECT_EQ(Text(h.CISUCETX1), "999100");
  EXPECT_EQ(Text(h.CISUCETX2), "999200");
  EXPECT_EQ(h.CIZIMENA, 1);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY3), double(TReal48(25.35)));  // valid on 15 March
  EXPECT_EQ(h.DATUSKUTZP, 0);                                     // no VAT data in a currency
  // A currency document paying no invoice carries its rate and amount as the invoice's.
  EXPECT_DOUBLE_EQ(double(h.KURZMENY1), double(h.KURZMENY3));
  EXPECT_DOUBLE_EQ(double(h.HODNMENY1), 100.0);

  // An entered rate stays when the account is chosen again.
  h.KURZMENY3 = 26.0;
  ApplyHeaderCurrencyAfterField(h, 7, true, false, 0);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY3), 26.0);

  // No link, or a link that carries no currency: home currency again.
  for (std::string_view account : {"211000", "391000"}) {
    SCOPED_TRACE(account);
    h.SUAUR = "221100";
    TakeCurrencyFromAccount(h);
    ASSERT_EQ(h.CIZIMENA, 1);
    h.SUAUR = account;
    ApplyHeaderCurrencyAfterField(h, 7, true, false, 0);
    EXPECT_EQ(Text(h.KODMENY), "CZK");
    EXPECT_EQ(Text(h.CISUCETX1), "000000");
    EXPECT_EQ(Text(h.CISUCETX2), "000000");
    EXPECT_EQ(h.CIZIMENA, 0);
  }
  // An unchanged account of an existing document is left alone.
  h.SUAUR = "221100";
  ApplyHeaderCurrencyAfterField(h, 7, false, false, 0);
  EXPECT_EQ(Text(h.KODMENY), "CZK");
}

// A saved currency document stores home amounts that balance exactly: for
// each rate Python's decimal gives the header and the lines, each product
// rounded half up and the remainder on the last line.
TEST_F(DocumentCurrencyTest, SavedCurrencyDocumentBalancesInTheHomeCurrency) {
  struct Case {
    const char* rate;
    const char* amounts[3];
  };
  const Case cases[] = {{"25.35", {"33.33", "33.33", "33.34"}},
                        {"24.905", {"0.01", "0.01", "0.01"}},
                        {"1.23456", {"1000.10", "0.15", "499.75"}}};
  OpenPair();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Lines = new TDocumentLines{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::string script = "from decimal import Decimal as D, ROUND_HALF_UP\nr = D('" + std::string(c.rate) +
                         "')\nq = lambda x: (r * D(x)).quantize(D('0.01'), rounding=ROUND_HALF_UP)\n"
                         "a = ['" +
                         c.amounts[0] + "','" + c.amounts[1] + "','" + c.amounts[2] +
                         "']\n"
                         "h = q(sum(D(x) for x in a))\nl = [q(x) for x in a]\nl[-1] += h - sum(l)\nprint(h, *l)\n";
    const orb::testing::TToolResult py = orb::testing::RunTool({"/usr/bin/python3", "-c", script}, "");
    ASSERT_EQ(py.status, 0) << py.err;
    std::istringstream in(py.out);
    double home = 0, l[3]{};
    in >> home >> l[0] >> l[1] >> l[2];

    w.Header = Header(0, "1", 0, 0, 0);
    w.Header.SUAUR = "221100";
    double total = 0;
    for (const char* a : c.amounts) total += std::stod(a);
    w.Header.KC_MADATI = total;
    ApplyHeaderCurrencyAfterField(w.Header, 7, true, true, 0);
    w.Header.KURZMENY3 = std::stod(c.rate);
    w.Header.KURZMENY2 = std::stod(c.rate);
    *w.Lines = TDocumentLines{};
    for (int i = 0; i < 3; ++i) {
      (*w.Lines)[size_t(i)].SUAUS = "518000";
      (*w.Lines)[size_t(i)].CASTKA = std::stod(c.amounts[i]);
    }
    ASSERT_TRUE(WriteDocument(w, 2, false));
    const TAccountingDocumentHeader stored = Headers().back();
    EXPECT_DOUBLE_EQ(double(stored.KC_MADATI), double(TReal48(home)));
    std::vector<TAccountingDocumentLine> lines;
    for (const TAccountingDocumentLine& x : Lines())
      if (x.RADEKCISLO.view().substr(0, 6) == stored.CISLOVETY.view()) lines.push_back(x);
    ASSERT_EQ(lines.size(), 3u);
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(double(lines[size_t(i)].CASTKA), double(TReal48(l[i])));
      sum += double(lines[size_t(i)].CASTKA);
    }
    EXPECT_NEAR(sum, double(stored.KC_MADATI), 1e-6);
  }
}

TEST_F(DocumentCurrencyTest, ExchangeTableRefusesADocumentWithoutAmount) {
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> w(WarningHook, [&](std::string_view t) { warnings.emplace_back(t); });
  bool dialog = false;
  DocumentServices.ComputeExchangeRateDifferences.Set([&](TExchangeDifferenceRecord&, TExchangeDifferencePosting&) {
    dialog = true;
    return true;
  });
  OpenPair();
  DocumentWorkArea().Lines = new TDocumentLines{};
  TAccountingDocumentHeader h = Header(1, "1", 0, 0, 0);
  ui::LastEntryCommand() = 25;
  EditHeaderExchangeDifference(h, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Částka na pokladním dokladu je nulová. "_kam));
  EXPECT_FALSE(dialog);

  // With an amount the dialog gets the record; confirmed, its rates and the
  // remembered accounts come back into the header.
  shell::InstallationRecord().SuAuKurzovniZisk = "663000";
  h.KC_DAL = 100.0;
  h.KODMENY = "EUR";
  h.CIZIMENA = 1;
  h.KURZMENY3 = 25.0;
  h.DRUHFAKTURY = 1;
  (*DocumentWorkArea().Lines)[0].SUAUS = "321000";
  TExchangeDifferenceRecord seen{};
  DocumentServices.ComputeExchangeRateDifferences.Set([&](TExchangeDifferenceRecord& r, TExchangeDifferencePosting& p) {
    seen = r;
    EXPECT_EQ(p.gain, "663000");
    r.Rate1 = 24.0;
    r.Rate2 = 25.5;
    p.loss = "563000";
    return true;
  });
  ui::LastEntryCommand() = 25;
  EditHeaderExchangeDifference(h, 0);
  EXPECT_EQ(seen.Kind, 3);
  EXPECT_EQ(seen.Side, 1);
  EXPECT_EQ(Text(seen.AccountA), "321000");
  EXPECT_EQ(Text(seen.AccountB), Text(h.SUAUR));
  EXPECT_DOUBLE_EQ(double(seen.Amount3), 100.0);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY1), 24.0);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY2), 25.5);
  EXPECT_EQ(Text(h.KRSUAUZTRA), "563000");
  EXPECT_EQ(Text(shell::InstallationRecord().SuAuKurzovniZtrata), "563000");
  EXPECT_EQ(ui::LastEntryCommand(), 25);

  // Any other last command leaves the table closed.
  seen = TExchangeDifferenceRecord{};
  ui::LastEntryCommand() = 42;
  EditHeaderExchangeDifference(h, 0);
  EXPECT_EQ(seen.Kind, 0);
}

TEST_F(DocumentCurrencyTest, ExchangeRecordOfASavedDocument) {
  TAccountingDocumentHeader h = Header(1, "1", 0, 0, 1);
  TAccountingDocumentLine line = Line(h, 1, 100.0);
  TExchangeDifferenceRecord r{};
  BuildDocumentExchangeRecord(r, h, line);  // pays no foreign invoice
  const TExchangeDifferenceRecord zero{};
  EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);

  h.KC_DAL = 2500.0;
  h.MENADAL = 100.0;
  h.KODMENY = "EUR";
  h.CIZIMENA = 1;
  h.DRUHFAKTURY = 1;
  h.KURZMENY1 = 24.0;
  h.KURZMENY2 = 25.0;
  h.KURZMENY3 = 25.0;
  h.HODNMENY1 = 100.0;
  h.HODNMENY2 = 100.0;
  h.TRETIKURZ = 1;
  BuildDocumentExchangeRecord(r, h, line);
  EXPECT_EQ(r.Kind, 3);
  // EUR 100.00 of an invoice at 24 (2400.00) paid out, valued at the
  // document's 25 (2500.00): a loss of 100.00.
  EXPECT_EQ(r.DifferenceKind, 2);
  EXPECT_DOUBLE_EQ(double(r.Difference), 100.0);
  // A document in a foreign currency stays kind 3 at the rate 1.00, and a
  // home-currency one paying an invoice is kind 0.
  for (auto [currency, foreign, kind] : {std::tuple{"EUR", uint8_t(1), 3}, std::tuple{"CZK", uint8_t(0), 0}}) {
    TAccountingDocumentHeader one = h;
    one.KODMENY = currency;
    one.CIZIMENA = foreign;
    one.KURZMENY3 = 1.0;
    TExchangeDifferenceRecord k{};
    BuildDocumentExchangeRecord(k, one, line);
    EXPECT_EQ(k.Kind, kind) << currency;
  }
  EXPECT_EQ(r.Side, 1);
  EXPECT_EQ(r.ThirdRate, 1);
  EXPECT_DOUBLE_EQ(double(r.Rate1), 24.0);
  EXPECT_DOUBLE_EQ(double(r.Amount3), 100.0);
  // The document gives no home amount; the computation values the payment
  // at the document's rate.
  EXPECT_DOUBLE_EQ(double(r.HomeAmount), 2500.0);

  // Lines that pay invoices supply the values themselves.
  h.FAKTVRADKU = 1;
  line.RDRUHFAKTURY = 2;
  line.RKURZMENY1 = 23.0;
  line.RKURZMENY2 = 24.5;
  line.RHODNMENY2 = 40.0;
  line.HODNMENY = 40.0;
  BuildDocumentExchangeRecord(r, h, line);
  EXPECT_EQ(r.Kind, 3);
  EXPECT_DOUBLE_EQ(double(r.Rate1), 23.0);
  EXPECT_DOUBLE_EQ(double(r.Rate3), 25.0);
  EXPECT_DOUBLE_EQ(double(r.Amount2), 40.0);
  EXPECT_DOUBLE_EQ(double(r.Amount3), 40.0);
}

}  // namespace
}  // namespace orb::ledger::test
