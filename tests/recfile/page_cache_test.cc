// Page cache: least-recently-used reuse with write-back of dirty pages,
// freed buffers taken first, pages of different blocks kept apart, a budget
// of bytes that holds more pages of shorter keys.
#include "recfile/page_cache.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/engine_fixture.h"

namespace orb::recfile {
namespace {

using testing::EngineTest;
using testing::Error;
constexpr int kKeys = 24000;

class PageCache : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();  // 8 buffers
    ASSERT_EQ(PageCacheSize(), 8);
  }
  // An index of 68-byte keys: its pages are the longest, 8 of them fill the
  // cache.
  TFileBlock* Table(const char* name, int keys, int keyLength = 68) {
    Create(name, 30, {{keyLength, false}});
    TFileBlock* fb = Open(name);
    char k[16];
    for (int i = 0; i < keys; ++i) {
      std::snprintf(k, sizeof k, "%04d", i);
      EXPECT_TRUE(EngineAddKey(fb, 1, i + 1, k));
    }
    EXPECT_TRUE(EngineFlush(fb));
    DropFileBlockPages(*fb);  // clean after the flush: every buffer free
    return fb;
  }
};

TEST_F(PageCache, LeastRecentlyUsedDirtyPageIsWrittenBackBeforeReuse) {
  TFileBlock* fb = Table("T", 600);
  ASSERT_GE(fb->keys[1].highest, 9);
  TIndexPage* p1 = GetIndexPage(*fb, 1, 1);
  ASSERT_NE(p1, nullptr);
  TPageItem first = p1->item(1);
  first.record = 4242;
  p1->setItem(1, first);
  MarkPageDirty(p1);
  for (int32_t page = 2; page <= 8; ++page) ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
  const TPageCacheStats before = PageCacheStats();
  ASSERT_NE(GetIndexPage(*fb, 9, 1), nullptr);  // the ninth page takes page 1's buffer
  EXPECT_EQ(PageCacheStats().writes, before.writes + 1);
  const std::string ix = Bytes("T.IX");
  const size_t at = size_t(IndexPagePosition(*fb, 1, 1)) + 6;
  EXPECT_EQ(uint8_t(ix[at]) | uint8_t(ix[at + 1]) << 8, 4242);
  const TIndexPage* again = GetIndexPage(*fb, 1, 1);
  EXPECT_EQ(PageCacheStats().reads, before.reads + 2);
  EXPECT_EQ(again->item(1).record, 4242);
  // Pages 3 ... 9 are still held: no further reads.
  for (int32_t page = 3; page <= 9; ++page) ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
  EXPECT_EQ(PageCacheStats().reads, before.reads + 2);
  DropFileBlockPages(*fb);
  fb->changed = 0;
  EngineCloseFileBlock(fb);
}

// A page asked for again through the buffer taken before is the hit the
// look-up gives while the buffer holds it; once the buffer went to another
// page, the page is read again, as the look-up reads it.
TEST_F(PageCache, APageAskedForAgainThroughItsBufferIsTheLookUpsHitOrRead) {
  TFileBlock* fb = Table("T", 600);
  ASSERT_GE(fb->keys[1].highest, 10);
  TIndexPage* held = GetIndexPage(*fb, 1, 1);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(GetIndexPage(*fb, 2, 1), nullptr);
  TPageCacheStats before = PageCacheStats();
  EXPECT_EQ(GetIndexPageAgain(*fb, 1, 1, held), held);
  EXPECT_FALSE(IndexPageJustRead());
  EXPECT_EQ(PageCacheStats().hits, before.hits + 1);
  EXPECT_EQ(PageCacheStats().reads, before.reads);
  // Another page through the same buffer: the look-up decides.
  EXPECT_EQ(GetIndexPageAgain(*fb, 2, 1, held), GetIndexPage(*fb, 2, 1));
  EXPECT_EQ(GetIndexPageAgain(*fb, 2, 1, nullptr), GetIndexPage(*fb, 2, 1));
  // Eight other pages take every buffer, page 1's among them.
  for (int32_t page = 3; page <= 10; ++page) ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
  before = PageCacheStats();
  const TIndexPage* again = GetIndexPageAgain(*fb, 1, 1, held);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IndexPageJustRead());
  EXPECT_EQ(PageCacheStats().reads, before.reads + 1);
  EXPECT_EQ(again->node->page, 1);
  EXPECT_EQ(again->count, GetIndexPage(*fb, 1, 1)->count);
  DropFileBlockPages(*fb);
  fb->changed = 0;
  EngineCloseFileBlock(fb);
}

