// The statement in memory: its sums by sign or by side, the line checks,
// the balance of an offsetting statement, the header from the bank account
// and the payment tolerance.
#include "statement_fixture.h"

#include "codelists/core/exchange_rates.h"
#include "base/program_hooks.h"
#include "records/shell/global_settings.h"

namespace orb::bank::test {
namespace {

class StatementEntryTest : public TStatementTest {
 protected:
  static TBankPaymentItem Item(uint8_t side, double amount) {
    TBankPaymentItem i;
    i.Side = side;
    i.Amount = amount;
    i.SecondAmount = amount;
    return i;
  }
};

TEST_F(StatementEntryTest, TheSumsGoBySignOrBySide) {
  struct TCase {
    uint8_t bySide, positiveSides;
    double credit, debit;
  };
  // Lines: +100 side 0, 0 side 0, -30 side 1, +7 side 2 (and +30 side 1
  // where side-1 amounts are shown positive).
  const TCase cases[] = {
      {0, 0, 107, -30},  // a zero amount is a debit; side 2 counts by its sign
      {1, 0, 100, -30},  // side 2 is left out
      {1, 1, 100, -30},  // side-1 amounts shown positive are subtracted
  };
  for (const TCase& c : cases) {
    SetInstallation(&shell::TInstallationRecord::SumBankaStrana, c.bySide);
    SetInstallation(&shell::TInstallationRecord::InsBankaTxtStrany, c.positiveSides);
    NewStatement({Item(0, 100), Item(0, 0), Item(1, c.positiveSides ? 30 : -30), Item(2, 7)});
    const TBankDocumentHeader& h = GetBankContext().Header;
    SCOPED_TRACE(int(c.bySide) * 10 + c.positiveSides);
    EXPECT_DOUBLE_EQ(double(h.KREDIT), c.credit);
    EXPECT_DOUBLE_EQ(double(h.DEBET), c.debit);
    EXPECT_DOUBLE_EQ(double(h.ZUSTATEK), 5000 + c.credit + c.debit);
    EXPECT_DOUBLE_EQ(double(h.CMKREDIT), 0.0);  // a home-currency statement keeps no second sums
  }
  // With the sums by sign a zero amount is a debit: a statement of zeros
  // has no credit.
  SetInstallation(&shell::TInstallationRecord::SumBankaStrana, 0);
  SetInstallation(&shell::TInstallationRecord::InsBankaTxtStrany, 0);
  NewStatement({Item(0, 0)});
  EXPECT_DOUBLE_EQ(double(GetBankContext().Header.KREDIT), 0.0);
}

TEST_F(StatementEntryTest, ANewStatementTakesTheNextNumbersAndTheBalanceOfItsAccount) {
  NewStatement({});
  const TBankDocumentHeader& h = GetBankContext().Header;
  EXPECT_EQ(h.DOKLAD.str(), "     1");
  EXPECT_EQ(h.PORADOVECI.str(), "   1");
  EXPECT_EQ(h.SDOKLAD.str(), "     0");
  EXPECT_DOUBLE_EQ(double(h.SZUSTATEK), 5000.0);
  EXPECT_EQ(h.SUAU.str(), "221000");
  EXPECT_EQ(h.KODMENY.str(), "CZK");
  EXPECT_EQ(h.DATZUST.Get(), kDate);
  EXPECT_EQ(h.OBDOBI.str(), "03-24");
  EXPECT_EQ(StatementEntry().Current.VariableSymbol, "0");
  EXPECT_EQ(StatementEntry().Current.PaymentDate, kDate);
}

TEST_F(StatementEntryTest, TheLineChecksNameTheFieldToGoTo) {
  struct TCase {
    const char* invoice;
    const char* account;
    int32_t date;
    double amount;
    int field;
    const char* message;
  };
  const int32_t d = common::DMYToDate(14, 3, 2024);
  // A profit-and-loss account needs no invoice number.
  const TCase cases[] = {
      {"0", "548000", 0, 10, 3, "Datum úhrady nesmí být nulové !"},
      {"0", "000000", d, 10, 4, "Účet nesmí být nulový !"},
      {"0", "548000", d, 0.004, 7, "Hodnota měny [CZK] nesmí být nulová !"},
      {"0", "548000", d, 0.01, -1, ""},
  };
  NewStatement({});
  for (const TCase& c : cases) {
    TBankPaymentItem i;
    i.InvoiceNumber = c.invoice;
    i.Account = c.account;
    i.PaymentDate = c.date;
    i.Amount = c.amount;
    int field = -1;
    std::string message;
    const bool ok = CheckPaymentItemQuiet(i, GetBankContext().Header, field, message);
    EXPECT_EQ(ok, c.field < 0) << c.message;
    if (c.field >= 0) {
      EXPECT_EQ(field, c.field);
      EXPECT_EQ(KamenickyToUtf8(message), c.message);
    }
  }
}

TEST_F(StatementEntryTest, AnOffsettingStatementMustBalanceWithinHalfAHundredth) {
  TBankAccountRecord a = StoredAccount();
  TBankAccountRecord changed = a;
  changed.Zapocet = 1;
  int32_t record = 0;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(BankAccounts().File, reinterpret_cast<uint8_t*>(&a), record));
  ASSERT_TRUE(recfile::UpdateRecord(BankAccounts().File, reinterpret_cast<uint8_t*>(&a),
                                    reinterpret_cast<uint8_t*>(&changed), record));
  auto line = [this](double amount) {
    TBankPaymentItem i;
    i.Side = amount < 0 ? 1 : 0;
    i.Account = "548000";
    i.PaymentDate = kDate;
    i.Amount = amount;
    NormalizePaymentItem(i);
    return i;
  };
  NewStatement({line(100.0), line(-99.99)});
  EXPECT_EQ(CheckStatementBeforeSave().Result, 3);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Nevyrovnaný zápočet, rozdíl stran : ["));
  EXPECT_THAT(warnings.back(), HasSubstr("Doklad nelze uložit."));
  warnings.clear();
  // Lines 0.009 apart: the sums are kept in hundredths and balance.
  NewStatement({line(100.004), line(-99.995)});
  EXPECT_EQ(CheckStatementBeforeSave().Result, 0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(StatementEntryTest, TheFirstFailingLineBecomesCurrent) {
  TBankPaymentItem good;
  good.Account = "548000";
  good.PaymentDate = kDate;
  good.Amount = 5;
  TBankPaymentItem bad = good;
  bad.PaymentDate = 0;
  NewStatement({good, bad});
  const TStatementCheck check = CheckStatementBeforeSave();
  EXPECT_EQ(check.Result, 2);
  EXPECT_EQ(check.Line, 2u);
  EXPECT_EQ(check.Field, 3);
  EXPECT_TRUE(GetBankContext().LineCheckFailed);
}

TEST_F(StatementEntryTest, ThePaymentToleranceAcceptsItsBoundEitherWay) {
  shell::GlobalSettings().ToleranceUhradBanka = 9.99;
  EXPECT_TRUE(WithinPaymentTolerance(1000.0, 990.01));
  EXPECT_TRUE(WithinPaymentTolerance(-990.01, 1000.0));
  EXPECT_FALSE(WithinPaymentTolerance(1000.0, 990.0));
  EXPECT_TRUE(WithinPaymentTolerance(-1000.0, 1000.0));  // by absolute value
  shell::GlobalSettings().ToleranceUhradBanka = 0;
  EXPECT_FALSE(WithinPaymentTolerance(1000.0, 999.99));
}

TEST_F(StatementEntryTest, ALineWithoutItsInvoiceOffersAnAccountingDocument) {
  NewStatement({});
  std::vector<std::string> made;
  THookScope<bool(const TBankDocumentHeader&, const TBankPaymentItem&, std::string&)> editor(
      NewAccountingDocumentForLineHook, [&](const TBankDocumentHeader&, const TBankPaymentItem& i, std::string& n) {
        made.push_back(i.InvoiceNumber);
        n = "55";
        return true;
      });
  TBankPaymentItem paid;
  paid.Kind = 1;
  paid.Account = "321000";
  EXPECT_FALSE(OfferAccountingDocumentForLine(paid));
  EXPECT_TRUE(questions.empty());  // a matched invoice needs no document
  TBankPaymentItem line;
  line.Account = "311000";
  line.InvoiceNumber = "77";
  answer = false;
  OfferAccountingDocumentForLine(line);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete pořídit nový účetní doklad ?"));
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(line.Kind, 0);
  answer = true;
  OfferAccountingDocumentForLine(line);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0], "        77");
  EXPECT_EQ(line.Kind, 3);
  EXPECT_EQ(line.VariableSymbol, "        55");  // a single station: the symbol names the document
}

TEST_F(StatementEntryTest, AStatementRateOutsideTheToleranceIsAskedAbout) {
  shell::InstallationRecord().RateTolerance = 2.0;
  struct TCase {
    double rate;
    bool asked;
  };
  // Around an average of 25: the band 24.5 .. 25.5 is open.
  for (const TCase& c :
       {TCase{25.0, false}, TCase{24.51, false}, TCase{24.5, true}, TCase{25.5, true}, TCase{30.0, true}}) {
    questions.clear();
    answer = false;
    EXPECT_EQ(CheckStatementRate(c.rate, 25.0), !c.asked) << c.rate;
    EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << c.rate;
  }
  answer = true;
  EXPECT_TRUE(CheckStatementRate(30.0, 25.0));  // the user keeps it
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("Kurz měny je mimo povolenou toleranci ±2.00%"));
  EXPECT_THAT(questions.back(), HasSubstr("Průměrný kurz : [25.00000000]"));
  EXPECT_FALSE(CheckStatementRate(0.0, 25.0));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Kurz měny nesmí být nulový"));
}

TEST_F(StatementEntryTest, AStatementInACurrencyTakesTheRateOfItsDate) {
  codelists::OpenExchangeRateList(codelists::kMainRateList);
  codelists::TExchangeRateRecord r{};
  r.Kod = "EUR";
  r.Datum = common::DMYToDate(1, 3, 2024);
  r.Kurz = 25.25;
  codelists::NormalizeExchangeRateRecord(r);
  AddTo(codelists::ExchangeRates().Files[codelists::kMainRateList], r);
  codelists::CloseExchangeRateList(codelists::kMainRateList);
  TBankDocumentHeader h{};
  h.KODMENY = "EUR";
  h.CIZIMENA = 1;
  h.DATZUST = kDate;
  DefaultStatementRate(h);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY), 25.25);
  h.KURZMENY = 24.0;  // a rate given stays
  DefaultStatementRate(h);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY), 24.0);
  h.KURZMENY = 0;
  h.DATZUST = common::DMYToDate(28, 2, 2024);  // before the first rate: none
  DefaultStatementRate(h);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY), 0.0);
}

