// Shared access between stations: the dialog file's marks, station slots,
// read and write locks between opens of one process and between processes,
// changes seen by the other stations.
#include "recfile/shared_access.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/eventually.h"
#include "platform/clock.h"
#include "platform/file_map.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_file_head.h"
#include "recfile/engine_fixture.h"
#include "recfile/keyed_read.h"
#include "recfile/lock_table.h"
#include "recfile/page_cache.h"

namespace orb::recfile::testing {
namespace {

constexpr int kLen = 40;

std::string KeyOf(const char* prefix, int n) {
  char b[32];
  snprintf(b, sizeof b, "%s%06d", prefix, n);
  return b;
}

class Shared : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EngineDone();
    ResetEngineState();
    ASSERT_GE(EngineInit(nkDosRegions, 64), 8);
    platform::SetClock(&clock);
    Create("T", kLen, {{8, false}, {8, true}});
  }
  void TearDown() override {
    if (EngineStarted()) EngineDone();
    platform::SetClock(nullptr);
    EngineTest::TearDown();
  }
  TFileBlock* OpenShared(bool expectOk = true) {
    TFileBlock* fb = nullptr;
    const bool ok = EngineOpenFileBlock(fb, Path("T"), false, false, false, true);
    EXPECT_EQ(ok, expectOk) << Error();
    return fb;
  }
  // Adds a record with its two keys under the write lock.
  void AddUnderLock(TFileBlock* fb, int n) {
    ASSERT_TRUE(EngineLockFileWrite(fb)) << Error();
    std::string rec = Record(kLen, KeyOf("A", n));
    int32_t r = 0;
    ASSERT_NE(EngineAddRecord(fb, r, rec.data()), 0) << Error();
    ASSERT_TRUE(EngineAddKey(fb, 1, r, KeyOf("A", n))) << Error();
    ASSERT_TRUE(EngineAddKey(fb, 2, r, KeyOf("B", n % 7))) << Error();
    ASSERT_TRUE(EngineUnlockFile(fb)) << Error();
  }
  // The table made anew, without its dialog file.
  void MakeTableAgain() {
    for (const char* f : {"T.DAT", "T.IX", "T.DIA"}) std::filesystem::remove(Path(f));
    Create("T", kLen, {{8, false}, {8, true}});
  }
  int Walk(TFileBlock* fb, int index) {
    EngineResetKeyCursor(fb, index);
    std::string k;
    int32_t r = 0;
    int n = 0;
    while (EngineNextKey(fb, index, k, r)) ++n;
    ResetEngineStatus();
    return n;
  }
  platform::TManualClock clock;
};

TEST_F(Shared, ANetworkOpenMakesTheMarksFileAndAPublishedAddMarksEveryOtherRow) {
  TFileBlock* a = OpenShared();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Size("T.DIA"), 54) << "3 + 51 rows of 1 byte";
  std::string d = Bytes("T.DIA");
  EXPECT_EQ(uint8_t(d[1]), 0xD0);
  EXPECT_EQ(uint8_t(d[2]), 0x07);
  TFileBlock* b = OpenShared();
  ASSERT_NE(b, nullptr);
  const int sa = StationSlotOf(a), sb = StationSlotOf(b);
  ASSERT_TRUE(sa >= 1 && sa <= 50 && sb >= 1 && sb <= 50 && sa != sb);
  // B looks (its row is cleared), then A publishes an add.
  ASSERT_TRUE(EngineLockFileRead(b));
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_EQ(Bytes("T.DIA")[size_t(3 + sb)], 0);
  Patch("T.DIA", 3, "\xA5");  // row 0 belongs to nobody: it stays as it is
  AddUnderLock(a, 1);
  d = Bytes("T.DIA");
  ASSERT_EQ(d.size(), 54u);
  EXPECT_EQ(uint8_t(d[3]), 0xA5);
  for (int s = 1; s <= 50; ++s) EXPECT_EQ(uint8_t(d[size_t(3 + s)]), s == sa ? 0 : 0x0F) << "row " << s;
  ASSERT_TRUE(EngineLockFileRead(b));
  EXPECT_EQ(EngineKeyCount(b, 1), 1) << "B sees the add after its next lock";
  EXPECT_EQ(Walk(b, 2), 1);
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

TEST_F(Shared, PublicationsUnderOneWriteLockAddTheirMarksUp) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  AddUnderLock(a, 1);
  ASSERT_TRUE(EngineLockFileRead(b));  // B's row is cleared
  ASSERT_TRUE(EngineUnlockFile(b));
  const size_t rowB = size_t(3 + StationSlotOf(b));
  auto bits = [&] { return uint8_t(Bytes("T.DIA")[rowB]); };
  ASSERT_EQ(bits(), 0);
  ASSERT_TRUE(EngineLockFileWrite(a));
  ASSERT_TRUE(EngineAddKey(a, 1, 1, "ZZZZZZZZ"));
  ASSERT_TRUE(EngineFlush(a)) << Error();  // published, the lock kept
  EXPECT_EQ(bits() & 0x0E, 0x0A) << "index 1 and the summary";
  ASSERT_TRUE(EngineAddKey(a, 2, 1, "YYYYYYYY"));
  ASSERT_TRUE(EngineUnlockFile(a));
  EXPECT_EQ(bits() & 0x0E, 0x0E) << "index 2 added to what the first publication marked";
  ASSERT_TRUE(EngineLockFileRead(b));
  EXPECT_EQ(EngineKeyCount(b, 1), 2);
  EXPECT_EQ(EngineKeyCount(b, 2), 2);
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

// The files a run commits, by their last names, in order.
class TSyncLog : public platform::TFileSystem {
 public:
  std::vector<std::string> synced;
  int DataSync(int fd) override {
    std::error_code e;
    synced.push_back(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), e).filename().string());
    return platform::TFileSystem::DataSync(fd);
  }
};

