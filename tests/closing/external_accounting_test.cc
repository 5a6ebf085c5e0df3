// The external-accounting closing run: the closing-mark rule over repeated
// extraordinary closings, a monthly closing and the cancellations, the
// invoices without posting lines in the protocol, the counters and the
// warnings of a run that finds nothing. The sources are in-memory headers.
#include "closing/screens/external_accounting_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "ledger/link_fixture.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/command_line.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::closing {
namespace {

namespace fs = std::filesystem;

// One document of an in-memory source: doc holds the marks a run may change, items are its posting
// lines, and writes lets a test prove that a run left the document alone.
struct TFakeDocument {
  TClosingDocument doc;
  std::vector<TClosingItem> items;
  int writes = 0;  // headers written back
};

// A source over documents kept in memory.
void Install(TClosingSource& source, std::vector<TFakeDocument>& docs) {
  // The lambdas hold docs by reference, so a test may add documents after SetUp and the next run
  // sees them. The vector has to outlive the source's use of it.
  source.Open = [] { return true; };
  source.Close = [] {};
  source.LiveCount = [&docs] { return int32_t(docs.size()); };
  source.Walk = [&docs](const TClosingVisit& visit) {
    for (TFakeDocument& d : docs) {
      // The visitor works on a copy, and only a true result stores it. A mark changed by a visitor
      // that returns false is lost, as it would be in a file that was not written back.
      TClosingDocument copy = d.doc;
      if (visit(copy, [&d] { return d.items; })) {
        d.doc = copy;
        ++d.writes;
      }
    }
  };
}

TClosingItem Item(uint16_t type, std::string_view document, double amount) {
  TClosingItem i;
  i.Type = type;
  i.Document = std::string(document);
  i.IssueDate = common::DMYToDate(3, 12, 2024);
  // Bank items get 221000 as the partner account, and the other types get 321000.
  i.PartnerAccount = type == kBankItem ? "221000" : "321000";
  i.Account = "501000";
  i.Amount = amount;
  return i;
}

// The invoice starts unmarked, with -1 as its mark date. Its lines carry 10, 20, 30 and so on, so
// two lines hold 10.0 and 20.0; zero lines give an invoice without postings.
TFakeDocument Invoice(std::string_view number, std::string_view period, uint16_t type, int lines) {
  TFakeDocument d;
  d.doc.Number = std::string(number);
  d.doc.Period = std::string(period);
  d.doc.LineCount = lines;
  d.doc.MarkDate = -1;
  for (int i = 0; i < lines; ++i) d.items.push_back(Item(type, number, 10.0 * (i + 1)));
  return d;
}

class ExternalClosingTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    SetPeriod("12-24");
    ResetTransferDrives();
    // Drive C is mapped into the test folder, so the transfer folder C:\VYSTUP ends up below
    // disk_c there and not on a real drive.
    TransferDrives().Roots['C'] = dir.path() + "/disk_c";
    ResetExternalClosingSources();
    ResetExternalClosingHooks();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.VystupniSoubor = eoText;
    ins.TransferFolder = "C:\\VYSTUP";
    // The run fills in the question marks: the first extraordinary closing of 12-24 is expected to
    // write UI2ORB1M.AYC and the monthly one UI2ORBUM.AYC.
    ins.FnDelimit = "UI2ORB??.???";
    ins.PlaceOfEntryCode = 'A';
    // The number of the last extraordinary closing; with 0 here the first one takes number 1 and
    // marks its documents 1.
    ins.Uzaverka = 0;
    ins.ExtClosing518 = 1;
    ins.ExtClosing520 = 1;
    ins.InsHlavKniha = 0;
    ins.InsSaldo = 0;
    common::SetWorkingDate(common::DMYToDate(31, 12, 2024));
    shell::UserRecord().IdOkresu = 5;
    shell::UserRecord().IdPodniku = 7;
    shell::StartOptions().InternalInvoices = false;
    print::ViewerHooks().ViewerKey.Set([] { return uint16_t(platform::kKeyEsc); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    Install(ExternalClosingSources.Received, received);
    Install(ExternalClosingSources.Issued, issued);
    Install(ExternalClosingSources.Bank, bank);
    Install(ExternalClosingSources.Documents, documents);
    // The date a source uses for "not marked" differs: 0 for bank and accounting documents, -1 for
    // both kinds of invoices. The cancelling test relies on the -1.
    ExternalClosingSources.Bank.ClearedDate = ExternalClosingSources.Documents.ClearedDate = 0;
    ExternalClosingSources.Received.ClearedDate = ExternalClosingSources.Issued.ClearedDate = -1;
  }
  // The sources and hooks refer to members of this fixture, and the records are shared by the
  // whole program, so they are put back before the next test runs. The base comes last, in reverse
  // order of SetUp.
  void TearDown() override {
    ResetExternalClosingSources();
    ResetExternalClosingHooks();
    shell::UserRecord().IdOkresu = 0;
    shell::UserRecord().IdPodniku = 0;
    print::ViewerHooks().ViewerKey.Reset();
    print::ResetReportOutput();
    ResetTransferDrives();
    TLinkTest::TearDown();
  }
  // One run with the question about viewing the text file answered no.
  bool Run(uint8_t mode, uint8_t cancelled = 0) {
    ScriptAnswers({false});
    const bool ok = ExternalClosing(mode, cancelled);
    // Clears the script, so an answer that a run did not ask for cannot be taken by a later
    // question.
    ScriptAnswers({});
    return ok;
  }
  // Reads the file named by the last run, so it has to be called after that run and before the
  // next. A file that cannot be opened gives an empty string, for which Lines counts 0.
  std::string TextFile() const {
    std::ifstream in(LastExternalClosing().TextFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts a record code only at the start of a line. In "141,a\n147,141,b\n" the code "141," is
  // found at 0 and at 10, but the second follows a comma, so the result is 1.
  static int Lines(const std::string& text, std::string_view start) {
    int n = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at)
      if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
  }
  // The protocol is stored in the Kamenický encoding; it is converted to UTF-8 so that the Czech
  // literals of the tests can be searched for in it.
  std::string Protocol() const {
    std::ifstream in(shell::NativePath(LastExternalClosing().Protocol), std::ios::binary);
    return KamenickyToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::vector<TFakeDocument> received, issued, bank, documents;
  std::vector<std::string> reports;
  ui::testing::THeadlessScreen screen;
};

TEST_F(ExternalClosingTest, ClosingMarkRule) {
  // Each row gives the state before the rule and the expected outcome. In {ecmMonthly, 0, 3,
  // false, 9, ...} a document already closed by extraordinary closing 3 is not written out again,
  // yet its mark still changes from 3 to 255.
  struct {
    uint8_t mode, closing, mark;
    bool bank;
    int32_t date;
    bool write, changed, found, cancelled;
    uint8_t newMark;
  } cases[] = {
      {ecmExtraordinary, 2, 0, false, 0, true, true, false, false, 2},
      {ecmExtraordinary, 2, 1, false, 9, false, false, false, false, 1},
      {ecmMonthly, 0, 0, false, 0, true, true, true, false, 255},
      {ecmMonthly, 0, 3, false, 9, false, true, true, false, 255},
      {ecmMonthly, 0, 255, false, 9, false, false, false, false, 255},
      {ecmCancelExtraordinary, 2, 2, false, 9, false, true, false, true, 0},
      {ecmCancelExtraordinary, 2, 1, false, 9, false, false, false, false, 1},
      {ecmCancelExtraordinary, 2, 2, true, 0, false, false, false, false, 2},  // bank: no date, no cancel
      {ecmCancelMonthly, 0, 255, false, 9, false, true, false, true, 0},
      {ecmCancelMonthly, 0, 2, false, 9, false, false, false, false, 2},
  };
  for (const auto& c : cases) {
    // The rule changes mark and date in place, so each row hands over its own copies.
    uint8_t mark = c.mark;
    int32_t date = c.date;
    const TClosingRuleResult r = ApplyClosingMarkRule(c.mode, c.closing, mark, date, 500, -1, c.bank);
    SCOPED_TRACE(::testing::Message() << int(c.mode) << "/" << int(c.mark));
    EXPECT_EQ(r.write, c.write);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.cancelled, c.cancelled);
    EXPECT_EQ(mark, c.newMark);
    // 500 is passed as the new date and -1 as the cleared one. A changed document carries 500
    // after marking and -1 after cancelling, which the new mark 0 tells apart.
    if (r.changed) {
      EXPECT_EQ(date, c.newMark == 0 ? -1 : 500);
    }
  }
}

// The three runs build on each other: the marks and the closing number left by one decide what the
// next writes, so their order cannot be changed.
TEST_F(ExternalClosingTest, ExtraordinaryClosingsWriteOnlyWhatIsNotClosedAndTheMonthlyOneMarksTheRest) {
  received.push_back(Invoice("R1", "12-24", kReceivedItem, 2));
  bank.push_back(Invoice("B1", "", kBankItem, 1));
  ASSERT_TRUE(Run(ecmExtraordinary));
  EXPECT_EQ(shell::InstallationRecord().Uzaverka, 1);
  EXPECT_EQ(received[0].doc.Mark, 1);
  EXPECT_EQ(received[0].doc.MarkDate, common::DMYToDate(31, 12, 2024));
  EXPECT_EQ(fs::path(LastExternalClosing().TextFile).filename(), "UI2ORB1M.AYC");
  std::string text = TextFile();
  EXPECT_EQ(Lines(text, "141,"), 2);
  EXPECT_EQ(Lines(text, "147,"), 1);
  // Two lines from R1 and one from B1 make the total of 3.
  EXPECT_NE(Protocol().find("Celkem : 3"), std::string::npos) << Protocol();

  // A second extraordinary closing: only the new invoice.
  issued.push_back(Invoice("I1", "12-24", kIssuedItem, 1));
  issued.push_back(Invoice("I2", "11-24", kIssuedItem, 1));  // another period: left alone
  ASSERT_TRUE(Run(ecmExtraordinary));
  EXPECT_EQ(shell::InstallationRecord().Uzaverka, 2);
  text = TextFile();
  EXPECT_EQ(Lines(text, "141,"), 0);
  EXPECT_EQ(Lines(text, "143,"), 1);
  EXPECT_EQ(issued[0].doc.Mark, 2);
  EXPECT_EQ(issued[1].doc.Mark, 0);
  // R1 already carries mark 1, so the second run gives it no 141 line and does not store it again;
  // the count stays at the one write of the first run.
  EXPECT_EQ(received[0].writes, 1);

  // The monthly closing marks everything 255 and writes only what was open.
  received.push_back(Invoice("R2", "12-24", kReceivedItem, 1));
  received.push_back(Invoice("R3", "12-24", kReceivedItem, 0));  // no posting lines
  ASSERT_TRUE(Run(ecmMonthly));
  text = TextFile();
  EXPECT_EQ(fs::path(LastExternalClosing().TextFile).filename(), "UI2ORBUM.AYC");
  // Only R2 was still open. R1 was written by the first run, so it gets no line here although its
  // mark moves from 1 to 255.
  EXPECT_EQ(Lines(text, "141,"), 1);
  EXPECT_EQ(Lines(text, "143,"), 0);
  EXPECT_EQ(LastExternalClosing().Received, 1);
  for (const TFakeDocument* d : {&received[0], &received[1], &issued[0], &bank[0]}) EXPECT_EQ(d->doc.Mark, 255);
  // An invoice without posting lines is not closed: R3 keeps mark 0 and is named in the protocol's
  // warning instead.
  EXPECT_EQ(received[2].doc.Mark, 0);
  const std::string protocol = Protocol();
  EXPECT_NE(protocol.find("Upozornění : u níže uvedených faktur není provedeno zaúčtování."), std::string::npos);
  EXPECT_NE(protocol.find("Přijatá FA číslo : [R3]"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Vety 141 : 1"), std::string::npos) << protocol;
  // The monthly closing moved to the next period.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "13-24");
  // The closed period is remembered while the current one moves on; 12-24 is followed by 13-24,
  // not by a month of the next year.
  EXPECT_EQ(shell::InstallationRecord().PoslUzaObdobi.str(), "12-24");
}

TEST_F(ExternalClosingTest, CancellingExtraordinaryClosingTwoClearsOnlyItsMarks) {
  // Cancelling closing 2 has to turn the marks 1, 2, 2, 255 into 1, 0, 0, 255: an earlier
  // extraordinary closing and the monthly one stay in force.
  for (uint8_t mark : {1, 2, 2, 255}) {
    received.push_back(Invoice("R", "12-24", kReceivedItem, 1));
    received.back().doc.Mark = mark;
    received.back().doc.MarkDate = 77;
  }
  // The payment has a mark of its own beside the document's; with the same number 2 it has to be
  // cleared by the same run.
  received[1].doc.HasPaymentDate = true;
  received[1].doc.PaymentMark = 2;
  shell::InstallationRecord().Uzaverka = 3;
  ASSERT_TRUE(Run(ecmCancelExtraordinary, 2));
  EXPECT_EQ(shell::InstallationRecord().Uzaverka, 2);
  EXPECT_EQ(received[0].doc.Mark, 1);
  EXPECT_EQ(received[1].doc.Mark, 0);
  EXPECT_EQ(received[1].doc.MarkDate, -1);
  EXPECT_EQ(received[1].doc.PaymentMark, 0);
  EXPECT_EQ(received[2].doc.Mark, 0);
  EXPECT_EQ(received[3].doc.Mark, 255);
  EXPECT_NE(::testing::PrintToString(reports).find("Provedl jsem zrušení mimořádného zaúčtování."), std::string::npos);
}

// The item type decides the counter, not the source: two kIssuedItem lines from the accounting
// documents raise Issued to 2.
TEST_F(ExternalClosingTest, AccountingDocumentWithMdCountsAsIssuedItem) {
  TFakeDocument d = Invoice("D1", "", kIssuedItem, 2);
  documents.push_back(d);
  ASSERT_TRUE(Run(ecmExtraordinary));
  EXPECT_EQ(LastExternalClosing().Issued, 2);
  EXPECT_EQ(documents[0].doc.Mark, 1);
}

TEST_F(ExternalClosingTest, RunsThatFindNothing) {
  // Empty sources.
  ASSERT_FALSE(Run(ecmExtraordinary));
  EXPECT_NE(::testing::PrintToString(warnings).find("Soubory jsou prázdné !"), std::string::npos);
  // Only closed documents: nothing to write, no totals.
  received.push_back(Invoice("R1", "12-24", kReceivedItem, 1));
  received[0].doc.Mark = 255;
  // The earlier warnings are dropped, so the message looked for below can only come from this run.
  warnings.clear();
  ASSERT_FALSE(Run(ecmExtraordinary));
  EXPECT_EQ(LastExternalClosing().Error, std::string(" Nenašel jsem vhodný doklad !"_kam));
  EXPECT_NE(::testing::PrintToString(warnings).find("Nenašel jsem vhodný doklad !"), std::string::npos);
  EXPECT_EQ(Protocol().find("Celkem"), std::string::npos);
  EXPECT_EQ(shell::InstallationRecord().Uzaverka, 0);
  // An output folder that leads out of its drive touches nothing.
  shell::InstallationRecord().TransferFolder = "C:\\..\\..";
  // The mark is opened again so that the invoice would qualify. That it is still 0 after the
  // failed run shows that the folder is refused before any document is marked.
  received[0].doc.Mark = 0;
  ASSERT_FALSE(Run(ecmExtraordinary));
  EXPECT_EQ(received[0].doc.Mark, 0);
}

TEST_F(ExternalClosingTest, ExtraordinaryDialogLeftWithEscOrTakenWithF2) {
  ResetExternalClosingHooks();  // the entry screen of the dialog itself
  InstallExternalClosingDialogs();
  ui::ResetEntryState();
  ui::ResetPictureState();
  ui::InitPictureCharSets();
  ui::BindEntryScreenKeys();
  received.push_back(Invoice("R1", "12-24", kReceivedItem, 1));
  shell::InstallationRecord().Uzaverka = 2;
  screen.console.Keys({platform::kKeyEsc});
  RunExternalClosing();
  EXPECT_EQ(received[0].doc.Mark, 0);
  // Leaving with Esc ends the dialog before its first question, so no scripted answer is needed
  // for this part.
  EXPECT_TRUE(AskedQuestions().empty());
  // The proposed number 3 taken: the question, the run, the question about
  // viewing the text file.
  screen.console.Keys({platform::KeyF(2)});
  ScriptAnswers({true, false});
  RunExternalClosing();
  // The dialog proposes the number after the last closing, here 2 + 1 = 3, and that number becomes
  // both the document's mark and the stored closing number.
  EXPECT_EQ(received[0].doc.Mark, 3);
  EXPECT_EQ(shell::InstallationRecord().Uzaverka, 3);
}

}  // namespace
}  // namespace orb::closing
