// The main road of the books: period 03-24, double entry, rounding on, the
// default account sets; the opening states of three accounts, four
// documents (two cash, two bank), the monthly run; then the general ledger
// (317), the account cards (316) and the journal (315) through the
// dispatcher, each with its condition dialog and the viewer, headless. The
// report lines are checked against values written by hand; the trial
// balance and the month's turnovers against hledger fed with the same
// documents as a journal.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

#include "base/tool_run.h"
#include "closing/core/monthly_processing.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/screens/ledger_module.h"
#include "ledger/core/ledger_posting.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/screens/viewer_screen.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "ledger/ledger_reports_fixture.h"
#include "print/print_util.h"
#include "print/private_cups.h"
#include "transfer_fixture.h"
#include "common/report_hooks.h"
#include "ui/entry/progress.h"
#include "runs/monthly_processing.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

using ledger::test::A;

class LedgerRoadTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    ResetMonthlyRun();
    ResetMonthlyProcessingHooks();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.UctovatUcetDokl = 1;
    ins.InsHlavKniha = 1;
    common::AmountSettings.normalizaceDat = true;
    ledger::test::LoadDefaultAccountSetCache();
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
    // The run's checks ask for the period's saldokonto opening state.
    WriteEmptySaldoInitialState("03-24");

    // D1, D2 on the cash account, D3, D4 on the bank account.
    TAccountingDocumentHeader d1 = Doc(1, "1", "211000", 1210, 0);
    Store(d1, {DocLine(d1, 1, "602000", 1000, "Tržba"), DocLine(d1, 2, "343000", 210, "DPH")});
    TAccountingDocumentHeader d2 = Doc(2, "2", "211000", 0, 605);
    Store(d2, {DocLine(d2, 1, "501000", 500, "Materiál"), DocLine(d2, 2, "343000", 105, "DPH")});
    TAccountingDocumentHeader d3 = Doc(3, "3", "221000", 0, 3000);
    Store(d3, {DocLine(d3, 1, "518000", 3000, "Služby")});
    TAccountingDocumentHeader d4 = Doc(4, "4", "221000", 5000, 0);
    Store(d4, {DocLine(d4, 1, "602000", 5000, "Tržba")});
    ledger::CloseAccountingDocumentFiles();
    ledger::CloseLinkFile(ledger::LinkFiles().File);

    // The opening states as command 681 stores them.
    ASSERT_TRUE(ledger::OpenGeneralLedger());
    for (auto [account, md, dal] :
         {std::tuple{"211000", 10000.0, 0.0}, {"221000", 50000.0, 0.0}, {"411000", 0.0, 60000.0}}) {
      ledger::TLedgerRecord r{};
      r.PS_UCET = account;
      r.TYPMATSOUB = 1;
      r.PSR_MADATI = md;
      r.PSR_DAL = dal;
      ledger::NormalizeLedgerKey(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::GeneralLedger().File, ledger::LedgerBytes(r)));
    }
    ledger::CloseGeneralLedger();

    ASSERT_TRUE(MonthlyProcessing(true));
    EXPECT_EQ(ledger::LinkFiles().File, nullptr) << "the run leaves its linking file open";
    print::ResetReportOutput();
    print::InitReportOutput();
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
    ledger::InitLedgerModule();
    // The viewer shows the report; its first screen is kept and Esc leaves.
    print::ViewerHooks().ViewerKey.Set([this] {
      viewed.clear();
      for (int row = 1; row <= 25; ++row)
        viewed.push_back(platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, row, 80)));
      return platform::kKeyEsc;
    });
  }
  void TearDown() override {
    ledger::CloseGeneralLedger();
    ledger::ProcessingStopped() = false;
    print::ResetViewer();
    ResetMonthlyProcessingHooks();
    ResetMonthlyRun();
    common::WriteReportLineHook.Reset();
    shell::ClearModuleEntries();
    TTransferTest::TearDown();
  }
  // A command from the menu: the dialog is confirmed with F2, the viewer is
  // left with Esc, the closing "press any key" takes Enter. The user waits
  // while the report runs: every look for a key of the passes (and every
  // flush of type-ahead) passes one pause, the final wait all that are left.
  std::vector<std::string> Run(uint16_t command, uint8_t fileCode) {
    Keys().Key(platform::KeyF(2));
    for (int i = 0; i < 200; ++i) Keys().Pause(1);
    Keys().Key(platform::kKeyEnter);
    try {
      shell::CommandDispatcher(command);
    } catch (const ProgramHalt&) {
      ADD_FAILURE() << "command " << command << " waited for a key on the screen:\n" << Screen();
    }
    EXPECT_EQ(Keys().Pending(), 0u) << "command " << command;
    return ledger::test::ReportFileLines(shell::GetFileName(fileCode), false);
  }
  // The level-1 ledger records by account.
  std::map<std::string, ledger::TLedgerRecord> LedgerByAccount() {
    std::map<std::string, ledger::TLedgerRecord> out;
    EXPECT_TRUE(ledger::OpenGeneralLedger());
    recfile::TRecordFile* f = ledger::GeneralLedger().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLedgerRecord r;
      if (recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) && r.Link[0] == 0 && r.Link[1] == 0 && r.Link[2] == 0 &&
          r.Link[3] == 0 && r.TYPMATSOUB == 1)
        out[r.PS_UCET.str()] = r;
    }
    recfile::ResetEngineStatus();
    ledger::CloseGeneralLedger();
    return out;
  }
  // hledger's balances of the same books: account -> amount.
  std::map<std::string, double> Hledger(const std::vector<std::string>& query) {
    const std::string journal = dir.path() + "/road.journal";
    std::ofstream(journal)
        << "2024-01-01 opening\n    211000  10000.00\n    221000  50000.00\n    411000  -60000.00\n\n"
           "2024-03-15 D1\n    211000  1210.00\n    602000  -1000.00\n    343000  -210.00\n\n"
           "2024-03-15 D2\n    211000  -605.00\n    501000  500.00\n    343000  105.00\n\n"
           "2024-03-15 D3\n    221000  -3000.00\n    518000  3000.00\n\n"
           "2024-03-15 D4\n    221000  5000.00\n    602000  -5000.00\n";
    std::vector<std::string> argv{"/usr/bin/hledger", "-f", journal, "bal", "--flat", "-N", "-O", "csv"};
    argv.insert(argv.end(), query.begin(), query.end());
    const orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
    EXPECT_TRUE(r.started) << "hledger (Debian package hledger) is missing";
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, double> out;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);  // "account","balance"
    while (std::getline(in, line)) {
      const size_t comma = line.find("\",\"");
      if (comma == std::string::npos) continue;
      out[line.substr(1, comma - 1)] = std::stod(line.substr(comma + 3, line.size() - comma - 4));
    }
    return out;
  }
  std::vector<std::string> viewed;
};

