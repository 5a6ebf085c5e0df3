// Virtual arrays: a two-dimensional array of fixed-size elements that may be
// larger than free memory. It is cut into rectangular pages; a limited number
// of pages stay in memory (least recently used goes out first) and the others
// live in a swap file (layout in docs/formats.md).
//
// Pages are numbered down the columns of pages:
//   page = row div rowsPerPage + (column div colsPerPage) * pageRows;
// inside a page elements are kept by columns:
//   offset = (row mod rowsPerPage + (column mod colsPerPage) * rowsPerPage) * elementSize.
//
// Every failure records its code (VArrayErrorCode), writes its English
// message as a line on standard output and ends the program with exit code 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace orb::common {

enum : uint8_t {
  vaRowRange = 1,
  vaColumnRange = 2,
  vaElementSize = 3,
  vaLimits = 4,
  vaPageSize = 5,
  vaPageIndexSize = 6,
  vaNoMemory = 7,
  vaFileCreate = 8,
  vaFileWrite = 9,
  vaFileClose = 10,
  vaFileRead = 12,
  vaTooFewPages = 13,
};

inline constexpr uint32_t kVArrayMaxPage = 65519;  // a page with its 6-byte slot header
inline constexpr uint32_t kVArrayHeaderSize = 25;  // swap-file header before the position table
inline constexpr int kVArrayHaltCode = 1;

struct TVArray {
  // Geometry.
  uint16_t rowsPerPage = 0, colsPerPage = 0, pageRows = 0, pageCols = 0;
  uint16_t elementSize = 0, pageSize = 0, pageCount = 0;
  // Page slots: each a block of 6 + pageSize bytes (page number 16, use
  // stamp 16, in-use byte, changed byte, then the data).
  uint8_t** slots = nullptr;
  uint16_t inMemoryPages = 0;
  uint16_t* pageIndex = nullptr;      // per page: its slot, 0xFFFF when not in memory
  uint32_t* filePositions = nullptr;  // per page: its swap-file position, 0 never written
  uint32_t nextFree = 0;              // next free swap-file position
  uint16_t useCounter = 0;
  std::string fileName;
  platform::TFileHandle file = platform::InvalidFileHandle;
  bool fileOpen = false;
};

// Chooses the page geometry for rows x columns elements of elementSize bytes
// with at most `memory` bytes (and nine tenths of the free heap), allocates
// the array and creates the swap file.
void VArrayCreate(TVArray*& va, uint16_t rows, uint16_t columns, uint16_t elementSize, std::string_view fileName,
                  uint32_t memory);
// Copy one element out of or into the array (from 0; not range-checked).
void VArrayGet(TVArray* va, uint16_t row, uint16_t column, void* element);
void VArrayPut(TVArray* va, uint16_t row, uint16_t column, const void* element);
// erase: closes and deletes the swap file; otherwise writes the changed
// pages and the header, commits and closes it. Then frees the array.
void VArrayDispose(TVArray*& va, bool erase);
// The last error code, cleared to 0 by the call.
uint8_t VArrayErrorCode();

// Inner steps, open for tests.
void VArrayLoadPage(TVArray* va, uint16_t page);
void VArrayWritePage(TVArray* va, uint16_t slot);
void VArrayWriteHeader(TVArray* va);
void VArrayFlush(TVArray* va);
// The English message of an error code ("" for an unknown code).
std::string_view VArrayErrorText(uint8_t code);

struct TVArrayState {
  uint8_t lastError = 0;
};
TVArrayState& VArrayState();
void ResetVArrayState();

}  // namespace orb::common
