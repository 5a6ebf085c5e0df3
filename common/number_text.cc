#include "common/number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/num_picture.h"

namespace orb::common {

TTextSyntax TextSyntax;

void ResetTextSyntax() { TextSyntax = TTextSyntax{}; }

char KamUpCase(char c) {
  auto b = static_cast<uint8_t>(c);
  if (b >= 'a' && b <= 'z') return char(b - 32);
  if (b < 0x80) return c;
  char32_t u = UnicodeFromKamenicky(b);
  char32_t up = u;
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) up = u - 0x20;
  else if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) up = (u & 1) ? u - 1 : u;
  else if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) up = (u & 1) ? u : u - 1;
  if (up == u) return c;
  int k = KamenickyFromUnicode(up);
  return k < 0 ? c : char(k);
}

std::string KamUpCaseText(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = KamUpCase(c);
  return r;
}

namespace {

bool IsTrimmed(char c) { return static_cast<uint8_t>(c) <= 32; }

uint64_t Word8(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}
// The top bit of each byte of the word that is above 32: adding 95 to a byte
// sets its top bit exactly then (a byte from 128 on has it already, and its
// carry reaches only the bytes after it, so the lowest bit set is exact).
uint64_t AboveBlank(uint64_t x) { return ((x + 0x5F5F5F5F5F5F5F5FULL) | x) & 0x8080808080808080ULL; }
// The same for every byte at once: the low seven bits of a byte plus 95
// stay below 256, so no carry reaches the next byte.
uint64_t AboveBlankExact(uint64_t x) {
  return (((x & 0x7F7F7F7F7F7F7F7FULL) + 0x5F5F5F5F5F5F5F5FULL) | x) & 0x8080808080808080ULL;
}

std::string_view Head(std::string_view s, size_t n) { return s.substr(0, std::min(s.size(), n)); }

int ClampWidth(int w) { return w < 0 ? 0 : (w > 50 ? 50 : w); }

// A well-formed integer after leading blanks: an optional sign and digits.
bool ReadLong(std::string_view s, int64_t& out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  s = s.substr(i);
  if (s.empty()) return false;
  size_t p = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    p = 1;
  }
  if (p >= s.size()) return false;
  int64_t v = 0;
  for (; p < s.size(); ++p) {
    if (s[p] < '0' || s[p] > '9') return false;
    v = v * 10 + (s[p] - '0');
    if (v > 100000000000LL) return false;
  }
  out = neg ? -v : v;
  return true;
}

// Each character replaced by 255 minus its code, then filled up with 255 to
// the length (the descending key encoder of the record files).
std::string Descending(std::string_view key, size_t length) {
  std::string r(length, char(255));
  for (size_t i = 0; i < length && i < key.size(); ++i) r[i] = char(255 - static_cast<uint8_t>(key[i]));
  return r;
}

// Case conversion of the entry-field picture letters.
char PictureCase(char letter, char c) {
  switch (letter) {
    case '!':
    case 'A':
    case 'B':
    case 'Y': return KamUpCase(c);
    case 'L':
    case 'l': return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    default: return c;
  }
}

bool IsPictureLetter(char c) {
  static constexpr std::string_view kLetters = "X!L#9DHMSdhmrsAalBY12345678te";
  return kLetters.find(c) != std::string_view::npos;
}

std::string DefaultTextPictureFormat(std::string_view picture, std::string_view value, uint16_t) {
  std::string out(picture);
  size_t k = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (!IsPictureLetter(picture[i])) continue;
    out[i] = k < value.size() ? PictureCase(picture[i], value[k]) : ' ';
    ++k;
  }
  return out;
}

}  // namespace

THook<std::string(std::string_view, std::string_view, uint16_t)> TextPictureFormatHook{DefaultTextPictureFormat};

