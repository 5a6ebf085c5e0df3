/*
 * Drives the doubly linked item list through its functions and compares the result with the nodes
 * themselves. Much of the behaviour hangs on one shared state, the current item: append, insert
 * and seek set it, while get, put, delete and the moves act on it. Item numbers start at 1 and are
 * stored in the nodes, so they can have gaps or be out of order. Sorting and moving exchange the
 * contents between nodes and leave nodes, links and numbers in place. The fixture measures heap
 * use around each test, so a block that is not given back fails the test that took it.
 */
#include "common/item_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/halt.h"
#include "common/memory.h"

namespace orb::common {
namespace {

#pragma pack(push, 1)
// Packing brings the alignment down to 1, so the item bytes of a node can be viewed as a TRow
// wherever they start.
struct TRow {
  int32_t key;
  char tag[4];
};
#pragma pack(pop)

// A tag of four or more characters fills the field and leaves no terminating zero: "abcde" is
// stored as a, b, c, d. Read the tag by character, not as a C string.
TRow Row(int32_t key, const char* tag = "") {
  TRow r{key, {}};
  // A fixed field: the tag's first characters, the rest left zero.
  std::memcpy(r.tag, tag, std::min(std::strlen(tag), sizeof r.tag));
  return r;
}

// Compares instead of subtracting, since a difference of two int32_t keys can overflow. The tag
// plays no part, so rows that differ only in their tag count as equal.
uint8_t ByKey(TItemList&, const void* a, const void* b) {
  int32_t x = static_cast<const TRow*>(a)->key, y = static_cast<const TRow*>(b)->key;
  return x < y ? icBefore : x == y ? icEqual : icAfter;
}

class ItemList : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns a program halt into a ProgramHalt exception, which the out-of-memory test catches;
    // TearDown switches it off again.
    SetHaltThrows(true);
    ResetMemoryState();
    // Taken before ItemListInit, so that whatever the list allocates from its start on must be
    // gone after ItemListFree.
    base_ = HeapBytesInUse();
    ItemListInit(list_, sizeof(TRow));
  }
  void TearDown() override {
    ItemListFree(list_);
    EXPECT_EQ(HeapBytesInUse(), base_) << "every block given back";
    ResetMemoryState();
    SetHaltThrows(false);
  }
  void Fill(std::initializer_list<int32_t> keys) {
    for (int32_t k : keys) {
      TRow r = Row(k);
      ItemListAppend(list_, &r);
    }
  }
  // Keys in list order.
  std::vector<int32_t> Keys() const {
    // Reads the nodes directly instead of using ItemListNext, so the current item stays where the
    // test left it.
    std::vector<int32_t> v;
    for (TItemNode* n = list_.first; n; n = n->next) v.push_back(reinterpret_cast<TRow*>(n->item)->key);
    return v;
  }
  std::vector<int> Numbers() const {
    std::vector<int> v;
    for (TItemNode* n = list_.first; n; n = n->next) v.push_back(n->number);
    return v;
  }
  // Checks the links both ways against the count.
  void CheckLinks() const {
    int n = 0;
    TItemNode* prev = nullptr;
    for (TItemNode* node = list_.first; node; node = node->next, ++n) {
      // A failed ASSERT leaves only this helper; the calling test goes on.
      ASSERT_EQ(node->prev, prev);
      prev = node;
    }
    // After the walk prev is the last node reached, or null for an empty list, where last must be
    // null and the count 0.
    EXPECT_EQ(prev, list_.last);
    EXPECT_EQ(n, list_.count);
  }
  int32_t CurrentKey() {
    // ItemListGet leaves the record as it is when there is nothing to copy, so -1 means that no
    // item was current.
    TRow r{-1, {}};
    ItemListGet(list_, &r);
    return r.key;
  }
  TItemList list_;
  size_t base_ = 0;
};

TEST_F(ItemList, AppendNumbersAndWalks) {
  EXPECT_FALSE(ItemListNext(list_));
  EXPECT_FALSE(ItemListPrevious(list_));
  Fill({10, 20, 30});
  CheckLinks();
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CurrentKey(), 30);  // the appended item is current
  EXPECT_FALSE(ItemListNext(list_));
  // With no current item the walk can start from either end: the next item is the first, the
  // previous one is the last. A failed step at either end keeps the current item.
  ItemListRewind(list_);
  EXPECT_EQ(list_.current, nullptr);
  std::vector<int32_t> seen;
  while (ItemListNext(list_)) seen.push_back(CurrentKey());
  EXPECT_EQ(seen, (std::vector<int32_t>{10, 20, 30}));
  ItemListRewind(list_);
  EXPECT_TRUE(ItemListPrevious(list_));  // from nil to the last
  EXPECT_EQ(CurrentKey(), 30);
  while (ItemListPrevious(list_)) {}
  EXPECT_EQ(list_.current, list_.first);
  ItemListLast(list_);
  EXPECT_EQ(CurrentKey(), 30);
  TRow put = Row(33);
  ItemListPut(list_, &put);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{10, 20, 33}));
}

