/*
 * Reads and frees records stored as chains of slots, following the next number at the end of each
 * slot until it is 0. Reading goes through one work buffer shared by the whole program, so each
 * read overwrites what the last one left there. Freeing does without that buffer and fetches only
 * the few bytes it needs from each slot.
 */
#include "recfile/var_records.h"

#include "recfile/dialog_file.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "recfile/data_file.h"
#include "recfile/data_cache.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"

namespace orb::recfile {
namespace {

struct TChainBufferState {
  uint8_t* block = nullptr;
  uint16_t size = 0;
};
TChainBufferState g;

// True when the slot is on the data file's free chain.
bool OnFreeChain(TFileBlock& fb, int32_t slot, bool& onChain) {
  const TKeyInfo& e = fb.keys[0];
  onChain = false;
  // The list ends at -1. Counting up to freeCount stops the walk even when damaged links form a
  // loop.
  int32_t f = e.firstFree;
  for (int32_t n = 0; f != -1 && n <= e.freeCount; ++n) {
    if (f == slot) {
      onChain = true;
      return true;
    }
    if (f < 1 || f > e.highest) return Fail(10170);
    uint8_t b[4];
    if (!DataRead(fb, int64_t(f) * e.length, 4, b)) return false;
    f = GetLEI32(b);
  }
  return true;
}

}  // namespace

// Replaces the pointer without releasing the old block, so a buffer already held must go through
// FreeChainBuffer first, as EnsureChainBuffer does.
bool AllocateChainBuffer(uint16_t size) {
  void* p = EngineGetMem(size);
  if (!p) return false;
  g.block = static_cast<uint8_t*>(p);
  g.size = size;
  return true;
}

void FreeChainBuffer() {
  if (g.size == 0) return;
  EngineFreeMem(g.block);
  g.block = nullptr;
  g.size = 0;
}

// With 512 bytes held, a request for 300 changes nothing; one for 600 frees the old block first,
// so earlier pointers and contents are lost, and a failed allocation leaves no buffer.
bool EnsureChainBuffer(uint16_t size) {
  if (g.size >= size && g.block) return true;
  FreeChainBuffer();
  return AllocateChainBuffer(size);
}

bool ReserveChainBuffer(uint16_t size) {
  TEngineWideCall call;
  if (!call) return false;
  return EnsureChainBuffer(size);
}

uint8_t* ChainBufferData() { return g.block; }
uint16_t ChainBufferSize() { return g.size; }

bool ReadChainRecord(TFileBlock* fb, int32_t record, void* destination, uint16_t& length) {
  TEngineCall call(fb, kFlagsRecordRead);
  if (!call) return false;
  length = 0;
  const int32_t L = fb->keys[0].length;
  // The range test must precede the cast: a length of 70000 would otherwise become 4464.
  if (L > UINT16_MAX || !EnsureChainBuffer(uint16_t(L))) return Fail(10040);
  uint8_t* slot = g.block;
  uint8_t* dest = static_cast<uint8_t*>(destination);
  uint32_t remaining = kMaxChainRecord, delivered = 0;
  int dataOffset = 0;
  int32_t next = record;
  // A sound chain visits each slot once; more steps than the file has
  // slots means the chain runs into itself.
  const int64_t maxSlots = int64_t(fb->keys[0].highest) + 1;
  for (int64_t visited = 1;; ++visited) {
    if (visited > maxSlots) return Fail(10415);
    if (next < 0) return Fail(10070);
    if (!DataRead(*fb, int64_t(next) * L, size_t(L), slot)) return false;
    const uint32_t used = GetLE16(slot + ChainUsedOffset(L));
    const int capacity = dataOffset == 0 ? ChainHeadCapacity(L) : ChainFollowCapacity(L);
    // Checked before the copy, so the slot's own count word and link are never delivered as data.
    // With L = 64 a 100-byte record takes 58 bytes from the head and 42 from the next slot, which
    // could hold 57.
    if (used > uint32_t(capacity)) return Fail(10170);
    const uint32_t n = std::min(used, remaining);
    std::memcpy(dest + delivered, slot + dataOffset, n);
    delivered += n;
    remaining -= n;
    dataOffset = 1;
    next = GetLEI32(slot + ChainNextOffset(L));
    if (next == 0 || remaining == 0) break;
  }
  length = uint16_t(delivered);
  return true;
}

bool DeleteChainRecord(TFileBlock* fb, int32_t record) {
  TEngineCall call(fb, kFlagsRecordChange);
  if (!call) return false;
  const int32_t L = fb->keys[0].length;
  std::unordered_set<int32_t> freed;
  bool ok = true;
  for (int32_t r = record; r != 0;) {
    if (!freed.insert(r).second) {
      ok = Fail(10415);
      break;
    }
    const TKeyInfo& e = fb->keys[0];
    if (r < 1 || r > e.highest) {
      ok = Fail(10135);
      break;
    }
    uint8_t next[4];
    // The link is fetched while the slot still belongs to the chain, before DeleteSlot gives it
    // up.
    if (!DataRead(*fb, int64_t(r) * L + ChainNextOffset(L), 4, next)) {
      ok = false;
      break;
    }
    if (r != record) {
      // A following slot carries the mark 1 in its first byte; one that is
      // free already must not be freed again.
      uint8_t head[4];
      if (!DataRead(*fb, int64_t(r) * L, 4, head)) {
        ok = false;
        break;
      }
      // Another first byte than 1 settles that the slot is free. A 1 does not prove the opposite:
      // a free slot starts with its link, and a link to slot 257 also has 1 as its low byte, so
      // the free chain is searched.
      bool onChain = head[0] != kChainFollowMark;
      if (!onChain && !OnFreeChain(*fb, r, onChain)) {
        ok = false;
        break;
      }
      if (onChain) {
        ok = Fail(10135);
        break;
      }
    }
    if (!DeleteSlot(*fb, r, r == record)) {
      ok = false;
      break;
    }
    r = GetLEI32(next);
  }
  // The journal is ended after a failure too, and a successful end does not hide that failure.
  if (fb->saveMode) return EndJournal(*fb, ok, 10002) && ok;
  return ok;
}

}  // namespace orb::recfile
