// The data backup and restore: the period in an archive name, the seven
// groups, the batch files' lines, the commands the program runs from them,
// and real round trips through Debian's archivers (jlha packs and lhasa
// unpacks the LZH archives; zip and unzip a second profile), with the empty
// folder, the missing medium and a foreign archive with a path that leaves
// its folder.
#include "service/core/data_backup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "base/tool_run.h"
#include "exchange/core/archive_members.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "platform/keys.h"
#include "records/shell/services.h"
#include "service/screens/data_backup_screen.h"
#include "service/service_fixture.h"

namespace orb::service::test {
namespace {

class DataBackupTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    orb::testing::KeepJavaOutOfTmp();
    transfer = dir / "transfer";
    fs::create_directories(transfer);
    exchange::TransferDriveFolderHook.Set([this](char) { return transfer.string() + "/"; });
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.InsExtDrive = 0;
    r.ProgAr = "jlha";
    r.ComAr = "a";
    r.ProgDeArc = "lhasa";
    r.ComDeArc = "e";
    r.ExtArc = "LZH";
    Write(dir / "FAKTUR.DAT", std::string(300, 'F'));
    Write(dir / "FAKTUR.IX", std::string(120, 'I'));
    Write(dir / "POZNAMKY.TXT", "not in the group's mask");
  }
  void TearDown() override {
    exchange::TransferDriveFolderHook.Reset();
    ServiceTest::TearDown();
  }
  void ZipProfile() {
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.ProgAr = "zip";
    r.ComAr = "-q";
    r.ProgDeArc = "unzip";
    r.ComDeArc = "-o -q";
    r.ExtArc = "ZIP";
  }
  std::vector<std::string> Members(const fs::path& archive) {
    std::vector<std::string> m;
    EXPECT_TRUE(ListArchiveMembers(archive.string(), m));
    std::sort(m.begin(), m.end());
    return m;
  }
  fs::path transfer;
};

TEST_F(DataBackupTest, ThePeriodInAnArchiveName) {
  const struct {
    const char* name;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"UCETrrmm", "0524", "UCET2405"}, {"DOFADATA", "0524", "DOFADATA"}, {"ARCHrrmmXYZ", "1123", "ARCH2311"},
      {"mmrr", "0324", "0324"},         {"rrrr", "0324", "24rr"},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstitutePeriodInArchiveName(c.name, c.suffix), c.expected) << c.name;
}

TEST_F(DataBackupTest, TheSevenGroups) {
  const char* descriptions[] = {"pořízená data",        "účetní data 03-24", "formuláře",     "archív dat",
                                "stav a pohyb majetku", "stav a pohyb DKP",  "kompletní data"};
  const char* names[] = {"DOFADATA", "UCET2403", "FORMULAR", "ORB_ARCH", "MAJETEK", "DKP", "ORB_ALL"};
  for (int g = 0; g < kBackupGroupCount; ++g) {
    const TBackupGroupInfo i = BackupGroupInfo(g);
    EXPECT_EQ(PlainMessageText(i.description), descriptions[g]) << g;
    EXPECT_EQ(i.archiveName, names[g]) << g;
    ASSERT_FALSE(i.folder.empty()) << g;
    EXPECT_EQ(i.folder.back(), '\\') << g;
  }
  EXPECT_EQ(BackupGroupInfo(0).mask, "*.DAT *.IX *.$?? *.&??");
  EXPECT_EQ(BackupGroupInfo(0).folder, BackupGroupInfo(6).folder);
  EXPECT_EQ(BackupGroupInfo(1).folder, shell::GetPeriodDataFolder() + "\\");
}

