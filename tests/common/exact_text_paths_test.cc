// The exact whole-number paths of amount and date texts beside the general
// paths they replace, kept here as they were: the decimal text printed to
// 60 places and rounded from its digits, the picture filled from that text,
// and the date filled field by field. Every value and picture must give the
// same bytes on both.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/real48.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/periods.h"

namespace orb::common {
namespace {

// The yardstick for RealToDecimalText. It rounds on the digits of the exact binary value, halves
// away from zero: 0.125 to two places gives 0.13, while 2.675 is stored slightly below its name
// and gives 2.67.
std::string PrintedDecimalText(double x, int width, int decimals) {
  // Infinity and NaN would print without a decimal point to split at, so they count as 0.
  if (!std::isfinite(x)) x = 0;
  if (decimals < 0) decimals = 0;
  // Limits the places to 30, so the rounding digit frac[decimals] always lies within the 60
  // printed ones.
  if (decimals > 30) decimals = 30;
  // The sign is kept aside and the magnitude printed, so the carry below works on digits alone.
  bool neg = std::signbit(x);
  // The largest double has 309 whole digits; with the point and 60 places that makes 370
  // characters.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.60f", std::fabs(x));
  std::string s(buf);
  size_t point = s.find('.');
  std::string intPart = s.substr(0, point);
  std::string frac = s.substr(point + 1);
  bool up = frac[size_t(decimals)] >= '5';
  std::string digits = intPart + frac.substr(0, size_t(decimals));
  if (up) {
    // Carries from the right: nines turn to 0 until a digit can be raised. 99.96 to one place
    // keeps "999", which becomes "000" and then "1000" with the 1 put in front, read as 100.0.
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[size_t(i)] == '9') {
        digits[size_t(i)] = '0';
      } else {
        ++digits[size_t(i)];
        break;
      }
    }
    if (i < 0) digits.insert(0, "1");
  }
  // Split by counting from the right end, because the carry may have added a digit at the front.
  std::string ip = digits.substr(0, digits.size() - size_t(decimals));
  std::string fp = digits.substr(digits.size() - size_t(decimals));
  size_t nz = ip.find_first_not_of('0');
  ip = nz == std::string::npos ? "0" : ip.substr(nz);
  // A minus is dropped when nothing but zeros is left: -0.004 to two places is "0.00".
  bool allZero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
  std::string r = (neg && !allZero ? "-" : "") + ip;
  if (decimals > 0) r += "." + fp;
  // Blanks go in front; a text longer than the width is not cut.
  if (int(r.size()) < width) r.insert(0, size_t(width) - r.size(), ' ');
  return r;
}

bool IsDigitPos(char c) { return c == '#' || c == '&'; }

// The yardstick for the picture formatters. The value is rounded to as many places as there are
// digit positions after decimalPos; decimals are then filled left to right and whole digits right
// to left. "#,###.##" with -12.5 gives "  -12.50". With npos the whole picture is an integer part.
std::string PrintedFormat(std::string_view pic, size_t decimalPos, double value) {
  std::string out(pic);
  int decimals = 0;
  bool dashes = false;
  if (decimalPos != std::string_view::npos) {
    for (size_t i = decimalPos + 1; i < pic.size(); ++i) {
      if (IsDigitPos(pic[i])) ++decimals;
      // One '&' after the decimal position is enough to turn all zero decimals into dashes:
      // "##.&&&" with 5 gives " 5.---".
      if (pic[i] == '&') dashes = true;
    }
  }
  std::string text = PrintedDecimalText(value, 0, decimals);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  std::string intDigits = text.substr(0, text.find('.'));
  std::string fracDigits = decimals > 0 ? text.substr(text.find('.') + 1) : std::string();
  size_t intEnd = decimalPos == std::string_view::npos ? pic.size() : decimalPos;

  size_t intPositions = 0;
  for (size_t i = 0; i < intEnd; ++i)
    if (IsDigitPos(pic[i])) ++intPositions;
  // A picture without whole positions drops a lone 0, so ".##" shows 0.5 as ".50". A negative
  // value keeps its 0, which then has no place and ends in asterisks.
  if (intDigits == "0" && !negative && intPositions == 0) intDigits.clear();

  if (decimalPos != std::string_view::npos) {
    bool allZero = fracDigits.find_first_not_of('0') == std::string::npos;
    size_t k = 0;
    for (size_t i = decimalPos + 1; i < pic.size(); ++i) {
      if (!IsDigitPos(pic[i])) continue;
      // k stays within fracDigits because decimals was counted over these same positions.
      out[i] = (dashes && allZero) ? '-' : fracDigits[k];
      ++k;
    }
  }

  size_t k = intDigits.size();
  bool signPending = negative;
  // Runs from the right so that the digits end at the decimal position; the first free place to
  // their left takes the minus and the rest become blanks.
  for (size_t i = intEnd; i-- > 0;) {
    char p = pic[i];
    if (IsDigitPos(p)) {
      if (k > 0) {
        out[i] = intDigits[--k];
      } else if (signPending) {
        out[i] = '-';
        signPending = false;
      } else {
        out[i] = ' ';
      }
    } else if (p == ',' || p == '.') {
      // A separator stays only while digits remain to its left. Otherwise its place can carry the
      // sign: "#,###" with -123 gives " -123".
      if (k > 0) {
        out[i] = p;
      } else if (signPending) {
        out[i] = '-';
        signPending = false;
      } else {
        out[i] = ' ';
      }
    }
  }
  // Digits or a sign without a place mean overflow. The text is rebuilt from the picture, which
  // also discards the decimals already filled: "##.##" with 123 gives "**.**".
  if (k > 0 || signPending) {
    out = std::string(pic);
    for (char& c : out)
      if (IsDigitPos(c)) c = '*';
  }
  return out;
}

