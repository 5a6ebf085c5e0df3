// The installer's run from SETUP.INF over archives made by jlha in a
// scratch folder: the members land below their targets (INFO???? unpacks
// every matching archive), the programs of the program archive get execute
// permission, a second run leaves every file as it was; a missing archive,
// a list that cannot be read and a file that is no LZH archive stop with
// their messages. The switches are run against the real program.
#include "setup/install_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/kamenicky.h"
#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/core/lzh_member_fixture.h"

namespace orb::setup::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class InstallRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(::testing::TempDir()) / ("setup_run_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    orb::testing::KeepJavaOutOfTmp();
    console.writeLine = [this](std::string_view l) { lines.push_back(KamenickyToUtf8(l)); };
    console.warning = [this](std::string_view t) { messages.push_back(KamenickyToUtf8(t)); };
    console.ask = [this](std::string_view t) {
      messages.push_back(KamenickyToUtf8(t));
      return answer;
    };
  }
  void TearDown() override { fs::remove_all(root); }
  // An archive of jlha (level 1, -lh5-) in src holding the files (name -> bytes).
  void Archive(const std::string& name, const std::map<std::string, std::string>& files) {
    const fs::path work = root / ("make_" + name);
    fs::create_directories(work);
    std::string list;
    for (const auto& [file, bytes] : files) {
      fs::create_directories((work / file).parent_path());
      std::ofstream(work / file, std::ios::binary) << bytes;
      list += " '" + file + "'";
    }
    const std::string cmd =
        "cd '" + work.string() + "' && jlha a1o5q '" + (root / "src" / name).string() + "'" + list + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    fs::remove_all(work);
  }
  int Run() {
    return RunSetup({"/EXT=" + (root / "src").string(), "-program=" + (root / "prog").string(),
                     "/D=" + (root / "data").string(), "/X"},
                    console);
  }
  // Every file below the folder with its bytes and mode.
  std::map<std::string, std::string> Tree() const {
    std::map<std::string, std::string> t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || e.path().parent_path() == root / "src") continue;
      t[fs::relative(e.path(), root).string()] =
          ReadFile(e.path()) + "|" + std::to_string(int(fs::status(e.path()).permissions()));
    }
    return t;
  }
  fs::path root;
  TSetupConsole console;
  std::vector<std::string> lines, messages;
  bool answer = false;
};

TEST_F(InstallRunTest, TheListUnpacksEachArchiveBelowItsTargetAndAgainGivesTheSameFiles) {
  Archive("ORB_32.LZH", {{"orb_32", ReadFile("/bin/true")}, {"README.TXT", "text\n"}});
  Archive("FRM.LZH", {{"FAKTURA.FRM", "form"}, {"SUB/DOKLAD.FRM", "nested"}});
  Archive("INFO0001.LZH", {{"INFO1.TXT", "one"}});
  Archive("INFO0002.LZH", {{"INFO2.TXT", "two"}});
  std::ofstream(root / "src" / "SETUP.INF") << "ORB_32.LZH @PROG\r\n"
                                               " a comment line\r\n"
                                               "FRM.LZH    @DATA/FRM  {the forms}\r\n"
                                               "INFO????.LZH @DATA/DOC\r\n"
                                               "x@END\r\n"
                                               "OLD.LZH @DATA\r\n";
  ASSERT_EQ(Run(), 0) << ::testing::PrintToString(messages);
  EXPECT_EQ(ReadFile(root / "prog" / "README.TXT"), "text\n");
  EXPECT_EQ(ReadFile(root / "data" / "FRM" / "FAKTURA.FRM"), "form");
  EXPECT_EQ(ReadFile(root / "data" / "FRM" / "SUB" / "DOKLAD.FRM"), "nested");
  EXPECT_EQ(ReadFile(root / "data" / "DOC" / "INFO1.TXT"), "one");
  EXPECT_EQ(ReadFile(root / "data" / "DOC" / "INFO2.TXT"), "two");
  EXPECT_EQ(access((root / "prog" / "orb_32").c_str(), X_OK), 0);
  EXPECT_NE(access((root / "prog" / "README.TXT").c_str(), X_OK), 0);
  EXPECT_FALSE(fs::exists(root / "data" / "OLD.LZH"));
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages.back(), HasSubstr("Hotovo, reinstalace ukončena"));

  const auto first = Tree();
  messages.clear();
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Tree(), first);
}

