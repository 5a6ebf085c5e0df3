// Two stations of a network unit save in save units on one shared table of
// 20 accounts (each save moves an amount between two of them inside the
// table's write section); one is killed at a chosen write of its own, the
// other goes on. The balances must sum to zero after every kill, as the
// surviving station sees them before any new open and as the next open sees
// them; every save of the survivor after the kill must succeed; the indexes
// must hold exactly the records' keys. A station that starts while the
// table is being recovered, or before anybody recovered it, opens it.
//
// ORB_STOPPED_WRITER_KILLS=N runs N kills (seeded 1 ... N) in place of the
// table of cases.
#include "recfile/stopped_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "base/program_hooks.h"
#include "platform/clock.h"
#include "recfile/btree.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/lock_retries.h"
#include "recfile/open_close.h"
#include "recfile/record_layer_fixture.h"
#include "recfile/save_unit.h"
#include "recfile/shared_access.h"
#include "recfile/stop_file_system.h"

namespace orb::recfile::testing {
namespace {

constexpr int kAccounts = 20;
constexpr int kVictimSaves = 60;
constexpr int kSavesAfterKill = 25;

std::string Code(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "ACC%02d", i);
  return b;
}

// The balance is kept in the name field (index 2), so every save changes
// keys of two indexes.
std::string Account(int i, long balance) {
  char b[24];
  std::snprintf(b, sizeof b, "%+012ld", balance);
  return Partner(Code(i), b);
}
long Balance(const std::string& rec) { return std::strtol(rec.substr(12, 12).c_str(), nullptr, 10); }

// One save: amount from account `from` to account `to`, in a unit, inside
// the table's write section. False when it did not come about.
bool Transfer(TRecordFile* t, int from, int to, long amount) {
  TSaveUnit unit;
  BeginRecordFileWrite(t);
  if (!EngineStatus().ok) return false;
  bool ok = true;
  for (const auto& [i, delta] : {std::pair{from, -amount}, std::pair{to, amount}}) {
    std::string rec = Partner(Code(i), "");
    int32_t n = 0;
    if (!ReadRecordByMainKeyRef(t, Img(rec), n)) {
      ok = false;
      break;
    }
    std::string changed = Account(i, Balance(rec) + delta);
    if (!UpdateRecord(t, Img(rec), Img(changed), n)) {
      ok = false;
      break;
    }
  }
  EndRecordFileWrite(t);
  return unit.End(ok) && ok && EngineStatus().ok;
}

// The sum of the balances, read in one write section; the indexes checked
// against the records. INT64_MIN when a read failed or an index is unsound.
long SumOfBalances(TRecordFile* t) {
  BeginRecordFileWrite(t);
  if (!EngineStatus().ok) return INT64_MIN;
  long sum = 0;
  int found = 0;
  for (int i = 1; i <= kAccounts; ++i) {
    std::string rec = Partner(Code(i), "");
    if (!ReadRecordByMainKey(t, Img(rec))) {
      EndRecordFileWrite(t);
      return INT64_MIN;
    }
    sum += Balance(rec);
    ++found;
  }
  bool sound = EngineLiveRecordCount(t->Block) == kAccounts;
  for (int i = 1; i <= t->IndexCount && sound; ++i) {
    std::string problem;
    sound = CheckIndexTree(t->Block, i, &problem) && (i == 3 || EngineKeyCount(t->Block, i) == kAccounts);
  }
  EndRecordFileWrite(t);
  return sound && found == kAccounts ? sum : INT64_MIN;
}

bool ByteArrived(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

bool WaitForByte(int fd) {
  char x = 0;
  return read(fd, &x, 1) == 1;
}

class StoppedWriterTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    RestartEngine(nkDosRegions);
    Engine.RecoveryDelay = 1;
    Engine.LockAttempts = 20;
    Engine.LockWaitTime = 10;
    QuestionHook.Set([](std::string_view) { return true; });
    WarningQuestionHook.Set([](std::string_view) { return false; });
    LockRetryHooks.Tone.Set([](int, int) { platform::Clock().SleepMs(1); });
    ResetSaveUnits();
    SaveUnitSettings().JournalFolder = dir;
    OpenSharedPartners(table, "ACCOUNTS");
    for (int i = 1; i <= kAccounts; ++i) Add(table, Account(i, 0));
    CloseRecordFile(table);
    DisposeRecordFile(table);
  }
  void TearDown() override {
    ResetSaveUnits();
    ResetLockRetries();
    RecordLayerTest::TearDown();
  }
  void OpenAccounts(PRecordFile& t) { OpenSharedPartners(t, "ACCOUNTS"); }
  // Another station (a child process) that has the table open before the
  // kill and is idle, as the program waits for a key (no read lease kept):
  // it says "o" on held, waits for a byte on hold, then ends with rest's
  // answer.
  pid_t IdleStation(int held, int hold, const std::function<int(TRecordFile*)>& rest) {
    const pid_t other = fork();
    if (other != 0) return other;
    PRecordFile t = nullptr;
    DescribePartners(t, "ACCOUNTS");
    t->Shared = 1;
    if (!OpenRecordFile(t)) _exit(30);
    EndReadLeases();
    if (write(held, "o", 1) != 1 || !WaitForByte(hold)) _exit(31);
    _exit(rest(t));
  }
  // A writer killed inside a save after `saves` whole saves, once the save
  // changed account 7 and `then` (when given) has run.
  TStoppedRun KilledInsideASave(int saves, const std::function<bool(TRecordFile*)>& then = nullptr) {
    return RunStoppedAt(1 << 30, false, [&](int) {
      PRecordFile t = nullptr;
      DescribePartners(t, "ACCOUNTS");
      t->Shared = 1;
      if (!OpenRecordFile(t)) return 2;
      for (int i = 0; i < saves; ++i)
        if (!Transfer(t, 1 + i, 5, 100)) return 3;
      TSaveUnit unit;
      BeginRecordFileWrite(t);
      std::string rec = Partner(Code(7), "");
      int32_t n = 0;
      if (!ReadRecordByMainKeyRef(t, Img(rec), n)) return 4;
      std::string changed = Account(7, Balance(rec) - 999);
      if (!UpdateRecord(t, Img(rec), Img(changed), n)) return 5;
      if (then && !then(t)) return 6;
      raise(SIGKILL);
      return 7;
    });
  }
  PRecordFile table = nullptr;
  // A station of its own (a child process): opens the table, saves with
  // its seed until a byte arrives on `until` (or `saves` saves are done
  // when until is -1). Exit status 0 when every save after the byte and
  // the sum it then reads came out right.
  int Station(uint32_t seed, int until, int saves, int after) {
    PRecordFile t = nullptr;
    DescribePartners(t, "ACCOUNTS");
    t->Shared = 1;
    if (!OpenRecordFile(t)) return 20;
    std::mt19937 gen(seed);
    auto save = [&] {
      const int from = int(gen() % kAccounts) + 1, to = (from + int(gen() % (kAccounts - 1))) % kAccounts + 1;
      return Transfer(t, from, to, long(gen() % 1000) + 1);
    };
    for (int i = 0; until < 0 ? i < saves : !ByteArrived(until); ++i) save();
    for (int i = 0; i < after; ++i)
      if (!save()) return 21;
    if (after > 0 && SumOfBalances(t) != 0) return 22;
    return CloseRecordFile(t) ? 0 : 23;
  }
  // One kill: the survivor saves while the victim (seed) saves until it is
  // killed at its write `killAt`; then the survivor saves on and checks the
  // sum, and a new open checks it again.
  void KillOneOfTwo(uint32_t seed, int killAt) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", killed at write " + std::to_string(killAt));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t survivor = fork();
    ASSERT_GE(survivor, 0);
    if (survivor == 0) {
      close(go[1]);
      _exit(Station(seed * 2 + 1, go[0], 0, kSavesAfterKill));
    }
    close(go[0]);
    const TStoppedRun victim = RunStoppedAt(killAt, false, [&](int) { return Station(seed * 2, -1, kVictimSaves, 0); });
    EXPECT_TRUE(victim.killed || victim.completed) << "victim's exit " << victim.exitStatus;
    ASSERT_EQ(write(go[1], "k", 1), 1);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(survivor, &status, 0), survivor);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "survivor: " << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed by a signal");
    // The next open.
    OpenAccounts(table);
    EXPECT_EQ(SumOfBalances(table), 0);
    CloseRecordFile(table);
    DisposeRecordFile(table);
    EXPECT_TRUE(SaveUnitJournals(dir).empty());
  }
};

