// TReal48::FromDouble rounds the double's bits directly; the form it
// replaced went through frexp and nearbyint. The old form is kept here, word
// for word, as the oracle: both must give the same six bytes and the same
// overflow verdict on the edge values of the 6-byte range and its rounding,
// and on random doubles of every magnitude and on amounts of two decimals.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "base/real48.h"

namespace orb {
namespace {

TReal48 OldFromDouble(double v, bool* overflow) {
  TReal48 r;
  if (overflow) *overflow = false;
  if (v == 0.0 || std::isnan(v)) return r;
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  int e2 = 0;
  if (std::isinf(a)) {
    e2 = 1000;
  } else {
    double f = std::frexp(a, &e2);
    double scaled = f * 1099511627776.0;
    double whole = std::nearbyint(scaled);
    uint64_t m = uint64_t(whole);
    if (m == (uint64_t(1) << 40)) {
      m >>= 1;
      ++e2;
    }
    int biased = e2 - 1 + 129;
    if (biased <= 0) return r;
    if (biased <= 255) {
      uint64_t mant = m & ((uint64_t(1) << 39) - 1);
      r.b[0] = uint8_t(biased);
      for (int i = 0; i < 4; ++i) r.b[1 + i] = uint8_t(mant >> (8 * i));
      r.b[5] = uint8_t((mant >> 32) & 0x7F) | (neg ? 0x80 : 0);
      return r;
    }
  }
  if (overflow) *overflow = true;
  r.b = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, uint8_t(0x7F | (neg ? 0x80 : 0))};
  return r;
}

// Both forms on one value; a message on a difference.
bool Same(double v, std::string& why) {
  bool fastOverflow = false, oldOverflow = false;
  const TReal48 fast = TReal48::FromDouble(v, &fastOverflow);
  const TReal48 old = OldFromDouble(v, &oldOverflow);
  if (fast == old && fastOverflow == oldOverflow && TReal48(v) == old) return true;
  char b[160];
  std::snprintf(b, sizeof b, "%.17g (bits %016llx): overflow %d against %d", v,
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)), fastOverflow, oldOverflow);
  why = b;
  return false;
}

TEST(Real48Paths, EdgeValuesGiveTheBytesOfTheOldForm) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double smallest = std::ldexp(1.0, -128);                       // exponent byte 1
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);  // every mantissa bit
  std::vector<double> values = {0.0,
                                -0.0,
                                5e-324,
                                -5e-324,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                kInf,
                                -kInf,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                smallest,
                                -smallest,
                                smallest / 2,
                                smallest * (1 - std::ldexp(1.0, -41)),
                                largest,
                                -largest,
                                std::ldexp(1.0, 127),
                                largest * (1 + std::ldexp(1.0, -41)),
                                1.0,
                                -1.0,
                                0.1,
                                0.01,
                                0.005,
                                1e11,
                                99999999999.99,
                                12345.67,
                                -12345.67};
  // Ties and their neighbours: a mantissa whose 13 dropped bits are exactly
  // half, with the kept bits odd and even, and the carry into the exponent.
  for (uint64_t kept : {uint64_t(0), uint64_t(1), uint64_t(2), (uint64_t(1) << 39) - 1, (uint64_t(1) << 39) - 2})
    for (uint64_t dropped : {0x0FFFu, 0x1000u, 0x1001u, 0x1FFFu, 0x0001u})
      for (int exponent : {1023, 1023 - 128, 1023 - 129, 1023 + 126, 1023 + 127, 1})
        values.push_back(std::bit_cast<double>(uint64_t(exponent) << 52 | kept << 13 | dropped));
  std::vector<double> all;
  for (double v : values) {
    all.push_back(v);
    all.push_back(-v);
    all.push_back(std::nextafter(v, kInf));
    all.push_back(std::nextafter(v, -kInf));
  }
  std::string why;
  int failures = 0;
  for (double v : all)
    if (!Same(v, why) && ++failures <= 20) ADD_FAILURE() << why;
  EXPECT_EQ(failures, 0);
}

TEST(Real48Paths, RandomDoublesGiveTheBytesOfTheOldForm) {
  std::mt19937_64 random(20261229);
  std::uniform_int_distribution<int64_t> cents(-10'000'000'000'000, 10'000'000'000'000);
  std::string why;
  int failures = 0;
  for (int i = 0; i < 10'000'000; ++i) {
    // Every bit pattern alike (all magnitudes, NaNs and infinities), every
    // other value an amount with two decimals as the files hold them.
    const uint64_t bits = random();
    const double v = (i & 1) ? std::bit_cast<double>(bits) : double(cents(random)) / 100;
    if (!Same(v, why) && ++failures <= 20) ADD_FAILURE() << why;
  }
  EXPECT_EQ(failures, 0);
}

// The round trip through the double without the double: the bytes of
// FromDouble(ToDouble()) for every exponent byte with the mantissa's edges
// and random mantissas of both signs, and for random byte patterns (those
// with a zero exponent byte and other bytes set among them).
TEST(Real48Paths, TheRoundTripWithoutTheDoubleGivesTheBytesOfTheRoundTrip) {
  std::mt19937_64 random(172);
  std::vector<TReal48> cases;
  for (int e = 0; e <= 255; ++e)
    for (uint64_t m :
         {uint64_t(0), uint64_t(1), uint64_t(1) << 38, (uint64_t(1) << 39) - 1, uint64_t(random()), uint64_t(random())})
      for (bool negative : {false, true}) {
        TReal48 r;
        r.b[0] = uint8_t(e);
        for (int i = 0; i < 5; ++i) r.b[size_t(1 + i)] = uint8_t(m >> (8 * i));
        r.b[5] = uint8_t((r.b[5] & 0x7F) | (negative ? 0x80 : 0));
        cases.push_back(r);
      }
  for (int i = 0; i < 1'000'000; ++i) {
    TReal48 r;
    const uint64_t bits = random();
    for (int k = 0; k < 6; ++k) r.b[size_t(k)] = uint8_t(bits >> (8 * k));
    if (i % 4 == 0) r.b[0] = 0;
    cases.push_back(r);
  }
  int failures = 0;
  for (const TReal48& in : cases) {
    if (in.RoundTripped() == TReal48::FromDouble(in.ToDouble())) continue;
    if (++failures <= 20) ADD_FAILURE() << "exponent " << int(in.b[0]) << " value " << in.ToDouble();
  }
  EXPECT_EQ(failures, 0) << "of " << cases.size();
}

}  // namespace
}  // namespace orb
