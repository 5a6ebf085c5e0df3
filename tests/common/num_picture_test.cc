/*
 * Formats numbers into pictures of # and & places and compares the whole text, so alignment, sign
 * and separators are all checked. In each case here the result is as long as its picture, with the
 * number at the right end.
 */
#include "common/num_picture.h"

#include <gtest/gtest.h>

#include "base/real48.h"

namespace orb::common {
namespace {

TEST(NumPicture, Reals) {
  // Decimals under & print as dashes when they round to zero: 0.004 gives 0,-- but 1234.5 gives
  // 1.234,50 with its last zero. A number that does not fit turns the digit places into stars and
  // leaves the separators standing.
  const struct {
    const char* picture;
    double value;
    const char* text;
  } cases[] = {
      {"####.###.###,&&", 1234, "       1.234,--"},
      {"####.###.###,##", 1234, "       1.234,00"},
      {"############,&&", 1234, "        1234,--"},
      {"############,##", 1234, "        1234,00"},
      {"####.###.###,&&", 1234.5, "       1.234,50"},
      {"####.###.###,&&", 0.004, "           0,--"},
      {"####.###.###,##", -1234567.891, "  -1.234.567,89"},
      {"####.###.###,##", -999.5, "        -999,50"},
      {"####,###,###.##", 1234567890.12, "1234,567,890.12"},
      {"#####.##", 0.125, "    0.13"},  // a half goes away from zero
      {"#,###.##", -234, " -234.00"},   // the sign in front of the first digit
      {"#####.##", -0.001, "    0.00"},
      {"###.##", 1000, "***.**"},  // does not fit
      {"###.##", -100, "***.**"},  // no room for the sign
      {"###.##", -99.99, "-99.99"},
      {"######", 12.6, "    13"},
      {"Kc ####.##", 5, "Kc    5.00"},  // other characters stand
      {"##.&&&", 1.0004, " 1.---"},
      {"##.&&&", 1.0015, " 1.002"},
      {"##.###", -1234, "**.***"},
  };
  for (const auto& c : cases) {
    std::string pic = c.picture;
    EXPECT_EQ(FormatNumberPicture(pic, c.value), c.text) << pic << " " << c.value;
  }
  // 0.1 passes through the 48-bit real first and must still print as 0,10.
  EXPECT_EQ(FormatNumberPicture("####.###.###,##", TReal48(0.1).ToDouble()), "           0,10");
}

TEST(NumPicture, Integers) {
  EXPECT_EQ(FormatIntegerPicture("###,###,###", 1234567), "  1,234,567");
  EXPECT_EQ(FormatIntegerPicture("###.###", 12345), " 12.345");
  EXPECT_EQ(FormatIntegerPicture("###.###", -12), "    -12");
  EXPECT_EQ(FormatIntegerPicture("###.###", -1234), " -1.234");
  // -1.234 needs six characters and the picture has five.
  EXPECT_EQ(FormatIntegerPicture("#.###", -1234), "*.***");
  EXPECT_EQ(FormatIntegerPicture("#####", 0), "    0");
  EXPECT_EQ(FormatIntegerPicture("###", 1234), "***");
}

}  // namespace
}  // namespace orb::common
