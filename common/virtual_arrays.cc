/*
 * Keeps a two-dimensional array in pages, some in memory slots and the rest in a swap file.
 * VArrayGet and VArrayPut turn a row and column into a page and offset, then call Touch, which
 * loads an absent page and stamps its slot. A load into full memory gives up the slot with the
 * lowest stamp, writing it out first if it was changed. pageIndex leads from page to slot and the
 * slot header leads back, so both must change together. VArrayCreate has to come before any access
 * and VArrayDispose last. Failures end in VArrayError, which does not return.
 */
#include "common/virtual_arrays.h"

#include <cstdio>
#include <cstring>

#include "base/halt.h"
#include "base/le.h"
#include "common/memory.h"

namespace orb::common {

namespace {

// Bytes before a slot's data: page number at 0, use stamp at 2, in-use byte at 4 and changed byte
// at 5. The accessors below and the direct writes to slot[4] and slot[5] depend on this layout.
constexpr uint32_t kSlotHeader = 6;
constexpr const char kIdent[] = "VARRAY";

TVArrayState g_state;

// Callers have no error path after this call, so whatever must be freed has to be freed before it.
// A code without a text prints nothing but still halts.
[[noreturn]] void VArrayError(uint8_t code) {
  g_state.lastError = code;
  std::string_view text = VArrayErrorText(code);
  if (!text.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  Halt(kVArrayHaltCode);
}

// Slot header access.
uint16_t SlotPage(const uint8_t* s) { return GetLE16(s); }
uint16_t SlotStamp(const uint8_t* s) { return GetLE16(s + 2); }
bool SlotInUse(const uint8_t* s) { return s[4] != 0; }
bool SlotChanged(const uint8_t* s) { return s[5] != 0; }

// Also takes a partly built array, whose slot table may still be null. The sizes repeat those
// given to TryGetMem, so pageSize, pageCount and inMemoryPages must not change while the array
// lives. The swap file is not closed here.
void FreeArray(TVArray*& va) {
  if (va == nullptr) return;
  if (va->slots != nullptr) {
    for (uint16_t i = 0; i < va->inMemoryPages; ++i) {
      DisposeBlock(va->slots[i], kSlotHeader + va->pageSize);
    }
    DisposeBlock(va->slots, uint32_t(sizeof(uint8_t*)) * va->inMemoryPages);
  }
  DisposeBlock(va->pageIndex, 2u * va->pageCount);
  DisposeBlock(va->filePositions, 4u * va->pageCount);
  delete va;
  va = nullptr;
}

// Rounds up: 10 over 4 gives 13 / 4 = 3. b must not be 0.
uint32_t CeilDiv(uint32_t a, uint32_t b) { return (a + b - 1) / b; }

// Checks the geometry and allocates; any failure frees what was taken.
void VArrayAllocate(TVArray*& va, uint32_t rpp, uint32_t cpp, uint32_t pr, uint32_t pc, uint16_t elementSize,
                    uint32_t memory) {
  // Rounding up can make the pages cover more rows or columns than were asked for, so the limit is
  // checked on the covered size: 65535 rows in 2 pages need 32768 each, 65536 together, and are
  // refused.
  if (rpp * pr > 65535u || cpp * pc > 65535u) VArrayError(vaLimits);
  uint32_t pageSize = rpp * cpp * elementSize;
  if (pageSize + kSlotHeader > kVArrayMaxPage) VArrayError(vaPageSize);
  uint32_t pages = pr * pc;
  // The position table takes 4 bytes a page and must itself fit the block limit, which allows at
  // most 16379 pages.
  if (4u * pages > kVArrayMaxPage) VArrayError(vaPageIndexSize);
  // A budget of 100000 bytes with pages of 990 bytes gives 100000 / 1000 = 100 slots, fewer when
  // the array has fewer pages.
  uint32_t inMem = memory / (pageSize + 10);
  if (inMem > pages) inMem = pages;
  if (inMem < 1) VArrayError(vaTooFewPages);

  va = new TVArray;
  va->rowsPerPage = uint16_t(rpp);
  va->colsPerPage = uint16_t(cpp);
  va->pageRows = uint16_t(pr);
  va->pageCols = uint16_t(pc);
  va->elementSize = elementSize;
  va->pageSize = uint16_t(pageSize);
  va->pageCount = uint16_t(pages);
  bool ok = TryGetMem(va->pageIndex, 2u * pages) && TryGetMem(va->filePositions, 4u * pages) &&
            TryGetMem(va->slots, uint32_t(sizeof(uint8_t*)) * inMem);
  if (ok) {
    // Cleared before the loop fills it, so that after a failure halfway FreeArray finds null, not
    // garbage, in the entries not reached.
    std::memset(va->slots, 0, sizeof(uint8_t*) * inMem);
    va->inMemoryPages = uint16_t(inMem);
    for (uint32_t i = 0; i < inMem && ok; ++i) ok = TryGetMem(va->slots[i], kSlotHeader + pageSize);
  }
  if (!ok) {
    FreeArray(va);
    VArrayError(vaNoMemory);
  }
}

void VArrayCreateFile(TVArray*& va) {
  if (platform::CreateFile(va->fileName, va->file) != platform::deNone) {
    FreeArray(va);
    VArrayError(vaFileCreate);
  }
  va->fileOpen = true;
  // Pages start after the header and the position table, with 10 pages at 25 + 40 = 65. No page
  // can therefore lie at position 0, which leaves 0 free to mean "never written".
  va->nextFree = kVArrayHeaderSize + 4u * va->pageCount;
  for (uint16_t p = 0; p < va->pageCount; ++p) {
    va->filePositions[p] = 0;
    va->pageIndex[p] = 0xFFFF;
  }
  // Clearing the header alone marks a slot free; its data is filled when a page is loaded into it.
  for (uint16_t s = 0; s < va->inMemoryPages; ++s) std::memset(va->slots[s], 0, kSlotHeader);
  VArrayWriteHeader(va);
}

// With 10 rows and 8 columns a page, 3 page rows and 4-byte elements, row 12, column 7 lies in
// page 12 / 10 + 0 * 3 = 1 at offset (2 + 7 * 10) * 4 = 288.
void Locate(const TVArray* va, uint16_t row, uint16_t column, uint16_t& page, uint32_t& offset) {
  page = uint16_t(row / va->rowsPerPage + (column / va->colsPerPage) * va->pageRows);
  offset = (uint32_t(row % va->rowsPerPage) + uint32_t(column % va->colsPerPage) * va->rowsPerPage) * va->elementSize;
}

// The returned slot holds this page only until the next call, which may load another page into it.
uint8_t* Touch(TVArray* va, uint16_t page) {
  if (va->pageIndex[page] == 0xFFFF) VArrayLoadPage(va, page);
  uint8_t* slot = va->slots[va->pageIndex[page]];
  ++va->useCounter;
  // The 16-bit counter has wrapped. Old stamps near 65535 would make stale pages look newest, so
  // all start again from 0 and the earlier order of use is forgotten.
  if (va->useCounter == 0) {
    for (uint16_t s = 0; s < va->inMemoryPages; ++s) PutLE16(va->slots[s] + 2, 0);
  }
  PutLE16(slot + 2, va->useCounter);
  return slot;
}

}  // namespace

TVArrayState& VArrayState() { return g_state; }
void ResetVArrayState() { g_state = TVArrayState{}; }

// The numbers repeat the va codes of the header and must follow any change there; 11 is not used.
std::string_view VArrayErrorText(uint8_t code) {
  switch (code) {
    case 1: return "Row index out of range";
    case 2: return "Column index out of range";
    case 3: return "Invalid element size";
    case 4: return "Invalid row or column limit";
    case 5: return "Invalid page size";
    case 6: return "Invalid page index size";
    case 7: return "Insufficient memory to allocate array";
    case 8: return "File creation error";
    case 9: return "File write error";
    case 10: return "Error while closing file";
    case 12: return "File read error";
    case 13: return "Number of in-RAM pages less than 1";
    default: return "";
  }
}

uint8_t VArrayErrorCode() {
  uint8_t c = g_state.lastError;
  g_state.lastError = 0;
  return c;
}

// The pointer passed in is overwritten, so an array it still holds must be disposed of first.
void VArrayCreate(TVArray*& va, uint16_t rows, uint16_t columns, uint16_t elementSize, std::string_view fileName,
                  uint32_t memory) {
  va = nullptr;
  if (rows == 0 || columns == 0) VArrayError(vaLimits);
  if (elementSize == 0) VArrayError(vaElementSize);

  size_t freeHeap = MemoryState().limit == SIZE_MAX ? SIZE_MAX : MemoryState().limit - MemoryState().inUse;
  uint64_t mem = memory;
  if (freeHeap != SIZE_MAX && uint64_t(freeHeap) / 10 * 9 < mem) mem = uint64_t(freeHeap) / 10 * 9;
  // A page with its slot header may take at most half the budget: 100000 bytes allow 50000.
  uint32_t largest = uint32_t(mem / 2 > kVArrayMaxPage ? kVArrayMaxPage : mem / 2);

  const uint32_t rowBytes = uint32_t(columns) * elementSize;
  const uint32_t colBytes = uint32_t(rows) * elementSize;
  // The finest cut is one whole row or one whole column a page; when neither fits, no number of
  // pieces will help.
  if (rowBytes + kSlotHeader > largest && colBytes + kSlotHeader > largest) VArrayError(vaTooFewPages);

  uint32_t rpp, cpp, pr, pc;
  const uint64_t total = uint64_t(rows) * columns * elementSize;
  if (total + kSlotHeader <= largest) {
    rpp = rows;
    cpp = columns;
    pr = 1;
    pc = 1;
  } else {
    uint64_t pieces = (total + largest - 1) / largest;
    uint16_t n = uint16_t(pieces > 65535 ? 65535 : pieces);
    // Tries n bands of rows against n bands of columns and takes the cut that leaves fewer unused
    // cells. For 100 rows by 30 columns and n = 7, bands of 15 rows waste 30 * 5 = 150 cells and
    // bands of 5 columns waste 100 * 5 = 500, so rows are cut. A page still too large raises n.
    for (;;) {
      uint32_t R = CeilDiv(rows, n), C = CeilDiv(columns, n);
      uint64_t wasteRows = uint64_t(columns) * (uint64_t(R) * n - rows);
      uint64_t wasteCols = uint64_t(rows) * (uint64_t(C) * n - columns);
      if (wasteRows <= wasteCols || R * elementSize > largest) {
        rpp = R;
        cpp = columns;
        pr = n;
        pc = 1;
      } else {
        rpp = rows;
        cpp = C;
        pr = 1;
        pc = n;
      }
      if (uint64_t(rpp) * cpp * elementSize + kSlotHeader <= largest) break;
      ++n;
      // n has 16 bits and returns to 0 after 65535; stopping here also keeps 0 out of CeilDiv.
      if (n == 0) VArrayError(vaTooFewPages);
    }
  }
  VArrayAllocate(va, rpp, cpp, pr, pc, elementSize, uint32_t(mem > 0xFFFFFFFFu ? 0xFFFFFFFFu : mem));
  va->fileName = std::string(fileName);
  VArrayCreateFile(va);
}

// Even a read can write to the swap file, when loading the page pushes out a changed one. Elements
// never put read as zero bytes.
void VArrayGet(TVArray* va, uint16_t row, uint16_t column, void* element) {
  uint16_t page;
  uint32_t offset;
  Locate(va, row, column, page, offset);
  uint8_t* slot = Touch(va, page);
  std::memcpy(element, slot + kSlotHeader + offset, va->elementSize);
}

void VArrayPut(TVArray* va, uint16_t row, uint16_t column, const void* element) {
  uint16_t page;
  uint32_t offset;
  Locate(va, row, column, page, offset);
  uint8_t* slot = Touch(va, page);
  std::memcpy(slot + kSlotHeader + offset, element, va->elementSize);
  // Without this mark the page would be dropped on eviction and the new element lost.
  slot[5] = 1;
}

// The page must not be in memory already, or two slots would hold it.
void VArrayLoadPage(TVArray* va, uint16_t page) {
  uint16_t chosen = 0xFFFF;
  for (uint16_t s = 0; s < va->inMemoryPages; ++s) {
    if (!SlotInUse(va->slots[s])) {
      chosen = s;
      break;
    }
  }
  if (chosen == 0xFFFF) {
    chosen = 0;
    for (uint16_t s = 1; s < va->inMemoryPages; ++s) {
      // Strictly less, so among equal stamps the lowest slot goes.
      if (SlotStamp(va->slots[s]) < SlotStamp(va->slots[chosen])) chosen = s;
    }
    uint8_t* old = va->slots[chosen];
    // Both steps need the old header and data, so they come before the slot is filled again.
    if (SlotChanged(old)) VArrayWritePage(va, chosen);
    va->pageIndex[SlotPage(old)] = 0xFFFF;
  }
  uint8_t* slot = va->slots[chosen];
  if (va->filePositions[page] != 0) {
    size_t done = 0;
    platform::TDosError e = platform::ReadAt(va->file, va->filePositions[page], slot + kSlotHeader, va->pageSize, done);
    if (e != platform::deNone || done != va->pageSize) VArrayError(vaFileRead);
  } else {
    std::memset(slot + kSlotHeader, 0, va->pageSize);
  }
  PutLE16(slot, page);
  slot[4] = 1;
  slot[5] = 0;
  va->pageIndex[page] = chosen;
}

// A page gets its file position at its first write and keeps it, so later writes replace it in
// place. The table in the file catches up only at VArrayWriteHeader.
void VArrayWritePage(TVArray* va, uint16_t s) {
  uint8_t* slot = va->slots[s];
  uint16_t page = SlotPage(slot);
  if (va->filePositions[page] == 0) {
    va->filePositions[page] = va->nextFree;
    va->nextFree += va->pageSize;
  }
  size_t done = 0;
  platform::TDosError e = platform::WriteAt(va->file, va->filePositions[page], slot + kSlotHeader, va->pageSize, done);
  if (e != platform::deNone || done != va->pageSize) VArrayError(vaFileWrite);
  slot[5] = 0;
}

void VArrayWriteHeader(TVArray* va) {
  std::string buf(kVArrayHeaderSize + 4u * va->pageCount, '\0');
  uint8_t* b = reinterpret_cast<uint8_t*>(buf.data());
  PutLE16(b + 0, va->rowsPerPage);
  PutLE16(b + 2, va->colsPerPage);
  PutLE16(b + 4, va->pageRows);
  PutLE16(b + 6, va->pageCols);
  PutLE16(b + 8, va->elementSize);
  PutLE16(b + 10, va->pageSize);
  PutLE16(b + 12, va->pageCount);
  PutLE32(b + 14, va->nextFree);
  // A length byte and the six letters, without their closing zero, fill bytes 18 to 24; the
  // position table follows at 25.
  b[18] = 6;
  std::memcpy(b + 19, kIdent, 6);
  for (uint16_t p = 0; p < va->pageCount; ++p) PutLE32(b + kVArrayHeaderSize + 4u * p, va->filePositions[p]);
  size_t done = 0;
  platform::TDosError e = platform::WriteAt(va->file, 0, b, buf.size(), done);
  if (e != platform::deNone || done != buf.size()) VArrayError(vaFileWrite);
}

void VArrayFlush(TVArray* va) {
  for (uint16_t s = 0; s < va->inMemoryPages; ++s) {
    uint8_t* slot = va->slots[s];
    if (SlotInUse(slot) && SlotChanged(slot)) VArrayWritePage(va, s);
  }
  // Must follow the pages, since writing one may assign a position and move nextFree.
  VArrayWriteHeader(va);
  if (platform::CommitFile(va->file) != platform::deNone) VArrayError(vaFileWrite);
}

void VArrayDispose(TVArray*& va, bool erase) {
  if (va == nullptr) return;
  if (va->fileOpen) {
    if (!erase) VArrayFlush(va);
    platform::TDosError e = platform::CloseFile(va->file);
    va->fileOpen = false;
    va->file = platform::InvalidFileHandle;
    if (e != platform::deNone) {
      // The array is freed before the error call, which does not come back.
      FreeArray(va);
      VArrayError(vaFileClose);
    }
    // Deleted only once closed, and before FreeArray takes the file name away with the array.
    if (erase) platform::DeleteFile(va->fileName);
  }
  FreeArray(va);
}

}  // namespace orb::common
