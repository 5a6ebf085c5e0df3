// Runs of the installer program itself: its switches with their exit codes,
// and installations from SETUP.INF into scratch folders from archives that
// Debian's jlha packs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/tool_run.h"

namespace {

namespace fs = std::filesystem;
using orb::testing::ReadWholeFile;
using orb::testing::RunTool;
using orb::testing::TTempDir;
using orb::testing::TToolResult;

// Starts the built installer as a separate process and judges it by its exit status, its two
// output streams and the files it leaves. One test passes it switches alone; the others use a
// fixture that packs archives with jlha into a scratch source folder, writes a SETUP.INF beside
// them, runs the update and compares the resulting tree. Pack and SetupInf have to come before
// Update, because the program reads both from that folder. The program is looked up below
// ORB_BINARY_DIR, or below the current folder when the variable is unset.
std::string SetupProgram() {
  const char* bin = std::getenv("ORB_BINARY_DIR");
  return std::string(bin ? bin : ".") + "/apps/setup";
}

// Leak detection is turned off because a sanitizer build would otherwise report leaks at exit and
// replace the very exit status that the tests compare.
TToolResult RunSetup(const std::vector<std::string>& params) {
  std::vector<std::string> argv{SetupProgram()};
  argv.insert(argv.end(), params.begin(), params.end());
  return RunTool(argv, "", {"ASAN_OPTIONS=detect_leaks=0"});
}

TEST(SetupProgramTest, SwitchesAndTheirExitCodes) {
  const std::string usage = "Pouziti: SETUP [Parametry]\n\nParametry:\n  /? ..... Vypis napovedy\n";
  const struct {
    std::vector<std::string> params;
    int status;
    std::string begins;
  } cases[] = {
      {{"/?"}, 1, usage},
      {{"-?", "/P=/srv/x"}, 1, usage},
      {{"/q"}, 1, "/Q Neznamy parametr ...\n" + usage},
      {{"-data"}, 1, "-DATA Neznamy parametr ...\n" + usage},
      {{"/E"}, 1, "/E Neznamy parametr ...\n"},
      {{"/M", "/M", "/M", "/M", "/M", "/M", "/M"}, 1, "Chyba instalace.  Neznamy parametr ...\n" + usage},
      // an interactive installation needs a terminal for its screen
      {{"/m"}, 1, ""},
      // the root is no place for the program
      {{"/P=/", "/E=/nonexistent"}, 1, ""},
  };
  for (const auto& c : cases) {
    const TToolResult r = RunSetup(c.params);
    const std::string shown = ::testing::PrintToString(c.params);
    ASSERT_TRUE(r.started) << SetupProgram();
    EXPECT_EQ(r.status, c.status) << shown << r.err;
    // Only the beginning is compared, so a row with an empty text accepts whatever the program
    // prints and checks its status alone.
    EXPECT_EQ(r.out.substr(0, c.begins.size()), c.begins) << shown;
  }
  // The refusal of a folder goes to the error stream, which the table above does not compare, so
  // it needs a run of its own.
  EXPECT_NE(RunSetup({"/P=/", "/E=/nonexistent"}).err.find("Adresář [/] nelze pro instalaci použít."), std::string::npos);
}

// A source folder with archives packed by jlha and the folders to install into.
class SetupInstallTest : public ::testing::Test {
 protected:
  // The program and data folders are only named here, not created: the installer has to make them
  // itself.
  void SetUp() override {
    ASSERT_TRUE(tmp_.ok());
    root_ = tmp_.path();
    src_ = root_ + "/src/";
    fs::create_directories(src_);
    prog_ = root_ + "/p/";
    data_ = root_ + "/d/";
  }
  // Packs the files (name, content) into the source folder's archive.
  void Pack(const std::string& archive, const std::map<std::string, std::string>& files) {
    // A fresh stage for each archive, entered with cd, so that jlha stores names relative to it,
    // such as SUB/INNER.F02, and not the scratch path.
    TTempDir stage;
    std::string cmd = "cd '" + stage.path() + "' && jlha a1q '" + src_ + archive + "'";
    for (const auto& [name, content] : files) {
      fs::create_directories(fs::path(stage.path() + "/" + name).parent_path());
      std::ofstream(stage.path() + "/" + name, std::ios::binary) << content;
      cmd += " '" + name + "'";
    }
    // The a command of jlha adds to an archive that exists, so a repacked archive could otherwise
    // keep members of its earlier packing.
    fs::remove(src_ + archive);
    const TToolResult r = RunTool({"/bin/sh", "-c", cmd + " >/dev/null 2>&1"}, "");
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(r.started && r.status == 0) << cmd;
  }
  // The temporary stream is closed at the end of the statement, so the list is completely on disk
  // before the program starts. Each call replaces the list before it.
  void SetupInf(const std::string& text) { std::ofstream(src_ + "SETUP.INF", std::ios::binary) << text; }
  TToolResult Update() { return RunSetup({"/X", "/P=" + prog_, "-d=" + data_, "/EXT=" + src_}); }
  // Every file below the root but the source, with its content.
  std::map<std::string, std::string> Tree() {
    // The root is cut off the keys, which therefore start with a slash, as in /p/orb_32. Folders
    // without files do not show up.
    std::map<std::string, std::string> t;
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.is_regular_file() && e.path().string().rfind(src_, 0) != 0)
        t[e.path().string().substr(root_.size())] = ReadWholeFile(e.path().string());
    return t;
  }
  // A file that does not exist also gives false, so a negative check means something only once the
  // tree has shown the file to be there.
  static bool Executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
  }

  TTempDir tmp_;
  std::string root_, src_, prog_, data_;
};

