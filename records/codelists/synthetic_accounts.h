// The synthetic accounts, classes and groups ("Syntetické účty, třídy,
// skupiny"): the levels above the analytic account, a class "5", a group
// "50", a synthetic account "501" (codes up to six characters), kept in the
// chart file's companion UCETX (the chart's stem and "X"). The chart checks
// the synthetic part of a new account against it and takes the proposed
// name from it; the browse and print show the codes as a tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TSyntheticAccountRecord {
  uint8_t Link[4];        // 0
  uint8_t Reserved;       // 4
  TStr<6> Code;           // 5: left-aligned, blank-padded to 6
  TStr<60> Name;          // 12: blank-padded to 60
  uint8_t Reserved2[10];  // 73
};
#pragma pack(pop)
static_assert(sizeof(TSyntheticAccountRecord) == 83);
static_assert(offsetof(TSyntheticAccountRecord, Code) == 5);
static_assert(offsetof(TSyntheticAccountRecord, Name) == 12);
static_assert(offsetof(TSyntheticAccountRecord, Reserved2) == 73);

inline constexpr uint16_t kSyntheticRecordLength = 83;

void NormalizeSyntheticRecord(TSyntheticAccountRecord& r);
void BuildSyntheticKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
