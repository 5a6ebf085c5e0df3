/*
 * Checks what the user and the program log get to see when a call on a table fails. The reports
 * read the error number from the engine status and the key number from ErrorReportState, then send
 * their texts through the warning and log hooks, which the fixture collects in two lists. Expected
 * texts are written in UTF-8 and converted, because the reports are in the Kamenický encoding.
 * Marks such as \x01 around a number or path belong to the warnings; the log lines carry none.
 */
#include "recfile/error_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"

namespace orb::recfile {
namespace {

class ErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramHooks();
    ResetErrorReportState();
    ResetEngineStatus();
    // The hooks receive a view, so the text is copied into the list to outlive the call.
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    ProgramLogHook.Set([this](std::string_view t) { logLines.emplace_back(t); });
  }
  // The hooks hold a pointer to this fixture and must be gone before it is destroyed.
  void TearDown() override {
    ResetProgramHooks();
    ResetEngineStatus();
  }
  std::vector<std::string> warnings;
  std::vector<std::string> logLines;
  // The path has no extension: captions add one, the log line prints it as it stands.
  TRecordFileView invoices{RecordFileOpenMagic, "/data/FAKTURY", "Faktury vydané"_kam};
};

std::string Kam(std::string_view utf8) { return Utf8ToKamenicky(utf8); }

TEST_F(ErrorReport, ErrorLineWithAndWithoutMarkUp) {
  EXPECT_EQ(EngineErrorLineFor(8100, false), Kam("Chyba : [8100] - Příliš mnoho pokusů o přístup datovému souboru"));
  // The literal is split after \x01 because a hex escape swallows all hex digits that follow;
  // unsplit, the digits of 10230 would become part of the escape.
  EXPECT_EQ(EngineErrorLineFor(10230, true), Kam("Chyba : [\x01"
                                                 "10230\x01] - Klíč už v souboru existuje, nelze uložit duplicicní"));
  // 9503 carries DOS code 3, as 9500 + 3.
  SetEngineError(9503);
  EXPECT_EQ(EngineErrorLine(false), "Chyba : [9503] - DOS chyba <3>");
}

// The key number is used up by the first report: it adds the key line, raises the height step to 2
// and is set back to 0. The status is not cleared, so the second call reports the same error
// again, now without the key line and with step 1, and logs a second line.
TEST_F(ErrorReport, FailedKeyAddShowsTheKeyLineOnceAndLogsOneLine) {
  ErrorReportState.FailingKeyNumber = 2;
  SetEngineError(10230);
  ReportRecordFileError(&invoices);
  const std::string caption = Kam("Faktury vydané~Soubor : \x01/data/FAKTURY.DAT\x01~");
  const std::string line =
      Kam("Chyba : [\x01"
          "10230\x01] - Klíč už v souboru existuje, nelze uložit duplicicní");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], caption + "~" + line + " " + Kam("~Klíč : 2"));
  EXPECT_EQ(MessageGlobals.MessageBoxHeightStep, 2);
  EXPECT_EQ(logLines, std::vector<std::string>{Kam("Chyba : [10230], soubor Faktury vydané, /data/FAKTURY")});
  EXPECT_EQ(ErrorReportState.FailingKeyNumber, 0);

  ReportRecordFileError(&invoices);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1], caption + "~" + line + " ");
  EXPECT_EQ(MessageGlobals.MessageBoxHeightStep, 1);
  EXPECT_EQ(logLines.size(), 2u);
}

// 9502 carries DOS code 2, whose text stands alone in the box, without caption or number. The log
// line keeps both the number and the table.
TEST_F(ErrorReport, DosErrorShowsOnlyTheDosTextAndStillLogsTheTable) {
  TRecordFileView stock{RecordFileOpenMagic, "  /data/SKLAD ", "Sklad"};
  SetEngineError(9502);
  ReportRecordFileError(&stock);
  EXPECT_EQ(warnings, std::vector<std::string>{Kam("Soubor nebyl nalezen.")});
  // The log names the table, its name trimmed of blanks.
  EXPECT_EQ(logLines, std::vector<std::string>{"Chyba : [9502], soubor Sklad, /data/SKLAD"});
}

