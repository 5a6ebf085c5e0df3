// Save units hold changes of several tables together: a unit that is kept
// leaves no journal, one ended without keeping (or stopped at any write by
// a kill or a power cut) leaves every table as it was before the unit once
// the tables are opened again; a journal whose writer still holds it is
// left alone.
#include "recfile/save_unit.h"

#include <fcntl.h>

#include <map>

#include "base/halt.h"
#include "base/le.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/fuse_mount.h"
#include "recfile/rebuild.h"
#include "recfile/record_layer_fixture.h"
#include "recfile/stop_file_system.h"

namespace orb::recfile::testing {
namespace {

using TState = std::pair<std::multiset<std::string>, std::multiset<std::string>>;

class SaveUnitTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    QuestionHook.Set([](std::string_view) { return true; });
    RebuildRecordFileHook.Set([](TRecordFile* t) {
      RebuildRecordFile(t);
      return EngineStatus().ok;
    });
    ResetSaveUnits();
  }
  void TearDown() override {
    ResetSaveUnits();
    RecordLayerTest::TearDown();
  }
  void OpenBoth() {
    OpenPartners(a, "PART_A");
    OpenPartners(b, "PART_B");
  }
  void CloseBoth() {
    for (PRecordFile* t : {&a, &b}) {
      CloseRecordFile(*t);
      DisposeRecordFile(*t);
    }
  }
  // The live records of a table; every index holds exactly their keys.
  static std::multiset<std::string> Live(TRecordFile* t) {
    std::multiset<std::string> live;
    std::vector<std::multiset<std::pair<std::string, int32_t>>> want(size_t(t->IndexCount) + 1);
    std::string rec(t->RecordLength, '\0');
    for (int32_t n = 1; n < FileSizeInRecords(t); ++n) {
      EXPECT_TRUE(ReadRecordAt(t, Img(rec), n));
      if (IsPointerSet(rec.data())) continue;
      live.insert(rec);
      for (int i = 1; i <= t->IndexCount; ++i) {
        std::string key;
        BuildKeyString(key, t->KeyBuilder, Img(rec), i);
        if (!key.empty()) want[size_t(i)].emplace(key, n);
      }
    }
    for (int i = 1; i <= t->IndexCount; ++i) {
      std::multiset<std::pair<std::string, int32_t>> seen;
      ClearKeyPosition(t, i);
      std::string key;
      int32_t n = 0;
      while (NextKeyEntry(t, key, n, i)) seen.emplace(key, n);
      ResetEngineStatus();
      EXPECT_EQ(seen, want[size_t(i)]) << "index " << i;
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(t->Block, i, &problem)) << problem;
    }
    EXPECT_EQ(EngineLiveRecordCount(t->Block), int32_t(live.size()));
    return live;
  }
  TState State() { return {Live(a), Live(b)}; }
  void Fill() {
    OpenBoth();
    AddRecords();
    CloseBoth();
  }
  // Forty records into each of the open tables.
  void AddRecords() {
    for (int i = 1; i <= 40; ++i) {
      Add(a, Partner("A" + std::to_string(1000 + i), "Name " + std::to_string(i % 7), "C" + std::to_string(i)));
      Add(b, Partner("B" + std::to_string(1000 + i), "Name " + std::to_string(i % 5), ""));
    }
  }
  // The save under test: a rewrite with keys changed, an add and a delete
  // in A, two adds and a rewrite of key 1 in B, and a record written in
  // place (outside its keys) in B. imagedFirst: the images of the three
  // adds are journaled together before the first change.
  static bool RunUnit(TRecordFile* a, TRecordFile* b, bool imagedFirst = false) {
    TSaveUnit unit;
    std::string added = Partner("A2000", "New one", "C100");
    std::vector<std::string> addedB = {Partner("B3000", "Added", ""), Partner("B3001", "Added", "")};
    if (imagedFirst &&
        !JournalRecordChanges({{a, nullptr, Img(added)}, {b, nullptr, Img(addedB[0])}, {b, nullptr, Img(addedB[1])}}))
      return false;
    auto find = [](TRecordFile* t, std::string code, std::string& rec, int32_t& n) {
      rec = Partner(code, "");
      return ReadRecordByMainKeyRef(t, Img(rec), n);
    };
    std::string rec;
    int32_t n = 0;
    if (!find(a, "A1010", rec, n)) return false;
    std::string changed = Partner("A1010", "Renamed", "C99");
    if (!UpdateRecord(a, Img(rec), Img(changed), n)) return false;
    if (!AddRecordWithKeys(a, Img(added))) return false;
    if (!find(a, "A1030", rec, n) || !DeleteRecordWithKeys(a, Img(rec), n)) return false;
    for (std::string& r : addedB)
      if (!AddRecordWithKeys(b, Img(r))) return false;
    if (!find(b, "B1005", rec, n)) return false;
    changed = Partner("B0005", "Moved", "");
    if (!UpdateRecord(b, Img(rec), Img(changed), n)) return false;
    if (!find(b, "B1006", rec, n)) return false;
    std::string inPlace = rec;
    inPlace[38] = 'W';  // no key changes
    if (!WriteRecordAt(b, Img(inPlace), n)) return false;
    return unit.End(true);
  }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      files[e.path().filename().string()] = FileBytes(e.path().filename().string());
    return files;
  }
  void PutFiles(const std::map<std::string, std::string>& files) const {
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : files) std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A writer stopped inside a unit after adding a record to each table,
  // gone without ending it.
  void StopWriterInsideUnit() {
    const TStoppedRun run = RunStoppedAt(1 << 30, false, [&](int) {
      PRecordFile wa = nullptr, wb = nullptr;
      DescribePartners(wa, "PART_A");
      DescribePartners(wb, "PART_B");
      if (!OpenRecordFile(wa) || !OpenRecordFile(wb)) return 2;
      BeginSaveUnit();
      std::string r = Partner("A5000", "Half", "H1");
      if (!AddRecordWithKeys(wa, Img(r))) return 3;
      std::string s = Partner("B5000", "Half", "");
      if (!AddRecordWithKeys(wb, Img(s))) return 3;
      CloseRecordFile(wa);
      CloseRecordFile(wb);
      _exit(0);  // gone without ending the unit
    });
    ASSERT_TRUE(run.completed);
  }
  PRecordFile a = nullptr, b = nullptr;
};