std::string_view TrimmedViewOfPadded(std::string_view s) {
  const size_t size = s.size();
  size_t a = 0, b = size;
  if (size < 8) {
    while (a < b && IsTrimmed(s[a])) ++a;
    while (b > a && IsTrimmed(s[b - 1])) --b;
    return s.substr(a, b - a);
  }
  // Eight bytes at a time while all of them are blanks or control bytes
  // (the padding of fixed-width fields); the fewer than eight after them
  // through the text's last eight bytes.
  for (;;) {
    if (size - a >= 8) {
      const uint64_t above = AboveBlank(Word8(s.data() + a));
      if (above == 0) {
        a += 8;
        continue;
      }
      a += size_t(std::countr_zero(above)) / 8;  // the first byte above 32
      break;
    }
    if (a == size) return s.substr(size, 0);
    const uint64_t above = AboveBlankExact(Word8(s.data() + size - 8)) >> (8 * (8 - (size - a)));
    if (above == 0) return s.substr(size, 0);
    a += size_t(std::countr_zero(above)) / 8;
    break;
  }
  // From the end the same way: in the word that holds the last byte above
  // 32 that byte is told by the highest bit of the exact mask. The bytes
  // before a are all at most 32, and the byte at a is above.
  while (b >= 8) {
    const uint64_t above = AboveBlankExact(Word8(s.data() + b - 8));
    if (above != 0) return s.substr(a, b - 8 + (63 - size_t(std::countl_zero(above))) / 8 + 1 - a);
    b -= 8;
  }
  while (b > a && IsTrimmed(s[b - 1])) --b;
  return s.substr(a, b - a);
}

namespace {

// The top bits of a word's bytes gathered into a byte, the lowest byte's
// bit first.
uint32_t GatherTopBits(uint64_t x) { return uint32_t(((x >> 7) * 0x0102040810204080ULL) >> 56); }

// The bytes of a word that are digits, as top bits, with a byte neither
// digit nor blank (32 or less) told in other.
uint64_t DigitBytes(uint64_t x, uint64_t& other) {
  const uint64_t above = AboveBlankExact(x);
  const uint64_t y = x ^ 0x3030303030303030ULL;  // a digit's byte is then 0 ... 9
  const uint64_t notDigit = (((y & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | y) & 0x8080808080808080ULL;
  other |= above & notDigit;
  return above;  // once no byte is other, a byte above 32 is a digit
}

}  // namespace

bool IsDigitsBetweenBlanks(std::string_view s) {
  // Texts of 4 to 16 bytes (most fields) as two words filled up with zero
  // bytes, which count as blanks: no byte may be other than a digit or a
  // blank, and the digits must stand in one run.
  const size_t n = s.size();
  if (std::endian::native == std::endian::little && n >= 4 && n <= 16) {
    const char* p = s.data();
    uint64_t low, high = 0;
    if (n >= 8) {
      low = Word8(p);
      if (n == 16) high = Word8(p + 8);
      else if (n > 8) high = Word8(p + n - 8) >> (8 * (16 - n));
    } else {
      // Two four-byte loads that overlap where n is below 8 (their common
      // bytes are the same).
      uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      low = uint64_t(a) | (uint64_t(b) << (8 * (n - 4)));
    }
    uint64_t other = 0;
    const uint32_t digits = GatherTopBits(DigitBytes(low, other)) | GatherTopBits(DigitBytes(high, other)) << 8;
    // One run of set bits: adding its lowest bit clears the whole run.
    return other == 0 && ((digits + (digits & (0u - digits))) & digits) == 0;
  }
  size_t i = 0;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  return i == s.size();
}

std::string TrimText(std::string_view s) { return std::string(TrimmedView(s)); }

// ---- Numeric key texts ----

namespace {

// The characters RightAlignNumber keeps of a text already cut to its width
// (at most 50), into kept; their number.
size_t KeptNumberChars(std::string_view t, char* kept) {
  // One pass: a minus and the digits from the first significant one on are
  // kept, everything else is dropped; the rest stops as it stands once it
  // is a lone 0.
  size_t n = 0;
  if (t.size() <= 1) {
    n = t.size();
    if (n) kept[0] = t[0];
    return n;
  }
  bool begun = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '-' || (c >= '1' && c <= '9')) {
      begun = true;
      kept[n++] = c;
    } else if (c == '0' && begun) {
      kept[n++] = c;
    } else if (n == 0 && t.size() - i == 2 && t[i + 1] == '0') {
      kept[n++] = '0';
      break;
    }
  }
  return n;
}

std::string_view CutToWidth(std::string_view text, size_t w) {
  std::string_view t = Head(text, 50);
  if (t.size() > w) t.remove_prefix(t.size() - w);
  return t;
}

}  // namespace