// The yardstick for the date texts: each field is looked up by its letter and written to a
// separate buffer, which is laid over the picture at the end.
std::string FilledDate(std::string_view picture, int16_t day, int16_t month, int16_t year) {
  std::string pic(picture.substr(0, std::min(picture.size(), kMaxPicture)));
  int16_t y = int16_t(ExpandTwoDigitYear(year));
  // A zero byte marks a position no field has written; there the picture's own character is kept.
  std::string buf(pic.size(), '\0');
  FillPictureField(pic, buf, 'm', month);
  FillPictureField(pic, buf, 'd', day);
  FillPictureField(pic, buf, 'r', y);
  FillPictureField(pic, buf, 'n', month);
  TDayNumber date = DMYToDate(day, month, y);
  // When DMYToDate gives 0 there is no weekday to compute, and 7 is filled in its place.
  FillPictureField(pic, buf, 'w', date == 0 ? 7 : DayOfWeek(date));
  // Separators are replaced in the picture before the buffer goes over it, so the filled fields
  // are not affected.
  for (char& c : pic)
    if (c == '/') c = kDateSeparator;
  for (size_t i = 0; i < pic.size(); ++i)
    if (buf[i] != '\0') pic[i] = buf[i];
  return pic;
}

// Takes the last five characters of the padded number, swaps the last two pairs and leaves out the
// first character: 2403 becomes "02403" and then "03-24". A minus counts as a character, so -5 is
// "-0005" and gives "05-00".
std::string PrintedPeriodNumber(int number) {
  char b[16];
  std::snprintf(b, sizeof b, "%05d", number);
  std::string s = b;
  if (s.size() > 5) s = s.substr(s.size() - 5);
  return s.substr(3, 2) + "-" + s.substr(1, 2);
}

