/*
 * Draws the main screen's panels on a headless console, or on a virtual screen for the emblem, and
 * compares rows of text and single attributes. What the panels show comes from hooks:
 * MainScreenSources() supplies settings and data, and the program hooks supply the folder, the
 * operator and the log. A test sets the hooks it needs, calls a Draw function and reads the
 * screen. These hooks are process-wide state, so the fixture resets them around each test and
 * gives each one a temporary folder for its files.
 */
#include "ui/kit/main_panels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"
#include "common/paths.h"
#include "common/shared_texts.h"
#include "platform/system_info.h"

namespace orb::ui {
using namespace orb::common;
namespace {

// The screen is not a member here: a test that draws on the console makes its own, and the emblem
// test and the first log calls run without one.
class MainPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMainScreen();
    ResetProgramHooks();
    ResetWindows();
    // The process id keeps test processes that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("panels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // This is just a name. The file appears when a test calls WriteNote, so a test that does not
    // call it sees a missing note sheet.
    note_ = (dir_ / "LISTEK.T01").string();
    MainScreenSources().noteSheetFileName.Set([this] { return note_; });
    ProgramDirectoryOptionHook.Set([] { return std::string("C:\\UCTO"); });
  }
  void TearDown() override {
    ResetMainScreen();
    ResetProgramHooks();
    ResetWindows();
    ProgramDirectoryOptionHook.Reset();
    std::filesystem::remove_all(dir_);
  }
  // Binary mode writes the CR LF line ends exactly as given here.
  void WriteNote(const std::vector<std::string>& lines) {
    std::ofstream f(note_, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  // Counts are in cells, not bytes: a frame or accented character takes several bytes in the UTF-8
  // result.
  std::string Row(int row, int col = 1, int count = 80) { return testing::SnapText(col, row, col + count - 1, row)[0]; }
  std::filesystem::path dir_;
  std::string note_;
};

TEST_F(MainPanelsTest, MissingNoteSheetDrawsNothing) {
  testing::THeadlessScreen screen;
  platform::FillRect(1, 1, 80, 25, '.', 7);
  // A missing file gives code 2 and a drawn sheet gives 0. Rows 4 and 5 are where the frame and
  // the first line would otherwise stand.
  EXPECT_EQ(DrawNotePanel(), 2);
  EXPECT_EQ(Row(4), std::string(80, '.'));
  EXPECT_EQ(Row(5), std::string(80, '.'));
}

TEST_F(MainPanelsTest, NoteSheetIsCutToTheScreen) {
  testing::THeadlessScreen screen;
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("radek " + std::to_string(i));
  lines[0] = std::string(90, 'x');
  lines[1] = "; poznamka";
  lines[2] = "Pozor!";
  WriteNote(lines);
  EXPECT_EQ(DrawNotePanel(), 0);
  // 25 rows: 16 lines from row 5; 80 columns: lines of 72.
  EXPECT_EQ(Row(5, 3, 76), "│ " + std::string(72, 'x') + " │");
  EXPECT_EQ(Row(4, 3, 1), "┌");
  EXPECT_EQ(Row(4, 78, 1), "┐");
  EXPECT_EQ(Row(20, 4, 10), " radek 16 ");
  EXPECT_EQ(Row(21, 3, 3), "└──");
  // Text starts in column 5, so rows 6, 7 and 8 show the colours of lines[1], lines[2] and the
  // plain lines[3].
  EXPECT_EQ(platform::GetCell(5, 6).attr, MainScreenColors().noteLines[1]);  // ";" line
  EXPECT_EQ(platform::GetCell(5, 7).attr, MainScreenColors().noteLines[2]);  // "!" line
  EXPECT_EQ(platform::GetCell(5, 8).attr, MainScreenColors().noteLines[0]);
}

TEST_F(MainPanelsTest, FrameAndColourKinds) {
  struct {
    uint8_t b;
    TFrame frame;
    TBarvy colours;
  } cases[] = {{1, TFrame::zadny, TBarvy::zadna},  {2, TFrame::siroky, TBarvy::dvojita},
               {3, TFrame::siroky, TBarvy::prvni}, {4, TFrame::siroky, TBarvy::druha},
               {5, TFrame::uzky, TBarvy::dvojita}, {6, TFrame::uzky, TBarvy::prvni},
               {7, TFrame::uzky, TBarvy::druha},   {0, TFrame::zadny, TBarvy::zadna}};
  // Codes 2 to 4 and 5 to 7 go through the same three colour kinds, first with siroky and then
  // with uzky. Code 0 gives the same pair as 1. Both results come back through reference arguments
  // that start unset, so each code has to fill both.
  for (const auto& c : cases) {
    TFrame f;
    TBarvy k;
    NoteFrameKinds(c.b, f, k);
    EXPECT_EQ(f, c.frame) << int(c.b);
    EXPECT_EQ(k, c.colours) << int(c.b);
  }
}

TEST_F(MainPanelsTest, UserPanelBoxOrLowBar) {
  testing::THeadlessScreen screen;
  // The blanks around the name are there to be trimmed: the panel must show it directly before the
  // bracketed number.
  MainScreenSources().userPanel.Set([] { return TUserPanelData{"  Firma s.r.o. ", "07", " Novak "}; });
  DrawUserPanel();
  // No operator: rows 19 to 22, the path line on row 21.
  EXPECT_NE(Row(19).find(" Uživatel CZK "), std::string::npos) << Row(19);
  EXPECT_NE(Row(20).find("Firma s.r.o. [07]:"), std::string::npos) << Row(20);
  EXPECT_NE(Row(21).find("C:/UCTO"), std::string::npos) << Row(21);  // the folder as Linux writes it

  // Without this fill the box from the first call would still be on row 19 and the check that it
  // is absent would fail.
  platform::FillRect(1, 1, 80, 25, ' ', 7);
  MainScreenSources().calendarPanelLow.Set([] { return true; });
  DrawUserPanel();
  EXPECT_NE(Row(23).find("Firma s.r.o. [07]:"), std::string::npos) << Row(23);
  EXPECT_NE(Row(23).find("Anonym"), std::string::npos) << Row(23);
  EXPECT_EQ(Row(19).find("Uživatel"), std::string::npos);
  // The low bar's colour must run to the last column, beyond its text.
  EXPECT_EQ(platform::GetCell(80, 23).attr, MainScreenColors().userPanel[0]);
}

TEST_F(MainPanelsTest, NetworkPrefixOfThePathLine) {
  testing::THeadlessScreen screen;
  MainScreenSources().stationTableOpen.Set([] { return true; });
  MainScreenSources().networkKind.Set([] { return uint8_t(1); });
  MainScreenSources().driveNetworkName.Set([](std::string& n) {
    n = "\\\\SERVER\\DATA";
    return true;
  });
  DrawUserPanel();
  // The share name keeps its backslashes while the folder C:\UCTO is shown with forward slashes.
  EXPECT_NE(Row(21).find("Novell:\\\\SERVER\\DATA C:/UCTO"), std::string::npos) << Row(21);
}

// Without a source of its own the path line names the share the program
// folder is mounted from.
TEST_F(MainPanelsTest, TheNetworkPrefixNamesTheMountedShareOfTheProgramFolder) {
  testing::THeadlessScreen screen;
  const std::string folder = dir_.string();
  ProgramDirectoryOptionHook.Set([folder] { return folder; });
  // The unnamed stream closes at the end of this statement, so the table is on disk before the
  // panel is drawn. Its second entry mounts a share on exactly the program folder.
  std::ofstream(dir_ / "mounts") << "/dev/sda1 / ext4 rw 0 0\n//host/ucto " << folder << " cifs rw 0 0\n";
  platform::MountTableHook.Set([this] { return (dir_ / "mounts").string(); });
  MainScreenSources().stationTableOpen.Set([] { return true; });
  MainScreenSources().networkKind.Set([] { return uint8_t(2); });
  DrawUserPanel();
  EXPECT_NE(Row(21).find("Lan://host/ucto " + folder), std::string::npos) << Row(21);

  // The same file now holds just the local root, so the second draw must read the table again; a
  // remembered answer would keep the prefix.
  std::ofstream(dir_ / "mounts") << "/dev/sda1 / ext4 rw 0 0\n";
  DrawUserPanel();
  EXPECT_EQ(Row(21).find("Lan:"), std::string::npos) << Row(21);  // a local folder: no prefix
  // TearDown does not name this hook, and its lambda holds this fixture's pointer, so it has to go
  // before the test ends.
  platform::MountTableHook.Reset();
}

TEST_F(MainPanelsTest, MainScreenDesktopAndVersion) {
  testing::THeadlessScreen screen;
  MainScreenSources().accountSetsFaulty.Set([] { return true; });
  DrawMainScreen();
  EXPECT_EQ(Row(22, 58, 21), "  Verze: [17.00.P08] ");
  // These attributes and characters are decimal: 78 is 0x4E, 176 is the shade 0xB0 and 15 is 0x0F.
  EXPECT_EQ(platform::GetCell(58, 22).attr, 78);
  EXPECT_EQ(platform::GetCell(1, 3).ch, 176);
  EXPECT_NE(Row(13).find("Opravte definice množin účtů ..."), std::string::npos);
  EXPECT_EQ(platform::GetCell(1, 25).attr, 15);
}

TEST_F(MainPanelsTest, EmblemRowsFollowTheSharedTexts) {
  platform::TScreenBuffer vs;
  // Dots as filler make a skipped blank visible: a blank that was drawn would replace the dot.
  vs.Resize(68, 36, platform::TCell{'.', 0x07});
  platform::ActivateVirtualScreen(&vs);
  DrawEmblemRows(13, 19, 0);
  // Drawing must go back to the real screen while vs still exists, since the virtual screen is a
  // local buffer.
  platform::ActivateRealScreen();
  int checked = 0;
  for (int i = 1; i <= 13; ++i) {
    std::string_view line = SharedText(13 + i);
    for (int j = 1; j <= 66 && j <= int(line.size()); ++j) {
      const uint8_t b = uint8_t(line[size_t(j - 1)]);
      // Line i comes from shared text 13 + i and lands on row 19 + i, so the thirteen lines fill
      // rows 20 to 32 of 36.
      const platform::TCell cell = vs.At(j, 19 + i);
      if (b == ' ') {
        EXPECT_EQ(cell.ch, '.');  // blanks are skipped
      } else if (b >= 220 && b <= 223) {
        EXPECT_EQ(cell.ch, b);
        EXPECT_EQ(cell.attr & 0x0F, 0);  // black on the window's background
        ++checked;
      } else if (b >= 33 && b <= 219) {
        EXPECT_EQ(cell.attr, MainScreenColors().emblem[3]);
        ++checked;
      }
    }
  }
  // Empty shared texts would pass the loop without one comparison, so at least one drawn character
  // is required.
  EXPECT_GT(checked, 0);
  EXPECT_EQ(vs.At(1, 1).ch, '.');  // nothing above the row base
}

TEST_F(MainPanelsTest, LogLinesAndEmblemWindow) {
  std::vector<std::string> log;
  ProgramLogHook.Set([&](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
  OperatorNameHook.Set([] { return std::string("Jana   "); });
  LogProgramStartEnd(true);
  LogProgramStartEnd(false);
  MainScreenSources().exitKeyCode.Set([] { return uint8_t(255); });
  LogProgramStartEnd(false);
  // Four entries come from three calls, because a start logs an empty line first. The operator's
  // trailing blanks are trimmed, and exit key code 255 selects the longer closing line.
  EXPECT_EQ(log,
            (std::vector<std::string>{"", "*** ORB 17.00 - start programu; operátor : Jana ***",
                                      "=== Konec práce programu ===", "=== Konec práce programu stiskem [Alt_X] ..."}));

  testing::THeadlessScreen screen;
  MainScreenSources().bannerSwitch.Set([] { return true; });
  const uint64_t before = screen.console.slept();
  LogProgramStartEnd(true);
  // The banner's pauses add up to 500 + 380 + 700 = 1580, and its window is gone when the call
  // returns.
  EXPECT_EQ(screen.console.slept() - before, 500u + 19u * 20u + 700u);
  EXPECT_EQ(WindowCount(), 0);
  // The switch is still on here, so this shows that suppression wins: no pause is added.
  MainScreenSources().bannerSuppressed.Set([] { return true; });
  const uint64_t again = screen.console.slept();
  LogProgramStartEnd(true);
  EXPECT_EQ(screen.console.slept(), again);
}

}  // namespace
}  // namespace orb::ui
