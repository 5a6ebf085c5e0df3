// The plain start screen on a terminal: its lines go into the console's
// cells from the cursor in their PC colours, one row after another; a bell
// sounds without taking a cell; the clear empties the screen and the
// transcript (written again after the alternate screen is left); its key is
// the console's.
#include "apps/plain_screen.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "platform/console_headless.h"
#include "records/shell/plain_console.h"

namespace orb::apps {
namespace {

class PlainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InitConsole(&con, 80, 25);
    ShowPlainLinesOnScreen();
    shell::PlainClear();
  }
  void TearDown() override {
    shell::ResetPlainConsole();
    platform::ResetConsole();
    PlainScreenTranscript().clear();
  }
  platform::THeadlessConsole con{80, 25};
};

TEST_F(PlainScreenTest, LinesGoIntoTheCellsInTheirColoursAndIntoTheTranscript) {
  shell::PlainWrite(shell::pcLightRed, "Stanice : [");
  shell::PlainWriteLn(shell::pcYellow, "01]");
  shell::PlainWriteLn(shell::pcHighlight, "Neznámy parametr : ["_kam);
  EXPECT_EQ(platform::ReadScreenText(1, 1, 14), "Stanice : [01]");
  EXPECT_EQ(platform::GetCell(1, 1).attr, shell::pcLightRed);
  EXPECT_EQ(platform::GetCell(12, 1).attr, shell::pcYellow);
  EXPECT_EQ(platform::GetCell(15, 1), platform::TCell{});
  EXPECT_EQ(platform::GetCell(1, 2).attr, shell::pcHighlight);
  EXPECT_EQ(PlainScreenTranscript(), "Stanice : [01]\nNeznámy parametr : [\n");

  // The key prompt: the bell sounds, the key comes from the console, and an
  // extended key ends the line.
  con.Key(0x3B00);
  shell::PlainKeyPrompt();
  EXPECT_EQ(con.bells(), 1u);
  EXPECT_EQ(platform::ReadScreenText(1, 4, 32), "Stisknete jakoukoliv klavesu ...");
  EXPECT_EQ(platform::GetCell(33, 4), platform::TCell{}) << "the bell takes no cell";
  EXPECT_EQ(platform::WhereYAbs(), 5);

  shell::PlainClear();
  EXPECT_EQ(platform::GetCell(1, 1), platform::TCell{});
  EXPECT_TRUE(PlainScreenTranscript().empty());
  EXPECT_EQ(platform::WhereXAbs(), 1);
  EXPECT_EQ(platform::WhereYAbs(), 1);
}

}  // namespace
}  // namespace orb::apps
