// The report-generator engine over a small test catalogue: the golden
// report text for the subtotal options, the end of data, the sort key cut
// to 68, conditions in the first pass, the header form.
#include "print/core/report_gen.h"
#include "print/core/viewer.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/le.h"
#include "base/progress.h"
#include "platform/file.h"
#include "print/core/header_form.h"
#include "print/core/report_cond.h"
#include "print/screens/report_cond_screen.h"
#include "print/screens/viewer_screen.h"
#include "print_util.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "test_catalogue_util.h"
#include "print/report_folders.h"

namespace orb::print {
namespace {

using testing::PrintFixture;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// Drives the two-pass report engine over a few test rows and compares the report text byte for
// byte. SetUp points the folders at a temporary directory, hooks the progress window and the
// viewer, and loads a small header form. Run then creates the data, fills the job and definition,
// builds the sort file with SortReportData and prints from it with PrintReportData. The engine's
// state is global, so a test that sorts twice erases the sort file in between, and TearDown undoes
// the hooks and folders.
class ReportGenTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    StoreConditionsScreen();
    StoreViewerScreen();
    orb::SetHaltThrows(true);
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    ::orb::print::testing::UseReportFolders(dir.path(), "07");
    // The user interrupts in the progress window once the pass has shown
    // interruptAfter records.
    progress::Hooks().Show.Set([this](uint32_t, uint32_t) {
      // The count is compared after it is raised, so interruptAfter = 0 interrupts at the first
      // call, while the default 1 << 30 is never reached by these few rows.
      if (++steps > interruptAfter) progress::Interrupted() = true;
    });
    ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
    ResetReportGenerator();
    testing::RegisterTestColumns();
    GeneratorAllocateWork();
    // The first line is a title that is not printed; the header runs to the first "!" and the
    // footer to the second. This gives one header line with the page number at @ST and one footer
    // line.
    WriteWholeFile(Path("SESTAVA.F01"), "Test\r\nHLAVICKA @ST\r\n!\r\nPATA\r\n!\r\n");
    ASSERT_TRUE(ReadReportFormPath(Path("SESTAVA.F01")));
    ReportHeaderVariables("", "", "", "", "", "");
  }
  void TearDown() override {
    EraseSortFile();
    testing::CloseTestData();
    DisposeConditionsScreen();
    GeneratorFreeWork();
    FreeReportGenerator();
    ResetReportGenHooks();
    // This hook and the progress hook hold the fixture's this pointer, so both must be cleared
    // before the fixture is destroyed.
    ViewerScreen().Show.Reset();
    ::orb::print::testing::ResetReportFolders();
    progress::Hooks().Show.Reset();
    PrintFixture::TearDown();
  }
  // Runs both passes over the rows with the definition; the report text.
  std::string Run(const std::vector<testing::TTestData>& rows, const TReportDefinition& d) {
    // The ASSERT macros return void and cannot be used in a function that returns a string, hence
    // EXPECT here.
    EXPECT_TRUE(testing::CreateTestData(dir.path(), rows));
    testing::FillTestJob(Path("REPORT.TXT"));
    ReportGen().CurrentDefinition = d;
    ReportJob().SetExtremeLimitsProc();
    // The marker stands for a refused first pass; the second pass is then not run and no report
    // file is read.
    if (!SortReportData()) return "(no sort)";
    PrintReportData();
    return ReadWholeFile(Path("REPORT.TXT"));
  }
  int steps = 0, interruptAfter = 1 << 30;
  std::vector<std::string> viewed;
};

// Group, name and amount in hundredths: 100 prints as 1.00. X has two records and Y one, so the
// single-record subtotal option shows only at Y.
const std::vector<testing::TTestData> kRows = {{"X", "a", 100}, {"X", "b", 200}, {"Y", "c", 500}};

