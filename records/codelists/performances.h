// The performances (dimension level 4): code, name and a coefficient that
// the list stores, shows and exchanges, kept in VYKONY (VYKONY + the
// year's two digits while yearly company code lists apply) and exchanged as
// VYKON.DBF; and the check of a performance field, which follows the limit
// of the cost centre loaded in the cost-centre list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TPerformanceRecord {
  uint8_t Link[4];    // 0
  uint8_t Reserved;   // 4
  TStr<4> CisVykon;   // 5: right-aligned (blanks when empty)
  TStr<20> NazVykon;  // 10: blank-padded
  TReal48 Koef;       // 31: the coefficient
};
#pragma pack(pop)
static_assert(sizeof(TPerformanceRecord) == 37);
static_assert(offsetof(TPerformanceRecord, CisVykon) == 5);
static_assert(offsetof(TPerformanceRecord, NazVykon) == 10);
static_assert(offsetof(TPerformanceRecord, Koef) == 31);

inline constexpr uint16_t kPerformanceRecordLength = 37;
inline constexpr uint16_t kPerformanceAccessCommand = 434;
inline constexpr uint8_t kPerformanceFileCode = 100;

void NormalizePerformanceRecord(TPerformanceRecord& r);
bool ConvertPerformanceRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribePerformanceKeys(recfile::TKeyDescriptors& keys);
void BuildPerformanceKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