TEST_F(DataBackupTest, TheBatchFilesLines) {
  std::vector<std::string> z = GroupBackupBatchLines(0, "jlha a DOFADATA.LZH *.DAT", "27.12.2026");
  std::vector<std::string> expected = {"@echo off",
                                       "echo ┌──────────────────────┐",
                                       "echo │ Orbanex   27.12.2026 │",
                                       "echo └──────────────────────┘",
                                       "echo ╔══════════════════════════════════════════════════╗",
                                       "echo ║ ZALOHA - predpis pro zálohu dat programu Orbanex ║",
                                       "echo ╚══════════════════════════════════════════════════╝",
                                       "",
                                       "echo Komprimace dat, pořízená data",
                                       "@echo on",
                                       "jlha a DOFADATA.LZH *.DAT",
                                       ""};
  ASSERT_EQ(z.size(), expected.size());
  for (size_t i = 0; i < z.size(); ++i) EXPECT_EQ(PlainMessageText(z[i]), expected[i]) << i;
  const std::vector<std::string> all = CompleteBackupBatchLines("LHA", "27.12.2026");
  EXPECT_EQ(all[all.size() - 2], "LHA a -amrx ORB_ALL.LZH *.*");
  EXPECT_EQ(PlainMessageText(all[8]),
            "echo ║ a ve vsech podadresárích. Program Orbanex nesmí b∞t v pracovním adresári ║");
  const std::vector<std::string> back = RestoreBatchLines("27.12.2026");
  EXPECT_EQ(back.front(), "@ECHO OFF");
  EXPECT_EQ(PlainMessageText(back[1]), "REM ┌──────────────────────┐");
  EXPECT_EQ(back.back(), "  LHA.EXE x -cm+ ORB_ALL *.*");
  EXPECT_EQ(FormatAnswerLines(), (std::vector<std::string>{"", "", "N"}));

  // Of these lines the program runs only the commands.
  const auto commands = BatchCommands(z);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], (std::vector<std::string>{"jlha", "a", "DOFADATA.LZH", "*.DAT"}));
  EXPECT_TRUE(BatchCommands(back).size() == 1 && BatchCommands(back)[0][0] == "LHA.EXE");
  EXPECT_TRUE(BatchCommands({"color 03", "REM x", ":: y", "  ", "@echo off"}).empty());
  // The masks are expanded by the program, the DOS switches dropped.
  EXPECT_EQ(ExpandCommandWords({"jlha", "a", "-amrx", "X.LZH", "*.dat", "*.NONE"}, dir.string(), false),
            (std::vector<std::string>{"jlha", "a", "X.LZH", "FAKTUR.DAT"}));
  EXPECT_EQ(UnpackCommandWords("e /c+ /m+"), "e");
  EXPECT_EQ(UnpackCommandWords("x -v"), "x -v");
}

TEST_F(DataBackupTest, BackupAndRestoreRoundTripsThroughBothProfiles) {
  for (bool zip : {false, true}) {
    SCOPED_TRACE(zip ? "zip" : "lzh");
    if (zip) ZipProfile();
    const std::string archive = zip ? "DOFADATA.ZIP" : "DOFADATA.LZH";
    const std::string original = Bytes((dir / "FAKTUR.DAT").string());
    ScriptAnswers({true});
    ASSERT_TRUE(DataBackup(0)) << (warnings.empty() ? "" : warnings.back());
    ASSERT_TRUE(fs::exists(dir / archive));
    ASSERT_TRUE(fs::exists(transfer / archive));
    EXPECT_EQ(Members(transfer / archive), (std::vector<std::string>{"FAKTUR.DAT", "FAKTUR.IX"}));
    EXPECT_NE(reports.back().find("Vytvořené záložní kopie pečlivě uschovejte"), std::string::npos);
    // The group's batch file went to the backup folder.
    EXPECT_FALSE(fs::exists(dir / "ZALOHA0.BAT"));

    Write(dir / "FAKTUR.DAT", "changed since");
    fs::remove(dir / archive);
    ScriptAnswers({true, true});
    ASSERT_TRUE(DataRestore(0)) << (warnings.empty() ? "" : warnings.back());
    EXPECT_EQ(Bytes((dir / "FAKTUR.DAT").string()), original);
    EXPECT_NE(reports.back().find("Bylo provedeno obnovení dat ze záložní(ch) disket(y)."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "faktur.dat"));
    fs::remove(dir / archive);
    fs::remove(transfer / archive);
  }
}