TEST_F(SetupInstallTest, ListedArchivesGoBelowTheirTargets) {
  Pack("ORB_32.LZH", {{"orb_32", "#!/bin/sh\necho 1\n"}, {"deduvuv", "#!/bin/sh\n"}});
  Pack("FRM.LZH", {{"FAKTURA.F01", "form 1\r\n"}, {"SUB/INNER.F02", "inner\r\n"}});
  Pack("INFO0001.LZH", {{"NEWS1.TXT", "one"}});
  Pack("INFO0002.LZH", {{"NEWS2.TXT", "two"}});
  Pack("HELP.LZH", {{"ORB.HLP", "help"}});
  SetupInf(
      "ORB_32.LZH   @PROG  {the programs}\r\n"
      " FRM.LZH @PROG  (a line that begins with a blank is skipped)\r\n"
      "FRM.LZH @DATA\\FRM\r\n"
      "INFO???? @DATA/DOC\r\n"
      "HELP.LZH @DATA\r\n"
      "ORB_32.LZH @DATA\\NOT_HERE  @END\r\n");
  const TToolResult r = Update();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("Hotovo, reinstalace ukončena"), std::string::npos) << r.err;
  const std::map<std::string, std::string> expected = {
      {"/p/orb_32", "#!/bin/sh\necho 1\n"}, {"/p/deduvuv", "#!/bin/sh\n"},
      {"/d/FRM/FAKTURA.F01", "form 1\r\n"}, {"/d/FRM/SUB/INNER.F02", "inner\r\n"},
      {"/d/DOC/NEWS1.TXT", "one"},          {"/d/DOC/NEWS2.TXT", "two"},
      {"/d/ORB.HLP", "help"},
  };
  // The whole tree is compared, so a stray file fails as well: /p/FAKTURA.F01 would mean that the
  // line with the leading blank was used, anything below /d/NOT_HERE that the end mark was missed.
  EXPECT_EQ(Tree(), expected);
  // Only the programs of the program archive may be run.
  EXPECT_TRUE(Executable(prog_ + "orb_32"));
  EXPECT_TRUE(Executable(prog_ + "deduvuv"));
  EXPECT_FALSE(Executable(data_ + "FRM/FAKTURA.F01"));
  EXPECT_FALSE(Executable(data_ + "ORB.HLP"));
}

