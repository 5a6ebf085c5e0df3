// The machines list (dimension level 6), the first member of the code-list
// family: a record file STROJE (STROJE + the year's two digits while yearly
// company code lists apply) with the number as its first index and the
// name's collation key as its second, browsed, edited, printed and
// exchanged as STROJ.DBF through the shared services, and the validation
// routine that entry screens of every module attach to a machine field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TMachineRecord {
  uint8_t Link[4];    // 0
  uint8_t Reserved;   // 4
  TStr<4> CisStroj;   // 5: right-aligned digits, "0" last when empty
  TStr<20> NazStroj;  // 10: blank-padded to 20
  TStr<5> CisStred;   // 31: cost centre
  TStr<4> CisVykon;   // 37: performance
};
#pragma pack(pop)
static_assert(sizeof(TMachineRecord) == 42);
static_assert(offsetof(TMachineRecord, CisStroj) == 5);
static_assert(offsetof(TMachineRecord, NazStroj) == 10);
static_assert(offsetof(TMachineRecord, CisStred) == 31);
static_assert(offsetof(TMachineRecord, CisVykon) == 37);

inline constexpr uint16_t kMachineRecordLength = 42;
inline constexpr uint16_t kMachineAccessCommand = 435;
inline constexpr uint8_t kMachineFileCode = 103;

void NormalizeMachineRecord(TMachineRecord& r);
bool ConvertMachineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeMachineKeys(recfile::TKeyDescriptors& keys);
void BuildMachineKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
