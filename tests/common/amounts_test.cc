/*
 * Covers the arithmetic on amounts: conversion to and from decimal text, comparison with
 * tolerances, rounding by place and mode, and margin percentages. Many cases run twice, on a plain
 * double and on one passed through the six-byte TReal48, because stored values lose some precision
 * and must still give the same answer. Rounding and text reading are also compared with
 * independent results, from a generated fixture and from the C library. Some functions depend on
 * the global AmountSettings, so the fixture resets it around each test.
 */
#include "common/amounts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "base/source_tree.h"

namespace orb::common {
namespace {

// A value as it comes back from a record.
double Stored(double v) { return TReal48(v).ToDouble(); }

class Amounts : public ::testing::Test {
 protected:
  void SetUp() override { ResetAmountSettings(); }
  void TearDown() override { ResetAmountSettings(); }
};

TEST_F(Amounts, DecimalText) {
  // The arguments are value, least width and decimals. The width only pads with blanks on the
  // left: 123456789012.5 with width 5 is printed in full. A negative value that rounds to zero
  // loses its sign.
  EXPECT_EQ(RealToDecimalText(2.345, 0, 4), "2.3450");
  EXPECT_EQ(RealToDecimalText(1.00499, 0, 4), "1.0050");
  EXPECT_EQ(RealToDecimalText(-1.5, 8, 2), "   -1.50");
  EXPECT_EQ(RealToDecimalText(0.125, 0, 2), "0.13");  // a half goes away from zero
  EXPECT_EQ(RealToDecimalText(-0.125, 0, 2), "-0.13");
  EXPECT_EQ(RealToDecimalText(0.5, 0, 0), "1");
  EXPECT_EQ(RealToDecimalText(0.004, 0, 2), "0.00");
  EXPECT_EQ(RealToDecimalText(-0.004, 0, 2), "0.00");
  EXPECT_EQ(RealToDecimalText(99.995, 0, 2), "100.00");  // 99.9949999... below the half
  EXPECT_EQ(RealToDecimalText(123456789012.5, 5, 1), "123456789012.5");

  const struct {
    const char* text;
    double value;
    bool ok;
  } reads[] = {
      {"12.5", 12.5, true}, {"   -3", -3, true}, {"1e3", 1000, true}, {".5", 0.5, true}, {"12.5 ", 0, false},
      {"", 0, false},       {"abc", 0, false},   {"1,5", 0, false},   {"-", 0, false},
  };
  // Leading blanks are accepted, but a trailing blank or a decimal comma makes the whole text
  // invalid. A refused text gives 0, so only the flag tells it from a real zero.
  for (const auto& r : reads) {
    bool ok;
    EXPECT_EQ(DecimalTextToReal(r.text, &ok), r.value) << r.text;
    EXPECT_EQ(ok, r.ok) << r.text;
  }
}

// Short decimal texts are read without the general conversion: the value
// must be the very double the C library's conversion gives, sign of zero
// included, for every digit count, point position and sign.
TEST_F(Amounts, DecimalTextReadsTheSameDoubleAsTheLibrary) {
  const auto same = [](const std::string& text) {
    const double library = std::strtod(text.c_str() + text.find_first_not_of(' '), nullptr);
    bool ok = false;
    const double ours = DecimalTextToReal(text, &ok);
    EXPECT_TRUE(ok) << text;
    // The bytes are compared because == would treat 0 and -0 as equal.
    EXPECT_EQ(std::memcmp(&ours, &library, sizeof ours), 0) << text << ": " << ours << " against " << library;
    return std::memcmp(&ours, &library, sizeof ours) == 0;
  };
  for (const char* t : {"0", "-0", "+0", "-0.00", "0.1", "0.3", "9.999999999999999", "999999999999999",
                        "-999999999999999", ".000000000000001", "123456789012.345", "0.000000000000005", "  42.10",
                        "-7.", "100000000000000.0", "2.675", "1.005", "8.325", "5e-324"})
    same(t);
  // The fixed seed repeats the same sequence on a given C library, so a failure can be reproduced.
  std::srand(97);
  int failures = 0;
  for (int n = 0; n < 1000000 && failures < 5; ++n) {
    // Integers of up to 15 digits lie below 2^53 and are exact in a double, as are the powers of
    // ten needed here, so one division can give the correctly rounded value.
    const int digits = 1 + std::rand() % 15;
    // Both ends of this range produce a text without a point: 0 is skipped below, and a point
    // equal to the digit count is never reached.
    const int point = std::rand() % (digits + 1);
    std::string t = std::rand() % 3 == 0 ? "-" : "";
    for (int i = 0; i < digits; ++i) {
      if (i == point && point > 0) t += '.';
      t += char('0' + std::rand() % 10);
    }
    if (!same(t)) ++failures;
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(Amounts, TolerancesHoldAlsoAfterTheSixByteForm) {
  // Storage can shift a difference slightly, so values close to each limit are tried in both
  // forms. A difference of 0.0095 still counts as equal for AmountsEqual, but 0.01 does not.
  for (bool stored : {false, true}) {
    auto v = [&](double x) { return stored ? Stored(x) : x; };
    EXPECT_TRUE(IsZeroAmount(v(0.0095))) << stored;
    EXPECT_TRUE(IsZeroAmount(v(-0.0095))) << stored;
    EXPECT_FALSE(IsZeroAmount(v(0.0096))) << stored;
    EXPECT_TRUE(AmountsEqual(v(10.00), v(10.0095))) << stored;
    EXPECT_FALSE(AmountsEqual(v(10.00), v(10.01))) << stored;
    EXPECT_TRUE(AmountsEqual(v(123456.78), v(123456.7895))) << stored;
    EXPECT_FALSE(AmountsEqual(v(123456.78), v(123456.79))) << stored;
    // A tolerance of 0 does not ask for exact equality: 0.009 still passes, 0.0095 does not. A
    // given tolerance includes its limit, as 0.5 shows.
    EXPECT_TRUE(AmountsEqualWithin(v(1.000), v(1.009), 0)) << stored;
    EXPECT_FALSE(AmountsEqualWithin(v(1.000), v(1.0095), 0)) << stored;
    EXPECT_TRUE(AmountsEqualWithin(v(1.0), v(1.5), 0.5)) << stored;
    EXPECT_FALSE(IsZeroReal(v(0.00001))) << stored;
    EXPECT_TRUE(IsZeroReal(v(0.000009))) << stored;
    EXPECT_TRUE(IsZeroRealAlt(v(-0.000009))) << stored;
    EXPECT_FALSE(RealsEqual(v(1.0), v(1.00001))) << stored;
    EXPECT_TRUE(RealsEqual(v(1.0), v(1.000009))) << stored;
  }
}

TEST_F(Amounts, DifferenceTags) {
  // Over and under are judged by size, not sign: -1200 paid on -1000 is "u+". Equality comes
  // before the test for nothing paid, so 0 against 0 gives "U " and not ". ".
  const struct {
    double invoiced, paid;
    const char* tag;
  } cases[] = {
      {1000, 1000.004, "U "}, {1000, 0, ". "},      {1000, 400, "u-"}, {1000, 1200, "u+"},
      {-1000, -400, "u-"},    {-1000, -1200, "u+"}, {0, 0, "U "},      {-1000, 0, ". "},
  };
  for (const auto& c : cases) EXPECT_EQ(DifferenceTag(c.invoiced, c.paid), c.tag) << c.invoiced << " " << c.paid;
}

TEST_F(Amounts, RoundingByCodeAndMode) {
  // Code 0 rounds to hundredths, 1 to tenths, 2 to units, 3 to tens, and -1 to -3 give three to
  // five decimals. Mode 0 goes away from zero, 1 rounds halves, 2 goes towards zero. Digits
  // further right are rounded first, so 1.00499 becomes 1.0050 and then 1.01. Mode 0 looks only at
  // the next digit: 1.001 rises to 1.01, 1.0004 stays 1.00. Code 15 rounds to the nearest half
  // whatever the mode, so 1.24 gives 1.00 even with mode 0.
  const struct {
    double in;
    int8_t code;
    uint8_t mode;
    double out;
  } cases[] = {
      {2.345, 0, 1, 2.35},
      {-2.345, 0, 1, -2.35},
      {2.3449, 0, 1, 2.34},
      {1.00499, 0, 1, 1.01},
      {9.995, 0, 1, 10.00},
      {1.0001, 0, 0, 1.00},
      {1.001, 0, 0, 1.01},
      {-1.001, 0, 0, -1.01},
      {1.0004, 0, 0, 1.00},
      {1.999, 0, 2, 1.99},
      {-1.999, 0, 2, -1.99},
      {0.149, 1, 1, 0.2},
      {2.5, 2, 1, 3},
      {2.49, 2, 1, 2},
      {0.6, 2, 1, 1},
      {14.99, 3, 1, 10},
      {15, 3, 1, 20},
      {6, 3, 1, 10},
      {95, 3, 1, 100},
      {1.23449, -1, 1, 1.234},
      {1.234499, -1, 1, 1.235},
      {1.23456, -2, 1, 1.2346},
      {1.234565, -3, 1, 1.23457},
      {1.24, 15, 0, 1.00},
      {1.25, 15, 2, 1.50},
      {1.74, 15, 1, 1.50},
      {1.75, 15, 1, 2.00},
      {-1.25, 15, 1, -1.50},
      {999999999.995, 0, 1, 1000000000.00},
  };
  for (const auto& c : cases) {
    for (bool stored : {false, true}) {
      double x = stored ? Stored(c.in) : c.in;
      RoundReal(x, true, c.code, c.mode);
      EXPECT_DOUBLE_EQ(x, c.out) << c.in << " code " << int(c.code) << " mode " << int(c.mode) << " stored " << stored;
    }
  }
  double odd = 12.345;
  RoundReal(odd, true, 7, 1);  // no such place: left alone
  EXPECT_EQ(odd, 12.345);
  // Beyond the usual width: the carry still has room.
  double big = 999999999999.995;
  RoundToHundredths(big);
  EXPECT_DOUBLE_EQ(big, 1000000000000.00);
  double neg = -99999999999.5;
  RoundToUnits(neg);
  EXPECT_DOUBLE_EQ(neg, -100000000000.0);
}

// The fixture was generated once with Python's decimal module working on the
// exact binary value of each double: values spread over magnitudes up to 10^9
// and values on and near the halves of several places, each with a code and
// a mode.
TEST_F(Amounts, RoundingAgreesWithDecimalArithmetic) {
  std::string path = std::string(orb::test_folders::SourceDir()) + "/tests/common/fixtures/rounding.txt";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string value, result;
    int code, mode;
    ls >> value >> code >> mode >> result;
    double x = std::strtod(value.c_str(), nullptr);
    RoundReal(x, true, int8_t(code), uint8_t(mode));
    // The comparison is exact, without the few units of slack that EXPECT_DOUBLE_EQ allows, so the
    // result must be the very double nearest to the decimal text.
    ASSERT_EQ(x, std::strtod(result.c_str(), nullptr)) << line;
    ++rows;
  }
  // A fixture without data rows would otherwise pass unnoticed.
  EXPECT_GT(rows, 0);
}

TEST_F(Amounts, RoundingHelpers) {
  double x = 2.345;
  // With the second argument false the value stays as it is, whatever the code and mode.
  RoundReal(x, false, 0, 1);
  EXPECT_EQ(x, 2.345);
  x = 2.345;
  RoundToHundredths(x);
  EXPECT_DOUBLE_EQ(x, 2.35);
  x = 2.25;
  RoundToTenths(x);
  EXPECT_DOUBLE_EQ(x, 2.3);
  x = 2.5;
  RoundToUnits(x);
  EXPECT_DOUBLE_EQ(x, 3);
  x = 2.345;
  RoundToHundredthsIfOn(x);
  EXPECT_DOUBLE_EQ(x, 2.35);
  AmountSettings.normalizaceDat = false;
  x = 2.345;
  RoundToHundredthsIfOn(x);
  EXPECT_EQ(x, 2.345);
  TReal48 stored(2.345);
  RoundToHundredthsIfOn(stored);
  EXPECT_EQ(stored, TReal48(2.345));  // normalising is off
  AmountSettings.normalizaceDat = true;
  RoundToHundredthsIfOn(stored);
  EXPECT_EQ(stored, TReal48(2.35));
  RoundReal(stored, true, 2, rmUp);
  EXPECT_EQ(stored, TReal48(3.0));
  TRoundingRule rule{true, 2, rmDown};
  x = 7.9;
  RoundReal(x, rule);
  EXPECT_DOUBLE_EQ(x, 7);

  // The position counts from 1 and the carry runs to the left, a blank counting as zero: " 99"
  // becomes "100". The text never grows, so "99" turns into "00" and the caller must leave a free
  // place in front.
  std::string t = " 99";
  IncrementDigitText(t, 3);
  EXPECT_EQ(t, "100");
  t = "99";
  IncrementDigitText(t, 2);
  EXPECT_EQ(t, "00");
  t = "  5";
  IncrementDigitText(t, 1);
  EXPECT_EQ(t, "1 5");
}

TEST_F(Amounts, RoundingModeTexts) {
  EXPECT_EQ(RoundingModeText(true, 0, 1), std::string("Na haléře, matematicky."_kam));
  EXPECT_EQ(RoundingModeText(true, -2, 2), std::string("Na čtyři desetinná místa, dolů."_kam));
  EXPECT_EQ(RoundingModeText(true, 15, 0), std::string("Na padesátihaléře, nahoru."_kam));
  // An unknown mode leaves just the place, without a full stop, and an unknown place leaves just
  // the mode after its comma. When rounding is off, neither matters.
  EXPECT_EQ(RoundingModeText(true, -3, 9), std::string("Na pět desetinných míst"_kam));
  EXPECT_EQ(RoundingModeText(true, 9, 1), ", matematicky.");
  EXPECT_EQ(RoundingModeText(false, 0, 1), "Vypnuto");
  EXPECT_EQ(RoundingModeText(false, 3, 2), "Vypnuto");
}

TEST_F(Amounts, MarginPercentByType) {
  // Type 1 relates the difference to the first value, 20 / 80 = 25 %, and type 2 to the second, 20
  // / 100 = 20 %. A zero base gives 0 instead of a division by zero, and so does an unknown type.
  AmountSettings.insTypMarze = 1;
  EXPECT_DOUBLE_EQ(PercentOfChange(80, 100), 25.00);
  EXPECT_EQ(PercentOfChange(0, 100), 0);
  EXPECT_DOUBLE_EQ(PercentOfChange(3, 4), 33.33);
  AmountSettings.insTypMarze = 2;
  EXPECT_DOUBLE_EQ(PercentOfChange(80, 100), 20.00);
  EXPECT_EQ(PercentOfChange(80, 0), 0);
  AmountSettings.insTypMarze = 3;
  EXPECT_EQ(PercentOfChange(80, 100), 0);
}

}  // namespace
}  // namespace orb::common
