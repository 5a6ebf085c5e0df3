/*
 * Keeps a simulated descriptor table, blocks with made-up real-mode segments, and global blocks in
 * one state object that every routine reaches through State(). A block below 1 MB is built from
 * three parts, a free segment range, a descriptor for that range and ordinary memory, and is given
 * back as a whole. Descriptor routines look up their selector through Entry, which refuses those
 * not handed out by AllocDescriptors. Real-mode calls are copied into the extender's structure,
 * passed to a replaceable hook and copied back. InstallSystemCallHooks must run before the
 * system-call hooks do more than their empty defaults, and again after ResetDosExtenderState,
 * which drops them.
 */
#include "common/devices/dos_extender.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/halt.h"

namespace orb::common {
namespace {

constexpr uint8_t kFreshAccess = 0xF2;  // present, privilege 3, data, writable

// Takes the state as a parameter because it runs while State() is still building it; calling
// State() here would re-enter that initialization.
void SetUp(TDosExtenderState& s) {
  s.used[0] = true;  // the null selector
  // The program's data segment.
  s.used[1] = true;
  s.ldt[1] = TDescriptor{0xFF, 0xFF, 0, 0, 0, kFreshAccess, 0, 0};
  // Index 1 with the low three bits set gives selector 15.
  s.dataSegment = 1 * 8 + 7;
}

// The object is created on first use and never deleted, so exit procedures can still reach it
// while the program ends.
TDosExtenderState& State() {
  static TDosExtenderState* s = [] {
    auto* st = new TDosExtenderState;
    SetUp(*st);
    return st;
  }();
  return *s;
}

// The table entry of a selector in use, or nil.
TDescriptor* Entry(uint16_t selector) {
  // The low three bits must be 7, the form in which AllocDescriptors hands selectors out; the rest
  // is the table index, so 23 means entry 2.
  if ((selector & 7) != 7) return nullptr;
  int index = selector >> 3;
  TDosExtenderState& s = State();
  // Entries 0 and 1 are in use but refused here, which keeps the null selector and the program's
  // data segment from being changed or freed through the descriptor routines.
  if (index <= 1 || index >= kLdtEntries || !s.used[index]) return nullptr;
  return &s.ldt[index];
}

void CopyIn(const TDosRegisters& r, TRealModeCallStruct& b) {
  // Starts from zero so that nothing from an earlier call remains in the fields that TDosRegisters
  // lacks, nor in the upper register halves.
  b = TRealModeCallStruct{};
  b.EAX = r.AX;
  b.EBX = r.BX;
  b.ECX = r.CX;
  b.EDX = r.DX;
  b.EBP = r.BP;
  b.ESI = r.SI;
  b.EDI = r.DI;
  b.DS = r.DS;
  b.ES = r.ES;
  b.Flags = r.Flags;
  // SS:SP zero: the extender supplies a stack.
}

// Only the low 16 bits of each general register come back; a result in an upper half is lost to
// callers that use TDosRegisters.
void CopyOut(const TRealModeCallStruct& b, TDosRegisters& r) {
  r.AX = uint16_t(b.EAX);
  r.BX = uint16_t(b.EBX);
  r.CX = uint16_t(b.ECX);
  r.DX = uint16_t(b.EDX);
  r.BP = uint16_t(b.EBP);
  r.SI = uint16_t(b.ESI);
  r.DI = uint16_t(b.EDI);
  r.DS = b.DS;
  r.ES = b.ES;
  r.Flags = b.Flags;
}

// First fit in the conventional memory; 0 when there is no room.
uint16_t FindDosRoom(uint32_t paragraphs) {
  // The map is ordered by segment, so one pass sees every gap. With a block of 2 paragraphs at
  // 0800h and the next at 0810h, a request for 4 skips to 0802h and fits, since 0810h is not below
  // 0806h. Zero can mean failure because the range starts at 0800h.
  uint32_t at = kFirstDosSegment;
  for (const auto& [seg, block] : State().dosBlocks) {
    if (seg >= at + paragraphs) break;
    at = uint32_t(seg) + block.paragraphs;
  }
  return at + paragraphs <= kEndDosSegment ? uint16_t(at) : 0;
}

bool NewDosBlock(uint16_t size, TDosBlock& out) {
  if (size == 0) return false;
  // Rounds up to whole 16-byte paragraphs: 17 bytes take 2, and the selector's limit is then 31.
  // The sum is made in 32 bits, so sizes near 65535 don't wrap.
  uint32_t paragraphs = (uint32_t(size) + 15) / 16;
  uint16_t seg = FindDosRoom(paragraphs);
  if (seg == 0) return false;
  TDosBlock b;
  b.segment = seg;
  b.paragraphs = uint16_t(paragraphs);
  // The selector's base is the made-up address segment * 16, not the address of the memory
  // allocated below; the program must use the pointer to reach the data.
  if (GetSelectorForRealMemory(seg, 0, paragraphs * 16 - 1, b.selector) != 0) return false;
  b.memory = static_cast<uint8_t*>(std::calloc(paragraphs, 16));
  if (!b.memory) {
    // The block is not in the map yet, so the descriptor has to be given back here or its table
    // entry would stay taken.
    FreeDescriptor(b.selector);
    return false;
  }
  State().dosBlocks[seg] = b;
  out = b;
  return true;
}

// Matches the start of a block only, unlike FreeGlobalBlock; nil or a pointer into the middle
// frees nothing. The descriptor goes with the memory.
void ReleaseDosBlock(const void* p) {
  auto& blocks = State().dosBlocks;
  for (auto it = blocks.begin(); it != blocks.end(); ++it) {
    if (it->second.memory == p) {
      FreeDescriptor(it->second.selector);
      std::free(it->second.memory);
      blocks.erase(it);
      return;
    }
  }
}

}  // namespace

TDosExtenderState& DosExtenderState() { return State(); }

void ResetDosExtenderState() {
  TDosExtenderState& s = State();
  // The memory has to go before the assignment below, which empties the maps and with them the
  // only record of the blocks.
  for (auto& [seg, block] : s.dosBlocks) std::free(block.memory);
  for (auto& [base, size] : s.globalBlocks) std::free(const_cast<uint8_t*>(base));
  s = TDosExtenderState{};
  SetUp(s);
}

void InitDescriptorUnit() {
  TDosExtenderState& s = State();
  // The run time's own selectors for the text screens and the BIOS data area.
  bool ok = GetSelectorForRealMemory(0xB800, 0, 0xFFFF, s.colorScreenSelector) == 0 &&
            GetSelectorForRealMemory(0xB000, 0, 0xFFFF, s.monoScreenSelector) == 0 &&
            GetSelectorForRealMemory(0x0040, 0, 0xFFFF, s.biosDataSelector) == 0;
  // A failure here only clears the flag; selectors after the failed one are not tried. A missing
  // BIOS ROM selector, in contrast, stops the program.
  s.runTimeSelectorsValid = ok;
  if (GetSelectorForRealMemory(0xF000, 0, 0xFFFF, s.biosRomSelector) != 0) Halt(kBiosRomSelectorError);
  AddExitProc([] {
    TDosExtenderState& st = State();
    // Read at exit time: a reset in between has already set it to zero, and then there is nothing
    // to free.
    if (st.biosRomSelector) FreeDescriptor(st.biosRomSelector);
    st.biosRomSelector = 0;
  });
}

// Global memory --------------------------------------------------------------

bool AllocGlobalBlock(void*& p, uint16_t flags, uint32_t size) {
  p = nullptr;
  if (size == 0) return false;
  void* mem = (flags & kGlobalZeroInit) ? std::calloc(size, 1) : std::malloc(size);
  if (!mem) return false;
  // The size is recorded so that FreeGlobalBlock can tell whether a pointer lies inside the block.
  State().globalBlocks[static_cast<const uint8_t*>(mem)] = size;
  p = mem;
  return true;
}

void FreeGlobalBlock(void*& p) {
  if (!p) return;
  auto& blocks = State().globalBlocks;
  const auto* at = static_cast<const uint8_t*>(p);
  // Finds the first block that starts after the pointer; the one before it is the only candidate.
  // For a block at 1000 with size 100, the pointer 1050 leads back to 1000 and lies below 1100, so
  // it is freed; 1100 itself is not part of it.
  auto it = blocks.upper_bound(at);
  if (it != blocks.begin()) {
    --it;
    if (at < it->first + it->second) {
      std::free(const_cast<uint8_t*>(it->first));
      blocks.erase(it);
    }
  }
  // The caller's pointer becomes nil even when no block matched.
  p = nullptr;
}

// Memory below 1 MB ------------------------------------------------------------

void AllocDosBlock(void*& p, uint16_t size) {
  TDosBlock b;
  p = NewDosBlock(size, b) ? b.memory : nullptr;
}

void FreeDosBlock(void* p) { ReleaseDosBlock(p); }

bool AllocDosBuffer(uint16_t size, uint32_t& realPtr, void*& protPtr) {
  TDosBlock b;
  if (!NewDosBlock(size, b)) {
    realPtr = 0;
    protPtr = nullptr;
    return false;
  }
  // The offset is always zero: segment 0800h gives 08000000h.
  realPtr = uint32_t(b.segment) << 16;
  protPtr = b.memory;
  return true;
}

void FreeDosBuffer(void* protPtr) { ReleaseDosBlock(protPtr); }

bool DosBlockOf(const void* p, TDosBlock& block) {
  for (const auto& [seg, b] : State().dosBlocks) {
    if (b.memory == p) {
      block = b;
      return true;
    }
  }
  return false;
}

// Real-mode calls ----------------------------------------------------------------

void ClearRegisters(TDosRegisters& regs) {
  // DS and ES get the selector of the program's data segment instead of zero; all other registers
  // and the flags are cleared.
  regs = TDosRegisters{};
  regs.DS = State().dataSegment;
  regs.ES = State().dataSegment;
}

void IntrRealMode(uint8_t intNo, TDosRegisters& regs) {
  TRealModeCallStruct block;
  CopyIn(regs, block);
  SimulateRealModeInt(intNo, block);  // an error of the extender is not reported
  CopyOut(block, regs);
}

uint16_t SimulateRealModeInt(uint8_t intNo, TRealModeCallStruct& block) { return State().realModeInt(intNo, block); }

uint16_t SimulateRealModeFarCall(TRealModeCallStruct& block, const uint16_t* words, uint16_t count) {
  // Pushed last first, so that the first word lies on top.
  std::vector<uint16_t> stack(words, words + count);
  return State().realModeCall(block, stack);
}

// Descriptors ----------------------------------------------------------------------

uint32_t LinearAddress(uint16_t segment, uint16_t offset) { return uint32_t(segment) * 16 + offset; }

// Searches for the first run of count free neighbouring entries. With entries 2 and 3 taken, a
// request for 3 completes its run at entry 6, so the first is 4 and its selector 39; the others
// follow in steps of 8. Nothing is marked until the whole run is found, and firstSelector stays
// untouched on failure.
uint16_t AllocDescriptors(uint16_t count, uint16_t& firstSelector) {
  if (count == 0) return 1;
  TDosExtenderState& s = State();
  int run = 0;
  for (int i = 2; i < kLdtEntries; ++i) {
    run = s.used[i] ? 0 : run + 1;
    if (run == count) {
      int first = i - count + 1;
      for (int k = first; k <= i; ++k) {
        s.used[k] = true;
        s.ldt[k] = TDescriptor{0, 0, 0, 0, 0, kFreshAccess, 0, 0};
      }
      firstSelector = uint16_t(first * 8 + 7);
      return 0;
    }
  }
  return 1;
}

uint16_t FreeDescriptor(uint16_t selector) {
  if (!Entry(selector)) return kDpmiInvalidSelector;
  // From here on Entry refuses the selector until AllocDescriptors hands the entry out again. A
  // series is freed one selector at a time.
  State().used[selector >> 3] = false;
  State().ldt[selector >> 3] = TDescriptor{};
  return 0;
}

// The base is split over bytes 2, 3, 4 and 7 of the descriptor: for 000F0000h byte 4 becomes 0Fh
// and the other three zero. GetSegmentBase puts them together in the same order.
uint16_t SetSegmentBase(uint16_t selector, uint32_t base) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  (*d)[2] = uint8_t(base);
  (*d)[3] = uint8_t(base >> 8);
  (*d)[4] = uint8_t(base >> 16);
  (*d)[7] = uint8_t(base >> 24);
  return 0;
}

