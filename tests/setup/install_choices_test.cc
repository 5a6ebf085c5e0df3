// The choices of an interactive installation without the screen: the
// selections of a first installation and of an update, the builds the
// source does not hold, the folders that follow the program folder and the
// Linux default folders.
#include "setup/install_choices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orb::setup {
namespace {

// Each test starts from a fresh state and fresh choices, with a temporary source folder that holds
// one dummy archive. PrepareInstallChoices comes first and fills the choices from the state;
// ToggleChoice or DeriveChosenFolders then alter them, and Selected turns the flags into text to
// compare.
class InstallChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source holds the Linux build only.
    source_ = std::filesystem::temp_directory_path() / ("setup_choices_" + std::to_string(getpid()));
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    std::filesystem::create_directories(source_);
    // One byte is enough, since these tests only need the file to exist. Its lower-case name must
    // still match the component's ORB_32.
    std::ofstream(source_ / "orb_32.lzh") << "x";
    state.sourceFolder = source_.string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(source_); }
  // The selected archives, in field order.
  std::string Selected() {
    std::string out;
    for (size_t i = 0; i < kComponentCount; ++i)
      if (c.selected[i]) out += std::string(Component(i).archives) + ", ";
    return out;
  }
  std::filesystem::path source_;
  TInstallState state;
  TInstallChoices c;
};

TEST_F(InstallChoicesTest, FirstInstallationOffSelectsTheUpdateOnAgainEverything) {
  PrepareInstallChoices(state, c);
  EXPECT_TRUE(c.firstInstallation);
  const std::string all =
      "ORB_32, UCETX, UCET, MENY, DRUHDOFA, GENSES, FRM, PSC, ZAS, MAJ DKP, DOC, DFP, POMPROG, KSYMB, OLD, ";
  EXPECT_EQ(Selected(), all);
  ToggleChoice(c, 12);  // " Sestavy " off
  // Field 0 replaces the whole selection, so the manual change to field 12 is lost: GENSES is back
  // once the field is on again.
  ToggleChoice(c, 0);
  EXPECT_FALSE(c.firstInstallation);
  // ORB_PM belongs to an update too, but is left out here because the source lacks it.
  EXPECT_EQ(Selected(), "ORB_32, FRM, DOC, ");
  ToggleChoice(c, 0);
  EXPECT_EQ(Selected(), all);
}

TEST_F(InstallChoicesTest, BuildMissingFromTheSourceCannotBeChosen) {
  PrepareInstallChoices(state, c);
  EXPECT_FALSE(c.available[1]);
  EXPECT_FALSE(c.selected[1]);
  // Fields 6 and 7 act on components 0 and 1; without its archive, component 1 stays off.
  ToggleChoice(c, 7);
  EXPECT_FALSE(c.selected[1]);
  ToggleChoice(c, 6);
  EXPECT_FALSE(c.selected[0]);
  ToggleChoice(c, 6);
  EXPECT_TRUE(c.selected[0]);
  EXPECT_EQ(FormatCheckBox(6, true), "(\xFE)");
  EXPECT_EQ(FormatCheckBox(7, false), "( )");
  EXPECT_EQ(FormatCheckBox(8, false), "[ ]");
  EXPECT_EQ(FormatCheckBox(0, true), "[X]");
}

TEST_F(InstallChoicesTest, PathSwitchesStartAnUpdateIntoTheirFolders) {
  state.pathsGiven = true;
  state.programFolder = "/srv/orb/";
  state.dataFolder = "/srv/data";
  PrepareInstallChoices(state, c);
  EXPECT_FALSE(c.firstInstallation);
  EXPECT_EQ(Selected(), "ORB_32, FRM, DOC, ");
  EXPECT_EQ(c.folders.program, "/srv/orb/");
  EXPECT_EQ(c.folders.data, "/srv/data/");
  EXPECT_EQ(c.folders.forms, "/srv/data/FRM/");
}

TEST_F(InstallChoicesTest, DataFolderFollowsTheProgramFolderAndTheSubfoldersTheDataFolder) {
  PrepareInstallChoices(state, c);
  EXPECT_EQ(c.folders.program, DefaultProgramFolder());
  EXPECT_EQ(c.folders.data, c.folders.program);
  // The backslash becomes a slash, "." drops out and "x/.." cancels, leaving /srv/orb/new/.
  c.folders.program = "/srv/orb\\new/./x/..";
  DeriveChosenFolders(c);
  EXPECT_EQ(c.folders.program, "/srv/orb/new/");
  EXPECT_EQ(c.folders.data, "/srv/orb/new/");
  EXPECT_EQ(c.folders.forms, "/srv/orb/new/FRM/");
  // Only a changed program folder resets the data folder, so this one survives the second call and
  // the subfolders move under it.
  c.folders.data = "/srv/data";
  c.installFolder = "  ";
  DeriveChosenFolders(c);
  EXPECT_EQ(c.folders.program, "/srv/orb/new/");  // the program folder unchanged: the data folder stays
  EXPECT_EQ(c.folders.data, "/srv/data/");
  EXPECT_EQ(c.installFolder, DefaultInstallFolder());
  const std::string below[] = {c.folders.forms, c.folders.printerDefs, c.folders.lists, c.folders.documentation,
                               c.folders.assets};
  const char* names[] = {"FRM/", "DFP/", "LST/", "DOC/", "MAJ/"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(below[i], std::string("/srv/data/") + names[i]);
}

TEST(InstallFoldersTest, DefaultsAreAbsolute) {
  EXPECT_EQ(DefaultProgramFolder(), getuid() == 0 ? "/opt/orbanex/" : CleanFolder(std::getenv("HOME")) + "orbanex/");
  // Cutting the final slash first turns /opt/orbanex/ into /opt/orbanex-ins/.
  EXPECT_EQ(DefaultInstallFolder(), DefaultProgramFolder().substr(0, DefaultProgramFolder().size() - 1) + "-ins/");
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(CleanFolder("orb"), here + "/orb/");
  // Empty stays empty instead of becoming the current folder.
  EXPECT_EQ(CleanFolder(""), "");
  // A ".." at the root has nothing to remove and vanishes.
  EXPECT_EQ(CleanFolder("/../a//b\\"), "/a/b/");
}

}  // namespace
}  // namespace orb::setup
