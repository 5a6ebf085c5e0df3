// Saving a statement: the lines and header written, each payment applied to
// its received invoice, the bank account moved on once; a re-saved
// statement reversed first; deletion undoing a document payment; a
// statement locked by the closing refused; a foreign statement stored in
// the home currency.
#include "bank/core/bank_closing_sources.h"
#include "closing/external_closing_setup.h"
#include "statement_fixture.h"

#include "bank/core/statement_invoices.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "common/period_checks.h"
#include "common/group_totals.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::bank::test {
namespace {

class StatementSaveTest : public TStatementTest {
 protected:
  // A kind-3 line of 250.00 received for the accounting document "123".
  TBankPaymentItem DocumentLineItem() const {
    TBankPaymentItem item;
    item.Kind = 3;
    item.Side = 0;
    item.VariableSymbol = "123";
    item.InvoiceNumber = "123";
    item.Account = "311000";
    item.PaymentDate = kDate;
    item.Amount = 250.0;
    NormalizePaymentItem(item);
    return item;
  }
  // An accounting document entered for a statement (its number in DOKLAD)
  // with its internal number, 250.00 paid of received invoice 500; locked by
  // the accounting closing when asked.
  void StoreLineDocument(const char* number, const char* statement, bool locked = false) {
    ledger::TAccountingDocumentHeader d{};
    d.DOKLAD = common::RightAlignNumber(statement, 6);
    d.CISLOVETY = common::RightAlignNumber(number, 6);
    d.SUAUR = "221000";
    d.DATVYST = kDate;
    d.KC_DAL = 250.0;
    d.DRUHFAKTURY = 1;
    d.CISLOFA = "500";
    if (locked) d.DATUZA = kDate;
    ledger::NormalizeDocumentHeader(d);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(d)));
  }

  // Whether the accounting document of an internal number is stored.
  bool LineDocumentStored(std::string_view number) {
    EXPECT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    ledger::TAccountingDocumentHeader d{};
    d.CISLOVETY = number;
    const bool stored = recfile::ReadRecordByKey(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(d), 3);
    recfile::ResetEngineStatus();
    ledger::CloseAccountingDocumentFiles();
    return stored;
  }
};

TEST_F(StatementSaveTest, ANewStatementIsStoredAppliedAndMovesTheAccountOnce) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  NewStatement({PaymentOf("2024001", 1000.0, kDate)});
  ASSERT_TRUE(SaveStatement());

  ExpectFirstStatementPaying("2024001", 1000.0);
  EXPECT_TRUE(StatementEntry().Items.empty());

  // Edited again with 600.00: its own number passes, the line is reversed
  // and rewritten, the account is not moved a second time.
  GetBankContext().Header = StoredHeader("1");
  {
    // The stored lines load under their wait box, closed again.
    std::vector<std::string> boxes;
    int closed = 0;
    THookScope<void(std::string_view)> wait(WaitBoxHook, [&](std::string_view t) { boxes.emplace_back(t); });
    THookScope<void()> close(CloseWindowHook, [&] { ++closed; });
    StartStatement(1);
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("Nahrávám banku z disku ..."_kam)});
    EXPECT_EQ(closed, 1);
  }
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

// The mikrosaldo kept (accounts 311 and 321 in set 21) in the working
// folder, with the saldokonto's update routines.
class StatementMicroSaldoTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    microSaldo = true;
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "311???,321???");
    common::StringCacheState.loading = false;
    ledger::ResetMicroSaldoState();
    receivables::InstallMicroSaldoUpdateHooks();
    ledger::OpenMicroSaldoFile();
    ASSERT_TRUE(ledger::IsMicroSaldoOpen());
  }
  void TearDown() override {
    ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    receivables::ResetMicroSaldoUpdateHooks();
    common::ResetStringCache();
    TStatementTest::TearDown();
  }
  // The stored entries in key 3 order.
  static std::vector<ledger::TMicroSaldoRecord> Entries() {
    std::vector<ledger::TMicroSaldoRecord> out;
    recfile::TRecordFile* f = ledger::MicroSaldo().File;
    std::string key;
    int32_t n = 0;
    if (recfile::ClearKeyPosition(f, 3))
      while (recfile::NextKeyEntry(f, key, n, 3)) {
        ledger::TMicroSaldoRecord r;
        EXPECT_TRUE(recfile::ReadRecordAt(f, ledger::MicroSaldoBytes(r), n));
        out.push_back(r);
      }
    recfile::ResetEngineStatus();
    return out;
  }
};