// A unit whose folder is longer than the stored fields of old: the groups'
// folders are whole, and a backup and a restore there work in the unit's own
// folder and write nothing into the folders above it.
TEST_F(DataBackupTest, AUnitInALongFolderIsBackedUpAndRestoredInPlace) {
  const fs::path parent = dir / std::string(60, 'p');
  const fs::path unit = parent / std::string(150 - parent.string().size() - 1, 'u');
  ASSERT_EQ(unit.string().size(), 150u);
  fs::create_directories(unit);
  const auto names = [](const fs::path& folder) {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(folder)) n.insert(e.path().filename().string());
    return n;
  };
  const std::set<std::string> before = names(dir);
  shell::SetProgramDirectoryOverride(unit.string());
  const std::string working = shell::GetWorkingFolder();
  EXPECT_EQ(BackupGroupInfo(0).folder, working.back() == '\\' ? working : working + "\\");
  EXPECT_EQ(BackupGroupInfo(6).folder, BackupGroupInfo(0).folder);
  EXPECT_EQ(BackupGroupInfo(1).folder, shell::GetPeriodDataFolder() + "\\");
  Write(unit / "FAKTUR.DAT", std::string(300, 'F'));
  ScriptAnswers({true});
  ASSERT_TRUE(DataBackup(0)) << (warnings.empty() ? "" : warnings.back());
  EXPECT_TRUE(fs::exists(unit / "DOFADATA.LZH"));
  EXPECT_TRUE(fs::exists(transfer / "DOFADATA.LZH"));
  Write(unit / "FAKTUR.DAT", "changed since");
  fs::remove(unit / "DOFADATA.LZH");
  ScriptAnswers({true, true});
  ASSERT_TRUE(DataRestore(0)) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Bytes((unit / "FAKTUR.DAT").string()), std::string(300, 'F'));
  EXPECT_EQ(names(parent), std::set<std::string>{unit.filename().string()});
  EXPECT_EQ(names(dir), before);
  shell::SetProgramDirectoryOverride(dir.string());
}

// The archiver's word is not taken for what it unpacked: every member the
// archive lists must come out with its listed size and check sum, or nothing
// is restored. A damaged member (one byte of its packed data flipped, which
// some archivers unpack with exit status 0), and a ZIP carrying an LZH in its
// comment, which the LZH unpacker reads in place of the members listed (a
// settings file among them), both leave the group's folder as it was.
TEST_F(DataBackupTest, ARestoreTakesOnlyTheListedMembersAsTheyWereListed) {
  // The unpacker stands in for an archiver that ends with 0 whatever it met.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
  Write(dir / "unpacker", "#!/bin/sh\nlhasa \"$@\" >/dev/null 2>&1\nexit 0\n");
  fs::permissions(dir / "unpacker", fs::perms::owner_all);
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  ScriptAnswers({true});
  ASSERT_TRUE(DataBackup(0)) << (warnings.empty() ? "" : warnings.back());
  const std::string good = Bytes((transfer / "DOFADATA.LZH").string());
  // The polyglot: a ZIP of FAKTUR.DAT whose comment is an LZH of another
  // FAKTUR.DAT and of ORB.$NS.
  fs::create_directories(dir / "other");
  Write(dir / "other" / "FAKTUR.DAT", "from the hidden archive");
  Write(dir / "other" / "ORB.$NS", "hidden settings");
  ASSERT_EQ(std::system(
                ("cd '" + (dir / "other").string() + "' && jlha a hidden.lzh FAKTUR.DAT 'ORB.$NS' >/dev/null").c_str()),
            0);
  Write(dir / "mk.py",
        "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('FAKTUR.DAT','listed')\n"
        "z.comment=open(sys.argv[2],'rb').read()\nz.close()\n");
  const fs::path polyglot = dir / "polyglot.zip";
  ASSERT_EQ(std::system(("python3 '" + (dir / "mk.py").string() + "' '" + polyglot.string() + "' '" +
                         (dir / "other" / "hidden.lzh").string() + "'")
                            .c_str()),
            0);
  std::string damaged = good;
  damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x40);  // the last member's last packed byte
  struct {
    const char* name;
    std::string archive;
  } cases[] = {{"a flipped byte", damaged}, {"a ZIP with an LZH in its comment", Bytes(polyglot.string())}};
  shell::InstallationRecord().ProgDeArc = "unpacker";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(transfer / "DOFADATA.LZH", c.archive);
    fs::remove(dir / "DOFADATA.LZH");
    Write(dir / "FAKTUR.DAT", "changed since");
    warnings.clear();
    ScriptAnswers({true, true});
    EXPECT_FALSE(DataRestore(0));
    EXPECT_EQ(Bytes((dir / "FAKTUR.DAT").string()), "changed since");
    EXPECT_FALSE(fs::exists(dir / "ORB.$NS"));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("Soubor zálohy dat nelze přečíst"), std::string::npos) << warnings.back();
  }
  // The sound archive through the same unpacker is restored.
  Write(transfer / "DOFADATA.LZH", good);
  fs::remove(dir / "DOFADATA.LZH");
  ScriptAnswers({true, true});
  EXPECT_TRUE(DataRestore(0)) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Bytes((dir / "FAKTUR.DAT").string()), std::string(300, 'F'));
  setenv("PATH", path.c_str(), 1);
}

