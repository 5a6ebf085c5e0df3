// The installer's rules that compute: switches, SETUP.INF lines, the
// selection of a first installation and of an update, the folders derived
// from the program folder and the texts of the extraction statuses.
#include "setup/setup_state.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"

namespace orb::setup {
namespace {

// Calls the installer's rules directly, without starting the program. Nearly all of them work on
// one TInstallState: the switches fill in its folders, the words of a SETUP.INF line become its
// archive path and target, and the selection and folder rules read and change the same record. The
// order of calls therefore matters: the folders must be set before words are applied or choices
// prepared. The selection tests also need a real source folder, because a build can be chosen only
// if its archive is found there.
TEST(SetupSwitchesTest, LettersAndValuesAsTheyAreWritten) {
  // The offending switch comes back in capitals, while folder values keep their spelling but are
  // tidied: /a//b/./c/../d becomes /a/b/d/, as c/.. cancels out and a closing slash is added. Six
  // switches are accepted and the seventh gives srTooMany, even when all are the same.
  struct {
    std::vector<std::string> params;
    TSwitchResult result;
    std::string offending, program, data, source;
    bool listMode, monochrome;
  } cases[] = {
      {{"/PROGRAM=/srv/orb", "/DATA=/srv/orb/data"}, srOk, "", "/srv/orb/", "/srv/orb/data/", "", false, false},
      // short forms, "-" for "/", lower case; the value keeps its spelling
      {{"-p=/Srv/Orb/", "/d=/srv/Data", "-e=/media/cd", "/x"}, srOk, "", "/Srv/Orb/", "/srv/Data/", "/media/cd/", true,
       false},
      {{"/m", "install"}, srOk, "", "", "", "", false, true},  // a parameter that is no switch is ignored
      {{"/P=/a//b/./c/../d"}, srOk, "", "/a/b/d/", "", "", false, false},
      {{"/?", "/Q"}, srUsage, "", "", "", "", false, false},
      {{"/q"}, srUnknown, "/Q", "", "", "", false, false},
      {{"-data"}, srUnknown, "-DATA", "", "", "", false, false},  // a value switch without "="
      {{"/EXT"}, srUnknown, "/EXT", "", "", "", false, false},
      {{"/"}, srUnknown, "/", "", "", "", false, false},
      {{"/M", "/M", "/M", "/M", "/M", "/M", "/M"}, srTooMany, "", "", "", "", false, false},
      {{"/M", "/M", "/M", "/M", "/M", "/M"}, srOk, "", "", "", "", false, true},
  };
  for (const auto& c : cases) {
    TInstallState s;
    std::string offending;
    const std::string shown = ::testing::PrintToString(c.params);
    EXPECT_EQ(ParseSetupSwitches(c.params, s, offending), c.result) << shown;
    EXPECT_EQ(offending, c.offending) << shown;
    // The remaining columns count only for srOk. In the row of seven /M the false for monochrome
    // is a filler, not a promise about the state after an error.
    if (c.result != srOk) continue;
    EXPECT_EQ(s.programFolder, c.program) << shown;
    EXPECT_EQ(s.dataFolder, c.data) << shown;
    EXPECT_EQ(s.sourceFolder, c.source) << shown;
    EXPECT_EQ(s.listMode, c.listMode) << shown;
    EXPECT_EQ(s.monochrome, c.monochrome) << shown;
    // One folder switch is enough to set the flag; /x or /m alone leaves it down.
    EXPECT_EQ(s.pathsGiven, !c.program.empty() || !c.data.empty() || !c.source.empty()) << shown;
  }
}

TEST(SetupSwitchesTest, RelativeFoldersAreTakenFromTheCurrentOne) {
  TInstallState s;
  std::string offending;
  // An empty value after the equals sign is valid and means the current folder, unlike /EXT
  // without the sign, which is an unknown switch.
  ASSERT_EQ(ParseSetupSwitches({"/P=orb", "/E="}, s, offending), srOk);
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(s.programFolder, here + "/orb/");
  EXPECT_EQ(s.sourceFolder, here + "/");
}

// A SETUP.INF of the source folder /src/, program folder /p/ and data folder /d/:
// each kept line gives the archive it unpacks and the folder.
TEST(SetupInfTest, LinesGiveArchivesAndTargets) {
  const std::string text =
      "ORB_32.LZH    @PROG   {the programs}\r\n"
      " a comment line is passed over\r\n"
      "FRM.LZH @DATA\\FRM\r\n"
      "ZAS.LZH @data/ZAS extra words are ignored\r\n"
      "DOC.LZH\r\n"             // keeps the folder of the line before
      "MAJ.LZH /opt/assets\r\n"  // a plain folder
      "KSYMB.LZH @PROG@DATA\r\n"  // @PROG wins
      "OLD.LZH x\r\n";
  // One state serves all the lines, which is how DOC.LZH, having no second word, inherits /d/ZAS
  // from the line before it.
  TInstallState s;
  s.sourceFolder = "/src/";
  s.programFolder = "/p/";
  s.dataFolder = "/d/";
  s.setupLines = SetupInfLines(text);
  // The mark is matched in either case, and the separator after it is not doubled: @data/ZAS with
  // /d/ gives /d/ZAS. In @PROG@DATA only the first mark is replaced, so the second stays as plain
  // text in /p/@DATA.
  const std::pair<std::string, std::string> expected[] = {
      {"/src/ORB_32.LZH", "/p/"},        {"/src/FRM.LZH", "/d/FRM"},    {"/src/ZAS.LZH", "/d/ZAS"},
      {"/src/DOC.LZH", "/d/ZAS"},        {"/src/MAJ.LZH", "/opt/assets"}, {"/src/KSYMB.LZH", "/p/@DATA"},
      {"/src/OLD.LZH", "x"},
  };
  // This must stop the test on a mismatch, since the loop indexes the expected pairs by the number
  // of kept lines.
  ASSERT_EQ(s.setupLines.size(), std::size(expected));
  for (size_t i = 0; i < s.setupLines.size(); ++i) {
    const auto words = SetupLineWords(s.setupLines[i]);
    // Word numbers count from 1: the first is the archive, the second the target, and later ones
    // change nothing.
    for (size_t w = 0; w < words.size(); ++w) ApplySetupInfWord(s, words[w], int(w) + 1);
    EXPECT_EQ(s.archivePath, expected[i].first) << s.setupLines[i];
    EXPECT_EQ(s.targetFolder, expected[i].second) << s.setupLines[i];
  }
  EXPECT_TRUE(s.programArchive);
}

TEST(SetupInfTest, FirstLineWithoutTargetUnpacksIntoTheCurrentFolder) {
  TInstallState s;
  s.sourceFolder = "/src/";
  // With no earlier line to inherit from, the target stays empty.
  ApplySetupInfWord(s, "HELP.LZH", 1);
  EXPECT_EQ(s.targetFolder, "");
  EXPECT_FALSE(s.programArchive);
}

TEST(SetupInfTest, NormalisedLines) {
  // An opening brace ends the line for good, so the B after {x} is lost too. Runs of blanks shrink
  // to one, yet a line that is a single blank stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"ORB_PM.LZH     @PROG    {program}", "ORB_PM.LZH @PROG"},
      {"A  B ", "A B"},
      {"A {x} B", "A"},
      {"{all comment", ""},
      {"X ", "X"},  // one trailing blank is dropped
      {" ", " "},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string line = in;
    NormaliseSetupLine(line);
    EXPECT_EQ(line, out) << "[" << in << "]";
  }
}

TEST(SetupInfTest, EndMarkBlankLinesAndTheFiftyLineLimit) {
  // The mark counts anywhere in a line, and that line is dropped with everything after it; hence
  // the empty list in the next check, where the mark stands in the first line.
  EXPECT_EQ(SetupInfLines("A.LZH\nB.LZH\nXX@ENDXX\nC.LZH\n"), (std::vector<std::string>{"A.LZH", "B.LZH"}));
  EXPECT_EQ(SetupInfLines("A.LZH @END\nB.LZH\n"), std::vector<std::string>{});
  // an empty line is kept and ends the list where the lines are used
  EXPECT_EQ(SetupInfLines("A.LZH\n\nB.LZH"), (std::vector<std::string>{"A.LZH", "", "B.LZH"}));
  std::string many;
  // Sixty lines, F0 to F59, go in. Fifty are kept, so the last one is F49, and the surplus is
  // dropped without an error.
  for (int i = 0; i < 60; ++i) many += "F" + std::to_string(i) + ".LZH\n";
  const auto kept = SetupInfLines(many);
  ASSERT_EQ(kept.size(), kMaxSetupLines);
  EXPECT_EQ(kept.back(), "F49.LZH");
}

TEST(SetupInfTest, ProgramArchives) {
  // Case, a leading folder and a missing extension make no difference, but the stem must match as
  // a whole: ORB_32X is refused although it begins with ORB_32.
  for (const char* w : {"ORB.LZH", "orb_pm.lzh", "X\\ORB_MAJ.LZH", "ORB_32", "ORB_32.LZH"})
    EXPECT_TRUE(IsProgramArchive(w)) << w;
  for (const char* w : {"FRM.LZH", "ORBX.LZH", "ORB_32X"}) EXPECT_FALSE(IsProgramArchive(w)) << w;
}

TEST(SetupStatusTest, TextsOfTheStatuses) {
  TInstallState s;
  s.targetFolder = "/d/FRM/";
  s.archivePath = "/src/INFO0001.LZH";
  s.sourceDrive = 'C';
  // Statuses that lie 10000 apart can share a text: 10003 reads like 3, and 19906 like 9906. One
  // without a text of its own is printed with its full number, so 19963 does not appear as 9963.
  // The list goes on after 0, 9906 and 19906 here; the other rows stop it.
  const struct {
    uint16_t status;
    std::string text;
    bool goesOn;
  } cases[] = {
      {0, "", true},
      {3, "Cesta [/d/FRM/] nebyla nalezena ", false},
      {15, "Neznámá jednotka ", false},
      {101, "Plný disk", false},
      {152, "Zařízení [C:] není připraveno", false},
      {2926, "Instalace přerušena uživatelem", false},
      {9906, "Žádné další soubory /src/INFO0001.LZH", true},
      {19906, "Žádné další soubory /src/INFO0001.LZH", true},
      {9964, "Vadný formát LZH souboru", false},
      // any other status is shown whole, not reduced
      {19963, "Instalace ukončena chybou [19963] ~~\x02Kontaktujte dodavatele programu !", false},
      {5, "Instalace ukončena chybou [5] ~~\x02Kontaktujte dodavatele programu !", false},
      {10003, "Cesta [/d/FRM/] nebyla nalezena ", false},
  };
  for (const auto& c : cases) {
    // The texts are in the Kamenicky encoding and have to be converted before they can equal the
    // UTF-8 literals.
    EXPECT_EQ(KamenickyToUtf8(ArchiveStatusText(s, c.status)), c.text) << c.status;
    EXPECT_EQ(StatusGoesOn(c.status), c.goesOn) << c.status;
  }
}

class SetupSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source holds the Linux build only.
    source_ = std::filesystem::temp_directory_path() / ("setup_sel_" + std::to_string(getpid()));
    std::filesystem::create_directories(source_);
    // The name is in lower case while the stems are in capitals, so the search must ignore case.
    // The content is no archive, which shows that presence alone makes a build available.
    std::ofstream(source_ / "orb_32.lzh") << "x";
    s.sourceFolder = source_.string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(source_); }
  // The selected stems, in table order.
  std::string Selected() {
    // A component is named by its first stem only, and a blank follows each name, the last
    // included.
    std::string out;
    for (size_t i = 0; i < kSelectionCount; ++i)
      if (s.selected[i]) out += std::string(Components()[i].stems[0]) + " ";
    return out;
  }
  std::filesystem::path source_;
  TInstallState s;
};

