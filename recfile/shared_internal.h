// The pieces that the files of a table's shared access share: the change
// sets, the dialog file's rows as locks and the read leases
// (shared_rows.cc), the change marks read, applied and published
// (shared_marks.cc); the opens, closes and lock calls are shared_access.cc.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/lock_table.h"
#include "recfile/shared_access.h"

namespace orb::recfile::sharing {

using TChangeSet = std::vector<uint8_t>;  // R bytes: bit k = header k

inline TLockHandle H(const TFileBlock& fb) { return fb.dialog.handle; }
inline uint32_t LongWait() { return uint32_t(Engine.LockAttempts) * Engine.LockWaitTime; }

inline TChangeSet Everything(const TFileBlock& fb) {
  TChangeSet s(size_t(fb.network->rowSize), 0);
  for (int k = 0; k <= fb.indexCount + 1; ++k) s[size_t(k / 8)] |= uint8_t(1u << (k % 8));
  return s;
}
inline bool Has(const TChangeSet& s, int k) { return (s[size_t(k / 8)] >> (k % 8)) & 1; }

inline uint32_t OwnRowOffset(const TFileBlock& fb) { return 3 + uint32_t(fb.network->slot) * fb.network->rowSize; }

// Row 0 first, when the rows are not free at once: the stations' short
// read sections on their own rows are then waited for one by one.
// A lock that may have to wait for a writer, taken with the station's
// intent held (the byte of its slot, 0 before it has one), so that a writer
// that gave the write lock back just now lets it go first.
template <typename TTake>
bool TakeWithIntent(TFileBlock& fb, TTake take) {
  const uint16_t slot = fb.network ? fb.network->slot : 0;
  const uint32_t intent = kWriterIntentBase + (slot < kWriterIntentLength ? slot : 0);
  const bool held = LockRegion(H(fb), intent, 1, 0, 0);
  const bool ok = take();
  if (held) {
    const TEngineStatus kept = EngineStatus();
    UnlockRegion(H(fb), intent, 1);
    EngineStatus() = kept;
  }
  return ok;
}

// The station's row, the other stations' rows and every row as locks, and
// a waiting writer's turn after a read section.
void GiveWayToWriter(TNetworkBlock& n);
bool LockAllRows(TFileBlock& fb, uint32_t wait);
bool UnlockAllRows(TFileBlock& fb);
bool LockOwnRow(TFileBlock& fb);
bool UnlockOwnRow(TFileBlock& fb);
bool LockOtherRows(TFileBlock& fb);
void UnlockOtherRows(TFileBlock& fb);

// The read leases: the own row kept between temporary read sections.
extern int gLeases;  // leases held (counted again by every sweep)
void EndLease(TFileBlock& fb);
bool SweepLeases(bool idleOnly);
void SweepIdleLeases();
bool EndAllLeases();
bool LeaseCovers(TFileBlock& fb);
bool KeepLease(TFileBlock& fb);
// The mapped head of the dialog file, when it holds the first len bytes.
const uint8_t* MappedDialog(const TFileBlock& fb, size_t len);

// The change marks: the own row read, the block brought up to date under a
// lock, the marks of a change written for the other stations.
bool CommitDialogShared(TFileBlock& fb);
bool WriteChangeMarks(TFileBlock& fb, const TChangeSet& set);
bool ReadOwnMarks(TFileBlock& fb, bool& isMarks, TChangeSet& row, bool allRows = false);
bool BringUpToDate(TFileBlock& fb, bool underWriteLock);
bool PublishChanges(TFileBlock& fb, bool releasing);

}  // namespace orb::recfile::sharing
