// The archive filter of received invoices and the transfer of invoices with
// their lines between the register and the archive pair.
#include "invoices/screens/received_filters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/received_fixture.h"

namespace orb::invoices::test {
namespace {

using ::testing::ElementsAre;

class TReceivedFiltersTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    // answer is read at each call, so a test can change it between two transfers without a new
    // hook.
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return answer;
    });
  }
  void TearDown() override {
    // Not each test opens the archive pair, so it is closed only when it is there, and before the
    // base fixture ends.
    if (SecondReceivedInvoiceFiles().Header != nullptr) CloseSecondReceivedInvoiceFiles();
    TReceivedTest::TearDown();
  }
  // An invoice that the filter should pass: 100 paid of 100, so nothing is open, and the payment
  // dated 25 March 2006. Calling it again with the same arguments gives an equal record, which the
  // tests use to name a stored invoice.
  static TReceivedInvoiceHeader Paid(std::string_view number, int lines) {
    TReceivedInvoiceHeader h = Invoice(number, 100);
    h.UHRADKCS = 100.0;
    h.DATUHRAD = D(25, 3, 2006);
    h.VETYB141 = uint8_t(lines);
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  // Takes the pair of tables as an argument, so the same invoice can be put into the register or
  // the archive. The number of lines comes from the header's VETYB141.
  void StoreWithLines(TReceivedInvoiceFiles& f, TReceivedInvoiceHeader h) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(f.Header, Bytes(h)));
    for (int n = 1; n <= h.VETYB141; ++n) {
      TReceivedInvoiceLine l{};
      l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
      l.SUAUB = "518100";
      l.KCS = 50.0;
      NormalizeReceivedInvoiceLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(f.Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  static int32_t Count(recfile::TRecordFile* f) { return recfile::UsedRecordCount(f); }
  std::vector<std::string> questions;
  bool answer = true;
};

TEST_F(TReceivedFiltersTest, TheArchiveFilterPassesOnlySettledInvoicesInTheRanges) {
  TRecordSelectConditions c;
  c.PeriodFrom = "01-06";
  c.PeriodTo = "12-06";
  // Numbers are right-aligned to 10 characters, so comparing them as text gives the same order as
  // comparing their values.
  c.NumberFrom = "         1";
  c.NumberTo = "9999999999";
  c.PaidBefore = D(31, 12, 2049);
  const TReceivedInvoiceHeader paid = Paid("5", 2);
  struct TCase {
    const char* what;
    TReceivedInvoiceHeader h;
    bool passes;
  };
  // Each further case starts again from the paid invoice and changes one field, so a wrong result
  // points to one condition.
  std::vector<TCase> cases = {{"paid with lines", paid, true}};
  TReceivedInvoiceHeader h = paid;
  h.VETYB141 = 0;
  cases.push_back({"no lines", h, false});
  h = paid;
  // 100.00 less 99.99 leaves 0.01 open, the smallest amount that must still keep an invoice out.
  h.UHRADKCS = 99.99;
  cases.push_back({"one cent open", h, false});
  h = paid;
  // The period is month and year. As plain text "12-05" lies between "01-06" and "12-06", so this
  // case fails unless the year is compared before the month.
  h.OBDOBI = "12-05";
  cases.push_back({"period before", h, false});
  h = paid;
  // The limit itself is excluded: the payment has to be earlier than PaidBefore.
  h.DATUHRAD = D(31, 12, 2049);
  cases.push_back({"paid on the limit", h, false});
  for (const TCase& k : cases) EXPECT_EQ(ReceivedInvoicePassesArchiveFilter(k.h, c), k.passes) << k.what;
  // Numbers cleared to "0" pass no invoice numbered above zero.
  c.NumberFrom = c.NumberTo = "         0";
  EXPECT_FALSE(ReceivedInvoicePassesArchiveFilter(paid, c));
}

TEST_F(TReceivedFiltersTest, EmptyConditionsAreNormalisedInTheInstallationRecord) {
  // An empty number becomes a right-aligned 0, "77" is filled with blanks to 10 characters, and a
  // zero date becomes the end of 2049.
  StoreRecordSelectConditions({"01-06", "12-06", "", "77", 0});
  const TRecordSelectConditions c = RecordSelectConditions();
  EXPECT_EQ(c.NumberFrom, "         0");
  EXPECT_EQ(c.NumberTo, "        77");
  EXPECT_EQ(c.PaidBefore, D(31, 12, 2049));
}

TEST_F(TReceivedFiltersTest, AnInvoiceMovesWithItsLinesAndBack) {
  OpenTables();
  OpenSecondReceivedInvoiceFiles(dir.path() + "/DOFA06H", dir.path() + "/DOFA06R");
  TReceivedInvoiceFiles& reg = ReceivedInvoiceFiles();
  TReceivedInvoiceFiles& arch = SecondReceivedInvoiceFiles();
  StoreWithLines(reg, Paid("1", 2));
  StoreWithLines(reg, Paid("2", 1));
  // The invoice is named by a header built anew, not by the record read from the table. One header
  // and two lines have to leave the register and arrive in the archive.
  EXPECT_TRUE(MoveReceivedInvoice(Paid("1", 2), reg, arch));
  EXPECT_EQ(Count(reg.Header), 1);
  EXPECT_EQ(Count(reg.Lines), 1);
  EXPECT_EQ(Count(arch.Header), 1);
  EXPECT_EQ(Count(arch.Lines), 2);
  EXPECT_TRUE(questions.empty());
  // And back into the register.
  EXPECT_TRUE(MoveReceivedInvoice(Paid("1", 2), arch, reg));
  // The register has both invoices again, with 2 + 1 lines, and the archive is empty, so the
  // transfer works the same way in both directions.
  EXPECT_EQ(Count(reg.Header), 2);
  EXPECT_EQ(Count(reg.Lines), 3);
  EXPECT_EQ(Count(arch.Header), 0);
  EXPECT_EQ(Count(arch.Lines), 0);
}

// The marked invoices move into the year's archive under the progress
// title of the walk; the selection is emptied.
TEST_F(TReceivedFiltersTest, TheMarkedInvoicesMoveUnderTheProgressTitle) {
  OpenTables();
  TReceivedInvoiceFiles& reg = ReceivedInvoiceFiles();
  StoreWithLines(reg, Paid("1", 2));
  StoreWithLines(reg, Paid("2", 1));
  // Serves as the search key for invoice 1. The search returns its record number, which is what a
  // mark needs.
  TReceivedInvoiceHeader probe = Paid("1", 2);
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindRecordByKey(reg.Header, Bytes(probe), number, 1));
  recfile::ToggleRecordMark(reg.Header, number, recfile::SelectionState.Selection);
  std::vector<std::string> titles;
  int steps = 0;
  // The titles come in the Kamenický encoding and are turned into UTF-8 to compare with the
  // literal below.
  recfile::ProgressHooks.Open.Set([&](std::string_view t) { titles.push_back(KamenickyToUtf8(t)); });
  recfile::ProgressHooks.Step.Set([&] { ++steps; });
  // The test opens no archive pair, so the call has to provide the archive by itself.
  MoveMarkedReceivedInvoices(reg.Header);
  // Both hooks refer to local variables and must be gone before these are.
  recfile::ProgressHooks.Open.Reset();
  recfile::ProgressHooks.Step.Reset();
  EXPECT_THAT(titles, ::testing::Contains("vyřazení faktur z evidence "));
  // One step for the one marked invoice. Its lines do not count, and the unmarked invoice stays in
  // the register with its single line.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Count(reg.Header), 1);
  EXPECT_EQ(Count(reg.Lines), 1);
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);
}