TEST_F(LedgerRoadTest, TheLedgerReportBalancesTheMonthAndShowsTheResult) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHK_XXXXXX = 1;
  ins.VysledekHK = 1;
  const std::vector<std::string> lines = Run(317, 46);
  const std::string z = A("0,00");
  auto line = [&z](std::string account, std::string_view moMd, std::string_view moDal, std::string_view balMd,
                   std::string_view balDal) {
    return " " + account + "  " + z + z + " " + A(moMd) + A(moDal) + " " + A(moMd) + A(moDal) + " " + A(balMd) +
           A(balDal);
  };
  for (const std::string& l :
       {line("211000", "1.210,00", "605,00", "10.605,00", "0,00"),
        line("221000", "5.000,00", "3.000,00", "52.000,00", "0,00"),
        line("343000", "105,00", "210,00", "0,00", "105,00"), line("411000", "0,00", "0,00", "0,00", "60.000,00"),
        line("501000", "500,00", "0,00", "500,00", "0,00"), line("518000", "3.000,00", "0,00", "3.000,00", "0,00"),
        line("602000", "0,00", "6.000,00", "0,00", "6.000,00"),
        std::string(" Celkem # ######### 0,00 ######### 0,00  ##### 9.815,00 ##### 9.815,00 "
                    " ##### 9.815,00 ##### 9.815,00  #### 66.105,00 #### 66.105,00"),
        std::string("Poč.stav* **** 60.000,00 **** 60.000,00"),
        " Rozdíl: " + z + z + " " + z + z + " " + z + z + " " + z + z,
        "(1) Provozní .......... " + z + std::string(16, ' ') + A("2.500,00") + std::string(16, ' ') + A("2.500,00"),
        "** Hospodářský výsledek " + z + std::string(16, ' ') + A("2.500,00") + std::string(16, ' ') + A("2.500,00")})
    EXPECT_THAT(lines, Contains(l));
  // The viewer showed the report from its page header on.
  ASSERT_FALSE(viewed.empty());
  std::string screen;
  for (const std::string& r : viewed) screen += r + "\n";
  EXPECT_THAT(screen, HasSubstr("*** HLAVNÍ KNIHA - období [03-24]")) << screen;
  EXPECT_THAT(screen, HasSubstr("\nPoč.stav* **** 60.000,00 **** 60.000,00 ")) << screen;
}

