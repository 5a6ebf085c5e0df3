// Amounts and rounding.
//
// Amounts are 6-byte reals in records (orb::TReal48) and doubles in
// arithmetic. Two amounts are equal, or an amount is zero, within 0.0095;
// other reals within 0.00001. The comparisons allow for the representation
// error of a value that went through the 6-byte form, so 0.0095 read back
// from a record is still zero and 0.0096 still is not.
//
// A rounding rule (TRoundingRule) is on/off, a code (to which place) and a
// mode (0 up, away from zero; 1 half up; 2 down, towards zero). Codes:
// 0 hundredths, 1 tenths, 2 units, 3 tens, 15 halves, -1/-2/-3 three, four
// and five decimals (stored as 255, 254, 253).
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real48.h"

namespace orb::common {

using TAmount = double;

inline constexpr double kAmountTolerance = 0.0095;
inline constexpr double kAmountsEqualWithinDefault = 0.009;
inline constexpr double kRealTolerance = 0.00001;

struct TRoundingRule {
  bool on = false;
  int8_t code = 0;
  uint8_t mode = 1;
};

enum : uint8_t { rmUp = 0, rmHalfUp = 1, rmDown = 2 };

// Settings of the global register and the installation record that the
// program shell copies here at start-up: NormalizaceDat (round computed
// amounts to hundredths before they are written) and InsTypMarze (1 margin
// over cost, 2 margin in the price).
struct TAmountSettings {
  bool normalizaceDat = true;
  uint8_t insTypMarze = 1;
};
extern TAmountSettings AmountSettings;
void ResetAmountSettings();

// Decimal text of a real: rounded to the nearest at the given decimal (a
// half away from zero), a "-" before a negative value, "." as the decimal
// point (none for 0 decimals), at least one digit before it, right-aligned
// in width (longer when it does not fit).
std::string RealToDecimalText(double x, int width, int decimals);
// The same text appended to out.
void AppendDecimalText(std::string& out, double x, int width, int decimals);
// |x| · 10^decimals rounded to the nearest whole number, a half away from
// zero, computed exactly from the real's binary mantissa and exponent: the
// digits RealToDecimalText shows. False where the value lies outside the
// range in which this is so (more than 8 decimals, below 2^-75 but not 0,
// at or above 2^63, a result beyond 64 bits, not finite): a real m·2^-s
// with s <= 127 lies at least 2^-127 · 10^-9 from any value where the
// general path's text to 60 places could move the deciding digit.
bool ScaledWholeNumber(double x, int decimals, uint64_t& scaled);
// ScaledWholeNumber where it is one product and shift of 64 bits: 0 ... 3
// decimals and 2^-11 <= |x| < 2^52, |x| = m 2^-s with a 53-bit m and s from
// 1 to 63, where 10^decimals m + 2^(s - 1) stays below 2^64. False
// elsewhere (zero among them).
inline bool ScaledWholeNumberInWord(double x, int decimals, uint64_t& scaled) {
  constexpr uint64_t kPowers[4] = {1, 10, 100, 1000};
  const uint64_t bits = std::bit_cast<uint64_t>(x) & ~(uint64_t(1) << 63);
  const int s = 1075 - int(bits >> 52);
  if (unsigned(decimals) > 3 || unsigned(s - 1) >= 63) return false;
  const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  scaled = (m * kPowers[decimals] + (uint64_t(1) << (s - 1))) >> s;
  return true;
}
// The digits of a scaled number (decimals 0 ... 8) into out (room for 20), at least
// decimals + 1 of them, the most significant first; answers how many.
size_t ScaledDigits(uint64_t scaled, int decimals, char* out);
// Reads a decimal number after leading blanks; 0 when the rest is not a
// well-formed number (a trailing blank makes it ill-formed). ok tells which.
double DecimalTextToReal(std::string_view text, bool* ok = nullptr);
// The number of a field's text without the blanks and control bytes around
// it, as DecimalTextToReal reads the trimmed text: false when it is none; a
// blank text is 0 and true.
bool ReadDecimalField(std::string_view text, double& value);
// A number read from outside held to the range of the narrower field it
// goes into (a NaN counts as 0), so that its conversion never wraps.
double BoundedNumber(double v, double low, double high);

bool IsZeroAmount(TAmount x);
bool AmountsEqual(TAmount a, TAmount b);
bool AmountsEqualWithin(TAmount a, TAmount b, TAmount tolerance);
bool IsZeroReal(double x);
bool IsZeroRealAlt(double x);
bool RealsEqual(double a, double b);

// "U " paid, ". " nothing paid, "u-" partly paid, "u+" overpaid.
std::string DifferenceTag(TAmount invoiced, TAmount paid);

void RoundReal(TAmount& x, bool on, int8_t code, uint8_t mode);
inline void RoundReal(TAmount& x, const TRoundingRule& r) { RoundReal(x, r.on, r.code, r.mode); }
// The rounding to hundredths, a half away from zero (RoundReal's code 0,
// mode 1), either zero to the plus zero. Most values it meets are sums of
// amounts of whole hundredths, answered here at once by q, the whole number
// nearest 100 x (below 2^44, 100 x lies within 2^51 of 0, where its sum with
// 1.5 x 2^52 takes the nearest whole number):
// - q / 100 the double x: below 2^44, x lies within 2^-10 of the hundredths
//   q / 100, well inside the half that would move the rounding off them, so
//   it rounds to the double nearest them, itself;
// - q not 0, x below 2^40 and 100 x within a quarter of q: 100 x, off by
//   2^-7 at most from the exact product, keeps the exact one within 0.26 of
//   q, so the half-up rounding of x's four decimals (which the digits do)
//   keeps q hundredths, of the sign of q, and gives the double nearest
//   q / 100.
// Every other value goes to RoundToHundredthsByDigits.
void RoundToHundredthsByDigits(TAmount& x);
inline void RoundToHundredths(TAmount& x) {
  const double magnitude = std::fabs(x);
  if (magnitude < 17592186044416.0) {  // 2^44
    if (x == 0) {
      x = 0;
      return;
    }
    constexpr double kWhole = 6755399441055744.0;  // 1.5 x 2^52
    const double q = (x * 100.0 + kWhole) - kWhole;
    if (q / 100.0 == x) return;
    if (magnitude < 1099511627776.0 && q != 0 && std::fabs(x * 100.0 - q) <= 0.25) {  // 2^40
      x = q / 100.0;
      return;
    }
  }
  RoundToHundredthsByDigits(x);
}
inline void RoundToHundredthsIfOn(TAmount& x) {
  if (AmountSettings.normalizaceDat) RoundToHundredths(x);
}
void RoundToTenths(TAmount& x);
void RoundToUnits(TAmount& x);
void RoundToHalves(TAmount& x);
// The same on a stored amount: rounded in double, narrowed back to 6 bytes.
void RoundReal(TReal48& x, bool on, int8_t code, uint8_t mode);
void RoundToHundredths(TReal48& x);
void RoundToHundredthsIfOn(TReal48& x);
// Adds one at a 1-based digit position of a decimal text, carrying left; a
// blank in front of the number becomes "1".
void IncrementDigitText(std::string& text, int position);
// Description of a rounding rule for the settings dialogs (at most 40).
std::string RoundingModeText(bool on, int8_t code, uint8_t mode);
// Margin percentage of a price over a cost by the margin type setting,
// rounded to hundredths; 0 when the divisor is 0 or the type is unknown.
TAmount PercentOfChange(TAmount cost, TAmount price);

}  // namespace orb::common
