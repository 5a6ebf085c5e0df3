/*
 * Exercises a model of a DOS extender: a table of segment descriptors, memory below one megabyte,
 * global blocks, and real-mode calls that pass through replaceable hooks. The descriptor functions
 * return 0 or an error code and hand their results back through reference parameters, so the tests
 * look at both, and after a failure also at what must have stayed unchanged. One global state
 * object lies behind it all and is reset around each test. Halts are turned into exceptions so
 * that a fatal start-up error can be caught and its code read.
 */
#include "common/devices/dos_extender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/halt.h"

namespace orb::common {
namespace {

class DosExtender : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetDosExtenderState();
  }
  void TearDown() override {
    // Runs before the reset because an exit procedure frees the ROM selector kept in the state;
    // after a reset it would find that state already cleared.
    RunExitChain();
    ResetDosExtenderState();
    SetHaltThrows(false);
  }
  // Tests compare this count before and after a call to notice a descriptor that was taken and not
  // given back.
  static int UsedDescriptors() {
    int n = 0;
    for (bool u : DosExtenderState().used) n += u;
    return n;
  }
};

TEST_F(DosExtender, DescriptorsAreAllocatedAndFreed) {
  uint16_t first = 0;
  ASSERT_EQ(AllocDescriptors(3, first), 0);
  // Bits 0 and 1 of a selector hold the privilege and bit 2 picks the local table; the index
  // starts at bit 3, which is why neighbouring descriptors are 8 apart.
  EXPECT_EQ(first & 7, 7);  // a local-table selector of privilege 3
  for (int k = 0; k < 3; ++k) {
    uint16_t rights = 0;
    EXPECT_EQ(GetDescriptorRights(uint16_t(first + 8 * k), rights), 0);
    EXPECT_EQ(rights, 0x00F2);  // present writable data
  }
  EXPECT_EQ(FreeDescriptor(uint16_t(first + 8)), 0);
  EXPECT_EQ(FreeDescriptor(uint16_t(first + 8)), kDpmiInvalidSelector);
  uint16_t rights = 0;
  EXPECT_EQ(GetDescriptorRights(uint16_t(first + 8), rights), kDpmiInvalidSelector);
  EXPECT_EQ(SetSegmentBase(0, 0), kDpmiInvalidSelector);
  uint16_t again = 0;
  ASSERT_EQ(AllocDescriptors(1, again), 0);
  EXPECT_EQ(again, first + 8);  // the freed one comes back
  uint16_t none = 0;
  EXPECT_EQ(AllocDescriptors(0, none), 1);
  // Three descriptors are still held here, so a request for as many as the table has entries
  // cannot be met.
  EXPECT_EQ(AllocDescriptors(kLdtEntries, none), 1);  // failure gives 1, not the extender's code
  EXPECT_EQ(LinearAddress(0xF000, 0x0010), 0xF0010u);
  // FFFF0h + FFFFh = 10FFEFh: the sum is not wrapped at one megabyte.
  EXPECT_EQ(LinearAddress(0xFFFF, 0xFFFF), 0x10FFEFu);
}

TEST_F(DosExtender, RightsKeepTheAccessByteAndTheUpperFlags) {
  uint16_t sel = 0;
  ASSERT_EQ(AllocDescriptors(1, sel), 0);
  ASSERT_EQ(SetSegmentLimit(sel, 0x5FFFF), 0);  // limit bits 16..19 share byte 6
  // FAh goes to the access byte d[5], and the 4 to the upper half of d[6]. The F in bits 8 to 11
  // is dropped, so the lower half of d[6] keeps the 5 of the limit and the byte reads 45h.
  ASSERT_EQ(SetDescriptorRights(sel, 0x4FFA), 0);
  uint16_t rights = 0;
  ASSERT_EQ(GetDescriptorRights(sel, rights), 0);
  EXPECT_EQ(rights, 0x40FA);  // bits 8..11 are not rights
  TDescriptor d{};
  ASSERT_EQ(GetDescriptor(sel, d), 0);
  EXPECT_EQ(d[5], 0xFA);
  EXPECT_EQ(d[6], 0x45);
}

