// The constant symbols KSYMB ("Konstantní symboly") as stored: four-digit
// payment codes with their names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::bank {

inline constexpr uint16_t kConstantSymbolLength = 31;
inline constexpr uint8_t kConstantSymbolFileCode = 92;

#pragma pack(push, 1)
struct TConstantSymbolRecord {
  uint8_t Link[4];  // 0: engine
  uint8_t Unused;   // 4: always 0
  TStr<4> Symbol;   // 5: digits right-aligned
  TStr<20> Name;    // 10
};
#pragma pack(pop)
static_assert(sizeof(TConstantSymbolRecord) == kConstantSymbolLength);
static_assert(offsetof(TConstantSymbolRecord, Symbol) == 5);
static_assert(offsetof(TConstantSymbolRecord, Name) == 10);

}  // namespace orb::bank
