// Walks through an index read a batch ahead (TKeyOrderReader) against the
// same walks one step at a time (NextKeyEntry and ReadRecordAt, and
// ReadNextByKey): each way runs on its own copy of the same files, and each
// call's answer, key, number, record and engine status, every message and
// question on the way, the end and the table left after it are the same.
#include "recfile/key_order_reads.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "rebuild_fixture.h"
#include "recfile/data_cache.h"

namespace orb::recfile::testing {
namespace {

struct TFiles {
  std::string dat, ix;
};

// The calls of one way of walking.
struct TWalker {
  TWalker(TRecordFile* table, int i, bool batched)
      : t(table), index(i), reader(batched ? std::make_unique<TKeyOrderReader>(table, i) : nullptr) {}
  TRecordFile* t;
  int index;
  std::unique_ptr<TKeyOrderReader> reader;  // none: one step at a time
  std::string key;
  int32_t number = 0;

  bool Next() { return reader ? reader->Next(key, number) : NextKeyEntry(t, key, number, index); }
  bool Read(std::string& rec) { return reader ? reader->Read(Img(rec), number) : ReadRecordAt(t, Img(rec), number); }
  bool ReadNext(std::string& rec) {
    return reader ? reader->ReadNext(Img(rec), number, key) : ReadNextByKey(t, Img(rec), index, number, key);
  }
  bool Search(std::string from) {
    key = std::move(from);
    return reader ? reader->SearchAtLeast(key, number) : SearchKeyAtLeast(t, key, number, index);
  }
};

struct TPlan {
  TPlan(int i, bool c, std::function<void(TWalker&, int)> b = nullptr, int s = 1 << 20)
      : index(i), checked(c), between(std::move(b)), steps(s) {}
  int index;
  bool checked;  // ReadNextByKey, else NextKeyEntry and ReadRecordAt
  // Done before step `step` (0 the first), the same in both ways.
  std::function<void(TWalker&, int step)> between;
  int steps;
};

// Record bytes as text.
std::string Shown(const std::string& rec) {
  std::string s;
  for (const char c : rec) s += c == '\0' ? '.' : c;
  return s;
}

// A partner's code and name from a number; the names sort otherwise than the
// codes, so a walk by name (index 2) lands all over the data file.
std::string Code(int i) {
  char c[9];
  snprintf(c, sizeof c, "%08d", i);
  return c;
}
std::string Name(int i) { return "N" + Code(int((uint32_t(i) * 2654435761u) % 100000000u)); }

class KeyOrderReads : public RebuildTest {
 protected:
  void SetUp() override {
    RebuildTest::SetUp();
    WarningHook.Set([this](std::string_view t) { trace.push_back("warned " + std::string(t)); });
    ReportHook.Set([this](std::string_view t) { trace.push_back("reported " + std::string(t)); });
    const auto asked = [this](std::string_view q) {
      trace.push_back("asked " + std::string(q));
      return true;
    };
    QuestionHook.Set(asked);
    WarningQuestionHook.Set(asked);
  }
  void TearDown() override {
    for (PRecordFile* t : owned)
      if (*t != nullptr && (*t)->Magic == RecordFileOpenMagic && !EngineFileBlockIsOpen((*t)->Block))
        (*t)->Magic = RecordFileClosedMagic;
    RebuildTest::TearDown();
  }

  // The files of a partner table made by `fill`.
  TFiles Build(const std::function<void(TRecordFile*)>& fill) {
    PRecordFile& t = Slot();
    DescribePartners(t, "BASE");
    EXPECT_TRUE(OpenRecordFile(t));
    fill(t);
    EXPECT_TRUE(CloseRecordFile(t));
    TFiles files{FileBytes("BASE.DAT"), FileBytes("BASE.IX")};
    EraseRecordFileSet(Path("BASE"));
    return files;
  }
  // `count` partners, every 7th deleted.
  TFiles Partners(int count) {
    return Build([&](TRecordFile* t) {
      for (int i = 1; i <= count; ++i) Add(t, Partner(Code(i), Name(i), i % 3 == 0 ? "" : "C" + std::to_string(i)));
      for (int i = 7; i <= count; i += 7) Delete(t, i);
    });
  }
  static void Delete(TRecordFile* t, int32_t n) {
    std::string r(kPartnerLength, '\0');
    ASSERT_TRUE(ReadRecordAt(t, Img(r), n));
    ASSERT_TRUE(DeleteRecordWithKeys(t, Img(r), n));
  }

