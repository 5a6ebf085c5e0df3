// The door for outside programs on the headless console: a program that is
// not found, the user's shell with the screen put back cell for cell, the
// current folder made current again, and the texts of the start results.
#include "exchange/screens/outside_programs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "platform/console.h"
#include "platform/file.h"
#include "recfile/error_texts.h"
#include "ui/entry/entry_fixture.h"
#include "ui/kit/programs.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;

class OutsideProgramsTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::ResetProgramsState();
    ui::InstallOutsideProgramHooks();
    ClearScreenForCommand = true;
    folder = fs::canonical(tmp.path()).string();
    keptFolder = fs::current_path().string();
    fs::current_path(folder);
    const char* shell = getenv("SHELL");
    keptShell = shell != nullptr ? shell : "";
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    // A screen with a different byte and colour in every cell.
    platform::TScreenBuffer& real = platform::RealScreen();
    for (size_t i = 0; i < real.cells.size(); ++i) real.cells[i] = {uint8_t('A' + i % 26), uint8_t(i % 127 + 1)};
    platform::GotoXYAbs(7, 3);
    platform::SetCursorShape(platform::csBlock);
  }
  void TearDown() override {
    fs::current_path(keptFolder);
    setenv("SHELL", keptShell.c_str(), 1);
    ui::ResetProgramsState();
    EntryTest::TearDown();
  }
  // A shell script that writes the folder it runs in into "ran" and then
  // changes its own folder.
  std::string Script(const std::string& name) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "#!/bin/sh\npwd > \"" << folder << "/ran\"\ncd /\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  std::string Ran() {
    std::ifstream in(folder + "/ran");
    std::string l;
    std::getline(in, l);
    return l;
  }

  orb::testing::TTempDir tmp;
  std::string folder, keptFolder, keptShell;
  std::vector<std::string> warnings;
};

TEST_F(OutsideProgramsTest, AProgramNotFoundShowsTheLineWaitsForAKeyThenTheBox) {
  const platform::TScreenBuffer before = platform::RealScreen();
  // Without a key the door stops at the line on the last row.
  EXPECT_THROW(RunCommandLine("orb_no_such_program /X"), ProgramHalt);
  EXPECT_EQ(Row(25, 1, 49), "Program ukoncen chybou [►2◄], stiskni cokoliv ...");
  EXPECT_TRUE(warnings.empty()) << "the box comes after the key";

  platform::RealScreen() = before;
  Keys().Key(' ');
  RunCommandLine("orb_no_such_program /X");
  EXPECT_EQ(LastCommandResult(), 2);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], CommandFailureText("orb_no_such_program /X", 2));
  EXPECT_NE(warnings[0].find("orb_no_such_program /X~~\x03" + recfile::DosErrorText(2)), std::string::npos);
  EXPECT_TRUE(platform::RealScreen().cells == before.cells) << "the screen is back before the box";
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(OutsideProgramsTest, AnEmptyCommandOpensTheUsersShellAndTheScreenComesBackCellForCell) {
  setenv("SHELL", Script("myshell").c_str(), 1);
  const platform::TScreenBuffer before = platform::RealScreen();
  bool cleared = false;
  // What the shell does to the device while it has it.
  Keys().SetWhileHandedOver([&] {
    cleared = platform::ReadScreenText(1, 1, 80) == std::string(80, ' ');
    platform::FillRect(1, 1, 80, 25, '#', 0x4E);
    platform::GotoXYAbs(1, 25);
  });
  RunDosShell();
  EXPECT_EQ(Ran(), folder) << "the shell ran";
  // The terminal handed over says how to come back, once.
  EXPECT_EQ(Keys().handedOverText(), "Příkazy operačního systému. Návrat do programu příkazem exit.\n");
  EXPECT_TRUE(cleared) << "the screen is cleared before the program";
  EXPECT_TRUE(platform::RealScreen().cells == before.cells);
  EXPECT_EQ(platform::WhereXAbs(), 7);
  EXPECT_EQ(platform::WhereYAbs(), 3);
  EXPECT_EQ(platform::CursorShape(), platform::csBlock);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(LastCommandResult(), 0);

  // With the clearing off the program finds the screen as it was.
  ClearScreenForCommand = false;
  RunDosShell();
  EXPECT_FALSE(cleared);
  // Other programs get no such line.
  const size_t said = Keys().handedOverText().size();
  RunCommandLine("\"" + Script("tool") + "\"");
  EXPECT_EQ(Keys().handedOverText().size(), said);
}

TEST_F(OutsideProgramsTest, TheFolderCurrentBeforeIsCurrentAfterEvenWhenItWasChanged) {
  const std::string prog = Script("tool");
  // The program runs in the current folder and changes its own.
  RunCommandLine("\"" + prog + "\" a b");
  EXPECT_EQ(Ran(), folder);
  EXPECT_EQ(fs::current_path().string(), folder);
  // Something that changes the program's own folder while the device is
  // handed over does not stay either.
  Keys().SetWhileHandedOver([] { ASSERT_EQ(chdir("/"), 0); });
  RunCommandLine("\"" + prog + "\"");
  EXPECT_EQ(Ran(), "/");
  EXPECT_EQ(fs::current_path().string(), folder);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(OutsideProgramsTest, TheBoxNamesTheResult) {
  struct TCase {
    int result;
    std::string text;
  };
  const TCase cases[] = {
      {1, std::string("Chyba provádení príkazu."_kam)},
      {-1, std::string("Nedostatek paměti pro spuštění programu."_kam)},
      {-4, std::string("Nedostatek paměti pro spuštění programu."_kam)},
      {-2, std::string("Chyba při volání externího programu."_kam)},
      {-3, std::string("Chyba při volání externího programu."_kam)},
      {-5, std::string("Nelze otevřít odkládací soubor pro uložení obsahu paměti."_kam)},
      {5, recfile::DosErrorText(5)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.result);
    const std::string t = CommandFailureText("ARJ a x", c.result);
    EXPECT_NE(t.find("Externí program vrátil chybu"_kam), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - c.text.size() - 10), "ARJ a x~~\x03" + c.text);
  }
}

}  // namespace
}  // namespace orb::exchange