// An explicit flush of a shared table under its write lock commits the
// files also while the shared-commit switch leaves the commits after each
// change to the file server: the index file, then the data file, then the
// marks. With nothing changed since, only the data file.
TEST_F(Shared, AFlushCommitsTheFilesAlsoWithTheSharedCommitSwitchOff) {
  SetEngineCacheSwitch(false);
  TFileBlock* a = OpenShared();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(EngineLockFileWrite(a)) << Error();
  const std::string rec = Record(kLen, KeyOf("A", 1));
  int32_t r = 0;
  ASSERT_NE(EngineAddRecord(a, r, rec.data()), 0) << Error();
  ASSERT_TRUE(EngineAddKey(a, 1, r, KeyOf("A", 1))) << Error();
  TSyncLog log;
  {
    platform::TFileSystemScope scope(log);
    ASSERT_TRUE(EngineFlush(a)) << Error();
    EXPECT_EQ(log.synced, (std::vector<std::string>{"T.IX", "T.DAT", "T.DIA"}));
    log.synced.clear();
    ASSERT_TRUE(EngineFlush(a)) << Error();
    EXPECT_EQ(log.synced, std::vector<std::string>{"T.DAT"});
    log.synced.clear();
    ASSERT_TRUE(EngineUnlockFile(a)) << Error();
    EXPECT_TRUE(log.synced.empty()) << "the release leaves the commits to the file server";
  }
  EXPECT_EQ(Bytes("T.DAT")[20], 0) << "the change flag cleared";
  EXPECT_TRUE(EngineCloseFileBlock(a));
}

TEST_F(Shared, AnotherStationsChangeDropsOnlyThePagesOfTheChangedIndex) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  for (int i = 1; i <= 300; ++i) AddUnderLock(a, i);
  ASSERT_TRUE(EngineLockFileRead(b));
  EXPECT_EQ(Walk(b, 1), 300);
  EXPECT_EQ(Walk(b, 2), 300);
  ASSERT_TRUE(EngineUnlockFile(b));
  // A adds a key to index 1 only.
  ASSERT_TRUE(EngineLockFileWrite(a));
  ASSERT_TRUE(EngineAddKey(a, 1, 1, "ZZZZZZZZ"));
  ASSERT_TRUE(EngineUnlockFile(a));
  ASSERT_TRUE(EngineLockFileRead(b));
  PageCacheStats() = {};
  EXPECT_EQ(Walk(b, 2), 300);
  EXPECT_EQ(PageCacheStats().reads, 0u) << "index 2 kept its pages";
  EXPECT_EQ(Walk(b, 1), 301);
  EXPECT_GT(PageCacheStats().reads, 0u) << "index 1 was read again";
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

TEST_F(Shared, ReadLocksCoexistAndAWriteLockIsRefusedAfterItsAttempts) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  TFileBlock* c = OpenShared();
  ASSERT_TRUE(EngineLockFileRead(a));
  ASSERT_TRUE(EngineLockFileRead(b));
  const uint64_t t0 = clock.MonotonicMs();
  EXPECT_FALSE(EngineLockFileWrite(c));
  EXPECT_EQ(Error(), 10330);
  EXPECT_EQ(EngineErrorClass(), ecLocked);
  EXPECT_GE(clock.MonotonicMs() - t0, 4u * 768u - 64u);
  EXPECT_LE(clock.MonotonicMs() - t0, 4u * 768u + 64u);
  // A reader asking for the write lock loses its read lock first.
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_FALSE(EngineLockFileWrite(b));
  ASSERT_TRUE(EngineUnlockFile(a));
  EXPECT_TRUE(EngineLockFileWrite(b)) << "b held no lock after the refusal";
  EXPECT_FALSE(EngineLockFileRead(a));
  EXPECT_EQ(Error(), 10332);
  ASSERT_TRUE(EngineUnlockFile(b));
  for (TFileBlock* fb : {a, b, c}) EXPECT_TRUE(EngineCloseFileBlock(fb));
}

// A writer that holds row 0 and waits for another station's row says so in
// byte 0 of the dialog file, and takes it back when it gives up or once it
// holds the rows; a station that saw it at the start of a read section
// keeps off its row for a moment after the section.
TEST_F(Shared, AWaitingWritersNoticeMakesTheReadersGiveWay) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  AddUnderLock(a, 1);
  struct TWatchingClock : platform::TManualClock {
    std::string path;
    int noticeSeen = -1;
    void SleepUs(uint32_t us) override {
      if (noticeSeen < 0) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        noticeSeen = f ? std::fgetc(f) : -1;
        if (f) std::fclose(f);
      }
      TManualClock::SleepUs(us);
    }
  } watching;
  watching.path = Path("T.DIA");
  ASSERT_TRUE(EngineLockFileRead(a));
  {
    platform::TClockScope scope(watching);
    EXPECT_FALSE(EngineLockFileWrite(b));
    EXPECT_EQ(Error(), 10330);
  }
  EXPECT_EQ(watching.noticeSeen, 1) << "set while the writer waited";
  EXPECT_EQ(Bytes("T.DIA")[0], 0) << "taken back when it gave up";
  ASSERT_TRUE(EngineUnlockFile(a));

  std::string r(size_t(kLen), '\0');
  auto givesWay = [&] {
    const std::vector<uint32_t> before = clock.MicroSleeps();
    EXPECT_NE(EngineReadRecordByKey(a, 1, KeyOf("A", 1), r.data()), 0) << Error();
    std::vector<uint32_t> after = clock.MicroSleeps();
    after.erase(after.begin(), after.begin() + ptrdiff_t(before.size()));
    return after == std::vector<uint32_t>{kFirstLockPauseUs};
  };
  EXPECT_FALSE(givesWay());
  std::string dia = Bytes("T.DIA");
  dia[0] = 1;  // as a writer of another station waiting now
  PutBytes("T.DIA", dia);
  clock.Advance(1);
  EXPECT_TRUE(givesWay());
  ASSERT_TRUE(EngineLockFileWrite(b));
  EXPECT_EQ(Bytes("T.DIA")[0], 0) << "cleared by the lock that ended the wait";
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_FALSE(givesWay());
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