// With 10445 neither the box nor the log names the table, even though a valid one is passed, and
// the pending key number 3 is not used up.
TEST_F(ErrorReport, InvalidFileBlockShowsOnlyTheErrorLineAndKeepsTheKeyNumber) {
  ErrorReportState.FailingKeyNumber = 3;
  SetEngineError(10445);
  ReportRecordFileError(&invoices);
  EXPECT_EQ(warnings, std::vector<std::string>{Kam("Chyba : [\x01"
                                                   "10445\x01] - Chybný ovladač souboru")});
  EXPECT_EQ(logLines, std::vector<std::string>{Kam("Chyba : [10445] - Chybný ovladač souboru")});
  EXPECT_EQ(ErrorReportState.FailingKeyNumber, 3);
}

TEST_F(ErrorReport, NothingWhenTheStatusIsOk) {
  ErrorReportState.FailingKeyNumber = 1;
  ReportRecordFileError(&invoices);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(logLines.empty());
  EXPECT_EQ(ErrorReportState.FailingKeyNumber, 1);
}

// The path is made absolute before it is shown: the drive letter goes, backslashes become slashes
// and ".." is resolved, so DATA\..\SKLAD ends directly under the working directory. A name with
// its own extension keeps it, as .OLD does although IX is passed.
TEST_F(ErrorReport, CaptionNamesTheFullPathAndAddsTheExtensionOnlyWhenMissing) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  struct Case {
    std::string_view name;
    std::string path;
  };
  const Case cases[] = {
      {"/data/FAKTURY.OLD", "/data/FAKTURY.OLD"},
      {"C:\\DATA.1\\FAKTURY", "/DATA.1/FAKTURY.IX"},  // the dot lies before a separator
      {"DATA\\..\\SKLAD", std::string(cwd) + "/SKLAD.IX"},
  };
  for (const auto& c : cases) {
    TRecordFileView t{RecordFileClosedMagic, c.name, "Sklad"};
    EXPECT_EQ(RecordFileCaption(&t, "IX"), "Sklad~Soubor : \x01" + c.path + "\x01~") << c.name;
  }
  // A magic that is neither the open nor the closed one gives an empty caption, just like a null
  // pointer.
  TRecordFileView notAControlRecord{0x5555, "X", "X"};
  EXPECT_EQ(RecordFileCaption(&notAControlRecord, "DAT"), "");
  EXPECT_EQ(RecordFileCaption(nullptr, "DAT"), "");
}

TEST_F(ErrorReport, RecordNotFoundAndNoRecordFound) {
  ShowRecordNotFound(&invoices, "  2024001 ");
  ShowNoRecordFound("Hledání"_kam);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], Kam("Faktury vydané~Číslo věty : [\x03"
                             "2024001\x03] ~Záznam nebyl nalezen !"));
  EXPECT_EQ(warnings[1], Kam("Hledání~Nebyl nalezen ani jeden záznam splňující zadané podmínky."));
}

// The open check replaces the not-found message instead of preceding it: two calls give exactly
// two warnings. A closed table is named in its warning; for a null pointer a general heading takes
// the place of the name.
TEST_F(ErrorReport, RecordNotFoundOnATableNotOpenShowsOnlyTheOpenCheck) {
  TRecordFileView closed{RecordFileClosedMagic, "/data/SKLAD", "Sklad"};
  ShowRecordNotFound(&closed, "1");
  ShowRecordNotFound(nullptr, "1");
  EXPECT_EQ(warnings, (std::vector<std::string>{Kam("Sklad~Soubor není otevřen."),
                                                Kam("Kontrola otevření souboru~Soubor nemá alokovanou paměť.")}));
  EXPECT_TRUE(CheckRecordFileOpen(&invoices));
}

}  // namespace
}  // namespace orb::recfile
