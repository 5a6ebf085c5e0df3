// TItemList: a numbered, doubly linked list of fixed-size items with a
// current position and sorting (report lines, statement rows, selections,
// print jobs, browse marks). All memory comes from the checked heap; a list
// that cannot get memory ends the program with exit code 8.
//
// Current nil means the position before the first item. Numbers are given by
// append (the count after it) and by renumbering; deleting does not renumber.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::common {

struct TItemNode {
  uint16_t number = 0;  // position 1..count as last assigned
  TItemNode* prev = nullptr;
  TItemNode* next = nullptr;
  uint8_t* item = nullptr;  // item size bytes
};

struct TItemList;

// Sort comparison: 0 when a sorts before b, 1 when equal, 2 when after.
using TItemCompareFn = uint8_t (*)(TItemList& list, const void* a, const void* b);
using TItemCompare = std::function<uint8_t(TItemList& list, const void* a, const void* b)>;
inline constexpr uint8_t icBefore = 0;
inline constexpr uint8_t icEqual = 1;
inline constexpr uint8_t icAfter = 2;
// The default comparison: every pair is equal.
uint8_t ItemListDefaultCompare(TItemList& list, const void* a, const void* b);

struct TItemList {
  TItemNode* first = nullptr;
  TItemNode* last = nullptr;
  TItemNode* current = nullptr;
  uint16_t count = 0;
  uint16_t itemSize = 0;
  uint8_t* itemBuffer = nullptr;  // one item; the sort keeps its pivot here
  TItemCompare compare = ItemListDefaultCompare;
};

// Clears the list (a list not in use, or freed), sets the item size, resets
// the comparison and allocates the item buffer.
void ItemListInit(TItemList& list, uint16_t itemSize);
// A copy of the item at the end; it becomes current and is numbered count.
void ItemListAppend(TItemList& list, const void* item);
// A copy before the current item (at the end when current is nil), the
// whole list renumbered; the new item becomes current.
void ItemListInsert(TItemList& list, const void* item);
// Removes the current item; the previous one becomes current (nil when the
// first was removed). Nothing on an empty list or with current nil.
void ItemListDeleteCurrent(TItemList& list);
// Copy the current item out / over the current item; nothing without one.
void ItemListGet(TItemList& list, void* item);
void ItemListPut(TItemList& list, const void* item);
// Move to the next / previous item; false on the last / first item and on an
// empty list. From nil Next goes to the first item, Previous to the last.
bool ItemListNext(TItemList& list);
bool ItemListPrevious(TItemList& list);
void ItemListRewind(TItemList& list);
void ItemListLast(TItemList& list);
// Makes the item numbered n current, walking forward from the current item
// when n is greater than its number and backward otherwise, wrapping round,
// at most count steps (from nil: from the first item). When no item carries
// number n the current item stays.
void ItemListSeek(TItemList& list, uint16_t n);
// Numbers the items 1..count in list order; the last item becomes current.
void ItemListRenumber(TItemList& list);
// Exchange the contents of the current item with the previous / next one;
// the current position stays on the same node.
void ItemListMoveUp(TItemList& list);
void ItemListMoveDown(TItemList& list);
// Quicksort of the contents (not stable); nodes and numbers stay, so number k
// then holds the k-th item in sort order. The current node stays. With the
// default comparison the order is left as it is.
void ItemListSort(TItemList& list, TItemCompare compare);
// Frees every node and item; item size and buffer stay.
void ItemListClear(TItemList& list);
// ItemListClear, then frees the item buffer and clears everything.
void ItemListFree(TItemList& list);

}  // namespace orb::common
