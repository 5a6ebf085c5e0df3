// The ZIP reader against archives made by zip (stored and deflated members,
// folders, comments, a stream's data descriptors) with unzip as the oracle
// of bytes, times and folders; the codes of what it does not read; names
// that may not be written; Esc during a long member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "base/source_tree.h"
#include "internet/core/text_oracles.h"
#include "internet/core/zip_reader.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"

namespace orb::internet::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs a command in a folder; its exit status.
int Shell(const fs::path& folder, const std::string& command) {
  return std::system(("cd '" + folder.string() + "' && (" + command + ") >/dev/null 2>&1").c_str());
}

// Every file and folder below root: the relative path, and for a file its
// bytes and modification time.
struct TTreeEntry {
  bool folder = false;
  std::string bytes;
  int64_t mtime = 0;
  bool operator==(const TTreeEntry&) const = default;
};
std::map<std::string, TTreeEntry> Tree(const fs::path& root) {
  std::map<std::string, TTreeEntry> t;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    TTreeEntry x;
    x.folder = e.is_directory();
    if (!x.folder) {
      x.bytes = ReadFile(e.path());
      struct stat st;
      stat(e.path().c_str(), &st);
      x.mtime = st.st_mtime;
    }
    t[fs::relative(e.path(), root).string()] = x;
  }
  return t;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(g() & 0xFF);
  return s;
}

class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(::testing::TempDir()) / ("zip_reader_" + std::to_string(getpid()));
    fs::remove_all(root);
    src = root / "src";
    fs::create_directories(src / "sub" / "deeper");
    WriteFile(src / "CIS_KN8.TXT", "84713000|KUS|Notebooks\r\n" + std::string(3000, 'k'));
    WriteFile(src / "empty.txt", "");
    WriteFile(src / "sub" / "random.bin", RandomBytes(70000, 1));
    WriteFile(src / "sub" / "deeper" / "text.txt", std::string(100000, 'a') + "end");
    fs::create_directories(src / "emptydir");
    // Even seconds: the MS-DOS stamp keeps two-second steps.
    Shell(src, "find . -exec touch -h -d '2025-06-01 10:20:30' {} +");
    cwd = fs::current_path();
  }
  void TearDown() override {
    EXPECT_EQ(fs::current_path(), cwd) << "the reader changed the current folder";
    fs::remove_all(root);
  }
  // Extracts with the reader and with unzip; both trees.
  void ExpectSameAsUnzip(const fs::path& archive) {
    const fs::path mine = root / "mine", theirs = root / "theirs";
    fs::remove_all(mine);
    fs::remove_all(theirs);
    fs::create_directories(mine);
    ASSERT_EQ(Shell(root, "unzip -q '" + archive.string() + "' -d '" + theirs.string() + "'"), 0);
    EXPECT_EQ(ExtractZipArchive(archive.string(), mine.string()), zipOk);
    const auto a = Tree(mine), b = Tree(theirs);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, entry] : b) {
      ASSERT_TRUE(a.count(name)) << name;
      EXPECT_EQ(a.at(name).folder, entry.folder) << name;
      EXPECT_TRUE(a.at(name).bytes == entry.bytes) << name;
      EXPECT_EQ(a.at(name).mtime, entry.mtime) << name;
    }
  }
  fs::path root, src, cwd;
};