uint16_t GetSegmentBase(uint16_t selector, uint32_t& base) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  base = uint32_t((*d)[2]) | uint32_t((*d)[3]) << 8 | uint32_t((*d)[4]) << 16 | uint32_t((*d)[7]) << 24;
  return 0;
}

uint16_t GetDescriptor(uint16_t selector, TDescriptor& descriptor) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  descriptor = *d;
  return 0;
}

uint16_t GetDescriptorRights(uint16_t selector, uint16_t& rights) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  rights = uint16_t((*d)[5] | (((*d)[6] & 0xF0) << 8));
  return 0;
}

// The low half of byte 6 holds bits 16 to 19 of the limit and must survive, so only its upper half
// is taken from the rights.
uint16_t SetDescriptorRights(uint16_t selector, uint16_t rights) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  (*d)[5] = uint8_t(rights);
  (*d)[6] = uint8_t(((*d)[6] & 0x0F) | ((rights >> 8) & 0xF0));
  return 0;
}

uint16_t SetSegmentLimit(uint16_t selector, uint32_t limit) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  uint32_t field = limit;
  uint8_t granular = 0;
  if (limit > 0xFFFFF) {
    // Checked before any byte is written, so a refused limit leaves the descriptor as it was.
    // 1FFFFFh passes and is stored as 1FFh pages; 100000h is refused.
    if ((limit & 0xFFF) != 0xFFF) return kDpmiInvalidValue;
    field = limit >> 12;
    granular = 0x80;
  }
  (*d)[0] = uint8_t(field);
  (*d)[1] = uint8_t(field >> 8);
  (*d)[6] = uint8_t(((*d)[6] & 0x70) | granular | ((field >> 16) & 0x0F));
  return 0;
}

