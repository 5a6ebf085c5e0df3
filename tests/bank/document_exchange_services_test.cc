// The exchange differences of the accounting and cash documents through the
// bank's unit, as the bank module stores them: a currency document paying a
// received invoice at a rate above the invoice's books a loss, at a rate
// below a gain; the dialog gets the documents' record and its posting and
// gives back what the user changed.
#include "bank/core/document_exchange_services.h"

#include "bank_fixture.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_services.h"

namespace orb::bank::test {
namespace {

class DocumentExchangeServicesTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    InstallDocumentExchangeServices();
  }
  void TearDown() override {
    ledger::ResetDocumentServices();
    ComputeExchangeRateDifferences.Reset();
    TBankTest::TearDown();
  }
};

TEST_F(DocumentExchangeServicesTest, ACurrencyDocumentPayingAnInvoiceGetsItsDifference) {
  // EUR 100.00 of an invoice booked at 25.00, paid out of the currency cash
  // desk at the document's rate: 26.00 a loss of 100.00, 24.50 a gain of
  // 50.00 (100 x (26 - 25), 100 x (25 - 24.5)).
  struct Case {
    double rate;
    uint8_t kind;
    double difference;
  } cases[] = {{26.0, 2, 100.00}, {24.5, 1, 50.00}, {25.0, 0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ledger::TAccountingDocumentHeader h{};
    h.CIZIMENA = 1;
    h.KODMENY = "EUR";
    h.KC_DAL = 100 * c.rate;
    h.MENADAL = 100.0;
    h.DRUHFAKTURY = 1;
    h.KURZMENY1 = 25.0;
    h.HODNMENY1 = 100.0;
    h.KURZMENY2 = c.rate;
    h.HODNMENY2 = 100.0;
    h.KURZMENY3 = c.rate;
    ledger::TExchangeDifferenceRecord r{};
    ledger::BuildDocumentExchangeRecord(r, h, ledger::TAccountingDocumentLine{});
    EXPECT_EQ(r.Kind, 3);
    EXPECT_EQ(r.Side, 1);
    EXPECT_EQ(r.DifferenceKind, c.kind);
    EXPECT_DOUBLE_EQ(double(r.Difference), c.difference);
  }
}

TEST_F(DocumentExchangeServicesTest, TheDialogEditsTheDocumentRecordAndItsPosting) {
  TExchangeDifferenceRecord seen;
  std::string account, source;
  uint8_t kind = 0;
  ComputeExchangeRateDifferences.Set([&](std::string_view documentAccount, std::string_view sourceName, uint8_t,
                                         uint8_t sourceKind, TExchangeDifferenceRecord& r, TExchangePosting& p) {
    seen = r;
    account = documentAccount;
    source = sourceName;
    kind = sourceKind;
    r.K2 = 26.0;
    r.SeparatelyValued = true;
    ComputeExchangeDifferenceCore(r);
    p.GainAccount = "663200";
    p.CostCentre = "  100";
    return true;
  });
  ledger::TExchangeDifferenceRecord d{};
  d.Kind = 3;
  d.Side = 1;
  d.Rate1 = 25.0;
  d.Amount1 = 100.0;
  d.Rate2 = 25.0;
  d.Amount2 = 100.0;
  d.Rate3 = 26.0;
  d.Amount3 = 100.0;
  ledger::TExchangeDifferencePosting p{"211100", "POKLADNA", 0, 3, "663100", "563100", "", "", "", "", "", ""};
  ASSERT_TRUE(ledger::DocumentServices.ComputeExchangeRateDifferences(d, p));
  EXPECT_EQ(account, "211100");
  EXPECT_EQ(source, "POKLADNA");
  EXPECT_EQ(kind, 3);
  EXPECT_DOUBLE_EQ(seen.K1, 25.0);
  EXPECT_DOUBLE_EQ(seen.CM2, 100.0);
  EXPECT_DOUBLE_EQ(seen.K3, 26.0);
  EXPECT_DOUBLE_EQ(double(d.Rate2), 26.0);
  EXPECT_EQ(d.ThirdRate, 1);
  EXPECT_EQ(d.DifferenceKind, 2);
  EXPECT_DOUBLE_EQ(double(d.Difference), 100.0);
  EXPECT_EQ(p.gain, "663200");
  EXPECT_EQ(p.loss, "563100");
  EXPECT_EQ(p.costCentre, "  100");
  // Left without saving: the record stays as it was.
  ComputeExchangeRateDifferences.Set(
      [](std::string_view, std::string_view, uint8_t, uint8_t, TExchangeDifferenceRecord& r, TExchangePosting&) {
        r.K2 = 99;
        return false;
      });
  EXPECT_FALSE(ledger::DocumentServices.ComputeExchangeRateDifferences(d, p));
  EXPECT_DOUBLE_EQ(double(d.Rate2), 26.0);
}

}  // namespace
}  // namespace orb::bank::test
