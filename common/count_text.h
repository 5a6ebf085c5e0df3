// A count as the lists' frames and the printed documents show it.
#pragma once
#include <cstdint>
#include <string>

namespace orb::common {

// A count in square brackets ("[3]"), as the list frames show their marks
// and records and the printed documents their pages.
inline std::string BracketedCountText(int32_t count) { return "[" + std::to_string(count) + "]"; }

}  // namespace orb::common
