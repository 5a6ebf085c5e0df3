/*
 * Keeps a doubly linked list of items of one fixed size, copied in and out as raw bytes, with a
 * current position that reading, writing, inserting, deleting and moving work from. ItemListInit
 * sets the item size that later copies and releases rely on; ItemListFree ends the list's use. A
 * null current stands outside the list, and a step either way enters at the matching end. Moving
 * and sorting exchange item bytes between nodes, so links, numbers and current belong to the
 * place, not to the item.
 */
#include "common/item_list.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "common/memory.h"

namespace orb::common {
namespace {

// The result is used without a null test, so GetMemOrHalt must not return when memory is short.
TItemNode* NewNode(TItemList& list, const void* item) {
  TItemNode* node = nullptr;
  GetMemOrHalt(node, sizeof(TItemNode));
  *node = TItemNode{};
  GetMemOrHalt(node->item, list.itemSize);
  if (list.itemSize) std::memcpy(node->item, item, list.itemSize);
  return node;
}

void FreeNode(TItemList& list, TItemNode*& node) {
  DisposeBlock(node->item, list.itemSize);
  DisposeBlock(node, sizeof(TItemNode));
}

void SwapContents(const TItemList& list, TItemNode* a, TItemNode* b) {
  std::swap_ranges(a->item, a->item + list.itemSize, b->item);
}

// The target is found only when the plain function pointer was stored; a lambda that calls every
// pair equal is not recognised and gets sorted.
bool IsDefaultCompare(const TItemCompare& c) {
  if (!c) return true;
  const TItemCompareFn* fn = c.target<TItemCompareFn>();
  return fn && *fn == &ItemListDefaultCompare;
}

// Quicksort on positions lo..hi of the index (1-based) as the list's sort
// has always done it: middle pivot copied aside, contents exchanged.
void QuickSort(TItemList& list, TItemNode** index, int lo, int hi) {
  // The exchanges below can put another item into the pivot's node, hence the copy. The recursive
  // calls reuse the same buffer, which works because this level has finished with its pivot by
  // then. For 3, 1, 2 the pivot is 1: the first pass gives 1, 3, 2, then positions 2 to 3 are
  // sorted.
  std::memcpy(list.itemBuffer, index[(lo + hi) / 2]->item, list.itemSize);
  const void* pivot = list.itemBuffer;
  int i = lo, j = hi;
  do {
    // The bounds only matter for a comparison that contradicts itself.
    while (i < hi && list.compare(list, index[i]->item, pivot) == icBefore) ++i;
    while (j > lo && list.compare(list, index[j]->item, pivot) == icAfter) --j;
    if (j >= i) {
      if (i < j) SwapContents(list, index[i], index[j]);
      ++i;
      --j;
    }
  } while (j >= i);
  if (lo < j) QuickSort(list, index, lo, j);
  if (i < hi) QuickSort(list, index, i, hi);
}

}  // namespace

uint8_t ItemListDefaultCompare(TItemList&, const void*, const void*) { return icEqual; }

// Overwrites the list without releasing nodes, so it is for a new or freed list only.
void ItemListInit(TItemList& list, uint16_t itemSize) {
  list = TItemList{};
  list.itemSize = itemSize;
  GetMemOrHalt(list.itemBuffer, itemSize);
}

void ItemListAppend(TItemList& list, const void* item) {
  TItemNode* node = NewNode(list, item);
  node->prev = list.last;
  if (list.last) list.last->next = node;
  else list.first = node;
  list.last = node;
  ++list.count;
  node->number = list.count;
  list.current = node;
}

// The new item goes before the current one and becomes current: X inserted at B in A, B gives A,
// X, B. With no current item it goes to the end.
void ItemListInsert(TItemList& list, const void* item) {
  TItemNode* before = list.current;
  if (!before) {
    ItemListAppend(list, item);
    ItemListRenumber(list);
    list.current = list.last;
    return;
  }
  TItemNode* node = NewNode(list, item);
  node->next = before;
  node->prev = before->prev;
  if (before->prev) before->prev->next = node;
  else list.first = node;
  before->prev = node;
  ++list.count;
  ItemListRenumber(list);
  // Must follow the renumbering, which moves current to the last node.
  list.current = node;
}

void ItemListDeleteCurrent(TItemList& list) {
  TItemNode* node = list.current;
  if (list.count == 0 || !node) return;
  if (node->prev) node->prev->next = node->next;
  else list.first = node->next;
  if (node->next) node->next->prev = node->prev;
  else list.last = node->prev;
  // Stepping back lets a forward walk go on: after deleting B from A, B, C, ItemListNext gives C.
  // Deleting the first item leaves null, from which ItemListNext gives the new first.
  list.current = node->prev;
  --list.count;
  FreeNode(list, node);
}

void ItemListGet(TItemList& list, void* item) {
  if (list.count == 0 || !list.current) return;
  if (list.itemSize) std::memcpy(item, list.current->item, list.itemSize);
}

void ItemListPut(TItemList& list, const void* item) {
  if (list.count == 0 || !list.current) return;
  if (list.itemSize) std::memcpy(list.current->item, item, list.itemSize);
}

bool ItemListNext(TItemList& list) {
  if (list.count == 0 || list.current == list.last) return false;
  list.current = list.current ? list.current->next : list.first;
  return true;
}

bool ItemListPrevious(TItemList& list) {
  if (list.count == 0 || list.current == list.first) return false;
  list.current = list.current ? list.current->prev : list.last;
  return true;
}

void ItemListRewind(TItemList& list) { list.current = nullptr; }
void ItemListLast(TItemList& list) { list.current = list.last; }

void ItemListSeek(TItemList& list, uint16_t n) {
  if (list.count == 0) return;
  TItemNode* node = list.current ? list.current : list.first;
  if (node->number == n) {
    list.current = node;
    return;
  }
  const bool forward = n > node->number;
  // At most one full circle, so a missing number ends the search with current unchanged. From 4 in
  // a list numbered 1 to 5, a search for 9 tries 5, 1, 2, 3, 4.
  for (uint32_t step = 0; step < list.count; ++step) {
    if (forward) node = node->next ? node->next : list.first;
    else node = node->prev ? node->prev : list.last;
    if (node->number == n) {
      list.current = node;
      return;
    }
  }
}

void ItemListRenumber(TItemList& list) {
  uint16_t n = 0;
  for (TItemNode* node = list.first; node; node = node->next) node->number = ++n;
  list.current = list.last;
}

// Current stays on its node and so now holds the neighbour's item; a caller following the moved
// item must step as well.
void ItemListMoveUp(TItemList& list) {
  if (list.current && list.current->prev) SwapContents(list, list.current, list.current->prev);
}

void ItemListMoveDown(TItemList& list) {
  if (list.current && list.current->next) SwapContents(list, list.current, list.current->next);
}

void ItemListSort(TItemList& list, TItemCompare compare) {
  if (list.count == 0) return;
  // Every pair equal: nothing to order (the exchange of equal items would
  // otherwise turn pairs round).
  if (IsDefaultCompare(compare)) return;
  list.compare = std::move(compare);
  TItemNode* const saved = list.current;
  // Positions count from 1 and slot 0 stays unused, so three items need four pointers.
  const size_t indexSize = (size_t(list.count) + 1) * sizeof(TItemNode*);
  void* mem = nullptr;
  if (!TryGetLargeMem(mem, indexSize)) Halt(kHeapExhaustedExitCode);
  auto** index = static_cast<TItemNode**>(mem);
  int k = 1;
  for (TItemNode* node = list.first; node; node = node->next) index[k++] = node;
  QuickSort(list, index, 1, list.count);
  DisposeBlock(mem, uint32_t(indexSize));
  // The comparison receives the list itself and could have moved current; the same place is
  // restored, though it may hold another item now.
  list.current = saved;
  list.compare = ItemListDefaultCompare;
}

void ItemListClear(TItemList& list) {
  if (list.count == 0 && !list.first) return;
  TItemNode* node = list.first;
  while (node) {
    TItemNode* next = node->next;
    FreeNode(list, node);
    node = next;
  }
  list.first = list.last = list.current = nullptr;
  list.count = 0;
}

void ItemListFree(TItemList& list) {
  ItemListClear(list);
  DisposeBlock(list.itemBuffer, list.itemSize);
  list = TItemList{};
}

}  // namespace orb::common
