#include "common/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/source_tree.h"
#include "platform/file_system.h"
#include "common/memory.h"

namespace orb::common {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

fs::path Fixture(const char* name) {
  return fs::path(orb::test_folders::SourceDir()) / "tests" / "common" / "fixtures" / "ini" / name;
}

// Visible line ends in failure messages.
std::string Shown(std::string s) {
  std::string r;
  for (char c : s) r += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
  return r;
}

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_ini_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    IniProgramDirectoryHook.Set([this] { return dir_.string(); });
  }
  void TearDown() override {
    ResetMemoryState();
    IniProgramDirectoryHook.Reset();
    ClearReadOnlyAttributeHook.Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Copies a fixture into the folder under the given name.
  fs::path Copy(const char* fixture, const char* name) {
    fs::path p = dir_ / name;
    WriteBytes(p, ReadBytes(Fixture(fixture)));
    return p;
  }
  void ExpectFileIs(const fs::path& p, const char* golden) {
    std::string want = ReadBytes(Fixture(golden));
    ASSERT_FALSE(want.empty()) << golden;
    std::string got = ReadBytes(p);
    EXPECT_EQ(got, want) << "got:\n" << Shown(got) << "want:\n" << Shown(want);
  }
  fs::path dir_;
};

TEST_F(IniFile, ReadWriteDeleteAndSaveGiveTheGoldenFile) {
  fs::path p = Copy("messy.ini", "TISK.INI");
  TIniFile ini;
  LoadIniFile(ini, "TISK.INI");  // a bare name is taken from the program directory
  ASSERT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.fileName, dir_.string() + "\\TISK.INI");
  EXPECT_EQ(ini.newFile, 0);
  EXPECT_EQ(ini.commentLine, "Nastaveni tisku faktur");

  struct Read {
    const char *section, *key, *def, *want;
  };
  const Read reads[] = {
      {"Tisk", "Tiskarna", "LPT2", "LPT1"},  // blanks around "=" and the value trimmed
      {"Tisk", "Okraj", "5", ""},            // after a ";[Stare]" comment: still in Tisk; empty value
      {"Tisk", "tiskarna", "X", "X"},        // case counts: added with its default
      {"Tisk", "Volba", "0", "0"},           // only in a later section: added to this one
  };
  for (const auto& r : reads) EXPECT_EQ(ReadIniValue(ini, r.section, r.key, r.def), r.want) << r.key;
  EXPECT_EQ(ReadIniValue(ini, "Firma", "Nazev", ""), "Zemědělské družstvo"_kam);  // "[Firma] hlavni udaje"
  WriteIniValue(ini, "Firma", "ico", "87654321");                                 // replaced, without the blanks
  WriteIniValue(ini, "Firma", "DIC", "CZ87654321");                               // added as the section's last line
  EXPECT_EQ(ReadIniValue(ini, "Banka", "Ucet", "0100"), "0100");                  // new section after Firma
  DeleteIniKey(ini, "Tisk", "Kopie");
  EXPECT_EQ(ReadIniValue(ini, "Stare", "Volba", "9"), "1");
  EXPECT_EQ(ReadIniValue(ini, "Firma", "ico", ""), "87654321");

  SaveIniFile(ini);
  EXPECT_EQ(ini.status, isIniOk);
  EXPECT_FALSE(ini.Loaded());  // the lines are released
  ExpectFileIs(p, "messy.saved.ini");

  // What was written reads back.
  LoadIniFile(ini, p.string());
  EXPECT_EQ(ReadIniValue(ini, "Tisk", "Kopie", "none"), "none");
  EXPECT_EQ(ReadIniValue(ini, "Firma", "DIC", ""), "CZ87654321");
  EXPECT_EQ(ReadIniValue(ini, "KONEC", "x", "y"), "y");
}

TEST_F(IniFile, NormalisedFileRoundTripsByteForByte) {
  fs::path p = Copy("normal.ini", "DBF_EXIM.INI");
  TIniFile ini;
  LoadIniFile(ini, p.string());
  EXPECT_EQ(ReadIniValue(ini, "Export", "Cesta", ""), "C:\\EXPORT");
  EXPECT_EQ(ReadIniValue(ini, "Export", "Oddelovac", ""), ";");
  EXPECT_EQ(ReadIniValue(ini, "Import", "Prepsat", "ANO"), "NE");
  WriteIniValue(ini, "Import", "Soubor", "BANKA.TXT");  // the same text again
  SaveIniFile(ini);
  ExpectFileIs(p, "normal.ini");
}

