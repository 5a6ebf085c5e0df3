// The actions of the trade-document lists on stored documents: the change
// of period with the mikrosaldo entries of the header and every line, the
// production quantity, the reminder check, the additional data, the
// automatic export's question, and the small services (the partner's
// address line, the repair of the lines' IČ, the open-file limit).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/group_totals.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "ledger/core/micro_saldo.h"
#include "partners/core/customers.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_store.h"
#include "trade/books/issued_micro_saldo.h"
#include "trade/core/small_services.h"
#include "trade/screens/document_lists.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

using invoices::TDocumentLine;

// Shared ground for the tests on stored documents: SetUp opens a pair of header and line files and
// routes messages and questions into two vectors, so a test can check both what an action did to
// the records and what it told the user. The texts are kept in plain form, so tests can search
// them for a phrase.
class ActionsTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // One handler serves both kinds of question and answers no, so a test that reaches a question
    // goes down the declined path: the unprinted invoice is not marked and the offered export is
    // not accepted.
    auto ask = [this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return false;
    };
    QuestionHook.Set(ask);
    WarningQuestionHook.Set(ask);
    header = OpenPair();
  }
  void TearDown() override {
    // The handlers hold a pointer to this fixture, so they are taken out before it is destroyed.
    WarningHook.Reset();
    QuestionHook.Reset();
    WarningQuestionHook.Reset();
    TTradeTest::TearDown();
  }
  // Normalises its own copy, stores it and looks it up again by key 1 to learn the record number
  // that the actions take. The caller's header keeps its raw form, so tests that need the stored
  // form call Read with the number.
  int32_t Add(TTradeDocumentHeader h) {
    NormalizeTradeDocumentHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindRecordByMainKey(header, HeaderBytes(h)));
    EXPECT_TRUE(recfile::FindKeyExact(header, Key(h, 1), n, 1));
    return n;
  }
  TTradeDocumentHeader Read(int32_t n) {
    TTradeDocumentHeader h{};
    EXPECT_TRUE(recfile::ReadRecordAt(header, HeaderBytes(h), n));
    return h;
  }
  // Builds a line without storing it. The key is joined from the document number as it stands in h
  // and from n, so h should come from Read, with the number in its stored form.
  TDocumentLine Line(const TTradeDocumentHeader& h, int n) {
    TDocumentLine l{};
    l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), n);
    l.TEXRADKU = "Zbozi";
    l.SUAU = "311100";
    l.KCS = 50.0;
    return l;
  }
  std::vector<std::string> warnings, questions;
  recfile::TRecordFile* header = nullptr;
};

class PeriodChangeTest : public ActionsTest {
 protected:
  void SetUp() override {
    ActionsTest::SetUp();
    StartIssuedMicroSaldo();
  }
  void TearDown() override {
    StopIssuedMicroSaldo();
    ActionsTest::TearDown();
  }
  static std::vector<std::string> EntryPeriods() {
    std::vector<std::string> out;
    for (const ledger::TMicroSaldoRecord& r : MicroSaldoEntries()) out.push_back(r.OBDOBI.str());
    return out;
  }
};