TEST_F(Shared, TheFiftyFirstStationIsRefused) {
  std::vector<TFileBlock*> open;
  for (int i = 0; i < 50; ++i) {
    TFileBlock* fb = OpenShared();
    ASSERT_NE(fb, nullptr) << i;
    open.push_back(fb);
  }
  TFileBlock* extra = OpenShared(false);
  EXPECT_EQ(extra, nullptr);
  EXPECT_EQ(Error(), 10306);
  TFileBlock* last = open.back();
  const int slot = StationSlotOf(last);
  ASSERT_TRUE(EngineCloseFileBlock(last));
  open.pop_back();
  extra = OpenShared();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(StationSlotOf(extra), slot) << "the freed slot is the one left";
  open.push_back(extra);
  for (TFileBlock* fb : open) EXPECT_TRUE(EngineCloseFileBlock(fb));
}

// Locks between processes: a child holds a read or the write lock while the
// parent tries.
TEST_F(Shared, LocksHoldBetweenProcesses) {
  for (const bool childWrites : {false, true}) {
    SCOPED_TRACE(childWrites ? "child holds the write lock" : "child holds a read lock");
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::SetClock(nullptr);
      TFileBlock* fb = nullptr;
      if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, true)) _exit(2);
      if (!(childWrites ? EngineLockFileWrite(fb) : EngineLockFileRead(fb))) _exit(3);
      if (childWrites) {
        std::string rec = Record(kLen, "child");
        int32_t r = 0;
        if (!EngineAddRecord(fb, r, rec.data()) || !EngineAddKey(fb, 1, r, "CHILD")) _exit(4);
      }
      char c = 'x';
      if (write(toParent[1], &c, 1) != 1) _exit(5);
      // Bounded: a parent that stopped early never leaves the child waiting.
      struct pollfd p = {toChild[0], POLLIN, 0};
      if (poll(&p, 1, int(std::chrono::milliseconds(orb::test_waits::kGenerousWait).count())) != 1 ||
          read(toChild[0], &c, 1) != 1)
        _exit(6);
      if (!EngineUnlockFile(fb) || !EngineCloseFileBlock(fb)) _exit(7);
      _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    char c = 0;
    const ssize_t got = read(toParent[0], &c, 1);
    if (got != 1) {
      int status = 0;
      waitpid(child, &status, 0);
      FAIL() << "child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    TFileBlock* fb = nullptr;
    if (childWrites) {
      // A writer in the middle of a change: an open waits for it, then is
      // refused as locked (to be retried).
      EXPECT_FALSE(EngineOpenFileBlock(fb, Path("T"), false, false, false, true));
      EXPECT_EQ(Error(), 10355);
    } else {
      fb = OpenShared();
      ASSERT_NE(fb, nullptr);
      EXPECT_FALSE(EngineLockFileWrite(fb));
      EXPECT_EQ(Error(), 10330);
      EXPECT_TRUE(EngineLockFileRead(fb)) << "read locks coexist";
      ASSERT_TRUE(EngineUnlockFile(fb));
    }
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (!fb) fb = OpenShared();
    ASSERT_NE(fb, nullptr);
    ASSERT_TRUE(EngineLockFileWrite(fb));
    EXPECT_EQ(EngineKeyCount(fb, 1), childWrites ? 1 : 0) << "the child's change is seen";
    ASSERT_TRUE(EngineUnlockFile(fb));
    ASSERT_TRUE(EngineCloseFileBlock(fb));
    close(toParent[0]);
    close(toChild[1]);
  }
}

// Between finding the dialog file missing and making it, a station may
// find that another one made it meanwhile (and may be using it): it opens
// that file, never empties it.
class TOtherStationMakesTheDialog : public platform::TFileSystem {
 public:
  explicit TOtherStationMakesTheDialog(std::string bytes) : bytes_(std::move(bytes)) {}
  int Open(const char* path, int flags, mode_t mode) override {
    const std::string p(path);
    if ((flags & O_EXCL) && !done_ && p.size() >= 5 && p.substr(p.size() - 5) == "T.DIA") {
      done_ = true;
      const int fd = TFileSystem::Open(path, O_RDWR | O_CREAT, 0666);
      if (fd >= 0) {
        TFileSystem::PWrite(fd, bytes_.data(), bytes_.size(), 0);
        TFileSystem::Close(fd);
      }
    }
    return TFileSystem::Open(path, flags, mode);
  }
  bool done_ = false;

 private:
  std::string bytes_;
};

TEST_F(Shared, ADialogFileAnotherStationMadeMeanwhileIsOpenedNotEmptied) {
  TFileBlock* a = OpenShared();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(EngineCloseFileBlock(a));
  Patch("T.DIA", 3, "\xA5");
  Patch("T.DIA", 10, "\x0F");
  const std::string made = Bytes("T.DIA");
  std::remove(Path("T.DIA").c_str());
  TOtherStationMakesTheDialog fs(made);
  {
    platform::TFileSystemScope scope(fs);
    a = OpenShared();
  }
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(fs.done_);
  EXPECT_EQ(Bytes("T.DIA"), made) << "the other station's marks kept";
  EXPECT_TRUE(EngineCloseFileBlock(a));
}

