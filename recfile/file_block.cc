#include "recfile/file_block.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/background_sync.h"
#include "platform/file_writeback.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/deferred_keys.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_extensions.h"
#include "recfile/page_cache.h"
#include "recfile/shared_access.h"

namespace orb::recfile {
namespace {

struct TFileBlockState {
  std::vector<TFileBlock*> open;  // in order of opening
  // The blocks EngineFileBlockIsOpen found last (a record and its lines
  // are added to two tables in turn): members of `open` while they are set.
  std::array<const TFileBlock*, 2> foundOpen{};
  TFileBlockExtensions extensions = SharedAccessExtensions();
};
TFileBlockState g;

[[gnu::always_inline]] inline TEngineCallBlock FactsOf(const TFileBlock* fb) {
  TEngineCallBlock f;
  if (!fb) return f;
  f.validityMark = fb->valid;
  f.readOnly = fb->readOnly != 0;
  f.indexCount = fb->indexCount;
  f.hasNetworkBlock = fb->network != nullptr;
  f.writeLocked = fb->network && g.extensions.holdsWriteLock && g.extensions.holdsWriteLock(*fb);
  return f;
}

struct TNames {
  std::string data, index, dialog;
};
TNames NamesOf(std::string_view name) {
  std::string a, b;
  FileBlockPartNames(name, a, b);
  const TFileExtensions& e = FileExtensions();
  return {MakeFileName(a, e.data), MakeFileName(b, e.index), MakeFileName(a, e.dialog)};
}

void CloseQuietly(TEngineFile& f) {
  if (f.handle < 0) return;
  const TEngineStatus saved = EngineStatus();
  CloseEngineFile(f);
  EngineStatus() = saved;
}
void EraseQuietly(std::string_view name) {
  const TEngineStatus saved = EngineStatus();
  TEngineFile f;
  AssignEngineFile(f, name);
  EraseEngineFile(f);
  EngineStatus() = saved;
}

// A dialog file left beside a file opened locally: a journal with records
// holds the before-images of an interrupted save-mode change, which are
// rolled back first; then the file is deleted (a reset journal or change
// marks mean nothing to a local open). A read-only open cannot roll back
// (10440).
bool HandleLeftoverDialog(TFileBlock& fb, const std::string& dialogName, bool readOnly) {
  if (!EngineFileExists(dialogName)) return StatusOk();
  AssignEngineFile(fb.dialog, dialogName);
  OpenEngineFile(fb.dialog, false, readOnly);
  if (!StatusOk()) return false;
  TDialogFileState state;
  if (!DialogFileStateOf(fb, false, state)) return false;
  if (state == TDialogFileState::ToRepair) {
    if (readOnly) return Fail(10440);
    if (!RecoverFromJournal(fb)) return false;
  }
  CloseEngineFile(fb.dialog);
  if (!StatusOk()) return false;
  if (!readOnly) EraseQuietly(dialogName);
  return true;
}

bool OpenDataAndIndex(TFileBlock& fb, const TNames& names, bool shared, bool readOnly) {
  AssignEngineFile(fb.data, names.data);
  AssignEngineFile(fb.index, names.index);
  if (fb.dialog.handle < 0) AssignEngineFile(fb.dialog, names.dialog);
  OpenEngineFile(fb.data, shared, readOnly);
  if (!StatusOk()) return false;
  uint8_t changeFlag = 0;
  fb.keys.clear();
  if (!ReadDataHeader(fb, changeFlag)) return false;
  fb.keys.resize(size_t(fb.indexCount) + 1);
  if (fb.indexCount > 0) {
    OpenEngineFile(fb.index, shared, readOnly);
    if (!StatusOk()) {
      // Only a missing index is damage that a rebuild mends; one that cannot
      // be opened (access, sharing, the medium) is reported as that.
      const int32_t err = EngineStatus().error;
      if (err == 9903) EngineStatus().error = 10011;
      else EngineStatus().failedFile = fileIndex;
      return false;
    }
  }
  fb.rowSize = 0;
  fb.rows = 0;
  for (int i = 1; i <= fb.indexCount; ++i) {
    TKeyInfo& ki = fb.keys[size_t(i)];
    ki.rowOffset = fb.rowSize;
    if (!ReadIndexHeader(fb, i)) return false;
    fb.rowSize += ki.length;
    fb.rows = std::max(fb.rows, ki.highest);
    ki.depth = 0;
    ki.cursorValid = 0;
    ki.dirty = 0;
    ki.changedSincePublish = 0;
    ki.lastSlotFromChain = 0;
    ki.resume = 1;
  }
  // Every index must lie inside the file's rows, or a page read would run
  // past the end of the file.
  if (fb.indexCount > 0) {
    const int64_t size = EngineFileSize(fb.index);
    if (size < 0) return false;
    if (size < (int64_t(fb.rows) + 1) * fb.rowSize) return Fail(10120);
  }
  fb.writerStopped = 0;
  if (changeFlag != 0) {
    // Under a network kind the open guard shuts out every writer, so a set
    // flag was left by one that stopped: refused, unless the opener takes
    // the table over at once (its first write lock repairs it).
    if (!(shared && !readOnly && Engine.openPastStoppedWriter)) return Fail(10010);
    fb.writerStopped = kWriterStoppedMidChange;
    Engine.writerStoppedSeen = true;
  }
  fb.changed = 0;
  return true;
}

bool DataSlotsInFile(TFileBlock& fb) {
  const int64_t size = EngineFileSize(fb.data);
  if (size < 0) return false;
  return (int64_t(fb.keys[0].highest) + 1) * fb.keys[0].length <= size || Fail(10070);
}

void CloseFiles(TFileBlock& fb) {
  DropFileBlockPages(fb);
  DropDataCache(fb);
  CloseQuietly(fb.index);
  CloseQuietly(fb.data);
  CloseQuietly(fb.dialog);
}

bool HeaderOnDisk(const TFileBlock& fb, const TDataFileHeader& header) {
  return fb.headerDurable && fb.durableHeaderWrites == fb.data.writes &&
         std::memcmp(&fb.durableHeader, &header, sizeof header) == 0;
}

void StartWholeFileWriteback(const TEngineFile& f) { platform::StartFileWriteback(f.handle, 0, UINT64_MAX); }

// Writes what the block changed and its information record with the change
// flag 0. The index file reaches the disk before the header that says the
// file is consistent.
bool WriteBackLocal(TFileBlock& fb, bool detach, bool commit) {
  if (!WriteGatheredData(fb)) return false;
  if (fb.indexCount > 0) {
    if (fb.changed || detach) {
      if (commit && !CommitChangeFlagFirst(fb)) return false;
      if (!FlushFileBlockPages(fb, detach)) return false;
    }
    if (commit && fb.changed) {
      // The data file's records written since its last commit go to the
      // disk while the index file is committed (synced beside it where the
      // file has background syncs): its commit below then has less to wait
      // for.
      if (!platform::SyncWrittenInBackground(fb.data.handle)) StartWholeFileWriteback(fb.data);
      CommitEngineFile(fb.index, false);
      if (!StatusOk()) return false;
    }
  }
  // Nothing written to the data file since a write-back committed this
  // same information record: the disk holds it already.
  const TDataFileHeader header = DataHeaderOf(fb, 0);
  if (HeaderOnDisk(fb, header)) {
    fb.keys[0].dirty = 0;
    fb.keys[0].changedSincePublish = 1;
    return true;
  }
  if (commit && !CommitRecordsBeforeCleanHeader(fb)) return false;
  fb.headerDurable = 0;
  if (!WriteDataHeader(fb, 0)) return false;
  if (commit) {
    CommitEngineFile(fb.data, false);
    if (!StatusOk()) return false;
    fb.durableHeader = header;
    fb.durableHeaderWrites = fb.data.writes;
    fb.headerDurable = 1;
  }
  return true;
}

}  // namespace

// The data-file read cache: a 4 KB chunk beside each page buffer, at least
// 16 chunks.
int32_t StartEngineCaches(int32_t buffers) {
  InitDataCache(std::max(16, int(buffers)));
  return InitPageCache(buffers);
}
void FreeEngineCaches() {
  DonePageCache();
  DoneDataCache();
}

TFileBlockExtensions& FileBlockExtensions() { return g.extensions; }

void ResetFileBlockState() {
  g.open.clear();
  g.foundOpen = {};
}

const std::vector<TFileBlock*>& OpenFileBlockList() { return g.open; }

TEngineCall::TEngineCall(TFileBlock* fb, uint16_t flags) : fb_(fb) {
  if (g.extensions.beforeCall) g.extensions.beforeCall();
  // An index whose keys are gathered takes them before anything else is
  // done with it.
  if (fb && fb->deferredKeys && (flags & efCheckIndex) && (flags & efIndexMask) &&
      !FinishDeferredKeys(fb, flags & efIndexMask)) {
    entered_ = false;
    return;
  }
  // A table held by this station takes no lock: where the entry's checks
  // pass (the engine started, the block valid, open for writing if the call
  // writes, the index one of its own) the entry only resets the status.
  if (fb && !fb->network && Engine.started && fb->valid == FileBlockValidityMark &&
      !((flags & efWrites) && fb->readOnly) &&
      (!(flags & efCheckIndex) || ((flags & efIndexMask) != 0 && (flags & efIndexMask) <= fb->indexCount))) {
    Engine.status = TEngineStatus{};
    entered_ = true;
    return;
  }
  const TEngineCallBlock facts = FactsOf(fb);
  entered_ = EngineEnterBlock(fb ? &facts : nullptr, flags);
  if (entered_ && fb->network && g.extensions.takeTemporaryLock) {
    entered_ = g.extensions.takeTemporaryLock(*fb, flags);
    if (!entered_ && EngineStatus().error == 10140) EngineStatus().error = 10399;
  }
}

TEngineCall::~TEngineCall() {
  // The exit of a table held by this station changes nothing but a lock
  // failure's number (Leave).
  if (!left_ && fb_ && !fb_->network && EngineStatus().error != 10140) return;
  Leave();
}

void TEngineCall::Leave() {
  if (left_) return;
  left_ = true;
  // The exit changes nothing but a lock failure (10140) of the block, and
  // nothing without a block or after 10445.
  if (!fb_ || EngineStatus().error == 10445) return;
  if (EngineStatus().error == 10140) {
    const TEngineCallBlock facts = FactsOf(fb_);
    EngineLeaveBlock(&facts);
  }
  if (entered_ && fb_->network && g.extensions.releaseTemporaryLock) g.extensions.releaseTemporaryLock(*fb_);
}

bool EngineFileBlockIsOpen(const TFileBlock* fb) {
  if (fb == nullptr) return false;
  if (fb == g.foundOpen[0] || fb == g.foundOpen[1]) return true;
  if (std::find(g.open.begin(), g.open.end(), fb) == g.open.end()) return false;
  g.foundOpen[1] = g.foundOpen[0];
  g.foundOpen[0] = fb;
  return true;
}

bool EngineFileBlockIsShared(const TFileBlock* fb) { return EngineFileBlockIsOpen(fb) && fb->network; }

bool EngineCreateFileBlock(std::string_view name, int32_t recordLength, int indexCount, const TKeyDescriptors& keys) {
  TEngineWideCall call;
  if (!call) return false;
  if (recordLength < kMinRecordLength || recordLength > kMaxRecordLength) return Fail(10020);
  if (indexCount < 0 || indexCount > kMaxIndexes) return Fail(10050);
  // Every key length is checked before anything is touched on disk, so a
  // refused creation leaves the files of the name as they were.
  for (int i = 1; i <= indexCount; ++i)
    if (keys[size_t(i)].length < 1 || keys[size_t(i)].length > kMaxKeyLength) return Fail(10055);
  const TNames names = NamesOf(name);
  EraseQuietly(names.index);
  EraseQuietly(names.dialog);
  EraseQuietly(names.data);

  TEngineFile data, index;
  AssignEngineFile(data, names.data);
  AssignEngineFile(index, names.index);
  auto undo = [&] {
    const TEngineStatus saved = EngineStatus();
    if (index.handle >= 0) CloseEngineFile(index);
    if (indexCount > 0) EraseEngineFile(index);
    if (data.handle >= 0) CloseEngineFile(data);
    EraseEngineFile(data);
    EngineStatus() = saved;
    return false;
  };

  // Slot 0: the information record, the rest of the slot zero.
  std::vector<uint8_t> slot0(size_t(recordLength), 0);
  TDataFileHeader h;
  h.firstFree = -1;
  h.freeCount = 0;
  h.highest = 0;
  h.recordLength = recordLength;
  h.indexCount = indexCount;
  h.changed = 0;
  std::memcpy(slot0.data(), &h, sizeof h);
  CreateEngineFile(data);
  if (!StatusOk()) return undo();
  if (!FileWriteAt(data, 0, slot0.size(), slot0.data())) return undo();
  CloseEngineFile(data);
  if (!StatusOk()) return undo();
  if (indexCount == 0) return true;

  // Row 0: the header of every index at the start of its place.
  int32_t rowSize = 0;
  std::vector<int32_t> offsets;
  for (int i = 1; i <= indexCount; ++i) {
    offsets.push_back(rowSize);
    rowSize += IndexPageLength(keys[size_t(i)].length);
  }
  std::vector<uint8_t> row0(size_t(rowSize), 0);
  for (int i = 1; i <= indexCount; ++i) {
    TKeyInfo ki;
    ki.length = IndexPageLength(keys[size_t(i)].length);
    ki.duplicates = keys[size_t(i)].duplicates != 0;
    const TIndexHeader ih = MakeIndexHeader(ki);
    std::memcpy(row0.data() + offsets[size_t(i - 1)], &ih, sizeof ih);
  }
  CreateEngineFile(index);
  if (!StatusOk()) return undo();
  if (!FileWriteAt(index, 0, row0.size(), row0.data())) return undo();
  CloseEngineFile(index);
  if (!StatusOk()) return undo();
  return true;
}

bool EngineOpenFileBlock(TFileBlock*& fb, std::string_view name, bool readOnly, bool allReadOnly, bool saveMode,
                         bool shared, int32_t expectedRecordLength) {
  fb = nullptr;
  TEngineWideCall call;
  if (!call) return false;
  if (allReadOnly) readOnly = true;
  if (readOnly) saveMode = false;
  const auto& ext = g.extensions;
  const bool special = shared && ext.openSpecial;
  const bool netShared = special && shared && Engine.networkKind != nkNone;
  const TNames names = NamesOf(name);

  auto b = std::make_unique<TFileBlock>();
  if (special && ext.openDialog && !ext.openDialog(*b, names.dialog, readOnly, allReadOnly)) {
    CloseFiles(*b);
    if (EngineStatus().error == 10140) EngineStatus().error = 10355;
    return false;
  }
  if (!OpenDataAndIndex(*b, names, netShared, readOnly)) {
    CloseFiles(*b);
    if (shared && EngineStatus().error == 10140) EngineStatus().error = 10355;
    return false;
  }
  if (expectedRecordLength != 0 && b->keys[0].length != expectedRecordLength) {
    CloseFiles(*b);
    return Fail(10020);
  }
  // A caller that knows its record length works with the slots the header
  // counts: they must be in the file, or one damaged byte of the count
  // would send every walk over millions of slots that are not there
  // (10070, the rebuild). An open that only looks at the stored length
  // leaves a file of another length to the header check.
  if (expectedRecordLength != 0 && !DataSlotsInFile(*b)) {
    CloseFiles(*b);
    return false;
  }
  b->readOnly = readOnly;
  b->saveMode = 0;
  if (saveMode && !shared) {
    if (!OpenSaveModeDialog(*b, names.dialog)) {
      CloseFiles(*b);
      return false;
    }
  } else if (special) {
    if (!ext.openSpecial(*b, names.dialog, readOnly, allReadOnly, saveMode, shared)) {
      CloseFiles(*b);
      return false;
    }
  } else if (!HandleLeftoverDialog(*b, names.dialog, readOnly)) {
    CloseFiles(*b);
    return false;
  }
  // A file block this station holds alone and commits as a whole: its long
  // runs of writes are synced on the way, so that its commits wait less.
  if (!b->network && !b->saveMode && !b->readOnly) {
    platform::EnrolBackgroundSyncs(b->data.handle);
    platform::EnrolBackgroundSyncs(b->index.handle);
  }
  b->valid = FileBlockValidityMark;
  fb = b.release();
  g.open.push_back(fb);
  return true;
}

bool EngineCloseFileBlock(TFileBlock*& fb) {
  // The list is asked before the block is touched: a block that is not open
  // may be gone.
  if (!EngineFileBlockIsOpen(fb)) {
    TEngineWideCall call;
    if (!call) return false;
    return Fail(10080);
  }
  // Gathered keys go to their indexes before the index file is written.
  if (!FinishDeferredKeys(fb, 0)) return false;
  TEngineCall call(fb, 0);
  if (!call) return false;
  const auto& ext = g.extensions;
  const bool wasShared = fb->network != nullptr;
  if (wasShared && ext.closeSpecial) {
    if (!ext.closeSpecial(*fb)) return false;
  }
  if (!wasShared && !fb->saveMode && !fb->readOnly) {
    // A close that cannot write leaves the block open and usable.
    if (!WriteBackLocal(*fb, true, fb->changed != 0)) return false;
  }
  DropFileBlockPages(*fb);
  DropDataCache(*fb);
  bool ok = true;
  auto closeOne = [&](TEngineFile& f) {
    if (f.handle < 0) return;
    CloseEngineFile(f);
    if (!StatusOk()) {
      ok = false;
      ResetEngineStatus();
    }
  };
  closeOne(fb->index);
  closeOne(fb->data);
  closeOne(fb->dialog);
  g.open.erase(std::find(g.open.begin(), g.open.end(), fb));
  for (const TFileBlock*& found : g.foundOpen)
    if (found == fb) found = nullptr;
  call.Leave();
  fb->valid = 0;
  DropDeferredKeys(fb);
  delete fb;
  fb = nullptr;
  if (!ok) return Fail(10160);
  return true;
}

bool EngineEraseFileBlock(std::string_view name) {
  TEngineWideCall call;
  if (!call) return false;
  const TNames names = NamesOf(name);
  EraseQuietly(names.index);
  EraseQuietly(names.dialog);
  TEngineFile d;
  AssignEngineFile(d, names.data);
  EraseEngineFile(d);
  return StatusOk();
}

bool EngineFlush(TFileBlock* fb) {
  if (fb && EngineFileBlockIsOpen(fb) && !FinishDeferredKeys(fb, 0)) return false;
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (fb->saveMode || fb->readOnly) return true;
  if (fb->network) {
    if (!g.extensions.flushShared) return true;
    return g.extensions.flushShared(*fb);
  }
  if (!WriteBackLocal(*fb, false, true)) return false;
  fb->changed = 0;
  return true;
}

bool EngineStartWriteBack(TFileBlock* fb) {
  if (!EngineFileBlockIsOpen(fb) || fb->deferredKeys != nullptr) return true;
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (fb->network || fb->saveMode || fb->readOnly || !fb->changed || fb->indexCount == 0) return true;
  // As the flush writes them: the change flag on the disk before any page.
  if (!CommitChangeFlagFirst(*fb) || !FlushFileBlockPages(*fb, false)) return false;
  if (!platform::SyncWrittenInBackground(fb->index.handle)) StartWholeFileWriteback(fb->index);
  if (!platform::SyncWrittenInBackground(fb->data.handle)) StartWholeFileWriteback(fb->data);
  return true;
}

bool EngineFlushAll() {
  TEngineWideCall call;
  if (!call) return false;
  const std::vector<TFileBlock*> blocks = g.open;
  for (TFileBlock* fb : blocks)
    if (!EngineFlush(fb)) return false;
  return true;
}

bool EngineCloseAllFileBlocks() {
  TEngineWideCall call;
  if (!call) return false;
  TEngineStatus first;
  // One pass over the blocks open now; a block that cannot be closed stays
  // open (and in the list) with its changes.
  const std::vector<TFileBlock*> blocks = g.open;
  for (TFileBlock* fb : blocks) {
    TFileBlock* b = fb;
    if (!EngineCloseFileBlock(b) && first.ok) first = EngineStatus();
    ResetEngineStatus();
  }
  if (!first.ok) {
    EngineStatus() = first;
    return false;
  }
  return true;
}

}  // namespace orb::recfile
