#include "recfile/page_cache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/save_unit.h"
#include "recfile/slot_hash.h"

namespace orb::recfile {
namespace {

// The nodes that hold a page, by (owner, index, page).
class TPageHash {
 public:
  void Init(size_t nodes) { hash_.Init(nodes); }
  bool Crowded() const { return hash_.Crowded(); }
  size_t size() const { return hash_.size(); }
  TPageCacheNode* Find(const TFileBlock* fb, int index, int32_t page) const {
    return hash_.Find(Hash(fb, index, page),
                      [&](const TPageCacheNode& n) { return n.owner == fb && n.page == page && n.index == index; });
  }
  void Insert(TPageCacheNode* n) { hash_.Insert(Hash(n->owner, n->index, n->page), n); }
  void Erase(TPageCacheNode* n) { hash_.Erase(Hash(n->owner, n->index, n->page), n); }

 private:
  static uint64_t Hash(const TFileBlock* fb, int index, int32_t page) {
    return SlotHash(fb, uint64_t(uint32_t(page)) << 8 | uint64_t(uint8_t(index)));
  }
  TSlotHash<TPageCacheNode> hash_;
};

struct TPageCacheState {
  std::vector<std::unique_ptr<TPageCacheNode>> all;  // every node made, for the walks over them
  std::vector<TPageCacheNode*> spare;                // nodes without a buffer
  std::vector<TPageCacheNode*> dirty;                // nodes with dirty set
  int buffers = 0;
  size_t budget = 0, used = 0;
  size_t lent = 0;                 // bytes the data cache lent, beyond the budget
  uint64_t stamps = 0;             // the clock of both caches
  int ringCount = 0;               // nodes with a buffer
  TPageCacheNode* last = nullptr;  // the page GetIndexPage gave last
  bool justRead = false;           // ... and it came from the disk
  uint64_t moves = 0;              // moves to the most recent place so far
  uint32_t era = 1;                // counts the caches freed (PageCacheEra)
  TPageCacheNode* head = nullptr;  // least recently used; head->prev is the most recent
  TPageHash hash;
  TPageCacheStats stats;
  uint8_t readBuffer[IndexPageLength(kMaxKeyLength)];  // a page as read, before it takes a buffer
  // The buffers go with the nodes, also when the engine is not stopped.
  ~TPageCacheState() {
    for (const auto& n : all) delete[] n->buffer.bytes;
  }
};
TPageCacheState g;

// The page writes a block holds back (HoldIndexPageWrites): bytes
// [pos, pos + used) of its index file, the writes of pages given up one
// after the other, not made yet.
struct THeldWrites {
  TFileBlock* holding = nullptr;  // the block whose writes are held now
  TFileBlock* owner = nullptr;    // the block whose bytes are held (none: nothing held)
  int64_t pos = 0;
  size_t used = 0;
  std::vector<uint8_t> room;
};
THeldWrites held;
// The most bytes held, and written in one write at a flush: some fifty
// pages of the longest key (pages that follow each other come in runs of
// about that many before a page of the level above breaks them).
constexpr size_t kJoinedWriteBytes = 262144;

// A block whose page writes may be held back or joined: one this station
// holds alone, open for writing, outside save mode. Its index file is read
// and written by this engine only.
bool gJoinedWrites = true;
bool HoldsIndexAlone(const TFileBlock& fb) {
  return gJoinedWrites && !fb.network && !fb.saveMode && !fb.readOnly && fb.index.exclusive && fb.index.handle >= 0;
}

size_t Cost(size_t capacity) { return capacity + sizeof(TPageCacheNode); }

// Bytes of a buffer for a page of `count` items of `stride` bytes: room for
// four to seven items more, and at most the page's full length. A page read
// holds the items it has, not the 62 it may have: half-full pages cost half.
size_t BufferLength(int count, int stride) {
  const int items = std::min(kItemsPerPage, (count + 7) & ~3);
  return 6 + size_t(items) * size_t(stride);
}

void SetDirty(TPageCacheNode* n) {
  n->dirty = 1;
  if (n->dirtyAt >= 0) return;
  n->dirtyAt = int32_t(g.dirty.size());
  g.dirty.push_back(n);
}
void SetClean(TPageCacheNode* n) {
  n->dirty = 0;
  if (n->dirtyAt < 0) return;
  TPageCacheNode* last = g.dirty.back();
  g.dirty[size_t(n->dirtyAt)] = last;
  last->dirtyAt = n->dirtyAt;
  g.dirty.pop_back();
  n->dirtyAt = -1;
}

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
  n->moved = ++g.moves;
  n->stamp = ++g.stamps;
  if (n == g.head) {
    g.head = n->next;  // the ring turns: the head becomes the most recent
    return;
  }
  if (n == g.head->prev) return;
  Unlink(n);
  LinkMostRecent(n);
}
// A page used again soon after it was last made most recent stays where it
// is: fewer nodes were moved after it than an eighth of the ring, so at
// least seven eighths of the buffers are taken before it is reused. This
// spares the relinking, which misses the memory cache, for the pages at the
// top of every tree. Small caches keep the exact order.
void MakeRecentOnHit(TPageCacheNode* n) {
  if (g.ringCount >= 64 && g.moves - n->moved < uint64_t(g.ringCount / 8)) return;
  MakeMostRecent(n);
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
  SetClean(n);
  n->journaled = 0;
  n->freed = 0;
}

// What a page read from the disk must show before it is walked: 1 ... 62
// items, child links inside the index (all 0 in a leaf, none 0 in an inner
// page) and its items in ascending order. A page that fails is damage.
// Record numbers are not bounded here: some indexes keep marker keys of
// record 0, and a record reached through a key is checked when it is read.
bool PageLooksSound(const TKeyInfo& ki, const TIndexPage& p) {
  if (p.count < 1) return false;
  const bool leaf = p.left == 0;
  if (!leaf && (p.left < 1 || p.left > ki.highest)) return false;
  for (int i = 1; i <= p.count; ++i) {
    const int32_t child = p.child(i);
    if (leaf ? child != 0 : (child < 1 || child > ki.highest)) return false;
    if (i == 1) continue;
    int c = CompareKeyBytes(p.key(i - 1), p.len(i - 1), p.key(i), p.len(i));
    if (c == 0 && ki.duplicates) {
      const int32_t a = p.record(i - 1), b = p.record(i);
      c = a < b ? -1 : (a > b ? 1 : 0);
    }
    if (c >= 0) return false;
  }
  return true;
}

void ResetJournaled() {
  for (const auto& n : g.all) n->journaled = 0;
}

// The bytes a page's write puts on the disk: its packed items, or the
// free-chain link of a freed page.
size_t WriteLength(const TPageCacheNode* n) {
  return n->freed ? 4 : PackedPageSize(n->buffer.count, n->owner->keys[n->index].keyLength);
}

// What comes before a page's write: the journal and the change flag on the
// disk first, the count and leftmost child packed into the buffer.
bool ReadyToWrite(TPageCacheNode* n) {
  TFileBlock& fb = *n->owner;
  // Before a page whose old contents are in the journal reaches the disk,
  // the journal must be on the disk.
  if (n->journaled && fb.saveMode) {
    if (!CommitDialogIfLocal(fb)) return false;
    ResetJournaled();
  }
  if (!CommitChangeFlagFirst(fb)) return false;
  if (!n->freed) PackPage(n->buffer, fb.keys[n->index].keyLength, n->buffer.bytes);
  ++g.stats.writes;
  return true;
}

// Takes the write into what the block holds: joined to the held bytes when
// it begins where they end, else after writing them. False when they could
// not be written (nothing taken).
bool HoldWrite(TFileBlock& fb, int64_t pos, size_t length, const uint8_t* bytes) {
  if (held.owner == &fb && (pos != held.pos + int64_t(held.used) || held.used + length > held.room.size()) &&
      !WriteHeldIndexPages(fb))
    return false;
  if (held.owner != &fb) {
    held.owner = &fb;
    held.pos = pos;
    held.used = 0;
  }
  std::memcpy(held.room.data() + held.used, bytes, length);
  held.used += length;
  return true;
}

// Writes the page. A page the cache gives up (givenUp) while its block
// holds its writes back joins those.
bool WriteNode(TPageCacheNode* n, bool givenUp = false) {
  TFileBlock& fb = *n->owner;
  if (!ReadyToWrite(n)) return false;
  const size_t length = WriteLength(n);
  const int64_t pos = IndexPagePosition(fb, n->index, n->page);
  if (givenUp && held.holding == &fb && (held.owner == nullptr || held.owner == &fb) && length <= held.room.size()) {
    if (!HoldWrite(fb, pos, length, n->buffer.bytes)) return false;
    SetClean(n);
    return true;
  }
  // A page whose write failed stays dirty, so that a later flush or close
  // writes it again.
  if (!WriteHeldIndexPages(fb)) return false;
  if (!FileWriteAt(fb.index, pos, length, n->buffer.bytes)) return false;
  SetClean(n);
  return true;
}

// Moves a node out of the ring and gives its buffer back to the budget.
void Release(TPageCacheNode* n) {
  Unlink(n);
  --g.ringCount;
  g.used -= Cost(n->capacity);
  delete[] n->buffer.bytes;
  n->buffer.bytes = nullptr;
  n->capacity = 0;
  g.spare.push_back(n);
}

// A node with a buffer of at least `length` bytes that holds no page,
// linked as the least recently used: a new buffer while the budget has
// room, else the least recently used page's buffer (written first when
// dirty); buffers of another length (shorter, or longer by more than an
// eighth) are given back until the new one fits.
TPageCacheNode* TakeNode(size_t length) {
  for (;;) {
    TPageCacheNode* n = g.head;
    const bool full = g.used + Cost(length) > g.budget + g.lent;
    // A data chunk unused for longer than the least recently used page gives
    // its bytes before that page is given up.
    if (full && n && n->owner && LendChunkToPageCache(n->stamp)) {
      g.lent += kDataChunkSize;
      continue;
    }
    if (n && (!n->owner || full)) {
      if (n->owner && n->dirty && !WriteNode(n, true)) return nullptr;
      Detach(n);
      if (n->capacity >= length && n->capacity - length <= length / 8) return n;
      Release(n);
      continue;
    }
    if (full) {
      Fail(10000);
      return nullptr;
    }
    if (g.spare.empty()) {
      g.all.push_back(std::make_unique<TPageCacheNode>());
      g.spare.push_back(g.all.back().get());
      g.all.back()->buffer.node = g.all.back().get();
    }
    n = g.spare.back();
    g.spare.pop_back();
    n->buffer.bytes = new uint8_t[length];
    n->capacity = uint32_t(length);
    g.used += Cost(length);
    ++g.ringCount;
    n->prev = n->next = n;
    LinkMostRecent(n);
    g.head = n;
    return n;
  }
}

// Gives the node to the page (its buffer set for the index's items).
void Own(TPageCacheNode* n, TFileBlock& fb, int index, int32_t page) {
  n->owner = &fb;
  n->page = page;
  n->index = uint16_t(index);
  n->buffer.stride = fb.keys[size_t(index)].keyLength + 9;
  SetClean(n);
  if (g.hash.Crowded()) {
    // Pages of few items: more of them than the hash was made for.
    g.hash.Init(g.hash.size() * 2 + 2);
    for (const auto& m : g.all)
      if (m->owner) g.hash.Insert(m.get());
  }
  g.hash.Insert(n);
}

}  // namespace

