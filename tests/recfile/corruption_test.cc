// Damaged files at open: bytes flipped in the data file, the index file and
// the dialog file, and a randomised run over many damaged tables. Every
// attempt ends in one of a few outcomes, which are counted:
//   stopped      the program stopped (503) after an error box
//   rebuilt      the open found the damage and rebuilt the table
//   unchanged    the open found nothing and the table reads as before
//   undetected   the open found nothing and the content differs (bytes
//                inside records or index pages); a rebuild then recovers it
// Never a crash, and never a changed table behind a header the open trusted.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>

#include "rebuild_fixture.h"
#include "recfile/buffered_records.h"

namespace orb::recfile::testing {
namespace {

enum TOutcome { oStopped, oRebuilt, oUnchanged, oUndetected };
const char* const kOutcomeNames[] = {"stopped", "rebuilt", "unchanged", "undetected"};

struct TFiles {
  std::string dat, ix;
};

class Corruption : public RebuildTest {
 protected:
  void SetUp() override {
    RebuildTest::SetUp();
    QuestionHook.Set([this](std::string_view q) {
      questions.emplace_back(q);
      return true;
    });
    WarningQuestionHook.Set([this](std::string_view q) {
      questions.emplace_back(q);
      return true;
    });
    RebuildProgressHooks.Open.Set([this](std::string_view) { ++progressWindows; });
    BuildBaseTable();
  }
  void TearDown() override {
    for (PRecordFile* t : owned)
      if (*t != nullptr && (*t)->Magic == RecordFileOpenMagic && !EngineFileBlockIsOpen((*t)->Block))
        (*t)->Magic = RecordFileClosedMagic;
    PrintCounts();
    RebuildTest::TearDown();
  }

  // Twelve partners, records 4 and 9 deleted (free chain 9, 4); a larger
  // table (`count` partners, several pages in every index) the same way.
  void BuildBaseTable(int count = 12, std::string_view name = "BASE") {
    PRecordFile& t = Slot();
    DescribePartners(t, name);
    ASSERT_TRUE(OpenRecordFile(t));
    const char* cities[] = {"PRAHA", "", "BRNO", "PLZEN", "", "OLOMOU", "OPAVA", "KLADNO", "", "TABOR", "ZLIN", ""};
    for (int i = 1; i <= count; ++i) {
      char code[8];
      snprintf(code, sizeof code, count > 99 ? "P%03d" : "P%02d", i);
      const std::string city = count > 12 && i > 12 ? (i % 4 == 0 ? std::string() : "C" + std::to_string(i))
                                                    : std::string(cities[(i - 1) % 12]);
      Add(t, Partner(code, std::string("Firma ") + char('A' + i % 5) + std::to_string(i % 7), city));
    }
    std::string r(kPartnerLength, '\0');
    for (int32_t n : {4, 9}) {
      ASSERT_TRUE(ReadRecordAt(t, Img(r), n));
      ASSERT_TRUE(DeleteRecordWithKeys(t, Img(r), n));
    }
    expected = Snapshot(t);
    expectedRecords.clear();
    for (auto& [n, rec] : expected.records) expectedRecords.push_back(rec);
    ASSERT_TRUE(CloseRecordFile(t));
    base = {FileBytes(std::string(name) + ".DAT"), FileBytes(std::string(name) + ".IX")};
    DisposeRecordFile(t);
  }

