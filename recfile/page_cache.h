// The engine-wide cache of index page buffers. A page is found by a hash of
// (file block, index, page); the buffers are kept in least-recently-used
// order, and a miss reuses the least recently used buffer, writing it first
// when it is dirty. The number of buffers is fixed at start (at least 8: a
// path from the root to a leaf holds up to 8 pages).
#pragma once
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
  uint16_t index = 0;
  uint8_t dirty = 0;
  uint8_t journaled = 0;
};

inline constexpr int kMinPageBuffers = 8;

// Takes the buffers (at most maxBuffers, at least 8) and returns how many
// there are; an earlier cache is freed first.
int InitPageCache(int maxBuffers);
void DonePageCache();
int PageCacheSize();

// The page's buffer, read from the index file on a miss; the buffer becomes
// most recently used. Null on failure (engine status set; 10010 for a page
// whose item count or key lengths are beyond the index's bounds).
TIndexPage* GetIndexPage(TFileBlock& fb, int32_t page, int index);
// Takes a page for the index (free chain or a new page) and a buffer for it.
// The buffer is not cleared: the caller fills the page.
TIndexPage* NewIndexPage(TFileBlock& fb, int index, int32_t& page, bool fromChain = true);
void MarkPageDirty(TIndexPage* buffer);
// Returns the page to its index's free chain and frees the buffer.
bool FreeIndexPage(TIndexPage* buffer);
// Writes the page (6 + n * (L + 9) bytes at its place).
bool WriteIndexPage(TIndexPage* buffer);
// Writes every dirty page of the block in file order, then every dirty index
// header; with detach the block's buffers are freed.
bool FlushFileBlockPages(TFileBlock& fb, bool detach);
void DropFileBlockPages(TFileBlock& fb);
// Puts an image of the page into the cache as a dirty buffer (no read), so
// that the next write of the page puts the image back on the disk. Used to
// undo a key change that failed half-way. Null on failure.
TIndexPage* RestoreIndexPage(TFileBlock& fb, int index, int32_t page, const TIndexPage& image);
// Forgets one page's buffer without writing it.
void DropIndexPage(TFileBlock& fb, int index, int32_t page);
void DropIndexPages(TFileBlock& fb, int index);

// Counters for tests and the benchmark.
struct TPageCacheStats {
  uint64_t hits = 0, misses = 0, reads = 0, writes = 0;
};
TPageCacheStats& PageCacheStats();

}  // namespace orb::recfile
