// The packaging file CENIKOBA: the kinds of packages an item of the price
// list or a stock item of a store is sold in, each with the quantity one
// package holds (80-byte records, one index ordered by that quantity); the
// packages of a document line loaded into a table of at most 25 rows, a
// quantity split into numbers of packages, the text naming them, and the
// dialog " Obaly " where the user adjusts the numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TPackagingRecord {
  uint8_t Link[4];    // 0
  TStr<6> CisCenik;   // 4: price-list item, "0" for a stock item's row
  TReal48 Mnozstvi;   // 11: quantity in one package
  TStr<30> NazObalu;  // 17
  TStr<15> Sklad;     // 48: store, right-aligned in 5
  TStr<15> SklPol;    // 64: stock item
};
#pragma pack(pop)
static_assert(sizeof(TPackagingRecord) == 80);
static_assert(offsetof(TPackagingRecord, Mnozstvi) == 11);
static_assert(offsetof(TPackagingRecord, NazObalu) == 17);
static_assert(offsetof(TPackagingRecord, Sklad) == 48);
static_assert(offsetof(TPackagingRecord, SklPol) == 64);

inline constexpr uint16_t kPackagingRecordLength = 80;
inline constexpr uint16_t kPackagingAccessCommand = 420;
inline constexpr int kMaxPackagingRows = 25;

}  // namespace orb::partners
