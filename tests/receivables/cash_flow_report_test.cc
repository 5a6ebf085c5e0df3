// The cash-flow report: the short and full column sets, the conditions
// (periods compared year first, the reset bounds open for every row), and
// a report grouped by period through the generator's passes against a
// golden text.
#include "receivables/core/cash_flow_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/source_tree.h"
#include "print/core/header_form.h"
#include "print/core/report_cond.h"
#include "platform/file.h"
#include "print/core/report_gen.h"
#include "print/core/viewer.h"
#include "receivables/saldo_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "print/report_folders.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// Builds cash-flow rows and checks how the report's columns print and filter them, first one
// column at a time and then in a whole printed report. A column call carries only a slot or column
// and an operation; the row and the bounds come from the shared CashFlowReportState. A test
// therefore installs a column set, resets and normalises the conditions, and places a row before
// it asks a column to test or print. The second fixture adds a form, a file of three rows and a
// sort-and-print run. Row dates each payment 14 March 2024, whatever its period.
TCashFlowRecord Row(std::string_view period, std::string_view suau, double receipt, double expense,
                    std::string_view text) {
  TCashFlowRecord r{};
  r.Period = period;
  r.SuAu = suau;
  r.Receipt = receipt;
  r.Expense = expense;
  r.PaymentText = text;
  r.PaymentDate = common::DMYToDate(14, 3, 2024);
  NormalizeCashFlowRecord(r);
  return r;
}

class CashFlowReportTest : public TSaldoTest {
 protected:
  // The working date makes the period 03-24, from which the year's bounds 01-24 to 12-24 and list
  // names such as CSHZ0324 follow. The generator and the report state are global, so leftovers of
  // an earlier test are cleared here.
  void SetUp() override {
    TSaldoTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(31, 3, 2024));
    print::ResetReportGenerator();
    CashFlowReportState() = TCashFlowReportState{};
  }
  // A hook may hold a lambda that refers to local variables of the finished test, so the hooks are
  // put back before another test can call them.
  void TearDown() override {
    print::FreeReportGenerator();
    print::ResetReportGenHooks();
    print::ViewerScreen().Show.Reset();
    ::orb::print::testing::ResetReportFolders();
    TSaldoTest::TearDown();
  }
  // Slots count from 1 within the set installed last; a slot past its end gives an empty heading.
  static std::string Slot(int slot) { return print::CallColumn(uint8_t(slot), print::crHeading); }
  // The columns that refuse the current row.
  static std::string Refused() {
    // The answer "A" lets the row pass and anything else is a refusal. Gathering headings instead
    // of a flag makes a failed comparison name the refusing columns.
    std::string refused;
    for (uint8_t c = 0; c < kCashFlowColumnCount; ++c)
      if (CashFlowColumn(TCashFlowColumn(c), print::crTestCondition) != "A")
        refused += CashFlowColumn(TCashFlowColumn(c), print::crHeading) + "|";
    return refused;
  }
};

TEST_F(CashFlowReportTest, ShortSetHasNoSuAuAndThePaymentDateInSlotSix) {
  // Without SuAu the date moves from slot 7 to 6 and the payment text from 14 to 13. Position 0
  // marks a column that is not in the set.
  InstallShortCashFlowColumns();
  EXPECT_EQ(Slot(5), "OBLST ");
  EXPECT_EQ(Slot(6), "DEN ÚHRADY "_kam);
  EXPECT_EQ(Slot(13), "TEXT ÚHRADY          "_kam);
  EXPECT_EQ(Slot(14), "");
  EXPECT_EQ(CashFlowReportState().Conditions.Positions[cfSuAu], 0);
  EXPECT_EQ(CashFlowReportState().Conditions.Positions[cfDate], 6);
  InstallFullCashFlowColumns();
  EXPECT_EQ(Slot(6), "SUAU   ");
  EXPECT_EQ(Slot(7), "DEN ÚHRADY "_kam);
  EXPECT_EQ(Slot(14), "TEXT ÚHRADY          "_kam);
  EXPECT_EQ(CashFlowReportState().Conditions.Positions[cfSuAu], 6);
  // Every value is as wide as its heading.
  ResetCashFlowConditions();
  NormalizeCashFlowConditions();
  CashFlowReportState().Row = Row("03-24", "501000", 1234.5, 0, "platba");
  for (int slot = 1; slot <= 14; ++slot)
    EXPECT_EQ(print::CallColumn(uint8_t(slot), print::crText).size(), Slot(slot).size()) << Slot(slot);
}