TEST_F(DosExtender, LimitAndGranularity) {
  struct Case {
    uint32_t limit;
    uint16_t result;
    bool granular;
  };
  // Limits up to FFFFFh fit the 20-bit field as bytes. A larger one is counted in 4 KB pages,
  // which can express it only when its low 12 bits are all ones: 100FFFh passes, while 101000h and
  // 200000h are refused.
  const Case cases[] = {
      {0xFFFF, 0, false},    {0xFFFFF, 0, false},
      {0x100FFF, 0, true},   {0x101000, kDpmiInvalidValue, false},
      {0xFFFFFFFF, 0, true}, {0x200000, kDpmiInvalidValue, false},
      {0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    uint16_t sel = 0;
    ASSERT_EQ(AllocDescriptors(1, sel), 0);
    ASSERT_EQ(SetSegmentBase(sel, 0x12345678), 0);
    // A limit that differs from all the cases, so that a kept limit and a newly set one can be
    // told apart.
    ASSERT_EQ(SetSegmentLimit(sel, 0x1234), 0);
    TDescriptor before{};
    ASSERT_EQ(GetDescriptor(sel, before), 0);
    EXPECT_EQ(SetSegmentLimitAndGranularity(sel, c.limit), c.result);
    TDescriptor after{};
    ASSERT_EQ(GetDescriptor(sel, after), 0);
    if (c.result != 0) {
      EXPECT_EQ(after, before);  // nothing changed
    } else {
      uint32_t limit = 0, base = 0;
      uint16_t rights = 0;
      ASSERT_EQ(GetSegmentLimit(sel, limit), 0);
      ASSERT_EQ(GetSegmentBase(sel, base), 0);
      ASSERT_EQ(GetDescriptorRights(sel, rights), 0);
      // The limit is read back in bytes even when it is stored in pages: page field 100h gives
      // 100FFFh again.
      EXPECT_EQ(limit, c.limit);
      EXPECT_EQ(base, 0x12345678u);
      EXPECT_EQ((rights & 0x8000) != 0, c.granular);
    }
    FreeDescriptor(sel);
  }
  // 7Fh is entry 15 with the table and privilege bits in order, so it is refused because that
  // entry is not allocated, not because of its form.
  EXPECT_EQ(SetSegmentLimitAndGranularity(0x7F, 0xFFFF), kDpmiInvalidSelector);
}

TEST_F(DosExtender, SelectorForRealMemory) {
  const int used = UsedDescriptors();
  uint16_t sel = 0;
  ASSERT_EQ(GetSelectorForRealMemory(0xB800, 0x10, 0xFFFF, sel), 0);
  uint32_t base = 0, limit = 0;
  GetSegmentBase(sel, base);
  GetSegmentLimit(sel, limit);
  // B800h * 10h + 10h = B8010h.
  EXPECT_EQ(base, 0xB8010u);
  EXPECT_EQ(limit, 0xFFFFu);
  EXPECT_EQ(UsedDescriptors(), used + 1);
  // A failure gives the descriptor back.
  uint16_t bad = 0xAAAA;
  EXPECT_EQ(GetSelectorForRealMemory(0, 0, 0x101000, bad), kDpmiInvalidValue);
  // The marker is still there: the output parameter is left alone on failure.
  EXPECT_EQ(bad, 0xAAAA);
  EXPECT_EQ(UsedDescriptors(), used + 1);
}

TEST_F(DosExtender, StartUpMakesTheBiosRomSelector) {
  InitDescriptorUnit();
  const TDosExtenderState& s = DosExtenderState();
  EXPECT_TRUE(s.runTimeSelectorsValid);
  uint32_t base = 0, limit = 0;
  ASSERT_EQ(GetSegmentBase(s.biosRomSelector, base), 0);
  GetSegmentLimit(s.biosRomSelector, limit);
  EXPECT_EQ(base, 0xF0000u);
  EXPECT_EQ(limit, 0xFFFFu);
  GetSegmentBase(s.biosDataSelector, base);
  EXPECT_EQ(base, 0x400u);
  GetSegmentBase(s.colorScreenSelector, base);
  EXPECT_EQ(base, 0xB8000u);
  // s refers to the live state, so the selector is copied before the exit chain runs.
  const uint16_t rom = s.biosRomSelector;
  RunExitChain();  // the exit procedure frees it
  EXPECT_EQ(GetSegmentBase(rom, base), kDpmiInvalidSelector);
}

TEST_F(DosExtender, NoDescriptorForTheRomStopsWithError203) {
  uint16_t all = 0;
  // Uses up the table; the selectors need not be kept, since TearDown resets the whole state.
  while (AllocDescriptors(1, all) == 0) {}
  int code = -1;
  try {
    InitDescriptorUnit();
  } catch (const ProgramHalt& h) {
    code = h.code;
  }
  EXPECT_EQ(code, kBiosRomSelectorError);
  EXPECT_FALSE(DosExtenderState().runTimeSelectorsValid);
}

TEST_F(DosExtender, MemoryBelowOneMegabyte) {
  uint32_t real1 = 0, real2 = 0;
  void* prot1 = nullptr;
  void* prot2 = nullptr;
  ASSERT_TRUE(AllocDosBuffer(100, real1, prot1));
  ASSERT_TRUE(AllocDosBuffer(16, real2, prot2));
  std::memset(prot1, 0x11, 100);
  std::memset(prot2, 0x22, 16);
  // The real-mode pointer carries the segment in its upper word and the offset in its lower one.
  // Blocks start on a paragraph, so the offset is 0.
  const uint16_t seg1 = uint16_t(real1 >> 16), seg2 = uint16_t(real2 >> 16);
  EXPECT_EQ(real1 & 0xFFFF, 0u);
  EXPECT_GE(seg1, kFirstDosSegment);
  EXPECT_GE(seg2, seg1 + 7);  // 100 bytes take 7 paragraphs
  EXPECT_LT(uint32_t(seg2) * 16, 0xA0000u);
  TDosBlock b;
  ASSERT_TRUE(DosBlockOf(prot1, b));
  uint32_t base = 0;
  GetSegmentBase(b.selector, base);
  // The block's selector leads to the same memory as its segment: the base is the segment times
  // 16.
  EXPECT_EQ(base, uint32_t(seg1) * 16);
  // A freed block's room is given again.
  FreeDosBuffer(prot1);
  EXPECT_FALSE(DosBlockOf(prot1, b));
  void* p = nullptr;
  // 50 bytes take 4 paragraphs and fit the gap of 7 that the first buffer left, so the block
  // starts at the old segment.
  AllocDosBlock(p, 50);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(DosBlockOf(p, b));
  EXPECT_EQ(b.segment, seg1);
  FreeDosBlock(p);
  // Conventional memory runs out.
  std::vector<void*> blocks;
  for (;;) {
    void* q = nullptr;
    AllocDosBlock(q, 0xFFF0);
    if (!q) break;
    blocks.push_back(q);
    // Ends the loop should the allocator never run out.
    ASSERT_LT(blocks.size(), 20u);
  }
  // 38912 / 4095 is about 9.5, so nine blocks fit although the second buffer still holds a
  // paragraph.
  EXPECT_EQ(blocks.size(), 9u);  // 9800h paragraphs of 0FFFh each
  uint32_t real = 1;
  // Starts out non-null, so the null found after the failure must have been written by the call.
  void* prot = &real;
  EXPECT_FALSE(AllocDosBuffer(0xFFF0, real, prot));
  EXPECT_EQ(prot, nullptr);
  for (void* q : blocks) FreeDosBlock(q);
  AllocDosBlock(p, 0);
  EXPECT_EQ(p, nullptr);
}

TEST_F(DosExtender, GlobalBlocksAreFreedByAnyPointerIntoThem) {
  void* p = nullptr;
  ASSERT_TRUE(AllocGlobalBlock(p, kGlobalZeroInit, 300000));
  auto* bytes = static_cast<uint8_t*>(p);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[299999], 0);
  // An address in the middle of the block is enough to find it; the pointer passed in is set to
  // null.
  void* inside = bytes + 1234;
  FreeGlobalBlock(inside);
  EXPECT_EQ(inside, nullptr);
  EXPECT_TRUE(DosExtenderState().globalBlocks.empty());
  void* none = nullptr;
  FreeGlobalBlock(none);
  EXPECT_FALSE(AllocGlobalBlock(p, 0, 0));
  // p still held the address of the freed block, as only inside was cleared, so this null comes
  // from the refused request for zero bytes.
  EXPECT_EQ(p, nullptr);
}

