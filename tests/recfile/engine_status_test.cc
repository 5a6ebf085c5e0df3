/*
 * Checks how the engine starts and stops, how its status record is set and cleared, what is tested
 * on entering and leaving a call on a file block, and how error numbers fall into classes. The
 * hooks, the engine state and the lock table are process-wide, so the fixture empties them before
 * a test and clears them again afterwards. Tests that watch the other layers install counting
 * hooks, which write into one shared record and can be told to fail. Tests that install none still
 * get a successful EngineInit, with the hooks left empty.
 */
#include "recfile/engine_status.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "recfile/lock_table.h"

namespace orb::recfile {
namespace {

// What the counting hooks saw and how they are to answer. The counters and asked are written by
// the hooks; give and closeAllOk are set by a test before the call they should influence.
struct TLayerCalls {
  int start = 0, free = 0, reset = 0, closeAll = 0;
  int32_t asked = 0;
  // 0 grants what was asked; another value is granted in its place, so 7 here turns a request for
  // 128 buffers into 7.
  int32_t give = 0;
  bool closeAllOk = true;
};
// At namespace scope, so the hook lambdas reach it without capturing anything.
TLayerCalls calls;

class EngineStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the hooks are emptied, because TearDown puts exactly these back for later tests
    // in the same process.
    savedHooks_ = EngineLayerHooks;
    EngineLayerHooks = TEngineLayerHooks{};
    ResetEngineState();
    ResetLockTable();
    calls = TLayerCalls{};
  }
  void TearDown() override {
    EngineLayerHooks = savedHooks_;
    ResetEngineState();
    ResetLockTable();
  }
  // Has to run before EngineInit in a test that counts the start, since SetUp leaves the hooks
  // empty.
  void InstallLayerHooks() {
    EngineLayerHooks.startPageCache = [](int32_t n) {
      ++calls.start;
      calls.asked = n;
      return calls.give ? calls.give : n;
    };
    EngineLayerHooks.freePageCache = [] { ++calls.free; };
    EngineLayerHooks.resetFileBlockList = [] { ++calls.reset; };
    EngineLayerHooks.closeAllFileBlocks = [] {
      ++calls.closeAll;
      // The hook sets the number itself; its result only says that closing failed, and EngineDone
      // is expected to leave 10160 standing.
      if (!calls.closeAllOk) SetEngineError(10160);
      return calls.closeAllOk;
    };
  }

 private:
  TEngineLayerHooks savedHooks_;
};

// Rows lie on both sides of the class edges: 10001 and 10009 are ecUndone while 10000 and 10010
// are ecOther, and 10398 is ecOther between the locked 10397 and 10399. Each number is classified
// directly and again through the status, so the two ways cannot drift apart.
TEST(EngineErrorClasses, ByTheTable) {
  struct {
    int32_t error;
    int cls;
  } cases[] = {
      {0, ecNone},        {10397, ecLocked},   {10250, ecNotFound}, {10004, ecUndone},   {10170, ecOther},
      {9903, ecNotFound}, {10410, ecNotFound}, {10200, ecNotFound}, {10299, ecNotFound}, {10300, ecOther},
      {9900, ecLocked},   {10065, ecLocked},   {10110, ecLocked},   {10306, ecLocked},   {10330, ecLocked},
      {10332, ecLocked},  {10335, ecLocked},   {10355, ecLocked},   {10360, ecLocked},   {10390, ecLocked},
      {10399, ecLocked},  {10001, ecUndone},   {10009, ecUndone},   {10000, ecOther},    {10010, ecOther},
      {10140, ecOther},   {10398, ecOther},    {9502, ecOther},     {8100, ecOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EngineErrorClassOf(c.error), c.cls) << c.error;
    SetEngineError(c.error);
    EXPECT_EQ(EngineErrorClass(), c.cls) << c.error;
  }
  // This test runs without the fixture, so it clears the last row's 8100 itself.
  ResetEngineStatus();
}

TEST_F(EngineStart, CallsBeforeTheStartFailWith10455) {
  // The block carries a valid mark, so 10455 can only come from the engine being stopped.
  TEngineCallBlock block{FileBlockValidityMark, false, 2, false, false};
  EXPECT_FALSE(EngineEnterWide());
  EXPECT_EQ(EngineStatus().error, 10455);
  EXPECT_FALSE(EngineEnterBlock(&block, 0));
  EXPECT_EQ(EngineStatus().error, 10455);
  EngineLeaveBlock(&block);
  EXPECT_EQ(EngineStatus().error, 10455);
  EngineDone();
  EXPECT_FALSE(EngineStatus().ok);
  EXPECT_EQ(EngineStatus().error, 10455);
  EXPECT_FALSE(EngineStarted());
}

