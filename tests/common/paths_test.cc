/*
 * Checks the path helpers on DOS-style texts and on a real scratch folder. The fixture gives each
 * test a new folder under /tmp and collects what WarningHook receives, so a test can tell silent
 * success from a reported failure. Tests that depend on the program folder supply it through
 * ProgramDirectoryOptionHook. The hooks outlive a single test, so tear-down resets them before it
 * removes the folder.
 */
#include "common/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/dos_error.h"

namespace orb::common {
namespace {

class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/orb_h10_paths_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ResetProgramHooks();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    ProgramDirectoryOptionHook.Reset();
    ResetProgramHooks();
    // The overloads that take an error_code do not throw, so a path that does not exist cannot
    // break the clean-up.
    std::error_code ec;
    std::filesystem::permissions(dir + "/ro", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::vector<std::string> warnings;
};

TEST_F(Paths, ExpandJoinAndConcat) {
  ProgramDirectoryOptionHook.Set([] { return std::string("C:\\PROG\\"); });
  struct TCase {
    const char* name;
    const char* expanded;
  };
  // One leading backslash stands for the program folder, two mark a share and stay. A trailing
  // backslash is dropped, so a lone one gives C:\PROG.
  const TCase cases[] = {
      {"\\FORMS", "C:\\PROG\\FORMS"},
      {"FORMS", "FORMS"},
      {"\\\\SERVER\\SHARE\\", "\\\\SERVER\\SHARE"},
      {"", ""},
      {"\\", "C:\\PROG"},
      {"D:\\DATA\\", "D:\\DATA"},
      {"\\LST\\", "C:\\PROG\\LST"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExpandPath(c.name), c.expanded) << c.name;
  EXPECT_EQ(JoinPath("C:\\A", "B.DAT"), "C:\\A\\B.DAT");
  EXPECT_EQ(JoinPath("C:\\A\\", "B.DAT"), "C:\\A\\B.DAT");
  EXPECT_EQ(JoinPath("", "B.DAT"), "B.DAT");
  EXPECT_EQ(ConcatPath("C:\\A\\", "\\B"), "C:\\A\\B");
  EXPECT_EQ(ConcatPath("C:\\A", "B"), "C:\\A\\B");
  ProgramDirectoryOptionHook.Reset();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(ProgramDirectory(), cwd);
}

TEST_F(Paths, ShortenAndPrefix) {
  // The file name goes and the middle folders become two dots: the result has 11 characters,
  // within the limit of 12.
  EXPECT_EQ(ShortenPath("C:\\DATA\\UNIT\\LAST\\FILE.DAT", 12), "C:\\..\\LAST\\");
  EXPECT_EQ(ShortenPath("C:\\DATA\\FILE.DAT", 40), "C:\\DATA\\") << "a path that fits stays";
  EXPECT_LE(ShortenPath("C:\\A_LONG_FOLDER\\ANOTHER_ONE\\X\\F", 16).size(), 16u);
  // The count is of folders after the drive: 0 leaves C: and a count past the end gives the whole
  // path.
  EXPECT_EQ(PathPrefix("C:\\DATA\\UNIT\\", 1), "C:\\DATA");
  EXPECT_EQ(PathPrefix("C:\\DATA\\UNIT", 2), "C:\\DATA\\UNIT");
  EXPECT_EQ(PathPrefix("C:\\DATA\\UNIT", 0), "C:");
  EXPECT_EQ(PathPrefix("C:\\DATA", 5), "C:\\DATA");
}

TEST_F(Paths, CreateDirectoryPathMakesTheMissingLevelsOnly) {
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/A"));
  EXPECT_TRUE(CreateDirectoryPath(dir + "\\A\\B\\C\\"));
  EXPECT_TRUE(DirectoryExists(dir + "\\A\\B\\C"));
  EXPECT_TRUE(CreateDirectoryPath(dir + "/A/B/C")) << "an existing path";
  EXPECT_TRUE(CreateDirectoryPath(""));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(DirectoryExists(dir + "/none"));
}

TEST_F(Paths, AFolderThatCannotBeMadeShowsTheBox) {
  std::ofstream(dir + "/file") << "x";
  EXPECT_FALSE(CreateDirectoryPath(dir + "/file/sub"));
  ASSERT_EQ(warnings.size(), 1u);
  // The file-error box: the level that could not be made (a file stands
  // there), its folder, the DOS error with its text.
  EXPECT_EQ(warnings[0], FileErrorText("Vytvoření adresáře"_kam, dir + "/file", platform::deAccessDenied));
  // The literal is split because a hex escape takes every hex digit that follows: \x01 joined to
  // "file" would read as \x01f, and joined to "5" as \x015.
  EXPECT_NE(warnings[0].find("Soubor  : \x01"
                             "file\x01"),
            std::string::npos);
  EXPECT_NE(warnings[0].find("Chyba   : \x01"
                             "5\x01"),
            std::string::npos);
}

TEST_F(Paths, DiskIdentityIsTheDeviceOfTheProgramFolder) {
  ProgramDirectoryOptionHook.Set([this] { return dir; });
  struct stat st;
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(DiskIdentity(0), uint32_t(st.st_dev));
  EXPECT_EQ(DiskIdentity(3), uint32_t(st.st_dev));
  EXPECT_EQ(DiskIdentity(27), 0u);
}

}  // namespace
}  // namespace orb::common
