#include "base/progress.h"
#include "ui/entry/progress.h"

#include "recfile/engine_status.h"
#include "recfile/rebuild.h"

#include <gtest/gtest.h>

#include "ui/entry/entry_fixture.h"
#include "recfile/record_file.h"
#include "ui/entry/message_boxes.h"

namespace orb::ui {
namespace {

using namespace platform;
using testing::EntryTest;
using testing::SnapAttrs;
using testing::SnapText;

class ProgressTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ResetProgressState();
    ResetMessageBoxState();
    recfile::ResetRecordLayer();
    InitColorSchemes();
    FillRect(1, 1, 80, 25, 0xB0, 0x17);
    At(10, 0, 0);
  }
  void TearDown() override {
    ResetProgramHooks();
    recfile::ResetRecordLayer();
    ResetProgressState();
    EntryTest::TearDown();
  }
  // Sets the time of day and lets more than one update interval pass.
  void At(int h, int m, int s) {
    TLocalTime t{2026, 1, 15, 4, h, m, s, 0};
    Keys().clock().SetLocal(t);
    Keys().clock().Advance(101);
  }
  // The window: 59 x 11 cells centred (columns 11..69, rows 7..17).
  std::string WinRow(int r) { return SnapText(11, 6 + r, 69, 6 + r)[0]; }
  static std::string Row(std::string_view inner) { return "│" + std::string(inner) + "│"; }
};

TEST_F(ProgressTest, WindowLayoutAndTimeEstimates) {
  OpenProgressWindow("Rekonstrukce souboru");
  SetProgressShowCounts(true);
  SetProgressLine2("FAKTURY");
  EXPECT_EQ(WinRow(2), "│                  Rekonstrukce souboru                   │");
  EXPECT_EQ(WinRow(5), "│  ┌───────────────────────────────────────────────────┐  │");
  EXPECT_EQ(WinRow(6), "│  │     0%       25%       50%       75%       100%   │  │");
  EXPECT_EQ(WinRow(7), "│  │     ■····.····▼····.····▼····.····▼····.····■     │  │");
  EXPECT_EQ(WinRow(9), "│  └───────────────────────────────────────────────────┘  │");
  EXPECT_EQ(WinRow(10), "│   Čas 00:00:00    Celkem 00:00:00      Zbývá 00:00:00   │");
  At(10, 0, 30);
  ShowProgress(250, 1000);
  EXPECT_EQ(WinRow(3), "│                         FAKTURY                         │");
  // 30 s for a quarter: 2 minutes in all, 1:30 to go.
  EXPECT_EQ(WinRow(10), "│   Čas 00:00:30    Celkem 00:02:00      Zbývá 00:01:30   │");
  EXPECT_NE(WinRow(8).find("25.0%"), std::string::npos) << WinRow(8);
  EXPECT_NE(WinRow(8).find("       250"), std::string::npos);
  EXPECT_NE(WinRow(8).find("      1000"), std::string::npos);
  // A quarter of 41 cells: 10 cells, the first 9 in the bar colour, the
  // moving head in F0.
  const auto& pc = ColorSets().ProgressColors;
  EXPECT_EQ(GetCell(11 + 9, 13).attr, pc[10]);
  EXPECT_EQ(GetCell(11 + 9 + 8, 13).attr, pc[10]);
  EXPECT_EQ(GetCell(11 + 9 + 9, 13).attr, 0xF0);
  EXPECT_EQ(GetCell(11 + 9 + 10, 13).attr, 0x0F);
  // More done than the total counts as all done.
  At(10, 1, 0);
  ShowProgress(12, 10);
  EXPECT_NE(WinRow(8).find("100.0%"), std::string::npos);
  // An estimate past 24 hours shows zeros (the elapsed time stays).
  At(11, 0, 0);
  ShowProgress(1, 1000);
  EXPECT_EQ(WinRow(10), "│   Čas 01:00:00    Celkem 00:00:00      Zbývá 00:00:00   │");
  CloseProgressWindow();
  EXPECT_EQ(WinRow(2), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
  EXPECT_EQ(TopWindow(), nullptr);
}

// Each drawn update shows its percentage in the console's title, the usual
// title comes back when the window closes.
TEST_F(ProgressTest, ConsoleTitleShowsThePercentage) {
  std::vector<std::string> titles;
  int restored = 0;
  ProgressState().ConsoleProgressTitleHook = [&](std::string_view t) { titles.emplace_back(t); };
  ProgressState().ConsoleTitleHook = [&] { ++restored; };
  OpenProgressWindow("X");
  const struct {
    uint32_t done, total;
    const char* title;
  } cases[] = {{250, 1000, "25.00% >"}, {1, 2, "50.00% >>>"}, {9, 10, "90.00% >>>>>"}, {12, 10, "100.00% >>>>>"}};
  for (const auto& c : cases) {
    At(10, 0, 10);
    ShowProgress(c.done, c.total);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), c.title);
  }
  EXPECT_EQ(titles.size(), 4u);
  CloseProgressWindow();
  EXPECT_EQ(restored, 1);
}

