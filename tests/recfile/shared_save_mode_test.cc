// Save mode of a shared table: the dialog file is the journal while the
// write lock is held (1 byte after every operation), the rows come back at
// the release with everything marked changed; a station killed at any write
// of an operation leaves a journal that the next station to lock rolls
// back; a failed write at any point is undone and the other stations see
// the state before or after the operation, never one in between. Outside
// save mode a stopped writer leaves a table to be rebuilt.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "base/le.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_fixture.h"
#include "recfile/stop_file_system.h"
#include "recfile/shared_access.h"

namespace orb::recfile::testing {
namespace {

constexpr int kLen = 30;
constexpr uint8_t kEverything = 0x0F;  // two indexes: bits 0 ... 2 and the summary bit 3

std::string KeyOf(int n) {
  char b[16];
  snprintf(b, sizeof b, "%08d", n);
  return b;
}

// What a station sees of the table: both indexes in order, the live records.
struct TTableState {
  std::vector<std::pair<std::string, int32_t>> keys1, keys2;
  std::vector<std::pair<int32_t, std::string>> records;
  int32_t count1 = 0, count2 = 0;
  bool operator==(const TTableState&) const = default;
};
void PrintTo(const TTableState& s, std::ostream* os) {
  *os << s.keys1.size() << " keys in index 1 (count " << s.count1 << "), " << s.keys2.size() << " in index 2 (count "
      << s.count2 << "), " << s.records.size() << " records";
}

// One engine operation under the write lock.
struct TOp {
  const char* name;
  int fill;  // records (with both keys) before
  bool (*run)(TFileBlock*);
};
// Index 1 holds keys 10, 20, ...: 62 of them fill the root leaf, so an add
// splits it; 63 are two leaves, so a delete merges them and the root goes.
bool AddSplitting(TFileBlock* fb) { return EngineAddKey(fb, 1, 1, KeyOf(625)); }
bool DeleteMerging(TFileBlock* fb) { return EngineDeleteKey(fb, 1, 1, KeyOf(10)); }
bool AddRecord(TFileBlock* fb) {
  std::string rec(kLen, '\0');
  rec.replace(4, 3, "new");
  int32_t r = 0;
  return EngineAddRecord(fb, r, rec.data()) != 0;
}
bool UpdateRecord(TFileBlock* fb) {
  std::string rec(kLen, '\0');
  rec.replace(4, 7, "changed");
  return EngineWriteRecord(fb, 3, rec.data());
}
bool DeleteRecord(TFileBlock* fb) { return EngineDeleteRecord(fb, 2); }
const TOp kAllOps[] = {
    {"add that splits the root leaf", 62, AddSplitting},
    {"delete that merges and shrinks the root", 63, DeleteMerging},
    {"record add", 5, AddRecord},
    {"record update", 5, UpdateRecord},
    {"record delete", 5, DeleteRecord},
};

class SharedSaveMode : public EngineTest {
 protected:
  void SetUp() override {
    buffers = 8;  // few page buffers: pages are written while an operation runs
    EngineTest::SetUp();
    StartNetwork();
    platform::SetClock(&clock);
  }
  void TearDown() override {
    platform::SetFileSystem(nullptr);
    platform::SetClock(nullptr);
    EngineTest::TearDown();
  }
  void StartNetwork() {
    if (EngineStarted()) EngineDone();
    ResetEngineState();
    ASSERT_GE(EngineInit(nkDosRegions, buffers), 8);
    Engine.sharedCommitSwitch = commit;
  }
  TFileBlock* OpenShared(bool saveMode, bool expectOk = true) {
    TFileBlock* fb = nullptr;
    const bool ok = EngineOpenFileBlock(fb, Path("T"), false, false, saveMode, true);
    EXPECT_EQ(ok, expectOk) << Error();
    return fb;
  }
  // The table with n records, record i holding key i * 10 in index 1 and
  // key i mod 7 in index 2; then the marks file of a first shared open.
  void Fill(int n) {
    for (const char* f : {"T.DAT", "T.IX", "T.DIA"}) std::remove(Path(f).c_str());
    Create("T", kLen, {{8, false}, {8, true}});
    TFileBlock* fb = OpenShared(true);
    ASSERT_NE(fb, nullptr);
    ASSERT_TRUE(EngineLockFileWrite(fb)) << Error();
    for (int i = 1; i <= n; ++i) {
      int32_t r = 0;
      const std::string rec = Record(kLen, KeyOf(i * 10));
      ASSERT_NE(EngineAddRecord(fb, r, rec.data()), 0) << Error();
      ASSERT_TRUE(EngineAddKey(fb, 1, r, KeyOf(i * 10))) << Error();
      ASSERT_TRUE(EngineAddKey(fb, 2, r, KeyOf(i % 7))) << Error();
    }
    ASSERT_TRUE(EngineUnlockFile(fb)) << Error();
    ASSERT_TRUE(EngineCloseFileBlock(fb));
  }
  struct TFiles {
    std::string dat, ix, dia;
  };
  TFiles Files() const { return {Bytes("T.DAT"), Bytes("T.IX"), Bytes("T.DIA")}; }
  void PutFiles(const TFiles& f) const {
    PutBytes("T.DAT", f.dat);
    PutBytes("T.IX", f.ix);
    PutBytes("T.DIA", f.dia);
  }
  // Read under the block's read lock, with both trees checked.
  TTableState State(TFileBlock* fb) {
    TTableState s;
    EXPECT_TRUE(EngineLockFileRead(fb)) << Error();
    for (int index : {1, 2}) {
      auto& keys = index == 1 ? s.keys1 : s.keys2;
      EngineResetKeyCursor(fb, index);
      std::string k;
      int32_t r = 0;
      while (EngineNextKey(fb, index, k, r)) keys.emplace_back(k, r);
      ResetEngineStatus();
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(fb, index, &problem)) << "index " << index << ": " << problem;
      ResetEngineStatus();
    }
    s.count1 = EngineKeyCount(fb, 1);
    s.count2 = EngineKeyCount(fb, 2);
    const int32_t slots = EngineRecordSlotCount(fb);
    std::string rec(kLen, '\0');
    for (int32_t n = 1; n < slots; ++n) {
      EXPECT_TRUE(EngineReadRecord(fb, n, rec.data())) << Error();
      if (GetLE32(reinterpret_cast<const uint8_t*>(rec.data())) == 0) s.records.emplace_back(n, rec);
    }
    EXPECT_EQ(EngineLiveRecordCount(fb), int32_t(s.records.size()));
    EXPECT_TRUE(EngineUnlockFile(fb)) << Error();
    return s;
  }
  // The state before and after the operation, from a run without faults.
  void BeforeAndAfter(const TOp& op, bool saveMode, const TFiles& start, TTableState& before, TTableState& after) {
    PutFiles(start);
    TFileBlock* fb = OpenShared(saveMode);
    ASSERT_NE(fb, nullptr);
    before = State(fb);
    ASSERT_TRUE(EngineLockFileWrite(fb));
    ASSERT_TRUE(op.run(fb)) << Error();
    ASSERT_TRUE(EngineUnlockFile(fb));
    after = State(fb);
    ASSERT_TRUE(EngineCloseFileBlock(fb));
    ASSERT_NE(before, after);
  }
  // The dialog file's station rows: every one but the skipped one set to
  // the value.
  void ExpectRows(uint8_t value, int skip) {
    const std::string d = Bytes("T.DIA");
    ASSERT_EQ(d.size(), 54u);
    EXPECT_EQ(GetLE16(reinterpret_cast<const uint8_t*>(d.data()) + 1), 2000);
    for (int s = 1; s <= 50; ++s) EXPECT_EQ(uint8_t(d[size_t(3 + s)]), s == skip ? 0 : value) << "row " << s;
  }

