/*
 * Runs real child programs and checks how they are found, what arguments reach them and which
 * codes come back. Most tests start a small script that writes its arguments to a file, which
 * Out() reads back. RunProgram's return value tells whether the program could be run, while
 * ProgramsState.LastExitCode holds the program's own end code. The later fixture adds a headless
 * console and follows the hand-over: our hooks stop, the child has the terminal, then the screen
 * and hooks return. PATH, the current folder and the hooks belong to the whole process, so tests
 * that change them put them back.
 */
#include "ui/kit/programs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/kit/kit_snapshot.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/mouse.h"
#include "ui/kit/text_modes.h"
#include "ui/kit/tone_queue.h"

namespace orb::ui {
namespace {

// A program that writes each of its arguments on a line of its own.
class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/orb_h10_prog_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::filesystem::create_directories(dir + "/bin");
    echo = dir + "/bin/echoargs";
    // The script opens its output with >, so each run replaces the last one's lines and Out()
    // shows the latest run alone.
    std::ofstream(echo) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir << "/out\"\n";
    // A file made by ofstream has no execute permission, and the script could not be started
    // without it.
    chmod(echo.c_str(), 0755);
    ResetProgramsState();
  }
  void TearDown() override {
    ResetProgramsState();
    // With an error code remove_all reports a failed deletion there instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Gives one entry per argument, and an empty list when the script has not run, since the file is
  // then missing.
  std::vector<std::string> Out() {
    std::ifstream in(dir + "/out");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string dir, echo;
};

TEST_F(Programs, ANameFullOfShellCharactersIsOneArgument) {
  const std::vector<std::string> names = {
      "a;b.dbf", "x & touch " + dir + "/pwned1", "$(touch " + dir + "/pwned2)", "it's \"quoted\"", "`id`|cat",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The second and third names would create pwned1 and pwned2 if a shell read them, which is why
    // both files are looked for after the loop.
    ASSERT_EQ(RunProgram({echo, name}), 0);
    EXPECT_EQ(ProgramsState.LastExitCode, 0);
    EXPECT_EQ(Out(), std::vector<std::string>{name});
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned1"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned2"));
}

TEST_F(Programs, ACommandTextRunsItsWordsWithoutAShell) {
  ASSERT_EQ(RunViaShell(echo + " /X", false), 0);
  EXPECT_EQ(Out(), std::vector<std::string>{"/X"});
  // The semicolon is ordinary text here, so a;rm stays one word and nothing is removed. Double
  // quotes do group: two words arrives as one argument without its quotes.
  ASSERT_EQ(RunViaShell(echo + " a;rm -rf " + dir + " \"two words\"", true), 0);
  EXPECT_EQ(Out(), (std::vector<std::string>{"a;rm", "-rf", dir, "two words"}));
  // Runs of blanks separate words without making empty ones, also at both ends.
  EXPECT_EQ(SplitCommandWords("  PROG.EXE   /X  "), (std::vector<std::string>{"PROG.EXE", "/X"}));
  EXPECT_EQ(RunViaShell("", false), 2);
  EXPECT_EQ(RunViaShell(dir + "/bin/missing", false), 2);
}

TEST_F(Programs, ProgramsAreFoundOnPathAndInTheOutsideFolderButNotInTheCurrentOne) {
  const char* old = getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  // The entry for the current folder stands first, so a lookup has to pass over it to reach the
  // bin folder.
  setenv("PATH", (std::string(".:") + dir + "/bin").c_str(), 1);
  EXPECT_EQ(FindProgram("echoargs"), echo);
  EXPECT_EQ(FindProgram("ECHOARGS.EXE"), echo) << "a DOS name finds its Linux program";
  std::filesystem::create_directories(dir + "/ext");
  std::filesystem::copy_file(echo, dir + "/ext/only_here");
  // The file exists in ext, but no PATH entry or hook names that folder yet.
  EXPECT_EQ(FindProgram("only_here"), "");
  OutsideProgramFolderHook.Set([this] { return dir + "\\ext"; });
  EXPECT_EQ(FindProgram("only_here"), dir + "/ext/only_here");
  setenv("PATH", saved.c_str(), 1);
  // The current folder is process-wide, and it must be left again before TearDown deletes the
  // folder it points to.
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir + "/ext");
  // With the outside folder unset, the current folder is the one place left that holds only_here.
  OutsideProgramFolderHook.Reset();
  EXPECT_EQ(FindProgram("only_here"), "") << "never from the current folder";
  std::filesystem::current_path(cwd);
}