TEST_F(InstallRunTest, WhatStopsTheListHasItsMessageAndExitCode) {
  // No list at all: the file-error box, nothing unpacked.
  EXPECT_EQ(Run(), 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages[0], HasSubstr("Informace pro instalaci"));
  EXPECT_THAT(messages.back(), HasSubstr("Instalace nebyla úspěšně dokončena !"));

  // A missing archive: "Ne" stops, "Ano" skips it.
  Archive("DOC.LZH", {{"A.TXT", "a"}});
  std::ofstream(root / "src" / "SETUP.INF") << "NONE.LZH @DATA\nDOC.LZH @DATA/DOC\n";
  messages.clear();
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(messages[0], HasSubstr("Soubor nebyl nalezen"));
  EXPECT_FALSE(fs::exists(root / "data" / "DOC" / "A.TXT"));
  answer = true;
  messages.clear();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile(root / "data" / "DOC" / "A.TXT"), "a");
  EXPECT_THAT(messages.back(), HasSubstr("Instalace byla úspěšně provedena."));

  // A system folder as the target: refused before anything is read.
  messages.clear();
  EXPECT_EQ(RunSetup({"/EXT=" + (root / "src").string(), "/P=/usr", "/D=" + (root / "data").string()}, console), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], HasSubstr("[\x01/usr/\x01] nelze instalovat"));

  // A list whose target leaves the installation's folders ends the run
  // before that archive is unpacked, with the target named.
  Archive("EVIL.LZH", {{"PWN.TXT", "pwn"}});
  for (const std::string& target : {(root / "elsewhere").string(), std::string("@DATA/../elsewhere")}) {
    std::ofstream(root / "src" / "SETUP.INF") << "EVIL.LZH " + target + "\n";
    messages.clear();
    EXPECT_EQ(Run(), 1) << target;
    ASSERT_FALSE(messages.empty()) << target;
    EXPECT_THAT(messages[0], HasSubstr("] neleží v adresáři programu ani dat.")) << target;
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "PWN.TXT")) << target;
  }

  // A file that is no LZH archive ends the run.
  std::ofstream(root / "src" / "BAD.LZH") << std::string(3000, 'x');
  std::ofstream(root / "src" / "SETUP.INF") << "BAD.LZH @DATA\n";
  messages.clear();
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(messages[0], HasSubstr("není soubor typu LZH"));
}

// An archive split over two diskettes (folders standing for drive A:): the
// first part FRM.#01 is found where FRM.LZH is missing, the parts are joined
// into the installation folder as FRM.LZH, the second diskette is asked for
// through the console, and the joined archive is unpacked. Declining the
// second diskette stops the archive with nothing unpacked; a diskette that
// holds neither FRM.LZH nor FRM.#01 asks for the next one.
TEST_F(InstallRunTest, AnArchiveSplitOverDiskettesIsJoinedAndUnpacked) {
  Archive("FRM.LZH", {{"FAKTURA.FRM", std::string(3000, 'f')}, {"DOKLAD.FRM", "doklad"}});
  const std::string whole = ReadFile(root / "src" / "FRM.LZH");
  const size_t half = whole.size() / 2;
  const std::string info = exchange::SaveInfoRecord("FRM.LZH", int64_t(whole.size()), 3600);
  fs::create_directories(root / "d1");
  fs::create_directories(root / "d2");
  std::ofstream(root / "d1" / "FRM.#01", std::ios::binary) << whole.substr(0, half);
  std::ofstream(root / "d1" / "SAVEINFO.001", std::ios::binary) << info;
  std::ofstream(root / "d2" / "FRM.#02", std::ios::binary) << whole.substr(half);
  std::ofstream(root / "d2" / "SAVEINFO.002", std::ios::binary) << info;
  fs::create_directories(root / "d0");
  fs::path drive = root / "d1";
  const THookScope<std::string(char)> folders(exchange::TransferDriveFolderHook,
                                              [&drive](char) { return drive.string(); });
  int asked = 0;
  console.ask = [&](std::string_view t) {
    messages.push_back(KamenickyToUtf8(t));
    ++asked;
    drive = drive == root / "d0" ? root / "d1" : root / "d2";
    return answer;
  };
  TInstallState state;
  state.archivePath = "A:\\FRM.LZH";
  state.targetFolder = (root / "data" / "FRM").string();
  state.installFolder = (root / "ins").string();
  bool aborted = false;
  int exitCode = 0;
  answer = false;
  EXPECT_FALSE(ExtractArchive(state, console, aborted, exitCode));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(fs::exists(root / "data" / "FRM" / "FAKTURA.FRM"));
  EXPECT_FALSE(fs::exists(root / "ins" / "FRM.LZH"));

  // Begun with a diskette that holds neither part: the next one is asked for.
  drive = root / "d0";
  asked = 0;
  answer = true;
  messages.clear();
  ASSERT_TRUE(ExtractArchive(state, console, aborted, exitCode)) << ::testing::PrintToString(messages);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_THAT(messages[0], HasSubstr("Soubor [A:\\FRM.LZH] nebyl nalezen."));
  EXPECT_THAT(messages[0], HasSubstr("Do mechaniky [\x02"
                                     "A:\x02] vložte další instalační disketu."));
  EXPECT_THAT(messages[1], HasSubstr("vložte disketu číslo"));
  EXPECT_EQ(ReadFile(root / "ins" / "FRM.LZH"), whole);
  EXPECT_EQ(ReadFile(root / "data" / "FRM" / "FAKTURA.FRM"), std::string(3000, 'f'));
  EXPECT_EQ(ReadFile(root / "data" / "FRM" / "DOKLAD.FRM"), "doklad");

  // The list of a reinstallation from drive A: is read from the diskette.
  fs::copy_file(root / "src" / "FRM.LZH", root / "d2" / "DOC.LZH");
  std::ofstream(root / "d2" / "SETUP.INF") << "DOC.LZH @DATA/DOC\r\n";
  drive = root / "d2";
  messages.clear();
  EXPECT_EQ(RunSetup({"/EXT=A", "/P=" + (root / "prog").string(), "/D=" + (root / "data").string(), "/X"}, console), 0)
      << ::testing::PrintToString(messages);
  EXPECT_EQ(ReadFile(root / "data" / "DOC" / "DOKLAD.FRM"), "doklad");
}

