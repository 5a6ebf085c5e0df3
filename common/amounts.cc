#include "common/amounts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/kamenicky.h"

namespace orb::common {

TAmountSettings AmountSettings;

void ResetAmountSettings() { AmountSettings = TAmountSettings{}; }

namespace {

// Relative error a value may carry after passing through the 6-byte real
// (39-bit mantissa): one unit of its last place covers the rounding of both
// sides of a comparison.
constexpr double kReal48Epsilon = 1.0 / 549755813888.0;  // 2^-39

bool AtMost(double diff, double tol, double magnitude) { return diff <= tol + (magnitude + tol) * kReal48Epsilon; }

bool StrictlyBelow(double diff, double tol, double magnitude) {
  return diff < tol - (magnitude + tol) * kReal48Epsilon;
}

}  // namespace

namespace {

// The decimal text of a finite real's exact binary value, printed to 60
// places and rounded at the given decimal (0 ... 30): the general path,
// for every value the exact integer path below does not take.
std::string PrintedDecimalText(double x, int width, int decimals) {
  bool neg = std::signbit(x);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.60f", std::fabs(x));
  std::string s(buf);
  size_t point = s.find('.');
  std::string intPart = s.substr(0, point);
  std::string frac = s.substr(point + 1);
  bool up = frac[size_t(decimals)] >= '5';
  std::string digits = intPart + frac.substr(0, size_t(decimals));
  if (up) {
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
  std::string ip = digits.substr(0, digits.size() - size_t(decimals));
  std::string fp = digits.substr(digits.size() - size_t(decimals));
  size_t nz = ip.find_first_not_of('0');
  ip = nz == std::string::npos ? "0" : ip.substr(nz);
  bool allZero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
  std::string r = (neg && !allZero ? "-" : "") + ip;
  if (decimals > 0) r += "." + fp;
  if (int(r.size()) < width) r.insert(0, size_t(width) - r.size(), ' ');
  return r;
}

constexpr uint64_t kTenPowers[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace

bool ScaledWholeNumber(double x, int decimals, uint64_t& scaled) {
  if (ScaledWholeNumberInWord(x, decimals, scaled)) return true;
  if (decimals > 8) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(x) & ~(uint64_t(1) << 63);
  if (bits == 0) {
    scaled = 0;
    return true;
  }
  const int biased = int(bits >> 52);
  if (biased == 0) return false;  // a subnormal
  const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  const int exponent = biased - 1075;  // |x| = mantissa · 2^exponent
  if (exponent > 10 || exponent < -127) return false;
  using u128 = unsigned __int128;
  u128 product = u128(mantissa) * kTenPowers[decimals];
  if (exponent >= 0) {
    product <<= exponent;
  } else {
    const int s = -exponent;
    const u128 half = u128(1) << (s - 1);
    const bool up = (product & ((half << 1) - 1)) >= half;
    product = (product >> s) + (up ? 1 : 0);
  }
  if (product > u128(UINT64_MAX)) return false;
  scaled = uint64_t(product);
  return true;
}

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of v, at least one, written two at a time from the
// right to just before end; answers where they begin.
inline char* PutDigitsBefore(char* end, uint64_t v) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * v, 2);
  } else {
    *--end = char('0' + v);
  }
  return end;
}

}  // namespace

size_t ScaledDigits(uint64_t scaled, int decimals, char* out) {
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* p = PutDigitsBefore(end, scaled);
  const char* const least = end - decimals - 1;  // where the fewest digits begin
  while (p > least) *--p = '0';
  const size_t n = size_t(end - p);
  std::memcpy(out, p, n);
  return n;
}

