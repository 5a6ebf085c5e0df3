// Randomised test of the B-tree against an ordered multiset: inserts,
// deletes, searches and walks on unique and duplicate indexes of several key
// lengths, with the table closed and opened again in between, and the whole
// tree checked (order, fill, depth, links, key count, free pages) after
// every change. The cache has the smallest size, so pages are written back
// and read again all the time.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "recfile/btree.h"
#include "recfile/engine_fixture.h"
#include "recfile/page_cache.h"

namespace orb::recfile {
namespace {

using testing::EngineTest;
using testing::Error;

struct TIndexModel {
  int keyLength;
  bool duplicates;
  // (key, record); in a unique index the record is not part of the order,
  // which the comparator below takes care of.
  struct Less {
    bool duplicates;
    bool operator()(const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b) const {
      if (a.first != b.first) return a.first < b.first;  // unsigned bytes, prefix first
      return duplicates && a.second < b.second;
    }
  };
  std::multiset<std::pair<std::string, int32_t>, Less> items;
  explicit TIndexModel(int len, bool dup) : keyLength(len), duplicates(dup), items(Less{dup}) {}
};

class BTreeRandom : public EngineTest {
 protected:
  void SetUp() override {
    buffers = 48;
    EngineTest::SetUp();
    Create("R", 24, {{1, false}, {4, false}, {12, true}, {68, true}});
    models = {TIndexModel(1, false), TIndexModel(4, false), TIndexModel(12, true), TIndexModel(68, true)};
    fb = Open("R");
    ASSERT_NE(fb, nullptr);
  }
  void TearDown() override {
    if (fb) EngineCloseFileBlock(fb);
    EngineTest::TearDown();
  }

  // A present item at a random place (the first at or after a random key).
  auto Pick(TIndexModel& m) -> decltype(m.items.begin()) {
    auto it = m.items.lower_bound({FreshKey(m), int32_t(rng() % 100000)});
    return it == m.items.end() ? m.items.begin() : it;
  }
  std::string FreshKey(const TIndexModel& m) {
    static const char alphabet[] = {'\0', 'A', 'B', '\x82', '\xFF'};
    const int len = int(rng() % (m.keyLength + 1));
    std::string k(size_t(len), '\0');
    for (char& c : k) c = alphabet[rng() % 5];
    if (m.keyLength >= 4 && len > 0) k[0] = char('0' + rng() % 10);  // spread the keys
    return k;
  }
  std::string RandomKey(TIndexModel& m) {
    // Reuse a present key now and then, for duplicates and refused adds.
    if (!m.items.empty() && rng() % 4 == 0) return Pick(m)->first;
    return FreshKey(m);
  }

  void CheckTree(int index) {
    std::string problem;
    ASSERT_TRUE(CheckIndexTree(fb, index, &problem)) << "index " << index << ": " << problem;
    ASSERT_EQ(EngineKeyCount(fb, index), int32_t(models[size_t(index - 1)].items.size()));
  }

  void Insert(int index) {
    TIndexModel& m = models[size_t(index - 1)];
    const std::string key = RandomKey(m);
    const int32_t rec = int32_t(1 + rng() % 100000);
    const bool present = m.items.find({key, rec}) != m.items.end();
    const bool ok = EngineAddKey(fb, index, rec, key);
    ASSERT_EQ(ok, !present) << Error();
    if (!ok) {
      ASSERT_EQ(Error(), 10230);
    } else {
      m.items.insert({key, rec});
    }
  }

  void Delete(int index) {
    TIndexModel& m = models[size_t(index - 1)];
    std::string key;
    int32_t rec;
    if (!m.items.empty() && rng() % 5 != 0) {
      auto it = Pick(m);
      key = it->first;
      rec = it->second;
    } else {
      key = RandomKey(m);
      rec = int32_t(1 + rng() % 100000);
    }
    auto it = m.items.find({key, rec});
    const bool ok = EngineDeleteKey(fb, index, rec, key);
    ASSERT_EQ(ok, it != m.items.end()) << Error();
    if (ok) {
      m.items.erase(it);
    } else {
      ASSERT_EQ(Error(), 10220);
    }
  }

