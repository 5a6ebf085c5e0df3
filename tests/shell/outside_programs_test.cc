// Outside programs: looked up along the absolute PATH folders and then the
// outside-programs folder, never in the current or the shared working
// folder; started with an argument vector that no shell re-reads.
#include "shell/outside_programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "shell_util.h"

namespace orb::shell {
namespace {

// Writes a shell script and gives it the execute permission, so that it can be both found and
// started as a program.
void Executable(const std::string& path, const std::string& body) {
  test::WriteFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

// PATH and the current folder belong to the whole process, so both are saved before a test and put
// back after it.
class OutsideProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* p = std::getenv("PATH");
    // getenv gives null for a variable that is not set, and a std::string must not be built from
    // null.
    savedPath_ = p ? p : "";
    char buf[4096];
    savedCwd_ = getcwd(buf, sizeof buf) ? buf : "/";
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    // Recorded without leaving the function, so the hook below is reset even if the return fails.
    if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << savedCwd_;
    OutsideProgramsFolderHook.Reset();
  }
  std::string savedPath_, savedCwd_;
  test::TTempFolder dir_;
};

TEST_F(OutsideProgramsTest, ProgramInTheWorkingFolderNeverStandsInForASystemOne) {
  Executable(dir_ / "ls", "echo planted");
  Executable(dir_ / "orb_only_here", "exit 0");
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  setenv("PATH", (":.:" + savedPath_).c_str(), 1);  // empty and relative entries mean the current folder
  std::string ls = FindProgramOnPath("ls");
  EXPECT_FALSE(ls.empty());
  EXPECT_NE(ls, dir_ / "ls");
  EXPECT_EQ(ls.front(), '/');
  // The script exists in the current folder alone, so an empty answer proves that the empty and
  // "." entries were skipped.
  EXPECT_EQ(FindProgramOnPath("orb_only_here"), "");
}

TEST_F(OutsideProgramsTest, OutsideProgramsFolderComesAfterPath) {
  std::filesystem::create_directory(dir_ / "!_EXE");
  Executable(dir_ / "!_EXE/orb_tool", "exit 0");
  Executable(dir_ / "!_EXE/sh", "exit 0");
  // The folder is given with backslashes and a closing one, yet the path found must have forward
  // slashes.
  OutsideProgramsFolderHook.Set([this] { return dir_.path() + "\\!_EXE\\"; });
  EXPECT_EQ(FindProgramOnPath("orb_tool"), dir_ / "!_EXE/orb_tool");
  // sh exists in both places, and the one on PATH must win.
  EXPECT_NE(FindProgramOnPath("sh"), dir_ / "!_EXE/sh");
}

TEST_F(OutsideProgramsTest, ArgumentsReachTheProgramUnchanged) {
  std::string out = dir_ / "args";
  // After -c and the script, sh takes the next argument as $0, here the output file, and the rest
  // as "$@". printf repeats its format for each of them, so every argument ends with a bar and a
  // split or expanded one would show.
  int code = RunOutsideProgram({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "x; rm -rf /tmp/y", "$(id)"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(test::ReadFile(out), "a b|x; rm -rf /tmp/y|$(id)|");
}

TEST_F(OutsideProgramsTest, EndCodesAndMissingPrograms) {
  EXPECT_EQ(RunOutsideProgram({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(RunOutsideProgram({"orb_no_such_program_here"}), -1);
  // An empty argument vector gives the same -1 as a program that is not found.
  EXPECT_EQ(RunOutsideProgram({}), -1);
  EXPECT_EQ(FindProgramOnPath(dir_ / "missing"), "");
}

}  // namespace
}  // namespace orb::shell
