// The file toolbox: the file-error box on the headless screen, masks, erasing
// and renaming, paths shortened for display, and the clearing of a transfer
// drive's folder.
#include "exchange/core/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "ui/entry/entry_fixture.h"
#include "recfile/error_texts.h"
#include "ui/entry/message_boxes.h"
#include "records/shell/paths.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;
using orb::testing::TTempDir;

// Existing content is replaced. The default single byte serves tests that care just about the
// name.
void Touch(const fs::path& p, std::string_view bytes = "x") {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

class FileErrorBoxTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::ResetMessageBoxState();
    ui::InitColorSchemes();
    ui::InstallMessageHooks();
  }
  void TearDown() override {
    ResetProgramHooks();
    EntryTest::TearDown();
  }
  // The screen's rows while the box waits for its key.
  std::vector<std::string> Shown(std::string_view caption, std::string_view name, int code, bool& result) {
    // The rows are copied at the first key request, when the box is already drawn, and Enter then
    // closes it. If the box asks for no key, the list stays empty, which is how a test sees that
    // nothing was shown.
    std::vector<std::string> rows;
    ui::SetEntryKeyReader([&] {
      if (rows.empty())
        for (int r = 1; r <= 25; ++r) rows.push_back(Row(r, 1, 80));
      return uint16_t(platform::kKeyEnter);
    });
    result = ReportFileError(caption, name, code);
    return rows;
  }
  static bool Has(const std::vector<std::string>& rows, std::string_view text) {
    for (const std::string& r : rows)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(FileErrorBoxTest, CodeZeroShowsNothingAndAnswersFalse) {
  // The variable starts with the opposite of the expected answer, so the check cannot pass on a
  // value that was never set.
  bool result = true;
  const auto rows = Shown("Kopírování dat"_kam, "C:\\DATA\\X.DAT", 0, result);
  EXPECT_FALSE(result);
  EXPECT_TRUE(rows.empty());
}

TEST_F(FileErrorBoxTest, TheBoxShowsNameFolderCodeAndTextWithATildeKept) {
  bool result = false;
  // The tilde is the usual line break character of messages, so both parts of this name would be
  // torn apart if the box left that setting alone.
  const auto rows = Shown("Kopírování dat"_kam, "/data/fir~ma/DOK~1.DAT", 5, result);
  EXPECT_TRUE(result);
  EXPECT_TRUE(Has(rows, "Kopírování dat"));
  EXPECT_TRUE(Has(rows, "Soubor  : DOK~1.DAT"));
  EXPECT_TRUE(Has(rows, "Adresář : /data/fir~ma/"));
  EXPECT_TRUE(Has(rows, "Chyba   : 5"));
  // The text of the error is in the Kamenický encoding and the screen rows are UTF-8, hence the
  // conversion.
  EXPECT_TRUE(Has(rows, KamenickyToUtf8(recfile::DosErrorText(5))));
  // The box must put the shared message settings back, or later messages would break their lines
  // elsewhere.
  EXPECT_EQ(MessageGlobals.MessageLineBreak, '~');
  EXPECT_EQ(MessageGlobals.MessageBoxHeightStep, 0);
}

TEST_F(FileErrorBoxTest, WithoutANameOnlyTheCaptionCodeAndText) {
  bool result = false;
  const auto rows = Shown("Kopírování dat"_kam, "", 8, result);
  EXPECT_TRUE(result);
  EXPECT_FALSE(Has(rows, "Soubor  :"));
  EXPECT_FALSE(Has(rows, "Adresář :"));
  EXPECT_TRUE(Has(rows, "Chyba   : 8"));
}

TEST(FileMasks, TheProgramsOwnComparison) {
  struct TCase {
    const char* name;
    const char* mask;
    bool match;
  };
  const TCase cases[] = {
      {"ABC.DBF", "ABC*.*", false},  // the star fills the name part to 8
      {"ABCDEFGH.DBF", "ABC*.*", true},
      {"X.TXT", "X.*", true},
      {"x.txt", "X.TXT", true},  // without regard to case
      {"X.TXT", "X.DBF", false},
      {"FAKTURA.DAT", "FAKT????.D*", false},
      {"FAKTURA1.DAT", "FAKT????.D*", true},
      {"AB.DAT", "A?.DAT", true},
      {"ABC.DAT", "A?.DAT", false},
      {"DIR\\ABCDEFGH.DBF", "ABC*", true},       // no extension part: any
      {"ABCDEFGHIJ.DBF", "ABCDEFGH.DBF", true},  // both cut to 8
  };
  for (const TCase& c : cases) EXPECT_EQ(FileNameMatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
  // The second argument is the length of the part: 8 for a name, 3 for an extension. AB and six
  // question marks make 8.
  EXPECT_EQ(ExpandMaskPart("AB*", 8), "AB??????");
  EXPECT_EQ(ExpandMaskPart("*", 3), "???");
}

TEST(FileMasks, DeleteRenameAndMatchOnFiles) {
  TTempDir dir;
  const fs::path d(dir.path());
  Touch(d / "A.TMP");
  Touch(d / "B.TMP");
  Touch(d / "KEEP.DAT");
  // The folder's name fits *.TMP on purpose: erasing must pass over it, and once the files are
  // gone it must not count as a match.
  fs::create_directory(d / "SUB.TMP");
  // The mask joins a Linux folder and a name with a backslash, which the file functions have to
  // accept as a separator.
  EXPECT_TRUE(FileMaskHasMatch(dir.path() + "\\*.TMP"));
  EXPECT_FALSE(FileMaskHasMatch(dir.path() + "\\*.XYZ"));
  DeleteFilesByMask(dir.path() + "\\*.TMP");
  EXPECT_FALSE(fs::exists(d / "A.TMP"));
  EXPECT_FALSE(fs::exists(d / "B.TMP"));
  EXPECT_TRUE(fs::is_directory(d / "SUB.TMP"));  // folders stay
  EXPECT_TRUE(fs::exists(d / "KEEP.DAT"));
  EXPECT_FALSE(FileMaskHasMatch(dir.path() + "\\*.TMP"));  // a folder is no match
  DeleteFilesByMask(dir.path() + "\\MISSING.DAT");         // no error
  DeleteFilesByMask(dir.path() + "\\KEEP.DAT");
  EXPECT_FALSE(fs::exists(d / "KEEP.DAT"));

  Touch(d / "OLD.TXT", "old");
  Touch(d / "NEW.TXT", "in the way");
  // An existing target is replaced, not refused; the content "old" proves which of the two files
  // remained.
  EXPECT_TRUE(RenameFile(dir.path() + "\\OLD.TXT", dir.path() + "\\NEW.TXT"));
  EXPECT_EQ(orb::testing::ReadWholeFile((d / "NEW.TXT").string()), "old");
  EXPECT_FALSE(fs::exists(d / "OLD.TXT"));
  // The source was renamed away just above, so this second attempt has nothing to rename.
  EXPECT_FALSE(RenameFile(dir.path() + "\\OLD.TXT", dir.path() + "\\NEW2.TXT"));
}

TEST(FileMasks, ReadOnlyAttributeIsClearedOnRegularFilesOnly) {
  TTempDir dir;
  const fs::path f = fs::path(dir.path()) / "RO.DAT";
  Touch(f);
  fs::permissions(f, fs::perms::owner_read);
  EXPECT_TRUE(ClearReadOnlyAttribute(f.string()));
  EXPECT_NE(fs::status(f).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(ClearReadOnlyAttribute(dir.path() + "/MISSING.DAT"));
}

TEST(DisplayTexts, ShortenedPathsAndCountWords) {
  struct TCase {
    const char* path;
    int width;
    const char* shown;
  };
  // The drive and as many of the last levels as fit are kept. "C:\..\SOUBOR.DAT" has 16 characters
  // and gets 4 spaces for width 20; with FIRMA it has 22, too many for 20 but right for 25. In the
  // last row "C:\.." takes 5 of 12, which leaves 7 letters from the end of the name.
  const TCase cases[] = {
      {"C:\\DATA", 10, "C:\\DATA   "},  // fits: only padded
      {"C:\\UCTO\\DATA\\FIRMA\\SOUBOR.DAT", 20, "C:\\..\\SOUBOR.DAT    "},
      {"C:\\UCTO\\DATA\\FIRMA\\SOUBOR.DAT", 25, "C:\\..\\FIRMA\\SOUBOR.DAT   "},
      {"C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ", 12, "C:\\..TUVWXYZ"},  // no level left: the cut rest
  };
  for (const TCase& c : cases) EXPECT_EQ(ShortenPathText(c.path, c.width), c.shown) << c.path;
  // Czech has one form for 1, another for 2 to 4 and a third for 5 and more, which also serves 0.
  EXPECT_EQ(DisketteCountWord(1), "disketa");
  EXPECT_EQ(DisketteCountWord(2), "diskety");
  EXPECT_EQ(DisketteCountWord(4), "diskety");
  EXPECT_EQ(DisketteCountWord(5), "disket");
  EXPECT_EQ(DisketteCountWord(0), "disket");
}

TEST(WalkTree, VisitsFilesAndStopsWhenAsked) {
  TTempDir dir;
  const fs::path d(dir.path());
  fs::create_directories(d / "S1" / "S2");
  Touch(d / "A.DAT");
  Touch(d / "S1" / "B.DAT");
  Touch(d / "S1" / "S2" / "C.DAT");
  // If the walk followed the link, B.DAT and C.DAT would be visited twice and the count would be
  // 5.
  fs::create_directory_symlink(d / "S1", d / "LINK");
  std::vector<std::string> files;
  bool stop = false;
  // The callback's answer steers the walk: true goes on, false ends it and sets stop.
  WalkFolderTree(
      dir.path(), [&](const std::string& f) { return files.push_back(f), true; }, {}, stop);
  EXPECT_FALSE(stop);
  EXPECT_EQ(files.size(), 3u);  // the link is not followed
  files.clear();
  WalkFolderTree(
      dir.path(), [&](const std::string& f) { return files.push_back(f), false; }, {}, stop);
  EXPECT_TRUE(stop);
  // Which file comes first depends on the order of the directory, so just the number is checked.
  EXPECT_EQ(files.size(), 1u);
}

class ClearDisketteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramHooks();
    medium = fs::path(dir.path()) / "medium";
    fs::create_directories(medium / "SUB");
    Touch(medium / "A.DAT");
    Touch(medium / "SUB" / "B.DAT");
    outside = fs::path(dir.path()) / "outside";
    fs::create_directories(outside);
    Touch(outside / "PRECIOUS.DAT");
    // The link leads out of the medium. A clearing that went through it would erase PRECIOUS.DAT.
    fs::create_directory_symlink(outside, medium / "LINK");
    // The hook reads folderA when called, so a test can change the drive's folder between calls.
    // Until it is set, drive A has no folder either.
    TransferDriveFolderHook.Set([this](char c) { return c == 'A' ? folderA : std::string(); });
  }
  void TearDown() override {
    TransferDriveFolderHook.Reset();
    shell::SetProgramDirectoryOverride("");
  }
  TTempDir dir;
  fs::path medium, outside;
  std::string folderA;
};

TEST_F(ClearDisketteTest, ClearsOnlyInsideTheConfiguredFolderNeverThroughALink) {
  folderA = medium.string();
  EXPECT_FALSE(ClearDisketteFiles("B:\\"));  // no folder set for B
  EXPECT_FALSE(ClearDisketteFiles("C:\\"));  // not a diskette
  EXPECT_TRUE(ClearDisketteFiles("A:\\"));
  EXPECT_TRUE(fs::is_directory(medium));
  // The subfolder and the link itself must go too, while the medium's own folder stays.
  EXPECT_TRUE(fs::is_empty(medium));
  EXPECT_TRUE(fs::exists(outside / "PRECIOUS.DAT"));
}

TEST_F(ClearDisketteTest, RefusesTheRootAndTheProgramsFolders) {
  // The first row passes the real root of the file system, so the refusal must come before
  // anything is erased. In the third row the drive's folder is not the program's folder but
  // contains it, so comparing the two paths for equality would not be enough.
  const struct {
    std::string folder;
    std::vector<std::string> guarded;
  } cases[] = {
      {"/", {}},
      {medium.string(), {medium.string()}},       // the working folder itself
      {dir.path(), {(medium / "SUB").string()}},  // holds a guarded folder
      {(medium / "LINK").string(), {}},           // the drive's folder is a link
  };
  for (const auto& c : cases) {
    folderA = c.folder;
    // The guarded folder stands as the program's folder.
    shell::SetProgramDirectoryOverride(c.guarded.empty() ? std::string() : c.guarded[0]);
    EXPECT_FALSE(ClearDisketteFiles("A:\\")) << c.folder;
  }
  // Checked after all rows: a single clearing that went ahead on the medium or through the link
  // would have removed one of these files.
  EXPECT_TRUE(fs::exists(medium / "A.DAT"));
  EXPECT_TRUE(fs::exists(outside / "PRECIOUS.DAT"));
}

}  // namespace
}  // namespace orb::exchange
