#include "recfile/dialog_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/le.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/lock_table.h"
#include "recfile/page_cache.h"

namespace orb::recfile {
namespace {

// A change group whose changes could not be written out is undone and
// reported as a failed save-mode write.
constexpr int32_t kGroupUndone = 10001;

bool SharedWithoutCommit(const TFileBlock& fb) { return fb.network && !Engine.sharedCommitSwitch; }

// A record image: the end tag, the record tag, the record number, the
// length, the stored bytes and a sum over number, length and bytes.
constexpr size_t kRecordImageHead = 12;
uint32_t RecordImageSum(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

bool Append(TFileBlock& fb, const std::vector<uint8_t>& bytes) {
  if (!FileWriteAt(fb.dialog, fb.journalEnd, bytes.size(), bytes.data())) return false;
  fb.journalEnd += uint32_t(bytes.size());
  return true;
}

// Checks a header image against the file it would be put into.
bool IndexImageFits(const TFileBlock& fb, int k, const TIndexHeader& h) {
  const TKeyInfo& ki = fb.keys[size_t(k)];
  const int32_t highest = h.highest.Get(), first = h.firstFree.Get(), free = h.freeCount.Get();
  const int32_t root = h.root.Get(), count = h.keyCount.Get();
  return h.pageLength.Get() == ki.length && highest >= 0 && highest <= fb.rows && free >= 0 && free <= highest &&
         (first == -1 || (first >= 1 && first <= highest)) && root >= 0 && root <= highest && count >= 0;
}
bool DataImageFits(const TFileBlock& fb, const TDataFileHeader& h) {
  const int32_t highest = h.highest.Get(), first = h.firstFree.Get(), free = h.freeCount.Get();
  return h.recordLength.Get() == fb.keys[0].length && h.indexCount.Get() == fb.indexCount && highest >= 0 &&
         free >= 0 && free <= highest && (first == -1 || (first >= 1 && first <= highest));
}

// Applies one header image; false with 10010 when it does not fit.
bool ApplyHeaderImage(TFileBlock& fb, int k, const uint8_t* image, int32_t link) {
  TKeyInfo& e = fb.keys[size_t(k)];
  int32_t first = 0, free = 0, highest = 0;
  TIndexHeader ih;
  TDataFileHeader dh;
  if (k == 0) {
    std::memcpy(&dh, image, sizeof dh);
    if (!DataImageFits(fb, dh)) return Fail(10010);
    first = dh.firstFree.Get();
    free = dh.freeCount.Get();
    highest = dh.highest.Get();
  } else {
    std::memcpy(&ih, image, sizeof ih);
    if (!IndexImageFits(fb, k, ih)) return Fail(10010);
    first = ih.firstFree.Get();
    free = ih.freeCount.Get();
    highest = ih.highest.Get();
  }
  if (link != -2) {
    // The slot the operation took from the chain goes back at its head,
    // with its old link.
    // Link 0 (data file only): the slot goes back to being a live record.
    const bool liveAgain = k == 0 && link == 0;
    if (first < 1 || first > highest || (link != -1 && !liveAgain && (link < 1 || link > highest))) return Fail(10010);
    if (liveAgain) {
      // Only the slot's live mark: the counters come from the header image
      // that follows it, or stay as they are on the disk when the journal
      // ends before that image (the delete had not begun).
      const TKeyInfo kept = e;
      e.firstFree = 0;
      const bool ok = FreeSlot(fb, k, first);
      e = kept;
      return ok;
    }
    e.firstFree = link;
    if (!FreeSlot(fb, k, first)) return false;
  }
  e.firstFree = first;
  e.freeCount = free;
  e.highest = highest;
  if (k == 0) {
    e.length = dh.recordLength.Get();
    if (!WriteDataHeader(fb, 0)) return false;
  } else {
    e.root = ih.root.Get();
    e.duplicates = ih.duplicates != 0;
    e.keyCount = ih.keyCount.Get();
    e.cursorValid = 0;
    e.depth = 0;
    if (!WriteIndexHeader(fb, k)) return false;
  }
  e.dirty = 0;
  return true;
}

// Applies one page image (the record without its 2-byte count); false with
// 10010 when it does not fit the index.
bool ApplyPageImage(TFileBlock& fb, int index, int n, std::vector<uint8_t>& rec) {
  const TKeyInfo& ki = fb.keys[size_t(index)];
  const size_t body = PackedPageSize(n, ki.keyLength);
  const int32_t page = int32_t(GetLE32(rec.data() + body));
  const uint32_t left = GetLE32(rec.data() + body + 4);
  if (page < 1 || int64_t(page) > int64_t(ki.highest) + 1 || page > fb.rows) return Fail(10010);
  PutLE32(rec.data() + 2, left);
  TIndexPage check;
  if (!UnpackPage(rec.data(), ki.keyLength, check) || check.count != n) return Fail(10010);
  if (int32_t(check.left) != 0 && (check.left < 1 || int64_t(check.left) > int64_t(ki.highest) + 1)) return Fail(10010);
  return FileWriteAt(fb.index, IndexPagePosition(fb, index, page), body, rec.data());
}

// The record image that may follow an end tag at pos: written back unless
// an earlier image of the record was. Answers where the journal goes on,
// -1 when no whole and sound image follows (the tag ends the journal), 0
// after a failed read or write.
int64_t ApplyRecordImage(TFileBlock& fb, int64_t pos, int64_t size, std::vector<int32_t>& restored) {
  const TKeyInfo& e = fb.keys[0];
  const size_t len = size_t(e.length);
  const int64_t end = pos + int64_t(kRecordImageHead + len + 4);
  if (end > size) return -1;
  std::vector<uint8_t> rec(kRecordImageHead + len + 4);
  if (!FileReadAt(fb.dialog, pos, rec.size(), rec.data())) return 0;
  const int32_t record = int32_t(GetLE32(rec.data() + 4));
  if (GetLE16(rec.data() + 2) != kJournalRecordTag || GetLE32(rec.data() + 8) != len || record < 1 ||
      record > e.highest ||
      GetLE32(rec.data() + kRecordImageHead + len) != RecordImageSum(rec.data() + 4, kRecordImageHead - 4 + len))
    return -1;
  if (std::find(restored.begin(), restored.end(), record) == restored.end()) {
    if (!DataWrite(fb, int64_t(record) * e.length, len, rec.data() + kRecordImageHead)) return 0;
    restored.push_back(record);
  }
  return end;
}

bool CommitFilesAfterRecovery(TFileBlock& fb) {
  if (SharedWithoutCommit(fb)) return true;
  if (!WriteDataHeader(fb, 0)) return false;
  CommitEngineFile(fb.data, fb.network != nullptr);
  if (!StatusOk()) return false;
  if (fb.indexCount > 0) {
    CommitEngineFile(fb.index, fb.network != nullptr);
    if (!StatusOk()) return false;
  }
  return true;
}

}  // namespace

bool CommitDialogFile(TFileBlock& fb) {
  if (fb.dialog.handle < 0) return true;
  CommitEngineFile(fb.dialog, fb.network != nullptr && Engine.networkKind != nkNone);
  return StatusOk();
}

bool DialogFileStateOf(TFileBlock& fb, bool netShared, TDialogFileState& state, int32_t* rowsSize) {
  const int64_t size = EngineFileSize(fb.dialog);
  if (size < 0) return false;
  if (size == 1) {
    state = TDialogFileState::Raw;
    return true;
  }
  state = TDialogFileState::ToRepair;
  if (size == 0) return true;
  uint8_t w[2];
  if (!FileReadAt(fb.dialog, 1, 2, w)) return false;
  const int32_t row = DialogRowSize(fb.indexCount);
  const int64_t rows = (size - 3) / row;
  // Under a network every station has its row: marks with fewer rows are
  // damage (cut short), to be repaired, never walked.
  if (GetLE16(w) == kMarksSignature && (size - 3) % row == 0 &&
      (netShared ? rows > 1 && rows >= int64_t(NetworkStations()) + 1 : rows == 1)) {
    state = TDialogFileState::Correct;
    if (rowsSize) *rowsSize = int32_t(size - 3);
  }
  return true;
}

bool HeaderJournaled(const TFileBlock& fb, int k) { return (fb.journaledHeaders >> k) & 1; }

namespace {

std::vector<uint8_t> HeaderRecord(const TFileBlock& fb, int k, const TKeyInfo& before, int32_t link) {
  std::vector<uint8_t> rec(kJournalHeaderRecordSize, 0);
  PutLE16(rec.data(), kJournalHeaderTag);
  PutLE16(rec.data() + 2, uint16_t(k));
  if (k == 0) {
    TDataFileHeader h;
    h.firstFree = before.firstFree;
    h.freeCount = before.freeCount;
    h.highest = before.highest;
    h.recordLength = before.length;
    h.indexCount = fb.indexCount;
    h.changed = 0;
    std::memcpy(rec.data() + 4, &h, sizeof h);
  } else {
    const TIndexHeader h = MakeIndexHeader(before);
    std::memcpy(rec.data() + 4, &h, sizeof h);
  }
  PutLE32(rec.data() + 32, uint32_t(link));
  return rec;
}

}  // namespace

bool JournalHeader(TFileBlock& fb, int k, const TKeyInfo& before, int32_t link) {
  if (HeaderJournaled(fb, k)) return true;
  if (!Append(fb, HeaderRecord(fb, k, before, link))) return false;
  // The operation overwrites the header (and, for a slot from the chain,
  // the slot's link) right after this: the image reaches the disk first.
  if (!CommitDialogIfLocal(fb)) return false;
  fb.journaledHeaders |= uint64_t(1) << k;
  return true;
}

bool JournalRecordDelete(TFileBlock& fb, int32_t record, const TKeyInfo& before) {
  if (HeaderJournaled(fb, 0)) return true;
  // Replayed, this record frees the slot with the link 0, which is what a
  // live record holds in its first 4 bytes; the image after it puts the
  // counters back.
  TKeyInfo live = before;
  live.firstFree = record;
  if (!Append(fb, HeaderRecord(fb, 0, live, 0))) return false;
  return JournalHeader(fb, 0, before, -2);
}

bool JournalPage(TFileBlock& fb, TIndexPage* page) {
  TPageCacheNode* node = page->node;
  const int index = node->index;
  const TKeyInfo& ki = fb.keys[size_t(index)];
  const int n = page->count;
  if (n < 1 || n > kItemsPerPage) return Fail(10180);
  const size_t body = PackedPageSize(n, ki.keyLength);
  std::vector<uint8_t> rec(body + 8);
  PackPage(*page, ki.keyLength, rec.data());
  PutLE16(rec.data() + 2, uint16_t(index));
  PutLE32(rec.data() + body, uint32_t(node->page));
  PutLE32(rec.data() + body + 4, uint32_t(page->left));
  if (!Append(fb, rec)) return false;
  node->journaled = 1;
  NotePageInJournal(fb, index, node->page);
  return true;
}

bool PageInJournal(const TFileBlock& fb, int index, int32_t page) {
  const uint64_t id = uint64_t(uint32_t(index)) << 32 | uint32_t(page);
  return std::find(fb.journalPages.begin(), fb.journalPages.end(), id) != fb.journalPages.end();
}

void NotePageInJournal(TFileBlock& fb, int index, int32_t page) {
  fb.journalPages.push_back(uint64_t(uint32_t(index)) << 32 | uint32_t(page));
}

bool JournalRecordImage(TFileBlock& fb, int32_t record) {
  const TKeyInfo& e = fb.keys[0];
  // Nothing changed yet: the rewrite is whole by itself (a group rewrites
  // its record last).
  if (fb.journalEnd <= 1) return true;
  const size_t len = size_t(e.length);
  std::vector<uint8_t> rec(kRecordImageHead + len + 4);
  PutLE16(rec.data(), kMarksSignature);
  PutLE16(rec.data() + 2, kJournalRecordTag);
  PutLE32(rec.data() + 4, uint32_t(record));
  PutLE32(rec.data() + 8, uint32_t(len));
  if (!DataRead(fb, int64_t(record) * e.length, len, rec.data() + kRecordImageHead)) return false;
  PutLE32(rec.data() + kRecordImageHead + len, RecordImageSum(rec.data() + 4, kRecordImageHead - 4 + len));
  if (!Append(fb, rec)) return false;
  return CommitDialogIfLocal(fb);
}

bool ResetJournal(TFileBlock& fb) {
  fb.journaledHeaders = 0;
  fb.journalPages.clear();
  fb.journalEnd = 1;
  WriteEngineFileAt(fb.dialog, 1, 0, nullptr);
  if (!StatusOk()) return false;
  if (SharedWithoutCommit(fb)) return true;
  return CommitDialogFile(fb);
}

bool RecoverFromJournal(TFileBlock& fb) {
  if (fb.readOnly) return Fail(10430);
  DropFileBlockPages(fb);
  DropDataCache(fb);
  auto io = [](bool ok) {
    if (!ok && EngineStatus().error != 10010) EngineStatus().error = 10180;
    return ok;
  };
  const uint8_t zero = 0;
  if (!io(FileWriteAt(fb.dialog, 0, 1, &zero))) return false;
  const int64_t size = EngineFileSize(fb.dialog);
  if (!io(size >= 0)) return false;
  int64_t pos = 1;
  bool complete = false;
  std::vector<int32_t> restored;  // records put back: the first image of each holds
  while (pos + 2 <= size) {
    uint8_t t[4];
    if (!io(FileReadAt(fb.dialog, pos, 2, t))) return false;
    const uint16_t tag = GetLE16(t);
    if (tag == kMarksSignature) {
      const int64_t next = ApplyRecordImage(fb, pos, size, restored);
      if (next == 0) return io(false);
      if (next < 0) {
        complete = true;
        break;
      }
      pos = next;
      continue;
    }
    if (tag == kJournalHeaderTag) {
      if (pos + kJournalHeaderRecordSize > size) break;  // cut short
      uint8_t rec[kJournalHeaderRecordSize];
      if (!io(FileReadAt(fb.dialog, pos, sizeof rec, rec))) return false;
      const int k = GetLE16(rec + 2);
      if (k > fb.indexCount) return Fail(10010);
      if (!io(ApplyHeaderImage(fb, k, rec + 4, int32_t(GetLE32(rec + 32))))) return false;
      pos += kJournalHeaderRecordSize;
      continue;
    }
    if (tag < 1 || tag > kItemsPerPage) return Fail(10010);
    if (pos + 4 > size) break;
    if (!io(FileReadAt(fb.dialog, pos + 2, 2, t + 2))) return false;
    const int index = GetLE16(t + 2);
    if (index < 1 || index > fb.indexCount) return Fail(10010);
    const size_t len = PackedPageSize(tag, fb.keys[size_t(index)].keyLength) + 8;
    if (pos + int64_t(len) > size) break;
    std::vector<uint8_t> rec(len);
    if (!io(FileReadAt(fb.dialog, pos, len, rec.data()))) return false;
    if (!io(ApplyPageImage(fb, index, tag, rec))) return false;
    pos += int64_t(len);
  }
  (void)complete;
  // The disk now holds the file as it was before the operation: the
  // counters in memory are read from it again (an operation may have
  // changed a header it had not imaged yet).
  uint8_t changeFlag = 0;
  if (!io(ReadDataHeader(fb, changeFlag))) return false;
  for (int i = 1; i <= fb.indexCount; ++i) {
    if (!ReadIndexHeader(fb, i)) return false;
    TKeyInfo& ki = fb.keys[size_t(i)];
    ki.cursorValid = 0;
    ki.depth = 0;
    ki.dirty = 0;
  }
  // Whatever ended the journal, what was put back reaches the disk before
  // the journal is emptied.
  if (!io(CommitFilesAfterRecovery(fb))) return false;
  fb.changed = 0;
  return io(ResetJournal(fb));
}

namespace {

// Rolls the journal back after a failure, which is then reported as
// undoneError; a failed roll-back leaves its own error.
bool UndoJournal(TFileBlock& fb, int32_t undoneError) {
  const TEngineStatus failure = EngineStatus();
  ResetEngineStatus();
  if (!RecoverFromJournal(fb)) return false;
  EngineStatus() = failure;
  EngineStatus().error = undoneError;
  return false;
}

}  // namespace

bool EndJournal(TFileBlock& fb, bool success, int32_t undoneError, bool opChanged) {
  if (!fb.saveMode) return success;
  if (fb.changeGroups > 0) {
    // The group's end writes the changes out; a refusal that changed
    // nothing leaves the group going on.
    if (success || !opChanged) return success;
    return UndoJournal(fb, undoneError);
  }
  if (!success) {
    if (fb.journalEnd <= 1 || !opChanged) {
      // Nothing was changed (a header image may have been taken ahead):
      // the refusal stands.
      const TEngineStatus refusal = EngineStatus();
      ResetEngineStatus();
      if (fb.journalEnd > 1 && !ResetJournal(fb)) return false;
      fb.journaledHeaders = 0;
      EngineStatus() = refusal;
      return false;
    }
    return UndoJournal(fb, undoneError);
  }
  bool ok = FlushFileBlockPages(fb, false);
  if (ok && fb.keys[0].dirty) ok = WriteDataHeader(fb, 0);
  if (ok && fb.indexCount > 0) ok = CommitIfLocal(fb, fb.index);
  if (ok) ok = CommitIfLocal(fb, fb.data);
  if (ok) ok = ResetJournal(fb);
  if (ok) {
    fb.changed = 0;
    return true;
  }
  // The changes could not all be written: put everything back.
  return UndoJournal(fb, undoneError);
}

bool EngineBeginChangeGroup(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (fb->saveMode) fb->changeGroups = uint16_t(fb->changeGroups + 1);
  return true;
}

bool EngineEndChangeGroup(TFileBlock* fb, bool keep) {
  TEngineCall call(fb, 0);
  if (!call) return false;
  if (!fb->saveMode || fb->changeGroups == 0) return true;
  fb->changeGroups = uint16_t(fb->changeGroups - 1);
  if (fb->changeGroups > 0) return true;
  // An empty journal: nothing but a record rewrite (committed as it was
  // written) or nothing at all was changed.
  if (fb->journalEnd <= 1) return true;
  if (keep) return EndJournal(*fb, true, kGroupUndone);
  return RecoverFromJournal(*fb);
}

bool OpenOrMakeDialogFile(TEngineFile& f, bool shared, bool readOnly) {
  for (int attempt = 0;; ++attempt) {
    OpenEngineFile(f, shared, readOnly);
    if (StatusOk() || EngineStatus().error != 9903 || readOnly || attempt == 3) return StatusOk();
    ResetEngineStatus();
    bool existed = false;
    CreateNewEngineFile(f, existed);
    if (!StatusOk()) return false;
    if (existed) continue;  // another station made it meanwhile
    const uint8_t zero = 0;
    const bool written = FileWriteAt(f, 0, 1, &zero);
    const TEngineStatus kept = EngineStatus();
    ResetEngineStatus();
    CloseEngineFile(f);
    if (!written) {
      EngineStatus() = kept;
      return false;
    }
    if (!StatusOk()) return false;
  }
}

bool OpenSaveModeDialog(TFileBlock& fb, std::string_view dialogName) {
  AssignEngineFile(fb.dialog, dialogName);
  if (!OpenOrMakeDialogFile(fb.dialog, false, false)) return false;
  TDialogFileState state;
  if (!DialogFileStateOf(fb, false, state)) return false;
  fb.saveMode = 1;
  fb.journalEnd = 1;
  fb.journaledHeaders = 0;
  if (state == TDialogFileState::ToRepair) return RecoverFromJournal(fb);
  // A reset journal stays; change marks left by a shared open mean nothing
  // here and would hide a journal appended after them.
  if (state == TDialogFileState::Correct) return ResetJournal(fb);
  return CommitDialogFile(fb);
}

}  // namespace orb::recfile
