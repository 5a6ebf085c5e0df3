// The chart files of the yearly statements: the .SGF text written by hand
// from the file's rules for one series, several series, the monthly kind
// and a statement without groups; the bytes go through iconv from
// Windows-1250, so the code page and the CR LF line ends are checked by an
// outside tool; and the work file of the group records.
#include "ledger/reports/result_chart.h"

#include <gmock/gmock.h>

#include "base/tool_run.h"
#include "ledger/result_statement_fixture.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::ledger::test {
namespace {

// Keeps one statement definition, def, that each test adjusts before it builds a chart. The usual
// path is Group for the input records, BuildResultChart for the bytes, ViaIconv for readable text
// and Lines for the expected text. Whole charts are compared, so a changed order of keys or a
// missing blank line fails a test too.
class ResultChartTest : public TResultStatementTest {
 protected:
  void SetUp() override {
    TResultStatementTest::SetUp();
    common::FirmNameLinesHook.Set([] { return common::TFirmNameLines{"Firma s.r.o.", ""}; });
    // The defaults go in before the level and the heading, so that they cannot replace the values
    // the expected titles and axis captions rely on.
    ApplyDefinitionDefaults(def);
    def.Level = 2;
    def.Heading1 = "VÝSLEDEK"_kam;
  }
  void TearDown() override {
    // The hook outlives the fixture object, so it is reset here; otherwise the next test would
    // still get this firm name.
    common::FirmNameLinesHook.Reset();
    TResultStatementTest::TearDown();
  }
  // A group whose result (DAL - MD) per month is given.
  static TChartGroupRecord Group(std::string_view label, std::initializer_list<std::pair<int, double>> results) {
    // The record is cleared first because months missing from the list must count as zero: the
    // quarter test expects 0.00 for quarters it gives no month for.
    TAnnualLedgerRecord total;
    ClearAnnualLedgerRecord(total);
    for (const auto& [month, result] : results) {
      // The sign chooses the side, so both amounts stay non-negative: -50 for month 2 becomes MD
      // 50 in Slot[2], and DAL - MD gives -50 again. Zero goes to DAL. Slots are indexed by the
      // month number itself, with no shift to zero.
      if (result >= 0) total.Slot[month].DAL = result;
      else total.Slot[month].MD = -result;
    }
    // The label holds the code and the name with a tab between them: "7\tSklad" comes back as the
    // code "7" and the label "7-Sklad".
    return MakeChartGroupRecord(total, label);
  }
  // The chart as UTF-8 by iconv from Windows-1250, CR LF kept.
  std::string ViaIconv(const std::string& bytes) {
    const std::string path = dir.path() + "/CHART.SGF";
    platform::ReplaceFileContents(path, bytes);
    const orb::testing::TToolResult t =
        orb::testing::RunTool({"/usr/bin/iconv", "-f", "WINDOWS-1250", "-t", "UTF-8", path}, "");
    // EXPECT is used since the ASSERT macros return without a value and so do not compile in a
    // function that returns a string. After a failure the test goes on and compares whatever
    // output there is.
    EXPECT_TRUE(t.started) << "iconv is missing";
    EXPECT_EQ(t.status, 0);
    return t.out;
  }
  // Each entry gets its own CR LF, the last one included; an empty entry makes the blank line that
  // stands before a section.
  static std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (std::string_view l : lines) s += std::string(l) + "\r\n";
    return s;
  }
  TStatementDefinition def{};
};

// The amount is right-aligned in 15 columns: "100.00" has 6 characters and gets 9 spaces. It must
// not be longer than 15 characters, as the unsigned subtraction would wrap round.
std::string Y(std::string_view amount) { return "Y=" + std::string(15 - amount.size(), ' ') + std::string(amount); }

