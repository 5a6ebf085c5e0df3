/*
 * Checks the text helpers for numbers, dates, keys, quoting and configuration lines, mostly with
 * tables of input and expected output. Number alignment gets more: its quick test, its fixed-size
 * word form and its in-place form are each compared with a plainer function over generated texts,
 * so that the fast forms cannot drift from the slow one. The tables also fix what happens to bad
 * or overlong input, which is often a zero or a cut text and not an error. The fixture resets the
 * text syntax around each test and sets a fixed working date.
 */
#include "common/number_text.h"
#include "common/number_text_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

class NumberText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextSyntax();
    SetWorkingDate(DMYToDate(21, 12, 2026));
  }
  void TearDown() override { ResetTextSyntax(); }
};

// Leading zeros go, but a minus in front stops that, so -05 stays -05. Other characters drop out
// of longer texts (12A3 gives 123), while a lone A stands. A narrow width keeps the right end:
// 12345 in 2 gives 45. The result ends at 50 characters, so the 53-character text asked for at
// width 60 comes back as its first 50, without padding.
TEST_F(NumberText, RightAlignNumber) {
  const struct {
    const char* text;
    int width;
    const char* out;
  } cases[] = {
      {"  0042", 6, "    42"},
      {"12345", 2, "45"},
      {"0", 3, "  0"},
      {"00", 3, "  0"},
      {"000", 3, "  0"},
      {"-0", 3, " -0"},
      {"-05", 4, " -05"},
      {"x0", 3, "  0"},
      {"1.5", 4, "  15"},
      {"A", 3, "  A"},
      {"", 4, "    "},
      {"   ", 2, "  "},
      {"12A3", 5, "  123"},
      {"1 000", 6, "  1000"},
      {"007", 0, ""},
      {"12345678901234567890123456789012345678901234567890123", 60,
       "12345678901234567890123456789012345678901234567890"},
  };
  for (const auto& c : cases) EXPECT_EQ(RightAlignNumber(c.text, c.width), c.out) << "[" << c.text << "] " << c.width;

  // The one difference from RightAlignNumber shown here: an empty text becomes a 0 at the right
  // end, not a field of blanks.
  EXPECT_EQ(RightAlignNumberOrZero("", 5), "    0");
  EXPECT_EQ(RightAlignNumberOrZero("12", 5), "   12");
  EXPECT_EQ(ZeroPadNumber("42", 5), "00042");
  EXPECT_EQ(ZeroPadNumber(" 0042", 5), "00042");
  // The 3 limits the text before the blanks are taken out: "4 2" remains and gives 42, not 429.
  EXPECT_EQ(RemoveBlanks("4 2 9", 3), "42");
  EXPECT_EQ(ZeroFillRight("4 2", 5), "42000");
  // The number is aligned in ten places and the suffix in two more, so suffix 5 brings its own
  // blank and 42 follows the number directly. The 6 form has six places for the number.
  EXPECT_EQ(MakeCodeWithSuffix("123", 5), "       123 5");
  EXPECT_EQ(MakeCodeWithSuffix("00123", 42), "       12342");
  EXPECT_EQ(MakeCodeWithSuffix6("77", 0), "    77 0");
}

// The quick test of a stored field against the alignment itself, over every
// text of up to 6 characters from blanks, zeros, other digits, minuses and
// other characters.
TEST_F(NumberText, IsRightAlignedNumberOrZeroAgreesWithTheAlignment) {
  const std::string alphabet = " 05-x";
  size_t aligned = 0;
  for (size_t length = 1; length <= 6; ++length) {
    // A counter in base 5, lowest place first: a place that reaches the alphabet's size goes back
    // to 0 and carries into the next. A carry out of the last place ends the loop, after 5^6 =
    // 15625 texts for length 6.
    std::vector<size_t> digits(length, 0);
    for (;;) {
      std::string text(length, ' ');
      for (size_t i = 0; i < length; ++i) text[i] = alphabet[digits[i]];
      const bool same = RightAlignNumberOrZero(text, int(length)) == text;
      ASSERT_EQ(IsRightAlignedNumberOrZero(text), same) << "[" << text << "]";
      aligned += same;
      size_t i = 0;
      while (i < length && ++digits[i] == alphabet.size()) digits[i++] = 0;
      if (i == length) break;
    }
  }
  // Agreement alone would also hold if both sides were false throughout, so a good number of
  // aligned texts must have turned up.
  EXPECT_GT(aligned, 1000u);
  // An empty text and one over 50 characters are refused; the loop above reaches neither length.
  EXPECT_FALSE(IsRightAlignedNumberOrZero(""));
  EXPECT_FALSE(IsRightAlignedNumberOrZero(std::string(51, '1')));
}

