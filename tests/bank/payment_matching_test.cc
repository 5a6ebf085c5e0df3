// Matching a payment by its variable symbol: what is searched, the
// candidates of both invoice books and the payment orders in invoice-number
// order, an order shown on the row of the invoice it pays, the payments the
// open statement already has, and the inventory dialog's state date.
#include "bank/screens/payment_matching_screen.h"
#include "bank/core/statement_invoices.h"
#include "statement_fixture.h"

#include <cstring>
#include <map>

#include "invoices/core/invoice_arithmetic.h"

namespace orb::bank::test {
namespace {

// Issued invoices of the test, in the trade documents' header layout.
class PaymentMatchingTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    issued.Serve(dir.path());
  }
  void TearDown() override {
    TTestIssuedInvoices::Stop();
    ClosePaymentOrderFiles();
    TStatementTest::TearDown();
  }
  void AddIssued(std::string_view number, std::string_view symbol, double amount) {
    issued.Add(number, symbol, amount);
  }
  TTestIssuedInvoices issued;
};

TEST_F(PaymentMatchingTest, ASymbolOfZerosSearchesNothing) {
  AddReceivedInvoice("1", "0", 100.0);
  int searched = 0;
  THookScope<void(std::string_view)> wait(WaitBoxHook, [&](std::string_view) { ++searched; });
  TBankPaymentItem item;
  for (const char* symbol : {"0000", "0", "   ", ""})
    EXPECT_FALSE(MatchPaymentToInvoice(symbol, item, false, kDate, 1)) << symbol;
  EXPECT_EQ(searched, 0);
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(PaymentMatchingTest, BothInvoiceBooksAreListedByInvoiceNumber) {
  AddReceivedInvoice("300", "777", 1000.0);
  AddIssued("200", "777", 500.0);
  AddReceivedInvoice("100", "777", 0.004);  // nothing left to pay: not offered
  AddReceivedInvoice("400", "778", 50.0);   // another symbol
  const std::vector<TPaymentCandidate> c = CollectPaymentCandidates("777", kDate, 1);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].Item.InvoiceNumber, "       200");
  EXPECT_EQ(c[0].Item.Kind, 2);
  EXPECT_EQ(c[0].Item.Side, 0);
  EXPECT_DOUBLE_EQ(c[0].Item.Amount, 500.0);
  EXPECT_EQ(c[0].Item.Account, "311000");
  EXPECT_EQ(c[1].Item.InvoiceNumber, "       300");
  EXPECT_EQ(c[1].Item.Kind, 1);
  EXPECT_EQ(c[1].Item.Side, 1);
  EXPECT_DOUBLE_EQ(c[1].Item.Amount, -1000.0);
  EXPECT_EQ(c[1].Item.PartnerIco, "12345678");
  EXPECT_EQ(c[1].Item.PaymentDate, kDate);
  EXPECT_THAT(KamenickyToUtf8(FormatCandidateRow(c[1])), HasSubstr("Dodavatelská FA"));
}

TEST_F(PaymentMatchingTest, AnOrderOfAListedInvoiceMarksItsRowWithTheOrdersAmount) {
  AddReceivedInvoice("300", "777", 1000.0);
  OpenPaymentOrderFiles();
  auto order = [](int32_t internal, uint8_t source, std::string_view invoice, double amount) {
    TPaymentOrderRecord r{};
    r.INTDOKLAD = internal;
    r.SOUBOR = source;
    r.VARSYMB = common::RightAlignNumber("777", 10);
    r.CISFAKT = common::RightAlignNumber(invoice, 10);
    r.SUAU = "321000";
    r.CASTKA = amount;
    r.DATZPRAC = common::DMYToDate(10, 3, 2024);
    r.SUBJPLATBY = "Dodavatel s.r.o.";
    NormalizePaymentOrderRecord(r);
    return r;
  };
  AddTo(GetPaymentOrderFile(), order(5, 1, "300", 400.0));  // pays the listed invoice
  AddTo(GetPaymentOrderFile(), order(6, 0, "999", 70.0));   // typed in: a row of its own
  TPaymentOrderRecord paid = order(7, 0, "998", 80.0);
  paid.DATUHR = kDate;  // already paid: not offered
  AddTo(GetPaymentOrderFile(), paid);
  const std::vector<TPaymentCandidate> c = CollectPaymentCandidates("777", kDate, 1);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].Item.InvoiceNumber, "       300");
  EXPECT_TRUE(c[0].PaidByOrder);
  EXPECT_DOUBLE_EQ(c[0].Item.Amount, -400.0);
  EXPECT_EQ(c[0].Item.OrderNumber, 5);
  EXPECT_EQ(FormatCandidateRow(c[0]).substr(0, 1), "p");
  EXPECT_EQ(c[1].Item.Kind, 4);
  EXPECT_EQ(c[1].Item.OrderNumber, 6);
  EXPECT_DOUBLE_EQ(c[1].Item.Amount, -70.0);
}

