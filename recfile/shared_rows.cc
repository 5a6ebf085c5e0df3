// The rows of the dialog file as locks between the stations sharing a
// table: the write lock over every row taken in turn with the station's
// intent held, the waiting writer's notice in byte 0, the station's own row
// as its read lock, and the read leases that keep that row between
// temporary read sections.
#include <cstdint>

#include "platform/clock.h"
#include "platform/file_map.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/lock_table.h"
#include "recfile/shared_access.h"
#include "recfile/shared_internal.h"

namespace orb::recfile::sharing {
namespace {

// How long a station that saw a waiting writer keeps off its row after a
// read section: as long as the writer's first pause, so that one of its
// retries finds the row free.
constexpr uint32_t kGiveWayUs = kFirstLockPauseUs;

// The waiting writer's notice in byte 0 of the dialog file, set while it
// holds row 0 and waits, taken back when it gives up; cleared by the first
// write of the dialog file under the write lock (MarkOtherRowsChanging).
// Only a hint: a failure to write it changes nothing else.
void TellWriterWaits(void* context, bool waiting) {
  TFileBlock& fb = *static_cast<TFileBlock*>(context);
  if (fb.readOnly) return;
  const TEngineStatus kept = EngineStatus();
  const uint8_t v = waiting ? 1 : 0;
  FileWriteAt(fb.dialog, 0, 1, &v);
  EngineStatus() = kept;
}

}  // namespace

// After a read section: a writer waiting for this station's row gets it
// before the station's next section.
void GiveWayToWriter(TNetworkBlock& n) {
  if (!n.writerWaits) return;
  n.writerWaits = 0;
  platform::Clock().SleepUs(kGiveWayUs);
}

// The write lock, taken in turn: a station that gave it back just now lets
// a station whose intent is held go first (a bounded wait for that intent
// to end), and holds its own intent while it takes the lock. A station
// that does not know of intents still takes the rows as before.
bool LockAllRows(TFileBlock& fb, uint32_t wait) {
  TNetworkBlock& n = *fb.network;
  auto& clock = platform::Clock();
  if (n.writeReleasedUs != 0 && clock.MonotonicUs() - n.writeReleasedUs < kWriterYieldWindowUs) {
    const uint64_t until = clock.MonotonicUs() + kWriterYieldLongestUs;
    while (RegionLockedElsewhere(H(fb), kWriterIntentBase, kWriterIntentLength) && clock.MonotonicUs() < until)
      clock.SleepUs(1000);
  }
  if (TakeWithIntent(fb, [&] {
        return LockRegionInTurn(H(fb), 3, uint32_t(n.rowsSize), n.rowSize, wait, Engine.RecoveryDelay,
                                TLockWaitNotice{&TellWriterWaits, &fb});
      }))
    return true;
  return Fail(10330);
}
bool UnlockAllRows(TFileBlock& fb) {
  fb.network->rowsKnown = 0;
  fb.network->writeReleasedUs = platform::Clock().MonotonicUs();
  if (UnlockRegion(H(fb), 3, uint32_t(fb.network->rowsSize))) return true;
  return Fail(10340);
}
bool LockOwnRow(TFileBlock& fb) {
  if (LockRegion(H(fb), OwnRowOffset(fb), fb.network->rowSize, Engine.LockWaitTime, Engine.RecoveryDelay)) return true;
  return Fail(10140);
}
bool UnlockOwnRow(TFileBlock& fb) {
  if (UnlockRegion(H(fb), OwnRowOffset(fb), fb.network->rowSize)) return true;
  return Fail(10340);
}
// Read leases. A temporary read section ends by keeping the station's own
// row locked instead of unlocking it: no writer can begin a change while a
// row is held (a writer locks every row first), so the next section needs
// no lock and no marks read. A waiting writer says so in byte 0, which a
// leased section looks at (at most every kNoticeLookUs), and gets the row
// at once. A lease also ends when the block takes a lock of its own, before
// the program waits for input or for another program
// (platform::BeforeBlocking), before a lock of this station has to wait (so
// that it never waits for a row it holds under another open), when the
// block has been left for kLeaseIdleUs while calls go on, and after
// kLeaseLongestUs, when the next section locks the row anew (a writer whose
// notice could not be written still gets its turn).
constexpr uint64_t kNoticeLookUs = 4;
constexpr uint64_t kLeaseIdleUs = 2000;
constexpr uint64_t kLeaseLongestUs = 50000;
int gLeases = 0;  // leases held (counted again by every sweep)

namespace {

uint64_t gNowUs = 0;  // the clock at the entry of the call, while leases are held

}  // namespace

void EndLease(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  if (!n.leased) return;
  n.leased = 0;
  if (gLeases > 0) --gLeases;
  const TEngineStatus kept = EngineStatus();
  UnlockOwnRow(fb);
  EngineStatus() = kept;
}

// Ends the leases of every open block not inside an operation now; with
// idleOnly, only those left for longer than kLeaseIdleUs. True when one
// ended.
bool SweepLeases(bool idleOnly) {
  if (gLeases <= 0) return false;
  const uint64_t now = platform::Clock().MonotonicUs();
  gNowUs = now;
  int left = 0;
  bool ended = false;
  for (TFileBlock* fb : OpenFileBlockList()) {
    TNetworkBlock* n = fb->network;
    if (!n || !n->leased) continue;
    if (n->temporaryLock || (idleOnly && now - n->leaseUsedUs <= kLeaseIdleUs)) {
      ++left;
      continue;
    }
    EndLease(*fb);
    ended = true;
  }
  gLeases = left;
  return ended;
}
void SweepIdleLeases() { SweepLeases(true); }
bool EndAllLeases() { return SweepLeases(false); }

// The mapped head of the dialog file when it holds the first len bytes and
// a read would go to the real file system (an installed one must see every
// read); nullptr when the bytes are to be read.
//
// The page is the file's: what a read gives, the map shows. The dialog
// file never becomes shorter than 1 byte (it is made with its byte 0, and a
// journal is cut to 1 byte), so the mapped page stays in the file; bytes
// past a shorter end read as zeros there.
const uint8_t* MappedDialog(const TFileBlock& fb, size_t len) {
  const TNetworkBlock& n = *fb.network;
  if (!n.dialogHead || len > n.dialogHeadLength || Engine.regionLockSwitch || !platform::RealFileSystemInUse())
    return nullptr;
  return n.dialogHead;
}

namespace {

// Whether a writer waits, by byte 0 of the dialog file; a byte that cannot
// be read counts as a waiting writer, so that the section goes the long way.
bool WriterWaitsNow(TFileBlock& fb) {
  uint8_t b = 0;
  bool ok = true;
  if (const uint8_t* m = MappedDialog(fb, 1)) {
    b = *static_cast<const volatile uint8_t*>(m);
  } else {
    const TEngineStatus kept = EngineStatus();
    ok = FileReadAt(fb.dialog, 0, 1, &b);
    EngineStatus() = kept;
  }
  fb.network->writerWaits = !ok || b != 0;
  return fb.network->writerWaits;
}

}  // namespace

// A section on a leased row: whether the lease still covers it (the sweep
// at the call's entry set gNowUs). A notice that costs a read is looked
// for at most every kNoticeLookUs; one in the mapped head, every time.
bool LeaseCovers(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  if (n.reloadEverything || gNowUs - n.leaseTakenUs >= kLeaseLongestUs) return false;
  if (gNowUs - n.noticeLookedUs < kNoticeLookUs && !MappedDialog(fb, 1)) return true;
  n.noticeLookedUs = gNowUs;
  return !WriterWaitsNow(fb);
}

// After a section: the row kept as a lease; false when it is not to be kept.
bool KeepLease(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  if (n.writerWaits || n.reloadEverything || !n.leasesAllowed) return false;
  if (n.leased) {
    n.leaseUsedUs = gNowUs;
    return true;
  }
  n.leased = 1;
  ++gLeases;
  platform::SetBeforeBlockingHook(&EndReadLeases);
  SetLockWaitHook(&EndAllLeases);
  // The section read the marks, with byte 0, under the lock just now.
  n.leaseTakenUs = n.leaseUsedUs = n.noticeLookedUs = platform::Clock().MonotonicUs();
  return true;
}

// The rows of the other stations around the own one, without waiting.
bool LockOtherRows(TFileBlock& fb) {
  const TNetworkBlock& n = *fb.network;
  const uint32_t before = uint32_t(n.slot) * n.rowSize;
  const uint32_t after = uint32_t(n.lastRow - n.slot) * n.rowSize;
  if (before > 0 && !LockRegion(H(fb), 3, before, 0, 0)) return Fail(10330);
  if (after > 0 && !LockRegion(H(fb), OwnRowOffset(fb) + n.rowSize, after, 0, 0)) {
    if (before > 0) UnlockRegion(H(fb), 3, before);
    return Fail(10330);
  }
  return true;
}
void UnlockOtherRows(TFileBlock& fb) {
  const TNetworkBlock& n = *fb.network;
  const uint32_t before = uint32_t(n.slot) * n.rowSize;
  const uint32_t after = uint32_t(n.lastRow - n.slot) * n.rowSize;
  if (before > 0) UnlockRegion(H(fb), 3, before);
  if (after > 0) UnlockRegion(H(fb), OwnRowOffset(fb) + n.rowSize, after);
}

}  // namespace orb::recfile::sharing
