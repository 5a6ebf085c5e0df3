// The viewer on the headless console: loading, the shown lines without
// tags, search, marks, fixed rows, the work file.
#include <gtest/gtest.h>

#include <filesystem>

#include "print_util.h"
#include "print/screens/viewer_screen.h"
#include "ui/entry/entry_fixture.h"

namespace orb::print {
namespace {

using namespace platform;
using testing::ReadWholeFile;
using testing::TTempDir;
using testing::WriteWholeFile;

class ViewerScreenTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::InitColorSchemes();
    ResetReportOutput();
    StoreViewerScreen();
    ResetViewer();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    // The viewer's work file lies in the temporary folder, the test's own.
    print::testing::UseReportFolders(dir.path());
    // The screen after each key, taken when the viewer asks for the next.
    ViewerHooks().ViewerKey.Set([this] {
      rows.clear();
      for (int r = 1; r <= 25; ++r) rows.push_back(Row(r, 1, 80));
      if (Viewer()) firstLines.push_back(Viewer()->firstLine);
      return platform::ReadKeyWord();
    });
    std::string text;
    for (int i = 1; i <= 60; ++i) {
      if (i == 1) text += std::string("^28Přehled^29 ^^ A\r\n"_kam);
      else if (i == 40) text += std::string("   Zaokrouhlení haléřů\r\n"_kam);
      else text += "line " + std::to_string(i) + "\r\n";
    }
    file = dir.path() + "/R.LST";
    WriteWholeFile(file, text);
  }
  void TearDown() override {
    print::testing::ResetReportFolders();
    ResetViewer();
    WarningHook.Reset();
    EntryTest::TearDown();
  }
  std::string Kam(const char* utf8) { return Utf8ToKamenicky(utf8); }

  TTempDir dir;
  std::string file;
  std::vector<std::string> rows, warnings;
  std::vector<int32_t> firstLines;
};

TEST_F(ViewerScreenTest, ShowsLinesWithoutTagsAndFindsAWordInAnyCase) {
  // Enter in the field goes to OK, Enter there confirms (a pressed button
  // drops the keys typed ahead: the pause lets the last one through).
  Keys().Key(KeyF(7)).Type(Kam("zaokrouhlení")).Key(kKeyEnter).Key(kKeyEnter).Pause(1).Key(kKeyEsc);
  ViewReport(file);
  ASSERT_GE(firstLines.size(), 2u);
  // The first screen: ruler, then the lines, tags hidden, data carets one.
  EXPECT_EQ(rows.size(), 25u);
  EXPECT_EQ(firstLines.front(), 1);
  // The match, line 40, is the third shown line.
  EXPECT_EQ(firstLines.back(), 38);
  EXPECT_EQ(rows[3].rfind("   Zaokrouhlení haléřů", 0), 0u) << rows[3];
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  // The viewer is gone, and so is its work file.
  EXPECT_EQ(Viewer(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/VIEW__00.TMP"));
}

TEST_F(ViewerScreenTest, MarksFixedRowsAndTheHiddenTags) {
  Keys().Key(kKeyPgDn).Key(0x0B0B).Key('5').Key(kKeyHome).Key(0x1111).Key('5').Key(0x1111).Key('6').Key(kKeyEsc);
  ViewReport(file);
  // PgDn, then mark 5 at line 24, Home, back to mark 5.
  EXPECT_EQ(firstLines, (std::vector<int32_t>{1, 24, 24, 24, 1, 1, 24, 24, 24}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], std::string("Značka 6 není nastavena"_kam));
}

TEST_F(ViewerScreenTest, FirstScreenAndWorkFile) {
  std::vector<std::string> shown;
  std::string work;
  ViewerHooks().ViewerKey.Set([&] {
    for (int r = 1; r <= 4; ++r) shown.push_back(Row(r, 1, 80));
    work = ReadWholeFile(dir.path() + "/VIEW__00.TMP");
    return kKeyEsc;
  });
  ViewReport(file);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].substr(0, 12), "........10..");
  EXPECT_EQ(shown[1].rfind("Přehled ^ A    ", 0), 0u) << shown[1];
  EXPECT_EQ(shown[2].substr(0, 7), "line 2 ");
  // 61 positions: every line's start and the end of the file.
  ASSERT_EQ(work.size(), 61u * 4);
  EXPECT_EQ(uint8_t(work[4]), std::string("^28Přehled^29 ^^ A\r\n"_kam).size());
}

TEST_F(ViewerScreenTest, FixedRowsAndColumnsStopAtTheirLimits) {
  for (int i = 0; i < 21; ++i) Keys().Key(kKeyCtrlDown);
  for (int i = 0; i < 71; ++i) Keys().Key(kKeyRight, kFlagShift);
  Keys().Key(kKeyEsc);
  int rowsFixed = 0, columnsFixed = 0;
  ViewerHooks().ViewerKey.Set([&] {
    rowsFixed = Viewer()->fixedRowCount;
    columnsFixed = Viewer()->fixedColumns;
    return platform::ReadKeyWord();
  });
  ViewReport(file);
  EXPECT_EQ(rowsFixed, 20);
  EXPECT_EQ(columnsFixed, 70);
}

TEST_F(ViewerScreenTest, ShortAndEmptyFiles) {
  // End on a file shorter than the window puts its last line at the top.
  testing::WriteWholeFile(dir.path() + "/S.LST", "a\r\nb\r\nc\r\n");
  int32_t top = 0, count = -1;
  ViewerHooks().ViewerKey.Set([&] {
    top = Viewer()->firstLine;
    count = Viewer()->lineCount;
    return platform::ReadKeyWord();
  });
  Keys().Key(kKeyEnd).Key(kKeyEsc).Key(kKeyEsc);
  ViewReport(dir.path() + "/S.LST");
  EXPECT_EQ(top, 3);
  testing::WriteWholeFile(dir.path() + "/E.LST", "");
  ViewReport(dir.path() + "/E.LST");
  EXPECT_EQ(count, 0);
}

TEST_F(ViewerScreenTest, MissingFileIsReported) {
  ViewReport(dir.path() + "/NONE.LST");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Soubor nenalezen"), std::string::npos);
  EXPECT_EQ(Viewer(), nullptr);
}

}  // namespace
}  // namespace orb::print