int InitPageCache(int maxBuffers) {
  DonePageCache();
  const int n = std::max(maxBuffers, kMinPageBuffers);
  g.buffers = n;
  g.budget = size_t(n) * kPageBufferBytes;
  g.hash.Init(g.budget / Cost(size_t(IndexPageLength(1))) + 1);
  g.stats = {};
  return n;
}

void DonePageCache() {
  held = THeldWrites{};
  ++g.era;
  for (const auto& n : g.all) delete[] n->buffer.bytes;
  g.all.clear();
  g.spare.clear();
  g.dirty.clear();
  g.buffers = 0;
  g.budget = g.used = 0;
  g.lent = 0;
  g.ringCount = 0;
  g.moves = 0;
  g.last = nullptr;
  g.head = nullptr;
  g.hash.Init(0);
}

int PageCacheSize() { return g.buffers; }
size_t PageCacheBytes() { return g.budget; }
int PageCacheCapacity(int32_t pageLength) { return int(g.budget / Cost(size_t(pageLength))); }
TPageCacheStats& PageCacheStats() { return g.stats; }
uint64_t NextCacheStamp() { return ++g.stamps; }

bool GiveBackToDataCache(size_t bytes, uint64_t olderThan) {
  if (g.lent < bytes) return false;
  while (g.used > g.budget + g.lent - bytes) {
    TPageCacheNode* n = g.head;
    if (n->owner && (n->dirty || n->stamp >= olderThan)) return false;
    Detach(n);
    Release(n);
  }
  g.lent -= bytes;
  return true;
}