TEST_F(ProgressTest, UpdatesAtMostOncePerIntervalAndNothingForZeroCounts) {
  OpenProgressWindow("X");
  std::vector<std::string> lines;
  MessageLineHook.Set([&](std::string_view t) { lines.emplace_back(t); });
  At(10, 0, 10);
  ShowProgress(0, 10);
  At(10, 0, 10);
  ShowProgress(10, 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(WinRow(10), "│   Čas 00:00:00    Celkem 00:00:00      Zbývá 00:00:00   │");
  At(10, 0, 10);
  ShowProgress(5, 10);
  Keys().clock().Advance(50);
  ShowProgress(6, 10);  // within the interval: not drawn
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_NE(WinRow(8).find("50.0%"), std::string::npos);
  // Fewer than one bar cell draws no bar.
  At(10, 0, 20);
  ShowProgress(1, 42);
  EXPECT_NE(WinRow(8).find("50.0%"), std::string::npos);
  // A window on top of the progress window stops the updates.
  TWindow* w = MakeWindow(1, 1, 10, 3, true, true, true, 0x07, 0x07, 0x07, "");
  ASSERT_TRUE(DisplayWindow(w));
  At(10, 0, 30);
  ShowProgress(9, 10);
  EXPECT_EQ(lines.size(), 1u);
  CloseTopWindow();
  At(10, 0, 40);
  ShowProgress(9, 10);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_NE(WinRow(8).find("90.0%"), std::string::npos);
  CloseProgressWindow();
}

TEST_F(ProgressTest, KeyPressAsksAndEscInterruptsALongPass) {
  OpenProgressWindow("Dlouhá práce"_kam);
  // A key answered "no": the pass goes on and the key is gone.
  ScriptAnswers({false});
  Keys().Key(kKeyEsc);
  At(10, 0, 1);
  ShowProgress(1, 100);
  EXPECT_FALSE(progress::Interrupted());
  EXPECT_FALSE(KeyPressed());
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_EQ(AskedQuestions()[0],
            FormatBoxedLine("Stisk klávesy"_kam) + std::string("Chcete přerušit činnost programu?"_kam));
  // Esc a while into a pass of a million records, answered "yes".
  ScriptAnswers({true});
  Keys().Pause(3).Key(kKeyEsc);
  uint32_t done = 0;
  while (done < 1000000 && !progress::Interrupted()) {
    StepProgress(done, 1000000);
    Keys().clock().Advance(1);
  }
  EXPECT_TRUE(progress::Interrupted());
  EXPECT_LT(done, 1000u);
  CloseProgressWindow();
  // It stays set until the next window opens.
  EXPECT_TRUE(progress::Interrupted());
  OpenProgressWindow("Znovu");
  EXPECT_FALSE(progress::Interrupted());
  CloseProgressWindow();
}

TEST_F(ProgressTest, RecordLayerHooksDriveTheWindow) {
  InstallRecordProgressHooks();
  auto& h = recfile::ProgressHooks;
  h.Open("Ruším vybrané záznamy"_kam);
  EXPECT_TRUE(IsProgressWindowOnTop());
  h.SetLine(3, "1 : 10");
  At(10, 0, 1);
  h.Step();
  EXPECT_NE(WinRow(4).find("1 : 10"), std::string::npos);
  ScriptAnswers({true});
  Keys().Key(kKeyEsc);
  EXPECT_TRUE(h.Interrupted());
  h.Close();
  EXPECT_EQ(TopWindow(), nullptr);
}

TEST_F(ProgressTest, RebuildPassesDriveTheWindowAndAConfirmedKeyStopsThem) {
  InstallRecordProgressHooks();
  auto& r = recfile::RebuildProgressHooks;
  r.Open("");
  EXPECT_TRUE(IsProgressWindowOnTop());
  r.SetLine(1, "Obnova souboru B"_kam);
  r.CountDisplay(true);
  At(10, 0, 1);
  recfile::ResetEngineStatus();
  r.Show(5, 10);
  EXPECT_TRUE(recfile::EngineStatus().ok);
  ScriptAnswers({true});
  Keys().Key(kKeyEsc);
  At(20, 0, 1);
  r.Show(6, 10);
  EXPECT_EQ(AskedQuestions().size(), 1u);
  EXPECT_FALSE(recfile::EngineStatus().ok);
  EXPECT_EQ(recfile::EngineStatus().error, 10460);
  recfile::ResetEngineStatus();
  r.Close();
  EXPECT_EQ(TopWindow(), nullptr);
  recfile::ResetRebuildHooks();
}

TEST_F(ProgressTest, WaitBoxAndRangeWindow) {
  InstallScreenLineHooks();
  ShowWaitBox("Pracuji\x01!\x01");
  // 10 + 6 columns, 4 rows centred: the raised frame with the title, cut
  // to the frame's width, the text from inner column 4.
  int top = 1;
  while (top < 25 && SnapText(32, top, 48, top)[0] != "┌ Čekejte prosím┐") ++top;
  const std::vector<std::string> box = SnapText(32, top, 48, top + 4);
  EXPECT_EQ(box[0], "┌ Čekejte prosím┐");
  EXPECT_EQ(box[2], "│   Pracuji!    │");
  EXPECT_NE(box[2].find("Pracuji!"), std::string::npos) << box[2];
  CloseTopWindow();
  ShowClosingCodeLists();
  EXPECT_NE(SnapText(1, 12, 80, 12)[0].find("Uzavírám číselníky"), std::string::npos);
  CloseTopWindow();
  OpenRangeProgressWindow();
  EXPECT_NE(SnapText(7, 2, 73, 2)[0].find(" Průběh zpracování dat "), std::string::npos);
  EXPECT_NE(SnapText(1, 4, 80, 4)[0].find(" -- Od --  -- Do --   Celkem  "), std::string::npos);
  CloseTopWindow();
}

TEST_F(ProgressTest, TotalTimeLinesAndWaitingForAKey) {
  InstallScreenLineHooks();
  OpenRangeProgressWindow();  // rows 2..5
  FastWrite(10, 3, "obsah", 0x1E);
  At(10, 5, 7);
  ShowTotalTime("", TimeOfDayMs(TLocalTime{2026, 1, 15, 4, 10, 0, 0, 0}) / 1000, true);
  // Two rows taller: what it showed stays, the line on the last inner row.
  EXPECT_EQ(TopWindow()->bottom, 7);
  EXPECT_EQ(ReadScreenText(10, 3, 5), "obsah");
  const std::string line = SnapText(8, 6, 72, 6)[0];
  EXPECT_EQ(line, "  Celková doba zpracování :       10:00:00  10:05:07  00:05:07   ") << line;
  EXPECT_EQ(GetCell(10, 6).attr, ColorSets().DialogColors[10]);
  EXPECT_EQ(GetCell(42, 6).attr, ColorSets().DialogColors[4]);
  EXPECT_EQ(ReadScreenText(7, 7, 1), "\xC0");
  // Without the label: the caller's text, one row more.
  ShowTotalTime("Faktury", TimeOfDayMs(TLocalTime{2026, 1, 15, 4, 10, 5, 0, 0}) / 1000, false);
  EXPECT_EQ(TopWindow()->bottom, 8);
  EXPECT_EQ(SnapText(10, 7, 72, 7)[0].substr(0, 7), "Faktury");
  EXPECT_EQ(GetCell(42, 7).attr, ColorSets().DialogColors[5]);
  // A key closes it.
  Keys().Pause(10).Key(kKeyEnter);
  WaitForAnyKey();
  EXPECT_EQ(TopWindow(), nullptr);
  EXPECT_EQ(ReadScreenText(10, 3, 5), std::string(5, char(0xB0)));
}

}  // namespace
}  // namespace orb::ui
