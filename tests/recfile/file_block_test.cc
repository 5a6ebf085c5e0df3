// File blocks: creating, opening with its header checks, closing, flushing,
// and what a crash leaves behind.
#include "recfile/file_block.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "recfile/adds_at_end.h"
#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/engine_fixture.h"
#include "recfile/page_cache.h"

namespace orb::recfile {
namespace {

using testing::EngineTest;
using testing::Error;

class FileBlock : public EngineTest {
 protected:
  TKeyDescriptors Keys(std::initializer_list<int> lengths) {
    TKeyDescriptors d{};
    int i = 0;
    for (int l : lengths) d[size_t(++i)].length = uint8_t(l);
    return d;
  }
  bool TryOpen(std::string_view name, TFileBlock*& fb, int32_t expected = 0) {
    return EngineOpenFileBlock(fb, Path(name), false, false, false, false, expected);
  }
  void AddOne(TFileBlock* fb, std::string_view key) {
    const std::string r = Record(fb->keys[0].length, key);
    int32_t n = 0;
    ASSERT_GT(EngineAddRecord(fb, n, r.data()), 0) << Error();
    for (int i = 1; i <= fb->indexCount; ++i) ASSERT_TRUE(EngineAddKey(fb, i, n, key)) << Error();
  }
  char ChangeFlag(std::string_view name) { return Bytes(std::string(name) + ".DAT").at(20); }
};

TEST_F(FileBlock, CreationIsRefusedBeforeAnyFileIsWritten) {
  TKeyDescriptors d = Keys({4});
  struct Case {
    const char* what;
    int32_t recordLength;
    int indexes;
    TKeyDescriptors keys;
    int32_t error;
  } cases[] = {
      {"record length 20", 20, 1, d, 10020},
      {"41 indexes", 30, 41, d, 10050},
      {"key length 0", 30, 2, Keys({4, 0}), 10055},
      {"key length 69", 30, 1, Keys({69}), 10055},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(EngineCreateFileBlock(Path("X"), c.recordLength, c.indexes, c.keys)) << c.what;
    EXPECT_EQ(Error(), c.error) << c.what;
    EXPECT_FALSE(Exists("X.DAT")) << c.what;
    EXPECT_FALSE(Exists("X.IX")) << c.what;
  }
}

TEST_F(FileBlock, TableWithoutIndexesHasNoIndexFile) {
  Create("N", 25, {});
  EXPECT_TRUE(Exists("N.DAT"));
  EXPECT_FALSE(Exists("N.IX"));
  TFileBlock* fb = Open("N");
  ASSERT_NE(fb, nullptr);
  AddOne(fb, "a");
  EXPECT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(Size("N.DAT"), 50);
}

TEST_F(FileBlock, NameMayPlaceTheIndexFileElsewhere) {
  std::filesystem::create_directories(Path("IDX"));
  const std::string name = Path("DATA") + ";" + Path("IDX/DATA");
  TKeyDescriptors d = Keys({4});
  ASSERT_TRUE(EngineCreateFileBlock(name, 30, 1, d));
  EXPECT_TRUE(Exists("DATA.DAT"));
  EXPECT_TRUE(Exists("IDX/DATA.IX"));
  EXPECT_FALSE(Exists("DATA.IX"));
  TFileBlock* fb = nullptr;
  ASSERT_TRUE(EngineOpenFileBlock(fb, name, false, false, false, false));
  AddOne(fb, "k");
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(Size("IDX/DATA.IX"), 2 * 812);
  ASSERT_TRUE(EngineEraseFileBlock(name));
  EXPECT_FALSE(Exists("DATA.DAT"));
  EXPECT_FALSE(Exists("IDX/DATA.IX"));
}

TEST_F(FileBlock, ChangeFlagIsOnDiskWhileChangesAreUnderWay) {
  Create("T", 30, {{4, false}});
  TFileBlock* fb = Open("T");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(ChangeFlag("T"), 0);
  AddOne(fb, "a");
  EXPECT_EQ(ChangeFlag("T"), 1);
  ASSERT_TRUE(EngineFlush(fb));
  EXPECT_EQ(ChangeFlag("T"), 0);
  // Overwriting a record is no change of the allocation or an index.
  const std::string r = Record(30, "b");
  ASSERT_TRUE(EngineWriteRecord(fb, 1, r.data()));
  EXPECT_EQ(ChangeFlag("T"), 0);
  AddOne(fb, "c");
  EXPECT_EQ(ChangeFlag("T"), 1);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(ChangeFlag("T"), 0);
}

// The headers of the indexes a flush changed go in one write of row 0: the
// header between them keeps its bytes and the rest of row 0 stays zero.
TEST_F(FileBlock, HeadersWrittenTogetherKeepTheHeaderBetweenAndTheZerosOfRowZero) {
  Create("T", 30, {{4, false}, {8, false}, {4, false}});
  TFileBlock* fb = Open("T");
  ASSERT_NE(fb, nullptr);
  const std::string before = Bytes("T.IX");
  const std::string r = Record(30, "a");
  int32_t n = 0;
  ASSERT_GT(EngineAddRecord(fb, n, r.data()), 0) << Error();
  ASSERT_TRUE(EngineAddKey(fb, 1, n, "a")) << Error();
  ASSERT_TRUE(EngineAddKey(fb, 3, n, "a")) << Error();
  ASSERT_TRUE(EngineFlush(fb)) << Error();
  const std::string after = Bytes("T.IX");
  const size_t off[] = {0, 812, 812 + 1060}, len[] = {812, 1060, 812};
  auto keys = [&](const std::string& f, int i) { return uint8_t(f[off[i] + 22]) | uint8_t(f[off[i] + 23]) << 8; };
  EXPECT_EQ(keys(after, 0), 1);
  EXPECT_EQ(keys(after, 2), 1);
  EXPECT_EQ(after.substr(off[1], len[1]), before.substr(off[1], len[1])) << "the header between as it was";
  for (int i : {0, 2}) EXPECT_EQ(after.substr(off[i] + 28, len[i] - 28), std::string(len[i] - 28, '\0'));
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  fb = Open("T");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(EngineKeyCount(fb, 1), 1);
  EXPECT_EQ(EngineKeyCount(fb, 2), 0);
  EXPECT_EQ(EngineKeyCount(fb, 3), 1);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(FileBlock, KilledProcessLeavesTheChangeFlagAndTheNextOpenReports10010) {
  Create("T", 30, {{4, false}});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileBlock* fb = nullptr;
    if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, false)) _exit(2);
    const std::string r = Record(30, "x");
    int32_t n = 0;
    if (EngineAddRecord(fb, n, r.data()) != 1 || !EngineAddKey(fb, 1, n, "x")) _exit(3);
    kill(getpid(), SIGKILL);  // no close, no exit procedures
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << WEXITSTATUS(status);
  EXPECT_EQ(ChangeFlag("T"), 1);
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(TryOpen("T", fb));
  EXPECT_EQ(Error(), 10010);
  EXPECT_EQ(fb, nullptr);
  EXPECT_TRUE(OpenFileBlockList().empty());
}

TEST_F(FileBlock, HeaderChecksAtOpen) {
  Create("T", 30, {{4, false}, {10, true}});
  const std::string clean = Bytes("T.IX");
  const std::string cleanData = Bytes("T.DAT");
  const long second = IndexPageLength(4);
  struct Case {
    const char* what;
    const char* file;
    long pos;
    std::string bytes;
    int32_t error;
  } cases[] = {
      {"63 items per page", "T.IX", 26, std::string("\x3F\0", 2), 10122},
      {"page length 1,183", "T.IX", second + 12, std::string("\x9F\x04\0\0", 4), 10120},
      {"key length 69", "T.IX", 12, std::string("\xEA\x12\0\0", 4), 10121},
      {"root past the highest page", "T.IX", 16, std::string("\x05\0\0\0", 4), 10120},
      {"more rows than the file has", "T.IX", 8, std::string("\x05\0\0\0", 4), 10120},
      {"41 indexes", "T.DAT", 16, std::string("\x29\0\0\0", 4), 10060},
      {"record length 5", "T.DAT", 12, std::string("\x05\0\0\0", 4), 10020},
      {"first free past the highest slot", "T.DAT", 0, std::string("\x03\0\0\0", 4), 10170},
      {"change flag", "T.DAT", 20, "\x01", 10010},
  };
  for (const Case& c : cases) {
    PutBytes("T.IX", clean);
    PutBytes("T.DAT", cleanData);
    Patch(c.file, c.pos, c.bytes);
    TFileBlock* fb = nullptr;
    EXPECT_FALSE(TryOpen("T", fb)) << c.what;
    EXPECT_EQ(Error(), c.error) << c.what;
    EXPECT_TRUE(OpenFileBlockList().empty()) << c.what;
  }
  // A stored 0 items per page reads as 62.
  PutBytes("T.IX", clean);
  PutBytes("T.DAT", cleanData);
  Patch("T.IX", 26, std::string("\0\0", 2));
  TFileBlock* fb = nullptr;
  ASSERT_TRUE(TryOpen("T", fb)) << Error();
  EXPECT_EQ(fb->keys[1].keyLength, 4);
  EXPECT_EQ(fb->keys[2].keyLength, 10);
  EXPECT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(FileBlock, StoredRecordLengthOtherThanTheCallersIsRefused) {
  Create("T", 30, {{4, false}});
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(TryOpen("T", fb, 40));
  EXPECT_EQ(Error(), 10020);
  EXPECT_EQ(fb, nullptr);
  EXPECT_TRUE(OpenFileBlockList().empty());
  ASSERT_TRUE(TryOpen("T", fb, 30));
  EXPECT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(FileBlock, MissingIndexFileIsReportedAsSuch) {
  Create("T", 30, {{4, false}});
  std::filesystem::remove(Path("T.IX"));
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(TryOpen("T", fb));
  EXPECT_EQ(Error(), 10011);
}

// A symbolic link planted where the dialog file of a save-mode open belongs
// is not written through: the open fails and the file it points at is kept.
TEST_F(FileBlock, LinkInThePlaceOfTheDialogFileIsNeverWrittenThrough) {
  Create("T", 30, {{4, false}});
  PutBytes("victim", "keep");
  ASSERT_EQ(symlink(Path("victim").c_str(), Path("T.DIA").c_str()), 0);
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(EngineOpenFileBlock(fb, Path("T"), false, false, true, false));
  EXPECT_EQ(Bytes("victim"), "keep");
  // Nor in the place of a table's data file that is created.
  ASSERT_EQ(symlink(Path("victim").c_str(), Path("N.DAT").c_str()), 0);
  TKeyDescriptors d = Keys({4});
  EXPECT_FALSE(EngineCreateFileBlock(Path("N"), 30, 1, d));
  EXPECT_EQ(Bytes("victim"), "keep");
}

TEST_F(FileBlock, CloseOfABlockNotOpen) {
  Create("T", 30, {{4, false}});
  TFileBlock* fb = Open("T");
  TFileBlock* same = fb;
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(fb, nullptr);
  EXPECT_FALSE(EngineCloseFileBlock(same));  // freed: only the list is asked
  EXPECT_EQ(Error(), 10080);
  EXPECT_FALSE(EngineCloseFileBlock(fb));
  EXPECT_EQ(Error(), 10080);
}

TEST_F(FileBlock, LeftoverDialogFileOfALocalOpen) {
  Create("T", 30, {{4, false}});
  PutBytes("T.DIA", "\x00");  // a reset journal
  TFileBlock* fb = Open("T");
  ASSERT_NE(fb, nullptr);
  EXPECT_FALSE(Exists("T.DIA"));
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  // A journal with records is rolled back first (here its only record is
  // cut short, so nothing is applied), then deleted; a read-only open cannot
  // roll back and is refused.
  const std::string journal("\0\xE8\x03\x01\0", 5);
  PutBytes("T.DIA", journal);
  TFileBlock* ro = nullptr;
  EXPECT_FALSE(EngineOpenFileBlock(ro, Path("T"), true, false, false, false));
  EXPECT_EQ(Error(), 10440);
  EXPECT_EQ(Bytes("T.DIA"), journal);
  ASSERT_TRUE(TryOpen("T", fb));
  EXPECT_FALSE(Exists("T.DIA"));
  ASSERT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(FileBlock, FailedWriteAtCloseLeavesTheBlockOpenAndUsable) {
  Create("T", 30, {{4, false}});
  TFileBlock* fb = Open("T");
  ASSERT_NE(fb, nullptr);
  AddOne(fb, "a");
  {
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    faults.FailWrite(1, ENOSPC);
    EXPECT_FALSE(EngineCloseFileBlock(fb));
    EXPECT_NE(fb, nullptr);
    EXPECT_TRUE(EngineFileBlockIsOpen(fb));
  }
  ASSERT_TRUE(EngineCloseFileBlock(fb)) << Error();
  fb = Open("T");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(EngineKeyCount(fb, 1), 1);
  EXPECT_EQ(EngineFindKey(fb, 1, "a"), 1);
  EXPECT_EQ(EngineLiveRecordCount(fb), 1);
  EXPECT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(FileBlock, FlushCommitsAndEngineEndClosesEveryBlock) {
  Create("A", 30, {{4, false}});
  Create("B", 30, {{4, false}});
  TFileBlock* a = Open("A");
  TFileBlock* b = Open("B");
  ASSERT_EQ(OpenFileBlockList().size(), 2u);
  AddOne(a, "a");
  AddOne(b, "b");
  {
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    ASSERT_TRUE(EngineFlushAll());
    EXPECT_GE(faults.Syncs(), 4);  // index and data file of each
  }
  EXPECT_EQ(ChangeFlag("A"), 0);
  AddOne(a, "c");
  EXPECT_EQ(ChangeFlag("A"), 1);
  EngineDone();
  EXPECT_FALSE(EngineStarted());
  EXPECT_EQ(ChangeFlag("A"), 0);
  EXPECT_EQ(Size("A.IX"), 2 * 812);
  ASSERT_GE(EngineInit(nkNone, 8), 8);
  TFileBlock* again = Open("A");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(EngineKeyCount(again, 1), 2);
}

// The file calls of a run, in order: "W <file> <pos> <length>", "S <file>"
// (fdatasync) and "H <file>" (writeback started), by the files' last names.
class TCallLog : public platform::TFileSystem {
 public:
  std::vector<std::string> calls;
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    calls.push_back("W " + Name(fd) + " " + std::to_string(pos) + " " + std::to_string(n));
    return platform::TFileSystem::PWrite(fd, buf, n, pos);
  }
  int DataSync(int fd) override {
    calls.push_back("S " + Name(fd));
    return platform::TFileSystem::DataSync(fd);
  }
  int StartWriteback(int fd, off_t pos, off_t n) override {
    calls.push_back("H " + Name(fd));
    return platform::TFileSystem::StartWriteback(fd, pos, n);
  }
  // The calls of one kind ("W", "S", "H").
  std::vector<std::string> Of(char kind) const {
    std::vector<std::string> r;
    for (const std::string& c : calls)
      if (c[0] == kind) r.push_back(c);
    return r;
  }
  // The index of the first call that begins with text (calls.size() if none).
  size_t First(std::string_view text) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].compare(0, text.size(), text) == 0) return i;
    return calls.size();
  }
  size_t Last(std::string_view text) const {
    for (size_t i = calls.size(); i-- > 0;)
      if (calls[i].compare(0, text.size(), text) == 0) return i;
    return calls.size();
  }

 private:
  static std::string Name(int fd) {
    std::error_code e;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), e).filename().string();
  }
};