// The values the amounts meet and those at the edges of the exact path:
// hundredths of every size, halves and near-halves at each decimal, the
// reals of the 6-byte fields, negative zero, the ends of the exact range,
// huge, tiny, subnormal and non-finite values, and random bit patterns.
std::vector<double> Values() {
  // Halves that binary holds exactly, such as 0.125, stand beside those it cannot hold. 0.005 is
  // stored slightly above and 1.005 slightly below, so to two places they must give 0.01 and 1.00.
  std::vector<double> v = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           1.5,
                           2.5,
                           0.125,
                           -0.125,
                           0.005,
                           -0.005,
                           0.015,
                           1.0015,
                           0.045,
                           1.005,
                           2.675,
                           -2.675,
                           0.0049999999999999999,
                           999999999999.995,
                           -999999999999.995,
                           99999999999.99,
                           9999999999999.99,
                           1e15,
                           1e17,
                           -1e17,
                           1e18,
                           1.8e19,
                           1e20,
                           9.2233720368547748e18,
                           9.2233720368547758e18,
                           std::ldexp(1.0, 63),
                           std::ldexp(1.0, 63) - 1024,
                           std::ldexp(1.0, 64),
                           1e300,
                           -1e300,
                           std::ldexp(1.0, -75),
                           std::ldexp(1.0, -76),
                           std::ldexp(1.5, -75),
                           1e-20,
                           -1e-30,
                           5e-31,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (int d = 0; d <= 10; ++d)
    for (int64_t n : {0LL, 1LL, 4LL, 5LL, 9LL, 12LL, 99LL, 12345LL, 999999LL, 123456789LL, 99999999999LL}) {
      // Lies halfway between two neighbours at d places: n = 12 and d = 2 give 0.125. The nearest
      // doubles on both sides are added too, where rounding must already go the other way if the
      // half is exact.
      const double half = (double(n) + 0.5) / std::pow(10.0, d);
      for (double x : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
        v.push_back(x);
        v.push_back(-x);
      }
    }
  // The fixed seed makes the generator repeat its numbers, so a failing value comes back in the
  // next run.
  std::mt19937_64 rng(20240331);
  std::uniform_int_distribution<int64_t> cents(-99999999999999LL, 99999999999999LL);
  std::uniform_int_distribution<int64_t> small(-100000, 100000);
  for (int i = 0; i < 3000; ++i) {
    v.push_back(double(cents(rng)) / 100);
    v.push_back(double(small(rng)) / 100);
    // Thousandths plus half a thousandth, so the tie falls at the third place.
    v.push_back(double(small(rng)) / 1000 + 0.0005);
    // Passing through the six-byte real cuts the precision, so the double that comes back is often
    // not the one nearest to the hundredths.
    v.push_back(TReal48(double(cents(rng)) / 100).ToDouble());
    v.push_back(TReal48(double(small(rng)) / 100 * 1.21).ToDouble());
    // Any bit pattern may come up, including infinities, NaN and subnormals.
    v.push_back(std::bit_cast<double>(rng()));
    // Every exponent around the exact path's range.
    v.push_back(std::ldexp(double(rng() >> 11), int(rng() % 180) - 190));
  }
  return v;
}

TEST(ExactTextPaths, DecimalTextIsThePrintedOneForEveryValue) {
  const std::vector<double> values = Values();
  // -1 and 31 lie outside the range and must act like 0 and 30.
  for (int decimals : {-1, 0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 30, 31})
    for (size_t i = 0; i < values.size(); ++i) {
      // Widths 0 to 23 go round with the values, so some texts need padding and others are already
      // too long.
      const int width = int(i % 24);
      ASSERT_EQ(RealToDecimalText(values[i], width, decimals), PrintedDecimalText(values[i], width, decimals))
          << std::hexfloat << values[i] << " decimals " << decimals << " width " << width;
    }
  // Widths of more blanks than the text is put together with, appended after a text already there.
  for (int width : {32, 33, 40, 54, 55, 80})
    for (size_t i = 0; i < values.size(); i += 7) {
      // The width applies to the appended number alone: the "x" must neither be counted nor
      // changed.
      std::string text = "x";
      AppendDecimalText(text, values[i], width, int(i % 10));
      ASSERT_EQ(text, "x" + PrintedDecimalText(values[i], width, int(i % 10)))
          << std::hexfloat << values[i] << " decimals " << i % 10 << " width " << width;
    }
}

// The pictures the amount and quantity settings make, each of their widths,
// and pictures with dashes, separators, other characters and no digits.
std::vector<std::string> Pictures() {
  std::vector<std::string> p = {
      "Kc ####.##", "##.&&&", "#,###.##", "######",         "###",    "#", ".##", ",&&", "##.", "abc", "",
      "#.#.#,#",    "&&&,&&", "-##,##-",  "####.###.###,&", "###.###"};
  // The picture builders read global settings, so each type has to be stored before they are
  // called.
  for (uint8_t masky = 0; masky <= 4; ++masky) {
    AmountPictureSettings.insTypMasky = masky;
    p.push_back(AmountPrintPicture());
    p.push_back(AmountEntryPicture());
    for (int w = 4; w <= 15; ++w) p.push_back(AmountPrintPictureWidth(w));
  }
  for (uint8_t q = 1; q <= 4; ++q) {
    AmountPictureSettings.pocetMistMnozstvi = q;
    p.push_back(QuantityPicture());
    for (int w = 3; w <= 14; ++w) {
      p.push_back(QuantityPictureComma(w));
      p.push_back(QuantityPrintPicture(w));
    }
  }
  // Puts the settings back, so the values tried above do not reach the tests that use these
  // pictures.
  ResetAmountPictureSettings();
  for (int w = 1; w <= 18; ++w)
    for (int d = 0; d < w; ++d) p.push_back(NumberPicture(w, d));
  std::mt19937 rng(131);
  // Repeats weight the draw: of ten characters four are '#' and two are '&', so most random
  // pictures have digit positions.
  const char kChars[] = "####&&,. x";
  for (int i = 0; i < 300; ++i) {
    std::string s(1 + rng() % 18, ' ');
    // sizeof counts the closing zero of the literal; the - 1 keeps it out of the pictures.
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    p.push_back(s);
  }
  return p;
}

