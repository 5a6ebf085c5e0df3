// The DOS-extender services of the 16-bit protected-mode build, as a small
// Linux layer of our own: it keeps the state the callers expect (a local
// descriptor table, memory below 1 MB with real-mode segment addresses,
// global blocks, interrupt vectors) and does the closest harmless thing.
// There is no real mode here: a simulated real-mode interrupt or far call
// goes to a hook whose default answers "unsupported function" (8001h) and
// changes nothing.
//
// Selectors are LDT selectors (index * 8 + 7). Memory blocks below 1 MB are
// ordinary memory that the program reaches by pointer; beside it the layer
// keeps the real-mode segment the block would have and a selector for it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "base/hooks.h"

namespace orb::common {

#pragma pack(push, 1)
// The register record of DOS calls.
struct TDosRegisters {
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;
};
// The register structure of the real-mode call functions 0300h and 0301h.
struct TRealModeCallStruct {
  uint32_t EDI = 0, ESI = 0, EBP = 0, Reserved = 0, EBX = 0, EDX = 0, ECX = 0, EAX = 0;
  uint16_t Flags = 0, ES = 0, DS = 0, FS = 0, GS = 0, IP = 0, CS = 0, SP = 0, SS = 0;
};
#pragma pack(pop)
static_assert(sizeof(TDosRegisters) == 20);
static_assert(sizeof(TRealModeCallStruct) == 50);

// Error codes of the extender.
inline constexpr uint16_t kDpmiUnsupported = 0x8001;
inline constexpr uint16_t kDpmiDescriptorUnavailable = 0x8011;
inline constexpr uint16_t kDpmiInvalidValue = 0x8021;
inline constexpr uint16_t kDpmiInvalidSelector = 0x8022;

inline constexpr int kBiosRomSelectorError = 203;    // run-time error when the ROM selector cannot be made
inline constexpr uint16_t kGlobalZeroInit = 0x0040;  // allocation flag: fill the block with zeros
inline constexpr int kLdtEntries = 8192;
inline constexpr uint16_t kFirstDosSegment = 0x0800;  // the conventional memory the layer hands out
inline constexpr uint16_t kEndDosSegment = 0xA000;

using TDescriptor = std::array<uint8_t, 8>;

using TRealModeIntHook = THook<uint16_t(uint8_t intNo, TRealModeCallStruct& block)>;
// The stack words as they lie after the pushes, the top first.
using TRealModeCallHook = THook<uint16_t(TRealModeCallStruct& block, const std::vector<uint16_t>& stack)>;

// The procedure variables through which the DOS and network layer reaches
// DOS (stored by InstallSystemCallHooks).
struct TSystemCallHooks {
  THook<void(TDosRegisters&)> dosCall{[](TDosRegisters&) {}};
  THook<void(uint8_t, TDosRegisters&)> softwareInterrupt{[](uint8_t, TDosRegisters&) {}};
  THook<void(uint8_t, TDosRegisters&)> intrRealMode{[](uint8_t, TDosRegisters&) {}};
  THook<uint16_t()> dosVersion{[] { return uint16_t(0); }};
  THook<void(uint8_t, uint32_t)> setIntVec{[](uint8_t, uint32_t) {}};
  THook<uint32_t(uint8_t)> getIntVec{[](uint8_t) { return uint32_t(0); }};
  THook<void(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths)> getTime{
      [](uint16_t& h, uint16_t& m, uint16_t& s, uint16_t& c) { h = m = s = c = 0; }};
  THook<void(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek)> getDate{
      [](uint16_t& y, uint16_t& m, uint16_t& d, uint16_t& w) { y = m = d = w = 0; }};
};

struct TDosBlock {
  uint16_t segment = 0;
  uint16_t paragraphs = 0;
  uint16_t selector = 0;
  uint8_t* memory = nullptr;
};

struct TDosExtenderState {
  std::array<bool, kLdtEntries> used{};
  std::array<TDescriptor, kLdtEntries> ldt{};
  uint16_t dataSegment = 0;                         // the program's data segment selector
  std::map<uint16_t, TDosBlock> dosBlocks;          // by segment
  std::map<const uint8_t*, uint32_t> globalBlocks;  // base -> size
  std::array<uint32_t, 256> vectors{};              // real-mode interrupt vectors (seg:ofs)
  TRealModeIntHook realModeInt{[](uint8_t, TRealModeCallStruct&) { return kDpmiUnsupported; }};
  TRealModeCallHook realModeCall{[](TRealModeCallStruct&, const std::vector<uint16_t>&) { return kDpmiUnsupported; }};
  TSystemCallHooks sys;
  // Start-up copies of the run time's selectors and the BIOS ROM selector.
  uint16_t colorScreenSelector = 0, monoScreenSelector = 0, biosDataSelector = 0;
  bool runTimeSelectorsValid = false;
  uint16_t biosRomSelector = 0;
};
TDosExtenderState& DosExtenderState();
// Frees every block and descriptor and puts back the defaults.
void ResetDosExtenderState();

// Start-up of the descriptor unit: the screen and BIOS-data selectors, and the
// BIOS ROM selector for F000h:0 (limit FFFFh); when that fails the program
// stops with run-time error 203. Chains an exit procedure that frees it.
void InitDescriptorUnit();

// Global memory.
bool AllocGlobalBlock(void*& p, uint16_t flags, uint32_t size);
void FreeGlobalBlock(void*& p);  // p may point anywhere into the block

// Memory below 1 MB.
void AllocDosBlock(void*& p, uint16_t size);  // nil when none
void FreeDosBlock(void* p);
// realPtr: segment:0 for real-mode code (segment in the high word).
bool AllocDosBuffer(uint16_t size, uint32_t& realPtr, void*& protPtr);
void FreeDosBuffer(void* protPtr);
// The real-mode segment and the selector of a block made by the two above.
bool DosBlockOf(const void* p, TDosBlock& block);

// Real-mode calls.
void ClearRegisters(TDosRegisters& regs);
void IntrRealMode(uint8_t intNo, TDosRegisters& regs);
uint16_t SimulateRealModeInt(uint8_t intNo, TRealModeCallStruct& block);
uint16_t SimulateRealModeFarCall(TRealModeCallStruct& block, const uint16_t* words, uint16_t count);

// Descriptors.
uint32_t LinearAddress(uint16_t segment, uint16_t offset);
uint16_t AllocDescriptors(uint16_t count, uint16_t& firstSelector);  // 0, or 1 on failure
uint16_t FreeDescriptor(uint16_t selector);
uint16_t SetSegmentBase(uint16_t selector, uint32_t base);
uint16_t GetSegmentBase(uint16_t selector, uint32_t& base);
uint16_t GetDescriptor(uint16_t selector, TDescriptor& descriptor);
// The access byte in the low byte, the upper four flag bits of byte 6 in bits 12..15.
uint16_t GetDescriptorRights(uint16_t selector, uint16_t& rights);
uint16_t SetDescriptorRights(uint16_t selector, uint16_t rights);
// A limit above 1 MB must have its low 12 bits set (else 8021h) and is kept
// in pages with the granularity bit set.
uint16_t SetSegmentLimit(uint16_t selector, uint32_t limit);
uint16_t GetSegmentLimit(uint16_t selector, uint32_t& limit);
uint16_t SetSegmentLimitAndGranularity(uint16_t selector, uint32_t limit);
uint16_t GetSelectorForRealMemory(uint16_t segment, uint16_t offset, uint32_t limit, uint16_t& selector);

// Stores the DOS call, software interrupt, IntrRealMode, DOS version,
// interrupt vector and time and date routines into the hooks. The DOS
// version is 0 (no DOS underneath); time and date are the local clock's.
void InstallSystemCallHooks();
TSystemCallHooks& SystemCallHooks();

}  // namespace orb::common