TEST_F(IniFile, MissingFileGetsEverySettingThatWasRead) {
  TIniFile ini;
  LoadIniFile(ini, "NOVY.INI");
  ASSERT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.newFile, 1);
  EXPECT_EQ(ReadIniValue(ini, "Obecne", "Jazyk", "CZ"), "CZ");
  EXPECT_EQ(ReadIniValue(ini, "Obecne", "Barvy", "ANO"), "ANO");
  EXPECT_EQ(ReadIniValue(ini, "Tisk", "Sirka", "80"), "80");
  EXPECT_EQ(ReadIniValue(ini, "Obecne", "Zvuk", "NE"), "NE");  // back in the first section
  SaveIniFile(ini);
  EXPECT_EQ(ini.status, isIniOk);
  ExpectFileIs(dir_ / "NOVY.INI", "new.saved.ini");
}

TEST_F(IniFile, DefaultContentsOfANewFileWrittenLineByLine) {
  TIniFile ini;
  LoadIniFile(ini, "PODM_VYP.INI");
  ASSERT_EQ(ini.newFile, 1);
  for (const char* line : {"; Nastaveni", "[A]", "x=1", "[KONEC]"}) ASSERT_TRUE(AppendIniLine(ini.lines, line));
  EXPECT_EQ(ReadIniValue(ini, "A", "x", "0"), "1");
  EXPECT_EQ(ReadIniValue(ini, "A", "y", "2"), "2");  // before [KONEC]
  SaveIniFile(ini);
  ExpectFileIs(dir_ / "PODM_VYP.INI", "defaults.saved.ini");
  // Loaded again, the first line is the comment line and survives a save.
  LoadIniFile(ini, "PODM_VYP.INI");
  EXPECT_EQ(ini.commentLine, " Nastaveni");
  SaveIniFile(ini);
  ExpectFileIs(dir_ / "PODM_VYP.INI", "defaults.saved.ini");
}

TEST_F(IniFile, LineKinds) {
  struct Case {
    const char* line;
    const char *name, *mark, *key, *value;
  };
  const Case cases[] = {
      {"[Tisk]", "Tisk", "[]", "", ""},
      {"[ Tisk ] dalsi text", " Tisk ", "[]", "", ""},  // the name is not trimmed
      {"Poznamka] bez", "", "", "", ""},                // "]" alone: no header
      {"a]b[c", "", "[]", "", ""},                      // "]" before "[": a header without a name
      {"  Klic =  hodnota \t", "", "", "Klic", "hodnota"},
      {"Klic=", "", "", "Klic", ""},
      {"a=b=c", "", "", "a", "b=c"},
      {";[Stare]", "", "", "", ""},         // a comment is never a header
      {"  ; [Stare] x=1", "", "", "", ""},  // nor an entry
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniLinePart(c.line, ilpWhole), c.line);
    EXPECT_EQ(IniLinePart(c.line, ilpSectionName), c.name) << c.line;
    EXPECT_EQ(IniLinePart(c.line, ilpHeaderMark), c.mark) << c.line;
    EXPECT_EQ(IniLinePart(c.line, ilpKey), c.key) << c.line;
    EXPECT_EQ(IniLinePart(c.line, ilpValue), c.value) << c.line;
  }
}

TEST_F(IniFile, CommentWithABracketedWordDoesNotSplitItsSection) {
  WriteBytes(dir_ / "A.INI", "[Hlavni]\r\n;[Stara] uz se nepouziva\r\nKlic=1\r\n");
  TIniFile ini;
  LoadIniFile(ini, "A.INI");
  EXPECT_EQ(ReadIniValue(ini, "Hlavni", "Klic", "0"), "1");
  EXPECT_EQ(ReadIniValue(ini, "Stara", "Klic", "7"), "7");  // a real section of its own is added
  SaveIniFile(ini);
  EXPECT_EQ(ReadBytes(dir_ / "A.INI"), "[Hlavni]\r\n;[Stara] uz se nepouziva\r\nKlic=1\r\n\r\n[Stara]\r\nKlic=7\r\n");
}

