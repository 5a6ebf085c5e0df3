// The receivables listing driven by keys on the headless console: command
// 342 through the dispatcher, the menu "Saldokonto", the conditions dialog,
// the report in its list file and in the viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"

#include "platform/console.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "receivables/screens/receivables_init.h"
#include "receivables/core/saldo_dbf.h"
#include "receivables/saldo_fixture.h"
#include "receivables/core/saldo_listing.h"
#include "receivables/screens/saldo_listing_conditions_dialog.h"
#include "receivables/screens/saldo_report_menu.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "common/ini_file.h"
#include "common/report_hooks.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/status_line.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/entry/entry_screen.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

class SaldoListingPathTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    ui::ResetColorSets();
    ui::InitColorSchemes();
    ResetEntryScreens();
    print::ResetReportOutput();
    print::InitReportOutput();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    InitSaldoBrowseUnit();
    shell::InstallationRecord().KeySLD = 0;
  }
  void TearDown() override {
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    print::ResetReportOutput();
    common::ResetReportHooks();
    ui::ResetEntryState();
    shell::GlobalSettings().Values.erase("Ucetnictvi/SaldoPodleIco");
    TSaldoTest::TearDown();
  }
  platform::THeadlessConsole& Keys() { return screen.console; }
  static int32_t D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }
  static TSaldoRecord Item(std::string_view invoice, char type, double md, double dal, int32_t date,
                           std::string_view text = "") {
    TSaldoRecord r = Entry("311000", invoice, "10", type, md, dal, date);
    r.TEXT.Assign(text);
    return r;
  }
  static void Remember(std::string_view key, std::string_view value) {
    common::TIniFile ini;
    common::LoadIniFile(ini, SaldoListingSettingsFileName());
    common::WriteIniValue(ini, "Saldokonto00", key, value);
    common::SaveIniFile(ini);
  }
  // Menu 342: "2. Výpis podle doby splatnosti", "1. Podle splatnosti - stav
  // ke dni", "1. Stav pohledávek"; "Tisk" in the conditions; Esc in the
  // viewer and out of the menus. The menus and the viewer read their own
  // keys, so the progress windows of the run find no key typed ahead.
  void RunReceivablesPath(const std::vector<uint16_t>& dialogKeys = {platform::kKeyEnter}) {
    std::deque<uint16_t> menuKeys = {platform::kKeyDown, platform::kKeyEnter, platform::kKeyEnter, platform::kKeyEnter};
    ui::SetMenuKeyReader([&menuKeys]() -> uint16_t {
      if (menuKeys.empty()) return platform::kKeyEsc;
      const uint16_t k = menuKeys.front();
      menuKeys.pop_front();
      return k;
    });
    print::ViewerHooks().ViewerKey.Set([] { return uint16_t(platform::kKeyEsc); });
    // A 0 is a pause: a new dialog drops keys typed ahead.
    for (uint16_t k : dialogKeys) k == 0 ? Keys().Pause(1) : Keys().Key(k);
    try {
      shell::CommandDispatcher(342);
    } catch (...) {
      ADD_FAILURE() << "the keys ran out on this screen:\n" << ScreenText();
    }
    ui::SetMenuKeyReader(nullptr);
    print::ViewerHooks().ViewerKey.Reset();
    EXPECT_EQ(Keys().Pending(), 0u);
  }
  static std::string ScreenText() {
    std::string all;
    for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
    return all;
  }
  std::vector<std::string> ReportLines() {
    return ReportFileLines(shell::GetListFolder() + "$SALD000" + shell::GetPeriodListExt());
  }
};