TEST_F(Programs, ScriptHostViewerAndScreenSaver) {
  EXPECT_FALSE(RunWindowsScript("x.vbs")) << "no script host on this system";
  EXPECT_FALSE(RunScreenSaver()) << "none set";
  // The setting is a command text, so it is split into the script's path and the argument /S.
  ExternalScreenSaverSettingHook.Set([this] { return echo + " /S"; });
  EXPECT_TRUE(RunScreenSaver());
  EXPECT_EQ(Out(), std::vector<std::string>{"/S"});
  EXPECT_FALSE(ViewDbfFile("*.DBF"));
}

TEST_F(Programs, TheExitCommandRunsOnce) {
  SetExitCommand({echo, "install;now"});
  RunExitCommand();
  EXPECT_EQ(Out(), std::vector<std::string>{"install;now"});
  // With the first run's file deleted, a new one could come just from a second run.
  std::filesystem::remove(dir + "/out");
  RunExitCommand();
  EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
}

// The lookup never takes a program from the current (shared working) folder,
// whether PATH names it by an empty entry or by a relative one.
TEST_F(Programs, AProgramPlantedInTheWorkingFolderNeverStandsInForASystemOne) {
  const char* old = getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::copy_file(echo, dir + "/ls");
  std::filesystem::copy_file(echo, dir + "/orb_only_here");
  std::filesystem::current_path(dir);
  // The leading colon makes an empty PATH entry, which by POSIX rules means the current folder,
  // and the dot names it again. The saved PATH follows, so the system's own ls can still be found.
  setenv("PATH", (":.:" + saved).c_str(), 1);
  const std::string ls = FindProgram("ls");
  const std::string onlyHere = FindProgram("orb_only_here");
  // PATH and the folder are put back before the checks, so a failing one cannot leave them changed
  // for other tests.
  setenv("PATH", saved.c_str(), 1);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(ls.empty());
  EXPECT_NE(ls, dir + "/ls");
  EXPECT_EQ(ls.front(), '/');
  EXPECT_EQ(onlyHere, "");
}

TEST_F(Programs, TheOutsideFolderComesAfterPath) {
  std::filesystem::create_directories(dir + "/!_EXE");
  std::filesystem::copy_file(echo, dir + "/!_EXE/orb_tool");
  std::filesystem::copy_file(echo, dir + "/!_EXE/sh");
  // Backslashes and the trailing one are accepted, and the path found still has single forward
  // slashes.
  OutsideProgramFolderHook.Set([this] { return dir + "\\!_EXE\\"; });
  EXPECT_EQ(FindProgram("orb_tool"), dir + "/!_EXE/orb_tool");
  // A program called sh lies in both places, and the one on PATH wins.
  EXPECT_NE(FindProgram("sh"), dir + "/!_EXE/sh");
  EXPECT_FALSE(FindProgram("sh").empty());
}

TEST_F(Programs, EndCodesAndMissingPrograms) {
  // The return value 0 says that the program ran, whatever its end code: the 3 is found in
  // LastExitCode.
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 3"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 3);
  // $$ is the shell's own process id, so it ends by signal 9, which is reported as 128 + 9 = 137.
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -9 $$"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 128 + 9);
  EXPECT_EQ(RunProgram({"orb_no_such_program_here"}), 2);
  // -1 marks that no program ran, so a code from an earlier run cannot be taken for this one's.
  EXPECT_EQ(ProgramsState.LastExitCode, -1);
  EXPECT_EQ(RunProgram({}), 2);
  EXPECT_EQ(FindProgram(dir + "/missing"), "");
}

