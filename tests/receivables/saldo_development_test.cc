// The development of receivables and payables from a date: the lines per
// date against a golden text, the bar chart, the chart file read by outside
// tools, the data file removed at the end, and the bars and colours.
#include "receivables/core/saldo_development.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "platform/keys.h"
#include "receivables/screens/receivables_init.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/install_record.h"
#include "common/ini_file.h"
#include "ui/kit/kit_menu.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "receivables/listing_report_fixture.h"
#include "receivables/saldo_fixture.h"
#include "records/shell/folders.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

std::string K(std::string_view text) { return std::string(text); }

std::string Fixture(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  std::ifstream in(std::string(src) + "/tests/receivables/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

orb::testing::TToolResult Tool(std::vector<std::string> argv) {
  orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  EXPECT_TRUE(r.started) << argv[0] << " is missing";
  EXPECT_EQ(r.status, 0) << argv[0] << " failed:\n" << r.err;
  return r;
}

class SaldoDevelopmentTest : public TListingReportTest {
 protected:
  void SetUp() override {
    TListingReportTest::SetUp();
    // "α" has no place in Windows-1250.
    common::FirmNameLinesHook.Set([] { return common::TFirmNameLines{std::string("Účetní firma α s.r.o."_kam), ""}; });
  }
  void TearDown() override {
    common::FirmNameLinesHook.Reset();
    TListingReportTest::TearDown();
  }

  // Runs the development listing of both sides from 29.02.2024 over the
  // entries: the lines of its report.
  std::vector<std::string> Run(std::vector<TSaldoRecord> entries, uint8_t layout, bool barChart) {
    WriteSaldoFile(PeriodSaldo(), std::move(entries));
    l.conditions.receivableAccounts = "311";
    l.conditions.payableAccounts = "321";
    l.conditions.listingDate = D(29, 2, 2024);
    l.conditions.listingLayout = layout;
    l.conditions.barChart = barChart;
    BeginListingReport(l, "VYVOJ.TXT");
    EXPECT_TRUE(l.OpenSaldoListingSortFile());
    FilterSaldoItems(l);
    SortSaldoItems(l);
    WriteSaldoListing(l);
    l.CloseSaldoListingSortFile();
    return EndListingReport(l);
  }
  // Two entries up to the listing date on each side, a receivable date and
  // a date with a payable only.
  static std::vector<TSaldoRecord> Entries() {
    return {
        Entry("311000", "1", "10", 'O', 100, 0, D(1, 2, 2024)), Entry("321000", "4", "11", 'D', 0, 70, D(1, 1, 2024)),
        Entry("311000", "3", "12", 'O', 20, 0, D(5, 3, 2024)), Entry("311000", "1", "13", 'B', 0, 30, D(5, 3, 2024)),
        Entry("321000", "5", "14", 'D', 0, 200, D(10, 3, 2024))};
  }
  // `count` lines from the first one starting with `from` (0: up to and
  // including the next one starting with `to`).
  static std::string Lines(const std::vector<std::string>& lines, std::string_view from, std::string_view to,
                           size_t count = 0) {
    std::string s;
    size_t i = 0;
    while (i < lines.size() && lines[i].rfind(from, 0) != 0) ++i;
    for (size_t n = 0; i < lines.size() && (count == 0 || n < count); ++i, ++n) {
      s += lines[i] + "\n";
      if (count == 0 && n > 0 && lines[i].rfind(to, 0) == 0) return s;
      if (n + 1 == count) return s;
    }
    ADD_FAILURE() << "no lines from " << from << ":\n" << JoinedLines(lines);
    return s;
  }
  TSaldoListing l{slsBoth, sllDevelopment};
};

TEST_F(SaldoDevelopmentTest, LinesPerDateChartAndChartFile) {
  const std::vector<std::string> lines = Run(Entries(), 1, true);
  // The entries up to 29.02. are one opening line; 10.03. has payables only.
  const std::string body = Lines(lines, "     DATUM ", "Celkem ***");
  EXPECT_EQ(body.substr(body.find('\n') + 1), Fixture("saldo_development_both.txt")) << JoinedLines(lines);
  // Three points, one negative: the centred axis.
  EXPECT_EQ(Lines(lines, "* POHLEDÁVKY", "", 4), Fixture("saldo_development_chart.txt")) << JoinedLines(lines);
  // The chart pages carry no column headers.
  size_t headers = 0;
  for (const std::string& line : lines) headers += line.rfind("     DATUM ", 0) == 0;
  EXPECT_EQ(headers, 1u);

  // The chart file is Windows-1250 text that outside tools read.
  const std::string chart = shell::GetGraphsFolder() + "SA" + shell::PeriodYearLetter() + "312.SGF";
  EXPECT_EQ(chart, DevelopmentChartFileName(l));
  const std::string native = platform::NativeFileName(chart);
  const std::string bytes = FileBytes(chart);
  EXPECT_NE(bytes.find("LeftAxis.AxisValuesFormat=#\xA0##0, K\xE8\r\n"), std::string::npos);
  std::string text = Tool({"/usr/bin/iconv", "-f", "CP1250", "-t", "UTF-8", native}).out;
  std::erase(text, '\r');
  EXPECT_EQ(text, Fixture("saldo_development_chart.sgf.txt"));
  const std::string sections =
      Tool({"/usr/bin/python3", "-c",
            "import configparser,sys\n"
            "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
            "c.read(sys.argv[1],encoding='cp1250')\n"
            "print(' '.join(c.sections()))\n"
            "print(c['Series1']['X_Total'],c['Series1Value3']['Y'],c['Series1Value3']['Color'])",
            native})
          .out;
  EXPECT_EQ(sections, "Chart Series1 Series1Value1 Series1Value2 Series1Value3 EndOfFile\n3 -180.00 2647295\n");
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(DevelopmentDataFileName(), err));
}

TEST_F(SaldoDevelopmentTest, ItemLinesAndOnlyOpeningEntries) {
  // Everything on or before the listing date: one line dated with it.
  const std::vector<std::string> lines = Run(
      {Entry("311000", "1", "10", 'O', 100, 0, D(1, 2, 2024)), Entry("321000", "4", "11", 'D', 0, 70, D(29, 2, 2024))},
      0, false);
  const std::string body = Lines(lines, "     DATUM ", "Celkem ***");
  const std::string receivable =
      "01.02.2024           100,00            0,00          100,00   Doklad:    10     "
      "SuAu:311000 Fakt:         1\n";
  const std::string payable =
      "29.02.2024             0,00           70,00          -70,00   Doklad:    11     "
      "SuAu:321000 Fakt:         4\n";
  const std::string total =
      "29.02.2024           100,00           70,00           30,00          100,00           "
      "70,00           30,00\n";
  EXPECT_EQ(body.substr(body.find('\n') + 1),
            receivable + payable + total + "Celkem ***           100,00           70,00           30,00\n")
      << JoinedLines(lines);
  EXPECT_EQ(JoinedLines(lines).find("POHLEDÁVKY MÍNUS"), std::string::npos);
}

// Menu 342: "2. Výpis podle doby splatnosti", "2. Podle splatnosti - vývoj
// ode dne", "1. Vývoj pohledávek"; "Tisk" in the conditions; Esc in the
// viewer and out of the menus.
TEST_F(SaldoDevelopmentTest, ReceivablesDevelopmentFromMenu342) {
  ResetEntryScreens();
  shell::ResetFileSets();
  shell::ClearModuleEntries();
  InitSaldoBrowseUnit();
  shell::InstallationRecord().KeySLD = 0;
  common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
  WriteSaldoFile(PeriodSaldo(), Entries());
  common::TIniFile ini;
  common::LoadIniFile(ini, SaldoListingSettingsFileName());
  common::WriteIniValue(ini, "Saldokonto10", "VypisKeDni", "01-03-2024");
  common::WriteIniValue(ini, "Saldokonto10", "fSuauPohled", "311");
  common::SaveIniFile(ini);
  std::deque<uint16_t> menuKeys = {platform::kKeyDown, platform::kKeyEnter, platform::kKeyDown, platform::kKeyEnter,
                                   platform::kKeyEnter};
  ui::SetMenuKeyReader([&menuKeys]() -> uint16_t {
    if (menuKeys.empty()) return platform::kKeyEsc;
    const uint16_t k = menuKeys.front();
    menuKeys.pop_front();
    return k;
  });
  print::ViewerHooks().ViewerKey.Set([] { return uint16_t(platform::kKeyEsc); });
  screen.console.Key(platform::kKeyEnter);
  try {
    shell::CommandDispatcher(342);
  } catch (...) {
    std::string all;
    for (const std::string& line : ui::testing::SnapText(0, 0, 79, 24)) all += line + "\n";
    ADD_FAILURE() << "the keys ran out on this screen:\n" << all;
  }
  ui::SetMenuKeyReader(nullptr);
  print::ViewerHooks().ViewerKey.Reset();
  common::IniProgramDirectoryHook.Reset();
  const std::vector<std::string> lines =
      ReportFileLines(shell::GetListFolder() + "$SALD100" + shell::GetPeriodListExt());
  const std::string all = JoinedLines(lines);
  // Receivables only: 100 up to 01.03., then 20 − 30 on 05.03.
  EXPECT_NE(all.find("Pohledávky - vývoj od : 01.03.2024"), std::string::npos) << all;
  EXPECT_NE(all.find("05.03.2024           -10,00            0,00          -10,00           90,00            0,00"
                     "           90,00\n"),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find("10.03.2024"), std::string::npos) << all;
  EXPECT_NE(all.find("├"), std::string::npos) << all;
  platform::TDosError err{};
  EXPECT_TRUE(platform::FileExists(shell::GetGraphsFolder() + "SA" + shell::PeriodYearLetter() + "310.SGF", err));
  EXPECT_FALSE(platform::FileExists(DevelopmentDataFileName(), err));
  shell::ResetFileSets();
  shell::ClearModuleEntries();
}

TEST(SaldoDevelopmentChartTest, BarsAxisAndColours) {
  const std::string fill = K("▒"_kam), axis = K("│"_kam);
  auto repeat = [](std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  TDevelopmentChartValues positive;
  for (double v : {120.0, 30.0, 0.0}) positive.Note(v);
  EXPECT_EQ(DevelopmentChartAxis(false), K("├"_kam) + repeat(K("─"_kam), 56) + ">(+)");
  EXPECT_EQ(DevelopmentChartAxis(true), "(-)<" + repeat(K("─"_kam), 25) + K("┼"_kam) + repeat(K("─"_kam), 25) + ">(+)");
  // Without negatives the bars grow from the first column, 60 wide.
  EXPECT_EQ(DevelopmentBar(120, positive), axis + repeat(fill, 60));
  EXPECT_EQ(DevelopmentBar(30, positive), axis + repeat(fill, 15) + std::string(45, ' '));
  EXPECT_EQ(DevelopmentBar(0, positive), axis + std::string(60, ' '));
  TDevelopmentChartValues mixed;
  for (double v : {-58.0, 29.0}) mixed.Note(v);
  EXPECT_EQ(DevelopmentBar(-58, mixed), repeat(fill, 29) + axis + std::string(29, ' '));
  EXPECT_EQ(DevelopmentBar(29, mixed), std::string(29, ' ') + axis + repeat(fill, 14) + std::string(15, ' '));
  EXPECT_EQ(DevelopmentBar(0, mixed), std::string(29, ' ') + axis + std::string(29, ' '));
  // red + 256 green + 65536 blue; a chart of zeros only scales nothing.
  const struct {
    double value;
    uint32_t colour;
  } colours[] = {{120, 80 + 256 * 120 + 65536 * 255}, {30, 80 + 256 * 120 + 65536 * 159}};
  for (const auto& c : colours) EXPECT_EQ(DevelopmentPointColour(c.value, positive), c.colour) << c.value;
  EXPECT_EQ(DevelopmentPointColour(-29, mixed), (128 + 63) + 256 * 100 + 65536 * 40);
  EXPECT_EQ(DevelopmentPointColour(0, TDevelopmentChartValues{}), 80 + 256 * 120 + 65536 * 128);
}

}  // namespace
}  // namespace orb::receivables