// Outside save mode a writer's change is under way while the data file's
// change flag is set; every release clears it. A station stopped in the
// middle leaves it set: the next lock refuses the table as damaged (to be
// rebuilt) and leaves the flag, rather than working on half-changed
// indexes and clearing the flag at its own release.
TEST_F(Shared, AWriterStoppedInTheMiddleOfAChangeLeavesTheTableToBeRebuilt) {
  TFileBlock* b = OpenShared();
  ASSERT_NE(b, nullptr);
  AddUnderLock(b, 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileBlock* fb = nullptr;
    if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, true) || !EngineLockFileWrite(fb)) _exit(2);
    std::string rec = Record(kLen, "child");
    int32_t r = 0;
    if (!EngineAddRecord(fb, r, rec.data())) _exit(3);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(Bytes("T.DAT")[20], 1);
  EXPECT_FALSE(EngineLockFileRead(b));
  EXPECT_EQ(Error(), 10010);
  EXPECT_FALSE(EngineLockFileWrite(b));
  EXPECT_EQ(Error(), 10010);
  std::string rec(kLen, '\0');
  EXPECT_FALSE(EngineReadRecord(b, 1, rec.data())) << "nor under the temporary lock of one read";
  EXPECT_EQ(Bytes("T.DAT")[20], 1) << "the flag stays for the rebuild";
  EXPECT_TRUE(EngineCloseFileBlock(b));
  EXPECT_EQ(OpenShared(false), nullptr);
  EXPECT_EQ(Error(), 10010);
}

// A marks file cut short with its signature intact holds fewer rows than
// there are stations: it is damage, repaired by the open (every station
// told that everything changed), never walked past its end.
TEST_F(Shared, MarksCutShortWithTheirSignatureAreRepairedNotWalked) {
  TFileBlock* a = OpenShared();
  ASSERT_NE(a, nullptr);
  AddUnderLock(a, 1);
  ASSERT_TRUE(EngineCloseFileBlock(a));
  const std::string whole = Bytes("T.DIA");
  ASSERT_EQ(whole.size(), 54u);
  for (size_t cut = 6; cut <= 49; ++cut) {
    SCOPED_TRACE("cut to " + std::to_string(cut) + " bytes");
    PutBytes("T.DIA", whole.substr(0, cut));
    TFileBlock* b = OpenShared();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Size("T.DIA"), 54) << "the rows are made again";
    const int keys = 1 + int(cut - 6);
    EXPECT_EQ(Walk(b, 1), keys);
    TFileBlock* c = OpenShared();
    ASSERT_NE(c, nullptr);
    AddUnderLock(b, int(cut) * 10);
    EXPECT_EQ(Walk(c, 1), keys + 1) << "the other station sees the add";
    ASSERT_TRUE(EngineCloseFileBlock(c));
    ASSERT_TRUE(EngineCloseFileBlock(b));
  }
}

// Counts the reads and the lock calls (taking and giving up) of the engine;
// keeps where each write went.
class TCountingIo : public platform::TFileSystem {
 public:
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    ++reads;
    return platform::TFileSystem::PRead(fd, buf, n, pos);
  }
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    writes.push_back({fd, pos});
    return platform::TFileSystem::PWrite(fd, buf, n, pos);
  }
  // Writes of the index file at the headers of the block's indexes.
  int HeaderWrites(const TFileBlock* fb) const {
    int n = 0;
    for (const auto& [fd, pos] : writes)
      for (int k = 1; k <= fb->indexCount; ++k) n += fd == fb->index.handle && pos == fb->keys[size_t(k)].rowOffset;
    return n;
  }
  std::vector<std::pair<int, off_t>> writes;
  int Lock(int fd, int cmd, struct flock* fl) override {
    ++locks;
    return platform::TFileSystem::Lock(fd, cmd, fl);
  }
  int reads = 0, locks = 0;
};

