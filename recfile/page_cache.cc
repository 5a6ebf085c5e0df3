#include "recfile/page_cache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"

namespace orb::recfile {
namespace {

// Open-addressing hash of the nodes that hold a page, keyed by
// (owner, index, page); linear probing, deletion by backward shift.
class TPageHash {
 public:
  void Init(size_t nodes) {
    size_t cap = 16;
    while (cap < nodes * 4) cap <<= 1;
    slots_.assign(cap, nullptr);
    mask_ = cap - 1;
  }
  void Clear() { std::fill(slots_.begin(), slots_.end(), nullptr); }
  TPageCacheNode* Find(const TFileBlock* fb, int index, int32_t page) const {
    for (size_t i = Hash(fb, index, page) & mask_;; i = (i + 1) & mask_) {
      TPageCacheNode* n = slots_[i];
      if (!n) return nullptr;
      if (n->owner == fb && n->page == page && n->index == index) return n;
    }
  }
  void Insert(TPageCacheNode* n) {
    size_t i = Hash(n->owner, n->index, n->page) & mask_;
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = n;
  }
  void Erase(TPageCacheNode* n) {
    size_t i = Hash(n->owner, n->index, n->page) & mask_;
    while (slots_[i] != n) i = (i + 1) & mask_;
    // Backward shift: move later members of the probe run into the hole.
    size_t hole = i;
    for (size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
      const size_t home = Hash(slots_[j]->owner, slots_[j]->index, slots_[j]->page) & mask_;
      const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (!between) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = nullptr;
  }

 private:
  static size_t Hash(const TFileBlock* fb, int index, int32_t page) {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(fb)) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(uint32_t(page)) << 8 | uint64_t(uint8_t(index))) * 0xC2B2AE3D27D4EB4Full;
    return size_t(h ^ (h >> 29));
  }
  std::vector<TPageCacheNode*> slots_;
  size_t mask_ = 0;
};

struct TPageCacheState {
  std::unique_ptr<TPageCacheNode[]> nodes;
  int count = 0;
  TPageCacheNode* head = nullptr;  // least recently used; head->prev is the most recent
  TPageHash hash;
  TPageCacheStats stats;
  std::vector<uint8_t> io;  // packed page for reads and writes
};
TPageCacheState g;

void Unlink(TPageCacheNode* n) {
  if (g.head == n) g.head = n->next == n ? nullptr : n->next;
  n->prev->next = n->next;
  n->next->prev = n->prev;
  n->prev = n->next = n;
}
// Inserts before the head: the most recently used place.
void LinkMostRecent(TPageCacheNode* n) {
  if (!g.head) {
    g.head = n;
    n->prev = n->next = n;
    return;
  }
  TPageCacheNode* h = g.head;
  n->next = h;
  n->prev = h->prev;
  h->prev->next = n;
  h->prev = n;
}
void MakeMostRecent(TPageCacheNode* n) {
  if (n == g.head) {
    g.head = n->next;  // the ring turns: the head becomes the most recent
    return;
  }
  if (n == g.head->prev) return;
  Unlink(n);
  LinkMostRecent(n);
}
// A node that holds no page is moved to the least recently used place, so
// that free nodes are taken first.
void MakeLeastRecent(TPageCacheNode* n) {
  if (n == g.head) return;
  Unlink(n);
  LinkMostRecent(n);
  g.head = n;
}
void Detach(TPageCacheNode* n) {
  if (n->owner) g.hash.Erase(n);
  n->owner = nullptr;
  n->page = 0;
  n->index = 0;
  n->dirty = 0;
  n->journaled = 0;
}

// What a page read from the disk must show before it is walked: 1 ... 62
// items, child links inside the index (all 0 in a leaf, none 0 in an inner
// page) and its items in ascending order. A page that fails is damage.
bool PageLooksSound(const TKeyInfo& ki, const TIndexPage& p) {
  if (p.count < 1) return false;
  const bool leaf = p.left == 0;
  if (!leaf && (p.left < 1 || p.left > ki.highest)) return false;
  for (int i = 1; i <= p.count; ++i) {
    const TPageItem& it = p.item(i);
    if (leaf ? it.child != 0 : (it.child < 1 || it.child > ki.highest)) return false;
    if (i == 1) continue;
    const TPageItem& prev = p.item(i - 1);
    int c = CompareKeyBytes(prev.key, prev.len, it.key, it.len);
    if (c == 0 && ki.duplicates) c = prev.record < it.record ? -1 : (prev.record > it.record ? 1 : 0);
    if (c >= 0) return false;
  }
  return true;
}

bool WriteNode(TPageCacheNode* n) {
  TFileBlock& fb = *n->owner;
  const TKeyInfo& ki = fb.keys[n->index];
  // Before a page whose old contents are in the journal reaches the disk,
  // the journal must be on the disk.
  if (n->journaled && fb.saveMode) {
    if (!CommitDialogIfLocal(fb)) return false;
    for (int i = 0; i < g.count; ++i) g.nodes[size_t(i)].journaled = 0;
  }
  if (!CommitChangeFlagFirst(fb)) return false;
  PackPage(n->buffer, ki.keyLength, g.io.data());
  ++g.stats.writes;
  // A page whose write failed stays dirty, so that a later flush or close
  // writes it again.
  if (!FileWriteAt(fb.index, IndexPagePosition(fb, n->index, n->page),
                   PackedPageSize(n->buffer.count, ki.keyLength), g.io.data()))
    return false;
  n->dirty = 0;
  return true;
}

}  // namespace

