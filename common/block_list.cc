/*
 * Keeps tagged byte blocks in a singly linked list that owns a heap copy of each. Appending links
 * through the tail pointer, so a walk meets the blocks in insertion order, and freeing releases
 * everything and leaves an empty, reusable header.
 */
#include "common/block_list.h"

#include <cstring>

#include "common/memory.h"

namespace orb::common {

// The node of the 16-bit original: next (4), tag (2), size (2), block (4).
constexpr size_t kStoredNodeSize = 12;

void BlockListInit(TBlockList& list) { list = TBlockList{}; }

bool BlockListAppend(TBlockList& list, uint16_t tag, uint16_t size, const void* block) {
  size_t avail = HeapMaxAvail();
  if (avail < kStoredNodeSize || avail < size) return false;
  TBlockNode* node = nullptr;
  if (!TryGetMem(node, sizeof(TBlockNode))) return false;
  *node = TBlockNode{};
  // The node is not linked yet, so on failure giving it back leaves the list as it was.
  if (!TryGetMem(node->block, size)) {
    DisposeBlock(node, sizeof(TBlockNode));
    return false;
  }
  if (size) std::memcpy(node->block, block, size);
  node->tag = tag;
  node->size = size;
  if (list.last) list.last->next = node;
  else list.first = node;
  list.last = node;
  ++list.count;
  return true;
}

void BlockListForEach(const TBlockList& list, const TBlockProc& proc, void* arg) {
  for (TBlockNode* node = list.first; node; node = node->next) proc(node->tag, node->block, arg);
}

void BlockListFree(TBlockList& list) {
  TBlockNode* node = list.first;
  while (node) {
    // Read before the node is released, because next lives inside it.
    TBlockNode* next = node->next;
    DisposeBlock(node->block, node->size);
    DisposeBlock(node, sizeof(TBlockNode));
    node = next;
  }
  list = TBlockList{};
}

}  // namespace orb::common
