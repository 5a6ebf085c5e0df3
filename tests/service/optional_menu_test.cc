// The optional menu ORB.MNU: the default content of a missing file, the
// entries and their command lines, the batch file of one entry, and the
// menu "Volitelná" running an entry's commands through the door.
#include "service/core/optional_menu.h"

#include <gtest/gtest.h>

#include "exchange/screens/outside_programs.h"
#include "platform/keys.h"
#include "service/screens/service_tools.h"
#include "service/service_fixture.h"
#include "ui/kit/programs.h"

namespace orb::service::test {
namespace {

class OptionalMenuTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ui::ResetProgramsState();
    ui::InstallOutsideProgramHooks();
  }
  void TearDown() override {
    ui::ResetProgramsState();
    ServiceTest::TearDown();
  }
  void WriteMenu(const std::string& utf8Lines) { Write(dir / "ORB.MNU", Utf8ToKamenicky(utf8Lines)); }
};

// The file's lines as the default content gives them (UTF-8, CR LF).
constexpr const char* kDefaultMenu =
    "1. Norton Comander\r\n @ECHO OFF\r\n CLS\r\n CD C:\\\r\n NC\r\n"
    "2. Výpis adresáře disku ...\r\n @ECHO OFF\r\n CLS\r\n C:\r\n DIR\r\n ECHO STISKNI COKOLIV ...\r\n"
    " PAUSE > NULL\r\n"
    "3. Výpis obsazení paměti...\r\n @ECHO OFF\r\n CLS\r\n MEM/C|MORE\r\n ECHO STISKNI COKOLIV ...\r\n"
    " PAUSE > NULL\r\n"
    "!\r\n"
    "================================================== \r\n"
    "  Pamatujte, že řádek začínající :\r\n"
    "    a) jakýmkoliv znakem označuje nabídku.\r\n"
    "    b) mezerou je interpretován jako příkaz DOSu\r\n"
    "    c) \"!\" označuje konec nabídky ... \r\n"
    "\r\n";

TEST_F(OptionalMenuTest, AMissingFileIsCreatedWithTheDefaultContentAndOffersItsThreeEntries) {
  std::vector<std::string> lines;
  ASSERT_EQ(LoadOptionalMenuLines(lines), 0);
  EXPECT_EQ(KamenickyToUtf8(Bytes("ORB.MNU")), kDefaultMenu);
  const std::vector<std::string> captions = OptionalMenuCaptions(lines);
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(KamenickyToUtf8(captions[1]), "2. Výpis adresáře disku ...");
  EXPECT_EQ(OptionalMenuCommands(lines, 3).size(), 5u);
  // A station other than 00 has a file of its own.
  shell::StartOptions().StationSuffix = "07";
  EXPECT_EQ(shell::FileNamePart(OptionalMenuFileName()), "ORB.M07");
}

TEST_F(OptionalMenuTest, EntriesAndCommandsEndAtTheMarker) {
  struct TCase {
    const char* file;
    size_t entries;
    int entry;
    std::vector<std::string> commands;
  };
  const TCase cases[] = {
      {"!\r\n1. Nic\r\n ls\r\n", 0, 1, {}},                // a first line "!": an empty menu
      {"1. Prázdná\r\n2. Dvě\r\n a\r\n b\r\n", 2, 1, {}},  // an entry without commands
      {"1. Prázdná\r\n2. Dvě\r\n a\r\n b\r\n", 2, 2, {" a", " b"}},
      {"1. Jedna\r\n x\r\n!konec\r\n y\r\n2. Za koncem\r\n", 1, 1, {" x"}},  // comment after the marker
      {"1. Jedna\r\n\r\n x\r\n", 1, 1, {" x"}},                              // an empty line is nothing
      {"1. Jedna\r\n x\r\n", 1, 2, {}},                                      // no such entry
  };
  for (const TCase& c : cases) {
    WriteMenu(c.file);
    std::vector<std::string> lines;
    ASSERT_EQ(LoadOptionalMenuLines(lines), 0);
    EXPECT_EQ(OptionalMenuCaptions(lines).size(), c.entries) << c.file;
    EXPECT_EQ(OptionalMenuCommands(lines, c.entry), c.commands) << c.file;
  }
}

