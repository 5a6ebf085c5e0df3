// A bank statement paying an issued invoice: the statement's matching finds
// the invoice through the trade documents' services, the save pays it and a
// re-save with a smaller amount leaves only that amount paid.
#include <gtest/gtest.h>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_documents.h"
#include "bank/core/posting_protocol.h"
#include "bank/screens/payment_matching_screen.h"
#include "bank/core/statement_entry.h"
#include "bank/core/statement_invoices.h"
#include "bank/core/statement_save.h"
#include "codelists/dimension_lists_fixture.h"
#include "records/shell/file_names.h"
#include "trade_fixture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "records/shell/install_record.h"

namespace orb::trade::test {
namespace {

// Both tests start from the same books: one bank account with a balance of 5000 and last document
// "0", and one issued invoice, 2024050, for 1000 with nothing paid on it.
class BankStatementPaymentTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // The period is kept in two global places, and both must name the month in which kDate lies.
    common::PeriodSettings.ucetniObdobi = "03-24";
    shell::Naming().UcetniObdobi = "03-24";
    common::SetWorkingDate(kDate);
    bank::ResetStatementEntry();
    ASSERT_TRUE(bank::OpenBankDocumentFilesIn(dir.path()));
    bank::OpenBankAccountFile();
    bank::TBankAccountRecord r{};
    r.KodBanky = "0100";
    r.CisloUctu = "19-2000145399";
    r.SuAu = "221000";
    r.Zustatek = 5000.0;
    r.PosledniDoklad = "0";
    bank::NormalizeBankAccountRecord(r);
    codelists::test::AddTo(bank::BankAccounts().File, r);
    // The trade files must be open before CurrentTradeFiles() can take the invoice header below.
    OpenPair();
    TTradeDocumentHeader h = Invoice("2024050", 1000.0, 0.0);
    h.SUAUODBE = "311000";
    NormalizeTradeDocumentHeader(h);
    codelists::test::AddTo(CurrentTradeFiles().Header, h);
  }
  void TearDown() override {
    // The statement being entered is global state, so it is cleared here as well as in SetUp and
    // no items pass from one test to the next.
    bank::ResetStatementEntry();
    bank::CloseBankDocumentFiles();
    bank::CloseBankAccountFile();
    common::PeriodSettings = common::TPeriodSettings{};
    TTradeTest::TearDown();
  }
  TTradeDocumentHeader StoredInvoice() {
    TTradeDocumentHeader h{};
    // The main key holds the number right-aligned to ten characters, so the seven digits take
    // three leading spaces; the read then fills in the rest of h.
    h.CISLOFA = "   2024050";
    EXPECT_TRUE(recfile::ReadRecordByMainKey(CurrentTradeFiles().Header, HeaderBytes(h)));
    return h;
  }
  // Reads the statement back from the file, not from the bank context, so the checks see what was
  // written. Its key is the number right-aligned to six characters.
  bank::TBankDocumentHeader StoredStatement() {
    bank::TBankDocumentHeader h{};
    h.DOKLAD = "     1";
    EXPECT_TRUE(recfile::ReadRecordByKey(bank::GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), 1));
    return h;
  }
  const int32_t kDate = D(20, 3, 2024);
};