TEST_F(ZipReaderTest, ArchivesOfZipExtractAsUnzipExtractsThem) {
  struct {
    const char* name;
    std::string command;
  } const cases[] = {
      {"deflated", "zip -q -r -9 ../deflated.zip ."},
      {"stored", "zip -q -r -0 ../stored.zip ."},
      // one-line comments for every member, and one for the archive
      {"comments",
       "(for i in 1 2 3 4 5 6 7 8 9; do echo comment $i; done; echo archive) | zip -q -r -c -z "
       "../comments.zip ."},
      // written to a stream: sizes and CRC in data descriptors after the data
      {"stream", "zip -q -r - . | cat > ../stream.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Shell(src, c.command), 0);
    ExpectSameAsUnzip(root / (std::string(c.name) + ".zip"));
  }
}

TEST_F(ZipReaderTest, TheStreamsMembersCarryDataDescriptors) {
  // The archive the stream case reads: deflated members with flag bit 3 and
  // sizes 0 in their local headers.
  ASSERT_EQ(Shell(src, "zip -q - CIS_KN8.TXT | cat > ../one.zip"), 0);
  const std::string bytes = ReadFile(root / "one.zip");
  ASSERT_GE(bytes.size(), 30u);
  EXPECT_EQ(uint8_t(bytes[6]) & 8, 8);
  EXPECT_EQ(bytes.substr(18, 4), std::string(4, '\0'));
  EXPECT_EQ(ExtractZipArchive((root / "one.zip").string(), (root / "out").string()), zipOk);
  EXPECT_EQ(ReadFile(root / "out" / "CIS_KN8.TXT"), ReadFile(src / "CIS_KN8.TXT"));
}

TEST_F(ZipReaderTest, WhatTheReaderDoesNotReadHasItsCode) {
  ASSERT_EQ(Shell(src, "zip -q -Z bzip2 ../bzip2.zip CIS_KN8.TXT"), 0);
  ASSERT_EQ(Shell(src, "zip -q -P secret ../encrypted.zip CIS_KN8.TXT"), 0);
  ASSERT_EQ(Shell(src, "zip -q -0 ../lzma.zip CIS_KN8.TXT"), 0);
  // The stored member marked as LZMA (method 14) in its local header.
  std::string lzma = ReadFile(root / "lzma.zip");
  lzma[8] = 14;
  WriteFile(root / "lzma.zip", lzma);
  WriteFile(root / "notes.txt", "not an archive at all");
  WriteFile(root / "NODOT", "PK\x03\x04 whatever");
  // the dot of a folder above does not make the name one with a dot
  fs::create_directories(root / "in.dir");
  WriteFile(root / "in.dir" / "NODOT", "PK\x03\x04 whatever");
  fs::create_directories(root / "folder.zip");
  struct {
    const char* name;
    int32_t code;
  } const cases[] = {
      {"bzip2.zip", zipBadMethod}, {"lzma.zip", zipBadMethod}, {"encrypted.zip", zipEncrypted},
      {"notes.txt", zipNotZip},    {"NODOT", zipNotZip},       {"in.dir/NODOT", zipNotZip},
      {"folder.zip", zipNotZip},
  };
  for (const auto& c : cases) {
    fs::remove_all(root / "out");
    EXPECT_EQ(ExtractZipArchive((root / c.name).string(), (root / "out").string()), c.code) << c.name;
    EXPECT_FALSE(fs::exists(root / "out" / "CIS_KN8.TXT")) << c.name;
  }
}

TEST_F(ZipReaderTest, DamagedMembersAreDeletedAndStopTheWalk) {
  ASSERT_EQ(Shell(src, "zip -q -9 ../base.zip CIS_KN8.TXT empty.txt"), 0);
  const std::string base = ReadFile(root / "base.zip");
  struct {
    const char* name;
    size_t offset;
    uint8_t value;
    int32_t code;
  } const cases[] = {
      {"crc", 14, 0x5A, zipCrcError},         // the local header's CRC-32
      {"smaller size", 22, 0x10, zipNotZip},  // decodes to more than the stated 16 bytes
      {"signature", 0, 'Q', zipNotZip},
  };
  for (const auto& c : cases) {
    std::string bytes = base;
    bytes[c.offset] = char(c.value);
    if (c.offset == 22) bytes[23] = 0;
    WriteFile(root / "bad.zip", bytes);
    fs::remove_all(root / "out");
    fs::create_directories(root / "out");
    EXPECT_EQ(ExtractZipArchive((root / "bad.zip").string(), (root / "out").string()), c.code) << c.name;
    EXPECT_TRUE(fs::is_empty(root / "out")) << c.name;
  }
}

// A member that defers its sizes to a data descriptor (zero sizes in its
// local header) but decodes to far more than its directory entry states: a
// few kilobytes that would write many megabytes. It is refused (code 4) and
// nothing of it stays, also when the directory does not state the sizes
// either (then deflate's own limit of 1,032 to 1 stops it).
TEST_F(ZipReaderTest, AMemberThatDecodesFarBeyondItsStatedSizeIsRefused) {
  const char* maker = R"PY(
import struct, sys, zlib
data = bytes(20 * 1024 * 1024)
comp = zlib.compressobj(9, zlib.DEFLATED, -15)
body = comp.compress(data) + comp.flush()
stated_c, stated_u = (len(body), 1000) if sys.argv[2] == "stated" else (0, 0)
name = b"BOMB.TXT"
crc = zlib.crc32(data)
local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 8, 8, 0, 0x21, 0, 0, 0, len(name), 0) + name
desc = struct.pack("<IIII", 0x08074B50, crc, len(body), len(data))
central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 8, 8, 0, 0x21, crc, stated_c, stated_u,
                      len(name), 0, 0, 0, 0, 0, 0) + name