// A page asked for again n times at once leaves the cache as the n asks
// one by one: the hits counted, and the page the most recent (the pages
// read after it take the other buffers first).
TEST_F(PageCache, APageAskedForAgainManyTimesAtOnceIsThoseHits) {
  TFileBlock* fb = Table("T", 1000);
  ASSERT_GE(fb->keys[1].highest, 16);
  for (const bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "at once" : "one by one");
    DropFileBlockPages(*fb);
    for (int32_t page = 1; page <= 8; ++page) ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
    TIndexPage* held = GetIndexPage(*fb, 2, 1);
    ASSERT_NE(GetIndexPage(*fb, 3, 1), nullptr);
    const TPageCacheStats before = PageCacheStats();
    if (atOnce) {
      EXPECT_EQ(GetIndexPageAgainTimes(*fb, 2, 1, held, 5), held);
    } else {
      for (int i = 0; i < 5; ++i) EXPECT_EQ(GetIndexPageAgain(*fb, 2, 1, held), held);
    }
    EXPECT_EQ(PageCacheStats().hits, before.hits + 5);
    // Seven new pages take the seven other buffers: page 2 is still held.
    for (int32_t page = 9; page <= 15; ++page) ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
    const uint64_t reads = PageCacheStats().reads;
    ASSERT_NE(GetIndexPage(*fb, 2, 1), nullptr);
    EXPECT_EQ(PageCacheStats().reads, reads);
  }
  DropFileBlockPages(*fb);
  fb->changed = 0;
  EngineCloseFileBlock(fb);
}

// Pages asked for again in turn through their buffers leave the cache as
// the asks one by one: the hits counted, the cache clock, and the order in
// which new pages take the buffers; in a ring of 64 buffers, with pages
// that moved long ago among them (their hits move them) and with pages
// that all moved just before (their hits move nothing).
TEST_F(PageCache, PagesAskedForAgainInTurnAreThoseHitsOneByOne) {
  InitPageCache(64);
  TFileBlock* fb = Table("T", 9000);
  ASSERT_GE(fb->keys[1].highest, 128);
  const std::vector<std::vector<int32_t>> cases = {{63, 1, 64, 2, 63}, {64, 63, 62, 64}, {5}};
  for (const auto& pages : cases) {
    std::vector<std::string> seen[2];
    for (const bool inTurn : {false, true}) {
      DropFileBlockPages(*fb);
      for (int32_t page = 1; page <= 64; ++page) ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
      std::vector<TIndexPage*> held;
      for (const int32_t page : pages) held.push_back(PeekIndexPage(*fb, page, 1));
      const TPageCacheStats before = PageCacheStats();
      const uint64_t stamp = NextCacheStamp();
      if (inTurn) {
        GetIndexPagesAgain(held.data(), held.size());
      } else {
        for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(GetIndexPageAgain(*fb, pages[i], 1, held[i]), held[i]);
      }
      std::string line = std::to_string(PageCacheStats().hits - before.hits) + " st" +
                         std::to_string(NextCacheStamp() - stamp) + " " + std::to_string(IndexPageJustRead());
      // New pages take the buffers one after the other: which of the first
      // 64 pages each one leaves.
      for (int32_t page = 65; page <= 128; ++page) {
        ASSERT_NE(GetIndexPage(*fb, page, 1), nullptr);
        line += " ";
        for (int32_t old = 1; old <= 64; ++old) line += PeekIndexPage(*fb, old, 1) ? "1" : "0";
      }
      seen[inTurn].push_back(line);
    }
    EXPECT_EQ(seen[1], seen[0]);
  }
  DropFileBlockPages(*fb);
  fb->changed = 0;
  EngineCloseFileBlock(fb);
}

