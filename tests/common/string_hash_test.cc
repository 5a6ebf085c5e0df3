/*
 * Exercises a chained hash table that maps texts to numbers, from setup through adding, lookup by
 * text and lookup by value to release. The fixture owns one table, frees it after each test and
 * then expects heap use to be back where it started. A test that sets the table up again must
 * therefore free it first, or the old entries would count as leaked.
 */
#include "common/string_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "common/memory.h"

namespace orb::common {
namespace {

class StringHash : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemoryState();
    base_ = HeapBytesInUse();
  }
  void TearDown() override {
    // Some tests have already freed the table by now, so a second HashTableFree must do no harm.
    // Heap use is read before ResetMemoryState so that the reset cannot hide a leak.
    HashTableFree(table_);
    EXPECT_EQ(HeapBytesInUse(), base_) << "every entry given back";
    ResetMemoryState();
  }
  // Returns 0xFFFFFFFF for a missing text. A test that needs to tell this from a stored value
  // passes found.
  uint32_t Find(std::string_view text, bool* found = nullptr) {
    uint32_t v = 0xDEADBEEF;
    bool f = HashTableFind(table_, text, v);
    if (found) *found = f;
    return f ? v : 0xFFFFFFFF;
  }
  TStringHashTable table_;
  size_t base_ = 0;
};

TEST_F(StringHash, InitChecksItsArguments) {
  struct Case {
    uint32_t buckets;
    uint8_t valueSize;
    int result;
  };
  // 16380 is the largest bucket count accepted. The last row has both arguments wrong and fixes
  // the order of the checks: the bucket count is judged before the value size.
  const Case cases[] = {{16380, 4, htOk},
                        {16381, 4, htTooManyBuckets},
                        {65535, 1, htTooManyBuckets},
                        {0, 2, htOk},
                        {100, 3, htBadValueSize},
                        {100, 0, htBadValueSize},
                        {100, 8, htBadValueSize},
                        {16381, 3, htTooManyBuckets}};
  // Lives on the stack, so HashTableInit must overwrite the old pointer without trying to free it.
  THashEntry* stale[1] = {nullptr};
  for (const auto& c : cases) {
    // Whatever the record held before is cleared in every case.
    table_.buckets = stale;
    table_.bucketCount = 99;
    table_.caseFlag = 7;
    EXPECT_EQ(HashTableInit(table_, c.buckets, 0, c.valueSize), c.result) << c.buckets << "/" << int(c.valueSize);
    if (c.result != htOk) {
      EXPECT_EQ(table_.buckets, nullptr);
      EXPECT_EQ(table_.bucketCount, 0);
      EXPECT_EQ(table_.caseFlag, 0);
      uint32_t v = 0;
      EXPECT_FALSE(HashTableFind(table_, "X", v));
    } else {
      EXPECT_EQ(table_.bucketCount, c.buckets);
      EXPECT_EQ(HashTableAdd(table_, "X", 1), htOk);
      EXPECT_EQ(Find("x"), 1u);
    }
    HashTableFree(table_);
  }
}

