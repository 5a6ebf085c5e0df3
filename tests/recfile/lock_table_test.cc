#include "recfile/lock_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/scratch_folder.h"
#include "recfile/engine_status.h"

namespace orb::recfile {
namespace {

namespace pf = orb::platform;

// Counts the lock attempts the layer makes.
class TCountingLocks : public pf::TFileSystem {
 public:
  int Lock(int fd, int cmd, struct flock* fl) override {
    if (cmd == F_OFD_SETLK && fl->l_type != F_UNLCK && uint64_t(fl->l_start) < pf::ShareSentinelOffset) ++attempts;
    return pf::TFileSystem::Lock(fd, cmd, fl);
  }
  int attempts = 0;
};

// Two opens of one file: this station (a) and another one (b).
class LockTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLockTable();
    ResetEngineState();
    dir.Put("L.DIA", "x");
    ASSERT_EQ(pf::OpenFile(dir / "L.DIA", false, true, a), pf::deNone);
    ASSERT_EQ(pf::OpenFile(dir / "L.DIA", false, true, b), pf::deNone);
    ASSERT_TRUE(SelectNetworkKind(nkDosRegions));
  }
  void TearDown() override {
    pf::CloseFile(a);
    pf::CloseFile(b);
    ResetLockTable();
  }
  // Whether the system lock is held on [offset, offset + length) for a.
  bool HeldBySystem(uint32_t offset, uint32_t length) { return pf::RangeLockedByOther(b, offset, length); }

  orb::testing::TScratchFolder dir;
  pf::TFileHandle a = -1, b = -1;
  pf::TManualClock clock;
  pf::TClockScope clockScope{clock};
};

TEST_F(LockTable, RepeatedLocksShareOneSystemLock) {
  ASSERT_TRUE(LockRegion(a, 100, 10, 0, 64));
  ASSERT_TRUE(LockRegion(a, 100, 10, 0, 64));
  EXPECT_EQ(RegionLockCount(a, 100, 10), 2);
  EXPECT_TRUE(UnlockRegion(a, 100, 10));
  EXPECT_TRUE(HeldBySystem(100, 10));  // one user still holds it
  EXPECT_EQ(RegionLockCount(a, 100, 10), 1);
  EXPECT_TRUE(UnlockRegion(a, 100, 10));
  EXPECT_FALSE(HeldBySystem(100, 10));
  EXPECT_EQ(HandleRegionCount(a), 0);
  // The second unlock found nothing left to unlock.
  EXPECT_FALSE(UnlockRegion(a, 100, 10));
  EXPECT_EQ(LockTableStatus(), ltsNotInTable);
}

TEST_F(LockTable, SameOffsetWithAnotherLengthIsRefused) {
  ASSERT_TRUE(LockRegion(a, 100, 20, 0, 64));
  EXPECT_FALSE(LockRegion(a, 100, 10, 0, 64));
  EXPECT_EQ(LockTableStatus(), ltsOtherLength);
  EXPECT_EQ(RegionLockCount(a, 100, 20), 1);
  EXPECT_EQ(HandleRegionCount(a), 1);
  EXPECT_FALSE(UnlockRegion(a, 100, 10));
  EXPECT_EQ(LockTableStatus(), ltsOtherLength);
  EXPECT_TRUE(HeldBySystem(100, 20));
  EXPECT_FALSE(UnlockRegion(b, 100, 20));  // b holds nothing
  EXPECT_EQ(LockTableStatus(), ltsNotInTable);
}

TEST_F(LockTable, GapsOfARange) {
  ASSERT_TRUE(LockRegion(a, 10, 10, 0, 64));
  ASSERT_TRUE(LockRegion(a, 30, 10, 0, 64));
  struct {
    uint32_t offset, length;
    bool any;
    TLockGap first, second;
  } cases[] = {
      {0, 50, true, {0, 10}, {20, 10}},  // the third gap [40, 50) is not reported
      {12, 6, false, {}, {}},           {10, 10, false, {}, {}},      {15, 20, true, {20, 10}, {}},
      {5, 7, true, {5, 5}, {}},         {38, 12, true, {40, 10}, {}}, {45, 5, true, {45, 5}, {}},
      {0, 10, true, {0, 10}, {}},       {19, 12, true, {20, 10}, {}},
  };
  for (const auto& c : cases) {
    TLockGap g1, g2;
    EXPECT_EQ(FindUnlockedGaps(a, c.offset, c.length, g1, g2), c.any) << c.offset << "+" << c.length;
    EXPECT_EQ(g1.offset, c.first.offset) << c.offset << "+" << c.length;
    EXPECT_EQ(g1.length, c.first.length) << c.offset << "+" << c.length;
    EXPECT_EQ(g2.offset, c.second.offset) << c.offset << "+" << c.length;
    EXPECT_EQ(g2.length, c.second.length) << c.offset << "+" << c.length;
  }
  // A handle without regions: the whole range is one gap.
  TLockGap g1, g2;
  EXPECT_TRUE(FindUnlockedGaps(b, 7, 3, g1, g2));
  EXPECT_EQ(g1.offset, 7u);
  EXPECT_EQ(g1.length, 3u);
  EXPECT_EQ(g2.length, 0u);
}

