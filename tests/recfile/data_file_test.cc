// Data file: the information record, slots and the free chain.
#include "recfile/data_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/engine_fixture.h"
#include "recfile/file_block.h"

namespace orb::recfile {
namespace {

using testing::EngineTest;
using testing::Error;

class DataFile : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Create("T", 21, {{4, false}, {8, true}});
    fb = Open("T");
    ASSERT_NE(fb, nullptr);
  }
  void TearDown() override {
    if (fb) EngineCloseFileBlock(fb);
    EngineTest::TearDown();
  }
  int32_t Add(std::string_view text = "x") {
    const std::string r = Record(21, text);
    int32_t n = 0;
    EXPECT_EQ(EngineAddRecord(fb, n, r.data()), n);
    return n;
  }
  // In place of T, a table of 128-byte records (32 to a chunk; the cache
  // holds 16 chunks) numbered 1 ... count, each holding its number.
  void NumberedRecords(std::string_view name, int count) {
    EngineCloseFileBlock(fb);
    Create(name, 128, {});
    fb = Open(name);
    int32_t n = 0;
    for (int i = 1; i <= count; ++i) ASSERT_EQ(EngineAddRecord(fb, n, Record(128, std::to_string(i)).data()), i);
  }
  // 400 reads of records spread over 64 chunks of such a table, each read
  // `times` times in a row; the reads that went past the chunks.
  uint64_t ScatteredReads(int times) {
    std::string buf(128, '\0');
    const uint64_t direct = DataCacheStats().direct;
    for (int j = 0; j < 400; ++j) {
      const int r = (j * 7 % 64) * kPerChunk + 5;
      for (int i = 0; i < times; ++i) {
        EXPECT_TRUE(EngineReadRecord(fb, r, buf.data()));
        EXPECT_EQ(buf, Record(128, std::to_string(r)));
      }
    }
    return DataCacheStats().direct - direct;
  }
  static constexpr int kPerChunk = int(kDataChunkSize) / 128;
  TFileBlock* fb = nullptr;
};

TEST_F(DataFile, FreshTableIsTheInformationRecordAlone) {
  EngineCloseFileBlock(fb);
  const std::string expected("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0\x15\0\0\0\x02\0\0\0\0", 21);
  EXPECT_EQ(Bytes("T.DAT"), expected);
}

TEST_F(DataFile, FirstAddGrowsTheFileByOneSlot) {
  EXPECT_EQ(Add("ABCDEFGHIJKLMNOPQ"), 1);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  const std::string d = Bytes("T.DAT");
  ASSERT_EQ(d.size(), 42u);
  // Header: no free slot, highest 1, length 21, 2 indexes, change flag 0.
  EXPECT_EQ(d.substr(0, 21), std::string("\xFF\xFF\xFF\xFF\0\0\0\0\x01\0\0\0\x15\0\0\0\x02\0\0\0\0", 21));
  EXPECT_EQ(d.substr(21), Record(21, "ABCDEFGHIJKLMNOPQ"));
}

TEST_F(DataFile, FreeChainIsLastFreedFirstReused) {
  for (int i = 1; i <= 6; ++i) ASSERT_EQ(Add(), i);
  ASSERT_TRUE(EngineDeleteRecord(fb, 5));
  ASSERT_TRUE(EngineDeleteRecord(fb, 3));
  EXPECT_EQ(EngineLiveRecordCount(fb), 4);
  EXPECT_EQ(EngineRecordSlotCount(fb), 7);
  EXPECT_EQ(Add(), 3);
  EXPECT_EQ(Add(), 5);
  EXPECT_EQ(Add(), 7);
  EXPECT_EQ(EngineLiveRecordCount(fb), 7);
}

TEST_F(DataFile, FreedSlotHoldsTheLinkAndHeaderTheChain) {
  for (int i = 1; i <= 6; ++i) Add();
  EngineDeleteRecord(fb, 5);
  EngineDeleteRecord(fb, 3);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  const std::string d = Bytes("T.DAT");
  EXPECT_EQ(d.substr(0, 12), std::string("\x03\0\0\0\x02\0\0\0\x06\0\0\0", 12));
  EXPECT_EQ(d.substr(5 * 21, 4), std::string("\xFF\xFF\xFF\xFF", 4));  // end of the chain
  EXPECT_EQ(d.substr(3 * 21, 4), std::string("\x05\0\0\0", 4));        // next: 5
}

