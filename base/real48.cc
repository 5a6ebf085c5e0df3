#include "base/real48.h"

#include <bit>
#include <cmath>
#include <limits>

namespace orb {

double TReal48::ToDouble() const {
  if (b[0] == 0) return 0.0;
  uint64_t mant = uint64_t(b[1]) | uint64_t(b[2]) << 8 | uint64_t(b[3]) << 16 |
                  uint64_t(b[4]) << 24 | uint64_t(b[5] & 0x7F) << 32;
  // (1 + mant / 2^39) * 2^(e - 129), exact in a 53-bit double. The power
  // 2^(e - 168) lies between 2^-167 and 2^87, a normal double built from its
  // exponent bits, and so does the product: the same value ldexp gives.
  const double power = std::bit_cast<double>(uint64_t(int(b[0]) - 129 - 39 + 1023) << 52);
  double v = double((uint64_t(1) << 39) | mant) * power;
  return (b[5] & 0x80) ? -v : v;
}

TReal48 TReal48::FromDouble(double v, bool* overflow) {
  TReal48 r;
  if (overflow) *overflow = false;
  if (v == 0.0 || std::isnan(v)) return r;
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  int e2 = 0;
  if (std::isinf(a)) {
    e2 = 1000;
  } else {
    double f = std::frexp(a, &e2);  // a = f * 2^e2, f in [0.5, 1)
    // Mantissa with hidden bit: f * 2^40 in [2^39, 2^40).
    double scaled = f * 1099511627776.0;  // exact: f * 2^40
    double whole = std::nearbyint(scaled);  // default mode: nearest, ties to even
    uint64_t m = uint64_t(whole);
    if (m == (uint64_t(1) << 40)) {
      m >>= 1;
      ++e2;
    }
    int biased = e2 - 1 + 129;
    if (biased <= 0) return r;  // below the smallest 6-byte real: zero
    if (biased <= 255) {
      uint64_t mant = m & ((uint64_t(1) << 39) - 1);
      r.b[0] = uint8_t(biased);
      for (int i = 0; i < 4; ++i) r.b[1 + i] = uint8_t(mant >> (8 * i));
      r.b[5] = uint8_t((mant >> 32) & 0x7F) | (neg ? 0x80 : 0);
      return r;
    }
  }
  // Overflow: saturate.
  if (overflow) *overflow = true;
  r.b = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, uint8_t(0x7F | (neg ? 0x80 : 0))};
  return r;
}

}  // namespace orb
