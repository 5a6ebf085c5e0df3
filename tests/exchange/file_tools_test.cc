// The screens of the file utilities: the search of an outside program by
// the program's rule and the window that clears the read-only attributes.
#include "exchange/screens/file_tools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/media_fixture.h"
#include "records/shell/paths.h"
#include "ui/kit/programs.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;

class FileToolsTest : public testing::MediaScreenTest {
 protected:
  void SetUp() override {
    MediaScreenTest::SetUp();
    const char* path = std::getenv("PATH");
    // The text is copied, because the pointer from getenv may become invalid once PATH is changed.
    // An unset PATH is kept as an empty string.
    savedPath = path != nullptr ? path : "";
    savedFolder = fs::current_path();
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) {
      reports.push_back(PlainMessageText(t));
      // The line break character is noted while the report is being made, since it is back at '~'
      // by the time the test can look.
      breaks.push_back(MessageGlobals.MessageLineBreak);
    });
  }
  void TearDown() override {
    ::setenv("PATH", savedPath.c_str(), 1);
    // PATH and the current folder belong to the whole process, so a test that left them changed
    // would affect those after it.
    fs::current_path(savedFolder);
    ui::OutsideProgramFolderHook.Reset();
    shell::SetProgramDirectoryOverride("");
    ResetProgramHooks();
    MediaScreenTest::TearDown();
  }
  void Executable(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    // The search looks for programs, so the file gets the owner's execute right along with read
    // and write.
    fs::permissions(p, fs::perms::owner_all);
  }
  std::string savedPath;
  fs::path savedFolder;
  std::vector<std::string> warnings, reports;
  std::vector<char> breaks;
};

TEST_F(FileToolsTest, AProgramIsFoundByTheProgramsRuleOrThePathIsShown) {
  Executable(root / "bin" / "lha");
  Executable(root / "cwd" / "arj");       // the current folder is never searched
  Executable(root / "ext" / "unpacker");  // the outside-programs folder comes last
  fs::current_path(root / "cwd");
  ::setenv("PATH", ("relative:" + (root / "bin").string()).c_str(), 1);
  ui::OutsideProgramFolderHook.Set([this] { return (root / "ext").string(); });
  EXPECT_EQ(FindProgramOnPath("LHA"), (root / "bin" / "lha").string());  // tried in lower case, no ".EXE"
  EXPECT_EQ(FindProgramOnPath("UNPACKER"), (root / "ext" / "unpacker").string());
  EXPECT_TRUE(warnings.empty());
  // The arj file exists just in the current folder, so the search ends with an empty result, one
  // warning and one report.
  EXPECT_EQ(FindProgramOnPath("ARJ"), "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nebyl hledaný program nalezen."), std::string::npos) << warnings[0];
  ASSERT_EQ(reports.size(), 1u);
  // PATH is split at its colons, and the entry "relative" is listed too although it is not an
  // absolute folder.
  EXPECT_EQ(reports[0], "PATH\nrelative\n" + (root / "bin").string());  // one folder a line
  EXPECT_EQ(breaks[0], ';');
  EXPECT_EQ(MessageGlobals.MessageLineBreak, '~');
}

TEST_F(FileToolsTest, TheAttributeWindowClearsTheReadOnlyFilesOfTheWorkingFolder) {
  fs::create_directories(root / "unit" / "DATA");
  for (const fs::path& p : {root / "unit" / "A.DAT", root / "unit" / "DATA" / "B.DAT"}) {
    std::ofstream(p) << "x";
    // With the read right alone, the owner_write check below can succeed only if the window has
    // added that right.
    fs::permissions(p, fs::perms::owner_read);
  }
  shell::SetProgramDirectoryOverride((root / "unit").string());
  // One call must reach both the file directly in the working folder and the one in its DATA
  // folder.
  EXPECT_TRUE(EditFileAttributes());
  for (const fs::path& p : {root / "unit" / "A.DAT", root / "unit" / "DATA" / "B.DAT"})
    EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_write, fs::perms::none) << p;
}

}  // namespace
}  // namespace orb::exchange
