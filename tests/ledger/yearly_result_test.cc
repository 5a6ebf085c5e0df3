// The yearly result statements: the period cells of every output kind over
// one fixture year (with Python's decimal as the oracle of the sums, the
// thousands and the fulfilment), the printed statement of the company level
// by quarters written by hand from the rules, the comparison with the plan
// (a plan-only account still listed), and the compact form of the centre
// level in export mode.
#include "ledger/screens/yearly_result.h"

#include <filesystem>

#include <gmock/gmock.h>

#include "base/tool_run.h"
#include "ledger/result_statement_fixture.h"
#include "ledger/reports/result_statement_levels.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "common/paths.h"
#include "ledger/reports/result_definition.h"
#include "ledger/screens/result_definition_screen.h"
#include "platform/file.h"
#include "platform/keys.h"

namespace orb::ledger::test {
namespace {

using ::testing::ElementsAreArray;

class YearlyResultTest : public TResultStatementTest {
 protected:
  void TearDown() override {
    CloseAnnualLedgerFile(yearly);
    CloseAnnualLedgerFile(plan);
    CloseAnnualLedgerFile(work);
    TResultStatementTest::TearDown();
  }
  static TAnnualLedgerRecord Record(uint8_t level, std::string_view account, std::string_view centre,
                                    const std::vector<double>& md, const std::vector<double>& dal = {}) {
    TAnnualLedgerRecord r;
    ClearAnnualLedgerRecord(r);
    r.Level = level;
    r.SuAu = account;
    r.XZAVSTRED = centre;
    for (size_t m = 0; m < md.size() && m < 12; ++m) r.Slot[m + 1].MD = md[m];
    for (size_t m = 0; m < dal.size() && m < 12; ++m) r.Slot[m + 1].DAL = dal[m];
    NormalizeAnnualLedgerRecord(r);
    return r;
  }
  void Add(recfile::PRecordFile& file, const std::string& name, const TAnnualLedgerRecord& r) {
    if (file == nullptr) {
      ASSERT_TRUE(OpenAnnualLedgerFile(file, name, "Roční hlavní kniha"));
    }
    TAnnualLedgerRecord copy = r;
    ASSERT_TRUE(recfile::AddRecordWithKeys(file, reinterpret_cast<uint8_t*>(&copy)));
  }
  void AddYearly(const TAnnualLedgerRecord& r) { Add(yearly, shell::GetYearLedgerName(), r); }
  void AddPlan(const TAnnualLedgerRecord& r) { Add(plan, shell::GetYearPlanName(), r); }
  static TStatementDefinition Definition(int level, int kind) {
    TStatementDefinition d;
    ApplyDefinitionDefaults(d);
    d.Level = uint8_t(level);
    d.Kind = uint8_t(kind);
    d.TextSize = 0;
    d.Heading1 = "H1";
    d.Heading2 = "H2";
    d.Heading3 = "H3";
    return d;
  }
  TYearStatementWork Work(const TStatementDefinition& d, bool exportMode) {
    TYearStatementWork w;
    w.def = d;
    w.exportMode = exportMode;
    w.from = LowestKeyRange();
    w.to = HighestKeyRange();
    return w;
  }
  // The export lines of a run (CR LF split).
  static std::vector<std::string> ExportLines(const TYearStatementWork& w) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < w.exportText.size()) {
      const size_t end = w.exportText.find("\r\n", at);
      lines.push_back(KamenickyToUtf8(w.exportText.substr(at, end - at)));
      at = end + 2;
    }
    return lines;
  }

  recfile::PRecordFile yearly = nullptr, plan = nullptr, work = nullptr;
};

// The cells of a row in export form, joined by "|" (tabs dropped).
std::string Cells(const TAnnualLedgerRecord& r, int rowKind, const TStatementDefinition& d) {
  std::string s;
  for (const std::string& c : YearRowCells(r, rowKind, d, true)) {
    std::string t;
    for (char ch : c)
      if (ch != '\t') t += ch;
    if (t.empty()) continue;
    s += (s.empty() ? "" : "|") + t;
  }
  return s;
}

