// LZH extraction against the archives of Debian's jlha (levels 0 and 1,
// stored and -lh5-) and the -lh1- archives of the fixture encoder, each
// extracted by lhasa too: the same bytes, names, folders and times. Then the
// status words of damaged and unusual archives, the hooks, the names that may
// not be written, and mutated archives under the sanitizers.
#include "exchange/core/lzh_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/lzh_member_fixture.h"
#include "platform/file_system.h"
#include "platform/scratch_folder.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;
using orb::testing::RunTool;
using orb::testing::TScratchFolder;

std::string SourceDir() {
  const char* s = orb::test_folders::SourceDir();
  return s;
}

// A file that can't be opened reads as an empty string, so a comparison with non-empty content
// also proves that the file exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // next tool or extraction opens it.
  std::ofstream(p, std::ios::binary) << bytes;
}

// Every file below a folder: relative name -> (bytes, modification time).
std::map<std::string, std::pair<std::string, time_t>> Tree(const fs::path& root) {
  std::map<std::string, std::pair<std::string, time_t>> out;
  // A folder that was never made counts as an empty tree, so a test may ask for "nothing
  // extracted" without creating it first.
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Folders get no entry of their own; an empty folder left by an extraction does not show in
    // the result.
    if (!e.is_regular_file()) continue;
    struct stat st;
    stat(e.path().c_str(), &st);
    out[fs::relative(e.path(), root).string()] = {Read(e.path()), st.st_mtime};
  }
  return out;
}

// Repetitive text that packs well. The generator's sequence is fixed by the C++ standard, so the
// same size and seed give the same bytes everywhere. The last piece is cut to size, even in the
// middle of a letter.
std::string Text(size_t size, unsigned seed) {
  static const char* words[] = {"účet ", "faktura ", "sklad ", "DPH ", "saldo ", "banka\n", "zásoby "};
  std::mt19937 r(seed);
  std::string s;
  while (s.size() < size) s += words[r() % 7] + std::to_string(r() % 1000);
  s.resize(size);
  return s;
}

// Noise that hardly packs at all, the opposite case to Text.
std::string Random(size_t size, unsigned seed) {
  std::mt19937 r(seed);
  std::string s(size, '\0');
  for (char& c : s) c = char(r());
  return s;
}

// Extracts an archive into a folder with the module; the final status.
uint16_t Extract(const std::string& archive, const std::string& folder, bool keep = true,
                 std::vector<std::string> masks = {}) {
  OpenLzhArchive(archive);
  if (LzhStatus() != 0) {
    // Taken before closing, so that the caller gets the word of the failed opening whatever the
    // closing does to it.
    const uint16_t s = LzhStatus();
    CloseLzhArchive();
    return s;
  }
  // The options belong to the module and outlive a call, so the bit is set or cleared each time
  // and nothing carries over from the previous extraction.
  keep ? SetLzhOption(kLzhKeepDirectories) : ClearLzhOption(kLzhKeepDirectories);
  SetLzhOutputFolder(folder);
  TLzhMaskList list;
  InitLzhMaskList(list);
  // With no masks the list stays empty, and an empty list selects every name.
  for (const auto& m : masks) AddLzhMask(m, list);
  ExtractLzhMembers(list);
  FreeLzhMaskList(list);
  CloseLzhArchive();
  return LzhStatus();
}

