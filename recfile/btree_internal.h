// Shared pieces of the B-tree searches and changes.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "recfile/btree.h"
#include "recfile/file_block.h"
#include "recfile/index_file.h"

namespace orb::recfile::btree {

// A key being searched, added or deleted, with its record number.
struct TSearchKey {
  // The key, zero-filled (to a whole number of 8-byte words).
  uint8_t bytes[(kMaxKeyLength + 7) / 8 * 8];
  int len = 0;
  int32_t record = 0;

  TSearchKey() { std::memset(bytes, 0, sizeof bytes); }
  // The key's bytes copied 8 at a time and the rest zeroed: a zeroing of
  // the whole first (as a default member initializer makes it) and a copy
  // of a length known to be short are compiled into string moves, whose
  // start costs more than the copy of a key.
  TSearchKey(std::string_view k, int32_t rec) : record(rec) {
    len = int(k.size() < size_t(kMaxKeyLength) ? k.size() : size_t(kMaxKeyLength));
    const size_t n = size_t(len);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(bytes + i, k.data() + i, 8);
    uint8_t tail[8] = {};
    for (size_t j = 0; i + j < n; ++j) tail[j] = uint8_t(k[i + j]);
    std::memcpy(bytes + i, tail, 8);
    const uint64_t zero = 0;
    for (i += 8; i < sizeof bytes; i += 8) std::memcpy(bytes + i, &zero, 8);
  }
};

// Key order of an index: key bytes, then (with duplicates) the record.
inline int CompareWithItem(const TKeyInfo& ki, const TSearchKey& k, const TIndexPage& p, int i) {
  const int c = CompareKeyBytes(k.bytes, k.len, p.key(i), p.len(i));
  if (c != 0 || !ki.duplicates) return c;
  const int32_t r = p.record(i);
  return k.record < r ? -1 : (k.record > r ? 1 : 0);
}

// Binary search of a page: true when item `slot` equals the key; otherwise
// `slot` is the last item smaller than the key (0 when none).
inline bool SearchPage(const TKeyInfo& ki, const TIndexPage& p, const TSearchKey& k, int& slot) {
  int lo = 1, hi = p.count;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = CompareWithItem(ki, k, p, mid);
    if (c == 0) {
      slot = mid;
      return true;
    }
    if (c < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  slot = hi;
  return false;
}

// Searches the path to (key, record): 1 found (the path ends at the item),
// 0 absent (the path ends at the greatest smaller item, depth 0 when none),
// -1 failure (engine status set). Sets the cursor valid.
int FindKeyPath(TFileBlock& fb, int index, const TSearchKey& k, int32_t* recordOut);

inline void CopyItemKey(const TIndexPage& p, int i, std::string& key) {
  key.assign(reinterpret_cast<const char*>(p.key(i)), size_t(p.len(i)));
}

// Whether the key (the bytes, length and record of a TSearchKey) lies
// above the item the last insert put into its leaf and below the smallest
// item above that item's path, in the index's order: the descent for it
// then takes the insert's path to the same leaf.
template <typename K>
[[gnu::always_inline]] inline bool LiesAfterLastInsert(const TKeyInfo& ki, const K& k) {
  auto compare = [&](const TPageItem& b) {
    const int c = CompareKeyBytes(k.bytes, k.len, b.key, b.len);
    if (c != 0 || !ki.duplicates) return c;
    return k.record < b.record ? -1 : (k.record > b.record ? 1 : 0);
  };
  return compare(ki.hintLast) > 0 && !(ki.hintBounded && compare(ki.hintBound) >= 0);
}

}  // namespace orb::recfile::btree
