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

// The eight decimal digits of v (below 10^8), one a byte, the most
// significant in the lowest byte (the first in memory), each 0 ... 9: the
// two halves of four digits in 32-bit lanes, split into hundreds in 16-bit
// lanes, then into tens in bytes. Every lane's product stays below its
// lane's width, and the multiplications by 10486 / 2^20 and 103 / 2^10 give
// the quotients by 100 and 10 exactly below 10^4 and 100.
inline uint64_t EightDigits(uint32_t v) {
  uint64_t x = uint64_t(v / 10000) | uint64_t(v % 10000) << 32;
  const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
  x = hundreds | (x - hundreds * 100) << 16;
  const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
  return tens | (x - tens * 10) << 8;
}

// What the digits of an amount (0 ... 9 a byte, 0 at the points and before
// the first place that shows) get added to print at places 0 to 7 and 7 to
// 14, for the layout with points or without, the sign and the first place
// (0 ... 11): "0" at the digits from the first place on, "." at the points,
// blanks before the first place and the minus just before it, "," at 12;
// the decimals' places are left 0. No byte carries.
struct TAmountLeads {
  uint64_t words[2][2][12][2] = {};
  constexpr TAmountLeads() {
    for (int plain = 0; plain < 2; ++plain)
      for (int negative = 0; negative < 2; ++negative)
        for (int first = 0; first < 12; ++first) {
          char b[15] = {};
          for (int i = 0; i < 12; ++i) b[i] = i < first ? ' ' : plain == 0 && (i == 4 || i == 8) ? '.' : '0';
          if (negative != 0 && first > 0) b[first - 1] = '-';
          b[12] = ',';
          for (int i = 0; i < 8; ++i) {
            words[plain][negative][first][0] |= uint64_t(uint8_t(b[i])) << (8 * i);
            words[plain][negative][first][1] |= uint64_t(uint8_t(b[7 + i])) << (8 * i);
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

void FormatAmountForPrintTo(char* out, double amount) {
  // The pictures of types 0 to 3: twelve places before the decimal comma,
  // of them two thousands points (types 0 and 1) at places 4 and 8, and two
  // decimals that print as "--" for none (types 0 and 2). The fifteen bytes
  // are put together in two words, places 0 to 7 and 7 to 14, the first
  // byte the lowest.
  const unsigned type = AmountPictureSettings.insTypMasky;
  const uint64_t bits = std::bit_cast<uint64_t>(amount);
  const uint64_t magnitude = bits & ~(uint64_t(1) << 63);
  if constexpr (std::endian::native == std::endian::little) {
    if (type > 3) {
      FormatAmountByPicture(out, amount);
      return;
    }
    const unsigned plain = type >> 1;  // 0 with points, 1 without
    const bool dashes = type % 2 == 0;
    // Zero (either sign), half the amounts of a booking: its one digit, the
    // comma and the two decimals.
    if (magnitude == 0) {
      constexpr uint64_t kBlanks = 0x2020202020202020ULL;
      const uint64_t tail = dashes ? 0x2D2D2C3020202020ULL : 0x30302C3020202020ULL;  // "    0,--"
      std::memcpy(out, &kBlanks, 8);
      std::memcpy(out + 7, &tail, 8);
      return;
    }
    uint64_t scaled = 0;
    if (ScaledWholeNumberInWord(amount, 2, scaled)) {
      // Up to ten whole digits with points, twelve without: the high part
      // (scaled / 10^8) holds the whole digits from the seventh on, the low
      // part the six below and the two decimals.
      constexpr uint64_t kLimits[2] = {1000000000000ULL, 100000000000000ULL};
      if (scaled < kLimits[plain]) {
        uint64_t low, top = 0;
        if (scaled < 100000000) {
          low = EightDigits(uint32_t(scaled));
        } else {
          const uint64_t high = scaled / 100000000;
          low = EightDigits(uint32_t(scaled - high * 100000000));
          top = EightDigits(uint32_t(high));
        }
        // The digits at places 0 to 7 and 7 to 14, 0 at the points; the
        // decimals at 13 and 14, the top two bytes of both low and w1.
        uint64_t w0, w1;
        constexpr uint64_t kDecimals = 0xFFFF000000000000ULL;
        if (plain == 0) {
          w0 = top >> 32 | (low & 0xFFFFFF) << 40;
          w1 = ((low >> 16) & 0xFF) | ((low >> 8) & 0xFFFFFF0000) | (low & kDecimals);
        } else {
          w0 = top >> 16 | low << 48;
          w1 = ((low >> 8) & 0xFFFFFFFFFF) | (low & kDecimals);
        }
        // The first place that shows: the first digit other than 0 and at
        // most the last whole place, 11 (byte 4 of w1); place 7 is in both
        // words.
        const unsigned inFirstWord = unsigned(std::countr_zero(w0 | uint64_t(1) << 56)) / 8;
        const unsigned inSecondWord = 7 + unsigned(std::countr_zero(w1 | uint64_t(1) << 32)) / 8;
        const unsigned first = inFirstWord < 7 ? inFirstWord : inSecondWord;
        const unsigned negative = unsigned(bits >> 63) & unsigned(scaled != 0);
        // A minus needs a place before the first.
        if (negative == 0 || first != 0) {
          const uint64_t* const lead = kAmountLeads.words[plain][negative][first];
          w0 += lead[0];
          w1 += lead[1] + (dashes && (low & kDecimals) == 0 ? 0x2D2D000000000000ULL : 0x3030000000000000ULL);
          std::memcpy(out, &w0, 8);
          std::memcpy(out + 7, &w1, 8);
          return;
        }
      }
    }
  }
  FormatAmountByPicture(out, amount);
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