TEST_F(SetupSelectionTest, FirstInstallationOffSelectsTheUpdateOnAgainEverything) {
  PrepareInstallChoices(s);
  EXPECT_TRUE(s.firstInstallation);
  // The second build is missing even from the full selection, because the source does not hold it.
  const std::string all = "ORB_32 UCETX UCET MENY DRUHDOFA GENSES FRM PSC ZAS MAJ DOC DFP POMPROG KSYMB OLD ";
  EXPECT_EQ(Selected(), all);
  // The number is that of the box on the screen, not the index into selected. Switching the first
  // installation off and on sets the selection anew, so this change made by hand is gone at the
  // end.
  ToggleSelection(s, 11);  // " Sestavy " off
  ToggleSelection(s, 0);
  EXPECT_FALSE(s.firstInstallation);
  EXPECT_EQ(Selected(), "ORB_32 FRM DOC ");
  ToggleSelection(s, 0);
  EXPECT_EQ(Selected(), all);
}

TEST_F(SetupSelectionTest, BuildMissingFromTheSourceCannotBeChosen) {
  PrepareInstallChoices(s);
  EXPECT_FALSE(s.selected[1]);
  // Box 7 belongs to selected[1], the absent build, so the toggle has no effect. Box 6 belongs to
  // selected[0] and does switch.
  ToggleSelection(s, 7);
  EXPECT_FALSE(s.selected[1]);
  ToggleSelection(s, 6);
  EXPECT_FALSE(s.selected[0]);
  ToggleSelection(s, 6);
  EXPECT_TRUE(s.selected[0]);
  // The boxes of the builds have round brackets and the byte FE as their mark, the others square
  // brackets and an X.
  EXPECT_EQ(FormatCheckBox(6, true), "(\xFE)");
  EXPECT_EQ(FormatCheckBox(8, false), "[ ]");
  EXPECT_EQ(FormatCheckBox(0, true), "[X]");
}