TEST_F(ResultChartTest, OneGroupGetsColouredBarsItsCodeInTheTitleAndTheTotal) {
  def.Kind = 6;  // months 1..3
  // The total adds a fourth bar after the three months, hence X_Total=4; its value is 100 - 50 + 0
  // = 50.
  def.ChartTotal = 1;
  // A colour is stored as R + 256 * G + 65536 * B. For the maximum that is 80 + 65280 + 7864320 =
  // 7929680, and blue alone is 255 * 65536 = 16711680.
  const std::string chart = ViaIconv(BuildResultChart({Group("12\tDílna", {{1, 100}, {2, -50}, {3, 0}})}, def));
  // Colours: 100 is the maximum, R 80 G 255 B 120; -50 the minimum, R 255
  // G 100 B 40; 0 gives G 128. The total 50 is positive: blue.
  const std::string expected = Lines({"[Chart]",
                                      "Series_Total=1",
                                      "View3D=1",
                                      "Gradient.EndColor=6659025",
                                      "Gradient.StartColor=12711161",
                                      "Title.Text1=2024 - VÝSLEDEK 12 ",
                                      "Foot.Text1=Firma s.r.o.",
                                      "LeftAxis.Title.Caption=Výsledek v Kč",
                                      "BottomAxis.Title.Caption=Období",
                                      "BottomAxis.MinorTicks.Visible=0",
                                      "LeftAxis.AxisValuesFormat=#\u00A0##0,",
                                      "",
                                      "[Series1]",
                                      "Title=12",
                                      "SeriesType=2",
                                      "X_Total=4",
                                      "BarWidthPercent=95",
                                      "HorizAxis=2",
                                      "",
                                      "[Series1Value1]",
                                      "Color=7929680",
                                      "Label=1",
                                      "X=1",
                                      Y("100.00"),
                                      "",
                                      "[Series1Value2]",
                                      "Color=2647295",
                                      "Label=2",
                                      "X=2",
                                      Y("-50.00"),
                                      "",
                                      "[Series1Value3]",
                                      "Color=7897168",
                                      "Label=3",
                                      "X=3",
                                      Y("0.00"),
                                      "",
                                      "[Series1Value4]",
                                      "Label=Celkem",
                                      "Color=16711680",
                                      "X=4",
                                      Y("50.00"),
                                      "",
                                      "[EndOfFile]"});
  EXPECT_EQ(chart, expected);
}

TEST_F(ResultChartTest, SeveralGroupsGetALegendAndPlainBarsPerQuarter) {
  def.Kind = 3;
  def.Level = 2;
  // Months are summed into quarters: 10 and 20 of the first group give 30.00 in I-Q, month 4 gives
  // 5.00 in II-Q, and month 12 of the second group gives -7.00 in IV-Q. Quarters without an amount
  // still get a bar of 0.00.
  const std::string chart =
      ViaIconv(BuildResultChart({Group("1\tA", {{1, 10}, {2, 20}, {4, 5}}), Group("2\tB", {{12, -7}})}, def));
  std::string expected =
      Lines({"[Chart]", "Series_Total=2", "View3D=1", "Gradient.EndColor=6659025", "Gradient.StartColor=12711161",
             "Title.Text1=2024 - VÝSLEDEK ", "Foot.Text1=Firma s.r.o.", "LeftAxis.Title.Caption=Výsledek v Kč",
             "BottomAxis.Title.Caption=Období", "BottomAxis.MinorTicks.Visible=0",
             "LeftAxis.AxisValuesFormat=#\u00A0##0,", "Legend.Visible=1"});
  const char* quarters[] = {"I-Q", "II-Q", "III-Q", "IV-Q"};
  const char* values[2][4] = {{"30.00", "5.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00", "-7.00"}};
  // Sections are numbered from 1 and the arrays from 0, hence the - 1 in the lookups. With several
  // series the bars carry no Color line, and MultiBar and ShowInLegend appear.
  for (int i = 1; i <= 2; ++i) {
    expected += Lines({"", "[Series" + std::to_string(i) + "]", i == 1 ? "Title=1" : "Title=2", "SeriesType=2",
                       "X_Total=4", "BarWidthPercent=95", "HorizAxis=2", "MultiBar=1", "ShowInLegend=1"});
    for (int j = 1; j <= 4; ++j)
      expected += Lines({"", "[Series" + std::to_string(i) + "Value" + std::to_string(j) + "]",
                         std::string("Label=") + quarters[j - 1], "X=" + std::to_string(j), Y(values[i - 1][j - 1])});
  }
  expected += Lines({"", "[EndOfFile]"});
  EXPECT_EQ(chart, expected);
}

