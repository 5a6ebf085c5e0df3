// RoundReal and RightAlignNumber work on whole numbers and in one pass; the
// forms they replaced went through decimal texts and erased characters one
// by one, and DecimalTextToReal read its digits twice. The old forms are kept
// here, word for word, as the oracle: both must give bit for bit the same
// result on the rounding table's edge values and on random values of every
// magnitude, rounding code and mode (random texts of every shape for the
// reading).
//
// ORB_ROUNDING_VALUES sets the number of random values; the default is
// 10,000,000 in an optimised build and 1,000,000 under the sanitizers,
// where the text oracle alone would take minutes for ten million.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/real48.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::common {
namespace {

// ---- The old forms ----

void OldRoundReal(TAmount& x, bool on, int8_t code, uint8_t mode) {
  if (!on) return;
  if (code == 15) {
    RoundToHalves(x);
    return;
  }
  if (code > 3 || code < -3) return;  // no such rounding place
  int d = (code >= 1) ? 2 : std::abs(int(code)) + 4;
  std::string t = RealToDecimalText(x, d + 14, d);
  int shift = int(t.size()) - (d + 14) + 1;
  bool negative = false;
  size_t minus = t.find('-');
  if (minus != std::string::npos) {
    negative = true;
    t[minus] = ' ';
  }
  int point = 13 + shift;
  t.erase(size_t(point - 1), 1);
  int k = 16 - code + shift;
  for (int p = k; p <= int(t.size()); ++p) t[size_t(p - 1)] = '0';
  k -= 1;
  char decision = t[size_t(k - 1)];
  int dv = decision == ' ' ? 0 : decision - '0';
  if ((mode == rmUp && dv > 0) || (mode == rmHalfUp && dv >= 5)) IncrementDigitText(t, k - 1);
  t[size_t(k - 1)] = '0';
  t.insert(size_t(point - 1), ".");
  double v = DecimalTextToReal(t);
  x = negative ? -v : v;
}

double OldDecimalTextToReal(std::string_view text, bool* ok) {
  if (ok) *ok = false;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view s = text.substr(i);
  if (s.empty()) return 0;
  size_t p = 0;
  if (s[p] == '+' || s[p] == '-') ++p;
  size_t digitsBefore = 0, digitsAfter = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++digitsBefore;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++digitsAfter;
  }
  if (digitsBefore + digitsAfter == 0) return 0;
  const bool exponent = p < s.size() && (s[p] == 'e' || s[p] == 'E');
  if (exponent) {
    size_t q = p + 1;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    size_t expDigits = 0;
    while (q < s.size() && s[q] >= '0' && s[q] <= '9') ++q, ++expDigits;
    if (expDigits == 0) return 0;
    p = q;
  }
  if (p != s.size()) return 0;
  // Up to 15 digits without an exponent: the digits as a whole number and
  // one division by an exact power of ten give the correctly rounded value,
  // the same double the full conversion gives.
  if (!exponent && digitsBefore + digitsAfter <= 15) {
    static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int64_t whole = 0;
    for (char c : s)
      if (c >= '0' && c <= '9') whole = whole * 10 + (c - '0');
    double v = double(whole) / kPowers[digitsAfter];
    if (s[0] == '-') v = -v;
    if (ok) *ok = true;
    return v;
  }
  std::string copy(s);
  double v = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(v)) return 0;
  if (ok) *ok = true;
  return v;
}

std::string OldRightAlignNumber(std::string_view text, int width) {
  std::string t(text.substr(0, std::min<size_t>(text.size(), 50)));
  size_t w = size_t(width < 0 ? 0 : (width > 50 ? 50 : width));
  if (t.size() > w) t.erase(0, t.size() - w);
  if (t.size() > 1) {
    bool notBegun = true;
    size_t i = 0;
    while (i < t.size()) {
      char c = t[i];
      if (c == '-' || (c >= '1' && c <= '9')) {
        notBegun = false;
        ++i;
      } else if (c == '0' && !notBegun) {
        ++i;
      } else {
        t.erase(i, 1);
        if (t == "0") break;
      }
    }
  }
  if (t.size() < w) t.insert(0, w - t.size(), ' ');
  return t;
}

// ---- Helpers ----

uint64_t Bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