TEST_F(LockTable, LockHeldElsewhereFailsAfterTheWait) {
  ASSERT_EQ(pf::LockRange(b, 3, 51), pf::deNone);  // another station
  TCountingLocks counting;
  pf::TFileSystemScope scope(counting);
  // A lock that may wait is tried a few times at once, then after pauses
  // from 20 us doubling up to the delay; the last attempt comes where a
  // retry every delay ms would put it.
  struct {
    uint32_t wait, delay;
    int attempts;
    uint64_t lastAt;
  } cases[] = {
      {768, 64, 23 + kQuickLockRetries, 704},      {0, 64, 1, 0}, {64, 64, 1, 0}, {100, 64, 13 + kQuickLockRetries, 64},
      {4 * 768, 64, 59 + kQuickLockRetries, 3008},
  };
  for (const auto& c : cases) {
    counting.attempts = 0;
    clock.ClearSleeps();
    EXPECT_FALSE(LockRegion(a, 3, 1, c.wait, c.delay));
    EXPECT_EQ(LockTableStatus(), ltsLockRefused);
    EXPECT_EQ(counting.attempts, c.attempts) << c.wait;
    EXPECT_EQ(clock.MicroSleeps().size(), size_t(c.lastAt > 0 ? c.attempts - 1 - kQuickLockRetries : 0));
    EXPECT_EQ(clock.TotalSleptUs(), c.lastAt * 1000) << c.wait;
    EXPECT_EQ(RegionLockCount(a, 3, 1), 0);
  }
  clock.ClearSleeps();
  EXPECT_FALSE(LockRegion(a, 3, 1, 768, 64));
  const std::vector<uint32_t> first(clock.MicroSleeps().begin(), clock.MicroSleeps().begin() + 14);
  EXPECT_EQ(first,
            (std::vector<uint32_t>{20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480, 40960, 64000, 64000}));
  EXPECT_EQ(Engine.fileCall.function, 0x5C00);
  EXPECT_EQ(Engine.fileCall.error, pf::deLockViolation);
  // Freed while waiting: the next attempt gets it.
  pf::UnlockRange(b, 3, 51);
  EXPECT_TRUE(LockRegion(a, 3, 1, 768, 64));
}

// Calls a check at every lock attempt of one handle (the attempt count
// given), before the attempt is made.
class TWatchedLocks : public pf::TFileSystem {
 public:
  int Lock(int fd, int cmd, struct flock* fl) override {
    if (fd == watched && cmd == F_OFD_SETLK && fl->l_type != F_UNLCK && onAttempt) onAttempt(++attempts);
    return pf::TFileSystem::Lock(fd, cmd, fl);
  }
  int watched = -1;
  int attempts = 0;
  std::function<void(int)> onAttempt;
};

// Rows 3..13 of 2 bytes; another station (b) reads under its row 2 (7..9).
TEST_F(LockTable, RowsAreTakenInTurnBehindTheHead) {
  ASSERT_EQ(pf::LockRange(b, 7, 2), pf::deNone);
  TWatchedLocks watch;
  watch.watched = a;
  pf::TFileSystemScope scope(watch);
  // While b's section lasts, a holds row 0 and the row before b's, and no
  // row after it: the other stations' rows stay free to read under.
  bool seen = false;
  watch.onAttempt = [&](int n) {
    if (n != 12) return;
    seen = true;
    EXPECT_TRUE(HeldBySystem(3, 2));
    EXPECT_TRUE(HeldBySystem(5, 2));
    EXPECT_FALSE(HeldBySystem(9, 4));
    pf::UnlockRange(b, 7, 2);  // b's section ends
  };
  ASSERT_TRUE(LockRegionInTurn(a, 3, 10, 2, 768, 64));
  EXPECT_TRUE(seen);
  EXPECT_EQ(RegionLockCount(a, 3, 10), 1);
  for (uint32_t row = 3; row < 13; row += 2) EXPECT_NE(pf::LockRange(b, row, 2), pf::deNone) << row;
  EXPECT_TRUE(clock.Sleeps().empty());  // short pauses only
  ASSERT_TRUE(UnlockRegion(a, 3, 10));
  EXPECT_FALSE(HeldBySystem(3, 10));

  // A row held for good: the rows behind the head are given back for the
  // long pauses, and after the wait nothing is left held.
  ASSERT_EQ(pf::LockRange(b, 7, 2), pf::deNone);
  watch.attempts = 0;
  bool late = false;
  watch.onAttempt = [&](int n) {
    if (n != 30 || late) return;
    late = true;
    EXPECT_TRUE(HeldBySystem(3, 2));
    EXPECT_FALSE(HeldBySystem(5, 2));
  };
  EXPECT_FALSE(LockRegionInTurn(a, 3, 10, 2, 768, 64));
  EXPECT_TRUE(late);
  EXPECT_EQ(LockTableStatus(), ltsLockRefused);
  EXPECT_EQ(RegionLockCount(a, 3, 10), 0);
  EXPECT_FALSE(HeldBySystem(3, 10));
  EXPECT_EQ(clock.TotalSleptUs(), 704000u);
}

