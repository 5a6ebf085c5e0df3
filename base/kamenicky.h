// The Kamenický code page, in which every text of the program is stored,
// and the compile-time helper that turns UTF-8 source literals into it:
//   "Chyba při čtení"_kam   is a std::string_view of Kamenický bytes.
// A character that Kamenický lacks, or a literal that is not UTF-8, stops
// the compilation.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace orb {

// Unicode code points of Kamenický bytes 0x80..0xFF.
inline constexpr std::array<char32_t, 128> kKamenickyUnicode = {
    // 0x80
    0x010C,
    0x00FC,
    0x00E9,
    0x010F,
    0x00E4,
    0x010E,
    0x0164,
    0x010D,
    0x011B,
    0x011A,
    0x0139,
    0x00CD,
    0x013E,
    0x013A,
    0x00C4,
    0x00C1,
    // 0x90
    0x00C9,
    0x017E,
    0x017D,
    0x00F4,
    0x00F6,
    0x00D3,
    0x016F,
    0x00DA,
    0x00FD,
    0x00D6,
    0x00DC,
    0x0160,
    0x013D,
    0x00DD,
    0x0158,
    0x0165,
    // 0xA0
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x0148,
    0x0147,
    0x016E,
    0x00D4,
    0x0161,
    0x0159,
    0x0155,
    0x0154,
    0x00BC,
    0x00A7,
    0x00AB,
    0x00BB,
    // 0xB0
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // 0xC0
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // 0xD0
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // 0xF0
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// Kamenický byte of a code point; -1 when the code page lacks it.
constexpr int KamenickyFromUnicode(char32_t c) {
  if (c < 0x80) return int(c);
  for (size_t i = 0; i < kKamenickyUnicode.size(); ++i)
    if (kKamenickyUnicode[i] == c) return int(0x80 + i);
  return -1;
}

constexpr char32_t UnicodeFromKamenicky(uint8_t b) { return b < 0x80 ? char32_t(b) : kKamenickyUnicode[b - 0x80]; }

namespace detail {
void KamenickyLiteralHasForeignCharacter();  // never defined: a compile error in consteval

template <size_t N>
struct KamLiteral {
  char data[N] = {};
  size_t len = 0;
  consteval KamLiteral(const char (&src)[N]) {
    const std::string_view text(src, N - 1);  // the source's terminating zero is not copied
    size_t i = 0;
    while (i < text.size()) {
      const TUtf8Char d = DecodeUtf8(text.substr(i));
      const int k = d.status == TUtf8Char::kOk ? KamenickyFromUnicode(d.code) : -1;
      if (k < 0) KamenickyLiteralHasForeignCharacter();
      data[len++] = static_cast<char>(k);
      i += d.length;
    }
  }
  constexpr std::string_view view() const { return {data, len}; }
};
}  // namespace detail

inline namespace literals {
template <detail::KamLiteral L>
constexpr std::string_view operator""_kam() {
  return L.view();
}
}  // namespace literals

// Run-time conversions, for tests and for output that goes out as UTF-8
// (the terminal). Bytes not representable are replaced by '?'.
std::string KamenickyToUtf8(std::string_view kam);
std::string Utf8ToKamenicky(std::string_view utf8);

}  // namespace orb