// With the period check of statements on, a statement dated outside its
// period is asked about (and refused on "Ne"); inside it, or with the check
// off, nothing is asked.
TEST_F(StatementEntryTest, AStatementDatedOutsideItsPeriodIsAskedAbout) {
  std::vector<std::string> asked;
  bool answer = false;
  // The warning question: the heading, "~" and the question.
  WarningQuestionHook.Set([&](std::string_view text) {
    std::string shown(text);
    shown[shown.find('~')] = '|';
    asked.push_back(KamenickyToUtf8(shown));
    return answer;
  });
  TBankDocumentHeader& h = GetBankContext().Header;
  h.OBDOBI = "03-24";
  h.DATZUST = common::DMYToDate(2, 4, 2024);
  SetInstallation(&shell::TInstallationRecord::InsKontrBankyDatumObdobi, 0);
  EXPECT_TRUE(CheckStatementDate());
  EXPECT_TRUE(asked.empty());
  SetInstallation(&shell::TInstallationRecord::InsKontrBankyDatumObdobi, 1);
  EXPECT_FALSE(CheckStatementDate());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Období : [03-24]  Datum : [02.04.2024]|Datum vystavení dokladu je mimo účetní období !~\x02Je to v "
            "pořádku ?\x02");
  answer = true;
  EXPECT_TRUE(CheckStatementDate());
  h.DATZUST = common::DMYToDate(31, 3, 2024);
  asked.clear();
  EXPECT_TRUE(CheckStatementDate());
  EXPECT_TRUE(asked.empty());
  WarningQuestionHook.Reset();
}

}  // namespace
}  // namespace orb::bank::test