TEST_F(ItemList, OneItemCurrentHasNoNext) {
  Fill({1});
  EXPECT_FALSE(ItemListNext(list_));
  EXPECT_FALSE(ItemListPrevious(list_));
  ItemListRewind(list_);
  EXPECT_TRUE(ItemListNext(list_));
  EXPECT_EQ(CurrentKey(), 1);
}

TEST_F(ItemList, InsertBeforeCurrentRenumbers) {
  Fill({10, 20, 30});
  // Item 20 has number 2 here. The new 15 takes that number and becomes current, and the items
  // from 20 on move up by one.
  ItemListSeek(list_, 2);
  TRow r = Row(15);
  ItemListInsert(list_, &r);
  CheckLinks();
  EXPECT_EQ(Keys(), (std::vector<int32_t>{10, 15, 20, 30}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(CurrentKey(), 15);
  EXPECT_EQ(list_.current->number, 2);  // the number the current item had
  ItemListSeek(list_, 1);
  r = Row(5);
  ItemListInsert(list_, &r);  // before the first
  EXPECT_EQ(list_.first, list_.current);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{5, 10, 15, 20, 30}));
  ItemListRewind(list_);
  r = Row(99);
  ItemListInsert(list_, &r);  // no current item: at the end
  CheckLinks();
  EXPECT_EQ(Keys(), (std::vector<int32_t>{5, 10, 15, 20, 30, 99}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(CurrentKey(), 99);
}

TEST_F(ItemList, DeleteLeavesAGapUntilRenumbered) {
  Fill({10, 20, 30, 40});
  ItemListSeek(list_, 3);
  ItemListDeleteCurrent(list_);
  CheckLinks();
  EXPECT_EQ(CurrentKey(), 20);  // the previous one
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 4}));
  // Seeking the deleted number leaves the current item where it is.
  ItemListSeek(list_, 3);
  EXPECT_EQ(CurrentKey(), 20);
  ItemListSeek(list_, 4);
  EXPECT_EQ(CurrentKey(), 40);
  ItemListRenumber(list_);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list_.current, list_.last);
  // Deleting the first leaves no current item.
  ItemListSeek(list_, 1);
  ItemListDeleteCurrent(list_);
  EXPECT_EQ(list_.current, nullptr);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{20, 40}));
  ItemListDeleteCurrent(list_);  // nothing is current: nothing happens
  EXPECT_EQ(list_.count, 2);
  ItemListLast(list_);
  // Deleting 40 makes the item before it, 20, current, so the second call empties the list.
  ItemListDeleteCurrent(list_);
  ItemListDeleteCurrent(list_);
  EXPECT_EQ(list_.count, 0);
  EXPECT_EQ(list_.first, nullptr);
  EXPECT_EQ(list_.last, nullptr);
  ItemListDeleteCurrent(list_);  // empty: nothing
  TRow r = Row(7);
  ItemListGet(list_, &r);
  EXPECT_EQ(r.key, 7);
}

TEST_F(ItemList, SeekWalksBothWaysAndWraps) {
  Fill({10, 20, 30, 40, 50});
  struct Case {
    uint16_t from, to;
    int32_t key;
  };
  // The first seek fixes the starting point, the second is the one tested. No item has number 6 or
  // 0, so the last two cases must stay on 30.
  const Case cases[] = {{1, 5, 50}, {5, 1, 10}, {3, 3, 30}, {2, 4, 40}, {4, 2, 20}, {3, 6, 30}, {3, 0, 30}};
  for (const auto& c : cases) {
    ItemListSeek(list_, c.from);
    ItemListSeek(list_, c.to);
    EXPECT_EQ(CurrentKey(), c.key) << c.from << " -> " << c.to;
  }
  // Numbers out of order (after a sort by hand): the walk wraps round.
  ItemListSeek(list_, 1);
  list_.first->number = 9;  // 9 2 3 4 5, current the first
  ItemListSeek(list_, 5);   // forward, 9 > 5 so backward: wraps to the last
  EXPECT_EQ(CurrentKey(), 50);
  ItemListSeek(list_, 9);  // forward from 5: wraps to the first
  EXPECT_EQ(CurrentKey(), 10);
  ItemListRewind(list_);
  ItemListSeek(list_, 3);  // from nil
  EXPECT_EQ(CurrentKey(), 30);
}