// The word form of the test gives the test's answer for fields of 2 to 16
// characters: every text of up to 5 characters of bytes at the edges of the
// classes (blank, zero, digits, minus, their neighbours, and the same with
// the top bit set), and a sample of longer ones.
template <size_t N>
void ExpectWordFormAgrees(const std::string& alphabet, size_t samples) {
  // All sizes share the same assertion lines, so the trace tells which N failed.
  SCOPED_TRACE(N);
  std::string text(N, ' ');
  // An ASSERT inside the lambda returns from the lambda only; the loops below go on to the next
  // text after a mismatch.
  auto check = [&] {
    ASSERT_EQ(IsRightAlignedNumberOrZeroOf<N>(text.data()), IsRightAlignedNumberOrZero(text)) << "[" << text << "]";
  };
  // Zero samples asks for every text. With 15 characters that is 759375 texts for N = 5, and 15
  // times as many for N = 6, where the callers switch to samples.
  if (samples == 0) {
    std::vector<size_t> digits(N, 0);
    for (;;) {
      for (size_t i = 0; i < N; ++i) text[i] = alphabet[digits[i]];
      check();
      size_t i = 0;
      while (i < N && ++digits[i] == alphabet.size()) digits[i++] = 0;
      if (i == N) break;
    }
    return;
  }
  // Seeded with N, so a failing text turns up again on the next run.
  std::mt19937 rng(N);
  // Both ends of a uniform_int_distribution are included: blanks can give N, which makes the whole
  // field blank.
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), blanks(0, N);
  for (size_t k = 0; k < samples; ++k) {
    // Blanks in front mostly, as the fields come.
    const size_t front = blanks(rng);
    for (size_t i = 0; i < N; ++i) text[i] = i < front ? ' ' : alphabet[pick(rng)];
    check();
  }
}

TEST_F(NumberText, IsRightAlignedNumberOrZeroOfAWordAgreesWithTheBytewiseTest) {
  // The length has to be given because the text holds a zero byte; without it the string would end
  // after the colon, with 7 of the 15 characters. Change the 15 together with the text.
  const std::string alphabet(" 019-/:\0\x1f\x80\xa0\xb0\xb9\xad\xff", 15);
  ExpectWordFormAgrees<2>(alphabet, 0);
  ExpectWordFormAgrees<3>(alphabet, 0);
  ExpectWordFormAgrees<4>(alphabet, 0);
  ExpectWordFormAgrees<5>(alphabet, 0);
  ExpectWordFormAgrees<6>(alphabet, 300000);
  ExpectWordFormAgrees<7>(alphabet, 300000);
  ExpectWordFormAgrees<8>(alphabet, 300000);
  ExpectWordFormAgrees<9>(alphabet, 300000);
  ExpectWordFormAgrees<10>(alphabet, 300000);
  ExpectWordFormAgrees<16>(alphabet, 300000);
  // The usual fields.
  EXPECT_TRUE(IsRightAlignedNumberOrZeroOf<4>("   0"));
  EXPECT_TRUE(IsRightAlignedNumberOrZeroOf<5>("   12"));
  EXPECT_TRUE(IsRightAlignedNumberOrZeroOf<8>("12345678"));
  // "  01" fails because alignment would drop the zero, "12    " because it stands at the left,
  // and the blank field because alignment would put a 0 into it.
  EXPECT_FALSE(IsRightAlignedNumberOrZeroOf<4>("  01"));
  EXPECT_FALSE(IsRightAlignedNumberOrZeroOf<6>("12    "));
  EXPECT_FALSE(IsRightAlignedNumberOrZeroOf<6>("      "));
}