// The ledger's printout goes to a printer of the system, a queue of a
// private CUPS spooler whose PDF CUPS renders from the text: its 132-column
// lines arrive whole, none wrapped at 80. The rows of the PDF are read from
// the positions of its words (pdftotext -bbox), which hold whether or not
// the text's font lets pdftotext read the letters back: each row stands on
// the line of the printout that holds text, and a full-width line of the
// printout reaches as far right on its row as the first line's 132 columns.
TEST_F(LedgerRoadTest, TheLedgerPrintedThroughCupsArrivesUnwrapped) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHK_XXXXXX = 1;
  ins.VysledekHK = 1;
  Run(317, 46);
  const std::string report = platform::NativeFileName(shell::GetFileName(46));
  // The columns of a line of UTF-8 text without its trailing blanks.
  auto columns = [](const std::string& l) {
    const size_t end = l.find_last_not_of(" \f");
    if (end == std::string::npos) return size_t(0);
    return size_t(
        std::count_if(l.begin(), l.begin() + long(end) + 1, [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
  };
  std::vector<std::string> printout = ledger::test::ReportFileLines(shell::GetFileName(46), false);
  while (!printout.empty() && columns(printout.back()) == 0) printout.pop_back();
  ASSERT_FALSE(printout.empty());
  ASSERT_EQ(columns(printout[0]), 132u) << "the ledger's printout starts with its 132-column rule";

  orb::testing::TPrivateCups cups;
  cups.Start(dir.path());
  ASSERT_FALSE(HasFatalFailure());
  cups.AddPdfQueue("ORBPDF");
  ASSERT_FALSE(HasFatalFailure());
  print::testing::PrintThroughTheHelper("ORBPDF", dir.path());
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> told;
  ReportHook.Set([&told](std::string_view t) { told.emplace_back(t); });
  print::ViewerHooks().PrintRange.Set([](int32_t&, int32_t&, int32_t count, uint8_t) { return count > 0; });
  shell::Naming().Folders.InsPathTmp = dir.path();  // the viewer's work file
  const print::testing::TNoDesktop noDesktop;
  ASSERT_TRUE(print::LoadViewerFile(report));
  print::PrintTextFile();
  shell::Naming().Folders.InsPathTmp.clear();
  shell::ResetPrintHelper();
  ReportHook.Reset();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Tisková úloha odeslána na tiskárnu"_kam), std::string::npos) << told[0];

  ASSERT_TRUE(cups.PdfJobDone());
  const orb::testing::TToolResult r = orb::testing::RunTool({"pdftotext", "-bbox", cups.PdfJob(), "-"}, "");
  ASSERT_TRUE(r.started) << "pdftotext (poppler-utils) is missing";
  ASSERT_EQ(r.status, 0) << r.err;
  // The rows: top edge -> leftmost and rightmost edge of their words.
  std::map<long, std::pair<double, double>> rows;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)")re");
  for (std::sregex_iterator w(r.out.begin(), r.out.end(), word), end; w != end; ++w) {
    const long y = std::lround(std::stod((*w)[2]) * 10);
    const double left = std::stod((*w)[1]), right = std::stod((*w)[3]);
    auto [at, fresh] = rows.try_emplace(y, left, right);
    if (!fresh) at->second = {std::min(at->second.first, left), std::max(at->second.second, right)};
  }
  ASSERT_GE(rows.size(), 2u) << r.out;
  long pitch = 0;
  for (auto a = rows.begin(), b = std::next(a); b != rows.end(); ++a, ++b)
    pitch = pitch == 0 ? b->first - a->first : std::min(pitch, b->first - a->first);
  ASSERT_GT(pitch, 0);
  const long top = rows.begin()->first;
  const double fullRight = rows.begin()->second.second;
  for (const auto& [y, edges] : rows) {
    SCOPED_TRACE("the row at " + std::to_string(y / 10.0) + " pt");
    ASSERT_EQ((y - top) % pitch, 0);
    const size_t line = size_t((y - top) / pitch);
    ASSERT_LT(line, printout.size()) << "a row past the printout's end: a line was wrapped\n" << r.out;
    EXPECT_GT(columns(printout[line]), 0u) << "a row on an empty line of the printout: a line was wrapped";
    // A full-width line of amounts or of the rule (a font without a map
    // back to the text may leave other characters without a word).
    const std::string& text = printout[line];
    const char last = text[text.find_last_not_of(" \f")];
    if (columns(text) == 132 && (std::isdigit(uint8_t(last)) || last == '-')) {
      EXPECT_NEAR(edges.second, fullRight, 1.0) << text;
    }
    EXPECT_LE(edges.second, fullRight + 1.0) << text;
  }
  // The last rows stand on the printout's last lines (a wrapped line would
  // have pushed them further down).
  EXPECT_GE(size_t((rows.rbegin()->first - top) / pitch), printout.size() - 2);
}