namespace {

// A page found in the cache.
[[gnu::always_inline]] inline TIndexPage* Hit(TPageCacheNode* hit) {
  if (hit->freed) {  // a child link to a free page
    Fail(10010);
    return nullptr;
  }
  g.justRead = false;
  ++g.stats.hits;
  MakeRecentOnHit(hit);
  g.last = hit;
  return &hit->buffer;
}

}  // namespace

TIndexPage* GetIndexPageAgain(TFileBlock& fb, int32_t page, int index, TIndexPage* held) {
  TPageCacheNode* n = held != nullptr ? held->node : nullptr;
  if (n != nullptr && n->owner == &fb && n->page == page && n->index == index) return Hit(n);
  return GetIndexPage(fb, page, index);
}

TIndexPage* GetIndexPageAgainTimes(TFileBlock& fb, int32_t page, int index, TIndexPage* held, uint32_t times) {
  if (times == 0) return held;
  TIndexPage* buffer = GetIndexPageAgain(fb, page, index, held);
  if (buffer == nullptr || times == 1) return buffer;
  // The page is the most recent now: each later hit counts, and moves it
  // again (the counters alone change) only in a ring too small to leave a
  // page just moved where it is.
  TPageCacheNode* n = buffer->node;
  const uint32_t more = times - 1;
  g.stats.hits += more;
  if (g.ringCount < 64) {
    g.moves += more;
    g.stamps += more;
    n->moved = g.moves;
    n->stamp = g.stamps;
  }
  return buffer;
}

