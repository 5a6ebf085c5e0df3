// The program log: its name per station, its heading, the line layout with
// the date and time, CR LF ends, and a log that cannot be appended to.
#include "records/shell/program_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/paths.h"
#include "records/shell/shell_util.h"
#include "common/codepage.h"
#include "common/dates.h"

namespace orb::shell {
namespace {

class ProgramLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStartOptions();
    SetProgramDirectoryOverride(dir_.path());
    ProgramLogNameHook.Set(GetProgramLogName);
    At(2026, 3, 5, 9, 7, 5);
  }
  void TearDown() override {
    ProgramLogNameHook.Reset();
    ProgramLogOpenHook.Reset();
    common::SystemClockHook.Reset();
    ResetProgramHooks();
    ResetStartOptions();
    common::ResetCodePageSettings();
  }
  void At(int y, int mo, int d, int h, int mi, int s) {
    common::SystemClockHook.Set([=] { return common::TClockReading{y, mo, d, h, mi, s}; });
  }
  std::string Log() const { return test::ReadFile(dir_ / "ORB.LOG"); }
  test::TTempFolder dir_;
};

TEST_F(ProgramLogTest, MissingLogGetsHeadingThenDatedLinesInCrLf) {
  WriteProgramLogLine("*** ORB 17.00 - start programu; operátor : Anonym ***"_kam);
  At(2026, 12, 31, 23, 59, 59);
  WriteProgramLogLine("druhý"_kam);
  At(2026, 1, 1, 0, 0, 0);
  WriteProgramLogLine("");
  const std::string expected =
      std::string("Datum      Čas      Akce\r\n"_kam) +
      std::string(" 5/ 3/2026  9: 7: 5 *** ORB 17.00 - start programu; operátor : Anonym ***\r\n"_kam) +
      std::string("31/12/2026 23:59:59 druhý\r\n"_kam) + " 1/ 1/2026  0: 0: 0 \r\n";
  EXPECT_EQ(Log(), expected);
}

// A failure met again and again is written once; the repeats are counted
// and the count is written before the next other line.
TEST_F(ProgramLogTest, ARepeatedLineIsWrittenOnceWithItsCount) {
  for (int i = 0; i < 1000; ++i) WriteProgramLogLine("Soubor nelze otevřít"_kam);
  WriteProgramLogLine("jiný"_kam);
  WriteProgramLogLine("jiný"_kam);
  WriteProgramLogLine("Soubor nelze otevřít"_kam);
  const std::string line = " 5/ 3/2026  9: 7: 5 ";
  const std::string expected =
      std::string("Datum      Čas      Akce\r\n"_kam) + line + std::string("Soubor nelze otevřít\r\n"_kam) + line +
      std::string("Předchozí řádek se opakoval ještě 999x\r\n"_kam) + line + std::string("jiný\r\n"_kam) + line +
      std::string("Předchozí řádek se opakoval ještě 1x\r\n"_kam) + line + std::string("Soubor nelze otevřít\r\n"_kam);
  EXPECT_EQ(Log(), expected);
}

TEST_F(ProgramLogTest, NameCarriesTheStation) {
  EXPECT_EQ(GetProgramLogName(), dir_.path() + "\\ORB.LOG");
  StartOptions().StationSuffix = "12";
  EXPECT_EQ(GetProgramLogName(), dir_.path() + "\\ORB.L12");
  WriteProgramLogLine("x");
  EXPECT_TRUE(test::Exists(dir_ / "ORB.L12"));
  EXPECT_FALSE(test::Exists(dir_ / "ORB.LOG"));
  ProgramLogNameHook.Reset();
  EXPECT_EQ(ProgramLogNameHook(), "PROGRAM.LOG");
}

