// B-tree adds of keys in order and the lean paths: each gives the steps and
// the index bytes of the same keys added one by one through the general change,
// also across reshapes at a page end, runs of one key, keys of varying length
// and a failing write.
#include <gtest/gtest.h>

#include "recfile/btree_fixture.h"

namespace orb::recfile {
namespace {

// Keys added in ascending runs go into the leaf of the one before without
// a descent. The tree is the one the descent gives: the same changes on a
// second table, where a refused delete before each add (a change of the
// tree) makes every add descend, leave the same pages.
TEST_F(BTree, AscendingRunsGiveTheBytesOfAddsThatDescendEveryTime) {
  Create("U", 30, {{6, false}, {6, true}});
  TFileBlock* other = Open("U");
  ASSERT_NE(other, nullptr);
  std::mt19937 rng(4242);
  std::vector<std::pair<int, int32_t>> added;  // key 1 numbers, for deletes
  int next = 0;
  int32_t record = 0;
  auto both = [&](int index, int n, int32_t rec) {
    ASSERT_TRUE(EngineAddKey(fb, index, rec, K(n))) << n << " " << Error();
    EXPECT_FALSE(EngineDeleteKey(other, index, 1, K(999999)));
    ASSERT_TRUE(EngineAddKey(other, index, rec, K(n))) << n << " " << Error();
  };
  for (int run = 0; run < 300; ++run) {
    const int kind = int(rng() % 4);
    const int length = 1 + int(rng() % 120);
    if (kind == 0) {
      // Ascending unique keys from somewhere, some of them taken already.
      next = int(rng() % 900000);
      for (int i = 0; i < length; ++i) {
        next += 1 + int(rng() % 3);
        if (EngineKeyExists(fb, 1, K(next), 0)) continue;
        both(1, next, next);
        added.emplace_back(next, next);
      }
    } else if (kind == 1) {
      // Equal keys on the index that allows them, records ascending, then
      // the next keys.
      int n = int(rng() % 500);
      for (int i = 0; i < length; ++i) {
        if (rng() % 5 == 0) ++n;
        both(2, n, ++record);
      }
    } else if (kind == 2) {
      for (int i = 0; i < length; ++i) {
        const int n = int(rng() % 1000000);
        if (EngineKeyExists(fb, 1, K(n), 0)) continue;
        both(1, n, n);
        added.emplace_back(n, n);
      }
    } else {
      for (int i = 0; i < length / 4 && !added.empty(); ++i) {
        const size_t at = rng() % added.size();
        ASSERT_TRUE(EngineDeleteKey(fb, 1, added[at].second, K(added[at].first))) << Error();
        ASSERT_TRUE(EngineDeleteKey(other, 1, added[at].second, K(added[at].first))) << Error();
        added.erase(added.begin() + std::ptrdiff_t(at));
      }
    }
  }
  ExpectSound(1);
  ExpectSound(2);
  // Page for page the same items (the refused deletes read other pages, so
  // the bytes past each page's items, left from earlier writes, may differ).
  auto pages = [](TFileBlock* b, int index) {
    std::string all;
    for (int32_t pg = 1; pg <= b->keys[size_t(index)].highest; ++pg) {
      const TIndexPage* x = GetIndexPage(*b, pg, index);
      if (x == nullptr) return std::string("unreadable");
      all += std::to_string(pg) + ":" + std::to_string(x->count) + "/" + std::to_string(x->left);
      for (int i = 1; i <= x->count; ++i) {
        const TPageItem it = x->item(i);
        all += " " + std::string(reinterpret_cast<const char*>(it.key), it.len) + "@" + std::to_string(it.record) +
               ">" + std::to_string(it.child);
      }
      all += "\n";
    }
    return all;
  };
  for (int index = 1; index <= 2; ++index) {
    EXPECT_EQ(fb->keys[size_t(index)].root, other->keys[size_t(index)].root);
    EXPECT_EQ(fb->keys[size_t(index)].highest, other->keys[size_t(index)].highest);
    EXPECT_TRUE(pages(fb, index) == pages(other, index)) << "index " << index;
  }
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  fb = nullptr;
  ASSERT_TRUE(EngineCloseFileBlock(other));
}

// Keys handed over in the index's order (as from a sort) by the add for
// sorted keys leave the index file byte for byte as the adds one by one:
// fresh tables filled from empty (one key, sizes at the page boundaries,
// trees of three levels), equal keys with their records ascending, runs
// broken by a smaller key or a key present already, and an index that
// held keys in random order before. The page cache is small, so that
// pages are written and read again on the way.
TEST_F(BTree, KeysAddedInOrderGiveTheIndexBytesOfAddsOneByOne) {
  struct TAdd {
    int index, key;
    int32_t record;
  };
  auto ascending = [](int index, int count, int first, int step) {
    std::vector<TAdd> v;
    for (int i = 0; i < count; ++i) v.push_back({index, first + i * step, first + i * step});
    return v;
  };
  auto equalKeys = [](int count, int perKey) {
    std::vector<TAdd> v;
    for (int i = 0; i < count; ++i) v.push_back({2, i / perKey, i + 1});
    return v;
  };
  auto join = [](std::vector<std::vector<TAdd>> parts) {
    std::vector<TAdd> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  std::mt19937 rng(515);
  std::vector<TAdd> random;
  for (int i = 0; i < 700; ++i) random.push_back({1, int(rng() % 900000), 0});
  for (TAdd& a : random) a.record = a.key;
  const struct {
    const char* name;
    std::vector<TAdd> adds;
  } cases[] = {
      {"empty", {}},
      {"one key", ascending(1, 1, 5, 1)},
      {"a full leaf", ascending(1, 62, 10, 3)},
      {"a full leaf and one", ascending(1, 63, 10, 3)},
      {"two full leaves and one", ascending(1, 125, 10, 3)},
      {"three levels", ascending(1, 6000, 7, 2)},
      {"equal keys, records ascending", equalKeys(4000, 90)},
      {"both indexes in turn",
       [&] {
         std::vector<TAdd> v;
         for (int i = 0; i < 1500; ++i) {
           v.push_back({1, 100 + i, 100 + i});
           v.push_back({2, i / 7, i + 1});
         }
         return v;
       }()},
      {"runs broken by smaller keys", join({ascending(1, 300, 5000, 2), ascending(1, 200, 100, 3),
                                            ascending(1, 150, 5001, 2), ascending(1, 400, 90000, 1)})},
      {"a key present already", join({ascending(1, 100, 10, 1), ascending(1, 3, 50, 1), ascending(1, 80, 110, 1)})},
      {"after keys in random order", join({random, ascending(1, 3000, 900001, 1), ascending(1, 500, 12, 1700)})},
      {"dense runs into the middle of a tree", join({random, ascending(1, 400, 450001, 1), ascending(1, 300, 20001, 1),
                                                     ascending(2, 2000, 10, 5), ascending(2, 600, 3001, 1)})},
      {"a dense run across the leaves of a tree of three levels",
       [&] {
         std::vector<TAdd> v = ascending(1, 6000, 10, 10);
         for (int n = 35001; n < 42000; ++n)
           if (n % 10 != 0) v.push_back({1, n, n});
         return v;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Create("A", 30, {{6, false}, {6, true}});
    Create("B", 30, {{6, false}, {6, true}});
    Create("C", 30, {{6, false}, {6, true}});
    TFileBlock* a = Open("A");
    TFileBlock* b = Open("B");
    TFileBlock* d = Open("C");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(d, nullptr);
    for (const TAdd& add : c.adds) {
      const bool one = EngineAddKey(a, add.index, add.record, K(add.key));
      const int32_t oneError = Error();
      const bool inOrder = EngineAddKeyInOrder(b, add.index, add.record, K(add.key));
      ASSERT_EQ(inOrder, one) << add.key;
      ASSERT_EQ(Error(), oneError) << add.key;
      // C takes every key by the descent from the root: no insert follows
      // the leaf of the one before.
      d->keys[size_t(add.index)].hintLeaf = 0;
      ASSERT_EQ(EngineAddKey(d, add.index, add.record, K(add.key)), one) << add.key;
    }
    for (int index = 1; index <= 2; ++index) {
      EXPECT_EQ(EngineKeyCount(b, index), EngineKeyCount(a, index));
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(b, index, &problem)) << problem;
    }
    ASSERT_TRUE(EngineCloseFileBlock(a));
    ASSERT_TRUE(EngineCloseFileBlock(b));
    ASSERT_TRUE(EngineCloseFileBlock(d));
    EXPECT_TRUE(Bytes("A.IX") == Bytes("B.IX"));
    EXPECT_TRUE(Bytes("A.DAT") == Bytes("B.DAT"));
    EXPECT_TRUE(Bytes("C.IX") == Bytes("A.IX"));
  }
}

// A search for a key that follows the last insert takes that insert's path
// instead of searching the inner pages: what it answers, the cursor it
// leaves (and the steps from there), the pages the cache is asked for, and
// the index file's bytes are those of the search from the root. Each case
// runs once with the hint and once with every search made from the root,
// in a cache of eight buffers of long keys, so that pages are written and
// read again:
// imports that ask for each key before adding it (a unique index, equal
// keys, three levels), keys present, smaller and greater ones between the
// adds, runs into the middle of a tree of keys in random order, deletes.
TEST_F(BTree, SearchesAfterInsertsInOrderAnswerAsTheSearchFromTheRoot) {
  // 'f' search, 'i' search and add when absent, 'a' add, 'n' / 'p' search
  // and step on / back, 'd' delete.
  struct TOp {
    char what;
    int index, key;
    int32_t record;
  };
  auto run = [](char what, int index, int count, int first, int step) {
    std::vector<TOp> v;
    for (int i = 0; i < count; ++i) v.push_back({what, index, first + i * step, first + i * step});
    return v;
  };
  auto join = [](std::vector<std::vector<TOp>> parts) {
    std::vector<TOp> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  std::mt19937 rng(1729);
  std::vector<TOp> random;
  for (int i = 0; i < 3000; ++i) {
    const int n = int(rng() % 900000);
    random.push_back({'i', 1, n, n});
  }
  const struct {
    const char* name;
    std::vector<TOp> ops;
  } cases[] = {
      {"an import into an empty index", run('i', 1, 7000, 5, 2)},
      {"the same keys twice", join({run('i', 1, 300, 5, 2), run('i', 1, 300, 5, 2)})},
      {"equal keys",
       [] {
         std::vector<TOp> v;
         for (int i = 0; i < 3000; ++i) v.push_back({i % 3 ? 'i' : 'f', 2, i / 40, i + 1});
         return v;
       }()},
      {"present, smaller and greater keys between the adds",
       [] {
         std::vector<TOp> v;
         for (int i = 1; i <= 2500; ++i) {
           v.push_back({'a', 1, i * 4, i * 4});
           v.push_back({"fnpf"[i % 4], 1, i * 4 - (i % 3) * 3, 0});
           v.push_back({'f', 1, i * 4 + 1 + (i % 5) * 200, 0});
         }
         return v;
       }()},
      {"steps after searches past the last key",
       [] {
         std::vector<TOp> v;
         for (int i = 1; i <= 1500; ++i) {
           v.push_back({'a', 1, i * 2, i * 2});
           v.push_back({i % 2 ? 'n' : 'p', 1, i * 2 + 1, 0});
         }
         return v;
       }()},
      {"runs into the middle of a tree",
       join({random, run('i', 1, 500, 450001, 1), run('i', 1, 400, 20001, 3), run('i', 1, 300, 900001, 1)})},
      {"deletes between",
       [] {
         std::vector<TOp> v;
         for (int i = 1; i <= 3000; ++i) {
           v.push_back({'i', 1, i * 3, i * 3});
           if (i % 97 == 0) v.push_back({'d', 1, i * 3 - 30, i * 3 - 30});
         }
         return v;
       }()},
  };
  // Keys of 36 bytes: the cache holds a dozen full pages.
  auto L = [](int n) { return K(n) + std::string(30, 'k'); };
  // What each operation answered, the cursor it left, and the cache's
  // counts; the index file's bytes at the end.
  auto replay = [&](const std::vector<TOp>& ops, const std::string& name, bool fromRoot) {
    Create(name, 60, {{36, false}, {36, true}});
    TFileBlock* t = Open(name);
    EXPECT_NE(t, nullptr);
    std::vector<std::string> seen;
    PageCacheStats() = {};
    for (const TOp& op : ops) {
      TKeyInfo& ki = t->keys[size_t(op.index)];
      std::string line = std::string(1, op.what) + " " + L(op.key);
      auto search = [&] {
        const int32_t hint = ki.hintLeaf;
        if (fromRoot) ki.hintLeaf = 0;
        const int32_t found = EngineFindKey(t, op.index, L(op.key));
        ki.hintLeaf = hint;
        line += " found " + std::to_string(found) + " error " + std::to_string(Error());
        return found;
      };
      if (op.what == 'a') {
        line += " " + std::to_string(EngineAddKey(t, op.index, op.record, L(op.key)));
      } else if (op.what == 'd') {
        line += " " + std::to_string(EngineDeleteKey(t, op.index, op.record, L(op.key)));
      } else if (search() == 0 && op.what == 'i') {
        line += " " + std::to_string(EngineAddKey(t, op.index, op.record, L(op.key)));
      }
      line += " depth " + std::to_string(ki.depth) + " valid " + std::to_string(ki.cursorValid) + " walked " +
              std::to_string(ki.walked);
      for (int d = 0; d < ki.depth; ++d)
        line += " " + std::to_string(ki.path[size_t(d)].page) + ":" + std::to_string(ki.path[size_t(d)].slot);
      if (op.what == 'n' || op.what == 'p') {
        std::string key = L(op.key);
        int32_t record = 0;
        const bool stepped =
            op.what == 'n' ? EngineNextKey(t, op.index, key, record) : EnginePrevKey(t, op.index, key, record);
        line += " step " + std::to_string(stepped) + " " + key + " " + std::to_string(record);
      }
      seen.push_back(line);
    }
    const TPageCacheStats s = PageCacheStats();
    seen.push_back("cache " + std::to_string(s.hits) + " " + std::to_string(s.misses) + " " + std::to_string(s.reads) +
                   " " + std::to_string(s.writes));
    for (int index = 1; index <= 2; ++index) {
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(t, index, &problem)) << problem;
    }
    EXPECT_TRUE(EngineCloseFileBlock(t));
    seen.push_back(Bytes(name + ".IX"));
    return seen;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> hinted = replay(c.ops, "H", false), fromRoot = replay(c.ops, "R", true);
    ASSERT_EQ(hinted.size(), fromRoot.size());
    for (size_t i = 0; i + 1 < hinted.size(); ++i) ASSERT_EQ(hinted[i], fromRoot[i]) << "operation " << i;
    EXPECT_TRUE(hinted.back() == fromRoot.back());
  }
}

// The add of a key that follows the last insert into its leaf, made
// without the general change of the tree, leaves what the general change
// leaves: the same answers and errors, the same page-cache steps (lookups,
// reads and writes, with a cache that writes and reads pages again), the
// tree counters, and the index file's bytes. The cases take it
// from empty, across splits and sharing, on equal keys, after keys put
// into the middle of a leaf (a key present: refused), where the leaf is not
// as the hint says (the descent decides), and on both indexes in turn.
TEST_F(BTree, LeanAddsAfterTheLastGiveTheStepsAndBytesOfTheGeneralChange) {
  struct TAdd {
    int index, key;
    int32_t record;
    // The hint says the leaf holds no items: it is not as the hint left it.
    bool staleHint = false;
  };
  auto ascending = [](int index, int count, int first, int step) {
    std::vector<TAdd> v;
    for (int i = 0; i < count; ++i) v.push_back({index, first + i * step, first + i * step});
    return v;
  };
  auto join = [](std::vector<std::vector<TAdd>> parts) {
    std::vector<TAdd> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  std::mt19937 rng(31);
  std::vector<TAdd> random;
  for (int i = 0; i < 500; ++i) {
    const int n = int(rng() % 900000);
    random.push_back({1, n, n});
  }
  const struct {
    const char* name;
    std::vector<TAdd> adds;
  } cases[] = {
      {"one leaf", ascending(1, 40, 10, 3)},
      {"three levels", ascending(1, 5000, 7, 2)},
      {"equal keys, records ascending",
       [] {
         std::vector<TAdd> v;
         for (int i = 0; i < 3000; ++i) v.push_back({2, i / 40, i + 1});
         return v;
       }()},
      {"a key present after the last one", join({ascending(1, 30, 100, 100), {{1, 150, 150}, {1, 200, 200}}})},
      {"too many keys between", join({ascending(1, 40, 100, 100), {{1, 150, 150}, {1, 1550, 1550}, {1, 1560, 1560}}})},
      {"both indexes in turn",
       [] {
         std::vector<TAdd> v;
         for (int i = 0; i < 2000; ++i) {
           v.push_back({1, 100 + i, 100 + i});
           v.push_back({2, i / 9, i + 1});
         }
         return v;
       }()},
      {"a leaf not as the hint left it",
       [&] {
         std::vector<TAdd> v = ascending(1, 400, 10, 5);
         for (size_t i = 3; i < v.size(); i += 7) v[i].staleHint = true;
         return v;
       }()},
      {"runs after keys in random order", join({random, ascending(1, 800, 900001, 1), ascending(1, 300, 12, 2900)})},
  };
  struct TRun {
    std::vector<std::string> steps;
    std::string ix, dat;
  };
  auto run = [&](const std::vector<TAdd>& adds, bool lean, int keyLength) {
    SetLeanAddsAfterLast(lean);
    TRun r;
    Create("L", 30, {{keyLength, false}, {keyLength, true}});
    TFileBlock* b = Open("L");
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return r;
    for (const TAdd& add : adds) {
      if (add.staleHint) b->keys[size_t(add.index)].hintCount = 0;
      const TPageCacheStats before = PageCacheStats();
      const bool ok = EngineAddKey(b, add.index, add.record, K(add.key));
      const TPageCacheStats& after = PageCacheStats();
      const TKeyInfo& ki = b->keys[size_t(add.index)];
      r.steps.push_back(std::to_string(ok) + " " + std::to_string(Error()) + " " +
                        std::to_string(after.hits - before.hits) + "/" + std::to_string(after.misses - before.misses) +
                        "/" + std::to_string(after.reads - before.reads) + "/" +
                        std::to_string(after.writes - before.writes) + " " + std::to_string(ki.treeChanges) + " " +
                        std::to_string(ki.keyCount) + " " + std::to_string(ki.hintLeaf) + ":" +
                        std::to_string(ki.hintSlot) + ":" + std::to_string(ki.hintStamp));
    }
    EXPECT_TRUE(EngineCloseFileBlock(b));
    r.ix = Bytes("L.IX");
    r.dat = Bytes("L.DAT");
    return r;
  };
  // Keys of 6 bytes fill pages the cache holds dozens of; of 60, pages of
  // which it holds about eight, so that the pages of the path leave it.
  for (const int keyLength : {6, 60})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", key length " + std::to_string(keyLength));
      const TRun lean = run(c.adds, true, keyLength);
      const TRun general = run(c.adds, false, keyLength);
      SetLeanAddsAfterLast(true);
      ASSERT_EQ(lean.steps.size(), general.steps.size());
      for (size_t i = 0; i < lean.steps.size(); ++i) ASSERT_EQ(lean.steps[i], general.steps[i]) << "add " << i;
      EXPECT_TRUE(lean.ix == general.ix);
      EXPECT_TRUE(lean.dat == general.dat);
    }
}

// A page of the hinted path that cannot be read (it left the cache and is
// damaged on the disk) fails the lean add as it fails the general change:
// 10010, nothing added, the change of the tree counted and undone.
TEST_F(BTree, LeanAddAfterTheLastFailsOnADamagedPathPageAsTheGeneralChange) {
  std::mt19937 rng;
  auto run = [&](bool lean) {
    SetLeanAddsAfterLast(lean);
    Create("D", 30, {{6, false}, {6, true}});
    TFileBlock* b = Open("D");
    EXPECT_NE(b, nullptr);
    std::string seen;
    if (b == nullptr) return seen;
    for (int i = 1; i <= 200; ++i) EXPECT_TRUE(EngineAddKey(b, 1, i, K(i * 10))) << Error();
    // Keys of the other index take every buffer: the root of index 1 is
    // written out and leaves the cache.
    for (int i = 1; i <= 2000; ++i) EXPECT_TRUE(EngineAddKey(b, 2, i, K(int(rng() % 999999)))) << Error();
    const int32_t root = b->keys[1].root;
    Patch("D.IX", long(IndexPagePosition(*b, 1, root)), std::string(8, '\xff'));
    const bool ok = EngineAddKey(b, 1, 201, K(2010));
    const TKeyInfo& ki = b->keys[1];
    seen = std::to_string(ok) + " " + std::to_string(Error()) + " " + std::to_string(ki.treeChanges) + " " +
           std::to_string(ki.keyCount) + " " + std::to_string(ki.hintStamp) + " " + std::to_string(ki.dirty);
    EngineCloseFileBlock(b);
    EXPECT_TRUE(std::remove(Path("D.DAT").c_str()) == 0 && std::remove(Path("D.IX").c_str()) == 0);
    return seen;
  };
  rng.seed(5);
  const std::string lean = run(true);
  rng.seed(5);
  const std::string general = run(false);
  SetLeanAddsAfterLast(true);
  EXPECT_EQ(lean.substr(0, 8), "0 10010 ");
  EXPECT_EQ(lean, general);
}

// A full page whose new item goes after its last one splits, or shares its
// items with its left sibling, in place: the pages are those the general
// dealing of all the items gives, at every level, on unique and non-unique
// indexes of short and long keys, from empty and in a tree that held keys
// in random order before (where a run of keys fills leaves in its middle),
// and with keys in descending order too.
TEST_F(BTree, InPlaceReshapesAtThePageEndGiveThePagesOfTheGeneralDealing) {
  using TAdd = TKeyAdd;
  const auto ascending = AscendingAdds;
  const auto join = JoinedAdds;
  std::mt19937 rng(2718);
  std::vector<TAdd> random;
  for (int i = 0; i < 1500; ++i) {
    const int n = int(rng() % 900000);
    random.push_back({1 + i % 2, n, n});
  }
  std::vector<TAdd> equal, descending;
  for (int i = 0; i < 5000; ++i) equal.push_back({2, i / 40, i + 1});
  for (int i = 3000; i > 0; --i) descending.push_back({1, i, i});
  const struct {
    const char* name;
    std::vector<TAdd> adds;
  } cases[] = {
      {"three levels from empty", ascending(1, 70000, 3, 1)},
      {"equal keys, records ascending", equal},
      {"after keys in random order", join({random, ascending(1, 4000, 900001, 1), ascending(2, 3000, 10, 250)})},
      {"dense runs into the middle", join({random, ascending(1, 3000, 300001, 1), ascending(2, 2500, 600001, 1)})},
      {"descending keys", descending},
  };
  struct TRestore {
    ~TRestore() { SetInPlaceReshapes(true); }
  } restore;
  for (const int keyLength : {6, 60}) {
    const std::string pad(size_t(keyLength - 6), 'k');
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", keys of " + std::to_string(keyLength));
      // One table after the other, each with the page cache to itself: the
      // bytes past a page's items are those of its earlier writes, which
      // follow what the cache holds.
      std::vector<bool> answers[2];
      for (const bool inPlace : {false, true}) {
        const char* name = inPlace ? "P" : "G";
        Create(name, 30, {{keyLength, false}, {keyLength, true}});
        TFileBlock* b = Open(name);
        ASSERT_NE(b, nullptr);
        SetInPlaceReshapes(inPlace);
        for (const TAdd& add : c.adds) {
          const std::string key = pad + K(add.key);
          answers[inPlace].push_back(inPlace ? EngineAddKeyInOrder(b, add.index, add.record, key)
                                             : EngineAddKey(b, add.index, add.record, key));
        }
        for (int index = 1; index <= 2; ++index) {
          std::string problem;
          EXPECT_TRUE(CheckIndexTree(b, index, &problem)) << problem;
        }
        ASSERT_TRUE(EngineCloseFileBlock(b));
      }
      EXPECT_EQ(answers[1], answers[0]);
      EXPECT_TRUE(Bytes("G.IX") == Bytes("P.IX"));
    }
  }
}

// Keys added in order across the reshapes at a leaf's end take the steps
// of the general change: a full leaf that shares its items with its left
// sibling without the change's record (lean shares off: the general
// change) leaves the same page-cache counts, tree counters and hint; after a leaf
// split at its end the next key follows into the new leaf with the
// lookups, reads and writes of the descent from the root it took before
// (the hint dropped after each add that took a page). From empty, on equal
// keys, and in a tree that held keys in random order (runs into the middle,
// where a leaf shares with its right sibling); keys of 6 bytes, and of 60,
// of whose pages the cache holds about eight.
TEST_F(BTree, InOrderAddsAcrossReshapesAtTheLeafEndTakeTheStepsOfTheGeneralChange) {
  using TAdd = TKeyAdd;
  const auto ascending = AscendingAdds;
  const auto join = JoinedAdds;
  std::mt19937 rng(1618);
  std::vector<TAdd> random, equal;
  for (int i = 0; i < 1500; ++i) {
    const int n = int(rng() % 900000);
    random.push_back({1 + i % 2, n, n});
  }
  for (int i = 0; i < 6000; ++i) equal.push_back({2, i / 250, i + 1});
  const struct {
    const char* name;
    std::vector<TAdd> adds;
  } cases[] = {
      {"from empty", ascending(1, 12000, 3, 1)},
      {"equal keys, records ascending", equal},
      {"runs into the middle", join({random, ascending(1, 3000, 300001, 1), ascending(2, 2500, 600001, 1)})},
  };
  // Each add's answer, error, cache counts, the cache clock's steps and
  // the tree counters (with the hint unless dropped); the index file's
  // bytes at the end.
  auto replay = [&](const std::vector<TAdd>& adds, int keyLength, bool lean, bool dropAfterNewPage) {
    SetLeanSharesAtLeafEnd(lean);
    // Each run with a page cache of its own from the start: what a run's
    // evictions write follows the buffers the cache holds.
    InitPageCache(PageCacheSize());
    const std::string pad(size_t(keyLength - 6), 'k');
    Create("S", 30, {{keyLength, false}, {keyLength, true}});
    TFileBlock* b = Open("S");
    std::vector<std::string> seen;
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return seen;
    const uint64_t stamp0 = NextCacheStamp();
    for (const TAdd& add : adds) {
      TKeyInfo& ki = b->keys[size_t(add.index)];
      const int32_t highest = ki.highest;
      const TPageCacheStats before = PageCacheStats();
      const bool ok = EngineAddKeyInOrder(b, add.index, add.record, pad + K(add.key));
      const TPageCacheStats& after = PageCacheStats();
      std::string line = std::to_string(ok) + " " + std::to_string(Error()) + " " +
                         std::to_string(after.hits - before.hits) + "/" + std::to_string(after.misses - before.misses) +
                         "/" + std::to_string(after.reads - before.reads) + "/" +
                         std::to_string(after.writes - before.writes) + " " + std::to_string(ki.keyCount) + " " +
                         std::to_string(ki.root) + " " + std::to_string(ki.highest) + " st" +
                         std::to_string(NextCacheStamp() - stamp0);
      if (dropAfterNewPage && ki.highest != highest) ki.hintLeaf = 0;
      else if (!dropAfterNewPage)
        line += " " + std::to_string(ki.treeChanges) + " " + std::to_string(ki.hintLeaf) + ":" +
                std::to_string(ki.hintSlot) + ":" + std::to_string(ki.hintCount) + ":" +
                std::to_string(ki.hintReshaped) + ":" + std::to_string(ki.hintStamp);
      seen.push_back(line);
    }
    for (int index = 1; index <= 2; ++index) {
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(b, index, &problem)) << problem;
    }
    EXPECT_TRUE(EngineCloseFileBlock(b));
    seen.push_back(Bytes("S.IX"));
    return seen;
  };
  for (const int keyLength : {6, 60})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", keys of " + std::to_string(keyLength));
      const std::vector<std::string> lean = replay(c.adds, keyLength, true, false);
      const std::vector<std::string> general = replay(c.adds, keyLength, false, false);
      const std::vector<std::string> hinted = replay(c.adds, keyLength, true, true);
      SetLeanSharesAtLeafEnd(true);
      ASSERT_EQ(lean.size(), general.size());
      ASSERT_EQ(lean.size(), hinted.size());
      for (size_t i = 0; i + 1 < lean.size(); ++i) ASSERT_EQ(lean[i], general[i]) << "add " << i;
      // Without the hint fields, which the dropped hints change.
      for (size_t i = 0; i + 1 < lean.size(); ++i) {
        const std::string counts = lean[i].substr(0, hinted[i].size());
        ASSERT_EQ(counts, hinted[i]) << "add " << i;
      }
      EXPECT_TRUE(lean.back() == general.back());
      EXPECT_TRUE(lean.back() == hinted.back());
    }
}