// An archive whose stored names reach out of the target: the drive and the
// leading backslash are dropped, so those members land in the target; the
// members with a ".." part are passed over; the installation goes on to its
// end and nothing is written outside the target.
TEST_F(InstallRunTest, AHostileArchiveWritesOnlyBelowItsTarget) {
  using exchange::test::StoredLzhMember;
  std::string archive;
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{{"..\\..\\OUT.TXT", "out"},
                                                                                    {"C:\\AUTOEXEC.BAT", "drive"},
                                                                                    {"\\ROOT.TXT", "root"},
                                                                                    {"SUB\\..\\..\\UP.TXT", "up"},
                                                                                    {"GOOD.TXT", "good"}}) {
    if (!archive.empty()) archive.pop_back();  // the end mark: another member follows
    archive += StoredLzhMember(name, bytes);
  }
  std::ofstream(root / "src" / "EVIL.LZH", std::ios::binary) << archive;
  std::ofstream(root / "src" / "SETUP.INF") << "EVIL.LZH @DATA/DOC\r\n";
  ASSERT_EQ(Run(), 0) << ::testing::PrintToString(messages);
  std::vector<std::string> written;
  for (const auto& [file, content] : Tree()) written.push_back(file + "=" + content.substr(0, content.find('|')));
  EXPECT_EQ(written, (std::vector<std::string>{"data/DOC/AUTOEXEC.BAT=drive", "data/DOC/GOOD.TXT=good",
                                               "data/DOC/ROOT.TXT=root"}));
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages.back(), HasSubstr("Instalace byla úspěšně provedena."));
}

TEST(SetupProgram, TheSwitchesOfTheRealProgramAndTheirExitCodes) {
  const char* bin = orb::test_folders::BinaryDir();
  const std::string program = std::string(bin) + "/apps/setup";
  struct {
    const char* params;
    int code;
    const char* shown;
  } const cases[] = {
      {"/?", 1, "Pouziti: SETUP [Parametry]"},
      {"-?", 1, "/PROGRAM=[Cilovy adresar pro program]"},
      {"/m /q", 1, "/Q Neznamy parametr ..."},
      {"-ext", 1, "-EXT Neznamy parametr ..."},
      {"/M /M /M /M /M /M /M", 1, "Chyba instalace.  Neznamy parametr ..."},
      {"/EXT=/nonexistent/orb_setup_src", 1, "Informace pro instalaci"},
  };
  for (const auto& c : cases) {
    const std::string cmd = "'" + program + "' " + c.params + " </dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.params << "\n" << out;
    EXPECT_THAT(out, HasSubstr(c.shown)) << c.params;
  }
}