void AppendDecimalText(std::string& out, double x, int width, int decimals) {
  if (!std::isfinite(x)) x = 0;
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  uint64_t scaled = 0;
  if (!ScaledWholeNumberInWord(x, decimals, scaled) && !ScaledWholeNumber(x, decimals, scaled)) {
    out += PrintedDecimalText(x, width, decimals);
    return;
  }
  // Put together from the right at the end of a buffer: the decimals (at
  // most 8), "." before them, the whole digits, at least one, and a "-"
  // before a negative value that does not round to 0; at most 22 bytes,
  // with room for 32 blanks in front, and appended at once.
  char text[64];
  char* const end = text + sizeof text;
  char* p = end;
  uint64_t v = scaled;
  int d = decimals;
  for (; d >= 2; d -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (d == 1) {
    *--p = char('0' + v % 10);
    v /= 10;
  }
  if (decimals > 0) *--p = '.';
  p = PutDigitsBefore(p, v);
  if (std::signbit(x) && scaled != 0) *--p = '-';
  size_t length = size_t(end - p);
  if (int(length) < width) {
    const size_t blanks = size_t(width) - length;
    if (blanks <= 32) {
      std::memset(p - 32, ' ', 32);
      p -= blanks;
      length += blanks;
    } else {
      out.append(blanks, ' ');
    }
  }
  out.append(p, length);
}

std::string RealToDecimalText(double x, int width, int decimals) {
  std::string r;
  AppendDecimalText(r, x, width, decimals);
  return r;
}

namespace {

constexpr double kDecimalPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

double BoundedNumber(double v, double low, double high) { return v != v ? 0 : std::clamp(v, low, high); }

double DecimalTextToReal(std::string_view text, bool* ok) {
  if (ok) *ok = false;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view s = text.substr(i);
  if (s.empty()) return 0;
  // One pass over a sign, digits, a point and digits, gathering the digits
  // as one whole number on the way.
  size_t p = 0;
  const bool negative = s[0] == '-';
  if (negative || s[0] == '+') ++p;
  uint64_t whole = 0;  // meaningful up to 19 digits, used up to 15
  size_t digitsBefore = 0, digitsAfter = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') whole = whole * 10 + uint64_t(s[p++] - '0'), ++digitsBefore;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') whole = whole * 10 + uint64_t(s[p++] - '0'), ++digitsAfter;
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
    double v = double(int64_t(whole)) / kDecimalPowers[digitsAfter];
    if (negative) v = -v;
    if (ok) *ok = true;
    return v;
  }
  std::string copy(s);
  double v = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(v)) return 0;
  if (ok) *ok = true;
  return v;
}

bool ReadDecimalField(std::string_view text, double& value) {
  // One pass over the blanks, a sign, digits, a point, digits and the
  // blanks after them; any other shape, no digit or more than 15 digits
  // take the reading of the trimmed text itself.
  const char* p = text.data();
  const char* const end = p + text.size();
  // The blanks in front eight at a time: adding 95 to a byte sets its top
  // bit exactly when it is above 32 (one from 128 on has it already, and
  // its carry reaches only bytes after it), so the lowest top bit set is the
  // first byte that is no blank.
  while (end - p >= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    const uint64_t above = ((x + 0x5F5F5F5F5F5F5F5FULL) | x) & 0x8080808080808080ULL;
    if (above != 0) {
      p += std::countr_zero(above) / 8;
      break;
    }
    p += 8;
  }
  while (p < end && uint8_t(*p) <= 32) ++p;
  if (p == end) {
    value = 0;
    return true;
  }
  const char* const start = p;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  uint64_t whole = 0;
  auto gather = [&whole, end](const char* q) {
    for (; q < end; ++q) {
      const unsigned digit = unsigned(uint8_t(*q)) - '0';
      if (digit > 9) break;
      whole = whole * 10 + digit;
    }
    return q;
  };
  const char* const before = p;
  p = gather(p);
  size_t digits = size_t(p - before), digitsAfter = 0;
  if (p < end && *p == '.') {
    const char* const after = ++p;
    p = gather(p);
    digitsAfter = size_t(p - after);
    digits += digitsAfter;
  }
  const char* rest = p;
  while (rest < end && uint8_t(*rest) <= 32) ++rest;
  if (rest == end && digits > 0 && digits <= 15) {
    const double v = double(int64_t(whole)) / kDecimalPowers[digitsAfter];
    value = negative ? -v : v;
    return true;
  }
  size_t length = size_t(end - start);
  while (length > 0 && uint8_t(start[length - 1]) <= 32) --length;
  bool ok = false;
  value = DecimalTextToReal(std::string_view(start, length), &ok);
  return ok;
}