// The alignment written into a field's own bytes, over every text of up to
// 5 characters of the alphabet above and widths narrower, equal and wider:
// the bytes of the string form, and in the text's own width a result the
// quick test takes as it is (a field aligned once is left alone after).
TEST_F(NumberText, RightAlignNumberOrZeroIntoWritesTheStringFormInPlace) {
  const std::string alphabet = " 05-x";
  for (size_t length = 1; length <= 5; ++length) {
    std::vector<size_t> digits(length, 0);
    for (;;) {
      std::string text(length, ' ');
      for (size_t i = 0; i < length; ++i) text[i] = alphabet[digits[i]];
      // For length 1 the second width is 0, which the loop skips.
      for (const size_t width : {size_t(1), length - 1, length, length + 3}) {
        if (width == 0) continue;
        const std::string want = RightAlignNumberOrZero(text, int(width));
        // The # bytes behind the field are a guard: the function may write width bytes and must
        // leave the rest alone.
        std::string out(60, '#');
        RightAlignNumberOrZeroInto(out.data(), text, int(width));
        ASSERT_EQ(out.substr(0, width), want) << "[" << text << "] " << width;
        ASSERT_EQ(out.substr(width), std::string(60 - width, '#')) << "[" << text << "] " << width;
        if (width == length) {
          EXPECT_TRUE(IsRightAlignedNumberOrZero(want)) << "[" << text << "]";
        }
      }
      // Source and destination are the same bytes here, so writing must not destroy characters
      // still to be read. The expected text comes from the untouched copy.
      std::string same = text;  // the text is the field itself
      RightAlignNumberOrZeroInto(same.data(), same, int(length));
      ASSERT_EQ(same, RightAlignNumberOrZero(text, int(length))) << "[" << text << "]";
      size_t i = 0;
      while (i < length && ++digits[i] == alphabet.size()) digits[i++] = 0;
      if (i == length) break;
    }
  }
  // The buffer has exactly 50 bytes although the width is 60: the 50-character limit has to hold
  // for the writing too.
  std::string wide(50, ' ');
  RightAlignNumberOrZeroInto(wide.data(), "12345678901234567890123456789012345678901234567890123", 60);
  EXPECT_EQ(wide, "12345678901234567890123456789012345678901234567890");
}

// The length never changes. A carry turns a blank into 1 (" 99" gives "100") and steps any other
// character by one (A9 gives B0), but a carry past the left end is lost, so 99 becomes 00. A text
// whose last character is no digit stays as it is.
TEST_F(NumberText, IncrementNumberText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  9", " 10"}, {"199", "200"}, {"9", "0"}, {"99", "00"},     {" 99", "100"},
      {"A9", "B0"},   {"12 ", "12 "}, {"", ""},   {"0041", "0042"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    IncrementNumberText(t);
    EXPECT_EQ(t, c.out) << "[" << c.in << "]";
    EXPECT_EQ(IncrementedNumberText(c.in), c.out);
  }
}

TEST_F(NumberText, RealTextKeysSortNumerically) {
  const std::vector<double> values = {-1234.5, -2, -1, -0.5, 0, 0.01, 1, 2, 99.99, 1234.5};
  for (bool descending : {false, true}) {
    std::vector<std::string> keys;
    for (double v : values) keys.push_back(RealTextKey(v, descending, 10, 2));
    for (size_t i = 1; i < keys.size(); ++i) {
      // Keys are compared as plain texts, so they need equal lengths, and the strict comparisons
      // below also demand that different values get different keys.
      EXPECT_EQ(keys[i].size(), 10u);
      if (descending) EXPECT_GT(keys[i - 1], keys[i]) << values[i];
      else EXPECT_LT(keys[i - 1], keys[i]) << values[i];
    }
  }
  // 12.50 without its point is 1250, zero-filled to 7 places behind a leading 1. The point takes
  // one of the 8 places; with no decimals there is no point, and width 6 gives 7 characters.
  EXPECT_EQ(RealTextKey(12.5, false, 8, 2), "10001250");
  EXPECT_EQ(RealTextKey(0, false, 6, 0), "1000000");
}