constexpr int8_t kCodes[] = {-3, -2, -1, 0, 1, 2, 3, 15, 4, -4, 127, -128};
constexpr uint8_t kModes[] = {rmUp, rmHalfUp, rmDown, 3};

int64_t RandomCount() {
  if (const char* n = std::getenv("ORB_ROUNDING_VALUES")) return std::atoll(n);
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  return 1000000;
#else
  return 10000000;
#endif
}

// Compares both forms on one value, code and mode; a message on a difference.
bool Same(double in, int8_t code, uint8_t mode, std::string& why) {
  double fast = in, old = in;
  RoundReal(fast, true, code, mode);
  OldRoundReal(old, true, code, mode);
  // The old form lost the carry of a value of 13 whole places or more that
  // is all nines up to the rounding place (its text had no blank in front
  // to carry into) and read back 0: that value rounds to the next power of
  // ten.
  if (old == 0 && std::fabs(in) >= 1e12 && std::fabs(in) < 1e19) {
    double power = 1;
    for (uint64_t whole = uint64_t(std::fabs(in)); whole != 0; whole /= 10) power *= 10;
    old = std::copysign(power, in);
  }
  // The rounding to hundredths has a form of its own.
  double hundredths = in;
  if (code == 0 && mode == rmHalfUp) RoundToHundredths(hundredths);
  else hundredths = fast;
  if (Bits(fast) == Bits(old) && Bits(hundredths) == Bits(old)) return true;
  char b[240];
  std::snprintf(b, sizeof b, "%.17g code %d mode %d: %.17g (hundredths %.17g), the text form %.17g", in, int(code),
                int(mode), fast, hundredths, old);
  why = b;
  return false;
}

// ---- Rounding ----

TEST(RoundingPaths, EdgeValuesOfTheRoundingTable) {
  // The table's examples, the halves and carries of every place, zero and
  // its sign, tiny and huge values and what is not a number, each with its
  // neighbours one unit of the last place away and after the 6-byte form.
  std::vector<double> values = {
      2.345,
      -2.345,
      2.3449,
      9.995,
      1.0001,
      1.001,
      -1.001,
      1.0004,
      1.999,
      -1.999,
      0.149,
      2.5,
      2.49,
      0.6,
      14.99,
      15,
      6,
      95,
      1.23449,
      1.234499,
      1.24,
      1.25,
      1.74,
      1.75,
      -1.25,
      1.00499,
      0.0,
      -0.0,
      0.004,
      -0.004,
      0.005,
      -0.005,
      0.0049999,
      0.05,
      0.5,
      -0.5,
      5,
      -5,
      0.00005,
      0.000005,
      1e-300,
      -1e-300,
      5e-324,
      99.995,
      999999999.995,
      9999999999.995,
      34359738367.99,
      34359738368.0,
      -34359738368.0,
      34359738368.005,
      123456789012.345,
      -123456789012.345,
      999999999999.99,
      -999999999999.995,
      1e12,
      99999999999.5,
      -99999999999.5,
      999999999999.995,
      9999999999999.5,
      9999999999999.995,
      -9999999999999.996,
      -9999999999999.995,
      99999999999999.5,
      -99999999999999.995,
      12345678901234.565,
      70368744177663.99,
      70368744177664.0,
      -70368744177664.01,
      17592186044415.99,
      -17592186044416.0,
      -28808126270284.703,
      1e15,
      -1e15,
      1e300,
      -1e300,
      INFINITY,
      -INFINITY,
      NAN,
      0.125,
      -0.125,
      1.0005,
      1.00005,
  };
  for (int p = -1; p <= 6; ++p)
    for (double q : {0.5, 1.5, 9.5, 99.5, 999.5, 12345.5, 99999999.5})
      for (double sign : {1.0, -1.0}) values.push_back(sign * q * std::pow(10.0, -p));
  std::vector<double> all;
  for (double v : values) {
    all.push_back(v);
    all.push_back(std::nextafter(v, INFINITY));
    all.push_back(std::nextafter(v, -INFINITY));
    if (std::isfinite(v) && std::fabs(v) < 1e37) all.push_back(TReal48(v).ToDouble());
  }
  std::string why;
  int failures = 0;
  for (double v : all)
    for (int8_t code : kCodes)
      for (uint8_t mode : kModes)
        if (!Same(v, code, mode, why) && ++failures <= 20) ADD_FAILURE() << why;
  EXPECT_EQ(failures, 0);
  // Switched off, nothing changes either way.
  double off = 2.345;
  RoundReal(off, false, 0, rmHalfUp);
  EXPECT_EQ(Bits(off), Bits(2.345));
}