// Lines the program does not own are written back as they were read, long
// ones whole; what the program builds and what it reads stays within 255.
TEST_F(IniFile, LinesNotWrittenByTheProgramAreKeptByteForByte) {
  const std::string longValue(300, 'v');
  const std::string foreign = "  Cizi klic =  " + std::string(400, 'c') + "  ";
  WriteBytes(dir_ / "L.INI", "[S]\nK=" + longValue + "\n" + foreign + "\n  ;  poznamka \t\n[Jina]  \nX=1\n");
  TIniFile ini;
  LoadIniFile(ini, "L.INI");
  EXPECT_EQ(ReadIniValue(ini, "S", "K", ""), std::string(255, 'v'));
  WriteIniValue(ini, "S", "N", longValue);
  WriteIniValue(ini, "Jina", "X", " 2 ");
  SaveIniFile(ini);
  EXPECT_EQ(ini.status, isIniOk);
  EXPECT_EQ(ReadBytes(dir_ / "L.INI"), "[S]\r\nK=" + longValue + "\r\n" + foreign + "\r\n  ;  poznamka \t\r\nN=" +
                                           std::string(253, 'v') + "\r\n\r\n[Jina]\r\nX= 2\r\n");
}

// A line longer than a heap block (65,520 bytes) is kept as it is like any
// line the program does not write: the settings around it read and write as
// always, and the saved file has the line whole.
TEST_F(IniFile, ALineLongerThanAHeapBlockKeepsTheFileReadable) {
  const std::string huge = "Seznam=" + std::string(70000, 'x');
  WriteBytes(dir_ / "H.INI", "[S]\nK=1\n" + huge + "\n");
  TIniFile ini;
  LoadIniFile(ini, "H.INI");
  EXPECT_EQ(ini.status, isIniOk);
  EXPECT_EQ(ReadIniValue(ini, "S", "K", "0"), "1");
  WriteIniValue(ini, "S", "K", "2");
  SaveIniFile(ini);
  EXPECT_EQ(ini.status, isIniOk);
  EXPECT_EQ(ReadBytes(dir_ / "H.INI"), "[S]\r\nK=2\r\n" + huge + "\r\n");
}

// Every open is refused for access, as for a file its user may not read.
class TDeniedOpens : public platform::TFileSystem {
 public:
  int Open(const char*, int, mode_t) override { return -EACCES; }
};