// Runs of one key handed to EngineAddKeyRunInOrder take the steps of the
// adds one by one (EngineAddKeyInOrder for each record): after each run the
// same answers, page-cache counts and clock, tree counters and hint, and at
// the end the same index file. Runs long enough for a full leaf to share
// its items with its left sibling again and again between splits, from
// empty and after keys in random order; runs that start in the middle of a
// leaf, that stop at an item of their own key above them (the bound of the
// path), that fall back to a record below the one before or repeat one
// already there; keys of 6 bytes and of 60 (about eight of their pages in
// a small cache, which writes pages between the runs), and a cache that
// holds every page.
TEST_F(BTree, RunsOfOneKeyTakeTheStepsAndBytesOfTheAddsOneByOne) {
  struct TRun {
    int key;
    std::vector<int32_t> records;
  };
  std::mt19937 rng(3141);
  auto ascending = [](int32_t first, int count, int step) {
    std::vector<int32_t> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i * step);
    return v;
  };
  std::vector<TRun> fromEmpty, varying, broken;
  for (int k = 0; k < 30; ++k) fromEmpty.push_back({k * 10, ascending(k * 1000 + 1, 400, 1)});
  int32_t next = 1;
  for (int k = 0; k < 60; ++k) {
    const int n = 1 + int(rng() % 300);
    varying.push_back({k * 10, ascending(next, n, 1 + k % 3)});
    next += n * 3;
  }
  // Into a tree of keys in random order: 500 holds every 50th record of the
  // run of its own key, which the run's leaves fill up to.
  std::vector<std::pair<int, int32_t>> before;
  for (int i = 0; i < 1200; ++i) before.emplace_back(int(rng() % 900), 100000 + i);
  for (int32_t r = 101; r < 3000; r += 100) before.emplace_back(500, r);
  std::vector<TRun> intoRandom = {
      {300, ascending(1, 700, 1)}, {500, ascending(2, 1500, 2)}, {901, ascending(1, 900, 3)}};
  broken.push_back({20, ascending(1, 500, 1)});
  broken.back().records.insert(broken.back().records.begin() + 300, 150);  // below the one before
  broken.push_back({30, ascending(1, 600, 1)});
  broken.back().records.insert(broken.back().records.begin() + 200, 200);  // there already: refused
  broken.push_back({40, ascending(5, 300, 1)});
  const struct {
    const char* name;
    bool withBefore;
    std::vector<TRun> runs;
  } cases[] = {
      {"long runs from empty", false, fromEmpty},
      {"runs of varying length", false, varying},
      {"runs into a tree of keys in random order", true, intoRandom},
      {"runs broken by a record below and one there already", false, broken},
  };
  auto replay = [&](const char* name, bool withBefore, const std::vector<TRun>& runs, int keyLength, int buffers,
                    bool batched) {
    // Each replay with a page cache of its own from the start.
    InitPageCache(buffers);
    const std::string pad(size_t(keyLength - 6), 'k');
    Create(name, 30, {{keyLength, false}, {keyLength, true}});
    TFileBlock* b = Open(name);
    std::vector<std::string> seen;
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return seen;
    for (const auto& [key, record] : before) {
      if (!withBefore) break;
      EXPECT_TRUE(EngineAddKey(b, 2, record, pad + K(key))) << Error();
    }
    const uint64_t stamp0 = NextCacheStamp();
    const TKeyInfo& ki = b->keys[2];
    for (const TRun& run : runs) {
      const std::string key = pad + K(run.key);
      const TPageCacheStats start = PageCacheStats();
      std::string line;
      if (batched) {
        for (size_t done = 0; done < run.records.size();) {
          bool ok = true;
          const size_t n = EngineAddKeyRunInOrder(b, 2, key, run.records.data() + done, run.records.size() - done, ok);
          EXPECT_GT(n, 0u);
          if (n == 0) break;
          line += std::string(n - 1, '1') + (ok ? "1" : "0 " + std::to_string(Error()) + " ");
          done += n;
        }
      } else {
        for (const int32_t r : run.records) {
          const bool ok = EngineAddKeyInOrder(b, 2, r, key);
          line += ok ? "1" : "0 " + std::to_string(Error()) + " ";
        }
      }
      const TPageCacheStats& end = PageCacheStats();
      line += " " + std::to_string(end.hits - start.hits) + "/" + std::to_string(end.misses - start.misses) + "/" +
              std::to_string(end.reads - start.reads) + "/" + std::to_string(end.writes - start.writes) + " st" +
              std::to_string(NextCacheStamp() - stamp0) + " " + std::to_string(ki.keyCount) + " " +
              std::to_string(ki.root) + " " + std::to_string(ki.highest) + " " + std::to_string(ki.treeChanges) + " " +
              std::to_string(ki.hintLeaf) + ":" + std::to_string(ki.hintSlot) + ":" + std::to_string(ki.hintCount) +
              ":" + std::to_string(ki.hintReshaped) + ":" + std::to_string(ki.hintStamp) + ":" +
              std::to_string(ki.hintLast.record);
      seen.push_back(line);
    }
    std::string problem;
    EXPECT_TRUE(CheckIndexTree(b, 2, &problem)) << problem;
    EXPECT_TRUE(EngineCloseFileBlock(b));
    seen.push_back(Bytes(std::string(name) + ".IX"));
    return seen;
  };
  const int small = PageCacheSize();
  for (const int buffers : {small, 200})
    for (const int keyLength : {6, 60})
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", keys of " + std::to_string(keyLength) + ", " + std::to_string(buffers) +
                     " buffers");
        const std::vector<std::string> one = replay("O", c.withBefore, c.runs, keyLength, buffers, false);
        const std::vector<std::string> runs = replay("R", c.withBefore, c.runs, keyLength, buffers, true);
        ASSERT_EQ(one.size(), runs.size());
        for (size_t i = 0; i + 1 < one.size(); ++i) ASSERT_EQ(runs[i], one[i]) << "run " << i;
        EXPECT_TRUE(runs.back() == one.back()) << "the index files";
      }
  InitPageCache(small);
}