TEST_F(Shared, ATableNobodyChangesIsReadFromTheCacheAndEveryChangeOfAnotherStationIsSeen) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  // 300 records of 40 bytes: the first 200 lie in whole chunks of the data
  // cache (the chunk at the end of the file is read again each time).
  constexpr int kRecords = 300, kLooked = 100;
  for (int i = 1; i <= kRecords; ++i) AddUnderLock(a, i);
  // The key and its record in one keyed read, as the record layer reads.
  auto lookup = [&](int i) {
    std::string r(size_t(kLen), '\0');
    EXPECT_NE(EngineReadRecordByKey(b, 1, KeyOf("A", i), r.data()), 0) << i << ": " << Error();
    return r.substr(4, 7);
  };
  for (int i = 1; i <= kLooked; ++i) EXPECT_EQ(lookup(i), KeyOf("A", i));
  {
    // Nobody writes: the station keeps its row locked after a read section
    // (a read lease), so a keyed read takes no lock and reads nothing but
    // byte 0 of the dialog file now and then (no writer waits); pages and
    // records come from the caches.
    EXPECT_TRUE(HoldsReadLease(b));
    TCountingIo io;
    platform::TFileSystemScope scope(io);
    PageCacheStats() = {};
    const uint64_t loads = DataCacheStats().loads;
    for (int i = 1; i <= kLooked; ++i) EXPECT_EQ(lookup(i), KeyOf("A", i));
    EXPECT_EQ(PageCacheStats().reads, 0u);
    EXPECT_EQ(DataCacheStats().loads, loads);
    EXPECT_EQ(io.reads, 0) << "byte 0 was looked at a moment ago";
    EXPECT_EQ(io.locks, 0);
    // The key and the record apart, a millisecond after each other: a look
    // at byte 0 for each.
    for (int i = 1; i <= kLooked / 4; ++i) {
      std::string r(size_t(kLen), '\0');
      clock.Advance(1);
      const int32_t found = EngineFindKey(b, 1, KeyOf("A", i));
      clock.Advance(1);
      EXPECT_TRUE(EngineReadRecord(b, found, r.data()));
    }
    EXPECT_EQ(io.reads, kLooked / 4 * 2);
    // After 50 ms the lease is taken anew: one unlock and one lock.
    EXPECT_EQ(io.locks, 2);
    // Without the lease (the program waited for input): the section locks
    // the row, reads the marks (nothing marked: the change flag is not read)
    // and keeps the row again.
    platform::BeforeBlocking();
    EXPECT_FALSE(HoldsReadLease(b));
    io.reads = io.locks = 0;
    EXPECT_EQ(lookup(1), KeyOf("A", 1));
    EXPECT_EQ(io.reads, 1);
    EXPECT_EQ(io.locks, 1);
    EXPECT_TRUE(HoldsReadLease(b));
    // Under a read lock of its own the station takes no lock at all.
    ASSERT_TRUE(EngineLockFileRead(b));
    io.locks = 0;
    for (int i = 1; i <= kLooked; ++i) EXPECT_EQ(lookup(i), KeyOf("A", i));
    EXPECT_EQ(io.locks, 0);
    ASSERT_TRUE(EngineUnlockFile(b));
  }
  // Another station rewrites a record in place (no header changes), adds
  // one, and deletes one with its keys: the next operations see all of it.
  // (Its write lock is refused by b's lease at first, which this station
  // then gives back.)
  EXPECT_EQ(lookup(1), KeyOf("A", 1));
  ASSERT_TRUE(HoldsReadLease(b));
  ASSERT_TRUE(EngineLockFileWrite(a));
  EXPECT_FALSE(HoldsReadLease(b));
  const int32_t five = EngineFindKey(a, 1, KeyOf("A", 5));
  std::string rec = Record(kLen, "changed");
  ASSERT_TRUE(EngineWriteRecord(a, five, rec.data())) << Error();
  ASSERT_TRUE(EngineUnlockFile(a));
  EXPECT_EQ(lookup(5), "changed");
  AddUnderLock(a, kRecords + 1);
  EXPECT_EQ(lookup(kRecords + 1), KeyOf("A", kRecords + 1));
  ASSERT_TRUE(EngineLockFileWrite(a));
  const int32_t six = EngineFindKey(a, 1, KeyOf("A", 6));
  ASSERT_TRUE(EngineDeleteKey(a, 1, six, KeyOf("A", 6)));
  ASSERT_TRUE(EngineDeleteKey(a, 2, six, KeyOf("B", 6)));
  ASSERT_TRUE(EngineDeleteRecord(a, six));
  ASSERT_TRUE(EngineUnlockFile(a));
  EXPECT_EQ(EngineFindKey(b, 1, KeyOf("A", 6)), 0);
  ResetEngineStatus();
  std::string seen(size_t(kLen), '\0'), written(size_t(kLen), '\0');
  ASSERT_TRUE(EngineReadRecord(b, six, seen.data())) << Error();
  ASSERT_TRUE(EngineReadRecordPastLock(a, six, written.data())) << Error();
  EXPECT_EQ(seen, written) << "the freed slot as the other station left it";
  EXPECT_NE(seen.substr(0, 4), std::string(4, '\0'));
  // A record reused by the other station's next add shows its new bytes.
  AddUnderLock(a, kRecords + 2);
  EXPECT_EQ(lookup(kRecords + 2), KeyOf("A", kRecords + 2));
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

TEST_F(Shared, AChangeIsReadOnceForEveryHeaderItNamesAndUnchangedHeadersAreNotWritten) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  // 120 records of 40 bytes: the first lies in a whole chunk of the data
  // cache (one read to load it).
  for (int i = 1; i <= 120; ++i) AddUnderLock(a, i);
  std::string r(size_t(kLen), '\0');
  ASSERT_NE(EngineReadRecordByKey(b, 1, KeyOf("A", 1), r.data()), 0) << Error();
  {
    // An add writes both index headers (their key counts change), in one
    // write of row 0 from the first to the end of the second; the station
    // that looks next reads the marks, then the data file's header with the
    // change flag in it and the two index headers in one read of row 0,
    // besides the pages and records it loads again.
    TCountingIo io;
    platform::TFileSystemScope scope(io);
    AddUnderLock(a, 121);
    EXPECT_EQ(io.HeaderWrites(a), 1);
    io.reads = 0;
    PageCacheStats() = {};
    const uint64_t loads = DataCacheStats().loads;
    ASSERT_NE(EngineReadRecordByKey(b, 1, KeyOf("A", 1), r.data()), 0) << Error();
    EXPECT_EQ(io.reads, 1 + 2 + int(PageCacheStats().reads) + int(DataCacheStats().loads - loads));
  }
  {
    // One key of index 2 taken out and another put in: the header holds the
    // same bytes and is not written; the other station still sees the key.
    TCountingIo io;
    platform::TFileSystemScope scope(io);
    ASSERT_TRUE(EngineLockFileWrite(a)) << Error();
    const int32_t n = EngineFindKey(a, 1, KeyOf("A", 3));
    ASSERT_TRUE(EngineDeleteKey(a, 2, n, KeyOf("B", 3))) << Error();
    ASSERT_TRUE(EngineAddKey(a, 2, n, KeyOf("C", 1))) << Error();
    ASSERT_TRUE(EngineUnlockFile(a)) << Error();
    EXPECT_EQ(io.HeaderWrites(a), 0);
    EXPECT_EQ(EngineFindKey(b, 2, KeyOf("C", 1)), n) << Error();
  }
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