// A flush makes the files durable in the order a power cut needs: the data
// file with its change flag first, then the index pages and the index file,
// then the data file's header with the change flag 0. A flush that finds
// nothing written since the last one writes and commits nothing; a record
// overwritten in place since (no change of an index) is still committed.
TEST_F(FileBlock, FlushCommitsTheFilesInOrderAndNothingWhenNothingWasWritten) {
  buffers = 8;
  Create("O", 30, {{4, false}, {6, true}});
  TFileBlock* fb = Open("O");
  ASSERT_NE(fb, nullptr);
  TCallLog log;
  platform::TFileSystemScope scope(log);
  char k[16];
  for (int i = 0; i < 400; ++i) {
    std::snprintf(k, sizeof k, "%04d", i);
    AddOne(fb, k);
  }
  ASSERT_TRUE(EngineFlush(fb)) << Error();
  EXPECT_EQ(log.Of('S'), (std::vector<std::string>{"S O.DAT", "S O.IX", "S O.DAT"}));
  const size_t flagSync = log.First("S O.DAT"), indexSync = log.First("S O.IX"), dataSync = log.Last("S O.DAT");
  EXPECT_LT(flagSync, log.First("W O.IX")) << "an index page before the change flag is on the disk";
  EXPECT_LT(log.Last("W O.IX"), indexSync);
  const size_t header = log.Last("W O.DAT 0 21");
  EXPECT_LT(indexSync, header) << "the header that says consistent before the index is on the disk";
  EXPECT_LT(header, dataSync);
  EXPECT_EQ(ChangeFlag("O"), 0);

  struct Step {
    const char* what;
    bool overwrite;  // one record overwritten in place before the flush
    std::vector<std::string> syncs;
  } steps[] = {
      {"a second flush with nothing written", false, {}},
      {"a record overwritten in place", true, {"S O.DAT"}},
      {"a third flush with nothing written", false, {}},
  };
  for (const Step& s : steps) {
    if (s.overwrite) {
      const std::string r = Record(30, "0001");
      ASSERT_TRUE(EngineWriteRecord(fb, 2, r.data())) << Error();
    }
    log.calls.clear();
    ASSERT_TRUE(EngineFlush(fb)) << s.what << ": " << Error();
    EXPECT_EQ(log.Of('S'), s.syncs) << s.what;
    if (s.syncs.empty()) {
      EXPECT_EQ(log.Of('W'), std::vector<std::string>{}) << s.what;
    }
  }
  log.calls.clear();
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(log.Of('W'), std::vector<std::string>{}) << "a close after a flush has nothing to write";
  EXPECT_EQ(ChangeFlag("O"), 0);
  TFileBlock* again = Open("O");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(EngineLiveRecordCount(again), 400);
  EXPECT_EQ(EngineKeyCount(again, 2), 400);
}

