// The bank statements as a source of the external-accounting closing: an
// extraordinary closing writes each line of an open statement as a bank
// item and marks the statement; its cancellation clears the mark again.
#include "bank/core/bank_closing_sources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bank_fixture.h"
#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/data_merge.h"
#include "closing/core/period_closing.h"
#include "runs/closing_marks.h"
#include "runs/external_closing.h"
#include "closing/external_closing_setup.h"
#include "closing/core/link_export_paths.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"

namespace orb::bank::test {
namespace {

// The tests here store statements in the bank document files, close those files, run a closing and
// then read the marks back from disk. SetUp builds on the base fixture, and TearDown undoes the
// closing's part before the base.
class BankClosingSourcesTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    closing::test::SetUpExternalClosing(dir.path(), "EXPORT.TXT", common::DMYToDate(31, 3, 2024));
    InstallBankClosingSources();
  }
  void TearDown() override {
    closing::test::TearDownExternalClosing();
    TBankTest::TearDown();
  }
  // Opens and closes the document files itself, so the caller must have them closed. EXPECT is
  // used because the ASSERT macros need a function returning void; a failed step is reported and
  // the function still returns.
  uint8_t StoredMark(std::string_view doklad) {
    EXPECT_TRUE(OpenBankDocumentFiles());
    TBankDocumentHeader h{};
    // The header is read by its main key, so the number is first brought to the six-character
    // width of the key.
    h.DOKLAD = common::RightAlignNumber(doklad, 6);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
    CloseBankDocumentFiles();
    return h.CISUZA;
  }
};

