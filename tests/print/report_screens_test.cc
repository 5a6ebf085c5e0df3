// The screens around a report definition: the options with their sample
// panel, hints and F3 choices, and the bottom rows kept around the
// conditions screen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "print/core/report_gen.h"
#include "print/core/viewer.h"
#include "print/screens/report_cond_screen.h"
#include "print/screens/report_def_list.h"
#include "print_util.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "print/report_folders.h"

namespace orb::print {
namespace {

using testing::PrintFixture;
using testing::WriteWholeFile;

class ReportScreensTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    platform::InitConsole(&con, 80, 25);
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::BindEntryScreenKeys();
    ResetReportGenerator();
    ::orb::print::testing::UseReportFolders(dir.path());
    shell::Naming().Folders.InsPathFrm = dir.path();
  }
  void TearDown() override {
    ui::SetEntryKeyReader(nullptr);
    DisposeConditionsScreen();
    FreeReportGenerator();
    ResetReportGenHooks();
    ::orb::print::testing::ResetReportFolders();
    shell::Naming().Folders.InsPathFrm.clear();
    BottomLineHook.Reset();
    ui::ResetEntryState();
    ui::ResetWindows();
    platform::ResetConsole();
    PrintFixture::TearDown();
  }
  static std::string Row(int row, int column, int count) {
    return KamenickyToUtf8(common::ScreenTextToKamenicky(platform::ReadScreenText(column, row, count)));
  }
  // The entry screens' keys, each after a look at the screen.
  void EntryKeys(std::vector<std::pair<std::function<void()>, uint16_t>> steps) {
    script = std::move(steps);
    ui::SetEntryKeyReader([this] {
      if (script.empty()) return platform::kKeyEsc;
      auto [look, key] = script.front();
      script.erase(script.begin());
      if (look) look();
      return key;
    });
  }
  platform::THeadlessConsole con{80, 25};
  std::vector<std::pair<std::function<void()>, uint16_t>> script;
};

// The sample beside the options follows the characters being edited and
// lights the lines the focused one affects; F3 takes a character from the
// table; the hint line explains the row.
TEST_F(ReportScreensTest, OptionsShowTheSampleWithTheirCharactersAndF3TakesOneFromTheTable) {
  TReportDefinition d = NewReportDefinition(5, 1);
  d.Options.SubtotalFill = '-';
  d.Options.MarkChar = '#';
  std::string subtotalRow, hintRow, afterRow;
  uint8_t litAttr = 0, plainAttr = 0;
  con.Keys({platform::kKeyRight, platform::kKeyEnter});  // the table: '-' then '.'
  EntryKeys({
      {[&] { hintRow = Row(24, 1, 60); }, platform::kKeyDown},
      {[&] {
         subtotalRow = Row(15, 4, 24);
         litAttr = platform::GetCell(4, 15).attr;
         plainAttr = platform::GetCell(4, 14).attr;
       },
       platform::KeyF(3)},
      {[&] { afterRow = Row(15, 4, 24); }, platform::KeyF(2)},
  });
  EditReportOptions(d);
  EXPECT_NE(hintRow.find("│ Vypisovat jednotlivé nadpisy u položek?"), std::string::npos) << hintRow;
  EXPECT_EQ(subtotalRow.substr(0, 18), "#A#-------- 30.00 ");
  EXPECT_NE(litAttr, plainAttr) << "the subtotal line stands out while its fill is edited";
  EXPECT_EQ(afterRow.substr(0, 17), "#A#........ 30.00");
  EXPECT_EQ(d.Options.SubtotalFill, '.');
  EXPECT_EQ(ui::WindowCount(), 0);
}

// The four bottom rows come back after the conditions; meanwhile the bottom
// row previews the column headings.
TEST_F(ReportScreensTest, ConditionsScreenKeepsTheFourBottomRows) {
  WriteWholeFile(Path("SESTAVA.F01"), "Sestava\r\nHLAVA\r\n!\r\nPATA\r\n!\r\n");
  BottomLineHook.Set(ui::WriteBottomLine);
  ReportGen().CurrentDefinition = NewReportDefinition(5, 1);
  for (int r = 21; r <= 25; ++r) platform::FastWrite(1, r, std::string(80, char('A' + r - 21)), 0x5A);
  std::string bottomDuring, aboveDuring;
  ReportJob().PrepareRecordProc = [&] {
    bottomDuring = Row(25, 1, 80);
    aboveDuring = Row(24, 1, 3);
  };
  EXPECT_TRUE(PrepareReportPrint());
  EXPECT_EQ(bottomDuring, std::string(80, ' '));
  EXPECT_EQ(aboveDuring, "DDD");
  for (int r = 21; r <= 25; ++r) {
    EXPECT_EQ(Row(r, 1, 80), std::string(80, char('A' + r - 21))) << r;
    EXPECT_EQ(platform::GetCell(40, r).attr, 0x5A) << r;
  }
}

}  // namespace
}  // namespace orb::print
