// The units of measure ("Měrné jednotky", SK_MJEDN): a two-digit number, a
// name and the unit's Intrastat code ("ZZZ" when it has none); stored,
// looked up and exchanged as SK_MEJED.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TUnitRecord {
  uint8_t Link[4];     // 0
  TStr<2> CisMerJed;   // 4: right-aligned digits
  TStr<10> NazMerJed;  // 7: blank-padded to 10
  TStr<3> ICisMerJed;  // 18: Intrastat unit code
};
#pragma pack(pop)
static_assert(sizeof(TUnitRecord) == 22);
static_assert(offsetof(TUnitRecord, NazMerJed) == 7);
static_assert(offsetof(TUnitRecord, ICisMerJed) == 18);

inline constexpr uint16_t kUnitRecordLength = 22;
inline constexpr uint16_t kUnitAccessCommand = 158;
inline constexpr uint8_t kUnitFileCode = 38;

void NormalizeUnitRecord(TUnitRecord& r);
bool ConvertUnitRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeUnitKeys(recfile::TKeyDescriptors& keys);
void BuildUnitKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
