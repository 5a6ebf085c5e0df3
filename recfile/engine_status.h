// The record engine's status, call frame and start.
//
// Every engine operation reports through one engine-wide status (ok flag,
// error number, first DOS function and DOS error of a sequence) instead of
// return codes; the program layer reads EngineErrorClass after each call to
// decide whether to retry, repair or give up.
//
// Every public engine operation runs inside the call frame:
//   engine-wide calls:  if (!EngineEnterWide()) return ...; ...; EngineLeaveWide();
//   calls on a block:   if (!EngineEnterBlock(&facts, flags)) {EngineLeaveBlock(&facts); return;}
// The file-block layer fills a TEngineCallBlock with what the frame must
// know of its block and takes/releases the temporary read lock itself
// (steps the frame cannot do without the shared-access layer).
#pragma once
#include <cstdint>
#include <functional>

namespace orb::recfile {

struct TEngineStatus {
  bool ok = true;
  int32_t error = 0;         // engine error number, 0 when none
  uint16_t dosFunction = 0;  // DOS-style function code of the first failed file call
  uint16_t dosError = 0;     // its DOS error code
  uint8_t failedFile = 0;    // the file that failed: 0 the data file (or none told), fileIndex
};
inline constexpr uint8_t fileIndex = 1;

// The last operating-system file call that failed (function and error).
struct TEngineFileCall {
  uint16_t function = 0;
  uint16_t error = 0;
};

// Network kinds.
inline constexpr uint8_t nkNone = 0;
inline constexpr uint8_t nkNovell = 1;
inline constexpr uint8_t nkDosRegions = 2;

// The buffer count the program asks for at start.
inline constexpr int32_t EngineProgramPageBuffers = 128;
// A B-tree path needs this many page buffers.
inline constexpr int32_t EngineMinPageBuffers = 8;

// The engine-wide state, one for the engine.
struct TEngineState {
  TEngineStatus status;
  TEngineFileCall fileCall;
  bool started = false;
  uint8_t networkKind = nkNone;
  int32_t pageBuffers = 0;  // page buffers obtained at start
  bool exitProcLinked = false;

  // Switches and lock policy (set by the program shell from the settings).
  bool sharedCommitSwitch = true;       // commit shared files after changes
  bool changeFlagCommitSwitch = false;  // commit the data file right after its change flag
  bool regionLockSwitch = false;        // lock the bytes of every shared read and write
  // A writable open of a network-shared file whose change flag a stopped
  // writer left set is not refused (10010): the block notes the stopped
  // writer and its first write lock takes the table over (the record
  // layer's open sets this; EngineTakeOverStoppedWriter).
  bool openPastStoppedWriter = false;
  // Some block of this run found a stopped writer (it stays on): until
  // then no block needs to be asked about one.
  bool writerStoppedSeen = false;
  uint32_t LockWaitTime = 768;  // ms
  uint16_t LockAttempts = 4;
  uint32_t RecoveryDelay = 64;  // ms

  // The hook the program layer's index rebuild calls (engine state, only
  // the rebuild sets and uses it). Cleared by EngineInit.
  std::function<void(int indexNumber)> RebuildProgressHook;
};

extern TEngineState Engine;

// Puts the whole engine state back to not started (tests).
void ResetEngineState();

// The parts of the engine start and end that belong to the page cache and
// the file-block list: the engine's own routines from the start, so that
// tests can put others in; nullptr skips the step.
struct TEngineLayerHooks {
  // Takes up to `buffers` page buffers; answers the number obtained.
  int32_t (*startPageCache)(int32_t buffers) = nullptr;
  void (*freePageCache)() = nullptr;
  // Empties the open-file-block list (start of the engine).
  void (*resetFileBlockList)() = nullptr;
  // EngineCloseAllFileBlocks: closes every open block; false (status set)
  // when one could not be closed.
  bool (*closeAllFileBlocks)() = nullptr;
};
extern constinit TEngineLayerHooks EngineLayerHooks;

inline TEngineStatus& EngineStatus() { return Engine.status; }

// ok true, error, DOS function and DOS error 0.
void ResetEngineStatus();
// ok false and the error number.
void SetEngineError(int32_t error);
// Records the last failed file call.
void RecordEngineFileCall(uint16_t function, uint16_t dosError);
// Copies the last failed file call into the status, unless the status holds
// a DOS error already (the first of a sequence is kept).
void LatchEngineFileCall();

// The engine's module initialisation: puts its exit procedure (a started
// engine closes every file block) into the exit chain now, so that it runs
// after the exit procedures the program links later (the program's own exit
// handler closes its files first). EngineInit links it when nobody did.
void LinkEngineExitProc();

// Starts the engine with a network kind and the number of page buffers the
// cache may take. Answers the number of buffers obtained; 0 on failure with
// 10450 (already started), 10451 (fewer than 8 asked), 10310 (the network
// kind could not be started) or 10000 (fewer than 8 buffers could be had).
int32_t EngineInit(uint8_t networkKind, int32_t pageBuffers);
// Closes every file block, frees the cache and ends the network services.
// 10455 not started; 10315 the network could not be ended.
void EngineDone();
bool EngineStarted();
uint8_t EngineNetworkKind();

// Error classes.
inline constexpr int ecNone = 0;
inline constexpr int ecNotFound = 1;
inline constexpr int ecLocked = 2;  // locked or refused: retry later
inline constexpr int ecUndone = 3;  // failed in save mode and undone
inline constexpr int ecOther = 4;
int EngineErrorClassOf(int32_t error);
// The class of the current error number.
int EngineErrorClass();

// ---- Call frame --------------------------------------------------------

inline constexpr uint32_t FileBlockValidityMark = 0x11195851;

// Flags of the entry check.
inline constexpr uint16_t efIndexMask = 0x00FF;
inline constexpr uint16_t efNeedsWriteLock = 0x0100;
inline constexpr uint16_t efTempReadLock = 0x0200;
inline constexpr uint16_t efCheckIndex = 0x0400;
inline constexpr uint16_t efWrites = 0x0800;

// What the entry check and exit read of a file block.
struct TEngineCallBlock {
  uint32_t validityMark = 0;
  bool readOnly = false;
  int indexCount = 0;
  bool hasNetworkBlock = false;
  bool writeLocked = false;  // the network block's write lock is held
};

// Entry of an engine-wide call (no single file block): resets the status;
// false with 10455 when the engine is not started.
bool EngineEnterWide();
void EngineLeaveWide();

// Entry check of a call on a block (steps 1 to 7): resets the status, then
// 10455 not started; 10445 no block or not valid; 10065 a writing call on a
// read-only block; 10398 the write lock is needed and not held; 10164 the
// index number of the low byte is 0 or above the index count.
// The caller then takes the temporary read lock (flag efTempReadLock) when
// its block is shared and holds no lock; a refusal 10140 is set as 10399.
bool EngineEnterBlock(const TEngineCallBlock* block, uint16_t flags);
// Exit of a call on a block: nothing when not started or on 10445; 10140
// becomes 10397 on a read-only block or one with a network block. The
// caller then releases its temporary read lock (failure: 10341).
void EngineLeaveBlock(const TEngineCallBlock* block);

// Switches of shared access.
void SetEngineCacheSwitch(bool on);
void SetEngineCommitSwitch(bool on);
void SetEngineRegionLockSwitch(bool on);

}  // namespace orb::recfile
