// Read cache of data-file bytes of the open file blocks.
//
// The data file is read in chunks of 4 KB kept in least-recently-used
// order (chunks loaded one after the other come several to a read), in
// bytes shared with the page cache: a chunk that stays unused longer than
// the least recently used index page gives its bytes to the page cache,
// which gives them back when a chunk is wanted again and its least recently
// used page is the older. Every write goes to the file at once
// (write-through) and is copied into the cached chunks it touches, so the
// file on disk is always what it would be without the cache. While loaded
// chunks keep going unused before they are dropped (reads scattered over a
// file many times the cache), a read that misses reads only its own bytes
// and loads no chunk. A shared block keeps its chunks for as long as the
// change marks it finds at each lock say that no other station changed
// anything (marks with the summary bit drop them); a block opened
// all-read-only takes no locks and sees no marks, so it is never cached.
// Code that writes a data file of an open block other than through
// DataWrite must call DropDataCache for that block.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orb::recfile {

struct TFileBlock;

inline constexpr uint32_t kDataChunkSize = 4096;

void InitDataCache(int chunks);
void DoneDataCache();

// Reads len bytes at pos of the block's data file (10070 past its end).
bool DataRead(TFileBlock& fb, int64_t pos, size_t len, void* buf);
// Writes len bytes at pos of the block's data file and keeps the cache true.
bool DataWrite(TFileBlock& fb, int64_t pos, size_t len, const void* buf);
// Forgets the block's cached chunks (what it gathered is written first).
void DropDataCache(TFileBlock& fb);

// Records written one after the other into a block opened locally for
// writing (a work file filled in one pass) are gathered while `on` and go
// to the file a megabyte at a time, where each would otherwise be a write of its
// own. The cache is kept true at each write; whatever reads or writes the
// block elsewhere, flushes or closes it writes what was gathered first.
// Turning it off writes the rest; false when a gathered write failed (the
// engine status says why).
bool GatherDataWrites(TFileBlock& fb, bool on);
// Writes what the block gathered; false when that failed.
bool WriteGatheredData(TFileBlock& fb);
// GatherDataWrites as an engine call.
bool EngineGatherWrites(TFileBlock* fb, bool on);

// The page cache's side of the bytes the two caches share: the least
// recently used chunk's bytes go to the page cache when it was loaded and
// has not been used since before `olderThan` (a cache stamp), while more
// than 16 chunks are held. True when a chunk was given.
bool LendChunkToPageCache(uint64_t olderThan);

struct TDataCacheStats {
  uint64_t hits = 0, loads = 0;
  uint64_t direct = 0;  // reads that missed and read only their own bytes
};
TDataCacheStats& DataCacheStats();

}  // namespace orb::recfile
