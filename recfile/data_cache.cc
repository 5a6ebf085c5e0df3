#include "recfile/data_cache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/background_sync.h"
#include "platform/file_writeback.h"
#include "recfile/adds_at_end.h"
#include "recfile/data_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/page_cache.h"
#include "recfile/shared_access.h"
#include "recfile/slot_hash.h"

namespace orb::recfile {
namespace {

struct TChunk {
  TChunk* prev = nullptr;
  TChunk* next = nullptr;
  TFileBlock* owner = nullptr;
  uint32_t number = 0;
  uint32_t valid = 0;                 // bytes of the chunk that exist in the file
  bool reused = false;                // hit again within a cache's turn of its load
  uint16_t loadFrom = 0, loadTo = 0;  // the bytes the read that loaded it asked for
  uint64_t loadedAt = 0;              // the miss count at its load
  uint64_t stamp = 0;                 // the cache clock when it was last made most recent
  std::unique_ptr<uint8_t[]> bytes;   // none: lent to the page cache, not in the ring
};

uint64_t ChunkHash(const TFileBlock* owner, uint32_t number) { return SlotHash(owner, number); }

// Chunks one read brings while chunks are loaded one after the other.
constexpr int kAhead = 4;

struct TDataCacheState {
  std::vector<TChunk> chunks;
  std::vector<TChunk*> lent;  // chunks whose bytes the page cache holds
  TChunk* head = nullptr;     // least recently used; head->prev the most recent
  TChunk* last = nullptr;     // the chunk Load gave last
  TChunk* fresh = nullptr;    // the chunk just loaded, before any other read
  struct {
    const TFileBlock* owner = nullptr;
    uint32_t number = 0;
  } loaded;                                // the last chunk read from the disk
  uint8_t ahead[kDataChunkSize * kAhead];  // a read of several chunks
  TSlotHash<TChunk> map;
  TDataCacheStats stats;
  // Whether loaded chunks earn their load: each chunk hit again within a
  // turn of the cache (as many misses as there are chunks) lowers the score
  // by 2, each one dropped unused raises it by 1. At kScattered and above
  // reads land too far apart to share chunks (random lookups in a file many
  // times the cache), and a miss reads only the bytes asked for; one miss
  // in kSample still loads its chunk, so that the score follows a change
  // back to near reads (a walk in file order).
  uint64_t misses = 0;   // chunk loads and reads past the cache
  uint64_t sampled = 0;  // misses while scattered
  int score = 0;
  // The bytes of the last read past the cache: a record is often read again
  // right away (checked before it is written, deleted or saved in the
  // dialog file). Writes keep it true as they keep the chunks.
  struct {
    const TFileBlock* owner = nullptr;
    int64_t pos = 0;
    size_t len = 0;
    uint8_t bytes[512];
  } recent;
};
constexpr int kScoreMax = 32, kScattered = 16, kSample = 8;

// Every few megabytes written the disk is asked to start writing them out:
// the file's sync at the flush then waits for the last stretch only, the
// rest having gone to the disk while the records were made.
constexpr int64_t kWritebackStretch = int64_t(4) << 20;
// A few blocks may gather at once: a document of a header file and a line
// file is written record after record into both.
constexpr size_t kGatheringBlocks = 4;
TGathered gathering[kGatheringBlocks];

// A block stops gathering: its place is free, and its room (a megabyte) is
// given back until a block gathers there again.
void FreeGathering(TGathered& w) {
  w.owner = nullptr;
  w.used = 0;
  std::vector<uint8_t>().swap(w.room);
}

// The cached chunks and the last read's bytes of the block take the bytes
// written at pos.
void KeepCacheTrue(TFileBlock& fb, int64_t pos, size_t len, const void* buf);

// Chunks that stay whatever the page cache needs.
constexpr size_t kMinChunks = 16;
TDataCacheState g;

void Unlink(TChunk* c) {
  if (g.head == c) g.head = c->next == c ? nullptr : c->next;
  c->prev->next = c->next;
  c->next->prev = c->prev;
  c->prev = c->next = c;
}
void LinkMostRecent(TChunk* c) {
  if (!g.head) {
    g.head = c;
    c->prev = c->next = c;
    return;
  }
  c->next = g.head;
  c->prev = g.head->prev;
  g.head->prev->next = c;
  g.head->prev = c;
}
void Touch(TChunk* c) {
  // The most recent chunk keeps its stamp: only the least recent ones are
  // compared with pages.
  if (c == g.head->prev && c != g.head) return;
  c->stamp = NextCacheStamp();
  if (c == g.head) {
    g.head = c->next;
    return;
  }
  Unlink(c);
  LinkMostRecent(c);
}
void Forget(TChunk* c) {
  if (c->owner) g.map.Erase(ChunkHash(c->owner, c->number), c);
  c->owner = nullptr;
  c->valid = 0;
  if (c != g.head) {
    Unlink(c);
    LinkMostRecent(c);
    g.head = c;
  }
}

bool Cached(const TFileBlock& fb) { return g.head && !(fb.network && fb.network->noLocking); }

size_t Held() { return g.chunks.size() - g.lent.size(); }

// A loaded chunk leaves the cache: one that went unused since its load
// counts against near reads.
void Drop(TChunk* c) {
  if (c->owner && !c->reused) g.score = std::min(g.score + 1, kScoreMax);
  if (g.last == c) g.last = nullptr;
  if (g.fresh == c) g.fresh = nullptr;
  Forget(c);
}

// A chunk given back by the page cache, linked as the least recently used.
TChunk* TakeBack() {
  TChunk* c = g.lent.back();
  g.lent.pop_back();
  c->bytes = std::make_unique<uint8_t[]>(kDataChunkSize);
  c->prev = c->next = c;
  LinkMostRecent(c);
  g.head = c;
  return c;
}

TChunk* Find(const TFileBlock& fb, uint32_t number) {
  return g.map.Find(ChunkHash(&fb, number), [&](const TChunk& c) { return c.owner == &fb && c.number == number; });
}

// The chunk of bytes [at, at + n) of the chunk `number`, loaded on a miss.
// A chunk loaded as a sample while reads are scattered stays the least
// recently used until it is hit again: it takes the room of no other.
TChunk* Load(TFileBlock& fb, uint32_t number, uint32_t at, size_t n, bool sample) {
  // Records read in file order come from the same chunk again and again:
  // the last chunk loaded or found is tried before the hash.
  TChunk* hit = g.last;
  if (!hit || hit->owner != &fb || hit->number != number) hit = Find(fb, number);
  if (hit) {
    ++g.stats.hits;
    // The same bytes read again right after the load (a record checked
    // before it is deleted) do not show that the chunk earns its room.
    const bool again = hit == g.fresh && at >= hit->loadFrom && at + n <= hit->loadTo;
    if (!hit->reused && !again && g.misses - hit->loadedAt <= Held()) {
      hit->reused = true;
      g.score = std::max(g.score - 2, 0);
    }
    g.fresh = nullptr;
    Touch(hit);
    g.last = hit;
    return hit;
  }
  TChunk* c = g.head;
  // While the page cache holds chunks' bytes, one comes back when this
  // cache's least recently used chunk is newer than the page cache's least
  // recently used page.
  if (!sample && !g.lent.empty() && c->owner && GiveBackToDataCache(kDataChunkSize, c->stamp)) c = TakeBack();
  Drop(c);
  ++g.stats.loads;
  ++g.misses;
  // Chunks loaded one after the other (a walk in file order): the next ones,
  // up to kAhead in all, come in the same read. Not for a shared block,
  // whose reads lock what they read.
  int count = 1;
  if (!sample && !fb.network && g.loaded.owner == &fb && number == g.loaded.number + 1)
    while (count < kAhead && !Find(fb, number + uint32_t(count))) ++count;
  SeekEngineFile(fb.data, number * kDataChunkSize);
  if (!StatusOk()) return nullptr;
  uint8_t* into = count == 1 ? c->bytes.get() : g.ahead;
  const uint32_t got = ReadEngineFileCount(fb.data, into, kDataChunkSize * uint32_t(count));
  if (!StatusOk()) return nullptr;
  g.loaded = {&fb, number};
  c->owner = &fb;
  c->number = number;
  c->valid = std::min(got, kDataChunkSize);
  c->reused = false;
  c->loadFrom = uint16_t(at);
  c->loadTo = uint16_t(at + n);
  c->loadedAt = g.misses;
  g.map.Insert(ChunkHash(&fb, number), c);
  if (sample) {
    c->stamp = 0;
  } else {
    Touch(c);
  }
  if (count > 1) {
    std::memcpy(c->bytes.get(), into, c->valid);
    // The chunks read ahead, whole ones only.
    for (int i = 1; i < count && got >= kDataChunkSize * uint32_t(i + 1); ++i) {
      TChunk* e = g.head;
      if (e == c) break;
      Drop(e);
      ++g.misses;
      std::memcpy(e->bytes.get(), into + size_t(i) * kDataChunkSize, kDataChunkSize);
      e->owner = &fb;
      e->number = number + uint32_t(i);
      e->valid = kDataChunkSize;
      e->reused = false;
      e->loadFrom = e->loadTo = 0;
      e->loadedAt = g.misses;
      g.map.Insert(ChunkHash(&fb, e->number), e);
      Touch(e);
      g.loaded.number = e->number;
    }
  }
  g.last = c;
  g.fresh = c;
  return c;
}

// Whether a read that misses a chunk reads only its own bytes: while the
// score says loaded chunks go unused, except for one miss in kSample, which
// loads its chunk as a sample.
bool Scattered(const TFileBlock& fb, int64_t pos, size_t len, bool& sample) {
  sample = false;
  if (g.score < kScattered) return false;
  const uint32_t first = uint32_t(pos / kDataChunkSize);
  const uint32_t last = uint32_t((pos + int64_t(len) - 1) / kDataChunkSize);
  for (uint32_t number = first; number <= last && len > 0; ++number) {
    const bool cached = (g.last && g.last->owner == &fb && g.last->number == number) || Find(fb, number);
    if (cached) continue;
    if (++g.sampled % kSample == 0) {
      sample = true;
      return false;
    }
    ++g.misses;
    return true;
  }
  return false;
}

}  // namespace

TAddsAtEndState AddsAtEnd;

TGathered* FindGathered(const TFileBlock& fb) {
  for (TGathered& w : gathering)
    if (w.owner == &fb) return AddsAtEnd.last = &w;
  return nullptr;
}

void InitDataCache(int chunks) {
  DoneDataCache();
  g.chunks = std::vector<TChunk>(size_t(std::max(chunks, 0)));
  g.lent.clear();
  for (TChunk& c : g.chunks) {
    c.bytes = std::make_unique<uint8_t[]>(kDataChunkSize);
    LinkMostRecent(&c);
  }
  g.map.Init(g.chunks.size());
  g.stats = {};
  g.misses = g.sampled = 0;
  g.recent.owner = nullptr;
  g.score = 0;
}

void DoneDataCache() {
  for (TGathered& w : gathering) FreeGathering(w);
  g.recent.owner = nullptr;
  g.map.Init(0);
  g.last = g.fresh = nullptr;
  g.lent.clear();
  g.chunks.clear();
  g.head = nullptr;
}

TDataCacheStats& DataCacheStats() { return g.stats; }

bool LendChunkToPageCache(uint64_t olderThan) {
  TChunk* c = g.head;
  if (!c || Held() <= kMinChunks || !c->owner || c->stamp >= olderThan) return false;
  Drop(c);
  Unlink(c);
  c->bytes.reset();
  g.lent.push_back(c);
  return true;
}

bool WriteGatheredData(TFileBlock& fb) {
  TGathered* at = GatheredOf(fb);
  if (!at || at->used == 0) return true;
  TGathered& w = *at;
  const bool ok = FileWriteAt(fb.data, w.pos, w.used, w.room.data());
  const int64_t end = w.pos + int64_t(w.used);
  if (ok) KeepCacheTrue(fb, w.pos, w.used, w.room.data());
  w.used = 0;
  if (ok) {
    if (w.pos != w.unsentTo) w.unsentFrom = w.pos;
    w.unsentTo = end;
    if (w.unsentTo - w.unsentFrom >= kWritebackStretch) {
      platform::StartFileWriteback(fb.data.handle, uint64_t(w.unsentFrom), uint64_t(w.unsentTo - w.unsentFrom));
      w.unsentFrom = w.unsentTo;
    }
    return true;
  }
  // What reached the file is not known: read it again next time, and
  // write straight through from now on.
  DropDataCache(fb);
  return false;
}

bool GatherDataWrites(TFileBlock& fb, bool on) {
  const bool ok = WriteGatheredData(fb);
  const bool local = !fb.network && !fb.saveMode && !fb.readOnly;
  TGathered* w = GatheredOf(fb);
  if (!on || !local) {
    if (w) FreeGathering(*w);
    // A run of gathered writes ended: its records go to the disk while the
    // work goes on.
    if (ok && !on) platform::SyncWrittenInBackground(fb.data.handle);
    return ok;
  }
  if (!w) {
    // A free place, else the first block's: it writes what it gathered and
    // goes on writing straight through.
    for (TGathered& free : gathering)
      if (!w && !free.owner) w = &free;
    if (!w) {
      w = &gathering[0];
      if (!WriteGatheredData(*w->owner)) return false;
    }
    w->owner = &fb;
    w->unsentFrom = w->unsentTo = 0;
  }
  w->room.resize(kGatherSize);
  return ok;
}

bool DataRead(TFileBlock& fb, int64_t pos, size_t len, void* buf) {
  if (GatheredOf(fb) && !WriteGatheredData(fb)) return false;
  if (!Cached(fb) || len > kDataChunkSize || pos < 0 || pos + int64_t(len) > int64_t(UINT32_MAX))
    return FileReadAt(fb.data, pos, len, buf);
  // A walk in file order reads record after record from the last chunk.
  const uint32_t at = uint32_t(pos % kDataChunkSize);
  if (TChunk* c = g.last; c && c->owner == &fb && c->number == uint32_t(pos / kDataChunkSize) &&
                          at + len <= kDataChunkSize && c->valid == kDataChunkSize) {
    Load(fb, c->number, at, len, false);  // a hit: the bookkeeping of one
    std::memcpy(buf, c->bytes.get() + at, len);
    return true;
  }
  auto& recent = g.recent;
  if (g.score >= kScattered && recent.owner == &fb && pos >= recent.pos &&
      pos + int64_t(len) <= recent.pos + int64_t(recent.len)) {
    ++g.stats.hits;
    g.fresh = nullptr;
    std::memcpy(buf, recent.bytes + (pos - recent.pos), len);
    return true;
  }
  bool sample = false;
  if (Scattered(fb, pos, len, sample)) {
    ++g.stats.direct;
    g.fresh = nullptr;
    recent.owner = nullptr;
    if (!FileReadAt(fb.data, pos, len, buf)) return false;
    if (len <= sizeof recent.bytes) {
      recent.owner = &fb;
      recent.pos = pos;
      recent.len = len;
      std::memcpy(recent.bytes, buf, len);
    }
    return true;
  }
  uint8_t* out = static_cast<uint8_t*>(buf);
  while (len > 0) {
    const uint32_t number = uint32_t(pos / kDataChunkSize);
    const uint32_t at = uint32_t(pos % kDataChunkSize);
    const size_t n = std::min<size_t>(len, kDataChunkSize - at);
    TChunk* c = Load(fb, number, at, n, sample);
    if (!c) return false;
    const bool inFile = at + n <= c->valid;
    if (inFile) std::memcpy(out, c->bytes.get() + at, n);
    // Only whole chunks are kept: the chunk at the end of the file changes
    // as the file grows, and is read again each time.
    if (c->valid < kDataChunkSize) Forget(c);
    if (!inFile) return Fail(10070);  // past the end of the file
    out += n;
    pos += int64_t(n);
    len -= n;
  }
  return true;
}

void UseAddsAtEnd(bool on) { AddsAtEnd.on = on; }

int32_t WriteNewHighest(TFileBlock& fb, int32_t slot, int64_t pos, const void* buffer) {
  TKeyInfo& e = fb.keys[0];
  if (!DataWrite(fb, pos, size_t(e.length), buffer)) {
    e.highest = slot - 1;
    return 0;
  }
  return slot;
}

int32_t EngineAddRecordAtEnd(TFileBlock* fb, const void* buffer) { return AddRecordAtEnd(fb, buffer); }

bool DataWrite(TFileBlock& fb, int64_t pos, size_t len, const void* buf) {
  if (TakeFollowingWrite(fb, pos, len, buf)) return true;
  // Every write that reaches into the record slots is counted, whether it
  // succeeds or not (RecordSlotWrites).
  if (fb.keys.empty() || pos + int64_t(len) > int64_t(fb.keys[0].length)) ++fb.slotWrites;
  bool taken = false;
  if (TGathered* at = GatheredOf(fb)) {
    TGathered& w = *at;
    // Any write that is not the next one gathered goes after what was
    // gathered.
    if (!WriteGatheredData(fb)) return false;
    if (pos >= fb.keys[0].length && len <= kGatherSize) {
      w.pos = pos;
      std::memcpy(w.room.data(), buf, len);
      w.used = len;
      taken = true;
    }
  }
  // Gathered bytes reach the cached chunks when they are written: whatever
  // reads the block writes them first.
  if (taken) return true;
  if (!FileWriteAt(fb.data, pos, len, buf)) {
    // What reached the file is not known: read it again next time.
    DropDataCache(fb);
    return false;
  }
  // Other stations drop their cached chunks when this is published.
  if (fb.network) fb.network->dataWritten = 1;
  KeepCacheTrue(fb, pos, len, buf);
  return true;
}

namespace {

void KeepCacheTrue(TFileBlock& fb, int64_t pos, size_t len, const void* buf) {
  if (!Cached(fb)) return;
  auto& recent = g.recent;
  if (recent.owner == &fb) {
    const int64_t from = std::max(pos, recent.pos);
    const int64_t to = std::min(pos + int64_t(len), recent.pos + int64_t(recent.len));
    if (from < to)
      std::memcpy(recent.bytes + (from - recent.pos), static_cast<const uint8_t*>(buf) + (from - pos),
                  size_t(to - from));
  }
  const uint8_t* in = static_cast<const uint8_t*>(buf);
  while (len > 0) {
    const uint32_t number = uint32_t(pos / kDataChunkSize);
    const uint32_t at = uint32_t(pos % kDataChunkSize);
    const size_t n = std::min<size_t>(len, kDataChunkSize - at);
    if (TChunk* c = Find(fb, number)) std::memcpy(c->bytes.get() + at, in, n);  // cached chunks are whole
    in += n;
    pos += int64_t(n);
    len -= n;
  }
}

}  // namespace

void DropDataCache(TFileBlock& fb) {
  if (TGathered* w = GatheredOf(fb)) {
    const TEngineStatus kept = EngineStatus();
    const bool lost = w->used != 0 && !WriteGatheredData(fb);
    FreeGathering(*w);
    if (!lost) EngineStatus() = kept;
  }
  if (g.recent.owner == &fb) g.recent.owner = nullptr;
  for (TChunk& c : g.chunks)
    if (c.owner == &fb) Forget(&c);
}

}  // namespace orb::recfile