TEST_F(EngineStart, StartTwiceFailsWith10450AndDoneStops) {
  InstallLayerHooks();
  EXPECT_EQ(EngineInit(nkNone, EngineProgramPageBuffers), 128);
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(calls.asked, 128);
  EXPECT_EQ(calls.reset, 1);
  EXPECT_TRUE(EngineStarted());
  EXPECT_TRUE(Engine.sharedCommitSwitch);  // kind 0 commits shared files itself
  // A refused second start returns 0 buffers but leaves the running engine as it was; only the
  // status shows the failure, until the next entry clears it.
  EXPECT_EQ(EngineInit(nkNone, 128), 0);
  EXPECT_EQ(EngineStatus().error, 10450);
  EXPECT_TRUE(EngineStarted());
  EXPECT_TRUE(EngineEnterWide());
  EXPECT_TRUE(EngineStatus().ok);  // the entry resets the status

  EngineDone();
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(calls.closeAll, 1);
  EXPECT_EQ(calls.free, 1);
  EXPECT_FALSE(EngineStarted());
  EXPECT_FALSE(EngineEnterWide());
  EXPECT_EQ(EngineStatus().error, 10455);
}

TEST_F(EngineStart, FailedStartsLeaveTheEngineStopped) {
  InstallLayerHooks();
  struct {
    uint8_t kind;
    int32_t buffers;
    int32_t give;
    int32_t error;
  } cases[] = {
      {nkNovell, 128, 0, 10310},  // no NetWare shell in this build
      {7, 128, 0, 10310},        {nkNone, 7, 0, 10451},
      {nkNone, 0, 0, 10451},     {nkDosRegions, 128, 7, 10000},  // the cache got fewer than 8 buffers
  };
  for (const auto& c : cases) {
    calls.give = c.give;
    // Cleared for each row, so the count below belongs to this start alone.
    calls.free = 0;
    EXPECT_EQ(EngineInit(c.kind, c.buffers), 0) << c.error;
    EXPECT_EQ(EngineStatus().error, c.error);
    EXPECT_FALSE(EngineStarted());
    if (c.error == 10000) {
      EXPECT_EQ(calls.free, 1);  // what it got is given back
    }
  }
  // Back to granting what is asked; with the 7 of the last row still set, the start below would
  // fail too. It asks for 8, the smallest number accepted, where the table has 7 refused.
  calls.give = 0;
  EXPECT_EQ(EngineInit(nkDosRegions, 8), 8);
  EXPECT_FALSE(Engine.sharedCommitSwitch);  // under a network the server commits
  EXPECT_EQ(EngineNetworkKind(), nkDosRegions);
  EXPECT_EQ(NetworkStations(), 50);
}

// A failed close stops the shutdown before the page cache is freed: the engine stays started and a
// second EngineDone can finish the work once the block closes.
TEST_F(EngineStart, DoneStopsAtABlockThatCannotBeClosed) {
  InstallLayerHooks();
  ASSERT_EQ(EngineInit(nkNone, 128), 128);
  calls.closeAllOk = false;
  EngineDone();
  EXPECT_EQ(EngineStatus().error, 10160);
  EXPECT_TRUE(EngineStarted());
  EXPECT_EQ(calls.free, 0);
  calls.closeAllOk = true;
  EngineDone();
  EXPECT_FALSE(EngineStarted());
}

TEST_F(EngineStart, StartClearsTheRebuildHookAndTheChangeFlagCommit) {
  Engine.RebuildProgressHook = [](int) {};
  Engine.changeFlagCommitSwitch = true;
  ASSERT_EQ(EngineInit(nkNone, 128), 128);
  EXPECT_FALSE(Engine.RebuildProgressHook);
  EXPECT_FALSE(Engine.changeFlagCommitSwitch);
}

TEST_F(EngineStart, ExitProcedureClosesTheBlocksOfAStartedEngine) {
  InstallLayerHooks();
  ASSERT_EQ(EngineInit(nkNone, 128), 128);
  // A stale error, set so that the ok status at the end shows the exit run did not simply keep
  // what it found.
  SetEngineError(10070);
  RunExitChain();
  EXPECT_EQ(calls.closeAll, 1);
  EXPECT_TRUE(EngineStatus().ok);
}

