#include "common/amount_pictures.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::common {

TAmountPictureSettings AmountPictureSettings;

void ResetAmountPictureSettings() { AmountPictureSettings = TAmountPictureSettings{}; }

THook<uint8_t()> CurrentTradeDocumentModuleHook{[] { return uint8_t(0); }};

namespace {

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

namespace {

// The three decimal digits of each number below 1000, one a byte (0 ... 9),
// the hundreds in the lowest.
struct TThreeDigits {
  uint32_t of[1000] = {};
  constexpr TThreeDigits() {
    for (uint32_t n = 0; n < 1000; ++n) of[n] = n / 100 | (n / 10 % 10) << 8 | (n % 10) << 16;
  }
};
constexpr TThreeDigits kThreeDigits;

// What the digits of an amount (0 ... 9 a byte, 0 at the points and before
// the first place that shows) get added to print at places 0 to 7 and 7 to
// 14, for the first place (0 ... 11), the layout with points or without and
// the sign: "0" at the digits from the first place on, "." at the points,
// blanks before the first place and the minus just before it, "," at 12;
// the decimals' places are left 0. No byte carries.
struct TAmountLeads {
  uint64_t words[12][2][2][2] = {};
  constexpr TAmountLeads() {
    for (int first = 0; first < 12; ++first)
      for (int plain = 0; plain < 2; ++plain)
        for (int negative = 0; negative < 2; ++negative) {
          char b[15] = {};
          for (int i = 0; i < 12; ++i) b[i] = i < first ? ' ' : plain == 0 && (i == 4 || i == 8) ? '.' : '0';
          if (negative != 0 && first > 0) b[first - 1] = '-';
          b[12] = ',';
          for (int i = 0; i < 8; ++i) {
            words[first][plain][negative][0] |= uint64_t(uint8_t(b[i])) << (8 * i);
            words[first][plain][negative][1] |= uint64_t(uint8_t(b[7 + i])) << (8 * i);
          }
        }
  }
};
constexpr TAmountLeads kAmountLeads;

// The picture formatter, for every amount the digits below do not take.
[[gnu::noinline]] void FormatAmountByPicture(char* out, double amount) {
  const std::string text = FormatNumberPicture(AmountPrintPicture(), amount);
  std::memcpy(out, text.data(), std::min(text.size(), kAmountPrintWidth));
}

}  // namespace

namespace {

// A nonzero amount by the pictures of types 0 to 3: twelve places before
// the decimal comma, of them two thousands points (types 0 and 1) at places
// 4 and 8, and two decimals that print as "--" for none (types 0 and 2).
// Where it fits, the fifteen bytes are put together from its digits in two
// words, places 0 to 7 and 7 to 14, the first byte the lowest; by the
// picture formatter where not.
[[gnu::noinline]] void FormatNonzeroAmount(char* out, double amount, unsigned type) {
  const unsigned plain = type >> 1;  // 0 with points, 1 without
  const bool dashes = type % 2 == 0;
  uint64_t scaled = 0;
  if (ScaledWholeNumberInWord(amount, 2, scaled)) {
    // Up to ten whole digits with points, twelve without. An amount that
    // prints as 0 (without its minus) goes to the formatter too.
    static constexpr uint64_t kLimits[2] = {1000000000000ULL, 100000000000000ULL};
    if (scaled - 1 < kLimits[plain] - 1) {
      // The whole number in groups of three digits from the right (the
      // fourth below 10 with points) and the decimals, at places 0 to 7
      // and 7 to 14, 0 at the points; the decimals at 13 and 14, the top
      // two bytes of w1. The digits from the seventh on (high) are mostly
      // none.
      const uint64_t whole = scaled / 100;
      const uint32_t cents = uint32_t(scaled - whole * 100);
      uint32_t g0, g1;
      uint64_t high = 0;
      if (whole < 1000000) {
        g1 = uint32_t(whole) / 1000;
        g0 = uint32_t(whole) - g1 * 1000;
      } else {
        const uint64_t thousands = whole / 1000, millions = thousands / 1000;
        g0 = uint32_t(whole - thousands * 1000);
        g1 = uint32_t(thousands - millions * 1000);
        const uint32_t g3 = uint32_t(millions / 1000), g2 = uint32_t(millions) - g3 * 1000;
        high = plain == 0 ? g3 | uint64_t(kThreeDigits.of[g2]) << 8
                          : kThreeDigits.of[g3] | uint64_t(kThreeDigits.of[g2]) << 24;
      }
      const uint64_t d1 = kThreeDigits.of[g1];
      const uint64_t w0 = high | d1 << (40 + 8 * plain);
      const uint64_t w1 =
          d1 >> (16 - 8 * plain) | uint64_t(kThreeDigits.of[g0]) << 16 | uint64_t(kThreeDigits.of[cents] >> 8) << 48;
      // The first place that shows: the first digit other than 0 and at
      // most the last whole place, 11 (byte 4 of w1); place 7 is in both
      // words.
      const unsigned inFirstWord = unsigned(std::countr_zero(w0 | uint64_t(1) << 56)) / 8;
      const unsigned inSecondWord = 7 + unsigned(std::countr_zero(w1 | uint64_t(1) << 32)) / 8;
      const unsigned first = inFirstWord < 7 ? inFirstWord : inSecondWord;
      const unsigned negative = unsigned(std::bit_cast<uint64_t>(amount) >> 63);
      // A minus needs a place before the first.
      if (negative == 0 || first != 0) {
        const uint64_t* const lead = kAmountLeads.words[first][plain][negative];
        const uint64_t text0 = w0 + lead[0];
        const uint64_t text1 = w1 + lead[1] + (dashes && cents == 0 ? 0x2D2D000000000000ULL : 0x3030000000000000ULL);
        std::memcpy(out, &text0, 8);
        std::memcpy(out + 7, &text1, 8);
        return;
      }
    }
  }
  FormatAmountByPicture(out, amount);
}

}  // namespace

void FormatAmountForPrintTo(char* out, double amount) {
  const unsigned type = AmountPictureSettings.insTypMasky;
  if (std::endian::native != std::endian::little || type > 3) {
    FormatAmountByPicture(out, amount);
    return;
  }
  // Zero (either sign), half the amounts of a booking: its one digit, the
  // comma and the two decimals, places 0 to 7 and 7 to 14 of its text.
  if ((std::bit_cast<uint64_t>(amount) << 1) == 0) {
    constexpr uint64_t kBlanks = 0x2020202020202020ULL;
    const uint64_t tail = type % 2 == 0 ? 0x2D2D2C3020202020ULL : 0x30302C3020202020ULL;  // "    0,--"
    std::memcpy(out, &kBlanks, 8);
    std::memcpy(out + 7, &tail, 8);
    return;
  }
  FormatNonzeroAmount(out, amount, type);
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