// The tags stay unexpanded in the report file, so the expected texts hold them literally. The page
// number fills three places, which gives "HLAVICKA " followed by "  1".
const std::string kHead = std::string("^18HLAVICKA   1\r\n^28Skupina    Částka ^29\r\n"_kam);
const std::string kEnd = "PATA\r\n^19";
const std::string kX1 = "X            1.00 \r\n", kX2 = "X            2.00 \r\n", kY5 = "Y            5.00 \r\n";
// Subtotals fill the blanks before the sum with dashes and the grand total with equals signs: X is
// 1.00 + 2.00 = 3.00, and the total 3.00 + 5.00 = 8.00.
const std::string kSubX = "^28#X#     ---- 3.00 ^29\r\n", kSubY = "^28#Y#     ---- 5.00 ^29\r\n";
const std::string kTotal = "^28============ 8.00 ^29\r\n";

TEST_F(ReportGenTest, SubtotalOptionsGiveTheirGoldenReports) {
  struct Case {
    const char* what;
    uint8_t single, totalsOnly;
    std::string expected;
  } cases[] = {
      {"single-record subtotal off", 0, 0, kHead + kX1 + kX2 + kSubX + kY5 + kTotal + kEnd},
      {"single-record subtotal on", 1, 0, kHead + kX1 + kX2 + kSubX + kY5 + kSubY + kTotal + kEnd},
      {"totals only", 0, 1, kHead + kSubX + kSubY + kTotal + kEnd},
  };
  // With the option off Y gets no subtotal, as its one line already shows 5.00. With totals only,
  // Y's subtotal is printed even though the option is off, because no record line shows the
  // amount.
  for (const Case& c : cases) {
    TReportDefinition d = testing::TestDefinition();
    d.Options.SingleSubtotal = c.single;
    d.TotalsOnly = c.totalsOnly;
    EXPECT_EQ(Run(kRows, d), c.expected) << c.what;
    EXPECT_EQ(viewed.back(), Path("REPORT.TXT"));
    // Each run builds its sort file under the same station name, so the previous one is removed
    // first.
    EraseSortFile();
  }
}

TEST_F(ReportGenTest, ANewDefinitionPrintsSubtotalsOfSingleRecords) {
  EXPECT_EQ(NewReportDefinition(5, 1).Options.SingleSubtotal, 1);
}

// The last group is closed by the end-of-data step whatever its key.
TEST_F(ReportGenTest, TheLastGroupKeepsItsSubtotalWithABlankOrZeroKey) {
  // Both groups have two records, so their subtotals appear with the single-record option off:
  // 3.00 + 4.00 = 7.00 for the tested key, and 9.00 with the 2.00 of group A.
  for (const std::string key : {" ", "0", "00-"}) {
    TReportDefinition d = testing::TestDefinition();
    d.Options.SingleSubtotal = 0;
    const std::string text = Run({{"A", "a", 100}, {"A", "b", 100}, {key, "c", 300}, {key, "d", 400}}, d);
    const std::string mark = "#" + testing::ui_trim(key) + "#";
    EXPECT_NE(text.find("^28" + mark), std::string::npos) << "[" << key << "] " << text;
    EXPECT_NE(text.find("---- 7.00 ^29"), std::string::npos) << key;
    EXPECT_NE(text.find("==== 9.00 ^29"), std::string::npos) << key;
    EraseSortFile();
  }
}

TEST_F(ReportGenTest, PagingFollowsSubtotalsButNotTheLastGroup) {
  TReportDefinition d = testing::TestDefinition();
  d.Lists[rlPaging][0] = 1;
  d.Options.Condensed = 0;
  const std::string text = Run(kRows, d);
  // One page break after X's subtotal; none after Y's, the last group.
  EXPECT_NE(text.find(kSubX + "^15^14"), std::string::npos) << text;
  EXPECT_EQ(text.find(kSubY + "^15"), std::string::npos) << text;
  // The break also starts a new page header, so the page number must have gone up to 2.
  EXPECT_NE(text.find("HLAVICKA   2"), std::string::npos);
}