// A publication writes the rows only when one of them would change: each
// other station's row ends as it was with the add's marks merged in (marks
// outside the set kept), the writer's own row clear, row 0 and byte 0 as
// they were; rows that hold everything already are not written at all.
TEST_F(Shared, APublicationWritesTheRowsOnlyWhenOneOfThemChanges) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  TFileBlock* c = OpenShared();
  ASSERT_TRUE(a && b && c);
  AddUnderLock(a, 1);
  const int sa = StationSlotOf(a), sb = StationSlotOf(b), sc = StationSlotOf(c);
  struct TCase {
    const char* what;
    std::vector<std::pair<int, uint8_t>> rows;  // patched before the add (0 = row 0)
    bool written;
  };
  const std::vector<TCase> cases = {
      {"every row holds the marks", {}, false},
      {"a station looked", {{sb, 0x00}}, true},
      {"a row holds part of the marks", {{sc, 0x02}}, true},
      {"a mark outside the set stays", {{sb, 0x8F}, {sc, 0x40}}, true},
      {"row 0 is nobody's", {{0, 0xA5}}, false},
      {"the own row marked by another writer", {{sa, 0x08}}, true},
  };
  int n = 2;
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.what);
    for (const auto& [row, v] : k.rows) Patch("T.DIA", 3 + row, std::string(1, char(v)));
    const std::string before = Bytes("T.DIA");
    TCountingIo io;
    {
      platform::TFileSystemScope scope(io);
      AddUnderLock(a, n++);
    }
    int dialogWrites = 0;
    for (const auto& [fd, pos] : io.writes) dialogWrites += fd == a->dialog.handle;
    EXPECT_EQ(dialogWrites > 0, k.written);
    const std::string after = Bytes("T.DIA");
    ASSERT_EQ(after.size(), 54u);
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4)) << "byte 0, the signature and row 0";
    for (int s = 1; s <= 50; ++s)
      EXPECT_EQ(uint8_t(after[size_t(3 + s)]), s == sa ? 0 : uint8_t(uint8_t(before[size_t(3 + s)]) | 0x0F))
          << "row " << s;
  }
  ASSERT_TRUE(EngineLockFileRead(b));
  EXPECT_EQ(EngineKeyCount(b, 1), n - 1) << "the other station sees every add";
  ASSERT_TRUE(EngineUnlockFile(b));
  EXPECT_TRUE(EngineCloseFileBlock(c));
  EXPECT_TRUE(EngineCloseFileBlock(b));
  EXPECT_TRUE(EngineCloseFileBlock(a));
}

// On the local disk a writing station maps its data and index files, and
// the writes of its changes within the files (headers, records, pages) are
// stores there, those that make a file longer system calls: the files end
// byte for byte as those of the same changes written by system calls (an
// installed file system sees every write, so none is mapped), and the other
// station sees every change at once.
TEST_F(Shared, StoresOnTheLocalDiskLeaveTheBytesOfWrites) {
  // A writer's run of adds, updates of a key and a record, and deletes
  // (their slots and pages taken again by later adds), each under a write
  // lock of its own; the other station looks after every change.
  auto runChanges = [&](TFileBlock* a, TFileBlock* b) {
    std::map<int, std::pair<int32_t, std::string>> live;  // A key's number: its record, its key of index 2
    for (int i = 1; i <= 300; ++i) {
      ASSERT_TRUE(EngineLockFileWrite(a)) << Error();
      if (i % 5 == 0 && !live.empty()) {
        auto& [v, e] = *std::next(live.begin(), i % int(live.size()));
        const std::string now = KeyOf("C", i);
        ASSERT_TRUE(EngineDeleteKey(a, 2, e.first, e.second)) << Error();
        ASSERT_TRUE(EngineAddKey(a, 2, e.first, now)) << Error();
        ASSERT_TRUE(EngineWriteRecord(a, e.first, Record(kLen, now).data())) << Error();
        e.second = now;
      } else if (i % 7 == 0 && !live.empty()) {
        auto it = std::next(live.begin(), (i * 3) % int(live.size()));
        ASSERT_TRUE(EngineDeleteKey(a, 1, it->second.first, KeyOf("A", it->first))) << Error();
        ASSERT_TRUE(EngineDeleteKey(a, 2, it->second.first, it->second.second)) << Error();
        ASSERT_TRUE(EngineDeleteRecord(a, it->second.first)) << Error();
        live.erase(it);
      } else {
        const std::string rec = Record(kLen, KeyOf("A", i));
        int32_t r = 0;
        ASSERT_NE(EngineAddRecord(a, r, rec.data()), 0) << Error();
        ASSERT_TRUE(EngineAddKey(a, 1, r, KeyOf("A", i))) << Error();
        ASSERT_TRUE(EngineAddKey(a, 2, r, KeyOf("B", i % 7))) << Error();
        live[i] = {r, KeyOf("B", i % 7)};
      }
      ASSERT_TRUE(EngineUnlockFile(a)) << Error();
      ASSERT_TRUE(EngineLockFileRead(b)) << Error();
      EXPECT_EQ(EngineKeyCount(b, 1), int32_t(live.size())) << "after change " << i;
      EXPECT_EQ(Walk(b, 2), int(live.size())) << "after change " << i;
      ASSERT_TRUE(EngineUnlockFile(b)) << Error();
    }
  };
  std::string data[2], index[2];
  for (int written = 0; written < 2; ++written) {
    SCOPED_TRACE(written ? "written" : "stored");
    MakeTableAgain();
    TCountingIo io;
    std::optional<platform::TFileSystemScope> scope;
    if (written) scope.emplace(io);
    TFileBlock* a = OpenShared();
    TFileBlock* b = OpenShared();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(EngineFileHeadLength(a->data) > 0, !written);
    EXPECT_EQ(EngineFileHeadLength(a->index) > 0, !written);
    runChanges(a, b);
    ASSERT_TRUE(EngineCloseFileBlock(b));
    ASSERT_TRUE(EngineCloseFileBlock(a));
    data[written] = Bytes("T.DAT");
    index[written] = Bytes("T.IX");
  }
  EXPECT_TRUE(data[0] == data[1]) << "the data files differ";
  EXPECT_TRUE(index[0] == index[1]) << "the index files differ";
}