bool IsZeroAmount(TAmount x) { return AtMost(std::fabs(x), kAmountTolerance, std::fabs(x)); }

bool AmountsEqual(TAmount a, TAmount b) {
  return AtMost(std::fabs(a - b), kAmountTolerance, std::fmax(std::fabs(a), std::fabs(b)));
}

bool AmountsEqualWithin(TAmount a, TAmount b, TAmount tolerance) {
  if (tolerance == 0) tolerance = kAmountsEqualWithinDefault;
  return AtMost(std::fabs(a - b), std::fabs(tolerance), std::fmax(std::fabs(a), std::fabs(b)));
}

bool IsZeroReal(double x) { return StrictlyBelow(std::fabs(x), kRealTolerance, std::fabs(x)); }
bool IsZeroRealAlt(double x) { return IsZeroReal(x); }

bool RealsEqual(double a, double b) {
  return StrictlyBelow(std::fabs(a - b), kRealTolerance, std::fmax(std::fabs(a), std::fabs(b)));
}

std::string DifferenceTag(TAmount invoiced, TAmount paid) {
  if (invoiced < 0) {
    invoiced = -invoiced;
    paid = -paid;
  }
  if (AmountsEqual(invoiced, paid)) return "U ";
  if (IsZeroAmount(paid)) return ". ";
  if (invoiced > paid) return "u-";
  return "u+";
}

void IncrementDigitText(std::string& text, int position) {
  int p = position;
  if (p < 1 || p > int(text.size())) return;
  if (text[size_t(p - 1)] == ' ') {
    text[size_t(p - 1)] = '1';
    return;
  }
  for (;;) {
    char& c = text[size_t(p - 1)];
    if (c != '9') {
      if (c >= '0' && c <= '8') ++c;
      return;
    }
    c = '0';
    if (p == 1) return;
    if (text[size_t(p - 2)] == ' ') {
      text[size_t(p - 2)] = '1';
      return;
    }
    --p;
  }
}