// The first document has two line entries and one header entry, so three entries must follow the
// period; moving the header's alone would leave one "04-24" beside two "03-24".
TEST_F(PeriodChangeTest, StockInvoiceIsRefusedAndTheOtherMovesWithAllItsMikrosaldoEntries) {
  TTradeDocumentHeader a = Invoice("2024001", 100, 0);
  a.SUAUODBE = "311000";
  a.POCRADK = 2;
  TTradeDocumentHeader stock = Invoice("2024002", 100, 0);
  stock.SKLADOVAFA = 1;
  const int32_t na = Add(a), ns = Add(stock);
  a = Read(na);
  for (int n = 1; n <= 2; ++n) {
    TDocumentLine l = Line(a, n);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
    UpdateIssuedInvoiceMicroSaldo(&a, &l, nullptr, nullptr, n, 1);
  }
  UpdateIssuedInvoiceMicroSaldo(&a, nullptr, nullptr, nullptr, 0, 1);
  ASSERT_EQ(EntryPeriods(), (std::vector<std::string>{"03-24", "03-24", "03-24"}));

  EXPECT_FALSE(ChangeDocumentPeriod(header, CurrentTradeFiles().Lines, ns, "04-24"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Zákaz změny období"), std::string::npos);
  EXPECT_NE(warnings[0].find("Faktura číslo : 2024002"), std::string::npos);
  EXPECT_EQ(Read(ns).OBDOBI.str(), "03-24");

  EXPECT_TRUE(ChangeDocumentPeriod(header, CurrentTradeFiles().Lines, na, "04-24"));
  EXPECT_EQ(Read(na).OBDOBI.str(), "04-24");
  EXPECT_EQ(EntryPeriods(), (std::vector<std::string>{"04-24", "04-24", "04-24"}));
}

TEST_F(ActionsTest, ProductionQuantityIsKeptInThousandths) {
  // 1.2345 makes 1234.5 thousandths and is kept as 1234, not 1235; the fourth decimal is lost for
  // good, as the printed 1.234 below shows.
  EXPECT_EQ(ProductionQuantityThousandths(1.2345), 1234);
  EXPECT_EQ(ProductionQuantityThousandths(0.001), 1);
  EXPECT_EQ(ProductionQuantityThousandths(2.5), 2500);
  const int32_t n = Add(Invoice("2024001", 100, 0));
  ASSERT_TRUE(StoreProductionQuantity(header, n, 1.2345));
  const int32_t stored = Read(n).POZADAVEK;
  EXPECT_EQ(stored, 1234);
  EXPECT_EQ(common::FormatRealByPicture("######.###", "", stored / 1000.0), "     1.234");
}

TEST_F(ActionsTest, ReminderCheckTakesTheLastReasonThatHolds) {
  const int32_t today = D(1, 4, 2024);
  TTradeDocumentHeader printedOverdueUnpaid = Invoice("1", 100, 0);
  printedOverdueUnpaid.DENTISKU = D(1, 3, 2024);
  // Paid in full and also not printed, so reasons 1 and 3 both hold; the expected 3 shows that the
  // later reason overrides the earlier one.
  TTradeDocumentHeader paid = printedOverdueUnpaid;
  paid.UHRADKCS = 100.0;
  paid.DENTISKU = 0;
  TTradeDocumentHeader notPrinted = printedOverdueUnpaid;
  notPrinted.DENTISKU = 0;
  TTradeDocumentHeader notDue = printedOverdueUnpaid;
  notDue.DENSPLAT = D(10, 4, 2024);
  // Reason 0 lets the reminder through, 1 stands for not printed, 2 for not yet due and 3 for
  // paid.
  EXPECT_EQ(ReminderRefusal(printedOverdueUnpaid, today).Reason, 0);
  EXPECT_EQ(ReminderRefusal(paid, today).Reason, 3);
  EXPECT_EQ(ReminderRefusal(notPrinted, today).Reason, 1);
  const TReminderRefusal r = ReminderRefusal(notDue, today);
  EXPECT_EQ(r.Reason, 2);
  EXPECT_NE(r.Text.find("10.04.2024"), std::string::npos);
  // In the reminder list a paid invoice is refused without a question, a
  // printed, overdue, unpaid one is marked without one.
  common::SetWorkingDate(today);
  TradeListState().ModuleCode = 8;
  // CurrentRecord stays on this paid invoice for all three checks; only Current is exchanged, and
  // the outcome changes with it.
  header->CurrentRecord = Add(paid);
  TradeListState().Current = paid;
  EXPECT_FALSE(TradeListMarkAllowed(header));
  EXPECT_EQ(warnings.size(), 1u);
  TradeListState().Current = printedOverdueUnpaid;
  EXPECT_TRUE(TradeListMarkAllowed(header));
  EXPECT_TRUE(questions.empty());
  // Not printed: the question decides.
  TradeListState().Current = notPrinted;
  EXPECT_FALSE(TradeListMarkAllowed(header));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Chcete přesto fakturu vybrat?"), std::string::npos);
  TradeListState() = TTradeListState{};
}

TEST_F(ActionsTest, AdditionalDataWithoutTheStockFlagClearTheStockDocument) {
  TTradeDocumentHeader h = Invoice("2024001", 100, 0);
  h.SKLADOVAFA = 1;
  h.DOKLAD_ZAS = "123";
  const int32_t n = Add(h);
  const TTradeDocumentHeader old = Read(n);
  TTradeDocumentHeader edited = old;
  // Only the flag is cleared; the number 123 is still in the edited record, so the "0" read back
  // was put there by the save.
  edited.SKLADOVAFA = 0;
  ASSERT_TRUE(SaveAdditionalData(header, old, edited, n));
  EXPECT_EQ(common::TrimText(Read(n).DOKLAD_ZAS.view()), "0");
  // With the flag kept the number stays.
  const TTradeDocumentHeader now = Read(n);
  TTradeDocumentHeader kept = now;
  kept.SKLADOVAFA = 1;
  kept.DOKLAD_ZAS = "456";
  ASSERT_TRUE(SaveAdditionalData(header, now, kept, n));
  EXPECT_EQ(common::TrimText(Read(n).DOKLAD_ZAS.view()), "456");
}

TEST_F(ActionsTest, AutomaticExportAsksForTheDocumentsWaiting) {
  TradeListState().ModuleCode = 0;
  shell::GlobalSettings().Typ_ExportImport = 1;
  // The export date takes this document out of the count; the two added later have none, which
  // gives the [2] in the question.
  TTradeDocumentHeader exported = Invoice("3", 100, 0);
  exported.DENXPORT = D(2, 3, 2024);
  Add(exported);
  // Nothing waits: no question.
  OfferPendingExport(header);
  EXPECT_TRUE(questions.empty());
  Add(Invoice("1", 100, 0));
  Add(Invoice("2", 100, 0));
  OfferPendingExport(header);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Počet dokladů k exportu : [2] "), std::string::npos) << questions[0];
  shell::GlobalSettings().Typ_ExportImport = 0;
  TradeListState() = TTradeListState{};
}

TEST_F(ActionsTest, PartnerAddressLineOfACustomer) {
  ASSERT_TRUE(partners::OpenCustomerFile());
  partners::TCustomerRecord c{};
  c.CislOdbe = "     1";
  c.NazOdbe1 = "Alfa s.r.o.";
  c.Adresa1 = "Dlouhá 5"_kam;
  c.Adresa2 = "Praha 1";
  partners::NormalizeCustomerRecord(c);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&c)));
  // Built in the one-byte Kamenický code, so that the resize to 80 counts characters; in UTF-8 the
  // á would take two bytes and the padding would be one blank short.
  std::string expected = std::string("Alfa s.r.o., Dlouhá 5, Praha 1"_kam);
  expected.resize(80, ' ');
  EXPECT_EQ(PartnerAddressLine(2, "1"), expected);
  // Kind 2 looks among the customers. Number 1 under kind 3 and the unknown customer 2 both give
  // 80 blanks, so the width holds when nothing is found.
  EXPECT_EQ(PartnerAddressLine(3, "1"), std::string(80, ' '));
  EXPECT_EQ(PartnerAddressLine(2, "2"), std::string(80, ' '));
  partners::CloseCustomerFile();
}

