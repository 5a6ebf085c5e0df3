#include "common/num_picture.h"

#include <algorithm>
#include <cmath>

#include "common/amounts.h"

namespace orb::common {

namespace {

bool IsDigitPos(char c) { return c == '#' || c == '&'; }

// pic: the picture; decimalPos: index of the decimal separator or npos.
std::string Format(std::string_view pic, size_t decimalPos, double value) {
  std::string out(pic);
  int decimals = 0;
  bool dashes = false;
  if (decimalPos != std::string_view::npos) {
    for (size_t i = decimalPos + 1; i < pic.size(); ++i) {
      if (IsDigitPos(pic[i])) ++decimals;
      if (pic[i] == '&') dashes = true;
    }
  }
  // The digits of the value rounded to the picture's decimals: straight
  // from the exact whole number where it has one, else from the text.
  char digits[24];
  std::string decimal;
  std::string_view intDigits, fracDigits;
  bool negative = false;
  if (uint64_t scaled = 0; std::isfinite(value) && ScaledWholeNumber(value, decimals, scaled)) {
    const size_t n = ScaledDigits(scaled, decimals, digits), whole = n - size_t(decimals);
    negative = std::signbit(value) && scaled != 0;
    intDigits = std::string_view(digits, whole);
    fracDigits = std::string_view(digits + whole, size_t(decimals));
  } else {
    decimal = RealToDecimalText(value, 0, decimals);
    std::string_view text = decimal;
    negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    const size_t point = text.find('.');
    intDigits = text.substr(0, point);
    fracDigits = decimals > 0 ? text.substr(point + 1) : std::string_view();
  }
  size_t intEnd = decimalPos == std::string_view::npos ? pic.size() : decimalPos;

  // A 0 before the point shows only where the picture has a digit for it.
  if (intDigits == "0" && !negative &&
      std::none_of(pic.begin(), pic.begin() + std::ptrdiff_t(intEnd), [](char c) { return IsDigitPos(c); }))
    intDigits = {};

  // Decimal part, left to right.
  if (decimalPos != std::string_view::npos) {
    bool allZero = fracDigits.find_first_not_of('0') == std::string_view::npos;
    size_t k = 0;
    for (size_t i = decimalPos + 1; i < pic.size(); ++i) {
      if (!IsDigitPos(pic[i])) continue;
      out[i] = (dashes && allZero) ? '-' : fracDigits[k];
      ++k;
    }
  }

  // Integer part, right to left.
  size_t k = intDigits.size();
  bool signPending = negative;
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
      // A thousands separator shows only with a digit on its left; in front
      // of the number it takes the sign or a blank.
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
  if (k > 0 || signPending) {  // does not fit
    out.assign(pic);
    for (char& c : out)
      if (IsDigitPos(c)) c = '*';
  }
  return out;
}

}  // namespace

std::string FormatNumberPicture(std::string_view picture, double value) {
  size_t decimalPos = picture.find_last_of(",.");
  return Format(picture, decimalPos, value);
}

std::string FormatIntegerPicture(std::string_view picture, int32_t value) {
  return Format(picture, std::string_view::npos, double(value));
}

}  // namespace orb::common
