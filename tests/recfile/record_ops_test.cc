#include "recfile/record_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "recfile/deferred_keys.h"
#include "recfile/gathered_writes.h"
#include "record_layer_fixture.h"

namespace orb::recfile::testing {
namespace {

class RecordOps : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    OpenPartners(t);
  }
  // Every operation leaves the write sections closed.
  void ExpectBalanced() { EXPECT_EQ(t->WriteNesting, 0) << "write nesting"; }
  PRecordFile t = nullptr;

  // What one way of adding keys in order left: each key's answer, the
  // reports (the table's name as T) and the index file.
  struct TKeyAdds {
    std::vector<bool> answers;
    std::vector<std::string> told;
    std::string index;
  };
  // The table `name` after its keys were added: its sections closed, its
  // trees sound, the reports and the index file taken.
  void TakeKeyAdds(PRecordFile& f, const std::string& name, TKeyAdds& way) {
    EXPECT_EQ(f->WriteNesting, 0);
    ExpectTreesSound(f);
    for (std::string w : warnings) way.told.push_back(w.replace(w.find(name), name.size(), "T"));
    ASSERT_TRUE(CloseRecordFile(f));
    way.index = FileBytes(name + ".IX");
  }
  // The second way gave what the first gave, with `failures` keys refused
  // and reported.
  static void ExpectSameKeyAdds(const TKeyAdds (&ways)[2], size_t failures) {
    EXPECT_EQ(ways[1].answers, ways[0].answers);
    EXPECT_EQ(size_t(std::count(ways[0].answers.begin(), ways[0].answers.end(), false)), failures);
    EXPECT_EQ(ways[1].told, ways[0].told);
    EXPECT_EQ(ways[0].told.size(), failures);
    EXPECT_TRUE(ways[1].index == ways[0].index) << "the index files";
  }
};

TEST_F(RecordOps, AddReadsBackByEveryKeyAndFollowsTheCurrentRecord) {
  const int32_t a = Add(t, Partner("00000001", "Novak", "Brno"));
  const int32_t b = Add(t, Partner("00000002", "Adamec"));
  EXPECT_EQ(t->CurrentRecord, b);
  EXPECT_EQ(t->CurrentKeyText, "00000002");
  std::string probe = Partner("00000001", "");
  int32_t n = 0;
  ASSERT_TRUE(ReadRecordByMainKeyRef(t, Img(probe), n));
  EXPECT_EQ(n, a);
  EXPECT_EQ(probe, Partner("00000001", "Novak", "Brno"));
  // A blank city gives no key: index 3 holds only Brno.
  EXPECT_EQ(KeyCount(t, 3), 1);
  EXPECT_EQ(KeyCount(t, 2), 2);
  std::string missing = Partner("00000009", "");
  EXPECT_FALSE(ReadRecordByMainKey(t, Img(missing)));
  EXPECT_TRUE(warnings.empty()) << "not found is silent";
  EXPECT_FALSE(ReadRecordByMainKeyOrReport(t, Img(missing)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "00000009"));
  ExpectBalanced();
}

TEST_F(RecordOps, UpdateOfKeyTwoOnlyMovesThatEntry) {
  const int32_t n = Add(t, Partner("00000001", "Novak", "Brno"));
  std::string before = Partner("00000001", "Novak", "Brno");
  std::string after = Partner("00000001", "Svoboda", "Brno");
  ASSERT_TRUE(UpdateRecord(t, Img(before), Img(after), n));
  int32_t m = 0;
  EXPECT_FALSE(FindKeyExact(t, Partner("", "Novak").substr(12, 20), m, 2));
  EXPECT_TRUE(FindKeyExact(t, Partner("", "Svoboda").substr(12, 20), m, 2));
  EXPECT_TRUE(FindKeyExact(t, "00000001", m, 1));
  EXPECT_EQ(m, n);
  std::string probe = Partner("00000001", "");
  ASSERT_TRUE(ReadRecordByMainKey(t, Img(probe)));
  EXPECT_EQ(probe, after);
  ExpectBalanced();
}

TEST_F(RecordOps, UpdateWithEqualImagesWritesNothing) {
  Add(t, Partner("00000001", "Novak"));
  Add(t, Partner("00000002", "Dvorak"));
  std::string same = Partner("00000001", "Novak");
  const TTableSnapshot s = Snapshot(t);
  ASSERT_TRUE(UpdateRecord(t, Img(same), Img(same), 1));
  EXPECT_EQ(t->CurrentRecord, 2) << "CurrentRecord is left alone";
  EXPECT_EQ(Snapshot(t), s);
}

TEST_F(RecordOps, UpdateOntoAnExistingMainKeyFailsAndRestoresTheOldKey) {
  Add(t, Partner("00000001", "Novak"));
  const int32_t n = Add(t, Partner("00000002", "Dvorak"));
  const TTableSnapshot s = Snapshot(t);
  std::string old = Partner("00000002", "Dvorak");
  std::string clash = Partner("00000001", "Dvorak");
  EXPECT_FALSE(UpdateRecord(t, Img(old), Img(clash), n));
  EXPECT_EQ(EngineStatus().error, 10230);
  EXPECT_EQ(Snapshot(t), s);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], Kam("Klíč : 1")));
  ExpectBalanced();
}