TEST(RoundingPaths, AllNinesOfThirteenPlacesAndMoreCarryIntoANewPlace) {
  // A total of 13 whole places or more that is all nines up to the rounding
  // place rounds up to the next power of ten; it once read back as 0.
  struct TCase {
    double in;
    int8_t code;
    double out;
  };
  const TCase cases[] = {
      {9999999999999.996, 0, 1e13}, {-9999999999999.996, 0, -1e13},         {9999999999999.5, 2, 1e13},
      {99999999999999.5, 2, 1e14},  {-99999999999999.96, 1, -1e14},         {9999999999995.0, 3, 1e13},
      {999999999999999.5, 2, 1e15}, {9999999999999.25, 1, 9999999999999.3},
  };
  for (const TCase& c : cases) {
    double x = c.in;
    RoundReal(x, true, c.code, rmHalfUp);
    EXPECT_EQ(x, c.out) << std::fixed << c.in << " code " << int(c.code);
    if (c.code != 0) continue;
    double h = c.in;
    RoundToHundredths(h);
    EXPECT_EQ(h, c.out) << std::fixed << c.in;
  }
}

// Sums of amounts lie on whole hundredths or a double's error beside them;
// the rounding to hundredths settles those at once below 2^44, and below
// 2^40 also those within a quarter of a hundredth. Around the quarters and
// the half of a hundredth, at 2^40, 2^44 and 2^46 where the whole-number
// paths end, zero of either sign and what is not a number, it gives the
// text form's bits.
TEST(RoundingPaths, SumsBesideHundredthsRoundAsTheTextForm) {
  const double bases[] = {0,
                          0.01,
                          0.02,
                          0.99,
                          1,
                          12.34,
                          99999.99,
                          1000000000.07,
                          0x1p40 - 0.01,
                          0x1p40,
                          0x1p40 + 0.01,
                          0x1p44 - 0.01,
                          0x1p44,
                          0x1p44 + 0.02,
                          0x1p46 - 0.02,
                          0x1p46,
                          1e15};
  const double offsets[] = {0, 0.0025, 0.00249, 0.00251, 0.0049, 0.005, 0.0051, 1e-9, 1e-6};
  std::vector<double> values = {0.0, -0.0, INFINITY, -INFINITY, NAN, -NAN};
  for (double base : bases)
    for (double offset : offsets)
      for (double sign : {1.0, -1.0})
        for (double v : {sign * (base + offset), sign * (base - offset)}) {
          values.push_back(v);
          values.push_back(std::nextafter(v, INFINITY));
          values.push_back(std::nextafter(v, -INFINITY));
          values.push_back(TReal48(v).ToDouble());
        }
  // Sums of two stored amounts of whole hundredths, near either bound.
  std::mt19937_64 rng(4044);
  for (int i = 0; i < 200000; ++i) {
    const double bound = i % 2 ? 0x1p40 : 0x1p44;
    const double a = TReal48(double(int64_t(rng() % uint64_t(bound * 100))) / 100).ToDouble();
    const double b = TReal48(double(int64_t(rng() % 100000000)) / 100).ToDouble();
    values.push_back(rng() % 2 ? a + b : -a - b);
  }
  std::string why;
  int failures = 0;
  for (double v : values)
    if (!Same(v, 0, rmHalfUp, why) && ++failures <= 20) ADD_FAILURE() << why;
  EXPECT_EQ(failures, 0);
}