TEST_F(ResultChartTest, TheMonthlyKindIsOneSeriesOfTheGroups) {
  def.Kind = 10;
  def.Month = 3;
  // The 99 lies in month 2 and must not show, because the chart takes month 3 alone. Here the
  // groups are the points of the series, labelled by their codes, so X_Total is the number of
  // groups.
  const std::string chart =
      ViaIconv(BuildResultChart({Group("1\tA", {{3, 4}, {2, 99}}), Group("2\tB", {{3, -1.5}})}, def));
  const std::string expected = Lines({"[Chart]",
                                      "Series_Total=1",
                                      "View3D=1",
                                      "Gradient.EndColor=6659025",
                                      "Gradient.StartColor=12711161",
                                      "Title.Text1=2024 - VÝSLEDEK  (březen)",
                                      "Foot.Text1=Firma s.r.o.",
                                      "LeftAxis.Title.Caption=Výsledek v Kč",
                                      "BottomAxis.Title.Caption=Středisko",
                                      "BottomAxis.MinorTicks.Visible=0",
                                      "LeftAxis.AxisValuesFormat=#\u00A0##0,",
                                      "Legend.Visible=1",
                                      "",
                                      "[Series1]",
                                      "Title=Středisko",
                                      "X_Total=2",
                                      "BarWidthPercent=95",
                                      "",
                                      "[Series1Value1]",
                                      "Label=1",
                                      "X=1",
                                      Y("4.00"),
                                      "",
                                      "[Series1Value2]",
                                      "Label=2",
                                      "X=2",
                                      Y("-1.50"),
                                      "",
                                      "[EndOfFile]"});
  EXPECT_EQ(chart, expected);
}

TEST_F(ResultChartTest, AStatementWithoutGroupsLeavesOnlyTheEnd) {
  // With no groups even the [Chart] section is left out. The text is plain ASCII, so it is
  // compared without iconv.
  EXPECT_EQ(BuildResultChart({}, def), "\r\n[EndOfFile]\r\n");
}

TEST_F(ResultChartTest, GroupRecordsGoThroughTheWorkFileIntoTheChartFile) {
  // The digits before the extension are the level and the kind: 2 and 3 give "_23".
  EXPECT_EQ(ResultChartFileName(2, 3), shell::GetGraphsFolder() + "VY" + common::PeriodYearLetter("03-24") + "_23.SGF");
  def.Kind = 10;
  def.Month = 1;
  ASSERT_TRUE(CreateChartWorkFile());
  WriteChartGroupRecord(Group("7\tSklad", {{1, 2}}));
  const std::vector<TChartGroupRecord> read = ReadChartWorkFile();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Code.str(), "7");
  EXPECT_EQ(read[0].Label.str(), "7-Sklad");
  // WriteResultChart gets no groups as an argument; it takes them from the work file, which
  // therefore has to exist until this call is over.
  WriteResultChart(def);
  EraseChartWorkFile();
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(ChartWorkFileName(), e));
  const std::string bytes = orb::testing::ReadWholeFile(platform::NativeFileName(ResultChartFileName(2, 10)));
  EXPECT_THAT(bytes, ::testing::HasSubstr("[Series1Value1]\r\nLabel=7\r\nX=1\r\n"));
}

// A chart file that cannot be written gets the file-error box under
// "Export grafu": the file's name and folder and the error's code.
TEST_F(ResultChartTest, AChartFileThatCannotBeWrittenIsReportedAsAFileError) {
  def.Kind = 3;
  // A folder in the place of the chart file.
  const std::string name = ResultChartFileName(def.Level, def.Kind);
  // A folder of the same name makes the write fail whatever rights the user running the test has,
  // which a read-only file would not do for root.
  ASSERT_TRUE(shell::CreateDirectoryPath(name));
  // No group is written, so the work file stays empty; the chart file must still be attempted and
  // its failure reported.
  ASSERT_TRUE(CreateChartWorkFile());
  std::string shown;
  {
    // The block ends the hook's scope before the checks, while the captured string is declared
    // outside it and outlives the hook.
    const THookScope warning(WarningHook, [&shown](std::string_view t) { shown = std::string(t); });
    WriteResultChart(def);
  }
  EraseChartWorkFile();
  EXPECT_THAT(shown, ::testing::HasSubstr("Export grafu"));
  // The box shows the file name without its folder. Both separators are searched for, and a name
  // with neither is taken whole, since npos + 1 is 0.
  EXPECT_THAT(shown, ::testing::HasSubstr("Soubor  : \x01" + name.substr(name.find_last_of("\\/") + 1)));
  EXPECT_THAT(shown, ::testing::HasSubstr("Chyba   : \x01"));
}

}  // namespace
}  // namespace orb::ledger::test