TEST_F(RecordOps, AddWhoseThirdKeyCollidesLeavesNoTrace) {
  Add(t, Partner("00000001", "Novak", "Brno"));
  const TTableSnapshot s = Snapshot(t);
  std::string r = Partner("00000002", "Dvorak", "Brno");
  EXPECT_FALSE(AddRecordWithKeys(t, Img(r)));
  EXPECT_EQ(EngineStatus().error, 10230);
  EXPECT_EQ(Snapshot(t), s);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], Kam("Klíč : 3")));
  ExpectTreesSound(t);
  ExpectBalanced();
}

// A changed or deleted stored copy is never overwritten.
TEST_F(RecordOps, StaleImagesAreRefused) {
  const int32_t n = Add(t, Partner("00000001", "Novak"));
  std::string read = Partner("00000001", "Novak");
  std::string elsewhere = Partner("00000001", "Novak", "Praha");
  // Another station rewrote the record meanwhile.
  ASSERT_TRUE(WriteRecordAt(t, Img(elsewhere), n));
  std::string mine = Partner("00000001", "Novakova");
  EXPECT_FALSE(UpdateRecord(t, Img(read), Img(mine), n));
  EXPECT_EQ(EngineStatus().error, kErrRecordChanged);
  EXPECT_FALSE(DeleteRecordWithKeys(t, Img(read), n));
  EXPECT_EQ(EngineStatus().error, kErrRecordChanged);
  ExpectBalanced();
  // Deleted meanwhile: a rewrite fails with 8102, a delete is quietly done.
  ASSERT_TRUE(DeleteRecordOnly(t, n));
  warnings.clear();
  EXPECT_FALSE(UpdateRecord(t, Img(elsewhere), Img(mine), n));
  EXPECT_EQ(EngineStatus().error, kErrRecordDeleted);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_FALSE(DeleteRecordWithKeys(t, Img(elsewhere), n));
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(warnings.size(), 1u) << "a delete of a deleted record is silent";
  ExpectBalanced();
}

// An editor that writes a record anew asks first whether the stored record
// is still the one it read: changed elsewhere 8101, gone 8102, each reported.
TEST_F(RecordOps, CheckRecordUnchangedComparesTheStoredRecord) {
  const int32_t n = Add(t, Partner("00000001", "Novak", "Brno"));
  std::string read = Partner("00000001", "Novak", "Brno");
  EXPECT_TRUE(CheckRecordUnchanged(t, Img(read), 1));
  EXPECT_TRUE(CheckRecordUnchanged(t, Img(read), 3));
  EXPECT_TRUE(warnings.empty());
  std::string elsewhere = Partner("00000001", "Novak", "Praha");
  ASSERT_TRUE(WriteRecordAt(t, Img(elsewhere), n));
  EXPECT_FALSE(CheckRecordUnchanged(t, Img(read), 1));
  EXPECT_EQ(EngineStatus().error, kErrRecordChanged);
  EXPECT_EQ(warnings.size(), 1u);
  ASSERT_TRUE(DeleteRecordByKey(t, Img(elsewhere), 1));
  EXPECT_FALSE(CheckRecordUnchanged(t, Img(read), 1));
  EXPECT_EQ(EngineStatus().error, kErrRecordDeleted);
  EXPECT_EQ(warnings.size(), 2u);
  ExpectBalanced();
}

TEST_F(RecordOps, DeleteRemovesRecordAndEveryKeyAndAcceptsAnEmptyKey) {
  Add(t, Partner("00000001", "Novak"));  // blank city: no key 3
  const int32_t n = Add(t, Partner("00000002", "Dvorak", "Brno"));
  std::string r = Partner("00000001", "");
  ASSERT_TRUE(DeleteRecordByKey(t, Img(r), 1));
  EXPECT_EQ(UsedRecordCount(t), 1);
  EXPECT_EQ(KeyCount(t, 1), 1);
  EXPECT_EQ(KeyCount(t, 2), 1);
  EXPECT_EQ(KeyCount(t, 3), 1);
  std::string probe = Partner("00000002", "");
  int32_t m = 0;
  EXPECT_TRUE(ReadRecordByMainKeyRef(t, Img(probe), m));
  EXPECT_EQ(m, n);
  EXPECT_TRUE(warnings.empty());
  ExpectBalanced();
}

// A failure at any index k leaves the data file and every index as they
// were, for an add, a rewrite and a delete.
TEST_F(RecordOps, FailureAtEveryIndexLeavesNoTrace) {
  for (int i = 1; i <= 30; ++i) {
    char code[9];
    snprintf(code, sizeof code, "%08d", i * 10);
    Add(t, Partner(code, "Name" + std::to_string(i % 7), i % 3 ? "C" + std::to_string(i) : ""));
  }
  std::string old = Partner("00000100", "Name3", "C10");
  std::string changed = Partner("00000105", "Jiny", "X10");
  int32_t n = 0;
  ASSERT_TRUE(FindKeyExact(t, "00000100", n, 1));
  for (const char* op : {"add", "update", "delete"}) {
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE(std::string(op) + " failing at key " + std::to_string(k));
      const TTableSnapshot before = Snapshot(t);
      warnings.clear();
      gFailKeyAt = k;
      bool ok = true;
      std::string fresh = Partner("00000999", "Novy", "Nove");
      std::string image = old;
      if (std::string(op) == "add") ok = AddRecordWithKeys(t, Img(fresh));
      if (std::string(op) == "update") ok = UpdateRecord(t, Img(old), Img(changed), n);
      if (std::string(op) == "delete") ok = DeleteRecordWithKeys(t, Img(image), n);
      gFailKeyAt = 0;
      EXPECT_FALSE(ok);
      EXPECT_EQ(EngineStatus().error, kKeyBuilderError);
      EXPECT_EQ(warnings.size(), 1u) << "one report";
      ExpectBalanced();
      EXPECT_EQ(Snapshot(t), before);
      ExpectTreesSound(t);
    }
  }
}

