// The scans of fixed-width field texts take short cuts: TrimmedView and
// IsRightAlignedNumberOrZero skip blanks eight bytes at a time,
// IsDigitsBetweenBlanks tells a trimmed text of digits in one pass,
// PictureFieldValue reads its field without building texts, ParseDateText
// reads eight digits under a year, month and day picture directly, and
// ReadDecimalField reads a number field in one pass where DecimalTextToReal
// read the trimmed text. The forms they replaced are kept here as the
// oracle: both must agree on random texts of every length up to past the
// longest field, made of the characters where the rules turn (blanks,
// control bytes, 32 and 33, digits, signs, letters and bytes from 128 on).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::common {
namespace {

std::string_view OldTrimmedView(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<uint8_t>(s[a]) <= 32) ++a;
  while (b > a && static_cast<uint8_t>(s[b - 1]) <= 32) --b;
  return s.substr(a, b - a);
}

bool OldIsRightAlignedNumberOrZero(std::string_view text) {
  if (text.empty() || text.size() > 50) return false;
  if (text.size() == 1) return text[0] != ' ';
  size_t k = 0;
  while (k < text.size() && text[k] == ' ') ++k;
  if (k == text.size()) return false;
  if (k + 1 == text.size() && text[k] == '0') return true;
  if (text[k] != '-' && (text[k] < '1' || text[k] > '9')) return false;
  for (size_t i = k + 1; i < text.size(); ++i)
    if (text[i] != '-' && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

// The old reading of a field: the picture's run of the letter from the
// earlier of its two cases, its non-blank characters as a 16-bit integer.
int16_t OldPictureFieldValue(std::string_view picture, std::string_view text, char letter, int16_t errorValue,
                             int16_t defaultValue) {
  const std::string pic(picture.substr(0, std::min(picture.size(), kMaxPicture)));
  const char lo = char(std::tolower(letter)), up = char(std::toupper(letter));
  const size_t start = std::min(pic.find(lo), pic.find(up));
  if (start == std::string::npos || text.size() != pic.size()) return defaultValue;
  size_t end = start;
  while (end < pic.size() && (pic[end] == lo || pic[end] == up)) ++end;
  std::string digits;
  for (size_t p = start; p < end; ++p)
    if (text[p] != ' ') digits += text[p];
  if (digits.empty()) return defaultValue;
  size_t i = 0;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') negative = digits[i++] == '-';
  if (i >= digits.size()) return errorValue;
  int32_t v = 0;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return errorValue;
    v = v * 10 + (digits[i] - '0');
    if (v > 32768) return errorValue;
  }
  if (negative) v = -v;
  if (v > 32767 || v < -32768) return errorValue;
  return int16_t(v);
}

// A literal's characters, zero bytes among them.
template <size_t N>
std::string Chars(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string RandomText(std::mt19937& random, std::string_view alphabet, size_t length) {
  std::string text(length, ' ');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

TEST(TextScanPaths, TrimmingAndTheNumberChecksAgreeWithTheOldForms) {
  // Blanks weighted up, so that long runs of them occur at both ends.
  const std::string alphabet = Chars(
      "       \0\t\x1f\x20\x21"
      "0000155--x\xa0\xff");
  std::mt19937 random(1229);
  for (int i = 0; i < 400000; ++i) {
    const size_t length = random() % 60;
    std::string text = RandomText(random, alphabet, length);
    // Every other text right-aligned digits after blanks, as number fields hold them.
    if (i & 1) {
      const size_t blanks = length ? random() % (length + 1) : 0;
      for (size_t k = 0; k < length; ++k) text[k] = k < blanks ? ' ' : char('0' + random() % 10);
      if (blanks < length && random() % 4 == 0) text[blanks] = '-';
    }
    const std::string_view fast = TrimmedView(text), old = OldTrimmedView(text);
    ASSERT_EQ(fast.data(), old.data()) << "[" << text << "]";
    ASSERT_EQ(fast.size(), old.size()) << "[" << text << "]";
    ASSERT_EQ(IsRightAlignedNumberOrZero(text), OldIsRightAlignedNumberOrZero(text)) << "[" << text << "]";
    const bool digits = std::all_of(old.begin(), old.end(), [](char c) { return c >= '0' && c <= '9'; });
    ASSERT_EQ(IsDigitsBetweenBlanks(text), digits) << "[" << text << "]";
  }
}

TEST(TextScanPaths, DigitsBetweenBlanksAgreeWithTheOldForm) {
  // The bytes on both sides of the digits and of 32, weighted to digits and
  // blanks, so that runs of digits broken by a blank or by a byte next to
  // a digit ('/', ':', a digit with its top bit set) fall at every place
  // of the texts up to the two words the check reads them in, and past.
  const std::string alphabet = Chars(
      "0123456789"
      "0123456789"
      "     \0\x1f\x21/:\xb0\xb9\xff");
  std::mt19937 random(1705);
  for (int i = 0; i < 400000; ++i) {
    const size_t length = random() % 21;
    std::string text = RandomText(random, alphabet, length);
    // Every other text digits between blanks, with one byte changed now and then.
    if (i & 1) {
      const size_t a = length ? random() % (length + 1) : 0, b = a + (length > a ? random() % (length - a + 1) : 0);
      for (size_t k = 0; k < length; ++k) text[k] = k >= a && k < b ? char('0' + random() % 10) : ' ';
      if (length && random() % 2) text[random() % length] = alphabet[random() % alphabet.size()];
    }
    const std::string_view old = OldTrimmedView(text);
    const bool digits = std::all_of(old.begin(), old.end(), [](char c) { return c >= '0' && c <= '9'; });
    ASSERT_EQ(IsDigitsBetweenBlanks(text), digits) << "[" << text << "]";
  }
}

TEST(TextScanPaths, DecimalFieldsReadAsTheTrimmedTextReads) {
  auto old = [](std::string_view text, double& value) {
    const std::string_view t = OldTrimmedView(text);
    bool ok = true;
    value = t.empty() ? 0.0 : DecimalTextToReal(t, &ok);
    return ok;
  };
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // Fixed cases where the shapes turn, then random ones: blanks and control
  // bytes around a sign, up to 20 digits, a point, an exponent or a stray
  // character anywhere.
  std::vector<std::string> texts = {"",
                                    "   ",
                                    "\t",
                                    "0",
                                    "-0.00",
                                    "+1.5",
                                    "  12.50",
                                    "12.50  ",
                                    " -.5 ",
                                    ".",
                                    "-",
                                    "+",
                                    "1.",
                                    "1.2.3",
                                    "1 2",
                                    "1e5",
                                    " 1E-2 ",
                                    "1e",
                                    "--1",
                                    "0x10",
                                    "1,5",
                                    "999999999999999",
                                    "9999999999999999",
                                    "12345678901234567890",
                                    "1234567890.12345",
                                    std::string("\0"
                                                "7",
                                                2),
                                    "\xa0"
                                    "5"};
  const std::string alphabet = Chars(
      "     \t\0"
      "0123456789"
      "0123456789"
      "..--+eEx\xa0");
  std::mt19937 random(14);
  for (int i = 0; i < 300000; ++i) {
    if (i % 3 == 0) {
      texts.push_back(RandomText(random, alphabet, random() % 24));
      continue;
    }
    // A number as a field holds it: blanks, a sign, digits, a point, digits, blanks.
    std::string t(random() % 6, ' ');
    if (random() % 3 == 0) t += "-";
    t += RandomText(random, "0123456789", random() % 12);
    if (random() % 2) t += "." + RandomText(random, "0123456789", random() % 9);
    t += std::string(random() % 3, ' ');
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    double fast = -1, slow = -2;
    const bool fastOk = ReadDecimalField(t, fast), slowOk = old(t, slow);
    ASSERT_EQ(fastOk, slowOk) << "[" << t << "]";
    ASSERT_EQ(bits(fast), bits(slow)) << "[" << t << "]";
  }
}

TEST(TextScanPaths, PictureFieldsReadAsTheOldFormReadsThem) {
  const std::string_view pictures[] = {
      "RRRRmmdd", "rrrrmmdd", "dd.mm.rrrr", "dd.MM.rr",
      "mm/dd",    "dRdR",     "hh:mm",      "dddddddddddddddddddddddddddddddddddddddddddd"};
  const std::string alphabet = "  0123456789+-x.";
  std::mt19937 random(2026);
  for (int i = 0; i < 200000; ++i) {
    const std::string_view picture = pictures[random() % std::size(pictures)];
    // Mostly as long as the picture (the only length read), sometimes not.
    const size_t length = random() % 8 ? std::min(picture.size(), kMaxPicture) : random() % 50;
    const std::string text = RandomText(random, alphabet, length);
    for (char letter : {'d', 'm', 'r', 'R', 'h', 'n'})
      ASSERT_EQ(PictureFieldValue(picture, text, letter, -7, 99), OldPictureFieldValue(picture, text, letter, -7, 99))
          << picture << " [" << text << "] " << letter;
  }
}

TEST(TextScanPaths, DatesReadAsTheirThreeFieldsRead) {
  const std::string_view pictures[] = {"RRRRmmdd", "rrrrmmdd", "rrrrMMDD",  "RRRRmmDD", "rRrRMmDd",
                                       "ddmmrrrr", "rrrrmmd ", "rrrrmmdd.", "rrrrmmdD"};
  const std::string alphabet =
      "   0123456789"
      "0123456789"
      "+-/:";
  std::mt19937 random(8);
  for (int i = 0; i < 200000; ++i) {
    const std::string_view picture = pictures[random() % std::size(pictures)];
    std::string text;
    if (i % 4 == 0) {
      text = RandomText(random, alphabet, random() % 3 ? 8 : random() % 10);
    } else {
      // A date of any year, month and day, valid or not, sometimes with a blank.
      char b[16];
      std::snprintf(b, sizeof b, "%04d%02d%02d", int(random() % 10000), int(random() % 14), int(random() % 33));
      text = b;
      if (random() % 8 == 0) text[random() % 8] = ' ';
    }
    int16_t d = -1, m = -1, y = -1;
    const bool ok = ParseDateText(picture, text, d, m, y);
    const int16_t od = OldPictureFieldValue(picture, text, 'd', 0, 0);
    const int16_t om = OldPictureFieldValue(picture, text, 'm', 0, WorkingMonth());
    const int16_t oy = OldPictureFieldValue(picture, text, 'r', 0, WorkingYear());
    ASSERT_EQ(ok, ValidDate(od, om, oy)) << picture << " [" << text << "]";
    ASSERT_EQ(d, od) << picture << " [" << text << "]";
    ASSERT_EQ(m, om) << picture << " [" << text << "]";
    ASSERT_EQ(y, oy) << picture << " [" << text << "]";
  }
}

}  // namespace
}  // namespace orb::common
