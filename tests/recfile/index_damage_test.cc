// Random damage of the index file, then the operations of the engine over
// it: every page read checks what it cheaply can and reports damage
// (10010, the rebuild) instead of walking on, so nothing reads or writes
// outside its buffers (the suite runs under the sanitizers), and a walk
// that ends without a damage report reads consistent: a key for every
// record, in the index's order.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/le.h"
#include "recfile/btree.h"
#include "recfile/engine_fixture.h"
#include "recfile/file_block.h"

namespace orb::recfile::testing {
namespace {

constexpr int kLen = 40;

// The errors of a damaged table, for which the program layer offers the
// rebuild.
bool IsDamage(int32_t e) { return e == 10010 || e == 10011 || e == 10060 || e == 10070 || (e >= 10120 && e <= 10122); }
constexpr int kRecords = 2100;  // three levels in index 1: 2,100 keys do not fit two

std::string Key(int index, int n) {
  char b[16];
  if (index == 1) snprintf(b, sizeof b, "%08d", n * 7);
  if (index == 2) snprintf(b, sizeof b, "%06d", n % 37);  // duplicates
  if (index == 3) snprintf(b, sizeof b, "K%09d", (n * 7919) % 100003);
  return b;
}

class IndexDamage : public EngineTest {
 protected:
  void SetUp() override {
    buffers = 8;
    EngineTest::SetUp();
    Create("T", kLen, {{8, false}, {6, true}, {10, false}});
    TFileBlock* fb = Open("T");
    ASSERT_NE(fb, nullptr);
    for (int n = 1; n <= kRecords; ++n) {
      int32_t r = 0;
      const std::string rec = Record(kLen, Key(1, n));
      ASSERT_NE(EngineAddRecord(fb, r, rec.data()), 0);
      for (int i = 1; i <= 3; ++i) ASSERT_TRUE(EngineAddKey(fb, i, r, Key(i, n))) << EngineStatus().error;
    }
    for (int i = 1; i <= 3; ++i) {
      highest[size_t(i)] = fb->keys[size_t(i)].highest;
      pageLength[size_t(i)] = fb->keys[size_t(i)].length;
      rowOffset[size_t(i)] = fb->keys[size_t(i)].rowOffset;
    }
    rowSize = fb->rowSize;
    ASSERT_TRUE(EngineCloseFileBlock(fb));
    dat = Bytes("T.DAT");
    ix = Bytes("T.IX");
  }

  // Some bytes of the index file changed: mostly the fields a walk is
  // steered by (counts, child links, key lengths, header fields), some
  // anywhere.
  std::string Damaged(std::mt19937& gen) const {
    std::string d = ix;
    const int changes = 1 + int(gen() % 3);
    for (int c = 0; c < changes; ++c) {
      const int i = 1 + int(gen() % 3);
      size_t at = 0;
      const unsigned kind = gen() % 10;
      if (kind == 0) {
        at = size_t(rowOffset[size_t(i)]) + gen() % 28;  // the index header
      } else if (kind == 9) {
        at = gen() % d.size();
      } else {
        const int32_t page = 1 + int32_t(gen() % uint32_t(highest[size_t(i)]));
        const size_t base = size_t(page) * size_t(rowSize) + size_t(rowOffset[size_t(i)]);
        const int keyLen = (pageLength[size_t(i)] - 6) / 62 - 9;
        const int item = int(gen() % 62);
        const size_t fields[] = {0,
                                 1,
                                 2,
                                 3,
                                 4,
                                 5,
                                 6 + size_t(item) * size_t(keyLen + 9) + 4,
                                 6 + size_t(item) * size_t(keyLen + 9) + 7,
                                 6 + size_t(item) * size_t(keyLen + 9) + 8,
                                 6 + size_t(item) * size_t(keyLen + 9) + 9};
        at = base + fields[gen() % 10];
      }
      if (at >= d.size()) continue;
      const unsigned how = gen() % 3;
      if (how == 0) d[at] = char(uint8_t(d[at]) ^ uint8_t(1u << (gen() % 8)));
      if (how == 1) d[at] = char(gen());
      if (how == 2) d[at] = char(0xFF);
    }
    return d;
  }