TEST_F(BankClosingSourcesTest, StatementLinesBecomeBankItemsAndTheStatementIsMarked) {
  ASSERT_TRUE(OpenBankDocumentFiles());
  TBankContext& c = GetBankContext();
  TBankDocumentHeader h{};
  h.DOKLAD = "4";
  h.DATZUST = common::DMYToDate(7, 3, 2024);
  h.SUAU = "221000";
  h.POCETVET = 2;
  NormalizeBankDocumentHeader(h);
  AddTo(c.HeaderFile, h);
  for (int n = 1; n <= 2; ++n) {
    TBankDocumentLine l{};
    // A line's key is the document number in six places followed by the order in three, so the
    // lines of document 4 stay together in order.
    l.DOKLADPORADI = common::RightAlignNumber("4", 6) + common::RightAlignNumber(std::to_string(n), 3);
    l.SUAU = n == 1 ? "321000" : "311000";
    l.FAKTURA = "  20240042";
    l.DATUHRADY = common::DMYToDate(6, 3, 2024);
    // The two lines differ in sign and side: -100.0 on side 1, and 250.0 on side 0.
    l.CASTKA = n == 1 ? -100.0 : 250.0;
    l.STRANA = n == 1 ? 1 : 0;
    l.TYPDAT = 1;
    NormalizeBankDocumentLine(l);
    AddTo(c.LineFile, l);
  }
  CloseBankDocumentFiles();

  ScriptAnswers({false});  // the text file is not viewed
  ASSERT_TRUE(closing::ExternalClosing(closing::ecmExtraordinary)) << closing::LastExternalClosing().Error;
  // The count is of lines, not statements: one statement with two lines gives 2.
  EXPECT_EQ(closing::LastExternalClosing().Bank, 2);
  // Binary mode keeps the CR LF pairs, which the searches below include, from being translated on
  // Windows.
  std::ifstream in(closing::LastExternalClosing().TextFile, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  // Each line gives two rows that cancel out, in hundredths: -100.0 becomes -10000 on 221000 and
  // 10000 on 321000. The payment date 6 March 2024 is written as 60324, and the invoice number
  // loses its leading blanks.
  EXPECT_NE(text.find("\r\n147,7,4,703,221000,1,0,-10000\r\n1,0,0,321000,20240042,60324,0,10000\r\n"),
            std::string::npos)
      << text;
  // The positive 250.0 also gives a negative row on the bank account, so the sign of the stored
  // amount does not carry over.
  EXPECT_NE(text.find("\r\n147,7,4,703,221000,3,0,-25000\r\n1,0,0,311000,20240042,60324,0,25000\r\n"),
            std::string::npos)
      << text;
  // The extraordinary closing leaves 1 as the mark, whereas the period closing in the next test
  // leaves 255.
  EXPECT_EQ(StoredMark("4"), 1);
  EXPECT_TRUE(closing::ExternalClosing(closing::ecmCancelExtraordinary, 1));
  EXPECT_EQ(StoredMark("4"), 0);
}

// The period closing marks the period's statements with its date: their
// deletion is refused with the closing's message until the closing is
// cancelled, which clears the marks again.
TEST_F(BankClosingSourcesTest, TheClosingLocksThePeriodsStatementsUntilItIsCancelled) {
  // Hides the fixture's member of the same name; the counts below are of the messages collected
  // here.
  std::vector<std::string> warnings;
  closing::test::SetUpClosingMarks("03-24", warnings);
  shell::InstallationRecord().UctovatBanka = 1;
  ASSERT_TRUE(OpenBankDocumentFiles());
  TBankDocumentHeader h{};
  h.DOKLAD = "4";
  h.OBDOBI = "03-24";
  h.DATZUST = common::DMYToDate(7, 3, 2024);
  NormalizeBankDocumentHeader(h);
  AddTo(GetBankContext().HeaderFile, h);
  CloseBankDocumentFiles();
  // Reads the header afresh on each call, so the two results below are separate snapshots from
  // before and after the cancellation.
  auto stored = [&] {
    EXPECT_TRUE(OpenBankDocumentFiles());
    TBankDocumentHeader r{};
    r.DOKLAD = common::RightAlignNumber("4", 6);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&r)));
    CloseBankDocumentFiles();
    return r;
  };

  // A first argument of false sets the marks; true, further down, clears them.
  ASSERT_TRUE(closing::UpdateClosingMarks(false, true));
  TBankDocumentHeader locked = stored();
  EXPECT_EQ(locked.CISUZA, 255);
  EXPECT_EQ(locked.DATUZA.Get(), common::DMYToDate(31, 3, 2024));
  EXPECT_FALSE(CheckBankDocumentDeletion(reinterpret_cast<const uint8_t*>(&locked)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Doklad je blokován účetní uzávěrkou."_kam), std::string::npos);

  ASSERT_TRUE(closing::UpdateClosingMarks(true, true));
  TBankDocumentHeader open = stored();
  EXPECT_EQ(open.CISUZA, 0);
  EXPECT_EQ(open.DATUZA.Get(), 0);
  EXPECT_TRUE(CheckBankDocumentDeletion(reinterpret_cast<const uint8_t*>(&open)));
  // Still the one warning from the refusal: a permitted deletion adds no message.
  EXPECT_EQ(warnings.size(), 1u);
}

// Cancelling the closing of a range clears the statements of each period in
// it (each period has its own files); the closing of the period before,
// which follows, marks its own with the working date; a statement after the
// range keeps its marks.
TEST_F(BankClosingSourcesTest, CancellingARangeClearsEachPeriodsStatementsAndTheClosingBeforeMarksItsOwn) {
  std::vector<std::string> warnings, reports;
  closing::test::SetUpClosingMarks("06-24", warnings);
  shell::InstallationRecord().UctovatBanka = 1;
  // Answers the range question in place of the user; returning true accepts 03-24 to 05-24.
  closing::ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
    r.first = "03-24";
    r.last = "05-24";
    return true;
  });
  ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  // Differs from the working date, so that a mark written anew can be told from one left alone.
  const int32_t earlier = common::DMYToDate(31, 1, 2024);
  // One period before the range, the three in it and one after it.
  const std::vector<std::string> periods = {"02-24", "03-24", "04-24", "05-24", "06-24"};
  for (const std::string& p : periods) {
    // The scope switches the period for one pass of the loop. The files are opened and closed
    // inside it, which is why document number 4 can be used in all five periods.
    shell::TPeriodScope scope(p);
    ASSERT_TRUE(OpenBankDocumentFiles()) << p;
    TBankDocumentHeader h{};
    h.DOKLAD = "4";
    h.OBDOBI = p;
    h.DATZUST = common::DMYToDate(7, 3, 2024);
    h.SUAU = "221000";
    h.CISUZA = closing::kClosedFlag;
    h.DATUZA = earlier;
    NormalizeBankDocumentHeader(h);
    AddTo(GetBankContext().HeaderFile, h);
    CloseBankDocumentFiles();
  }

  ASSERT_TRUE(closing::UpdateClosingMarks(true, false));
  std::vector<std::pair<int, int32_t>> marks;
  for (const std::string& p : periods) {
    shell::TPeriodScope scope(p);
    EXPECT_TRUE(OpenBankDocumentFiles()) << p;
    TBankDocumentHeader h{};
    h.DOKLAD = common::RightAlignNumber("4", 6);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h))) << p;
    CloseBankDocumentFiles();
    marks.emplace_back(int(h.CISUZA), int32_t(h.DATUZA.Get()));
  }
  const int32_t closed = common::DMYToDate(31, 3, 2024);  // the working date
  // 02-24 moves from 31 January to the working date, not to its own last day; 03-24 to 05-24 are
  // cleared; 06-24 keeps 31 January.
  EXPECT_EQ(marks, (std::vector<std::pair<int, int32_t>>{{255, closed}, {0, 0}, {0, 0}, {0, 0}, {255, earlier}}));
  // The current period moves from 06-24 back to the first period of the cancelled range.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  ASSERT_FALSE(reports.empty());
  // The three cleared statements are counted; the one marked again in 02-24 is not.
  EXPECT_NE(reports.back().find("Zrušení příznaku uzávěrky provedeno pro [3] vět."), std::string::npos)
      << reports.back();
}

}  // namespace
}  // namespace orb::bank::test