// A run of gathered appends commits the change flag at its first change,
// before the data file holds any of the run's records, so that the commit
// ahead of the first index page has nothing of the run to wait for; with a
// cache that holds every index page until the flush, too. The flush then
// commits the index file, the records written since the flag, and only
// then the header that says consistent, also where index pages were
// written while the records came. The files end as those of the same adds
// written straight through.
TEST_F(FileBlock, GatheredAppendsCommitTheFlagFirstAndTheRecordsBeforeTheCleanHeader) {
  // Records long enough that the run fills the gathered writes' room three
  // times: some of its records reach the file while it runs.
  constexpr int kLength = int(3 * kGatherSize / 3000);
  for (const int cache : {8, 256}) {
    SCOPED_TRACE("page buffers " + std::to_string(cache));
    EngineDone();
    ResetEngineState();
    ASSERT_GE(EngineInit(nkNone, cache), 8);
    Create("G", kLength, {{4, false}, {6, true}});
    Create("P", kLength, {{4, false}, {6, true}});
    TFileBlock* g = Open("G");
    TFileBlock* p = Open("P");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(EngineGatherWrites(g, true)) << Error();
    TCallLog log;
    // The first or the last write of records (past the header slot).
    const auto recordWrite = [&log](bool last) {
      size_t at = log.calls.size();
      for (size_t i = 0; i < log.calls.size(); ++i)
        if (log.calls[i].rfind("W G.DAT ", 0) == 0 && std::stol(log.calls[i].substr(8)) >= kLength &&
            (last || at == log.calls.size()))
          at = i;
      return at;
    };
    char k[16];
    {
      platform::TFileSystemScope scope(log);
      for (int i = 0; i < 3000; ++i) {
        std::snprintf(k, sizeof k, "%04d", (i * 37) % 3000);
        AddOne(g, k);
      }
    }
    EXPECT_EQ(log.Of('S'), std::vector<std::string>{"S G.DAT"});
    const size_t flagSync = log.First("S G.DAT");
    ASSERT_NE(recordWrite(false), log.calls.size());
    EXPECT_LT(log.First("W G.DAT 20 1"), flagSync);
    EXPECT_LT(flagSync, recordWrite(false)) << "the flag's commit waited for records of the run";
    EXPECT_LT(flagSync, log.First("W G.IX"));

    log.calls.clear();
    {
      platform::TFileSystemScope scope(log);
      ASSERT_TRUE(EngineGatherWrites(g, false)) << Error();
      ASSERT_TRUE(EngineFlush(g)) << Error();
    }
    EXPECT_EQ(log.Of('S'), (std::vector<std::string>{"S G.IX", "S G.DAT", "S G.DAT"}));
    const size_t recordSync = log.First("S G.DAT"), header = log.Last("W G.DAT 0 21");
    EXPECT_LT(recordWrite(true), recordSync);
    EXPECT_LT(recordSync, header) << "the header that says consistent before the records are on the disk";
    EXPECT_LT(log.First("S G.IX"), header);
    EXPECT_LT(header, log.Last("S G.DAT"));
    EXPECT_EQ(ChangeFlag("G"), 0);

    for (int i = 0; i < 3000; ++i) {
      std::snprintf(k, sizeof k, "%04d", (i * 37) % 3000);
      AddOne(p, k);
    }
    ASSERT_TRUE(EngineCloseFileBlock(g));
    ASSERT_TRUE(EngineCloseFileBlock(p));
    EXPECT_TRUE(Bytes("G.IX") == Bytes("P.IX"));
    EXPECT_TRUE(Bytes("G.DAT") == Bytes("P.DAT"));
  }
}