offset = len(local) + len(body) + len(desc)
end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), offset, 0)
open(sys.argv[1], "wb").write(local + body + desc + central + end)
)PY";
  WriteFile(root / "make_bomb.py", maker);
  for (const char* kind : {"stated", "unstated"}) {
    ASSERT_EQ(Shell(root, std::string("python3 make_bomb.py bomb.zip ") + kind), 0) << kind;
    EXPECT_LT(fs::file_size(root / "bomb.zip"), 64u * 1024) << kind;
    fs::remove_all(root / "out");
    fs::create_directories(root / "out");
    EXPECT_EQ(ExtractZipArchive((root / "bomb.zip").string(), (root / "out").string()), zipNotZip) << kind;
    EXPECT_TRUE(fs::is_empty(root / "out")) << kind;
  }
}

// A member whose local header states other sizes than its directory entry
// (here 0xFFFFFFFF, with the directory's 1,000 bytes) is held to the
// directory: it is refused before anything is written, where the local
// sizes would let a few kilobytes write megabytes. The file-size limit of
// the test makes a write of more than 64 KB fail, so a reader that writes
// the member ends with another code than 4.
TEST_F(ZipReaderTest, AMemberIsHeldToTheSizesOfItsDirectoryEntry) {
  const char* maker = R"PY(
import struct, sys, zlib
kind = sys.argv[2]
data = bytes(4 * 1024 * 1024) if kind == "bomb" else b"a" * 1000
comp = zlib.compressobj(9, zlib.DEFLATED, -15)
body = comp.compress(data) + comp.flush()
name = b"LISTS.TXT"
crc = zlib.crc32(data)
local_c, local_u = (0xFFFFFFFF, 0xFFFFFFFF) if kind != "honest" else (len(body), len(data))
local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0x21, crc, local_c, local_u, len(name), 0) + name
central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0x21, crc, len(body), 1000,
                      len(name), 0, 0, 0, 0, 0, 0) + name
offset = len(local) + len(body)
end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), offset, 0)
open(sys.argv[1], "wb").write(local + body + central + end)
)PY";
  WriteFile(root / "make_lying.py", maker);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  const struct {
    const char* kind;
    int32_t code;
    std::string bytes;
  } cases[] = {{"honest", zipOk, std::string(1000, 'a')}, {"lying", zipNotZip, ""}, {"bomb", zipNotZip, ""}};
  for (const auto& c : cases) {
    ASSERT_EQ(Shell(root, std::string("python3 make_lying.py lying.zip ") + c.kind), 0) << c.kind;
    fs::remove_all(root / "out");
    fs::create_directories(root / "out");
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const int32_t code = ExtractZipArchive((root / "lying.zip").string(), (root / "out").string());
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(code, c.code) << c.kind;
    if (c.bytes.empty()) EXPECT_TRUE(fs::is_empty(root / "out")) << c.kind;
    else EXPECT_EQ(ReadFile(root / "out" / "LISTS.TXT"), c.bytes) << c.kind;
  }
  std::signal(SIGXFSZ, oldHandler);
}