std::string Fixture(const std::string& name, bool contents = false) {
  const char* src = orb::test_folders::SourceDir();
  const std::string path = std::string(src) + "/tests/receivables/fixtures/" + name;
  if (!contents) return path;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunPython(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/python3"};
  argv.insert(argv.end(), args.begin(), args.end());
  orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  ASSERT_TRUE(r.started) << "/usr/bin/python3 is missing";
  EXPECT_EQ(r.status, 0) << args[0] << " failed:\n" << r.err;
}

// The saldokonto comes from a SALDO.DBF written by another program.
TEST_F(SaldoListingPathTest, ReceivablesAtTheEndOfThePeriodFromMenu342) {
  exchange::InitDbfExchange();
  exchange::ResetDbfSettings();
  exchange::ResetDbfCodePageState();
  exchange::ExchangeCodePage() = common::cpLatin2;
  common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
    if (!s.isExport) s.importMode = exchange::imUpdate;
    return true;
  });
  RunPython({Fixture("saldo_listing_dbf_write.py"), dir.path() + "/" + std::string(kSaldoDbfName)});
  WriteSaldoFile(PeriodSaldo(), {});
  ASSERT_TRUE(OpenSaldo());
  ImportSaldoDbf(SaldoFiles().File);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  CloseSaldo();
  ASSERT_EQ(ReadSaldoFile(PeriodSaldo()).size(), 5u);
  exchange::InitDbfExchange();
  exchange::ResetDbfSettings();
  common::IniProgramDirectoryHook.Reset();

  Remember("PodmVyp", "ANO");
  RunReceivablesPath();
  const std::vector<std::string> lines = ReportLines();
  const std::string all = JoinedLines(lines);
  std::string body;
  bool inBody = false;
  for (const std::string& l : lines) {
    if (inBody) body += l + "\n";
    if (l.rfind("T  DNY   SUAU    FAKTURA   SPLATNOST  OBDOBÍ", 0) == 0) inBody = true;
  }
  EXPECT_EQ(body, Fixture("saldo_listing_receivables.txt", true));
  EXPECT_NE(all.find("P   45 311000       1002  15.02.2024 03-2024         2.000,00          500,00        1.500,00 "
                     "Odběratel B\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("P  -15 311000       1003  15.04.2024 03-2024"), std::string::npos) << all;
  EXPECT_EQ(all.find("1001"), std::string::npos) << all;
  for (const char* band : {"Ve lhůtě splatnosti ", "1..30 dnů po lhůtě splatnosti ", "31..60 dnů po lhůtě splatnosti ",
                           "91 a více dnů po lhůtě splatnosti "})
    EXPECT_NE(all.find(std::string("\n") + band), std::string::npos) << band;
  EXPECT_NE(all.find("Pohledávky celkem ===========================        2.300,00          500,00        1.800,00\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("P O D M Í N K Y  V Ý P I S U"), std::string::npos) << all;
  EXPECT_NE(all.find("Dny překročení    : 30,60,90,\n"), std::string::npos) << all;
  // The conditions are remembered, the account sets written on first use.
  EXPECT_NE(FileBytes(SaldoAccountSetsFileName()).find("Saldo_SuauPohled=311,315,335,35,378"), std::string::npos);
  EXPECT_NE(FileBytes(SaldoListingSettingsFileName()).find("fDnyPrekroceni=30,60,90,"), std::string::npos);
  EXPECT_FALSE(IsSaldoOpen());
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(shell::GetSortWorkFileName(), err));
}

TEST_F(SaldoListingPathTest, AListingDateInAnotherMonthReadsThatMonthsSaldokonto) {
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024))});
  {
    TCurrentPeriodScope february("02-24");
    WriteSaldoFile(PeriodSaldo(), {Item("2002", 'O', 700, 0, D(1, 2, 2024))});
  }
  Remember("VypisKeDni", "29-02-2024");
  Remember("PodmVyp", "ANO");
  RunReceivablesPath();
  const std::string all = JoinedLines(ReportLines());
  EXPECT_NE(all.find("P   28 311000       2002  01.02.2024"), std::string::npos) << all;
  EXPECT_EQ(all.find("1003"), std::string::npos) << all;
  EXPECT_NE(all.find("Období            : 02-2024"), std::string::npos) << all;
  EXPECT_EQ(CurrentPeriod(), "03-24");
}

TEST_F(SaldoListingPathTest, StatementByCompanyIdFollowsTheRegisterKey) {
  for (const char* value : {"0", "1"}) {
    shell::GlobalSettings().Values["Ucetnictvi/SaldoPodleIco"] = value;
    ui::TMenu m;
    BuildSaldoReportsMenu(m);
    ui::TMenuItem* item = ui::FindMenuItem(m, kSaldoMenuItemBase + srmStatementByIco);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->enabled, std::string(value) == "1") << value;
  }
}

