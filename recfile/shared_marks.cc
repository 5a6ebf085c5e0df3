// The change marks of a shared table in the rows of its dialog file: read
// and applied when a lock brings the block up to date (a stopped writer's
// journal rolled back, its change flag found), and written when the
// changes are published to the other stations.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/le.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/index_file.h"
#include "recfile/page_cache.h"
#include "recfile/shared_access.h"
#include "recfile/shared_internal.h"

namespace orb::recfile::sharing {

bool CommitDialogShared(TFileBlock& fb) { return !Engine.sharedCommitSwitch || CommitDialogFile(fb); }

namespace {

// Up to len bytes of the dialog file from offset 0 in one read: how many
// there were (a file shorter than len gives fewer). False only when the
// file cannot be read.
bool ReadDialogHead(TFileBlock& fb, size_t len, std::vector<uint8_t>& buf, size_t& got) {
  buf.resize(len);
  SeekEngineFile(fb.dialog, 0);
  if (!StatusOk()) return false;
  got = ReadEngineFileCount(fb.dialog, buf.data(), uint32_t(len));
  return StatusOk();
}

// Whether the rows as the file holds them (known under the write lock)
// already say what WriteChangeMarks would write: the signature in place,
// every other row holding each mark of the set and the own row clear.
bool MarksAlreadyWritten(const TNetworkBlock& n, const TChangeSet& set) {
  const size_t total = 3 + size_t(n.rowsSize);
  if (!n.rowsKnown || n.scratch.size() != total || GetLE16(n.scratch.data() + 1) != kMarksSignature) return false;
  const int rows = std::min(int(n.rowsSize / int32_t(n.rowSize)), int(n.lastRow) + 1);  // row 0 included
  const size_t width = n.rowSize;
  const uint8_t* base = n.scratch.data() + 3;
  if (n.slot >= 1 && n.slot < rows &&
      std::any_of(base + n.slot * width, base + (n.slot + 1) * width, [](uint8_t b) { return b != 0; }))
    return false;
  // A mark of the set that some other row lacks, over rows [from, to).
  uint8_t missing = 0;
  auto lacks = [&](size_t from, size_t to) {
    if (width == 1) {
      for (const uint8_t* r = base + from; r < base + to; ++r) missing |= uint8_t(set[0] & ~*r);
      return;
    }
    for (size_t row = from; row < to; ++row)
      for (size_t i = 0; i < width; ++i) missing |= uint8_t(set[i] & ~base[row * width + i]);
  };
  const size_t own = n.slot >= 1 && n.slot < rows ? n.slot : size_t(rows);
  lacks(1, own);
  if (own < size_t(rows)) lacks(own + 1, size_t(rows));
  return missing == 0;
}

}  // namespace

// Merges the set into every row but the own one (which is cleared); row 0
// is read and written back as it was.
bool WriteChangeMarks(TFileBlock& fb, const TChangeSet& set) {
  const TNetworkBlock& n = *fb.network;
  const size_t total = 3 + size_t(n.rowsSize);
  // Rows known to hold every mark already (nobody looked since): nothing to
  // write, and nothing to copy for finding that out.
  if (MarksAlreadyWritten(n, set)) return true;
  std::vector<uint8_t> area;
  size_t got = 0;
  const bool known = n.rowsKnown && n.scratch.size() == total;
  if (known) {
    area = n.scratch;
    got = total;
  } else if (!ReadDialogHead(fb, total, area, got)) {
    return false;
  }
  if (got < total) {
    std::fill(area.begin(), area.end(), uint8_t(0));
    // The rows were given up to the journal of a save-mode write lock: row
    // 0 comes back as it was when the lock was taken.
    if (n.row0.size() == n.rowSize) std::copy(n.row0.begin(), n.row0.end(), area.begin() + 3);
  }
  PutLE16(area.data() + 1, kMarksSignature);
  const int rows = int(n.rowsSize / int32_t(n.rowSize));  // row 0 included
  for (int row = 1; row <= n.lastRow && row < rows; ++row) {
    uint8_t* r = area.data() + 3 + size_t(row) * n.rowSize;
    for (size_t i = 0; i < n.rowSize; ++i) r[i] = row == n.slot ? 0 : uint8_t(r[i] | set[i]);
  }
  if (!FileWriteAt(fb.dialog, 1, total - 1, area.data() + 1)) {
    fb.network->rowsKnown = 0;
    return false;
  }
  if (n.rowsKnown) fb.network->scratch = std::move(area);
  return true;
}

// isMarks false: the dialog file holds a journal (a reset one of 1 byte
// included) or marks cut short. False only when the file cannot be read.
// The signature and the own row come in one read, unless every transfer
// locks the bytes it touches and the rows of the other stations lie
// between them: then the two parts are read apart.
//
// Taking the write lock outside save mode (allRows), the read takes every
// row, kept for the publication at the release.
bool ReadOwnMarks(TFileBlock& fb, bool& isMarks, TChangeSet& row, bool allRows) {
  isMarks = false;
  TNetworkBlock& n = *fb.network;
  n.rowsKnown = 0;
  const size_t own = OwnRowOffset(fb), end = own + n.rowSize;
  std::vector<uint8_t>& head = n.scratch;
  size_t got = 0;
  if (!Engine.regionLockSwitch || n.writeLocked) {
    const bool keep = allRows && !Engine.regionLockSwitch && !fb.saveMode;
    const size_t len = keep ? 3 + size_t(n.rowsSize) : end;
    // From the mapped head: marks are only ever written whole from byte 1
    // (as long as the file was when this block opened it, the mapped length
    // at most) and a journal never begins with the signature, so a file
    // that shows the signature holds every byte taken here; any other
    // contents are no marks, however long the file is.
    if (const uint8_t* m = MappedDialog(fb, len)) {
      head.assign(m, m + len);
      got = len;
    } else if (!ReadDialogHead(fb, len, head, got)) {
      return false;
    }
    if (got < 3 || GetLE16(head.data() + 1) != kMarksSignature || got < end) return true;
    n.writerWaits = head[0] != 0;
    row.assign(head.begin() + ptrdiff_t(own), head.begin() + ptrdiff_t(end));
    isMarks = true;
    n.rowsKnown = keep && got == len;
    return true;
  }
  if (!ReadDialogHead(fb, 3, head, got)) return false;
  if (got < 3 || GetLE16(head.data() + 1) != kMarksSignature) return true;
  n.writerWaits = head[0] != 0;
  row.assign(fb.network->rowSize, 0);
  SeekEngineFile(fb.dialog, uint32_t(own));
  if (ReadEngineFileCount(fb.dialog, row.data(), uint32_t(row.size())) != row.size()) return StatusOk();
  isMarks = true;
  return true;
}

namespace {

bool ReloadIndexHeader(TFileBlock& fb, int k, const TIndexHeader* read);

// Reads header k (0 = the data file) again; an index also forgets its
// cached pages and its cursor.
bool ReloadHeader(TFileBlock& fb, int k) {
  if (k == 0) {
    uint8_t flag = 0;
    DropDataCache(fb);
    return ReadDataHeader(fb, flag);
  }
  return ReloadIndexHeader(fb, k, nullptr);
}

// Index k's header again, read already when given; the index forgets its
// cached pages and its cursor.
bool ReloadIndexHeader(TFileBlock& fb, int k, const TIndexHeader* read) {
  TKeyInfo& ki = fb.keys[size_t(k)];
  const uint8_t resume = ki.resume;
  DropIndexPages(fb, k);
  const bool ok = read ? TakeIndexHeader(fb, k, *read) : ReadIndexHeader(fb, k);
  ki.resume = resume;
  ki.cursorValid = 0;
  ki.depth = 0;
  ki.dirty = 0;
  if (ok) fb.rows = std::max(fb.rows, ki.highest);
  return ok;
}

// Nothing marked: every cached header, page and record chunk is still what
// the files hold. Anything marked: the record chunks go as well, since a
// record written in place changes no header and sets only the summary bit.
// dataTaken: the data file's header was read already with the change flag.
bool ApplyChangeMarks(TFileBlock& fb, const TChangeSet& row, bool dataTaken) {
  if (!Has(row, fb.indexCount + 1)) return true;
  if (!dataTaken) DropDataCache(fb);
  bool ok = true;
  if (!fb.readOnly) {
    const std::vector<uint8_t> zeros(fb.network->rowSize, 0);
    ok = FileWriteAt(fb.dialog, OwnRowOffset(fb), zeros.size(), zeros.data());
    TNetworkBlock& n = *fb.network;
    if (!ok) n.rowsKnown = 0;
    if (n.rowsKnown) std::fill_n(n.scratch.begin() + ptrdiff_t(OwnRowOffset(fb)), n.rowSize, uint8_t(0));
  }
  if (ok && !dataTaken && Has(row, 0)) ok = ReloadHeader(fb, 0);
  // The marked index headers: those near each other in row 0 in one read.
  constexpr int64_t kJoinedSpan = kJoinedHeaderSpan;
  constexpr size_t kHeader = sizeof(TIndexHeader);
  std::vector<uint8_t> span;
  for (int k = 1; ok && k <= fb.indexCount;) {
    if (!Has(row, k)) {
      ++k;
      continue;
    }
    const int64_t from = fb.keys[size_t(k)].rowOffset;
    int last = k;
    for (int j = k + 1; j <= fb.indexCount && fb.keys[size_t(j)].rowOffset + int64_t(kHeader) - from <= kJoinedSpan;
         ++j)
      if (Has(row, j)) last = j;
    if (last == k) {
      ok = ReloadHeader(fb, k);
      ++k;
      continue;
    }
    span.resize(size_t(fb.keys[size_t(last)].rowOffset - from) + kHeader);
    ok = FileReadAt(fb.index, from, span.size(), span.data());
    for (int j = k; ok && j <= last; ++j) {
      if (!Has(row, j)) continue;
      TIndexHeader h;
      std::memcpy(&h, span.data() + (fb.keys[size_t(j)].rowOffset - from), kHeader);
      ok = ReloadIndexHeader(fb, j, &h);
    }
    k = last + 1;
  }
  if (!ok) fb.network->reloadEverything = 1;
  return ok;
}

// Taking the write lock, before any change: the summary bit set in
// every other station's row, so that a writer stopped before it publishes
// its precise marks still leads every other station to the change flag
// (see BringUpToDate). Rows that hold it already are not written again.
// Save mode needs none: its journal takes the rows' place.
//
// The same write clears a waiting writer's notice in byte 0.
bool MarkOtherRowsChanging(TFileBlock& fb) {
  if (fb.readOnly) return true;
  TNetworkBlock& n = *fb.network;
  const bool notice = n.writerWaits;
  n.writerWaits = 0;
  if (fb.saveMode) {
    const uint8_t zero = 0;
    return !notice || FileWriteAt(fb.dialog, 0, 1, &zero);
  }
  const size_t total = 3 + size_t(n.rowsSize);
  size_t got = total;
  if (!n.rowsKnown || n.scratch.size() != total) {
    std::vector<uint8_t> head;
    if (!ReadDialogHead(fb, total, head, got)) return false;
    if (got < total) return true;  // not a whole marks file: left to the next lock's repair
    n.scratch = std::move(head);
  }
  const int summary = fb.indexCount + 1;
  const size_t byte = size_t(summary / 8);
  const uint8_t bit = uint8_t(1u << (summary % 8));
  size_t first = total, last = 0;
  if (notice) {
    n.scratch[0] = 0;
    first = last = 0;
  }
  const int rows = int(n.rowsSize / int32_t(n.rowSize));  // row 0 included
  for (int row = 1; row <= n.lastRow && row < rows; ++row) {
    if (row == n.slot) continue;
    uint8_t& b = n.scratch[3 + size_t(row) * n.rowSize + byte];
    if (b & bit) continue;
    b |= bit;
    const size_t at = 3 + size_t(row) * n.rowSize + byte;
    first = std::min(first, at);
    last = at;
  }
  if (first == total) return true;
  if (!FileWriteAt(fb.dialog, int64_t(first), last + 1 - first, n.scratch.data() + first)) {
    n.rowsKnown = 0;
    return false;
  }
  return CommitDialogShared(fb);
}

// Every release of the write lock clears the data file's change flag, so a
// flag found set by a lock was left by a station that stopped in the middle
// of a change outside save mode: the indexes may be half changed, and the
// table must be rebuilt (10010) before anybody works on it again, or the
// next release would clear the flag over the damage.
//
// The flag lies in the data file's header: when the marks name that header
// too (reloadData), the one read that finds the flag clear gives the header
// as well, taken in only then.
bool CheckChangeFlag(TFileBlock& fb, bool reloadData = false) {
  TDataFileHeader h;
  uint8_t flag = 0;
  if (!reloadData) {
    if (!FileReadAt(fb.data, kChangeFlagOffset, 1, &flag)) return false;
  } else {
    if (!FileReadAt(fb.data, 0, sizeof h, &h)) return false;
    flag = h.changed;
  }
  if (flag != 0) {
    fb.writerStopped = kWriterStoppedMidChange;
    Engine.writerStoppedSeen = true;
    // The next lock reads the flag again, whatever the rows say by then;
    // only a take-over goes past it.
    if (!fb.network->takingOver) {
      fb.network->reloadEverything = 1;
      return Fail(10010);
    }
  }
  if (!reloadData) return true;
  DropDataCache(fb);
  if (TakeDataHeader(fb, h, flag)) return true;
  fb.network->reloadEverything = 1;
  return false;
}

}  // namespace

bool BringUpToDate(TFileBlock& fb, bool underWriteLock) {
  TNetworkBlock& n = *fb.network;
  if (!underWriteLock && !LockOwnRow(fb)) return false;
  auto fail = [&] {
    if (!underWriteLock) {
      const TEngineStatus kept = EngineStatus();
      UnlockOwnRow(fb);
      EngineStatus() = kept;
    }
    return false;
  };
  bool isMarks = false;
  TChangeSet& row = n.ownRow;  // kept between calls: no allocation per lock
  if (!ReadOwnMarks(fb, isMarks, row, underWriteLock)) return fail();
  if (isMarks) {
    const bool everything = n.reloadEverything;
    if (everything) row = Everything(fb);
    // An own row with nothing marked since this station last found the
    // change flag clear means that no writer began a change meanwhile (each
    // marks the other rows before its first change), so the flag is read
    // only when something is marked. It is read before the row is cleared:
    // a writer that stopped in the middle of a change leaves the row marked,
    // and every later lock comes back to the flag and refuses the table.
    const bool marked = Has(row, fb.indexCount + 1), dataTaken = marked && Has(row, 0);
    if (marked && !CheckChangeFlag(fb, dataTaken)) return fail();
    if (everything) n.reloadEverything = 0;
    if (!ApplyChangeMarks(fb, row, dataTaken)) return fail();
    return underWriteLock ? MarkOtherRowsChanging(fb) || fail() : true;
  }
  // A journal left by a station that stopped while it held the write lock
  // in save mode, or a damaged marks file: roll back, then everything is
  // changed for everyone.
  ResetEngineStatus();
  if (!underWriteLock && !LockOtherRows(fb)) return fail();
  // The journal is checked against the file as the other station left it,
  // not against what this station saw last.
  bool ok = true;
  for (int k = 0; ok && k <= fb.indexCount; ++k) ok = ReloadHeader(fb, k);
  const bool wasSave = fb.saveMode;
  fb.saveMode = 1;
  if (ok) ok = RecoverFromJournal(fb);  // reads the headers again itself
  fb.saveMode = wasSave;
  // Its indexes are whole again; what it saved in units of several changes
  // is the record layer's to roll back.
  if (ok && fb.writerStopped == kNoWriterStopped) {
    fb.writerStopped = kWriterStoppedRolledBack;
    Engine.writerStoppedSeen = true;
  }
  if (!ok) n.reloadEverything = 1;
  n.row0.clear();
  if (ok && underWriteLock && fb.saveMode) {
    // The rows are written with everything changed when this lock ends.
    n.publishEverything = 1;
  } else if (ok) {
    ok = WriteChangeMarks(fb, Everything(fb)) && CommitDialogShared(fb);
  }
  if (!underWriteLock) {
    const TEngineStatus kept = EngineStatus();
    UnlockOtherRows(fb);
    EngineStatus() = kept;
  }
  if (!ok || !CheckChangeFlag(fb)) return fail();
  return true;
}

namespace {

// The marks of a publication, into s.
void ChangeSetOf(TFileBlock& fb, TChangeSet& s) {
  TNetworkBlock& n = *fb.network;
  if (n.publishEverything) {
    n.publishEverything = 0;
    s = Everything(fb);
    return;
  }
  s.assign(n.rowSize, 0);
  // Records written in place change no header: the summary bit alone tells
  // the other stations to drop their cached record chunks.
  if (!fb.changed && !n.dataWritten) return;
  auto put = [&](int k) { s[size_t(k / 8)] |= uint8_t(1u << (k % 8)); };
  put(fb.indexCount + 1);
  for (int k = 0; k <= fb.indexCount; ++k)
    if (fb.keys[size_t(k)].dirty || fb.keys[size_t(k)].changedSincePublish) put(k);
}

// Save mode: the dialog file was the journal while the write lock was held
// (1 byte between operations), so the rows are written again, every header
// marked changed for every other station. A journal that still holds
// records (an operation whose roll-back failed) is rolled back first; marks
// never overwrite it.
bool PublishSaveMode(TFileBlock& fb) {
  TNetworkBlock& n = *fb.network;
  if (fb.journalEnd > 1 && !RecoverFromJournal(fb)) return false;
  fb.keys[0].dirty = 0;
  if (!WriteChangeMarks(fb, Everything(fb)) || !CommitDialogShared(fb)) return false;
  n.publishEverything = 0;
  n.dataWritten = 0;
  fb.changed = 0;
  for (TKeyInfo& k : fb.keys) k.changedSincePublish = 0;
  return true;
}

}  // namespace

bool PublishChanges(TFileBlock& fb, bool releasing) {
  if (fb.saveMode) return PublishSaveMode(fb);
  TNetworkBlock& n = *fb.network;
  const bool keepFlag = n.keepChangeFlag && !releasing;
  if (!fb.changed && !n.publishEverything && !n.dataWritten) return true;
  TChangeSet& set = n.publishSet;  // kept between calls: no allocation per publication
  ChangeSetOf(fb, set);
  // The order: pages and index headers, the marks, then the change flag
  // cleared. A writer stopped anywhere before the flag is clear leaves it
  // set (the table is rebuilt); once it is clear, every other station has
  // been told what changed.
  if (fb.changed) {
    if (!FlushFileBlockPages(fb, false)) return false;
    if (Engine.sharedCommitSwitch && fb.indexCount > 0) {
      CommitEngineFile(fb.index, true);
      if (!StatusOk()) return false;
    }
  }
  if (!WriteChangeMarks(fb, set)) return false;
  if (!CommitDialogShared(fb)) return false;
  if (fb.changed) {
    if (fb.keys[0].dirty || fb.keys[0].changedSincePublish) {
      if (!WriteDataHeader(fb, keepFlag ? 1 : 0)) return false;
    } else if (!keepFlag) {
      const uint8_t zero = 0;
      if (!DataWrite(fb, kChangeFlagOffset, 1, &zero)) return false;
    }
  }
  if ((fb.changed || n.dataWritten) && Engine.sharedCommitSwitch) {
    CommitEngineFile(fb.data, true);
    if (!StatusOk()) return false;
  }
  n.dataWritten = 0;
  // A flag left set stays the block's change: the release clears it.
  fb.changed = keepFlag && fb.changed ? 1 : 0;
  for (TKeyInfo& k : fb.keys) k.changedSincePublish = 0;
  return true;
}

}  // namespace orb::recfile::sharing
