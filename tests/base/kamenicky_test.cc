#include "base/kamenicky.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace orb {
namespace {

TEST(Kamenicky, LiteralBecomesKamenickyBytes) {
  constexpr std::string_view s = "Čž"_kam;
  static_assert(s.size() == 2);
  EXPECT_EQ(uint8_t(s[0]), 0x80);
  EXPECT_EQ(uint8_t(s[1]), 0x91);
  EXPECT_EQ(KamenickyToUtf8("Přístup zakázán"_kam), "Přístup zakázán");
  EXPECT_EQ(Utf8ToKamenicky("Přístup zakázán"), "Přístup zakázán"_kam);
}

TEST(Kamenicky, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, char(b));
    EXPECT_EQ(Utf8ToKamenicky(KamenickyToUtf8(one)), one) << b;
  }
}

TEST(Kamenicky, ForeignAndBrokenUtf8BecomesOneQuestionMarkEach) {
  // A character the code page lacks, a stray continuation byte, a character
  // cut by a plain letter (the letter is kept) and one cut by the end.
  EXPECT_EQ(Utf8ToKamenicky("a\u20ACb"), "a?b");
  EXPECT_EQ(Utf8ToKamenicky("a\x80"
                            "b"),
            "a?b");
  EXPECT_EQ(Utf8ToKamenicky("\xC5"
                            "A\xC3"),
            "?A?");
}

TEST(Utf8, DecodesOneCharacterAndSaysHowManyBytesToTake) {
  struct TCase {
    std::string_view text;
    TUtf8Char::TStatus status;
    char32_t code;
    size_t length;
  } cases[] = {
      {"A", TUtf8Char::kOk, U'A', 1},
      {"\xC4\x8D!", TUtf8Char::kOk, 0x10D, 2},      // č
      {"\xE2\x94\x80", TUtf8Char::kOk, 0x2500, 3},  // a frame line
      {"\xF0\x9F\x98\x80", TUtf8Char::kOk, 0x1F600, 4},
      {"\x80", TUtf8Char::kBad, 0, 1},  // starts no character
      {"\xF8\x80", TUtf8Char::kBad, 0, 1},
      {"\xE2\x41", TUtf8Char::kBad, 0, 1},  // the letter is not taken with it
      {"\xE2\x94"
       "A",
       TUtf8Char::kBad, 0, 2},
      {"\xE2\x94", TUtf8Char::kIncomplete, 0, 2},
  };
  for (const TCase& c : cases) {
    const TUtf8Char d = DecodeUtf8(c.text);
    EXPECT_EQ(d.status, c.status) << c.text;
    EXPECT_EQ(d.length, c.length) << c.text;
    if (c.status == TUtf8Char::kOk) {
      EXPECT_EQ(d.code, c.code) << c.text;
    }
  }
  std::string out;
  for (const TCase& c : cases)
    if (c.status == TUtf8Char::kOk) AppendUtf8(out, c.code);
  EXPECT_EQ(out, "A\xC4\x8D\xE2\x94\x80\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace orb
