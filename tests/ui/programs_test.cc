/*
 * Starts small shell scripts and system programs through the launcher and checks which file was
 * chosen, which arguments arrived and which end code was kept. Each test gets its own temporary
 * folder with a script that writes its arguments to a file there, and the test reads that file
 * back. Lookup tests change PATH or the current folder, which belong to the whole process, so they
 * put them back before they end.
 */
#include "ui/programs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orb::ui {
namespace {

// A program that writes each of its arguments on a line of its own.
class Programs : public ::testing::Test {
 protected:
  // The script holds the full path of its output file, so it works from any current folder. Each
  // run overwrites that file, so only the latest arguments are seen.
  void SetUp() override {
    char tmpl[] = "/tmp/orb_h10_prog_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::filesystem::create_directories(dir + "/bin");
    echo = dir + "/bin/echoargs";
    std::ofstream(echo) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir << "/out\"\n";
    chmod(echo.c_str(), 0755);
    ResetProgramsState();
  }
  void TearDown() override {
    ResetProgramsState();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A missing output file gives an empty list, the same as a run without arguments.
  std::vector<std::string> Out() {
    std::ifstream in(dir + "/out");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string dir, echo;
};

TEST_F(Programs, ANameFullOfShellCharactersIsOneArgument) {
  // A shell would split, expand or run parts of these names. The two touch commands would leave
  // marker files, whose absence is checked after the loop.
  const std::vector<std::string> names = {
      "a;b.dbf", "x & touch " + dir + "/pwned1", "$(touch " + dir + "/pwned2)", "it's \"quoted\"", "`id`|cat",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(RunProgram({echo, name}), 0);
    EXPECT_EQ(ProgramsState.LastExitCode, 0);
    EXPECT_EQ(Out(), std::vector<std::string>{name});
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned1"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned2"));
}

TEST_F(Programs, ACommandTextRunsItsWordsWithoutAShell) {
  ASSERT_EQ(RunViaShell(echo + " /X", false), 0);
  EXPECT_EQ(Out(), std::vector<std::string>{"/X"});
  // Words end at blanks and double quotes only group them: the semicolon stays inside "a;rm", and
  // "two words" arrives as one argument without its quotes.
  ASSERT_EQ(RunViaShell(echo + " a;rm -rf " + dir + " \"two words\"", true), 0);
  EXPECT_EQ(Out(), (std::vector<std::string>{"a;rm", "-rf", dir, "two words"}));
  EXPECT_EQ(SplitCommandWords("  PROG.EXE   /X  "), (std::vector<std::string>{"PROG.EXE", "/X"}));
  EXPECT_EQ(RunViaShell("", false), 2);
  EXPECT_EQ(RunViaShell(dir + "/bin/missing", false), 2);
}

TEST_F(Programs, ProgramsAreFoundOnPathAndInTheOutsideFolderButNotInTheCurrentOne) {
  const char* old = getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  setenv("PATH", (std::string(".:") + dir + "/bin").c_str(), 1);
  EXPECT_EQ(FindProgram("echoargs"), echo);
  // The lookup drops the .EXE ending and matches the lower-case file name.
  EXPECT_EQ(FindProgram("ECHOARGS.EXE"), echo) << "a DOS name finds its Linux program";
  std::filesystem::create_directories(dir + "/ext");
  std::filesystem::copy_file(echo, dir + "/ext/only_here");
  EXPECT_EQ(FindProgram("only_here"), "");
  // The folder comes with a DOS backslash, and the path found has forward slashes.
  OutsideProgramFolderHook.Set([this] { return dir + "\\ext"; });
  EXPECT_EQ(FindProgram("only_here"), dir + "/ext/only_here");
  setenv("PATH", saved.c_str(), 1);
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir + "/ext");
  OutsideProgramFolderHook.Reset();
  EXPECT_EQ(FindProgram("only_here"), "") << "never from the current folder";
  std::filesystem::current_path(cwd);
}

TEST_F(Programs, ScriptHostViewerAndScreenSaver) {
  EXPECT_FALSE(RunWindowsScript("x.vbs")) << "no script host on this system";
  EXPECT_FALSE(RunScreenSaver()) << "none set";
  // The setting is a whole command text, so it is split into the program and its /S argument.
  ExternalScreenSaverSettingHook.Set([this] { return echo + " /S"; });
  EXPECT_TRUE(RunScreenSaver());
  EXPECT_EQ(Out(), std::vector<std::string>{"/S"});
  EXPECT_FALSE(ViewDbfFile("*.DBF"));
}

TEST_F(Programs, TheExitCommandRunsOnce) {
  SetExitCommand({echo, "install;now"});
  RunExitCommand();
  EXPECT_EQ(Out(), std::vector<std::string>{"install;now"});
  // The first run's output is removed, so a file found after the second call could only come from
  // a second start.
  std::filesystem::remove(dir + "/out");
  RunExitCommand();
  EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
}

// The lookup never takes a program from the current (shared working) folder,
// whether PATH names it by an empty entry or by a relative one.
TEST_F(Programs, AProgramPlantedInTheWorkingFolderNeverStandsInForASystemOne) {
  const char* old = getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  const std::string cwd = std::filesystem::current_path();
  // The copy keeps the execute permission, so the planted ls could really be run if the lookup
  // took it.
  std::filesystem::copy_file(echo, dir + "/ls");
  std::filesystem::copy_file(echo, dir + "/orb_only_here");
  std::filesystem::current_path(dir);
  // The leading colon makes an empty entry, which by convention means the current folder, and "."
  // names it again. Both stand before the real PATH, so a plain search in order would find the
  // planted ls first.
  setenv("PATH", (":.:" + saved).c_str(), 1);
  const std::string ls = FindProgram("ls");
  const std::string onlyHere = FindProgram("orb_only_here");
  setenv("PATH", saved.c_str(), 1);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(ls.empty());
  EXPECT_NE(ls, dir + "/ls");
  EXPECT_EQ(ls.front(), '/');
  EXPECT_EQ(onlyHere, "");
}

TEST_F(Programs, TheOutsideFolderComesAfterPath) {
  std::filesystem::create_directories(dir + "/!_EXE");
  std::filesystem::copy_file(echo, dir + "/!_EXE/orb_tool");
  std::filesystem::copy_file(echo, dir + "/!_EXE/sh");
  // A trailing backslash must not double the separator in the result. The sh in this folder is
  // passed over because PATH already has one.
  OutsideProgramFolderHook.Set([this] { return dir + "\\!_EXE\\"; });
  EXPECT_EQ(FindProgram("orb_tool"), dir + "/!_EXE/orb_tool");
  EXPECT_NE(FindProgram("sh"), dir + "/!_EXE/sh");
  EXPECT_FALSE(FindProgram("sh").empty());
}

TEST_F(Programs, EndCodesAndMissingPrograms) {
  // The return value tells only whether the program was started; its own end code goes to
  // LastExitCode. A program ended by signal 9 gives 128 + 9 = 137.
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 3"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 3);
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -9 $$"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 128 + 9);
  // A program that is not found returns 2 and sets the end code to -1, so the 137 of the previous
  // run doesn't linger.
  EXPECT_EQ(RunProgram({"orb_no_such_program_here"}), 2);
  EXPECT_EQ(ProgramsState.LastExitCode, -1);
  EXPECT_EQ(RunProgram({}), 2);
  EXPECT_EQ(FindProgram(dir + "/missing"), "");
}

TEST_F(Programs, ArgumentsReachAProgramFoundOnPathUnchanged) {
  const std::string out = dir + "/args";
  // With sh -c, the first word after the script becomes $0, here the output path, and the rest
  // become "$@". printf repeats its format for each argument, so every bar marks the end of one.
  ASSERT_EQ(RunProgram({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "x; rm -rf /tmp/y", "$(id)"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "a b|x; rm -rf /tmp/y|$(id)|");
}

}  // namespace
}  // namespace orb::ui
