/*
 * Checks the exchange with the print helper from both ends. The command text, the answer and the
 * printer list are tested as plain text functions. Whole print runs then write EXTPRINT.INI to the
 * exchange folder, call the helper through a hook and turn EXTPRINT.OUT into a report for the
 * user. No outside helper is started: a hook either runs RunPrintHelper in this process or writes
 * an answer itself. Program texts are in the Kamenický encoding and are converted to UTF-8 for
 * comparing.
 */
#include "shell/settings/print_helper.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/shell_util.h"
#include "common/codepage.h"
#include "common/ini_file.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"

namespace orb::shell::test {
namespace {

// The program folder and the exchange folder are two separate temporary folders, so a file written
// to the wrong one is noticed. Reports and warnings go to separate lists because the tests tell an
// answer of the helper from a failure to run it.
class PrintHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    ResetGlobalSettings();
    ResetStartOptions();
    ResetPrintHelper();
    SetProgramDirectoryOverride(dir.path());
    GlobalSettings().AdresarProDocasneSoubory = exchange.path();
    ReportHook.Set([this](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
    // PATH belongs to the whole process. Keeping it here and restoring it in TearDown also covers
    // a test that a failed ASSERT leaves early.
    if (const char* p = std::getenv("PATH")) oldPath = p;
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    ResetPrintHelper();
    ResetGlobalSettings();
    SetProgramDirectoryOverride("");
    ResetProgramHooks();
  }
  // The helper runs in this process on the command file it is given.
  void HelperInProcess() {
    // The path only has to be non-empty, which means that a helper was found. Nothing at that path
    // is started, because the run hook below takes the call.
    PrintHelperPathHook.Set([] { return std::string("/usr/bin/orb_print"); });
    PrintProgramRunHook.Set([this](const std::vector<std::string>& argv) {
      helperArgs = argv;
      // argv[0] is the program and argv[1] the command file. at() throws when the file is missing,
      // so a wrong call cannot pass unnoticed.
      return RunPrintHelper(argv.at(1));
    });
  }
  TTempFolder dir, exchange;
  std::string oldPath;
  std::vector<std::string> reports, warnings, helperArgs;
};

TEST_F(PrintHelperTest, CommandFileLinesOfBothServices) {
  const std::string out = exchange.path() + "\\EXTPRINT.OUT";
  EXPECT_EQ(ExtprintCommandText(kPrintServiceList, "", "", ""),
            "[Extprint]\r\nSluzba=SeznamTiskaren\r\nVystup=" + out + "\r\n");
  // The default printer leaves "Tiskarna=" empty; no image: no image lines.
  EXPECT_EQ(ExtprintCommandText(kPrintServiceFile, "C:\\UCTO\\TISK.PRN", "", ""),
            "[Extprint]\r\nSluzba=TiskSouboru\r\nTiskarna=\r\nSoubor=C:\\UCTO\\TISK.PRN\r\nVystup=" + out + "\r\n");
  // An image folder that begins with a backslash is taken below the program folder, as the
  // AdresarImg line expected below shows.
  GlobalSettings().Adresar_Img = "\\IMG";
  const std::string withImage = ExtprintCommandText(kPrintServiceFile, "A.PRN", "HP", "LOGO.BMP");
  EXPECT_NE(withImage.find("\r\nTiskarna=HP\r\n"), std::string::npos);
  EXPECT_NE(withImage.find("FormularImg=" + GetFormsFolder() + "LOGO.BMP\r\n"), std::string::npos);
  EXPECT_NE(withImage.find("AdresarImg=" + dir.path() + "\\IMG\r\n"), std::string::npos);
}

TEST_F(PrintHelperTest, AnswersAndTheirMessages) {
  // The helper's text arrives in another code page than the program uses, so parsing has to
  // convert it back before it goes into a message.
  const std::string win = common::ConvertCodePage("Tiskárna v kanceláři"_kam, 6);
  // The first line of an answer is its code, the next its text. "x1001" is no number and an empty
  // answer has none, so both become 3001. The text of 5003 counts although no line break follows
  // it. Code 7 has no message of its own, so its text is shown alone.
  struct {
    std::string bytes;
    int code;
    std::string message;  // UTF-8, mark-up byte 1 kept
  } cases[] = {
      {"1001\r\n" + win + "\r\n", 1001, "Tisková úloha odeslána na tiskárnu:~~\x01Tiskárna v kanceláři"},
      {"x1001\r\ntext\r\n", 3001,
       "Chyba při spolupráci s externím programem~\x01"
       "EXTPRINT.EXE"},
      {"", 3001,
       "Chyba při spolupráci s externím programem~\x01"
       "EXTPRINT.EXE"},
      {"5001\r\nnic\r\n", 5001, "~\x01nic"},
      {"5003\r\nLOGO.BMP", 5003, "Soubor grafického pozadí tiskové stránky nenalezen:~\x01LOGO.BMP"},
      {"7\r\njen text\r\n", 7, "jen text"},
  };
  for (auto& c : cases) {
    TPrintAnswer a = ParsePrintAnswer(c.bytes);
    EXPECT_EQ(a.code, c.code) << c.bytes;
    EXPECT_EQ(KamenickyToUtf8(PrintAnswerMessage(a)), c.message) << c.bytes;
  }
}

TEST_F(PrintHelperTest, PrinterListCutsPortsAndSkipsEmptyLines) {
  // The leading 3 limits the list to three lines after the two number lines, so "navic" is
  // dropped. The empty second line is skipped but keeps its place, which is why "Kancelar" has
  // number 3 and not 2.
  auto list = ParsePrinterList("3\r\n99\r\nHP LaserJet 4 on LPT1:\r\n\r\nKancelar\r\nnavic\r\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (std::pair<int, std::string>{1, "HP LaserJet 4"}));
  EXPECT_EQ(list[1], (std::pair<int, std::string>{3, "Kancelar"}));
  // The cut is made at the first " on ", not the last.
  EXPECT_EQ(CutPrinterPort("A on B on C"), "A");
  EXPECT_EQ(CutPrinterPort("Bez portu"), "Bez portu");
}

TEST_F(PrintHelperTest, PrintWithoutCupsGivesTheClearNoPrinterAnswer) {
  TTempFolder emptyBin;
  setenv("PATH", emptyBin.path().c_str(), 1);  // no lp anywhere on the path
  HelperInProcess();
  // The output number counts from 1 and the names from 0, so output 2 prints to
  // WindowsPrinterNames[1].
  InstallationRecord().VystupSestavy = 2;
  PrintHelper().WindowsPrinterNames[1] = "Kancelar";
  WriteFile(dir / "TISK.PRN", "radek\r\n");
  // True means that the helper ran and gave an answer, even if that answer is an error. The failed
  // print itself reaches the user through the report checked below.
  ASSERT_TRUE(ExtprintPrintFile(dir.path() + "\\TISK.PRN"));
  // The helper got the command file as one argument.
  ASSERT_EQ(helperArgs.size(), 2u);
  // The argument is a native path, while the paths written inside the command file keep their
  // backslashes.
  EXPECT_EQ(helperArgs[1], NativePath(exchange.path() + "\\EXTPRINT.INI"));
  EXPECT_NE(ReadFile(exchange / "EXTPRINT.INI").find("Tiskarna=Kancelar\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(exchange / "EXTPRINT.OUT").substr(0, 6), "5001\r\n");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Tiskárna není k dispozici"), std::string::npos);
  EXPECT_NE(reports[0].find("CUPS"), std::string::npos);
}

// The register's default "C:\!ORB\TMP" (and an empty setting) is the
// station's folder in the user's cache folder, which a normal user can
// create; a folder the user set stays as it is.
TEST_F(PrintHelperTest, DefaultExchangeFolderLiesInTheUsersCacheFolder) {
  TTempFolder home;
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  // The text is copied because changing the environment may invalidate the pointer from getenv.
  // From here on oldCache only tells whether the variable was set at all.
  const std::string keptCache = oldCache ? oldCache : "";
  unsetenv("XDG_CACHE_HOME");
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.path().c_str(), 1);
  StartOptions().StationSuffix = "07";
  HelperInProcess();
  // The default is recognised without regard to case or to a backslash at the end.
  for (const char* setting : {"C:\\!ORB\\TMP", "c:\\!orb\\tmp\\", ""}) {
    SCOPED_TRACE(setting);
    GlobalSettings().AdresarProDocasneSoubory = setting;
    EXPECT_EQ(ExtprintFolder(), home.path() + "/.cache/orbanex/TMP07\\");
    reports.clear();
    EXPECT_TRUE(ExtprintPrintFile("X.PRN"));
    // The home folder starts empty, so in the first round this file also proves that the whole
    // chain of folders was created.
    EXPECT_TRUE(std::filesystem::is_regular_file(home.path() + "/.cache/orbanex/TMP07/EXTPRINT.INI"));
  }
  setenv("XDG_CACHE_HOME", (home.path() + "/c").c_str(), 1);
  GlobalSettings().AdresarProDocasneSoubory = "C:\\!ORB\\TMP";
  EXPECT_EQ(ExtprintFolder(), home.path() + "/c/orbanex/TMP07\\");
  GlobalSettings().AdresarProDocasneSoubory = exchange.path();
  // A folder set by the user gets no station suffix, only the closing backslash.
  EXPECT_EQ(ExtprintFolder(), exchange.path() + "\\");
  setenv("HOME", oldHome.c_str(), 1);
  if (oldCache) setenv("XDG_CACHE_HOME", keptCache.c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
}

// The viewer's print reaches the outside print program only once the
// start-up stored it; before that nothing is printed and the log says so.
TEST_F(PrintHelperTest, ExternalPrintHookDefaultPrintsNothing) {
  std::vector<std::string> log;
  ProgramLogHook.Set([&](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
  bool ran = false;
  // The hook would report success with 0, so the false expected below cannot come from a failed
  // run.
  PrintProgramRunHook.Set([&](const std::vector<std::string>&) { return ran = true, 0; });
  EXPECT_FALSE(ExternalPrintHook("X.PRN"));
  EXPECT_FALSE(ran);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("X.PRN"), std::string::npos);
  EXPECT_NE(log[0].find("neprovedeno"), std::string::npos);
}

TEST_F(PrintHelperTest, MissingBackgroundImageIsReportedBeforePrinting) {
  HelperInProcess();
  // PATH keeps the machine's own value here, so the image has to be checked before any print
  // system is looked for if the result is to be the same everywhere.
  PrintHelper().FormImage = "CHYBI.BMP";
  ASSERT_TRUE(ExtprintPrintFile("X.PRN"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("nenalezen"), std::string::npos);
}

TEST_F(PrintHelperTest, HelperThatCannotBeFoundPrintsNothing) {
  // An empty path means that no helper was found. There is then no answer to report, so the user
  // gets a warning and the caller gets false.
  PrintHelperPathHook.Set([] { return std::string(); });
  EXPECT_FALSE(ExtprintPrintFile("X.PRN"));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PrintHelperTest, ChoosingAPrinterFromTheList) {
  PrintHelperPathHook.Set([] { return std::string("/usr/bin/orb_print"); });
  PrintProgramRunHook.Set([this](const std::vector<std::string>&) {
    WriteFile(exchange / "EXTPRINT.OUT", "2\r\n0\r\nHP LaserJet 4 on LPT1:\r\nKancelar\r\n");
    return 0;
  });
  std::vector<std::string> shown;
  // The menu hook reads answer by reference, so each new value below is the user's next choice.
  int startSeen = -1, answer = 0;
  PrinterMenuHook.Set([&](const std::vector<std::string>& items, int start) {
    shown = items;
    startSeen = start;
    return answer;
  });
  std::string name = "Kancelar";
  ChooseWindowsPrinter(name);
  // The default printer is added after the helper's list and takes the next number, here 3.
  EXPECT_EQ(shown, (std::vector<std::string>{"1. HP LaserJet 4", "2. Kancelar",
                                             std::string("3. ") + std::string("Výchozí tiskárna Windows"_kam)}));
  // The start is the position of the current name counted from 0: "Kancelar" is the second item,
  // so 1. Answer 0 then stores the first name with its port already cut.
  EXPECT_EQ(startSeen, 1);
  EXPECT_EQ(name, "HP LaserJet 4");
  answer = 2;  // the Windows default: an empty name
  ChooseWindowsPrinter(name);
  EXPECT_EQ(startSeen, 0);
  ChooseWindowsPrinter(name);
  EXPECT_EQ(startSeen, 2);  // no name matched: the default is the starting item
  EXPECT_EQ(name, "");
  answer = -1;  // Esc keeps the name
  name = "Kancelar";
  ChooseWindowsPrinter(name);
  EXPECT_EQ(name, "Kancelar");
}

TEST_F(PrintHelperTest, PrinterNamesFilePersists) {
  StartOptions().StationSuffix = "05";
  // The INI code asks a hook of its own for the program folder. The scope puts the earlier hook
  // back when the test ends.
  THookScope<std::string()> folder(common::IniProgramDirectoryHook, [] { return ProgramDirectory(); });
  LoadWindowsPrinterNames();
  EXPECT_TRUE(Exists(dir / "F_WIN_05.INI"));  // written back at once
  PrintHelper().WindowsPrinterNames = {"A", "", "C"};
  SaveWindowsPrinterNames();
  // Emptying the names in memory makes sure that the values checked below were read from the file.
  PrintHelper().WindowsPrinterNames = {};
  LoadWindowsPrinterNames();
  EXPECT_EQ(PrintHelper().WindowsPrinterNames[0], "A");
  EXPECT_EQ(PrintHelper().WindowsPrinterNames[2], "C");
  // Keys in the file count from 1, so names[2] is written as Jmeno_Tiskarny_3.
  EXPECT_NE(ReadFile(dir / "F_WIN_05.INI").find("Jmeno_Tiskarny_3=C"), std::string::npos);
}

// The printer list shows its key hints on the bottom row with their
// highlights, never the mark-up bytes themselves.
TEST_F(PrintHelperTest, ThePrinterListShowsItsHintsWithoutMarkUpBytes) {
  ui::testing::THeadlessScreen screen;
  ui::ResetKeyTables();
  ui::BindPickListKeys();
  // Esc is queued before the list opens, so the list draws itself, reads the key and returns -1
  // without waiting.
  screen.console.Key(platform::kKeyEsc);
  const std::vector<std::string> items = {"1. HP LaserJet 4", "2. Kancelar"};
  EXPECT_EQ(PrinterMenuHook(items, 0), -1);
  const std::string bottom = platform::ReadScreenText(1, 25, 80);
  EXPECT_EQ(bottom.find_first_of(std::string("\x01\x02", 2)), std::string::npos) << bottom;
  EXPECT_NE(KamenickyToUtf8(bottom).find("Enter-Potvrzení"), std::string::npos) << KamenickyToUtf8(bottom);
}

}  // namespace
}  // namespace orb::shell::test