std::string RightAlignNumber(std::string_view text, int width) {
  const size_t w = size_t(ClampWidth(width));
  char kept[50];
  const size_t n = KeptNumberChars(CutToWidth(text, w), kept);
  std::string r(std::max(n, w), ' ');
  std::memcpy(r.data() + (r.size() - n), kept, n);
  return r;
}

std::string RightAlignNumberOrZero(std::string_view text, int width) {
  std::string t = RightAlignNumber(text, width);
  if (!t.empty() && t.back() == ' ') t.back() = '0';
  return t;
}

void RightAlignNumberOrZeroInto(char* out, std::string_view text, int width) {
  const size_t w = size_t(ClampWidth(width));
  if (w == 0) return;
  // The kept characters are taken before out is written: text may be out.
  char kept[50];
  const size_t n = KeptNumberChars(CutToWidth(text, w), kept);
  std::memset(out, ' ', w - n);
  std::memcpy(out + (w - n), kept, n);
  if (out[w - 1] == ' ') out[w - 1] = '0';
}

std::string ZeroPadNumber(std::string_view text, int width) {
  std::string t = TrimText(RightAlignNumber(text, width));
  size_t w = size_t(ClampWidth(width));
  if (t.size() < w) t.insert(0, w - t.size(), '0');
  return t;
}

std::string RemoveBlanks(std::string_view text, int width) {
  std::string r;
  for (char c : Head(text, size_t(std::max(width, 0))))
    if (c != ' ') r += c;
  return r;
}

std::string ZeroFillRight(std::string_view text, int width) {
  std::string t = RemoveBlanks(text, width);
  if (int(t.size()) < width) t.append(size_t(width) - t.size(), '0');
  return t;
}

std::string MakeCodeWithSuffix(std::string_view code, int number) {
  return RightAlignNumber(code, 10) + IntToText2(number);
}

std::string MakeCodeWithSuffix6(std::string_view code, int number) {
  return RightAlignNumber(code, 6) + IntToText2(number);
}

void IncrementNumberText(std::string& text) {
  if (text.size() > 15) text.resize(15);
  if (text.empty()) return;
  size_t p = text.size() - 1;
  if (text[p] == ' ') return;
  for (;;) {
    if (text[p] != '9') {
      text[p] = char(text[p] + 1);
      return;
    }
    text[p] = '0';
    if (p == 0) return;
    if (text[p - 1] == ' ') {
      text[p - 1] = '1';
      return;
    }
    --p;
  }
}

std::string IncrementedNumberText(std::string_view text) {
  std::string t(text);
  IncrementNumberText(t);
  return t;
}

std::string RealTextKey(double x, bool descending, int width, int decimals) {
  int w = std::clamp(width, 2, 20);
  int d = std::clamp(decimals, 0, w - 2);
  std::string t = RealToDecimalText(x, w, d);
  bool negative = t.find('-') != std::string::npos;
  size_t point = t.find('.');
  if (point != std::string::npos) t.erase(point, 1);
  size_t limit = size_t(w - d);  // positions up to the former point
  for (size_t i = 0; i < t.size() && i < limit; ++i) {
    if (t[i] == ' ' || t[i] == '-') t[i] = '0';
    else break;
  }
  std::string key = negative ? "0" + Descending(t, size_t(w - 1)) : "1" + t;
  if (descending) key = Descending(key, size_t(w));
  if (key.size() > 20) key.resize(20);
  return key;
}

