// Key encoders: index keys compare byte by byte as unsigned values, so the
// key builders turn numbers into short texts whose byte order is the numeric
// order and join them with text fields. Each encoder gives exactly the
// length stated; each decoder reads the first characters of a key and takes
// missing ones as byte 0.
//
// The packing family stores texts of a small alphabet in fewer bits per
// character (4, 5 or 6), most significant bit first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real48.h"

namespace orb::recfile {

// Fills a shorter key with bytes 0 up to `length`; a longer key stays.
void PadKey(std::string& key, size_t length);

std::string ByteKey(uint8_t value);         // 1 character
uint8_t ByteFromKey(std::string_view key);  // 0 for an empty key
std::string WordKey(uint16_t value);        // 2 characters, high byte first
uint16_t WordFromKey(std::string_view key);
std::string LongKey(int32_t value);  // 4 characters, high byte first, top bit inverted
int32_t LongFromKey(std::string_view key);

// 6 characters: inverted sign, exponent, mantissa from its top bit; negative
// numbers complemented below the top bit. Zero is 80h and five bytes 0.
std::string RealKey(const TReal48& value);
inline std::string RealKey(double value) { return RealKey(TReal48::FromDouble(value)); }
TReal48 RealFromKey(std::string_view key);

// Exactly `length` characters: 255 minus each code of `key`, then 255s.
std::string DescendingKey(std::string_view key, size_t length);

// Packing into exactly `length` bytes and unpacking (8n / b characters).
std::string PackDigitsKey(std::string_view text, size_t length);   // 4 bits: ()+-. and digits
std::string PackLettersKey(std::string_view text, size_t length);  // 5 bits: letters
std::string PackTextKey(std::string_view text, size_t length);     // 6 bits: "!" to "_", a-z as capitals
std::string PackAlnumKey(std::string_view text, size_t length);    // 6 bits: digits and letters
std::string UnpackDigitsKey(std::string_view packed);
std::string UnpackLettersKey(std::string_view packed);
std::string UnpackTextKey(std::string_view packed);
std::string UnpackAlnumKey(std::string_view packed);

}  // namespace orb::recfile