TEST_F(SaldoListingPathTest, AnEmptySaldokontoGivesTheMessageAndNoReport) {
  WriteSaldoFile(PeriodSaldo(), {});
  std::vector<std::string> reports;
  ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  RunReceivablesPath();
  ReportHook.Reset();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Saldo : 31.03.2024"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Soubor saldokonta neobsahuje žádný záznam."), std::string::npos) << reports[0];
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(shell::GetListFolder() + "$SALD000" + shell::GetPeriodListExt(), err));
}

// A sort work file that cannot be created: a warning and no report with the
// conditions block alone.
TEST_F(SaldoListingPathTest, ASortWorkFileThatCannotBeCreatedGivesAWarningAndNoReport) {
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024))});
  std::filesystem::create_directories(platform::NativeFileName(shell::GetSortWorkFileName() + ".DAT"));
  std::vector<std::string> seen;
  WarningHook.Set([&seen](std::string_view t) { seen.push_back(PlainMessageText(t)); });
  RunReceivablesPath();
  WarningHook.Reset();
  std::filesystem::remove_all(platform::NativeFileName(shell::GetSortWorkFileName() + ".DAT"));
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.back().find("Pracovní soubor pro třídění nelze vytvořit."), std::string::npos) << seen.back();
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(shell::GetListFolder() + "$SALD000" + shell::GetPeriodListExt(), err));
}

// "Další podmínky": the history switched on with the space bar, "Tisk" of
// the sub-dialog runs the listing; the switch is remembered.
TEST_F(SaldoListingPathTest, MoreConditionsSwitchTheHistoryOn) {
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024), "Odběratel C"_kam)});
  RunReceivablesPath({platform::kKeyTab, platform::kKeyEnter, 0, platform::kKeyUp, platform::kKeyUp,
                      platform::kKeySpace, platform::kKeyDown, platform::kKeyDown, platform::kKeyEnter});
  const std::string all = JoinedLines(ReportLines());
  EXPECT_NE(all.find("  Dokl:    10O      1003  15.04.2024 03-2024"), std::string::npos) << all;
  EXPECT_NE(FileBytes(SaldoListingSettingsFileName()).find("VypisVsechPolozek=ANO"), std::string::npos);
}

// "Podmínky" of the sub-dialog goes back to the conditions; their "Další
// podmínky" opens it again and its "Tisk" runs the listing.
TEST_F(SaldoListingPathTest, ConditionsButtonOfTheSubDialogGoesBackToTheConditions) {
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024), "Odběratel C"_kam)});
  RunReceivablesPath({platform::kKeyTab, platform::kKeyEnter, 0, platform::kKeyTab, platform::kKeyEnter, 0,
                      platform::kKeyEnter, 0, platform::kKeyEnter});
  const std::string all = JoinedLines(ReportLines());
  EXPECT_NE(all.find("1003"), std::string::npos) << all;
}

// The conditions show their hint on the bottom row while the dialog waits
// for a key; RunDialog's empty status line does not wipe it.
TEST_F(SaldoListingPathTest, TheConditionsShowTheirHintOnTheBottomRow) {
  TSaldoListing l(slsReceivables, sllDueDate);
  // The program's status line, which the dialog clears as it opens.
  const THookScope<void(std::string_view)> status(StatusLineHook, ui::WriteStatusLine);
  std::string bottom;
  ui::SetEntryKeyReader([&bottom] {
    const int last = platform::ScreenRows();
    if (bottom.empty()) bottom = ui::testing::SnapText(0, last, 79, last).at(0);
    return uint16_t(platform::kKeyEsc);
  });
  EXPECT_FALSE(EditSaldoListingConditions(l.conditions, l.title));
  ui::SetEntryKeyReader(nullptr);
  EXPECT_NE(bottom.find("Výběr položek - změna mezerníkem"), std::string::npos) << bottom;
}