TEST_F(StatementMicroSaldoTest, EachLineWritesItsEntriesAndTheAdvancesAndDeletingTakesThemOut) {
  AddReceivedInvoice("500", "500", 800.0);
  AddReceivedInvoice("499", "499", 300.0);
  TBankPaymentItem item = PaymentOf("500", 300.0, kDate);
  item.AdvanceInvoice = "499";
  NormalizePaymentItem(item);
  NewStatement({item});
  ASSERT_TRUE(SaveStatement());
  const std::vector<ledger::TMicroSaldoRecord> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  const bool ownFirst = entries[0].TYP == 'B';
  const ledger::TMicroSaldoRecord& own = entries[ownFirst ? 0 : 1];
  const ledger::TMicroSaldoRecord& advance = entries[ownFirst ? 1 : 0];
  EXPECT_EQ(own.TYP, 'B');
  EXPECT_EQ(own.FAKTURA.str(), "       500");
  EXPECT_EQ(own.SuAu.str(), "321000");
  EXPECT_EQ(own.DOKLAD.str(), "     1");
  EXPECT_EQ(own.RADEK.Get(), 1);
  // A debit line (STRANA 1) stored with CASTKA -300.00 books 300.00 on MD.
  EXPECT_DOUBLE_EQ(double(own.MD), 300.0);
  EXPECT_DOUBLE_EQ(double(own.DAL), 0.0);
  EXPECT_EQ(own.DATUM.Get(), kDate);
  EXPECT_EQ(common::TrimText(own.TEXT.view()), "Běžný KB Praha"_kam);
  EXPECT_EQ(advance.TYP, 'b');
  EXPECT_EQ(advance.FAKTURA.str(), "       499");
  EXPECT_DOUBLE_EQ(double(advance.MD), 300.0);
  EXPECT_EQ(common::TrimText(advance.TEXT.view()), "Úhrada zálohy:499"_kam);
  // Both invoices are refreshed from the mikrosaldo.
  EXPECT_DOUBLE_EQ(double(StoredInvoice("500").SUM_UHRADA), 300.0);
  EXPECT_DOUBLE_EQ(double(StoredInvoice("499").SUM_UHRADA), 300.0);
  ASSERT_TRUE(DeleteBankDocument(StoredHeader("1"), rmAutomatic));
  EXPECT_TRUE(Entries().empty());
  EXPECT_DOUBLE_EQ(double(StoredInvoice("500").SUM_UHRADA), 0.0);
  EXPECT_DOUBLE_EQ(double(StoredInvoice("499").SUM_UHRADA), 0.0);
}

TEST_F(StatementSaveTest, AnAccountingDocumentLineIsUndoneOnDeletionAndOnlyWarnedAboutOnReplacement) {
  ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  StoreLineDocument("123", "1");
  ledger::CloseAccountingDocumentFiles();
  NewStatement({DocumentLineItem()});
  ASSERT_TRUE(SaveStatement());
  // Replacing it: a warning names the document, nothing is undone.
  GetBankContext().Header = StoredHeader("1");
  StartStatement(1);
  ASSERT_TRUE(SaveStatement());
  EXPECT_TRUE(LineDocumentStored("   123"));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Opravte účetní doklad [   123]"));
  // Deleting it: the document is deleted with its payment.
  ASSERT_TRUE(DeleteBankDocument(StoredHeader("1"), rmAutomatic));
  EXPECT_FALSE(LineDocumentStored("   123"));
}