  void Search(int index) {
    TIndexModel& m = models[size_t(index - 1)];
    const std::string key = RandomKey(m);
    const int32_t rec = int32_t(rng() % 100000);
    // First item not below (key, 0).
    auto geq = m.items.lower_bound({key, 0});
    switch (rng() % 4) {
      case 0: {
        const int32_t got = EngineFindKey(fb, index, key);
        if (geq != m.items.end() && geq->first == key) {
          ASSERT_EQ(got, geq->second);
        } else {
          ASSERT_EQ(got, 0);
          ASSERT_EQ(Error(), 10200);
        }
        break;
      }
      case 1: {
        std::string k = key;
        const int32_t got = EngineSearchKey(fb, index, k);
        if (geq != m.items.end()) {
          ASSERT_EQ(got, geq->second);
          ASSERT_EQ(k, geq->first);
        } else {
          ASSERT_EQ(got, 0);
          ASSERT_EQ(Error(), 10210);
        }
        break;
      }
      case 2: {
        const int dir = int(rng() % 3) - 1;
        std::string k = key;
        int32_t r = rec;
        const bool ok = EngineSearchKeyDirected(fb, index, k, r, dir);
        auto exact = m.items.find({key, rec});
        if (exact != m.items.end()) {
          ASSERT_TRUE(ok);
          ASSERT_EQ(r, exact->second);
        } else if (dir > 0) {
          auto up = m.items.upper_bound({key, rec});
          ASSERT_EQ(ok, up != m.items.end());
          if (ok) {
            ASSERT_EQ(k, up->first);
            ASSERT_EQ(r, up->second);
          } else {
            ASSERT_EQ(Error(), 10250);
          }
        } else if (dir < 0) {
          auto lo = m.items.lower_bound({key, rec});
          ASSERT_EQ(ok, lo != m.items.begin());
          if (ok) {
            --lo;
            ASSERT_EQ(k, lo->first);
            ASSERT_EQ(r, lo->second);
          } else {
            ASSERT_EQ(Error(), 10260);
          }
        } else {
          ASSERT_FALSE(ok);
          ASSERT_EQ(Error(), 10270);
        }
        break;
      }
      default: {
        const bool any = geq != m.items.end() && geq->first == key;
        const bool exact = m.items.find({key, rec}) != m.items.end();
        ASSERT_EQ(EngineKeyExists(fb, index, key, 0), any);
        if (rec != 0) {
          ASSERT_EQ(EngineKeyExists(fb, index, key, rec), m.duplicates ? exact : any);
        }
      }
    }
  }

  // A walk of some steps from no position or from a present item; now and
  // then the tree changes in the middle and the walk resumes from the last
  // key it returned.
  void Walk(int index) {
    TIndexModel& m = models[size_t(index - 1)];
    auto pos = m.items.end();  // end(): no position
    std::string key;
    int32_t rec = 0;
    if (!m.items.empty() && rng() % 2) {
      pos = Pick(m);
      key = pos->first;
      rec = pos->second;
      std::string k = key;
      int32_t r = rec;
      ASSERT_TRUE(EngineSearchKeyDirected(fb, index, k, r, 0));
    } else {
      EngineResetKeyCursor(fb, index);
    }
    const int steps = int(1 + rng() % 80);
    for (int s = 0; s < steps; ++s) {
      if (pos != m.items.end() && rng() % 25 == 0) {
        // A change in between invalidates the cursor; the step resumes.
        const std::pair<std::string, int32_t> at = *pos;
        if (rng() % 2) Insert(index);
        else Delete(index);
        if (HasFatalFailure()) return;
        pos = m.items.find(at);
        if (pos == m.items.end()) {
          // The item was deleted: continue from its place.
          const bool next = rng() % 2;
          std::string k = at.first;
          int32_t r = at.second;
          auto up = m.items.upper_bound(at);
          auto lo = m.items.lower_bound(at);
          const bool ok = next ? EngineNextKey(fb, index, k, r) : EnginePrevKey(fb, index, k, r);
          const bool expected = next ? up != m.items.end() : lo != m.items.begin();
          ASSERT_EQ(ok, expected) << Error();
          if (!ok) {
            pos = m.items.end();
            continue;
          }
          pos = next ? up : std::prev(lo);
          ASSERT_EQ(k, pos->first);
          ASSERT_EQ(r, pos->second);
          key = k;
          rec = r;
          continue;
        }
      }
      const bool next = rng() % 3 != 0;
      std::string k = key;
      int32_t r = rec;
      const bool ok = next ? EngineNextKey(fb, index, k, r) : EnginePrevKey(fb, index, k, r);
      decltype(pos) want;
      if (next) {
        want = pos == m.items.end() ? m.items.begin() : std::next(pos);
      } else if (pos == m.items.end()) {
        want = m.items.empty() ? m.items.end() : std::prev(m.items.end());
      } else {
        want = pos == m.items.begin() ? m.items.end() : std::prev(pos);
      }
      ASSERT_EQ(ok, want != m.items.end()) << "step " << s << " " << Error();
      if (!ok) {
        ASSERT_EQ(Error(), next ? 10250 : 10260);
      } else {
        ASSERT_EQ(k, want->first);
        ASSERT_EQ(r, want->second);
        key = k;
        rec = r;
      }
      pos = want;
    }
  }