// ---- Tests ----

bool IsBlankOrZero(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '0'; });
}

bool IsZeroPercentText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '%' || c == '.' || c == '0'; });
}

bool IsCommentLine(std::string_view text) { return !text.empty() && text[0] == TextSyntax.commentChar; }

bool TextBetween(std::string_view lower, std::string_view text, std::string_view upper) {
  return text == lower || text == upper || (lower < text && text < upper);
}

bool NumberTextBetween(std::string_view lower, std::string_view text, std::string_view upper) {
  int32_t v = TextToLongInt(text);
  return TextToLongInt(lower) <= v && v <= TextToLongInt(upper);
}

bool LongBetween(int32_t lower, int32_t value, int32_t upper) { return lower <= value && value <= upper; }

bool IsYesText(std::string_view text) { return KamUpCaseText(Head(text, 3)) == "ANO"; }

// ---- Conversions ----

uint16_t TextToWord(std::string_view text) {
  int64_t v;
  return ReadLong(Head(text, 5), v) ? uint16_t(uint64_t(v) & 0xFFFF) : 0;
}

int16_t ShortTextToInt(std::string_view text) {
  int64_t v;
  return ReadLong(Head(text, 3), v) ? int16_t(uint16_t(uint64_t(v) & 0xFFFF)) : 0;
}

int32_t TextToLongInt(std::string_view text) {
  int64_t v;
  if (!ReadLong(TrimText(text), v) || v > INT32_MAX || v < INT32_MIN) return 0;
  return int32_t(v);
}

double TextToReal(std::string_view text) { return DecimalTextToReal(Head(text, 13)); }