// Files of PART_A cannot be opened for writing, as on read-only media.
class TReadOnlyMedia : public platform::TFileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY && Contains(path, "PART_A.")) return -EROFS;
    return TFileSystem::Open(path, flags, mode);
  }
};

TEST_F(SaveUnitTest, AKeptUnitLeavesItsChangesAndNoJournalAndAUnitNotKeptLeavesNothing) {
  Fill();
  OpenBoth();
  const TState before = State();
  ASSERT_TRUE(RunUnit(a, b));
  const TState after = State();
  EXPECT_NE(before, after);
  EXPECT_TRUE(SaveUnitJournals(dir).empty());
  EXPECT_FALSE(SaveUnitOpen());

  // The same changes in a unit ended without keeping are all undone.
  std::string rec = Partner("A2000", "");
  int32_t n = 0;
  ASSERT_TRUE(ReadRecordByMainKeyRef(a, Img(rec), n));
  {
    TSaveUnit unit;
    ASSERT_TRUE(DeleteRecordWithKeys(a, Img(rec), n));
    std::string r = Partner("B4000", "Another", "X1");
    ASSERT_TRUE(AddRecordWithKeys(b, Img(r)));
    std::string twice = Partner("B4000", "Another", "X2");
    ASSERT_TRUE(UpdateRecord(b, Img(r), Img(twice), b->CurrentRecord));
    EXPECT_EQ(SaveUnitJournals(dir).size(), 1u);
    EXPECT_TRUE(unit.End(false));
  }
  EXPECT_EQ(State(), after);
  EXPECT_TRUE(SaveUnitJournals(dir).empty());
}

