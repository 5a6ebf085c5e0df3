// Saving a statement: the lines and header written, each payment applied to
// its received invoice, the bank account moved on once; a re-saved
// statement reversed first; deletion undoing a document payment; a
// statement locked by the closing refused; a foreign statement stored in
// the home currency.
#include "bank/bank_closing_sources.h"
#include "closing/external_closing_setup.h"
#include "statement_fixture.h"

#include "bank/statement_invoices.h"
#include "ledger/ledger_saldo_services.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::bank::test {
namespace {

class StatementSaveTest : public TStatementTest {};

TEST_F(StatementSaveTest, ANewStatementIsStoredAppliedAndMovesTheAccountOnce) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  NewStatement({PaymentOf("2024001", 1000.0, kDate)});
  ASSERT_TRUE(SaveStatement());

  ExpectFirstStatementPaying("2024001", 1000.0);
  EXPECT_TRUE(StatementEntry().Items.empty());

  // Edited again with 600.00: its own number passes, the line is reversed
  // and rewritten, the account is not moved a second time.
  GetBankContext().Header = StoredHeader("1");
  StartStatement(1);
  ASSERT_EQ(StatementEntry().Items.size(), 1u);
  EXPECT_TRUE(CheckStatementNumber(GetBankContext().Header, false));
  StatementEntry().Items[0].Amount = -600.0;
  RecomputeStatementTotals(GetBankContext().Header);
  ASSERT_TRUE(SaveStatement());
  EXPECT_DOUBLE_EQ(double(StoredInvoice("2024001").UHRADKCS), 600.0);
  EXPECT_DOUBLE_EQ(double(StoredHeader("1").ZUSTATEK), 4400.0);
  EXPECT_DOUBLE_EQ(double(StoredAccount().Zustatek), 4000.0);
  EXPECT_EQ(StoredAccount().PosledniDoklad.str(), "     1");
  TBankDocumentLine l{};
  ASSERT_TRUE(StoredLine("     1  1", l));
  EXPECT_DOUBLE_EQ(double(l.CASTKA), -600.0);
}

TEST_F(StatementSaveTest, AnEditedStatementMayNotTakeAnotherStatementsNumber) {
  AddReceivedInvoice("11", "11", 100.0);
  NewStatement({PaymentOf("11", 100.0, kDate)});
  ASSERT_TRUE(SaveStatement());
  NewStatement({PaymentOf("11", 50.0, kDate)});
  EXPECT_EQ(GetBankContext().Header.DOKLAD.str(), "     2");
  EXPECT_TRUE(CheckStatementNumber(GetBankContext().Header, false));
  ASSERT_TRUE(SaveStatement());
  GetBankContext().Header = StoredHeader("2");
  StartStatement(1);
  GetBankContext().Header.DOKLAD = "     1";
  EXPECT_FALSE(CheckStatementNumber(GetBankContext().Header, true));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Záznam s tímto číslem už v souboru existuje"));
  GetBankContext().Header.DOKLAD = "      ";
  EXPECT_FALSE(CheckStatementNumber(GetBankContext().Header, false));
}

TEST_F(StatementSaveTest, ALinePayingAnInvoiceAndItsAdvanceChangesBoth) {
  AddReceivedInvoice("500", "500", 800.0);
  AddReceivedInvoice("499", "499", 300.0);
  TBankPaymentItem item = PaymentOf("500", 300.0, kDate);
  item.AdvanceInvoice = "499";
  NormalizePaymentItem(item);
  NewStatement({item});
  ASSERT_TRUE(SaveStatement());
  EXPECT_DOUBLE_EQ(double(StoredInvoice("500").UHRADKCS), 300.0);
  EXPECT_DOUBLE_EQ(double(StoredInvoice("499").UHRADKCS), 300.0);
  // Deleting the statement gives both back and clears their payment dates.
  ASSERT_TRUE(DeleteBankDocument(StoredHeader("1"), rmAutomatic));
  for (const char* n : {"500", "499"}) {
    EXPECT_DOUBLE_EQ(double(StoredInvoice(n).UHRADKCS), 0.0) << n;
    EXPECT_EQ(int32_t(StoredInvoice(n).DATUHRAD), 0) << n;
  }
  TBankDocumentLine l{};
  EXPECT_FALSE(StoredLine("     1  1", l));
  recfile::ResetEngineStatus();
}