// A roll-back that cannot finish is reported once as 8200.
TEST_F(RecordOps, AFailedRollBackIsReportedAs8200) {
  Add(t, Partner("00000001", "Novak", "Brno"));
  gFailSequence = {3, 1};  // key 3 of the add, then key 1 of its roll-back
  std::string r = Partner("00000002", "Dvorak", "Zlin");
  EXPECT_FALSE(AddRecordWithKeys(t, Img(r)));
  EXPECT_EQ(EngineStatus().error, kErrRollBackFailed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "8200"));
  EXPECT_EQ(UsedRecordCount(t), 1) << "the record slot is freed in every case";
  ExpectBalanced();
}

TEST_F(RecordOps, SaveRecordRewritesTheRecordWithTheSameMainKey) {
  const int32_t n = Add(t, Partner("00000001", "Novak", "Brno"));
  std::string r = Partner("00000001", "Jiny", "Zlin");
  ASSERT_TRUE(SaveRecord(t, Img(r)));
  EXPECT_EQ(UsedRecordCount(t), 1);
  std::string probe = Partner("00000001", "");
  ASSERT_TRUE(ReadRecordByMainKey(t, Img(probe)));
  EXPECT_EQ(probe, r);
  EXPECT_EQ(t->CurrentRecord, n);
  std::string other = Partner("00000002", "Druhy");
  ASSERT_TRUE(SaveRecord(t, Img(other)));
  EXPECT_EQ(UsedRecordCount(t), 2);
  ExpectBalanced();
}

TEST_F(RecordOps, StoreEditedRecordChecksKeysAndAnswersTheOutcome) {
  std::string a = Partner("00000001", "Novak");
  const int32_t n = Add(t, a);
  // An existing record that keeps its main key finds its own key and stores.
  std::string edited = Partner("00000001", "Novakova");
  t->UpdateMode = 1;
  t->CurrentRecord = n;
  t->FormCurrentField = 5;
  EXPECT_TRUE(StoreEditedRecord(t, Img(a), Img(edited)));
  EXPECT_EQ(t->FormCurrentField, 0);
  // A new record with an existing main key is refused.
  t->UpdateMode = 0;
  std::string dup = Partner("00000001", "Jiny");
  std::string blank = Partner("", "");
  EXPECT_FALSE(StoreEditedRecord(t, Img(blank), Img(dup)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], Kam("Záznam s tímto číslem už existuje !")));
  // A blank or zero main key is refused.
  std::string zero = Partner("000 0000", "Nula");
  EXPECT_FALSE(StoreEditedRecord(t, Img(blank), Img(zero)));
  EXPECT_TRUE(Contains(warnings.back(), Kam("Nulovou větu nemohu uložit !")));
  // A write that fails answers false: the stored copy changed meanwhile.
  std::string stale = Partner("00000001", "Novak");
  std::string again = Partner("00000001", "Treti");
  t->UpdateMode = 1;
  t->CurrentRecord = n;
  EXPECT_FALSE(StoreEditedRecord(t, Img(stale), Img(again)));
  EXPECT_EQ(EngineStatus().error, kErrRecordChanged);
  ExpectBalanced();
}

TEST_F(RecordOps, StoreEditedRecordAnswersFalseWhenTheFlushFails) {
  std::string a = Partner("00000001", "Novak");
  platform::TFaultFileSystem fs;
  platform::TFileSystemScope scope(fs);
  fs.FailSync(1, EIO);
  t->UpdateMode = 0;
  std::string blank = Partner("", "");
  EXPECT_FALSE(StoreEditedRecord(t, Img(blank), Img(a)));
  EXPECT_FALSE(warnings.empty());
  ExpectBalanced();
}

TEST_F(RecordOps, CheckUniqueKeysShowsEveryCollidingIndex) {
  Add(t, Partner("00000001", "Novak", "Brno"));
  std::string r = Partner("00000001", "Novak", "Brno");
  EXPECT_FALSE(CheckUniqueKeys(t, Img(r), true));
  ASSERT_EQ(reports.size(), 2u) << "index 1 and index 3 (index 2 allows duplicates)";
  EXPECT_TRUE(Contains(reports[0], Kam("duplicitní klíč [\x02") + "1"));
  EXPECT_TRUE(Contains(reports[1], Kam("duplicitní klíč [\x02") + "3"));
  std::string fresh = Partner("00000002", "Novak", "Zlin");
  EXPECT_TRUE(CheckUniqueKeys(t, Img(fresh), true));
}

