/*
 * Turns numbers and texts into byte strings that an unsigned byte-by-byte comparison puts in
 * order, and turns them back. The number encoders put the most significant part first and adjust
 * the sign. Text goes through one bit packer, given a bit width and a code function, and comes
 * back through one unpacker that needs the same width and the matching character function. No
 * state is kept between calls.
 */
#include "recfile/key_encoders.h"

#include <array>

namespace orb::recfile {
namespace {

uint8_t KeyByte(std::string_view key, size_t i) { return i < key.size() ? static_cast<uint8_t>(key[i]) : 0; }

using TCodeOf = int (*)(unsigned char);
using TCharOf = char (*)(int);

// Codes enter acc at the right and leave from its top in whole bytes. "AB" at 5 bits is 00001
// 00010, stored as 08h 80h. Text that does not fit is dropped; unused bytes stay 0, the code of a
// space.
std::string Pack(std::string_view text, size_t length, int bits, TCodeOf code) {
  std::string out(length, '\0');
  size_t byte = 0;
  unsigned acc = 0;  // bits not yet stored, right-aligned
  int held = 0;
  for (unsigned char c : text) {
    if (byte >= length) break;
    acc = (acc << bits) | unsigned(code(c));
    held += bits;
    while (held >= 8 && byte < length) {
      out[byte++] = char(acc >> (held - 8));
      held -= 8;
      acc &= (1u << held) - 1;
    }
  }
  // The last bits go to the top of their byte. A character cut by the end of the key leaves only
  // its upper bits, which Unpack does not return.
  if (held > 0 && byte < length) out[byte] = char(acc << (8 - held));
  return out;
}

std::string Unpack(std::string_view packed, int bits, TCharOf character) {
  std::string out;
  // Rounded down, so packed[byte++] stays inside the key: 3 bytes at 5 bits give 4 characters and
  // leave 4 bits unread.
  size_t count = packed.size() * 8 / size_t(bits);
  out.reserve(count);
  unsigned acc = 0;
  int held = 0;
  size_t byte = 0;
  for (size_t i = 0; i < count; ++i) {
    while (held < bits) {
      acc = (acc << 8) | static_cast<uint8_t>(packed[byte++]);
      held += 8;
    }
    int code = int(acc >> (held - bits));
    held -= bits;
    // Bits left here would make the next code too large for the character table.
    acc &= (1u << held) - 1;
    out += character(code);
  }
  return out;
}

// Codes rise in ASCII order, so packed keys sort as their texts do. Any other character becomes 0
// and reads back as a space.
int DigitCode(unsigned char c) {
  switch (c) {
    case '(': return 1;
    case ')': return 2;
    case '+': return 3;
    case '-': return 4;
    case '.': return 5;
    default: return c >= '0' && c <= '9' ? c - '0' + 6 : 0;
  }
}
char DigitChar(int code) {
  static constexpr char kChars[] = " ()+-.0123456789";
  return kChars[code];
}

int LetterCode(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}
char LetterChar(int code) { return code == 0 ? ' ' : char(64 + code); }

// Capitals come first because a-z lie above the range; "_" gives 63, the largest 6-bit code.
int TextCode(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  return c >= 33 && c <= 95 ? c - 32 : 0;
}
char TextChar(int code) { return code == 0 ? ' ' : char(32 + code); }

int AlnumCode(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0' + 1;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 11;
  if (c >= 'a' && c <= 'z') return c - 'a' + 37;
  return 0;
}
char AlnumChar(int code) {
  if (code == 0) return ' ';
  if (code <= 10) return char('0' + code - 1);
  if (code <= 36) return char('A' + code - 11);
  if (code <= 62) return char('a' + code - 37);
  return char(123);
}

}  // namespace

void PadKey(std::string& key, size_t length) {
  if (key.size() < length) key.resize(length, '\0');
}

std::string ByteKey(uint8_t value) { return std::string(1, char(value)); }

uint8_t ByteFromKey(std::string_view key) { return KeyByte(key, 0); }

std::string WordKey(uint16_t value) { return {char(value >> 8), char(value & 0xFF)}; }

uint16_t WordFromKey(std::string_view key) { return uint16_t(KeyByte(key, 0) << 8 | KeyByte(key, 1)); }

std::string LongKey(int32_t value) {
  // Flipping the top bit puts negatives first: -1 becomes 7FFFFFFFh, 0 becomes 80000000h.
  uint32_t u = uint32_t(value) ^ 0x80000000u;
  return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

int32_t LongFromKey(std::string_view key) {
  uint32_t u = uint32_t(KeyByte(key, 0)) << 24 | uint32_t(KeyByte(key, 1)) << 16 | uint32_t(KeyByte(key, 2)) << 8 |
               uint32_t(KeyByte(key, 3));
  return int32_t(u ^ 0x80000000u);
}

// The key's 48 bits are: inverted sign, 8 exponent bits, 39 mantissa bits
// from the most significant; a negative number has its 47 low bits
// complemented so that a larger magnitude sorts lower.
std::string RealKey(const TReal48& value) {
  const auto& b = value.b;
  bool negative = b[5] & 0x80;
  std::array<uint8_t, 6> k;
  // The exponent precedes the mantissa so that magnitude decides first: 1.0 gives C0h 80h and four
  // zeros.
  k[0] = uint8_t((negative ? 0 : 0x80) | b[0] >> 1);
  k[1] = uint8_t((b[0] & 1) << 7 | (b[5] & 0x7F));
  k[2] = b[4];
  k[3] = b[3];
  k[4] = b[2];
  k[5] = b[1];
  if (negative) {
    for (auto& x : k) x = uint8_t(~x);
    // The complement also set the sign bit, which must be 0 to sort below positives.
    k[0] &= 0x7F;
  }
  return std::string(k.begin(), k.end());
}

TReal48 RealFromKey(std::string_view key) {
  std::array<uint8_t, 6> k;
  for (size_t i = 0; i < 6; ++i) k[i] = KeyByte(key, i);
  // An empty key reads as negative here and decodes to six bytes FFh.
  bool negative = !(k[0] & 0x80);
  if (negative) {
    for (auto& x : k) x = uint8_t(~x);
    k[0] &= 0x7F;
  }
  TReal48 r;
  r.b[0] = uint8_t((k[0] & 0x7F) << 1 | k[1] >> 7);
  r.b[5] = uint8_t((negative ? 0x80 : 0) | (k[1] & 0x7F));
  r.b[4] = k[2];
  r.b[3] = k[3];
  r.b[2] = k[4];
  r.b[1] = k[5];
  return r;
}

std::string DescendingKey(std::string_view key, size_t length) {
  // 255 is the complement of a missing byte 0, so "AB" sorts before "A".
  std::string out(length, char(0xFF));
  for (size_t i = 0; i < length && i < key.size(); ++i) out[i] = char(255 - static_cast<uint8_t>(key[i]));
  return out;
}

std::string PackDigitsKey(std::string_view text, size_t length) { return Pack(text, length, 4, DigitCode); }
std::string PackLettersKey(std::string_view text, size_t length) { return Pack(text, length, 5, LetterCode); }
std::string PackTextKey(std::string_view text, size_t length) { return Pack(text, length, 6, TextCode); }
std::string PackAlnumKey(std::string_view text, size_t length) { return Pack(text, length, 6, AlnumCode); }
std::string UnpackDigitsKey(std::string_view packed) { return Unpack(packed, 4, DigitChar); }
std::string UnpackLettersKey(std::string_view packed) { return Unpack(packed, 5, LetterChar); }
std::string UnpackTextKey(std::string_view packed) { return Unpack(packed, 6, TextChar); }
std::string UnpackAlnumKey(std::string_view packed) { return Unpack(packed, 6, AlnumChar); }

}  // namespace orb::recfile