TEST_F(Programs, ArgumentsReachAProgramFoundOnPathUnchanged) {
  const std::string out = dir + "/args";
  // After sh -c and its script, the next argument becomes $0, here the output file, and the other
  // three become "$@". Each is printed with a bar behind it, so a split or changed argument would
  // show in the text.
  ASSERT_EQ(RunProgram({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "x; rm -rf /tmp/y", "$(id)"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "a b|x; rm -rf /tmp/y|$(id)|");
}

// The screen, the terminal and the keyboard, mouse and tone hooks around an
// outside program: what is stopped before it, what it finds while it runs,
// and that everything is back, the screen cell for cell, afterwards.
class OutsideProgram : public Programs {
 protected:
  // The base goes first because it makes the folder and the script; TearDown runs the other way
  // round.
  void SetUp() override {
    Programs::SetUp();
    ResetMouse();
    ResetKeyboard();
    ResetToneQueue();
    ResetTextModes();
    InstallOutsideProgramHooks();
  }
  void TearDown() override {
    ResetMouse();
    ResetKeyboard();
    ResetToneQueue();
    ResetTextModes();
    Programs::TearDown();
  }
  // Character and attribute both depend on column and row, so a shifted or partly restored screen
  // does not compare equal. Cell 1, 1 gets 'C' with attribute 8.
  static void Paint() {
    for (int r = 1; r <= platform::ScreenRows(); ++r)
      for (int c = 1; c <= platform::ScreenColumns(); ++c)
        platform::PutCell(c, r, platform::TCell{uint8_t('A' + (c + r) % 26), uint8_t((c * 7 + r) & 0xFF)});
  }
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
  // Showing the painted screen now keeps it out of the count of presents taken below.
  platform::UpdateConsole();
  // This is a copy of the cells, so what is drawn during the hand-over cannot change it.
  const platform::TScreenBuffer before = platform::RealScreen();
  uint8_t r0 = 0, g0 = 0, b0 = 0;
  GetColorRegister(1, r0, g0, b0);

  bool sawHandOver = false;
  const uint64_t presentsBefore = screen.console.presents();
  screen.console.Key(platform::kKeyEnter);  // typed while the program runs: the program's
  // The console calls this while it is handed over, so the checks inside see the state that holds
  // as the child gets the terminal.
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
    // The Enter queued above is waiting, yet it must not be seen until the terminal is back.
    EXPECT_FALSE(platform::KeyPressed());
    EXPECT_EQ(screen.console.presents(), presentsBefore);
    // What the program does to the screen and the adapter.
    platform::FillRect(1, 1, 94, 25, '%', 0x07);
    // Size, a colour register, cursor place and shape are all changed on purpose, so that each
    // check after the run proves a real restore.
    platform::SetScreenSize(80, 25);
    SetColorRegister(1, 63, 63, 0);
    platform::GotoXYAbs(1, 25);
    platform::SetCursorShape(platform::csNormal);
  });

  ASSERT_EQ(RunProgram({echo, "a line of the child"}), 0);
  EXPECT_EQ(ProgramsState.LastExitCode, 0);
  EXPECT_EQ(Out(), std::vector<std::string>{"a line of the child"}) << "the program ran";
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
  // The Enter is still in the queue, so the hand-over did not swallow it.
  EXPECT_TRUE(platform::KeyPressed()) << "keys are read again";
}

TEST_F(OutsideProgram, WhatWasOffStaysOffAndAScreenOfTheDevicesSizeKeepsIt) {
  // The program never set a text mode: its screen has the terminal's size.
  testing::THeadlessScreen screen(100, 40);
  Paint();
  const platform::TScreenBuffer before = platform::RealScreen();
  screen.console.SetWhileHandedOver([] { platform::FillRect(1, 1, 100, 40, ' ', 0x07); });
  ASSERT_EQ(RunProgram({echo, "a line of the child"}), 0);
  EXPECT_EQ(platform::ScreenColumns(), 100);
  EXPECT_EQ(platform::ScreenRows(), 40);
  EXPECT_EQ(platform::RealScreen().cells, before.cells);
  // None of these was on before the run, so the way back must restore the earlier state and not
  // simply install everything.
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
  // The literal is split because a hex escape takes every hex digit that follows, and the E of ELF
  // would be read as part of it.
  std::ofstream(junk) << "\x7f"
                         "ELF\x02\x01\x01 not really a program";
  chmod(junk.c_str(), 0755);
  screen.console.SetWhileHandedOver([] { platform::FillRect(1, 1, 80, 25, 'x', 0x70); });
  // The file is found, so the terminal is handed over before the start fails. It must then be
  // taken back exactly once, with the x-filled screen replaced by the old cells.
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