TEST_F(RecordOps, OperationsOnAClosedTableWarnAndDoNothing) {
  ASSERT_TRUE(CloseRecordFile(t));
  std::string r = Partner("00000001", "Novak");
  EXPECT_FALSE(AddRecordWithKeys(t, Img(r)));
  EXPECT_FALSE(ReadRecordByMainKey(t, Img(r)));
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_TRUE(Contains(warnings[0], Kam("Soubor není otevřen.")));
  ExpectBalanced();
}

// An add on a table held alone skips the lock, journal and section steps
// of the general add: over a table of cases it answers, reports, reports
// the status and leaves the files as the general add does, a failing key
// builder, a key already there, a reused free slot, a failed write, gathered
// writes and keys (a full gathered write, a record rewritten and read back
// while gathering), and the current index's key text included.
TEST_F(RecordOps, LocalAddsGiveTheResultsAndFilesOfTheGeneralAdd) {
  struct TStep {
    std::string record;
    int failKey = 0;          // the index whose key builder fails
    int failWrite = 0;        // the write of the add that fails (ENOSPC)
    int32_t deleteSlot = 0;   // instead of an add: the slot deleted
    int32_t rewriteSlot = 0;  // instead of an add: the slot read, rewritten with this record and read again
  };
  auto many = [](int count, int from) {
    std::vector<TStep> v;
    for (int i = 0; i < count; ++i) {
      char code[9];
      snprintf(code, sizeof code, "%08d", from + i * 7);
      v.push_back({Partner(code, "Firma " + std::to_string(i % 9), i % 4 ? "M" + std::to_string(i) : "")});
    }
    return v;
  };
  const struct {
    const char* name;
    std::vector<TStep> steps;
    bool gather = false;
    int currentKey = 1;
  } cases[] = {
      {"records with every key", many(300, 10)},
      {"the current index 2", many(40, 10), false, 2},
      {"a current index past the table's", many(5, 10), false, 5},
      {"a main key already there", {{Partner("00000001", "A", "X")}, {Partner("00000001", "B", "Y")}}},
      {"a third key already there", {{Partner("00000001", "A", "X")}, {Partner("00000002", "B", "X")}}},
      {"a key builder failing at each index",
       {{Partner("00000001", "A", "X")},
        {Partner("00000002", "B", "Y"), 1},
        {Partner("00000003", "C", "Z"), 2},
        {Partner("00000004", "D", "W"), 3},
        {Partner("00000005", "E", "V")}}},
      {"a freed slot taken again",
       {{Partner("00000001", "A")}, {Partner("00000002", "B")}, {"", 0, 0, 1}, {Partner("00000003", "C")}}},
      {"a failed write of the change flag", {{Partner("00000001", "A", "X"), 0, 1}, {Partner("00000002", "B")}}},
      {"a failed write of the record",
       {{Partner("00000001", "A", "X")}, {Partner("00000002", "B", "Y"), 0, 1}, {Partner("00000003", "C")}}},
      {"gathered writes and keys", many(500, 3), true},
      // Some 1,600 records fill the gathered write: later adds write it.
      {"gathered writes past one write's room, some failing",
       [&] {
         std::vector<TStep> v = many(2000, 3);
         for (size_t i = 40; i < v.size(); i += 97) v[i].failWrite = 1;
         for (size_t i = 70; i < v.size(); i += 301) v[i].failKey = int(i % 3) + 1;
         return v;
       }(),
       true},
      {"gathered writes with a main key already there and a freed slot taken again",
       {{Partner("00000001", "A", "X")},
        {Partner("00000002", "B", "Y")},
        {Partner("00000001", "C", "Z")},
        {"", 0, 0, 1},
        {Partner("00000003", "D", "W")},
        {Partner("00000004", "E", "V")}},
       true},
      // The file outgrows a cached chunk: the record is read from it.
      {"gathered writes with a record read, rewritten and read again",
       [&] {
         std::vector<TStep> v = many(300, 10);
         v.push_back({Partner("00000010", "Novy"), 0, 0, 0, 1});
         v.push_back({Partner("00000008", "C", "Z")});
         v.push_back({Partner("00000024", "Cyril", "M2"), 0, 0, 0, 3});
         v.push_back({Partner("00000009", "D", "W")});
         return v;
       }(),
       true},
  };
  struct TOutcome {
    bool ok;
    int32_t error, current, nesting;
    std::string keyText;
    size_t warnings;
    std::string read;  // a rewritten record as read back
    bool operator==(const TOutcome&) const = default;
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++number;
    std::vector<TOutcome> outcomes[2];
    std::string files[2][2];
    for (const bool local : {true, false}) {
      UseLocalAdds(local);
      // Each case on fresh tables.
      const std::string name = std::string(local ? "LOCAL" : "GENER") + std::to_string(number);
      PRecordFile& f = Slot();
      OpenPartners(f, name);
      f->CurrentKey = uint8_t(c.currentKey);
      if (c.gather) {
        ASSERT_TRUE(GatherRecordWrites(f, true));
        ASSERT_TRUE(DeferEqualKeys(f, true));
      }
      warnings.clear();
      for (const TStep& step : c.steps) {
        ResetEngineStatus();
        bool ok = false;
        std::string read;
        if (step.rewriteSlot != 0) {
          std::string before(kPartnerLength, '\0'), after = step.record;
          ASSERT_TRUE(ReadRecordAt(f, Img(before), step.rewriteSlot));
          ok = UpdateRecord(f, Img(before), Img(after), step.rewriteSlot);
          read.assign(kPartnerLength, '\0');
          ASSERT_TRUE(ReadRecordAt(f, Img(read), step.rewriteSlot));
          EXPECT_EQ(read, step.record);
        } else if (step.deleteSlot != 0) {
          std::string r(kPartnerLength, '\0');
          ASSERT_TRUE(ReadRecordAt(f, Img(r), step.deleteSlot));
          ok = DeleteRecordWithKeys(f, Img(r), step.deleteSlot);
        } else {
          std::string r = step.record;
          gFailKeyAt = step.failKey;
          platform::TFaultFileSystem fs;
          std::optional<platform::TFileSystemScope> scope;
          if (step.failWrite != 0) {
            scope.emplace(fs);
            fs.FailWrite(step.failWrite, ENOSPC);
          }
          ok = AddRecordWithKeys(f, Img(r));
          gFailKeyAt = 0;
        }
        outcomes[local ? 0 : 1].push_back(
            {ok, EngineStatus().error, f->CurrentRecord, f->WriteNesting, f->CurrentKeyText, warnings.size(), read});
      }
      ResetEngineStatus();
      if (c.gather) {
        ASSERT_TRUE(DeferEqualKeys(f, false));
        ASSERT_TRUE(GatherRecordWrites(f, false));
      }
      ExpectTreesSound(f);
      ASSERT_TRUE(CloseRecordFile(f));
      files[local ? 0 : 1][0] = FileBytes(name + ".DAT");
      files[local ? 0 : 1][1] = FileBytes(name + ".IX");
    }
    UseLocalAdds(true);
    ASSERT_EQ(outcomes[0].size(), outcomes[1].size());
    for (size_t i = 0; i < outcomes[0].size(); ++i) EXPECT_TRUE(outcomes[0][i] == outcomes[1][i]) << "step " << i;
    EXPECT_TRUE(files[0][0] == files[1][0]) << "the data files";
    EXPECT_TRUE(files[0][1] == files[1][1]) << "the index files";
  }
}