// The old methods, from archives written by the encoders of
// old_zip_methods.py: unzip (which reads shrunk and imploded data, not
// reduced) vouches for the encoders, and the reader gives back every
// member's bytes.
TEST_F(ZipReaderTest, ShrunkReducedAndImplodedMembersExtract) {
  const std::string maker = std::string(orb::test_folders::SourceDir()) + "/tests/internet/core/old_zip_methods.py";
  ASSERT_EQ(Shell(root, "python3 '" + maker + "' old.zip orig"), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root / "orig")) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 12u);
  for (const std::string& name : names) {
    if (name.starts_with("REDUCED") || name == "EMPTY2.TXT") continue;
    ASSERT_EQ(Shell(root, "unzip -p old.zip " + name + " > unzipped.bin"), 0) << name;
    ASSERT_EQ(ReadFile(root / "unzipped.bin"), ReadFile(root / "orig" / name)) << name;
  }
  ASSERT_EQ(ExtractZipArchive((root / "old.zip").string(), (root / "out").string()), zipOk);
  for (const std::string& name : names)
    EXPECT_EQ(ReadFile(root / "out" / name), ReadFile(root / "orig" / name)) << name;
  EXPECT_EQ(Tree(root / "out").size(), names.size());
}

// Damaged members of the old methods are refused with their code, and
// nothing of them stays.
TEST_F(ZipReaderTest, DamagedOldMethodMembersAreRefusedAndLeaveNothing) {
  const std::string maker = std::string(orb::test_folders::SourceDir()) + "/tests/internet/core/old_zip_methods.py";
  ASSERT_EQ(Shell(root, "python3 '" + maker + "' --hostile hostile"), 0);
  struct {
    const char* archive;
    int32_t code;
  } const cases[] = {
      {"cut.zip", zipNotZip},         // cut short: what follows the data is no valid code
      {"nosizes.zip", zipBadMethod},  // no sizes anywhere: no end to find
      {"badcode.zip", zipNotZip},     // a code that stands for nothing yet
      {"selfref.zip", zipNotZip},     // a string that would never end
      {"flipped.zip", zipNotZip},     // damaged follower choices
  };
  for (const auto& c : cases) {
    fs::remove_all(root / "out");
    fs::create_directories(root / "out");
    const int32_t code = ExtractZipArchive((root / "hostile" / c.archive).string(), (root / "out").string());
    if (std::string(c.archive) == "flipped.zip") EXPECT_NE(code, zipOk) << c.archive;
    else EXPECT_EQ(code, c.code) << c.archive;
    EXPECT_TRUE(fs::is_empty(root / "out")) << c.archive;
  }
}

