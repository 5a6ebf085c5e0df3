// The add of a record at the end of a table held alone, into the writes
// its block gathers (EngineAddRecordAtEnd): the engine's common case, kept
// here so that the record layer's add takes it inline.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "recfile/engine_status.h"
#include "recfile/file_block.h"

namespace orb::recfile {

// The writes one block gathers: bytes [pos, pos + used) of its data file,
// not yet written.
struct TGathered {
  TFileBlock* owner = nullptr;
  int64_t pos = 0;
  // kGatherSize bytes of room (made when the block starts gathering), of
  // which the first `used` are gathered.
  std::vector<uint8_t> room;
  size_t used = 0;
  // The stretch of the file written since the disk was last asked to start
  // writing it out.
  int64_t unsentFrom = 0, unsentTo = 0;
};
// A megabyte: the system takes a long write into its page cache in large
// pages, where writes of 64 KB at the record offsets (rarely on a page
// boundary) cost it about half as much again.
inline constexpr size_t kGatherSize = size_t(1) << 20;

struct TAddsAtEndState {
  bool on = true;  // UseAddsAtEnd
  // The place of the block that gathered last: records go to one block
  // after the other, most often to the same one.
  TGathered* last = nullptr;
};
extern TAddsAtEndState AddsAtEnd;

// What the block gathers, or null: the block that gathered last, else the
// search of the places.
TGathered* FindGathered(const TFileBlock& fb);
inline TGathered* GatheredOf(const TFileBlock& fb) {
  TGathered* last = AddsAtEnd.last;
  return last != nullptr && last->owner == &fb ? last : FindGathered(fb);
}

// Whether an add is the next slot at the file's end with nothing else to
// do: a table held alone, open for writing, already marked changed, outside
// save mode, with no free slot to reuse. Such an add is AllocateSlot's new
// highest and one write of the slot, under the checks of the engine call.
// AddsAtEndOfLocal: the rest of it for a block known to be no network
// block, open for writing, outside save mode.
inline bool AddsAtEndOfLocal(const TFileBlock* fb) {
  return AddsAtEnd.on && Engine.started && fb->valid == FileBlockValidityMark && fb->changed && !fb->keys.empty() &&
         fb->keys[0].firstFree == -1 && fb->keys[0].highest < INT32_MAX;
}
inline bool AddsAtEndOf(const TFileBlock* fb) {
  return fb != nullptr && !fb->readOnly && !fb->network && !fb->saveMode && AddsAtEndOfLocal(fb);
}

// DataWrite of bytes the block gathers right after what it gathered (or as
// the first of a new stretch) and that fit in with it: taken, true. False,
// with nothing done, for any other write (DataWrite then writes it).
[[gnu::always_inline]] inline bool TakeFollowingWrite(TFileBlock& fb, int64_t pos, size_t len, const void* buf) {
  TGathered* w = GatheredOf(fb);
  // Whole records past the header, each after the one before, while they
  // fit into the room.
  if (!w || (w->used != 0 && pos != w->pos + int64_t(w->used)) || w->used + len > kGatherSize ||
      pos < fb.keys[0].length)
    return false;
  // Every write that reaches into the record slots is counted (as DataWrite
  // counts it).
  if (pos + int64_t(len) > int64_t(fb.keys[0].length)) ++fb.slotWrites;
  if (w->used == 0) w->pos = pos;
  uint8_t* const to = w->room.data() + w->used;
  w->used += len;
  std::memcpy(to, buf, len);
  return true;
}

// The new highest slot's write where the gathered writes do not take it:
// the slot, or 0 with the slot given back when the write failed.
int32_t WriteNewHighest(TFileBlock& fb, int32_t slot, int64_t pos, const void* buffer);

// EngineAddRecordAtEnd of a block AddsAtEndOf holds for.
[[gnu::always_inline]] inline int32_t AddRecordAtEndOf(TFileBlock* fb, const void* buffer) {
  // What the engine does at the entry of every call (the leases of shared
  // tables left idle end), then the steps of AllocateSlot and WriteGivenSlot
  // for a new highest: the record most often joins the gathered writes.
  if (const auto before = FileBlockExtensions().beforeCall) before();
  EngineStatus() = TEngineStatus{};
  TKeyInfo& e = fb->keys[0];
  const int32_t slot = e.highest + 1;
  e.dirty = 1;
  e.highest = slot;
  e.lastSlotFromChain = 0;
  const int64_t pos = int64_t(slot) * e.length;
  if (TakeFollowingWrite(*fb, pos, size_t(e.length), buffer)) return slot;
  return WriteNewHighest(*fb, slot, pos, buffer);
}

// EngineAddRecordAtEnd.
[[gnu::always_inline]] inline int32_t AddRecordAtEnd(TFileBlock* fb, const void* buffer) {
  return AddsAtEndOf(fb) ? AddRecordAtEndOf(fb, buffer) : -1;
}

}  // namespace orb::recfile
