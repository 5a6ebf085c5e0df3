// B-tree: key order, searches and cursors, the page shapes of inserts and
// deletes, the index file's bytes, and damaged pages.
#include <gtest/gtest.h>

#include "recfile/btree_fixture.h"

namespace orb::recfile {
namespace {

// Only the sign of the result is pinned. Both argument orders are tried for each random pair, so
// the compare must also be antisymmetric.
TEST_F(BTree, KeyOrderIsBytewiseUnsignedWithPrefixFirst) {
  auto cmp = [](std::string_view a, std::string_view b) {
    return CompareKeyBytes(reinterpret_cast<const uint8_t*>(a.data()), int(a.size()),
                           reinterpret_cast<const uint8_t*>(b.data()), int(b.size()));
  };
  EXPECT_LT(cmp("AB", "ABC"), 0);
  // As signed chars 0x82 would be -126 and sort below 0x41, so this pair fails if the bytes are
  // not compared as unsigned.
  EXPECT_GT(cmp("\x82", "\x41"), 0);
  EXPECT_EQ(cmp("", ""), 0);
  EXPECT_LT(cmp("", "A"), 0);
  // Keys of every length up to the longest, differing at every place (bytes
  // with the high bit among them), against a plain unsigned byte compare.
  auto sign = [](int c) { return (c > 0) - (c < 0); };
  // The fixed seed gives the same keys on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int length = 0; length <= 68; ++length)
    for (int at = 0; at <= length; ++at)
      for (int round = 0; round < 4; ++round) {
        std::string a(size_t(length), '\0');
        // About a quarter of the bytes have the high bit set. The rest come from three letters
        // only.
        for (char& c : a) c = char(rng() % 4 == 0 ? 0x80 + rng() % 128 : 'A' + rng() % 3);
        std::string b = a;
        // The xor value is 1 to 255, never 0, so the byte at this place really changes while all
        // others stay equal. When `at` equals the length there is no byte to change, and b becomes
        // a with one byte more, the prefix case; at length 68 that makes b 69 bytes long.
        if (at < length) b[size_t(at)] = char(uint8_t(b[size_t(at)]) ^ uint8_t(1 + rng() % 255));
        else b += char(rng() % 256);
        const int want = a == b ? 0
                                : (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                                [](char x, char y) { return uint8_t(x) < uint8_t(y); })
                                       ? -1
                                       : 1);
        ASSERT_EQ(sign(cmp(a, b)), want) << length << " " << at;
        ASSERT_EQ(sign(cmp(b, a)), -want) << length << " " << at;
      }
}

// The bytes of an index after many changes in random order: splits, the
// sharing of full pages with their siblings, borrowing and merging after
// deletes. The checksum pins the page layout the engine has always written,
// so that a faster insert or delete cannot change what goes on the disk.
TEST_F(BTree, ManyChangesInRandomOrderGiveTheIndexBytesAsEver) {
  // The output of mt19937 is fixed by the standard, and plain remainders are used instead of a
  // library distribution, whose results may differ between implementations. The pinned size and
  // checksum below depend on this exact sequence, so adding, removing or moving a draw changes
  // them.
  std::mt19937 rng(20240301);
  std::vector<int> keys;
  for (int i = 0; i < 4000; ++i) {
    const int n = int(rng() % 1000000);
    // Index 1 is unique and would refuse a number drawn twice, so such a number is skipped and
    // `keys` holds each one once.
    if (!EngineKeyExists(fb, 1, K(n), 0)) {
      Add(n);
      keys.push_back(n);
    }
    // Index 2 gets 4000 items on at most 500 different keys, so it has long runs of duplicates.
    // The record i + 1 differs in every round, which keeps each pair of key and record new.
    Add(int(rng() % 500), 2, i + 1);
  }
  // The keys are in the order they were drawn, so taking every third one spreads the deletes over
  // the whole tree. Index 2 loses nothing.
  for (size_t i = 0; i < keys.size(); i += 3) ASSERT_TRUE(EngineDeleteKey(fb, 1, keys[i], K(keys[i]))) << Error();
  // Changed pages may still be only in the cache, so the file is read after the close.
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  fb = nullptr;
  const std::string ix = Bytes("T.IX");
  uint64_t h = 1469598103934665603ull;
  // Each byte is mixed in before the multiply, so the order of the bytes counts as well as their
  // values. The product wraps modulo 2^64, which is well defined for an unsigned type.
  for (unsigned char c : ix) h = (h ^ c) * 1099511628211ull;
  // 170352 is 91 rows of 1872 bytes, a row holding one page of each index: the header row and 90
  // rows of pages.
  EXPECT_EQ(ix.size(), 170352u);
  EXPECT_EQ(h, 6687001365342299867ull);
}

// A page holds at most 62 items. The 63rd key splits it into 31 and 31, and the middle one, the
// 32nd (3200), moves up into a new root.
TEST_F(BTree, SixtyThreeAscendingKeysSplitTheRootLeaf) {
  TwoLeaves();
  const TIndexPage& root = Page(Root());
  ASSERT_EQ(root.count, 1);
  EXPECT_EQ(Keys(Root()), std::vector<int>{3200});
  std::vector<int> left = Keys(root.left), right = Keys(root.item(1).child);
  ASSERT_EQ(left.size(), 31u);
  ASSERT_EQ(right.size(), 31u);
  EXPECT_EQ(left.front(), 100);
  EXPECT_EQ(left.back(), 3100);
  EXPECT_EQ(right.front(), 3300);
  EXPECT_EQ(right.back(), 6300);
  ExpectSound();
}

// The new key 132 belongs in the full left leaf. With the right leaf's 40 items, the separator and
// the new key there are 62 + 40 + 1 + 1 = 104 items; one goes back to the root as separator and
// the other 103 are shared as 52 and 51.
TEST_F(BTree, FullLeafSharesWithItsSiblingBeforeSplitting) {
  TwoLeaves();
  const int32_t leftPage = Page(Root()).left, rightPage = Page(Root()).item(1).child;
  for (int i = 101; i <= 131; ++i) Add(i);    // left leaf full: 62
  for (int i = 3301; i <= 3309; ++i) Add(i);  // right leaf: 40
  ASSERT_EQ(Page(leftPage).count, 62);
  ASSERT_EQ(Page(rightPage).count, 40);
  const int32_t highest = fb->keys[1].highest;
  Add(132);
  EXPECT_EQ(Page(leftPage).count, 52);
  EXPECT_EQ(Page(rightPage).count, 51);
  EXPECT_EQ(Page(Root()).count, 1);
  EXPECT_EQ(fb->keys[1].highest, highest);  // no page was taken
  ExpectSound();
}

// With 62 items on both sides there is no room to share. The left leaf splits into 31 and 31 and
// sends one key up, so the root has two items and three children; the full right leaf now hangs
// under the second item.
TEST_F(BTree, FullLeafWithAFullSiblingSplits) {
  TwoLeaves();
  for (int i = 101; i <= 131; ++i) Add(i);
  for (int i = 3301; i <= 3331; ++i) Add(i);
  ASSERT_EQ(Page(Page(Root()).item(1).child).count, 62);
  Add(132);
  const TIndexPage& root = Page(Root());
  EXPECT_EQ(root.count, 2);
  EXPECT_EQ(Page(root.left).count, 31);
  EXPECT_EQ(Page(root.item(1).child).count, 31);
  ExpectSound();
}

// The delete leaves 30 items on the left, below the minimum of 31. Together with the separator and
// the right leaf's 31 they make exactly 62, which fits one page. The root loses its only item, so
// the merged left page becomes the root, and the right leaf and the old root are the two free
// pages.
TEST_F(BTree, UnderflowMergesWithASiblingOfHalfAndShrinksTheRoot) {
  TwoLeaves();
  const int32_t leftPage = Page(Root()).left;
  Del(100);
  EXPECT_EQ(Root(), leftPage);
  EXPECT_EQ(Page(Root()).count, 62);
  EXPECT_TRUE(Page(Root()).isLeaf());
  EXPECT_EQ(fb->keys[1].freeCount, 2);
  ExpectSound();
}

TEST_F(BTree, UnderflowBorrowsHalfTheSiblingsSurplus) {
  TwoLeaves();
  for (int i = 3301; i <= 3305; ++i) Add(i);  // right leaf: 36
  const int32_t leftPage = Page(Root()).left, rightPage = Page(Root()).item(1).child;
  // The move goes through the root: the separator 3200 comes down, 3300 and 3301 follow it to the
  // left leaf, and 3302 goes up as the new separator. Merging is no choice here, since 30 + 1 + 36
  // is more than 62.
  Del(100);  // left 30: borrows (36 - 30) / 2 = 3
  EXPECT_EQ(Page(leftPage).count, 33);
  EXPECT_EQ(Page(rightPage).count, 33);
  EXPECT_EQ(Keys(Root()), std::vector<int>{3302});
  EXPECT_EQ(Keys(leftPage).back(), 3301);
  ExpectSound();
}

// Freed pages keep their links in the cache until written: after a close the
// chain on the disk must still hold every one of them, and adds take them
// back before growing the index.
TEST_F(BTree, PagesFreedByDeletesFormTheChainOnDiskAndAreTakenAgain) {
  for (int i = 1; i <= 3000; ++i) Add(i);
  const int32_t highest = fb->keys[1].highest;
  for (int i = 1; i <= 2800; ++i) Del(i);
  ExpectSound();
  const int32_t freed = fb->keys[1].freeCount;
  ASSERT_GT(freed, 20);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  fb = Open("T");
  ASSERT_NE(fb, nullptr);
  // The free count must survive the close and open as well as the chain itself.
  EXPECT_EQ(fb->keys[1].freeCount, freed);
  ExpectSound();
  for (int i = 1; i <= 2800; ++i) Add(i);
  ExpectSound();
  // The index must really have grown past its old highest page, or the free count below would say
  // nothing about which pages are taken first.
  ASSERT_GT(fb->keys[1].highest, highest);
  EXPECT_EQ(fb->keys[1].freeCount, 0) << "every freed page was taken before the index grew";
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  fb = Open("T");
  ExpectSound();
}

// The four extra keys bring the left leaf to 35, so it can give 3100 to the root and keep 34. With
// only 31 it would fall below the minimum, and the merge would hide the replacement.
TEST_F(BTree, DeletedInnerKeyIsReplacedByItsPredecessor) {
  TwoLeaves();
  for (int i = 101; i <= 104; ++i) Add(i);
  Del(3200);
  EXPECT_EQ(Keys(Root()), std::vector<int>{3100});
  EXPECT_EQ(Page(Page(Root()).left).count, 34);
  ExpectSound();
}

// Page numbers start at 1, so 0 stands for no page: as the root it means an empty index, as the
// leftmost child it means a leaf.
TEST_F(BTree, TheOnlyKeyGoneLeavesAnEmptyIndex) {
  Add(5);
  EXPECT_EQ(Root(), 1);
  EXPECT_EQ(Page(1).left, 0);
  Del(5);
  EXPECT_EQ(Root(), 0);
  EXPECT_EQ(EngineKeyCount(fb, 1), 0);
  Add(7);
  EXPECT_EQ(Root(), 1);  // the freed page is the next one taken
}

TEST_F(BTree, AddAndDeleteErrors) {
  Add(5);
  EXPECT_FALSE(EngineAddKey(fb, 1, 5, K(5)));
  EXPECT_EQ(Error(), 10230);
  EXPECT_FALSE(EngineAddKey(fb, 1, 9, K(5)));  // unique index: the record plays no part
  EXPECT_EQ(Error(), 10230);
  EXPECT_TRUE(EngineAddKey(fb, 2, 5, K(5)));
  EXPECT_TRUE(EngineAddKey(fb, 2, 9, K(5)));  // duplicates: another record is another item
  EXPECT_FALSE(EngineAddKey(fb, 2, 9, K(5)));
  EXPECT_EQ(Error(), 10230);
  // The key has 7 bytes and the index takes 6; it is refused, not cut.
  EXPECT_FALSE(EngineAddKey(fb, 1, 1, "1234567"));
  EXPECT_EQ(Error(), 10125);
  EXPECT_FALSE(EngineDeleteKey(fb, 1, 6, K(6)));
  EXPECT_EQ(Error(), 10220);
  // In an index with duplicates the record is part of the item, so key 5 with record 6 is not
  // found although key 5 is there twice.
  EXPECT_FALSE(EngineDeleteKey(fb, 2, 6, K(5)));
  EXPECT_EQ(Error(), 10220);
  // The counts show that none of the refused calls changed a tree.
  EXPECT_EQ(EngineKeyCount(fb, 1), 1);
  EXPECT_EQ(EngineKeyCount(fb, 2), 2);
}

TEST_F(BTree, IndexNumberOutsideTheFileIsRefusedBeforeAnyRead) {
  Add(5);
  // Reads and hits are added up so that a page found in the cache counts as an access too.
  const uint64_t reads = PageCacheStats().reads + PageCacheStats().hits;
  std::string key = K(5);
  int32_t rec = 0;
  // The table has indexes 1 and 2. 256 and 257 would become 0 and 1 if the number were cut to a
  // byte, and 257 would then pass for index 1, where the key is present.
  for (int index : {0, 3, 256, 257, -1}) {
    EXPECT_EQ(EngineFindKey(fb, index, key), 0) << index;
    EXPECT_EQ(Error(), 10164) << index;
    EXPECT_FALSE(EngineNextKey(fb, index, key, rec)) << index;
    EXPECT_EQ(Error(), 10164) << index;
    EXPECT_FALSE(EngineAddKey(fb, index, 1, key)) << index;
    EXPECT_EQ(Error(), 10164) << index;
  }
  EXPECT_EQ(PageCacheStats().reads + PageCacheStats().hits, reads);
}

TEST_F(BTree, DuplicatesAreOrderedByRecord) {
  ASSERT_TRUE(EngineAddKey(fb, 2, 7, "X"));
  ASSERT_TRUE(EngineAddKey(fb, 2, 3, "X"));
  // Record 7 was added first, yet the search gives 3: a key with several records is found at its
  // lowest one.
  EXPECT_EQ(EngineFindKey(fb, 2, "X"), 3);
  std::string key = "X";
  int32_t rec = 3;
  ASSERT_TRUE(EngineNextKey(fb, 2, key, rec));
  EXPECT_EQ(rec, 7);
  // Record 0 asks for the key under any record; another number asks for that very pair.
  EXPECT_TRUE(EngineKeyExists(fb, 2, "X", 0));
  EXPECT_TRUE(EngineKeyExists(fb, 2, "X", 7));
  EXPECT_FALSE(EngineKeyExists(fb, 2, "X", 5));
  EXPECT_EQ(EngineFindKey(fb, 2, "Y"), 0);
  EXPECT_EQ(Error(), 10200);
}

TEST_F(BTree, SearchesAtTheEnds) {
  for (int i = 1; i <= 100; ++i) Add(i * 10);
  // The key is both input and output: the search puts the key it found, 20, in place of 15. That
  // is why it is set again before each search below.
  std::string key = K(15);
  EXPECT_EQ(EngineSearchKey(fb, 1, key), 20);
  EXPECT_EQ(key, K(20));
  key = K(5000);
  EXPECT_EQ(EngineSearchKey(fb, 1, key), 0);
  EXPECT_EQ(Error(), 10210);
  key = K(5000);
  int32_t rec = 0;
  // Where the plain search fails past the end, this one falls back to the last key and gives its
  // record through the parameter.
  ASSERT_TRUE(EngineSearchKeyOrLast(fb, 1, key, rec));
  EXPECT_EQ(key, K(1000));
  EXPECT_EQ(rec, 1000);

  // Direction 0 accepts only the key itself, 1 also the next greater and -1 the next smaller. Each
  // way of failing has its own error. `expectKey` counts only in the rows that succeed, `error`
  // only in the others.
  struct Case {
    int key, direction;
    bool ok;
    int expectKey;
    int32_t error;
  } cases[] = {
      {500, 0, true, 500, 0},    {505, 1, true, 510, 0},     {505, -1, true, 500, 0},
      {505, 0, false, 0, 10270}, {5000, 1, false, 0, 10250}, {1, -1, false, 0, 10260},
  };
  for (const Case& c : cases) {
    key = K(c.key);
    rec = c.key;
    EXPECT_EQ(EngineSearchKeyDirected(fb, 1, key, rec, c.direction), c.ok) << c.key << " " << c.direction;
    if (c.ok) {
      EXPECT_EQ(key, K(c.expectKey));
      EXPECT_EQ(rec, c.expectKey);
    } else {
      EXPECT_EQ(Error(), c.error);
    }
  }
}

// 200 keys do not fit one page of 62, so both walks pass between leaves and the keys of inner
// pages.
TEST_F(BTree, WalksBothWaysAndStartAgainAfterTheEnd) {
  for (int i = 1; i <= 200; ++i) Add(i);
  ExpectSound();
  std::string key;
  int32_t rec = 0;
  EngineResetKeyCursor(fb, 1);
  for (int i = 1; i <= 200; ++i) {
    ASSERT_TRUE(EngineNextKey(fb, 1, key, rec));
    ASSERT_EQ(rec, i);
  }
  EXPECT_FALSE(EngineNextKey(fb, 1, key, rec));
  EXPECT_EQ(Error(), 10250);
  // The failed step left the cursor with no position, so the next one begins at the first key
  // instead of failing again. Backwards the same holds from the last key.
  ASSERT_TRUE(EngineNextKey(fb, 1, key, rec));
  EXPECT_EQ(rec, 1);
  EngineResetKeyCursor(fb, 1);
  for (int i = 200; i >= 1; --i) {
    ASSERT_TRUE(EnginePrevKey(fb, 1, key, rec));
    ASSERT_EQ(rec, i);
  }
  EXPECT_FALSE(EnginePrevKey(fb, 1, key, rec));
  EXPECT_EQ(Error(), 10260);
  ASSERT_TRUE(EnginePrevKey(fb, 1, key, rec));
  EXPECT_EQ(rec, 200);
}

TEST_F(BTree, StepAfterAChangeResumesFromTheCallersKey) {
  for (int i = 1; i <= 100; ++i) Add(i * 10);
  std::string key = K(500);
  int32_t rec = 0;
  ASSERT_EQ(EngineSearchKey(fb, 1, key), 500);
  // The search returns the record and does not store it, so it is set by hand: a step that resumes
  // needs both the key and its record.
  rec = 500;
  // Any change to the tree makes the cursor's place invalid. The step then looks up the caller's
  // key again and sees the tree as it now is: from 500 the next key is 505, which was not there
  // when the cursor was set.
  Add(505);
  Del(510);
  ASSERT_TRUE(EngineNextKey(fb, 1, key, rec));
  EXPECT_EQ(key, K(505));
  Add(506);
  ASSERT_TRUE(EnginePrevKey(fb, 1, key, rec));
  EXPECT_EQ(key, K(500));
  Del(500);
  ASSERT_TRUE(EnginePrevKey(fb, 1, key, rec));  // the key itself is gone: the greatest smaller
  EXPECT_EQ(key, K(490));

  SetEngineKeyResume(fb, 1, false);
  EXPECT_FALSE(GetEngineKeyResume(fb, 1));
  // This change is what makes the two steps fail. With resuming switched off, a step after a
  // change is refused, with a separate error for each direction.
  Add(507);
  EXPECT_FALSE(EngineNextKey(fb, 1, key, rec));
  EXPECT_EQ(Error(), 10255);
  EXPECT_FALSE(EnginePrevKey(fb, 1, key, rec));
  EXPECT_EQ(Error(), 10265);
}

TEST_F(BTree, ApproximatePositions) {
  std::string key;
  int32_t rec = 0;
  // An empty index has no positions, and each of the two functions reports that with its own
  // error.
  EXPECT_FALSE(EngineKeyAtPosition(fb, 1, 0, 100, key, rec));
  EXPECT_EQ(Error(), 10280);
  EXPECT_EQ(EngineKeyPosition(fb, 1, K(1), 0, 100), 0);
  EXPECT_EQ(Error(), 10285);
  TwoLeaves();
  EXPECT_EQ(EngineKeyPosition(fb, 1, K(100), 0, 0), 0);
  EXPECT_EQ(Error(), 10425);
  EXPECT_FALSE(EngineKeyAtPosition(fb, 1, 101, 100, key, rec));
  EXPECT_EQ(Error(), 10420);

  // Position 0 is the place before the first key: the call succeeds with an empty key and record
  // 0.
  ASSERT_TRUE(EngineKeyAtPosition(fb, 1, 0, 100, key, rec));
  EXPECT_EQ(key, "");
  EXPECT_EQ(rec, 0);
  ASSERT_TRUE(EngineKeyAtPosition(fb, 1, 100, 100, key, rec));
  EXPECT_GT(std::stoi(key), 3200);  // in the last subtree
  int32_t last = -1;
  for (int k : {100, 1600, 3200, 4800, 6300}) {
    const int32_t pos = EngineKeyPosition(fb, 1, K(k), 0, 100);
    // 0 is a valid position as well as the result of a failed call, so only the status tells them
    // apart.
    ASSERT_TRUE(EngineStatus().ok);
    EXPECT_GE(pos, last) << k;
    EXPECT_LE(pos, 100);
    last = pos;
  }
  // The loop asks only that positions never fall, which a constant 0 would also pass; this rules
  // that out.
  EXPECT_GT(last, 50);
}

TEST_F(BTree, IndexFileBytesOfAFreshTableAndAfterTheFirstKey) {
  EngineCloseFileBlock(fb);
  Create("U", 21, {{4, false}, {8, false}});
  const std::string fresh = Bytes("U.IX");
  ASSERT_EQ(fresh.size(), 1872u);
  // Builds the 28 header bytes of an index without keys. The page length is stored low byte first,
  // so 812 (0x032C) becomes 2C 03, and 0x3E is the 62 items a page can hold. The literal needs its
  // explicit length because it contains zero bytes.
  auto header = [](int pageLength) {
    std::string h("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0", 12);
    h += char(pageLength & 0xFF);
    h += char(pageLength >> 8);
    h += std::string(2 + 4 + 2 + 4, '\0');
    h += "\x3E";
    h += '\0';
    return h;
  };
  EXPECT_EQ(fresh.substr(0, 28), header(812));
  EXPECT_EQ(fresh.substr(812, 28), header(1060));
  EXPECT_EQ(fresh.substr(28, 812 - 28), std::string(812 - 28, '\0'));
  // The second header starts at 812, after a whole page length of the first, and ends at 840.
  EXPECT_EQ(fresh.substr(840), std::string(1872 - 840, '\0'));

  fb = Open("U");
  ASSERT_NE(fb, nullptr);
  int32_t n = 0;
  const std::string r = Record(21, "abc");
  ASSERT_EQ(EngineAddRecord(fb, n, r.data()), 1);
  ASSERT_TRUE(EngineAddKey(fb, 1, 1, "KEY"));
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(Size("U.DAT"), 42);
  const std::string ix = Bytes("U.IX");
  // Two rows of 812 + 1060 bytes: the headers and page 1. The file grows by whole rows, so index 2
  // has its place in the new row although it holds no key.
  ASSERT_EQ(ix.size(), 3744u);
  // Index 1: one page, root 1, one key.
  EXPECT_EQ(ix.substr(0, 28),
            std::string("\xFF\xFF\xFF\xFF\0\0\0\0\x01\0\0\0\x2C\x03\0\0\x01\0\0\0\0\0\x01\0\0\0\x3E\0", 28));
  // Page 1 of index 1: count 1, leftmost 0, record 1, child 0, "KEY" in 4 bytes.
  EXPECT_EQ(ix.substr(1872, 6 + 13), std::string("\x01\0\0\0\0\0\x01\0\0\0\0\0\0\0\x03KEY\0", 19));
  // The unused part of the page must reach the disk as zeros.
  EXPECT_EQ(ix.substr(1872 + 19, 812 - 19), std::string(812 - 19, '\0'));
}

// An item takes 4 bytes for the record, 4 for the child, 1 for the key's length and 10 for the
// key, and a page has 6 bytes before its items: 6 + 62 * 19 = 1184.
TEST_F(BTree, KeyLengthTenGivesPagesOf1184AndRowsSideBySide) {
  EngineCloseFileBlock(fb);
  Create("W", 40, {{10, false}, {10, false}});
  EXPECT_EQ(Size("W.IX"), 2 * 1184);
  fb = Open("W");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->rowSize, 2368);
  // Row 0 holds the headers, so page 3 is in the row at 3 * 2368, and index 2 comes after the 1184
  // bytes of index 1.
  EXPECT_EQ(IndexPagePosition(*fb, 2, 3), 3 * 2368 + 1184);
  // Three pages of index 2 (63 keys split once), one of index 1.
  for (int i = 1; i <= 63; ++i) ASSERT_TRUE(EngineAddKey(fb, 2, i, K(i)));
  ASSERT_TRUE(EngineAddKey(fb, 1, 1, "only"));
  // The number of rows follows the index with the most pages, here index 2 with three.
  EXPECT_EQ(fb->rows, 3);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_EQ(Size("W.IX"), 4 * 2368);
  const std::string ix = Bytes("W.IX");
  // Page 3 of index 2 is the new root: one item, the 32nd key.
  const std::string root = ix.substr(3 * 2368 + 1184, 6 + 19);
  EXPECT_EQ(root.substr(0, 2), std::string("\x01\0", 2));
  // The key's length is at 14, after the page's 6 bytes and the item's record and child. Only the
  // 6 bytes in use of the 10-byte key field are compared.
  EXPECT_EQ(root.substr(14, 7), "\x06" + K(32));
}

