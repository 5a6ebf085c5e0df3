#include "recfile/deferred_keys.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "recfile/open_close.h"
#include "recfile/save_unit.h"
#include "record_layer_fixture.h"

namespace orb::recfile::testing {
namespace {

// Two partner tables take the same changes, one with its keys deferred:
// index 2 (names, equal keys allowed) takes them at the end, indexes 1 and
// 3 (unique) at once.
class DeferredKeys : public RecordLayerTest {
 public:
  void SetUp() override {
    RecordLayerTest::SetUp();
    OpenPartners(deferred, "DEFERRED");
    OpenPartners(plain, "PLAIN");
  }
  // The same record added to both; the number it took in each.
  int32_t AddBoth(const std::string& record) {
    const int32_t a = Add(deferred, record), b = Add(plain, record);
    EXPECT_EQ(a, b);
    return a;
  }
  void Reopen() { ASSERT_TRUE(OpenRecordFile(deferred)); }
  std::string RandomPartner() {
    // Few names: most keys of index 2 have many records.
    const int code = next++;
    const std::string name = "name " + std::to_string(rng() % 400);
    return Partner(std::to_string(10000000 + code), name, code % 3 == 0 ? std::to_string(code) : "");
  }
  void ExpectSameTables() {
    const TTableSnapshot a = Snapshot(deferred), b = Snapshot(plain);
    EXPECT_EQ(a.records, b.records);
    ASSERT_EQ(a.indexes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(a.indexes[i] == b.indexes[i]) << "index " << i + 1;
    EXPECT_EQ(a.indexes[1].size(), a.records.size());
    ExpectTreesSound(deferred);
  }
  PRecordFile deferred = nullptr, plain = nullptr;
  std::mt19937 rng{97};
  int next = 1;
};

// More keys than one sorted batch holds: the index ends as the adds one
// by one leave it, while the unique indexes refuse a duplicate at once.
TEST_F(DeferredKeys, AFilledTableEndsWithTheIndexesOfAddsOneByOne) {
  ASSERT_TRUE(DeferEqualKeys(deferred, true));
  ASSERT_NE(deferred->Block->deferredKeys, nullptr);
  for (int i = 0; i < 40000; ++i) AddBoth(RandomPartner());
  // A duplicate code is refused as ever, nothing of it stays.
  std::string again = Partner("10000005", "name 1");
  EXPECT_FALSE(AddRecordWithKeys(deferred, Img(again)));
  EXPECT_EQ(EngineStatus().error, 10230);
  ASSERT_TRUE(DeferEqualKeys(deferred, false));
  EXPECT_EQ(deferred->Block->deferredKeys, nullptr);
  ExpectSameTables();
}

// Whatever asks the deferred index first (a search, an update, a delete,
// a count, a flush, a close) finds it whole; adds after it go straight in.
TEST_F(DeferredKeys, TheFirstUseOfTheIndexFindsEveryKeyAddedBefore) {
  struct TUse {
    const char* what;
    std::function<void(DeferredKeys&, int32_t last)> run;
  };
  const std::vector<TUse> uses = {
      {"search",
       [](DeferredKeys& f, int32_t last) {
         std::string record(kPartnerLength, '\0');
         ASSERT_TRUE(ReadRecordAt(f.deferred, Img(record), last));
         int32_t n = 0;
         EXPECT_TRUE(FindKeyExact(f.deferred, record.substr(12, 20), n, 2));
       }},
      {"update",
       [](DeferredKeys& f, int32_t last) {
         std::string before(kPartnerLength, '\0');
         ASSERT_TRUE(ReadRecordAt(f.deferred, Img(before), last));
         std::string after = before;
         after.replace(12, 20, std::string("renamed") + std::string(13, ' '));
         for (TRecordFile* t : {f.deferred, f.plain}) {
           std::string b = before, a = after;
           EXPECT_TRUE(UpdateRecord(t, Img(b), Img(a), last)) << EngineStatus().error;
         }
       }},
      {"delete",
       [](DeferredKeys& f, int32_t last) {
         for (TRecordFile* t : {f.deferred, f.plain}) {
           std::string record(kPartnerLength, '\0');
           ASSERT_TRUE(ReadRecordAt(t, Img(record), last));
           EXPECT_TRUE(DeleteRecordWithKeys(t, Img(record), last)) << EngineStatus().error;
         }
       }},
      {"count", [](DeferredKeys& f, int32_t) { EXPECT_EQ(KeyCount(f.deferred, 2), KeyCount(f.plain, 2)); }},
      {"flush", [](DeferredKeys& f, int32_t) { EXPECT_TRUE(FlushRecordFile(f.deferred)); }},
      {"close",
       [](DeferredKeys& f, int32_t) {
         ASSERT_TRUE(CloseRecordFile(f.deferred));
         f.Reopen();
       }},
  };
  for (const TUse& use : uses) {
    SCOPED_TRACE(use.what);
    ASSERT_TRUE(DeferEqualKeys(deferred, true));
    int32_t last = 0;
    for (int i = 0; i < 500; ++i) last = AddBoth(RandomPartner());
    use.run(*this, last);
    EXPECT_EQ(deferred->Block->deferredKeys, nullptr);
    for (int i = 0; i < 100; ++i) AddBoth(RandomPartner());
    ExpectSameTables();
    ASSERT_TRUE(DeferEqualKeys(deferred, false));
  }
}

// Inside a save unit each key goes in at once: a unit undone takes its
// records and their keys away, and the finish brings none of them back.
TEST_F(DeferredKeys, ASaveUnitUndoneLeavesNoKeyOfItsRecords) {
  ASSERT_TRUE(DeferEqualKeys(deferred, true));
  for (int i = 0; i < 300; ++i) AddBoth(RandomPartner());
  BeginSaveUnit();
  for (int i = 0; i < 20; ++i) AddBoth(RandomPartner());
  ASSERT_TRUE(EndSaveUnit(false));
  for (int i = 0; i < 300; ++i) AddBoth(RandomPartner());
  ASSERT_TRUE(DeferEqualKeys(deferred, false));
  ExpectSameTables();
}

// A write-back started while keys wait to be added writes nothing: the
// index pages it would write are still to change. Once the keys are in,
// it writes them, and the table ends with the keys of the other.
TEST_F(DeferredKeys, AWriteBackStartedAheadWaitsForTheGatheredKeys) {
  ASSERT_TRUE(DeferEqualKeys(deferred, true));
  for (int i = 0; i < 3000; ++i) AddBoth(RandomPartner());
  const std::string before = FileBytes("DEFERRED.IX");
  ASSERT_TRUE(StartRecordFileWriteBack(deferred));
  EXPECT_TRUE(FileBytes("DEFERRED.IX") == before);
  ASSERT_TRUE(DeferEqualKeys(deferred, false));
  ASSERT_TRUE(StartRecordFileWriteBack(deferred));
  EXPECT_FALSE(FileBytes("DEFERRED.IX") == before);
  ASSERT_TRUE(FlushRecordFile(deferred));
  ASSERT_TRUE(FlushRecordFile(plain));
  ExpectSameTables();
}

// A table shared with other stations adds every key at once.
TEST_F(DeferredKeys, SharedTablesAddEachKeyAtOnce) {
  RestartEngine(nkDosRegions);
  PRecordFile& shared = Slot();
  OpenSharedPartners(shared, "SHARED");
  ASSERT_TRUE(DeferEqualKeys(shared, true));
  EXPECT_EQ(shared->Block->deferredKeys, nullptr);
  Add(shared, Partner("00000001", "Novak"));
  EXPECT_EQ(KeyCount(shared, 2), 1);
  ASSERT_TRUE(DeferEqualKeys(shared, false));
}

// A writer killed while keys of the index of equal names wait to be added
// leaves records whose keys that index lacks: the next open offers the
// rebuild, and after it every record has its keys in every index.
TEST_F(DeferredKeys, AWriterKilledWithKeysWaitingLeavesATableWhoseNextOpenOffersTheRebuild) {
  for (const int adds : {1, 700, 6000}) {
    SCOPED_TRACE(adds);
    if (deferred->Magic == RecordFileOpenMagic) {
      ASSERT_TRUE(CloseRecordFile(deferred));
    }
    EraseRecordFileSet(Path("DEFERRED"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!OpenRecordFile(deferred) || !DeferEqualKeys(deferred, true)) _exit(2);
      for (int i = 0; i < adds; ++i) {
        std::string r = RandomPartner();
        if (!AddRecordWithKeys(deferred, Img(r))) _exit(3);
      }
      if (deferred->Block->deferredKeys == nullptr) _exit(4);
      raise(SIGKILL);
      _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    std::vector<std::string> asked;
    QuestionHook.Set([&](std::string_view q) {
      asked.emplace_back(q);
      return true;
    });
    RecordLayer.AskBeforeRebuild = true;
    ASSERT_TRUE(OpenRecordFile(deferred));
    QuestionHook.Reset();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(Contains(asked.front(), Kam("Zkusit rekonstrukci dat?")));
    const TTableSnapshot after = Snapshot(deferred);
    EXPECT_EQ(int(after.records.size()), adds);
    for (int i = 1; i <= 3; ++i) {
      std::vector<std::pair<std::string, int32_t>> keys;
      for (const auto& [n, rec] : after.records) {
        std::string k;
        BuildKeyString(k, deferred->KeyBuilder, reinterpret_cast<const uint8_t*>(rec.data()), i);
        if (!k.empty()) keys.emplace_back(k, n);
      }
      std::sort(keys.begin(), keys.end());
      std::vector<std::pair<std::string, int32_t>> got = after.indexes[size_t(i - 1)];
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, keys) << "index " << i;
    }
    ExpectTreesSound(deferred);
  }
}

}  // namespace
}  // namespace orb::recfile::testing