// Keys handed in order to one TKeysInOrder give what AddKeyEntryInOrder
// gives key by key: the same answers, the same reports (a key longer than
// the index's, a key already there), the write sections closed at the end
// and the same index file; on an exclusive table and on a shared one (each
// key a section of its own).
TEST_F(RecordOps, KeysInOrderGiveWhatAddsInOrderOneByOneGive) {
  std::vector<std::pair<std::string, int32_t>> keys;
  for (int i = 0; i < 900; ++i) {
    char k[24];
    snprintf(k, sizeof k, "Firma %05d", i / 3);
    keys.emplace_back(k, i + 1);
    if (i == 300) keys.emplace_back("Firma delší než klíč indexu", i + 1);  // too long: 10125
    if (i == 600) keys.emplace_back(k, i + 1);                              // there already: 10230
  }
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    if (shared) RestartEngine(nkDosRegions);
    TKeyAdds ways[2];
    for (int way = 0; way < 2; ++way) {
      PRecordFile& f = Slot();
      const std::string name = std::string(shared ? "S" : "X") + (way == 0 ? "ONE" : "ALL");
      if (shared) OpenSharedPartners(f, name);
      else OpenPartners(f, name);
      warnings.clear();
      {
        TKeysInOrder adds(f, 2);
        for (const auto& [k, r] : keys)
          ways[way].answers.push_back(way == 0 ? AddKeyEntryInOrder(f, k, r, 2) : adds.Add(k, r));
        if (way == 1) {
          EXPECT_EQ(f->WriteNesting, shared ? 0 : 1);
        }
      }
      TakeKeyAdds(f, name, ways[way]);
    }
    ExpectSameKeyAdds(ways, 2);
  }
}

