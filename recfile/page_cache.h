// The engine-wide cache of index page buffers. A page is found by a hash of
// (file block, index, page); the buffers are kept in least-recently-used
// order, and a miss reuses the least recently used buffer, writing it first
// when it is dirty. A buffer holds its page packed as on disk, and only the
// items the page holds (with room for a few more), so a page takes what its
// items take: the cache is a budget of bytes, given at start as a
// number of buffers of the longest page (at least 8: a path from the root to
// a leaf holds up to 8 pages), and holds as many more pages of shorter keys
// as fit in those bytes. Data chunks that go unused longer than its pages
// lend their bytes to it (data_cache.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "recfile/index_file.h"

namespace orb::recfile {

struct TFileBlock;

struct TPageCacheNode {
  TPageCacheNode* prev = nullptr;
  TPageCacheNode* next = nullptr;
  TFileBlock* owner = nullptr;  // none: a free node
  int32_t page = 0;
  TIndexPage buffer;
  uint64_t moved = 0;     // when it was last made most recent
  uint64_t stamp = 0;     // the cache clock then
  uint32_t capacity = 0;  // bytes of buffer.bytes
  int32_t dirtyAt = -1;   // place in the list of dirty buffers
  uint16_t index = 0;
  uint8_t dirty = 0;
  uint8_t journaled = 0;
  // The page went to the free chain: bytes 0 ... 3 hold its link, which is
  // all that its write puts on the disk.
  uint8_t freed = 0;
};

inline constexpr int kMinPageBuffers = 8;
// What one buffer of the longest page costs of the budget.
inline constexpr size_t kPageBufferBytes = size_t(IndexPageLength(kMaxKeyLength)) + sizeof(TPageCacheNode);

// Takes a budget of maxBuffers (at least 8) buffers of the longest page and
// returns that number; an earlier cache is freed first.
int InitPageCache(int maxBuffers);
void DonePageCache();
int PageCacheSize();
// The budget in bytes (without what the data cache lends), and how many
// pages of the given length it holds.
size_t PageCacheBytes();
int PageCacheCapacity(int32_t pageLength);

// The page's buffer, read from the index file on a miss; the buffer becomes
// most recently used. Null on failure (engine status set; 10010 for a page
// whose item count or key lengths are beyond the index's bounds).
TIndexPage* GetIndexPage(TFileBlock& fb, int32_t page, int index);
// GetIndexPage for a caller that kept the buffer an earlier GetIndexPage
// gave it (held; null when none) while the cache of era `era` ran: a buffer
// that still holds the page is taken as GetIndexPage takes a page it finds,
// without the lookup; anything else goes to GetIndexPage.
TIndexPage* GetHeldIndexPage(TFileBlock& fb, int32_t page, int index, TIndexPage* held, uint32_t era);
// The page's buffer where the cache holds it (and it is not a free page),
// without making it recent or counting a hit: null otherwise. For a caller
// that tells before it asks for pages whether its change can be made.
TIndexPage* PeekIndexPage(TFileBlock& fb, int32_t page, int index);
// PeekIndexPage for a caller that kept the buffer an earlier call gave it
// (held; null when none) while the cache of era `era` ran: a buffer that
// still holds the page is answered without the lookup.
TIndexPage* PeekHeldIndexPage(TFileBlock& fb, int32_t page, int index, TIndexPage* held, uint32_t era);
// The cache started now: the era changes whenever the cache is freed, and
// with it every buffer.
uint32_t PageCacheEra();
// True when the last GetIndexPage read its page from the disk (it was not
// in the cache): the descents then check it against its parent's items.
bool IndexPageJustRead();
// Takes a page for the index (free chain or a new page) and a buffer for it.
// The buffer is not cleared: the caller fills the page, making room for
// the items it puts there (ReserveIndexPage).
TIndexPage* NewIndexPage(TFileBlock& fb, int index, int32_t& page, bool fromChain = true);
// GetIndexPage for a page whose buffer the caller took before in the same
// operation: the same hit (the cache's order and counters move as they
// would), without the look-up while the buffer still holds that page.
TIndexPage* GetIndexPageAgain(TFileBlock& fb, int32_t page, int index, TIndexPage* held);
// GetIndexPageAgain of the page `times` times over, nothing else asked for
// in between: the cache's order and counters as those hits leave them.
TIndexPage* GetIndexPageAgainTimes(TFileBlock& fb, int32_t page, int index, TIndexPage* held, uint32_t times);
// GetIndexPageAgain of each page in turn, its buffer pages[i] taken before
// (each must still hold its page, as GetIndexPageAgain finds it), nothing
// else asked for in between: the cache's order and counters as those hits
// leave them. Where none of the buffers moves on its hit, the counters
// alone change, at once.
void GetIndexPagesAgain(TIndexPage* const* pages, size_t n);
// Puts a node marked dirty into the list of dirty buffers.
void ListDirtyPage(TPageCacheNode* node);
inline void MarkPageDirty(TIndexPage* buffer) {
  TPageCacheNode* n = buffer->node;
  n->dirty = 1;
  if (n->dirtyAt < 0) ListDirtyPage(n);
}
// Gives the page's buffer its full length (ReserveIndexPage).
void GrowIndexPage(TIndexPage* buffer, int count);
// Makes room in the page's buffer for `count` items before the page grows
// to them: a page read holds room for the items it had, plus a few; one
// that outgrows it takes its full length. The buffer's bytes may move; the
// page stays.
inline void ReserveIndexPage(TIndexPage* buffer, int count) {
  if (buffer->node->capacity < PackedPageSize(count, buffer->stride - 9)) GrowIndexPage(buffer, count);
}
// Returns the page to its index's free chain. A block held alone outside
// save mode keeps the page's buffer with the link in it: taken again from
// the chain it needs no read and no write, else the link is written with
// the other dirty pages. Otherwise the link is written at once and the
// buffer is freed.
bool FreeIndexPage(TIndexPage* buffer);
// The link of a free page whose buffer holds it (false: read it from the
// file).
bool CachedFreeLink(TFileBlock& fb, int index, int32_t page, int32_t& link);
// Writes the page (6 + n * (L + 9) bytes at its place).
bool WriteIndexPage(TIndexPage* buffer);
// Writes every dirty page of the block in file order, then every dirty index
// header; with detach the block's buffers are freed. Pages of a block held
// by this station alone that follow each other in the file (each written
// up to its last item ending where the next begins) go in one write.
bool FlushFileBlockPages(TFileBlock& fb, bool detach);

// While on, the dirty pages of the block that the cache gives up for other
// pages are not written at once: their writes are held in the order they
// come, each one that begins where the one before ended joined to it, and
// go to the file as one write when the next one does not join, when the
// room is full, and before anything else reads, sizes or writes the block's
// index file. The file then holds the bytes the writes one by one would
// have left. Only for a block held by this station alone, open for writing,
// outside save mode and save units; one block at a time (for any other
// block on does nothing). Off writes what is held: false when that failed
// (the engine status says why); the writes then stay held, and whatever
// next reads or writes the index file writes them first or fails.
bool HoldIndexPageWrites(TFileBlock& fb, bool on);
// HoldIndexPageWrites for a block that may have been closed since on.
bool EngineHoldIndexPageWrites(TFileBlock* fb, bool on);
// Writes what the block holds (HoldIndexPageWrites) before another access
// of its index file; true when it holds nothing.
bool WriteHeldIndexPages(TFileBlock& fb);
// Off: every page is written by a write of its own, at a flush too, and
// HoldIndexPageWrites holds nothing (tests compare the two).
void UseJoinedPageWrites(bool on);
void DropFileBlockPages(TFileBlock& fb);
// Puts an image of the page into the cache as a dirty buffer (no read), so
// that the next write of the page puts the image back on the disk. Used to
// undo a key change that failed half-way. Null on failure.
// The image is the page's count, leftmost child and count items packed.
TIndexPage* RestoreIndexPage(TFileBlock& fb, int index, int32_t page, uint16_t count, int32_t left,
                             const uint8_t* items);
// Forgets one page's buffer without writing it.
void DropIndexPage(TFileBlock& fb, int index, int32_t page);
void DropIndexPages(TFileBlock& fb, int index);

// The clock of both caches: a buffer made most recent takes the next stamp,
// so that the least recently used index page and data chunk can be
// compared.
uint64_t NextCacheStamp();
// The data cache's side of the bytes the two caches share: the page cache
// gives back `bytes` of those the data cache lent it, freeing its least
// recently used pages while they are clean and older than `olderThan`.
// False when it holds no lent bytes or would have to free a newer or dirty
// page.
bool GiveBackToDataCache(size_t bytes, uint64_t olderThan);

// Counters for tests and the benchmark.
struct TPageCacheStats {
  uint64_t hits = 0, misses = 0, reads = 0, writes = 0;
};
TPageCacheStats& PageCacheStats();

}  // namespace orb::recfile