TEST(RoundingPaths, RandomValuesOfEveryMagnitudeCodeAndMode) {
  const int64_t count = RandomCount();
  std::mt19937_64 rng(20261227);
  std::uniform_int_distribution<int> kind(0, 9), exponent(-9, 14), codeIndex(0, 7), modeIndex(0, 3), place(-1, 7);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::uniform_int_distribution<int64_t> whole(0, 99999999999LL), ulps(-3, 3),
      sums(3000000000000LL, 8000000000000000LL);
  std::string why;
  int failures = 0;
  for (int64_t i = 0; i < count; ++i) {
    double v = 0;
    switch (kind(rng)) {
      case 0: {  // any bit pattern: tiny, huge, not a number
        const uint64_t b = rng();
        std::memcpy(&v, &b, sizeof v);
        break;
      }
      case 1:
      case 2: {  // on or beside a half of some place
        const int p = place(rng);
        v = (double(whole(rng) % 100000000) + 0.5) / std::pow(10.0, p);
        for (int64_t k = ulps(rng); k != 0; k += k > 0 ? -1 : 1) v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
        break;
      }
      case 3: {  // whole amounts of cents, as records hold them
        v = double(whole(rng) % 10000000000LL) / 100;
        break;
      }
      case 6: {  // a sum of two amounts of cents, in a double's error of its hundredths or on them
        v = double(whole(rng) % 10000000000LL) / 100 + double(whole(rng) % 100000000LL) / 100;
        break;
      }
      case 5: {  // a running sum of amounts past 2^35, 10^12 and 2^46, as a large year's totals reach
        v = double(sums(rng)) / 100 + double(whole(rng) % 10000000LL) / 100;
        break;
      }
      case 4: {  // through the 6-byte form
        v = TReal48(unit(rng) * std::pow(10.0, exponent(rng))).ToDouble();
        break;
      }
      default:  // spread over the magnitudes
        v = unit(rng) * std::pow(10.0, exponent(rng));
        break;
    }
    if (rng() & 1) v = -v;
    if (!Same(v, kCodes[codeIndex(rng)], kModes[modeIndex(rng)], why) && ++failures <= 20) ADD_FAILURE() << why;
  }
  EXPECT_EQ(failures, 0) << "of " << count;
}

TEST(RoundingPaths, StoredAmountsRoundAlike) {
  // The 6-byte overload rounds in double and narrows back: the same on both.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-1e9, 1e9);
  for (int i = 0; i < 100000; ++i) {
    const double v = value(rng);
    for (int8_t code : {int8_t(0), int8_t(2), int8_t(-2)}) {
      TReal48 fast(v);
      RoundReal(fast, true, code, rmHalfUp);
      double old = TReal48(v).ToDouble();
      OldRoundReal(old, true, code, rmHalfUp);
      ASSERT_EQ(fast, TReal48::FromDouble(old)) << v << " code " << int(code);
      if (code != 0) continue;
      TReal48 hundredths(v);
      RoundToHundredths(hundredths);
      ASSERT_EQ(hundredths, TReal48::FromDouble(old)) << v;
    }
  }
}

TEST(RoundingPaths, StoredZerosRoundToThemselvesAndOtherZerosAsBefore) {
  // Every byte 0, and the patterns with a zero exponent byte that read as 0
  // but carry other bytes: rounded to hundredths as the double form does.
  const std::array<uint8_t, 6> patterns[] = {
      {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0x80},    {0, 1, 2, 3, 4, 5}, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {1, 0, 0, 0, 0, 0}, {0x81, 0, 0, 0, 0, 0x80},
  };
  for (const auto& p : patterns) {
    TReal48 fast;
    fast.b = p;
    RoundToHundredths(fast);
    TReal48 in;
    in.b = p;
    double old = in.ToDouble();
    OldRoundReal(old, true, 0, rmHalfUp);
    EXPECT_EQ(fast, TReal48::FromDouble(old)) << int(p[0]) << " " << int(p[1]) << " " << int(p[5]);
  }
}

// The 6-byte overload rounds below 2^35 on the mantissa itself; the form it
// replaced read the value into a double, rounded that and narrowed back.
TReal48 OldRoundedToHundredths(TReal48 x) {
  if (x.b[0] == 0) return TReal48{};
  double v = x.ToDouble();
  OldRoundReal(v, true, 0, rmHalfUp);
  return TReal48::FromDouble(v);
}