// Gives each test a source tree of packed text, noise, an empty file and a file in a subfolder,
// from which Jlha and Lh1 build archives. Extract unpacks them with the module and ByLhasa with
// the outside tool.
class LzhArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks and options are module-wide state, so each test begins by clearing both.
    ResetLzhHooks();
    ClearLzhOption(0xFFFF);
    orb::testing::KeepJavaOutOfTmp();
    src_ = root_ / "src";
    Write(src_ / "text.txt", Text(50000, 1));
    Write(src_ / "noise.bin", Random(20000, 2));
    Write(src_ / "empty.dat", "");
    Write(src_ / "sub" / "inner.txt", Text(3000, 3));
    // Times two seconds apart (DOS keeps even seconds).
    int k = 0;
    for (const char* f : {"text.txt", "noise.bin", "empty.dat", "sub/inner.txt"}) {
      // The braces are evaluated from left to right: for the first file k++ makes t[0] 1700000000
      // and t[1] 1700000002. Copying t[1] over t[0] gives both access and modification time the
      // later value, so the four files get 1700000002, ...04, ...06 and ...08.
      struct timespec t[2] = {{1700000000 + 2 * k++, 0}, {1700000000 + 2 * k, 0}};
      t[0] = t[1];
      utimensat(AT_FDCWD, (src_ / f).c_str(), t, 0);
    }
  }
  // The hooks capture locals of the test body by reference and must not outlive it.
  void TearDown() override { ResetLzhHooks(); }

  // jlha's archive of the source files with the given switches.
  std::string Jlha(const std::string& name, const std::string& switches,
                   std::vector<std::string> files = {"text.txt", "noise.bin", "empty.dat", "sub/inner.txt"}) {
    const std::string archive = root_ / name;
    // The switches go between the command letter and q, so "0o5" becomes "a0o5q". Packing from
    // inside the source folder keeps the stored names relative, such as sub/inner.txt.
    std::string cmd = "cd '" + src_.string() + "' && jlha a" + switches + "q '" + archive + "'";
    for (const auto& f : files) cmd += " '" + f + "'";
    cmd += " >/dev/null 2>&1";
    auto r = RunTool({"/bin/sh", "-c", cmd}, "");
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(r.started && r.status == 0) << "jlha failed: " << cmd;
    return archive;
  }
  // The fixture encoder's -lh1- archive, which lhasa must accept first.
  std::string Lh1(const std::string& name, std::vector<std::string> files) {
    const std::string archive = root_ / name;
    std::vector<std::string> args = {"/usr/bin/python3", SourceDir() + "/tests/exchange/core/fixtures/lh1_archive.py",
                                     archive};
    for (const auto& f : files) args.push_back(f + "=" + (src_ / f).string());
    auto r = RunTool(args, "");
    EXPECT_EQ(r.status, 0) << r.err;
    // A fixture that the outside tool rejects would say nothing about the module, so the encoder's
    // output is tested before it is used.
    auto t = RunTool({"/usr/bin/lhasa", "t", archive}, "");
    EXPECT_EQ(t.status, 0) << "lhasa refuses the fixture: " << t.out << t.err;
    return archive;
  }
  std::map<std::string, std::pair<std::string, time_t>> ByLhasa(const std::string& archive, const std::string& out) {
    fs::create_directories(out);
    auto r = RunTool({"/usr/bin/lhasa", "xfw=" + out, archive}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    return Tree(out);
  }

  TScratchFolder scratch_;
  // Initialised from scratch_, so it has to stay declared after it.
  fs::path root_{scratch_.Path()};
  fs::path src_;
};

TEST_F(LzhArchiveTest, ExtractsAsLhasaDoes) {
  struct {
    const char* name;
    std::string archive;
  } cases[] = {
      {"level 0, -lh5-", Jlha("l0.lzh", "0o5")},
      {"level 1, -lh5-", Jlha("l1.lzh", "1o5")},
      {"level 0, stored", Jlha("z0.lzh", "0z")},
      {"level 1, stored", Jlha("z1.lzh", "1z")},
      {"-lh1-", Lh1("h1.lzh", {"text.txt", "noise.bin", "empty.dat"})},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ours = root_ / ("ours" + std::to_string(n));
    // The counter moves on only here, so both folders of a case share one number. The -lh1- case
    // is the fifth and lands in ours4, which the check after the loop reads.
    const std::string theirs = root_ / ("lhasa" + std::to_string(n++));
    const auto expected = ByLhasa(c.archive, theirs);
    // Guards against a hollow pass in which both sides extracted nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Extract(c.archive, ours), 0);
    const auto got = Tree(ours);
    // Equal sizes together with the lookups below mean the same set of names: none missing and
    // none extra.
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [name, file] : expected) {
      ASSERT_TRUE(got.count(name)) << name;
      // Compared inside EXPECT_TRUE so that a difference doesn't print tens of thousands of bytes.
      EXPECT_TRUE(got.at(name).first == file.first) << name << ": bytes differ";
      EXPECT_EQ(got.at(name).second, file.second) << name << ": time differs";
    }
  }
  // The -lh1- text is long enough for the adaptive code to rebuild its tree.
  EXPECT_EQ(Read(root_ / "ours4" / "text.txt"), Read(src_ / "text.txt"));
}