// A buffer kept from an earlier lookup is taken as the lookup takes it: a
// hit that makes the page the most recent (the next page taken reuses
// another buffer). A kept buffer that holds another page by now, or one of
// a cache freed since (never looked at), leads to the lookup.
TEST_F(PageCache, AHeldBufferIsTakenAsALookupTakesItWhileItHoldsThePage) {
  TFileBlock* fb = Table("T", 600);
  ASSERT_GE(fb->keys[1].highest, 10);
  std::vector<TIndexPage*> held(9, nullptr);
  for (int32_t page = 1; page <= 8; ++page) ASSERT_NE(held[size_t(page)] = GetIndexPage(*fb, page, 1), nullptr);
  const uint32_t era = PageCacheEra();
  TPageCacheStats before = PageCacheStats();
  EXPECT_EQ(GetHeldIndexPage(*fb, 1, 1, held[1], era), held[1]);
  EXPECT_EQ(PageCacheStats().hits, before.hits + 1);
  EXPECT_EQ(PageCacheStats().reads, before.reads);
  ASSERT_NE(GetIndexPage(*fb, 9, 1), nullptr);  // takes page 2's buffer, the least recent
  before = PageCacheStats();
  EXPECT_EQ(GetIndexPage(*fb, 1, 1), held[1]);
  EXPECT_EQ(PageCacheStats().reads, before.reads);
  // Page 2's buffer holds page 9 now: page 2 is read again.
  TIndexPage* two = GetHeldIndexPage(*fb, 2, 1, held[2], era);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->node->page, 2);
  EXPECT_EQ(PageCacheStats().reads, before.reads + 1);
  // An era gone: the kept pointer is not followed.
  before = PageCacheStats();
  EXPECT_EQ(GetHeldIndexPage(*fb, 1, 1, reinterpret_cast<TIndexPage*>(uintptr_t(8)), era - 1), held[1]);
  EXPECT_EQ(PageCacheStats().hits, before.hits + 1);
  EngineCloseFileBlock(fb);
}

TEST_F(PageCache, AFreedPageKeepsItsLinkInItsBufferUntilTakenAgainOrWritten) {
  TFileBlock* fb = Table("T", 600);
  const std::string before = Bytes("T.IX");
  const size_t at = size_t(IndexPagePosition(*fb, 1, 8));
  ASSERT_EQ(fb->keys[1].firstFree, -1);
  ASSERT_TRUE(MarkFileBlockChanged(*fb));  // as a key change does first
  ASSERT_TRUE(FreeIndexPage(GetIndexPage(*fb, 8, 1)));
  EXPECT_EQ(fb->keys[1].firstFree, 8);
  EXPECT_EQ(fb->keys[1].freeCount, 1);
  EXPECT_EQ(Bytes("T.IX"), before) << "nothing of the index written yet";
  // Taken again from the chain: no read, no write.
  const TPageCacheStats stats = PageCacheStats();
  int32_t page = 0;
  ASSERT_NE(NewIndexPage(*fb, 1, page), nullptr);
  EXPECT_EQ(page, 8);
  EXPECT_EQ(fb->keys[1].firstFree, -1);
  EXPECT_EQ(PageCacheStats().reads, stats.reads);
  EXPECT_EQ(PageCacheStats().writes, stats.writes);
  // Freed again and flushed: the link alone reaches the disk.
  ASSERT_TRUE(FreeIndexPage(GetIndexPage(*fb, 8, 1)));
  ASSERT_TRUE(EngineFlush(fb));
  std::string after = Bytes("T.IX");
  EXPECT_EQ(after.substr(at, 4), std::string(4, '\xff'));
  after.replace(at, 4, before.substr(at, 4));
  EXPECT_EQ(after.substr(at), before.substr(at)) << "the rest of the page is left as it was";
  // A child link to the free page is damage, in the cache as on the disk.
  ASSERT_TRUE(FreeIndexPage(GetIndexPage(*fb, 7, 1)));
  EXPECT_EQ(GetIndexPage(*fb, 7, 1), nullptr);
  EXPECT_EQ(EngineStatus().error, 10010);
  ResetEngineStatus();
  DropFileBlockPages(*fb);
  fb->changed = 0;
  EngineCloseFileBlock(fb);
}

