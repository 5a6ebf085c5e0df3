// The checked heap and the two shared work blocks.
//
// Every allocation of the program follows one rule: a block the program
// cannot do without is taken with GetMemOrHalt (the program ends with exit
// code 8 when the heap is exhausted), a block whose absence the caller can
// handle with TryGetMem, and every block is given back with DisposeBlock.
// A block is at most 65,520 bytes; a larger request fails, it is never cut.
//
// The heap keeps the count of bytes in use against a limit (unlimited unless
// a test sets one), so that exhaustion can be shown and the largest block
// still available can be asked. A failed request is answered by the
// heap-error hook: 0 run-time error 203, 1 give back nil, 2 try again.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/hooks.h"

namespace orb::common {

inline constexpr uint32_t kMaxHeapBlock = 65520;
inline constexpr uint32_t kSharedWorkBufferSize = 1767;
inline constexpr uint32_t kActionParameterBlockSize = 339;

inline constexpr int kHeapExhaustedExitCode = 8;    // GetMemOrHalt failed
inline constexpr int kHeapOverflowError = 203;      // a failed request the hook did not answer
inline constexpr int kSharedWorkBufferError = 502;  // misuse of the shared work buffer

// Answers of the heap-error hook to a failed request of `size` bytes.
inline constexpr int heRunError = 0;
inline constexpr int heReturnNil = 1;
inline constexpr int heRetry = 2;
using THeapErrorHook = THook<int(uint32_t size)>;

struct TMemoryState {
  size_t limit = SIZE_MAX;  // bytes the heap may give out in total
  size_t inUse = 0;
  THeapErrorHook heapError{[](uint32_t) { return heRunError; }};
  uint8_t* sharedWorkBuffer = nullptr;      // 1767 bytes, nil when not allocated
  uint8_t* actionParameterBlock = nullptr;  // 339 bytes, nil until first use
};
TMemoryState& MemoryState();
// Frees the shared blocks and puts back the unlimited heap and the default
// heap-error hook (blocks still held by callers stay theirs to dispose).
void ResetMemoryState();

// Tests and diagnostics: the heap's total limit and its use.
void SetHeapLimit(size_t bytes);
size_t HeapBytesInUse();
// The largest block the heap can still give (MaxAvail).
size_t HeapMaxAvail();
THeapErrorHook& HeapErrorHook();

// The plain allocation of the run time: a failed request goes to the
// heap-error hook.
void* HeapGetMem(uint32_t size);

// Allocates size bytes: true and p set, or false and p nil. While it runs the
// heap-error hook answers nil (a request of size 0: try again); the previous
// hook is back when it returns.
bool TryGetMem(void*& p, uint32_t size);
// As TryGetMem for a block that may exceed 65,520 bytes: a table of pointers
// that has twice the size of its 16-bit original on this 64-bit build.
bool TryGetLargeMem(void*& p, size_t size);
// As TryGetMem; failure ends the program with exit code 8.
void GetMemOrHalt(void*& p, uint32_t size);
// Frees the block when p is not nil and sets p to nil.
void DisposeBlock(void*& p, uint32_t size);

template <typename T>
bool TryGetMem(T*& p, uint32_t size) {
  void* v = nullptr;
  bool ok = TryGetMem(v, size);
  p = static_cast<T*>(v);
  return ok;
}
template <typename T>
void GetMemOrHalt(T*& p, uint32_t size) {
  void* v = nullptr;
  GetMemOrHalt(v, size);
  p = static_cast<T*>(v);
}
template <typename T>
void DisposeBlock(T*& p, uint32_t size) {
  void* v = const_cast<void*>(static_cast<const void*>(p));
  DisposeBlock(v, size);
  p = nullptr;
}

// The shared work buffer of the accounting-document module (1767 bytes,
// zero-filled when allocated). A second allocation, and use or free while it
// is not allocated, end the program with run-time error 502.
void AllocateSharedWorkBuffer();
uint8_t* SharedWorkBuffer();
void FreeSharedWorkBuffer();

// The action parameter block (339 bytes): allocated zero-filled on first use,
// an existing block stays as it is. ActionParameterBlock is nil until then.
uint8_t* GetActionParameterBlock();
uint8_t* ActionParameterBlock();
void FreeActionParameterBlock();

}  // namespace orb::common