uint16_t GetSegmentLimit(uint16_t selector, uint32_t& limit) {
  TDescriptor* d = Entry(selector);
  if (!d) return kDpmiInvalidSelector;
  uint32_t field = uint32_t((*d)[0]) | uint32_t((*d)[1]) << 8 | uint32_t((*d)[6] & 0x0F) << 16;
  // The reverse of the page form: 1FFh becomes 1FF000h with the low 12 bits set, which is 1FFFFFh.
  limit = ((*d)[6] & 0x80) ? (field << 12) | 0xFFF : field;
  return 0;
}

uint16_t SetSegmentLimitAndGranularity(uint16_t selector, uint32_t limit) {
  uint16_t rights = 0;
  if (uint16_t err = GetDescriptorRights(selector, rights)) return err;
  // True up to FFFFFh, the same boundary that SetSegmentLimit uses, so both agree on the
  // granularity bit.
  if ((limit >> 16) <= 15) {
    rights &= uint16_t(~0x8000);
  } else {
    if ((limit & 0xFFF) != 0xFFF) return kDpmiInvalidValue;
    rights |= 0x8000;
  }
  // The limit goes to zero before the rights change, so the old limit is never combined with the
  // new granularity.
  if (uint16_t err = SetSegmentLimit(selector, 0)) return err;
  if (uint16_t err = SetDescriptorRights(selector, rights)) return err;
  return SetSegmentLimit(selector, limit);
}