  // The files written as T and opened.
  void Open(const TFiles& files) {
    EraseRecordFileSet(Path("T"));
    std::ofstream(Path("T.DAT"), std::ios::binary | std::ios::trunc) << files.dat;
    std::ofstream(Path("T.IX"), std::ios::binary | std::ios::trunc) << files.ix;
    RecordLayer.AskBeforeRebuild = true;
    table = nullptr;
    DescribePartners(table, "T");
    ASSERT_TRUE(OpenRecordFile(table));
  }
  void Finish() {
    if (table && table->Magic == RecordFileOpenMagic) CloseRecordFile(table);
    owned.erase(std::remove(owned.begin(), owned.end(), &table), owned.end());
    DisposeRecordFile(table);
    EngineCloseAllFileBlocks();
    ResetEngineStatus();
  }

  // The walk on the open table T: what it gave and told, its end, and the
  // table after it.
  std::vector<std::string> Walk(bool batched, const TPlan& plan) {
    trace.clear();
    ClearKeyPosition(table, plan.index);
    TWalker w(table, plan.index, batched);
    std::string rec(kPartnerLength, '\0');
    const auto note = [&](const char* what, bool ok) {
      trace.push_back(std::string(what) + (ok ? " yes " : " no ") + Shown(w.key) + " " + std::to_string(w.number) +
                      (ok && what[0] != 'n' ? " " + Shown(rec) : "") + " status " +
                      std::to_string(EngineStatus().error));
    };
    for (int step = 0; step < plan.steps; ++step) {
      if (plan.between) plan.between(w, step);
      if (plan.checked) {
        const bool ok = w.ReadNext(rec);
        note("read next", ok);
        if (!ok) break;
      } else {
        const bool ok = w.Next();
        note("next", ok);
        if (!ok) break;
        note("read", w.Read(rec));
        ResetEngineStatus();
      }
    }
    ResetEngineStatus();
    if (table->Magic == RecordFileOpenMagic) {
      const TTableSnapshot after = Snapshot(table);
      for (const auto& [n, r] : after.records) trace.push_back("left " + std::to_string(n) + " " + Shown(r));
      for (const auto& entries : after.indexes)
        for (const auto& [k, n] : entries) trace.push_back("key " + Shown(k) + " " + std::to_string(n));
    }
    return trace;
  }

  // Both ways over copies of the files; `prepare` runs after each open.
  // Answers the one-step walk's lines.
  std::vector<std::string> ExpectSameWalks(const TFiles& files, const TPlan& plan,
                                           const std::function<void()>& prepare = nullptr) {
    std::vector<std::string> ways[2];
    for (const bool batched : {false, true}) {
      Open(files);
      if (prepare) prepare();
      ways[batched] = Walk(batched, plan);
      Finish();
    }
    EXPECT_FALSE(ways[0].empty());
    EXPECT_EQ(ways[1].size(), ways[0].size());
    for (size_t i = 0; i < std::min(ways[0].size(), ways[1].size()); ++i)
      if (ways[1][i] != ways[0][i]) {
        ADD_FAILURE() << "line " << i << "\n one step: " << ways[0][i] << "\n batched:  " << ways[1][i];
        break;
      }
    return ways[0];
  }
  // How many of the lines begin with `what`.
  static size_t Lines(const std::vector<std::string>& lines, std::string_view what) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(what); }));
  }

  PRecordFile table = nullptr;
  std::vector<std::string> trace;
};