TEST_F(SaveUnitTest, AKillOrAPowerCutAtAnyWriteOfAUnitLeavesBothTablesBeforeOrAfter) {
  Fill();
  const auto start = Files();
  OpenBoth();
  const TState before = State();
  ASSERT_TRUE(RunUnit(a, b));
  const TState after = State();
  CloseBoth();
  for (const auto& [powerCut, imagedFirst] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    bool completed = false;
    int afterSeen = 0;
    for (int k = 1; !completed && k < 500; ++k) {
      SCOPED_TRACE(std::string(powerCut ? "power cut" : "kill") + " at write " + std::to_string(k) +
                   (imagedFirst ? ", the adds imaged first" : ""));
      PutFiles(start);
      const TStoppedRun run = RunStoppedAt(k, powerCut, [&](int done) {
        PRecordFile wa = nullptr, wb = nullptr;
        DescribePartners(wa, "PART_A");
        DescribePartners(wb, "PART_B");
        if (!OpenRecordFile(wa) || !OpenRecordFile(wb)) return 2;
        if (!RunUnit(wa, wb, imagedFirst)) return 3;
        ReportReturned(done);
        CloseRecordFile(wa);
        CloseRecordFile(wb);
        return 0;
      });
      ASSERT_TRUE(run.completed || run.killed) << "exit status " << run.exitStatus;
      completed = run.completed;
      OpenBoth();
      const TState seen = State();
      if (run.returned) EXPECT_EQ(seen, after) << "a unit that returned is kept";
      else EXPECT_TRUE(seen == before || seen == after);
      afterSeen += seen == after;
      EXPECT_TRUE(SaveUnitJournals(dir).empty()) << "both tables opened: the journal is done";
      CloseBoth();
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(afterSeen, 0);
  }
}

// Counts the syncs of every file.
class TCountingSyncs : public platform::TFileSystem {
 public:
  int DataSync(int fd) override {
    ++syncs;
    return TFileSystem::DataSync(fd);
  }
  int syncs = 0;
};

// Images journaled together before the changes take one sync for all of
// them, and the tables' files come out byte for byte as with an image
// journaled before each change.
TEST_F(SaveUnitTest, ImagesJournaledTogetherTakeOneSyncAndLeaveTheSameFiles) {
  Fill();
  const auto start = Files();
  std::map<std::string, std::string> made[2];
  int syncs[2] = {0, 0};
  for (const bool imagedFirst : {false, true}) {
    PutFiles(start);
    OpenBoth();
    TCountingSyncs counting;
    {
      platform::TFileSystemScope scope(counting);
      ASSERT_TRUE(RunUnit(a, b, imagedFirst)) << EngineStatus().error;
      CloseBoth();
    }
    syncs[imagedFirst] = counting.syncs;
    for (const auto& [name, bytes] : Files())
      if (name.find(".DAT") != std::string::npos || name.find(".IX") != std::string::npos)
        made[imagedFirst][name] = bytes;
  }
  EXPECT_FALSE(made[0].empty());
  EXPECT_EQ(made[0], made[1]);
  EXPECT_EQ(syncs[1], syncs[0] - 2) << "three adds' images (two of them the first of their table) in one sync";
}

// The failAt-th write of the unit's journals fails (as on a full disk).
class TFailingJournalWrite : public platform::TFileSystem {
 public:
  explicit TFailingJournalWrite(int failAt) : failAt_(failAt) {}
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = TFileSystem::Open(path, flags, mode);
    if (fd >= 0 && Contains(path, "SAVEUNIT")) journal_ = fd;
    return fd;
  }
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    if (fd == journal_ && ++writes_ == failAt_) return -ENOSPC;
    return TFileSystem::PWrite(fd, buf, n, pos);
  }
  bool Failed() const { return writes_ >= failAt_; }

 private:
  int failAt_, journal_ = -1, writes_ = 0;
};

// Images that did not reach the journal (its first write, the journal's
// mark, or the images' own write failed) are imaged again by the changes
// that need them: a unit ended without keeping takes those changes back.
TEST_F(SaveUnitTest, ImagesThatDidNotReachTheJournalAreImagedAgainByTheirChanges) {
  Fill();
  OpenBoth();
  const TState before = State();
  for (const int failAt : {1, 2}) {
    SCOPED_TRACE("journal write " + std::to_string(failAt) + " failed");
    TFailingJournalWrite failing(failAt);
    {
      platform::TFileSystemScope scope(failing);
      TSaveUnit unit;
      std::string added = Partner("A2000", "New one", "C100"), addedB = Partner("B3000", "Added", "");
      EXPECT_FALSE(JournalRecordChanges({{a, nullptr, Img(added)}, {b, nullptr, Img(addedB)}}));
      EXPECT_TRUE(failing.Failed());
      ResetEngineStatus();
      ASSERT_TRUE(AddRecordWithKeys(a, Img(added))) << EngineStatus().error;
      ASSERT_TRUE(AddRecordWithKeys(b, Img(addedB))) << EngineStatus().error;
      EXPECT_TRUE(unit.End(false));
    }
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(SaveUnitJournals(dir).empty());
  }
}