// A stored name stays below the target folder: a drive prefix and leading
// separators are dropped, a name with a ".." part is passed over and the walk
// goes on, a path through a symbolic link is refused and stops the walk.
TEST_F(ZipReaderTest, NamesStayBelowTheTarget) {
  // Archives made by python's zipfile, which stores names as given.
  const fs::path out = root / "out", outside = root / "outside";
  fs::create_directories(out);
  fs::create_directories(outside);
  fs::create_symlink(outside, out / "link");
  struct {
    const char* name;
    const char* member;
    int32_t code;
    const char* writtenAs;  // below the target; "" when nothing is written
  } const cases[] = {{"dotdot", "../escaped.txt", zipOk, ""},
                     {"inner dotdot", "sub/../../escaped.txt", zipOk, ""},
                     {"dotdot folder entry", "../up/", zipOk, ""},
                     {"absolute", "/tmp/escaped.txt", zipOk, "tmp/escaped.txt"},
                     {"drive", "C:/escaped.txt", zipOk, "escaped.txt"},
                     {"drive without separator", "C:escaped.txt", zipOk, "escaped.txt"},
                     {"through a link", "link/escaped.txt", zipCannotWrite, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path archive = root / "names.zip";
    const std::string script = "import zipfile\nz = zipfile.ZipFile('" + archive.string() +
                               "', 'w')\nz.writestr('first.txt', 'ok')\nz.writestr('" + c.member +
                               "', 'bad')\nz.writestr('last.txt', 'last')\nz.close()\n";
    WriteFile(root / "make.py", script);
    ASSERT_EQ(Shell(root, "python3 make.py"), 0);
    for (const char* f : {"first.txt", "last.txt", "escaped.txt"}) fs::remove(out / f);
    fs::remove_all(out / "tmp");
    EXPECT_EQ(ExtractZipArchive(archive.string(), out.string()), c.code);
    EXPECT_EQ(ReadFile(out / "first.txt"), "ok");
    EXPECT_EQ(fs::exists(out / "last.txt"), c.code == zipOk);
    if (*c.writtenAs) {
      EXPECT_EQ(ReadFile(out / c.writtenAs), "bad");
    }
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(out)) top.insert(e.path().filename().string());
    std::set<std::string> want = {"first.txt", "link"};
    if (c.code == zipOk) want.insert("last.txt");
    if (*c.writtenAs) want.insert(fs::path(c.writtenAs).begin()->string());
    EXPECT_EQ(top, want);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(root / "escaped.txt"));
    EXPECT_FALSE(fs::exists(root / "up"));
  }
}

TEST_F(ZipReaderTest, EscDuringALongMemberStopsItAndRemovesItsOutput) {
  ASSERT_EQ(Shell(src, "zip -q -0 ../long.zip CIS_KN8.TXT sub/random.bin"), 0);
  // Keys other than Esc are swallowed (one a block); Esc comes during the
  // random member, after its first block.
  platform::THeadlessConsole console;
  platform::InitConsole(&console, 80, 25);
  console.Type("xy").Key(platform::kKeyEsc);
  const fs::path out = root / "out";
  EXPECT_EQ(ExtractZipArchive((root / "long.zip").string(), out.string()), zipAborted);
  EXPECT_EQ(ReadFile(out / "CIS_KN8.TXT"), ReadFile(src / "CIS_KN8.TXT"));
  EXPECT_FALSE(fs::exists(out / "sub" / "random.bin"));

  // The same for a deflated member.
  ASSERT_EQ(Shell(src, "zip -q -9 ../deflated.zip sub/random.bin"), 0);
  console.Type("xy").Key(platform::kKeyEsc);
  fs::remove_all(out);
  EXPECT_EQ(ExtractZipArchive((root / "deflated.zip").string(), out.string()), zipAborted);
  EXPECT_FALSE(fs::exists(out / "sub" / "random.bin"));
  platform::ResetConsole();
}

TEST_F(ZipReaderTest, AnArchiveCutShortHasNoDirectory) {
  ASSERT_EQ(Shell(src, "zip -q -9 ../cut.zip sub/random.bin"), 0);
  std::string cut = ReadFile(root / "cut.zip");
  WriteFile(root / "cut.zip", cut.substr(0, cut.size() / 2));
  EXPECT_EQ(ExtractZipArchive((root / "cut.zip").string(), (root / "out").string()), zipNoDirectory);
}

TEST(ZipCrc, TheCrcOfTheZipFormat) {
  // The check value of the CRC-32 of the format.
  EXPECT_EQ(ZipCrc32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(ZipCrc32(ZipCrc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
}

}  // namespace
}  // namespace orb::internet::test