TEST(YearlyResultKinds, EveryKindOverOneFixtureYear) {
  TAnnualLedgerRecord r;
  ClearAnnualLedgerRecord(r);
  const double md[12] = {1499, 1500, 1000, 2000, 0, 500, 700, 800, 900, 1000, 1100, 1200};
  r.Slot[0].MD = 99999;  // the opening state enters no column
  for (int m = 1; m <= 12; ++m) r.Slot[m].MD = md[m - 1];
  struct {
    int kind, month;
    bool rounding;
    const char* cells;  // months (or quarters), POČ.STAV first for 7..10, CELKEM last
  } cases[] = {
      {1, 0, true, "1|2|1|2|0|1|1|1|1|1|1|1|13"},  // thousands rounded before summing
      {1, 0, false, "1|2|1|2|0|1|1|1|1|1|1|1|12"},
      {2, 0, false, "1499|1500|1000|2000|0|500|700|800|900|1000|1100|1200|12199"},
      {3, 0, false, "3999|2500|2400|3300|12199"},
      {4, 0, false, "1499|1500|1000|2000|0|500|6499"},
      {5, 0, false, "700|800|900|1000|1100|1200|12199"},  // CELKEM is the whole year
      {6, 0, false, "1499|1500|1000|3999"},
      {7, 0, false, "3999|2000|0|500|6499"},
      {8, 0, false, "6499|700|800|900|8899"},
      {9, 0, false, "8899|1000|1100|1200|12199"},
      {10, 3, false, "2999|1000|3999"},  // POČ.STAV = January + February
  };
  for (const auto& c : cases) {
    TStatementDefinition d;
    ApplyDefinitionDefaults(d);
    d.Kind = uint8_t(c.kind);
    d.Month = uint8_t(c.month);
    d.Rounding = c.rounding ? 1 : 0;
    TAnnualLedgerRecord x = r;
    PrepareYearAmounts(x, d);
    EXPECT_EQ(Cells(x, 1, d), c.cells) << "kind " << c.kind << (c.rounding ? " rounded" : "");
  }
  // The print form: kind 3 minimal, fourteen characters a column.
  TStatementDefinition d;
  ApplyDefinitionDefaults(d);
  d.Kind = 3;
  d.TextSize = 0;
  const std::vector<std::string> printed = YearRowCells(r, 2, d, false);
  EXPECT_EQ(printed.front(), "         -3999");
  EXPECT_EQ(printed.back(), "        -12199");
}

TEST(YearlyResultKinds, ColumnLayoutByKindAndTextSize) {
  // Label width, column width without and with a comparison; every layout
  // fills the 132 columns of the page exactly.
  EXPECT_EQ(YearLabelWidth(1, 0) + 13 * YearColumnWidth(1, 0, false), 132);
  EXPECT_EQ(YearLabelWidth(1, 2) + 13 * YearColumnWidth(1, 2, false), 132);
  EXPECT_EQ(YearLabelWidth(3, 1) + 7 * YearColumnWidth(3, 1, true) + 7, 132);
  EXPECT_EQ(YearLabelWidth(7, 2) + 7 * YearColumnWidth(7, 2, true) + 7, 132);
  EXPECT_EQ(YearColumnWidth(10, 0, true), 14);
  EXPECT_EQ(YearColumnWidth(9, 1, false), 13);
  // July keeps its last letters when its name is cut.
  EXPECT_EQ(CutMonthCaption(7, 8), "červenec"_kam);
  EXPECT_EQ(CutMonthCaption(7, 6), "červnc"_kam);
  EXPECT_EQ(CutMonthCaption(6, 6), "červen"_kam);
}