TEST_F(DosExtender, RealModeCallsGoThroughTheHooks) {
  TDosRegisters regs;
  regs.AX = 0x1234;
  ClearRegisters(regs);
  EXPECT_EQ(regs.AX, 0);
  // Clearing does not zero the segment registers DS and ES: they get the program's data segment.
  EXPECT_EQ(regs.DS, DosExtenderState().dataSegment);
  EXPECT_EQ(regs.ES, DosExtenderState().dataSegment);
  // No real mode on this system: the registers come back as they went.
  regs.AX = 0xE300;
  regs.SI = 5;
  TDosRegisters sent = regs;
  IntrRealMode(0x21, regs);
  EXPECT_EQ(std::memcmp(&regs, &sent, sizeof regs), 0);
  TRealModeCallStruct block;
  EXPECT_EQ(SimulateRealModeInt(0x21, block), kDpmiUnsupported);
  // A hook in place of real mode sees the ten words and the zero stack.
  TRealModeCallStruct seen;
  THookScope<uint16_t(uint8_t, TRealModeCallStruct&)> scope(DosExtenderState().realModeInt,
                                                            [&](uint8_t n, TRealModeCallStruct& b) {
                                                              seen = b;
                                                              // The register record holds 16-bit words, so the
                                                              // upper half ABCDh is lost on the way back and AX
                                                              // becomes 0042h.
                                                              b.EAX = 0xABCD0042;
                                                              b.Flags = uint16_t(b.Flags | 1);
                                                              return uint16_t(n == 0x2F ? 0 : kDpmiUnsupported);
                                                            });
  IntrRealMode(0x2F, regs);
  EXPECT_EQ(seen.EAX, 0xE300u);
  EXPECT_EQ(seen.ESI, 5u);
  EXPECT_EQ(seen.DS, sent.DS);
  // By the DPMI convention a zero SS:SP asks the host to provide the real-mode stack.
  EXPECT_EQ(seen.SS, 0);
  EXPECT_EQ(seen.SP, 0);
  EXPECT_EQ(regs.AX, 0x0042);
  EXPECT_EQ(regs.Flags & 1, 1);
  // A far call passes its stack words, the first on top.
  std::vector<uint16_t> stack;
  THookScope<uint16_t(TRealModeCallStruct&, const std::vector<uint16_t>&)> call(
      DosExtenderState().realModeCall, [&](TRealModeCallStruct&, const std::vector<uint16_t>& s) {
        stack = s;
        return uint16_t(0);
      });
  const uint16_t words[] = {1, 2, 3};
  EXPECT_EQ(SimulateRealModeFarCall(block, words, 3), 0);
  EXPECT_EQ(stack, (std::vector<uint16_t>{1, 2, 3}));
}