TEST_F(TReceivedFiltersTest, ANumberAlreadyInTheTargetLeavesBothCopies) {
  OpenTables();
  OpenSecondReceivedInvoiceFiles(dir.path() + "/DOFA06H", dir.path() + "/DOFA06R");
  TReceivedInvoiceFiles& reg = ReceivedInvoiceFiles();
  TReceivedInvoiceFiles& arch = SecondReceivedInvoiceFiles();
  // The two copies of invoice 1 differ in their number of lines, 2 and 1, so the counts show at
  // once if either was overwritten or added to.
  StoreWithLines(reg, Paid("1", 2));
  StoreWithLines(arch, Paid("1", 1));
  // The result tells whether the user wants to go on, not whether the invoice was moved: it
  // follows the answer, while the tables stay the same in both rounds.
  for (bool goOn : {true, false}) {
    answer = goOn;
    // Emptied for each round, so that exactly one question is expected each time.
    questions.clear();
    EXPECT_EQ(MoveReceivedInvoice(Paid("1", 2), reg, arch), goOn);
    EXPECT_THAT(questions, ElementsAre("Faktura [1] už existuje, proto nebude převzata.\nChcete ještě pokračovat ve "
                                       "zpracování ?"));
    EXPECT_EQ(Count(reg.Header), 1);
    EXPECT_EQ(Count(reg.Lines), 2);
    EXPECT_EQ(Count(arch.Header), 1);
    EXPECT_EQ(Count(arch.Lines), 1);
  }
}

}  // namespace
}  // namespace orb::invoices::test