TEST_F(CashFlowReportTest, ResetBoundsPassEveryRowOfTheYearAndPeriodsCompareYearFirst) {
  InstallFullCashFlowColumns();
  ResetCashFlowConditions();
  NormalizeCashFlowConditions();
  TCashFlowReportState& s = CashFlowReportState();
  EXPECT_EQ(s.From[cfPeriod], "01-24");
  EXPECT_EQ(s.To[cfPeriod], "12-24");
  // A row with every text empty and one with large amounts.
  s.Row = Row("01-24", "", 0, 0, "");
  EXPECT_EQ(Refused(), "");
  // Partner and Invoice are set after Row has normalised the record, so they are given at their
  // full widths of six and ten characters.
  s.Row = Row("12-24", "999999", 999999999, 0, "zzzz");
  s.Row.Partner = "999999";
  s.Row.Invoice = "9999999999";
  EXPECT_EQ(Refused(), "");

  s.From[cfPeriod] = "11-23";
  s.To[cfPeriod] = "02-24";
  // As plain text "11-23" sorts after "02-24", and the range would hold nothing. Compared year
  // first, 12-23 lies inside, while 11-24 lies past the upper bound.
  const struct {
    const char* period;
    bool passes;
  } cases[] = {{"10-23", false}, {"11-23", true},  {"12-23", true}, {"01-24", true},
               {"02-24", true},  {"03-24", false}, {"11-24", false}};
  for (const auto& c : cases) {
    s.Row = Row(c.period, "501000", 1, 0, "x");
    EXPECT_EQ(CashFlowColumn(cfPeriod, print::crTestCondition), c.passes ? "A" : "N") << c.period;
  }
  // Numbers compare right-aligned, amounts as numbers.
  s.From[cfDocument] = "9";
  // As plain text "9" is greater than "100". Aligned to six characters, 50 lies between the bounds
  // and 101 does not.
  s.To[cfDocument] = "100";
  s.Row.Document = "    50";
  EXPECT_EQ(CashFlowColumn(cfDocument, print::crTestCondition), "A");
  s.Row.Document = "   101";
  EXPECT_EQ(CashFlowColumn(cfDocument, print::crTestCondition), "N");
  // Each column tests its own field only, so the period 11-24 left in the row by the last case
  // does not disturb this check.
  s.Conditions.Lower.Expense = 100.0;
  s.Row.Expense = 99.99;
  EXPECT_EQ(CashFlowColumn(cfExpense, print::crTestCondition), "N");
}

// The report of an action code: its title, its column set, its list file,
// and an empty work file where the collection has not run.
TEST_F(CashFlowReportTest, ReportOfACodeRunsTheGeneratorOverItsWorkFile) {
  std::string title, output, sixth;
  // The values are read inside the hook because it runs while the report's job and column set are
  // in place; the captured variables outlive both calls below.
  print::ReportGenHooks().DefinitionList.Set([&](std::string_view t) {
    title = std::string(t);
    output = print::ReportJob().OutputFileName;
    sixth = Slot(6);
    return false;
  });
  platform::TDosError err{};
  // The file must be absent first, or its presence after the call would not prove that the report
  // created it.
  ASSERT_FALSE(platform::FileExists(CashFlowFileName(29) + ".DAT", err));
  CreateCashFlowReport(29);
  EXPECT_EQ(title, " Peněžní tok "_kam);
  EXPECT_EQ(output, shell::GetListFolder() + "CSHZ0324" + shell::GetPeriodListExt());
  EXPECT_EQ(sixth, "DEN ÚHRADY "_kam);
  EXPECT_TRUE(platform::FileExists(CashFlowFileName(29) + ".DAT", err));
  CreateCashFlowReport(32);
  EXPECT_EQ(output, shell::GetListFolder() + "CSHU__24" + shell::GetPeriodListExt());
  EXPECT_EQ(sixth, "SUAU   ");
}

