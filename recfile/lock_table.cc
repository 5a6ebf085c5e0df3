#include "recfile/lock_table.h"

#include <fcntl.h>
#include <sched.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"

namespace orb::recfile {

namespace {

struct TRegion {
  uint32_t offset;
  uint32_t length;
  uint16_t count;
};

struct THandleEntry {
  TLockHandle handle;
  std::vector<TRegion> regions;  // by offset
};

using TLockFn = bool (*)(TLockHandle, uint32_t, uint32_t, uint32_t, uint32_t);
using TUnlockFn = bool (*)(TLockHandle, uint32_t, uint32_t);
using TEndFn = bool (*)();

bool NoLock(TLockHandle, uint32_t, uint32_t, uint32_t, uint32_t) { return true; }
bool NoUnlock(TLockHandle, uint32_t, uint32_t) { return true; }
bool NoEnd() { return true; }

struct TLockTableState {
  std::vector<THandleEntry> handles;  // by handle
  uint8_t status = ltsOk;
  uint8_t kind = nkNone;
  int stations = 0;
  TLockFn lock = NoLock;
  TUnlockFn unlock = NoUnlock;
  TEndFn end = NoEnd;
};

TLockTableState gLocks;

THandleEntry* FindHandle(TLockHandle h) {
  auto it = std::lower_bound(gLocks.handles.begin(), gLocks.handles.end(), h,
                             [](const THandleEntry& e, TLockHandle v) { return e.handle < v; });
  return it != gLocks.handles.end() && it->handle == h ? &*it : nullptr;
}

// The first region at or after offset.
std::vector<TRegion>::iterator RegionAtOrAfter(THandleEntry& e, uint32_t offset) {
  return std::lower_bound(e.regions.begin(), e.regions.end(), offset,
                          [](const TRegion& r, uint32_t v) { return r.offset < v; });
}

bool Overlaps(const TRegion& r, uint64_t a, uint64_t end) {
  return r.offset < end && uint64_t(r.offset) + r.length > a;
}

// Region locks (kind 2). A range overlapping one this handle already holds
// is refused at once, as DOS region locks refuse it: a system lock would
// merge with the held one, and unlocking either would drop part of the
// other.
bool HeldOverlap(TLockHandle h, uint32_t offset, uint32_t length) {
  THandleEntry* e = FindHandle(h);
  if (!e) return false;
  uint64_t end = uint64_t(offset) + length;
  for (const TRegion& r : e->regions)
    if (Overlaps(r, offset, end)) return true;
  return false;
}

// The pauses of a lock that may wait. The last attempt comes when a retry
// every delay ms would make it (one attempt when the wait is not longer
// than one delay; a delay of 0 counts as 1 ms, so that the wait is used
// up). The retries before it adapt, so that a lock held only for the short
// sections of other stations (tens of microseconds) is taken in the first
// gap rather than a whole delay later: a few at once, giving the processor
// up in between, then pauses from kFirstLockPauseUs, twice as long each
// time up to the delay.
bool (*gLockWaitHook)() = nullptr;

class TLockPauses {
 public:
  TLockPauses(uint32_t wait, uint32_t delay) : delay_(delay), stepUs_(uint64_t(delay == 0 ? 1 : delay) * 1000) {
    const uint64_t attempts = (uint64_t(wait) * 1000 + stepUs_ - 1) / stepUs_;
    lastAtUs_ = attempts > 1 ? (attempts - 1) * stepUs_ : 0;
    quick_ = lastAtUs_ > 0 ? kQuickLockRetries : 0;
  }
  // Waits before the next attempt; false when the wait is used up.
  bool Pause() {
    // The first refusal: when the hook gave something back, the lock is
    // tried again at once, whatever the wait.
    if (!waited_) {
      waited_ = true;
      if (gLockWaitHook && gLockWaitHook()) return true;
    }
    if (quick_ > 0) {
      --quick_;
      sched_yield();
      return true;
    }
    if (elapsedUs_ >= lastAtUs_) return false;
    const uint64_t now = std::min({pauseUs_, stepUs_, lastAtUs_ - elapsedUs_});
    if (delay_ != 0) platform::Clock().SleepUs(uint32_t(now));
    elapsedUs_ += now;
    pauseUs_ = std::min(pauseUs_ * 2, stepUs_);
    return true;
  }
  // Whether the next pause is a whole delay long (the lock is held for
  // longer than a short section).
  bool Long() const { return quick_ == 0 && pauseUs_ >= stepUs_; }

