// IsRightAlignedNumberOrZero of a short fixed-width field, its bytes looked
// at in one 64-bit word instead of one by one: the number fields of the
// posting records (four to eight characters) are asked for each record.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orb::common {

namespace number_words {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;

// The high bit of each byte of x that is 0.
constexpr uint64_t ZeroBytes(uint64_t x) { return ~(((x & ~kHigh) + ~kHigh) | x | ~kHigh); }
// The high bit of each byte of x that is c or more (c of 1 to 128).
constexpr uint64_t BytesAtLeast(uint64_t x, unsigned c) { return (x | ((x & ~kHigh) + (128 - c) * kOnes)) & kHigh; }

}  // namespace number_words

// IsRightAlignedNumberOrZero(std::string_view(text, N)) for N of 2 to 8:
// blanks, then a minus or a digit 1 ... 9 and only minuses and digits after
// it, or blanks and one "0".
template <size_t N>
inline bool IsRightAlignedNumberOrZeroOf(const char* text) {
  static_assert(N >= 2 && N <= 8);
  using namespace number_words;
  uint64_t w = 0;
  std::memcpy(&w, text, N);  // byte i of w is text[i]; those past N are 0
  constexpr uint64_t inside = N == 8 ? kHigh : kHigh & ((uint64_t(1) << (8 * N)) - 1);
  const uint64_t nonBlank = ~ZeroBytes(w ^ (uint64_t(' ') * kOnes)) & inside;
  if (nonBlank == 0) return false;
  const int k = std::countr_zero(nonBlank) / 8;  // the blanks in front
  const unsigned first = unsigned(w >> (8 * k)) & 0xFF;
  if (k + 1 == int(N) && first == '0') return true;
  if (first != '-' && first - '1' > 8) return false;
  const uint64_t digits = BytesAtLeast(w, '0') & ~BytesAtLeast(w, '9' + 1);
  const uint64_t minuses = ZeroBytes(w ^ (uint64_t('-') * kOnes));
  const uint64_t after = k + 1 >= 8 ? 0 : inside & (~uint64_t(0) << (8 * (k + 1)));
  return (after & ~(digits | minuses)) == 0;
}

}  // namespace orb::common