// Runs of equal keys handed to TKeysInOrder::AddRun give what Add gives
// record by record: the same answers and reports (a record whose key is
// there already), the same index file, with keys of the index below the
// runs, above them (the bound of the leaves filled) and of a run's own key
// between its records; in a page cache that writes pages between the adds
// and in one that holds them all, on an exclusive table and on a shared one.
TEST_F(RecordOps, KeyRunsGiveWhatAddsOneByOneGive) {
  struct TRun {
    std::string key;
    std::vector<int32_t> records;
  };
  std::vector<TRun> runs;
  int32_t next = 10;
  for (int k = 0; k < 40; ++k) {
    char key[24];
    snprintf(key, sizeof key, "Firma %05d", k * 1250 + 1250);
    TRun run{key, {}};
    for (int i = 0, n = k == 19 ? 900 : 1 + (k * 37) % 150; i < n; ++i) run.records.push_back(next += 1 + i % 3);
    runs.push_back(run);
  }
  // Keys the index holds before the runs: one below them, one above, one that
  // a run repeats, and every fifth record of the run of "Firma 25000", whose
  // leaves the rest of that run fills up to the items above them (the bound
  // of the path of the same key).
  std::vector<std::pair<std::string, int32_t>> before = {{"Firma 00000", 1}, {"Firma 99999", 2}, {"Firma 12500", 3}};
  ASSERT_EQ(runs[19].key, "Firma 25000");
  ASSERT_EQ(runs[9].key, "Firma 12500");
  std::vector<int32_t> rest;
  for (size_t i = 0; i < runs[19].records.size(); ++i)
    if (i % 5 == 0) before.emplace_back(runs[19].key, runs[19].records[i]);
    else rest.push_back(runs[19].records[i]);
  runs[19].records = rest;
  runs[9].records.insert(runs[9].records.begin(), 3);
  for (const int cache : {8, 200}) {
    for (const bool shared : {false, true}) {
      SCOPED_TRACE(std::to_string(cache) + (shared ? " buffers, shared" : " buffers, exclusive"));
      buffers = cache;
      RestartEngine(shared ? nkDosRegions : nkNone);
      TKeyAdds ways[2];
      for (int way = 0; way < 2; ++way) {
        PRecordFile& f = Slot();
        const std::string name = std::string(shared ? "S" : "X") + std::to_string(cache) + (way == 0 ? "ONE" : "RUN");
        if (shared) OpenSharedPartners(f, name);
        else OpenPartners(f, name);
        for (const auto& [k, r] : before) ASSERT_TRUE(AddKeyEntry(f, k, r, 2));
        warnings.clear();
        {
          TKeysInOrder adds(f, 2);
          for (const TRun& run : runs) {
            std::vector<bool>& answers = ways[way].answers;
            if (way == 0) {
              for (const int32_t r : run.records) answers.push_back(adds.Add(run.key, r));
              continue;
            }
            for (size_t done = 0; done < run.records.size();) {
              bool failed = false;
              const size_t n = adds.AddRun(run.key, run.records.data() + done, run.records.size() - done, failed);
              ASSERT_GT(n, 0u);
              answers.insert(answers.end(), n, true);
              if (failed) answers.back() = false;
              done += n;
            }
          }
        }
        TakeKeyAdds(f, name, ways[way]);
      }
      ExpectSameKeyAdds(ways, 1);
    }
  }
}

// A table without keys (its keys are added later, in key order) adds at the
// end of its file straight into the gathered writes: the same answers,
// current records and files as the adds that take every step of the
// engine call, whatever comes between the adds (a failed write, a read, a
// delete whose slot the next add takes again, a flush, writes that are not
// gathered at all).
TEST_F(RecordOps, AKeylessTableAddsAtItsEndAsTheGeneralAddsDo) {
  struct TStep {
    int failWrite = 0;  // the add's j-th write fails (ENOSPC)
    bool read = false, remove = false, flush = false;
  };
  struct TCase {
    const char* name;
    bool gather;
    std::vector<TStep> steps;  // each step adds a record after what it names
  };
  auto many = [](int n) { return std::vector<TStep>(size_t(n)); };
  auto withEvery = [&](int n, int every, TStep s) {
    std::vector<TStep> v = many(n);
    for (size_t i = size_t(every); i < v.size(); i += size_t(every)) v[i] = s;
    return v;
  };
  const std::vector<TCase> cases = {
      {"gathered, one add after the other", true, many(700)},
      {"written straight through", false, withEvery(300, 37, {1})},
      {"gathered, a write failing now and then", true, withEvery(700, 97, {1})},
      {"gathered, records read back between the adds", true, withEvery(700, 53, {0, true})},
      {"gathered, a freed slot taken again", true, withEvery(700, 211, {0, false, true})},
      {"gathered, flushed between the adds", true, withEvery(700, 149, {0, false, false, true})},
  };
  struct TOutcome {
    bool ok;
    int32_t error, current, nesting;
    size_t warnings;
    bool operator==(const TOutcome&) const = default;
  };
  int number = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ++number;
    std::vector<TOutcome> outcomes[2];
    std::string files[2];
    for (const bool local : {true, false}) {
      UseLocalAdds(local);
      const std::string name = std::string(local ? "KLOCAL" : "KGENER") + std::to_string(number);
      PRecordFile& f = Slot();
      DescribePartners(f, name);
      f->IndexCount = 0;
      ASSERT_TRUE(OpenRecordFile(f));
      if (c.gather) {
        ASSERT_TRUE(GatherRecordWrites(f, true));
      }
      warnings.clear();
      int i = 0;
      for (const TStep& step : c.steps) {
        ++i;
        std::string buf(kPartnerLength, '\0');
        if (step.read && f->CurrentRecord > 0) {
          ASSERT_TRUE(ReadRecordAt(f, Img(buf), f->CurrentRecord / 2 + 1));
        }
        if (step.remove && f->CurrentRecord > 1) {
          ASSERT_TRUE(ReadRecordAt(f, Img(buf), f->CurrentRecord - 1));
          ASSERT_TRUE(DeleteRecordWithKeys(f, Img(buf), f->CurrentRecord - 1));
        }
        if (step.flush) {
          ASSERT_TRUE(FlushRecordFile(f));
        }
        ResetEngineStatus();
        std::string r = Partner(std::to_string(10000000 + i), "N" + std::to_string(i));
        platform::TFaultFileSystem fs;
        std::optional<platform::TFileSystemScope> scope;
        if (step.failWrite != 0) {
          scope.emplace(fs);
          fs.FailWrite(step.failWrite, ENOSPC);
        }
        const bool ok = AddRecordWithKeys(f, Img(r));
        scope.reset();
        outcomes[local ? 0 : 1].push_back(
            {ok, EngineStatus().error, f->CurrentRecord, f->WriteNesting, warnings.size()});
      }
      ResetEngineStatus();
      if (c.gather) {
        ASSERT_TRUE(GatherRecordWrites(f, false));
      }
      ASSERT_TRUE(CloseRecordFile(f));
      files[local ? 0 : 1] = FileBytes(name + ".DAT");
    }
    UseLocalAdds(true);
    ASSERT_EQ(outcomes[0].size(), outcomes[1].size());
    for (size_t i = 0; i < outcomes[0].size(); ++i) EXPECT_TRUE(outcomes[0][i] == outcomes[1][i]) << "step " << i;
    EXPECT_TRUE(files[0] == files[1]) << "the data files";
  }
}