TEST(ExactTextPaths, PicturesAreThePrintedOnesForEveryValue) {
  const std::vector<double> values = Values();
  const std::vector<std::string> pictures = Pictures();
  // Each picture takes every 31st value from a start that moves with k, so 31 pictures in a row
  // meet all the values between them without the cost of all pairs. The last ',' or '.' is passed
  // as the decimal position; earlier ones are separators.
  for (size_t k = 0; k < pictures.size(); ++k)
    for (size_t i = k % 31; i < values.size(); i += 31)
      ASSERT_EQ(FormatNumberPicture(pictures[k], values[i]),
                PrintedFormat(pictures[k], pictures[k].find_last_of(",."), values[i]))
          << "\"" << pictures[k] << "\" " << std::hexfloat << values[i];
  // Whole numbers have no decimal position, so here the last separator is treated like the others.
  // The smallest int is written as a difference because 2147483648 does not fit an int.
  for (const std::string& picture : pictures)
    for (int32_t n : {0, 1, -1, 12, -12, 999, 1000, -1234, 1234567, -2147483647 - 1, 2147483647})
      ASSERT_EQ(FormatIntegerPicture(picture, n), PrintedFormat(picture, std::string::npos, double(n)))
          << "\"" << picture << "\" " << n;
}

// The printed amount's own path beside the picture formatter it stands in
// for, under every picture type (4 and 5 have no picture of digits): the
// values of the other tests, the edges of the places a whole number and
// its sign take, halves of a hundredth, and a million amounts of every
// length in hundredths, through the record's six-byte reals as stored.
TEST(ExactTextPaths, PrintedAmountsAreThePicturesForEveryValue) {
  std::vector<double> values = Values();
  // Adds the edge and the nearest double on each side of it, in both signs, to catch a limit that
  // is off by one step.
  const auto withNeighbours = [&values](double edge) {
    for (double x : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300)}) {
      values.push_back(x);
      values.push_back(-x);
    }
  };
  for (double edge :
       {9.99, 99.99,         999.99, 1000.0,         999999.99, 1000000.0,       99999999.99,  999999999.99,
        1e9,  9999999999.99, 1e10,   99999999999.99, 1e11,      999999999999.99, 1e12,         1e13,
        1e18, 1e19,          0.0,    0.001,          0.004,     0.005,           0.0049999999, 0.01,
        0.05, 0.1,           0.995,  9.995,          0.125,     2.675,           1.005})
    withNeighbours(edge);
  // Halves of a hundredth that carry into one more whole place, and the
  // ends of the range laid out from the digits.
  for (double edge : {99999999.995, 999999999.995, 9999999999.995, 99999999999.995, 0x1p-11, 0x1p-8, 0x1p52, 0x1p53})
    withNeighbours(edge);
  values.push_back(-0.0);
  std::mt19937_64 rng(20270101);
  // Every binade from below 2^-11 (where the hundredths are 0) to above
  // 2^52, with random mantissas of either sign.
  for (int e = -12; e <= 56; ++e)
    for (int k = 0; k < 3000; ++k)
      values.push_back(std::ldexp(1.0 + double(rng() >> 12) * 0x1p-52, e) * (rng() % 2 ? -1 : 1));
  for (int i = 0; i < 1000000; ++i) {
    // Hundredths of 1 to 15 digits, stored as the record stores them.
    const int64_t bound = int64_t(std::pow(10.0, double(1 + i % 15)));
    // The remainder gives 0 to bound - 1 and the sign is drawn separately. With i % 15 = 4 the
    // bound is 100000, so the amounts reach 999.99.
    const int64_t cents = int64_t(rng() % uint64_t(bound)) * (rng() % 2 ? -1 : 1);
    // One amount in three stays a plain double; the others take the rounding of the six-byte real.
    values.push_back(i % 3 == 0 ? double(cents) / 100 : TReal48(double(cents) / 100).ToDouble());
  }
  for (uint8_t masky = 0; masky <= 5; ++masky) {
    AmountPictureSettings.insTypMasky = masky;
    const std::string picture = AmountPrintPicture();
    // Types 4 and 5 have no digits to get wrong, so every 97th value is enough for them.
    for (size_t i = 0; i < values.size(); i += masky < 4 ? 1 : 97) {
      char text[kAmountPrintWidth];
      FormatAmountForPrintTo(text, values[i]);
      // The buffer is exactly as wide as the printed amount and has no room set aside for a
      // closing zero, so the length is given. The picture's text must have that same length to be
      // equal.
      ASSERT_EQ(std::string(text, kAmountPrintWidth), FormatNumberPicture(picture, values[i]))
          << "type " << int(masky) << " " << std::hexfloat << values[i];
    }
  }
  ResetAmountPictureSettings();
}