TEST_F(ReportGenTest, SortRecordsGoToTheStationsSortFileWithTheKeyCutTo68) {
  EXPECT_EQ(SortFileName(), "G_SORT07");
  // Six sort-key columns of 11 + 11 + 10 + ... characters: more than 68.
  TReportDefinition d = testing::TestDefinition();
  // Seven copies of column 3, the ten-character name, make 70 characters before column 1, the
  // group, is added.
  const uint8_t keys[] = {3, 3, 3, 3, 3, 3, 3, 1};
  for (size_t i = 0; i < sizeof keys; ++i) d.Lists[rlSortKey][i] = keys[i];
  ASSERT_TRUE(testing::CreateTestData(dir.path(), {{"Z", "same", 1}, {"A", "same", 2}}));
  testing::FillTestJob(Path("REPORT.TXT"));
  ReportGen().CurrentDefinition = d;
  ReportJob().SetExtremeLimitsProc();
  // BuildSortKey reads the catalogue's current record, so it can be checked here without a pass
  // over the file. The fields are padded with blanks and carry no terminator.
  testing::TestCatalogue().record = {};
  std::memcpy(testing::TestCatalogue().record.Name, "same      ", 10);
  std::memcpy(testing::TestCatalogue().record.Group, "Z  ", 3);
  EXPECT_EQ(BuildSortKey().size(), 68u);
  // Six whole names give 60 characters and the seventh is cut to 8, which makes 68; nothing of the
  // group is left in the key.
  EXPECT_EQ(BuildSortKey(), std::string("same      same      same      same      same      same      same    "));
  ASSERT_TRUE(SortReportData());
  // The first pass leaves the sort file open here for the second one, so its key length and
  // records can be read directly.
  recfile::TRecordFile* sort = ReportGen().SortFile;
  EXPECT_EQ(platform::NativeFileName(sort->Name), Path("G_SORT07"));
  EXPECT_EQ(recfile::KeyLength(sort, 1), 68);
  EXPECT_EQ(recfile::UsedRecordCount(sort), 2);
  // The group letter lies beyond the 68th character: both keys are equal,
  // so the records keep their order (Z before A).
  std::string key;
  int32_t n = 0;
  ASSERT_TRUE(recfile::ClearKeyPosition(sort, 1));
  ASSERT_TRUE(recfile::NextKeyEntry(sort, key, n, 1));
  TSortRecord r{};
  // The entry's number n addresses the sort file; MainNumber inside that record is the number of
  // the source record, stored little-endian. Z was created first, so 1 is expected; had the group
  // counted, A with number 2 would come first.
  ASSERT_TRUE(recfile::ReadRecordAt(sort, reinterpret_cast<uint8_t*>(&r), n));
  EXPECT_EQ(GetLE32(r.MainNumber), 1u);
  EraseSortFile();
  platform::TDosError e = 0;
  EXPECT_FALSE(platform::FileExists(Path("G_SORT07.DAT"), e));
}

TEST_F(ReportGenTest, ConditionsSelectInTheFirstPass) {
  TReportDefinition d = testing::TestDefinition({3});
  ASSERT_TRUE(testing::CreateTestData(dir.path(), {{"X", "Chata", 100}, {"X", "Hora", 200}, {"Y", "Ivan", 500}}));
  testing::FillTestJob(Path("REPORT.TXT"));
  ReportGen().CurrentDefinition = d;
  ReportJob().SetExtremeLimitsProc();
  // H..I holds CH (after H) and Hora, not Ivan.
  testing::TestCatalogue().nameFrom = "H";
  // Czech order puts CH between H and I, so Chata is selected; by plain byte order it would fall
  // before H and only Hora would remain. Ivan is longer than the bound "I" and so lies beyond it.
  testing::TestCatalogue().nameTo = "I";
  ASSERT_TRUE(SortReportData());
  EXPECT_EQ(recfile::UsedRecordCount(ReportGen().SortFile), 2);
  EraseSortFile();
  testing::TestCatalogue().nameFrom = "J";
  testing::TestCatalogue().nameTo = "K";
  // No name lies between J and K, so the first pass answers false and the message goes to reports,
  // not to warnings.
  EXPECT_FALSE(SortReportData());
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Nenašel jsem ani jeden záznam vyhovující podmínkám výpisu."_kam), std::string::npos);
}