TEST_F(ItemList, MoveUpAndDownExchangeContents) {
  Fill({10, 20, 30});
  ItemListSeek(list_, 2);
  TItemNode* node = list_.current;
  ItemListMoveUp(list_);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{20, 10, 30}));
  // The current position stays with the node, not with the item moved: the node now holds 10, so
  // the move down below carries 10 past 30 and does not bring 20 back.
  EXPECT_EQ(list_.current, node);
  ItemListMoveDown(list_);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{20, 30, 10}));
  ItemListSeek(list_, 1);
  ItemListMoveUp(list_);  // first: nothing
  ItemListLast(list_);
  ItemListMoveDown(list_);  // last: nothing
  EXPECT_EQ(Keys(), (std::vector<int32_t>{20, 30, 10}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ItemList, SortOrdersContentsAndKeepsNodes) {
  // The fixed seed gives the same keys on every run. With 500 items and only 100 possible keys,
  // repeats are certain.
  std::mt19937 rng(11);
  std::vector<int32_t> keys;
  for (int i = 0; i < 500; ++i) keys.push_back(int32_t(rng() % 100));  // many equal keys
  for (int32_t k : keys) {
    TRow r = Row(k);
    ItemListAppend(list_, &r);
  }
  ItemListSeek(list_, 123);
  TItemNode* current = list_.current;
  std::vector<TItemNode*> nodes;
  for (TItemNode* n = list_.first; n; n = n->next) nodes.push_back(n);
  ItemListSort(list_, ByKey);
  std::vector<int32_t> want = keys;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Keys(), want);
  EXPECT_EQ(list_.current, current);
  std::vector<TItemNode*> after;
  for (TItemNode* n = list_.first; n; n = n->next) after.push_back(n);
  EXPECT_EQ(after, nodes);
  for (int i = 0; i < int(nodes.size()); ++i) EXPECT_EQ(nodes[i]->number, i + 1);
  // target gives null unless the stored callable is a plain function pointer of this type, so a
  // lambda left in place would be caught as well.
  const TItemCompareFn* reset = list_.compare.target<TItemCompareFn>();
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(*reset, &ItemListDefaultCompare);  // the comparison is reset
  // A comparison with context, and a list of one.
  ItemListClear(list_);
  Fill({3});
  // Even an item compared with itself is reported as after, which no consistent order allows; a
  // single item must still stay as it is.
  ItemListSort(list_, [](TItemList&, const void*, const void*) { return icAfter; });
  EXPECT_EQ(Keys(), (std::vector<int32_t>{3}));
}

TEST_F(ItemList, SortFollowsTheExchangeOrderForEqualItems) {
  // Not stable: with keys equal, the tags show the quicksort's exchanges.
  const char* tags[] = {"a", "b", "c", "d", "e"};
  for (const char* t : tags) {
    TRow r = Row(1, t);
    ItemListAppend(list_, &r);
  }
  ItemListSort(list_, ByKey);
  std::string order;
  for (TItemNode* n = list_.first; n; n = n->next) order += reinterpret_cast<TRow*>(n->item)->tag[0];
  // Fits a partition that exchanges equal items too: swapping from both ends inwards turns abcde
  // into edcba, then the pairs ed and ba are each swapped, giving de, c, ab.
  EXPECT_EQ(order, "decab");
}

// Keeping the order is more than calling all items equal, since equal items do change places in a
// sort, as the test above shows.
TEST_F(ItemList, DefaultComparisonLeavesTheOrder) {
  Fill({3, 1, 2});
  ItemListSort(list_, ItemListDefaultCompare);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{3, 1, 2}));
  ItemListSort(list_, nullptr);
  EXPECT_EQ(Keys(), (std::vector<int32_t>{3, 1, 2}));
}

// Since item size and buffer survive, a cleared list takes new items without another ItemListInit,
// and numbering starts again at 1.
TEST_F(ItemList, ClearKeepsTheItemSize) {
  Fill({1, 2});
  uint8_t* buffer = list_.itemBuffer;
  ItemListClear(list_);
  EXPECT_EQ(list_.count, 0);
  EXPECT_EQ(list_.first, nullptr);
  EXPECT_EQ(list_.itemSize, sizeof(TRow));
  EXPECT_EQ(list_.itemBuffer, buffer);
  ItemListClear(list_);  // already empty
  Fill({5});
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
}

TEST_F(ItemList, OutOfMemoryEndsTheProgramWithCode8) {
  Fill({1});
  // With the limit at the bytes already in use, the next allocation must fail.
  SetHeapLimit(HeapBytesInUse());
  TRow r = Row(2);
  // Stays at -1 if the append returns without halting, which then fails the comparison below.
  int code = -1;
  try {
    ItemListAppend(list_, &r);
  } catch (const ProgramHalt& h) {
    code = h.code;
  }
  EXPECT_EQ(code, kHeapExhaustedExitCode);
  SetHeapLimit(SIZE_MAX);
  // The list is still whole.
  EXPECT_EQ(Keys(), (std::vector<int32_t>{1}));
}

}  // namespace
}  // namespace orb::common
