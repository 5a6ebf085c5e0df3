// The program log: its name per station, its heading, the line layout with
// the date and time, CR LF ends, and a log that cannot be appended to.
#include "shell/startup/program_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/startup/command_line.h"
#include "shell/startup/paths.h"
#include "shell/startup/shell_util.h"
#include "ui/common/codepage.h"
#include "ui/common/dates.h"

namespace orb::shell {
namespace {

// The log lives in a temporary folder set as the program directory, and the clock is fixed, so
// whole lines can be compared byte for byte.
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
    ui::SystemClockHook.Reset();
    ResetProgramHooks();
    ResetStartOptions();
    ui::ResetCodePageSettings();
  }
  // The hook outlives this call, so the parameters are captured by value; references to them would
  // dangle.
  void At(int y, int mo, int d, int h, int mi, int s) {
    ui::SystemClockHook.Set([=] { return ui::TClockReading{y, mo, d, h, mi, s}; });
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
  // The fields of the date and time are filled with a blank to two places, not with a zero: 5
  // March, 9:07:05, becomes " 5/ 3/2026  9: 7: 5". An empty text still gives a full line of stamp,
  // blank and CR LF.
  const std::string expected = std::string("Datum      Čas      Akce\r\n"_kam) +
                               std::string(" 5/ 3/2026  9: 7: 5 *** ORB 17.00 - start programu; operátor : Anonym ***\r\n"_kam) +
                               std::string("31/12/2026 23:59:59 druhý\r\n"_kam) + " 1/ 1/2026  0: 0: 0 \r\n";
  EXPECT_EQ(Log(), expected);
}

TEST_F(ProgramLogTest, NameCarriesTheStation) {
  EXPECT_EQ(GetProgramLogName(), dir_.path() + "\\ORB.LOG");
  // The station takes the last two places of the extension, so "12" turns ORB.LOG into ORB.L12.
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
  // A log that exists but refuses to open must not be taken for a missing one, since creating it
  // afresh would wipe the history. Each attempt to create is counted, and every open fails.
  ProgramLogOpenHook.Set([&](const std::string&, int flags, int) {
    if (flags & O_CREAT) ++creates;
    errno = EACCES;  // read-only, or held by a program that refuses sharing
    return -1;
  });
  bool warned = false;
  WarningHook.Set([&](std::string_view) { warned = true; });
  WriteProgramLogLine("nový řádek"_kam);
  TProgramLog log;
  EXPECT_FALSE(OpenProgramLog(log));
  EXPECT_EQ(creates, 0);
  // The loss of a log line stays silent; the user gets no warning.
  EXPECT_FALSE(warned);
  EXPECT_EQ(Log(), old);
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
  // The searched text runs from the end of line b to the end of line c, so it also proves that
  // nothing stands between them.
  EXPECT_NE(text.find(" 9: 7: 5 b\r\n 5/ 3/2026  9: 7: 5 c\r\n"), std::string::npos) << text;
}

TEST_F(ProgramLogTest, ScreenCharactersBecomePlainOnesInTheLog) {
  const std::string screen = std::string("\x10\x11\x7f\xb0\xb1\xb2\xb5\xc6\xd0\xfb") + std::string("Účet"_kam);
  // Each character is replaced by exactly one other, which keeps columns aligned: the three shades
  // 0xB0 to 0xB2 become three blanks, 0xB5 becomes ] and 0xC6 becomes [. Accented letters pass
  // unchanged.
  EXPECT_EQ(ScreenTextForFile(screen), "><*   ][X/" + std::string("Účet"_kam));
  ui::CodePageSettings().screen = ui::cpLatin2;
  // "č" in Latin 2 is 0x9F; the log keeps the program's own code.
  EXPECT_EQ(ScreenTextForFile("\x9f"), std::string("č"_kam));
}

TEST_F(ProgramLogTest, ShowAndLogMessageShowsThenLogs) {
  std::string shown;
  // The text is copied because a view need not stay valid after the hook returns.
  WarningHook.Set([&](std::string_view t) { shown = std::string(t); });
  ShowAndLogMessage("Pozor");
  EXPECT_EQ(shown, "Pozor");
  EXPECT_NE(Log().find(" 9: 7: 5 Pozor\r\n"), std::string::npos);
}

}  // namespace
}  // namespace orb::shell