TEST_F(DataFile, RecordNumberErrors) {
  for (int i = 1; i <= 3; ++i) Add();
  const std::string r = Record(21);
  std::string buf(21, '\0');
  struct Case {
    const char* what;
    std::function<bool()> call;
    int32_t error;
  } cases[] = {
      {"delete 0", [&] { return EngineDeleteRecord(fb, 0); }, 10135},
      {"delete past highest", [&] { return EngineDeleteRecord(fb, 4); }, 10135},
      {"write 0", [&] { return EngineWriteRecord(fb, 0, r.data()); }, 10130},
      {"read past the end", [&] { return EngineReadRecord(fb, 4, buf.data()); }, 10070},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(Error(), c.error) << c.what;
  }
  EXPECT_EQ(EngineLiveRecordCount(fb), 3);
}

TEST_F(DataFile, DeletingAFreeRecordAgainLeavesTheChainAlone) {
  for (int i = 1; i <= 4; ++i) Add();
  ASSERT_TRUE(EngineDeleteRecord(fb, 2));
  ASSERT_TRUE(EngineDeleteRecord(fb, 4));
  // 4 is the head of the chain, 2 lies inside it: freeing either again would
  // link the chain into itself.
  EXPECT_FALSE(EngineDeleteRecord(fb, 4));
  EXPECT_EQ(Error(), 10135);
  EXPECT_FALSE(EngineDeleteRecord(fb, 2));
  EXPECT_EQ(Error(), 10135);
  EXPECT_EQ(EngineLiveRecordCount(fb), 2);
  EXPECT_EQ(Add(), 4);
  EXPECT_EQ(Add(), 2);
  EXPECT_EQ(Add(), 5);
}

TEST_F(DataFile, DamagedChainStopsTheAddAndKeepsTheCounters) {
  for (int i = 1; i <= 3; ++i) Add();
  ASSERT_TRUE(EngineDeleteRecord(fb, 2));
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  struct Case {
    const char* link;
  } cases[] = {{"\0\0\0\0"}, {"\x09\0\0\0"}, {"\x02\0\0\0"}};  // 0, past highest, itself
  for (const Case& c : cases) {
    Patch("T.DAT", 2 * 21, std::string_view(c.link, 4));
    fb = Open("T");
    ASSERT_NE(fb, nullptr);
    int32_t n = -5;
    const std::string r = Record(21);
    EXPECT_EQ(EngineAddRecord(fb, n, r.data()), 0);
    EXPECT_EQ(Error(), 10170);
    EXPECT_EQ(n, -5);
    EXPECT_EQ(EngineLiveRecordCount(fb), 2);
    EXPECT_EQ(EngineRecordSlotCount(fb), 4);
    ASSERT_TRUE(EngineCloseFileBlock(fb));
  }
}

TEST_F(DataFile, ReadWriteAndReadPastLock) {
  const int32_t n = Add("first");
  const std::string r = Record(21, "second");
  ASSERT_TRUE(EngineWriteRecord(fb, n, r.data()));
  std::string buf(21, '\0');
  ASSERT_TRUE(EngineReadRecord(fb, n, buf.data()));
  EXPECT_EQ(buf, r);
  std::string past(21, '\0');
  EXPECT_TRUE(EngineReadRecordPastLock(fb, n, past.data()));
  EXPECT_EQ(past, r);
  EXPECT_EQ(EngineRecordLength(fb), 21);
}

TEST_F(DataFile, CallsOnAClosedOrForeignBlockAreRefused) {
  TFileBlock stray;  // never opened: no validity mark
  int32_t n = 0;
  const std::string r = Record(21);
  EXPECT_EQ(EngineAddRecord(&stray, n, r.data()), 0);
  EXPECT_EQ(Error(), 10445);
  EXPECT_EQ(EngineAddRecord(nullptr, n, r.data()), 0);
  EXPECT_EQ(Error(), 10445);
}