// A member listed with its DOS folder ("EI_\X.DAT", as a level-0 LZH
// header keeps it) and unpacked without folders is found by its own name.
TEST_F(DataBackupTest, AMemberListedWithABackslashFolderIsFoundByItsOwnName) {
  fs::create_directories(dir / "fresh");
  Write(dir / "fresh" / "DOFAKTUH.DAT", "abc");
  const std::vector<exchange::TArchiveMember> listed = {{"EI_\\DOFAKTUH.DAT", 3, 0x352441C2u}};
  std::vector<exchange::TUnpackedMember> unpacked;
  ASSERT_TRUE(exchange::MatchUnpackedMembers((dir / "fresh").string(), listed, exchange::TArchiveKind::Zip, unpacked));
  ASSERT_EQ(unpacked.size(), 1u);
  EXPECT_EQ(unpacked[0].name, "DOFAKTUH.DAT");
  // Another content under the same name is not the member.
  Write(dir / "fresh" / "DOFAKTUH.DAT", "abd");
  EXPECT_FALSE(exchange::MatchUnpackedMembers((dir / "fresh").string(), listed, exchange::TArchiveKind::Zip, unpacked));
}

TEST_F(DataBackupTest, AnEmptyGroupFolderRunsNoArchiver) {
  Script("packer");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  shell::InstallationRecord().ProgAr = "packer";
  ScriptAnswers({true});
  EXPECT_FALSE(DataBackup(4));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Žádné soubory k archivaci"), std::string::npos) << warnings.back();
  EXPECT_NE(warnings.back().find("\n\nArchivace dat přerušena.\n"), std::string::npos) << warnings.back();
  EXPECT_EQ(Ran(), "");
  setenv("PATH", path.c_str(), 1);
}

TEST_F(DataBackupTest, ARefusedMediumKeepsTheBackupOnDisk) {
  exchange::TransferDriveFolderHook.Set([](char) { return std::string("/nonexistent/medium/"); });
  ScriptAnswers({true, false, false, false});
  EXPECT_TRUE(DataBackup(0));
  EXPECT_TRUE(fs::exists(dir / "DOFADATA.LZH"));
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("byla provedena pouze záloha dat na pevném disku"), std::string::npos);
}

TEST_F(DataBackupTest, ARestoreWithoutMediumOrArchiveOnDisk) {
  ScriptAnswers({true, true, true});
  EXPECT_FALSE(DataRestore(0));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Soubor zálohy dat nebyl na pevném disku nalezen."), std::string::npos);
}

TEST_F(DataBackupTest, AForeignArchiveWithAPathOutsideItsFolderIsRefused) {
  ZipProfile();
  const fs::path evil = transfer / "DOFADATA.ZIP";
  const std::string py =
      "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('../ESCAPED.DAT','x')\n"
      "z.writestr('FAKTUR.DAT','y')\nz.close()\n";
  Write(dir / "mk.py", py);
  ASSERT_EQ(std::system(("python3 '" + (dir / "mk.py").string() + "' '" + evil.string() + "'").c_str()), 0);
  std::vector<std::string> m;
  EXPECT_FALSE(ListArchiveMembers(evil.string(), m));
  ScriptAnswers({true, true});
  EXPECT_FALSE(DataRestore(0));
  EXPECT_FALSE(fs::exists(dir.parent_path() / "ESCAPED.DAT"));
  EXPECT_EQ(Bytes((dir / "FAKTUR.DAT").string()), std::string(300, 'F'));
}