TEST_F(SaveUnitTest, AJournalIsRolledBackOnlyWhenItsWriterIsGoneAndTableByTable) {
  Fill();
  // The journals are kept in a folder of their own, not the tables'.
  const std::string journalFolder = Path("JOURNALS");
  std::filesystem::create_directory(journalFolder);
  SaveUnitSettings().JournalFolder = journalFolder;
  OpenBoth();
  const TState before = State();
  CloseBoth();
  // A writer stopped inside the unit, after all its changes.
  ASSERT_NO_FATAL_FAILURE(StopWriterInsideUnit());
  EXPECT_TRUE(SaveUnitJournals(dir).empty());
  const std::vector<std::string> journals = SaveUnitJournals(journalFolder);
  ASSERT_EQ(journals.size(), 1u);
  {
    // While a writer holds the journal nobody rolls it back.
    platform::TFileHandle held = platform::InvalidFileHandle;
    ASSERT_EQ(platform::OpenFile(journals[0], false, false, held), platform::deNone);
    OpenBoth();
    EXPECT_NE(State(), before);
    CloseBoth();
    platform::CloseFile(held);
  }
  {
    // While another station rolls it back (its turn: byte 0 locked), an
    // open waits its turn, gives up after about 2 s and is refused: the
    // half-saved table is neither read nor written. The same holds for an
    // open of a table known to exist.
    platform::TFileHandle other = platform::InvalidFileHandle;
    ASSERT_EQ(platform::OpenFile(journals[0], false, true, other), platform::deNone);
    ASSERT_EQ(platform::LockRange(other, 0, 1), platform::deNone);
    platform::TManualClock clock;
    platform::SetClock(&clock);
    DescribePartners(a, "PART_A");
    EXPECT_THROW(OpenRecordFile(a), ProgramHalt);
    EXPECT_NE(a->Magic, RecordFileOpenMagic);
    EXPECT_GE(clock.TotalSleptMs(), 1900u);
    EXPECT_FALSE(ReopenRecordFile(a));
    EXPECT_NE(a->Magic, RecordFileOpenMagic);
    platform::SetClock(nullptr);
    DisposeRecordFile(a);
    platform::CloseFile(other);
  }
  // A's open (of a table known to exist) rolls A back; the journal waits
  // for B.
  DescribePartners(a, "PART_A");
  ASSERT_TRUE(ReopenRecordFile(a));
  EXPECT_EQ(Live(a), before.first);
  EXPECT_EQ(SaveUnitJournals(journalFolder).size(), 1u);
  OpenPartners(b, "PART_B");
  EXPECT_EQ(Live(b), before.second);
  EXPECT_TRUE(SaveUnitJournals(journalFolder).empty());
  EXPECT_TRUE(
      std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) { return Contains(l, "PART_B"); }));
}

