// What a station reads again and writes of a shared table: the cache of a
// table nobody changes, the rows a publication writes, the stores on the local
// disk and the mapped head of the dialog file, and the rows of the read leases.
#include <gtest/gtest.h>

#include "recfile/shared_access_fixture.h"

namespace orb::recfile::testing {
namespace {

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