// The archive check knows an archive by what it holds: a ZIP behind one
// leading byte (which an archiver may still unpack), a file that holds an
// archive and then another (the lister would see the first one's members,
// unzip unpack the second one's), an empty or unknown file are refused;
// real ZIP and LZH archives pass.
TEST_F(DataBackupTest, AnArchiveOfNoKnownKindIsRefusedByItsContent) {
  Write(dir / "one.txt", "x");
  ASSERT_EQ(
      std::system(
          ("cd '" + dir.string() + "' && zip -q good.zip one.txt && jlha a1o5q good.lzh one.txt >/dev/null").c_str()),
      0);
  std::vector<std::string> m;
  EXPECT_TRUE(ListArchiveMembers((dir / "good.zip").string(), m));
  EXPECT_EQ(m, std::vector<std::string>{"one.txt"});
  EXPECT_TRUE(ListArchiveMembers((dir / "good.lzh").string(), m));
  EXPECT_EQ(m, std::vector<std::string>{"one.txt"});
  const std::string zip = Bytes((dir / "good.zip").string());
  const std::string lzh = Bytes((dir / "good.lzh").string());
  // A ZIP of a member the LZH does not list: unzip finds it from the end.
  Write(dir / "hidden.dat", "never listed");
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && zip -q hidden.zip hidden.dat").c_str()), 0);
  const std::string hidden = Bytes((dir / "hidden.zip").string());
  Write(dir / "two.arc", lzh + hidden);
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && unzip -l two.arc 2>/dev/null | grep -q hidden.dat").c_str()), 0)
      << "unzip reads the ZIP behind the LZH";
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {{"an LZH followed by a ZIP", lzh + hidden},
                 {"a ZIP followed by an LZH", zip + lzh},
                 {"a ZIP followed by a byte", zip + "X"},
                 {"an LZH followed by a byte", lzh + "X"},
                 {"zero byte before a ZIP", std::string(1, '\0') + zip},
                 {"other byte before a ZIP", "X" + zip},
                 {"empty file", ""},
                 {"only the end mark", std::string(1, '\0')},
                 {"text", "neither an LZH nor a ZIP archive"}};
  for (const auto& c : refused) {
    Write(dir / "bad.arc", c.bytes);
    EXPECT_FALSE(ListArchiveMembers((dir / "bad.arc").string(), m)) << c.name;
  }
}