TEST_F(StatementSaveTest, WithTheMikrosaldoEachLineMakesItsEntriesInsteadOfPayingTheInvoice) {
  microSaldo = true;
  std::vector<std::pair<bool, std::string>> built;
  THookScope<bool(const TBankDocumentHeader&, const TBankDocumentLine&, int, bool, uint8_t*)> make(
      MakeMicroSaldoFromBankLine, [&](const TBankDocumentHeader&, const TBankDocumentLine& l, int, bool advance, uint8_t*) {
        built.push_back({advance, l.DOKLADPORADI.str()});
        return true;
      });
  int added = 0;
  THookScope<bool(const uint8_t*, const uint8_t*, uint8_t)> update(
      ledger::UpdateMicroSaldo, [&](const uint8_t*, const uint8_t*, uint8_t mode) {
        added += mode == ledger::kMicroSaldoAdd ? 1 : -1;
        return true;
      });
  AddReceivedInvoice("500", "500", 800.0);
  TBankPaymentItem item = PaymentOf("500", 300.0, kDate);
  item.AdvanceInvoice = "499";
  NormalizePaymentItem(item);
  NewStatement({item});
  ASSERT_TRUE(SaveStatement());
  ASSERT_EQ(built.size(), 2u);
  EXPECT_FALSE(built[0].first);
  EXPECT_TRUE(built[1].first);
  EXPECT_EQ(added, 2);
  EXPECT_DOUBLE_EQ(double(StoredInvoice("500").UHRADKCS), 0.0);
  ASSERT_TRUE(DeleteBankDocument(StoredHeader("1"), rmAutomatic));
  EXPECT_EQ(added, 0);
}

TEST_F(StatementSaveTest, AnAccountingDocumentLineIsUndoneOnDeletionAndOnlyWarnedAboutOnReplacement) {
  std::vector<std::string> undone;
  THookScope<bool(std::string_view, const TBankDocumentLine&)> undo(
      UndoDocumentLinePaymentHook, [&](std::string_view number, const TBankDocumentLine&) {
        undone.push_back(std::string(number));
        return true;
      });
  TBankPaymentItem item;
  item.Kind = 3;
  item.Side = 0;
  item.VariableSymbol = "123";
  item.InvoiceNumber = "123";
  item.Account = "311000";
  item.PaymentDate = kDate;
  item.Amount = 250.0;
  NormalizePaymentItem(item);
  NewStatement({item});
  ASSERT_TRUE(SaveStatement());
  // Replacing it: a warning names the document, nothing is undone.
  GetBankContext().Header = StoredHeader("1");
  StartStatement(1);
  ASSERT_TRUE(SaveStatement());
  EXPECT_TRUE(undone.empty());
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Opravte účetní doklad [   123]"));
  // Deleting it: the document's payment is undone.
  ASSERT_TRUE(DeleteBankDocument(StoredHeader("1"), rmAutomatic));
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_EQ(undone[0], "   123");
}

TEST_F(StatementSaveTest, AStatementLockedByTheClosingIsNotReplaced) {
  AddReceivedInvoice("7", "7", 100.0);
  NewStatement({PaymentOf("7", 100.0, kDate)});
  ASSERT_TRUE(SaveStatement());
  TBankDocumentHeader h = StoredHeader("1");
  TBankDocumentHeader locked = h;
  locked.DATUZA = kDate;
  int32_t record = 0;
  ASSERT_TRUE(recfile::FindRecordByMainKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), record));
  ASSERT_TRUE(recfile::UpdateRecord(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h),
                                    reinterpret_cast<uint8_t*>(&locked), record));
  GetBankContext().Header = locked;
  StartStatement(1);
  StatementEntry().Items[0].Amount = -40.0;
  EXPECT_FALSE(SaveStatement());
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Doklad je blokován účetní uzávěrkou.");
  EXPECT_DOUBLE_EQ(double(StoredInvoice("7").UHRADKCS), 100.0);
  TBankDocumentLine l{};
  ASSERT_TRUE(StoredLine("     1  1", l));
  EXPECT_DOUBLE_EQ(double(l.CASTKA), -100.0);
}

