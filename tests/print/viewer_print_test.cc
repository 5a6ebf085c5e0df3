// Printing from the viewer: the job codes around the lines, ranges, the
// output of printer 4, HTML, device paths, the DBF export.
#include <gtest/gtest.h>

#include "platform/file.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exchange/core/dbf_file.h"
#include "print_util.h"
#include "common/codepage.h"
#include "ui/kit/programs.h"
#include "ui/kit/tone_queue.h"
#include "ui/kit/tunes.h"

namespace orb::print {
namespace {

using testing::PrintFixture;
using testing::ReadWholeFile;
using testing::SourcePath;
using testing::WriteWholeFile;

class ViewerPrintTest : public PrintFixture {
 protected:
  // A definition whose codes 1..13 are the letters A..M, with code 2 a
  // "<" code.
  void UseLetterDefinition() {
    std::vector<std::string> lines;
    for (int c = 1; c <= 15; ++c) lines.push_back(std::to_string(64 + c));
    lines[1] = "<b> open";
    lines[14] = "12";  // 15: form feed
    ReportOutput().PrinterDefFileName = WriteDfp("L.DFP", lines);
  }
  std::string PrintToFile(const std::string& viewed, const std::string& port) {
    ReportOutput().PrinterNumber = 4;
    shell::InstallationRecord().InsOutFName = port;
    EXPECT_TRUE(LoadViewerFile(Path(viewed)));
    PrintTextFile();
    return {};
  }
};

TEST_F(ViewerPrintTest, JobCodesFirstAndLastAndTheFileOfStarPort) {
  UseLetterDefinition();
  WriteWholeFile(Path("REP.LST"), "one\r\ntwo^28x^29\r\n");
  common::CodePageSettings().printer = common::cpKamenicky;
  PrintToFile("REP.LST", "*.TXT");
  EXPECT_TRUE(fileErrors.empty());
  EXPECT_EQ(ReadWholeFile(Path("REP.TXT")),
            "A<b>\r\nCDEFGHIJKL"
            "one\r\ntwox\r\nM");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Výstup uložen do souboru"_kam), std::string::npos);
  // The file is named as this system writes its paths: "/" between folders.
  EXPECT_NE(reports[0].find(platform::ShownPath(shell::GetOutputFolder() + "REP.TXT")), std::string::npos);
  EXPECT_EQ(reports[0].find('\\'), std::string::npos) << reports[0];
  // The viewed C:\X\REP.LST names the output folder's REP.TXT.
  std::string path, why;
  ASSERT_TRUE(ResolveOutputFile("C:\\OUT\\", "*.TXT", "C:\\X\\REP.LST", path, why));
  EXPECT_EQ(path, "C:\\OUT\\REP.TXT");
  ASSERT_TRUE(ResolveOutputFile("C:\\OUT\\", "", "C:\\X\\REP.LST", path, why));
  EXPECT_EQ(path, "C:\\OUT\\REP.LST");
}

TEST_F(ViewerPrintTest, RangeStartingOnAPageBreakWritesNoPageFeed) {
  UseLetterDefinition();
  std::string text;
  for (int i = 1; i <= 30; ++i)
    text +=
        (i == 10 ? std::string("^15^14") : std::string()) + "L" + std::to_string(i) + (i == 20 ? "^15" : "") + "\r\n";
  WriteWholeFile(Path("R.LST"), text);
  ViewerHooks().PrintRange.Set([](int32_t& from, int32_t& to, int32_t, uint8_t) {
    from = 10;
    to = 20;
    return true;
  });
  PrintToFile("R.LST", "OUT.PRN");
  const std::string out = ReadWholeFile(Path("OUT.PRN"));
  EXPECT_EQ(out.find('\x0C'), std::string::npos) << out;
  EXPECT_NE(out.find("JKL"
                     "L10\r\nL11\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("L20\r\nM"), std::string::npos) << out;
}

TEST_F(ViewerPrintTest, OutputNamesThatLeaveTheFolderAreRefused) {
  std::string path, why;
  for (const char* bad : {"..", "..\\X.TXT", "A/B.TXT", "C:X.TXT", "\\ETC\\X", "/etc/x", "a..b"}) {
    EXPECT_FALSE(ResolveOutputFile(Path(""), bad, "R.LST", path, why)) << bad;
    EXPECT_FALSE(why.empty());
  }
  ASSERT_EQ(::symlink("/tmp", Path("LINK.TXT").c_str()), 0);
  EXPECT_FALSE(ResolveOutputFile(Path(""), "LINK.TXT", "R.LST", path, why));
  // Printing to a refused name writes nothing and says why.
  UseLetterDefinition();
  WriteWholeFile(Path("R.LST"), "x\r\n");
  PrintToFile("R.LST", "..\\X.TXT");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("výstupním adresáři"_kam), std::string::npos);
}

TEST_F(ViewerPrintTest, MalformedDefinitionRefusesThePrint) {
  ReportOutput().PrinterDefFileName = WriteDfp("BAD.DFP", {"<x"});
  WriteWholeFile(Path("R.LST"), "x\r\n");
  PrintToFile("R.LST", "OUT.TXT");
  EXPECT_FALSE(std::filesystem::exists(Path("OUT.TXT")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("DFP"), std::string::npos);
  EXPECT_EQ(ReportOutput().PrinterNumber, 4);
}

TEST_F(ViewerPrintTest, HtmlDefinitionEscapesDataAndXmllintAcceptsIt) {
  ReportOutput().PrinterDefFileName = SourcePath("print/definitions/HTML.DFP");
  common::CodePageSettings().printer = common::cpWindows;
  ReportOutput().ReportFileName = Path("SESTAVA.LST");
  ReportOutput().PageLength = 3;
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  WriteReportLineEmphasized("Přehled <firem> & \"partnerů\""_kam);
  WriteReportLineUnderlined("a < b ^28 data");
  WriteReportLine("Žluťoučký kůň"_kam);
  WriteReportLine("strana 2");
  WriteReportLine("konec");
  ASSERT_FALSE(CloseReportOutput());
  PrintToFile("SESTAVA.LST", "*.HTM");
  const std::string html = ReadWholeFile(Path("SESTAVA.HTM"));
  EXPECT_NE(html.find("<pre>\r\n<b>P"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;firem&gt; &amp; &quot;"), std::string::npos) << html;
  EXPECT_NE(html.find("<u>a &lt; b ^28 data</u>"), std::string::npos) << html;
  EXPECT_NE(html.find("page-break-before"), std::string::npos) << html;
  EXPECT_EQ(html.substr(html.size() - 20), "</pre></body></html>");
  // Czech letters in the Windows code page, as the document says.
  EXPECT_NE(html.find(common::ConvertToCodePage(common::cpWindows, "Žluťoučký"_kam)), std::string::npos);
  auto r = orb::testing::RunTool({"xmllint", "--html", "--noout", Path("SESTAVA.HTM")}, "");
  ASSERT_TRUE(r.started) << "xmllint (libxml2-utils) is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(ViewerPrintTest, DevicePathsAndUnsetPortsAreReported) {
  UseLetterDefinition();
  WriteWholeFile(Path("R.LST"), "data\r\n");
  // LPT2 bound to a device path (an existing file stands for the device).
  WriteWholeFile(Path("dev.lp"), "");
  PrintPorts().device[1] = Path("dev.lp");
  ReportOutput().PrinterNumber = 2;
  ASSERT_TRUE(LoadViewerFile(Path("R.LST")));
  PrintTextFile();
  EXPECT_EQ(ReadWholeFile(Path("dev.lp")), "A<b>\r\nCDEFGHIJKLdata\r\nM");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Tiskárna už převzala"_kam), std::string::npos);
  EXPECT_EQ(ReportOutput().PrinterNumber, 2);
  // A device path that does not exist is not created, and the error shows.
  PrintPorts().device[1] = Path("missing/lp0");
  PrintTextFile();
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  ASSERT_EQ(fileErrors.size(), 1u);
  // LPT3 has neither a queue nor a device.
  ReportOutput().PrinterNumber = 3;
  PrintTextFile();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("LPT3"), std::string::npos);
  // A port text naming a device on printer 4 uses the slot of that device,
  // never a name from the data: PRN is slot 1.
  PrintPorts().device[0] = Path("dev.lp");
  WriteWholeFile(Path("dev.lp"), "");
  ReportOutput().PrinterNumber = 4;
  shell::InstallationRecord().InsOutFName = "PRN";
  PrintTextFile();
  EXPECT_EQ(ReadWholeFile(Path("dev.lp")), "A<b>\r\nCDEFGHIJKLdata\r\nM");
  // No spool file stays behind.
  EXPECT_FALSE(std::filesystem::exists(Path("VIEW__00.PRN")));
}

// The print-finished tune follows a print that a printer took whole, and
// neither a print into a file nor a print that failed.
TEST_F(ViewerPrintTest, PrintFinishedTuneFollowsAPrintThePrinterTook) {
  ui::ResetTunes();
  ui::ResetToneQueue();
  ui::TuneSettings().SoundsOn = true;
  // Tune 7: two long notes.
  ui::TuneTable()[6] = std::vector<uint8_t>{0, 0, 0, 2, 0, 4, 1, 0, 0xE8, 0x03, 4, 5, 0, 0xE8, 0x03};
  UseLetterDefinition();
  WriteWholeFile(Path("R.LST"), "data\r\n");
  ASSERT_TRUE(LoadViewerFile(Path("R.LST")));
  PrintPorts().device[1] = Path("missing/lp0");
  ReportOutput().PrinterNumber = 2;
  PrintTextFile();
  EXPECT_EQ(ui::ToneState().count, 0);
  PrintToFile("R.LST", "*.TXT");
  EXPECT_EQ(ui::ToneState().count, 0);
  shell::InstallationRecord().InsOutFName = "LPT1";
  WriteWholeFile(Path("dev.lp"), "");
  PrintPorts().device[1] = Path("dev.lp");
  ReportOutput().PrinterNumber = 2;
  ASSERT_TRUE(LoadViewerFile(Path("R.LST")));
  PrintTextFile();
  EXPECT_EQ(ui::ToneState().count, 2);
  EXPECT_TRUE(ui::ToneState().playing);
  ui::ResetToneQueue();
  ui::ResetTunes();
}

TEST_F(ViewerPrintTest, LpMissingIsReported) {
  UseLetterDefinition();
  WriteWholeFile(Path("R.LST"), "data\r\n");
  PrintPorts().queue[0] = "NOQUEUE";
  ReportOutput().PrinterNumber = 1;
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", Path("").c_str(), 1);
  ASSERT_TRUE(LoadViewerFile(Path("R.LST")));
  PrintTextFile();
  setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("lp"), std::string::npos);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ViewerPrintTest, OutsideProgramComesFromTheSettingWithTheFileAsOneArgument) {
  UseLetterDefinition();
  WriteWholeFile(Path("R.LST"), "x\r\n");
  // The program notes its name and each argument on a line of RAN.TXT.
  const std::string program = Path("note-args");
  WriteWholeFile(program,
                 "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/RAN.TXT\"\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  auto ran = [&] {
    std::vector<std::string> lines;
    std::ifstream in(Path("RAN.TXT"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  ViewerSettings().OutputProgramName = program + " --flag";
  ViewerSettings().RunOutputProgram = true;
  PrintToFile("R.LST", "A;B $(x).TXT");
  const std::vector<std::string> argv = ran();
  ASSERT_EQ(argv.size(), 3u);
  EXPECT_EQ(argv[0], ui::FindProgram(program));
  EXPECT_EQ(argv[1], "--flag");
  EXPECT_EQ(argv[2], Path("A;B $(x).TXT"));
  EXPECT_TRUE(reports.empty());
  // Switched off, or a program that is not found: the file is only saved.
  std::filesystem::remove(Path("RAN.TXT"));
  ViewerSettings().OutputProgramName = "no-such-program-orb";
  PrintTextFile();
  EXPECT_TRUE(ran().empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Výstup uložen do souboru"_kam), std::string::npos);
}

TEST_F(ViewerPrintTest, HtmlOutputOpensOnlyWhereADesktopIs) {
  ReportOutput().PrinterDefFileName = SourcePath("print/definitions/HTML.DFP");
  WriteWholeFile(Path("R.LST"), "x\r\n");
  // The fixture runs without a desktop: the output is only saved.
  PrintToFile("R.LST", "*.HTM");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Výstup uložen do souboru"_kam), std::string::npos);
  EXPECT_NE(reports[0].find("R.HTM"), std::string::npos);
}

TEST_F(ViewerPrintTest, TemplatePathsAreEscapedAndTemplatesComeFromTheFormsFolder) {
  UseLetterDefinition();
  WriteWholeFile(Path("T.LST"), "var data = \"%SOUBOR%\"; var t = \"%SABLONA%\";\r\n");
  shell::Naming().Folders.InsPathFrm = Path("FORMS");
  const std::string forms = shell::GetFormsFolder();
  ViewerSettings().TemplateOutput = true;
  ViewerSettings().TemplateDataPath = "C:\\OUT\\a\"b.XML";
  ViewerSettings().TemplatePath = forms + "T.JS";
  PrintToFile("T.LST", "*.JS");
  // The forms folder ends in a backslash, which the script text doubles.
  ASSERT_EQ(forms.back(), '\\');
  EXPECT_EQ(ReadWholeFile(Path("T.JS")),
            "A<b>\r\nCDEFGHIJKLvar data = \"C:\\\\OUT\\\\a\\\"b.XML\"; var t = \"" + forms + "\\T.JS\";\r\nM");
  EXPECT_TRUE(Viewer()->dataHandedOut);
  // A template outside the forms folder is not filled in.
  ViewerSettings().TemplatePath = "C:\\ELSEWHERE\\T.JS";
  PrintTextFile();
  EXPECT_NE(ReadWholeFile(Path("T.JS")).find("%SABLONA%"), std::string::npos);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("adresáři formulářů"_kam), std::string::npos);
}

TEST_F(ViewerPrintTest, DbfExportReadsBackInDbfread) {
  WriteWholeFile(Path("R.LST"), std::string("0001 Žlutý kůň   125.50\r\n0002 Dub a list    7.00\r\n"_kam));
  ViewerSettings().DbfExportDefinition = std::make_unique<TDbfExportDefinition>();
  ViewerSettings().DbfExportDefinition->fields = {
      {"CISLO", 'C', 4, 0, 1}, {"NAZEV", 'C', 12, 0, 6}, {"CASTKA", 'N', 8, 2, 17}};
  common::CodePageSettings().printer = common::cpLatin2;
  PrintToFile("R.LST", "EXPORT.TXT");
  ASSERT_TRUE(std::filesystem::exists(Path("EXPORT.DBF"))) << (warnings.empty() ? "" : warnings[0]);
  ASSERT_EQ(reports.size(), 1u);
  const char* script =
      "import sys, dbfread\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='cp852'):\n"
      "    print(r['CISLO'] + '|' + r['NAZEV'] + '|' + str(r['CASTKA']))\n";
  auto r = orb::testing::RunTool({"/usr/bin/python3", "-c", script, Path("EXPORT.DBF")}, "");
  ASSERT_TRUE(r.started) << "python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0001|Žlutý kůň|125.5\n0002|Dub a list|7.0\n");
}

}  // namespace
}  // namespace orb::print