// A writer on the local disk killed at any moment of its changes leaves the
// table either consistent (every key count true, every key's record there)
// or with the change flag set (to be rebuilt): its header stores stand in
// the order of its writes. The writer tells each change it ended; the kill
// comes once it has ended more in each round, somewhere in the changes
// after.
TEST_F(Shared, AWriterKilledAtAnyMomentLeavesATrueTableOrTheFlag) {
  int flagged = 0, whole = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    MakeTableAgain();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      TFileBlock* fb = nullptr;
      if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, true) || EngineFileHeadLength(fb->data) == 0)
        _exit(2);
      if (write(ready[1], "x", 1) != 1) _exit(3);
      for (int i = 1;; ++i) {
        if (!EngineLockFileWrite(fb)) _exit(4);
        std::string rec = Record(kLen, KeyOf("A", i));
        int32_t r = 0;
        if (!EngineAddRecord(fb, r, rec.data()) || !EngineAddKey(fb, 1, r, KeyOf("A", i)) ||
            !EngineAddKey(fb, 2, r, KeyOf("B", i % 7)))
          _exit(5);
        if (!EngineUnlockFile(fb)) _exit(6);
        if (write(ready[1], "c", 1) != 1) _exit(7);
      }
    }
    close(ready[1]);
    char x = 0;
    ASSERT_EQ(read(ready[0], &x, 1), 1) << "the child opened the table with its head mapped";
    const int changes = 1 + round * 8;
    int ended = 0;
    while (ended < changes && read(ready[0], &x, 1) == 1) ++ended;
    kill(child, SIGKILL);
    close(ready[0]);
    EXPECT_EQ(ended, changes) << "the writer stopped before its changes";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    TFileBlock* fb = nullptr;
    if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, true)) {
      EXPECT_EQ(Error(), 10010);
      ++flagged;
      continue;
    }
    if (!EngineLockFileRead(fb)) {
      EXPECT_EQ(Error(), 10010);
      ++flagged;
    } else {
      ++whole;
      const int32_t keys = EngineKeyCount(fb, 1);
      EXPECT_EQ(EngineKeyCount(fb, 2), keys);
      EXPECT_EQ(Walk(fb, 1), keys);
      EXPECT_EQ(Walk(fb, 2), keys);
      std::string rec(size_t(kLen), '\0');
      for (int i = 1; i <= keys; ++i) EXPECT_NE(EngineReadRecordByKey(fb, 1, KeyOf("A", i), rec.data()), 0) << i;
      ASSERT_TRUE(EngineUnlockFile(fb));
    }
    ResetEngineStatus();
    EngineCloseFileBlock(fb);
    ResetEngineStatus();
  }
  EXPECT_EQ(flagged + whole, 12);
}

// On the local disk a station looks at the dialog file's notice and marks
// through its mapped head; a station that reads them (as under an installed
// file system) must come to the same in every state another station may
// leave the file in: the same answers, the same table seen, the same bytes
// left in the dialog file, and after a writer's next change the same again.
TEST_F(Shared, AStationLookingThroughTheMappedDialogHeadActsAsOneThatReadsIt) {
  struct TCase {
    const char* name;
    std::function<void(TFileBlock* a)> leave;
    bool keepLease;  // the reader's lease stays while the file is changed
  };
  const TCase kCases[] = {
      {"another station's add", [&](TFileBlock* a) { AddUnderLock(a, 2); }, false},
      {"the rows given up to a journal, reset to 1 byte",
       [&](TFileBlock*) { std::filesystem::resize_file(Path("T.DIA"), 1); }, false},
      {"marks without their signature", [&](TFileBlock*) { Patch("T.DIA", 1, std::string("\xE8\x03", 2)); }, false},
      {"a waiting writer's notice", [&](TFileBlock*) { Patch("T.DIA", 0, "\x01"); }, true},
  };
  // What the reader b did and what it left, its own row and the writer a's
  // told apart from the other stations' rows (the slots are taken at random).
  struct TSeen {
    std::vector<int> answers;
    std::string head, own, writer, others;
    bool operator==(const TSeen&) const = default;
  };
  auto unmap = [](TFileBlock* fb) {
    platform::UnmapFileHead(fb->network->dialogHead, fb->network->dialogHeadLength);
    fb->network->dialogHead = nullptr;
    fb->network->dialogHeadLength = 0;
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TSeen seen[2];
    for (int mapped = 0; mapped < 2; ++mapped) {
      SCOPED_TRACE(mapped ? "mapped" : "read");
      MakeTableAgain();
      TFileBlock* a = OpenShared();
      TFileBlock* b = OpenShared();
      ASSERT_TRUE(a && b);
      ASSERT_NE(a->network->dialogHead, nullptr);
      ASSERT_NE(b->network->dialogHead, nullptr);
      if (!mapped) {
        unmap(a);
        unmap(b);
      }
      TSeen& s = seen[mapped];
      std::string r(size_t(kLen), '\0');
      auto note = [&](bool ok) {
        s.answers.push_back(ok ? 1 : 0);
        s.answers.push_back(int(EngineStatus().error));
        s.answers.push_back(HoldsReadLease(b) ? 1 : 0);
        ResetEngineStatus();
      };
      auto look = [&](int n) { note(EngineReadRecordByKey(b, 1, KeyOf("A", n), r.data()) != 0); };
      AddUnderLock(a, 1);
      look(1);
      if (!c.keepLease) EndReadLeases();
      c.leave(a);
      clock.Advance(1);
      look(1);
      look(2);
      note(EngineLockFileRead(b));
      s.answers.push_back(EngineKeyCount(b, 1));
      note(EngineUnlockFile(b));
      // The writer's next change (refused, like the reader, where the
      // file holds what cannot be rolled back).
      const bool locked = EngineLockFileWrite(a);
      note(locked);
      if (locked) {
        const std::string rec = Record(kLen, KeyOf("A", 3));
        int32_t n = 0;
        ASSERT_NE(EngineAddRecord(a, n, rec.data()), 0) << Error();
        ASSERT_TRUE(EngineAddKey(a, 1, n, KeyOf("A", 3))) << Error();
        ASSERT_TRUE(EngineUnlockFile(a)) << Error();
      }
      look(3);
      EndReadLeases();
      const std::string d = Bytes("T.DIA");
      const size_t rowA = size_t(3 + StationSlotOf(a)), rowB = size_t(3 + StationSlotOf(b));
      ASSERT_EQ(d.size(), 54u);
      s.head = d.substr(0, 3);
      s.own = d.substr(rowB, 1);
      s.writer = d.substr(rowA, 1);
      for (size_t i = 3; i < d.size(); ++i)
        if (i != rowA && i != rowB) s.others += d[i];
      std::sort(s.others.begin(), s.others.end());
      EngineCloseFileBlock(a);
      EngineCloseFileBlock(b);
      ResetEngineStatus();
    }
    EXPECT_EQ(seen[1].answers, seen[0].answers);
    EXPECT_TRUE(seen[1] == seen[0]);
  }
}