// A write-back started ahead of the flush writes what the flush would
// write first (the change flag committed, then the index pages) and leaves
// the information record and the commits to the flush, whose syncs and
// their order stay; the files end as those of a plain flush. Unchanged, it
// writes nothing; a failed write is answered and the flush writes it again.
TEST_F(FileBlock, WriteBackStartedAheadLeavesTheCommitsToTheFlush) {
  buffers = 8;
  Create("W", 30, {{4, false}, {6, true}});
  Create("P", 30, {{4, false}, {6, true}});
  TFileBlock* w = Open("W");
  TFileBlock* p = Open("P");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(p, nullptr);
  char k[16];
  for (int i = 0; i < 400; ++i) {
    std::snprintf(k, sizeof k, "%04d", (i * 37) % 400);
    AddOne(w, k);
    AddOne(p, k);
  }
  TCallLog log;
  {
    platform::TFileSystemScope scope(log);
    ASSERT_TRUE(EngineStartWriteBack(w)) << Error();
  }
  EXPECT_EQ(log.Of('S'), std::vector<std::string>{"S W.DAT"});
  EXPECT_LT(log.First("S W.DAT"), log.First("W W.IX"));
  EXPECT_NE(log.First("W W.IX"), log.calls.size());
  EXPECT_EQ(log.First("W W.DAT 0 21"), log.calls.size()) << "the header that says consistent";
  EXPECT_EQ(log.Of('H'), (std::vector<std::string>{"H W.IX", "H W.DAT"}));
  EXPECT_EQ(ChangeFlag("W"), 1);

  log.calls.clear();
  {
    platform::TFileSystemScope scope(log);
    ASSERT_TRUE(EngineFlush(w)) << Error();
  }
  EXPECT_EQ(log.Of('S'), (std::vector<std::string>{"S W.IX", "S W.DAT"}));
  EXPECT_EQ(log.First("W W.IX"), log.calls.size()) << "pages written twice";
  EXPECT_LT(log.First("S W.IX"), log.Last("W W.DAT 0 21"));
  EXPECT_LT(log.Last("W W.DAT 0 21"), log.Last("S W.DAT"));
  EXPECT_EQ(ChangeFlag("W"), 0);

  log.calls.clear();
  {
    platform::TFileSystemScope scope(log);
    ASSERT_TRUE(EngineStartWriteBack(w)) << Error();
  }
  EXPECT_EQ(log.calls, std::vector<std::string>{}) << "nothing changed since the flush";

  AddOne(w, "9999");
  AddOne(p, "9999");
  {
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    faults.FailWrite(1, ENOSPC);
    EXPECT_FALSE(EngineStartWriteBack(w));
    EXPECT_NE(Error(), 0);
  }
  ResetEngineStatus();
  ASSERT_TRUE(EngineFlush(w)) << Error();
  ASSERT_TRUE(EngineFlush(p)) << Error();
  ASSERT_TRUE(EngineCloseFileBlock(w));
  ASSERT_TRUE(EngineCloseFileBlock(p));
  EXPECT_TRUE(Bytes("W.IX") == Bytes("P.IX"));
  EXPECT_TRUE(Bytes("W.DAT") == Bytes("P.DAT"));
}