// The routine the start-up stores: the document generated for a kind-3
// line (internal number "   123") is deleted with the documents' delete
// method, which takes its invoice payment back; a document locked by the
// closing ("   125"), one entered for another statement ("   126", the user
// is asked to correct it) and a document of no line stay.
TEST_F(StatementSaveTest, DeletingAStatementDeletesTheDocumentOfItsKind3LineAndTakesItsPaymentBack) {
  ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  // Entered for statement 1, except 126, entered for statement 99; 125 is
  // locked by the accounting closing.
  StoreLineDocument("123", "1");
  StoreLineDocument("124", "1");
  StoreLineDocument("125", "1", true);
  StoreLineDocument("126", "99");
  ledger::CloseAccountingDocumentFiles();
  // Invoice 500, whose 250.00 the documents paid.
  invoices::TReceivedInvoiceHeader paid = ReceivedInvoice("500", "500", 1000.0);
  paid.UHRADKCS = 250.0;
  invoices::NormalizeReceivedInvoiceHeader(paid);
  AddTo(invoices::ReceivedInvoiceFiles().Header, paid);
  THookScope<bool()> protection(common::PeriodCheckHooks().InsOznacVetyUcetUza, [] { return true; });
  TBankPaymentItem locked = DocumentLineItem(), other = DocumentLineItem();
  locked.VariableSymbol = "125";
  other.VariableSymbol = "126";
  NormalizePaymentItem(locked);
  NormalizePaymentItem(other);
  NewStatement({DocumentLineItem(), locked, other});
  ASSERT_TRUE(SaveStatement());
  ASSERT_TRUE(DeleteBankDocument(StoredHeader("1"), rmAutomatic));
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Doklad [1] je uzamčen.")));
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Opravte účetní doklad [   126]")));
  // Taken back once: invoice 500 is paid 250.00 less.
  EXPECT_DOUBLE_EQ(double(StoredInvoice("500").UHRADKCS), 0.0);
  ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  for (const auto& [number, kept] :
       {std::pair{"   123", false}, std::pair{"   124", true}, std::pair{"   125", true}, std::pair{"   126", true}}) {
    ledger::TAccountingDocumentHeader d{};
    d.CISLOVETY = number;
    EXPECT_EQ(recfile::ReadRecordByKey(ledger::DocumentWorkArea().HeaderFile, ledger::Bytes(d), 3), kept) << number;
    recfile::ResetEngineStatus();
  }
  ledger::CloseAccountingDocumentFiles();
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

// A line with a currency amount and a rate pays that amount at the rate
// (rounded to the cent), also when its own amount is 0; without a rate it
// pays its own amount. Values from Python's decimal (ROUND_HALF_UP).
TEST_F(StatementSaveTest, ALineWithACurrencyAmountAndRatePaysItConverted) {
  struct Case {
    double amount, paidForeign, rate, paid;
  };
  const Case cases[] = {
      {-1000.0, 0.0, 0.0, 1000.0},
      {-1000.0, -39.99, 25.137, 1005.23},
      {0.0, -39.99, 25.137, 1005.23},
      {-1000.0, -39.99, 0.0, 1000.0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = "77" + std::to_string(++n);
    AddReceivedInvoice(number, number, 1005.23);
    TBankPaymentItem item = PaymentOf(number, -c.amount, kDate);
    item.PaidForeign = c.paidForeign;
    item.Rate1 = c.rate;
    NewStatement({item});
    ASSERT_TRUE(SaveStatement()) << n;
    const invoices::TReceivedInvoiceHeader inv = StoredInvoice(number);
    EXPECT_NEAR(double(inv.UHRADKCS), c.paid, 1e-6) << n;  // a 6-byte real
    EXPECT_EQ(int32_t(inv.DATUHRAD), kDate) << n;
  }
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