void GetIndexPagesAgain(TIndexPage* const* pages, size_t n) {
  if (n == 0) return;
  // A hit moves its buffer only when more buffers moved since its last move
  // than an eighth of the ring: while none of them moves, none moves after.
  bool still = g.ringCount >= 64;
  for (size_t i = 0; still && i < n; ++i) {
    const TPageCacheNode* node = pages[i]->node;
    still = !node->freed && g.moves - node->moved < uint64_t(g.ringCount / 8);
  }
  if (!still) {
    for (size_t i = 0; i < n; ++i) Hit(pages[i]->node);
    return;
  }
  g.justRead = false;
  g.stats.hits += n;
  g.last = pages[n - 1]->node;
}

namespace {

// GetIndexPage for a page the cache does not hold.
[[gnu::noinline]] TIndexPage* ReadIndexPage(TFileBlock& fb, int32_t page, int index) {
  ++g.stats.misses;
  if (g.budget == 0) {
    Fail(10000);
    return nullptr;
  }
  const TKeyInfo& ki = fb.keys[size_t(index)];
  if (page < 1 || page > ki.highest) {  // a child link outside the index
    Fail(10010);
    return nullptr;
  }
  // The page is read whole, then takes a buffer for the items it has.
  ++g.stats.reads;
  uint8_t* in = g.readBuffer;
  const int64_t at = IndexPagePosition(fb, index, page);
  // Held writes that reach into the page (or lie after it: the file may end
  // before them) go to the file first; pages before them read as they would.
  if (held.owner == &fb && at + ki.length > held.pos && !WriteHeldIndexPages(fb)) return nullptr;
  // A page in the rows whose zeros are owed may end past the file's end.
  if (fb.indexEndOwed != 0 && at + ki.length > fb.indexOwedFrom && !WriteOwedIndexRows(fb)) return nullptr;
  if (!FileReadAt(fb.index, at, size_t(ki.length), in)) return nullptr;
  const int stride = ki.keyLength + 9;
  TIndexPage read;
  if (!UnpackPage(in, ki.keyLength, read)) {
    Fail(10010);
    return nullptr;
  }
  TPageCacheNode* n = TakeNode(BufferLength(read.count, stride));
  if (!n) return nullptr;
  TIndexPage& p = n->buffer;
  std::memcpy(p.bytes, in, PackedPageSize(read.count, ki.keyLength));
  p.count = read.count;
  p.left = read.left;
  p.stride = stride;
  if (!PageLooksSound(ki, p)) {
    Fail(10010);
    return nullptr;
  }
  Own(n, fb, index, page);
  MakeMostRecent(n);
  g.last = n;
  g.justRead = true;
  return &n->buffer;
}

}  // namespace