// The rows show what the flag bits ask for: 0x0800 refuses a read-only block, 0x0100 wants a write
// lock if there is a network block, and 0x0400 checks the index number in the low bits. With three
// indexes, 0x0603 passes, while 0x0604 and 0x0600 give 10164.
TEST_F(EngineStart, EntryCheckOfABlock) {
  ASSERT_EQ(EngineInit(nkNone, 128), 128);
  const TEngineCallBlock plain{FileBlockValidityMark, false, 3, false, false};
  TEngineCallBlock closed = plain;
  closed.validityMark = 0;  // cleared by the close
  TEngineCallBlock readOnly = plain;
  readOnly.readOnly = true;
  TEngineCallBlock shared = plain;
  shared.hasNetworkBlock = true;
  TEngineCallBlock sharedLocked = shared;
  sharedLocked.writeLocked = true;
  struct {
    const TEngineCallBlock* block;
    uint16_t flags;
    int32_t error;
  } cases[] = {
      {&plain, 0, 0},
      {&plain, 0x0D00 | 3, 0},
      {&closed, 0, 10445},
      {nullptr, 0, 10445},
      {&readOnly, 0x0200, 0},
      {&readOnly, 0x0900, 10065},
      {&readOnly, 0x0800, 10065},
      {&shared, 0x0900, 10398},
      {&shared, 0x0800, 0},  // the caller takes care of locking
      {&sharedLocked, 0x0900, 0},
      {&plain, 0x0900, 0},      // without a network block no lock is needed
      {&plain, 0x0600, 10164},  // index 0
      {&plain, 0x0604, 10164},  // above the index count
      {&plain, 0x0603, 0},
      {&plain, 0x0004, 0},  // the index is checked only with 0x0400
  };
  for (const auto& c : cases) {
    // A leftover error that a passing entry has to clear, as those rows expect 0 afterwards.
    SetEngineError(99);
    bool ok = EngineEnterBlock(c.block, c.flags);
    EXPECT_EQ(ok, c.error == 0) << std::hex << c.flags << " " << std::dec << c.error;
    EXPECT_EQ(EngineStatus().error, c.error) << std::hex << c.flags;
    EXPECT_EQ(EngineStatus().ok, c.error == 0);
  }
}

// Only 10140 is rewritten, and only for a read-only or network block. The new number 10397 is in
// class ecLocked, where 10140 is ecOther, so the mapping also changes how a caller that goes by
// the class sees the refusal.
TEST_F(EngineStart, ExitMapsARefusalOfAReadOnlyOrSharedBlock) {
  ASSERT_EQ(EngineInit(nkNone, 128), 128);
  const TEngineCallBlock plain{FileBlockValidityMark, false, 1, false, false};
  TEngineCallBlock readOnly = plain;
  readOnly.readOnly = true;
  TEngineCallBlock shared = plain;
  shared.hasNetworkBlock = true;
  struct {
    const TEngineCallBlock* block;
    int32_t error, after;
  } cases[] = {
      {&plain, 10140, 10140},  {&readOnly, 10140, 10397}, {&shared, 10140, 10397},
      {&shared, 10070, 10070}, {&readOnly, 10445, 10445},
  };
  for (const auto& c : cases) {
    SetEngineError(c.error);
    EngineLeaveBlock(c.block);
    EXPECT_EQ(EngineStatus().error, c.after) << c.error;
  }
}

// Recording overwrites the last file call, while latching copies it to the status only if no DOS
// error is held there. So 0x3D92 with error 2 survives the second latch. Resetting the status
// leaves the recorded call alone, which is why the last latch picks up 0x3F00.
TEST_F(EngineStart, FirstDosErrorOfASequenceIsKept) {
  RecordEngineFileCall(0x3D92, 2);
  LatchEngineFileCall();
  RecordEngineFileCall(0x3F00, 6);
  LatchEngineFileCall();
  EXPECT_EQ(EngineStatus().dosFunction, 0x3D92);
  EXPECT_EQ(EngineStatus().dosError, 2);
  EXPECT_EQ(Engine.fileCall.function, 0x3F00);
  ResetEngineStatus();
  EXPECT_EQ(EngineStatus().dosError, 0);
  LatchEngineFileCall();
  EXPECT_EQ(EngineStatus().dosFunction, 0x3F00);
}

}  // namespace
}  // namespace orb::recfile
