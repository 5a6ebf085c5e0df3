// The captions of the nine analytic dimensions (company, plant, group of
// cost centres, cost centre, performance, order, machine, plot, OJ2): every
// prompt, heading and title that names a dimension takes its text from this
// table. It is read once from the global register, where a missing entry is
// created with its default, and kept until FreeDimensionTexts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::codelists {

using TDimensionLevel = uint8_t;  // 0 .. 8
inline constexpr int kDimensionLevels = 9;
inline constexpr int kDimensionCombinations = 17;  // codes 0 .. 16
#pragma pack(push, 1)
struct TDimensionText {
  uint8_t Used;
  TStr<14> Section;
  TStr<20> DefaultText;
  TStr<30> Caption;
  TStr<30> Plural;
  uint8_t ShortWidth;
  uint8_t FullWidth;
  TStr<10> FullHeading;
  TStr<10> ShortHeading;
};
#pragma pack(pop)
static_assert(sizeof(TDimensionText) == 123);
using TDimensionTexts = std::array<TDimensionText, kDimensionLevels>;
static_assert(sizeof(TDimensionTexts) == 1107);

}  // namespace orb::codelists