TIndexPage* GetIndexPage(TFileBlock& fb, int32_t page, int index) {
  // A walk asks for the same leaf again and again: the last page found is
  // tried before the hash.
  TPageCacheNode* hit = g.last;
  if (!hit || hit->owner != &fb || hit->page != page || hit->index != index) hit = g.hash.Find(&fb, index, page);
  if (hit) return Hit(hit);
  return ReadIndexPage(fb, page, index);
}

TIndexPage* GetHeldIndexPage(TFileBlock& fb, int32_t page, int index, TIndexPage* held, uint32_t era) {
  // A buffer kept from a cache freed since holds nothing.
  return GetIndexPageAgain(fb, page, index, era == g.era ? held : nullptr);
}

TIndexPage* PeekIndexPage(TFileBlock& fb, int32_t page, int index) {
  TPageCacheNode* n = g.last;
  if (!n || n->owner != &fb || n->page != page || n->index != index) n = g.hash.Find(&fb, index, page);
  return n != nullptr && !n->freed ? &n->buffer : nullptr;
}

TIndexPage* PeekHeldIndexPage(TFileBlock& fb, int32_t page, int index, TIndexPage* held, uint32_t era) {
  const TPageCacheNode* n = held != nullptr && era == g.era ? held->node : nullptr;
  if (n != nullptr && n->owner == &fb && n->page == page && n->index == index) return n->freed ? nullptr : held;
  return PeekIndexPage(fb, page, index);
}

uint32_t PageCacheEra() { return g.era; }

bool IndexPageJustRead() { return g.justRead; }

TIndexPage* NewIndexPage(TFileBlock& fb, int index, int32_t& page, bool fromChain) {
  if (g.budget == 0) {
    Fail(10000);
    return nullptr;
  }
  // The head of the free chain still in its buffer becomes the new page
  // there.
  const int32_t head = fb.keys[size_t(index)].firstFree;
  if (fromChain && head != -1) {
    TPageCacheNode* f = g.hash.Find(&fb, index, head);
    if (f && f->freed) {
      if (!AllocateSlot(fb, index, page, fromChain)) return nullptr;
      f->freed = 0;
      SetClean(f);
      MakeMostRecent(f);
      g.last = f;
      return &f->buffer;
    }
  }
  TPageCacheNode* n = TakeNode(BufferLength(kHalfPage, fb.keys[size_t(index)].keyLength + 9));
  if (!n) return nullptr;
  if (!AllocateSlot(fb, index, page, fromChain)) return nullptr;
  Own(n, fb, index, page);
  MakeMostRecent(n);
  return &n->buffer;
}

