// The annual depreciation archive "Roční odpisy" (MA_ARC<yy>): one 56-byte
// record per card and year with the year's methods, year counters, total
// prices, the depreciation accumulated to the start of the year and the
// depreciation of the year, for the accounting and the tax scheme. Its two
// keys carry the ordinal year of accounting depreciation, not the calendar
// year.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::assets {

#pragma pack(push, 1)
struct TAnnualDepreciation {
  uint8_t Link[4];  // 0: record-file engine word
  uint8_t Zero4;    // 4
  TStr<8> INVCIS;   // 5: inventory number, right-aligned
  int16_t ROKODP;   // 14: year of depreciation, four digits
  uint8_t TYPUO;    // 16: accounting method
  uint8_t TYPDO;    // 17: tax method
  uint8_t ROKYUO;   // 18: ordinal year of accounting depreciation ("Pořadí roku")
  uint8_t ROKYDO;   // 19: ordinal year of tax depreciation
  TReal48 CUCENA;   // 20: total accounting price
  TReal48 CDCENA;   // 26: total tax price
  TReal48 UOKPR;    // 32: accounting depreciation to the start of the year
  TReal48 DOKPR;    // 38: tax depreciation to the start of the year
  TReal48 UOOPR;    // 44: accounting depreciation of the year
  TReal48 DOOPR;    // 50: tax depreciation of the year
};
#pragma pack(pop)
static_assert(sizeof(TAnnualDepreciation) == 56);
static_assert(offsetof(TAnnualDepreciation, INVCIS) == 5 && offsetof(TAnnualDepreciation, ROKODP) == 14);
static_assert(offsetof(TAnnualDepreciation, TYPUO) == 16 && offsetof(TAnnualDepreciation, ROKYDO) == 19);
static_assert(offsetof(TAnnualDepreciation, CUCENA) == 20 && offsetof(TAnnualDepreciation, CDCENA) == 26);
static_assert(offsetof(TAnnualDepreciation, UOKPR) == 32 && offsetof(TAnnualDepreciation, DOKPR) == 38);
static_assert(offsetof(TAnnualDepreciation, UOOPR) == 44 && offsetof(TAnnualDepreciation, DOOPR) == 50);

inline constexpr uint16_t kAnnualDepreciationLength = 56;
// The archive's menu command: the rights of the table.
inline constexpr uint16_t kAnnualDepreciationCommand = 245;

// The inventory number right-aligned in 8.
void NormalizeAnnualDepreciation(TAnnualDepreciation& r);
// Residual tax price after the year: CDCENA - DOKPR - DOOPR.
double AnnualTaxResidual(const TAnnualDepreciation& r);
// Key 1 the inventory number + LongKey(ROKYUO), key 2 LongKey(ROKYUO) + the
// inventory number; both 12 long, duplicates allowed.
void BuildAnnualDepreciationKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeAnnualDepreciationKeys(recfile::TKeyDescriptors& keys);
// A deleted slot dropped; any other record copied over a zero-filled one
// and its inventory number right-aligned.
bool ConvertAnnualDepreciation(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

}  // namespace orb::assets
