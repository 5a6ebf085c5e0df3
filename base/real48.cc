#include "base/real48.h"

#include <bit>
#include <cmath>
#include <limits>

namespace orb {

TReal48 TReal48::FromDouble(double v, bool* overflow) {
  TReal48 r;
  if (overflow) *overflow = false;
  // Straight from the double's bits: its 53-bit mantissa rounded to 40 bits
  // (the hidden bit and 39 stored), nearest with ties to even, and its
  // exponent rebiased. Zeros, subnormals (far below the smallest 6-byte
  // real) and NaN give zero.
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const bool neg = (bits >> 63) != 0;
  const int exponent = int((bits >> 52) & 0x7FF);
  if (exponent == 0) return r;
  if (exponent == 0x7FF && (bits & ((uint64_t(1) << 52) - 1)) != 0) return r;  // NaN
  int biased = exponent - 1023 + 129;
  if (exponent != 0x7FF) {
    const uint64_t mant53 = (uint64_t(1) << 52) | (bits & ((uint64_t(1) << 52) - 1));
    const uint64_t dropped = mant53 & 0x1FFF;  // the 13 bits below the 40 kept
    uint64_t m = mant53 >> 13;
    if (dropped > 0x1000 || (dropped == 0x1000 && (m & 1) != 0)) ++m;
    if (m == (uint64_t(1) << 40)) {
      m >>= 1;
      ++biased;
    }
    if (biased <= 0) return r;  // below the smallest 6-byte real: zero
    if (biased <= 255) {
      const uint64_t mant = m & ((uint64_t(1) << 39) - 1);
      r.b[0] = uint8_t(biased);
      for (int i = 0; i < 4; ++i) r.b[1 + i] = uint8_t(mant >> (8 * i));
      r.b[5] = uint8_t((mant >> 32) & 0x7F) | (neg ? 0x80 : 0);
      return r;
    }
  }
  // Overflow (infinities too): saturate.
  if (overflow) *overflow = true;
  r.b = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, uint8_t(0x7F | (neg ? 0x80 : 0))};
  return r;
}

}  // namespace orb