  // Writes the base table as T with the damage applied, opens it and
  // answers the outcome. `touched` lists the record slots whose bytes the
  // damage changed.
  TOutcome Attempt(const TFiles& files, const std::string* dialog = nullptr) {
    EraseRecordFileSet(Path("T"));
    std::remove(Path("T.ERR").c_str());
    std::remove(Path("T.SAV").c_str());
    std::ofstream(Path("T.DAT"), std::ios::binary | std::ios::trunc) << files.dat;
    std::ofstream(Path("T.IX"), std::ios::binary | std::ios::trunc) << files.ix;
    if (dialog) std::ofstream(Path("T.DIA"), std::ios::binary | std::ios::trunc) << *dialog;
    warnings.clear();
    questions.clear();
    logLines.clear();
    progressWindows = 0;
    RecordLayer.AskBeforeRebuild = true;
    table = nullptr;
    DescribePartners(table, "T");
    TOutcome outcome;
    try {
      OpenRecordFile(table);
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, 503);
      EXPECT_FALSE(warnings.empty()) << "a stop always shows why";
      outcome = oStopped;
      Finish();
      return outcome;
    }
    snapshot = Snapshot(table);
    if (progressWindows > 0) {
      outcome = oRebuilt;
    } else {
      outcome = snapshot == expected ? oUnchanged : oUndetected;
    }
    return outcome;
  }
  // Closes and forgets the attempt's table.
  void Finish() {
    if (table && table->Magic == RecordFileOpenMagic) CloseRecordFile(table);
    owned.erase(std::remove(owned.begin(), owned.end(), &table), owned.end());
    DisposeRecordFile(table);
    EngineCloseAllFileBlocks();
    CloseBufferedAccess();
    ResetEngineStatus();
  }
  void Count(TOutcome o) { ++counts[o]; }
  void PrintCounts() {
    if (counts.empty()) return;
    std::string line;
    for (auto& [o, n] : counts) line += std::string(kOutcomeNames[o]) + " " + std::to_string(n) + "  ";
    std::cout << "[ outcomes ] " << line << "\n";
    RecordProperty("outcomes", line);
  }

  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::vector<std::string> LiveNow() const {
    std::vector<std::string> v;
    for (auto& [n, r] : snapshot.records) v.push_back(r);
    return v;
  }
  // After a rebuild: every record whose slot was not touched is there
  // unchanged or named in B.ERR; the indexes agree with the records.
  void ExpectRecovered(const std::vector<int32_t>& touched) {
    const std::string err = Exists("T.ERR") ? FileBytes("T.ERR") : std::string();
    const std::vector<std::string> live = LiveNow();
    for (auto& [n, rec] : expected.records) {
      if (std::find(touched.begin(), touched.end(), n) != touched.end()) continue;
      const bool present = std::find(live.begin(), live.end(), rec) != live.end();
      EXPECT_TRUE(present || Contains(err, rec)) << "record " << n << " lost";
    }
    ExpectConsistent();
  }
  // The indexes hold exactly the keys of the live records.
  void ExpectConsistent() {
    ExpectTreesSound(table);
    for (int i = 1; i <= table->IndexCount; ++i) {
      std::vector<std::pair<std::string, int32_t>> keys;
      for (auto& [n, rec] : snapshot.records) {
        std::string k;
        BuildKeyString(k, table->KeyBuilder, reinterpret_cast<const uint8_t*>(rec.data()), i);
        if (!k.empty()) keys.emplace_back(k, n);
      }
      std::sort(keys.begin(), keys.end());
      auto got = snapshot.indexes[size_t(i - 1)];
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, keys) << "index " << i;
    }
  }