TEST_F(LzhArchiveTest, WithoutKeepDirectoriesEveryMemberLandsInTheFolder) {
  const std::string archive = Jlha("l1.lzh", "1o5");
  // Without keep-directories the output folder must be there already.
  EXPECT_EQ(Extract(archive, root_ / "flat", false), 3);
  fs::create_directories(root_ / "flat");
  EXPECT_EQ(Extract(archive, root_ / "flat", false), 0);
  EXPECT_TRUE(fs::exists(root_ / "flat" / "inner.txt"));
  EXPECT_FALSE(fs::exists(root_ / "flat" / "sub"));
  // A mask with a folder selects the members of that folder only.
  EXPECT_EQ(Extract(archive, root_ / "masked", true, {"SUB\\*.*"}), 0);
  // The other three members also fit *.* by name but lie outside the folder. The mask is written
  // in capitals with a backslash and still finds sub/inner.txt.
  EXPECT_EQ(Tree(root_ / "masked").size(), 1u);
  EXPECT_TRUE(fs::exists(root_ / "masked" / "sub" / "inner.txt"));
}

TEST_F(LzhArchiveTest, MasksSelectByEightAndThree) {
  TLzhMaskList all, txt, q;
  AddLzhMask("*.*", all);
  AddLzhMask("*.txt", txt);
  AddLzhMask("a?.b", q);
  // A name must fit eight characters and three: longfilename.txt and a.html fail even against *.*,
  // while README passes without an extension. Case is ignored, a mask without a folder matches
  // members of any folder, and ? may stand for no character, so a?.b takes A.B and AB.B but not
  // ABC.B.
  struct {
    const TLzhMaskList* masks;
    const char* name;
    bool selected;
  } cases[] = {
      {&all, "TEXT.TXT", true},
      {&all, "longfilename.txt", false},
      {&all, "a.html", false},
      {&all, "SUB\\X.DAT", true},
      {&all, "README", true},
      {&txt, "text.txt", true},
      {&txt, "sub/inner.txt", true},
      {&txt, "noise.bin", false},
      {&q, "A.B", true},
      {&q, "AB.B", true},
      {&q, "ABC.B", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LzhNameSelected(*c.masks, c.name), c.selected) << c.name;
  // An empty list is no filter at all and lets through even a name that *.* would refuse.
  EXPECT_TRUE(LzhNameSelected(TLzhMaskList{}, "anything.at.all"));
}

// Patches the first member header of an archive and puts its checksum right.
void PatchHeader(std::string& a, size_t headerAt, size_t offset, std::string_view bytes) {
  // Replaces exactly as many bytes as it is given, so the header keeps its length and the fields
  // behind it stay in place.
  a.replace(headerAt + offset, bytes.size(), bytes);
  // Byte 0 holds the header's length counted from byte 2: with 30 there, the header ends before
  // byte 32. The cast keeps a length of 128 or more from turning negative where char is signed.
  const size_t end = headerAt + 2 + uint8_t(a[headerAt]);
  // The checksum is the sum of the bytes from offset 2 to the end modulo 256, which the 8-bit type
  // gives by wrapping. It goes into byte 1, outside the summed range.
  uint8_t sum = 0;
  for (size_t i = headerAt + 2; i < end; ++i) sum = uint8_t(sum + uint8_t(a[i]));
  a[headerAt + 1] = char(sum);
}

TEST_F(LzhArchiveTest, StatusWords) {
  const std::string base = Read(Jlha("one.lzh", "0o5", {"text.txt"}));
  const std::string stored = Read(Jlha("stored.lzh", "0z", {"text.txt", "noise.bin"}));
  struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> masks;
    uint16_t status;
    // Whether text.txt is there afterwards. A CRC error is found only once the data has been
    // written and leaves the file in place; the other failures here come before any output.
    bool fileLeft;
  } cases[] = {
      {"a stub of 2000 bytes before the archive", std::string(2000, '\0') + base, {}, 0, true},
      {"the first header beyond 2048 bytes", std::string(2100, '\0') + base, {}, kLzhNoHeader, false},
      {"no member matches", base, {"X*.*"}, kLzhNoMatch, false},
      {"-lh6-",
       [&] {
         // The method id takes the five bytes from offset 2. With the checksum put right, the
         // header itself passes and it is the method that decides the status.
         auto a = base;
         PatchHeader(a, 0, 2, "-lh6-");
         return a;
       }(),
       {},
       kLzhUnknownMethod,
       false},
      {"-lz5-",
       [&] {
         auto a = base;
         PatchHeader(a, 0, 2, "-lz5-");
         return a;
       }(),
       {},
       kLzhBadLh5Id,
       false},
      {"a bad checksum",
       [&] {
         auto a = base;
         // Changes the stored checksum alone, so the sum over the untouched header no longer
         // agrees.
         a[1] = char(a[1] + 1);
         return a;
       }(),
       {},
       kLzhBadHeader,
       false},
      {"level 2", Read(Jlha("l2.lzh", "2o5", {"text.txt"})), {}, kLzhBadHeader, false},
      {"cut inside the packed data", base.substr(0, base.size() / 2), {}, kLzhBadHeader, false},
      {"a stored member's byte changed",
       [&] {
         // Byte 40 lies behind the header, in the stored data of text.txt, so the headers still
         // pass and only the CRC of the content can tell.
         auto a = stored;
         a[40] ^= 1;
         return a;
       }(),
       {},
       kLzhCrcLh0Lh1,
       true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path archive = root_ / ("case" + std::to_string(n) + ".lzh");
    const fs::path out = root_ / ("out" + std::to_string(n++));
    Write(archive, c.bytes);
    fs::create_directories(out);
    EXPECT_EQ(Extract(archive, out, true, c.masks), c.status);
    EXPECT_EQ(fs::exists(out / "text.txt"), c.fileLeft);
  }
  // A bad header after a good member: nothing is extracted.
  std::string two = Read(Jlha("two.lzh", "0o5", {"text.txt", "noise.bin"}));
  // Start of the second header: the 2 leading bytes, the header length from byte 0 and the packed
  // size, low byte first, from bytes 7 to 9. A header length of 30 and a packed size of 4660 give
  // 2 + 30 + 4660 = 4692. Three bytes of the size are enough, as the packed text stays far below
  // 16 MB.
  const size_t second = 2 + uint8_t(two[0]) + size_t(uint8_t(two[7]) | uint8_t(two[8]) << 8 | uint8_t(two[9]) << 16);
  two[second + 1] = char(two[second + 1] ^ 0x55);
  Write(root_ / "two.lzh", two);
  EXPECT_EQ(Extract(root_ / "two.lzh", root_ / "none"), kLzhBadHeader);
  // Not even the good first member is written, so the headers are all checked before extraction
  // begins.
  EXPECT_TRUE(Tree(root_ / "none").empty());
}

TEST_F(LzhArchiveTest, AnEmptyMemberGetsItsTime) {
  const std::string archive = Jlha("e.lzh", "1o5", {"empty.dat"});
  ASSERT_EQ(Extract(archive, root_ / "e"), 0);
  const auto tree = Tree(root_ / "e");
  ASSERT_TRUE(tree.count("empty.dat"));
  EXPECT_EQ(tree.at("empty.dat").first, "");
  struct stat st;
  stat((src_ / "empty.dat").c_str(), &st);
  // The times can be equal to the second because SetUp gave the file an even one.
  EXPECT_EQ(tree.at("empty.dat").second, st.st_mtime);
}

// Counts the writes of the output files.
class TCountingFileSystem : public platform::TFileSystem {
 public:
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    ++writes;
    return platform::TFileSystem::PWrite(fd, buf, n, pos);
  }
  int writes = 0;
};

