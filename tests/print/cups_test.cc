// Printing through CUPS for real: the test starts its own cupsd on a private
// configuration (a Unix socket named through CUPS_SERVER, FileDevice Yes),
// adds its queues on file: devices and prints through lp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <sstream>
#include <filesystem>
#include <thread>

#include "print_util.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/settings/print_helper.h"
#include "common/codepage.h"

extern char** environ;

namespace orb::print {
namespace {

namespace fs = std::filesystem;
using testing::PrintFixture;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// Waits for a condition, at most about ten seconds of polling.
template <typename F>
bool Eventually(F ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ready();
}

constexpr const char* kPdfPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ORBPDF.PPD"
*Manufacturer: "Orbanex"
*Product: "(Orbanex PDF)"
*ModelName: "Orbanex PDF"
*ShortNickName: "Orbanex PDF"
*NickName: "Orbanex PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)PPD";

class CupsTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ::chmod(dir.path().c_str(), 0755);
    for (const char* d : {"spool", "tmp", "cache", "state", "logs", "ppd", "out"}) {
      fs::create_directories(Path(d));
      ::chmod(Path(d).c_str(), 0777);
    }
    socket_ = Path("cups.sock");
    WriteWholeFile(Path("cupsd.conf"), "Listen " + socket_ +
                                           "\nLogLevel warn\nPreserveJobFiles Yes\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                                           "  </Limit>\n</Policy>\n");
    WriteWholeFile(Path("cups-files.conf"),
                   "ServerRoot " + dir.path() + "\nRequestRoot " + Path("spool") + "\nTempDir " + Path("tmp") +
                       "\nStateDir " + Path("state") + "\nCacheDir " + Path("cache") + "\nErrorLog " +
                       Path("logs/error_log") + "\nAccessLog " + Path("logs/access_log") + "\nPageLog " +
                       Path("logs/page_log") + "\nFileDevice Yes\n");
    std::vector<std::string> argv = {"/usr/sbin/cupsd", "-f", "-c", Path("cupsd.conf"), "-s",
                                     Path("cups-files.conf")};
    ASSERT_TRUE(fs::exists(argv[0])) << "cupsd (package cups) is missing";
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&cupsd_, argv[0].c_str(), &fa, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_TRUE(Eventually([&] { return fs::exists(socket_); })) << ReadWholeFile(Path("logs/error_log"));
    const char* old = std::getenv("CUPS_SERVER");
    savedServer_ = old ? old : "";
    hadServer_ = old != nullptr;
    setenv("CUPS_SERVER", socket_.c_str(), 1);
  }
  void TearDown() override {
    if (hadServer_) setenv("CUPS_SERVER", savedServer_.c_str(), 1);
    else unsetenv("CUPS_SERVER");
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGTERM);
      int st = 0;
      ::waitpid(cupsd_, &st, 0);
    }
    PrintFixture::TearDown();
  }
  void AddQueue(const std::string& name, const std::string& device, const std::string& ppd) {
    WriteWholeFile(device, "");
    ::chmod(device.c_str(), 0666);
    std::vector<std::string> argv = {"lpadmin", "-p", name, "-E", "-v", "file:" + device};
    if (ppd.empty()) argv.insert(argv.end(), {"-m", "raw"});
    else argv.insert(argv.end(), {"-P", ppd});
    auto r = orb::testing::RunTool(argv, "");
    ASSERT_TRUE(r.started) << "lpadmin (package cups-client) is missing";
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Printer slot 1 is the Windows printer ORBPDF, a queue whose PDF lands
  // in out/job.pdf; the viewer prints through the outside print program.
  void UsePdfPrinterThroughTheHelper() {
  const char* bin = std::getenv("ORB_BINARY_DIR");
  ASSERT_TRUE(bin && *bin);
  const std::string helper = std::string(bin) + "/apps/orb_print";
  ASSERT_TRUE(fs::exists(helper));
  WriteWholeFile(Path("pdf.ppd"), kPdfPpd);
  AddQueue("ORBPDF", Path("out/job.pdf"), Path("pdf.ppd"));
  shell::ResetPrintHelper();
  shell::PrintHelperPathHook.Set([helper] { return helper; });
  shell::PrintHelper().WindowsPrinterNames[0] = "ORBPDF";
  shell::GlobalSettings().AdresarProDocasneSoubory = Path("xchg");
  shell::InstallationRecord().VystupSestavy = 1;
  ViewerHooks().ExternalPrint.Set([](std::string_view f) { return shell::ExtprintPrintFile(f); });
  ViewerSettings().WindowsPrinterOutput = true;
  fs::create_directories(Path("outdir"));
  ViewerHooks().PrintOutputFolder.Set([this] { return Path("outdir/"); });
  ReportOutput().PrinterNumber = 1;
  ReportOutput().PrinterDefFileName = WriteDfp("WIN.DFP", {});
  }
  // The data files of the jobs the private spooler holds.
  std::vector<std::string> SpooledJobs() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path("spool")))
      if (e.path().filename().string().rfind("d", 0) == 0) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  pid_t cupsd_ = -1;
  std::string socket_, savedServer_;
  bool hadServer_ = false;
};

