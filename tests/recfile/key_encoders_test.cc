/*
 * Checks that the key encoders turn integers, 6-byte reals and text into byte strings that compare
 * bytewise in the order wanted, and that the decoders bring the values back. Fixed cases pin the
 * exact bytes, while a seeded random run tests the reals as a property: encode, decode, sort by
 * key, then compare neighbours as numbers. The packing cases cover cut, padded and unsupported
 * characters.
 */
#include "recfile/key_encoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace orb::recfile {
namespace {

// Built from a list, not a literal, so zero bytes stay in the string and count in its length.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += char(x);
  return s;
}

// Storage order: b[0] is the exponent, b[5] holds the sign in its top bit. The list may have at
// most six bytes.
TReal48 RealOfBytes(std::initializer_list<int> b) {
  TReal48 r;
  size_t i = 0;
  for (int x : b) r.b[i++] = uint8_t(x);
  return r;
}

TEST(KeyEncoders, IntegerKeysGiveTheirBytesAndDecodeBack) {
  // High byte first with the sign bit flipped, so negatives sort below zero: -1 is FFFFFFFF and
  // becomes 7FFFFFFF.
  EXPECT_EQ(LongKey(-1), Bytes({0x7F, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(LongKey(0), Bytes({0x80, 0, 0, 0}));
  EXPECT_EQ(LongKey(1), Bytes({0x80, 0, 0, 1}));
  EXPECT_EQ(LongKey(INT32_MIN), Bytes({0, 0, 0, 0}));
  EXPECT_EQ(LongKey(INT32_MAX), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(WordKey(258), Bytes({1, 2}));
  EXPECT_EQ(ByteKey(200), Bytes({200}));
  for (int32_t v : {INT32_MIN, -70000, -1, 0, 1, 258, INT32_MAX}) EXPECT_EQ(LongFromKey(LongKey(v)), v);
  EXPECT_EQ(WordFromKey(WordKey(65535)), 65535);
  EXPECT_EQ(ByteFromKey(ByteKey(7)), 7);
}

TEST(KeyEncoders, DecodersTakeMissingCharactersAsZero) {
  EXPECT_EQ(ByteFromKey(""), 0);
  EXPECT_EQ(WordFromKey(Bytes({1})), 0x0100);
  // Read as 80 00 01 00; flipping the sign bit back leaves 0x100.
  EXPECT_EQ(LongFromKey(Bytes({0x80, 0, 1})), 0x100);
  EXPECT_EQ(RealFromKey(Bytes({0x80})).ToDouble(), 0.0);
  EXPECT_EQ(RealFromKey(Bytes({0xC0, 0x80})).ToDouble(), RealFromKey(RealKey(1.0)).ToDouble());
}

TEST(KeyEncoders, RealKeyBytesAndRoundTrip) {
  EXPECT_EQ(RealKey(0.0), Bytes({0x80, 0, 0, 0, 0, 0}));
  // Inverted sign, then exponent, then mantissa: 1, 10000001, 0000000 gives C0 80.
  EXPECT_EQ(RealKey(1.0), Bytes({0xC0, 0x80, 0, 0, 0, 0}));  // exponent 81h
  // A negative is the complement of its positive's key, so larger magnitudes sort lower.
  EXPECT_EQ(RealKey(-1.0), Bytes({0x3F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(RealKey(100.0), Bytes({0xC3, 0xC8, 0, 0, 0, 0}));  // 87 00 00 00 00 48
  for (double v : {-2.0, -1.0, 0.0, 0.5, 1.0, 0.01, -1234567.89}) {
    TReal48 r(v);
    // Compared with r, not v: 0.01 is already rounded when stored.
    EXPECT_EQ(RealFromKey(RealKey(r)), r) << v;
  }
}

TEST(KeyEncoders, RealKeysOfSmallValuesSortInNumericOrder) {
  const double ordered[] = {-2.0, -1.0, 0.0, 0.5, 1.0};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i)
    EXPECT_LT(RealKey(ordered[i]), RealKey(ordered[i + 1])) << ordered[i];
}

// Property: over random values of every magnitude and sign, plus the edges
// of the 6-byte real, byte order of the keys is numeric order, and every
// key decodes to the exact stored value.
TEST(KeyEncoders, RealKeysSortByteWiseLikeTheNumbers) {
  std::vector<TReal48> values = {
      TReal48(0.0),
      RealOfBytes({1, 0, 0, 0, 0, 0}),     // smallest positive
      RealOfBytes({1, 0, 0, 0, 0, 0x80}),  // smallest negative magnitude
      RealOfBytes({1, 1, 0, 0, 0, 0}),
      RealOfBytes({255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),  // largest
      RealOfBytes({255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),  // most negative
      RealOfBytes({255, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F}),
      RealOfBytes({0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),  // just below 1
      TReal48(1.0),
      TReal48(-1.0),
      TReal48(0.0095),
      TReal48(-0.0095),
  };
  std::mt19937_64 rng(20240517);
  // Exponent 0 means zero whatever the mantissa holds, so drawing from 1 gives each number a
  // single stored form.
  std::uniform_int_distribution<int> exponent(1, 255);
  for (int i = 0; i < 20000; ++i) {
    TReal48 r;
    uint64_t bits = rng();
    // Every fourth value gets an exponent from 0x70 to 0x8F, so that many keys differ only in the
    // mantissa.
    r.b[0] = uint8_t(i % 4 == 0 ? 0x70 + (bits & 0x1F) : exponent(rng));  // many close magnitudes too
    // Bits 8 to 47 fill the mantissa, and the top one becomes a random sign.
    for (int k = 1; k < 6; ++k) r.b[k] = uint8_t(bits >> (8 * k));
    values.push_back(r);
  }
  std::vector<std::pair<std::string, double>> keyed;
  for (const auto& v : values) {
    std::string key = RealKey(v);
    ASSERT_EQ(key.size(), 6u);
    ASSERT_EQ(RealFromKey(key), v);
    keyed.emplace_back(key, v.ToDouble());
  }
  // std::string compares char as unsigned bytes through char_traits.
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i + 1 < keyed.size(); ++i) {
    ASSERT_LE(keyed[i].second, keyed[i + 1].second) << "keys out of numeric order at " << i;
    // A double holds the 40 significant bits exactly, so equal doubles mean the same stored real
    // and must share one key.
    if (keyed[i].second == keyed[i + 1].second) {
      ASSERT_EQ(keyed[i].first, keyed[i + 1].first);
    }
  }
}

TEST(KeyEncoders, DescendingKeyAndPadKey) {
  // Padded with zeros or cut to the length, then complemented: 41 42 00 00 becomes BE BD FF FF.
  EXPECT_EQ(DescendingKey("AB", 4), Bytes({0xBE, 0xBD, 0xFF, 0xFF}));
  EXPECT_EQ(DescendingKey("ABCDE", 2), Bytes({0xBE, 0xBD}));
  EXPECT_GT(DescendingKey("AA", 3), DescendingKey("AB", 3));
  std::string key = "abc";
  PadKey(key, 6);
  EXPECT_EQ(key, Bytes({'a', 'b', 'c', 0, 0, 0}));
  // Padding only lengthens; a key already longer than asked stays whole.
  PadKey(key, 2);
  EXPECT_EQ(key.size(), 6u);
}

TEST(KeyEncoders, PackingAndUnpacking) {
  struct Case {
    const char* name;
    std::string packed;
    std::string expected;
  };
  // Digits take 4 bits ('1' is 7, '2' is 8), letters 5 without regard to case, text and alnum 6.
  // Characters outside the set pack as 0.
  const Case cases[] = {
      {"digits 12", PackDigitsKey("12", 2), Bytes({0x78, 0x00})},
      {"digits signs", PackDigitsKey("(+-.)9", 3), Bytes({0x13, 0x45, 0x2F})},
      {"digits cut", PackDigitsKey("12345", 2), Bytes({0x78, 0x9A})},
      {"letters", PackLettersKey("Ab", 2), Bytes({0x08, 0x80})},  // 00001 00010 000000
      // Six-bit text: the third character would fill a byte the result has
      // no room for, so it is dropped with the half byte.
      {"text cut", PackTextKey("a!b", 1), Bytes({(33 << 2) | (1 >> 4)})},
      {"alnum", PackAlnumKey("0Zz", 3), Bytes({0x06, 0x4F, 0x80})},  // 000001 100100 111110, then 0 bits
      {"other chars", PackLettersKey("1-", 1), Bytes({0})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.packed, c.expected) << c.name;

  // Zero codes unpack as blanks, so unused room comes back as trailing spaces.
  EXPECT_EQ(UnpackDigitsKey(Bytes({0x78, 0x00})), "12  ");
  EXPECT_EQ(UnpackDigitsKey(PackDigitsKey("(+-.)9", 3)), "(+-.)9");
  EXPECT_EQ(UnpackLettersKey(PackLettersKey("abc", 2)), "ABC");  // 16 bits: 3 characters
  EXPECT_EQ(UnpackTextKey(PackTextKey("x_1!", 3)), "X_1!");
  EXPECT_EQ(UnpackAlnumKey(PackAlnumKey("0Zz", 3)), "0Zz ");
  // Code 63 lies one past 'z' (62, character 122) and still decodes, to 123.
  EXPECT_EQ(UnpackAlnumKey(Bytes({0xFC})), std::string(1, char(123)));
}

}  // namespace
}  // namespace orb::recfile