// A station keeps its row after a read section (a read lease) until it is
// needed: a lock of the block itself takes the row over; another block used
// while this one is left for a few milliseconds ends it; a writer of the same
// process gets the rows at once, and the station sees its change next.
TEST_F(Shared, AReadLeaseEndsWhenTheRowIsNeededOrTheBlockIsLeft) {
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  TFileBlock* c = OpenShared();
  AddUnderLock(a, 1);
  std::string r(size_t(kLen), '\0');
  auto look = [&](TFileBlock* fb, int n) { return EngineReadRecordByKey(fb, 1, KeyOf("A", n), r.data()) != 0; };
  ASSERT_TRUE(look(b, 1)) << Error();
  EXPECT_TRUE(HoldsReadLease(b));
  {
    TCountingIo io;
    platform::TFileSystemScope scope(io);
    ASSERT_TRUE(EngineLockFileRead(b));
    EXPECT_EQ(io.locks, 0) << "the read lock takes over the row";
    EXPECT_FALSE(HoldsReadLease(b));
    ASSERT_TRUE(EngineUnlockFile(b));
    EXPECT_EQ(io.locks, 1);
  }
  ASSERT_TRUE(look(b, 1));
  clock.Advance(1);
  ASSERT_TRUE(look(c, 1));
  EXPECT_TRUE(HoldsReadLease(b)) << "left for a moment only";
  clock.Advance(3);
  ASSERT_TRUE(look(c, 1));
  EXPECT_FALSE(HoldsReadLease(b)) << "left while another block was used";
  EXPECT_TRUE(HoldsReadLease(c));
  ASSERT_TRUE(look(b, 1));
  clock.Advance(1);
  ASSERT_TRUE(look(c, 1));
  const uint64_t t0 = clock.MonotonicMs();
  clock.ClearSleeps();
  AddUnderLock(a, 2);
  EXPECT_EQ(clock.MonotonicMs(), t0) << "the writer did not wait";
  EXPECT_TRUE(clock.MicroSleeps().empty());
  EXPECT_FALSE(HoldsReadLease(b));
  EXPECT_FALSE(HoldsReadLease(c));
  EXPECT_TRUE(look(b, 2)) << "the other open's add is seen";
  EXPECT_TRUE(look(c, 2));
  for (TFileBlock* fb : {a, b, c}) EXPECT_TRUE(EngineCloseFileBlock(fb));
}

// On a network share another process may see byte 0 late: a station
// opened there gives its row back after every section, as before leases.
TEST_F(Shared, OnAShareTheRowIsGivenBackAfterEverySection) {
  struct TShare : TCountingIo {
    bool OnLocalDisk(int) override { return false; }
  } share;
  platform::TFileSystemScope scope(share);
  TFileBlock* a = OpenShared();
  TFileBlock* b = OpenShared();
  AddUnderLock(a, 1);
  std::string r(size_t(kLen), '\0');
  share.locks = 0;
  for (int i = 0; i < 3; ++i) ASSERT_NE(EngineReadRecordByKey(b, 1, KeyOf("A", 1), r.data()), 0) << Error();
  EXPECT_FALSE(HoldsReadLease(b));
  EXPECT_EQ(share.locks, 3 * 2);
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

// A station that reads without a pause keeps its row the whole time; a
// writer of another process gets it through its notice in byte 0, and the
// station's next section sees the change. (The writer's process is made
// before the station opens the table, so that it holds none of its state.)
TEST_F(Shared, AWriterOfAnotherProcessGetsTheRowOfAStationReadingWithoutAPause) {
  platform::SetClock(nullptr);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    char c = 0;
    struct pollfd p = {go[0], POLLIN, 0};
    if (poll(&p, 1, int(std::chrono::milliseconds(orb::test_waits::kGenerousWait).count())) != 1 ||
        read(go[0], &c, 1) != 1)
      _exit(6);
    TFileBlock* fb = nullptr;
    if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, true)) _exit(2);
    if (!EngineLockFileWrite(fb)) _exit(3);
    std::string rec = Record(kLen, "child");
    int32_t n = 0;
    if (!EngineAddRecord(fb, n, rec.data()) || !EngineAddKey(fb, 1, n, "CHILD")) _exit(4);
    if (!EngineUnlockFile(fb) || !EngineCloseFileBlock(fb)) _exit(5);
    _exit(0);
  }
  close(go[0]);
  TFileBlock* b = OpenShared();
  AddUnderLock(b, 1);
  std::string r(size_t(kLen), '\0');
  ASSERT_NE(EngineReadRecordByKey(b, 1, KeyOf("A", 1), r.data()), 0) << Error();
  ASSERT_TRUE(HoldsReadLease(b));
  const char c = 'x';
  ASSERT_EQ(write(go[1], &c, 1), 1);
  // Reads without a pause until the change is seen (bounded by the tests'
  // generous wait).
  const uint64_t t0 = platform::Clock().MonotonicMs();
  const uint64_t limit = uint64_t(std::chrono::milliseconds(orb::test_waits::kGenerousWait).count());
  int32_t found = 0;
  while (found == 0 && platform::Clock().MonotonicMs() - t0 < limit) {
    EXPECT_NE(EngineReadRecordByKey(b, 1, KeyOf("A", 1), r.data()), 0) << Error();
    found = EngineFindKey(b, 1, "CHILD");
    ResetEngineStatus();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer got the rows";
  EXPECT_NE(found, 0) << "the change is seen";
  EXPECT_TRUE(EngineCloseFileBlock(b));
  close(go[1]);
}

}  // namespace
}  // namespace orb::recfile::testing
