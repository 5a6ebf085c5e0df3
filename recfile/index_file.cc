#include "recfile/index_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recfile/data_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/page_cache.h"
#include "recfile/shared_access.h"

namespace orb::recfile {

void PackPage(const TIndexPage& page, int keyLength, uint8_t* out) {
  PutLE16(out, page.count);
  PutLE32(out + 2, uint32_t(page.left));
  if (page.count > 0 && page.bytes + 6 != out + 6)
    std::memcpy(out + 6, page.bytes + 6, size_t(page.count) * size_t(keyLength + 9));
}

bool UnpackPage(const uint8_t* in, int keyLength, TIndexPage& page) {
  const uint16_t n = GetLE16(in);
  const int itemSize = keyLength + 9;
  bool sound = n <= kItemsPerPage;
  for (int i = 0; sound && i < n; ++i) sound = in[6 + size_t(i) * itemSize + 8] <= keyLength;
  if (!sound) {
    page.count = 0;
    page.left = 0;
    return false;
  }
  page.count = n;
  page.left = GetLEI32(in + 2);
  if (page.bytes && page.bytes != in && n > 0) {
    page.stride = itemSize;
    std::memcpy(page.bytes + 6, in + 6, size_t(n) * size_t(itemSize));
  }
  return true;
}

int64_t IndexPagePosition(const TFileBlock& fb, int index, int32_t page) {
  return int64_t(page) * fb.rowSize + fb.keys[size_t(index)].rowOffset;
}

TIndexHeader MakeIndexHeader(const TKeyInfo& ki) {
  TIndexHeader h;
  h.firstFree = ki.firstFree;
  h.freeCount = ki.freeCount;
  h.highest = ki.highest;
  h.pageLength = ki.length;
  h.root = ki.root;
  h.duplicates = ki.duplicates;
  h.reserved = 0;
  h.keyCount = ki.keyCount;
  h.itemsPerPage = ki.itemsPerPage;
  return h;
}

namespace {

// A shared block keeps its index headers as the file holds them.
void KeepStoredHeader(TFileBlock& fb, int index, const TIndexHeader& h) {
  if (!fb.network) return;
  TNetworkBlock& n = *fb.network;
  n.storedHeaders.resize(std::max(n.storedHeaders.size(), (size_t(index) + 1) * sizeof h));
  std::memcpy(n.storedHeaders.data() + size_t(index) * sizeof h, &h, sizeof h);
  n.storedKnown |= uint64_t(1) << index;
}
bool StoredHeaderIs(const TFileBlock& fb, int index, const TIndexHeader& h) {
  return fb.network && (fb.network->storedKnown >> index & 1) &&
         std::memcmp(fb.network->storedHeaders.data() + size_t(index) * sizeof h, &h, sizeof h) == 0;
}

}  // namespace

bool ReadIndexHeader(TFileBlock& fb, int index) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  TIndexHeader h;
  if (!WriteHeldIndexPages(fb) || !FileReadAt(fb.index, ki.rowOffset, sizeof h, &h)) return false;
  return TakeIndexHeader(fb, index, h);
}

bool TakeIndexHeader(TFileBlock& fb, int index, const TIndexHeader& h) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  int n = h.itemsPerPage.Get();
  if (n == 0) n = kItemsPerPage;
  // The tree works on pages of exactly 62 items; fewer would let a full
  // page run into the next index's place.
  if (n != kItemsPerPage) return Fail(10122);
  const int32_t p = h.pageLength.Get();
  if (p < 6 || (p - 6) % n != 0) return Fail(10120);
  const int32_t l = (p - 6) / n - 9;
  if (l < 1 || l > kMaxKeyLength) return Fail(10121);
  const int32_t highest = h.highest.Get(), root = h.root.Get(), first = h.firstFree.Get();
  const int32_t freeCount = h.freeCount.Get(), keyCount = h.keyCount.Get();
  // Page numbers that other pages are reached through must name pages of
  // the index.
  if (highest < 0 || root < 0 || root > highest || (first != -1 && (first < 1 || first > highest))) return Fail(10120);
  // The counters must agree with the chain and the tree they count: free
  // pages only with a chain head and never more than the index has, no
  // count below 0.
  if (freeCount < 0 || freeCount > highest || (first == -1) != (freeCount == 0) || keyCount < 0) return Fail(10120);
  // Every page is in the tree or in the free chain: an index without a root
  // has all its pages free (deleting the last key frees the root), one with
  // a root has pages in use, and those pages hold at most a full page of
  // keys each. A header cut to an empty index over pages in use hides them.
  const int32_t inTree = highest - freeCount;
  if ((root == 0) != (inTree == 0) || int64_t(keyCount) > int64_t(inTree) * n) return Fail(10120);
  ki.firstFree = first;
  ki.freeCount = freeCount;
  ki.highest = highest;
  ki.length = p;
  ki.root = root;
  ++ki.treeChanges;
  ki.duplicates = h.duplicates != 0;
  ki.keyCount = keyCount;
  ki.itemsPerPage = uint16_t(n);
  ki.keyLength = uint8_t(l);
  KeepStoredHeader(fb, index, h);
  return true;
}