// A writer stopped while it appended images to its journal leaves the start
// of a record after the whole ones. A table rolled back from that journal
// is marked so in it: opened again (the journal still waiting for the other
// table) it is neither refused as half-saved nor put back over what was
// saved since.
TEST_F(SaveUnitTest, ATableRolledBackFromAJournalWithAHalfWrittenRecordIsNotRolledBackAgain) {
  struct TCase {
    const char* name;
    std::string tail;
  };
  std::string cut(1, char(2));  // a group record whose length runs past the end
  cut += std::string("\x40\x00\x00\x00", 4) + "A5";
  std::string badSum(1, char(2));  // whole in length, not in its sum
  badSum += std::string("\x03\x00\x00\x00", 4) + "xyz" + std::string(4, '\0');
  Fill();
  OpenBoth();
  const TState before = State();
  CloseBoth();
  const auto start = Files();
  for (const TCase& c : {TCase{"a record cut short", cut}, TCase{"a record whose sum is wrong", badSum},
                         TCase{"zeros after the records", std::string(300, '\0')}}) {
    SCOPED_TRACE(c.name);
    PutFiles(start);
    ASSERT_NO_FATAL_FAILURE(StopWriterInsideUnit());
    const std::vector<std::string> journals = SaveUnitJournals(dir);
    ASSERT_EQ(journals.size(), 1u);
    std::ofstream(journals[0], std::ios::binary | std::ios::app) << c.tail;
    // A rolled back; a record added to it after that stays.
    DescribePartners(a, "PART_A");
    bool opened = false;
    ASSERT_NO_THROW(opened = ReopenRecordFile(a));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Live(a), before.first);
    Add(a, Partner("A7000", "After", "C777"));
    std::multiset<std::string> saved = Live(a);
    CloseRecordFile(a);
    EXPECT_EQ(SaveUnitJournals(dir).size(), 1u) << "waits for B";
    opened = false;
    ASSERT_NO_THROW(opened = ReopenRecordFile(a));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Live(a), saved);
    CloseRecordFile(a);
    DisposeRecordFile(a);
    // B's open rolls B back and the journal goes.
    OpenPartners(b, "PART_B");
    EXPECT_EQ(Live(b), before.second);
    CloseRecordFile(b);
    DisposeRecordFile(b);
    EXPECT_TRUE(SaveUnitJournals(dir).empty());
  }
}

// A writer killed a moment ago: its journal is still held when the open
// first looks at it and free at the open's next look (its table's locks
// went first as the system closed its files).
class TWriterGoneAfterFirstLook : public platform::TFileSystem {
 public:
  TWriterGoneAfterFirstLook(std::string journal, platform::TFileHandle held)
      : journal_(std::move(journal)), held_(held) {}
  int Open(const char* path, int flags, mode_t mode) override {
    if (std::string_view(path).ends_with(journal_) && ++looks_ == 2) {
      platform::CloseFile(held_);
      held_ = platform::InvalidFileHandle;
    }
    return TFileSystem::Open(path, flags, mode);
  }
  ~TWriterGoneAfterFirstLook() override {
    if (held_ != platform::InvalidFileHandle) platform::CloseFile(held_);
  }
  int looks_ = 0;

 private:
  std::string journal_;
  platform::TFileHandle held_;
};

TEST_F(SaveUnitTest, AnOpenRollsBackAJournalWhoseWriterWentWhileTheOpenLookedAtIt) {
  Fill();
  OpenBoth();
  const TState before = State();
  CloseBoth();
  ASSERT_NO_FATAL_FAILURE(StopWriterInsideUnit());
  const std::vector<std::string> journals = SaveUnitJournals(dir);
  ASSERT_EQ(journals.size(), 1u);
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known ? "table known to exist" : "searching open");
    platform::TFileHandle held = platform::InvalidFileHandle;
    ASSERT_EQ(platform::OpenFile(journals[0], false, false, held), platform::deNone);
    TWriterGoneAfterFirstLook fs(std::filesystem::path(journals[0]).filename().string(), held);
    {
      platform::TFileSystemScope scope(fs);
      DescribePartners(known ? b : a, known ? "PART_B" : "PART_A");
      // Before, the open found the journal pending after its pass over it
      // and stopped with 8200.
      bool opened = false;
      EXPECT_NO_THROW(opened = known ? ReopenRecordFile(b) : OpenRecordFile(a));
      EXPECT_TRUE(opened);
    }
    EXPECT_GE(fs.looks_, 2);
  }
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(SaveUnitJournals(dir).empty());
  CloseBoth();
}

