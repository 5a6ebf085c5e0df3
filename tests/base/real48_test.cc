/*
 * Checks the 6-byte real's conversion to and from double with known bytes, round trips, and values
 * at the rounding and range limits.
 */
#include "base/real48.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orb {
namespace {

struct Case {
  double value;
  std::array<uint8_t, 6> bytes;
};

TEST(Real48, KnownPatterns) {
  // 100.0 is 1.5625 * 2^6: the first byte is 6 + 129 = 0x87, and the fraction 0.5625 gives 0x48 in
  // the last byte, whose top bit is the sign.
  const Case cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},     {100.0, {0x87, 0, 0, 0, 0, 0x48}},
      {-2.5, {0x82, 0, 0, 0, 0, 0xA0}}, {0.01, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
      {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TReal48::FromDouble(c.value).b, c.bytes) << c.value;
  }
}

TEST(Real48, RoundTripOfEveryStoredValueIsExact) {
  // Any pattern decodes exactly, so encoding the decoded value restores it.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 100000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    TReal48 r;
    for (int k = 0; k < 6; ++k) r.b[k] = uint8_t(x >> (8 * k));
    // A zero exponent byte means 0.0 whatever the other bytes hold, so such a pattern would not
    // come back.
    if (r.b[0] == 0) continue;
    EXPECT_EQ(TReal48::FromDouble(r.ToDouble()).b, r.b);
  }
}

TEST(Real48, NarrowingRoundsToNearestAndSaturates) {
  // 1 + 2^-40 is half way between 1 and the next real: ties go to even (1).
  EXPECT_EQ(TReal48::FromDouble(1.0 + std::ldexp(1.0, -40)).ToDouble(), 1.0);
  // Half way between mantissas 1 and 2; the even one, 2, gives 1 + 2^-38.
  EXPECT_EQ(TReal48::FromDouble(1.0 + 3 * std::ldexp(1.0, -40)).ToDouble(), 1.0 + std::ldexp(1.0, -38));
  bool overflow = false;
  TReal48 big = TReal48::FromDouble(1e300, &overflow);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(big.b[0], 0xFF);
  EXPECT_TRUE(TReal48::FromDouble(1e-300).IsZero());
}

}  // namespace
}  // namespace orb