// A settings file that exists but cannot be read is reported and never
// replaced by the defaults; one that cannot be written is reported too.
TEST_F(IniFile, FilesThatCannotBeReadOrWrittenAreReported) {
  std::vector<std::string> reports;
  THookScope<void(std::string_view, bool, int)> note(IniFileErrorHook, [&](std::string_view n, bool reading, int e) {
    reports.push_back(std::string(n) + (reading ? " read " : " write ") + std::to_string(e));
  });
  ClearReadOnlyAttributeHook.Set([](std::string_view) { return false; });
  WriteBytes(dir_ / "U.INI", "[S]\r\nK=1\r\n");
  const std::string name = (dir_ / "U.INI").string();
  {
    TIniFile ini;
    TDeniedOpens denied;
    platform::TFileSystemScope scope(denied);
    LoadIniFile(ini, name);
    EXPECT_TRUE(ini.Loaded());
    EXPECT_EQ(ReadIniValue(ini, "S", "K", "default"), "default");
    SaveIniFile(ini);
  }
  EXPECT_EQ(ReadBytes(dir_ / "U.INI"), "[S]\r\nK=1\r\n");
  EXPECT_EQ(reports, std::vector<std::string>{name + " read 5"});

  reports.clear();
  {
    TIniFile ini;
    LoadIniFile(ini, name);
    WriteIniValue(ini, "S", "K", "2");
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    faults.FailOpen(1, EACCES);
    SaveIniFile(ini);
    EXPECT_EQ(ini.status, isIniWriteError);
  }
  EXPECT_EQ(reports, std::vector<std::string>{name + " write 5"});
  EXPECT_EQ(ReadBytes(dir_ / "U.INI"), "[S]\r\nK=1\r\n");

  // A symbolic link planted in the settings file's place is not written
  // through: the file it points at keeps its bytes.
  reports.clear();
  ClearReadOnlyAttributeHook.Reset();
  WriteBytes(dir_ / "target", "do not touch");
  ASSERT_EQ(chmod((dir_ / "target").c_str(), 0444), 0);
  ASSERT_EQ(symlink((dir_ / "target").c_str(), (dir_ / "F_DESK00.INI").c_str()), 0);
  {
    TIniFile ini;
    LoadIniFile(ini, "F_DESK00.INI");
    WriteIniValue(ini, "S", "K", "3");
    SaveIniFile(ini);
    EXPECT_EQ(ini.status, isIniWriteError);
  }
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(ReadBytes(dir_ / "target"), "do not touch");
  struct stat st {};
  ASSERT_EQ(stat((dir_ / "target").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);  // the stand-in left the link's target alone
}

TEST_F(IniFile, LineEndsOfDosAndUnixFiles) {
  // LF, CR LF and a lone CR end lines; a Ctrl-Z ends the file.
  WriteBytes(dir_ / "E.INI", std::string("[S]\na=1\r\nb=2\rc=3\r\n\x1A"
                                         "d=4\r\n"));
  TIniFile ini;
  LoadIniFile(ini, "E.INI");
  EXPECT_EQ(ReadIniValue(ini, "S", "a", ""), "1");
  EXPECT_EQ(ReadIniValue(ini, "S", "b", ""), "2");
  EXPECT_EQ(ReadIniValue(ini, "S", "c", ""), "3");
  EXPECT_EQ(ReadIniValue(ini, "S", "d", "none"), "none");
}

TEST_F(IniFile, UnloadedImageReadsEmptyAndWritesNothing) {
  TIniFile ini;  // never loaded
  std::string r = "old";
  ReadIniValue(r, ini, "S", "K", "default");
  EXPECT_EQ(r, "");
  WriteIniValue(ini, "S", "K", "v");
  DeleteIniKey(ini, "S", "K");
  EXPECT_EQ(ini.lines.first, nullptr);
  ini.fileName = (dir_ / "X.INI").string();
  SaveIniFile(ini);
  EXPECT_FALSE(fs::exists(dir_ / "X.INI"));

  // After a save the image must be loaded again: a stray write does not
  // empty the file on a second save.
  WriteBytes(dir_ / "Y.INI", "[S]\r\nK=1\r\n");
  LoadIniFile(ini, "Y.INI");
  SaveIniFile(ini);
  WriteIniValue(ini, "S", "Other", "2");
  EXPECT_EQ(ReadIniValue(ini, "S", "K", "d"), "");
  SaveIniFile(ini);
  EXPECT_EQ(ReadBytes(dir_ / "Y.INI"), "[S]\r\nK=1\r\n");
}

TEST_F(IniFile, MemoryShortAtLoadOrLater) {
  std::string text = "[S]\r\n";
  for (int i = 0; i < 200; ++i) text += "Klic" + std::to_string(i) + "=hodnota\r\n";
  WriteBytes(dir_ / "M.INI", text);
  const size_t before = HeapBytesInUse();
  {
    TIniFile ini;
    SetHeapLimit(before + 2000);  // room for some of the lines only
    LoadIniFile(ini, "M.INI");
    EXPECT_EQ(ini.status, isIniOutOfMemory);
    EXPECT_FALSE(ini.Loaded());
    EXPECT_EQ(ini.lines.first, nullptr);
    EXPECT_EQ(HeapBytesInUse(), before);  // what was read is given back
    ResetMemoryState();
    SaveIniFile(ini);  // does nothing
    EXPECT_EQ(ReadBytes(dir_ / "M.INI"), text);
  }
  {
    TIniFile ini;
    LoadIniFile(ini, "M.INI");
    ASSERT_TRUE(ini.Loaded());
    SetHeapLimit(HeapBytesInUse());            // nothing more
    WriteIniValue(ini, "S", "Klic1", "jina");  // the line stays as it was
    WriteIniValue(ini, "S", "Novy", "1");      // not added
    EXPECT_EQ(ReadIniValue(ini, "S", "Klic1", ""), "hodnota");
    EXPECT_FALSE(AppendIniLine(ini.lines, "x=1"));
    ResetMemoryState();
    SaveIniFile(ini);
    EXPECT_EQ(ini.status, isIniOk);
    EXPECT_EQ(ReadBytes(dir_ / "M.INI"), text);
  }
  EXPECT_EQ(HeapBytesInUse(), before);
}

// Reads fail with EIO; everything else is the real file system.
class TFailingReads : public platform::TFileSystem {
 public:
  ssize_t PRead(int, void*, size_t, off_t) override { return -EIO; }
};

TEST_F(IniFile, ReadErrorLeavesTheImageUnusable) {
  WriteBytes(dir_ / "R.INI", "[S]\r\nK=1\r\n");
  TFailingReads failing;
  TIniFile ini;
  {
    platform::TFileSystemScope scope(failing);
    LoadIniFile(ini, "R.INI");
  }
  EXPECT_EQ(ini.status, isIniReadError);
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(ini.newFile, 0);
  EXPECT_EQ(ReadIniValue(ini, "S", "K", "d"), "");
  SaveIniFile(ini);
  EXPECT_EQ(ReadBytes(dir_ / "R.INI"), "[S]\r\nK=1\r\n");  // untouched
}

TEST_F(IniFile, AccessDeniedAtSaveClearsTheReadOnlyAttributeAndTriesAgain) {
  WriteBytes(dir_ / "RO.INI", "[S]\r\nK=1\r\n");
  std::vector<std::string> asked;
  for (bool cleared : {true, false}) {
    asked.clear();
    ClearReadOnlyAttributeHook.Set([&](std::string_view name) {
      asked.emplace_back(name);
      return cleared;
    });
    TIniFile ini;
    LoadIniFile(ini, "RO.INI");
    WriteIniValue(ini, "S", "K", cleared ? "2" : "3");
    platform::TFaultFileSystem faults;
    {
      platform::TFileSystemScope scope(faults);
      faults.FailOpen(1, EACCES);  // the first create is refused
      SaveIniFile(ini);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], ini.fileName);
    if (cleared) {
      EXPECT_EQ(ini.status, isIniOk);
      EXPECT_EQ(ReadBytes(dir_ / "RO.INI"), "[S]\r\nK=2\r\n");
    } else {
      // Not cleared: nothing written, the lines kept for another try.
      EXPECT_EQ(ini.status, isIniWriteError);
      EXPECT_TRUE(ini.Loaded());
      EXPECT_EQ(ReadBytes(dir_ / "RO.INI"), "[S]\r\nK=2\r\n");
      ini.status = isIniOk;
      SaveIniFile(ini);
      EXPECT_EQ(ini.status, isIniOk);
      EXPECT_EQ(ReadBytes(dir_ / "RO.INI"), "[S]\r\nK=3\r\n");
    }
  }
}