TEST_F(PageCache, ShorterPagesFillTheSameBytesWithMorePages) {
  ASSERT_EQ(PageCacheCapacity(IndexPageLength(68)), 8);
  const int shortPages = PageCacheCapacity(IndexPageLength(4));
  ASSERT_GE(shortPages, 4 * 8);
  TFileBlock* s = Table("S", 9000, 4);
  ASSERT_GT(s->keys[1].highest, shortPages);
  for (int32_t page = 1; page <= shortPages; ++page) ASSERT_NE(GetIndexPage(*s, page, 1), nullptr);
  uint64_t reads = PageCacheStats().reads;
  for (int32_t page = 1; page <= shortPages; ++page) ASSERT_NE(GetIndexPage(*s, page, 1), nullptr);
  EXPECT_EQ(PageCacheStats().reads, reads) << "all held at once";
  ASSERT_NE(GetIndexPage(*s, shortPages + 1, 1), nullptr);
  ASSERT_NE(GetIndexPage(*s, 1, 1), nullptr);
  EXPECT_EQ(PageCacheStats().reads, reads + 2) << "one more evicts the least recent";

  // Eight long pages take the room of the short ones, whose buffers go back
  // to the budget; the eight are then held together.
  TFileBlock* l = Table("L", 600);
  for (int32_t page = 1; page <= 8; ++page) ASSERT_NE(GetIndexPage(*l, page, 1), nullptr);
  reads = PageCacheStats().reads;
  for (int32_t page = 1; page <= 8; ++page) ASSERT_NE(GetIndexPage(*l, page, 1), nullptr);
  EXPECT_EQ(PageCacheStats().reads, reads);
  // The pages read back from their packed buffers as they are on disk.
  EXPECT_EQ(EngineFindKey(s, 1, "0123"), 124);
  EXPECT_EQ(EngineFindKey(l, 1, "0599"), 600);
  EXPECT_TRUE(EngineCloseFileBlock(l));
  EXPECT_TRUE(EngineCloseFileBlock(s));
}

TEST_F(PageCache, SamePageNumbersOfTwoBlocksAreTwoPages) {
  TFileBlock* a = Table("A", 10);
  Create("B", 30, {{4, false}});
  TFileBlock* b = Open("B");
  ASSERT_TRUE(EngineAddKey(b, 1, 99, "zz"));
  EXPECT_EQ(GetIndexPage(*a, 1, 1)->count, 10);
  EXPECT_EQ(GetIndexPage(*b, 1, 1)->count, 1);
  EXPECT_EQ(EngineFindKey(a, 1, "0003"), 4);
  EXPECT_EQ(EngineFindKey(b, 1, "zz"), 99);
  EXPECT_TRUE(EngineCloseFileBlock(a));
  EXPECT_EQ(EngineFindKey(b, 1, "zz"), 99);
  EXPECT_TRUE(EngineCloseFileBlock(b));
}