TEST_F(SetupInstallTest, SecondRunIsIdenticalAndAnUpdateLeavesTheDataAlone) {
  Pack("ORB_32.LZH", {{"orb_32", "old program"}});
  Pack("FRM.LZH", {{"FAKTURA.F01", "old form"}});
  Pack("UCET.LZH", {{"UCET.DAT", "chart"}});
  SetupInf("ORB_32.LZH @PROG\nFRM.LZH @DATA\\FRM\nUCET.LZH @DATA\n");
  ASSERT_EQ(Update().status, 0);
  const auto first = Tree();
  ASSERT_EQ(Update().status, 0);
  // Names and contents are compared here, not the permissions.
  EXPECT_EQ(Tree(), first);

  // The user's data changes; the new version brings the program and forms.
  std::ofstream(data_ + "UCET.DAT", std::ios::binary) << "the user's chart";
  // No archive holds this file, so it shows that an update does not clear the data folder.
  std::ofstream(data_ + "KNIHA.DAT", std::ios::binary) << "records";
  Pack("ORB_32.LZH", {{"orb_32", "new program"}});
  Pack("FRM.LZH", {{"FAKTURA.F01", "new form"}});
  // UCET.LZH still lies in the source folder; only its absence from the new list keeps the user's
  // chart from being overwritten.
  SetupInf("ORB_32.LZH @PROG\nFRM.LZH @DATA\\FRM\n");
  ASSERT_EQ(Update().status, 0);
  const std::map<std::string, std::string> expected = {{"/p/orb_32", "new program"},
                                                       {"/d/FRM/FAKTURA.F01", "new form"},
                                                       {"/d/UCET.DAT", "the user's chart"},
                                                       {"/d/KNIHA.DAT", "records"}};
  EXPECT_EQ(Tree(), expected);
}

TEST_F(SetupInstallTest, FailuresStopTheListAndEndWithExitCodeOne) {
  Pack("FRM.LZH", {{"FAKTURA.F01", "form"}});
  std::ofstream(src_ + "BAD.LZH", std::ios::binary) << "this is no archive at all";
  // A damaged archive: the header of a real one, its data cut short.
  const std::string good = ReadWholeFile(src_ + "FRM.LZH");
  std::ofstream(src_ + "CUT.LZH", std::ios::binary) << good.substr(0, good.size() / 2 + 10);
  const struct {
    std::string inf;
    std::string message;
  } cases[] = {
      {"BAD.LZH @DATA\nFRM.LZH @DATA\n", src_ + "BAD.LZH není soubor typu LZH"},
      {"GONE.LZH @DATA\nFRM.LZH @DATA\n", "Soubor nebyl nalezen\n" + src_ + "GONE.LZH"},
  };
  for (const auto& c : cases) {
    SetupInf(c.inf);
    const TToolResult r = Update();
    EXPECT_EQ(r.status, 1) << c.inf;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The second line of each list names a good archive, so an empty tree proves that the run
    // ended at the first line instead of passing on.
    EXPECT_TRUE(Tree().empty()) << c.inf;
  }
  // A status of the extraction stops the list; what was unpacked stays.
  SetupInf("FRM.LZH @DATA\nCUT.LZH @DATA\\CUT\nFRM.LZH @DATA\\AFTER\n");
  const TToolResult r = Update();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Instalace nebyla úspěšně dokončena !"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(data_ + "FAKTURA.F01"));
  // The third line repeats an archive that has just unpacked well, so a missing AFTER folder can
  // only come from the stop at CUT.LZH.
  EXPECT_FALSE(fs::exists(data_ + "AFTER"));
}

TEST_F(SetupInstallTest, UnreadableListUnpacksNothing) {
  // An archive is there to be unpacked, so the empty tree at the end is due to the missing list.
  Pack("FRM.LZH", {{"FAKTURA.F01", "form"}});
  const TToolResult r = Update();  // no SETUP.INF
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Informace pro instalaci"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Hotovo"), std::string::npos) << r.err;
  EXPECT_TRUE(Tree().empty());
}

}  // namespace
