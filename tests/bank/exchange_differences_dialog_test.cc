// The exchange-rate difference dialog headless: F2 accepts a payment inside
// the rate tolerance with the default accounts, a zero payment rate is
// refused with its message, Esc leaves the record as it was, F4 asks the
// posting key, a currency cash desk line opens on its editable counter rate.
#include "bank/core/exchange_differences.h"
#include "ledger/screens/result_statement_settings.h"
#include "platform/file.h"
#include "bank_fixture.h"
#include "records/shell/install_record.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEsc;

class ExchangeDifferenceDialogTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    // The dialog in the computation's hook, as the bank's start-up stores it.
    ComputeExchangeRateDifferences.Set(RunExchangeDifferenceDialog);
    shell::InstallationRecord().RateTolerance = 5.0;
  }
  void TearDown() override {
    ComputeExchangeRateDifferences.Reset();
    TBankTest::TearDown();
  }
  // A home-currency payment of 1 000 units at 26 of an invoice issued at 25.
  static TExchangeDifferenceRecord Payment(double k2) {
    TExchangeDifferenceRecord r;
    r.Currency = "EUR";
    r.DebitAccount = "221000";
    r.CreditAccount = "311000";
    r.Side = 0;
    r.SeparatelyValued = true;
    r.K1 = 25;
    r.CM1 = 1000;
    r.K2 = k2;
    r.CM2 = 1000;
    r.K3 = 26;
    r.CM3 = 1000;
    r.UB = 26000;
    return r;
  }
};

TEST_F(ExchangeDifferenceDialogTest, F2AcceptsTheGainWithTheDefaultAccounts) {
  TExchangeDifferenceRecord r = Payment(26);
  TExchangePosting p;
  Keys().Key(KeyF(2));
  ASSERT_TRUE(ComputeExchangeRateDifferences("221000", "BANKA", 0, 0, r, p));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(r.Result, 1);
  EXPECT_DOUBLE_EQ(r.KR, 1000.0);
  EXPECT_DOUBLE_EQ(r.Gain, 1000.0);
  EXPECT_EQ(p.GainAccount, "663100");
  EXPECT_EQ(p.LossAccount, "563100");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ExchangeDifferenceDialogTest, AZeroPaymentRateIsRefusedAndEscLeavesTheRecord) {
  TExchangeDifferenceRecord r = Payment(0);
  r.SourceKind = 0;
  TExchangePosting p;
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(ComputeExchangeRateDifferences("221000", "BANKA", 0, 0, r, p));
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Kurz pro ocenění úhrady faktury nesmí být nulový."));
  EXPECT_DOUBLE_EQ(r.K2, 0.0);
  EXPECT_EQ(r.Result, 0);
  EXPECT_TRUE(p.GainAccount.empty());
}

// A line of a currency cash desk (kind 2) opens with its counter rate
// editable: the rate typed there is compared with the cash desk's valuation,
// and equal values leave no difference.
TEST_F(ExchangeDifferenceDialogTest, ACashDeskLineOpensOnItsCounterRate) {
  TExchangeDifferenceRecord r = Payment(0);
  r.SeparatelyValued = false;
  r.CM2 = 0;
  r.UB = 0;
  TExchangePosting p;
  Keys().Type("26").Key(platform::kKeyEnter).Key(KeyF(2));
  ASSERT_TRUE(ComputeExchangeRateDifferences("211000", "POKLADNA", 0, 2, r, p));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_DOUBLE_EQ(r.K1, 26.0);
  EXPECT_DOUBLE_EQ(r.CM3, 1000.0);
  EXPECT_DOUBLE_EQ(r.PU, 26000.0);
  EXPECT_EQ(r.Result, 0);
}

// F4 opens the posting key over the six dimension codes; what it confirms
// (normalised) goes with the accepted difference, and nothing is written to
// the source's settings file (the key is the one given).
TEST_F(ExchangeDifferenceDialogTest, F4AsksThePostingKeyAndItsDimensionsGoWithTheDifference) {
  shell::InstallationRecord().PovinyZakaz = 1;
  TExchangeDifferenceRecord r = Payment(26);
  TExchangePosting p;
  p.Order = "3";
  p.Machine = "4";
  Keys().Key(KeyF(4)).Key(KeyF(2)).Key(KeyF(2));
  const bool accepted = ComputeExchangeRateDifferences("221000", "BANKA", 0, 0, r, p);
  shell::InstallationRecord().PovinyZakaz = 0;
  ASSERT_TRUE(accepted);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(p.Order, "   3");
  EXPECT_EQ(p.Machine, "   4");
  EXPECT_EQ(p.Oj2, "     0");
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(ledger::PostingKeyFileName("BANKA"), e));
}

}  // namespace
}  // namespace orb::bank::test
