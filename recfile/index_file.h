// Index file: all B-tree indexes of a record file in one file of rows.
//
// A row holds one page of every index side by side in index order; row 0
// holds the header of each index at the start of that index's place. Page p
// of index i lies at byte p * row size + offset(i). Pages are numbered from
// 1; 0 means no page. Layout details are in docs/formats.md.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/le.h"

namespace orb::recfile {

struct TFileBlock;
struct TKeyInfo;
struct TPageCacheNode;

inline constexpr int kMaxKeyLength = 68;
inline constexpr int kItemsPerPage = 62;             // M
inline constexpr int kHalfPage = kItemsPerPage / 2;  // 31
inline constexpr int kMaxTreeDepth = 8;
inline constexpr int kMaxIndexes = 40;

// Page length of an index whose keys are at most L bytes: 6 + 62 * (L + 9).
constexpr int32_t IndexPageLength(int keyLength) { return 6 + kItemsPerPage * (keyLength + 9); }
static_assert(IndexPageLength(4) == 812 && IndexPageLength(8) == 1060 && IndexPageLength(10) == 1184);

#pragma pack(push, 1)
// Header of one index, at the start of its place in row 0.
struct TIndexHeader {
  lei32 firstFree;     // 0: first free page, -1 when none
  lei32 freeCount;     // 4
  lei32 highest;       // 8: highest page number used by this index
  lei32 pageLength;    // 12
  lei32 root;          // 16: 0 when the index is empty
  uint8_t duplicates;  // 20: 1 when equal keys are allowed
  uint8_t reserved;    // 21: never read, written as 0
  lei32 keyCount;      // 22
  le16 itemsPerPage;   // 26: 62; a stored 0 reads as 62
};
#pragma pack(pop)
static_assert(sizeof(TIndexHeader) == 28);
static_assert(offsetof(TIndexHeader, root) == 16 && offsetof(TIndexHeader, keyCount) == 22 &&
              offsetof(TIndexHeader, itemsPerPage) == 26);

// One item taken out of a page or to be put into one. On disk an item takes
// L + 9 bytes: record, child, key length byte, L key bytes.
struct TPageItem {
  int32_t record = 0;
  int32_t child = 0;  // subtree of keys greater than this key
  uint8_t len = 0;
  uint8_t key[kMaxKeyLength] = {};
};

// The item packed at p (stride L + 9 bytes: all L key bytes are taken).
inline TPageItem UnpackItem(const uint8_t* p, int32_t stride) {
  TPageItem it;
  it.record = GetLEI32(p);
  it.child = GetLEI32(p + 4);
  it.len = p[8];
  std::memcpy(it.key, p + 9, size_t(stride - 9));
  return it;
}

// A page held in the page cache. Its items stay packed as on disk, L + 9
// bytes each from byte 6 of `bytes` (so a buffer takes the page's length, not
// 62 slots of the longest key); its item count and leftmost child are held in
// the fields and go into bytes 0 ... 5 when the page is written. Items are
// numbered 1 ... count.
struct TIndexPage {
  uint16_t count = 0;
  int32_t left = 0;  // leftmost child, 0 in a leaf
  uint8_t* bytes = nullptr;
  int32_t stride = 0;  // L + 9
  TPageCacheNode* node = nullptr;

  uint8_t* at(int i) { return bytes + 6 + size_t(i - 1) * size_t(stride); }
  const uint8_t* at(int i) const { return bytes + 6 + size_t(i - 1) * size_t(stride); }
  int32_t record(int i) const { return GetLEI32(at(i)); }
  int32_t child(int i) const { return GetLEI32(at(i) + 4); }
  int len(int i) const { return at(i)[8]; }
  const uint8_t* key(int i) const { return at(i) + 9; }
  void setChild(int i, int32_t c) { PutLE32(at(i) + 4, uint32_t(c)); }
  // A copy of item i, and item i set from a copy (all L key bytes).
  TPageItem item(int i) const { return UnpackItem(at(i), stride); }
  void setItem(int i, const TPageItem& it) {
    uint8_t* p = at(i);
    PutLE32(p, uint32_t(it.record));
    PutLE32(p + 4, uint32_t(it.child));
    p[8] = it.len;
    std::memcpy(p + 9, it.key, size_t(stride - 9));
  }
  // Moves n items from position `from` to position `to`; the two may overlap.
  void moveItems(int to, int from, int n) {
    if (n > 0) std::memmove(at(to), at(from), size_t(n) * size_t(stride));
  }
  // Copies n items of another page of the same index, from its item `from`.
  void copyItems(int to, const TIndexPage& src, int from, int n) {
    if (n > 0) std::memcpy(at(to), src.at(from), size_t(n) * size_t(stride));
  }
  int32_t childAt(int slot) const { return slot == 0 ? left : child(slot); }
  void setChildAt(int slot, int32_t c) {
    if (slot == 0) left = c;
    else setChild(slot, c);
  }
  bool isLeaf() const { return left == 0; }
};

// Bytes a page takes on disk up to its last item.
inline size_t PackedPageSize(int count, int keyLength) { return 6 + size_t(count) * (keyLength + 9); }

// Puts the page's disk bytes into out (6 + count * (L + 9) bytes).
void PackPage(const TIndexPage& page, int keyLength, uint8_t* out);
// Takes disk bytes into the page (the items too, when the page has a
// buffer of its own). False when the stored count exceeds 62 or a key length
// byte exceeds L: the page is damaged and is left empty.
bool UnpackPage(const uint8_t* in, int keyLength, TIndexPage& page);

// Byte position of page p of index i (1-based index) in the index file.
int64_t IndexPagePosition(const TFileBlock& fb, int index, int32_t page);

// Reads and checks the header of index i from row 0 (its row offset must be
// set). Fills the key-info entry. Errors: 10122 items per page above 62 (or
// below: the tree works on pages of 62), 10120 a page length that does not
// give a whole key length, 10121 a key length outside 1 ... 68; 10120 also
// for a root or free page outside the index's pages.
bool ReadIndexHeader(TFileBlock& fb, int index);
// The same for a header read already (with others in one read of row 0).
bool TakeIndexHeader(TFileBlock& fb, int index, const TIndexHeader& h);
// Headers of row 0 that lie within this many bytes of each other are read
// or written in one transfer (the bytes between cost less than a second
// call).
inline constexpr int64_t kJoinedHeaderSpan = 4096;
// Writes the header of index i from its key-info entry.
bool WriteIndexHeader(TFileBlock& fb, int index);
// Writes the header of every index marked dirty whose bytes changed (the
// change flag set first); headers that lie near each other in row 0 go in
// one write, with the zero bytes between them and the headers between them
// as the block holds them. A header that fails stays dirty.
bool WriteDirtyIndexHeaders(TFileBlock& fb);

// Header image of a key-info entry (as written to the file).
TIndexHeader MakeIndexHeader(const TKeyInfo& ki);

}  // namespace orb::recfile