TEST_F(LedgerRoadTest, TheCardsListTheBookingsOfEachAccount) {
  const std::vector<std::string> cards = Run(316, 44);
  std::vector<std::string> card211;
  for (const std::string& l : cards)
    if (l.rfind(" 211000 ", 0) == 0) card211.push_back(l);
  EXPECT_EQ(card211.size(), 4u);
  EXPECT_THAT(
      cards, Contains("[211000] " + std::string(40, '-') + "------- 1.210,00 -------- 605,00 " + std::string(48, '-')));
}

TEST_F(LedgerRoadTest, TheJournalListsTheBookings) {
  const std::vector<std::string> journal = Run(315, 47);
  int bookings = 0;
  for (const std::string& l : journal)
    if (l.size() == 80 && l.rfind(" 15.03.24", 0) == 0) ++bookings;
  EXPECT_EQ(bookings, 12);
  EXPECT_THAT(journal, Contains(std::string(39, ' ') + A("9.815,00") + " " + A("9.815,00")));
  EXPECT_THAT(journal, Contains(" Celkem záznamů v souboru : 12"));
}

TEST_F(LedgerRoadTest, TheTrialBalanceAgreesWithHledger) {
  const std::map<std::string, ledger::TLedgerRecord> books = LedgerByAccount();
  const std::map<std::string, double> balance = Hledger({});
  const std::map<std::string, double> debits = Hledger({"-b", "2024-03-01", "-e", "2024-04-01", "amt:>0"});
  const std::map<std::string, double> credits = Hledger({"-b", "2024-03-01", "-e", "2024-04-01", "amt:<0"});
  ASSERT_EQ(books.size(), balance.size());
  for (const auto& [account, r] : books) {
    SCOPED_TRACE(account);
    const double md = r.PSR_MADATI.ToDouble() + r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble();
    const double dal = r.PSR_DAL.ToDouble() + r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble();
    ASSERT_EQ(balance.count(account), 1u);
    EXPECT_NEAR(md - dal, balance.at(account), 0.01);
    EXPECT_NEAR(r.MO_MADATI.ToDouble(), debits.count(account) ? debits.at(account) : 0.0, 0.01);
    EXPECT_NEAR(r.MO_DAL.ToDouble(), credits.count(account) ? -credits.at(account) : 0.0, 0.01);
  }
  EXPECT_NEAR(balance.at("211000"), 10605.00, 0.001);
  EXPECT_NEAR(balance.at("343000"), -105.00, 0.001);
  EXPECT_NEAR(balance.at("602000"), -6000.00, 0.001);
}

}  // namespace
}  // namespace orb::closing::test