TEST_F(SaveUnitTest, ATableClosedAndOpenedAgainInsideAUnitGoesBackToItsFirstImage) {
  Fill();
  OpenBoth();
  const TState before = State();
  CloseBoth();
  auto rewrite = [](TRecordFile* t, std::string_view name) {
    std::string rec = Partner("A1001", "");
    int32_t n = 0;
    if (!ReadRecordByMainKeyRef(t, Img(rec), n)) return false;
    std::string changed = Partner("A1001", name, "C1");
    return UpdateRecord(t, Img(rec), Img(changed), n);
  };
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "writer killed" : "unit ended without keeping");
    const TStoppedRun run = RunStoppedAt(1 << 30, false, [&](int) {
      PRecordFile w = nullptr;
      DescribePartners(w, "PART_A");
      if (!OpenRecordFile(w)) return 2;
      BeginSaveUnit();
      if (!rewrite(w, "First change")) return 3;
      if (!CloseRecordFile(w) || !OpenRecordFile(w)) return 4;
      if (!rewrite(w, "Second change")) return 5;
      if (killed) raise(SIGKILL);
      // Only the open that is still in the unit can be put back now; the
      // first one goes back at the next open.
      if (EndSaveUnit(false)) return 6;
      std::string rec = Partner("A1001", "");
      if (!ReadRecordByMainKey(w, Img(rec)) || TrimRight(rec.substr(12, 20)) != "First change") return 7;
      CloseRecordFile(w);
      return 0;
    });
    ASSERT_TRUE(killed ? run.killed : run.completed) << run.exitStatus;
    OpenBoth();
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(SaveUnitJournals(dir).empty());
    CloseBoth();
  }
}

// The names of the tables in a journal (its table records) as written.
std::vector<std::string> JournalTableNames(const std::string& bytes) {
  std::vector<std::string> names;
  for (size_t at = 8; at + 9 <= bytes.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const uint32_t n = GetLE32(p + 1);
    if (p[0] == 1) names.emplace_back(bytes.substr(at + 5 + 8, n - 8));
    at += 9 + n;
  }
  return names;
}

// The journal as journals were written before they named their tables inside
// their folder: every table by its absolute path (folder, "/", the name), each
// record with its sum made again (FNV-1a over kind, length and payload).
std::string InOldForm(const std::string& bytes, const std::string& folder) {
  std::string out = bytes.substr(0, 8);
  for (size_t at = 8; at + 9 <= bytes.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const uint32_t n = GetLE32(p + 1);
    std::string payload = bytes.substr(at + 5, n);
    if (p[0] == 1) payload = payload.substr(0, 8) + folder + "/" + payload.substr(8);
    at += 9 + n;
    std::string r(1, char(p[0]));
    char x[4];
    PutLE32(x, uint32_t(payload.size()));
    r.append(x, 4);
    r += payload;
    uint32_t h = 2166136261u;
    for (unsigned char c : r) h = (h ^ c) * 16777619u;
    PutLE32(x, h);
    r.append(x, 4);
    out += r;
  }
  return out;
}

