#include "exchange/core/dbf_columns.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>

namespace orb::exchange {
namespace {

// What a whole-number field reads as: trimmed of blanks and control bytes,
// then whatever strtol takes in base 10, valid only when it takes all.
bool StrtolReading(std::string_view text, long& value) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
  const std::string t(text.substr(a, b - a));
  value = 0;
  if (t.empty()) return true;
  char* end = nullptr;
  value = std::strtol(t.c_str(), &end, 10);
  return *end == 0;
}

TEST(DbfColumnsTest, WholeNumbersReadAsStrtolReadsThem) {
  const std::string_view cases[] = {
      "",
      "   ",
      "0",
      "  42",
      "000123",
      "123  ",
      "-7",
      "+7",
      " - 7",
      "12a",
      "1 2",
      "+",
      "-",
      "0x1F",
      "\t9",
      "999999999999999999",
      "9999999999999999999",
      "18446744073709551616",
      "-9223372036854775809",
      "00000000000000000000000001",
      std::string_view("\0"
                       "5",
                       2),
  };
  for (std::string_view text : cases) {
    long expected = -1, got = -1;
    const bool expectedOk = StrtolReading(text, expected);
    EXPECT_EQ(ParseWholeText(text, got), expectedOk) << "[" << text << "]";
    EXPECT_EQ(got, expected) << "[" << text << "]";
  }
  // Random texts of blanks, control bytes, digits, signs and letters, and
  // digits of every count between blanks, as number fields hold them.
  const std::string alphabet(
      "   \t\0"
      "0123456789"
      "0123456789"
      "+-x",
      28);
  std::mt19937 random(77);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (i & 1) {
      text.assign(random() % 5, ' ');
      for (size_t n = random() % 22; n > 0; --n) text += char('0' + random() % 10);
      text.append(random() % 3, ' ');
    } else {
      for (size_t n = random() % 24; n > 0; --n) text += alphabet[random() % alphabet.size()];
    }
    long expected = -1, got = -1;
    const bool expectedOk = StrtolReading(text, expected);
    ASSERT_EQ(ParseWholeText(text, got), expectedOk) << "[" << text << "]";
    ASSERT_EQ(got, expected) << "[" << text << "]";
  }
}

}  // namespace
}  // namespace orb::exchange
