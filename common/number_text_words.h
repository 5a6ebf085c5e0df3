// IsRightAlignedNumberOrZero of a short fixed-width field, its bytes looked
// at in 64-bit words instead of one by one: the number fields of the
// posting records (four to ten characters) are asked for each record.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/number_text.h"

namespace orb::common {

namespace number_words {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;

// The high bit of each byte of x that is 0.
constexpr uint64_t ZeroBytes(uint64_t x) { return ~(((x & ~kHigh) + ~kHigh) | x | ~kHigh); }
// The high bit of each byte of x that is c or more (c of 1 to 128).
constexpr uint64_t BytesAtLeast(uint64_t x, unsigned c) { return (x | ((x & ~kHigh) + (128 - c) * kOnes)) & kHigh; }

}  // namespace number_words

// Whether the N bytes (N of 1 to 8) are all blanks, told in one word.
template <size_t N>
inline bool AreBlanksOf(const char* text) {
  static_assert(N >= 1 && N <= 8);
  uint64_t w = 0;
  std::memcpy(&w, text, N);
  return w == (N == 8 ? number_words::kOnes : number_words::kOnes & ((uint64_t(1) << (8 * N)) - 1)) * uint64_t(' ');
}

// IsRightAlignedNumberOrZeroOf below: the test of up to eight characters.
template <size_t N>
inline bool IsRightAlignedNumberOrZeroOfWord(const char* text) {
  static_assert(N >= 2 && N <= 8);
  using namespace number_words;
  uint64_t w = 0;
  std::memcpy(&w, text, N);  // byte i of w is text[i]; those past N are 0
  constexpr uint64_t inside = N == 8 ? kHigh : kHigh & ((uint64_t(1) << (8 * N)) - 1);
  const uint64_t blank = ZeroBytes(w ^ (uint64_t(' ') * kOnes)) & inside;
  const uint64_t nonBlank = ~blank & inside;
  if (nonBlank == 0) return false;
  const int k = std::countr_zero(nonBlank) / 8;  // the blanks in front
  const unsigned first = unsigned(w >> (8 * k)) & 0xFF;
  // Blanks in front of digits alone, the first of them 1 ... 9, as the
  // fields mostly come: with the blanks read as zeros every byte is a digit
  // (a byte below '0' wraps on subtracting 0x30, one above '9' reaches the
  // top bit on adding 0x46), and no blank follows the first other byte.
  const uint64_t zeros = w | blank >> 3;
  if ((((zeros - 0x30 * kOnes) | (zeros + 0x46 * kOnes) | zeros) & inside) == 0 &&
      (blank & ~(~uint64_t(0) << (8 * k))) == blank && first != '0')
    return true;
  if (k + 1 == int(N) && first == '0') return true;
  if (first != '-' && first - '1' > 8) return false;
  const uint64_t digits = BytesAtLeast(w, '0') & ~BytesAtLeast(w, '9' + 1);
  const uint64_t minuses = ZeroBytes(w ^ (uint64_t('-') * kOnes));
  const uint64_t after = k + 1 >= 8 ? 0 : inside & (~uint64_t(0) << (8 * (k + 1)));
  return (after & ~(digits | minuses)) == 0;
}

// IsRightAlignedNumberOrZero(std::string_view(text, N)) for N of 2 to 16:
// blanks, then a minus or a digit 1 ... 9 and only minuses and digits after
// it, or blanks and one "0". A wider field whose characters in front of its
// last eight are blanks (as numbers of ten characters mostly come) is told
// by its last eight: the answer of those is the whole field's.
template <size_t N>
inline bool IsRightAlignedNumberOrZeroOf(const char* text) {
  static_assert(N >= 2 && N <= 16);
  if constexpr (N > 8) {
    if (AreBlanksOf<N - 8>(text)) return IsRightAlignedNumberOrZeroOf<8>(text + (N - 8));
    return IsRightAlignedNumberOrZero(std::string_view(text, N));
  } else {
    return IsRightAlignedNumberOrZeroOfWord<N>(text);
  }
}

}  // namespace orb::common
