/*
 * Holds the one engine-wide state and the code that starts, guards and ends the engine around it.
 * EngineInit must succeed before the entry checks let a call through; EngineDone, or the exit
 * procedure at program end, closes the file blocks. Both entry checks clear the status first, so a
 * caller has to read an error before it enters the next operation. A file failure arrives in two
 * steps: it is recorded in fileCall, then latched into the status.
 */
#include "recfile/engine_status.h"

#include "base/halt.h"
#include "recfile/file_block.h"
#include "recfile/lock_table.h"

namespace orb::recfile {

TEngineState Engine;
constinit TEngineLayerHooks EngineLayerHooks{&StartEngineCaches, &FreeEngineCaches, &ResetFileBlockState,
                                             &EngineCloseAllFileBlocks};

void ResetEngineState() {
  // The exit chain outlives this reset, so the flag is carried over; otherwise the next EngineInit
  // would add the exit procedure a second time.
  bool linked = Engine.exitProcLinked;
  Engine = TEngineState{};
  Engine.exitProcLinked = linked;
}

void ResetEngineStatus() { Engine.status = TEngineStatus{}; }

void SetEngineError(int32_t error) {
  Engine.status.ok = false;
  Engine.status.error = error;
}

void RecordEngineFileCall(uint16_t function, uint16_t dosError) {
  Engine.fileCall.function = function;
  Engine.fileCall.error = dosError;
}

void LatchEngineFileCall() {
  // A recorded error of 0 does not occupy the slot, so a later failure can still be latched.
  if (Engine.status.dosError != 0) return;
  Engine.status.dosFunction = Engine.fileCall.function;
  Engine.status.dosError = Engine.fileCall.error;
}

namespace {

// At the end of the program a started engine closes its file blocks.
void EngineExitProc() {
  if (!Engine.started) return;
  if (EngineLayerHooks.closeAllFileBlocks) EngineLayerHooks.closeAllFileBlocks();
  ResetEngineStatus();
}

}  // namespace

void LinkEngineExitProc() {
  Engine.exitProcLinked = true;
  AddExitProc(EngineExitProc);
}

int32_t EngineInit(uint8_t networkKind, int32_t pageBuffers) {
  if (Engine.started) {
    SetEngineError(10450);
    return 0;
  }
  if (!Engine.exitProcLinked) {
    Engine.exitProcLinked = true;
    AddExitProc(EngineExitProc);
  }
  ResetEngineStatus();
  if (EngineLayerHooks.resetFileBlockList) EngineLayerHooks.resetFileBlockList();
  Engine.changeFlagCommitSwitch = false;
  Engine.RebuildProgressHook = nullptr;
  if (pageBuffers < EngineMinPageBuffers) {
    SetEngineError(10451);
    return 0;
  }
  if (!SelectNetworkKind(networkKind)) {
    SetEngineError(10310);
    return 0;
  }
  // Overwrites an earlier SetEngineCacheSwitch, so that call lasts only when made after the start.
  // The region-lock switch and the lock times are not touched here.
  Engine.sharedCommitSwitch = networkKind == nkNone;
  Engine.networkKind = networkKind;
  int32_t got = pageBuffers;
  if (EngineLayerHooks.startPageCache) got = EngineLayerHooks.startPageCache(pageBuffers);
  // The network services are already running at this point, so this failure has to end them as
  // well as give back the buffers.
  if (got < EngineMinPageBuffers) {
    if (EngineLayerHooks.freePageCache) EngineLayerHooks.freePageCache();
    EndNetworkServices();
    SetEngineError(10000);
    return 0;
  }
  Engine.pageBuffers = got;
  Engine.started = true;
  return got;
}

void EngineDone() {
  if (!Engine.started) {
    SetEngineError(10455);
    return;
  }
  // When a block cannot be closed the engine stays started, with its cache and network intact, and
  // EngineDone can be called again.
  if (EngineLayerHooks.closeAllFileBlocks && !EngineLayerHooks.closeAllFileBlocks()) return;
  Engine.started = false;
  if (EngineLayerHooks.freePageCache) EngineLayerHooks.freePageCache();
  Engine.pageBuffers = 0;
  if (!EndNetworkServices()) SetEngineError(10315);
}

bool EngineStarted() { return Engine.started; }

uint8_t EngineNetworkKind() { return Engine.networkKind; }

int EngineErrorClassOf(int32_t error) {
  switch (error) {
    case 0: return ecNone;
    case 9903:
    case 10410: return ecNotFound;
    case 9900:
    case 10065:
    case 10110:
    case 10306:
    case 10330:
    case 10332:
    case 10335:
    case 10355:
    case 10360:
    case 10390:
    case 10397:
    case 10399: return ecLocked;
    default: break;
  }
  // Reached only by numbers the switch did not take. The bounds are inclusive: 10009 is ecUndone,
  // while 10000 and 10010 fall through to ecOther.
  if (error >= 10200 && error <= 10299) return ecNotFound;
  if (error >= 10001 && error <= 10009) return ecUndone;
  return ecOther;
}

int EngineErrorClass() { return EngineErrorClassOf(Engine.status.error); }

bool EngineEnterWide() {
  ResetEngineStatus();
  if (!Engine.started) {
    SetEngineError(10455);
    return false;
  }
  return true;
}

void EngineLeaveWide() {}

bool EngineEnterBlock(const TEngineCallBlock* block, uint16_t flags) {
  ResetEngineStatus();
  if (!Engine.started) {
    SetEngineError(10455);
    return false;
  }
  if (!block || block->validityMark != FileBlockValidityMark) {
    SetEngineError(10445);
    return false;
  }
  if ((flags & efWrites) && block->readOnly) {
    SetEngineError(10065);
    return false;
  }
  if ((flags & efNeedsWriteLock) && block->hasNetworkBlock && !block->writeLocked) {
    SetEngineError(10398);
    return false;
  }
  if (flags & efCheckIndex) {
    // With flags 0x0D03 the index is 3, refused when the block has two indexes.
    int index = flags & efIndexMask;
    if (index == 0 || index > block->indexCount) {
      SetEngineError(10164);
      return false;
    }
  }
  return true;
}

void EngineLeaveBlock(const TEngineCallBlock* block) {
  // After 10445 the pointer may be null or no valid block, so it is not read.
  if (!Engine.started || Engine.status.error == 10445) return;
  if (!block) return;
  // Moves the error from class ecOther to ecLocked, so callers see it as worth retrying; the
  // latched DOS error stays.
  if (Engine.status.error == 10140 && (block->readOnly || block->hasNetworkBlock)) Engine.status.error = 10397;
}

void SetEngineCacheSwitch(bool on) { Engine.sharedCommitSwitch = on; }
void SetEngineCommitSwitch(bool on) { Engine.changeFlagCommitSwitch = on; }
void SetEngineRegionLockSwitch(bool on) { Engine.regionLockSwitch = on; }

}  // namespace orb::recfile