TEST_F(StoppedWriterTest, TheSurvivorOfTwoSavingStationsRecoversEveryKillAndSavesOn) {
  if (const char* n = std::getenv("ORB_STOPPED_WRITER_KILLS")) {
    const int kills = std::atoi(n);
    for (int seed = 1; seed <= kills && !HasFailure(); ++seed)
      KillOneOfTwo(uint32_t(seed), int(std::mt19937(uint32_t(seed))() % 900) + 1);
    std::printf("%d kills\n", kills);
    return;
  }
  // Early (before and inside the first unit's journal), in the middle of a
  // save's record writes, its publication, the journal's removal, and late.
  const std::pair<uint32_t, int> cases[] = {{1, 3},  {2, 9},   {3, 17},  {4, 26},   {5, 40},   {6, 57},
                                            {7, 88}, {8, 131}, {9, 203}, {10, 311}, {11, 467}, {12, 701}};
  for (const auto& [seed, killAt] : cases) KillOneOfTwo(seed, killAt);
}

// A writer killed in the middle of a save leaves the table half-saved; then
// a station starts and opens the table, while another station either holds
// the table open doing nothing (the starting one recovers it) or is
// recovering it and holds the write section (the starting one waits).
TEST_F(StoppedWriterTest, AStationStartingWhileAWriterStoppedOrAnotherRecoversOpensTheTable) {
  for (const bool otherRecovers : {false, true}) {
    SCOPED_TRACE(otherRecovers ? "another station recovers" : "nobody recovered yet");
    int hold[2], held[2], waits[2];
    ASSERT_EQ(pipe(hold), 0);
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(waits), 0);
    // The other station: open before the kill, idle until told, then (when
    // it recovers) takes the write section and keeps it until told again.
    const pid_t other = IdleStation(held[1], hold[0], [&](TRecordFile* t) {
      if (otherRecovers) {
        BeginRecordFileWrite(t);
        if (!EngineStatus().ok) return 32;
        if (write(held[1], "w", 1) != 1 || !WaitForByte(hold[0])) return 33;
        EndRecordFileWrite(t);
      }
      return SumOfBalances(t) == 0 && CloseRecordFile(t) ? 0 : 35;
    });
    ASSERT_GE(other, 0);
    ASSERT_TRUE(WaitForByte(held[0]));
    // A writer killed inside its third save, after its records changed.
    const TStoppedRun victim = KilledInsideASave(2);
    ASSERT_TRUE(victim.killed) << victim.exitStatus;
    ASSERT_EQ(FileBytes("ACCOUNTS.DAT")[20], 1) << "the writer stopped in the middle of its change";
    if (otherRecovers) {
      ASSERT_EQ(write(hold[1], "r", 1), 1);
      ASSERT_TRUE(WaitForByte(held[0]));
    }
    // The starting station: tells when its open first waits.
    const pid_t starting = fork();
    ASSERT_GE(starting, 0);
    if (starting == 0) {
      bool told = false;
      LockRetryHooks.Tone.Set([&](int, int) {
        if (!told && write(waits[1], "s", 1) == 1) told = true;
        platform::Clock().SleepMs(1);
      });
      PRecordFile t = nullptr;
      DescribePartners(t, "ACCOUNTS");
      t->Shared = 1;
      if (!OpenRecordFile(t)) _exit(40);
      _exit(SumOfBalances(t) == 0 && Transfer(t, 3, 4, 10) && CloseRecordFile(t) ? 0 : 41);
    }
    int status = 0;
    if (otherRecovers) {
      ASSERT_TRUE(WaitForByte(waits[0])) << "the open waits for the recovering station";
      ASSERT_EQ(write(hold[1], "e", 1), 1);
      ASSERT_EQ(waitpid(starting, &status, 0), starting);
    } else {
      // The other station keeps the table open, idle, while the starting
      // one opens it.
      ASSERT_EQ(waitpid(starting, &status, 0), starting);
      ASSERT_EQ(write(hold[1], "e", 1), 1);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "starting station: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "other station: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    for (int* p : {hold, held, waits}) {
      close(p[0]);
      close(p[1]);
    }
    OpenAccounts(table);
    EXPECT_EQ(SumOfBalances(table), 0);
    CloseRecordFile(table);
    DisposeRecordFile(table);
    EXPECT_TRUE(SaveUnitJournals(dir).empty());
    // What was rolled back is kept for the next start, naming the table.
    const std::vector<TRecoveryNote> notes = RecoveryNotes(dir);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                            [](const TRecoveryNote& n) { return Contains(n.tablePath, "ACCOUNTS.DAT"); }));
    ForgetRecoveryNotes(dir);
    EXPECT_TRUE(RecoveryNotes(dir).empty());
  }
}

