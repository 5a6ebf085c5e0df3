// The screen, the terminal and the keyboard, mouse and tone hooks around an
// outside program: what is stopped before it, what it finds while it runs,
// and that everything is back, the screen cell for cell, afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit_snapshot.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"
#include "ui/programs.h"
#include "ui/text_modes.h"
#include "ui/tone_queue.h"

namespace orb::ui {
namespace {

class OutsideProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_handoff_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    child = dir + "/child";
    std::ofstream(child) << "#!/bin/sh\necho \"a line of the child\" > \"" << dir << "/out\"\n";
    chmod(child.c_str(), 0755);
    ResetProgramsState();
    ResetMouse();
    ResetKeyboard();
    ResetToneQueue();
    ResetTextModes();
    InstallOutsideProgramHooks();
  }
  void TearDown() override {
    ResetProgramsState();
    ResetMouse();
    ResetKeyboard();
    ResetToneQueue();
    ResetTextModes();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static void Paint() {
    for (int r = 1; r <= platform::ScreenRows(); ++r)
      for (int c = 1; c <= platform::ScreenColumns(); ++c)
        platform::PutCell(c, r, platform::TCell{uint8_t('A' + (c + r) % 26), uint8_t((c * 7 + r) & 0xFF)});
  }
  std::string dir, child;
};

TEST_F(OutsideProgram, EverythingStopsBeforeTheProgramAndIsBackCellForCellAfterIt) {
  testing::THeadlessScreen screen(94, 25);
  SetTextMode(4);  // 25x94
  screen.console.SetMouse(true);
  InitMouseScreen();
  EnableMouseEvents();
  ShowMouse();
  InstallKeyboardHooks();
  InstallToneTimer();
  QueueTone(1000, 100);
  Paint();
  platform::GotoXYAbs(17, 9);
  platform::SetCursorShape(platform::csInsert);
  platform::UpdateConsole();
  const platform::TScreenBuffer before = platform::RealScreen();
  uint8_t r0 = 0, g0 = 0, b0 = 0;
  GetColorRegister(1, r0, g0, b0);

  bool sawHandOver = false;
  const uint64_t presentsBefore = screen.console.presents();
  screen.console.Key(platform::kKeyEnter);  // typed while the program runs: the program's
  screen.console.SetWhileHandedOver([&] {
    sawHandOver = true;
    // Everything of ours is stopped while the program has the terminal.
    EXPECT_FALSE(ToneState().installed);
    EXPECT_FALSE(MouseState().eventsInstalled);
    EXPECT_FALSE(MouseState().visible);
    EXPECT_FALSE(KeyboardHooksInstalled());
    EXPECT_TRUE(platform::ConsoleHandedOver());
    // The console neither shows nor reads the device meanwhile.
    platform::PutCell(1, 1, platform::TCell{'#', 0x4F});
    platform::UpdateConsole();
    EXPECT_FALSE(platform::KeyPressed());
    EXPECT_EQ(screen.console.presents(), presentsBefore);
    // What the program does to the screen and the adapter.
    platform::FillRect(1, 1, 94, 25, '%', 0x07);
    platform::SetScreenSize(80, 25);
    SetColorRegister(1, 63, 63, 0);
    platform::GotoXYAbs(1, 25);
    platform::SetCursorShape(platform::csNormal);
  });

  ASSERT_EQ(RunProgram({child}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/out")) << "the program ran";
  EXPECT_TRUE(sawHandOver);
  EXPECT_EQ(screen.console.handOvers(), 1u);
  EXPECT_EQ(screen.console.takeBacks(), 1u);
  EXPECT_FALSE(screen.console.handedOver());
  EXPECT_FALSE(platform::ConsoleHandedOver());

  // The text mode in force set again, the colours loaded, every cell back.
  EXPECT_EQ(platform::ScreenColumns(), 94);
  EXPECT_EQ(platform::ScreenRows(), 25);
  EXPECT_EQ(platform::RealScreen().cells, before.cells);
  EXPECT_EQ(platform::WhereXAbs(), 17);
  EXPECT_EQ(platform::WhereYAbs(), 9);
  EXPECT_EQ(platform::CursorShape(), platform::csInsert);
  uint8_t r1 = 0, g1 = 0, b1 = 0;
  GetColorRegister(1, r1, g1, b1);
  EXPECT_EQ((std::array<uint8_t, 3>{r1, g1, b1}), (std::array<uint8_t, 3>{r0, g0, b0}));
  // Shown whole again, and our hooks back as they were.
  EXPECT_GT(screen.console.presents(), presentsBefore);
  EXPECT_TRUE(ToneState().installed);
  EXPECT_TRUE(MouseState().eventsInstalled);
  EXPECT_TRUE(MouseState().visible);
  EXPECT_TRUE(KeyboardHooksInstalled());
  EXPECT_TRUE(platform::KeyPressed()) << "keys are read again";
}

TEST_F(OutsideProgram, WhatWasOffStaysOffAndAScreenOfTheDevicesSizeKeepsIt) {
  // The program never set a text mode: its screen has the terminal's size.
  testing::THeadlessScreen screen(100, 40);
  Paint();
  const platform::TScreenBuffer before = platform::RealScreen();
  screen.console.SetWhileHandedOver([] { platform::FillRect(1, 1, 100, 40, ' ', 0x07); });
  ASSERT_EQ(RunProgram({child}), 0);
  EXPECT_EQ(platform::ScreenColumns(), 100);
  EXPECT_EQ(platform::ScreenRows(), 40);
  EXPECT_EQ(platform::RealScreen().cells, before.cells);
  EXPECT_FALSE(ToneState().installed);
  EXPECT_FALSE(MouseState().eventsInstalled);
  EXPECT_FALSE(MouseState().visible);
  EXPECT_FALSE(KeyboardHooksInstalled());
}

TEST_F(OutsideProgram, AProgramThatCannotStartStillGivesTheScreenBack) {
  testing::THeadlessScreen screen;
  Paint();
  const platform::TScreenBuffer before = platform::RealScreen();
  // Executable, but neither a program nor a script.
  const std::string junk = dir + "/junk";
  std::ofstream(junk) << "\x7f" "ELF\x02\x01\x01 not really a program";
  chmod(junk.c_str(), 0755);
  screen.console.SetWhileHandedOver([] { platform::FillRect(1, 1, 80, 25, 'x', 0x70); });
  EXPECT_NE(RunProgram({junk}), 0);
  EXPECT_EQ(screen.console.handOvers(), 1u);
  EXPECT_EQ(screen.console.takeBacks(), 1u);
  EXPECT_EQ(platform::RealScreen().cells, before.cells);
  // A program that is not found is never started: the terminal stays ours.
  EXPECT_EQ(RunProgram({dir + "/missing"}), 2);
  EXPECT_EQ(screen.console.handOvers(), 1u);
}

}  // namespace
}  // namespace orb::ui