void ListDirtyPage(TPageCacheNode* node) { SetDirty(node); }

void GrowIndexPage(TIndexPage* buffer, int count) {
  TPageCacheNode* n = buffer->node;
  const int keyLength = buffer->stride - 9;
  if (n->capacity >= PackedPageSize(count, keyLength)) return;
  // A page that grows once most often grows again: it takes its full length.
  const size_t length = BufferLength(kItemsPerPage, buffer->stride);
  uint8_t* bytes = new uint8_t[length];
  // A freed page keeps its link in bytes 0 ... 3.
  std::memcpy(bytes, buffer->bytes, PackedPageSize(n->freed ? 0 : buffer->count, keyLength));
  delete[] buffer->bytes;
  buffer->bytes = bytes;
  g.used += length - n->capacity;
  n->capacity = uint32_t(length);
}

bool FreeIndexPage(TIndexPage* buffer) {
  TPageCacheNode* n = buffer->node;
  TFileBlock& fb = *n->owner;
  // The free-chain link overwrites the page on the disk: its old contents
  // in the journal must be there first.
  if (n->journaled && fb.saveMode) {
    if (!CommitDialogIfLocal(fb)) return false;
    ResetJournaled();
  }
  const int index = n->index;
  const int32_t page = n->page;
  if (!fb.saveMode && !fb.network) {
    TKeyInfo& ki = fb.keys[size_t(index)];
    PutLE32(n->buffer.bytes, uint32_t(ki.firstFree));
    n->freed = 1;
    n->buffer.count = 0;
    n->buffer.left = 0;
    SetDirty(n);
    ki.dirty = 1;
    ki.firstFree = page;
    ki.freeCount += 1;
    return true;
  }
  Detach(n);
  MakeLeastRecent(n);
  return FreeSlot(fb, index, page);
}

bool CachedFreeLink(TFileBlock& fb, int index, int32_t page, int32_t& link) {
  const TPageCacheNode* n = g.hash.Find(&fb, index, page);
  if (!n || !n->freed) return false;
  link = GetLEI32(n->buffer.bytes);
  return true;
}

bool WriteIndexPage(TIndexPage* buffer) { return WriteNode(buffer->node); }

namespace {

// Writes the dirty pages, in file order, that follow each other on the
// disk from dirty[from] on (each page's bytes ending where the next page
// begins), as one write of at most kJoinedWriteBytes: the bytes the page
// writes one by one would leave. Answers the pages written (0 on failure:
// they all stay dirty).
size_t WriteJoinedPages(TFileBlock& fb, const std::vector<TPageCacheNode*>& dirty, size_t from,
                        std::vector<uint8_t>& joined) {
  const int64_t start = IndexPagePosition(fb, dirty[from]->index, dirty[from]->page);
  size_t to = from, bytes = 0;
  for (; to < dirty.size(); ++to) {
    TPageCacheNode* n = dirty[to];
    const size_t length = WriteLength(n);
    if (to > from &&
        (IndexPagePosition(fb, n->index, n->page) != start + int64_t(bytes) || bytes + length > kJoinedWriteBytes))
      break;
    if (!ReadyToWrite(n)) return 0;
    joined.resize(std::max(joined.size(), bytes + length));
    std::memcpy(joined.data() + bytes, n->buffer.bytes, length);
    bytes += length;
  }
  const uint8_t* out = to == from + 1 ? dirty[from]->buffer.bytes : joined.data();
  if (!FileWriteAt(fb.index, start, bytes, out)) return 0;
  for (size_t i = from; i < to; ++i) SetClean(dirty[i]);
  return to - from;
}

}  // namespace

