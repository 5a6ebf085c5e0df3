#include "print/core/report_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/source_tree.h"
#include "platform/file_system.h"

#include "print_util.h"

namespace orb::print {
namespace {

using testing::PrintFixture;
using testing::ReadWholeFile;

std::string Codes(const TPrinterCodes& c, int code) {
  const auto& e = c.entries[size_t(code)];
  if (e.length == 0) return {};
  return std::string(reinterpret_cast<const char*>(c.bytes.data()) + e.start - 1, e.length);
}

std::string Dfp(const std::vector<std::string>& lines) {
  std::string t = "1\r\n2\r\n3\r\n4\r\n";
  for (const auto& l : lines) t += l + "\r\n";
  return t;
}

// One definition line as code 1, and what it must give.
TEST(PrinterDefinition, LineFormsGiveTheirBytes) {
  struct Case {
    std::string line, bytes;
  } cases[] = {
      {"27,64", "\x1b@"},
      {"27 64", "\x1b@"},
      {"27  64", "\x1b"},
      {"\\E",
       "\x1b"
       "E"},
      {"\\\\E",
       "\x1b\x1b"
       "E"},
      {"\\E bold on",
       "\x1b"
       "E"},
      {"<ESC> x", "<ESC>"},
      {"<B> bold", "<B>"},
      {"1234,10", std::string("\x7b\x0a")},
      {"300", "\x2c"},
      {"", ""},
      {"x27", ""},
  };
  for (const Case& c : cases) {
    TPrinterCodes codes;
    ASSERT_EQ(ParsePrinterCodes(codes, Dfp({c.line})), dlOk) << c.line;
    EXPECT_EQ(Codes(codes, 1), c.bytes) << c.line;
  }
}

// The definitions shipped with the program: their header is the program's
// own Czech text in Kamenický, and the remarks after the code numbers add no
// byte (a remark that begins with a number would add it as a code byte).
TEST(PrinterDefinition, ShippedDefinitionsAreCzechAndGiveTheirCodes) {
  const std::string folder = std::string(orb::test_folders::SourceDir()) + "/print/definitions/";
  struct Case {
    std::string file, second;
    std::vector<std::pair<int, std::string>> codes;
  } cases[] = {
      {"PN_EPSON.DFP",
       std::string("Jehličkové tiskárny Epson ESC/P"_kam),
       {{1, "\x1b@"},
        {13, "\x1b@"},
        {15, "\x0c"},
        {16, "\x1bM"},
        {17, "\x1bP"},
        {18, "\x0f"},
        {19, "\x12"},
        {28,
         "\x1b"
         "E"},
        {29,
         "\x1b"
         "F"},
        {35, "\x1b-\x01"},
        {36, std::string("\x1b-\0", 3)}}},
      {"OUT_FILE.DFP", std::string("Výstup do textového souboru"_kam), {{15, "\x0c"}, {16, ""}}},
      {"HTML.DFP",
       std::string("Sestavy ve formátu HTML"_kam),
       {{1, "<!DOCTYPE html>"}, {3, "<pre>"}, {28, "<b>"}, {36, "</u>"}}},
  };
  for (const Case& c : cases) {
    const std::string text = ReadWholeFile(folder + c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    EXPECT_EQ(text.substr(0, text.find('\r')), std::string("Orbanex - definice tiskárny"_kam)) << c.file;
    const size_t second = text.find('\n') + 1;
    EXPECT_EQ(text.substr(second, c.second.size()), c.second) << c.file;
    TPrinterCodes codes;
    ASSERT_EQ(ParsePrinterCodes(codes, text), dlOk) << c.file;
    for (const auto& [code, bytes] : c.codes) EXPECT_EQ(Codes(codes, code), bytes) << c.file << " code " << code;
  }
}

TEST(PrinterDefinition, MalformedAndLimits) {
  TPrinterCodes a;
  EXPECT_EQ(ParsePrinterCodes(a, Dfp({"<ESC>x"})), dlMalformed);
  // "@" ends the definition: what follows defines nothing.
  TPrinterCodes b;
  ASSERT_EQ(ParsePrinterCodes(b, Dfp({"@", "27"})), dlOk);
  EXPECT_EQ(Codes(b, 1), "");
  EXPECT_EQ(Codes(b, 2), "");
  // 89 codes, then lines that are ignored.
  std::vector<std::string> many(95, "65");
  many[90] = "<never";
  TPrinterCodes c;
  ASSERT_EQ(ParsePrinterCodes(c, Dfp(many)), dlOk);
  EXPECT_EQ(Codes(c, 89), "A");
  EXPECT_EQ(c.used, 89);
  // The 5120 bytes: number lines stop adding, a "<" line that passes them
  // is malformed.
  // 61 lines of 85 bytes pass 5120: number lines stop adding, a "<" line
  // that passes them is malformed.
  std::string l85;
  for (int k = 0; k < 85; ++k) l85 += "65,";
  std::vector<std::string> full(61, l85);
  TPrinterCodes d;
  ASSERT_EQ(ParsePrinterCodes(d, Dfp(full)), dlOk);
  EXPECT_EQ(d.used, kPrinterCodeBytes);
  full.push_back("<X> over");
  TPrinterCodes e;
  EXPECT_EQ(ParsePrinterCodes(e, Dfp(full)), dlMalformed);
}

class ReportOutputTest : public PrintFixture {};

TEST_F(ReportOutputTest, LoadingReportsMalformedAndMissingFilesAndGoesOn) {
  ReportOutput().PrinterDefFileName = WriteDfp("BAD.DFP", {"<ESC>x"});
  EXPECT_FALSE(LoadCurrentPrinterCodes());
  EXPECT_EQ(PrinterCodes(), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Chyba při načítání DFP souboru"_kam), std::string::npos);
  EXPECT_NE(warnings[0].find("BAD.DFP"), std::string::npos);
  ReportOutput().PrinterDefFileName = Path("NONE.DFP");
  EXPECT_FALSE(LoadCurrentPrinterCodes());
  ASSERT_EQ(fileErrors.size(), 1u);
  EXPECT_EQ(fileErrors[0].substr(0, fileErrors[0].find('|')), std::string("Kódy pro řízení tisku"_kam));
}

TEST_F(ReportOutputTest, ExpandReplacesTagsByCodeBytes) {
  std::vector<std::string> lines(36);
  lines[4] = "53";      // code 5
  lines[27] = "27,69";  // 28 = ESC E
  lines[28] = "\\F";    // 29 = ESC F
  ReportOutput().PrinterDefFileName = WriteDfp("P.DFP", lines);
  ASSERT_TRUE(LoadCurrentPrinterCodes());
  struct Case {
    std::string in, out;
  } cases[] = {
      {"^28Total^29",
       "\x1b"
       "ETotal\x1b"
       "F"},
      {"a^05b", "a5b"},
      {"^30undefined", "undefined"},
      {"price ^^28 and ^^", "price ^28 and ^"},  // data carets
      {"x\x0Cy", "xy"},                          // form feed: ^15, undefined here
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string l = c.in;
    ExpandPrintCodes(l);
    EXPECT_EQ(l, c.out) << c.in;
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ReportOutputTest, HeaderOnlyDefinitionExpandsEveryTagToNothing) {
  ReportOutput().PrinterDefFileName = WriteDfp("EMPTY.DFP", {});
  ASSERT_TRUE(LoadCurrentPrinterCodes());
  std::string l = "^15^14^28Head^29^17";
  ExpandPrintCodes(l);
  EXPECT_EQ(l, "Head");
}

TEST_F(ReportOutputTest, InvalidTagIsFramedAndStopsTheLine) {
  ReportOutput().PrinterDefFileName = WriteDfp("P.DFP", {"65"});
  ASSERT_TRUE(LoadCurrentPrinterCodes());
  struct Case {
    std::string in, out;
  } cases[] = {
      {" x^00^01 ", " x\x04^00\x04^01 "},
      {"end^5", "end\x04^5\x04"},
      {"^01^A1", "A\x04^A1\x04"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    std::string l = c.in;
    ExpandPrintCodes(l);
    EXPECT_EQ(l, c.out) << c.in;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Neplatný kód řízení tisku ["_kam, 0), 0u);
  }
}

int g_changed = 0;
std::string g_second;
TEST_F(ReportOutputTest, PrinterSwitchTags) {
  const std::string p1 = WriteDfp("ONE.DFP", {"49"});
  g_second = WriteDfp("TWO.DFP", {"50"});
  ReportOutput().PrinterDefFileName = p1;
  g_changed = 0;
  ReportOutput().PrinterChangedHook = [] {
    ++g_changed;
    if (ReportOutput().PrinterNumber == 2) ReportOutput().PrinterDefFileName = g_second;
  };
  ASSERT_TRUE(LoadCurrentPrinterCodes());
  std::string l = "^01^92^01";
  ExpandPrintCodes(l);
  EXPECT_EQ(l, "12");
  EXPECT_EQ(ReportOutput().PrinterNumber, 2);
  EXPECT_EQ(g_changed, 1);
  // With printer 4 the switch just disappears.
  ReportOutput().PrinterNumber = 4;
  l = "a^92b";
  ExpandPrintCodes(l);
  EXPECT_EQ(l, "ab");
  EXPECT_EQ(ReportOutput().PrinterNumber, 4);
  EXPECT_EQ(g_changed, 1);
}

// The plain-text definition of a queue that renders its jobs: every code
// expands to nothing but the page end, a form feed, also after a printer
// switch to a printer whose definition has codes.
TEST_F(ReportOutputTest, PlainTextDefinitionKeepsOnlyPageFeeds) {
  g_second = WriteDfp("TWO.DFP", {"50", "", "", "", "", "", "", "", "", "", "", "", "", "", "27,64"});
  ReportOutput().PrinterDefFileName = WriteDfp("ONE.DFP", {"49"});
  ReportOutput().PrinterChangedHook = [] {
    if (ReportOutput().PrinterNumber == 2) ReportOutput().PrinterDefFileName = g_second;
  };
  ASSERT_TRUE(LoadCurrentPrinterCodes());
  UsePlainTextPrinterCodes();
  EXPECT_TRUE(GetPrinterCode(1).empty());
  std::string l = "^01^17^18^28Head^29^15^14x\x0Cy^92^01^15^^";
  ExpandPrintCodes(l);
  EXPECT_EQ(l, "Head\fx\fy\f^");
  EXPECT_EQ(ReportOutput().PrinterNumber, 2);
  EXPECT_EQ(GetPrinterCode(15), "\f");
  FreePrinterCodes();
  ASSERT_TRUE(LoadCurrentPrinterCodes());
  EXPECT_EQ(GetPrinterCode(1), "2");
}

TEST(PrintCodes, StripAndFormat) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"^28Head^29", "Head"}, {"a^", "a^"}, {"a^1", "a"}, {"x ^^28 y", "x ^28 y"}, {"^^", "^"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    StripPrintCodes(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  EXPECT_EQ(FormatCodeTag(5), "^05");
  EXPECT_EQ(FormatCodeTag(28), "^28");
  EXPECT_EQ(EscapeReportData("a^b^^"), "a^^b^^^^");
}

int g_pageEnds = 0, g_pageEndLine = 0, g_headers = 0;
TEST_F(ReportOutputTest, PagingCallsPageEndBeforeTheFooterAndWritesPageTags) {
  g_pageEnds = g_pageEndLine = g_headers = 0;
  ReportOutput().PageLength = 64;
  ReportOutput().FooterLines = 3;
  ReportOutput().PageEndProc = [] {
    if (g_pageEnds++ == 0) g_pageEndLine = ReportOutput().LineCounter;
    // The footer lines carry the counter past the page length.
    while (ReportOutput().LineCounter != 1) WriteReportLineRaw("foot");
  };
  ReportOutput().ReportFileName = Path("R.LST");
  ASSERT_FALSE(OpenReportOutput([] {
    ++g_headers;
    WriteReportLine("header");  // its own line starts no second header
  }));
  for (int i = 1; i <= 100; ++i) WriteReportLine("line " + std::to_string(i));
  ASSERT_FALSE(CloseReportOutput());
  EXPECT_EQ(g_pageEndLine, 62);
  EXPECT_EQ(g_pageEnds, 1);
  EXPECT_EQ(g_headers, 2);
  EXPECT_EQ(ReportOutput().PageCounter, 2);
  const std::string file = ReadWholeFile(Path("R.LST"));
  // The page break has no line end: the next page's first line follows it.
  EXPECT_NE(file.find("foot\r\n^15^14header\r\n"), std::string::npos);
  // Page 1: header + 60 lines + 3 footer lines (lines 62..64).
  EXPECT_NE(file.find("line 60\r\nfoot"), std::string::npos);
}

TEST_F(ReportOutputTest, PageBreaksOffCountsPagesWithoutTags) {
  ReportOutput().PageLength = 55;
  ReportOutput().PageBreaksOff = true;
  const std::string file = Report("C.LST", [] {
    for (int i = 0; i < 120; ++i) WriteReportLine("x");
  });
  EXPECT_EQ(ReportOutput().PageCounter, 3);
  EXPECT_EQ(file.find("^1"), std::string::npos);
  ReportOutput().PageBreaksOff = false;
  ReportOutput().LineCounter = 5;
  ReportOutput().ReportFileName = Path("N.LST");
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  NewPage();
  CloseReportOutput();
  EXPECT_EQ(ReadWholeFile(Path("N.LST")), "^15^14");
}

TEST_F(ReportOutputTest, WritersPutStylesAroundAndDoubleDataCarets) {
  const std::string file = Report("W.LST", [] {
    WriteReportLineEmphasized("A^28");
    WriteReportLineUnderlined("B");
    WriteReportLineEmphasizedUnderlined("C");
    WriteReportTextEmphasized("D");
    WriteReportTextRaw("E");
    WriteReportTitleLine("F");
    SetCondenseCode(true);
    WriteReportCode38();
  });
  EXPECT_EQ(file, "^28A^^28^29\r\n^35B^36\r\n^28^35C^29^36\r\n^28D^29E^28F^29\r\n^18^38");
  EXPECT_EQ(ReportOutput().LineCounter, 5);
}

TEST_F(ReportOutputTest, FailedOpenSilencesWritersAndReports) {
  ReportOutput().ReportFileName = Path("no/such/folder/R.LST");
  EXPECT_TRUE(OpenReportOutput(EmptyProcedure));
  EXPECT_TRUE(ReportOutput().OutputFailed);
  ASSERT_EQ(fileErrors.size(), 1u);
  EXPECT_EQ(fileErrors[0].substr(0, fileErrors[0].find('|')), std::string("Výstup sestav"_kam));
  WriteReportLine("x");
  NewPage();
  EXPECT_EQ(ReportOutput().LineCounter, 1);
  EXPECT_EQ(ReportOutput().PageCounter, 1);
  EXPECT_TRUE(CloseReportOutput());
  EXPECT_EQ(fileErrors.size(), 2u);
}

// A disk that takes the first `room` bytes of every write and then is full.
class TFullDisk : public platform::TFileSystem {
 public:
  size_t room = 0;
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    if (size_t(pos) + n <= room) return platform::TFileSystem::PWrite(fd, buf, n, pos);
    if (size_t(pos) >= room) return -ENOSPC;
    return platform::TFileSystem::PWrite(fd, buf, room - size_t(pos), pos);
  }
};

// The writers hold lines back and write them a block at a time: a write
// that fails is reported once, when the block goes out (at the latest when
// the output is flushed or closed), and silences the output after it, so
// that a report whose end did not reach the disk never passes for written.
TEST_F(ReportOutputTest, FailedWriteIsReportedOnceByTheFlushOrTheClose) {
  TFullDisk disk;
  disk.room = 100;
  {
    const platform::TFileSystemScope full(disk);
    ReportOutput().ReportFileName = Path("F.LST");
    ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
    for (int i = 0; i < 20; ++i) WriteReportLine("0123456789");
    EXPECT_TRUE(fileErrors.empty());
    FlushReportOutput();
    EXPECT_TRUE(ReportOutput().OutputFailed);
    ASSERT_EQ(fileErrors.size(), 1u);
    EXPECT_EQ(fileErrors[0].substr(0, fileErrors[0].find('|')), std::string("Výstup sestav"_kam));
    WriteReportLine("after");
    EXPECT_FALSE(CloseReportOutput());
    EXPECT_EQ(fileErrors.size(), 1u);
    // The same with the close the first to write.
    ReportOutput().ReportFileName = Path("G.LST");
    ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
    EXPECT_FALSE(ReportOutput().OutputFailed);
    for (int i = 0; i < 20; ++i) WriteReportLine("0123456789");
    CloseReportOutput();
    EXPECT_TRUE(ReportOutput().OutputFailed);
    EXPECT_EQ(fileErrors.size(), 2u);
  }
  EXPECT_EQ(ReadWholeFile(Path("F.LST")), ReadWholeFile(Path("G.LST")));
  EXPECT_EQ(ReadWholeFile(Path("F.LST")).size(), 100u);
  // A block's worth of lines goes out without a flush.
  ReportOutput().ReportFileName = Path("H.LST");
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  ReportOutput().PageBreaksOff = true;
  const std::string line(250, 'x');
  for (int i = 0; i < 300; ++i) WriteReportLine(line);
  EXPECT_GE(ReadWholeFile(Path("H.LST")).size(), size_t(64) << 10);
  CloseReportOutput();
  EXPECT_EQ(ReadWholeFile(Path("H.LST")).size(), 300u * 252u);
}

// Plain lines, lines with carets and codes between them give the same bytes
// in whatever place of the held-back block they fall, across its ends.
TEST_F(ReportOutputTest, LinesAcrossTheBlocksKeepEveryByte) {
  std::string expected;
  const std::string file = Report("B.LST", [&] {
    ReportOutput().PageBreaksOff = true;
    for (int i = 0; i < 3000; ++i) {
      const std::string plain(size_t(i % 97), char('a' + i % 26));
      WriteReportLine(plain);
      expected += plain + "\r\n";
      if (i % 7 == 0) {
        WriteReportLineRaw("x^y" + plain);
        expected += "x^^y" + plain + "\r\n";
      }
      if (i % 11 == 0) {
        WriteReportLineEmphasized(plain);
        expected += "^28" + plain + "^29\r\n";
      }
    }
    WriteReportLine(std::string(300, 'z'));
    expected += std::string(255, 'z') + "\r\n";
  });
  EXPECT_GT(expected.size(), size_t(2) << 16);
  EXPECT_EQ(file, expected);
}

// The paged line writer and the general one (a line with a style that
// writes nothing goes that way), each used for a whole report: its body,
// its page headers and its footers.
using TLineWriter = void (*)(std::string_view);
void WriteLineThroughStyles(std::string_view t) {
  static constexpr TStyleProc kNoStyle[] = {[](bool) {}};
  WriteReportItem(t, kNoStyle, 1, true);
}
TLineWriter g_lineWriter = WriteReportLine;
// What the page procedures saw: which ran, at what line of what page.
std::vector<std::string> g_pageEvents;
void NotePageEvent(char what) {
  g_pageEvents.push_back(what + std::to_string(ReportOutput().LineCounter) + "/" +
                         std::to_string(ReportOutput().PageCounter));
}
void TestPageHeader() {
  NotePageEvent('H');
  g_lineWriter("page " + std::to_string(ReportOutput().PageCounter) + " ^ of the list");
  g_lineWriter(std::string(81, '\xC4'));
}
void TestPageEnd() {
  NotePageEvent('E');
  while (ReportOutput().LineCounter != 1 && !ReportOutput().OutputFailed) g_lineWriter("footer line");
}

// Lines of every length to past the cut at 255, around the sixteen-byte
// steps, of letters, Kamenický letters and control bytes, some with carets
// (first, last, in a short tail, anywhere), some kept from a longer text
// whose next bytes are carets.
std::vector<std::string> MixedLines() {
  std::mt19937 random(198);
  const std::string letters = "abc XYZ 0123456789.,-" + std::string("ěščřžýáíéůú"_kam) + "\x01\t\x1A\x7F\xC4";
  const size_t shapes[] = {0, 1, 2, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 81, 120, 136, 254, 255, 256, 300};
  std::vector<std::string> lines;
  for (int i = 0; i < 4000; ++i) {
    const size_t n = i % 3 == 0 ? shapes[size_t(i / 3) % std::size(shapes)] : random() % 200;
    std::string line;
    for (size_t k = 0; k < n; ++k) line += letters[random() % letters.size()];
    if (n > 0 && i % 5 == 0) {
      const size_t places[] = {0, n - 1, n - 1 - std::min<size_t>(n - 1, 3), random() % n};
      line[places[size_t(i / 5) % 4]] = '^';
    }
    lines.push_back(line);
  }
  return lines;
}

// Where two files part (the shorter one's size where one begins the other).
size_t FirstDifference(const std::string& a, const std::string& b) {
  return size_t(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
}

// What one report of the mixed lines gave through one writer: its file, the
// page procedures' events, the line's count and page after each line.
struct TPagedRun {
  std::string file;
  std::vector<std::string> events;
  std::vector<int> counters;
  std::vector<std::string> fileErrors;
  bool failed = false;
};

// Every line written by the paged line writer gives the same bytes, the
// same page breaks and the same page procedures as through the general
// writer: on pages of many lengths, with and without footers and page
// breaks, with codes and texts without line end between the lines, across
// the ends of the held-back block, and on a disk that fills.
TEST_F(ReportOutputTest, PlainLinesWriteAsTheGeneralWriterDoes) {
  const std::vector<std::string> lines = MixedLines();
  struct TCase {
    uint16_t pageLength, footerLines;
    bool breaksOff, footer;
    size_t diskRoom;  // 0: no limit
  };
  const TCase cases[] = {
      {64, 0, false, false, 0},    {64, 3, false, true, 0},     {1, 0, false, false, 0}, {2, 1, false, true, 0},
      {5, 2, false, true, 0},      {0, 0, false, false, 0},     {55, 4, true, true, 0},  {72, 0, true, false, 0},
      {60, 2, false, true, 70000}, {64, 0, false, false, 1000},
  };
  for (const TCase& c : cases) {
    TPagedRun runs[2];
    const TLineWriter writers[2] = {WriteReportLine, WriteLineThroughStyles};
    for (int w = 0; w < 2; ++w) {
      TFullDisk disk;
      disk.room = c.diskRoom;
      std::unique_ptr<platform::TFileSystemScope> full;
      if (c.diskRoom > 0) full = std::make_unique<platform::TFileSystemScope>(disk);
      ResetReportOutput();
      fileErrors.clear();
      g_pageEvents.clear();
      g_lineWriter = writers[w];
      ReportOutput().PageLength = c.pageLength;
      ReportOutput().FooterLines = c.footerLines;
      ReportOutput().PageBreaksOff = c.breaksOff;
      ReportOutput().PageEndProc = c.footer ? TestPageEnd : EmptyProcedure;
      ReportOutput().ReportFileName = Path("P.LST");
      ASSERT_FALSE(OpenReportOutput(TestPageHeader));
      TPagedRun& run = runs[w];
      for (size_t i = 0; i < lines.size(); ++i) {
        g_lineWriter(lines[i]);
        if (i % 13 == 0) SetEmphasis(i % 2 == 0);
        if (i % 29 == 0) WriteReportText(lines[i / 2]);
        run.counters.push_back(ReportOutput().LineCounter * 100000 + ReportOutput().PageCounter);
      }
      // A line kept from a longer text reads none of the text's further bytes.
      const std::string longer = lines[5] + "^^^^^^^^^^^^^^^^^^^^";
      g_lineWriter(std::string_view(longer).substr(0, lines[5].size()));
      run.failed = ReportOutput().OutputFailed;
      CloseReportOutput();
      run.file = ReadWholeFile(Path("P.LST"));
      run.events = g_pageEvents;
      run.fileErrors = fileErrors;
    }
    g_lineWriter = WriteReportLine;
    SCOPED_TRACE("page length " + std::to_string(c.pageLength) + ", footer " + std::to_string(c.footerLines) +
                 ", disk room " + std::to_string(c.diskRoom));
    EXPECT_EQ(runs[0].file.size(), runs[1].file.size());
    EXPECT_EQ(FirstDifference(runs[0].file, runs[1].file), runs[0].file.size());
    EXPECT_EQ(runs[0].events, runs[1].events);
    EXPECT_EQ(runs[0].counters, runs[1].counters);
    EXPECT_EQ(runs[0].fileErrors, runs[1].fileErrors);
    EXPECT_EQ(runs[0].failed, runs[1].failed);
    EXPECT_EQ(runs[0].failed, c.diskRoom > 0);
    if (c.diskRoom > 0) {
      EXPECT_EQ(runs[0].file.size(), c.diskRoom);
      EXPECT_EQ(runs[0].fileErrors.size(), 1u);
    } else {
      EXPECT_GT(runs[0].file.size(), size_t(4) << 16);
    }
    EXPECT_FALSE(runs[0].events.empty());
  }
}

// An output the program leaves open at its end keeps every line written
// to it, as the lines held back go out with the program's exit procedures.
TEST_F(ReportOutputTest, AnOutputLeftOpenIsWrittenOutAtTheProgramsEnd) {
  ReportOutput().ReportFileName = Path("E.LST");
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  WriteReportLine("last words");
  EXPECT_EQ(ReadWholeFile(Path("E.LST")), "");
  RunExitChain();
  EXPECT_EQ(ReadWholeFile(Path("E.LST")), "last words\r\n");
}

TEST_F(ReportOutputTest, EmptyNoteAndMemo) {
  const std::string file = Report("M.LST", [] {
    WriteMemoToReport("first\r\nsecond", " --> Note: ");
    WriteMemoToReport("   ", "label");
    WriteMemoToReport(" 0 00\r\nsecond", "label");
    WriteMemoToReport("10\r\n", "A: ");
    PrintEmptyReportNote();
  });
  EXPECT_EQ(file, std::string(" --> Note: first\r\n           second\r\nA: 10\r\n\r\n") +
                      std::string("[!] Prázdný výpis [!]"_kam) + "\r\n\r\n^28" +
                      std::string("Žádný záznam nevyhovoval podmínkám zadání výpisu ..."_kam) + "^29\r\n");
  std::string w;
  size_t pos = 1;
  bool end = false;
  std::vector<std::string> words;
  const std::string note = std::string("ab  cd\r\nef\ngh\x1Azz");
  while (!end) {
    ReadMemoWord(w, pos, note, end);
    words.push_back(w);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"ab ", "cd ", "ef", "gh"}));
}

}  // namespace
}  // namespace orb::print