namespace {

__extension__ typedef unsigned __int128 TUInt128;

constexpr uint64_t kPowersOfTen[] = {1,           10,           100,           1000,          10000,
                                     100000,      1000000,      10000000,      100000000,     1000000000,
                                     10000000000, 100000000000, 1000000000000, 10000000000000};

// |x| x 10^d rounded to the nearest whole number, a half up, computed on the
// exact binary value: the digits the decimal text of x with d decimals shows.
// Only for |x| < 2^35 and d <= 7, or |x| < 2^46 and d = 4, where the result
// stays below 2^63.
[[gnu::always_inline]] inline uint64_t ScaledHalfUp(double x, int d) {
  // |x| = mantissa x 2^(e - 53) with a 53-bit mantissa: a normal double's
  // significand and exponent straight from its bits, frexp's for the rest.
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int biased = int((bits >> 52) & 0x7FF);
  int e = 0;
  uint64_t mantissa = 0;
  if (biased != 0 && biased != 0x7FF) {
    mantissa = (uint64_t(1) << 52) | (bits & ((uint64_t(1) << 52) - 1));
    e = biased - 1022;
  } else {
    const double m = std::frexp(std::fabs(x), &e);  // |x| = m x 2^e, 0.5 <= m < 1
    if (m == 0) return 0;
    mantissa = uint64_t(m * 9007199254740992.0);  // m x 2^53, exact
  }
  const int shift = 53 - e;
  const TUInt128 scaled = TUInt128(mantissa) * kPowersOfTen[d];
  if (shift <= 0) return uint64_t(scaled << -shift);
  if (shift >= 127) return 0;
  const TUInt128 half = TUInt128(1) << (shift - 1);
  return uint64_t((scaled + half) >> shift);
}

// Where the rounding to hundredths works on whole numbers: below 2^46,
// |x| x 10^4 stays below 2^63 and the hundredths below 2^53, so the
// whole numbers give exactly what the decimal text gives.
constexpr double kHundredthsWholeBound = 70368744177664.0;  // 2^46

// The rounding of RoundReal done on whole numbers; false where the value is
// out of the range it covers (the decimal text does those).
[[gnu::always_inline]] inline bool RoundRealDigits(TAmount& x, int8_t code, uint8_t mode) {
  if (!std::isfinite(x)) return false;
  // The rounding writes |x| with d decimals, zeroes every place after the
  // kept one's follower and lets that follower decide.
  const int d = (code >= 1) ? 2 : std::abs(int(code)) + 4;
  const int kept = 2 - code;  // decimals of the rounded place (-1: tens)
  // Below 2^35 every scaled value fits. The rounding to hundredths (a
  // report's running sums, which pass 10^12 in a large year) goes on to
  // 2^46: n stays below 2^63 and q below 2^53.
  if (!(std::fabs(x) < (code == 0 ? kHundredthsWholeBound : 34359738368.0))) return false;
  const uint64_t n = ScaledHalfUp(x, d);
  const uint64_t beyond = n / kPowersOfTen[d - kept - 1];
  const int decision = int(beyond % 10);
  uint64_t q = beyond / 10;
  if ((mode == rmUp && decision > 0) || (mode == rmHalfUp && decision >= 5)) ++q;
  // The text read back is q at the kept place: q < 2^53, so one division by
  // an exact power of ten gives the nearest double as reading the text does.
  double v = kept >= 0 ? double(q) / double(kPowersOfTen[kept]) : double(q) * 10.0;
  // The minus of the text (and so the sign) is there unless every written digit is 0.
  const bool negative = std::signbit(x) && n != 0;
  x = negative ? -v : v;
  return true;
}

// The rounding on the decimal text itself, for the values beyond the range of
// the whole numbers above (a code of -3..3).
void RoundRealByText(TAmount& x, int8_t code, uint8_t mode) {
  int d = (code >= 1) ? 2 : std::abs(int(code)) + 4;
  // The integer part is right-aligned in 12 positions (14 here: two more
  // blanks in front); wider values shift the positions. The blank put in
  // front keeps room for a carry at every width: a value of 13 whole places
  // or more, all nines rounded up, carries into it, where without it the
  // carry was lost and the value read back as 0.
  std::string t = " " + RealToDecimalText(x, d + 14, d);
  int shift = int(t.size()) - (d + 14) + 1;  // positions added in front of 12
  bool negative = false;
  size_t minus = t.find('-');
  if (minus != std::string::npos) {
    negative = true;
    t[minus] = ' ';
  }
  int point = 13 + shift;  // 1-based position of the point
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

}  // namespace

void RoundReal(TAmount& x, bool on, int8_t code, uint8_t mode) {
  if (!on) return;
  if (code == 15) {
    RoundToHalves(x);
    return;
  }
  if (code > 3 || code < -3) return;  // no such rounding place
  if (!RoundRealDigits(x, code, mode)) RoundRealByText(x, code, mode);
}

void RoundToHundredthsByDigits(TAmount& x) {
  // RoundReal's rounding to hundredths, its powers of ten known here.
  if (!RoundRealDigits(x, 0, rmHalfUp)) RoundRealByText(x, 0, rmHalfUp);
}
void RoundToTenths(TAmount& x) { RoundReal(x, true, 1, rmHalfUp); }
void RoundToUnits(TAmount& x) { RoundReal(x, true, 2, rmHalfUp); }

void RoundReal(TReal48& x, bool on, int8_t code, uint8_t mode) {
  if (!on) return;
  double v = x.ToDouble();
  RoundReal(v, on, code, mode);
  x = TReal48::FromDouble(v);
}

void RoundToHundredths(TReal48& x) {
  // A stored zero (every byte 0) rounds to itself; most amounts of a record
  // are such zeros.
  // A zero exponent byte reads as 0, which rounds to the stored zero.
  if (x.b[0] == 0) {
    x = TReal48{};
    return;
  }
  // Below 2^35 (an exponent byte up to 163) the rounding of the double is
  // done here on the 40-bit mantissa itself: |x| = m x 2^(e - 168), so its
  // four decimals |x| x 10^4, a half up, are (m x 10^4 + 2^(s - 1)) >> s for
  // s = 168 - e, with m x 10^4 below 2^54. That is the scaled value the
  // double's rounding takes, without reading x into a double first.
  if (x.b[0] > 163) {
    double v = x.ToDouble();
    RoundToHundredths(v);
    x = TReal48::FromDouble(v);
    return;
  }
  const bool sign = (x.b[5] & 0x80) != 0;
  const uint64_t m = uint64_t(1) << 39 | uint64_t(x.b[5] & 0x7F) << 32 | uint64_t(x.b[4]) << 24 |
                     uint64_t(x.b[3]) << 16 | uint64_t(x.b[2]) << 8 | uint64_t(x.b[1]);
  const int s = 168 - int(x.b[0]);  // 5 and more
  const uint64_t n = s > 62 ? 0 : (m * 10000 + (uint64_t(1) << (s - 1))) >> s;
  const uint64_t beyond = n / 10;
  uint64_t q = beyond / 10;
  if (beyond % 10 >= 5) ++q;
  // Most amounts are stored rounded already: x lies within 0.49 of its last
  // place from q / 100, as D = 100 m - q x 2^s tells exactly (|x - q / 100| =
  // |D| x 2^-s / 100). The double nearest q / 100 is closer still (2^-13 of
  // that place), so it narrows back to x itself, and x stays as it is. The
  // binade's lowest mantissa, whose lower neighbour is nearer, is left to the
  // division below.
  if (s <= 40 && m != uint64_t(1) << 39) {
    const int64_t d = int64_t(m * 100) - int64_t(q << s);
    if (d >= -49 && d <= 49) return;
  }
  const double v = double(q) / 100.0;
  // The minus stays unless every written digit is 0, as in the double's rounding.
  x = TReal48::FromDouble(sign && n != 0 ? -v : v);
}

void RoundToHundredthsIfOn(TReal48& x) {
  if (AmountSettings.normalizaceDat) RoundToHundredths(x);
}

void RoundToHalves(TAmount& x) {
  bool negative = x < 0;
  double a = std::fabs(x);
  double i = std::trunc(a);
  double f = a - i;
  double r = f < 0.25 ? i : (f < 0.75 ? i + 0.5 : i + 1);
  x = negative ? -r : r;
}

std::string RoundingModeText(bool on, int8_t code, uint8_t mode) {
  if (!on) return std::string("Vypnuto"_kam);
  std::string r;
  switch (code) {
    case 0: r = "Na haléře"_kam; break;
    case 1: r = "Na desetihaléře"_kam; break;
    case 2: r = "Na koruny"_kam; break;
    case 3: r = "Na desetikoruny"_kam; break;
    case 15: r = "Na padesátihaléře"_kam; break;
    case -1: r = "Na tři desetinná místa"_kam; break;
    case -2: r = "Na čtyři desetinná místa"_kam; break;
    case -3: r = "Na pět desetinných míst"_kam; break;
    default: break;
  }
  switch (mode) {
    case 0: r += ", nahoru."; break;
    case 1: r += ", matematicky."; break;
    case 2: r += ", dolů."_kam; break;
    default: break;
  }
  if (r.size() > 40) r.resize(40);
  return r;
}

TAmount PercentOfChange(TAmount cost, TAmount price) {
  double r = 0;
  if (AmountSettings.insTypMarze == 1 && cost != 0) r = (price - cost) / cost * 100;
  else if (AmountSettings.insTypMarze == 2 && price != 0) r = 100 - cost / price * 100;
  RoundToHundredths(r);
  return r;
}

}  // namespace orb::common