// Keys of 0 ... 20 bytes (prefixes of one another, zero and high bytes
// among them) handed over in order give the index bytes of the adds one by
// one: from empty, equal keys with their records ascending, runs broken by
// smaller keys and keys present already, a key longer than the index's, and
// an index that held keys in random order before.
TEST_F(BTree, KeysOfVaryingLengthAddedInOrderGiveTheIndexBytesOfAddsOneByOne) {
  struct TAdd {
    int index;
    std::string key;
    int32_t record;
  };
  std::mt19937 rng(4711);
  const char letters[] = {'A', 'B', '\0', '\xff'};
  std::set<std::string> distinct;
  while (distinct.size() < 3000) {
    std::string k(size_t(rng() % 21), 'A');
    for (char& c : k) c = letters[rng() % 4];
    distinct.insert(k);
  }
  const std::vector<std::string> sorted(distinct.begin(), distinct.end());
  auto run = [&](int index, size_t from, size_t to, int perKey) {
    std::vector<TAdd> v;
    int32_t record = 1;
    for (size_t i = from; i < to; ++i)
      for (int r = 0; r < perKey; ++r) v.push_back({index, sorted[i], index == 1 ? int32_t(i + 1) : record++});
    return v;
  };
  auto join = [](std::vector<std::vector<TAdd>> parts) {
    std::vector<TAdd> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  std::vector<TAdd> shuffled = run(1, 0, 3000, 1);
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  shuffled.resize(600);
  std::vector<TAdd> rest;
  for (const TAdd& a : run(1, 0, 3000, 1))
    if (std::none_of(shuffled.begin(), shuffled.end(), [&](const TAdd& b) { return b.key == a.key; }))
      rest.push_back(a);
  const struct {
    const char* name;
    std::vector<TAdd> adds;
  } cases[] = {
      {"from empty", run(1, 0, 3000, 1)},
      {"equal keys, records ascending", run(2, 0, 1500, 3)},
      {"runs broken by smaller keys and keys present already", join({run(1, 0, 1000, 1),
                                                                     run(1, 10, 40, 1),
                                                                     run(1, 1000, 1500, 1),
                                                                     run(1, 1490, 1510, 1),
                                                                     {{1, std::string(21, 'B'), 9999}},
                                                                     run(1, 1510, 3000, 1)})},
      {"after keys in random order", join({shuffled, rest})},
  };
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  fb = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One table after the other, each with a fresh page cache to itself.
    std::vector<std::pair<bool, int32_t>> answers[2];
    for (const bool inOrder : {false, true}) {
      EngineDone();
      ASSERT_GE(EngineInit(nkNone, buffers), 8);
      const char* name = inOrder ? "B" : "A";
      Create(name, 30, {{20, false}, {20, true}});
      TFileBlock* t = Open(name);
      ASSERT_NE(t, nullptr);
      for (const TAdd& add : c.adds) {
        const bool ok = inOrder ? EngineAddKeyInOrder(t, add.index, add.record, add.key)
                                : EngineAddKey(t, add.index, add.record, add.key);
        answers[inOrder].push_back({ok, Error()});
      }
      for (int index = 1; index <= 2; ++index) {
        std::string problem;
        EXPECT_TRUE(CheckIndexTree(t, index, &problem)) << problem;
      }
      ASSERT_TRUE(EngineCloseFileBlock(t));
    }
    EXPECT_TRUE(answers[1] == answers[0]);
    EXPECT_TRUE(Bytes("A.IX") == Bytes("B.IX"));
  }
}