// The unpacked data goes out in pieces of 16384 bytes, the last one shorter: 16384 bytes make one
// write, 16385 make two, and 40000 make 16384 + 16384 + 7232, three.
TEST_F(LzhArchiveTest, LhFiveWritesWholeRingBuffers) {
  for (const auto& [size, pieces] : std::vector<std::pair<size_t, int>>{{16384, 1}, {16385, 2}, {40000, 3}}) {
    Write(src_ / "piece.txt", Text(size, 9));
    const std::string archive = Jlha("p" + std::to_string(size) + ".lzh", "1o5", {"piece.txt"});
    TCountingFileSystem counting;
    // Installed after the archive is built and declared after the counter, so the scope ends
    // before the object it refers to.
    platform::TFileSystemScope scope(counting);
    EXPECT_EQ(Extract(archive, root_ / ("p" + std::to_string(size))), 0);
    EXPECT_EQ(counting.writes, pieces) << size;
  }
}

TEST_F(LzhArchiveTest, HooksSeeEveryMemberAndCanStop) {
  const std::string archive = Jlha("h.lzh", "1o5", {"text.txt", "noise.bin"});
  std::vector<std::string> seen;
  SetLzhScanHook([&](const std::string& a) { seen.push_back("scan " + a); });
  SetLzhMemberStartHook([&](char m, const std::string& p) { seen.push_back(std::string("start ") + m + " " + p); });
  SetLzhMemberEndHook([&](const TLzhHeader& h, const std::string&, uint16_t s) {
    seen.push_back("end " + h.name + " " + std::to_string(s));
    return true;
  });
  // Refusing noise.bin skips it quietly: neither the start nor the end hook hears of it, and the
  // final status stays 0.
  SetLzhOverwriteHook([&](const TLzhHeader& h, const std::string&) { return h.name != "noise.bin"; });
  const std::string out = root_ / "h";
  EXPECT_EQ(Extract(archive, out), 0);
  // Read back from the module because the start hook reports paths built on the module's form of
  // the folder, which already ends in a separator.
  const std::string folder = LzhOutputFolder();
  // The scan hook gets the archive's name without its folder, and the start hook gets the digit of
  // the method, 5 for -lh5-.
  EXPECT_EQ(seen, (std::vector<std::string>{"scan h.lzh", "start 5 " + folder + "text.txt", "end text.txt 0"}));
  EXPECT_FALSE(fs::exists(fs::path(out) / "noise.bin"));

  // The progress hook stops the member; its output goes.
  ResetLzhHooks();
  // One packed and one stored archive, as both ways of extracting have to obey the hook.
  for (const char* sw : {"1o5", "1z"}) {
    const std::string a = Jlha(std::string("s") + sw + ".lzh", sw, {"text.txt"});
    int calls = 0;
    // Lets the first call pass and stops at the second, when output has already begun. It refers
    // to calls, which lives for one round only, so the hook is replaced in the next round and
    // reset after the loop.
    SetLzhProgressHook([&](uint32_t, uint32_t) { return ++calls < 2; });
    EXPECT_EQ(Extract(a, root_ / sw), kLzhStopped) << sw;
    EXPECT_FALSE(fs::exists(root_ / sw / "text.txt")) << sw;
  }

  // A CRC error goes to the member-end hook, which lets the next member follow.
  ResetLzhHooks();
  std::string bad = Read(Jlha("c.lzh", "0z", {"text.txt", "noise.bin"}));
  bad[40] ^= 1;
  Write(root_ / "c.lzh", bad);
  std::vector<uint16_t> ends;
  SetLzhMemberEndHook([&](const TLzhHeader&, const std::string&, uint16_t s) {
    ends.push_back(s);
    return true;
  });
  // The final status is 0 although the first member failed: by returning true the end hook settles
  // the error, and only the list in ends still shows it.
  EXPECT_EQ(Extract(root_ / "c.lzh", root_ / "c"), 0);
  EXPECT_EQ(ends, (std::vector<uint16_t>{kLzhCrcLh0Lh1, 0}));
  EXPECT_EQ(Read(root_ / "c" / "noise.bin"), Read(src_ / "noise.bin"));
}