TEST_F(NumberText, Tests) {
  // Blanks may stand anywhere among the zeros, but a decimal point already makes the text
  // non-blank.
  for (const char* t : {"", "   ", "000", " 0 0 "}) EXPECT_TRUE(IsBlankOrZero(t)) << "[" << t << "]";
  for (const char* t : {"0.0", "O", "1"}) EXPECT_FALSE(IsBlankOrZero(t)) << t;
  EXPECT_TRUE(IsZeroPercentText(" 0.00 %"));
  EXPECT_FALSE(IsZeroPercentText("0.01%"));
  EXPECT_TRUE(IsCommentLine("; note"));
  EXPECT_FALSE(IsCommentLine(""));
  EXPECT_FALSE(IsCommentLine(" ;"));
  // The value tested is the middle argument, between the low and the high bound, and both bounds
  // count as inside.
  EXPECT_TRUE(TextBetween("100", "100", "200"));
  EXPECT_TRUE(TextBetween("100", "150", "200"));
  EXPECT_TRUE(TextBetween("100", "200", "200"));
  EXPECT_FALSE(TextBetween("100", "201", "200"));
  EXPECT_TRUE(TextBetween("A", std::string(1, char(0x80)), std::string(1, char(0x90))));  // bytes unsigned
  EXPECT_TRUE(NumberTextBetween(" 9", "10", "100"));
  EXPECT_FALSE(TextBetween("9", "10", "100"));  // as texts "9" sorts after "10"
  EXPECT_TRUE(NumberTextBetween("9", "10", "100"));
  EXPECT_TRUE(LongBetween(-5, -5, 5));
  EXPECT_FALSE(LongBetween(-5, 6, 5));
  // The first three letters decide, in either case: ANONE passes and AN is too short.
  EXPECT_TRUE(IsYesText("ano"));
  EXPECT_TRUE(IsYesText("ANONE"));
  EXPECT_FALSE(IsYesText("AN"));
  EXPECT_FALSE(IsYesText("NE"));
}

TEST_F(NumberText, Conversions) {
  // A trailing blank spoils the number and gives 0, a leading one does not. At most five
  // characters are read, and the result wraps to 16 bits: 70000 becomes 4464.
  EXPECT_EQ(TextToWord("12 "), 0);
  EXPECT_EQ(TextToWord(" 12"), 12);
  EXPECT_EQ(TextToWord("123456"), 12345);
  EXPECT_EQ(TextToWord("70000"), 70000 - 65536);
  EXPECT_EQ(TextToWord("-1"), 65535);
  EXPECT_EQ(TextToWord("abc"), 0);
  EXPECT_EQ(ShortTextToInt("-12"), -12);
  EXPECT_EQ(ShortTextToInt("1234"), 123);
  // Blanks at both ends are allowed here, unlike in TextToWord, and a value beyond 32 bits gives 0
  // instead of wrapping.
  EXPECT_EQ(TextToLongInt("  -123456789  "), -123456789);
  EXPECT_EQ(TextToLongInt("99999999999"), 0);
  EXPECT_EQ(TextToLongInt("1x"), 0);
  EXPECT_DOUBLE_EQ(TextToReal("  12.50"), 12.5);
  EXPECT_DOUBLE_EQ(TextToReal("1234567890.12345"), 1234567890.12);  // the first 13 characters
  EXPECT_EQ(TextToReal("12.5 "), 0);
  EXPECT_EQ(TextToDateDefault("05.03.2024"), DMYToDate(5, 3, 2024));
  EXPECT_EQ(TextToDateDefault("31.02.2024"), 0);
  EXPECT_EQ(WordToText(65535), "65535");
  EXPECT_EQ(ByteToText(7), "7");
  EXPECT_EQ(IntToText2(5), " 5");
  // Too long a number keeps its first two characters, not its last two.
  EXPECT_EQ(IntToText2(123), "12");
  // The first two characters of the number printed at least two wide.
  for (int32_t v : {-2147483647 - 1, -1000, -100, -99, -10, -9, -1, 0, 1, 9, 10, 42, 99, 100, 999, 1000, 2147483647}) {
    char b[16];
    std::snprintf(b, sizeof b, "%2d", int(v));
    EXPECT_EQ(IntToText2(v), std::string(b).substr(0, 2)) << v;
  }
  EXPECT_EQ(IntToText3(-5), " -5");
  EXPECT_EQ(IntToText2ZeroPad(5), "05");
  EXPECT_EQ(IntToTextZeroPad(42, 5), "00042");
  // 123456 % 65536 is 57920: the 3 is a minimum width, and a longer number is not cut.
  EXPECT_EQ(IntToTextZeroPad(123456 % 65536, 3), "57920");
  EXPECT_EQ(RealToText2(-1234.567), "     -1234.57");
  EXPECT_EQ(YesNoText(true), "ANO");
  EXPECT_EQ(YesNoText(false), "NE");
  // An empty picture selects the default in the second argument; the real and integer forms below
  // do the same.
  EXPECT_EQ(DateToTextDefault("", "dd.mm.rr", DMYToDate(1, 2, 2024)), "01.02.24");
  EXPECT_EQ(DateToTextDefault("d.m.rrrr", "dd.mm.rr", DMYToDate(1, 2, 2024)), "1.2.2024");
  EXPECT_EQ(FormatRealByPicture("", "#####.##", 3.14159), "    3.14");
  EXPECT_EQ(FormatRealByPicture("##.#", "#####.##", 3.14159), " 3.1");
  EXPECT_EQ(FormatIntegerByPicture("", "###,###", 12345), " 12,345");
}