TEST_F(OptionalMenuTest, AnEntryRunsItsCommandsInTurnAndOneWithoutCommandsRunsNothing) {
  const fs::path script = Script("krok");
  WriteMenu("1. Prázdná\r\n2. Dva kroky\r\n " + script.string() + " prvni\r\n " + script.string() +
            " druhy a \"treti slovo\"\r\n");
  EXPECT_EQ(RunOptionalMenuEntry(1), 0);
  EXPECT_FALSE(fs::exists(platform::NativeFileName(OptionalMenuBatchName()))) << "no commands, no batch file";
  EXPECT_EQ(Ran(), "");
  EXPECT_EQ(RunOptionalMenuEntry(2), 0);
  EXPECT_EQ(Ran(), "prvni\ndruhy a treti slovo\n");
  EXPECT_EQ(Bytes(OptionalMenuBatchName()),
            " " + script.string() + " prvni\r\n " + script.string() + " druhy a \"treti slovo\"\r\n");
}

// The lines of the command interpreter itself, as the default menu has
// them, never reach the door as programs: ECHO, CLS and PAUSE are passed
// over, a drive alone changes nothing, CD sets the folder of the next
// command, and a redirection is left out.
TEST_F(OptionalMenuTest, TheInterpretersOwnLinesAreDoneHereNotStartedAsPrograms) {
  fs::create_directories(dir / "SUB");
  const fs::path where = dir / "kde";
  Write(where,
        "#!/bin/sh\npwd >> \"" + (dir / "ran").string() + "\"; echo \"$*\" >> \"" + (dir / "ran").string() + "\"\n");
  fs::permissions(where, fs::perms::owner_all);
  WriteMenu("1. Dávka\r\n @ECHO OFF\r\n CLS\r\n C:\r\n CD SUB\r\n " + where.string() +
            " jedna > NULL\r\n ECHO STISKNI COKOLIV ...\r\n PAUSE > NULL\r\n");
  const fs::path before = fs::current_path();
  EXPECT_EQ(RunOptionalMenuEntry(1), 0);
  EXPECT_EQ(Ran(), fs::canonical(dir / "SUB").string() + "\njedna\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(OptionalMenuTest, ALineThatCannotStartStopsTheRestOfTheEntry) {
  const fs::path script = Script("krok");
  WriteMenu("1. Chyba\r\n /nonexistent/program\r\n " + script.string() + " potom\r\n");
  Keys().Key(kKeyEnter);  // the door's "stiskni cokoliv"
  EXPECT_EQ(RunOptionalMenuEntry(1), 0);
  EXPECT_EQ(Ran(), "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("/nonexistent/program"), std::string::npos) << warnings[0];
}

TEST_F(OptionalMenuTest, AMissingMenuFileEndsTheEntryWithItsError) { EXPECT_EQ(RunOptionalMenuEntry(1), 2); }

TEST_F(OptionalMenuTest, TheMenuShowsTheEntriesAndRunsTheChosenOneUntilEsc) {
  const fs::path script = Script("krok");
  WriteMenu("1. První\r\n " + script.string() + " jedna\r\n2. Druhá\r\n " + script.string() + " dva\r\n!\r\n");
  bool seen = false;
  Keys().Key(kKeyDown).Key(kKeyEnter).Key(kKeyEsc);
  ui::SetMenuKeyReader([&] {
    if (!seen) seen = ScreenHas("Volitelná") && ScreenHas("1. První") && ScreenHas("2. Druhá");
    return platform::ReadKeyWord();
  });
  ShowOptionalMenu();
  ui::SetMenuKeyReader(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Ran(), "dva\n");
}

}  // namespace
}  // namespace orb::service::test
