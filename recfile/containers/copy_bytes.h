// A copy of a few bytes (a key, a stretch of a record) without a call to the
// library's memcpy: where n is small, words loaded from each end of the
// bytes and stored, overlapping in the middle; never a byte outside the n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orb::recfile {

inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n > 64) {
    std::memcpy(to, from, n);
  } else if (n > 32) {
    uint64_t x[8];
    std::memcpy(&x[0], from, 32);
    std::memcpy(&x[4], from + n - 32, 32);
    std::memcpy(to, &x[0], 32);
    std::memcpy(to + n - 32, &x[4], 32);
  } else if (n > 16) {
    uint64_t x[4];
    std::memcpy(&x[0], from, 16);
    std::memcpy(&x[2], from + n - 16, 16);
    std::memcpy(to, &x[0], 16);
    std::memcpy(to + n - 16, &x[2], 16);
  } else if (n >= 8) {
    uint64_t x, y;
    std::memcpy(&x, from, 8);
    std::memcpy(&y, from + n - 8, 8);
    std::memcpy(to, &x, 8);
    std::memcpy(to + n - 8, &y, 8);
  } else {
    size_t i = 0;
    if (n & 4) {
      std::memcpy(to, from, 4);
      i = 4;
    }
    if (n & 2) {
      std::memcpy(to + i, from + i, 2);
      i += 2;
    }
    if (n & 1) to[i] = from[i];
  }
}

}  // namespace orb::recfile
