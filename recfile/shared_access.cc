#include "recfile/shared_access.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <unistd.h>
#include <vector>

#include "base/le.h"
#include "platform/clock.h"
#include "platform/file_map.h"
#include "platform/file_system.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_access.h"
#include "recfile/engine_file_head.h"
#include "recfile/file_block.h"
#include "recfile/index_file.h"
#include "recfile/lock_table.h"
#include "recfile/page_cache.h"

namespace orb::recfile {
namespace {

using TChangeSet = std::vector<uint8_t>;  // R bytes: bit k = header k

TLockHandle H(const TFileBlock& fb) { return fb.dialog.handle; }
uint32_t LongWait() { return uint32_t(Engine.LockAttempts) * Engine.LockWaitTime; }

TChangeSet Everything(const TFileBlock& fb) {
  TChangeSet s(size_t(fb.network->rowSize), 0);
  for (int k = 0; k <= fb.indexCount + 1; ++k) s[size_t(k / 8)] |= uint8_t(1u << (k % 8));
  return s;
}
bool Has(const TChangeSet& s, int k) { return (s[size_t(k / 8)] >> (k % 8)) & 1; }

uint32_t OwnRowOffset(const TFileBlock& fb) { return 3 + uint32_t(fb.network->slot) * fb.network->rowSize; }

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

// After a read section: a writer waiting for this station's row gets it
// before the station's next section.
void GiveWayToWriter(TNetworkBlock& n) {
  if (!n.writerWaits) return;
  n.writerWaits = 0;
  platform::Clock().SleepUs(kGiveWayUs);
}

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
int gLeases = 0;      // leases held (counted again by every sweep)
uint64_t gNowUs = 0;  // the clock at the entry of the call, while leases are held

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

bool CommitDialogShared(TFileBlock& fb) { return !Engine.sharedCommitSwitch || CommitDialogFile(fb); }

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
bool ReadOwnMarks(TFileBlock& fb, bool& isMarks, TChangeSet& row, bool allRows = false) {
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