TEST_F(BankStatementPaymentTest, TheIssuedInvoiceIsPaidOnceAndRepaidAfterAnEdit) {
  bank::StatementEntry().LastAccount = "19-2000145399";
  bank::StatementEntry().LastBankCode = "0100";
  bank::StartStatement(0);
  bank::TBankContext& c = bank::GetBankContext();
  bank::TBankAccountRecord account{};
  ASSERT_TRUE(bank::FindBankAccount("0100", "19-2000145399", account));
  bank::FillHeaderFromBankAccount(c.Header, account, false);
  bank::TBankPaymentItem item;
  // The key is queued before the call because the matching waits for a choice while it runs.
  Keys().Key(platform::kKeyEnter);  // the one candidate of the symbol
  ASSERT_TRUE(bank::MatchPaymentToInvoice("2024050", item, false, kDate, 1));
  // Kind 2 marks an issued invoice, and side 0 puts the amount on the credit side; the saved line
  // carries the same two values in DRUHUHRADY and STRANA.
  EXPECT_EQ(item.Kind, 2);
  EXPECT_EQ(item.Side, 0);
  EXPECT_DOUBLE_EQ(item.Amount, 1000.0);
  bank::StatementEntry().Items = {item};
  // The totals come from the items, so they are recomputed after each change of the items and
  // before the save.
  bank::RecomputeStatementTotals(c.Header);
  ASSERT_TRUE(bank::SaveStatement());

  bank::TBankDocumentHeader h = StoredStatement();
  EXPECT_EQ(h.DOKLAD.str(), "     1");
  // Opening balance 5000 plus the credit of 1000 gives the closing balance of 6000.
  EXPECT_DOUBLE_EQ(double(h.SZUSTATEK), 5000.0);
  EXPECT_DOUBLE_EQ(double(h.KREDIT), 1000.0);
  EXPECT_DOUBLE_EQ(double(h.ZUSTATEK), 6000.0);
  EXPECT_EQ(h.POCETVET.Get(), 1);
  bank::TBankDocumentLine l{};
  // A line's key is the statement number in six characters followed by the line number in three.
  l.DOKLADPORADI = "     1  1";
  ASSERT_TRUE(recfile::ReadRecordByKey(c.LineFile, reinterpret_cast<uint8_t*>(&l), 1));
  EXPECT_EQ(l.DRUHUHRADY, 2);
  EXPECT_EQ(l.STRANA, 0);
  EXPECT_EQ(l.TYPDAT, 1);
  EXPECT_DOUBLE_EQ(double(StoredInvoice().UHRADKCS), 1000.0);
  EXPECT_EQ(int32_t(StoredInvoice().DATUHRAD), kDate);
  // The account is read again because the local copy dates from before the save.
  ASSERT_TRUE(bank::FindBankAccount("0100", "19-2000145399", account));
  EXPECT_DOUBLE_EQ(double(account.Zustatek), 6000.0);
  EXPECT_EQ(account.PosledniDoklad.str(), "     1");

  // StartStatement(1) loads the lines of the statement whose header is in the context, so the
  // stored header goes there first.
  c.Header = h;
  bank::StartStatement(1);
  bank::StatementEntry().Items[0].Amount = 600.0;
  bank::RecomputeStatementTotals(c.Header);
  ASSERT_TRUE(bank::SaveStatement());
  // The save takes back the old payment before it enters the new one: 1000 - 1000 + 600 = 600, not
  // 1600.
  EXPECT_DOUBLE_EQ(double(StoredInvoice().UHRADKCS), 600.0);
  ASSERT_TRUE(bank::FindBankAccount("0100", "19-2000145399", account));
  EXPECT_DOUBLE_EQ(double(account.Zustatek), 6000.0);  // not moved again
  // The statement's own balance does follow the edit, 5000 + 600 = 5600, while the account stays
  // at 6000.
  EXPECT_DOUBLE_EQ(double(StoredStatement().ZUSTATEK), 5600.0);
}

// With the mikrosaldo kept, the payment document's invoice variables take
// the issued invoice's paid amount from the mikrosaldo sums, not from the
// header's own paid field.
TEST_F(BankStatementPaymentTest, ThePaymentDocumentShowsTheMikrosaldoPaidAmount) {
  shell::InstallationRecord().InsMSaldo = 1;
  TTradeDocumentHeader inv = StoredInvoice();
  TTradeDocumentHeader paid = inv;
  // The header's own paid field is left at zero, so the 400 expected below can come only from
  // SUM_UHRADA.
  paid.UHRADKCS = 0.0;
  paid.SUMPREDPIS = 1000.0;
  paid.SUM_UHRADA = 400.0;  // this statement's line, entered in the mikrosaldo
  int32_t record = 0;
  // The update needs the record's number and its old image beside the new one; this read supplies
  // both.
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(CurrentTradeFiles().Header, HeaderBytes(inv), record));
  ASSERT_TRUE(recfile::UpdateRecord(CurrentTradeFiles().Header, HeaderBytes(inv), HeaderBytes(paid), record));

  bank::TBankContext& c = bank::GetBankContext();
  bank::TBankDocumentHeader h{};
  h.DOKLAD = "1";
  // The header's line count has to agree with the single line added below.
  h.POCETVET = 1;
  bank::NormalizeBankDocumentHeader(h);
  codelists::test::AddTo(c.HeaderFile, h);
  bank::TBankDocumentLine l{};
  l.TYPDAT = 1;
  l.DOKLADPORADI = bank::BankLineKey("1", 1);
  l.DRUHUHRADY = 2;
  l.STRANA = 0;
  l.FAKTURA = "2024050";
  l.SUAU = "311000";
  l.CASTKA = 400.0;
  bank::NormalizeBankDocumentLine(l);
  codelists::test::AddTo(c.LineFile, l);
  c.Header = StoredStatement();

  // Values are compared as printed, with a dot between thousands and a comma before the decimals.
  const struct {
    const char* variable;
    const char* value;
  } cases[] = {{"@HODNFAKT", "1.000,00"}, {"@ZAPOFAKT", "400,00"}, {"@UHRAFAKT", "0,00"}, {"@ZUSTFAKT", "1.000,00"}};
  for (const auto& v : cases)
    EXPECT_EQ(common::TrimText(bank::BankPrintVariable(v.variable, "", 1)), v.value) << v.variable;
  bank::EndBankDocumentsPrint();
  // The installation record is global and this fixture's TearDown leaves the flag alone, so the
  // test puts it back itself.
  shell::InstallationRecord().InsMSaldo = 0;
}

}  // namespace
}  // namespace orb::trade::test
