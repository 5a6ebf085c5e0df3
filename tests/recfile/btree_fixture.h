// The fixture of the B-tree tests: a table T of 30-byte records with a unique
// and a duplicate index of 6-byte keys, and the pages of its index looked at.
#pragma once
#include "recfile/btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "recfile/engine_fixture.h"
#include "recfile/page_cache.h"

namespace orb::recfile {

using testing::EngineTest;
using testing::Error;

inline std::string K(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%06d", n);
  return b;
}

// An add of key K(key) with its record to an index, for the tables of
// adds the tests of keys in order replay.
struct TKeyAdd {
  int index, key;
  int32_t record;
};
inline std::vector<TKeyAdd> AscendingAdds(int index, int count, int first, int step) {
  std::vector<TKeyAdd> v;
  for (int i = 0; i < count; ++i) v.push_back({index, first + i * step, first + i * step});
  return v;
}
inline std::vector<TKeyAdd> JoinedAdds(const std::vector<std::vector<TKeyAdd>>& parts) {
  std::vector<TKeyAdd> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

class BTree : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Create("T", 30, {{6, false}, {6, true}});
    fb = Open("T");
    ASSERT_NE(fb, nullptr);
  }
  void TearDown() override {
    if (fb) EngineCloseFileBlock(fb);
    EngineTest::TearDown();
  }
  void Add(int n, int index = 1, int32_t record = 0) {
    ASSERT_TRUE(EngineAddKey(fb, index, record ? record : n, K(n))) << n << " " << Error();
  }
  void Del(int n, int index = 1, int32_t record = 0) {
    ASSERT_TRUE(EngineDeleteKey(fb, index, record ? record : n, K(n))) << n << " " << Error();
  }
  const TIndexPage& Page(int32_t page, int index = 1) {
    const TIndexPage* p = GetIndexPage(*fb, page, index);
    EXPECT_NE(p, nullptr);
    return *p;
  }
  std::vector<int> Keys(int32_t page, int index = 1) {
    const TIndexPage& p = Page(page, index);
    std::vector<int> v;
    for (int i = 1; i <= p.count; ++i)
      v.push_back(std::stoi(std::string(reinterpret_cast<const char*>(p.item(i).key), p.item(i).len)));
    return v;
  }
  int32_t Root(int index = 1) { return fb->keys[size_t(index)].root; }
  void ExpectSound(int index = 1) {
    std::string problem;
    EXPECT_TRUE(CheckIndexTree(fb, index, &problem)) << problem;
  }
  // Root over two leaves: keys 100, 200, ..., 6300 in ascending order.
  void TwoLeaves() {
    for (int i = 1; i <= 63; ++i) Add(i * 100);
  }
  TFileBlock* fb = nullptr;
};

}  // namespace orb::recfile