bool ParseRealText(std::string_view text, double& value) {
  const std::string t = TrimText(text);
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

TDayNumber TextToDateDefault(std::string_view text) { return TextToDate("dd.mm.rrrr", Head(text, 10)); }

std::string WordToText(uint16_t value) { return std::to_string(value); }
std::string ByteToText(uint8_t value) { return std::to_string(value); }

std::string IntToText2(int32_t value) {
  // A line or item number of 0 ... 99 (the keys built for every line)
  // without the formatter.
  if (value >= 0 && value < 100) {
    const char two[2] = {value < 10 ? ' ' : char('0' + value / 10), char('0' + value % 10)};
    return std::string(two, 2);
  }
  char b[16];
  std::snprintf(b, sizeof b, "%2d", int(value));
  return std::string(b).substr(0, 2);
}

std::string IntToText3(int32_t value) {
  char b[16];
  std::snprintf(b, sizeof b, "%3d", int(value));
  return std::string(b).substr(0, 3);
}

std::string IntToText2ZeroPad(int value) {
  std::string t = IntToText2(value);
  if (t[0] == ' ') t[0] = '0';
  return t;
}

std::string IntToTextZeroPad(uint16_t value, int width) {
  std::string t = std::to_string(value);
  int w = std::clamp(width, 0, 5);
  if (int(t.size()) < w) t.insert(0, size_t(w) - t.size(), '0');
  return t;
}

std::string RealToText2(double value) { return RealToDecimalText(value, 13, 2); }

std::string YesNoText(bool yes) { return yes ? "ANO" : "NE"; }

std::string DateToTextDefault(std::string_view picture, std::string_view defaultPicture, TDayNumber date) {
  return DateToText(picture.empty() ? defaultPicture : picture, date);
}

std::string FormatRealByPicture(std::string_view picture, std::string_view defaultPicture, double value) {
  return FormatNumberPicture(picture.empty() ? defaultPicture : picture, value);
}

std::string FormatIntegerByPicture(std::string_view picture, std::string_view defaultPicture, int32_t value) {
  return FormatIntegerPicture(picture.empty() ? defaultPicture : picture, value);
}

std::string FormatByTextPicture(std::string_view picture, std::string_view text) {
  if (picture.empty()) return std::string(text);
  std::string pic(picture);
  std::string value(text);
  size_t marker = pic.find('@');
  if (marker != std::string::npos) {
    value = TrimText(value);
    if (value.size() < pic.size()) value.insert(0, pic.size() - value.size(), '0');
  } else {
    marker = pic.find('&');
    if (marker != std::string::npos) {
      value = TrimText(value);
      if (value.size() < pic.size()) value.append(pic.size() - value.size(), ' ');
    }
  }
  if (marker != std::string::npos && pic.size() > 1 && marker + 1 < pic.size()) pic[marker] = pic[marker + 1];
  return TextPictureFormatHook(pic, value, kTextPictureOptions);
}

// ---- Hexadecimal and base 47 ----

int HexDigitValue(char c) {
  c = KamUpCase(c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

uint16_t HexWordValue(std::string_view text) {
  text = Head(text, 4);
  auto at = [&](size_t i) { return i < text.size() ? HexDigitValue(text[i]) : 0; };
  return uint16_t(((at(0) * 16 + at(1)) << 8) | (at(2) * 16 + at(3)));
}

int HexDigitValueUpper(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

uint8_t HexByteValue(std::string_view text) {
  text = Head(text, 2);
  if (text.empty()) return 0;
  if (text.size() == 1) return uint8_t(HexDigitValueUpper(text[0]));
  return uint8_t(HexDigitValueUpper(text[0]) * 16 + HexDigitValueUpper(text[1]));
}

uint8_t HexByteFromText(std::string_view text) {
  text = Head(text, 3);
  if (!text.empty() && text[0] == '$') text.remove_prefix(1);
  auto at = [&](size_t i) { return i < text.size() ? HexDigitValueUpper(text[i]) : 0; };
  return uint8_t(at(0) * 16 + at(1));
}

std::string HexByteText(uint8_t value) {
  char b[8];
  std::snprintf(b, sizeof b, "$%02X", unsigned(value));
  return b;
}

namespace {
constexpr std::string_view kBase47 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ{}()_-!#$&@~";
}

char DigitChar(int value) {
  if (value < 0 || value >= int(kBase47.size())) return '0';
  return kBase47[size_t(value)];
}

int CharToDigit(char c) {
  size_t i = kBase47.find(KamUpCase(c));
  return i == std::string_view::npos ? 0 : int(i);
}

std::string NumberToBase47Text(double x) {
  std::string r = "000000";
  if (!(x > 0) || x > 9999999999.0) return r;
  auto v = static_cast<int64_t>(std::floor(x));
  int64_t powers[6];
  int n = 0;
  for (int64_t p = 1; n < 6 && p <= v; p *= 47) powers[n++] = p;
  for (int i = n - 1; i >= 0; --i) {
    int64_t digit = v / powers[i];
    r[size_t(5 - i)] = DigitChar(int(digit));
    v -= digit * powers[i];
  }
  return r;
}

// ---- Layout and quoting ----

std::string HorizontalLine(int count) { return std::string(size_t(std::clamp(count, 0, 255)), char(196)); }

std::string RightAlignWithFill(std::string_view text, char fill, int width) {
  size_t a = 0;
  while (a < text.size() && text[a] == ' ') ++a;
  std::string t(text.substr(a));
  if (int(t.size()) < width) {
    t.insert(0, " ");
    if (int(t.size()) < width) t.insert(0, size_t(width) - t.size(), fill);
  }
  return t;
}

std::string LeftAlignWithFill(std::string_view text, char fill, int width) {
  std::string t = TrimText(text);
  if (int(t.size()) < width) {
    t += ' ';
    if (int(t.size()) < width) t.append(size_t(width) - t.size(), fill);
  } else if (int(t.size()) > width) {
    t.resize(size_t(std::max(width, 0)));
  }
  return t;
}

void SwapTexts10(std::string& a, std::string& b) {
  std::swap(a, b);
  if (a.size() > 10) a.resize(10);
  if (b.size() > 10) b.resize(10);
}

std::string AddDoubleQuotes(std::string_view text) {
  std::string r = "\"" + std::string(Head(text, 50)) + "\"";
  if (r.size() > 50) r.resize(50);
  return r;
}

std::string RemoveDoubleQuotes(std::string_view text) {
  std::string r(Head(text, 50));
  if (!r.empty() && r.back() == '"') r.pop_back();
  if (!r.empty() && r.front() == '"') r.erase(0, 1);
  return r;
}

void StripQuotes(std::string& text) {
  text = TrimText(text);
  char q = TextSyntax.quoteChar;
  if (text.size() == 1 && text[0] == q) {
    text.clear();
    return;
  }
  if (text.size() >= 2 && text.front() == q && text.back() == q &&
      text.substr(1, text.size() - 2).find(q) == std::string::npos)
    text = text.substr(1, text.size() - 2);
}

std::string SqlQuotedText(std::string_view text, bool escapeBackslashes) {
  std::string t = TrimText(ConvertForFileOutput(text, cpWindows, true));
  std::string r = "'";
  for (char c : t) {
    if (c == '\'') r += "''";
    else if (c == '\\' && escapeBackslashes) r += "\\\\";
    else r += c;
  }
  r += '\'';
  return r;
}

bool ReadQuotedToken(std::string_view text, std::string& destination, size_t capacity) {
  char d = TextSyntax.textDelimiter;
  if (text.empty() || text[0] != d) return false;
  size_t close = text.find(d, 1);
  if (close == std::string_view::npos || close + 1 >= 80) return false;  // 1-based position below 80
  destination = std::string(text.substr(1, close - 1));
  if (destination.size() > capacity) destination.resize(capacity);
  return true;
}

// ---- Configuration lines ----

void SplitKeyValue(std::string_view text, std::string& key, std::string& value) {
  key.clear();
  value.clear();
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    key = std::string(text);
    return;
  }
  size_t semi = text.find(';');
  size_t e = semi == std::string_view::npos ? text.size() : semi;
  if (semi != std::string_view::npos && semi < eq) return;
  key = TrimText(text.substr(0, eq));
  value = TrimText(text.substr(eq + 1, e - eq - 1));
}

std::string SectionName(std::string_view text) {
  if (text.empty() || text[0] != '[') return std::string();
  size_t close = text.find(']', 1);
  if (close == std::string_view::npos) return std::string();
  return std::string(Head(text.substr(1, close - 1), 20));
}

int ClassifyConfigLine(std::string& line) {
  if (line.empty()) return 1;
  size_t c = line.find(TextSyntax.commentChar);
  if (c == 0) return 1;
  if (c != std::string::npos) line.resize(c);
  line = TrimText(line);
  if (line.empty()) return 1;
  size_t open = line.find('[');
  if (open != std::string::npos) {
    size_t close = line.find(']', open + 1);
    if (close != std::string::npos && close > open + 1 &&
        KamUpCaseText(Head(std::string_view(line).substr(open + 1, close - open - 1), 30)) == "KONEC")
      return 2;
  }
  return 0;
}

std::string CutAtChar(char separator, std::string_view text, int mode) {
  size_t p = text.find(separator);
  if (p == std::string_view::npos) return TrimText(text);
  if (mode == 0) return TrimText(text.substr(0, p));
  if (mode == 1) return TrimText(text.substr(p + 1));
  return TrimText(text);
}

std::string CutAtColon(std::string_view text, int mode) { return CutAtChar(':', TrimText(text), mode); }
std::string CutAtSemicolon(std::string_view text, int mode) { return CutAtChar(';', TrimText(text), mode); }
std::string CutAtEquals(std::string_view text, int mode) { return CutAtChar('=', TrimText(text), mode); }

}  // namespace orb::common