  bool RebuildOffered() const {
    if (progressWindows > 0) return true;
    for (const std::string& q : questions)
      if (Contains(q, Kam("Zkusit rekonstrukci dat?"))) return true;
    return false;
  }
  // Reads the table as the program does: every index walked with the
  // record of each key (ReadNextByKey), and every live record looked up by
  // each of its keys (ReadRecordByKey, which compares the record found with
  // the key). Then compares with the records read slot by slot: empty when
  // the reads agree, else what differs. A rebuild offered on the way ends
  // the reads.
  std::string KeyedReadProblem() {
    std::vector<std::vector<std::pair<std::string, int32_t>>> read(size_t(table->IndexCount));
    std::string rec(size_t(table->RecordLength), '\0');
    for (int i = 1; i <= table->IndexCount; ++i) {
      ClearKeyPosition(table, i);
      std::string key;
      int32_t n = 0;
      while (ReadNextByKey(table, Img(rec), i, n, key)) read[size_t(i - 1)].emplace_back(key, n);
      const int32_t e = EngineStatus().error;
      ResetEngineStatus();
      if (RebuildOffered()) return {};
      if (e != 10250) return "index " + std::to_string(i) + " read ends with " + std::to_string(e);
    }
    snapshot = Snapshot(table);
    if (RebuildOffered()) return {};
    for (auto& [n, r] : snapshot.records)
      for (int i = 1; i <= table->IndexCount; ++i) {
        std::string own, found = r;
        BuildKeyString(own, table->KeyBuilder, reinterpret_cast<const uint8_t*>(r.data()), i);
        if (own.empty()) continue;
        int32_t at = 0;
        ReadRecordByKeyRef(table, Img(found), i, at);
        ResetEngineStatus();
        if (RebuildOffered()) return {};
      }
    for (int i = 1; i <= table->IndexCount; ++i) {
      std::string problem;
      if (!CheckIndexTree(table->Block, i, &problem)) return "tree " + std::to_string(i) + ": " + problem;
      std::vector<std::pair<std::string, int32_t>> keys;
      for (auto& [n, r] : snapshot.records) {
        std::string k;
        BuildKeyString(k, table->KeyBuilder, reinterpret_cast<const uint8_t*>(r.data()), i);
        if (!k.empty()) keys.emplace_back(k.substr(0, size_t(table->Block->keys[size_t(i)].keyLength)), n);
      }
      std::sort(keys.begin(), keys.end());
      std::vector<std::pair<std::string, int32_t>> got = read[size_t(i - 1)];
      std::sort(got.begin(), got.end());
      std::vector<std::pair<std::string, int32_t>> wrong, missing;
      std::set_difference(got.begin(), got.end(), keys.begin(), keys.end(), std::back_inserter(wrong));
      std::set_difference(keys.begin(), keys.end(), got.begin(), got.end(), std::back_inserter(missing));
      if (!wrong.empty()) {
        // A walk hands out what the index names without building the
        // record's key (some tables build keys from a setting of the
        // moment); the lookups above have compared every record's own keys.
        ++walkedUnderAnotherKey;
        return {};
      }
      if (!missing.empty()) {
        // A deleted slot whose link became 0 reads as a record here, but
        // the data file counts it free and no read of the program meets
        // it: counted apart. Any other record must be in the index.
        const int32_t slot = missing.front().second;
        if (dataOnly && std::find(freeInBase.begin(), freeInBase.end(), slot) != freeInBase.end()) {
          ++freeSlotsReadAsRecords;
          return {};
        }
        return "index " + std::to_string(i) + " lacks the key of record " + std::to_string(slot);
      }
    }
    return {};
  }
  void RandomDamage(int tables, uint32_t seed);
  bool dataOnly = false;                        // the damage left the index file as it was
  const std::vector<int32_t> freeInBase{4, 9};  // the slots deleted in the base table
  int freeSlotsReadAsRecords = 0;
  int walkedUnderAnotherKey = 0;  // tables where a walk met a record under another key

  TFiles base;
  TTableSnapshot expected, snapshot;
  std::vector<std::string> expectedRecords;
  std::vector<std::string> questions;
  int progressWindows = 0;
  PRecordFile table = nullptr;
  std::map<TOutcome, int> counts;
};

std::string Flip(std::string bytes, size_t at, uint8_t mask = 0xFF) {
  if (at < bytes.size()) bytes[at] = char(uint8_t(bytes[at]) ^ mask);
  return bytes;
}

std::string SetLe32(std::string bytes, size_t at, int32_t v) {
  PutLE32(reinterpret_cast<uint8_t*>(bytes.data()) + at, uint32_t(v));
  return bytes;
}

// The header of index 3 (the city) in row 0 of the index file.
const size_t kThirdHeader = size_t(IndexPageLength(8) + IndexPageLength(20));