 private:
  uint32_t delay_;
  uint64_t stepUs_, lastAtUs_ = 0, elapsedUs_ = 0, pauseUs_ = kFirstLockPauseUs;
  int quick_ = 0;
  bool waited_ = false;
};

// One attempt; false with the refusal recorded.
bool TryLockRange(TLockHandle h, uint64_t offset, uint64_t length, platform::TDosError& e) {
  e = platform::LockRange(h, offset, length);
  if (e == platform::deNone) return true;
  RecordEngineFileCall(dfLockRegion, e);
  return false;
}

bool DosLockRegion(TLockHandle h, uint32_t offset, uint32_t length, uint32_t wait, uint32_t delay) {
  if (HeldOverlap(h, offset, length)) {
    RecordEngineFileCall(dfLockRegion, platform::deLockViolation);
    return false;
  }
  TLockPauses pauses(wait, delay);
  platform::TDosError e;
  while (!TryLockRange(h, offset, length, e))
    if (!pauses.Pause()) return false;
  return true;
}

// The start of a lock of another open that overlaps [offset, offset +
// length), or offset + length when none does.
uint64_t FirstConflictAt(TLockHandle h, uint64_t offset, uint64_t length) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(offset);
  fl.l_len = off_t(length);
  if (platform::FileSystem().Lock(h, F_OFD_GETLK, &fl) < 0 || fl.l_type == F_UNLCK) return offset + length;
  return std::max(offset, uint64_t(fl.l_start));
}

bool DosLockRegionInTurn(TLockHandle h, uint32_t offset, uint32_t length, uint32_t head, uint32_t wait, uint32_t delay,
                         TLockWaitNotice notice) {
  if (HeldOverlap(h, offset, length)) {
    RecordEngineFileCall(dfLockRegion, platform::deLockViolation);
    return false;
  }
  platform::TDosError e;
  if (TryLockRange(h, offset, length, e)) return true;
  if (head == 0 || head >= length) return DosLockRegion(h, offset, length, wait, delay);
  TLockPauses pauses(wait, delay);
  while (!TryLockRange(h, offset, head, e))
    if (!pauses.Pause()) return false;
  // The head held: the rest is taken from the front, each piece as soon as
  // it is free, so that short sections of others on different parts never
  // have to end all at once. Once the pauses are a whole delay long, the
  // pieces are given back and the rest is tried whole, so that a long lock
  // on one part does not hold up the others.
  const uint64_t tail = uint64_t(offset) + head, end = uint64_t(offset) + length;
  uint64_t next = tail;
  bool told = false;
  for (;;) {
    if (TryLockRange(h, next, end - next, e)) return true;
    if (!told && notice.tell) {
      notice.tell(notice.context, true);
      told = true;
    }
    if (e == platform::deLockViolation && !pauses.Long()) {
      const uint64_t at = std::min(FirstConflictAt(h, next, end - next), end);
      if (at > next && at < end && TryLockRange(h, next, at - next, e)) {
        next = at;
        continue;
      }
    }
    if (pauses.Long() && next > tail) {
      platform::UnlockRange(h, tail, next - tail);
      next = tail;
    }
    if (!pauses.Pause()) {
      if (told) notice.tell(notice.context, false);
      platform::UnlockRange(h, offset, next - offset);
      return false;
    }
  }
}

bool DosUnlockRegion(TLockHandle h, uint32_t offset, uint32_t length) {
  platform::TDosError e = platform::UnlockRange(h, offset, length);
  if (e == platform::deNone) return true;
  RecordEngineFileCall(dfUnlockRegion, e);
  return false;
}

}  // namespace

uint8_t LockTableStatus() { return gLocks.status; }

namespace {

// The table's side of a lock: the region counted again when held already,
// else taken through lock() and entered.
template <typename TTake>
bool EnterRegion(TLockHandle handle, uint32_t offset, uint32_t length, TTake lock) {
  gLocks.status = ltsOk;
  auto hit = std::lower_bound(gLocks.handles.begin(), gLocks.handles.end(), handle,
                              [](const THandleEntry& e, TLockHandle v) { return e.handle < v; });
  if (hit == gLocks.handles.end() || hit->handle != handle) {
    if (gLocks.handles.size() >= size_t(LockTableMaxEntries)) {
      gLocks.status = ltsNoMemory;
      return false;
    }
    hit = gLocks.handles.insert(hit, THandleEntry{handle, {}});
  }
  THandleEntry& e = *hit;
  auto rit = RegionAtOrAfter(e, offset);
  if (rit != e.regions.end() && rit->offset == offset) {
    if (rit->length != length) {
      gLocks.status = ltsOtherLength;
      return false;
    }
    if (rit->count == 0xFFFF) {
      gLocks.status = ltsNoMemory;
      return false;
    }
    ++rit->count;
    return true;
  }
  if (e.regions.size() >= size_t(LockTableMaxEntries)) {
    gLocks.status = ltsNoMemory;
    return false;
  }
  if (!lock()) {
    gLocks.status = ltsLockRefused;
    return false;
  }
  // The service may have waited, and may have locked and unlocked other
  // regions meanwhile (the waiting writer's notice is written through the
  // file layer): the entry is found again, keeping no iterator across the
  // call, and the outcome is this lock's.
  gLocks.status = ltsOk;
  THandleEntry* again = FindHandle(handle);
  again->regions.insert(RegionAtOrAfter(*again, offset), TRegion{offset, length, 1});
  return true;
}

}  // namespace

bool LockRegion(TLockHandle handle, uint32_t offset, uint32_t length, uint32_t waitMs, uint32_t delayMs) {
  return EnterRegion(handle, offset, length, [&] { return gLocks.lock(handle, offset, length, waitMs, delayMs); });
}