TEST(YearlyResultKinds, FulfilmentAndComparisonAgainstDecimal) {
  // Comparison value in slot 13; CELKEM, difference and PLNĚNÍ as Python's
  // decimal computes them (half up).
  struct {
    double total, comparison;
  } cases[] = {{1234.56, 1000}, {50, 300}, {999.99, 0.01}, {0, 0}, {-5, 100}, {100, -20}, {7, 3}};
  std::string script =
      "from decimal import Decimal as D, ROUND_HALF_UP as H\n"
      "import sys\n"
      "for line in sys.stdin:\n"
      "    t, c = (D(x) for x in line.split())\n"
      "    w = lambda v: str(v.quantize(D(1), H))\n"
      "    f = '0%' if c <= 0 or t < 0 else w(t / c * 100) + '%'\n"
      "    print('|'.join([w(t), w(c), w(t - c), f]))\n";
  std::string input;
  for (const auto& c : cases) input += std::to_string(c.total) + " " + std::to_string(c.comparison) + "\n";
  const orb::testing::TToolResult py = orb::testing::RunTool({"/usr/bin/python3", "-c", script}, input);
  ASSERT_TRUE(py.started) << "/usr/bin/python3 is missing";
  ASSERT_EQ(py.status, 0) << py.err;
  std::vector<std::string> expected;
  for (size_t at = 0; at < py.out.size();) {
    const size_t end = py.out.find('\n', at);
    expected.push_back(py.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(expected.size(), std::size(cases));
  TStatementDefinition d;
  ApplyDefinitionDefaults(d);
  d.Kind = 10;
  d.Month = 1;
  d.Comparison = 2;
  for (size_t i = 0; i < std::size(cases); ++i) {
    TAnnualLedgerRecord r;
    ClearAnnualLedgerRecord(r);
    r.Slot[1].MD = cases[i].total;
    r.Slot[13].MD = cases[i].comparison;
    const std::string cells = Cells(r, 1, d);
    // POČ.STAV, January and CELKEM come first.
    EXPECT_EQ(cells.substr(cells.find('|', cells.find('|') + 1) + 1), expected[i]) << cases[i].total;
  }
  EXPECT_EQ(FulfilmentText(0, 0, false), "      -");
  EXPECT_EQ(FulfilmentText(-1, 10, false), "      -");
  EXPECT_EQ(FulfilmentText(50, 200, false), "    25%");
}

TEST_F(YearlyResultTest, TheCompanyByQuartersWithSubtotalsClassesAndTheResult) {
  AddYearly(Record(1, "501000", "", {100, 200, 300, 400}));
  AddYearly(Record(1, "602000", "", {}, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000}));
  AddYearly(Record(1, "211000", "", {5000}));  // a balance-sheet account stays out
  TYearStatementWork w = Work(Definition(1, 3), false);
  OpenReport();
  BuildYearStatement(yearly, w);
  const std::vector<std::string> lines = CloseAndRead();
  auto col = [](std::string_view v) { return std::string(14 - v.size(), ' ') + std::string(v); };
  auto cells = [&](std::initializer_list<std::string_view> v) {
    std::string s;
    for (std::string_view x : v) s += col(x);
    return s;
  };
  const std::string heading = col("I-Q") + col("II-Q") + col("III-Q") + col("IV-Q") + col("CELKEM");
  auto title = [&](std::string_view t) {
    std::string s = std::string(t);
    size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    s += std::string(34 - chars, ' ') + heading;
    return s + std::string(132 - 34 - heading.size(), ' ');
  };
  auto pad = [](std::string t, size_t width) {
    size_t chars = 0;
    for (unsigned char c : t) chars += (c & 0xC0) != 0x80;
    return t + std::string(width - chars, ' ');
  };
  const std::string unknown = "???" + std::string(23, ' ');
  const std::string eq(132, '=');
  const std::vector<std::string> expected = {
      " Podnik ",
      "",
      title("N Á K L A D Y"),
      " 501000 " + unknown + cells({"600", "400", "0", "0", "1000"}),
      "(50) ==  " + std::string(25, '=') + cells({"600", "400", "0", "0", "1000"}),
      pad(" NÁKLADY CELKEM       :", 33) + cells({"600", "400", "0", "0", "1000"}),
      "",
      title("V Ý N O S Y"),
      " 602000 " + unknown + cells({"1000", "0", "0", "2000", "3000"}),
      "(60) ==  " + std::string(25, '=') + cells({"1000", "0", "0", "2000", "3000"}),
      pad(" VÝNOSY CELKEM        :", 33) + cells({"1000", "0", "0", "2000", "3000"}),
      "",
      eq,
      pad("HOSPODÁŘSKÝ VÝSLEDEK :", 33) + cells({"400", "-400", "0", "2000", "2000"}),
      eq,
      "",
      "",
      eq,
      pad("CELKEM ZA SESTAVU :", 33) + cells({"400", "-400", "0", "2000", "2000"}),
      eq,
      "",
  };
  EXPECT_THAT(lines, ElementsAreArray(expected));
}

TEST_F(YearlyResultTest, ThePlanComparisonListsAPlanOnlyAccountWithItsPlan) {
  AddYearly(Record(1, "501000", "", {100, 200, 300}));
  AddPlan(Record(1, "501000", "", {50, 50, 50, 999}));  // only the months of the kind count
  AddPlan(Record(1, "518000", "", {10, 10, 10}));
  TStatementDefinition d = Definition(1, 6);  // the first quarter
  d.Comparison = 2;
  d.SumsXX = d.SumsClass = d.SumOfClasses = d.GrandTotal = 0;
  ASSERT_TRUE(BuildComparisonWorkFile(yearly, plan, work, d));
  TYearStatementWork w = Work(d, true);
  BuildYearStatement(work, w);
  const std::vector<std::string> lines = ExportLines(w);
  const std::vector<std::string> expected = {
      "H1",
      "H2",
      "H3",
      " Podnik ",
      "\tN Á K L A D Y\tleden\túnor\tbřezen\tCELKEM\t\tPLÁN\tROZDÍL\tPLNĚNÍ\t",
      "501000\t\t100\t200\t300\t600\t\t150\t450\t400%\t",
      "518000\t\t0\t0\t0\t0\t\t30\t-30\t0%\t",
  };
  EXPECT_THAT(lines, ElementsAreArray(expected));
}

TEST_F(YearlyResultTest, TheCompactCentreLevelIsOneResultRowPerCentre) {
  AddYearly(Record(2, "501000", "1", {100}));
  AddYearly(Record(2, "602000", "1", {}, {250}));
  AddYearly(Record(2, "501000", "2", {40}));
  TStatementDefinition d = Definition(2, 6);
  d.Accounts = d.SumsXX = d.SumsClass = d.GrandTotal = 0;  // the sum of classes alone
  TYearStatementWork w = Work(d, true);
  BuildYearStatement(yearly, w);
  const std::vector<std::string> lines = ExportLines(w);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3].substr(lines[3].find('\t')), "\tleden\túnor\tbřezen\tCELKEM\t");
  EXPECT_EQ(lines[4], "1\t\t150\t0\t0\t150\t");
  EXPECT_EQ(lines[5], "2\t\t-40\t0\t0\t-40\t");
}