// A power cut loses what was not committed. Whatever the moment, the files
// on disk then hold either the state of the last completed flush with the
// change flag 0, or a state that the change flag marks for a rebuild.
TEST_F(FileBlock, PowerCutLeavesTheLastFlushOrAMarkedFile) {
  struct Case {
    const char* when;
    int failSync;  // the sync of the second flush that fails (0: none)
    bool secondFlush;
  } cases[] = {
      {"changes after a flush", 0, false},
      {"index commit of the second flush fails", 1, true},
      {"data commit of the second flush fails", 2, true},
  };
  for (const Case& c : cases) {
    Create("P", 30, {{4, false}, {6, true}});
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    faults.KeepUndo(true);
    TFileBlock* fb = Open("P");
    ASSERT_NE(fb, nullptr);
    char k[16];
    for (int i = 0; i < 300; ++i) {
      std::snprintf(k, sizeof k, "%04d", i);
      AddOne(fb, k);
    }
    ASSERT_TRUE(EngineFlush(fb)) << Error();
    for (int i = 300; i < 600; ++i) {
      std::snprintf(k, sizeof k, "%04d", i);
      AddOne(fb, k);
    }
    if (c.secondFlush) {
      faults.FailSync(c.failSync, EIO);
      EXPECT_FALSE(EngineFlush(fb)) << c.when;
    }
    faults.DropUncommitted();
    // The process is gone: nothing more is written.
    DropFileBlockPages(*fb);
    fb->readOnly = 1;
    EngineCloseFileBlock(fb);
    faults.KeepUndo(false);

    TFileBlock* again = nullptr;
    if (!TryOpen("P", again)) {
      EXPECT_EQ(Error(), 10010) << c.when;  // marked: the rebuild restores it
      continue;
    }
    EXPECT_EQ(EngineLiveRecordCount(again), 300) << c.when;
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(EngineKeyCount(again, i), 300) << c.when;
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(again, i, &problem)) << c.when << ": " << problem;
    }
    EXPECT_TRUE(EngineCloseFileBlock(again));
  }
}

