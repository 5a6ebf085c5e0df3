// The file-list viewer: the rows a file's first line gives, their order,
// the window with its marks, Enter on a text file (the viewer) and on a
// batch file (run as a program), the marking keys, and a mask without rows.
#include "service/core/file_list_rows.h"

#include <gtest/gtest.h>

#include "exchange/screens/outside_programs.h"
#include "platform/keys.h"
#include "print/core/viewer.h"
#include "service/screens/service_tools.h"
#include "service/service_fixture.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/programs.h"

namespace orb::service::test {
namespace {

TEST(FileListRows, TheFirstLineDecidesTheRow) {
  struct TCase {
    const char* line;
    bool listed, marked, batch;
    const char* description;
  };
  const TCase cases[] = {
      {"REM Záloha dat", true, false, true, "Záloha dat"},
      {"rem   malými písmeny  ", true, false, true, "malými písmeny"},
      {"REM", true, false, true, ""},
      {"! Zákon o účetnictví", true, true, false, "Zákon o účetnictví"},
      {"* Poznámky k verzi ", true, false, false, "Poznámky k verzi"},
      {"*text hned za hvězdičkou", false, false, false, ""},
      {"!text hned za vykřičníkem", false, false, false, ""},
      {"Obyčejný řádek", false, false, false, ""},
      {"", false, false, false, ""},
  };
  for (const TCase& c : cases) {
    TFileListRow row;
    EXPECT_EQ(FileListRowOfLine(Utf8ToKamenicky(c.line), row), c.listed) << c.line;
    if (!c.listed) continue;
    EXPECT_EQ(row.marked, c.marked) << c.line;
    EXPECT_EQ(row.batch, c.batch) << c.line;
    EXPECT_EQ(KamenickyToUtf8(row.description), c.description) << c.line;
  }
}

class FileListTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ui::ResetProgramsState();
    ui::InstallOutsideProgramHooks();
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
    fs::create_directories(dir / "LEG");
  }
  void TearDown() override {
    print::ViewerScreen().Show.Reset();
    ui::SetPickKeyReader(nullptr);
    FileListRowTest = nullptr;
    ui::ResetProgramsState();
    ServiceTest::TearDown();
  }
  void File(const std::string& name, const std::string& utf8) { Write(dir / "LEG" / name, Utf8ToKamenicky(utf8)); }
  // The screen rows of the list each time it reads a key.
  void RecordScreens() {
    ui::SetPickKeyReader([this] {
      std::vector<std::string> rows;
      for (int r = 1; r <= 25; ++r) rows.push_back(ScreenRow(r));
      screens.push_back(rows);
      return platform::ReadKeyWord();
    });
  }
  bool Shown(size_t screen, const std::string& text) const {
    for (const std::string& row : screens.at(screen))
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> viewed;
  std::vector<std::vector<std::string>> screens;
};

TEST_F(FileListTest, RowsAreSortedByDescriptionAndOnlyListedFilesCount) {
  File("B.TXT", "* Beta\r\nobsah\r\n");
  File("A.TXT", "* Beta\r\n");
  File("C.BAT", "REM Alfa\r\necho\r\n");
  File("D.TXT", "*Delta\r\n");
  File("E.TXT", "Bez popisu\r\n");
  std::vector<TFileListRow> rows;
  std::string failed;
  ASSERT_EQ(ReadFileListRows("LEG\\*.*", rows, failed), 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fileName, "LEG\\C.BAT");
  EXPECT_TRUE(rows[0].batch);
  EXPECT_EQ(rows[1].fileName, "LEG\\A.TXT") << "equal descriptions go by file name";
  EXPECT_EQ(rows[2].fileName, "LEG\\B.TXT");
  EXPECT_TRUE(ReadFileListRows("LEG\\*.BAT", rows, failed) == 0 && rows.size() == 1u);
}

TEST_F(FileListTest, EnterOpensATextFileInTheViewerAndRunsABatchFileWithTheLegislationWord) {
  File("ZAKON.TXT", "! Zákon o DPH\r\n");
  // A batch file: its REM line, then what the shell does with it.
  File("SPUST.BAT", "REM Spuštění\necho \"$*\" >> \"" + (dir / "ran").string() + "\"\n");
  shell::InstallationRecord().InsPathLeg = "\\LEG";
  RecordScreens();
  // The rows sorted: "Spuštění", "Zákon o DPH" (marked).
  Keys().Key(kKeyDown).Key(kKeyEnter).Key(kKeyUp).Key(kKeyEnter).Key(kKeyEsc);
  ShowFileList("LEG\\*.*", "Legislativa", 0);
  ASSERT_FALSE(screens.empty());
  EXPECT_TRUE(Shown(0, " Legislativa "));
  EXPECT_TRUE(Shown(0, " 1. Spuštění"));
  EXPECT_TRUE(Shown(0, "► 2. Zákon o DPH")) << "the marked row carries the arrow";
  EXPECT_TRUE(Shown(0, "Enter-Prohlížení souboru ESC-Únik"));
  EXPECT_EQ(viewed, std::vector<std::string>{"LEG\\ZAKON.TXT"});
  EXPECT_EQ(Ran(), "LEGISLATIVA\n");
}

TEST_F(FileListTest, TheMarkingKeysToggleMoveOnAndMarkOrUnmarkEveryRow) {
  File("A.TXT", "* Alfa\r\n");
  File("B.TXT", "* Beta\r\n");
  RecordScreens();
  // Space on the last row marks it and wraps to the first; Ins marks that.
  Keys().Key(kKeyDown).Key(' ').Key(kKeyIns).Key('-').Key('+').Key(kKeyEsc);
  ShowFileList("LEG\\*.TXT", "Seznam", 0);
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_TRUE(Shown(2, "► 2. Beta") && Shown(2, "  1. Alfa"));
  EXPECT_TRUE(Shown(3, "► 1. Alfa") && Shown(3, "► 2. Beta"));
  EXPECT_TRUE(Shown(4, "  1. Alfa") && Shown(4, "  2. Beta"));
  EXPECT_TRUE(Shown(5, "► 1. Alfa") && Shown(5, "► 2. Beta"));
}

TEST_F(FileListTest, AMaskWithoutRowsSaysSoAndTheCallersTestMarksRows) {
  ShowFileList("  LEG\\*.XYZ  ", "Dokumentace", 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("LEG\\*.XYZ\n\nNebyl nalezen ani jeden soubor,\nkterý by vyhovoval podmínkám výběru."),
            std::string::npos)
      << reports[0];
  File("A.TXT", "* Alfa\r\n");
  FileListRowTest = [](const TFileListRow& r) { return r.fileName == "LEG\\A.TXT"; };
  RecordScreens();
  Keys().Key(kKeyEsc);
  ShowFileList("LEG\\*.TXT", "Seznam", 0);
  EXPECT_TRUE(Shown(0, "► 1. Alfa"));
}

}  // namespace
}  // namespace orb::service::test