bool FlushFileBlockPages(TFileBlock& fb, bool detach) {
  if (!WriteHeldIndexPages(fb)) return false;
  std::vector<TPageCacheNode*> dirty;
  for (TPageCacheNode* n : g.dirty)
    if (n->owner == &fb) dirty.push_back(n);
  // File order, so that the writes go forward through the file.
  std::sort(dirty.begin(), dirty.end(), [&](const TPageCacheNode* a, const TPageCacheNode* b) {
    return IndexPagePosition(fb, a->index, a->page) < IndexPagePosition(fb, b->index, b->page);
  });
  if (HoldsIndexAlone(fb)) {
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < dirty.size();) {
      const size_t written = WriteJoinedPages(fb, dirty, i, joined);
      if (written == 0) return false;
      i += written;
    }
  } else {
    for (TPageCacheNode* n : dirty)
      if (!WriteNode(n)) return false;
  }
  if (detach) DropFileBlockPages(fb);
  return WriteDirtyIndexHeaders(fb);
}

bool HoldIndexPageWrites(TFileBlock& fb, bool on) {
  if (on) {
    if (held.holding != nullptr || !HoldsIndexAlone(fb) || SaveUnitOpen()) return true;
    if (held.owner != nullptr && held.owner != &fb && !WriteHeldIndexPages(*held.owner)) return true;
    held.holding = &fb;
    held.room.resize(kJoinedWriteBytes);
    return true;
  }
  if (held.holding == &fb) held.holding = nullptr;
  return WriteHeldIndexPages(fb);
}

void UseJoinedPageWrites(bool on) { gJoinedWrites = on; }

bool EngineHoldIndexPageWrites(TFileBlock* fb, bool on) {
  if (!EngineFileBlockIsOpen(fb)) return true;
  return HoldIndexPageWrites(*fb, on);
}

bool WriteHeldIndexPages(TFileBlock& fb) {
  if (held.owner != &fb) return true;
  // The held bytes stay held when the write fails: what next reads or
  // writes the file writes them first.
  if (held.used > 0 && !FileWriteAt(fb.index, held.pos, held.used, held.room.data())) return false;
  held.owner = nullptr;
  held.used = 0;
  if (held.holding == nullptr) std::vector<uint8_t>().swap(held.room);
  return true;
}

void DropFileBlockPages(TFileBlock& fb) {
  // The block is being dropped or closed: what it holds goes to the file
  // first (a close has written it already), and it holds nothing after.
  if (held.owner == &fb) {
    const TEngineStatus kept = EngineStatus();
    WriteHeldIndexPages(fb);
    EngineStatus() = kept;
    held.owner = nullptr;
    held.used = 0;
  }
  if (held.holding == &fb) held.holding = nullptr;
  for (const auto& n : g.all) {
    if (n->owner != &fb) continue;
    Detach(n.get());
    MakeLeastRecent(n.get());
  }
}

TIndexPage* RestoreIndexPage(TFileBlock& fb, int index, int32_t page, uint16_t count, int32_t left,
                             const uint8_t* items) {
  TPageCacheNode* n = g.hash.Find(&fb, index, page);
  if (!n) {
    if (g.budget == 0) {
      Fail(10000);
      return nullptr;
    }
    n = TakeNode(BufferLength(count, fb.keys[size_t(index)].keyLength + 9));
    if (!n) return nullptr;
    Own(n, fb, index, page);
  }
  n->freed = 0;
  TIndexPage& p = n->buffer;
  ReserveIndexPage(&p, count);
  p.count = count;
  p.left = left;
  if (count > 0) std::memcpy(p.bytes + 6, items, size_t(count) * size_t(p.stride));
  SetDirty(n);
  MakeMostRecent(n);
  return &p;
}

void DropIndexPage(TFileBlock& fb, int index, int32_t page) {
  if (TPageCacheNode* n = g.hash.Find(&fb, index, page)) {
    Detach(n);
    MakeLeastRecent(n);
  }
}

void DropIndexPages(TFileBlock& fb, int index) {
  for (const auto& n : g.all) {
    if (n->owner != &fb || n->index != index) continue;
    Detach(n.get());
    MakeLeastRecent(n.get());
  }
}

}  // namespace orb::recfile