// "Výpis : " steps to "součtů podle splatnosti" with the space bar: the
// report is named with the layout's code and holds the sums only.
TEST_F(SaldoListingPathTest, TheSpaceBarStepsTheLayoutToTheSums) {
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024))});
  // From "Tisk" back to the threshold, then up to "Výpis : ".
  RunReceivablesPath({platform::kKeyShiftTab, platform::kKeyUp, platform::kKeySpace, platform::kKeyCtrlEnter});
  const std::string all = JoinedLines(ReportFileLines(shell::GetListFolder() + "$SALD001" + shell::GetPeriodListExt()));
  EXPECT_NE(all.find("podle lhůty splatnosti celkem"), std::string::npos) << all;
  EXPECT_EQ(all.find("P  -15 311000"), std::string::npos) << all;
  EXPECT_NE(FileBytes(SaldoListingSettingsFileName()).find("TypVypisu=1"), std::string::npos)
      << FileBytes(SaldoListingSettingsFileName());
}

// "Nastavení" puts the defaults back: the invoice numbers remembered last
// time give way to all invoices.
TEST_F(SaldoListingPathTest, SettingsButtonRestoresTheDefaults) {
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024))});
  Remember("fFaktura", "5..6");
  Remember("PodmVyp", "ANO");
  RunReceivablesPath({platform::kKeyTab, platform::kKeyTab, platform::kKeyEnter, 0, platform::kKeyShiftTab,
                      platform::kKeyShiftTab, platform::kKeyEnter});
  const std::string all = JoinedLines(ReportLines());
  EXPECT_NE(all.find("P  -15 311000       1003"), std::string::npos) << all;
  EXPECT_NE(all.find("Faktura           : 1..9999999999\n"), std::string::npos) << all;
  EXPECT_NE(FileBytes(SaldoListingSettingsFileName()).find("fFaktura=1..9999999999"), std::string::npos);
}

// The buttons of the conditions: "Tisk" prints, from the conditions and from
// "Další podmínky"; "Zpět" prints nothing. ("Nastavení" and "Podmínky" of
// the sub-dialog have their own tests above.)
struct TButtonCase {
  const char* buttons;
  std::vector<uint16_t> keys;
  bool printed;
};

// A case is shown by its buttons (not by its bytes, which hold addresses).
void PrintTo(const TButtonCase& c, std::ostream* os) { *os << c.buttons; }

class SaldoListingButtonsTest : public SaldoListingPathTest, public ::testing::WithParamInterface<TButtonCase> {};

TEST_P(SaldoListingButtonsTest, EachButtonDoesWhatItSays) {
  const TButtonCase& c = GetParam();
  WriteSaldoFile(PeriodSaldo(), {Item("1003", 'O', 300, 0, D(15, 4, 2024), "Odběratel C"_kam)});
  RunReceivablesPath(c.keys);
  const std::string all = JoinedLines(ReportLines());
  EXPECT_EQ(all.find("1003") != std::string::npos, c.printed) << c.buttons << "\n" << all;
}

using namespace platform;
INSTANTIATE_TEST_SUITE_P(
    Buttons, SaldoListingButtonsTest,
    ::testing::Values(TButtonCase{"Tisk", {kKeyEnter}, true},
                      TButtonCase{"Další podmínky, Tisk",
                                  {kKeyTab, kKeyEnter, 0, kKeyUp, kKeyUp, kKeyDown, kKeyDown, kKeyEnter},
                                  true},
                      TButtonCase{"Zpět", {kKeyTab, kKeyTab, kKeyTab, kKeyEnter}, false},
                      // "Zpět" of the sub-dialog goes back to the conditions, whose "Tisk"
                      // then prints.
                      TButtonCase{"Další podmínky, Zpět, Tisk",
                                  {kKeyTab, kKeyEnter, 0, kKeyTab, kKeyTab, kKeyEnter, 0, kKeyShiftTab, kKeyEnter},
                                  true},
                      // "Podmínky" of the sub-dialog goes back to the conditions without
                      // printing: their "Zpět" then leaves with no report.
                      TButtonCase{"Další podmínky, Podmínky, Zpět",
                                  {kKeyTab, kKeyEnter, 0, kKeyTab, kKeyEnter, 0, kKeyTab, kKeyTab, kKeyEnter},
                                  false}),
    // The buttons pressed as the name of the case.
    [](const ::testing::TestParamInfo<TButtonCase>& info) {
      std::string name;
      for (const char* p = info.param.buttons; *p != 0; ++p)
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) name += *p;
      return name + std::to_string(info.index);
    });

}  // namespace
}  // namespace orb::receivables