// A table opened read-only refuses the add as ever (10065), reported once.
TEST_F(RecordOps, AnAddToAReadOnlyTableIsRefused) {
  Add(t, Partner("00000001", "Novak"));
  ASSERT_TRUE(CloseRecordFile(t));
  t->ReadOnly = 1;
  ASSERT_TRUE(OpenRecordFile(t));
  warnings.clear();
  std::string r = Partner("00000002", "Dvorak");
  EXPECT_FALSE(AddRecordWithKeys(t, Img(r)));
  EXPECT_EQ(EngineStatus().error, 10065);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(UsedRecordCount(t), 1);
  ExpectBalanced();
}

// The file layer fails the j-th write of an operation, for every j the
// operation makes: the operation either completes or leaves no trace, in
// memory and on disk after a reopen.
class RecordOpsFaults : public RecordLayerTest {
 protected:
  void SetUp() override {
    buffers = 8;  // a small cache: index pages are written during the operations
    RecordLayerTest::SetUp();
  }
  void Run(const struct TFaultCase& c);
  void Fill(TRecordFile* t) {
    for (int i = 1; i <= 400; ++i) {
      char code[9];
      snprintf(code, sizeof code, "%08d", (i * 37) % 1000);
      Add(t, Partner(code, "N" + std::to_string(i % 50), "C" + std::to_string(i)));
    }
    ASSERT_TRUE(FlushRecordFile(t));
  }
};

bool AddOne(TRecordFile* t) {
  std::string r = Partner("00005000", "Pridany", "Nove");
  return AddRecordWithKeys(t, Img(r));
}
bool UpdateOne(TRecordFile* t) {
  int32_t n = 0;
  if (!FindKeyExact(t, "00000037", n, 1)) return false;
  std::string old(kPartnerLength, '\0');
  if (!ReadRecordAt(t, Img(old), n)) return false;
  std::string changed = Partner("00005001", "Prejmenovany", "Jinde");
  return UpdateRecord(t, Img(old), Img(changed), n);
}
bool DeleteOne(TRecordFile* t) {
  std::string r = Partner("00000074", "");
  return DeleteRecordByKey(t, Img(r), 1);
}

struct TFaultCase {
  const char* name;
  bool (*op)(TRecordFile*);
};

void RecordOpsFaults::Run(const TFaultCase& c) {
  SCOPED_TRACE(c.name);
  const std::string table = std::string("P_") + c.name;
  PRecordFile& t = Slot();
  OpenPartners(t, table);
  Fill(t);
  const TTableSnapshot before = Snapshot(t);
  // The writes the operation and the flush after it make, on a copy.
  int writes = 0;
  TTableSnapshot after;
  {
    std::filesystem::copy_file(Path(table + ".DAT"), Path("PROBE.DAT"));
    std::filesystem::copy_file(Path(table + ".IX"), Path("PROBE.IX"));
    PRecordFile& probe = Slot();
    OpenPartners(probe, "PROBE");
    platform::TFaultFileSystem fs;
    {
      platform::TFileSystemScope scope(fs);
      ASSERT_TRUE(c.op(probe));
      ASSERT_TRUE(FlushRecordFile(probe));
    }
    writes = fs.Writes();
    after = Snapshot(probe);
    ASSERT_TRUE(CloseRecordFile(probe));
    EraseRecordFileSet(Path("PROBE"));
  }
  ASSERT_GT(writes, 0);
  ASSERT_TRUE(CloseRecordFile(t));
  const std::string data = FileBytes(table + ".DAT");
  const std::string index = FileBytes(table + ".IX");
  for (int j = 1; j <= writes; ++j) {
    SCOPED_TRACE("write " + std::to_string(j) + " of " + std::to_string(writes));
    std::ofstream(Path("F.DAT"), std::ios::binary | std::ios::trunc) << data;
    std::ofstream(Path("F.IX"), std::ios::binary | std::ios::trunc) << index;
    PRecordFile& f = Slot();
    OpenPartners(f, "F");
    bool ok = false;
    {
      platform::TFaultFileSystem fs;
      platform::TFileSystemScope scope(fs);
      fs.FailWrite(j, EIO);
      ok = c.op(f);
      EXPECT_EQ(f->WriteNesting, 0);
      if (ok) ok = FlushRecordFile(f);
    }
    ResetEngineStatus();
    const TTableSnapshot now = Snapshot(f);
    if (!ok) {
      // Failed: either nothing happened, or (a failed flush after a
      // complete operation) everything did.
      EXPECT_TRUE(now == before || now == after);
    } else {
      EXPECT_EQ(now, after);
    }
    ExpectTreesSound(f);
    FlushRecordFile(f);
    ASSERT_TRUE(CloseRecordFile(f));
    PRecordFile& g = Slot();
    OpenPartners(g, "F");
    EXPECT_EQ(Snapshot(g), now) << "what is on disk after the reopen";
    ASSERT_TRUE(CloseRecordFile(g));
    EraseRecordFileSet(Path("F"));
  }
}