TEST_F(ReportGenTest, DeletedSourceRecordsAreSkipped) {
  ASSERT_TRUE(testing::CreateTestData(dir.path(), kRows));
  testing::TTestCatalogue& c = testing::TestCatalogue();
  // The record is read into the buffer first, because the delete call takes the record's contents
  // along with its number.
  ASSERT_TRUE(recfile::ReadRecordAt(c.file, reinterpret_cast<uint8_t*>(&c.record), 2));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(c.file, reinterpret_cast<uint8_t*>(&c.record), 2));
  testing::FillTestJob(Path("REPORT.TXT"));
  ReportGen().CurrentDefinition = testing::TestDefinition();
  ASSERT_TRUE(SortReportData());
  EXPECT_EQ(recfile::UsedRecordCount(ReportGen().SortFile), 2);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ReportGenTest, AnEmptySourceIsRefused) {
  // The refusal comes from the first pass, with a warning, so Run returns its marker.
  EXPECT_EQ(Run({}, testing::TestDefinition()), "(no sort)");
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Datový soubor je prázdný."_kam), std::string::npos);
}

TEST_F(ReportGenTest, AnInterruptStopsAfterTheRecordAndLeavesWhatWasWrittenUnshown) {
  TReportDefinition d = testing::TestDefinition();
  ASSERT_TRUE(testing::CreateTestData(dir.path(), kRows));
  testing::FillTestJob(Path("REPORT.TXT"));
  ReportGen().CurrentDefinition = d;
  // The sort pass must finish undisturbed; the limit is lowered only before the print pass.
  interruptAfter = 1 << 30;
  ASSERT_TRUE(SortReportData());
  // Interrupted in the progress window after the first record.
  steps = 0;
  interruptAfter = 0;
  PrintReportData();
  EXPECT_TRUE(ReportJob().Aborted);
  EXPECT_TRUE(viewed.empty());
  // The page is still closed with its footer, but X's subtotal and the grand total are missing,
  // and the viewer is not opened.
  EXPECT_EQ(ReadWholeFile(Path("REPORT.TXT")), kHead + kX1 + kEnd);
}

// Whole cycles: the list gives the definition once, then is left.
TEST_F(ReportGenTest, ACycleNeedsTheHeaderFormAndAsksAboutMarkedRecords) {
  ASSERT_TRUE(testing::CreateTestData(dir.path(), kRows));
  testing::FillTestJob(Path("REPORT.TXT"));
  int lists = 0;
  ReportGenHooks().DefinitionList.Set([&](std::string_view) {
    // The counter goes on across all the runs below, so each run must use the calls in pairs: the
    // first picks the definition, the second leaves the list.
    if (lists++ % 2 == 1) return false;
    ReportGen().CurrentDefinition = testing::TestDefinition();
    return true;
  });
  // SetUp already loaded a form, but the cycle looks for its own in this folder, which does not
  // exist. TearDown's folder reset clears the setting.
  shell::Naming().Folders.InsPathFrm = dir.path() + "/forms";
  RunReportGenerator(testing::kTestSourceCode, "Test");
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), std::string("Nenalezen soubor pro tisk sestavy [SESTAVA.F01!"_kam));
  EXPECT_TRUE(viewed.empty());

  shell::Naming().Folders.InsPathFrm = dir.path();
  RunReportGenerator(testing::kTestSourceCode, "Test");
  ASSERT_EQ(viewed.size(), 1u);
  // TestDefinition leaves single-record subtotals on, so Y has its subtotal here.
  EXPECT_EQ(ReadWholeFile(Path("REPORT.TXT")), kHead + kX1 + kX2 + kSubX + kY5 + kSubY + kTotal + kEnd);
  platform::TDosError e = 0;
  EXPECT_FALSE(platform::FileExists(Path("G_SORT07.DAT"), e)) << "the sort file is erased after the cycle";

  // Marked records in the source's browser: the question, and "Ne" prints
  // nothing.
  ReportGenHooks().MarkedRecords.Set([] { return std::vector<int32_t>{3}; });
  ScriptAnswers({false});
  RunReportGenerator(testing::kTestSourceCode, "Test");
  // The viewer count is unchanged from the run before, which shows that the refused question
  // printed nothing.
  EXPECT_EQ(viewed.size(), 1u);
  ASSERT_FALSE(AskedQuestions().empty());
  EXPECT_NE(AskedQuestions().back().find("Sestava bude obsahovat pouze vybrané záznamy."_kam), std::string::npos);
  // "Ano": only the marked record, without its conditions.
  ScriptAnswers({true});
  RunReportGenerator(testing::kTestSourceCode, "Test");
  ASSERT_EQ(viewed.size(), 2u);
  // Source record 3 is the Y row, so its subtotal and the grand total are both 5.00.
  EXPECT_EQ(ReadWholeFile(Path("REPORT.TXT")), kHead + kY5 + kSubY + "^28============ 5.00 ^29\r\n" + kEnd);
}