TEST_F(NumberText, TextPictures) {
  // An empty picture returns the text untouched, blanks included.
  EXPECT_EQ(FormatByTextPicture("", " ab "), " ab ");
  // "@": trimmed and zero-padded on the left; the marker takes its neighbour.
  EXPECT_EQ(FormatByTextPicture("@XXXX", " 42 "), "00042");
  // "&": trimmed and blank-padded on the right.
  EXPECT_EQ(FormatByTextPicture("&!!!", " ab "), "AB  ");
  EXPECT_EQ(FormatByTextPicture("XX-XX", "abcd"), "ab-cd");
  // The installed entry-field formatter receives the prepared picture.
  std::string seenPicture;
  uint16_t seenOptions = 0;
  // Declared after the two variables its lambda refers to, so it is destroyed before them.
  THookScope<std::string(std::string_view, std::string_view, uint16_t)> scope(
      TextPictureFormatHook, [&](std::string_view p, std::string_view v, uint16_t o) {
        seenPicture = std::string(p);
        seenOptions = o;
        return std::string(v);
      });
  // The lambda returns the value it receives, so the zeros in front of the 7 are not the hook's
  // work.
  EXPECT_EQ(FormatByTextPicture("@999", "7"), "0007");
  EXPECT_EQ(seenPicture, "9999");
  EXPECT_EQ(seenOptions, 616);
}

