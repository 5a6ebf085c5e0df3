// A table opened shared between stations: the open (the dialog file, the
// station slot, a stopped writer's journal rolled back), the close, the
// flush, the temporary read lock of single operations and the engine's lock
// calls.
#include "recfile/shared_access.h"

#include <algorithm>
#include <random>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/file_map.h"
#include "platform/file_system.h"
#include "recfile/data_cache.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_access.h"
#include "recfile/engine_file_head.h"
#include "recfile/file_block.h"
#include "recfile/lock_table.h"
#include "recfile/page_cache.h"
#include "recfile/shared_internal.h"

namespace orb::recfile {
using namespace sharing;
namespace {

bool StepDownFromWrite(TFileBlock& fb) {
  if (!fb.readOnly && !PublishChanges(fb, true)) return false;
  if (!UnlockAllRows(fb)) return false;
  fb.network->writeLocked = 0;
  fb.network->keepChangeFlag = 0;
  return true;
}

bool ClaimStationSlot(TFileBlock& fb, int stations) {
  static std::minstd_rand gen(uint32_t(platform::Clock().MonotonicMs() ^ uint64_t(getpid()) << 16));
  const int start = std::uniform_int_distribution<int>(1, stations)(gen);
  int slot = start;
  do {
    if (LockRegion(H(fb), kStationSlotBase - uint32_t(slot), 1, 0, 0)) {
      fb.network->slot = uint16_t(slot);
      return true;
    }
    slot = slot == 1 ? stations : slot - 1;
  } while (slot != start);
  return Fail(10306);
}

bool IsOnlyStation(TFileBlock& fb) {
  if (!LockRegion(H(fb), kOnlyStationOffset, kOnlyStationLength, 0, 0)) return false;
  UnlockRegion(H(fb), kOnlyStationOffset, kOnlyStationLength);
  return true;
}

// Before the data and index files are read: the dialog file opened (made
// as 1 byte when missing) and, for a station that may write, the open guard
// taken, so that no writer is in the middle of a change while the headers
// are read.
bool OpenSharedDialog(TFileBlock& fb, std::string_view dialogName, bool readOnly, bool allReadOnly) {
  const bool netShared = Engine.networkKind != nkNone;
  const bool guardOpen = netShared && !allReadOnly;
  const bool keepDialog = !allReadOnly;
  const std::string name(dialogName);
  AssignEngineFile(fb.dialog, name);
  if (!OpenOrMakeDialogFile(fb.dialog, netShared, readOnly)) {
    // Missing: a read-only open cannot make it; all-read-only goes without.
    if (EngineStatus().error != 9903 || !readOnly) return false;
    ResetEngineStatus();
    if (keepDialog) return Fail(10440);
    fb.dialog.handle = -1;
  }
  // The guard is the rows' first byte: an open waits for a writer as a
  // writer does, its intent held.
  if (guardOpen &&
      !TakeWithIntent(fb, [&] { return LockRegion(H(fb), kOpenGuardOffset, 1, LongWait(), Engine.RecoveryDelay); }))
    return Fail(10355);
  return true;
}

// A station that may write, outside save mode, on a disk of this machine:
// the data file (its header with the change flag, its records) and the
// index file (row 0 with the index headers, the pages) mapped, with room to
// grow, so that the writes of every change within the files are stores, not
// system calls. Every other process sees a store at once, as it sees a
// write, and a stopped process leaves every store it made, as it leaves
// every write: the order of the change flag, the records, the pages, the
// headers and the marks stays as it was. A share keeps the writes (what the
// file server sees is what is written).
constexpr uint32_t kMappedHeadLength = 4096;
constexpr uint64_t kMappedRoom = uint64_t(64) << 20;
void MapTableFiles(TFileBlock& fb) {
  if (fb.readOnly || fb.saveMode || fb.network->noLocking || Engine.regionLockSwitch) return;
  if (fb.data.handle < 0 || !platform::FileSystem().OnLocalDisk(fb.data.handle)) return;
  MapEngineFile(fb.data, kMappedRoom);
  if (fb.indexCount > 0 && fb.index.handle >= 0) MapEngineFile(fb.index, kMappedRoom);
}

// The head of the dialog file mapped for reading, as long as the file is
// now (a page at most), where leases are allowed (every process sees the
// file's writes at once) and transfers take no byte locks.
void MapDialogHead(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  if (!n.leasesAllowed || n.noLocking || fb.dialog.handle < 0 || Engine.regionLockSwitch) return;
  const TEngineStatus kept = EngineStatus();
  const int64_t size = EngineFileSize(fb.dialog);
  EngineStatus() = kept;
  if (size < 1) return;
  const uint32_t len = uint32_t(std::min<int64_t>(size, kMappedHeadLength));
  n.dialogHead = platform::MapFileHeadForReading(fb.dialog.handle, len);
  n.dialogHeadLength = n.dialogHead ? len : 0;
}
void UnmapDialogHead(TNetworkBlock& n) {
  platform::UnmapFileHead(n.dialogHead, n.dialogHeadLength);
  n.dialogHead = nullptr;
  n.dialogHeadLength = 0;
}

bool OpenShared(TFileBlock& fb, std::string_view, bool readOnly, bool allReadOnly, bool saveMode, bool) {
  const bool netShared = Engine.networkKind != nkNone;
  const bool guardOpen = netShared && !allReadOnly;
  const bool keepDialog = !allReadOnly;
  auto undo = [&] {
    const TEngineStatus kept = EngineStatus();
    if (fb.network && fb.network->slot != 0) UnlockRegion(H(fb), kStationSlotBase - fb.network->slot, 1);
    if (guardOpen) UnlockRegion(H(fb), kOpenGuardOffset, 1);
    delete fb.network;
    fb.network = nullptr;
    EngineStatus() = kept;
    return false;
  };
  const int stations = NetworkStations();
  fb.network = new TNetworkBlock;
  TNetworkBlock& n = *fb.network;
  n.rowSize = uint16_t(DialogRowSize(fb.indexCount));
  n.lastRow = uint16_t(stations);
  n.rowsSize = int32_t(n.rowSize) * (stations + 1);
  n.noLocking = allReadOnly;
  n.leasesAllowed = fb.dialog.handle >= 0 && platform::FileSystem().OnLocalDisk(fb.dialog.handle);
  TDialogFileState state = TDialogFileState::Correct;
  if (fb.dialog.handle >= 0) {
    int32_t rows = 0;
    if (!DialogFileStateOf(fb, netShared, state, &rows)) return undo();
    if (state == TDialogFileState::Correct) n.rowsSize = rows;
    if (readOnly && state != TDialogFileState::Correct && !(state == TDialogFileState::Raw && !keepDialog))
      return (Fail(10440), undo());
  }
  if (state != TDialogFileState::Correct && guardOpen && !IsOnlyStation(fb)) return (Fail(10360), undo());
  if (netShared && !allReadOnly && !ClaimStationSlot(fb, stations)) return undo();
  if (state == TDialogFileState::ToRepair) {
    fb.saveMode = 1;
    const bool ok = RecoverFromJournal(fb);
    fb.saveMode = 0;
    if (!ok) return undo();
    state = TDialogFileState::Raw;
  }
  if (state == TDialogFileState::Raw && keepDialog) {
    n.rowsSize = int32_t(n.rowSize) * (stations + 1);
    if (!WriteChangeMarks(fb, Everything(fb)) || !CommitDialogShared(fb)) return undo();
  }
  if (guardOpen && !UnlockRegion(H(fb), kOpenGuardOffset, 1)) return (Fail(10342), undo());
  if (!keepDialog && fb.dialog.handle >= 0) {
    CloseEngineFile(fb.dialog);
    ResetEngineStatus();
  }
  // The headers were read before the guard: the first lock reads them again.
  n.reloadEverything = 1;
  // Save mode: the journal is written under the write lock, in the dialog
  // file (which gives its rows up for as long as the lock is held).
  fb.saveMode = saveMode && !readOnly && keepDialog;
  fb.journalEnd = 1;
  fb.journaledHeaders = 0;
  fb.journalPages.clear();
  MapTableFiles(fb);
  MapDialogHead(fb);
  return true;
}

bool CloseShared(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  EndLease(fb);
  if (n.writeLocked) {
    if (!StepDownFromWrite(fb)) return Fail(10322);
  } else if (n.readLocked) {
    if (!UnlockOwnRow(fb)) return Fail(10322);
    n.readLocked = 0;
  }
  if (n.slot != 0) UnlockRegion(H(fb), kStationSlotBase - n.slot, 1);
  DropFileBlockPages(fb);
  UnmapEngineFileHead(fb.data);
  UnmapEngineFileHead(fb.index);
  UnmapDialogHead(n);
  delete fb.network;
  fb.network = nullptr;
  return true;
}

// An explicit flush commits the files whatever the shared-commit switch
// says (the switch spares only the commits after each change): the index
// file first, then the data file whose header now says the table is whole,
// then the marks.
bool FlushShared(TFileBlock& fb) {
  if (!fb.network->writeLocked) return true;
  const bool changed = fb.changed != 0;
  if (!PublishChanges(fb, false)) return false;
  if (Engine.sharedCommitSwitch) return true;
  const bool network = Engine.networkKind != nkNone;
  if (changed && fb.indexCount > 0) {
    CommitEngineFile(fb.index, network);
    if (!StatusOk()) return false;
  }
  CommitEngineFile(fb.data, network);
  if (!StatusOk()) return false;
  return !changed || CommitDialogFile(fb);
}

bool HoldsWriteLock(const TFileBlock& fb) { return fb.network->writeLocked || fb.network->noLocking; }

// Every call that is entered is left again, so a call made inside an
// operation that holds the temporary lock counts itself covered and leaves
// the lock to the operation.
bool TakeTemporaryLock(TFileBlock& fb, uint16_t flags) {
  TNetworkBlock& n = *fb.network;
  if (n.temporaryLock) {
    ++n.coveredCalls;
    return true;
  }
  if (!(flags & efTempReadLock) || n.noLocking || n.readLocked || n.writeLocked) return true;
  if (n.leased) {
    if (LeaseCovers(fb)) {
      n.temporaryLock = 1;
      return true;
    }
    // The section goes the long way; a waiting writer gets the row after it.
    EndLease(fb);
  }
  if (!BringUpToDate(fb, false)) return false;
  n.temporaryLock = 1;
  return true;
}

void ReleaseTemporaryLock(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  if (!n.temporaryLock) return;
  if (n.coveredCalls > 0) {
    --n.coveredCalls;
    return;
  }
  n.temporaryLock = 0;
  // The row is kept for the next section unless a writer waits for it.
  if (KeepLease(fb)) return;
  if (n.leased) {
    EndLease(fb);
    GiveWayToWriter(n);
    return;
  }
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  if (!UnlockOwnRow(fb)) {
    EngineStatus().error = 10341;
    return;
  }
  EngineStatus() = kept;
  GiveWayToWriter(n);
}

}  // namespace

TFileBlockExtensions SharedAccessExtensions() {
  TFileBlockExtensions e;
  e.openDialog = &OpenSharedDialog;
  e.openSpecial = &OpenShared;
  e.closeSpecial = &CloseShared;
  e.flushShared = &FlushShared;
  e.holdsWriteLock = &HoldsWriteLock;
  e.takeTemporaryLock = &TakeTemporaryLock;
  e.releaseTemporaryLock = &ReleaseTemporaryLock;
  e.beforeCall = &SweepIdleLeases;
  return e;
}

int StationSlotOf(const TFileBlock* fb) { return fb && fb->network ? fb->network->slot : 0; }

void EndReadLeases() { SweepLeases(false); }

bool HoldsReadLease(const TFileBlock* fb) { return fb && fb->network && fb->network->leased; }

bool EngineLockFileRead(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (!fb->network || fb->network->noLocking) return true;
  TNetworkBlock& n = *fb->network;
  if (n.readLocked) return true;
  if (n.leased) {
    // The row held since the last section: nothing changed meanwhile.
    n.leased = 0;
    if (gLeases > 0) --gLeases;
    n.readLocked = 1;
    return true;
  }
  if (n.writeLocked && !StepDownFromWrite(*fb)) {
    if (EngineStatus().error == 10340) return false;
    return false;
  }
  if (!BringUpToDate(*fb, false)) {
    if (EngineStatus().error == 10140) EngineStatus().error = 10332;
    return false;
  }
  n.readLocked = 1;
  return true;
}

bool EngineLockFileWrite(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (!fb->network || fb->network->noLocking) return true;
  TNetworkBlock& n = *fb->network;
  if (n.writeLocked) return true;
  EndLease(*fb);
  if (n.readLocked) {
    if (!UnlockOwnRow(*fb)) return false;
    n.readLocked = 0;
  }
  if (!LockAllRows(*fb, LongWait())) return false;
  auto undo = [&] {
    const TEngineStatus kept = EngineStatus();
    UnlockAllRows(*fb);
    EngineStatus() = kept;
    return false;
  };
  if (!BringUpToDate(*fb, true)) return undo();
  if (fb->saveMode) {
    // The dialog file becomes the journal of the changes to come; row 0 is
    // kept for the rows written at the release.
    const int64_t size = EngineFileSize(fb->dialog);
    n.row0.clear();
    if (size >= 3 + int64_t(n.rowSize)) {
      n.row0.assign(n.rowSize, 0);
      if (!FileReadAt(fb->dialog, 3, n.rowSize, n.row0.data())) n.row0.clear();
      ResetEngineStatus();
    }
    if (!ResetJournal(*fb)) return undo();
  }
  n.writeLocked = 1;
  for (TKeyInfo& k : fb->keys) k.changedSincePublish = 0;
  return true;
}

TStoppedWriter EngineWriterStopped(const TFileBlock* fb) {
  if (!Engine.writerStoppedSeen || fb == nullptr || !EngineFileBlockIsOpen(fb)) return kNoWriterStopped;
  return TStoppedWriter(fb->writerStopped);
}

void EngineForgetStoppedWriter(TFileBlock* fb) {
  if (fb != nullptr) fb->writerStopped = kNoWriterStopped;
}

bool EngineTakeOverStoppedWriter(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (!fb->network || fb->network->noLocking) return true;
  TNetworkBlock& n = *fb->network;
  if (n.writeLocked) return true;
  // Everything as the files hold it now, whatever the rows say.
  n.reloadEverything = 1;
  n.takingOver = 1;
  const bool ok = EngineLockFileWrite(fb);
  n.takingOver = 0;
  if (!ok) return false;
  if (fb->writerStopped == kWriterStoppedMidChange) {
    // The flag is set on the disk already; the release clears it after
    // every header is written and every station told.
    fb->changed = 1;
    n.publishEverything = 1;
    for (TKeyInfo& k : fb->keys) k.dirty = 1;
  }
  return true;
}

bool EngineAbandonWriteLock(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (!fb->network || !fb->network->writeLocked) return true;
  DropFileBlockPages(*fb);
  DropDataCache(*fb);
  fb->changed = 0;
  fb->network->publishEverything = 0;
  fb->network->dataWritten = 0;
  fb->network->reloadEverything = 1;
  for (TKeyInfo& k : fb->keys) k.dirty = 0;
  if (!UnlockAllRows(*fb)) return false;
  fb->network->writeLocked = 0;
  fb->network->keepChangeFlag = 0;
  return true;
}

bool EngineUnlockFile(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (!fb->network || fb->network->noLocking) return true;
  TNetworkBlock& n = *fb->network;
  if (n.writeLocked) return StepDownFromWrite(*fb);
  if (n.readLocked) {
    if (!UnlockOwnRow(*fb)) return false;
    n.readLocked = 0;
    GiveWayToWriter(n);
  }
  return true;
}

bool EngineRecordLockedHere(TFileBlock*, int32_t) { return false; }

bool IndexChangedFlag(TFileBlock* fb, int n) {
  TEngineCall call(fb, IndexFlags(0, n));
  if (!call) return false;
  if (!fb->network || fb->network->noLocking || fb->network->readLocked || fb->network->writeLocked) return false;
  EndLease(*fb);
  if (!LockOwnRow(*fb)) return false;
  bool isMarks = false;
  TChangeSet row;
  const bool ok = ReadOwnMarks(*fb, isMarks, row);
  UnlockOwnRow(*fb);
  return ok && isMarks && Has(row, n);
}

}  // namespace orb::recfile
