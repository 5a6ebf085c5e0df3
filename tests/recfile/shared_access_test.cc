// Shared access between stations: the dialog file's marks, station slots,
// read and write locks between opens of one process and between processes,
// changes seen by the other stations.
#include <gtest/gtest.h>

#include "recfile/shared_access_fixture.h"

namespace orb::recfile::testing {
namespace {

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

}  // namespace
}  // namespace orb::recfile::testing