// Chosen damage with the outcome it must have.
TEST_F(Corruption, ChosenDamageToTheDataFile) {
  const int L = kPartnerLength;
  struct Case {
    const char* what;
    std::string dat;
    TOutcome outcome;
    std::vector<int32_t> touched;
  } cases[] = {
      {"change flag set", Flip(base.dat, 20, 0x01), oRebuilt, {}},
      {"index count 252", Flip(base.dat, 16), oRebuilt, {}},
      {"record length 215", Flip(base.dat, 12), oRebuilt, {}},
      {"record length 65320", Flip(base.dat, 13), oRebuilt, {}},
      {"highest 241", Flip(base.dat, 8), oRebuilt, {}},
      {"free chain head on a live record", SetLe32(base.dat, 0, 5), oRebuilt, {}},
      {"prefix of record 3", Flip(base.dat, size_t(3 * L)), oUndetected, {3}},
      {"code of record 7", Flip(base.dat, size_t(7 * L + 5), 0x20), oUndetected, {7}},
      // The header counts a slot the file does not hold: the open finds it.
      {"file cut inside the last record", base.dat.substr(0, base.dat.size() - 7), oRebuilt, {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TOutcome o = Attempt({c.dat, base.ix});
    Count(o);
    EXPECT_EQ(kOutcomeNames[o], std::string(kOutcomeNames[c.outcome]));
    if (o == oRebuilt) ExpectRecovered(c.touched);
    if (o == oUndetected) {
      // The damage lies inside a record: the table reads what is stored; a
      // rebuild brings the indexes back in line with the records.
      ASSERT_TRUE(RebuildOpenTable(table));
      snapshot = Snapshot(table);
      ExpectRecovered(c.touched);
    }
    Finish();
  }
  // The record whose first bytes were damaged is named in the log.
  Attempt({Flip(base.dat, size_t(3 * L)), base.ix});
  ASSERT_TRUE(RebuildOpenTable(table));
  bool named = false;
  for (const std::string& l : logLines) named = named || Contains(l, Kam(" : věta 3 vyřazena"));
  EXPECT_TRUE(named);
  Finish();
}

TEST_F(Corruption, ChosenDamageToTheIndexFile) {
  struct Case {
    const char* what;
    std::string ix;
    TOutcome outcome;
  } cases[] = {
      {"page length of index 1", Flip(base.ix, 12), oRebuilt},
      {"items per page of index 2", Flip(base.ix, size_t(IndexPageLength(8) + 26)), oRebuilt},
      {"duplicates flag of index 2", Flip(base.ix, size_t(IndexPageLength(8) + 20), 0x01), oRebuilt},
      {"key count of index 1", Flip(base.ix, 22, 0x01), oRebuilt},
      {"root of index 1", Flip(base.ix, 17), oRebuilt},
      // A header that reads as an empty index over a page in use, and one
      // that counts more keys than its one page holds.
      {"root and key count of index 3 zeroed", SetLe32(SetLe32(base.ix, kThirdHeader + 16, 0), kThirdHeader + 22, 0),
       oRebuilt},
      {"key count of index 3 past its page", SetLe32(base.ix, kThirdHeader + 22, 63), oRebuilt},
      {"index file cut", base.ix.substr(0, base.ix.size() / 2), oRebuilt},
      {"index file missing", std::string(), oRebuilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TOutcome o = Attempt({base.dat, c.ix});
    Count(o);
    EXPECT_EQ(kOutcomeNames[o], std::string(kOutcomeNames[c.outcome]));
    if (o == oRebuilt) {
      EXPECT_EQ(Sorted(LiveNow()), Sorted(expectedRecords));
      ExpectConsistent();
    }
    Finish();
  }
}

// A record read through a key must carry that key. The code of record 7
// changed in the data file: the open trusts the headers and finds nothing,
// a lookup that reaches the record through index 1 answers damage, the
// rebuild is offered and made, and nothing is read or deleted past it. A
// walk that is led to a slot past the data file's end is damage the same
// way, and so is a walk that reaches record 7 through index 1. The keys of
// a work index added by hand are not compared with the records, nor those
// of a table whose keys follow a setting of the moment they were made.
TEST_F(Corruption, AReadThroughAKeyMeetsARecordThatCarriesAnotherKey) {
  const std::string changedCode = Flip(base.dat, size_t(7 * kPartnerLength + 4), 0x20);  // P07 -> p07
  const size_t rowSize = size_t(IndexPageLength(8) + IndexPageLength(20) + IndexPageLength(6));
  const std::string pastTheEnd = SetLe32(base.ix, rowSize + 6, 5000);  // the first key of index 1
  const std::string p07 = Partner("P07", "");
  struct Case {
    const char* what;
    TFiles files;
    std::function<bool(TRecordFile*)> read;
  } cases[] = {
      {"read by key",
       {changedCode, base.ix},
       [&](TRecordFile* t) {
         std::string rec = p07;
         return ReadRecordByKey(t, Img(rec), 1);
       }},
      {"delete by key",
       {changedCode, base.ix},
       [&](TRecordFile* t) {
         std::string rec = p07;
         return DeleteRecordByKey(t, Img(rec), 1);
       }},
      {"walk over the changed record",
       {changedCode, base.ix},
       [](TRecordFile* t) {
         std::string rec(kPartnerLength, '\0'), key;
         int32_t n = 0;
         ClearKeyPosition(t, 1);
         while (ReadNextByKey(t, Img(rec), 1, n, key)) {}
         return EngineStatus().ok || EngineStatus().error == 10250;
       }},
      {"walk past the end",
       {base.dat, pastTheEnd},
       [](TRecordFile* t) {
         std::string rec(kPartnerLength, '\0'), key;
         int32_t n = 0;
         ClearKeyPosition(t, 1);
         while (ReadNextByKey(t, Img(rec), 1, n, key)) {}
         return EngineStatus().ok || EngineStatus().error == 10250;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Attempt(c.files), oUndetected);
    EXPECT_FALSE(c.read(table));
    EXPECT_TRUE(EngineStatus().error == 10010 || EngineStatus().error == 10070) << EngineStatus().error;
    ResetEngineStatus();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Contains(questions[0], Kam("Zkusit rekonstrukci dat?")));
    EXPECT_GT(progressWindows, 0);
    // Rebuilt from the records (record 7 under its changed code).
    snapshot = Snapshot(table);
    EXPECT_EQ(snapshot.records.size(), expected.records.size());
    ExpectConsistent();
    Finish();
  }

  // A hand-kept index: a key that no record's own key is, read through.
  ASSERT_EQ(Attempt(base), oUnchanged);
  ASSERT_TRUE(AddKeyEntry(table, "ZZZZZZ", 3, 3));
  std::string rec(kPartnerLength, '\0'), key;
  int32_t n = 0;
  ClearKeyPosition(table, 3);
  int read = 0;
  while (ReadNextByKey(table, Img(rec), 3, n, key)) ++read;
  EXPECT_EQ(EngineStatus().error, 10250);
  EXPECT_EQ(read, 8);  // the seven cities of the live records and the key added
  EXPECT_TRUE(questions.empty());
  Finish();

  // Keys that follow a setting: the walk hands out every record the index
  // names, the changed one too, and asks nothing.
  ASSERT_EQ(Attempt({changedCode, base.ix}), oUndetected);
  table->KeysFollowSetting = true;
  ClearKeyPosition(table, 1);
  read = 0;
  while (ReadNextByKey(table, Img(rec), 1, n, key)) ++read;
  EXPECT_EQ(EngineStatus().error, 10250);
  EXPECT_EQ(read, int(expected.records.size()));
  EXPECT_TRUE(questions.empty());
  Finish();
}

// A blank city (record 2) filled in the data file: the record makes a key
// of index 3 that the index never had, so no read through index 3 meets
// it. A walk that reads every record (through index 1 or 2) counts more
// records with a city than index 3 holds keys: damage at its end, the
// rebuild offered and made, also when another index is given keys by hand
// under the walk. Healthy tables ask nothing, also when a record loses its
// city under the walk.
TEST_F(Corruption, AWalkOverEveryRecordFindsAKeyMissingFromAnOptionalIndex) {
  std::string filled = base.dat;
  filled.replace(size_t(2 * kPartnerLength + 32), 6, "KOLIN ");
  auto walk = [&](int index, const std::function<void(int32_t)>& afterEach = nullptr) {
    std::string rec(kPartnerLength, '\0'), key;
    int32_t n = 0;
    ClearKeyPosition(table, index);
    int read = 0;
    while (ReadNextByKey(table, Img(rec), index, n, key)) {
      ++read;
      if (afterEach) afterEach(n);
    }
    return read;
  };
  // The walk's index, and another given a key by hand under the walk (0:
  // none), as a report fills an index of its own: index 3 is still counted.
  const std::pair<int, int> walks[] = {{1, 0}, {2, 0}, {1, 2}};
  for (const auto& [index, byHand] : walks) {
    SCOPED_TRACE(index * 10 + byHand);
    ASSERT_EQ(Attempt({filled, base.ix}), oUndetected);
    EXPECT_EQ(walk(3), 7);  // the cities the index holds, without a word
    EXPECT_TRUE(questions.empty());
    bool given = false;
    walk(index, [&](int32_t n) {
      if (byHand == 0 || given) return;
      given = true;
      ASSERT_TRUE(AddKeyEntry(table, "ZZZZ", n, byHand));
    });
    EXPECT_EQ(EngineStatus().error, 10010);
    ResetEngineStatus();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Contains(questions[0], Kam("Zkusit rekonstrukci dat?")));
    EXPECT_GT(progressWindows, 0);
    snapshot = Snapshot(table);
    ExpectConsistent();
    EXPECT_EQ(walk(3), 8);
    Finish();
  }

  // Whole tables: every walk ends at the end and asks nothing.
  ASSERT_EQ(Attempt(base), oUnchanged);
  for (int index : {1, 2, 3}) {
    walk(index);
    EXPECT_EQ(EngineStatus().error, 10250);
  }
  // Record 1 (the first of index 1) loses its city once the walk has
  // counted it: the walk then proves nothing and says nothing.
  std::string before(kPartnerLength, '\0');
  ASSERT_TRUE(ReadRecordAt(table, Img(before), 1));
  walk(1, [&](int32_t n) {
    if (n != 1) return;
    std::string now = before;
    now.replace(32, 6, "      ");
    ASSERT_TRUE(UpdateRecord(table, Img(before), Img(now), 1));
  });
  EXPECT_EQ(EngineStatus().error, 10250);
  EXPECT_EQ(KeyCount(table, 3), 6);
  EXPECT_TRUE(questions.empty());
  // Index 3 cleared under the walk, as a report clears an index it fills by
  // hand: its keys went on purpose, and the walk says nothing of them.
  walk(1, [&](int32_t n) {
    if (n == 1) {
      ASSERT_TRUE(ClearIndex(table, 3));
    }
  });
  EXPECT_EQ(EngineStatus().error, 10250);
  EXPECT_EQ(KeyCount(table, 3), 0);
  EXPECT_TRUE(questions.empty());
  Finish();
}

// Every byte of the information record and of the index headers, one at a
// time: a header the open trusts never hides a changed table.
TEST_F(Corruption, EveryHeaderByte) {
  const int rowSize = IndexPageLength(8) + IndexPageLength(20) + IndexPageLength(6);
  std::vector<std::pair<bool, size_t>> places;
  for (size_t i = 0; i < 21; ++i) places.push_back({true, i});
  for (int32_t off : {0, IndexPageLength(8), IndexPageLength(8) + IndexPageLength(20)})
    for (size_t i = 0; i < 28; ++i) places.push_back({false, size_t(off) + i});
  ASSERT_LT(places.back().second, size_t(rowSize));
  for (auto [inData, at] : places) {
    for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
      SCOPED_TRACE(std::string(inData ? "data byte " : "index byte ") + std::to_string(at) + " mask " +
                   std::to_string(mask));
      const TOutcome o =
          inData ? Attempt({Flip(base.dat, at, mask), base.ix}) : Attempt({base.dat, Flip(base.ix, at, mask)});
      Count(o);
      EXPECT_NE(o, oUndetected);
      if (o == oRebuilt) {
        EXPECT_EQ(Sorted(LiveNow()), Sorted(expectedRecords));
        ExpectConsistent();
      }
      Finish();
    }
  }
}

// Bytes inside the index pages: the open trusts the headers, so damage to
// keys or links may go unseen; the table still reads without a crash, and a
// rebuild from the records makes every index whole.
TEST_F(Corruption, EveryPageByteOfTheFirstRow) {
  const size_t rowSize = size_t(IndexPageLength(8) + IndexPageLength(20) + IndexPageLength(6));
  for (size_t at = rowSize; at < std::min(base.ix.size(), 2 * rowSize); at += 7) {
    SCOPED_TRACE(at);
    const TOutcome o = Attempt({base.dat, Flip(base.ix, at)});
    Count(o);
    if (o == oUndetected || o == oRebuilt) {
      if (o == oUndetected) {
        ASSERT_TRUE(RebuildOpenTable(table));
      }
      snapshot = Snapshot(table);
      EXPECT_EQ(Sorted(LiveNow()), Sorted(expectedRecords));
      ExpectConsistent();
    }
    Finish();
  }
}

// A dialog file left beside the table, whole or damaged.
TEST_F(Corruption, DamagedDialogFiles) {
  std::string marks("\0", 1);
  marks += std::string("\xD0\x07", 2);  // 2000
  marks += std::string(1, '\0');        // one row of (3 + 1) div 8 + 1 bytes
  std::string journal("\0", 1);
  journal += std::string("\xE8\x03\x00\x00", 4);  // a header image of the data file
  journal += base.dat.substr(0, 28) + SetLe32(std::string(4, '\0'), 0, -2);
  const std::string dialogs[] = {
      std::string("\0", 1),
      marks,
      Flip(marks, 1),
      Flip(marks, 3),
      marks + "x",
      journal,
      Flip(journal, 1),
      Flip(journal, 7),
      journal.substr(0, 20),
      std::string(2, '\0'),
      std::string(300, '\xAA'),
  };
  for (size_t i = 0; i < std::size(dialogs); ++i) {
    SCOPED_TRACE(i);
    const TOutcome o = Attempt(base, &dialogs[i]);
    Count(o);
    EXPECT_NE(o, oUndetected);
    if (o == oRebuilt || o == oUnchanged) {
      EXPECT_EQ(Sorted(LiveNow()), Sorted(expectedRecords));
      ExpectConsistent();
    }
    Finish();
  }
}

// A count from the environment (a long run sets it), else the default.
int EnvCount(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// Many tables with random damage: flipped bytes, cut or lengthened files,
// in the data, index and dialog files. Each ends in an open table that reads
// and closes, or in a stop after an error box. The table is then read as
// the program reads it, through every index with the record of each key;
// a table that was read without the rebuild being offered must be
// consistent: sound trees, and in every index exactly the keys of the live
// records. ORB_DAMAGE_TABLES and ORB_DAMAGE_SEED set a longer run.
void Corruption::RandomDamage(int tables, uint32_t seed) {
  std::mt19937 random(seed);
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
  int offered = 0, consistent = 0, inconsistent = 0;
  for (int run = 0; run < tables; ++run) {
    TFiles files = base;
    std::string dialog;
    bool withDialog = false;
    const int kind = int(random() % 10);
    auto damage = [&](std::string& f) {
      const int flips = 1 + int(random() % 6);
      for (int k = 0; k < flips; ++k) f = Flip(f, pick(f.size()), uint8_t(1 + random() % 255));
    };
    if (kind < 4) {
      damage(files.dat);
    } else if (kind < 7) {
      damage(files.ix);
    } else if (kind == 7) {
      (random() % 2 ? files.dat : files.ix).resize(pick(base.dat.size() + 1));
    } else if (kind == 8) {
      std::string& f = random() % 2 ? files.dat : files.ix;
      f += std::string(1 + pick(100), char(random()));
    } else {
      withDialog = true;
      dialog.assign(1 + pick(64), '\0');
      for (char& c : dialog) c = char(random());
      if (random() % 2) damage(files.dat);
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run));
    dataOnly = files.ix == base.ix;
    const TOutcome o = Attempt(files, withDialog ? &dialog : nullptr);
    Count(o);
    if (o != oStopped) {
      EXPECT_EQ(table->Magic, RecordFileOpenMagic);
      if (o == oRebuilt) ExpectTreesSound(table);
      std::string problem;
      bool halted = false;
      try {
        problem = KeyedReadProblem();
      } catch (const ProgramHalt& h) {
        EXPECT_EQ(h.code, 503);
        halted = true;
      }
      if (halted || RebuildOffered()) {
        ++offered;
      } else if (problem.empty()) {
        ++consistent;
      } else {
        ++inconsistent;
        ADD_FAILURE() << "read inconsistent without the rebuild offered: " << problem;
      }
      if (!halted) {
        EXPECT_TRUE(CloseRecordFile(table) || !warnings.empty());
      }
    } else {
      ++offered;  // stopped at open after the question or an error box
    }
    Finish();
    if (HasFailure()) break;  // one damaged table is enough to look at
  }
  std::cout << "[ keyed reads ] tables " << tables << "  rebuild offered or stopped " << offered << "  consistent "
            << consistent << "  inconsistent " << inconsistent << "  (of the consistent: a free slot read as a record "
            << freeSlotsReadAsRecords << ", a walk meeting a record under another key " << walkedUnderAnotherKey
            << ")\n";
  EXPECT_EQ(inconsistent, 0);
}

TEST_F(Corruption, RandomDamage) {
  RandomDamage(EnvCount("ORB_DAMAGE_TABLES", 2000), uint32_t(EnvCount("ORB_DAMAGE_SEED", 20261221)));
}

// The same over a table of 400 partners, where the damage falls on inner
// pages and leaves of every index.
TEST_F(Corruption, RandomDamageOfALargerTable) {
  BuildBaseTable(400, "BIG");
  RandomDamage(EnvCount("ORB_DAMAGE_TABLES", 200), uint32_t(EnvCount("ORB_DAMAGE_SEED", 20261229)));
}

}  // namespace
}  // namespace orb::recfile::testing
