// Save mode holds a composite write (a record with its three keys added,
// rewritten or deleted) together: a writer killed at any moment leaves the
// table as it was before the operation or as it is after it, never in
// between, and an operation that had returned is never lost. The next open
// rolls an interrupted operation back. First every write of one operation
// is made the point of a kill (and of a power cut); then writers doing
// mixed adds, updates and deletes are killed at random moments, one
// station alone and two stations sharing the table, and after every kill
// each index is checked against the data.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "base/le.h"
#include "platform/file_system.h"
#include "recfile/file_block.h"
#include "recfile/record_layer_fixture.h"
#include "recfile/share_fixture.h"
#include "recfile/stop_file_system.h"

namespace orb::recfile::testing {
namespace {

// What a writer tells the parent: an operation begins ('B') or has
// returned ('E'). One message is far below the size a pipe writes at once.
struct TMessage {
  char kind = 0;
  char station = 0;
  char op = 0;  // 'A' add, 'U' update, 'D' delete
  char pad = 0;
  char oldImage[kPartnerLength] = {};
  char newImage[kPartnerLength] = {};
};

void Send(int fd, const TMessage& m) {
  if (write(fd, &m, sizeof m) != ssize_t(sizeof m)) _exit(20);
}

// Applies an operation to a set of live record images.
void Apply(std::set<std::string>& live, const TMessage& m) {
  const std::string oldImage(m.oldImage, kPartnerLength), newImage(m.newImage, kPartnerLength);
  if (m.op != 'A') live.erase(oldImage);
  if (m.op != 'D') live.insert(newImage);
}

// Every index of the table against its live records: the same (key,
// record) pairs, the counts, and sound trees. Empty when consistent.
std::string Inconsistency(TRecordFile* t, std::set<std::string>* images) {
  std::string rec(t->RecordLength, '\0');
  std::vector<std::multiset<std::pair<std::string, int32_t>>> want(size_t(t->IndexCount) + 1);
  const int32_t slots = FileSizeInRecords(t);
  int32_t live = 0;
  for (int32_t n = 1; n < slots; ++n) {
    if (!ReadRecordAt(t, Img(rec), n)) return "record " + std::to_string(n) + " unreadable";
    if (IsPointerSet(rec.data())) continue;
    ++live;
    if (images) images->insert(rec);
    for (int i = 1; i <= t->IndexCount; ++i) {
      std::string key;
      BuildKeyString(key, t->KeyBuilder, Img(rec), i);
      if (!key.empty()) want[size_t(i)].emplace(key, n);
    }
  }
  if (EngineLiveRecordCount(t->Block) != live)
    return "live count " + std::to_string(EngineLiveRecordCount(t->Block)) + ", found " + std::to_string(live);
  // The free chain: free slots only, as many as the header counts.
  int32_t free = 0;
  for (int32_t n = t->Block->keys[0].firstFree; n != -1; n = int32_t(GetLE32(Img(rec)))) {
    if (n < 1 || n >= slots || ++free > t->Block->keys[0].freeCount)
      return "the free chain runs off at " + std::to_string(n);
    if (!ReadRecordAt(t, Img(rec), n)) return "free slot " + std::to_string(n) + " unreadable";
    if (!IsPointerSet(rec.data())) return "a live record on the free chain: " + std::to_string(n);
  }
  if (free != t->Block->keys[0].freeCount)
    return "the free chain holds " + std::to_string(free) + " of " + std::to_string(t->Block->keys[0].freeCount);
  for (int i = 1; i <= t->IndexCount; ++i) {
    std::multiset<std::pair<std::string, int32_t>> have;
    ClearKeyPosition(t, i);
    std::string key;
    int32_t n = 0;
    while (NextKeyEntry(t, key, n, i)) have.emplace(key, n);
    ResetEngineStatus();
    std::string problem;
    if (!CheckIndexTree(t->Block, i, &problem)) return "index " + std::to_string(i) + ": " + problem;
    if (have != want[size_t(i)]) {
      std::string why = "index " + std::to_string(i) + " holds " + std::to_string(have.size()) + " keys for " +
                        std::to_string(want[size_t(i)].size());
      for (const auto& e : have)
        if (!want[size_t(i)].count(e)) why += "; extra " + TrimRight(e.first) + "->" + std::to_string(e.second);
      for (const auto& e : want[size_t(i)])
        if (!have.count(e)) why += "; missing " + TrimRight(e.first) + "->" + std::to_string(e.second);
      return why;
    }
    if (EngineKeyCount(t->Block, i) != int32_t(have.size())) return "key count of index " + std::to_string(i);
  }
  return {};
}

class SaveModeKill : public RecordLayerTest {
 protected:
  void SetUp() override {
    buffers = 8;  // few page buffers: pages are written back while an operation runs
    RecordLayerTest::SetUp();
    QuestionHook.Set([](std::string_view) { return true; });  // go on waiting for a lock
  }
  void StartNetwork() {
    EngineDone();
    ResetEngineState();
    ASSERT_GE(EngineInit(nkDosRegions, buffers), 8);
  }