  platform::TManualClock clock;
  bool commit = false;
};

TEST_F(SharedSaveMode, TheJournalIsOneByteAfterEveryOperationAndTheRowsComeBackAtTheRelease) {
  Create("T", kLen, {{8, false}, {8, true}});
  TFileBlock* a = OpenShared(true);
  TFileBlock* b = OpenShared(false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Size("T.DIA"), 54);
  ASSERT_EQ(State(b).count1, 0) << "b has looked: its row is clear";
  Patch("T.DIA", 3, "\xA5");  // row 0 belongs to nobody: it stays as it is
  ASSERT_TRUE(EngineLockFileWrite(a));
  EXPECT_EQ(Size("T.DIA"), 1) << "the dialog file serves as the journal";
  for (int i = 1; i <= 150; ++i) {
    int32_t r = 0;
    const std::string rec = Record(kLen, KeyOf(i));
    ASSERT_NE(EngineAddRecord(a, r, rec.data()), 0) << Error();
    ASSERT_EQ(Size("T.DIA"), 1) << "after record add " << i;
    ASSERT_TRUE(EngineAddKey(a, 1, r, KeyOf((i * 37) % 1000))) << Error();
    ASSERT_EQ(Size("T.DIA"), 1) << "after key add " << i;
    ASSERT_TRUE(EngineAddKey(a, 2, r, KeyOf(i % 5))) << Error();
  }
  for (int i = 1; i <= 150; i += 2) {
    ASSERT_TRUE(EngineDeleteKey(a, 1, i, KeyOf((i * 37) % 1000))) << Error();
    ASSERT_EQ(Size("T.DIA"), 1) << "after key delete " << i;
  }
  EXPECT_FALSE(EngineLockFileRead(b)) << "the writer holds every row";
  EXPECT_EQ(Error(), 10332);
  ASSERT_TRUE(EngineUnlockFile(a));
  const std::string d = Bytes("T.DIA");
  ExpectRows(kEverything, StationSlotOf(a));
  EXPECT_EQ(uint8_t(d[3]), 0xA5) << "row 0 as it was";
  const TTableState seen = State(b);
  EXPECT_EQ(seen.count1, 75);
  EXPECT_EQ(seen.keys1.size(), 75u);
  EXPECT_EQ(seen.count2, 150);
  // Nothing to publish: the rows are written all the same, as they were
  // given up to the journal.
  ASSERT_TRUE(EngineLockFileWrite(a));
  ASSERT_TRUE(EngineUnlockFile(a));
  ExpectRows(kEverything, StationSlotOf(a));
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_TRUE(EngineCloseFileBlock(b));
  EXPECT_EQ(Size("T.DIA"), 54);
}

// A child process opens the table in save mode, takes the write lock and
// runs the operation (and the release); it is stopped at its k-th write.
// The parent's station, open all along, locks next: it rolls the journal
// back, so that it holds exactly the keys of before, and marks everything
// changed for every other station.
TEST_F(SharedSaveMode, AStationKilledAtAnyWriteIsRolledBackByTheNextStationThatLocks) {
  for (const bool powerCut : {false, true}) {
    commit = powerCut;  // a power cut spares only what was committed
    StartNetwork();
    for (const TOp& op : kAllOps) {
      SCOPED_TRACE(std::string(op.name) + (powerCut ? ", power cut" : ", killed"));
      Fill(op.fill);
      const TFiles start = Files();
      TTableState before, after;
      BeforeAndAfter(op, true, start, before, after);
      bool completed = false;
      for (int k = 1; !completed && k < 200; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        PutFiles(start);
        TFileBlock* b = OpenShared(false);
        ASSERT_NE(b, nullptr);
        const TStoppedRun run = RunStoppedAt(k, powerCut, [&](int done) {
          TFileBlock* c = nullptr;
          if (!EngineOpenFileBlock(c, Path("T"), false, false, true, true)) return 2;
          if (!EngineLockFileWrite(c)) return 3;
          if (!op.run(c)) return 4;
          ReportReturned(done);
          if (!EngineUnlockFile(c)) return 6;
          platform::SetFileSystem(nullptr);
          return EngineCloseFileBlock(c) ? 0 : 7;
        });
        const bool opDone = run.returned;
        completed = run.completed;
        ASSERT_TRUE(run.completed || run.killed) << "exit status " << run.exitStatus;
        const std::string left = Bytes("T.DIA");
        const bool rowsGone = left.size() < 3 || GetLE16(reinterpret_cast<const uint8_t*>(left.data()) + 1) != 2000;
        EXPECT_EQ(State(b), opDone ? after : before);
        if (rowsGone) {
          // The lock that rolled back (or found the rows given up to a
          // journal) marked everything changed for every other station.
          ExpectRows(kEverything, StationSlotOf(b));
        }
        ASSERT_TRUE(EngineCloseFileBlock(b));
        // A fresh station agrees.
        TFileBlock* c = OpenShared(true);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(State(c), opDone ? after : before);
        ASSERT_TRUE(EngineCloseFileBlock(c));
      }
      EXPECT_TRUE(completed);
    }
  }
}

// Outside save mode nothing can roll a stopped writer's change back: the
// next lock must then find the table as it was before or after the
// operation, or refuse it as damaged (10010, the rebuild), never hand out a
// half-changed one. The other station is fresh (its first lock reads
// everything) or has read the table before (its headers and pages cached,
// its row of marks cleared): the stopped writer's marks must reach it too.
TEST_F(SharedSaveMode, OutsideSaveModeAStoppedWriterLeavesTheStateBeforeOrAfterOrARebuild) {
  const struct { bool powerCut, warm; } kRuns[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& [powerCut, warm] : kRuns) {
    commit = powerCut;
    StartNetwork();
    Engine.changeFlagCommitSwitch = powerCut;
    for (const TOp& op : kAllOps) {
      SCOPED_TRACE(std::string(op.name) + (powerCut ? ", power cut" : ", killed") +
                   (warm ? ", reader with its caches" : ", fresh reader"));
      Fill(op.fill);
      const TFiles start = Files();
      TTableState before, after;
      BeforeAndAfter(op, false, start, before, after);
      bool completed = false;
      int damaged = 0;
      for (int k = 1; !completed && k < 200; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        PutFiles(start);
        TFileBlock* b = OpenShared(false);
        ASSERT_NE(b, nullptr);
        if (warm) {
          ASSERT_EQ(State(b), before);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          TStopFileSystem fs(k, powerCut);
          platform::SetFileSystem(&fs);
          TFileBlock* c = nullptr;
          if (!EngineOpenFileBlock(c, Path("T"), false, false, false, true)) _exit(2);
          if (!EngineLockFileWrite(c) || !op.run(c) || !EngineUnlockFile(c)) _exit(3);
          platform::SetFileSystem(nullptr);
          _exit(EngineCloseFileBlock(c) ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
          ASSERT_EQ(WEXITSTATUS(status), 0);
          completed = true;
        }
        if (EngineLockFileRead(b)) {
          ASSERT_TRUE(EngineUnlockFile(b));
          const TTableState seen = State(b);
          EXPECT_TRUE(seen == before || seen == after) << ::testing::PrintToString(seen);
          if (completed) {
            EXPECT_EQ(seen, after);
          }
        } else {
          EXPECT_EQ(Error(), 10010);
          ++damaged;
          EXPECT_EQ(OpenShared(false, false), nullptr);
          EXPECT_EQ(Error(), 10010) << "the next open offers the rebuild too";
        }
        ASSERT_TRUE(EngineCloseFileBlock(b));
      }
      EXPECT_TRUE(completed);
      if (op.run != UpdateRecord) {
        EXPECT_GT(damaged, 0) << "a change under way is seen";
      }
    }
  }
}

// A journal left by a killed station is rolled back by whichever station
// comes next: a station that opens while no other is open, or one that
// takes the write lock in save mode.
TEST_F(SharedSaveMode, ALeftJournalIsRolledBackByTheNextOpenOrWriteLock) {
  Fill(62);
  const TFiles start = Files();
  TTableState before, after;
  BeforeAndAfter(kAllOps[0], true, start, before, after);
  for (const bool byOpen : {true, false}) {
    SCOPED_TRACE(byOpen ? "next open" : "next write lock");
    PutFiles(start);
    TFileBlock* b = byOpen ? nullptr : OpenShared(true);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TFileBlock* c = nullptr;
      if (!EngineOpenFileBlock(c, Path("T"), false, false, true, true) || !EngineLockFileWrite(c)) _exit(2);
      TStopFileSystem fs(4, false);
      platform::SetFileSystem(&fs);
      AddSplitting(c);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(Size("T.DIA"), 1) << "a journal";
    ASSERT_NE(uint8_t(Bytes("T.DIA")[1]), 0xD0);
    if (byOpen) {
      b = OpenShared(false);
      ASSERT_NE(b, nullptr);
      ExpectRows(kEverything, StationSlotOf(b));
    } else {
      ASSERT_TRUE(EngineLockFileWrite(b)) << Error();
      EXPECT_EQ(Size("T.DIA"), 1);
      ASSERT_TRUE(EngineUnlockFile(b));
      ExpectRows(kEverything, StationSlotOf(b));
    }
    EXPECT_EQ(State(b), before);
    ASSERT_TRUE(EngineCloseFileBlock(b));
  }
}

// The file layer fails the k-th write of the operation or of the release
// that follows it, for every k, in normal and in save mode. The operation
// is undone at once when it fails; a release that cannot publish keeps the
// lock and publishes when asked again. Another station then sees exactly
// the state before or after the operation.
TEST_F(SharedSaveMode, AFailedWriteAtAnyPointLeavesTheStateBeforeOrAfter) {
  for (const bool commitSwitch : {false, true}) {
    commit = commitSwitch;
    StartNetwork();
    for (const bool saveMode : {false, true}) {
      for (const TOp& op : kAllOps) {
        SCOPED_TRACE(std::string(op.name) + (saveMode ? ", save mode" : ", normal mode") +
                     (commitSwitch ? ", commits" : ""));
        Fill(op.fill);
        const TFiles start = Files();
        TTableState before, after;
        BeforeAndAfter(op, saveMode, start, before, after);
        bool clean = false;
        for (int k = 1; !clean && k < 200; ++k) {
          SCOPED_TRACE("write " + std::to_string(k));
          PutFiles(start);
          TFileBlock* a = OpenShared(saveMode);
          TFileBlock* b = OpenShared(false);
          ASSERT_NE(a, nullptr);
          ASSERT_NE(b, nullptr);
          ASSERT_EQ(State(b), before);
          ASSERT_TRUE(EngineLockFileWrite(a)) << Error();
          bool ran, released;
          int writes;
          {
            platform::TFaultFileSystem fs;
            platform::TFileSystemScope scope(fs);
            fs.FailWrite(k, EIO);
            ran = op.run(a);
            ResetEngineStatus();
            released = EngineUnlockFile(a);
            writes = fs.Writes();
          }
          clean = ran && released && writes < k;
          if (!released) {
            EXPECT_FALSE(EngineLockFileRead(b)) << "a failed release keeps the lock";
            ResetEngineStatus();
            ASSERT_TRUE(EngineUnlockFile(a)) << "published when asked again: " << Error();
          }
          EXPECT_EQ(State(b), ran ? after : before);
          if (saveMode) {
            EXPECT_EQ(Size("T.DIA"), 54);
          }
          ASSERT_TRUE(EngineCloseFileBlock(a));
          ASSERT_TRUE(EngineCloseFileBlock(b));
          TFileBlock* c = OpenShared(false);
          ASSERT_NE(c, nullptr) << "the data file is clean";
          EXPECT_EQ(State(c), ran ? after : before);
          ASSERT_TRUE(EngineCloseFileBlock(c));
        }
        EXPECT_TRUE(clean);
      }
    }
  }
}

}  // namespace
}  // namespace orb::recfile::testing