// Tables of every shape, walked through each index both ways, checked and
// not: empty, one record, deleted slots, and nine thousand records whose
// names scatter them over the file (many stretches, batch after batch, the
// end inside a batch). Index 3 leaves out the records without a city.
TEST_F(KeyOrderReads, GiveWhatOneStepAtATimeGivesOnTablesOfEveryShape) {
  struct {
    const char* what;
    TFiles files;
  } const cases[] = {
      {"empty", Build([](TRecordFile*) {})},
      {"one record", Build([&](TRecordFile* t) { Add(t, Partner("1", "Jedna", "Brno")); })},
      {"deleted slots", Partners(200)},
      {"scattered", Partners(9000)},
  };
  for (const auto& c : cases)
    for (int index = 1; index <= 3; ++index)
      for (const bool checked : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + ", index " + std::to_string(index) + (checked ? ", checked" : ""));
        ExpectSameWalks(c.files, {index, checked});
      }
}

// Damage met on the way, in a table whose files were changed by hand: an
// entry naming a record that carries another key (10010) or a slot past the
// end of the file, a record whose blank city was filled (the walk over every
// record finds index 3 short at its end), and index 3 counting a key more
// than its tree holds (the step at the end finds it). The rebuild is offered
// where the one-step walk offers it and the walk ends there; a walk that
// does not check its records meets only the damage of the steps.
TEST_F(KeyOrderReads, MeetDamageWhereOneStepAtATimeMeetsIt) {
  const auto renumbered = [&](int from, int32_t to) {
    return Build([&](TRecordFile* t) {
      for (int i = 1; i <= 300; ++i) Add(t, Partner(Code(i), Name(i), i % 3 == 0 ? "" : "C" + std::to_string(i)));
      ASSERT_TRUE(DeleteKeyEntry(t, Code(from), from, 1));
      ASSERT_TRUE(AddKeyEntry(t, Code(from), to, 1));
    });
  };
  TFiles filled = Partners(300);
  filled.dat.replace(size_t(3 * kPartnerLength + 32), 6, "KOLIN ");  // record 3 had no city
  TFiles counted = Partners(300);
  const size_t keyCount = size_t(IndexPageLength(8) + IndexPageLength(20)) + offsetof(TIndexHeader, keyCount);
  counted.ix[keyCount] = char(counted.ix[keyCount] + 1);
  struct {
    const char* what;
    TFiles files;
    int index;
    bool stepDamage;
  } const cases[] = {
      {"another record's key", renumbered(150, 20), 1, false},
      {"past the end", renumbered(150, 5000), 1, false},
      {"a key missing from index 3", filled, 1, false},
      {"index 3 short of its count", counted, 3, true},
  };
  for (const auto& c : cases)
    for (const bool checked : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (checked ? ", checked" : ""));
      const std::vector<std::string> walk = ExpectSameWalks(c.files, {c.index, checked});
      EXPECT_EQ(Lines(walk, "asked"), checked || c.stepDamage ? 1u : 0u);
    }
}

// A file system that knows the descriptor of the walked table's data file.
class TDataFileCalls : public platform::TFileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = TFileSystem::Open(path, flags, mode);
    const std::string p = path;
    if (fd >= 0 && p.size() >= 5 && p.compare(p.size() - 5, 5, "T.DAT") == 0) data_ = fd;
    return fd;
  }

 protected:
  int data_ = -1;
};

// Reads of the data file that touch the bytes [from, to) fail.
class TBadSpot : public TDataFileCalls {
 public:
  TBadSpot(int64_t from, int64_t to) : from_(from), to_(to) {}
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    if (fd == data_ && pos < to_ && int64_t(pos) + int64_t(n) > from_) return -EIO;
    return TFileSystem::PRead(fd, buf, n, pos);
  }

 private:
  int64_t from_, to_;
};

