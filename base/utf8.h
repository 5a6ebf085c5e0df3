// UTF-8 of the outside world (source literals, the terminal, its keys): one
// decoder and one encoder for every unit that meets it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb {

struct TUtf8Char {
  enum TStatus : uint8_t { kOk, kBad, kIncomplete };
  TStatus status = kBad;
  char32_t code = 0;  // kOk: the character
  // kOk: the bytes of the character. kBad: the bytes to skip: 1 for a byte
  // that starts no character, else the bytes before the one that does not
  // continue it. kIncomplete: the whole text (it ends inside a character).
  size_t length = 0;
};

// Decodes the character at the start of s (not empty). Up to four bytes;
// overlong forms are not refused.
constexpr TUtf8Char DecodeUtf8(std::string_view s) {
  const auto u = static_cast<unsigned char>(s[0]);
  if (u < 0x80) return {TUtf8Char::kOk, char32_t(u), 1};
  size_t n = 0;
  char32_t c = 0;
  if ((u & 0xE0) == 0xC0) {
    n = 2;
    c = u & 0x1F;
  } else if ((u & 0xF0) == 0xE0) {
    n = 3;
    c = u & 0x0F;
  } else if ((u & 0xF8) == 0xF0) {
    n = 4;
    c = u & 0x07;
  } else return {TUtf8Char::kBad, 0, 1};
  for (size_t i = 1; i < n; ++i) {
    if (i >= s.size()) return {TUtf8Char::kIncomplete, 0, s.size()};
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return {TUtf8Char::kBad, 0, i};
    c = (c << 6) | (b & 0x3F);
  }
  return {TUtf8Char::kOk, c, n};
}

// Appends the UTF-8 bytes of a code point.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace orb