// A page's buffer holds the items it has, not the 62 it may have: pages
// of half their items take about half the bytes.
TEST_F(PageCache, PagesOfFewerItemsTakeFewerBytes) {
  TFileBlock* fb = Table("H", 1200);
  char k[16];
  for (int i = 1; i < 1200; i += 2) {  // every other key out: the leaves are left half full
    std::snprintf(k, sizeof k, "%04d", i);
    ASSERT_TRUE(EngineDeleteKey(fb, 1, i + 1, k));
  }
  ASSERT_TRUE(EngineFlush(fb));
  DropFileBlockPages(*fb);
  // The leaves, as a walk of the keys finds them.
  const TKeyInfo& ki = fb->keys[1];
  std::vector<int32_t> leaves;
  std::string key;
  int32_t record = 0;
  EngineResetKeyCursor(fb, 1);
  while (EngineNextKey(fb, 1, key, record)) {
    const int32_t page = ki.path[ki.depth - 1].page;
    if (GetIndexPage(*fb, page, 1)->isLeaf() && (leaves.empty() || leaves.back() != page)) leaves.push_back(page);
  }
  ResetEngineStatus();  // the walk's end
  std::vector<int32_t> small;
  for (int32_t leaf : leaves)
    if (GetIndexPage(*fb, leaf, 1)->count <= 36) small.push_back(leaf);
  ASSERT_GE(small.size(), 11u);
  DropFileBlockPages(*fb);
  // Eleven leaves of at most 36 items are held at once where eight full
  // ones would be.
  small.resize(11);
  for (int32_t leaf : small) ASSERT_NE(GetIndexPage(*fb, leaf, 1), nullptr);
  const uint64_t reads = PageCacheStats().reads;
  for (int32_t leaf : small) ASSERT_NE(GetIndexPage(*fb, leaf, 1), nullptr);
  EXPECT_EQ(PageCacheStats().reads, reads);
  // Leaves grown back to full grow their buffers and keep their items.
  for (int i = 1; i < 1200; i += 2) {
    std::snprintf(k, sizeof k, "%04d", i);
    ASSERT_TRUE(EngineAddKey(fb, 1, i + 1, k));
  }
  std::string problem;
  EXPECT_TRUE(CheckIndexTree(fb, 1, &problem)) << problem;
  EXPECT_EQ(EngineKeyCount(fb, 1), 1200);
  for (int i : {0, 1, 421, 1198, 1199}) {
    std::snprintf(k, sizeof k, "%04d", i);
    EXPECT_EQ(EngineFindKey(fb, 1, k), i + 1);
  }
  EXPECT_TRUE(EngineCloseFileBlock(fb));
}