// A save unit that writes its table out in its middle (as a save flushes
// the files it changed before it goes on): the change flag stays set on the
// disk through the flush, so a writer killed after it is still found by a
// station that had the table open all along, which rolls the unit back. A
// unit that ends leaves the flag clear.
TEST_F(StoppedWriterTest, AWriterKilledAfterAFlushInsideItsUnitIsRolledBackByAStationThatHadTheTableOpen) {
  int hold[2], held[2];
  ASSERT_EQ(pipe(hold), 0);
  ASSERT_EQ(pipe(held), 0);
  const pid_t other = IdleStation(held[1], hold[0], [](TRecordFile* t) {
    return SumOfBalances(t) == 0 && Transfer(t, 3, 4, 10) && SumOfBalances(t) == 0 && CloseRecordFile(t) ? 0 : 35;
  });
  ASSERT_GE(other, 0);
  ASSERT_TRUE(WaitForByte(held[0]));
  // The engine's own flush, the moment before the unit's next change.
  const TStoppedRun victim = KilledInsideASave(1, [](TRecordFile* t) { return EngineFlush(t->Block); });
  ASSERT_TRUE(victim.killed) << victim.exitStatus;
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT")[20], 1) << "the flag of the unit's table stays set through its flush";
  ASSERT_EQ(write(hold[1], "e", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "other station: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  for (int* p : {hold, held}) {
    close(p[0]);
    close(p[1]);
  }
  EXPECT_TRUE(SaveUnitJournals(dir).empty());
  // A unit that flushes in its middle and ends leaves the flag clear.
  OpenAccounts(table);
  {
    TSaveUnit unit;
    BeginRecordFileWrite(table);
    std::string rec = Partner(Code(2), "");
    int32_t n = 0;
    ASSERT_TRUE(ReadRecordByMainKeyRef(table, Img(rec), n));
    std::string changed = Account(2, Balance(rec));
    ASSERT_TRUE(UpdateRecord(table, Img(rec), Img(changed), n));
    ASSERT_TRUE(FlushRecordFile(table));
    EndRecordFileWrite(table);
    ASSERT_TRUE(unit.End(true));
  }
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT")[20], 0);
  EXPECT_EQ(SumOfBalances(table), 0);
  CloseRecordFile(table);
  DisposeRecordFile(table);
}

// A record layer's error inside a save unit (a duplicate key at its second
// write) shows its box only once the unit has ended and released its
// tables: a box waits for a key, and no other station waits for that key.
TEST_F(StoppedWriterTest, AnErrorBoxInsideAUnitWaitsUntilTheUnitReleasedItsTables) {
  OpenAccounts(table);
  std::vector<int> nestingAtBox;
  WarningHook.Set([&](std::string_view) { nestingAtBox.push_back(table->WriteNesting); });
  ReportHook.Set([&](std::string_view) { nestingAtBox.push_back(table->WriteNesting == 0 ? -1 : 99); });
  {
    TSaveUnit unit;
    std::string rec = Partner(Code(1), "");
    int32_t n = 0;
    ASSERT_TRUE(ReadRecordByMainKeyRef(table, Img(rec), n));
    std::string changed = Account(1, Balance(rec) - 5);
    ASSERT_TRUE(UpdateRecord(table, Img(rec), Img(changed), n));
    std::string twice = Account(2, 5);
    EXPECT_FALSE(AddRecordWithKeys(table, Img(twice)));
    // The record layer's own check of the unique keys, as a save makes it.
    EXPECT_FALSE(CheckUniqueKeys(table, Img(twice), true));
    EXPECT_TRUE(nestingAtBox.empty()) << "the boxes wait for the unit";
    EXPECT_GT(table->WriteNesting, 0);
    unit.End(false);
  }
  ASSERT_EQ(nestingAtBox.size(), 2u);
  EXPECT_EQ(nestingAtBox[0], 0) << "the unit's tables are released when the box shows";
  EXPECT_EQ(nestingAtBox[1], -1) << "the duplicate key's box is a report";
  WarningHook.Reset();
  ReportHook.Reset();
  EXPECT_EQ(SumOfBalances(table), 0);
  CloseRecordFile(table);
  DisposeRecordFile(table);
}

}  // namespace
}  // namespace orb::recfile::testing
