// The 6-byte real of stored records: byte 0 the exponent biased by 129
// (0 means zero), bytes 1..5 a 39-bit mantissa with the hidden leading 1,
// least significant byte first, and bit 7 of byte 5 the sign.
#pragma once
#include <array>
#include <cstdint>

namespace orb {

#pragma pack(push, 1)
struct TReal48 {
  std::array<uint8_t, 6> b{};

  TReal48() = default;
  explicit TReal48(double v) { *this = FromDouble(v); }

  // Exact: every 6-byte pattern is representable as a double.
  double ToDouble() const;
  operator double() const { return ToDouble(); }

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
