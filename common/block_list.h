// The block list: a singly linked list of tagged blocks of varying size
// (user entry-form definitions, the form and report engines). Each node holds
// a copy of its block, taken from the checked heap.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::common {

struct TBlockNode {
  TBlockNode* next = nullptr;
  uint16_t tag = 0;   // chosen by the caller
  uint16_t size = 0;  // bytes of the block
  uint8_t* block = nullptr;
};

struct TBlockList {
  TBlockNode* first = nullptr;
  TBlockNode* last = nullptr;
  uint16_t count = 0;
};

using TBlockProc = std::function<void(uint16_t tag, const void* block, void* arg)>;

void BlockListInit(TBlockList& list);
// Appends a node with a copy of size bytes of block. False, and nothing
// appended, when the heap cannot give the node or the block.
bool BlockListAppend(TBlockList& list, uint16_t tag, uint16_t size, const void* block);
// Calls proc(tag, block, arg) for every node from the first to the last.
void BlockListForEach(const TBlockList& list, const TBlockProc& proc, void* arg);
// Frees every node and its block and clears the header.
void BlockListFree(TBlockList& list);

}  // namespace orb::common