bool WriteIndexHeader(TFileBlock& fb, int index) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  const TIndexHeader h = MakeIndexHeader(ki);
  // The same bytes as the file holds (an update that took a key out and put
  // one in, say): nothing to write.
  if (StoredHeaderIs(fb, index, h)) {
    ki.dirty = 0;
    return true;
  }
  if (fb.network) fb.network->storedKnown &= ~(uint64_t(1) << index);  // a failed write may leave any part
  if (!WriteHeldIndexPages(fb) || !FileWriteAt(fb.index, ki.rowOffset, sizeof h, &h)) return false;
  KeepStoredHeader(fb, index, h);
  ki.dirty = 0;
  return true;
}

bool WriteDirtyIndexHeaders(TFileBlock& fb) {
  // The page writes held back and the rows the headers count are all in the
  // file first.
  if (!WriteHeldIndexPages(fb) || !WriteOwedIndexRows(fb)) return false;
  // Row 0 holds each index's header at the start of its place and zeros
  // after it.
  constexpr int64_t kJoinedSpan = kJoinedHeaderSpan;
  constexpr size_t kHeader = sizeof(TIndexHeader);
  std::vector<int> due;  // indexes whose header bytes changed, in file order
  for (int i = 1; i <= fb.indexCount; ++i) {
    TKeyInfo& ki = fb.keys[size_t(i)];
    if (!ki.dirty) continue;
    if (StoredHeaderIs(fb, i, MakeIndexHeader(ki))) {
      ki.dirty = 0;
      ki.changedSincePublish = 1;
    } else {
      due.push_back(i);
    }
  }
  if (due.empty()) return true;
  if (!CommitChangeFlagFirst(fb)) return false;
  std::vector<uint8_t> span;
  for (size_t a = 0; a < due.size();) {
    const int64_t from = fb.keys[size_t(due[a])].rowOffset;
    size_t b = a;
    while (b + 1 < due.size() && fb.keys[size_t(due[b + 1])].rowOffset + int64_t(kHeader) - from <= kJoinedSpan) ++b;
    if (b == a) {
      TKeyInfo& ki = fb.keys[size_t(due[a])];
      if (!WriteIndexHeader(fb, due[a])) return false;  // stays dirty when it fails
      ki.changedSincePublish = 1;
      ++a;
      continue;
    }
    const int first = due[a], last = due[b];
    span.assign(size_t(fb.keys[size_t(last)].rowOffset - from) + kHeader, 0);
    for (int k = first; k <= last; ++k) {
      const TIndexHeader h = MakeIndexHeader(fb.keys[size_t(k)]);
      std::memcpy(span.data() + (fb.keys[size_t(k)].rowOffset - from), &h, kHeader);
      if (fb.network) fb.network->storedKnown &= ~(uint64_t(1) << k);  // a failed write may leave any part
    }
    if (!FileWriteAt(fb.index, from, span.size(), span.data())) return false;
    for (int k = first; k <= last; ++k) {
      TKeyInfo& ki = fb.keys[size_t(k)];
      TIndexHeader h;
      std::memcpy(&h, span.data() + (ki.rowOffset - from), kHeader);
      KeepStoredHeader(fb, k, h);
      if (ki.dirty) {
        ki.dirty = 0;
        ki.changedSincePublish = 1;
      }
    }
    a = b + 1;
  }
  return true;
}

}  // namespace orb::recfile