TEST_F(LockTable, OverlapWithARegionOfTheSameHandleIsRefusedAtOnce) {
  ASSERT_TRUE(LockRegion(a, 3, 51, 768, 64));  // e.g. a write lock on all rows
  clock.ClearSleeps();
  EXPECT_FALSE(LockRegion(a, 3 + 2, 1, 768, 64));
  EXPECT_EQ(LockTableStatus(), ltsLockRefused);
  EXPECT_TRUE(clock.Sleeps().empty());
  // The held lock is whole: unlocking the big region releases all of it,
  // nothing of a merged lock stays behind.
  EXPECT_TRUE(UnlockRegion(a, 3, 51));
  EXPECT_FALSE(HeldBySystem(3, 51));
}

TEST_F(LockTable, UnlockAllRegionsReleasesAndForgetsTheHandle) {
  ASSERT_TRUE(LockRegion(a, 50, 5, 0, 64));
  ASSERT_TRUE(LockRegion(a, 10, 5, 0, 64));
  ASSERT_TRUE(LockRegion(a, 10, 5, 0, 64));
  ASSERT_TRUE(LockRegion(a, 30, 5, 0, 64));
  EXPECT_TRUE(UnlockAllRegions(a));
  EXPECT_FALSE(HeldBySystem(0, 100));
  EXPECT_EQ(HandleRegionCount(a), 0);
  EXPECT_TRUE(UnlockAllRegions(12345));  // an unknown handle
}

TEST_F(LockTable, HandlesAreKeptApart) {
  pf::TFileHandle c;
  ASSERT_EQ(pf::OpenFile(dir / "L.DIA", false, true, c), pf::deNone);
  // Handles entered out of order are all found again.
  for (pf::TFileHandle h : {c, a, b}) ASSERT_TRUE(LockRegion(h, uint32_t(1000 + h), 1, 0, 64));
  for (pf::TFileHandle h : {a, b, c}) EXPECT_EQ(RegionLockCount(h, uint32_t(1000 + h), 1), 1);
  EXPECT_FALSE(LockRegion(a, uint32_t(1000 + b), 1, 0, 64));  // the other station's byte
  for (pf::TFileHandle h : {b, c, a}) EXPECT_TRUE(UnlockRegion(h, uint32_t(1000 + h), 1));
  pf::CloseFile(c);
}

TEST_F(LockTable, RegionListsStopAt4000Entries) {
  ASSERT_TRUE(SelectNetworkKind(nkNone));
  for (uint32_t i = 0; i < uint32_t(LockTableMaxEntries); ++i) ASSERT_TRUE(LockRegion(a, i * 2, 1, 0, 0));
  EXPECT_FALSE(LockRegion(a, 9000 * 2, 1, 0, 0));
  EXPECT_EQ(LockTableStatus(), ltsNoMemory);
  EXPECT_TRUE(LockRegion(a, 0, 1, 0, 0));  // a held region still counts up
  EXPECT_TRUE(UnlockAllRegions(a));
}

TEST_F(LockTable, NetworkKinds) {
  ASSERT_TRUE(SelectNetworkKind(nkNone));
  EXPECT_EQ(NetworkStations(), 0);
  ASSERT_EQ(pf::LockRange(b, 0, 10), pf::deNone);
  EXPECT_TRUE(LockRegion(a, 0, 10, 0, 64));  // kind 0 locks nothing and never fails
  EXPECT_TRUE(UnlockRegion(a, 0, 10));
  EXPECT_TRUE(EndNetworkServices());
  EXPECT_FALSE(SelectNetworkKind(nkNovell));
  EXPECT_FALSE(SelectNetworkKind(3));
  EXPECT_TRUE(SelectNetworkKind(nkDosRegions));
  EXPECT_EQ(NetworkStations(), 50);
  EXPECT_FALSE(LockRegion(a, 0, 10, 0, 64));
}

TEST_F(LockTable, DelayWaitsAtMostTenSeconds) {
  struct {
    uint32_t ms;
    std::vector<uint32_t> sleeps;
  } cases[] = {{0, {}}, {500, {500}}, {10000, {10000}}, {20000, {10000}}};
  for (const auto& c : cases) {
    clock.ClearSleeps();
    DelayMs(c.ms);
    EXPECT_EQ(clock.Sleeps(), c.sleeps) << c.ms;
  }
}

}  // namespace
}  // namespace orb::recfile