TEST_F(DosExtender, SystemCallHooks) {
  InstallSystemCallHooks();
  std::vector<int> interrupts;
  THookScope<uint16_t(uint8_t, TRealModeCallStruct&)> scope(DosExtenderState().realModeInt,
                                                            [&](uint8_t n, TRealModeCallStruct&) {
                                                              interrupts.push_back(n);
                                                              return uint16_t(0);
                                                            });
  TDosRegisters r;
  SystemCallHooks().dosCall(r);
  SystemCallHooks().softwareInterrupt(0x16, r);
  SystemCallHooks().intrRealMode(0x10, r);
  // dosCall takes no interrupt number and always arrives as 21h; the other two pass on the number
  // they were given.
  EXPECT_EQ(interrupts, (std::vector<int>{0x21, 0x16, 0x10}));
  SystemCallHooks().setIntVec(0x1C, 0x12345678);
  EXPECT_EQ(SystemCallHooks().getIntVec(0x1C), 0x12345678u);
  EXPECT_EQ(SystemCallHooks().getIntVec(0x1D), 0u);
  // The weekday here and the time fields below start outside their ranges, so the checks fail if a
  // call leaves them unwritten.
  uint16_t y = 0, m = 0, d = 0, w = 9;
  SystemCallHooks().getDate(y, m, d, w);
  EXPECT_GE(y, 2024);
  EXPECT_GE(m, 1);
  EXPECT_LE(m, 12);
  EXPECT_GE(d, 1);
  EXPECT_LE(w, 6);
  uint16_t h = 99, mi = 99, s = 99, c = 999;
  SystemCallHooks().getTime(h, mi, s, c);
  EXPECT_LT(h, 24);
  EXPECT_LT(mi, 60);
  // 60 is let through for a leap second.
  EXPECT_LT(s, 61);
  EXPECT_LT(c, 100);
}

}  // namespace
}  // namespace orb::common