TEST_F(DataFile, ReadOnlyBlockRefusesChanges) {
  EngineCloseFileBlock(fb);
  ASSERT_TRUE(EngineOpenFileBlock(fb, Path("T"), true, false, false, false));
  int32_t n = 0;
  const std::string r = Record(21);
  EXPECT_EQ(EngineAddRecord(fb, n, r.data()), 0);
  EXPECT_EQ(Error(), 10065);
  EXPECT_FALSE(EngineAddKey(fb, 1, 1, "ab"));
  EXPECT_EQ(Error(), 10065);
}

// Records are written to the file at once (the read cache holds only what
// is on disk), and reads see every write.
TEST_F(DataFile, WritesReachTheFileAtOnceAndReadsSeeThem) {
  EngineCloseFileBlock(fb);
  Create("C", 100, {});
  fb = Open("C");
  int32_t n = 0;
  for (int i = 1; i <= 500; ++i) ASSERT_EQ(EngineAddRecord(fb, n, Record(100, std::to_string(i)).data()), i);
  std::string buf(100, '\0');
  for (int i = 1; i <= 500; ++i) {
    ASSERT_TRUE(EngineReadRecord(fb, i, buf.data()));
    ASSERT_EQ(buf, Record(100, std::to_string(i)));
  }
  const uint64_t hits = DataCacheStats().hits;
  ASSERT_TRUE(EngineReadRecord(fb, 50, buf.data()));
  EXPECT_GT(DataCacheStats().hits, hits);
  const std::string changed = Record(100, "changed");
  ASSERT_TRUE(EngineWriteRecord(fb, 50, changed.data()));
  EXPECT_EQ(Bytes("C.DAT").substr(50 * 100, 100), changed);  // before any flush
  ASSERT_TRUE(EngineReadRecord(fb, 50, buf.data()));
  EXPECT_EQ(buf, changed);
  ASSERT_TRUE(EngineDeleteRecord(fb, 60));
  EXPECT_EQ(Bytes("C.DAT").substr(60 * 100, 4), std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_FALSE(EngineReadRecord(fb, 501, buf.data()));
  EXPECT_EQ(Error(), 10070);
  ASSERT_EQ(EngineAddRecord(fb, n, Record(100, "new").data()), 60);
  ASSERT_EQ(EngineAddRecord(fb, n, Record(100, "tail").data()), 501);
  ASSERT_TRUE(EngineReadRecord(fb, 501, buf.data()));
  EXPECT_EQ(buf, Record(100, "tail"));
  ASSERT_TRUE(EngineReadRecord(fb, 60, buf.data()));
  EXPECT_EQ(buf, Record(100, "new"));
}

// Gathered writes: the same file as writes straight through, whatever
// comes between the adds (a read of a record just added or of an old one,
// a rewrite of an old record, a delete, a flush); the rest reaches the
// file when gathering ends, or at the close where it does not.
TEST_F(DataFile, GatheredWritesLeaveTheFileAsWritesStraightThrough) {
  EngineCloseFileBlock(fb);
  auto fill = [&](std::string_view name, bool gather, bool endGathering) {
    Create(name, 100, {});
    fb = Open(name);
    int32_t n = 0;
    std::string buf(100, '\0');
    if (gather) {
      ASSERT_TRUE(EngineGatherWrites(fb, true));
    }
    // The delete at 1500 frees slot 20, which the next add takes.
    for (int i = 1; i <= 3000; ++i) {
      ASSERT_EQ(EngineAddRecord(fb, n, Record(100, std::to_string(i)).data()), i == 1501 ? 20 : i > 1501 ? i - 1 : i);
      if (i % 700 == 0) {
        ASSERT_TRUE(EngineReadRecord(fb, n, buf.data()));
        EXPECT_EQ(buf, Record(100, std::to_string(i)));
        ASSERT_TRUE(EngineReadRecord(fb, n / 2, buf.data()));
      }
      if (i == 1000) {
        ASSERT_TRUE(EngineWriteRecord(fb, 10, Record(100, "changed").data()));
      }
      if (i == 1500) {
        ASSERT_TRUE(EngineDeleteRecord(fb, 20));
      }
      if (i == 2000) {
        ASSERT_TRUE(EngineFlush(fb));
      }
    }
    if (gather && endGathering) {
      ASSERT_TRUE(EngineGatherWrites(fb, false));
      EXPECT_EQ(Bytes(std::string(name) + ".DAT").substr(2999 * 100), Record(100, "3000"));
    }
    ASSERT_TRUE(EngineCloseFileBlock(fb));
  };
  fill("A", false, false);
  fill("B", true, true);
  fill("C", true, false);
  EXPECT_EQ(Bytes("B.DAT"), Bytes("A.DAT"));
  EXPECT_EQ(Bytes("C.DAT"), Bytes("A.DAT"));
  EXPECT_EQ(Bytes("A.DAT").size(), 3000u * 100);
}

// Several tables gather at once (a document's header file and its line
// file are filled side by side); one more than the engine gathers for
// writes straight through, and so does the table whose place it took.
// Each file ends as its records were added, with reads between the adds.
TEST_F(DataFile, TablesFilledSideBySideGatherEachItsOwnWrites) {
  EngineCloseFileBlock(fb);
  fb = nullptr;
  const std::vector<std::string> names = {"G1", "G2", "G3", "G4", "G5"};
  std::vector<TFileBlock*> blocks;
  for (const std::string& name : names) {
    Create(name, 100, {});
    blocks.push_back(Open(name));
    ASSERT_NE(blocks.back(), nullptr);
    ASSERT_TRUE(EngineGatherWrites(blocks.back(), true));
  }
  std::string buf(100, '\0');
  for (int i = 1; i <= 1500; ++i)
    for (size_t b = 0; b < blocks.size(); ++b) {
      int32_t n = 0;
      ASSERT_EQ(EngineAddRecord(blocks[b], n, Record(100, names[b] + " " + std::to_string(i)).data()), i);
      if (i % 400 == 0) {
        ASSERT_TRUE(EngineReadRecord(blocks[b], i - 1, buf.data()));
        EXPECT_EQ(buf, Record(100, names[b] + " " + std::to_string(i - 1)));
      }
    }
  for (size_t b = 0; b < blocks.size(); ++b) {
    ASSERT_TRUE(EngineGatherWrites(blocks[b], false));
    ASSERT_TRUE(EngineCloseFileBlock(blocks[b]));
    std::string want;
    for (int i = 1; i <= 1500; ++i) want += Record(100, names[b] + " " + std::to_string(i));
    // After slot 0, the file's own.
    EXPECT_TRUE(Bytes(names[b] + ".DAT").substr(100) == want) << names[b];
  }
}

// Reads spread over a file many times the cache stop loading chunks that
// go unused and read only their own bytes; they still see every write, and
// a walk in file order goes back to loading chunks.
TEST_F(DataFile, ScatteredReadsSkipTheChunkAndAWalkTakesItAgain) {
  constexpr int kChunks = 64;
  NumberedRecords("S", kChunks * kPerChunk - 1);
  EXPECT_GT(ScatteredReads(1), 200u);
  std::string buf(128, '\0');
  for (int r : {kPerChunk * 3 + 9, kPerChunk * 40 + 1}) {
    const std::string changed = Record(128, "changed " + std::to_string(r));
    ASSERT_TRUE(EngineReadRecord(fb, r, buf.data()));  // read, changed, read again as an update does
    ASSERT_TRUE(EngineWriteRecord(fb, r, changed.data()));
    ASSERT_TRUE(EngineReadRecord(fb, r, buf.data()));
    EXPECT_EQ(buf, changed);
  }
  EXPECT_FALSE(EngineReadRecord(fb, kChunks * kPerChunk, buf.data()));
  EXPECT_EQ(Error(), 10070);
  uint64_t walkDirect = 0;
  for (int r = 1; r < kChunks * kPerChunk; ++r) {
    if (r == kChunks * kPerChunk / 2) walkDirect = DataCacheStats().direct;
    ASSERT_TRUE(EngineReadRecord(fb, r, buf.data()));
  }
  EXPECT_EQ(DataCacheStats().direct, walkDirect);  // the second half of the walk came from chunks
}

// Chunks loaded one after the other come four to a read; the chunks read
// ahead hold the file's bytes and take the writes made to them.
TEST_F(DataFile, AWalkInFileOrderReadsFourChunksAtATime) {
  constexpr int kRecords = 12 * kPerChunk;
  NumberedRecords("W", kRecords);
  std::string buf(128, '\0');
  const std::string changed = Record(128, "changed");
  constexpr int kWritten = 3 * kPerChunk + 7;  // in a chunk read ahead, written before it is read
  const uint64_t loads = DataCacheStats().loads;
  for (int i = 1; i <= kRecords; ++i) {
    ASSERT_TRUE(EngineReadRecord(fb, i, buf.data()));
    ASSERT_EQ(buf, i == kWritten ? changed : Record(128, std::to_string(i))) << i;
    if (i == 2 * kPerChunk) {
      ASSERT_TRUE(EngineWriteRecord(fb, kWritten, changed.data()));
    }
  }
  // Chunk 0 alone, then 1 ... 4, 5 ... 8, 9 ... 11 with the end of the
  // file, which is not kept and is read again.
  EXPECT_EQ(DataCacheStats().loads - loads, 5u);
  EXPECT_EQ(Bytes("W.DAT").substr(kWritten * 128, 128), changed);
}

// A record read and at once read again (checked before its delete) does not
// make its chunk look used: such reads spread over the file still go
// past the chunks.
TEST_F(DataFile, ARecordReadTwiceInARowIsStillAScatteredRead) {
  NumberedRecords("S", 64 * kPerChunk - 1);
  EXPECT_GT(ScatteredReads(2), 200u);
}

// Adds, deletes, reads and writes at random against a map of the live
// records, with the file closed and opened again in between; the counters
// and the free chain stay true.
TEST_F(DataFile, AgreesWithAMapOfLiveRecords) {
  EngineCloseFileBlock(fb);
  Create("M", 40, {});
  fb = Open("M");
  std::mt19937 rng(5);
  std::map<int32_t, std::string> live;
  int32_t highest = 0;
  std::string buf(40, '\0');
  for (int op = 1; op <= 20000; ++op) {
    const unsigned roll = rng() % 10;
    if (roll < 4 || live.empty()) {
      const std::string r = Record(40, std::to_string(op));
      int32_t n = 0;
      ASSERT_NE(EngineAddRecord(fb, n, r.data()), 0) << Error();
      ASSERT_FALSE(live.count(n));
      ASSERT_LE(n, highest + 1);
      highest = std::max(highest, n);
      live[n] = r;
    } else {
      auto it = live.lower_bound(int32_t(1 + rng() % uint32_t(highest)));
      if (it == live.end()) it = live.begin();
      if (roll < 7) {
        ASSERT_TRUE(EngineDeleteRecord(fb, it->first)) << Error();
        ASSERT_FALSE(EngineDeleteRecord(fb, it->first));
        live.erase(it);
      } else if (roll < 8) {
        it->second = Record(40, "w" + std::to_string(op));
        ASSERT_TRUE(EngineWriteRecord(fb, it->first, it->second.data()));
      } else {
        ASSERT_TRUE(EngineReadRecord(fb, it->first, buf.data()));
        ASSERT_EQ(buf, it->second);
      }
    }
    ASSERT_EQ(EngineLiveRecordCount(fb), int32_t(live.size()));
    ASSERT_EQ(EngineRecordSlotCount(fb), highest + 1);
    if (op % 2500 == 0) {
      ASSERT_TRUE(EngineCloseFileBlock(fb));
      ASSERT_EQ(Size("M.DAT"), (highest + 1) * 40);
      fb = Open("M");
      ASSERT_NE(fb, nullptr);
      for (const auto& [n, r] : live) {
        ASSERT_TRUE(EngineReadRecord(fb, n, buf.data()));
        ASSERT_EQ(buf, r);
      }
    }
  }
}

}  // namespace
}  // namespace orb::recfile
