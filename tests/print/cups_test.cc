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
#include "shell/settings/cups_jobs.h"
#include "shell/settings/print_helper.h"
#include "common/codepage.h"

namespace orb::print {
namespace {

namespace fs = std::filesystem;
using testing::PrintFixture;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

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
  // A report as the page header of a 132-column ledger starts it, with an
  // emphasised title and a page feed after three lines.
  void WriteInvoiceReport() {
    ReportOutput().ReportFileName = Path("FAKTURY.LST");
    ReportOutput().PageLength = 3;
    ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
    WriteReportCode17();
    SetCondenseCode(true);
    WriteReportLineEmphasized("Přehled faktur"_kam);
    WriteReportLine("F2026001  1 250,00 Kč"_kam);
    WriteReportLine("F2026002    990,00 Kč"_kam);
    WriteReportLineUnderlined("Celkem    2 240,00 Kč"_kam);
    WriteReportLine("Konec");
    ASSERT_FALSE(CloseReportOutput());
  }
  // The report printed from the viewer on printer 1, whose slot is the CUPS
  // queue `queue`, with the shipped Epson definition.
  void PrintInvoiceReportWithEpsonCodes(const std::string& queue) {
    PrintPorts().queue[0] = queue;
    ReportOutput().PrinterDefFileName = testing::SourcePath("print/definitions/PN_EPSON.DFP");
    WriteInvoiceReport();
    if (HasFatalFailure()) return;
    ReportOutput().PrinterNumber = 1;
    ASSERT_TRUE(LoadViewerFile(Path("FAKTURY.LST")));
    PrintTextFile();
  }