using test::StoredLzhMember;

// A stored name stays below the output folder: a drive prefix and leading
// backslashes are dropped, a name with a ".." part is passed over (the walk
// goes on with the next member), and a path through a symbolic link is
// refused as a failure of the member.
TEST_F(LzhArchiveTest, NamesStayBelowTheOutputFolder) {
  const fs::path out = root_ / "safe";
  fs::create_directories(out);
  fs::create_directories(root_ / "elsewhere");
  // A link inside the output folder that leads out of it. If extraction followed it, evil.txt
  // would turn up in elsewhere.
  fs::create_directory_symlink(root_ / "elsewhere", out / "link");
  // The outcomes differ in what the end hook sees: a written member reports 0, a member passed
  // over reports nothing, and a refused one reports kLzhCannotCreate.
  enum { kWritten, kPassedOver, kRefused };
  const struct {
    const char* name;
    int outcome;
  } cases[] = {{"..\\evil.txt", kPassedOver}, {"sub/../../evil.txt", kPassedOver},
               {"\\evil.txt", kWritten},      {"/evil.txt", kWritten},
               {"C:evil.txt", kWritten},      {"C:\\evil.txt", kWritten},
               {"link\\evil.txt", kRefused}};
  for (bool keep : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (keep ? " keep" : ""));
      if (!keep && c.outcome == kRefused) continue;  // the plain name is harmless
      // The cases share these names, so a file left by the previous round would hide a failure or
      // look like one. Removing a file that isn't there is no error.
      fs::remove(out / "evil.txt");
      fs::remove(out / "next.txt");
      std::string archive = StoredLzhMember(c.name, "x");
      archive.pop_back();  // the end mark: a second member follows
      archive += StoredLzhMember("next.txt", "y");
      Write(root_ / "u.lzh", archive);
      std::vector<uint16_t> ends;
      SetLzhMemberEndHook([&](const TLzhHeader&, const std::string&, uint16_t s) {
        ends.push_back(s);
        return true;
      });
      // The returned status is not looked at; ends tells the outcome of each member separately.
      Extract(root_ / "u.lzh", out, keep);
      EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
      EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "evil.txt"));
      // Holds for all three outcomes: a bad name never ends the walk.
      EXPECT_EQ(Read(out / "next.txt"), "y");
      if (c.outcome == kWritten) {
        EXPECT_EQ(ends, (std::vector<uint16_t>{0, 0}));
        EXPECT_EQ(Read(out / "evil.txt"), "x");
      } else {
        EXPECT_FALSE(fs::exists(out / "evil.txt"));
        // The last entry is next.txt, so a member passed over leaves a single 0, while a refused
        // one puts its error in front.
        const std::vector<uint16_t> want =
            c.outcome == kPassedOver ? std::vector<uint16_t>{0} : std::vector<uint16_t>{kLzhCannotCreate, 0};
        EXPECT_EQ(ends, want);
      }
    }
  // A plain stored folder is made below the output folder.
  ResetLzhHooks();
  Write(root_ / "ok.lzh", StoredLzhMember("a\\b\\ok.txt", "fine"));
  EXPECT_EQ(Extract(root_ / "ok.lzh", out), 0);
  EXPECT_EQ(Read(out / "a" / "b" / "ok.txt"), "fine");
}