TEST_F(PaymentMatchingTest, APaymentAlreadyInTheStatementIsNotOfferedAgain) {
  AddReceivedInvoice("300", "777", 1000.0);
  std::vector<TPaymentCandidate> c = CollectPaymentCandidates("777", kDate, 1);
  ASSERT_EQ(c.size(), 1u);
  StatementEntry().Items.push_back(c[0].Item);
  SetInstallation(&shell::TInstallationRecord::InsNoControlVS, 1);
  EXPECT_TRUE(CollectPaymentCandidates("777", kDate, 1).empty());
  EXPECT_EQ(CollectPaymentCandidates("777", kDate, 2).size(), 1u);  // other callers see it
  StatementEntry().Items[0].Amount = -600.0;                        // a part payment: the rest is offered
  EXPECT_EQ(CollectPaymentCandidates("777", kDate, 1).size(), 1u);
  SetInstallation(&shell::TInstallationRecord::InsNoControlVS, 0);
}

TEST_F(PaymentMatchingTest, TheChosenCandidateFillsTheItemAndAnImportedAmountStays) {
  AddReceivedInvoice("300", "777", 1000.0);
  TBankPaymentItem item;
  Keys().Key(platform::kKeyEnter);
  ASSERT_TRUE(MatchPaymentToInvoice("777", item, false, kDate, 1));
  EXPECT_EQ(item.InvoiceNumber, "       300");
  EXPECT_DOUBLE_EQ(item.Amount, -1000.0);
  TBankPaymentItem imported;
  imported.Amount = -250.0;
  Keys().Key(platform::kKeyEnter);
  ASSERT_TRUE(MatchPaymentToInvoice("777", imported, true, kDate, 1));
  EXPECT_EQ(imported.InvoiceNumber, "       300");
  EXPECT_DOUBLE_EQ(imported.Amount, -250.0);
  Keys().Key(platform::kKeyEsc);
  TBankPaymentItem cancelled;
  EXPECT_FALSE(MatchPaymentToInvoice("777", cancelled, false, kDate, 1));
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(PaymentMatchingTest, TheInventoryByPeriodTakesThePeriodsLastDay) {
  TInvoiceConditions c;
  c.SelectByPeriod = true;
  c.StatePeriod = "06-24";
  c.IcoFrom = "5";
  c.IcoTo = "";
  ApplyInventoryConditionRules(c);
  EXPECT_EQ(c.StateDate, common::DMYToDate(30, 6, 2024));
  EXPECT_EQ(c.IcoFrom, "00000005");
  EXPECT_EQ(c.IcoTo, "99999999");
  EXPECT_EQ(c.DocumentDate, kDate);  // empty: the working date
  EXPECT_EQ(c.HandledBy.size(), 20u);
  c.SelectByPeriod = false;
  c.StateDate = common::DMYToDate(15, 2, 2024);
  c.DocumentDate = common::DMYToDate(1, 2, 2024);
  c.IcoFrom = "9";
  c.IcoTo = "2";
  ApplyInventoryConditionRules(c);
  EXPECT_EQ(c.StatePeriod, "02-24");
  EXPECT_EQ(c.DocumentDate, c.StateDate);  // not earlier than the state
  EXPECT_EQ(c.IcoTo, "00000009");
}

// The menu rows below the candidates, by mode: what Enter on the last row
// and on the row after the invoice lists gives.
TEST_F(PaymentMatchingTest, OtherCallersEndTheCandidateListWithTheContinueRow) {
  AddReceivedInvoice("300", "777", 1000.0);
  struct TCase {
    uint8_t mode;
    int downs;
    uint8_t result;
  };
  // Rows: candidate, separator, 1., 2., [3. posting codes,] separator, continue.
  for (const TCase& c : {TCase{1, 5, 6}, TCase{2, 4, 6}, TCase{1, 3, 5}, TCase{2, 3, 6}}) {
    for (int i = 0; i < c.downs; ++i) Keys().Key(platform::kKeyDown);
    Keys().Key(platform::kKeyEnter);
    TBankPaymentItem work;
    EXPECT_EQ(PickInvoiceByVariableSymbol("777", work, kDate, c.mode), c.result) << int(c.mode) << " " << c.downs;
    EXPECT_EQ(Keys().Pending(), 0u);
  }
}

}  // namespace
}  // namespace orb::bank::test