bool LockRegionInTurn(TLockHandle handle, uint32_t offset, uint32_t length, uint32_t head, uint32_t waitMs,
                      uint32_t delayMs, TLockWaitNotice notice) {
  return EnterRegion(handle, offset, length, [&] {
    if (gLocks.kind != nkDosRegions) return gLocks.lock(handle, offset, length, waitMs, delayMs);
    return DosLockRegionInTurn(handle, offset, length, head, waitMs, delayMs, notice);
  });
}

bool RegionLockedElsewhere(TLockHandle handle, uint32_t offset, uint32_t length) {
  if (gLocks.kind != nkDosRegions) return false;
  return FirstConflictAt(handle, offset, length) < uint64_t(offset) + length;
}

bool UnlockRegion(TLockHandle handle, uint32_t offset, uint32_t length) {
  gLocks.status = ltsOk;
  THandleEntry* e = FindHandle(handle);
  if (!e) {
    gLocks.status = ltsNotInTable;
    return false;
  }
  auto rit = RegionAtOrAfter(*e, offset);
  if (rit == e->regions.end() || rit->offset != offset) {
    gLocks.status = ltsNotInTable;
    return false;
  }
  if (rit->length != length) {
    gLocks.status = ltsOtherLength;
    return false;
  }
  if (rit->count > 1) {
    --rit->count;
    return true;
  }
  if (!gLocks.unlock(handle, offset, length)) {
    gLocks.status = ltsUnlockRefused;
    return false;
  }
  e->regions.erase(rit);
  return true;
}

void SetLockWaitHook(bool (*hook)()) { gLockWaitHook = hook; }

bool UnlockAllRegions(TLockHandle handle) {
  gLocks.status = ltsOk;
  THandleEntry* e = FindHandle(handle);
  if (!e) return true;
  while (!e->regions.empty()) {
    const TRegion& r = e->regions.back();
    if (!gLocks.unlock(handle, r.offset, r.length)) {
      gLocks.status = ltsUnlockRefused;
      return false;
    }
    e->regions.pop_back();
  }
  gLocks.handles.erase(gLocks.handles.begin() + (e - gLocks.handles.data()));
  return true;
}

bool FindUnlockedGaps(TLockHandle handle, uint32_t offset, uint32_t length, TLockGap& first, TLockGap& second) {
  first = TLockGap{};
  second = TLockGap{};
  if (length == 0) return false;
  THandleEntry* e = FindHandle(handle);
  if (!e || e->regions.empty()) {
    first = TLockGap{offset, length};
    return true;
  }
  const uint64_t a = offset, end = uint64_t(offset) + length;
  auto& rs = e->regions;
  size_t i = size_t(RegionAtOrAfter(*e, offset) - rs.begin());
  while (i > 0 && Overlaps(rs[i - 1], a, end)) --i;
  uint64_t c = a;
  int found = 0;
  auto addGap = [&](uint64_t from, uint64_t to) {
    TLockGap g{uint32_t(from), uint32_t(to - from)};
    if (found == 0) first = g;
    else if (found == 1) second = g;
    ++found;
  };
  for (; i < rs.size() && Overlaps(rs[i], a, end) && found < 2; ++i) {
    if (rs[i].offset > c) addGap(c, rs[i].offset);
    c = std::max<uint64_t>(c, uint64_t(rs[i].offset) + rs[i].length);
  }
  if (found < 2 && c < end) addGap(c, end);
  return found > 0;
}

int RegionLockCount(TLockHandle handle, uint32_t offset, uint32_t length) {
  THandleEntry* e = FindHandle(handle);
  if (!e) return 0;
  auto rit = RegionAtOrAfter(*e, offset);
  if (rit == e->regions.end() || rit->offset != offset || rit->length != length) return 0;
  return rit->count;
}

int HandleRegionCount(TLockHandle handle) {
  THandleEntry* e = FindHandle(handle);
  return e ? int(e->regions.size()) : 0;
}

bool SelectNetworkKind(uint8_t kind) {
  switch (kind) {
    case nkNone:
      gLocks.stations = 0;
      gLocks.lock = NoLock;
      gLocks.unlock = NoUnlock;
      gLocks.end = NoEnd;
      break;
    case nkDosRegions:
      gLocks.stations = 50;
      gLocks.lock = DosLockRegion;
      gLocks.unlock = DosUnlockRegion;
      gLocks.end = NoEnd;
      break;
    default:  // Novell record locks do not exist in this build
      return false;
  }
  gLocks.kind = kind;
  return true;
}

bool EndNetworkServices() { return gLocks.end(); }

int NetworkStations() { return gLocks.stations; }

void DelayMs(uint32_t ms) {
  if (ms == 0) return;
  if (ms > 10000) ms = 10000;
  platform::Clock().SleepMs(ms);
}

void ForgetLockHandle(TLockHandle handle) {
  THandleEntry* e = FindHandle(handle);
  if (e) gLocks.handles.erase(gLocks.handles.begin() + (e - gLocks.handles.data()));
}

void ResetLockTable() {
  gLocks.handles.clear();
  gLocks.status = ltsOk;
  SelectNetworkKind(nkNone);
}

}  // namespace orb::recfile
