/*
 * Drives the heap functions to the edge of a byte limit that the tests set themselves, so
 * exhaustion needs only small blocks. The fixture has a halt thrown as ProgramHalt, and HaltCodeOf
 * turns it into an exit code to compare. Several tests end by comparing HeapBytesInUse with base_,
 * so a block that is not given back shows up there. The state is shared by the whole process,
 * which is why it is reset both before and after a test.
 */
#include "common/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/halt.h"

namespace orb::common {
namespace {

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetMemoryState();
    base_ = HeapBytesInUse();
  }
  void TearDown() override {
    ResetMemoryState();
    SetHaltThrows(false);
  }
  // Limits the heap to `bytes` more than it holds now.
  void LimitTo(size_t bytes) { SetHeapLimit(HeapBytesInUse() + bytes); }
  // Gives -1 when f returns normally, so a halt that fails to come shows as a wrong code. It
  // relies on the SetHaltThrows(true) in SetUp.
  template <typename F>
  int HaltCodeOf(F f) {
    try {
      f();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return -1;
  }
  size_t base_ = 0;
};

TEST_F(Memory, TryGetMemGivesBlocksUntilTheHeapIsExhausted) {
  LimitTo(1000);
  void* a = nullptr;
  // Starts out non-null, so the check after the refused request proves that a failure writes
  // nullptr.
  void* b = reinterpret_cast<void*>(1);
  ASSERT_TRUE(TryGetMem(a, 600));
  ASSERT_NE(a, nullptr);
  std::memset(a, 0x5A, 600);
  // 1000 - 600 leaves 400: a request for 401 is refused and one for 400 fits exactly.
  EXPECT_EQ(HeapMaxAvail(), 400u);
  EXPECT_FALSE(TryGetMem(b, 401));
  EXPECT_EQ(b, nullptr);
  ASSERT_TRUE(TryGetMem(b, 400));
  EXPECT_EQ(HeapMaxAvail(), 0u);
  DisposeBlock(a, 600);
  DisposeBlock(b, 400);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(HeapBytesInUse(), base_);
}

TEST_F(Memory, ABlockIsAtMost65520Bytes) {
  void* p = nullptr;
  ASSERT_TRUE(TryGetMem(p, kMaxHeapBlock));
  static_cast<uint8_t*>(p)[kMaxHeapBlock - 1] = 1;
  DisposeBlock(p, kMaxHeapBlock);
  EXPECT_FALSE(TryGetMem(p, kMaxHeapBlock + 1));
  EXPECT_EQ(p, nullptr);
  // This test sets no limit: the block size alone is refused, and GetMemOrHalt ends with the same
  // code as for an exhausted heap.
  EXPECT_EQ(HaltCodeOf([&] { GetMemOrHalt(p, 70000); }), kHeapExhaustedExitCode);
}

TEST_F(Memory, TryGetMemLeavesTheHeapErrorHookAsItFoundIt) {
  std::vector<uint32_t> asked;
  HeapErrorHook().Set([&](uint32_t size) {
    asked.push_back(size);
    return heReturnNil;
  });
  LimitTo(10);
  void* p = nullptr;
  EXPECT_FALSE(TryGetMem(p, 100));  // answered by TryGetMem's own hook
  EXPECT_TRUE(TryGetMem(p, 10));
  EXPECT_TRUE(asked.empty());
  // Calling the hook directly with 7 shows that this test's lambda is installed again; the 7
  // becomes the first entry in asked.
  EXPECT_EQ(HeapErrorHook()(7), heReturnNil);  // ours again
  EXPECT_EQ(asked, std::vector<uint32_t>{7});
  // The plain allocation asks the installed hook.
  void* q = HeapGetMem(100);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(asked, (std::vector<uint32_t>{7, 100}));
  DisposeBlock(p, 10);
}

TEST_F(Memory, PlainAllocationFollowsTheHookAnswer) {
  LimitTo(100);
  // Default answer: run-time error 203.
  EXPECT_EQ(HaltCodeOf([] { HeapGetMem(200); }), kHeapOverflowError);
  // "Try again" after the hook made room.
  void* hog = nullptr;
  // hog takes all 100 bytes, so the request for 50 must fail once. The hook then frees hog and
  // asks for a retry, which succeeds, hence one call.
  ASSERT_TRUE(TryGetMem(hog, 100));
  int calls = 0;
  HeapErrorHook().Set([&](uint32_t) {
    ++calls;
    DisposeBlock(hog, 100);
    return heRetry;
  });
  void* p = HeapGetMem(50);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(calls, 1);
  DisposeBlock(p, 50);
  // A hook that always says "try again" gives up in the end instead of hanging.
  HeapErrorHook().Set([](uint32_t) { return heRetry; });
  EXPECT_EQ(HeapGetMem(500), nullptr);
}

TEST_F(Memory, GetMemOrHaltEndsTheProgramWithCode8) {
  bool exitProcRan = false;
  AddExitProc([&] { exitProcRan = true; });
  LimitTo(64);
  void* p = nullptr;
  GetMemOrHalt(p, 64);
  EXPECT_NE(p, nullptr);
  void* q = nullptr;
  // The 64 bytes are used up, so a single byte more halts.
  EXPECT_EQ(HaltCodeOf([&] { GetMemOrHalt(q, 1); }), kHeapExhaustedExitCode);
  EXPECT_TRUE(exitProcRan);
  EXPECT_EQ(q, nullptr);
  DisposeBlock(p, 64);
}

TEST_F(Memory, DisposeBlockOfNilDoesNothing) {
  void* p = nullptr;
  DisposeBlock(p, 100);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(HeapBytesInUse(), base_);
  int* typed = nullptr;
  // Sizes are in bytes even for a typed pointer, and DisposeBlock has to get the same size to
  // bring the count back to base_.
  GetMemOrHalt(typed, 4 * sizeof(int));
  typed[3] = 7;
  EXPECT_EQ(HeapBytesInUse(), base_ + 4 * sizeof(int));
  DisposeBlock(typed, 4 * sizeof(int));
  EXPECT_EQ(typed, nullptr);
  EXPECT_EQ(HeapBytesInUse(), base_);
}

TEST_F(Memory, SharedWorkBuffer) {
  // Without a buffer, both reading and freeing it halt with the buffer's own code.
  EXPECT_EQ(HaltCodeOf([] { SharedWorkBuffer(); }), kSharedWorkBufferError);
  EXPECT_EQ(HaltCodeOf([] { FreeSharedWorkBuffer(); }), kSharedWorkBufferError);
  AllocateSharedWorkBuffer();
  uint8_t* buf = SharedWorkBuffer();
  ASSERT_NE(buf, nullptr);
  for (uint32_t i = 0; i < kSharedWorkBufferSize; ++i) ASSERT_EQ(buf[i], 0) << i;
  buf[kSharedWorkBufferSize - 1] = 0xAA;
  EXPECT_EQ(HaltCodeOf([] { AllocateSharedWorkBuffer(); }), kSharedWorkBufferError);
  EXPECT_EQ(SharedWorkBuffer(), buf);  // the second allocation did not replace it
  FreeSharedWorkBuffer();
  EXPECT_EQ(MemoryState().sharedWorkBuffer, nullptr);
  EXPECT_EQ(HaltCodeOf([] { SharedWorkBuffer(); }), kSharedWorkBufferError);
  EXPECT_EQ(HeapBytesInUse(), base_);
  // No memory for it: exit code 8.
  LimitTo(kSharedWorkBufferSize - 1);
  EXPECT_EQ(HaltCodeOf([] { AllocateSharedWorkBuffer(); }), kHeapExhaustedExitCode);
  EXPECT_EQ(MemoryState().sharedWorkBuffer, nullptr);
}

TEST_F(Memory, ActionParameterBlockIsMadeOnce) {
  EXPECT_EQ(ActionParameterBlock(), nullptr);
  FreeActionParameterBlock();  // nothing to free
  // Allocates on first use; later calls return the same block with its bytes kept, while
  // ActionParameterBlock only looks and may give nullptr.
  uint8_t* first = GetActionParameterBlock();
  ASSERT_NE(first, nullptr);
  for (uint32_t i = 0; i < kActionParameterBlockSize; ++i) ASSERT_EQ(first[i], 0) << i;
  first[0] = 1;
  first[kActionParameterBlockSize - 1] = 2;
  EXPECT_EQ(GetActionParameterBlock(), first);
  EXPECT_EQ(ActionParameterBlock()[0], 1);
  EXPECT_EQ(ActionParameterBlock()[kActionParameterBlockSize - 1], 2);
  FreeActionParameterBlock();
  EXPECT_EQ(ActionParameterBlock(), nullptr);
  EXPECT_EQ(HeapBytesInUse(), base_);
  EXPECT_EQ(GetActionParameterBlock()[0], 0);  // a fresh one after the free
}

}  // namespace
}  // namespace orb::common