int InitPageCache(int maxBuffers) {
  DonePageCache();
  const int n = std::max(maxBuffers, kMinPageBuffers);
  g.nodes = std::make_unique<TPageCacheNode[]>(size_t(n));
  g.count = n;
  g.head = nullptr;
  for (int i = 0; i < n; ++i) {
    TPageCacheNode* node = &g.nodes[size_t(i)];
    node->buffer.node = node;
    LinkMostRecent(node);
  }
  g.hash.Init(size_t(n));
  g.io.assign(size_t(IndexPageLength(kMaxKeyLength)), 0);
  g.stats = {};
  return n;
}

void DonePageCache() {
  g.nodes.reset();
  g.count = 0;
  g.head = nullptr;
  g.hash.Init(0);
}

int PageCacheSize() { return g.count; }
TPageCacheStats& PageCacheStats() { return g.stats; }

TIndexPage* GetIndexPage(TFileBlock& fb, int32_t page, int index) {
  if (TPageCacheNode* n = g.hash.Find(&fb, index, page)) {
    ++g.stats.hits;
    MakeMostRecent(n);
    return &n->buffer;
  }
  ++g.stats.misses;
  if (!g.head) {
    Fail(10000);
    return nullptr;
  }
  const TKeyInfo& ki = fb.keys[size_t(index)];
  if (page < 1 || page > ki.highest) {  // a child link outside the index
    Fail(10010);
    return nullptr;
  }
  TPageCacheNode* n = g.head;
  if (n->owner && n->dirty && !WriteNode(n)) return nullptr;
  Detach(n);
  ++g.stats.reads;
  if (!FileReadAt(fb.index, IndexPagePosition(fb, index, page), size_t(ki.length), g.io.data())) return nullptr;
  if (!UnpackPage(g.io.data(), ki.keyLength, n->buffer) || !PageLooksSound(ki, n->buffer)) {
    Fail(10010);
    return nullptr;
  }
  n->owner = &fb;
  n->page = page;
  n->index = uint16_t(index);
  n->dirty = 0;
  g.hash.Insert(n);
  MakeMostRecent(n);
  return &n->buffer;
}

TIndexPage* NewIndexPage(TFileBlock& fb, int index, int32_t& page, bool fromChain) {
  if (!g.head) {
    Fail(10000);
    return nullptr;
  }
  TPageCacheNode* n = g.head;
  if (n->owner && n->dirty && !WriteNode(n)) return nullptr;
  Detach(n);
  if (!AllocateSlot(fb, index, page, fromChain)) return nullptr;
  n->owner = &fb;
  n->page = page;
  n->index = uint16_t(index);
  n->dirty = 0;
  g.hash.Insert(n);
  MakeMostRecent(n);
  return &n->buffer;
}