class CashFlowReportRunTest : public CashFlowReportTest {
 protected:
  void SetUp() override {
    CashFlowReportTest::SetUp();
    const std::string folder = dir.path() + "/";
    ::orb::print::testing::UseReportFolders(dir.path());
    // An empty viewer keeps the finished report from being shown on a screen during the test.
    print::ViewerScreen().Show.Set([](std::string_view) {});
    print::GeneratorAllocateWork();
    std::ofstream(dir / "SESTAVA.F01", std::ios::binary) << "Test\r\nHLAVICKA\r\n!\r\nPATA\r\n!\r\n";
    ASSERT_TRUE(print::ReadReportFormPath(dir.path() + "/SESTAVA.F01"));
    print::ReportHeaderVariables("", "", "", "", "", "");
    SetupCashFlowFile(file, 30);
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(file));
    // The two March rows stand on either side of the April one, so a report without sorting would
    // split March into two groups. April is the group with a single row.
    for (TCashFlowRecord r : {Row("03-24", "501000", 0, 40, "nakup"), Row("04-24", "602000", 10, 0, "prodej"),
                              Row("03-24", "311000", 100, 0, "platba")}) {
      int32_t n = 0;
      ASSERT_TRUE(recfile::AddRecordOnly(file, reinterpret_cast<uint8_t*>(&r), n));
    }
    InstallFullCashFlowColumns();
    ResetCashFlowConditions();
    NormalizeCashFlowConditions();
  }
  void TearDown() override {
    // The sort file and the generator's work go first, while the record file the job points to is
    // still open.
    print::EraseSortFile();
    print::DisposeConditionsScreen();
    print::GeneratorFreeWork();
    recfile::CloseRecordFile(file);
    recfile::DisposeRecordFile(file);
    CashFlowReportTest::TearDown();
  }
  // Period, SuAu, both amounts and the payment text, sorted and summed by
  // period.
  std::string Run(uint8_t single) {
    print::TReportJob& job = print::ReportJob();
    job.OutputFileName = dir.path() + "/REPORT.TXT";
    job.MainFile = file;
    // The generator reads each record into the same row that the columns print from; another
    // buffer would leave them showing a stale row.
    job.MainRecord = reinterpret_cast<uint8_t*>(&CashFlowReportState().Row);
    job.AccumulatorSize = kCashFlowGroupSumSize;
    print::TReportDefinition d = print::NewReportDefinition(30, 1);
    // These are slots of the full set, which SetUp installs; in the short set slot 14 is empty.
    const uint8_t contents[] = {1, 6, 8, 9, 14};
    for (size_t i = 0; i < std::size(contents); ++i) d.Lists[print::rlContents][i] = contents[i];
    d.Lists[print::rlSortKey][0] = 1;
    d.Lists[print::rlRunningSums][0] = 1;
    d.Options.SingleSubtotal = single;
    // Visible marks and different fills let the text comparison tell column borders, group sums
    // and the grand total apart.
    d.Options.MarkChar = '#';
    d.Options.SubtotalFill = '-';
    d.Options.TotalFill = '=';
    // The counts belong to the filled lists, so this stays after the last list entry and before
    // the definition is handed over.
    print::SetReportListCounts(d);
    print::ReportGen().CurrentDefinition = d;
    // This text cannot match the golden file, so a failed sort shows up in the comparison.
    if (!print::SortReportData()) return "(no sort)";
    print::PrintReportData();
    print::EraseSortFile();
    // From the heading line to the total line.
    std::string body;
    // Lines above the column heading are left out, as are the form's footer and empty lines, so
    // the golden text holds only the table.
    bool in = false;
    for (const std::string& l : ReportFileLines(dir.path() + "/REPORT.TXT")) {
      in = in || l.rfind("OBDOBÍ", 0) == 0;
      if (in && l != "PATA" && !l.empty()) body += l + "\n";
    }
    return body;
  }
  std::string Fixture(const std::string& name) {
    const char* src = orb::test_folders::SourceDir();
    std::ifstream in(std::string(src) + "/tests/receivables/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  recfile::PRecordFile file = nullptr;
};

TEST_F(CashFlowReportRunTest, GroupedByPeriod) {
  EXPECT_EQ(Run(0), Fixture("cash_flow_report.txt"));
  // A group of one row prints its sum line only when asked to.
  const std::string single = Run(1);
  // April has one receipt of 10 and no expense, so its sum line must show 10,00 and 0,00 after the
  // fill.
  EXPECT_NE(single.find("#04-24#" + std::string(16, '-') + " 10,00 " + std::string(10, '-') + " 0,00 "),
            std::string::npos)
      << single;
}

}  // namespace
}  // namespace orb::receivables