TEST_F(DataBackupTest, TheCompleteBatchFiles) {
  const std::vector<std::string> all = {
      "@echo off",
      "echo ┌──────────────────────┐",
      "echo │ Orbanex   27.12.2026 │",
      "echo └──────────────────────┘",
      "echo ╔══════════════════════════════════════════════════════════════════════════╗",
      "echo ║ ALL_ARC1   - predpis pro rízení kompletní zálohy dat programu Orbanex    ║",
      "echo ╠══════════════════════════════════════════════════════════════════════════╣",
      "echo ║ Pri archivaci se zkomprimuje vsechny soubory v aktuálním adresári        ║",
      "echo ║ a ve vsech podadresárích. Program Orbanex nesmí b∞t v pracovním adresári ║",
      "echo ╠══════════════════════════════════════════════════════════════════════════╣",
      "echo ║ Pokud tento soubor neexistuje, je vzdy vytvoren programem ...            ║",
      "echo ╚══════════════════════════════════════════════════════════════════════════╝",
      "",
      "echo Komprimace kompletních dat ...",
      "@echo on",
      "LHA a -amrx ORB_ALL.LZH *.*",
      ""};
  const std::vector<std::string> back = {
      "@ECHO OFF",
      "REM ┌──────────────────────┐",
      "REM │ Orbanex   27.12.2026 │",
      "REM └──────────────────────┘",
      "REM ╔════════════════════════════════════════════════════════════════════════╗",
      "REM ║ ALL_ARC2.BAT - dávka pro obnovení kompletní zálohy dat programu Orbanex║",
      "REM ╠════════════════════════════════════════════════════════════════════════╣",
      "REM ║ Pri dearchivaci se rozbalí vsechny soubory do aktuálního adresáre      ║",
      "REM ║ a take do vsech podadresáru.                                           ║",
      "REM ╠════════════════════════════════════════════════════════════════════════╣",
      "REM ║ Pokud tento soubor neexistuje, je vzdy vytvoren programem ...          ║",
      "REM ╚════════════════════════════════════════════════════════════════════════╝",
      "ECHO Obnovení kompletní zálohy ...",
      "  LHA.EXE x -cm+ ORB_ALL *.*"};
  const std::vector<std::string> a = CompleteBackupBatchLines("LHA", "27.12.2026"), b = RestoreBatchLines("27.12.2026");
  ASSERT_EQ(a.size(), all.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(PlainMessageText(a[i]), all[i]) << i;
  ASSERT_EQ(b.size(), back.size());
  for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(PlainMessageText(b[i]), back[i]) << i;
}

TEST_F(DataBackupTest, AnEditedCompleteBatchFileRunsAsItIs) {
  Script("packer");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  shell::InstallationRecord().ProgAr = "packer";
  fs::create_directories(dir / "SUB");
  Write(dir / "SUB" / "X.DAT", "x");
  Write(dir / "ALL_ARC1.BAT", "@echo off\r\nREM the user's own\r\npacker mine\r\n");
  ScriptAnswers({true});
  EXPECT_FALSE(DataBackup(6));  // the user's line makes no archive
  EXPECT_EQ(Ran(), "mine\n");
  EXPECT_EQ(Bytes((dir / "ALL_ARC1.BAT").string()), "@echo off\r\nREM the user's own\r\npacker mine\r\n");
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Soubor se zálohou dat nebyl vytvořen."), std::string::npos);

  // Deleted, it is written again with the program's own lines, which pack
  // the folder and its subfolders.
  fs::remove(dir / "ALL_ARC1.BAT");
  fs::remove(dir / "ran");
  ScriptAnswers({true});
  DataBackup(6);
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(fs::exists(dir / "ALL_ARC1.BAT"));
  const std::string ran = Ran();
  EXPECT_EQ(ran.rfind("a ORB_ALL.LZH ", 0), 0u) << ran;
  EXPECT_NE(ran.find("SUB/X.DAT"), std::string::npos) << ran;
  EXPECT_NE(ran.find("FAKTUR.DAT"), std::string::npos) << ran;
}

// In network mode the complete backup takes the station out of the shared
// station list before the archiver packs the folder and logs it in again
// afterwards; a refused login stops the program.
TEST_F(DataBackupTest, TheCompleteBackupLogsTheStationOutAndInAgainAroundTheArchiver) {
  Script("packer");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  shell::InstallationRecord().ProgAr = "packer";
  shell::StartOptions().NetworkKind = shell::nkMsNet;
  std::vector<std::string> events;
  auto note = [&](const char* what) { events.push_back(std::string(what) + (fs::exists(dir / "ran") ? "+" : "-")); };
  bool loginWorks = true;
  shell::StationFileOpenHook.Set([] { return true; });
  shell::LogoutStationHook.Set([&] { note("logout"); });
  shell::CloseStationFileHook.Set([&] { note("close"); });
  shell::InitStationFileHook.Set([&] { note("init"); });
  shell::LoginStationHook.Set([&] { return note("login"), loginWorks; });
  ScriptAnswers({true});
  DataBackup(6);
  // "-": before the archiver ran, "+": after it.
  EXPECT_EQ(events, (std::vector<std::string>{"logout-", "close-", "init+", "login+"}));

  loginWorks = false;
  ScriptAnswers({true});
  int halted = 0;
  try {
    DataBackup(6);
  } catch (const ProgramHalt& h) {
    halted = h.code;
  }
  EXPECT_EQ(halted, 503);
  setenv("PATH", path.c_str(), 1);
}

TEST_F(DataBackupTest, FormattingHandsTheAnswerFileToTheSystemsProgram) {
  Write(dir / "FORMAT",
        "#!/bin/sh\necho \"$*\" > \"" + (dir / "args").string() + "\"\ncat > \"" + (dir / "answers").string() + "\"\n");
  fs::permissions(dir / "FORMAT", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  exchange::MediumSpaceHook.Set([](const std::string&) { return exchange::TMediumSpace{1457664, 1457664}; });
  ScriptAnswers({true});
  EXPECT_TRUE(FormatDiskette());
  setenv("PATH", path.c_str(), 1);
  exchange::MediumSpaceHook.Reset();
  EXPECT_EQ(Bytes((dir / "args").string()), "A: /U\n");
  EXPECT_EQ(Bytes((dir / "answers").string()), "\r\n\r\nN\r\n");
  EXPECT_FALSE(fs::exists(dir / "F.INP"));
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Disketa má kapacitu [1457664] byte."), std::string::npos) << reports.back();
}

TEST_F(DataBackupTest, TheCompressionSettingsAreSavedWhenConfirmed) {
  Keys().Key(kKeyEnter);
  EXPECT_TRUE(EditCompressionSettings());
  EXPECT_EQ(shell::InstallationRecord().ProgAr.str(), "jlha");
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(EditCompressionSettings());
}

}  // namespace
}  // namespace orb::service::test