// A run reader gives for every slot what a single read gives: live and
// deleted slots (a deleted one holds its free-chain link), the slots of a
// run's edges, the header slot, the last slot, and a failure past it;
// read in order, from the middle, and back again. Shared, it reads each
// slot under its locks, so a change another station makes ahead of it is
// seen.
class RecordRunReader : public RecordLayerTest {
 protected:
  // Slots 1 ... count, every 7th and the last two deleted.
  void Fill(TRecordFile* t, int count) {
    for (int i = 1; i <= count; ++i) Add(t, Partner(std::to_string(10000000 + i), "Firma " + std::to_string(i % 50)));
    for (int i = 7; i <= count; i += 7) Delete(t, i);
    Delete(t, count - 1);
    Delete(t, count);
  }
  void Delete(TRecordFile* t, int32_t n) {
    std::string r(kPartnerLength, '\0');
    ASSERT_TRUE(ReadRecordAt(t, Img(r), n));
    if (!IsPointerSet(r.data())) {
      ASSERT_TRUE(DeleteRecordWithKeys(t, Img(r), n));
    }
  }
  // Read and View (of a reader of its own) both.
  void ExpectSameAsSingleReads(TRecordFile* t, const std::vector<int32_t>& order) {
    TRecordRunReader reader(t), viewer(t);
    std::string a(kPartnerLength, '\0'), b(kPartnerLength, '\0');
    for (int32_t n : order) {
      ResetEngineStatus();
      const bool single = ReadRecordAt(t, Img(a), n);
      const int32_t singleError = EngineStatus().error;
      ResetEngineStatus();
      const bool run = reader.Read(Img(b), n);
      ASSERT_EQ(run, single) << "slot " << n;
      if (single) {
        EXPECT_EQ(b, a) << "slot " << n;
      } else {
        EXPECT_EQ(EngineStatus().error, singleError) << "slot " << n;
      }
      ResetEngineStatus();
      const uint8_t* view = viewer.View(n);
      ASSERT_EQ(view != nullptr, single) << "view of slot " << n;
      if (single) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), kPartnerLength), a) << "view of slot " << n;
      } else {
        EXPECT_EQ(EngineStatus().error, singleError) << "view of slot " << n;
      }
    }
    ResetEngineStatus();
  }
};

TEST_F(RecordRunReader, GivesWhatSingleReadsGiveOnExclusiveAndSharedTables) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    RestartEngine(shared ? nkDosRegions : nkNone);
    PRecordFile& t = Slot();
    if (shared) {
      OpenSharedPartners(t, "SHARED");
    } else {
      OpenPartners(t, "ALONE");
    }
    ASSERT_EQ(IsRecordFileShared(t), shared);
    // Some 6,550 slots of 40 bytes make a run: the file holds three runs
    // and a part.
    constexpr int kCount = 20000;
    Fill(t, kCount);
    const int32_t slots = FileSizeInRecords(t);
    ASSERT_EQ(slots, kCount + 1);
    std::vector<int32_t> order;
    for (int32_t n = 0; n <= slots + 1; ++n) order.push_back(n);
    ExpectSameAsSingleReads(t, order);
    ExpectSameAsSingleReads(
        t, {2500, 2501, 19999, 20000, 20001, 1, 6552, 6553, 6554, 13105, 13106, 12, 9052, 9053, 20000, -1});
    ASSERT_TRUE(CloseRecordFile(t));
  }
}

TEST_F(RecordRunReader, ASharedTableShowsAChangeAheadOfTheReader) {
  RestartEngine(nkDosRegions);
  PRecordFile& t = Slot();
  OpenSharedPartners(t, "SHARED");
  PRecordFile& other = Slot();
  OpenSharedPartners(other, "SHARED");
  for (int i = 1; i <= 100; ++i) Add(t, Partner(std::to_string(10000000 + i), "Firma"));
  TRecordRunReader reader(t);
  std::string r(kPartnerLength, '\0');
  ASSERT_TRUE(reader.Read(Img(r), 1));
  std::string before = Partner("10000050", "Firma"), after = Partner("10000050", "Jiná firma");
  ASSERT_TRUE(UpdateRecord(other, Img(before), Img(after), 50));
  ASSERT_TRUE(reader.Read(Img(r), 50));
  EXPECT_EQ(r, after);
}

TEST_F(RecordOpsFaults, AddWithAFailedWriteAtAnyPointLeavesNoTrace) { Run({"add", AddOne}); }

TEST_F(RecordOpsFaults, UpdateWithAFailedWriteAtAnyPointLeavesNoTrace) { Run({"update", UpdateOne}); }

TEST_F(RecordOpsFaults, DeleteWithAFailedWriteAtAnyPointLeavesNoTrace) { Run({"delete", DeleteOne}); }

}  // namespace
}  // namespace orb::recfile::testing