TEST_F(CupsTest, SlotBoundToARawQueueSpoolsTheExpandedReport) {
  AddQueue("ORBRAW", Path("out/raw.prn"), "");
  PrintPorts().queue[1] = "ORBRAW";
  ReportOutput().PrinterDefFileName = WriteDfp("EPSON.DFP", {"27,64", "", "", "", "", "", "", "", "", "", "", "",
                                                             "12", "", "12", "", "", "", "", "", "", "", "", "",
                                                             "", "", "", "27,69", "27,70"});
  common::CodePageSettings().printer = common::cpLatin2;
  ReportOutput().ReportFileName = Path("FAKTURY.LST");
  ReportOutput().PageLength = 3;
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  WriteReportLineEmphasized("Přehled faktur"_kam);
  WriteReportLine("F2026001  1 250,00 Kč"_kam);
  WriteReportLine("F2026002    990,00 Kč"_kam);
  WriteReportLine("Celkem    2 240,00 Kč"_kam);
  WriteReportLine("Konec");
  ASSERT_FALSE(CloseReportOutput());
  ReportOutput().PrinterNumber = 2;
  ASSERT_TRUE(LoadViewerFile(Path("FAKTURY.LST")));
  PrintTextFile();
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Tiskárna už převzala"_kam), std::string::npos);
  const std::string expected = std::string("\x1b@\x1b" "E") + common::ConvertToCodePage(common::cpLatin2, "Přehled faktur"_kam) +
                               "\x1b" "F\r\n" + common::ConvertToCodePage(common::cpLatin2, "F2026001  1 250,00 Kč"_kam) +
                               "\r\n" + common::ConvertToCodePage(common::cpLatin2, "F2026002    990,00 Kč"_kam) + "\r\n\x0C" +
                               common::ConvertToCodePage(common::cpLatin2, "Celkem    2 240,00 Kč"_kam) + "\r\nKonec\r\n\x0C";
  const auto jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(ReadWholeFile(jobs[0]), expected);
}

TEST_F(CupsTest, RefusedJobIsReported) {
  PrintPorts().queue[0] = "NOSUCHQUEUE";
  ReportOutput().PrinterDefFileName = WriteDfp("E.DFP", {});
  WriteWholeFile(Path("R.LST"), "x\r\n");
  ReportOutput().PrinterNumber = 1;
  ASSERT_TRUE(LoadViewerFile(Path("R.LST")));
  PrintTextFile();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("odmítla"_kam), std::string::npos);
  EXPECT_NE(warnings[0].find("NOSUCHQUEUE"), std::string::npos);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(SpooledJobs().empty());
}

