// The engine's lock table and network services.
//
// The table remembers every region this station holds on each handle, counts
// repeated locks of one region (nested users share one operating-system
// lock) and tells which parts of a range are not held yet. Above it the
// shared-access protocol and the per-I/O locks lock only through it.
//
// Network kinds: 0 none (every lock succeeds, nothing is locked), 1 Novell
// (not available in this build: selecting it fails), 2 region locks (Linux
// open-file-description locks, retried until `wait` ms have passed: a few
// times at once, then after pauses from 1 ms doubling up to `delay` ms,
// sleeping through platform::Clock(); the last attempt comes where a retry
// every `delay` ms would put it).
#pragma once
#include <cstdint>

namespace orb::recfile {

using TLockHandle = int32_t;

// LockTableStatus values.
inline constexpr uint8_t ltsOk = 0;
inline constexpr uint8_t ltsNoMemory = 1;     // or a list would exceed 4,000 entries
inline constexpr uint8_t ltsOtherLength = 2;  // same offset, another length held
inline constexpr uint8_t ltsNotInTable = 3;   // handle or region not in the table
inline constexpr uint8_t ltsLockRefused = 4;
inline constexpr uint8_t ltsUnlockRefused = 5;

inline constexpr int LockTableMaxEntries = 4000;

// Attempts of a region lock that may wait, made at once (the processor given
// up in between) before the first pause.
inline constexpr int kQuickLockRetries = 8;
// The first pause after them, in microseconds.
inline constexpr uint32_t kFirstLockPauseUs = 20;

// The outcome of the last lock-table call.
uint8_t LockTableStatus();

bool LockRegion(TLockHandle handle, uint32_t offset, uint32_t length, uint32_t waitMs, uint32_t delayMs);
// The same for a region that others lock in parts (the rows of a dialog
// file): taken whole when it is free, else its first head bytes first and
// then the rest piece by piece as the parts come free, so that it does not
// wait for a moment when every part is free at once. Entered in the table
// and unlocked as one region.
// notice, when given, is told (waiting true) once the head is held and the
// rest has to be waited for, and (waiting false) when that wait gives up.
struct TLockWaitNotice {
  void (*tell)(void* context, bool waiting) = nullptr;
  void* context = nullptr;
};
bool LockRegionInTurn(TLockHandle handle, uint32_t offset, uint32_t length, uint32_t head, uint32_t waitMs,
                      uint32_t delayMs, TLockWaitNotice notice = {});
bool UnlockRegion(TLockHandle handle, uint32_t offset, uint32_t length);
// Whether another open (another station) holds a lock on part of the
// region; false where the locks are not the system's byte-range locks.
bool RegionLockedElsewhere(TLockHandle handle, uint32_t offset, uint32_t length);
// Run once when a lock is refused, before any pause: the shared-access
// layer gives back the rows it keeps locked between read sections there, so
// that this station never waits for a row it holds itself under another
// open. When it gave something back (true), the lock is tried once more at
// once, even when it may not wait. None by default.
void SetLockWaitHook(bool (*hook)());
// Unlocks every region of the handle (last first) and forgets the handle.
bool UnlockAllRegions(TLockHandle handle);

struct TLockGap {
  uint32_t offset = 0;
  uint32_t length = 0;  // 0: no such gap
};
// True when part of [offset, offset + length) is not held on the handle;
// the first and second such gaps.
bool FindUnlockedGaps(TLockHandle handle, uint32_t offset, uint32_t length, TLockGap& first, TLockGap& second);

// Queries for callers and tests: the reference count of the region held at
// exactly (offset, length), 0 when none; the number of regions of a handle.
int RegionLockCount(TLockHandle handle, uint32_t offset, uint32_t length);
int HandleRegionCount(TLockHandle handle);

// Installs the services of a network kind; false for an unknown or
// unavailable kind.
bool SelectNetworkKind(uint8_t kind);
// Ends the network services; false when they could not be ended.
bool EndNetworkServices();
// Stations: 0 for kind 0, 50 for kind 2.
int NetworkStations();

// Waits ms milliseconds (more than 10,000 counts as 10,000) through
// platform::Clock().
void DelayMs(uint32_t ms);

// Forgets a handle's entry without unlocking (its descriptor was closed, so
// the system dropped its locks; the number may be reused).
void ForgetLockHandle(TLockHandle handle);

// Forgets every entry without unlocking and selects kind 0 (tests, and the
// end of the program).
void ResetLockTable();

}  // namespace orb::recfile
