// The overview by days past due: the day limits and their bands, ORB.INI,
// and command 299 run on the headless console over a small set of books
// against a golden text.
#include "ledger/core/ledger_balances.h"
#include "receivables/screens/receivables_overview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "base/hooks.h"
#include "base/progress.h"
#include "base/source_tree.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

#include "codelists/core/chart_of_accounts.h"
#include "invoices/core/received_invoice.h"
#include "records/ledger/general_ledger.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "receivables/screens/receivables_init.h"
#include "receivables/micro_saldo_fixture.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/ini_file.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

TDayLimits Limits(std::initializer_list<uint16_t> values) {
  TDayLimits l{};
  size_t i = 0;
  for (uint16_t v : values) l[i++] = v;
  return l;
}

TEST(ReceivablesOverviewBandsTest, NormalisationAndUpperLimits) {
  const struct {
    std::initializer_list<uint16_t> given;
    std::vector<uint16_t> kept;
    std::vector<uint16_t> upper;
  } cases[] = {
      {{1, 30, 10, 60}, {1, 30}, {29, 9999}},
      {{1, 7, 14, 21, 30, 60, 90, 182, 365, 730},
       {1, 7, 14, 21, 30, 60, 90, 182, 365, 730},
       {6, 13, 20, 29, 59, 89, 181, 364, 729, 9999}},
      {{1, 0, 14}, {1}, {9999}},
      {{1, 5, 5}, {1, 5}, {4, 9999}},
  };
  for (const auto& c : cases) {
    TDayLimits l = Limits(c.given);
    uint8_t count = 0;
    NormalizeDayBands(l, count);
    ASSERT_EQ(count, c.kept.size());
    for (size_t k = 0; k < size_t(kOverdueLimits); ++k) EXPECT_EQ(l[k].Get(), k < c.kept.size() ? c.kept[k] : 0) << k;
    const auto upper = DayBandUpperLimits(l, count);
    for (size_t k = 0; k < size_t(kOverdueLimits); ++k) EXPECT_EQ(upper[k], k < c.upper.size() ? c.upper[k] : 0) << k;
  }
}

TEST(ReceivablesOverviewBandsTest, AmountsGoToTheirBands) {
  TDayLimits l = Limits({1, 30});
  uint8_t count = 0;
  NormalizeDayBands(l, count);
  const struct {
    int32_t days;
    int slot;  // 0: no band
  } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {29, 1}, {30, 10}, {400, 10}};
  for (const auto& c : cases) {
    TOverdueTotals t{};
    AddToOverdueBand(100, c.days, l, count, t);
    for (int k = 1; k <= kOverdueLimits; ++k) EXPECT_EQ(t[size_t(k)], k == c.slot ? 100 : 0) << c.days << " " << k;
  }
  // Due today: within the due date and in no band.
  TOverviewTotals t;
  TDayBandSettings s;
  s.payableLimits = l;
  s.payableBands = count;
  AddOverviewInvoice(t, s, true, 250, 0);
  EXPECT_EQ(t.payables, 250);
  EXPECT_EQ(t.payablesWithin, 250);
  EXPECT_EQ(t.payablesPastDue, 0);
  for (double v : t.payableBands) EXPECT_EQ(v, 0);
}

class ReceivablesOverviewTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    ResetEntryScreens();
    print::ResetReportOutput();
    print::InitReportOutput();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    InitSaldoBrowseUnit();
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    common::StringCacheState.loading = true;
    common::StoreCachedString(15, "211???");
    common::StringCacheState.loading = false;
    common::SetWorkingDate(D(31, 3, 2024));
  }
  void TearDown() override {
    OverviewSources() = TOverviewSources{};
    if (trade::IssuedInvoiceFilesOpen()) trade::CloseIssuedInvoiceFiles();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    print::ResetReportOutput();
    common::ResetReportHooks();
    common::IniProgramDirectoryHook.Reset();
    ProgramLogHook.Reset();
    TSaldoTest::TearDown();
  }
  static int32_t D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }
  static invoices::TReceivedInvoiceHeader Received(std::string_view number, std::string_view period, double amount,
                                                   int32_t due) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.SUAUDODA = "321000";
    h.ICO = "12345678";
    h.FAKTKCS = amount;
    h.VERZE = 1;
    h.DENSPLAT = due;
    invoices::NormalizeReceivedInvoiceHeader(h);
    h.OBDOBI = period;
    return h;
  }
  // Two received invoices of the period and one of the next, the cash
  // account in the general ledger and the chart.
  void WriteBooks() {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    invoices::TReceivedInvoiceHeader ordered = Received("1", "03-24", 1000, D(21, 3, 2024));
    ordered.FORMAUHR = "P";
    ordered.DATPRIKA = D(20, 3, 2024);
    for (invoices::TReceivedInvoiceHeader h :
         {ordered, Received("2", "02-24", 500, D(31, 3, 2024)), Received("3", "04-24", 999, D(1, 1, 2024))})
      ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    invoices::CloseReceivedInvoiceFiles();
    ASSERT_TRUE(ledger::OpenGeneralLedger());
    ledger::TLedgerRecord l;
    std::memset(static_cast<void*>(&l), 0, sizeof l);
    l.PS_UCET = "211000";
    l.TYPMATSOUB = 1;
    l.PSR_MADATI = 5000.0;
    l.MO_DAL = 1200.0;
    ledger::NormalizeLedgerKey(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::GeneralLedger().File, reinterpret_cast<uint8_t*>(&l)));
    ledger::CloseGeneralLedger();
    codelists::OpenChartOfAccounts();
    codelists::TAccountRecord a{};
    a.SuAu = "211000";
    a.Name = std::string("Pokladna hlavní"_kam);
    codelists::NormalizeAccountRecord(a);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&a)));
    codelists::CloseChartOfAccounts();
    // Three issued invoices, 45 days past due, 5 days before it and one of
    // the next period 90 days past due, in the trade documents' current
    // pair (as the command's file set leaves it open).
    std::vector<trade::TTradeDocumentHeader> issued;
    for (const auto& [number, period, amount, due] :
         {std::tuple{"11", "03-24", 2000.0, D(15, 2, 2024)}, std::tuple{"12", "03-24", 300.0, D(5, 4, 2024)},
          std::tuple{"13", "04-24", 7000.0, D(1, 1, 2024)}}) {
      trade::TTradeDocumentHeader h = IssuedInvoice(number, "311000", amount);
      h.DENSPLAT = due;
      trade::NormalizeTradeDocumentHeader(h);
      h.OBDOBI = period;
      issued.push_back(h);
    }
    WriteIssuedInvoices(issued);
    trade::TTradeDocumentFilePair& pair = trade::CurrentTradeFiles();
    trade::OpenTradeDocumentRecordFiles(pair.Header, pair.Lines, shell::GetFileName(trade::kFileFakturyH),
                                        shell::GetFileName(trade::kFileFakturyR));
    // The bank comes from the module above.
    OverviewSources().bankAccounts.Set([] {
      return std::vector<std::pair<std::string, double>>{{std::string("Běžný účet"_kam), 10000}, {"Spořicí", 0}};
    });
  }
  std::string Fixture(const std::string& name) {
    const char* src = orb::test_folders::SourceDir();
    std::ifstream in(std::string(src) + "/tests/receivables/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// Command 299: "Tisk" in the dialog of the day bands, Esc in the viewer;
// the lines of the report.
std::vector<std::string> RunCommand299(platform::THeadlessConsole& console) {
  console.Key(platform::kKeyEnter);
  print::ViewerHooks().ViewerKey.Set([] { return uint16_t(platform::kKeyEsc); });
  // The sets of the command's other modules; the invoice books and the
  // stock are left out while their modules are not there.
  for (const char* tag : {"BA", "AL", "CA", "GL"})
    shell::RegisterFileSet(
        tag, [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
  try {
    shell::CommandDispatcher(299);
  } catch (...) {
    std::string all;
    for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
    ADD_FAILURE() << "the keys ran out on this screen:\n" << all;
  }
  print::ViewerHooks().ViewerKey.Reset();
  return ReportFileLines(shell::GetListFolder() + shell::GetFileName(24));
}

TEST_F(ReceivablesOverviewTest, Command299PrintsTheOverview) {
  WriteBooks();
  std::vector<std::string> log;
  ProgramLogHook.Set([&log](std::string_view t) { log.push_back(PlainMessageText(t)); });
  std::vector<std::string> progressLines;
  const THookScope<void(int, std::string_view)> progressLine(
      progress::Hooks().SetLine, [&progressLines](int line, std::string_view text) {
        progressLines.push_back(std::to_string(line) + ":" + PlainMessageText(text));
      });
  const std::vector<std::string> lines = RunCommand299(screen.console);
  // The progress window names the side being read.
  EXPECT_NE(std::find(progressLines.begin(), progressLines.end(), "2:Dodavatelé .."), progressLines.end());
  EXPECT_NE(std::find(progressLines.begin(), progressLines.end(), "2:Odběratelé .."), progressLines.end());
  std::string body;
  bool in = false;
  for (const std::string& l : lines) {
    in = in || l.rfind("Pohledávky podniku celkem", 0) == 0;
    if (in) body += l + "\n";
  }
  while (body.size() > 1 && body.ends_with("\n\n")) body.pop_back();
  EXPECT_EQ(body, Fixture("receivables_overview.txt")) << JoinedLines(lines);
  EXPECT_NE(JoinedLines(lines).find("ZÁVAZKY A POHLEDÁVKY"), std::string::npos) << JoinedLines(lines);
  // The stock section waits for the stock module.
  EXPECT_EQ(body.find("Stav zásob"), std::string::npos);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("stav zásob nebyl zjištěn"), std::string::npos) << log.back();
  // ORB.INI holds both sections with their defaults.
  const std::string ini = FileBytes(DayBandsFileName());
  for (const char* line : {"[Výpis faktur, pohledávky]", "[Výpis faktur, závazky]", "P1=1", "P5=30", "P10=730",
                           "PMax=10", "Z1=1", "Z9=365", "ZMax=10"})
    EXPECT_NE(PlainMessageText(ini).find(line), std::string::npos) << line << "\n" << PlainMessageText(ini);
}

// A deleted received invoice keeps its bytes in its slot; the walk over the
// slots passes it over.
TEST_F(ReceivablesOverviewTest, ADeletedReceivedInvoiceIsNotCounted) {
  WriteBooks();
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  invoices::TReceivedInvoiceHeader gone = Received("4", "03-24", 700, D(1, 3, 2024));
  recfile::TRecordFile* headers = invoices::ReceivedInvoiceFiles().Header;
  ASSERT_TRUE(recfile::AddRecordWithKeys(headers, reinterpret_cast<uint8_t*>(&gone)));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(headers, reinterpret_cast<uint8_t*>(&gone),
                                            recfile::FileSizeInRecords(headers) - 1));
  invoices::CloseReceivedInvoiceFiles();
  const std::string all = JoinedLines(RunCommand299(screen.console));
  // The payables of the golden overview: 1.500,00, of which 1.000,00 past due.
  EXPECT_NE(all.find("Závazky podniku celkem    :        1.500,00           Ve lhůtě :          500,00"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("     Po splatnosti :        1.000,00"), std::string::npos) << all;
}

TEST_F(ReceivablesOverviewTest, StoredLimitsAreNormalisedAndTheFirstIsAlwaysOne) {
  common::TIniFile ini;
  common::LoadIniFile(ini, DayBandsFileName());
  for (const auto& [key, value] : {std::pair{"P1", "5"}, {"P2", "30"}, {"P3", "10"}, {"PMax", "3"}})
    common::WriteIniValue(ini, "Výpis faktur, pohledávky"_kam, key, value);
  common::SaveIniFile(ini);
  const TDayBandSettings s = LoadDayBands();
  EXPECT_EQ(s.receivableLimits[0].Get(), 1);
  EXPECT_EQ(s.receivableLimits[1].Get(), 30);
  EXPECT_EQ(s.receivableLimits[2].Get(), 0);
  EXPECT_EQ(s.receivableBands, 2);
  EXPECT_EQ(s.payableBands, 10);
}

// The buttons of the band dialog, each pressed once: "Tisk" confirms,
// "Podmínky" puts the cursor back on the first band that can be edited,
// where a new limit is typed before Ctrl+Enter confirms, "Zpět" leaves.
TEST_F(ReceivablesOverviewTest, EachButtonOfTheBandDialogDoesWhatItSays) {
  const struct {
    const char* button;
    std::vector<uint16_t> keys;
    std::string_view typed;  // after the keys, then Enter and Ctrl+Enter
    bool confirmed;
    uint16_t secondLimit;
  } cases[] = {{"Tisk", {platform::kKeyEnter}, "", true, 7},
               {"Podmínky", {platform::kKeyTab, platform::kKeyEnter, 0}, "8", true, 8},
               {"Zpět", {platform::kKeyTab, platform::kKeyTab, platform::kKeyEnter}, "", false, 0}};
  for (const auto& c : cases) {
    // A 0 is a pause: a pressed button drops the keys typed ahead.
    for (uint16_t k : c.keys) k == 0 ? screen.console.Pause(1) : screen.console.Key(k);
    if (!c.typed.empty()) screen.console.Type(c.typed).Key(platform::kKeyEnter).Key(platform::kKeyCtrlEnter);
    TDayBandSettings s;
    bool confirmed = false;
    try {
      confirmed = EditDayBands(s);
    } catch (...) {
      ADD_FAILURE() << c.button << ": the keys ran out";
    }
    EXPECT_EQ(confirmed, c.confirmed) << c.button;
    EXPECT_EQ(screen.console.Pending(), 0u) << c.button;
    if (c.confirmed) {
      EXPECT_EQ(s.receivableLimits[1].Get(), c.secondLimit) << c.button;
      EXPECT_EQ(LoadDayBands().receivableLimits[1].Get(), c.secondLimit) << c.button;
    }
  }
}

// The band dialog as it waits for its first key: the ten rows of bands,
// then the buttons on a row of their own below them.
TEST_F(ReceivablesOverviewTest, TheBandDialogPutsItsButtonsBelowTheBands) {
  TDayBandSettings s;
  std::vector<std::string> rows;
  // The first key the dialog waits for: the screen, then Esc.
  ui::SetEntryKeyReader([&rows] {
    if (rows.empty()) rows = ui::testing::SnapText(0, 0, 79, 24);
    return uint16_t(platform::kKeyEsc);
  });
  EditDayBands(s);
  ui::SetEntryKeyReader(nullptr);
  ASSERT_FALSE(rows.empty()) << "the dialog waits for a key";
  int last = -1, buttons = -1;
  for (int r = 0; r < int(rows.size()); ++r) {
    if (rows[size_t(r)].find(" 10 ") != std::string::npos) last = r;
    if (rows[size_t(r)].find("Tisk") != std::string::npos) buttons = r;
  }
  std::string all;
  for (const std::string& l : rows) all += l + "\n";
  ASSERT_GE(last, 0) << all;
  EXPECT_GT(buttons, last) << all;
  EXPECT_NE(rows[size_t(buttons)].find("Podmínky"), std::string::npos) << all;
  // Each band row: its number, the receivable "od" and "až", the payable
  // "od" and "až".
  const std::string& tenth = rows[size_t(last)];
  const size_t receivable = tenth.find(" 10  od");
  ASSERT_NE(receivable, std::string::npos) << all;
  EXPECT_NE(tenth.find("od", receivable + 7), std::string::npos) << all;
}

}  // namespace
}  // namespace orb::receivables