// Mutated archives: nothing is read or written past a buffer (the sanitizers
// watch) and nothing is written outside the output folder.
TEST_F(LzhArchiveTest, MutatedArchivesStayInsideTheirFolder) {
  std::vector<std::string> seeds = {Read(Jlha("f0.lzh", "0o5")), Read(Jlha("f1.lzh", "1o5")),
                                    Read(Jlha("f2.lzh", "1z")), Read(Lh1("f3.lzh", {"empty.dat", "sub/inner.txt"}))};
  seeds.push_back(StoredLzhMember("a\\b.txt", "short"));
  // A fixed seed draws the same sequence of edits each time, so the run number in a failure
  // message leads back to its archive.
  std::mt19937 r(20261228);
  const fs::path box = root_ / "box";
  const fs::path out = box / "out";
  for (int i = 0; i < 400; ++i) {
    std::string a = seeds[r() % seeds.size()];
    const int edits = 1 + int(r() % 8);
    for (int e = 0; e < edits; ++e) {
      switch (r() % 4) {
        case 0: a[r() % a.size()] = char(r()); break;                        // any byte
        // The limit of 64 aims at the first header; the minimum keeps the index inside an archive
        // that has been cut shorter.
        case 1: a[r() % std::min<size_t>(a.size(), 64)] = char(r()); break;  // a header byte
        case 2:
          a.resize(r() % (a.size() + 1));
          // The cut may leave nothing, and the next edit takes a remainder by the size, which must
          // not be zero.
          if (a.empty()) a = "x";
          break;                                                     // cut
        default: a[r() % a.size()] ^= char(1u << (r() % 8)); break;  // one bit
      }
    }
    // Each run starts from an empty box, so anything found beside the archive and the output
    // folder comes from this run.
    fs::remove_all(box);
    fs::create_directories(out);
    Write(box / "m.lzh", a);
    // A changed size field may promise far more data than the archive holds, so a member is
    // stopped once 1048576 bytes are written.
    SetLzhProgressHook([](uint32_t written, uint32_t) { return written < (1u << 20); });
    // Lets the walk go on after a failed member, so the damaged headers and data behind it are
    // tried too.
    SetLzhMemberEndHook([](const TLzhHeader&, const std::string&, uint16_t) { return true; });
    // Even runs keep the stored folders, odd runs drop them. Any status will do for a damaged
    // archive; only what is left on the disk is judged.
    Extract(box / "m.lzh", out, (i & 1) == 0);
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(box)) top.insert(e.path().filename().string());
    // The output folder lies one level down in box, so a name that climbs a single level shows up
    // here as an extra entry.
    ASSERT_EQ(top, (std::set<std::string>{"m.lzh", "out"})) << "run " << i;
    for (const auto& e : fs::recursive_directory_iterator(out)) ASSERT_FALSE(e.is_symlink()) << e.path();
  }
}

}  // namespace
}  // namespace orb::exchange