TEST_F(IniFile, OtherCreateAndWriteFailuresSetTheStatus) {
  WriteBytes(dir_ / "W.INI", "[S]\r\nK=1\r\n");
  bool asked = false;
  ClearReadOnlyAttributeHook.Set([&](std::string_view) { return asked = true; });
  {
    TIniFile ini;
    LoadIniFile(ini, "W.INI");
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    faults.FailOpen(1, ENOSPC);
    SaveIniFile(ini);
    EXPECT_EQ(ini.status, isIniWriteError);
    EXPECT_FALSE(ini.Loaded());  // the lines are released
    EXPECT_FALSE(asked);
  }
  {
    TIniFile ini;
    LoadIniFile(ini, "W.INI");
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    faults.FailWrite(1, ENOSPC);
    SaveIniFile(ini);
    EXPECT_EQ(ini.status, isIniWriteError);
  }
}

TEST_F(IniFile, ReadOnlyStandInRestoresTheOwnersWritePermission) {
  fs::path p = dir_ / "ATTR.INI";
  WriteBytes(p, "x");
  ASSERT_EQ(chmod(p.c_str(), 0444), 0);
  EXPECT_TRUE(ClearReadOnlyAttributeStandIn(p.string()));
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_TRUE(ClearReadOnlyAttributeStandIn(p.string()));  // nothing to clear
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // A folder is left alone; a missing file cannot be asked.
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  EXPECT_TRUE(ClearReadOnlyAttributeStandIn(dir_.string()));
  ASSERT_EQ(stat(dir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0555u);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  EXPECT_FALSE(ClearReadOnlyAttributeStandIn((dir_ / "NONE.INI").string()));
}

}  // namespace
}  // namespace orb::common