TEST_F(NumberText, HexAndBase47) {
  EXPECT_EQ(HexWordValue("1A2B"), 0x1A2B);
  // Word digits count from the left and missing ones are zero, so 1a is 0x1A00. HexByteValue below
  // differs: a single A is 10, not 160.
  EXPECT_EQ(HexWordValue("1a"), 0x1A00);
  EXPECT_EQ(HexWordValue(""), 0);
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('G'), 0);
  EXPECT_EQ(HexDigitValueUpper('a'), 0);
  EXPECT_EQ(HexDigitValueUpper('F'), 15);
  EXPECT_EQ(HexByteFromText("$7F"), 127);
  EXPECT_EQ(HexByteFromText("7F"), 127);
  EXPECT_EQ(HexByteValue("A"), 10);
  EXPECT_EQ(HexByteValue("A0"), 160);
  EXPECT_EQ(HexByteText(127), "$7F");
  EXPECT_EQ(HexByteText(0), "$00");
  EXPECT_EQ(DigitChar(36), '{');
  EXPECT_EQ(DigitChar(47), '~');
  // A value above 47 falls back to 0, just as CharToDigit gives 0 for an unknown character.
  EXPECT_EQ(DigitChar(50), '0');
  EXPECT_EQ(CharToDigit('{'), 36);
  EXPECT_EQ(CharToDigit('z'), 35);
  EXPECT_EQ(CharToDigit('%'), 0);
  for (int v = 0; v <= 47; ++v) EXPECT_EQ(CharToDigit(DigitChar(v)), v);
  EXPECT_EQ(NumberToBase47Text(47), "000010");
  EXPECT_EQ(NumberToBase47Text(46), "00000@");
  EXPECT_EQ(NumberToBase47Text(0), "000000");
  EXPECT_EQ(NumberToBase47Text(-5), "000000");
  // 47^6 is 10779215329, so every value below ten thousand million fits in six digits; values from
  // there on, and negative ones, give all zeros.
  EXPECT_EQ(NumberToBase47Text(10000000000.0), "000000");
  EXPECT_EQ(NumberToBase47Text(2209 * 3 + 47 * 2 + 1), "000321");
  // The largest value keeps six digits.
  std::string top = NumberToBase47Text(9999999999.0);
  double back = 0;
  // Reads the digits back from the highest; a double holds whole numbers of this size exactly.
  for (char c : top) back = back * 47 + CharToDigit(c);
  EXPECT_EQ(back, 9999999999.0);
}

TEST_F(NumberText, LayoutAndQuoting) {
  EXPECT_EQ(HorizontalLine(3), std::string(3, char(196)));
  // The text is trimmed and one blank kept before it: three dots, a blank and 12 fill the 6
  // places. This form leaves a longer text whole, while the left-aligned form cuts it.
  EXPECT_EQ(RightAlignWithFill("  12", '.', 6), "... 12");
  EXPECT_EQ(RightAlignWithFill("123456789", '.', 6), "123456789");
  EXPECT_EQ(LeftAlignWithFill("  ab ", '.', 6), "ab ...");
  EXPECT_EQ(LeftAlignWithFill("abcdefgh", '.', 6), "abcdef");
  std::string a = "one", b = "two";
  SwapTexts10(a, b);
  EXPECT_EQ(a, "two");
  EXPECT_EQ(b, "one");
  EXPECT_EQ(AddDoubleQuotes("x"), "\"x\"");
  EXPECT_EQ(AddDoubleQuotes(std::string(60, 'a')).size(), 50u);
  EXPECT_EQ(RemoveDoubleQuotes("\"x\""), "x");
  EXPECT_EQ(RemoveDoubleQuotes("x\""), "x");
  // Only an outer pair with no quote inside is taken off, so 'a'b' stays as it is.
  const struct {
    const char* in;
    const char* out;
  } quotes[] = {{" 'abc' ", "abc"}, {"'a'b'", "'a'b'"}, {"'", ""}, {"''", ""}, {"abc", "abc"}};
  for (const auto& q : quotes) {
    std::string t = q.in;
    StripQuotes(t);
    EXPECT_EQ(t, q.out) << q.in;
  }
  std::string tok;
  EXPECT_TRUE(ReadQuotedToken("'abc' rest", tok));
  EXPECT_EQ(tok, "abc");
  EXPECT_FALSE(ReadQuotedToken("abc'", tok));
  // The closing quote is present, yet 80 characters are refused; an explicit limit of 3 below only
  // shortens the token.
  EXPECT_FALSE(ReadQuotedToken("'" + std::string(80, 'x') + "'", tok));
  EXPECT_TRUE(ReadQuotedToken("'abcdef'", tok, 3));
  EXPECT_EQ(tok, "abc");
}

TEST_F(NumberText, SqlQuotingDoublesApostrophes) {
  EXPECT_EQ(SqlQuotedText(" O'Brien "), "'O''Brien'");
  EXPECT_EQ(SqlQuotedText("a'b'c"), "'a''b''c'");
  EXPECT_EQ(SqlQuotedText("x'); DROP TABLE t; --"), "'x''); DROP TABLE t; --'");
  EXPECT_EQ(SqlQuotedText("C:\\data"), "'C:\\data'");
  // With the flag set, backslashes are doubled as well as apostrophes.
  EXPECT_EQ(SqlQuotedText("C:\\data\\'", true), "'C:\\\\data\\\\'''");
  EXPECT_EQ(SqlQuotedText(""), "''");
  // Czech letters go out in the Windows code page.
  EXPECT_EQ(SqlQuotedText("Žluťoučký kůň"_kam), "'\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2'");
}