// A Windows printer: the viewer hands the expanded file to the outside print
// program orb_print, which prints it with lp on the slot's printer; CUPS's
// own filters turn the text into a PDF.
TEST_F(CupsTest, WindowsPrinterGoesThroughThePrintHelperAndCupsRendersIt) {
  UsePdfPrinterThroughTheHelper();
  if (HasFatalFailure()) return;
  WriteWholeFile(Path("KNIHA.LST"), std::string("^28Kniha faktur^29\r\nŽluťoučký kůň úpěl ďábelské ódy\r\n"_kam));
  ASSERT_TRUE(LoadViewerFile(Path("KNIHA.LST")));
  PrintTextFile();
  shell::ResetPrintHelper();
  ASSERT_EQ(reports.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
  EXPECT_NE(reports[0].find("Tisková úloha odeslána na tiskárnu"_kam), std::string::npos) << reports[0];
  // The file handed over is the expanded report, unconverted.
  EXPECT_EQ(ReadWholeFile(Path("outdir/KNIHA.LST")),
            std::string("Kniha faktur\r\nŽluťoučký kůň úpěl ďábelské ódy\r\n"_kam));
  ASSERT_TRUE(Eventually([&] { return ReadWholeFile(Path("out/job.pdf")).size() > 4; }));
  const std::string pdf = ReadWholeFile(Path("out/job.pdf"));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  auto r = orb::testing::RunTool({"pdftotext", "-layout", Path("out/job.pdf"), "-"}, "");
  ASSERT_TRUE(r.started) << "pdftotext (poppler-utils) is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.out.empty());
  // The text reads back only where CUPS's text filter gives its fonts a
  // Unicode map (pdffonts column "uni"); without one, pdftotext can only
  // guess the letters of an Identity-H font.
  auto fonts = orb::testing::RunTool({"pdffonts", Path("out/job.pdf")}, "");
  ASSERT_TRUE(fonts.started) << "pdffonts (poppler-utils) is missing";
  bool unicodeMap = false;
  std::istringstream lines(fonts.out);
  for (std::string l; std::getline(lines, l);) {
    std::istringstream words(l);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() >= 5 && w[w.size() - 3] == "yes") unicodeMap = true;
  }
  if (unicodeMap) {
    EXPECT_NE(r.out.find("Kniha faktur"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Žluťoučký kůň úpěl ďábelské ódy"), std::string::npos) << r.out;
  }
}

// A ledger line of 132 columns: account, name, then amounts up to the edge,
// the last column ending at column 132.
std::string WideLedgerLine(int n) {
  std::string l = std::to_string(311000 + n) + "  Odberatele " + std::to_string(n);
  l.resize(40, ' ');
  while (l.size() < 120) l += "     1234.50";
  l.resize(120, ' ');
  l += "  KONEC" + std::to_string(10000 + n);
  return l;
}

// The shipped Epson definition the default slots name prints a 132-column
// report condensed: 10 characters an inch with condensed print on make 17.
TEST_F(CupsTest, ShippedEpsonDefinitionPrintsAWideReportCondensed) {
  AddQueue("ORBRAW", Path("out/raw.prn"), "");
  PrintPorts().queue[0] = "ORBRAW";
  ReportOutput().PrinterDefFileName = testing::SourcePath("print/definitions/PN_EPSON.DFP");
  ReportOutput().ReportFileName = Path("KNIHA.LST");
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  // What the page header of a 132-column report writes first.
  WriteReportCode17();
  SetCondenseCode(true);
  const std::string line = WideLedgerLine(1);
  ASSERT_EQ(line.size(), 132u);
  WriteReportLine(line);
  ASSERT_FALSE(CloseReportOutput());
  ReportOutput().PrinterNumber = 1;
  ASSERT_TRUE(LoadViewerFile(Path("KNIHA.LST")));
  PrintTextFile();
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  const auto jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string job = ReadWholeFile(jobs[0]);
  // ESC @ starts the job, ESC P (pica) and SI (condensed) come before the
  // line, which arrives whole; ESC @ ends the job.
  const size_t at = job.find(line + "\r\n");
  ASSERT_NE(at, std::string::npos) << job;
  EXPECT_EQ(job.substr(0, 2), "\x1b@");
  const std::string before = job.substr(0, at);
  EXPECT_NE(before.find("\x1bP"), std::string::npos) << before;
  EXPECT_NE(before.find('\x0f'), std::string::npos) << before;
  EXPECT_EQ(job.substr(job.size() - 2), "\x1b@");
}

// A text job takes the pitch its widest line needs: a 132-column ledger
// printed on a printer of the system (CUPS renders the text) arrives with
// every line whole, none wrapped at 80.
TEST_F(CupsTest, WideReportThroughThePrintHelperArrivesUnwrapped) {
  EXPECT_TRUE(shell::TextJobWidthOptions("short\r\n" + std::string(80, 'x') + "\r\n").empty());
  EXPECT_EQ(shell::TextJobWidthOptions("\f" + std::string(132, 'x') + "   \r\n"),
            (std::vector<std::string>{"-o", "cpi=19"}));
  UsePdfPrinterThroughTheHelper();
  if (HasFatalFailure()) return;
  constexpr int kLines = 12;
  std::string report;
  for (int n = 1; n <= kLines; ++n) report += WideLedgerLine(n) + "\r\n";
  WriteWholeFile(Path("KNIHA.LST"), report);
  ASSERT_TRUE(LoadViewerFile(Path("KNIHA.LST")));
  PrintTextFile();
  shell::ResetPrintHelper();
  ASSERT_EQ(reports.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
  ASSERT_TRUE(Eventually([&] { return ReadWholeFile(Path("out/job.pdf")).size() > 4; }));
  auto r = orb::testing::RunTool({"pdftotext", "-layout", Path("out/job.pdf"), "-"}, "");
  ASSERT_TRUE(r.started) << "pdftotext (poppler-utils) is missing";
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream text(r.out);
  for (std::string l; std::getline(text, l);) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\f')) l.pop_back();
    if (l.find_first_not_of(" \f") != std::string::npos) lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), size_t(kLines)) << r.out;
  for (const std::string& l : lines) EXPECT_GE(l.size(), 120u) << r.out;
}

}  // namespace
}  // namespace orb::print