// A data file that cannot be read at one record: the walk reports the
// failed read of that record where the one-step walk does (and, checked,
// ends there), and reads every other record of the stretch it lies in. The
// data cache is off, so that each one-step read reads its own bytes only.
TEST_F(KeyOrderReads, AFailedReadIsTheOneOfItsRecord) {
  const TFiles files = Partners(2000);
  for (const bool checked : {true, false}) {
    SCOPED_TRACE(checked ? "checked" : "not checked");
    TBadSpot bad(int64_t(778) * kPartnerLength + 10, int64_t(778) * kPartnerLength + 12);
    platform::TFileSystemScope scope(bad);
    const std::vector<std::string> walk = ExpectSameWalks(files, {2, checked}, [] { InitDataCache(0); });
    EXPECT_EQ(Lines(walk, checked ? "read next no" : "read no"), 1u);
    EXPECT_GE(Lines(walk, "warned"), 1u);
  }
}

// Changes made by the walker between its steps: a record rewritten ahead of
// the walk (its new bytes are handed out), records added and deleted in the
// walked index (the walk goes on after the last entry handed out), a key
// given by hand to another index, the cursor put elsewhere by a search or a
// clearing of the position.
TEST_F(KeyOrderReads, ChangesUnderTheWalkAreSeenAsOneStepAtATimeSeesThem) {
  const TFiles files = Partners(3000);
  const auto rewrite = [](TWalker& w, int32_t n) {
    std::string r(kPartnerLength, '\0');
    ASSERT_TRUE(ReadRecordAt(w.t, Img(r), n));
    r[38] = 'R';
    ASSERT_TRUE(WriteRecordAt(w.t, Img(r), n));
  };
  struct {
    const char* what;
    int index;
    std::function<void(TWalker&, int)> between;
  } const cases[] = {
      {"a record ahead rewritten", 1,
       [&](TWalker& w, int step) {
         if (step == 40) rewrite(w, 60);
       }},
      {"a record ahead rewritten, by name", 2,
       [&](TWalker& w, int step) {
         if (step % 500 == 100) rewrite(w, w.number + 1);
       }},
      {"records added just ahead, far ahead and behind", 1,
       [&](TWalker& w, int step) {
         if (step == 50) {
           for (const char* code : {"0000006A", "00099999", "00000000"}) {
             std::string r = Partner(code, "Nova");
             ASSERT_TRUE(AddRecordWithKeys(w.t, Img(r)));
           }
         }
       }},
      {"records deleted under the walk and just ahead of it", 1,
       [&](TWalker& w, int step) {
         if (step == 45 || step == 46)
           for (const int32_t n : {w.number, w.number + 2, w.number + 3}) {
             std::string r(kPartnerLength, '\0');
             ASSERT_TRUE(ReadRecordAt(w.t, Img(r), n));
             if (!IsPointerSet(r.data())) {
               ASSERT_TRUE(DeleteRecordWithKeys(w.t, Img(r), n));
             }
           }
       }},
      {"a key given by hand to another index", 1,
       [&](TWalker& w, int step) {
         if (step % 300 == 10) {
           ASSERT_TRUE(AddKeyEntry(w.t, "Z" + std::to_string(step), w.number, 3));
         }
       }},
      {"a search", 1,
       [&](TWalker& w, int step) {
         if (step == 70) {
           ASSERT_TRUE(w.Search(Code(2500)));
         }
       }},
      {"the position cleared", 2,
       [&](TWalker& w, int step) {
         if (step == 1000) {
           ASSERT_TRUE(ClearKeyPosition(w.t, 2));
         }
       }},
  };
  for (const auto& c : cases)
    for (const bool checked : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (checked ? ", checked" : ""));
      ExpectSameWalks(files, {c.index, checked, c.between, 5000});
    }
}