TEST_F(ActionsTest, CustomerIdRepairWritesOnlyWhatDiffers) {
  TTradeDocumentHeader h = Invoice("2024001", 100, 0);
  h.ICOODBER = "12345678";
  h.CISLODBE = "     7";
  const int32_t n = Add(h);
  h = Read(n);
  TDocumentLine l = Line(h, 1);
  l.ICO = "11111111";
  // The partner number already agrees with the header, so the ICO is the one difference and one
  // report line is expected.
  l.CISPARTNER = h.CISLODBE;
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
  std::vector<std::string> report;
  CorrectCustomerIdNumbers([&](std::string_view line) { report.push_back(std::string(line)); });
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0], std::string("Oprava IČ : 11111111 => 12345678"_kam));
  TDocumentLine stored = Line(h, 1);
  ASSERT_TRUE(recfile::ReadRecordByMainKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&stored)));
  EXPECT_EQ(stored.ICO.str(), "12345678");
  // Consistent documents: nothing reported.
  report.clear();
  CorrectCustomerIdNumbers([&](std::string_view line) { report.push_back(std::string(line)); });
  EXPECT_TRUE(report.empty());
}

// Each case in a child process: a lowered hard limit cannot be raised again.
TEST(FileHandleLimit, RaisedTowards255NeverAboveTheHardLimitNorLowered) {
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &kept), 0);
  // The three cases expect 200 (hard limit below 255), 255 (raised from 64) and 1024 (already
  // above, left alone).
  const struct { rlim_t soft, hard; } cases[] = {{64, 200}, {64, 4096}, {1024, 4096}};
  for (const auto& c : cases) {
    // An unprivileged process cannot raise its hard limit, so a case asking for more than the test
    // itself has is cut down, and the expected value is computed from the cut figures.
    const rlim_t hard = std::min(c.hard, kept.rlim_max);
    const rlim_t soft = std::min(c.soft, hard);
    const long expected = long(soft >= 255 ? soft : std::min<rlim_t>(255, hard));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit r{soft, hard};
      // _exit skips the exit handlers and stream buffers copied from the parent test process.
      // Status 2 means the limits could not be set up, 1 a wrong result; both the returned value
      // and the limit in force are compared.
      if (setrlimit(RLIMIT_NOFILE, &r) != 0) _exit(2);
      const long got = RaiseFileHandleLimit();
      rlimit after{};
      getrlimit(RLIMIT_NOFILE, &after);
      _exit(got == expected && long(after.rlim_cur) == expected && after.rlim_cur <= after.rlim_max ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.soft << "/" << c.hard;
  }
}

}  // namespace
}  // namespace orb::trade::test