// A table opened locally is held by that open alone; a second open asked
// for shared is refused as locked, to be retried. Without a network kind a
// shared open has its network block but holds the files alone too.
TEST_F(FileBlock, SecondOpenOfATableHeldElsewhereIsRefused) {
  Create("T", 30, {{4, false}});
  TFileBlock* first = Open("T");
  ASSERT_NE(first, nullptr);
  TFileBlock* second = nullptr;
  EXPECT_FALSE(EngineOpenFileBlock(second, Path("T"), false, false, false, true));
  EXPECT_EQ(Error(), 10355);
  EXPECT_EQ(EngineErrorClass(), ecLocked);
  EXPECT_FALSE(EngineOpenFileBlock(second, Path("T"), false, false, false, false));
  EXPECT_EQ(Error(), 10140);
  EXPECT_EQ(OpenFileBlockList().size(), 1u);
  ASSERT_TRUE(EngineCloseFileBlock(first));
  ASSERT_TRUE(EngineOpenFileBlock(second, Path("T"), false, false, false, true));
  EXPECT_TRUE(EngineFileBlockIsShared(second));
  EXPECT_FALSE(EngineOpenFileBlock(first, Path("T"), false, false, false, true));
  EXPECT_EQ(Error(), 10355);
  EXPECT_TRUE(EngineCloseFileBlock(second));
}

TEST_F(FileBlock, EngineCallsBeforeTheStart) {
  Create("T", 30, {{4, false}});
  EngineDone();
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(TryOpen("T", fb));
  EXPECT_EQ(Error(), 10455);
  TKeyDescriptors d = Keys({4});
  EXPECT_FALSE(EngineCreateFileBlock(Path("U"), 30, 1, d));
  EXPECT_EQ(Error(), 10455);
  EXPECT_FALSE(Exists("U.DAT"));
}

}  // namespace
}  // namespace orb::recfile