// The real next to x by one unit of the mantissa's last place (within its binade).
TReal48 Neighbour(TReal48 x, int step) {
  uint64_t m = 0;
  for (int i = 0; i < 5; ++i) m |= uint64_t(x.b[1 + i]) << (8 * i);
  const uint64_t sign = m & (uint64_t(1) << 39);
  m = ((m & ((uint64_t(1) << 39) - 1)) + uint64_t(int64_t(step))) & ((uint64_t(1) << 39) - 1);
  m |= sign;
  for (int i = 0; i < 5; ++i) x.b[1 + i] = uint8_t(m >> (8 * i));
  return x;
}

// Stored amounts of every kind: hundredths, halves and their neighbours,
// the borders of the exponents and mantissas, random byte patterns.
std::vector<TReal48> StoredRoundingCases() {
  std::vector<TReal48> cases;
  auto add = [&](TReal48 r) {
    for (int step : {0, -2, -1, 1, 2}) {
      TReal48 n = Neighbour(r, step);
      cases.push_back(n);
      n.b[5] ^= 0x80;
      cases.push_back(n);
    }
  };
  // Hundredths, the halves between them and the values just either side.
  for (double v : {0.0,
                   0.001,
                   0.004,
                   0.005,
                   0.0049999,
                   0.0050001,
                   0.006,
                   0.01,
                   0.015,
                   0.025,
                   0.125,
                   0.5,
                   1.005,
                   2.675,
                   12.345,
                   99.995,
                   1234567.885,
                   34359738367.995,
                   34359738368.0,
                   34359738368.005,
                   549755813887.0,
                   549755813888.0,
                   1e11,
                   1e12,
                   1e30}) {
    add(TReal48(v));
  }
  // The smallest and largest exponents and the borders of the mantissa path.
  for (int e : {1, 2, 100, 112, 113, 114, 120, 121, 122, 128, 129, 162, 163, 164, 165, 168, 200, 254, 255}) {
    for (uint64_t m : {uint64_t(0), uint64_t(1), (uint64_t(1) << 38), (uint64_t(1) << 39) - 1}) {
      TReal48 r;
      r.b[0] = uint8_t(e);
      for (int i = 0; i < 5; ++i) r.b[1 + i] = uint8_t(m >> (8 * i));
      add(r);
    }
  }
  std::mt19937_64 rng(172);
  // Random hundredths and halves of every scale up to 2^39, as stored.
  for (int i = 0; i < 200000; ++i) {
    const int digits = int(rng() % 14);
    const int64_t whole = int64_t(rng() % uint64_t(std::pow(10.0, digits) + 1));
    const double v = double(whole) / 100.0 + ((i & 1) ? 0.005 : 0.0);
    add(TReal48(v));
  }
  // Random byte patterns, every exponent.
  for (int i = 0; i < 1000000; ++i) {
    TReal48 r;
    const uint64_t bits = rng();
    for (int k = 0; k < 6; ++k) r.b[size_t(k)] = uint8_t(bits >> (8 * k));
    if (r.b[0] == 0) r.b[0] = 1;
    cases.push_back(r);
  }
  return cases;
}

TEST(RoundingPaths, StoredAmountsRoundToHundredthsAsThroughTheDouble) {
  const std::vector<TReal48> cases = StoredRoundingCases();
  int failures = 0;
  for (const TReal48& in : cases) {
    TReal48 fast = in;
    RoundToHundredths(fast);
    const TReal48 old = OldRoundedToHundredths(in);
    if (fast == old) continue;
    if (++failures <= 20) ADD_FAILURE() << "exponent " << int(in.b[0]) << " value " << in.ToDouble();
  }
  EXPECT_EQ(failures, 0) << "of " << cases.size();
}

// An amount the rounding to hundredths left below 2^35 (an exponent byte up
// to 163) rounds to itself: the mirror of a stored linking record is not
// rounded again. Larger ones are rounded again and are not tested here.
TEST(RoundingPaths, AStoredAmountRoundedToHundredthsBelow2To35RoundsToItself) {
  std::vector<TReal48> cases = StoredRoundingCases();
  // The coarsest mantissas below 2^35, where hundredths lie between the
  // values a TReal48 holds, at random.
  std::mt19937_64 rng(35);
  for (int i = 0; i < 400000; ++i) {
    TReal48 r;
    const uint64_t bits = rng();
    for (int k = 1; k < 6; ++k) r.b[size_t(k)] = uint8_t(bits >> (8 * k));
    r.b[0] = uint8_t(150 + bits % 14);
    cases.push_back(r);
  }
  int failures = 0, tested = 0;
  for (const TReal48& in : cases) {
    TReal48 once = in;
    RoundToHundredths(once);
    if (once.b[0] > 163) continue;
    ++tested;
    TReal48 twice = once;
    RoundToHundredths(twice);
    if (twice == once) continue;
    if (++failures <= 20) ADD_FAILURE() << "exponent " << int(in.b[0]) << " value " << in.ToDouble();
  }
  EXPECT_EQ(failures, 0) << "of " << tested;
  EXPECT_GT(tested, 1000000);
}