// An export file that cannot be created gets the file-error box under
// "Export sestavy" and ends the run.
// A printed statement opens in the viewer and the run ends there: no key is
// awaited after the viewer (the settings dialog comes next).
TEST_F(YearlyResultTest, APrintedStatementEndsInTheViewerWithoutAKeyAfterIt) {
  AddYearly(Record(1, "501000", "", {100}));
  CloseAnnualLedgerFile(yearly);
  recfile::PRecordFile definitions = nullptr;
  ASSERT_TRUE(OpenStatementDefinitions(definitions));
  int viewed = 0;
  print::ViewerHooks().ViewerKey.Set([&viewed] {
    ++viewed;
    return platform::kKeyEsc;
  });
  // The whole year by months, printed ("Tisk", the first button); then a
  // key the run must leave to whatever comes after it.
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter);
  L(platform::kKeyEnter);
  Keys().Key('x');
  TYearStatementWork w;
  const bool ran = RunYearStatement(w, 0, 1, definitions);
  print::ViewerHooks().ViewerKey.Reset();
  CloseStatementDefinitions(definitions);
  ResetDefinitionDialogs();
  EXPECT_TRUE(ran);
  EXPECT_EQ(viewed, 1);
  ASSERT_EQ(Keys().Pending(), 1u);
  EXPECT_EQ(platform::ReadKeyWord(), 'x');
}

TEST_F(YearlyResultTest, AnExportFileThatCannotBeCreatedIsReportedAsAFileError) {
  AddYearly(Record(1, "501000", "", {100}));
  CloseAnnualLedgerFile(yearly);
  recfile::PRecordFile definitions = nullptr;
  ASSERT_TRUE(OpenStatementDefinitions(definitions));
  // A folder in the place of the export file of the defaults.
  const std::string folder = common::ExpandPath("\\EXP");
  const std::string path = folder + "\\ES010101.TXT";
  ASSERT_TRUE(shell::CreateDirectoryPath(path));
  std::string shown;
  // The whole year by months, "Export" of the short form.
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter);
  L(platform::kKeyTab).L(platform::kKeyTab).L(platform::kKeyEnter);
  {
    const THookScope warning(WarningHook, [&shown](std::string_view t) { shown = std::string(t); });
    TYearStatementWork w;
    EXPECT_FALSE(RunYearStatement(w, 0, 1, definitions));
  }
  CloseStatementDefinitions(definitions);
  ResetDefinitionDialogs();
  std::filesystem::remove_all(platform::NativeFileName(folder));
  EXPECT_THAT(shown, ::testing::HasSubstr("Export sestavy"));
  EXPECT_THAT(shown, ::testing::HasSubstr("Soubor  : \x01"
                                          "ES010101.TXT"));
  EXPECT_THAT(shown, ::testing::HasSubstr("Chyba   : \x01"));
}

}  // namespace
}  // namespace orb::ledger::test