TEST_F(ProgramLogTest, LogThatCannotBeAppendedIsNeverWrittenOver) {
  const std::string old = "Datum      Čas      Akce\r\n 1/ 1/2026  8: 0: 0 stará historie\r\n";
  test::WriteFile(dir_ / "ORB.LOG", old);
  int creates = 0;
  ProgramLogOpenHook.Set([&](const std::string&, int flags, int) {
    if (flags & O_CREAT) ++creates;
    errno = EACCES;  // read-only, or held by a program that refuses sharing
    return -1;
  });
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view w) { warnings.emplace_back(w); });
  WriteProgramLogLine("nový řádek"_kam);
  TProgramLog log;
  EXPECT_FALSE(OpenProgramLog(log));
  EXPECT_EQ(creates, 0);
  EXPECT_EQ(Log(), old);
  // The lost lines are told once, with the log's name and the cause.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(GetProgramLogName()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("[5] "), std::string::npos) << warnings[0];
  // Once the log takes lines again, a new failure is told again.
  ProgramLogOpenHook.Reset();
  WriteProgramLogLine("zase zapsáno"_kam);
  ProgramLogOpenHook.Set([&](const std::string&, int, int) {
    errno = EROFS;
    return -1;
  });
  WriteProgramLogLine("ztracen"_kam);
  EXPECT_EQ(warnings.size(), 2u);
}

// A symbolic link planted in the log's place is never written through.
TEST_F(ProgramLogTest, LinkInThePlaceOfTheLogIsNotFollowed) {
  test::WriteFile(dir_ / "victim", "cizí soubor");
  ASSERT_EQ(symlink((dir_ / "victim").c_str(), (dir_ / "ORB.LOG").c_str()), 0);
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view w) { warnings.emplace_back(w); });
  WriteProgramLogLine("řádek"_kam);
  EXPECT_EQ(test::ReadFile(dir_ / "victim"), "cizí soubor");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("symbolický odkaz"_kam), std::string::npos);
  // The same for a link to nowhere: the log is not made at its target.
  std::filesystem::remove(dir_ / "ORB.LOG");
  ASSERT_EQ(symlink((dir_ / "made").c_str(), (dir_ / "ORB.LOG").c_str()), 0);
  WriteProgramLogLine("řádek"_kam);
  EXPECT_FALSE(test::Exists(dir_ / "made"));
}

TEST_F(ProgramLogTest, ManyLinesThroughOneOpenAndAnExistingLogKeepsItsHeadingOnce) {
  WriteProgramLogLine("a");
  TProgramLog log;
  ASSERT_TRUE(OpenProgramLog(log));
  WriteLogLine(log, "b");
  WriteLogLine(log, "c");
  CloseProgramLog(log);
  std::string text = Log();
  EXPECT_EQ(text.find("Datum"), 0u);
  EXPECT_EQ(text.find("Datum", 1), std::string::npos);
  EXPECT_NE(text.find(" 9: 7: 5 b\r\n 5/ 3/2026  9: 7: 5 c\r\n"), std::string::npos) << text;
}

TEST_F(ProgramLogTest, ScreenCharactersBecomePlainOnesInTheLog) {
  const std::string screen = std::string("\x10\x11\x7f\xb0\xb1\xb2\xb5\xc6\xd0\xfb") + std::string("Účet"_kam);
  EXPECT_EQ(ScreenTextForFile(screen), "><*   ][X/" + std::string("Účet"_kam));
  common::CodePageSettings().screen = common::cpLatin2;
  // "č" in Latin 2 is 0x9F; the log keeps the program's own code.
  EXPECT_EQ(ScreenTextForFile("\x9f"), std::string("č"_kam));
}

TEST_F(ProgramLogTest, ShowAndLogMessageShowsThenLogs) {
  std::string shown;
  WarningHook.Set([&](std::string_view t) { shown = std::string(t); });
  ShowAndLogMessage("Pozor");
  EXPECT_EQ(shown, "Pozor");
  EXPECT_NE(Log().find(" 9: 7: 5 Pozor\r\n"), std::string::npos);
}

}  // namespace
}  // namespace orb::shell
