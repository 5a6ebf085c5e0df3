// The material groups ("Materiálové skupiny", SK_MASKU or the yearly file):
// a two-digit number, a name and the account the group is posted to;
// stored, looked up and exchanged as SK_MATSK.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TMaterialGroupRecord {
  uint8_t Link[4];    // 0
  TStr<2> CisMaSku;   // 4: right-aligned digits
  TStr<30> NazMaSku;  // 7: blank-padded to 30
  TStr<6> SuAu;       // 38: the account, zeros added on the right to 6
};
#pragma pack(pop)
static_assert(sizeof(TMaterialGroupRecord) == 45);
static_assert(offsetof(TMaterialGroupRecord, NazMaSku) == 7);
static_assert(offsetof(TMaterialGroupRecord, SuAu) == 38);

inline constexpr uint16_t kMaterialGroupRecordLength = 45;
inline constexpr uint16_t kMaterialGroupAccessCommand = 157;

void NormalizeMaterialGroupRecord(TMaterialGroupRecord& r);
bool ConvertMaterialGroupRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeMaterialGroupKeys(recfile::TKeyDescriptors& keys);
void BuildMaterialGroupKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
