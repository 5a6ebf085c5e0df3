// What the saldokonto asks of the bank documents: the penny rounding's
// generated document stored whole, the numbering check of its first
// number, and the exchange difference of a foreign bank line for its
// mikrosaldo entry.
#include "bank/screens/saldo_bank_documents.h"

#include "bank/core/exchange_differences.h"
#include "statement_fixture.h"

namespace orb::bank::test {
namespace {

class SaldoBankDocumentsTest : public TStatementTest {};

receivables::TPennyBankDocument PennyDocument() {
  receivables::TPennyBankDocument d;
  d.Document = "     7";
  d.Statement = "3";
  d.Period = "03-24";
  d.BankCode = "0100";
  d.BankAccount = "19-2000145399";
  d.Account = "395000";
  d.Date = common::DMYToDate(31, 3, 2024);
  d.LineCount = 2;
  d.Debet = -0.30;
  d.Kredit = 0.30;
  receivables::TPennyBankLine l;
  l.Key = "     7  1";
  l.VarSymbol = "2024001";
  l.Invoice = "2024001";
  l.Account = "311000";
  l.Text = "Haléřový rozdíl"_kam;
  l.Date = d.Date;
  l.Amount = 0.30;
  l.Side = 0;
  d.Lines.push_back(l);
  receivables::TPennyBankLine b;
  b.Key = "     7  2";
  b.VarSymbol = "0";
  b.Invoice = "0";
  b.Account = "548048";
  b.Text = "Vyrovnání"_kam;
  b.Date = d.Date;
  b.Amount = -0.30;
  b.Side = 1;
  b.Dimensions[0] = "    1";
  d.Lines.push_back(b);
  return d;
}

TEST_F(SaldoBankDocumentsTest, AGeneratedDocumentIsStoredWholeAndItsNumberMovesOnWhenTaken) {
  ASSERT_TRUE(StorePennyBankDocument(PennyDocument()));
  const TBankDocumentHeader h = StoredHeader("7");
  EXPECT_EQ(h.POCETVET.Get(), 2);
  EXPECT_EQ(h.SUAU.str(), "395000");
  EXPECT_EQ(h.OBDOBI.str(), "03-24");
  EXPECT_EQ(h.DATZUST.Get(), common::DMYToDate(31, 3, 2024));
  EXPECT_NEAR(double(h.DEBET), -0.30, 1e-9);
  EXPECT_NEAR(double(h.KREDIT), 0.30, 1e-9);
  TBankDocumentLine l{};
  ASSERT_TRUE(StoredLine("     7  1", l));
  EXPECT_EQ(l.FAKTURA.str(), "   2024001");
  EXPECT_EQ(l.SUAU.str(), "311000");
  EXPECT_NEAR(double(l.CASTKA), 0.30, 1e-9);
  EXPECT_EQ(l.STRANA, 0);
  ASSERT_TRUE(StoredLine("     7  2", l));
  EXPECT_EQ(l.SUAU.str(), "548048");
  EXPECT_NEAR(double(l.CASTKA), -0.30, 1e-9);
  EXPECT_EQ(l.STRANA, 1);
  EXPECT_EQ(l.CISSTRED.str(), "    1");

  // The numbering: empty refused, a taken number moved on, a number far
  // past the last one starts a new series only when the user says so.
  std::string number = " ";
  EXPECT_EQ(PennyDocumentNumberMessage(number), "Údaj nesmí být prázdný nebo nulový."_kam);
  number = "7";
  EXPECT_EQ(PennyDocumentNumberMessage(number), "");
  EXPECT_EQ(number, "     8");
  for (const auto& [answer, expected] : {std::pair{true, "    20"}, std::pair{false, "     8"}}) {
    THookScope<bool(std::string_view)> ask(QuestionHook, [answer = answer](std::string_view q) {
      EXPECT_NE(q.find("Chcete založit novou číselnou řadu?"_kam), std::string_view::npos);
      return answer;
    });
    number = "20";
    EXPECT_EQ(PennyDocumentNumberMessage(number), "");
    EXPECT_EQ(number, expected) << answer;
  }
}

TEST_F(SaldoBankDocumentsTest, TheMikrosaldoEntryOfAForeignLineTakesItsExchangeDifference) {
  // 100 USD invoiced at 25.00 and paid at 26.00 with 2 600.00 received:
  // a gain of 100.00 on the received side.
  TBankDocumentHeader h = GetBankContext().Header;
  TBankDocumentLine l{};
  l.STRANA = 0;
  l.KURZMENY1 = 25.0;
  l.KURZMENY2 = 26.0;
  l.HODNMENY1 = 100.0;
  l.HODNMENY2 = 100.0;
  l.CASTKACM = 100.0;
  l.CASTKA = 2600.0;
  const receivables::TMicroSaldoExchangeDifference d = MicroSaldoBankLineDifference(h, l);
  EXPECT_EQ(d.Side, 0);
  EXPECT_EQ(d.Result, 1);
  EXPECT_DOUBLE_EQ(d.Amount, 100.0);
  // A home line without rates has none.
  EXPECT_EQ(MicroSaldoBankLineDifference(h, TBankDocumentLine{}).Result, 0);
}

}  // namespace
}  // namespace orb::bank::test