 public:
  // Opens the partner table in save mode in a control record of its own.
  TRecordFile* OpenTable(bool shared) {
    PRecordFile& t = Slot();
    InitRecordFile(t);
    t->Name = Path("PARTNERS");
    t->Description = "P";
    t->RecordLength = kPartnerLength;
    t->IndexCount = 3;
    t->KeyBuilder = PartnerKeys;
    t->DescribeKeys = PartnerDescriptors;
    t->SaveMode = 1;
    t->Shared = shared ? 1 : 0;
    if (!OpenRecordFile(t)) return nullptr;
    return t;
  }
  void Close(TRecordFile* t) {
    for (PRecordFile& s : slots)
      if (s == t) {
        CloseRecordFile(s);
        DisposeRecordFile(s);
      }
  }
  struct TFiles {
    std::string dat, ix, dia;
  };
  TFiles Files() const { return {FileBytes("PARTNERS.DAT"), FileBytes("PARTNERS.IX"), FileBytes("PARTNERS.DIA")}; }
  void PutFiles(const TFiles& f) const {
    for (auto [ext, bytes] : {std::pair{"DAT", &f.dat}, {"IX", &f.ix}, {"DIA", &f.dia}})
      std::ofstream(Path(std::string("PARTNERS.") + ext), std::ios::binary | std::ios::trunc) << *bytes;
  }
};

std::string CodeOf(int station, int serial) {
  char b[16];
  snprintf(b, sizeof b, "%1d%07d", station, serial % 10000000);
  return b;
}
// A unique city: the station and the serial in base 36.
std::string CityOf(int station, int serial) {
  std::string c(6, '0');
  c[0] = char('0' + station);
  for (int i = 5; i >= 1; --i, serial /= 36) c[size_t(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[serial % 36];
  return c;
}
std::string NameOf(unsigned n) { return "Name " + std::to_string(n % 23); }

// One composite write; false when it failed.
bool RunOp(TRecordFile* t, const TMessage& m) {
  std::string oldImage(m.oldImage, kPartnerLength), newImage(m.newImage, kPartnerLength);
  if (m.op == 'A') return AddRecordWithKeys(t, Img(newImage));
  std::string stored = oldImage;
  int32_t n = 0;
  if (!ReadRecordByMainKeyRef(t, Img(stored), n) || stored != oldImage) return false;
  if (m.op == 'U') return UpdateRecord(t, Img(oldImage), Img(newImage), n);
  return DeleteRecordWithKeys(t, Img(oldImage), n);
}

// The next operation of a station over its live records.
TMessage NextOp(std::mt19937& gen, int station, int& serial, const std::set<std::string>& live) {
  TMessage m;
  m.kind = 'B';
  m.station = char(station);
  const unsigned r = gen() % 10;
  auto fresh = [&](std::string base, bool code, bool name, bool city) {
    ++serial;
    std::string c = base.substr(4, 8), nm = base.substr(12, 20), ct = base.substr(32, 6);
    if (code) c = CodeOf(station, serial);
    if (name) nm = NameOf(gen());
    if (city) ct = gen() % 4 == 0 ? "" : CityOf(station, serial);
    return Partner(c, nm, ct);
  };
  std::string newImage;
  if (live.size() < 20 || r < 4) {
    m.op = 'A';
    newImage = fresh(std::string(kPartnerLength, '\0'), true, true, true);
  } else {
    auto it = live.begin();
    std::advance(it, long(gen() % live.size()));
    std::memcpy(m.oldImage, it->data(), kPartnerLength);
    if (r < 7) {
      m.op = 'U';
      const unsigned which = gen() % 7 + 1;  // some of the three keys change, at least one
      newImage = fresh(*it, which & 1, which & 2, which & 4);
    } else {
      m.op = 'D';
      newImage = *it;
    }
  }
  std::memcpy(m.newImage, newImage.data(), kPartnerLength);
  return m;
}

// ---- Every write of one operation -------------------------------------------

TEST_F(SaveModeKill, AKillOrAPowerCutAtAnyWriteOfACompositeWriteLeavesTheStateBeforeOrAfter) {
  // 62 records fill a root leaf of every index: the add splits all three
  // roots; with 63 the delete merges the leaves back and the roots go.
  struct TCase {
    const char* name;
    int fill;
    char op;
    int keys;  // update: which keys change (bits 1, 2, 4)
  };
  const TCase cases[] = {
      {"add splitting every root", 62, 'A', 0},   {"update of all three keys", 63, 'U', 7},
      {"update of key 2 only", 40, 'U', 2},       {"update that drops key 3", 40, 'U', 8},
      {"delete merging every index", 63, 'D', 0},
  };
  for (const bool powerCut : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (powerCut ? ", power cut" : ", killed"));
      for (const char* f : {"PARTNERS.DAT", "PARTNERS.IX", "PARTNERS.DIA"}) std::remove(Path(f).c_str());
      TRecordFile* t = OpenTable(false);
      ASSERT_NE(t, nullptr);
      for (int i = 1; i <= c.fill; ++i) Add(t, Partner(CodeOf(1, i * 10), NameOf(unsigned(i)), CityOf(1, i * 10)));
      const std::string victim = Partner(CodeOf(1, 10), NameOf(1), CityOf(1, 10));
      TMessage m;
      m.op = c.op;
      std::memcpy(m.oldImage, victim.data(), kPartnerLength);
      std::string newImage = Partner(CodeOf(1, 5), NameOf(1), CityOf(1, 5));
      if (c.op == 'U') {
        newImage = Partner(c.keys & 1 ? CodeOf(1, 5) : CodeOf(1, 10), c.keys & 2 ? "Another name" : NameOf(1),
                           c.keys & 4   ? CityOf(1, 5)
                           : c.keys & 8 ? ""
                                        : CityOf(1, 10));
      }
      if (c.op == 'D') newImage = victim;
      std::memcpy(m.newImage, newImage.data(), kPartnerLength);
      Close(t);
      const TFiles start = Files();
      t = OpenTable(false);
      ASSERT_NE(t, nullptr);
      const TTableSnapshot before = Snapshot(t);
      ASSERT_TRUE(RunOp(t, m));
      const TTableSnapshot after = Snapshot(t);
      Close(t);
      ASSERT_NE(before, after);
      bool completed = false;
      for (int k = 1; !completed && k < 400; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        PutFiles(start);
        const TStoppedRun run = RunStoppedAt(k, powerCut, [&](int done) {
          TRecordFile* w = OpenTable(false);
          if (w == nullptr) return 2;
          if (!RunOp(w, m)) return 3;
          ReportReturned(done);
          Close(w);
          return 0;
        });
        const bool returned = run.returned;
        completed = run.completed;
        ASSERT_TRUE(run.completed || run.killed) << "exit status " << run.exitStatus;
        TRecordFile* r = OpenTable(false);
        ASSERT_NE(r, nullptr) << "the next open rolls back: " << EngineStatus().error;
        EXPECT_EQ(Inconsistency(r, nullptr), "");
        const TTableSnapshot seen = Snapshot(r);
        if (returned) {
          EXPECT_EQ(seen, after) << "an operation that returned is kept";
        } else {
          EXPECT_TRUE(seen == before || seen == after);
        }
        Close(r);
      }
      EXPECT_TRUE(completed);
    }
  }
}

// ---- Writers killed at random moments ---------------------------------------

// A station's writer: random operations until it is killed.
[[noreturn]] void Writer(SaveModeKill* test, bool shared, int station, uint32_t seed, int serial,
                         std::set<std::string> live, int fd) {
  TRecordFile* t = test->OpenTable(shared);
  if (t == nullptr) _exit(2);
  std::mt19937 gen(seed);
  for (int op = 0; op < 100000; ++op) {
    TMessage m = NextOp(gen, station, serial, live);
    Send(fd, m);
    if (!RunOp(t, m)) {
      fprintf(stderr, "station %d: %c failed with %d\n", station, m.op, int(EngineStatus().error));
      _exit(3);
    }
    m.kind = 'E';
    Send(fd, m);
    Apply(live, m);
  }
  _exit(4);
}

struct TStation {
  std::set<std::string> live;  // the images the table holds of this station
  std::optional<TMessage> pending;
  int serial = 0;
};

// Runs rounds of writers killed at random moments; after each kill the
// table is opened again and checked.
void KillLoop(SaveModeKill* test, int stationCount, int rounds, int& inconsistent, int& lost,
              std::vector<std::string>& problems) {
  std::mt19937 gen(20261227u + unsigned(stationCount));
  std::vector<TStation> stations(size_t(stationCount) + 1);
  const bool shared = stationCount > 1;
  {
    TRecordFile* t = test->OpenTable(shared);
    ASSERT_NE(t, nullptr);
    for (int s = 1; s <= stationCount; ++s)
      for (int i = 0; i < 120; ++i) {
        std::set<std::string>& live = stations[size_t(s)].live;
        TMessage m = NextOp(gen, s, stations[size_t(s)].serial, {});
        ASSERT_TRUE(RunOp(t, m));
        Apply(live, m);
      }
    test->Close(t);
  }
  for (int round = 0; round < rounds; ++round) {
    int msgs[2];
    ASSERT_EQ(pipe(msgs), 0);
    std::vector<pid_t> children;
    for (int s = 1; s <= stationCount; ++s) {
      TStation& st = stations[size_t(s)];
      const pid_t p = fork();
      ASSERT_GE(p, 0);
      if (p == 0) {
        close(msgs[0]);
        // Far fewer than 10,000 operations run in a round.
        Writer(test, shared, s, gen() ^ unsigned(round * 31 + s), 10000 * (round + 1), st.live, msgs[1]);
      }
      children.push_back(p);
      gen.discard(1);
    }
    close(msgs[1]);
    // Kill after a few operations have returned, at a random moment of
    // whatever runs then.
    const int returns = int(gen() % 6);
    const auto spin = std::chrono::microseconds(gen() % 4000);
    auto take = [&](const TMessage& m) {
      TStation& st = stations[size_t(m.station)];
      if (m.kind == 'B') {
        st.pending = m;
      } else {
        Apply(st.live, m);
        st.pending.reset();
      }
    };
    int seen = 0;
    TMessage m;
    while (seen < returns && read(msgs[0], &m, sizeof m) == ssize_t(sizeof m)) {
      take(m);
      if (m.kind == 'E') ++seen;
    }
    const auto until = std::chrono::steady_clock::now() + spin;
    while (std::chrono::steady_clock::now() < until) {}
    for (pid_t p : children) kill(p, SIGKILL);
    for (pid_t p : children) {
      int status = 0;
      ASSERT_EQ(waitpid(p, &status, 0), p);
      if (!WIFSIGNALED(status)) problems.push_back("a writer ended by itself: " + std::to_string(WEXITSTATUS(status)));
    }
    while (read(msgs[0], &m, sizeof m) == ssize_t(sizeof m)) take(m);
    close(msgs[0]);

    TRecordFile* t = test->OpenTable(shared);
    if (t == nullptr) {
      problems.push_back("round " + std::to_string(round) + ": the open failed with " +
                         std::to_string(EngineStatus().error));
      ++inconsistent;
      return;
    }
    std::set<std::string> images;
    const std::string why = Inconsistency(t, &images);
    if (!why.empty()) {
      ++inconsistent;
      problems.push_back("round " + std::to_string(round) + ": " + why);
    }
    for (int s = 1; s <= stationCount; ++s) {
      TStation& st = stations[size_t(s)];
      std::set<std::string> mine;
      for (const std::string& i : images)
        if (i[4] == char('0' + s)) mine.insert(i);
      std::set<std::string> done = st.live;
      if (st.pending) Apply(done, *st.pending);
      if (mine != st.live && !(st.pending && mine == done)) {
        ++lost;
        problems.push_back("round " + std::to_string(round) + ": station " + std::to_string(s) + " holds " +
                           std::to_string(mine.size()) + " records, " + std::to_string(st.live.size()) + " expected");
      }
      st.live = mine;
      st.pending.reset();
    }
    test->Close(t);
    if (problems.size() > 20) return;
  }
}

// Runs the loop and expects 0 inconsistent tables and 0 lost operations.
void ExpectEveryKillSurvived(SaveModeKill* test, int stations, int rounds) {
  int inconsistent = 0, lost = 0;
  std::vector<std::string> problems;
  KillLoop(test, stations, rounds, inconsistent, lost, problems);
  EXPECT_EQ(inconsistent, 0);
  EXPECT_EQ(lost, 0);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(SaveModeKill, OneStationKilledAtRandomMomentsLeavesEveryIndexMatchingTheData) {
  ExpectEveryKillSurvived(this, 1, 250);
}

TEST_F(SaveModeKill, TwoSharingStationsKilledAtRandomMomentsLeaveEveryIndexMatchingTheData) {
  StartNetwork();
  ExpectEveryKillSurvived(this, 2, 150);
}

// The same on a folder of another file system (FUSE), as a file server's
// share is to the stations.
using SaveModeKillOnShare = orb::testing::TOnShare<SaveModeKill>;

TEST_F(SaveModeKillOnShare, TwoSharingStationsKilledOnAShareLeaveEveryIndexMatchingTheData) {
  StartNetwork();
  ExpectEveryKillSurvived(this, 2, 60);
}

}  // namespace
}  // namespace orb::recfile::testing