TEST(ExactTextPaths, DatesAreTheFilledOnes) {
  // The first six are plain day, month and year pictures. The others depart from them in small
  // ways, with other separators, capitals, fields too long, too short or missing, and letters used
  // twice, and must still give the same bytes as the field-by-field filling.
  const char* const pictures[] = {"dd.mm.rr", "dd-mm-rr",   "dd/mm/rr",   "dd.mm.rrrr", "dd-mm-rrrr", "dd/mm/rrrr",
                                  "dd mm rr", "ddxmmxrr",   "dd.mm.rR",   "DD.MM.RR",   "dd.mm.rrr",  "dd.mm.rrrrr",
                                  "ddmmmrr",  "dd.mm.nn",   "dd.mm.ww",   "dd.mm.dd",   "mm.dd.rr",   "dd.mm.r",
                                  "dd.mm.",   "dd.mm.rrrR", "dd.MM.rrrr", "dd.mmnrr",   "dd.mm.rrww"};
  for (const std::string_view pic : pictures) {
    // All days of these years, among them 1900, which is not a leap year, and 2000 and 2024, which
    // are.
    for (int y : {1900, 1999, 2000, 2024, 2099})
      for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= DaysInMonth(int16_t(m), int16_t(y)); ++d)
          ASSERT_EQ(DMYToText(pic, int16_t(d), int16_t(m), int16_t(y)),
                    FilledDate(pic, int16_t(d), int16_t(m), int16_t(y)))
              << pic << " " << d << "." << m << "." << y;
    // Parts that form no date: zero, negative, too many digits for their field, and the largest
    // int16_t. Years such as 5, 49 and 99 also pass through the expansion of two-digit years.
    for (int d : {-1, 0, 9, 10, 99, 100, 32767})
      for (int m : {-5, 0, 1, 13, 99, 100})
        for (int y : {-1, 0, 5, 49, 50, 99, 100, 999, 9999, 10000, 32767})
          ASSERT_EQ(DMYToText(pic, int16_t(d), int16_t(m), int16_t(y)),
                    FilledDate(pic, int16_t(d), int16_t(m), int16_t(y)))
              << pic << " " << d << "." << m << "." << y;
  }
  for (int code = 0; code <= 4; ++code) {
    // Both pictures are made from this global setting, so it must be stored before they are asked
    // for.
    DateTextSettings.formatDatumu = uint8_t(code);
    for (const std::string& pic : {ShortDatePicture(), LongDatePicture()}) {
      // 5 March needs leading zeros in day and month; 31 December below fills both places.
      EXPECT_EQ(DateToText(pic, DMYToDate(5, 3, 2024)), FilledDate(pic, 5, 3, 2024)) << pic;
      EXPECT_EQ(DateToText(pic, DMYToDate(31, 12, 1999)), FilledDate(pic, 31, 12, 1999)) << pic;
    }
  }
  ResetDateTextSettings();
}

TEST(ExactTextPaths, PeriodNumbersAreThePrintedOnes) {
  // Covers negative numbers, numbers padded with zeros, and those above 99999, where the front is
  // cut: 120000 keeps "20000" and gives "00-00".
  for (int n = -1200; n <= 120000; ++n) ASSERT_EQ(PeriodNumberToText(n), PrintedPeriodNumber(n)) << n;
  // The ends of int give the longest texts, up to 11 characters with the minus.
  for (int n : {-2147483647 - 1, -99999, 999999, 2147483647}) EXPECT_EQ(PeriodNumberToText(n), PrintedPeriodNumber(n));
}

}  // namespace
}  // namespace orb::common