  // The same on the Windows printer `queue` of slot 1 (empty: the default
  // destination) through the print program, which says it sent the job.
  void PrintInvoiceReportWithEpsonCodesThroughTheHelper(const std::string& queue) {
    testing::PrintThroughTheHelper(queue, dir.path());
    if (HasFatalFailure()) return;
    ReportOutput().PrinterDefFileName = testing::SourcePath("print/definitions/PN_EPSON.DFP");
    WriteInvoiceReport();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(LoadViewerFile(Path("FAKTURY.LST")));
    PrintTextFile();
    shell::ResetPrintHelper();
    ASSERT_EQ(reports.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_NE(reports[0].find("Tisková úloha odeslána na tiskárnu"_kam), std::string::npos) << reports[0];
  }

  orb::testing::TPrivateCups cups;
};

TEST_F(CupsTest, SlotBoundToARawQueueSpoolsTheExpandedReport) {
  AddQueue("ORBRAW", Path("out/raw.prn"), "");
  PrintPorts().queue[1] = "ORBRAW";
  ReportOutput().PrinterDefFileName =
      WriteDfp("EPSON.DFP", {"27,64", "", "", "", "", "", "", "", "", "", "", "", "12",    "",     "12",
                             "",      "", "", "", "", "", "", "", "", "", "", "", "27,69", "27,70"});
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
  const std::string expected = std::string(
                                   "\x1b@\x1b"
                                   "E") +
                               common::ConvertToCodePage(common::cpLatin2, "Přehled faktur"_kam) +
                               "\x1b"
                               "F\r\n" +
                               common::ConvertToCodePage(common::cpLatin2, "F2026001  1 250,00 Kč"_kam) + "\r\n" +
                               common::ConvertToCodePage(common::cpLatin2, "F2026002    990,00 Kč"_kam) + "\r\n\x0C" +
                               common::ConvertToCodePage(common::cpLatin2, "Celkem    2 240,00 Kč"_kam) +
                               "\r\nKonec\r\n\x0C";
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
  ASSERT_TRUE(cups.PdfJobDone());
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

// The shipped Epson definition on a PDF queue: CUPS gets the report as
// UTF-8 text, without one control code, its page feed kept, and renders
// both pages of it.
TEST_F(CupsTest, EpsonReportOnAPdfQueueGoesAsPlainText) {
  cups.AddPdfQueue("ORBPDF");
  if (HasFatalFailure()) return;
  common::CodePageSettings().printer = common::cpLatin2;
  PrintInvoiceReportWithEpsonCodes("ORBPDF");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Tiskárna už převzala"_kam), std::string::npos) << reports[0];
  const std::vector<std::string> expected = {"Přehled faktur", "F2026001  1 250,00 Kč", "F2026002    990,00 Kč",
                                             "Celkem    2 240,00 Kč", "Konec"};
  const auto jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(ReadWholeFile(jobs[0]), expected[0] + "\r\n" + expected[1] + "\r\n" + expected[2] + "\r\n\f" + expected[3] +
                                        "\r\n" + expected[4] + "\r\n");
  EXPECT_EQ(cups.PdfJobPages(), 2);
  const std::vector<std::string> lines = cups.PdfJobLines();
  ASSERT_EQ(lines.size(), expected.size());
  // Where the PDF's font maps its glyphs back to letters the lines read as
  // written; elsewhere only their number shows that no control code left
  // anything printable behind (ESC @ at the job's end would be a line "@").
  if (lines[4] == "Konec") {
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
  }
}

// A Windows printer that renders its jobs, here the spooler's default
// destination: the print program's job is the report's text in UTF-8 with
// its page feed, and not one letter of the Epson codes (ESC @, ESC P, ESC E,
// ESC - 1 would leave "@", "P", "E", "-").
TEST_F(CupsTest, EpsonReportOnAWindowsPrinterThatRendersIsPlainText) {
  cups.AddPdfQueue("ORBPDF");
  if (HasFatalFailure()) return;
  auto r = orb::testing::RunTool({"lpadmin", "-d", "ORBPDF"}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(shell::CupsDestination(""), "ORBPDF");
  PrintInvoiceReportWithEpsonCodesThroughTheHelper("");
  if (HasFatalFailure()) return;
  const auto jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(ReadWholeFile(jobs[0]),
            "Přehled faktur\r\nF2026001  1 250,00 Kč\r\nF2026002    990,00 Kč\r\n\fCelkem    2 240,00 Kč\r\n"
            "Konec\r\n");
  EXPECT_EQ(cups.PdfJobPages(), 2);
}

// The job of the invoice report on a raw Epson printer: the definition's
// codes byte for byte (reset, pica, SI for condensed print, emphasis,
// underline, the page feed, the reset at the end) and the text in Latin 2.
std::string EpsonInvoiceReportJob() {
  auto l2 = [](std::string_view kam) { return common::ConvertToCodePage(common::cpLatin2, kam); };
  return std::string(
             "\x1b@\x1bP\x0f\x1b"
             "E") +
         l2("Přehled faktur"_kam) +
         "\x1b"
         "F\r\n" +
         "F2026001  1 250,00 K" + l2("č"_kam) + "\r\nF2026002    990,00 K" + l2("č"_kam) + "\r\n\x0c\x1b-" +
         std::string(1, '\x01') + "Celkem    2 240,00 K" + l2("č"_kam) + "\x1b-" + std::string(1, '\0') +
         "\r\nKonec\r\n\x1b@";
}

// A raw Windows printer: the job is the file as the viewer wrote it, with
// the definition's codes.
TEST_F(CupsTest, EpsonReportOnARawWindowsPrinterKeepsTheCodes) {
  AddQueue("ORBRAW", Path("out/raw.prn"), "");
  if (HasFatalFailure()) return;
  common::CodePageSettings().printer = common::cpLatin2;
  PrintInvoiceReportWithEpsonCodesThroughTheHelper("ORBRAW");
  if (HasFatalFailure()) return;
  const auto jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(ReadWholeFile(jobs[0]), EpsonInvoiceReportJob());
}

// Output 1 a Windows printer that renders, output 2 a raw one: the output
// chosen in the print dialog decides how the job goes, not the one current
// before it. Output 2 chosen gets the codes; output 1 chosen again the text
// alone.
TEST_F(CupsTest, TheOutputChosenInThePrintDialogDecidesWhetherTheCodesGo) {
  cups.AddPdfQueue("ORBPDF");
  AddQueue("ORBRAW", Path("out/raw.prn"), "");
  if (HasFatalFailure()) return;
  testing::PrintThroughTheHelper("ORBPDF", dir.path());
  if (HasFatalFailure()) return;
  shell::PrintHelper().WindowsPrinterNames[1] = "ORBRAW";
  common::CodePageSettings().printer = common::cpLatin2;
  ReportOutput().PrinterDefFileName = testing::SourcePath("print/definitions/PN_EPSON.DFP");
  WriteInvoiceReport();
  if (HasFatalFailure()) return;
  for (const uint8_t chosen : {2, 1}) {
    SCOPED_TRACE("output " + std::to_string(chosen));
    // The dialog makes the chosen output the current one, as its
    // confirmation applies it.
    ViewerHooks().PrintRange.Set([chosen](int32_t&, int32_t&, int32_t, uint8_t) {
      shell::InstallationRecord().VystupSestavy = chosen;
      ReportOutput().PrinterNumber = chosen;
      return true;
    });
    ReportOutput().PrinterNumber = 1;
    shell::InstallationRecord().VystupSestavy = 1;
    ASSERT_TRUE(LoadViewerFile(Path("FAKTURY.LST")));
    PrintTextFile();
    ASSERT_EQ(reports.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_NE(reports[0].find(chosen == 2 ? "ORBRAW" : "ORBPDF"), std::string::npos) << reports[0];
    reports.clear();
  }
  shell::ResetPrintHelper();
  const auto jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(ReadWholeFile(jobs[0]), EpsonInvoiceReportJob());
  EXPECT_EQ(ReadWholeFile(jobs[1]),
            "Přehled faktur\r\nF2026001  1 250,00 Kč\r\nF2026002    990,00 Kč\r\n\fCelkem    2 240,00 Kč\r\n"
            "Konec\r\n");
}

// A job CUPS does not print is not announced as taken or sent: on a queue
// whose filter fails, the viewer's print of a slot's queue and the print
// through the print program both tell what CUPS said.
TEST_F(CupsTest, JobThatFailsIsReportedWithWhatCupsSaid) {
  cups.AddFailingQueue("ORBFAIL");
  if (HasFatalFailure()) return;
  PrintInvoiceReportWithEpsonCodes("ORBFAIL");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(reports.empty()) << reports[0];
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("se nevytiskla"_kam), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("ORBFAIL-"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Filter failed"), std::string::npos) << warnings[0];
  warnings.clear();

  testing::PrintThroughTheHelper("ORBFAIL", dir.path());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(LoadViewerFile(Path("FAKTURY.LST")));
  PrintTextFile();
  shell::ResetPrintHelper();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].find("odeslána"_kam), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("se nevytiskla"_kam), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Filter failed"), std::string::npos) << reports[0];
}

// What the user saw: Epson codes given raw to a PDF queue. CUPS completes
// the job but renders no page, and that is no print.
TEST_F(CupsTest, RawBytesOnAPdfQueueCountAsNotPrinted) {
  cups.AddPdfQueue("ORBPDF");
  if (HasFatalFailure()) return;
  WriteWholeFile(Path("EPSON.PRN"),
                 "\x1b@\x1b"
                 "EKniha\x1b"
                 "F\r\n\x0c\x1b@");
  const auto r = shell::PrintOnCups({"/usr/bin/lp", "-d", "ORBPDF", "-o", "raw", Path("EPSON.PRN")}, Path("lp.out"));
  EXPECT_EQ(r.outcome, shell::TCupsPrintResult::coFailed) << r.said;
  EXPECT_NE(r.said.find("bez jediné stránky"_kam), std::string::npos) << r.said;
  EXPECT_EQ(r.id.rfind("ORBPDF-", 0), 0u) << r.id;
}

TEST(CupsJobs, OutcomeOfAJobByItsState) {
  using R = shell::TCupsPrintResult;
  struct TCase {
    int state, pages;
    bool pagesCount;
    R::TOutcome outcome;
  } cases[] = {
      {shell::jsCompleted, 2, true, R::coPrinted},
      {shell::jsCompleted, 0, true, R::coFailed},
      {shell::jsCompleted, 0, false, R::coPrinted},
      {shell::jsCompleted, -1, true, R::coPrinted},
      {shell::jsCanceled, 1, true, R::coFailed},
      {shell::jsAborted, -1, false, R::coFailed},
      {shell::jsStopped, 0, false, R::coFailed},
      {shell::jsPending, -1, true, R::coWaiting},
      {shell::jsHeld, -1, true, R::coWaiting},
      {shell::jsProcessing, 1, true, R::coWaiting},
      {0, -1, true, R::coWaiting},
  };
  for (const TCase& c : cases) {
    shell::TCupsJobStatus s;
    s.state = c.state;
    s.pages = c.pages;
    EXPECT_EQ(shell::CupsJobOutcome(s, c.pagesCount), c.outcome) << c.state << " " << c.pages;
  }
  shell::TCupsJobStatus s;
  s.state = shell::jsAborted;
  s.message = "Filter failed";
  s.reasons = "job-aborted-by-system";
  EXPECT_EQ(shell::CupsJobStatusText(s), "přerušena: Filter failed (job-aborted-by-system)"_kam);
}

TEST(CupsJobs, RequestIdOfLpsAnswer) {
  std::string id;
  EXPECT_EQ(shell::ParseLpRequestId("request id is ORB-PDF-12 (1 file(s))\n", id), 12);
  EXPECT_EQ(id, "ORB-PDF-12");
  for (const char* none : {"", "lp: error - no default destination available.", "request id is ORBPDF (1 file(s))",
                           "request id is ORBPDF-x1"}) {
    id.clear();
    EXPECT_EQ(shell::ParseLpRequestId(none, id), 0) << none;
    EXPECT_TRUE(id.empty()) << none;
  }
}

// A text job keeps tabs, line ends and page feeds, loses every other
// control byte and carries its letters in UTF-8.
TEST(CupsJobs, TextJobIsUtf8WithoutControlBytes) {
  EXPECT_EQ(shell::CupsTextJob("\x1b"
                               "EKůň\x04^00\x04\tx\x0f\r\n\f\x1a"_kam),
            "EKůň^00\tx\r\n\f");
}

}  // namespace
}  // namespace orb::print
