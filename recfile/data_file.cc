/*
 * Keeps fixed-length records in numbered slots and reuses freed slots through a chain whose links
 * lie in the slots themselves. The counters live in entry 0 of the block's key table; adds and
 * deletes change them in memory, and they reach the file through the information record, at once
 * in save mode. A change first marks the block as changed, then takes or frees a slot, and in save
 * mode is journalled before the slot is written. The same slot routines serve index pages when the
 * entry number is above 0. Failures are reported through the engine status.
 */
#include "recfile/data_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recfile/adds_at_end.h"
#include "recfile/data_cache.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/page_cache.h"
#include "recfile/shared_access.h"

namespace orb::recfile {
namespace {

// The slot is widened to 64 bits before the multiplication, so large files do not overflow. With
// 100-byte records slot 3 begins at byte 300.
int64_t SlotPosition(const TFileBlock& fb, int k, int32_t slot) {
  if (k == 0) return int64_t(slot) * fb.keys[0].length;
  return IndexPagePosition(fb, k, slot);
}

bool SharedCommitApplies(const TFileBlock& fb) { return !fb.network || Engine.sharedCommitSwitch; }

}  // namespace

// Despite its name this also commits a shared block when the switch is on. With the switch off a
// shared block gets true and nothing is committed.
bool CommitIfLocal(TFileBlock& fb, TEngineFile& f) {
  if (!SharedCommitApplies(fb)) return true;
  CommitEngineFile(f, fb.network != nullptr && Engine.networkKind != nkNone);
  return StatusOk();
}

bool CommitDialogIfLocal(TFileBlock& fb) {
  if (fb.dialog.handle < 0) return true;
  return CommitIfLocal(fb, fb.dialog);
}

// Only the counters in memory change here; the caller still has to write the header. The dirty
// mark is set even when the call then fails.
bool AllocateSlot(TFileBlock& fb, int k, int32_t& slot, bool fromChain) {
  TKeyInfo& e = fb.keys[size_t(k)];
  e.dirty = 1;
  if (e.firstFree == -1 || !fromChain) {
    // Past this value the next slot number would overflow 32 bits.
    if (e.highest == INT32_MAX) return Fail(10170);
    const int32_t s = e.highest + 1;
    if (k > 0 && s > fb.rows) {
      // A new row of the index file, zero-filled, for every index at once.
      // Rows that follow each other at the file's end are owed instead: most
      // of each is written as pages anyway, and the zeros the pages leave
      // are written at once when the headers are.
      const int64_t at = int64_t(s) * fb.rowSize;
      bool owed = false;
      if (!fb.network && !fb.saveMode) {
        // Rows can be owed only as one unbroken stretch at the file's end. With 4096-byte rows and
        // a file of 8192 bytes, row 2 starts at 8192 and is owed up to 12288; row 3 starts there
        // and extends the stretch to 16384.
        if (fb.indexEndOwed != 0) {
          owed = fb.indexEndOwed == at;
        } else {
          // Held pages go out first, so that the file size compared below includes them.
          if (!WriteHeldIndexPages(fb)) return false;
          // The engine status is put back after the size query: a query that fails just means the
          // row is not owed, and its zeros are written now.
          const TEngineStatus kept = EngineStatus();
          owed = EngineFileSize(fb.index) == at;
          EngineStatus() = kept;
          if (owed) fb.indexOwedFrom = at;
        }
      }
      if (owed) {
        fb.indexEndOwed = at + fb.rowSize;
      } else {
        if (!WriteHeldIndexPages(fb)) return false;
        ZeroFillEngineFile(fb.index, uint32_t(at), uint32_t(fb.rowSize));
        if (!StatusOk()) return false;
      }
      fb.rows = s;
    }
    e.highest = s;
    e.lastSlotFromChain = 0;
    slot = s;
    return true;
  }
  const int32_t f = e.firstFree;
  // The chain must name a slot in use; the free count bounds the chain, so
  // a chain that runs into itself ends as damage rather than handing out a
  // slot twice.
  if (f < 1 || f > e.highest || e.freeCount <= 0) return Fail(10170);
  int32_t link = 0;
  // An index page's link may still be in the page cache. Otherwise held pages are written before
  // the file is read, or an old link could come back.
  if (k == 0 || !CachedFreeLink(fb, k, f, link)) {
    uint8_t b[4];
    if (!(k == 0 ? DataRead(fb, SlotPosition(fb, k, f), 4, b)
                 : WriteHeldIndexPages(fb) && FileReadAt(fb.index, SlotPosition(fb, k, f), 4, b)))
      return false;
    link = GetLEI32(b);
  }
  // The link is checked before the counters move, so a damaged chain leaves them as they were. A
  // slot that links to itself is refused too.
  if (link != -1 && (link < 1 || link > e.highest || link == f)) return Fail(10170);
  e.firstFree = link;
  e.freeCount -= 1;
  e.lastSlotFromChain = 1;
  slot = f;
  return true;
}

bool WriteOwedIndexRows(TFileBlock& fb) {
  if (fb.indexEndOwed == 0) return true;
  if (!WriteHeldIndexPages(fb)) return false;
  const int64_t size = EngineFileSize(fb.index);
  if (size < 0) return false;
  // Only the part beyond the present end is filled: with 10000 bytes in the file and 12288 owed,
  // 2288 zeros are written.
  if (size < fb.indexEndOwed) {
    ZeroFillEngineFile(fb.index, uint32_t(size), uint32_t(fb.indexEndOwed - size));
    if (!StatusOk()) return false;
  }
  fb.indexOwedFrom = fb.indexEndOwed = 0;
  return true;
}

// The old chain head is stored in the slot before the counters change, so a failed write leaves
// the chain intact. If the head is 7 and slot 3 is freed, slot 3 holds 7 and becomes the head, and
// is the next one handed out. The caller must make sure the slot is not free already.
bool FreeSlot(TFileBlock& fb, int k, int32_t slot) {
  TKeyInfo& e = fb.keys[size_t(k)];
  e.dirty = 1;
  uint8_t b[4];
  PutLE32(b, uint32_t(e.firstFree));
  if (!(k == 0 ? DataWrite(fb, SlotPosition(fb, k, slot), 4, b)
               : WriteHeldIndexPages(fb) && FileWriteAt(fb.index, SlotPosition(fb, k, slot), 4, b)))
    return false;
  e.firstFree = slot;
  e.freeCount += 1;
  return true;
}

bool MarkFileBlockChanged(TFileBlock& fb) {
  if (fb.changed) return true;
  fb.changed = 1;
  fb.changeFlagCommitted = 0;
  // Save mode stops here: the flag is kept in memory and byte 20 of the file is left alone.
  if (fb.saveMode) return true;
  const uint8_t one = 1;
  if (!DataWrite(fb, kChangeFlagOffset, 1, &one)) return false;
  // A run of gathered appends commits the flag at once, while the data
  // file holds little else: left to the index's first page, that commit
  // would wait for every record of the run to reach the disk.
  if (Engine.changeFlagCommitSwitch || GatheredFlagCommit(fb)) {
    if (!CommitIfLocal(fb, fb.data)) return false;
    NoteChangeFlagCommitted(fb);
  }
  return true;
}

bool GatheredFlagCommit(const TFileBlock& fb) {
  return fb.indexCount > 0 && !fb.network && !fb.saveMode && GatheredOf(fb) != nullptr;
}

// The write count is remembered so that CommitRecordsBeforeCleanHeader can tell whether anything
// was written since; an equal count spares it a second commit.
void NoteChangeFlagCommitted(TFileBlock& fb) {
  fb.changeFlagCommitted = 1;
  fb.flagCommitWrites = fb.data.writes;
}

bool CommitRecordsBeforeCleanHeader(TFileBlock& fb) {
  if (!fb.changed || !fb.changeFlagCommitted || fb.saveMode || fb.network || fb.data.writes == fb.flagCommitWrites)
    return true;
  CommitEngineFile(fb.data, false);
  return StatusOk();
}

bool EngineMarkChanging(TFileBlock* fb) {
  TEngineCall call(fb, kFlagsRecordChange);
  if (!call) return false;
  // A block that is not shared, is in save mode or is read-only succeeds with nothing marked.
  if (fb->network == nullptr || fb->saveMode || fb->readOnly) return true;
  fb->network->keepChangeFlag = 1;
  return MarkFileBlockChanged(*fb);
}

bool CommitChangeFlagFirst(TFileBlock& fb) {
  if (!fb.changed || fb.changeFlagCommitted || fb.saveMode || fb.network) return true;
  CommitEngineFile(fb.data, false);
  if (!StatusOk()) return false;
  NoteChangeFlagCommitted(fb);
  return true;
}

TDataFileHeader DataHeaderOf(const TFileBlock& fb, uint8_t changeFlag) {
  const TKeyInfo& e = fb.keys[0];
  TDataFileHeader h;
  h.firstFree = e.firstFree;
  h.freeCount = e.freeCount;
  h.highest = e.highest;
  h.recordLength = e.length;
  h.indexCount = fb.indexCount;
  h.changed = changeFlag;
  return h;
}

// The dirty mark is cleared only after the write succeeded, so a failed header still counts as
// unwritten.
bool WriteDataHeader(TFileBlock& fb, uint8_t changeFlag) {
  TKeyInfo& e = fb.keys[0];
  const TDataFileHeader h = DataHeaderOf(fb, changeFlag);
  if (!DataWrite(fb, 0, sizeof h, &h)) return false;
  e.dirty = 0;
  e.changedSincePublish = 1;
  return true;
}

bool ReadDataHeader(TFileBlock& fb, uint8_t& changeFlag) {
  TDataFileHeader h;
  // Read from the file itself and not through the cached chunks.
  if (!FileReadAt(fb.data, 0, sizeof h, &h)) return false;
  return TakeDataHeader(fb, h, changeFlag);
}

// Every check comes before the first store, so a refused header leaves the block as it was. With
// highest 10, a first free slot of 11 or a free count of 12 gives 10170.
bool TakeDataHeader(TFileBlock& fb, const TDataFileHeader& h, uint8_t& changeFlag) {
  const int32_t length = h.recordLength.Get(), count = h.indexCount.Get();
  if (length < kMinRecordLength || length > kMaxRecordLength) return Fail(10020);
  if (count < 0 || count > kMaxIndexes) return Fail(10060);
  const int32_t first = h.firstFree.Get(), highest = h.highest.Get(), free = h.freeCount.Get();
  if (highest < 0 || free < 0 || free > highest || (first != -1 && (first < 1 || first > highest))) return Fail(10170);
  // Entry 0 may not exist yet when a block's header is first taken.
  TKeyInfo& e = fb.keys.empty() ? fb.keys.emplace_back() : fb.keys[0];
  e.firstFree = first;
  e.freeCount = free;
  e.highest = highest;
  e.length = length;
  e.dirty = 0;
  fb.indexCount = int8_t(count);
  changeFlag = h.changed;
  return true;
}

bool DeleteSlot(TFileBlock& fb, int32_t record, bool expectLive, bool* changed) {
  TKeyInfo& e = fb.keys[0];
  // This also refuses slot 0, which holds the information record.
  if (record < 1 || record > e.highest) return Fail(10135);
  if (expectLive) {
    // A live record keeps its first 4 bytes 0; anything else is a free slot
    // (its link) or the following slot of a chain.
    uint8_t b[4];
    if (!DataRead(fb, int64_t(record) * e.length, 4, b)) return false;
    if (GetLE32(b) != 0) return Fail(10135);
  }
  // Freeing the chain's head again would make it link to itself. Without expectLive this is the
  // only test for a slot that is already free.
  if (record == e.firstFree) return Fail(10135);
  if (!MarkFileBlockChanged(fb)) return false;
  if (changed) *changed = true;
  // The journal entry must come before FreeSlot, which overwrites the slot's first 4 bytes.
  if (fb.saveMode && !(expectLive ? JournalRecordDelete(fb, record, e) : JournalHeader(fb, 0, e, -2))) return false;
  if (!FreeSlot(fb, 0, record)) return false;
  if (fb.saveMode) {
    if (!WriteDataHeader(fb, 0)) return false;
    if (!CommitIfLocal(fb, fb.data)) return false;
  }
  return true;
}

namespace {

// Ends a save-mode operation: the journal is reset after a success and
// rolled back after a failure (reported as undoneError when that worked).
bool EndSaveMode(TFileBlock& fb, bool ok, int32_t undoneError, bool changed = true) {
  if (!fb.saveMode) return ok;
  // EndJournal stands first so that it runs after a failure as well; with ok tested first the
  // roll-back would be skipped.
  return EndJournal(fb, ok, undoneError, changed) && ok;
}

// Writes a record into the slot AllocateSlot just gave; a failed write
// gives the slot back so that the counters stay true.
bool WriteGivenSlot(TFileBlock& fb, int32_t slot, const void* buffer, int32_t firstBefore) {
  TKeyInfo& e = fb.keys[0];
  if (DataWrite(fb, int64_t(slot) * e.length, size_t(e.length), buffer)) return true;
  // Undoes exactly what AllocateSlot did: a chained slot becomes the head again and is counted as
  // free, while a new slot lowers the highest number by one.
  if (e.lastSlotFromChain) {
    e.firstFree = firstBefore;
    e.freeCount += 1;
  } else {
    e.highest -= 1;
  }
  return false;
}

bool AddRecordBody(TFileBlock& fb, int32_t& slot, const void* buffer, bool& changed) {
  if (!MarkFileBlockChanged(fb)) return false;
  TKeyInfo& e = fb.keys[0];
  const int32_t firstBefore = e.firstFree;
  if (!fb.saveMode) {
    if (!AllocateSlot(fb, 0, slot)) return false;
    changed = true;
    return WriteGivenSlot(fb, slot, buffer, firstBefore);
  }
  // The header as it was, for the journal of save mode.
  const TKeyInfo before = e;
  // The copy above must be taken before this call, which changes the counters the journal has to
  // record.
  if (!AllocateSlot(fb, 0, slot)) return false;
  changed = true;
  if (!JournalHeader(fb, 0, before, e.lastSlotFromChain ? e.firstFree : -2)) {
    // Nothing has been written to the slot yet, so restoring the entry is enough to undo the
    // allocation.
    e = before;
    return false;
  }
  if (!WriteGivenSlot(fb, slot, buffer, firstBefore)) return false;
  return WriteDataHeader(fb, 0) && CommitIfLocal(fb, fb.data);
}

}  // namespace

int32_t EngineAddRecord(TFileBlock* fb, int32_t& record, const void* buffer) {
  // A result of -1 means the short path did not apply and the full call follows. A 0 is a failure
  // and is returned without a second try; record then keeps its old value.
  if (const int32_t slot = EngineAddRecordAtEnd(fb, buffer); slot >= 0) {
    if (slot > 0) record = slot;
    return slot;
  }
  TEngineCall call(fb, kFlagsRecordChange);
  if (!call) return 0;
  int32_t slot = 0;
  bool changed = false;
  const bool ok = AddRecordBody(*fb, slot, buffer, changed);
  if (!EndSaveMode(*fb, ok, 10001, changed)) return 0;
  record = slot;
  return slot;
}

bool EngineReadRecord(TFileBlock* fb, int32_t record, void* buffer, bool alreadyLocked) {
  TEngineCall call(fb, alreadyLocked ? 0 : kFlagsRecordRead);
  if (!call) return false;
  // Record 0 is allowed and reads the slot of the information record.
  if (record < 0) return Fail(10070);
  return DataRead(*fb, int64_t(record) * fb->keys[0].length, size_t(fb->keys[0].length), buffer);
}

int32_t EngineReadRecordRun(TFileBlock* fb, int32_t first, int32_t count, void* buffer) {
  TEngineCall call(fb, kFlagsRecordRead);
  if (!call) return 0;
  const int32_t slots = fb->keys[0].highest + 1;
  if (first < 0 || first >= slots) return Fail(10070), 0;
  // With highest 10 there are 11 slots, so a request for 5 from slot 8 gives 3. A count of 0 or
  // less returns 0 without setting an error.
  const int32_t n = std::min(count, slots - first);
  if (n <= 0) return 0;
  const int64_t length = fb->keys[0].length;
  if (!DataRead(*fb, int64_t(first) * length, size_t(n * length), buffer)) return 0;
  return n;
}

bool EngineWriteRecord(TFileBlock* fb, int32_t record, const void* buffer, bool lockNotRequired) {
  TEngineCall call(fb, lockNotRequired ? efWrites : kFlagsRecordChange);
  if (!call) return false;
  // Slot 0 is refused, since a record written there would overwrite the information record.
  if (record <= 0) return Fail(10130);
  // Inside a change group the record's stored bytes go to the journal
  // first, so that a roll-back of the group's keys puts them back too.
  if (fb->saveMode && fb->changeGroups > 0 && !JournalRecordImage(*fb, record)) return false;
  if (!DataWrite(*fb, int64_t(record) * fb->keys[0].length, size_t(fb->keys[0].length), buffer)) {
    // A failed write ends the journal as a failure, which rolls back the change group and not just
    // this record.
    if (fb->saveMode && fb->changeGroups > 0) EndJournal(*fb, false, 10001);
    return false;
  }
  if (fb->saveMode) return CommitIfLocal(*fb, fb->data);
  return true;
}

bool EngineDeleteRecord(TFileBlock* fb, int32_t record) {
  TEngineCall call(fb, kFlagsRecordChange);
  if (!call) return false;
  bool changed = false;
  const bool ok = DeleteSlot(*fb, record, true, &changed);
  return EndSaveMode(*fb, ok, 10002, changed);
}

int32_t EngineLiveRecordCount(TFileBlock* fb) {
  TEngineCall call(fb, kFlagsRecordRead);
  if (!call) return 0;
  // Slot 0 is not counted, as record numbers start at 1: highest 10 with 3 free slots gives 7.
  return fb->keys[0].highest - fb->keys[0].freeCount;
}

int32_t EngineRecordSlotCount(TFileBlock* fb) {
  TEngineCall call(fb, kFlagsRecordRead);
  if (!call) return 0;
  // Slot 0 is counted here, so highest 10 gives 11.
  return fb->keys[0].highest + 1;
}

int32_t EngineRecordLength(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return 0;
  return fb->keys[0].length;
}

bool EngineGatherWrites(TFileBlock* fb, bool on) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  return GatherDataWrites(*fb, on);
}

// There is no entry check, so fb must be valid. The reference points into the key table and must
// not be kept across anything that resizes it.
int32_t& EngineHighestRecordRef(TFileBlock* fb) { return fb->keys[0].highest; }

bool EngineReadRecordPastLock(TFileBlock* fb, int32_t record, void* buffer) {
  if (record < 0) return Fail(10070);
  const int32_t length = fb->keys[0].length;
  const int64_t pos = int64_t(record) * length;
  if (DataRead(*fb, pos, size_t(length), buffer)) return true;
  const int32_t err = EngineStatus().error;
  // Only these two errors lead to the second read; any other is passed on as it stands.
  if (err != 10140 && err != 10335) return false;
  ResetEngineStatus();
  if (!FileReadAt(fb->data, pos + 4, size_t(length - 4), static_cast<uint8_t*>(buffer) + 4)) return false;
  // The result is false although the bytes from 4 on were read, so the caller has to look for
  // 10205 in the engine status. The second read does not fill the buffer's first 4 bytes.
  return Fail(10205);
}

}  // namespace orb::recfile
