// The OJ2 units (dimension level 8), kept in OJ2 (OJ2___ + the year's two
// digits while yearly company code lists apply) with the number as the
// first index and the upper-cased name as the second; each unit names a
// cost centre and a performance. Exchanged as OJ2.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TOj2Record {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<6> CisOj2;    // 5: right-aligned, "0" last when empty
  TStr<30> NazOj2;   // 12: blank-padded
  TStr<5> CisStred;  // 43: cost centre
  TStr<4> CisVykon;  // 49: performance
};
#pragma pack(pop)
static_assert(sizeof(TOj2Record) == 54);
static_assert(offsetof(TOj2Record, CisOj2) == 5);
static_assert(offsetof(TOj2Record, NazOj2) == 12);
static_assert(offsetof(TOj2Record, CisStred) == 43);
static_assert(offsetof(TOj2Record, CisVykon) == 49);

inline constexpr uint16_t kOj2RecordLength = 54;
inline constexpr uint16_t kOj2AccessCommand = 438;
inline constexpr uint8_t kOj2FileCode = 106;

void NormalizeOj2Record(TOj2Record& r);
bool ConvertOj2Record(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeOj2Keys(recfile::TKeyDescriptors& keys);
void BuildOj2Key(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
