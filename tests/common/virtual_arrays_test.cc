/*
 * Tests a two-dimensional array that keeps some of its pages in memory and swaps the others to a
 * file. Creation derives the page shape from a memory budget; put and get bring in the page they
 * need, pushing out the least recently used one, which is written only if it was changed. Disposal
 * either deletes the swap file or leaves it complete on disk. Errors print a message, set a code
 * and halt. The error code and the heap count live outside the array objects, so the fixture
 * resets state before each test.
 */
#include "common/virtual_arrays.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/halt.h"
#include "base/le.h"
#include "platform/file_system.h"
#include "common/memory.h"

namespace orb::common {
namespace {

class VArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A halt now throws ProgramHalt instead of ending the test program, which lets the tests catch
    // it and go on.
    SetHaltThrows(true);
    ResetVArrayState();
    ResetMemoryState();
    // Process id and test name keep the folders of tests running at the same time apart.
    dir_ = std::filesystem::temp_directory_path() / ("varray_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    name_ = (dir_ / "VARRAY.TMP").string();
  }
  void TearDown() override {
    ResetMemoryState();
    std::filesystem::remove_all(dir_);
  }
  std::string FileBytes() {
    std::ifstream f(name_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::filesystem::path dir_;
  std::string name_;
};

// The first four fields are the input, with memory as the budget in bytes; the others are the
// expected geometry.
struct TGeometryCase {
  uint16_t rows, columns, element;
  uint32_t memory;
  uint16_t rowsPerPage, colsPerPage, pageRows, pageCols, inMemory;
};

TEST_F(VArrayTest, ChoosesPageGeometry) {
  const TGeometryCase cases[] = {
      {10, 10, 8, 65536, 10, 10, 1, 1, 1},                                  // the whole array in one page
      {20, 20, 4, 172, 1, 20, 20, 1, 1},                                    // bands of one row, one page in memory
      {20, 20, 4, 332, 2, 20, 10, 1, 1},   {7, 30, 2, 200, 7, 6, 1, 5, 2},  // bands of columns waste less
      {30, 7, 2, 200, 6, 7, 5, 1, 2},      {1000, 1000, 8, 1000000, 8, 1000, 125, 1, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + "x" + std::to_string(c.element));
    TVArray* va = nullptr;
    VArrayCreate(va, c.rows, c.columns, c.element, name_, c.memory);
    ASSERT_NE(va, nullptr);
    EXPECT_EQ(va->rowsPerPage, c.rowsPerPage);
    EXPECT_EQ(va->colsPerPage, c.colsPerPage);
    EXPECT_EQ(va->pageRows, c.pageRows);
    EXPECT_EQ(va->pageCols, c.pageCols);
    EXPECT_EQ(va->inMemoryPages, c.inMemory);
    // For the 7 x 30 array of two-byte elements this is 7 * 6 * 2 = 84 bytes, and two such pages
    // fit in the 200 allowed.
    EXPECT_EQ(va->pageSize, c.rowsPerPage * c.colsPerPage * c.element);
    VArrayDispose(va, true);
    EXPECT_EQ(va, nullptr);
    EXPECT_FALSE(std::filesystem::exists(name_));
  }
  EXPECT_EQ(HeapBytesInUse(), 0u);
}

TEST_F(VArrayTest, ErrorsPrintTheirMessageAndEndWithCodeOne) {
  // In the last case the nine bytes of elements would fit in 10, yet no page does: the budget has
  // to cover more than the elements.
  struct {
    uint16_t rows, columns, element;
    uint32_t memory;
    uint8_t code;
    const char* text;
  } cases[] = {
      {0, 5, 4, 1000, 4, "Invalid row or column limit\n"},
      {5, 0, 4, 1000, 4, "Invalid row or column limit\n"},
      {5, 5, 0, 1000, 3, "Invalid element size\n"},
      {3, 3, 1, 10, 13, "Number of in-RAM pages less than 1\n"},
  };
  for (const auto& c : cases) {
    TVArray* va = nullptr;
    ::testing::internal::CaptureStdout();
    try {
      VArrayCreate(va, c.rows, c.columns, c.element, name_, c.memory);
      ADD_FAILURE() << "no halt";
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, 1);
    }
    // Fetching the output after the try block ends the capture whether or not the halt came.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.text);
    EXPECT_EQ(va, nullptr);
    EXPECT_EQ(VArrayErrorCode(), c.code);
    EXPECT_EQ(VArrayErrorCode(), 0);  // cleared by reading
  }
  EXPECT_EQ(HeapBytesInUse(), 0u);
}

TEST_F(VArrayTest, NoMemoryFreesWhatWasTaken) {
  // 20 x 20 x 4 in 172 bytes: 20 pages of 80 bytes, one in memory. The
  // tables and the slot take more than the 200 bytes the heap still has.
  SetHeapLimit(HeapBytesInUse() + 200);
  TVArray* va = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(VArrayCreate(va, 20, 20, 4, name_, 172), ProgramHalt);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Insufficient memory to allocate array\n");
  EXPECT_EQ(VArrayErrorCode(), vaNoMemory);
  EXPECT_EQ(va, nullptr);
  EXPECT_EQ(HeapBytesInUse(), 0u);
  EXPECT_FALSE(std::filesystem::exists(name_));
}

TEST_F(VArrayTest, SwapFileThatCannotBeCreatedFreesTheArray) {
  TVArray* va = nullptr;
  ::testing::internal::CaptureStdout();
  // The folder NENI does not exist, so the file cannot be created although the memory was already
  // taken.
  EXPECT_THROW(VArrayCreate(va, 10, 10, 8, (dir_ / "NENI" / "VARRAY.TMP").string(), 65536), ProgramHalt);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File creation error\n");
  EXPECT_EQ(VArrayErrorCode(), vaFileCreate);
  EXPECT_EQ(va, nullptr);
  EXPECT_EQ(HeapBytesInUse(), 0u);
}

TEST_F(VArrayTest, OnePageArrayNeverTouchesTheFileWhileInUse) {
  platform::TFaultFileSystem fs;
  // Declared after fs, the scope ends first, so the file system is not in use any more when it is
  // destroyed.
  platform::TFileSystemScope scope(fs);
  TVArray* va = nullptr;
  VArrayCreate(va, 10, 10, 8, name_, 65536);
  // Creation itself writes to the file, so later writes are counted from here.
  int writesAfterCreate = fs.Writes();
  for (uint16_t r = 0; r < 10; ++r)
    for (uint16_t c = 0; c < 10; ++c) {
      double v = r * 100 + c;
      VArrayPut(va, r, c, &v);
    }
  for (uint16_t r = 0; r < 10; ++r)
    for (uint16_t c = 0; c < 10; ++c) {
      double v = -1;
      VArrayGet(va, r, c, &v);
      EXPECT_EQ(v, r * 100 + c);
    }
  EXPECT_EQ(fs.Writes(), writesAfterCreate);
  // The file holds just its 25-byte header and one four-byte page position, no page data.
  EXPECT_EQ(std::filesystem::file_size(name_), 25u + 4u);
  VArrayDispose(va, true);
}

TEST_F(VArrayTest, WithOnePageInMemoryOnlyChangedPagesAreWrittenBack) {
  platform::TFaultFileSystem fs;
  platform::TFileSystemScope scope(fs);
  TVArray* va = nullptr;
  VArrayCreate(va, 20, 20, 4, name_, 172);  // 20 pages of one row, one in memory
  ASSERT_EQ(va->inMemoryPages, 1);
  const int base = fs.Writes();
  uint32_t a = 0xA1A2A3A4, b = 0, got = 0;
  VArrayPut(va, 0, 5, &a);  // page 0 changed
  VArrayGet(va, 1, 5, &b);  // page 0 goes out: written
  EXPECT_EQ(fs.Writes(), base + 1);
  EXPECT_EQ(b, 0u);           // a never written page reads as zeros
  VArrayGet(va, 0, 5, &got);  // page 1 unchanged: not written; page 0 read back
  EXPECT_EQ(got, a);
  VArrayGet(va, 1, 5, &b);  // page 0 unchanged now
  VArrayGet(va, 0, 5, &got);
  EXPECT_EQ(fs.Writes(), base + 1);
  // The first page written lands right behind the header and the 20 positions, at 25 + 80 = 105.
  // Position 0 marks a page never written, which is why page 1 could be read as zeros without
  // touching the file for data.
  EXPECT_EQ(va->filePositions[0], 25u + 4u * 20u);
  EXPECT_EQ(va->filePositions[1], 0u);
  VArrayDispose(va, true);
}

TEST_F(VArrayTest, KeptSwapFileReadsBackGeometryAndData) {
  TVArray* va = nullptr;
  VArrayCreate(va, 7, 30, 2, name_, 200);  // 5 pages of 7 x 6, two in memory
  // Row 3 crosses all five pages, six columns each, so with two slots some pages go out during the
  // loop and the rest when the array is disposed of.
  for (uint16_t c = 0; c < 30; ++c) {
    uint16_t v = uint16_t(1000 + c);
    VArrayPut(va, 3, c, &v);
  }
  VArrayDispose(va, false);
  std::string f = FileBytes();
  ASSERT_GE(f.size(), 25u + 4u * 5u + 5u * 84u);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(f.data());
  EXPECT_EQ(GetLE16(b + 0), 7);
  EXPECT_EQ(GetLE16(b + 2), 6);
  EXPECT_EQ(GetLE16(b + 4), 1);
  EXPECT_EQ(GetLE16(b + 6), 5);
  EXPECT_EQ(GetLE16(b + 8), 2);
  EXPECT_EQ(GetLE16(b + 10), 84);
  EXPECT_EQ(GetLE16(b + 12), 5);
  // The name is stored with its length byte in front, seven bytes that end the header at offset
  // 25.
  EXPECT_EQ(f.substr(18, 7), std::string("\x06VARRAY"));
  // Offset 14 holds the end of the page data: 25 + 20 + 420 = 465.
  EXPECT_EQ(GetLE32(b + 14), 25u + 20u + 5u * 84u);
  for (uint16_t c = 0; c < 30; ++c) {
    uint32_t pos = GetLE32(b + 25 + 4 * (c / 6));
    ASSERT_NE(pos, 0u);
    // Elements lie column by column within a page. Column 8 is the third column of page 1, so its
    // offset is (3 + 2 * 7) * 2 = 34.
    uint32_t off = (3 + (c % 6) * 7) * 2;
    EXPECT_EQ(GetLE16(b + pos + off), 1000 + c) << c;
  }
  EXPECT_EQ(HeapBytesInUse(), 0u);
}

TEST_F(VArrayTest, ShortWriteOfAPageIsAWriteError) {
  platform::TFaultFileSystem fs;
  platform::TFileSystemScope scope(fs);
  TVArray* va = nullptr;
  VArrayCreate(va, 20, 20, 4, name_, 172);
  uint32_t v = 7;
  VArrayPut(va, 0, 0, &v);
  // The put changed only memory. The failure comes with the next get, which has to write page 0
  // out to make room for page 1.
  fs.FailWrite(1, ENOSPC);
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(VArrayGet(va, 1, 0, &v), ProgramHalt);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File write error\n");
  EXPECT_EQ(VArrayErrorCode(), vaFileWrite);
  VArrayDispose(va, true);
}

TEST_F(VArrayTest, UseStampsRestartWhenTheCounterWraps) {
  TVArray* va = nullptr;
  VArrayCreate(va, 7, 30, 2, name_, 200);  // two slots
  uint16_t v = 1;
  // With six columns to a page, columns 0, 6 and 12 fall on pages 0, 1 and 2.
  VArrayPut(va, 0, 0, &v);  // page 0 in a slot
  VArrayPut(va, 0, 6, &v);  // page 1 in the other
  va->useCounter = 0xFFFF;
  VArrayGet(va, 0, 6, &v);   // wraps: all stamps 0, page 1 gets 0
  VArrayGet(va, 0, 0, &v);   // page 0 gets 1
  VArrayGet(va, 0, 12, &v);  // page 2 replaces the least recent: page 1
  // 0xFFFF in pageIndex means that the page is in no slot. Page 0 stays because its stamp 1 is
  // newer than the 0 of page 1.
  EXPECT_EQ(va->pageIndex[1], 0xFFFF);
  EXPECT_NE(va->pageIndex[0], 0xFFFF);
  VArrayDispose(va, true);
}

}  // namespace
}  // namespace orb::common