  void Reopen() {
    ASSERT_TRUE(EngineCloseFileBlock(fb)) << Error();
    fb = Open("R");
    ASSERT_NE(fb, nullptr);
    for (int i = 1; i <= 4; ++i) {
      CheckTree(i);
      if (HasFatalFailure()) return;
    }
  }

  // Levels of an index's tree, along its leftmost path.
  int Depth(int index) {
    int d = 0;
    for (int32_t page = fb->keys[size_t(index)].root; page != 0; ++d) {
      const TIndexPage* p = GetIndexPage(*fb, page, index);
      if (!p) return -1;
      page = p->left;
    }
    return d;
  }

  int deepest = 0;
  std::mt19937 rng{20261221};
  std::vector<TIndexModel> models;
  TFileBlock* fb = nullptr;
};

TEST_F(BTreeRandom, AgreesWithAnOrderedMultisetThroughTwoHundredThousandOperations) {
  const int kOps = 200000;
  // Each index grows to a target size and shrinks again, so trees of one to
  // three levels, roots that split and roots that go, all occur.
  const size_t targets[] = {300, 1200, 4000, 600};
  std::vector<bool> growing(4, true);
  for (int op = 1; op <= kOps; ++op) {
    // The large tree takes fewer of the operations: each of its checks
    // walks thousands of keys.
    const unsigned pick = rng() % 100;
    const int index = pick < 32 ? 1 : pick < 64 ? 2 : pick < 74 ? 3 : 4;
    TIndexModel& m = models[size_t(index - 1)];
    const size_t target = targets[index - 1];
    if (m.items.size() >= target) growing[size_t(index - 1)] = false;
    if (m.items.size() <= target / 10) growing[size_t(index - 1)] = true;
    const unsigned roll = rng() % 100;
    const unsigned insertShare = growing[size_t(index - 1)] ? 55 : 20;
    bool changed = false;
    if (roll < insertShare) {
      Insert(index);
      changed = true;
    } else if (roll < 60) {
      Delete(index);
      changed = true;
    } else if (roll < 85) {
      Search(index);
    } else {
      Walk(index);
      changed = true;
    }
    if (HasFatalFailure()) {
      ADD_FAILURE() << "at operation " << op;
      return;
    }
    if (changed) CheckTree(index);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "at operation " << op;
      return;
    }
    if (op % 70000 == 0) {
      // Now and then an index is cleared and grows again from page 1.
      const int cleared = 1 + (op / 70000) % 4;
      ASSERT_TRUE(EngineClearIndex(fb, cleared)) << Error();
      models[size_t(cleared - 1)].items.clear();
      CheckTree(cleared);
      if (HasFatalFailure()) return;
    }
    if (op % 20000 == 0) Reopen();
    if (HasFatalFailure()) return;
    if (changed) deepest = std::max(deepest, Depth(index));
  }
  // The trees went through three levels.
  EXPECT_EQ(deepest, 3);
}

}  // namespace
}  // namespace orb::recfile
