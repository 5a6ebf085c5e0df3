// Buffered reading and appending: the read window, the write buffer, their
// fall-backs, and chained records through both.
#include "recfile/buffered_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recfile/engine_fixture.h"
#include "recfile/var_records.h"

namespace orb::recfile {
namespace {

using testing::EngineTest;
using testing::Error;

// Each test works on one open file block, kept in fb so that TearDown can release it even when an
// assertion ends the test early.
class Buffered : public EngineTest {
 protected:
  void TearDown() override {
    // The buffers go before the block: closing buffered access writes out appended records still
    // waiting in memory, and that needs fb open. The memory limit outlives a test, so it is put
    // back as well.
    CloseBufferedAccess();
    SetBufferedMemoryLimit(0);
    if (fb) EngineCloseFileBlock(fb);
    FreeChainBuffer();
    EngineTest::TearDown();
  }
  // A table of n records of length L; record i holds the text "r<i>".
  void Table(int L, int n) {
    Create("B", L, {});
    fb = Open("B");
    // A failed ASSERT here leaves only this helper; the calling test still runs on.
    ASSERT_NE(fb, nullptr);
    for (int i = 1; i <= n; ++i) {
      const std::string r = Record(L, "r" + std::to_string(i));
      int32_t got = 0;
      ASSERT_EQ(EngineAddRecord(fb, got, r.data()), i);
    }
  }
  std::string ReadAt(int32_t record, int L) {
    std::string s(size_t(L), '\0');
    // Slot 0 is the file's header, so record i starts at byte i * L: record 3 of length 100 lies
    // at 300. When the read fails, the caller still gets a string of L bytes.
    EXPECT_TRUE(BufferedReadAt(fb->data, uint32_t(record * L), uint32_t(L), s.data())) << Error();
    return s;
  }
  TFileBlock* fb = nullptr;
};

TEST_F(Buffered, WindowReadsAheadInWholeBuffers) {
  Table(100, 10);
  SetBufferedMemoryLimit(4 * 100);
  OpenBufferedAccess(100, nullptr);
  ASSERT_EQ(BufferedAccessInfo().readCapacity, 4);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(ReadAt(i, 100), Record(100, "r" + std::to_string(i)));
  // Ten records through a window of four take three reads: 1 to 4, 5 to 8, then the last two.
  EXPECT_EQ(BufferedAccessInfo().fileReads, 3);
  // Backwards: straight to the file each time.
  EXPECT_EQ(ReadAt(2, 100), Record(100, "r2"));
  EXPECT_EQ(ReadAt(1, 100), Record(100, "r1"));
  // The two backward reads cost one file read each, 3 + 2 = 5.
  EXPECT_EQ(BufferedAccessInfo().fileReads, 5);
  // Past the end of the file: the short read of the engine.
  std::string s(100, '\0');
  EXPECT_FALSE(BufferedReadAt(fb->data, 11 * 100, 100, s.data()));
  EXPECT_EQ(Error(), 10070);
}

TEST_F(Buffered, WriteBufferFillsSlotsInOrderInFewWrites) {
  Create("N", 50, {});
  fb = Open("N");
  SetBufferedMemoryLimit(2 * 50);
  // Length 0 asks for no read window; only appends to fb are buffered.
  OpenBufferedAccess(0, fb);
  ASSERT_EQ(BufferedAccessInfo().writeCapacity, 2);
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(BufferedAppendRecord(fb, Record(50, "w" + std::to_string(i)).data()));
  ASSERT_TRUE(CloseBufferedAccess());
  // Five records leave as 2 + 2 + 1, the last one written by the close. The counters can still be
  // read after it.
  EXPECT_EQ(BufferedAccessInfo().fileWrites, 3);
  EXPECT_EQ(fb->keys[0].highest, 5);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  // Reopening makes the check rest on what reached the file, including the record count.
  fb = Open("N");
  std::string s(50, '\0');
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(EngineReadRecord(fb, i, s.data()));
    EXPECT_EQ(s, Record(50, "w" + std::to_string(i)));
  }
}

TEST_F(Buffered, WithoutBuffersEverythingGoesToTheEngine) {
  struct Case {
    const char* what;
    int length;
    uint32_t memory;
    bool nonEmpty;
  } cases[] = {
      {"records of 20,000 bytes", 20000, 0, false},
      {"no memory for two records", 100, 150, false},
      {"a new file that holds a record", 100, 0, true},
  };
  for (const Case& c : cases) {
    // The block of the previous case must be closed before its file is created anew; the last one
    // is left to TearDown.
    if (fb) EngineCloseFileBlock(fb);
    Create("E", c.length, {});
    fb = Open("E");
    int32_t n = 0;
    if (c.nonEmpty) EngineAddRecord(fb, n, Record(c.length).data());
    SetBufferedMemoryLimit(c.memory);
    OpenBufferedAccess(c.length, fb);
    EXPECT_EQ(BufferedAccessInfo().writeCapacity, 0) << c.what;
    // A record already in the file rules out only the write buffer, so the third case still gets
    // its read window.
    if (!c.nonEmpty) {
      EXPECT_EQ(BufferedAccessInfo().readCapacity, 0) << c.what;
    }
    const std::string r = Record(c.length, "z");
    ASSERT_TRUE(BufferedAppendRecord(fb, r.data())) << c.what;
    EXPECT_EQ(fb->keys[0].highest, c.nonEmpty ? 2 : 1) << c.what;  // written at once
    EXPECT_EQ(ReadAt(fb->keys[0].highest, c.length), r) << c.what;
    EXPECT_EQ(ShrinkBufferedAccess(), c.nonEmpty) << c.what;  // only the read window exists
    CloseBufferedAccess();
    SetBufferedMemoryLimit(0);
  }
}

TEST_F(Buffered, ShrinkGivesBackAboutAKilobyteAndThenEverything) {
  Table(300, 3);
  SetBufferedMemoryLimit(4 * 300);
  OpenBufferedAccess(300, nullptr);
  ASSERT_EQ(BufferedAccessInfo().readCapacity, 4);
  EXPECT_TRUE(ShrinkBufferedAccess());  // 4 - (1023 div 300 + 1) = 0: given up
  EXPECT_EQ(BufferedAccessInfo().readCapacity, 0);
  EXPECT_FALSE(ShrinkBufferedAccess());
  // Limit 0 does not mean no memory: a window of 327 records of 100 bytes still opens.
  SetBufferedMemoryLimit(0);
  OpenBufferedAccess(100, nullptr);
  ASSERT_EQ(BufferedAccessInfo().readCapacity, 327);
  EXPECT_TRUE(ShrinkBufferedAccess());
  // 1023 div 100 + 1 = 11 records are given back, 327 - 11 = 316.
  EXPECT_EQ(BufferedAccessInfo().readCapacity, 316);
}

TEST_F(Buffered, ChainsWrittenAndReadThroughTheBuffers) {
  Create("C", 100, {});
  fb = Open("C");
  OpenBufferedAccess(0, fb);
  std::vector<std::string> records;
  for (size_t n : {250u, 94u, 1000u, 10u}) {
    std::string d(n, '\0');
    // The first four bytes stay zero and must come back so, since whole strings are compared
    // below.
    for (size_t i = 4; i < n; ++i) d[i] = char(n + i);
    records.push_back(d);
    ASSERT_TRUE(WriteChain(fb, d.data(), uint32_t(n)));
  }
  // Closing writes the last buffered records, which the read window could not find in the file
  // otherwise.
  ASSERT_TRUE(CloseBufferedAccess());
  OpenBufferedAccess(100, nullptr);
  std::vector<char> out(2000);
  int32_t record = 0;
  std::vector<int32_t> heads;
  for (const std::string& want : records) {
    bool fits = false;
    uint32_t length = 0;
    ASSERT_TRUE(ReadNextChain(fb->data, 100, record, 2000, out.data(), fits, length)) << Error();
    EXPECT_TRUE(fits);
    EXPECT_EQ(std::string(out.data(), length), want);
    heads.push_back(record);
  }
  // The chains take 3, 1, 11 and 1 records, and the reader steps over continuation records to the
  // next head.
  EXPECT_EQ(heads, (std::vector<int32_t>{1, 4, 5, 16}));
  // Both results start with wrong values, so the zero length must come from the call. The end of
  // the file is a success with length 0, not an error.
  bool fits = true;
  uint32_t length = 9;
  EXPECT_TRUE(ReadNextChain(fb->data, 100, record, 2000, out.data(), fits, length));
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(EngineStatus().ok);

  // Too long for the caller: fits is false and the length is the whole.
  record = 4;
  ASSERT_TRUE(ReadNextChain(fb->data, 100, record, 500, out.data(), fits, length));
  EXPECT_FALSE(fits);
  EXPECT_EQ(length, 1000u);
  EXPECT_EQ(record, 5);
  // The chained read of the record layer gives the same.
  uint16_t whole = 0;
  std::vector<char> big(kMaxChainRecord);
  ASSERT_TRUE(ReadChainRecord(fb, 5, big.data(), whole));
  EXPECT_EQ(std::string(big.data(), whole), records[2]);
}

TEST_F(Buffered, DiscardedRecordNoLongerReadsAsAHead) {
  Create("C", 100, {});
  fb = Open("C");
  for (int i = 0; i < 3; ++i) {
    std::string d(30, '\0');
    // One letter per chain shows which record was delivered.
    d[10] = char('A' + i);
    ASSERT_TRUE(WriteChain(fb, d.data(), 30));
  }
  OpenBufferedAccess(100, nullptr);
  std::vector<char> out(100);
  int32_t record = 0;
  bool fits = false;
  uint32_t length = 0;
  ASSERT_TRUE(ReadNextChain(fb->data, 100, record, 100, out.data(), fits, length));
  EXPECT_EQ(record, 1);
  // Record 2 is already in the window after the first read. The discard changes only that copy, so
  // the next head is 3.
  DiscardBufferedRecord(2);
  ASSERT_TRUE(ReadNextChain(fb->data, 100, record, 100, out.data(), fits, length));
  EXPECT_EQ(record, 3);
  EXPECT_EQ(out[10], 'C');
  RewindReadWindow();
  record = 1;
  ASSERT_TRUE(ReadNextChain(fb->data, 100, record, 100, out.data(), fits, length));
  EXPECT_EQ(record, 2);  // read from the file again
}

}  // namespace
}  // namespace orb::recfile