// A page write that fails while keys go in in order (a full leaf splits and
// its new page takes the buffer of a dirty page, which is written first)
// leaves what the adds one by one leave: the same add refused with the same
// error, the tree as before it, and after the later adds and the close the
// same index file. Every write of the run fails in turn.
TEST_F(BTree, AFailingWriteDuringKeysAddedInOrderLeavesWhatAddsOneByOneLeave) {
  const std::string pad(54, 'k');
  int writes = 0;
  {
    // The writes of the run, counted once.
    Create("N", 30, {{60, false}});
    TFileBlock* n = Open("N");
    ASSERT_NE(n, nullptr);
    const uint64_t before = PageCacheStats().writes;
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(EngineAddKeyInOrder(n, 1, i + 1, pad + K(i)));
    writes = int(PageCacheStats().writes - before);
    ASSERT_TRUE(EngineCloseFileBlock(n));
  }
  ASSERT_GT(writes, 8);
  int refused = 0;
  for (int failAt = 1; failAt <= writes; ++failAt) {
    SCOPED_TRACE("write " + std::to_string(failAt));
    std::vector<std::pair<bool, int32_t>> answers[2];
    for (const bool inOrder : {false, true}) {
      const char* name = inOrder ? "O" : "G";
      Create(name, 30, {{60, false}});
      TFileBlock* t = Open(name);
      ASSERT_NE(t, nullptr);
      // The first add marks the table changed, untouched by the fault.
      ASSERT_TRUE(EngineAddKey(t, 1, 1, pad + K(0)));
      {
        platform::TFaultFileSystem fs;
        platform::TFileSystemScope scope(fs);
        fs.FailWrite(failAt, ENOSPC);
        for (int i = 1; i < 1500; ++i) {
          const std::string key = pad + K(i);
          const bool ok = inOrder ? EngineAddKeyInOrder(t, 1, i + 1, key) : EngineAddKey(t, 1, i + 1, key);
          answers[inOrder].push_back({ok, Error()});
        }
      }
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(t, 1, &problem)) << problem;
      ASSERT_TRUE(EngineCloseFileBlock(t));
    }
    EXPECT_TRUE(answers[1] == answers[0]);
    const auto failed = std::count_if(answers[0].begin(), answers[0].end(), [](const auto& x) { return !x.first; });
    EXPECT_LE(failed, 1);
    refused += int(failed);
    EXPECT_TRUE(Bytes("G.IX") == Bytes("O.IX"));
  }
  // Most writes are those of pages whose buffers a split takes.
  EXPECT_GT(refused, writes / 2);
}

}  // namespace
}  // namespace orb::recfile
