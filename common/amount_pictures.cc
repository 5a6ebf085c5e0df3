#include "common/amount_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::common {

TAmountPictureSettings AmountPictureSettings;

void ResetAmountPictureSettings() { AmountPictureSettings = TAmountPictureSettings{}; }

THook<uint8_t()> CurrentTradeDocumentModuleHook{[] { return uint8_t(0); }};

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

std::string Chars(std::string_view s, size_t from, size_t to) {
  if (s.size() < from) return std::string();
  return std::string(s.substr(from - 1, std::min(s.size(), to) - from + 1));
}

int QuantityDecimals() { return AmountPictureSettings.pocetMistMnozstvi; }

}  // namespace

std::string AmountEntryPicture() {
  switch (AmountPictureSettings.insTypMasky) {
    case 0:
    case 1: return "####,###,###.##";
    case 2:
    case 3: return "############.##";
    default: return "???????????????";
  }
}

std::string AmountPrintPicture() {
  switch (AmountPictureSettings.insTypMasky) {
    case 0: return "####.###.###,&&";
    case 1: return "####.###.###,##";
    case 2: return "############,&&";
    case 3: return "############,##";
    default: return "????????????.??";
  }
}

std::string FormatAmountForPrint(double amount) {
  char text[kAmountPrintWidth];
  FormatAmountForPrintTo(text, amount);
  return std::string(text, kAmountPrintWidth);
}

void FormatAmountForPrintTo(char* out, double amount) {
  // The pictures of types 0 to 3: twelve places before the decimal comma,
  // of them two thousands points (types 0 and 1) at places 4 and 8, and two
  // decimals that print as "--" for none (types 0 and 2).
  const uint8_t type = AmountPictureSettings.insTypMasky;
  // Zero (either sign), half the amounts of a booking: its one digit, the
  // comma and the two decimals.
  if (amount == 0 && type <= 3) {
    std::memset(out, ' ', 11);
    out[11] = '0';
    out[12] = ',';
    out[13] = out[14] = type % 2 == 0 ? '-' : '0';
    return;
  }
  uint64_t scaled = 0;
  if (type <= 3 && std::isfinite(amount) && ScaledWholeNumber(amount, 2, scaled)) {
    const bool points = type < 2, dashes = type % 2 == 0;
    const bool negative = std::signbit(amount) && scaled != 0;
    const unsigned cents = unsigned(scaled % 100);
    out[12] = ',';
    if (dashes && cents == 0) {
      out[13] = out[14] = '-';
    } else {
      out[13] = char('0' + cents / 10);
      out[14] = char('0' + cents % 10);
    }
    // The whole digits, two at a time from the right.
    char digits[20];
    char* const end = digits + sizeof digits;
    char* p = end;
    uint64_t whole = scaled / 100;
    while (whole >= 100) {
      p -= 2;
      std::memcpy(p, kDigitPairs + 2 * (whole % 100), 2);
      whole /= 100;
    }
    if (whole >= 10) {
      p -= 2;
      std::memcpy(p, kDigitPairs + 2 * whole, 2);
    } else {
      *--p = char('0' + whole);
    }
    const int n = int(end - p);
    // Right-aligned in the twelve places over the blanks: the points at
    // places 8 and 4 (0-based) show with a digit on their left, at most
    // ten digits then (the tenth at place 0); the sign takes the place
    // before the first digit, point or not. A number that does not fit the
    // twelve places goes to the formatter.
    const int first = points ? 12 - n - (n > 3) - (n > 6) : 12 - n;
    if (n <= (points ? 10 : 12) && first - (negative ? 1 : 0) >= 0) {
      std::memset(out, ' ', 12);
      if (!points) {
        std::memcpy(out + first, p, size_t(n));
      } else {
        const int low = std::min(n, 3), middle = std::clamp(n - 3, 0, 3), high = std::max(n - 6, 0);
        std::memcpy(out + 12 - low, end - low, size_t(low));
        if (middle > 0) {
          out[8] = '.';
          std::memcpy(out + 8 - middle, end - 3 - middle, size_t(middle));
        }
        if (high > 0) {
          out[4] = '.';
          std::memcpy(out + 4 - high, end - 6 - high, size_t(high));
        }
      }
      if (negative) out[first - 1] = '-';
      return;
    }
  }
  const std::string text = FormatNumberPicture(AmountPrintPicture(), amount);
  std::memcpy(out, text.data(), std::min(text.size(), kAmountPrintWidth));
}

