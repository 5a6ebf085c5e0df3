/*
 * Hands out heap blocks on top of malloc and counts their bytes against a limit, with the counter,
 * the heap-error hook and the pointers to the two shared blocks in one static state. HeapGetMem
 * puts a failed request to the hook; TryGetMem replaces the hook for the length of its call, and
 * GetMemOrHalt ends the program when that fails. DisposeBlock may get only pointers handed out
 * here, because RawFree reads the size in front of them.
 */
#include "common/memory.h"

#include <cstdlib>
#include <cstring>

#include "base/halt.h"

namespace orb::common {
namespace {

// Each block carries its size in front, so that the heap's count stays right
// whatever size a caller passes back.
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(uint32_t));

// A hook that keeps answering "try again" must not hang the program.
constexpr int kMaxRetries = 16;

TMemoryState& State() {
  static TMemoryState s;
  return s;
}

void* RawAlloc(size_t size, size_t maxBlock = kMaxHeapBlock) {
  TMemoryState& s = State();
  if (size > maxBlock || size > UINT32_MAX) return nullptr;
  // The first test keeps the subtraction from wrapping when the limit was set below the bytes
  // already in use. With limit 100 and 60 in use, 40 bytes pass and 41 fail.
  if (s.inUse > s.limit || s.limit - s.inUse < size) return nullptr;
  auto* raw = static_cast<uint8_t*>(std::malloc(kHeader + (size ? size : 1)));
  if (!raw) return nullptr;
  uint32_t size32 = uint32_t(size);
  std::memcpy(raw, &size32, sizeof size32);
  s.inUse += size;
  return raw + kHeader;
}

void RawFree(void* p) {
  uint8_t* raw = static_cast<uint8_t*>(p) - kHeader;
  uint32_t size = 0;
  std::memcpy(&size, raw, sizeof size);
  TMemoryState& s = State();
  s.inUse = s.inUse >= size ? s.inUse - size : 0;
  std::free(raw);
}

}  // namespace

TMemoryState& MemoryState() { return State(); }

void ResetMemoryState() {
  TMemoryState& s = State();
  if (s.sharedWorkBuffer) RawFree(s.sharedWorkBuffer);
  if (s.actionParameterBlock) RawFree(s.actionParameterBlock);
  s.sharedWorkBuffer = nullptr;
  s.actionParameterBlock = nullptr;
  // inUse is not reset: blocks that callers still hold go on counting until they are disposed.
  s.limit = SIZE_MAX;
  s.heapError.Reset();
}

void SetHeapLimit(size_t bytes) { State().limit = bytes; }
size_t HeapBytesInUse() { return State().inUse; }

size_t HeapMaxAvail() {
  const TMemoryState& s = State();
  return s.inUse >= s.limit ? 0 : s.limit - s.inUse;
}

THeapErrorHook& HeapErrorHook() { return State().heapError; }

void* HeapGetMem(uint32_t size) {
  for (int attempt = 0;; ++attempt) {
    if (void* p = RawAlloc(size)) return p;
    // The hook is asked after attempts 0 to 15; a seventeenth failure counts as the nil answer, so
    // the caller gets nullptr and not error 203.
    int answer = attempt < kMaxRetries ? State().heapError(size) : heReturnNil;
    if (answer == heReturnNil) return nullptr;
    if (answer != heRetry) Halt(kHeapOverflowError);
  }
}

bool TryGetMem(void*& p, uint32_t size) {
  THookScope<int(uint32_t)> scope(State().heapError, [](uint32_t sz) { return sz == 0 ? heRetry : heReturnNil; });
  p = HeapGetMem(size);
  return p != nullptr;
}

bool TryGetLargeMem(void*& p, size_t size) {
  // Goes past HeapGetMem, so a failure here does not reach the heap-error hook.
  p = RawAlloc(size, UINT32_MAX);
  return p != nullptr;
}

void GetMemOrHalt(void*& p, uint32_t size) {
  if (!TryGetMem(p, size)) Halt(kHeapExhaustedExitCode);
}

void DisposeBlock(void*& p, uint32_t /*size: the block knows its own*/) {
  if (!p) return;
  RawFree(p);
  p = nullptr;
}

void AllocateSharedWorkBuffer() {
  TMemoryState& s = State();
  if (s.sharedWorkBuffer) Halt(kSharedWorkBufferError);
  uint8_t* p = nullptr;
  GetMemOrHalt(p, kSharedWorkBufferSize);
  std::memset(p, 0, kSharedWorkBufferSize);
  s.sharedWorkBuffer = p;
}

uint8_t* SharedWorkBuffer() {
  if (!State().sharedWorkBuffer) Halt(kSharedWorkBufferError);
  return State().sharedWorkBuffer;
}

void FreeSharedWorkBuffer() {
  TMemoryState& s = State();
  if (!s.sharedWorkBuffer) Halt(kSharedWorkBufferError);
  // Also sets the pointer to nil, without which the next AllocateSharedWorkBuffer would halt.
  DisposeBlock(s.sharedWorkBuffer, kSharedWorkBufferSize);
}

uint8_t* GetActionParameterBlock() {
  TMemoryState& s = State();
  if (!s.actionParameterBlock) {
    uint8_t* p = nullptr;
    GetMemOrHalt(p, kActionParameterBlockSize);
    std::memset(p, 0, kActionParameterBlockSize);
    s.actionParameterBlock = p;
  }
  return s.actionParameterBlock;
}

uint8_t* ActionParameterBlock() { return State().actionParameterBlock; }

void FreeActionParameterBlock() { DisposeBlock(State().actionParameterBlock, kActionParameterBlockSize); }

}  // namespace orb::common