// Random tables and random changes between the steps (fixed seeds).
TEST_F(KeyOrderReads, RandomTablesAndChangesGiveWhatOneStepAtATimeGives) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    const int count = int(rng() % 4000) + 1;
    const TFiles files = Build([&](TRecordFile* t) {
      for (int i = 1; i <= count; ++i) {
        std::string r = Partner(Code(int(rng() % 1000000)), Name(int(rng() % 500)), rng() % 4 ? Code(int(rng())) : "");
        AddRecordWithKeys(t, Img(r));
        ResetEngineStatus();
      }
      for (int i = 0; i < count / 5; ++i) {
        std::string r(kPartnerLength, '\0');
        const int32_t n = int32_t(rng() % uint32_t(count)) + 1;
        if (ReadRecordAt(t, Img(r), n) && !IsPointerSet(r.data())) DeleteRecordWithKeys(t, Img(r), n);
        ResetEngineStatus();
      }
    });
    const int index = int(rng() % 3) + 1;
    const bool checked = rng() % 2 == 0;
    const uint32_t changes = rng();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", index " + std::to_string(index) + (checked ? ", checked" : ""));
    std::mt19937 steps;
    ExpectSameWalks(
        files, {index, checked,
                [&](TWalker& w, int step) {
                  if (step == 0) steps.seed(changes);
                  const uint32_t roll = steps() % 200;
                  std::string r(kPartnerLength, '\0');
                  if (roll == 0 && w.number > 0 && ReadRecordAt(w.t, Img(r), w.number + 1) && !IsPointerSet(r.data())) {
                    r[39] = char('a' + step % 26);
                    WriteRecordAt(w.t, Img(r), w.number + 1);
                  } else if (roll == 1) {
                    r = Partner(Code(int(steps() % 1000000)), Name(int(steps() % 500)));
                    AddRecordWithKeys(w.t, Img(r));
                  } else if (roll == 2) {
                    w.Search(Code(int(steps() % 1000000)));
                  }
                  ResetEngineStatus();
                },
                20000});
  }
}

// A shared table is walked one step at a time: a change another station
// makes ahead of the walk is seen.
TEST_F(KeyOrderReads, ASharedTableSeesAnotherStationsChangeAheadOfTheWalk) {
  RestartEngine(nkDosRegions);
  PRecordFile& t = Slot();
  OpenSharedPartners(t, "SHARED");
  PRecordFile& other = Slot();
  OpenSharedPartners(other, "SHARED");
  for (int i = 1; i <= 100; ++i) Add(t, Partner(Code(i), "Firma"));
  ASSERT_TRUE(ClearKeyPosition(t, 1));
  TKeyOrderReader reader(t, 1);
  std::string r(kPartnerLength, '\0'), key;
  int32_t n = 0;
  ASSERT_TRUE(reader.ReadNext(Img(r), n, key));
  std::string before = Partner(Code(50), "Firma"), after = Partner(Code(50), "Jina firma");
  ASSERT_TRUE(UpdateRecord(other, Img(before), Img(after), 50));
  for (int i = 2; i <= 50; ++i) ASSERT_TRUE(reader.ReadNext(Img(r), n, key));
  EXPECT_EQ(r, after);
}

// The batches read the scattered records a stretch at a time: far fewer
// reads of the data file than records.
class TCountedReads : public TDataFileCalls {
 public:
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    if (fd == data_) ++reads;
    return TFileSystem::PRead(fd, buf, n, pos);
  }
  int reads = 0;
};

TEST_F(KeyOrderReads, ScatteredRecordsAreReadAStretchAtATime) {
  const TFiles files = Partners(9000);
  int reads[2] = {};
  for (const bool batched : {false, true}) {
    TCountedReads counted;
    platform::TFileSystemScope scope(counted);
    Open(files);
    Walk(batched, {2, true});
    reads[batched] = counted.reads;
    Finish();
  }
  EXPECT_GT(reads[0], 2000);
  EXPECT_LT(reads[1], reads[0] / 10);
}

}  // namespace
}  // namespace orb::recfile::testing