std::string AmountPrintPictureWidth(int width) {
  int w = std::clamp(width, 4, 15);
  std::string p = AmountPrintPicture().substr(size_t(15 - w));
  if (p[0] != '#') p[0] = '#';
  return p;
}

std::string NumberPicture(int width, int decimals) {
  int w = std::max(width, 1);
  std::string p(size_t(w - 1), '#');
  int d = std::clamp(decimals, 0, w - 1);
  p.insert(p.size() - size_t(d), ".");
  return p;
}

std::string QuantityPicture() {
  int d = CurrentTradeDocumentModuleHook() == kCostingDocumentsModule ? 4 : QuantityDecimals();
  return NumberPicture(10, d);
}

std::string QuantityPictureWidth(int width) { return NumberPicture(width, QuantityDecimals()); }

std::string QuantityPictureComma(int width) {
  std::string p = QuantityPictureWidth(width);
  std::replace(p.begin(), p.end(), '.', ',');
  return p;
}

std::string QuantityPrintPicture(int width) {
  int d = QuantityDecimals();
  uint8_t t = AmountPictureSettings.insTypMasky;
  char digit = (t == 1 || t == 3) ? '#' : '&';
  int w = std::max(width, d + 1);
  std::string p = std::string(size_t(w - d - 1), '#') + "," + std::string(size_t(d), digit);
  for (int pos = w - d - 4; pos >= 1; pos -= 4) p[size_t(pos - 1)] = '.';
  if (p[0] == '.') p[0] = '#';
  return p;
}

std::string FormatQuantity(double quantity) { return FormatNumberPicture(QuantityPicture(), quantity) + "  "; }

std::string ShortVariableSymbol(std::string_view symbol10) {
  int l = std::clamp<int>(AmountPictureSettings.delkaFaVs, 1, 10);
  int k = 11 - l;
  if (k > 1) {
    std::string_view head = symbol10.substr(0, std::min<size_t>(symbol10.size(), size_t(k - 1)));
    if (head.find_first_not_of(' ') != std::string_view::npos) return std::string(size_t(l), '*');
  }
  return Chars(symbol10, size_t(k), size_t(k + l - 1));
}

std::string NormalizeCodeTail6(std::string_view longForm) { return RightAlignNumber(Chars(longForm, 5, 10), 6); }

void CompleteLongShortNumber(std::string& longForm, std::string& shortForm) {
  bool wasEmpty = longForm.empty();
  longForm = RightAlignNumberOrZero(longForm, 10);
  if (wasEmpty) {
    shortForm = RightAlignNumberOrZero(shortForm, 6);
    longForm = RightAlignNumberOrZero(shortForm, 10);
  } else {
    shortForm = NormalizeCodeTail6(longForm);
  }
}

std::string ExpandNumberWithSuffix(std::string_view form8) {
  return RightAlignNumber(Chars(form8, 1, 6), 10) + Chars(form8, 7, 8);
}

std::string ShrinkNumberWithSuffix(std::string_view form12) { return Chars(form12, 5, 10) + Chars(form12, 11, 12); }

void ConvertNumberWithSuffix(std::string& form12, std::string& form8) {
  if (IsBlankOrZero(form12)) form12 = ExpandNumberWithSuffix(form8);
  else form8 = ShrinkNumberWithSuffix(form12);
}

}  // namespace orb::common