void MarkPageDirty(TIndexPage* buffer) { buffer->node->dirty = 1; }

bool FreeIndexPage(TIndexPage* buffer) {
  TPageCacheNode* n = buffer->node;
  TFileBlock& fb = *n->owner;
  // The free-chain link overwrites the page on the disk: its old contents
  // in the journal must be there first.
  if (n->journaled && fb.saveMode) {
    if (!CommitDialogIfLocal(fb)) return false;
    for (int i = 0; i < g.count; ++i) g.nodes[size_t(i)].journaled = 0;
  }
  const int index = n->index;
  const int32_t page = n->page;
  Detach(n);
  MakeLeastRecent(n);
  return FreeSlot(fb, index, page);
}

bool WriteIndexPage(TIndexPage* buffer) { return WriteNode(buffer->node); }

bool FlushFileBlockPages(TFileBlock& fb, bool detach) {
  std::vector<TPageCacheNode*> dirty;
  std::vector<TPageCacheNode*> mine;
  for (int i = 0; i < g.count; ++i) {
    TPageCacheNode* n = &g.nodes[size_t(i)];
    if (n->owner != &fb) continue;
    mine.push_back(n);
    if (n->dirty) dirty.push_back(n);
  }
  // File order, so that the writes go forward through the file.
  std::sort(dirty.begin(), dirty.end(), [&](const TPageCacheNode* a, const TPageCacheNode* b) {
    return IndexPagePosition(fb, a->index, a->page) < IndexPagePosition(fb, b->index, b->page);
  });
  for (TPageCacheNode* n : dirty)
    if (!WriteNode(n)) return false;
  if (detach)
    for (TPageCacheNode* n : mine) {
      Detach(n);
      MakeLeastRecent(n);
    }
  for (int i = 1; i <= fb.indexCount; ++i) {
    TKeyInfo& ki = fb.keys[size_t(i)];
    if (!ki.dirty) continue;
    if (!CommitChangeFlagFirst(fb)) return false;
    if (!WriteIndexHeader(fb, i)) return false;  // stays dirty when it fails
    ki.changedSincePublish = 1;
  }
  return true;
}

void DropFileBlockPages(TFileBlock& fb) {
  for (int i = 0; i < g.count; ++i) {
    TPageCacheNode* n = &g.nodes[size_t(i)];
    if (n->owner != &fb) continue;
    Detach(n);
    MakeLeastRecent(n);
  }
}

TIndexPage* RestoreIndexPage(TFileBlock& fb, int index, int32_t page, const TIndexPage& image) {
  TPageCacheNode* n = g.hash.Find(&fb, index, page);
  if (!n) {
    if (!g.head) {
      Fail(10000);
      return nullptr;
    }
    n = g.head;
    if (n->owner && n->dirty && !WriteNode(n)) return nullptr;
    Detach(n);
    n->owner = &fb;
    n->page = page;
    n->index = uint16_t(index);
    g.hash.Insert(n);
  }
  TPageCacheNode* const self = n->buffer.node;
  n->buffer = image;
  n->buffer.node = self;
  n->dirty = 1;
  MakeMostRecent(n);
  return &n->buffer;
}

void DropIndexPage(TFileBlock& fb, int index, int32_t page) {
  if (TPageCacheNode* n = g.hash.Find(&fb, index, page)) {
    Detach(n);
    MakeLeastRecent(n);
  }
}

void DropIndexPages(TFileBlock& fb, int index) {
  for (int i = 0; i < g.count; ++i) {
    TPageCacheNode* n = &g.nodes[size_t(i)];
    if (n->owner != &fb || n->index != index) continue;
    Detach(n);
    MakeLeastRecent(n);
  }
}

}  // namespace orb::recfile