// ---- Reading decimal texts ----

// Compares both readings of one text, value and flag.
bool SameReading(std::string_view text, std::string& why) {
  bool fastOk = true, oldOk = true;
  const double fast = DecimalTextToReal(text, &fastOk);
  const double old = OldDecimalTextToReal(text, &oldOk);
  if (Bits(fast) == Bits(old) && fastOk == oldOk && Bits(DecimalTextToReal(text)) == Bits(fast)) return true;
  char b[200];
  std::snprintf(b, sizeof b, "[%.*s]: %.17g %d, the old reading %.17g %d", int(text.size()), text.data(), fast,
                int(fastOk), old, int(oldOk));
  why = b;
  return false;
}

TEST(RoundingPaths, DecimalTextsReadAsTheTwoPassForm) {
  const std::string_view texts[] = {
      "",
      " ",
      "0",
      "-0",
      "+0",
      "-0.00",
      "   1234.56",
      "1234.56 ",
      "-.5",
      "+.5",
      ".",
      "-",
      "+",
      "5.",
      "-5.",
      "1e5",
      "1E-2",
      "1e",
      "1e+",
      " 2.5e3",
      "12a",
      "1 2",
      "--1",
      "+-1",
      "1..2",
      "\t1",
      "999999999999999",
      "9999999999999999",
      "0.000000000000001",
      "0.0000000000000001",
      "123456789012.345",
      "-99999999999.99",
      "100000000000.00",
      "000000000000000000001",
      "18446744073709551616",
      "99999999999999999999.5",
      "1e400",
      "-1e400",
      "4.9e-324",
      "00.10",
      "   -0.01",
  };
  std::string why;
  for (std::string_view t : texts) EXPECT_TRUE(SameReading(t, why)) << why;

  std::mt19937 rng(4711);
  const char alphabet[] = "   0123456789012345678901234567890123456789..--+eE x\t";
  std::uniform_int_distribution<int> length(0, 24), letter(0, int(sizeof alphabet) - 2);
  int failures = 0;
  for (int i = 0; i < 1000000; ++i) {
    std::string t(size_t(length(rng)), ' ');
    for (char& c : t) c = alphabet[letter(rng)];
    if (!SameReading(t, why) && ++failures <= 20) ADD_FAILURE() << why;
  }
  EXPECT_EQ(failures, 0);
}

// ---- Right-aligned numbers ----

TEST(RoundingPaths, RightAlignNumberAgreesWithTheErasingForm) {
  const std::vector<std::string> texts = {
      "",    "0",   "00",  "000",  " 0",  "0 ", "0 0", "a0",
      "0a",  "-0",  "0-5", " 05",  "1 2", "-",  "--",  "  -12",
      "12-", "007", "   ", "1.50", "x",   "9",  " 9 ", "0000000000000000000000000000000000000000000000000000001"};
  for (const std::string& t : texts)
    for (int w = -2; w <= 55; ++w)
      ASSERT_EQ(RightAlignNumber(t, w), OldRightAlignNumber(t, w)) << "[" << t << "] " << w;

  std::mt19937 rng(97);
  const char alphabet[] = " 0000123456789--.aZ\t";
  std::uniform_int_distribution<int> length(0, 60), letter(0, int(sizeof alphabet) - 2), width(-1, 52);
  for (int i = 0; i < 300000; ++i) {
    std::string t(size_t(length(rng)), ' ');
    for (char& c : t) c = alphabet[letter(rng)];
    const int w = width(rng);
    ASSERT_EQ(RightAlignNumber(t, w), OldRightAlignNumber(t, w)) << "[" << t << "] " << w;
  }
}

}  // namespace
}  // namespace orb::common