  // A whole walk: the number of keys, or -1 after a failure other than the
  // end (which must then be a damage report). A walk that ends has given
  // its keys in the index's order.
  int Walk(TFileBlock* fb, int index, bool forward, int& damageReports) {
    EngineResetKeyCursor(fb, index);
    std::string k, previous;
    int32_t r = 0, previousRecord = 0;
    int n = 0;
    bool inOrder = true;
    while (forward ? EngineNextKey(fb, index, k, r) : EnginePrevKey(fb, index, k, r)) {
      if (++n > 10 * kRecords) return -1;  // a walk that does not end
      if (n > 1) {
        int c = CompareKeyBytes(reinterpret_cast<const uint8_t*>(previous.data()), int(previous.size()),
                                reinterpret_cast<const uint8_t*>(k.data()), int(k.size()));
        if (c == 0 && index == 2) c = previousRecord < r ? -1 : (previousRecord > r ? 1 : 0);  // duplicates
        inOrder = inOrder && (forward ? c < 0 : c > 0);
      }
      previous = k;
      previousRecord = r;
    }
    const int32_t e = EngineStatus().error;
    ResetEngineStatus();
    if (e == (forward ? 10250 : 10260)) {
      EXPECT_TRUE(inOrder) << "index " << index << (forward ? " forward" : " backward");
      return n;
    }
    EXPECT_TRUE(IsDamage(e)) << "index " << index << ": " << e;
    ++damageReports;
    return -1;
  }

  std::string dat, ix;
  int32_t highest[4] = {}, pageLength[4] = {}, rowOffset[4] = {};
  int32_t rowSize = 0;
};

// Every mutated table either reads consistent or offers the rebuild.
TEST_F(IndexDamage, RandomDamageIsReportedOrHarmlessAndAWalkNeverLosesKeysInSilence) {
  int refusedOpens = 0, damageReports = 0, silentLoss = 0, cleanWalks = 0;
  for (int round = 0; round < 600; ++round) {
    // Two seeds: the damage of the older rounds, and more of it.
    static std::mt19937 gen(22);
    if (round == 300) gen.seed(93);
    SCOPED_TRACE("round " + std::to_string(round));
    PutBytes("T.DAT", dat);
    PutBytes("T.IX", Damaged(gen));
    TFileBlock* fb = nullptr;
    if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, false)) {
      const int32_t e = EngineStatus().error;
      EXPECT_TRUE(IsDamage(e)) << e;
      ++refusedOpens;
      continue;
    }
    // Walks both ways over every index: each record has a key in each.
    for (int i = 1; i <= 3; ++i)
      for (const bool forward : {true, false}) {
        const int n = Walk(fb, i, forward, damageReports);
        if (n < 0) continue;
        ++cleanWalks;
        if (n != kRecords) ++silentLoss;
        EXPECT_EQ(n, kRecords) << "index " << i << (forward ? " forward" : " backward");
      }
    // Changes and searches over whatever the damage left.
    for (int j = 0; j < 40; ++j) {
      const int i = 1 + int(gen() % 3);
      const int n = 1 + int(gen() % uint32_t(kRecords));
      switch (gen() % 6) {
        case 0:
        case 1: EngineAddKey(fb, i, kRecords + j + 1, Key(i, kRecords + 1 + int(gen() % 5000))); break;
        case 2: EngineDeleteKey(fb, i, n, Key(i, n)); break;
        case 3: EngineFindKey(fb, i, Key(i, n)); break;
        case 4: {
          std::string k;
          int32_t r = 0;
          EngineKeyPosition(fb, i, Key(i, n), n, 1000);
          ResetEngineStatus();
          EngineKeyAtPosition(fb, i, int32_t(gen() % 1001), 1000, k, r);
          break;
        }
        default: {
          std::string k = Key(i, n);
          int32_t r = n;
          EngineSearchKeyDirected(fb, i, k, r, 1);
          ResetEngineStatus();
          EnginePrevKey(fb, i, k, r);
        }
      }
      ResetEngineStatus();
    }
    for (int i = 1; i <= 3; ++i) Walk(fb, i, true, damageReports);
    EngineCloseFileBlock(fb);
    ResetEngineStatus();
  }
  EXPECT_EQ(silentLoss, 0);
  // The damage was seen: refused opens and damage reports, and clean walks
  // where it fell on bytes that nothing is steered by.
  EXPECT_GT(refusedOpens, 0);
  EXPECT_GT(damageReports, 0);
  EXPECT_GT(cleanWalks, 0);
}

// The guard of the index header against the file's size counts in 64 bits:
// a highest page of 2^31 - 1 is refused as damage.
TEST_F(IndexDamage, AHighestPageOfTwoToTheThirtyFirstMinusOneIsDamage) {
  std::string d = ix;
  PutLE32(reinterpret_cast<uint8_t*>(d.data()) + rowOffset[2] + 8, 0x7FFFFFFFu);
  PutBytes("T.IX", d);
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(EngineOpenFileBlock(fb, Path("T"), false, false, false, false));
  EXPECT_EQ(EngineStatus().error, 10120);
}

}  // namespace
}  // namespace orb::recfile::testing