// The interactive installation behind the entry screen: the editor plays the
// user, the source is the installer's own folder.
TEST_F(InstallRunTest, InteractiveSequenceUnpacksTheChosenArchivesAndNamesTheMissingOnes) {
  Archive("ORB_32.LZH", {{"orb_32", ReadFile("/bin/true")}});
  Archive("FRM.LZH", {{"FAKTURA.F01", "form"}});
  Archive("INFO0001.LZH", {{"INFO1.TXT", "one"}});
  Archive("INFO0002.LZH", {{"INFO2.TXT", "two"}});
  Archive("UCET.LZH", {{"UCET.DAT", "chart"}});
  const fs::path prog = root / "inst";
  bool sawFirstInstallation = false, pmAvailable = true;
  const int code = RunSetup(
      {}, console,
      [&](const TInstallState& state, TInstallChoices& c) {
        EXPECT_EQ(state.sourceFolder, (root / "src").string() + "/");
        sawFirstInstallation = c.firstInstallation;
        pmAvailable = c.available[1];
        c.selected[3] = false;  // " Účtová osnova " off
        c.folders.program = prog.string();
        DeriveChosenFolders(c);
        return true;
      },
      (root / "src").string());
  EXPECT_EQ(code, 0) << ::testing::PrintToString(messages);
  EXPECT_TRUE(sawFirstInstallation);
  EXPECT_FALSE(pmAvailable);
  EXPECT_TRUE(access((prog / "orb_32").c_str(), X_OK) == 0);
  EXPECT_EQ(ReadFile(prog / "FRM" / "FAKTURA.F01"), "form");
  EXPECT_EQ(ReadFile(prog / "DOC" / "INFO1.TXT"), "one");
  EXPECT_EQ(ReadFile(prog / "DOC" / "INFO2.TXT"), "two");
  EXPECT_FALSE(fs::exists(prog / "UCET.DAT"));
  for (const char* d : {"DFP", "LST", "MAJ"}) EXPECT_TRUE(fs::is_directory(prog / d)) << d;
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages.back(), HasSubstr("Instalace byla úspěšně dokončena."));
  // The archives of the sequence the source does not hold; the build that is
  // off and the component that was turned off are not tried.
  EXPECT_THAT(messages.back(), HasSubstr(":~VAR.LZH, LHA.LZH, HELP.LZH, UCETX.LZH, MENY.LZH"));
  EXPECT_THAT(messages.back(), ::testing::Not(HasSubstr("ORB_PM")));
  EXPECT_THAT(messages.back(), ::testing::Not(HasSubstr(" UCET.LZH")));
}

// The chart of a first installation lies in the files without a year; the
// new unit's register starts the year-named account lists with this year
// (F_GLOBAL.INI, read at the program's first start), so that the year's
// empty chart takes the installed one over. A unit with a register keeps it.
TEST_F(InstallRunTest, TheInstalledChartStartsTheYearNamedListsWithThisYear) {
  Archive("UCET.LZH", {{"UCET.DAT", "chart"}});
  Archive("UCETX.LZH", {{"UCETX.DAT", "groups"}});
  const fs::path prog = root / "inst";
  auto install = [&] {
    return RunSetup(
        {}, console,
        [&](const TInstallState&, TInstallChoices& c) {
          c.folders.program = prog.string();
          DeriveChosenFolders(c);
          return true;
        },
        (root / "src").string());
  };
  ASSERT_EQ(install(), 0) << ::testing::PrintToString(messages);
  EXPECT_EQ(ReadFile(prog / "UCET.DAT"), "chart");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(ReadFile(prog / "F_GLOBAL.INI"),
            "[FGlobal]\r\nRocniUctyOd=" + std::to_string(local.tm_year + 1900) + "\r\n");

  fs::remove(prog / "F_GLOBAL.INI");
  std::ofstream(prog / "F_GLOBAL.DAT") << "register";
  ASSERT_EQ(install(), 0) << ::testing::PrintToString(messages);
  EXPECT_FALSE(fs::exists(prog / "F_GLOBAL.INI"));

  // Without the chart archives nothing is written.
  fs::remove(prog / "F_GLOBAL.DAT");
  fs::remove(root / "src" / "UCET.LZH");
  fs::remove(root / "src" / "UCETX.LZH");
  ASSERT_EQ(install(), 0) << ::testing::PrintToString(messages);
  EXPECT_FALSE(fs::exists(prog / "F_GLOBAL.INI"));
}

TEST_F(InstallRunTest, InteractiveInstallationLeftOrWithoutScreen) {
  Archive("FRM.LZH", {{"FAKTURA.F01", "form"}});
  const std::string src = (root / "src").string();
  EXPECT_EQ(RunSetup(
                {"/M"}, console, [](const TInstallState&, TInstallChoices&) { return false; }, src),
            0);
  EXPECT_EQ(RunSetup({"/M"}, console, {}, src), 1);
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // the archive alone
}

}  // namespace
}  // namespace orb::setup::test
