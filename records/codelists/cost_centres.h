// The cost centres (dimension level 3): the list every other dimension list
// points to, kept in ZAVSTRED (ZAVSTR + the year's two digits while yearly
// company code lists apply). Each centre holds up to 126 allowed
// performances; while an entry form has a centre loaded, the performance
// pick list can be limited to them, and a performance the centre does not
// allow can be added to it on the spot. Exchanged as STREDISK.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

inline constexpr int kAllowedPerformanceSlots = 126;
#pragma pack(push, 1)
struct TCostCentreRecord {
  uint8_t Link[4];                          // 0
  uint8_t Reserved;                         // 4
  TStr<5> CisStred;                         // 5: right-aligned, "0" last when empty
  TStr<35> NazStred;                        // 11: blank-padded
  TStr<4> Vykon[kAllowedPerformanceSlots];  // 47 + 5 (i - 1): "   0" a free slot
};
#pragma pack(pop)
static_assert(sizeof(TCostCentreRecord) == 677);
static_assert(offsetof(TCostCentreRecord, CisStred) == 5);
static_assert(offsetof(TCostCentreRecord, NazStred) == 11);
static_assert(offsetof(TCostCentreRecord, Vykon) == 47);

inline constexpr uint16_t kCostCentreRecordLength = 677;
inline constexpr uint16_t kCostCentreAccessCommand = 433;
inline constexpr uint8_t kCostCentreFileCode = 101;

void NormalizeCostCentreRecord(TCostCentreRecord& r);
bool ConvertCostCentreRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeCostCentreKeys(recfile::TKeyDescriptors& keys);
void BuildCostCentreKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