// A writer killed inside a save unit, its unit folder then copied (a backup,
// a move) or reached by another path (one shared folder mounted at different
// places on two stations): the tables opened there are rolled back and the
// journal goes. A journal of the old form (tables by absolute path) is rolled
// back where it was written and, by the tables' names inside the folder it
// was written in, in a copy and through another path too.
TEST_F(SaveUnitTest, AKilledWritersUnitIsRolledBackInACopyOfItsFolderAndThroughAnotherPath) {
  enum TWhere { kInPlace, kCopy, kOtherPath };
  struct TCase {
    const char* name;
    bool oldForm;
    TWhere where;
  };
  const std::string unit = Path("unit");
  for (const TCase& c : {TCase{"copied", false, kCopy}, TCase{"through another path", false, kOtherPath},
                         TCase{"old form in place", true, kInPlace}, TCase{"old form copied", true, kCopy},
                         TCase{"old form through another path", true, kOtherPath}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(unit);
    std::filesystem::remove_all(Path("copy"));
    std::filesystem::create_directories(unit + "/ROK");
    // The unit's tables, one of them a level below its folder.
    auto open = [&](const std::string& folder) {
      SaveUnitSettings().JournalFolder = folder;
      OpenPartners(a, folder.substr(dir.size() + 1) + "/PART_A");
      OpenPartners(b, folder.substr(dir.size() + 1) + "/ROK/PART_B");
    };
    open(unit);
    AddRecords();
    const TState before = State();
    CloseBoth();
    const TStoppedRun run = RunStoppedAt(1 << 30, false, [&](int) {
      PRecordFile wa = nullptr, wb = nullptr;
      DescribePartners(wa, "unit/PART_A");
      DescribePartners(wb, "unit/ROK/PART_B");
      if (!OpenRecordFile(wa) || !OpenRecordFile(wb)) return 2;
      BeginSaveUnit();
      std::string rec = Partner("A1010", "");
      int32_t n = 0;
      if (!ReadRecordByMainKeyRef(wa, Img(rec), n)) return 3;
      std::string changed = Partner("A1010", "Renamed", "C99");
      if (!UpdateRecord(wa, Img(rec), Img(changed), n)) return 3;
      rec = Partner("A1030", "");
      if (!ReadRecordByMainKeyRef(wa, Img(rec), n) || !DeleteRecordWithKeys(wa, Img(rec), n)) return 3;
      std::string added = Partner("B3000", "Added", "");
      if (!AddRecordWithKeys(wb, Img(added))) return 3;
      FlushRecordFile(wa);
      FlushRecordFile(wb);
      raise(SIGKILL);
      return 4;
    });
    ASSERT_TRUE(run.killed) << run.exitStatus;
    std::vector<std::string> journals = SaveUnitJournals(unit);
    ASSERT_EQ(journals.size(), 1u);
    std::string bytes;
    {
      std::ifstream in(journals[0], std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(JournalTableNames(bytes), (std::vector<std::string>{"PART_A.DAT", "ROK/PART_B.DAT"}))
        << "the tables by their names inside the unit";
    if (c.oldForm) {
      std::ofstream(journals[0], std::ios::binary | std::ios::trunc)
          << InOldForm(bytes, std::filesystem::canonical(unit).string());
    }
    std::string seenAt = unit;
    std::unique_ptr<orb::testing::TFuseMount> mount;
    if (c.where == kCopy) {
      seenAt = Path("copy");
      std::filesystem::copy(unit, seenAt, std::filesystem::copy_options::recursive);
    } else if (c.where == kOtherPath) {
      mount = std::make_unique<orb::testing::TFuseMount>(unit, Path("mnt"));
      if (!mount->Mounted()) GTEST_SKIP() << "no FUSE mount here: " << mount->Why();
      seenAt = mount->Path();
    }
    open(seenAt);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(SaveUnitJournals(seenAt).empty()) << "the journal is consumed";
    CloseBoth();
    mount.reset();
  }
}

TEST_F(SaveUnitTest, AReadOnlyOpenReadsTheTableBeforeAHalfDoneUnitOrIsRefused) {
  Fill();
  OpenBoth();
  const TState before = State();
  CloseBoth();
  for (const bool allReadOnly : {false, true}) {
    SCOPED_TRACE(allReadOnly ? "all read-only" : "read-only");
    ASSERT_NO_FATAL_FAILURE(StopWriterInsideUnit());
    ASSERT_EQ(SaveUnitJournals(dir).size(), 1u);
    // The read-only open (the searching one, or the one of a table known to
    // exist) rolls A back through a writable open first; the journal waits
    // for B.
    DescribePartners(a, "PART_A");
    (allReadOnly ? a->AllReadOnly : a->ReadOnly) = 1;
    ASSERT_TRUE(allReadOnly ? ReopenRecordFile(a) : OpenRecordFile(a));
    EXPECT_EQ(Live(a), before.first);
    EXPECT_FALSE(SaveUnitPendingFor(a));
    ASSERT_EQ(SaveUnitJournals(dir).size(), 1u);
    CloseRecordFile(a);
    DisposeRecordFile(a);
    OpenBoth();
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(SaveUnitJournals(dir).empty());
    CloseBoth();
  }

  // A table that cannot be written refuses the read-only open rather than
  // show the half-done save, and the journal stays for a writable open.
  ASSERT_NO_FATAL_FAILURE(StopWriterInsideUnit());
  ASSERT_EQ(SaveUnitJournals(dir).size(), 1u);
  const auto halfDone = Files();
  {
    TReadOnlyMedia media;
    platform::TFileSystemScope scope(media);
    DescribePartners(a, "PART_A");
    a->ReadOnly = 1;
    warnings.clear();
    reports.clear();
    EXPECT_THROW(OpenRecordFile(a), ProgramHalt);
    EXPECT_FALSE(warnings.empty() && reports.empty()) << "the refusal is reported";
    EXPECT_NE(a->Magic, RecordFileOpenMagic);
    DisposeRecordFile(a);
  }
  EXPECT_EQ(Files(), halfDone) << "nothing written";
  OpenBoth();
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(SaveUnitJournals(dir).empty());
  CloseBoth();
}

}  // namespace
}  // namespace orb::recfile::testing
