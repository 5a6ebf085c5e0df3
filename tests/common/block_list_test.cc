/*
 * Exercises a linked list that keeps tagged copies of memory blocks on a heap with an adjustable
 * limit. The fixture notes the heap usage before a test and expects the same figure after freeing
 * the list, so a leak in any test shows up at its end.
 */
#include "common/block_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/memory.h"

namespace orb::common {
namespace {

class BlockList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemoryState();
    base_ = HeapBytesInUse();
    BlockListInit(list_);
  }
  void TearDown() override {
    BlockListFree(list_);
    // The check must come before the reset, while the heap counter still reflects what the test
    // did.
    EXPECT_EQ(HeapBytesInUse(), base_) << "every block given back";
    ResetMemoryState();
  }
  std::vector<std::pair<uint16_t, std::string>> Contents() const {
    std::vector<std::pair<uint16_t, std::string>> out;
    BlockListForEach(
        list_,
        [](uint16_t tag, const void* block, void* arg) {
          auto* v = static_cast<std::vector<std::pair<uint16_t, std::string>>*>(arg);
          const char* text = static_cast<const char*>(block);
          v->emplace_back(tag, std::string(text));  // the test's blocks end with a zero
        },
        &out);
    return out;
  }
  TBlockList list_;
  size_t base_ = 0;
};

TEST_F(BlockList, AppendsCopiesInOrder) {
  char text[] = "first";
  // The size includes the closing zero, which Contents needs to find the end of the text.
  ASSERT_TRUE(BlockListAppend(list_, 7, sizeof text, text));
  text[0] = 'F';  // the list holds its own copy
  ASSERT_TRUE(BlockListAppend(list_, 2, 7, "second"));
  ASSERT_TRUE(BlockListAppend(list_, 7, 1, ""));
  EXPECT_EQ(list_.count, 3);
  using P = std::pair<uint16_t, std::string>;
  EXPECT_EQ(Contents(), (std::vector<P>{P{7, "first"}, P{2, "second"}, P{7, ""}}));
  EXPECT_EQ(list_.last->size, 1);
  // TearDown frees the list again, so freeing an empty one must do no harm.
  BlockListFree(list_);
  EXPECT_EQ(list_.first, nullptr);
  EXPECT_EQ(list_.count, 0);
  EXPECT_TRUE(Contents().empty());
}

TEST_F(BlockList, RefusesWhatTheHeapCannotGive) {
  ASSERT_TRUE(BlockListAppend(list_, 1, 5, "abcd"));
  // The block needs 101 bytes but only 50 remain after the node, so the node has to be given back
  // too.
  const size_t before = HeapBytesInUse();
  // Room for the node but not for the block: nothing appended, nothing kept.
  SetHeapLimit(before + sizeof(TBlockNode) + 50);
  std::string big(100, 'x');
  EXPECT_FALSE(BlockListAppend(list_, 2, uint16_t(big.size() + 1), big.c_str()));
  EXPECT_EQ(HeapBytesInUse(), before);
  EXPECT_EQ(list_.count, 1);
  // Less than a node.
  SetHeapLimit(before + 11);
  EXPECT_FALSE(BlockListAppend(list_, 3, 0, nullptr));
  EXPECT_EQ(list_.count, 1);
  SetHeapLimit(SIZE_MAX);
  // After both refusals the list must still accept a block at its end.
  EXPECT_TRUE(BlockListAppend(list_, 4, uint16_t(big.size() + 1), big.c_str()));
  EXPECT_EQ(Contents().back().second, big);
}

}  // namespace
}  // namespace orb::common