// Damaged pages are reported as an error in the index file, never read
// past the page.
TEST_F(BTree, DamagedPagesAreReportedNotFollowed) {
  TwoLeaves();
  // The page numbers are taken while the table is open, since the damage is done to the closed
  // file.
  const int32_t root = Root(), leftPage = Page(root).left;
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  const long rowSize = 2 * IndexPageLength(6);
  const long leftAt = leftPage * rowSize, rootAt = root * rowSize;
  struct Case {
    const char* what;
    long pos;
    std::string bytes;
  } cases[] = {
      {"63 items", leftAt, std::string("\x3F\0", 2)},
      {"key longer than the index's", leftAt + 6 + 8, "\x07"},
      {"child past the index's pages", rootAt + 2, std::string("\x40\0\0\0", 4)},
      {"child pointing to its own page", rootAt + 2, std::string(1, char(root)) + std::string(3, '\0')},
  };
  const std::string saved = Bytes("T.IX");
  for (const Case& c : cases) {
    // Each case starts from the sound file, so it meets only its own damage.
    PutBytes("T.IX", saved);
    Patch("T.IX", c.pos, c.bytes);
    fb = Open("T");
    ASSERT_NE(fb, nullptr) << c.what;
    // Key 100 is reached through the root's leftmost child and the left leaf, so the search meets
    // every damaged place. The same holds for adding 150.
    std::string key = K(100);
    EXPECT_EQ(EngineSearchKey(fb, 1, key), 0) << c.what;
    EXPECT_EQ(Error(), 10010) << c.what;
    EXPECT_FALSE(EngineAddKey(fb, 1, 1, K(150))) << c.what;
    EXPECT_EQ(Error(), 10010) << c.what;
    DropFileBlockPages(*fb);  // do not write the damaged pages back
    fb->changed = 0;
    EngineCloseFileBlock(fb);
  }
}

// The two leaves and their root had used three pages. After the clear, numbering starts over, so
// the first new key is on page 1 again.
TEST_F(BTree, ClearIndexEmptiesItAndGrowsAgainFromPageOne) {
  TwoLeaves();
  ASSERT_TRUE(EngineClearIndex(fb, 1));
  EXPECT_EQ(Root(), 0);
  EXPECT_EQ(EngineKeyCount(fb, 1), 0);
  std::string key;
  int32_t rec = 0;
  EngineResetKeyCursor(fb, 1);
  EXPECT_FALSE(EngineNextKey(fb, 1, key, rec));
  EXPECT_EQ(Error(), 10250);
  Add(1);
  EXPECT_EQ(Root(), 1);
  ExpectSound();
}

}  // namespace
}  // namespace orb::recfile