// The period closing marks the saved statement: its correction is refused
// with the closing's message and changes nothing; once the closing is
// cancelled the correction is saved.
TEST_F(StatementSaveTest, ThePeriodClosingLocksTheStatementUntilItIsCancelled) {
  AddReceivedInvoice("7", "7", 100.0);
  NewStatement({PaymentOf("7", 100.0, kDate)});
  ASSERT_TRUE(SaveStatement());
  closing::test::SetUpClosingMarks("03-24", warnings);
  shell::InstallationRecord().UctovatBanka = 1;
  closing::ClosingMarkHooks.MarkBankDocuments.Set(MarkBankDocuments);
  // The closing runs from the menu, with no statement open.
  auto closing = [&](bool cancel) {
    CloseBankDocumentFiles();
    EXPECT_TRUE(closing::UpdateClosingMarks(cancel, true));
    EXPECT_TRUE(OpenBankDocumentFilesIn(dir.path()));
  };
  auto correct = [&] {
    GetBankContext().Header = StoredHeader("1");
    StartStatement(1);
    StatementEntry().Items[0].Amount = -40.0;
    RecomputeStatementTotals(GetBankContext().Header);
    return SaveStatement();
  };
  closing(false);
  EXPECT_EQ(StoredHeader("1").CISUZA, 255);
  EXPECT_FALSE(correct());
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), std::string("Doklad je blokován účetní uzávěrkou."_kam));  // as stored
  EXPECT_DOUBLE_EQ(double(StoredInvoice("7").UHRADKCS), 100.0);

  closing(true);
  EXPECT_EQ(StoredHeader("1").CISUZA, 0);
  EXPECT_TRUE(correct());
  EXPECT_DOUBLE_EQ(double(StoredInvoice("7").UHRADKCS), 40.0);
  closing::ResetClosingMarkHooks();
}

TEST_F(StatementSaveTest, AForeignStatementIsEditedInTheCurrencyAndStoredInTheHomeCurrency) {
  TBankPaymentItem item;
  item.Kind = 0;
  item.Side = 0;
  item.Account = "548000";
  item.PaymentDate = kDate;
  item.Amount = 100.0;  // EUR
  NormalizePaymentItem(item);
  NewStatement({item});
  TBankDocumentHeader& h = GetBankContext().Header;
  h.KODMENY = "EUR";
  h.CIZIMENA = 1;
  h.KURZMENY = 25.0;
  h.SZUSTATEK = 200.0;   // EUR while edited
  h.CMSZUSTAT = 5000.0;  // CZK
  RecomputeStatementTotals(h);
  EXPECT_DOUBLE_EQ(double(h.ZUSTATEK), 300.0);
  EXPECT_DOUBLE_EQ(double(h.CMZUSTAT), 7500.0);
  ASSERT_TRUE(SaveStatement());
  const TBankDocumentHeader stored = StoredHeader("1");
  EXPECT_DOUBLE_EQ(double(stored.ZUSTATEK), 7500.0);
  EXPECT_DOUBLE_EQ(double(stored.CMZUSTAT), 300.0);
  EXPECT_DOUBLE_EQ(double(stored.KREDIT), 2500.0);
  TBankDocumentLine l{};
  ASSERT_TRUE(StoredLine("     1  1", l));
  EXPECT_DOUBLE_EQ(double(l.CASTKA), 2500.0);
  EXPECT_DOUBLE_EQ(double(l.CASTKACM), 100.0);
  // Loaded again for editing, the statement shows the currency.
  GetBankContext().Header = stored;
  StartStatement(1);
  EXPECT_DOUBLE_EQ(double(GetBankContext().Header.ZUSTATEK), 300.0);
  EXPECT_DOUBLE_EQ(StatementEntry().Items[0].Amount, 100.0);
}

}  // namespace
}  // namespace orb::bank::test
