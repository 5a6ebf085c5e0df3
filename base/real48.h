// The 6-byte real of stored records: byte 0 the exponent biased by 129
// (0 means zero), bytes 1..5 a 39-bit mantissa with the hidden leading 1,
// least significant byte first, and bit 7 of byte 5 the sign.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace orb {

#pragma pack(push, 1)
struct TReal48 {
  std::array<uint8_t, 6> b{};

  TReal48() = default;
  explicit TReal48(double v) { *this = FromDouble(v); }

  // Exact: every 6-byte pattern is representable as a double.
  double ToDouble() const {
    if (b[0] == 0) return 0.0;
    const uint64_t mant = uint64_t(b[1]) | uint64_t(b[2]) << 8 | uint64_t(b[3]) << 16 | uint64_t(b[4]) << 24 |
                          uint64_t(b[5] & 0x7F) << 32;
    // (1 + mant / 2^39) x 2^(e - 129), exact in a 53-bit double. The power
    // 2^(e - 168) lies between 2^-167 and 2^87, a normal double built from
    // its exponent bits, and so does the product: the same value ldexp gives.
    const double power = std::bit_cast<double>(uint64_t(int(b[0]) - 129 - 39 + 1023) << 52);
    const double v = double((uint64_t(1) << 39) | mant) * power;
    return (b[5] & 0x80) ? -v : v;
  }
  operator double() const { return ToDouble(); }
  // FromDouble(ToDouble()) without the double: both conversions are exact,
  // so the bytes come back as they are, save those of a zero exponent byte,
  // which reads as 0 and comes back as the all-zero real.
  TReal48 RoundTripped() const { return b[0] == 0 ? TReal48{} : *this; }

  // Rounds to the nearest 6-byte real (ties to even). Values too small for
  // the exponent become zero; values too large saturate to the largest
  // magnitude and set *overflow when given.
  static TReal48 FromDouble(double v, bool* overflow = nullptr);

  TReal48& operator=(double v) {
    *this = FromDouble(v);
    return *this;
  }
  bool IsZero() const { return b[0] == 0; }
  friend bool operator==(const TReal48& a, const TReal48& c) { return a.b == c.b; }
};
#pragma pack(pop)
static_assert(sizeof(TReal48) == 6);

}  // namespace orb