TEST_F(NumberText, ConfigurationLines) {
  std::string k, v;
  SplitKeyValue("  Klic  = hodnota ; poznamka", k, v);
  EXPECT_EQ(k, "Klic");
  EXPECT_EQ(v, "hodnota");
  // k and v still hold the former pair, so this also shows that a comment line clears them.
  SplitKeyValue("; Klic = hodnota", k, v);
  EXPECT_EQ(k, "");
  EXPECT_EQ(v, "");
  SplitKeyValue("Jen klic", k, v);
  EXPECT_EQ(k, "Jen klic");
  EXPECT_EQ(v, "");
  SplitKeyValue("A=", k, v);
  EXPECT_EQ(k, "A");
  EXPECT_EQ(v, "");
  // The first equals sign splits; later ones belong to the value.
  SplitKeyValue("A=b=c", k, v);
  EXPECT_EQ(v, "b=c");

  EXPECT_EQ(SectionName("[Firma]"), "Firma");
  // The bracket must be the very first character, the closing one must be there, and the name is
  // cut to 20 characters.
  EXPECT_EQ(SectionName(" [Firma]"), "");
  EXPECT_EQ(SectionName("[Firma"), "");
  EXPECT_EQ(SectionName("[" + std::string(30, 'S') + "]"), std::string(20, 'S'));

  // Kind 1 is a blank line or comment, 2 the [konec] line in either case, 0 anything else. The
  // line itself is trimmed and loses a comment behind its content, but one that starts with a
  // semicolon is left whole.
  const struct {
    const char* in;
    int kind;
    const char* after;
  } lines[] = {
      {"", 1, ""},
      {"; comment", 1, "; comment"},
      {"   ", 1, ""},
      {"   ; only a comment", 1, ""},
      {"[konec]", 2, "[konec]"},
      {"  [KONEC]  ; end", 2, "[KONEC]"},
      {"[KONECNE]", 0, "[KONECNE]"},
      {"Klic=1 ; note", 0, "Klic=1"},
      {"[]", 0, "[]"},
  };
  for (const auto& l : lines) {
    std::string t = l.in;
    EXPECT_EQ(ClassifyConfigLine(t), l.kind) << "[" << l.in << "]";
    EXPECT_EQ(t, l.after) << "[" << l.in << "]";
  }

  // 0 takes the part before the first separator and 1 all that follows it. With another number, or
  // with no separator, the whole trimmed text comes back.
  EXPECT_EQ(CutAtChar(':', " a : b : c ", 0), "a");
  EXPECT_EQ(CutAtChar(':', " a : b : c ", 1), "b : c");
  EXPECT_EQ(CutAtChar(':', " a : b ", 2), "a : b");
  EXPECT_EQ(CutAtChar(':', " ab ", 1), "ab");
  EXPECT_EQ(CutAtColon("x:y", 1), "y");
  EXPECT_EQ(CutAtSemicolon("x;y", 0), "x");
  EXPECT_EQ(CutAtEquals("x = y", 1), "y");
  EXPECT_EQ(TrimText("\t a b \r\n"), "a b");
}

TEST_F(NumberText, UpperCaseOfCzechLetters) {
  // The _kam literal puts the letters into Kamenický bytes, and the result is turned back to UTF-8
  // so that it can be compared with readable text.
  EXPECT_EQ(KamenickyToUtf8(KamUpCaseText("příliš žluťoučký kůň úpěl ďábelské ódy"_kam)),
            "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
  EXPECT_EQ(KamenickyToUtf8(KamUpCaseText("äöüľĺŕô"_kam)), "ÄÖÜĽĹŔÔ");
  EXPECT_EQ(KamUpCase('1'), '1');
}

}  // namespace
}  // namespace orb::common