TEST(ColumnFormats, SumAndValueTexts) {
  ReportGen().CurrentDefinition = NewReportDefinition(5, 1);
  ReportGen().CurrentSumLevel = 1;
  // Leading blanks become dashes except the last, which keeps the number apart: four blanks give
  // three dashes and a blank. A single blank, as in the next case, leaves no room for a mark.
  EXPECT_EQ(FormatColumnSum("    12.50"), "--- 12.50");
  EXPECT_EQ(FormatColumnSum(" 12345.50"), " 12345.50");
  // Level 0 is the grand total, marked with equals signs instead of dashes.
  ReportGen().CurrentSumLevel = 0;
  EXPECT_EQ(FormatColumnSum("     1.00"), "==== 1.00");
  // Of the five leading blanks three become equals signs, one stays and the last becomes "p"; a
  // blank is added at the end. Text without leading blanks, as below, gets only that final blank.
  EXPECT_EQ(FormatColumnValueP("     1.00"), "=== p1.00 ");
  EXPECT_EQ(FormatColumnValueP("12"), "12 ");
  EXPECT_EQ(GetColumnMarkChar(), '#');
}

TEST(HeaderForm, ReadsHeaderFootAndVariables) {
  orb::testing::TTempDir dir;
  // This test has no fixture, so it resets the global output before and after itself and pairs the
  // work allocation with its release.
  ResetReportOutput();
  GeneratorAllocateWork();
  EXPECT_EQ(ReportFormFileName(7), "SESTAVA.F07");
  testing::WriteWholeFile(dir.path() + "/F",
                          "title\r\n@NADPIS\r\nStrana @ST  \r\nh3\r\n!x\r\nfoot1\r\nfoot2\r\n!\r\nnot read\r\n");
  ASSERT_TRUE(ReadReportFormPath(dir.path() + "/F"));
  // The title line is not counted, and a line that merely begins with "!" ends the section, as
  // "!x" does. Text after the second mark is ignored.
  EXPECT_EQ(ReportForm().FormHeaderLines, 3);
  EXPECT_EQ(ReportFormFooterLines(), 2);
  ReportHeaderVariables(std::string("Název"_kam) + "  ", "Firma", "17.00", "01.02.2026", "10:30", "Autor");
  EXPECT_EQ(FormLineText(1), std::string("Název"_kam));
  // Form lines are numbered from 1, and trailing blanks are gone from the texts.
  EXPECT_EQ(ReportForm().PageNumberLine, 2);
  EXPECT_EQ(FormLineText(2), "Strana xxx");
  ReportOutput().ReportFileName = dir.path() + "/R";
  // The open call answers true on failure. An empty page procedure is passed, so the file holds
  // only the form lines written below.
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  // The page number is put in when the header is written, not when the variables are set: 12 fills
  // the three places of "xxx" as " 12".
  ReportOutput().PageCounter = 12;
  WriteReportFormHeader();
  WriteReportFormFooter();
  CloseReportOutput();
  EXPECT_EQ(ReadWholeFile(dir.path() + "/R"), std::string("Název\r\nStrana  12\r\nh3\r\nfoot1\r\nfoot2\r\n"_kam));
  EXPECT_FALSE(ReadReportFormPath(dir.path() + "/missing"));
  GeneratorFreeWork();
  ResetReportOutput();
}

}  // namespace
}  // namespace orb::print
