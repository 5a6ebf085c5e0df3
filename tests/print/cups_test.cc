// Printing through CUPS for real: the test starts its own cupsd
// (print/private_cups.h), adds its queues on file: devices and prints
// through lp.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>

#include "print_util.h"
#include "print/private_cups.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/settings/print_helper.h"
#include "common/codepage.h"

namespace orb::print {
namespace {

namespace fs = std::filesystem;
using testing::PrintFixture;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

using orb::testing::Eventually;

class CupsTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    cups.Start(dir.path());
  }
  void TearDown() override {
    cups.Stop();
    PrintFixture::TearDown();
  }
  void AddQueue(const std::string& name, const std::string& device, const std::string& ppd) {
    cups.AddQueue(name, device, ppd);
  }
  // Printer slot 1 is the Windows printer ORBPDF, a queue whose PDF lands
  // in out/job.pdf; the viewer prints through the outside print program.
  void UsePdfPrinterThroughTheHelper() {
    cups.AddPdfQueue("ORBPDF");
    if (HasFatalFailure()) return;
    testing::PrintThroughTheHelper("ORBPDF", dir.path());
  }
  std::vector<std::string> SpooledJobs() { return cups.SpooledJobs(); }

  orb::testing::TPrivateCups cups;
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
  const std::vector<std::string> lines = cups.PdfJobLines();
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_EQ(lines.size(), size_t(kLines)) << all;
  for (const std::string& l : lines) EXPECT_GE(l.size(), 120u) << all;
}

}  // namespace
}  // namespace orb::print