// Index pages given up while their block holds its page writes back, and
// dirty pages at a flush, reach the disk in joined writes where each begins
// where the one before ended: the index and data files are byte for byte
// what the writes page by page leave, whatever the pages' lengths (a page
// written shorter than it was keeps the bytes after it), with gaps between
// pages, reads of pages held, and failed writes (reported, then made again).
TEST_F(PageCache, JoinedPageWritesLeaveTheBytesOfThePageByPageWrites) {
  struct TStep {
    char op;       // 'n' a new page of `count` items, 'w' new page `page` rewritten with `count` items,
                   // 'r' every page of the table read (the cache gives up the others), 'e' holding ended,
                   // 'f' a flush
    int page = 0;  // the new page's ordinal
    int count = 0;
    bool failWrite = false;  // the step's first write fails (ENOSPC); then the step is made again
  };
  struct TCase {
    const char* name;
    std::vector<TStep> steps;
    bool fewerWrites;  // the joined writes take fewer system calls
  };
  auto repeat = [](int n, TStep s) { return std::vector<TStep>(size_t(n), s); };
  auto concat = [](std::vector<std::vector<TStep>> parts) {
    std::vector<TStep> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const TStep read{'r'}, flush{'f'};
  struct TJoinedWrites {
    explicit TJoinedWrites(bool on) { UseJoinedPageWrites(on); }
    ~TJoinedWrites() { UseJoinedPageWrites(true); }
  };
  const std::vector<TCase> cases = {
      {"full pages at the end, one after the other", concat({repeat(12, {'n', 0, 62}), {read}}), true},
      {"pages shorter than the row at the end", concat({repeat(12, {'n', 0, 40}), {read}}), false},
      {"pages rewritten shorter than on the disk, between full ones",
       concat({repeat(6, {'n', 0, 62}), {read, {'w', 1, 10}, {'w', 2, 62}, {'w', 3, 30}, {'w', 4, 62}, read}}), true},
      {"gaps between the pages rewritten",
       concat({repeat(7, {'n', 0, 62}), {read, {'w', 0, 62}, {'w', 2, 62}, {'w', 3, 62}, {'w', 6, 62}, read}}), true},
      {"pages held, read back and written again",
       concat({repeat(10, {'n', 0, 62}), {{'w', 0, 20}, {'w', 1, 62}, {'w', 0, 62}, read}}), true},
      {"pages held, read back after a flush wrote the rows",
       concat({repeat(10, {'n', 0, 62}),
               {flush, {'w', 0, 20}, {'w', 1, 62}, {'w', 2, 40}, read, {'w', 0, 62}, {'w', 2, 30}, read}}),
       true},
      {"the dirty pages of a flush", concat({repeat(6, {'n', 0, 62}), {flush}}), true},
      {"the dirty pages of a flush, one shorter than its row",
       concat({repeat(3, {'n', 0, 62}), {{'n', 0, 20}}, repeat(2, {'n', 0, 62}), {flush}}), true},
      {"a failed joined write, made again",
       concat({repeat(12, {'n', 0, 62}), {{'w', 0, 30, true}, {'w', 1, 62}, read}}), true},
      {"a failed write as the holding ends: the flush fails too, then writes them",
       concat({repeat(12, {'n', 0, 62}), {{'e', 0, 0, true}, {'f', 0, 0, true}, flush}}), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    int writes[2] = {0, 0};
    for (int joined = 0; joined < 2; ++joined) {
      const std::string name = joined ? "J" : "O";
      TFileBlock* fb = Table(name.c_str(), 600);
      const int32_t old = fb->keys[1].highest;
      ASSERT_GE(old, 10);
      const TJoinedWrites use(joined != 0);
      platform::TFaultFileSystem faults;
      platform::TFileSystemScope scope(faults);
      ASSERT_TRUE(MarkFileBlockChanged(*fb));
      ASSERT_TRUE(HoldIndexPageWrites(*fb, true));
      std::vector<int32_t> pages;  // the new pages
      std::vector<int> counts;     // and the items each was last given
      auto fill = [&](TIndexPage* p, int count, int stamp) {
        ReserveIndexPage(p, count);
        p->count = uint16_t(count);
        p->left = 0;
        for (int i = 1; i <= count; ++i) {
          TPageItem it;
          it.record = stamp * 100 + i;
          it.len = uint8_t(std::snprintf(reinterpret_cast<char*>(it.key), sizeof it.key, "n%03d", i));
          p->setItem(i, it);
        }
        MarkPageDirty(p);
      };
      // A step: false when it failed.
      auto run = [&](const TStep& s, int stamp) {
        switch (s.op) {
          case 'n': {
            int32_t page = 0;
            TIndexPage* p = NewIndexPage(*fb, 1, page);
            if (p == nullptr) return false;
            pages.push_back(page);
            counts.push_back(s.count);
            p->count = 0;  // the buffer is not cleared
            fill(p, s.count, stamp);
            return true;
          }
          case 'w': {
            TIndexPage* p = GetIndexPage(*fb, pages[size_t(s.page)], 1);
            if (p == nullptr) return false;
            EXPECT_EQ(p->count, counts[size_t(s.page)]) << "the page as last written";
            counts[size_t(s.page)] = s.count;
            fill(p, s.count, stamp);
            return true;
          }
          case 'r':
            for (int32_t page = 1; page <= old; ++page)
              if (GetIndexPage(*fb, page, 1) == nullptr) return false;
            return true;
          case 'e': return HoldIndexPageWrites(*fb, false);
          default: return EngineFlush(fb);
        }
      };
      const int before = faults.Writes();
      int stamp = 0;
      for (const TStep& s : c.steps) {
        ++stamp;
        if (s.failWrite) faults.FailWrite(1, ENOSPC);
        const bool ok = run(s, stamp);
        if (s.failWrite) {
          faults.FailWrite(1 << 30, ENOSPC);  // no later write fails
          if (s.op != 'e' || joined) {
            EXPECT_FALSE(ok) << s.op << " reports the failed write";
            EXPECT_NE(Error(), 0);
          }
          ResetEngineStatus();
          if (s.op == 'e' || s.op == 'f') continue;  // what failed is written by the steps that follow
        }
        if (!ok) {
          ASSERT_TRUE(run(s, stamp)) << s.op << " " << Error();
        }
      }
      ASSERT_TRUE(HoldIndexPageWrites(*fb, false));
      ASSERT_TRUE(EngineCloseFileBlock(fb)) << Error();
      writes[joined] = faults.Writes() - before;
    }
    EXPECT_TRUE(Bytes("J.IX") == Bytes("O.IX"));
    EXPECT_TRUE(Bytes("J.DAT") == Bytes("O.DAT"));
    if (c.fewerWrites) EXPECT_LT(writes[1], writes[0]);
    else EXPECT_EQ(writes[1], writes[0]);
  }
}

// Index pages and data chunks share their bytes: chunks left unused lend
// theirs to the pages, and take them back when records are read near each
// other again.
class CacheBytes : public EngineTest {
 protected:
  CacheBytes() { buffers = 64; }  // 64 buffers of the longest page, 64 chunks
};

TEST_F(CacheBytes, UnusedChunksLendTheirBytesToPagesAndTakeThemBack) {
  constexpr int kChunks = 64, kPerChunk = int(kDataChunkSize) / 128;
  Create("D", 128, {{5, false}});
  TFileBlock* fb = Open("D");
  int32_t n = 0;
  for (int i = 1; i < kChunks * kPerChunk; ++i) ASSERT_EQ(EngineAddRecord(fb, n, Record(128).data()), i);
  char k[16];
  for (int i = 0; i < kKeys; ++i) {
    std::snprintf(k, sizeof k, "%05d", i);
    ASSERT_TRUE(EngineAddKey(fb, 1, 1 + i % 100, k));
  }
  ASSERT_TRUE(EngineFlush(fb));
  DropFileBlockPages(*fb);
  const size_t bytes = PageCacheBytes();
  const int32_t pages = fb->keys[1].highest;
  auto scan = [&] {
    const uint64_t reads = PageCacheStats().reads;
    for (int32_t page = 1; page <= pages; ++page) EXPECT_NE(GetIndexPage(*fb, page, 1), nullptr);
    return PageCacheStats().reads - reads;
  };
  // The index takes more than the page cache's own bytes: a second pass
  // reads its pages again.
  scan();
  EXPECT_GT(scan(), uint64_t(pages) / 2);
  // Chunks loaded, then left while the pages are read: they lend their
  // bytes, and the whole index is held.
  std::string r(128, '\0');
  for (int c = 0; c < kChunks; ++c) ASSERT_TRUE(EngineReadRecord(fb, c * kPerChunk + 1, r.data()));
  scan();
  EXPECT_EQ(scan(), 0u);
  EXPECT_EQ(PageCacheBytes(), bytes) << "the budget itself is the same";
  // A walk in file order takes the chunks back: walked again, all come from
  // the cache.
  auto walk = [&] {
    const uint64_t loads = DataCacheStats().loads, direct = DataCacheStats().direct;
    for (int i = 1; i < kChunks * kPerChunk; ++i) EXPECT_TRUE(EngineReadRecord(fb, i, r.data()));
    return DataCacheStats().loads - loads + DataCacheStats().direct - direct;
  };
  for (int i = 0; i < 4; ++i) walk();
  EXPECT_EQ(walk(), 0u);
  EXPECT_GT(scan(), 0u) << "the pages gave the bytes back";
  EXPECT_TRUE(EngineCloseFileBlock(fb));
}

}  // namespace
}  // namespace orb::recfile