TEST_F(StringHash, NoMemoryForTheBuckets) {
  // 100 spare bytes cannot hold 1000 bucket pointers, but they do hold 3 and the entry for "A".
  // The later limit of 5 bytes makes an add fail, which must leave the existing entry reachable.
  SetHeapLimit(HeapBytesInUse() + 100);
  EXPECT_EQ(HashTableInit(table_, 1000, 0, 4), htNoMemory);
  EXPECT_EQ(table_.buckets, nullptr);
  ASSERT_EQ(HashTableInit(table_, 3, 0, 4), htOk);
  ASSERT_EQ(HashTableAdd(table_, "A", 1), htOk);
  SetHeapLimit(HeapBytesInUse() + 5);
  EXPECT_EQ(HashTableAdd(table_, "LONGER NAME", 2), htNoMemory);
  bool found = true;
  Find("LONGER NAME", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(Find("A"), 1u);
}

TEST_F(StringHash, FindsAddedTextsByCaseFlag) {
  ASSERT_EQ(HashTableInit(table_, 7, 0, 4), htOk);
  ASSERT_EQ(HashTableAdd(table_, "CENA", 100000), htOk);
  // Case folding has to cover the Kamenický letters too: the lower-case č stored here is found
  // through Č below.
  ASSERT_EQ(HashTableAdd(table_, "Počet"_kam, 2), htOk);
  EXPECT_EQ(Find("cena"), 100000u);
  EXPECT_EQ(Find("Cena"), 100000u);
  EXPECT_EQ(Find("POČET"_kam), 2u);
  bool found = true;
  Find("CEN", &found);
  EXPECT_FALSE(found);
  Find("", &found);
  EXPECT_FALSE(found);
  HashTableFree(table_);
  ASSERT_EQ(HashTableInit(table_, 7, 1, 4), htOk);
  ASSERT_EQ(HashTableAdd(table_, "CENA", 5), htOk);
  Find("cena", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(Find("CENA"), 5u);
}

TEST_F(StringHash, TheLaterOfTwoEqualTextsIsFound) {
  ASSERT_EQ(HashTableInit(table_, 11, 0, 4), htOk);
  ASSERT_EQ(HashTableAdd(table_, "X1", 1), htOk);
  ASSERT_EQ(HashTableAdd(table_, "x1", 2), htOk);
  EXPECT_EQ(Find("X1"), 2u);
  // Both entries stay: the first is still reachable by its value.
  EXPECT_EQ(HashTableKeyOfValue(table_, 1), "X1");
  // The text went in as "x1" but comes back as "X1": with case flag 0 the key is kept in upper
  // case.
  EXPECT_EQ(HashTableKeyOfValue(table_, 2), "X1");
}

TEST_F(StringHash, ValueSizeGivesBackTheLowBytes) {
  struct Case {
    uint8_t size;
    uint32_t stored, found;
  };
  // One byte keeps 300 - 256 = 44, and two bytes keep 70000 - 65536 = 4464. The other two values
  // fit their size and come back unchanged.
  const Case cases[] = {{1, 300, 44}, {2, 70000, 4464}, {4, 0xFFFFFFFE, 0xFFFFFFFE}, {2, 65535, 65535}};
  for (const auto& c : cases) {
    ASSERT_EQ(HashTableInit(table_, 5, 0, c.size), htOk);
    ASSERT_EQ(HashTableAdd(table_, "V", c.stored), htOk);
    EXPECT_EQ(Find("V"), c.found) << int(c.size) << " " << c.stored;
    // The reverse lookup compares the whole value.
    EXPECT_EQ(HashTableKeyOfValue(table_, c.stored), "V");
    if (c.found != c.stored) {
      EXPECT_EQ(HashTableKeyOfValue(table_, c.found), "");
    }
    HashTableFree(table_);
  }
}

TEST_F(StringHash, KeyOfValueWalksFromTheHighestBucket) {
  // "A" (65) and "B" (66) fall in buckets 65 mod 4 = 1 and 66 mod 4 = 2.
  EXPECT_EQ(HashOfText("A", 4), 1);
  // A bucket count of 0 must give bucket 0 and not lead to a division by zero.
  EXPECT_EQ(HashOfText("B", 4), 2);
  EXPECT_EQ(HashOfText("AB", 0), 0);
  // 16-bit wrapping sum: 255 characters of 0xFF sum to 65025; + "\xFF\xFF" wraps.
  EXPECT_EQ(HashOfText(std::string(257, '\xFF'), 1000), uint16_t(257 * 255) % 1000);
  ASSERT_EQ(HashTableInit(table_, 4, 0, 4), htOk);
  ASSERT_EQ(HashTableAdd(table_, "A", 9), htOk);
  ASSERT_EQ(HashTableAdd(table_, "B", 9), htOk);
  ASSERT_EQ(HashTableAdd(table_, "E", 9), htOk);  // 69 mod 4 = 1, ahead of "A" in its chain
  // Bucket 2, holding "B", is visited before bucket 1 with "E" and "A", so neither the order of
  // adding nor the alphabet decides.
  EXPECT_EQ(HashTableKeyOfValue(table_, 9), "B");
  EXPECT_EQ(HashTableKeyOfValue(table_, 10), "");
  EXPECT_EQ(Find("E"), 9u);
  HashTableFree(table_);
  EXPECT_EQ(HashTableKeyOfValue(table_, 9), "");
  // Adding to a table that was never set up is refused.
  EXPECT_EQ(HashTableAdd(table_, "A", 1), htNoMemory);
}

TEST_F(StringHash, BucketCountZeroKeepsOneChain) {
  ASSERT_EQ(HashTableInit(table_, 0, 1, 2), htOk);
  for (uint32_t i = 0; i < 50; ++i) ASSERT_EQ(HashTableAdd(table_, "N" + std::to_string(i), i), htOk);
  for (uint32_t i = 0; i < 50; ++i) EXPECT_EQ(Find("N" + std::to_string(i)), i);
  // "N0" was added first and so sits at the far end of the chain, which the walk has to follow
  // through 49 other entries. It also shows that 0 is an ordinary value.
  EXPECT_EQ(HashTableKeyOfValue(table_, 0), "N0");
}

}  // namespace
}  // namespace orb::common
