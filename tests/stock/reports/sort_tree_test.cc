// The sort tree of the stock reports: key order by raw bytes, merging of
// equal keys (the first 100 characters), and the loss of every record when
// a copy cannot be allocated.
#include "stock/reports/sort_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "common/memory.h"

namespace orb::stock::test {
namespace {

#pragma pack(push, 1)
struct TRow {
  char key[120];
  double amount;
};
#pragma pack(pop)

TRow Row(const std::string& key, double amount) {
  TRow r{};
  std::memcpy(r.key, key.data(), std::min(key.size(), sizeof r.key - 1));
  r.amount = amount;
  return r;
}

struct TTreeFixture {
  std::vector<std::pair<std::string, double>> visited;
  TSortTree tree{sizeof(TRow), [](const uint8_t* r) { return std::string(reinterpret_cast<const TRow*>(r)->key); },
                 [this](uint8_t* r) {
                   const TRow* row = reinterpret_cast<const TRow*>(r);
                   visited.emplace_back(row->key, row->amount);
                 },
                 [](const uint8_t* offered, uint8_t* stored) {
                   reinterpret_cast<TRow*>(stored)->amount += reinterpret_cast<const TRow*>(offered)->amount;
                 }};
  void Add(const std::string& key, double amount) {
    TRow r = Row(key, amount);
    tree.InsertOrMerge(&r);
  }
};

TEST(SortTreeTest, EqualKeysMergeAndTheWalkGoesInByteOrder) {
  TTreeFixture f;
  f.tree.Walk();
  EXPECT_TRUE(f.visited.empty());
  f.Add("B", 10);
  f.Add("A", 1);
  f.Add("B", 5);
  f.Add("AB", 2);
  // Kamenický Č (byte 128) sorts after every unaccented letter.
  f.Add(std::string("Č"_kam), 7);
  f.Add("Z", 3);
  f.Add(std::string(100, 'x') + "1", 4);
  f.Add(std::string(100, 'x') + "2", 6);
  f.tree.Walk();
  ASSERT_EQ(f.visited.size(), 6u);
  EXPECT_EQ(f.visited[0], std::make_pair(std::string("A"), 1.0));
  EXPECT_EQ(f.visited[1], std::make_pair(std::string("AB"), 2.0));
  EXPECT_EQ(f.visited[2], std::make_pair(std::string("B"), 15.0));
  EXPECT_EQ(f.visited[3], std::make_pair(std::string("Z"), 3.0));
  // Keys differing only after character 100 are one key.
  EXPECT_EQ(f.visited[4].second, 10.0);
  EXPECT_EQ(f.visited[5], std::make_pair(std::string("Č"_kam), 7.0));
  // A walk may be repeated and changes nothing.
  f.visited.clear();
  f.tree.Walk();
  EXPECT_EQ(f.visited.size(), 6u);
}

TEST(SortTreeTest, AFailedAllocationEmptiesTheTreeAndSetsTheFlag) {
  common::ResetMemoryState();
  {
    TTreeFixture f;
    f.Add("A", 1);
    f.Add("B", 2);
    EXPECT_TRUE(SortTreeMemoryOk());
    common::SetHeapLimit(common::HeapBytesInUse());
    f.Add("C", 3);
    EXPECT_FALSE(SortTreeMemoryOk());
    EXPECT_TRUE(f.tree.Empty());
    f.tree.Walk();
    EXPECT_TRUE(f.visited.empty());
    // A merge needs no memory; a new tree clears the flag.
    common::SetHeapLimit(SIZE_MAX);
    TTreeFixture g;
    EXPECT_TRUE(SortTreeMemoryOk());
    g.Add("A", 1);
    EXPECT_EQ(common::HeapBytesInUse(), sizeof(TRow));
  }
  // Every copy was given back once.
  EXPECT_EQ(common::HeapBytesInUse(), 0u);
  common::ResetMemoryState();
}

TEST(SortTreeTest, ASecondTreeWithADoNothingMergeKeepsTheFirstRecordOfARepeatedKey) {
  std::vector<std::string> order;
  TSortTree second(
      sizeof(TRow), [](const uint8_t* r) { return std::to_string(int(reinterpret_cast<const TRow*>(r)->amount)); },
      [&](uint8_t* r) { order.emplace_back(reinterpret_cast<const TRow*>(r)->key); }, nullptr);
  for (auto [k, v] : {std::pair{"A", 5.0}, {"B", 3.0}, {"C", 5.0}}) {
    TRow r = Row(k, v);
    second.InsertOrMerge(&r);
  }
  second.Walk();
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace orb::stock::test
