// Keys of the benchmark tables: k1 unique (8 bytes, the number in byte
// order), k2 with duplicates (12 bytes, 1,000 distinct values), k3 with
// duplicates (4 bytes, 100 distinct values).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace orb::bench {

inline std::string K1(uint32_t v) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[size_t(i)] = char(i < 4 ? 0 : (v >> (8 * (7 - i))) & 0xFF);
  return s;
}
inline std::string K2(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "NAME%08u", (v * 2654435761u) % 1000u);
  return b;
}
inline std::string K3(uint32_t v) {
  char b[8];
  std::snprintf(b, sizeof b, "C%03u", (v * 40503u) % 100u);
  return b;
}

}  // namespace orb::bench