uint16_t GetSelectorForRealMemory(uint16_t segment, uint16_t offset, uint32_t limit, uint16_t& selector) {
  uint16_t sel = 0;
  if (uint16_t err = AllocDescriptors(1, sel)) return err;
  uint16_t err = SetSegmentBase(sel, LinearAddress(segment, offset));
  if (err == 0) err = SetSegmentLimitAndGranularity(sel, limit);
  if (err != 0) {
    // The caller has not seen this selector, so it must be freed here; the caller's variable is
    // set on success only.
    FreeDescriptor(sel);
    return err;
  }
  selector = sel;
  return 0;
}

// System-call hooks --------------------------------------------------------------

TSystemCallHooks& SystemCallHooks() { return State().sys; }

void InstallSystemCallHooks() {
  TSystemCallHooks& h = State().sys;
  // DOS calls and software interrupts all end in IntrRealMode, so a replacement of the realModeInt
  // hook sees every one of them.
  h.dosCall.Set([](TDosRegisters& r) { IntrRealMode(0x21, r); });
  h.softwareInterrupt.Set([](uint8_t n, TDosRegisters& r) { IntrRealMode(n, r); });
  h.intrRealMode.Set([](uint8_t n, TDosRegisters& r) { IntrRealMode(n, r); });
  h.dosVersion.Set([] { return uint16_t(0); });
  h.setIntVec.Set([](uint8_t n, uint32_t v) { State().vectors[n] = v; });
  h.getIntVec.Set([](uint8_t n) { return State().vectors[n]; });
  h.getTime.Set([](uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    hour = uint16_t(t.tm_hour);
    minute = uint16_t(t.tm_min);
    second = uint16_t(t.tm_sec);
    // Nanoseconds to hundredths: 250000000 gives 25. They come from the same clock reading as the
    // seconds, so the two cannot disagree.
    hundredths = uint16_t(ts.tv_nsec / 10000000);
  });
  h.getDate.Set([](uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek) {
    time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    // The C library counts years from 1900 and months from 0; the weekday is passed on as it is,
    // with 0 for Sunday.
    year = uint16_t(t.tm_year + 1900);
    month = uint16_t(t.tm_mon + 1);
    day = uint16_t(t.tm_mday);
    dayOfWeek = uint16_t(t.tm_wday);
  });
}

}  // namespace orb::common