TEST_F(SetupSelectionTest, PathSwitchesStartAnUpdate) {
  s.pathsGiven = true;
  s.programFolder = "/srv/orb/";
  s.dataFolder = "/srv/data/";
  PrepareInstallChoices(s);
  EXPECT_FALSE(s.firstInstallation);
  EXPECT_EQ(Selected(), "ORB_32 FRM DOC ");
  // Preparing the choices must not replace folders given by switches with the defaults.
  EXPECT_EQ(s.programFolder, "/srv/orb/");
  EXPECT_EQ(s.dataFolder, "/srv/data/");
}

TEST_F(SetupSelectionTest, DataFolderFollowsTheProgramFolderAndTheSubfoldersTheDataFolder) {
  PrepareInstallChoices(s);
  s.programFolder = "/srv/orb\\new";
  // The data folder is reset to the program folder only when the latter has changed since the last
  // call. Here it has; at the second call it has not, so /srv/data survives and merely gains its
  // slash.
  DeriveInstallFolders(s);
  EXPECT_EQ(s.programFolder, "/srv/orb/new/");
  EXPECT_EQ(s.dataFolder, "/srv/orb/new/");
  EXPECT_EQ(s.formsFolder, "/srv/orb/new/FRM/");
  s.dataFolder = "/srv/data";
  // A folder of blanks counts as not given and falls back to the default.
  s.installFolder = "  ";
  DeriveInstallFolders(s);
  EXPECT_EQ(s.programFolder, "/srv/orb/new/");  // unchanged program folder: the data folder stays
  EXPECT_EQ(s.dataFolder, "/srv/data/");
  EXPECT_EQ(s.installFolder, DefaultInstallFolder());
  const std::string subfolders[] = {s.formsFolder, s.printerFolder, s.listFolder, s.docFolder, s.assetsFolder};
  const char* names[] = {"FRM/", "DFP/", "LST/", "DOC/", "MAJ/"};
  // The subfolders hang below the data folder, not the program folder, so they moved when only the
  // data folder was edited.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(subfolders[i], std::string("/srv/data/") + names[i]);
}

TEST(SetupFoldersTest, DefaultsAndRefusedFolders) {
  EXPECT_EQ(DefaultProgramFolder(), getuid() == 0 ? "/opt/orbanex/" : CleanFolder(std::getenv("HOME")) + "orbanex/");
  // Some folders are refused with what lies below them, like /etc/orb, while /home and /tmp are
  // refused only themselves. An empty name is refused as well, and /../ because it resolves to the
  // root.
  for (const char* f : {"/", "", "/usr", "/etc/orb", "/usr/bin/", "/proc/1", "/home", "/tmp/", "/../"})
    EXPECT_TRUE(RefusedFolder(f)) << f;
  // These mark the other side of the border: /tmp/x/ and /usr/local/orb pass, so a plain
  // comparison with the beginnings /tmp or /usr would be too strict.
  for (const char* f : {"/opt/orbanex/", "/home/eva/orbanex", "/tmp/x/", "/srv/ucetnictvi", "/usr/local/orb"})
    EXPECT_FALSE(RefusedFolder(f)) << f;
}

}  // namespace
}  // namespace orb::setup
