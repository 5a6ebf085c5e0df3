// Index file: all B-tree indexes of a record file in one file of rows.
//
// A row holds one page of every index side by side in index order; row 0
// holds the header of each index at the start of that index's place. Page p
// of index i lies at byte p * row size + offset(i). Pages are numbered from
// 1; 0 means no page. Layout details are in docs/formats.md.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"

namespace orb::recfile {

struct TFileBlock;
struct TKeyInfo;
struct TPageCacheNode;

inline constexpr int kMaxKeyLength = 68;
inline constexpr int kItemsPerPage = 62;      // M
inline constexpr int kHalfPage = kItemsPerPage / 2;  // 31
inline constexpr int kMaxTreeDepth = 8;
inline constexpr int kMaxIndexes = 40;

// Page length of an index whose keys are at most L bytes: 6 + 62 * (L + 9).
constexpr int32_t IndexPageLength(int keyLength) { return 6 + kItemsPerPage * (keyLength + 9); }
static_assert(IndexPageLength(4) == 812 && IndexPageLength(8) == 1060 && IndexPageLength(10) == 1184);

#pragma pack(push, 1)
// Header of one index, at the start of its place in row 0.
struct TIndexHeader {
  lei32 firstFree;      // 0: first free page, -1 when none
  lei32 freeCount;      // 4
  lei32 highest;        // 8: highest page number used by this index
  lei32 pageLength;     // 12
  lei32 root;           // 16: 0 when the index is empty
  uint8_t duplicates;   // 20: 1 when equal keys are allowed
  uint8_t reserved;     // 21: never read, written as 0
  lei32 keyCount;       // 22
  le16 itemsPerPage;    // 26: 62; a stored 0 reads as 62
};
#pragma pack(pop)
static_assert(sizeof(TIndexHeader) == 28);
static_assert(offsetof(TIndexHeader, root) == 16 && offsetof(TIndexHeader, keyCount) == 22 &&
              offsetof(TIndexHeader, itemsPerPage) == 26);

// One item of a page held in memory, in a fixed slot of the longest item's
// size so that items are addressed by position. On disk an item takes
// L + 9 bytes: record, child, key length byte, L key bytes.
struct TPageItem {
  int32_t record = 0;
  int32_t child = 0;   // subtree of keys greater than this key
  uint8_t len = 0;
  uint8_t key[kMaxKeyLength] = {};
};

// A page held unpacked in the page cache. Items are numbered 1 ... count
// (item(i) is items[i - 1]).
struct TIndexPage {
  uint16_t count = 0;
  int32_t left = 0;  // leftmost child, 0 in a leaf
  TPageItem items[kItemsPerPage];
  TPageCacheNode* node = nullptr;

  TPageItem& item(int i) { return items[i - 1]; }
  const TPageItem& item(int i) const { return items[i - 1]; }
  int32_t childAt(int slot) const { return slot == 0 ? left : items[slot - 1].child; }
  void setChildAt(int slot, int32_t c) {
    if (slot == 0) left = c; else items[slot - 1].child = c;
  }
  bool isLeaf() const { return left == 0; }
};

// Bytes a page takes on disk up to its last item.
inline size_t PackedPageSize(int count, int keyLength) { return 6 + size_t(count) * (keyLength + 9); }

// Packs the page into disk bytes (6 + count * (L + 9) bytes into out).
void PackPage(const TIndexPage& page, int keyLength, uint8_t* out);
// Unpacks disk bytes into the page. False when the stored count exceeds 62 or
// a key length byte exceeds L: the page is damaged and is left empty.
bool UnpackPage(const uint8_t* in, int keyLength, TIndexPage& page);

// Byte position of page p of index i (1-based index) in the index file.
int64_t IndexPagePosition(const TFileBlock& fb, int index, int32_t page);

// Reads and checks the header of index i from row 0 (its row offset must be
// set). Fills the key-info entry. Errors: 10122 items per page above 62 (or
// below: the tree works on pages of 62), 10120 a page length that does not
// give a whole key length, 10121 a key length outside 1 ... 68; 10120 also
// for a root or free page outside the index's pages.
bool ReadIndexHeader(TFileBlock& fb, int index);
// Writes the header of index i from its key-info entry.
bool WriteIndexHeader(TFileBlock& fb, int index);

// Header image of a key-info entry (as written to the file).
TIndexHeader MakeIndexHeader(const TKeyInfo& ki);

}  // namespace orb::recfile
