#include "ui/entry/field_pictures.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::ui {
using namespace orb::common;

namespace {

TCharSet SetOf(std::string_view chars) {
  TCharSet s;
  for (char c : chars) s.set(uint8_t(c));
  return s;
}
void AddRange(TCharSet& s, int from, int to) {
  for (int c = from; c <= to; ++c) s.set(size_t(c));
}

TPictureCharSets InitialSets() {
  TPictureCharSets s;
  s.any.set();
  s.letter = SetOf(" ,-.");
  AddRange(s.letter, 'A', 'Z');
  AddRange(s.letter, 'a', 'z');
  AddRange(s.letter, 0x80, 0x9A);
  AddRange(s.letter, 0xA0, 0xA7);
  s.digit = SetOf(" 0123456789");
  s.number = SetOf(" -.0123456789");
  s.boolean = SetOf("AN");
  s.yesNo = SetOf("AN");
  for (auto& u : s.user) u.set();
  return s;
}

TPictureState MakeState() {
  TPictureState s;
  s.sets = InitialSets();
  return s;
}

TPictureState& MutableState() {
  static TPictureState s = MakeState();
  return s;
}

char LowerOf(char c) {
  static char table[256];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 256; ++i) table[i] = char(i);
    for (int i = 0; i < 256; ++i) {
      char u = KamUpCase(char(i));
      if (uint8_t(u) != i) table[uint8_t(u)] = char(i);
    }
    made = true;
  }
  return table[uint8_t(c)];
}

bool HasAny(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

bool IsLiteralByte(char c) { return uint8_t(c) >= 1 && uint8_t(c) <= 8; }

std::string FormatWidthDecimals(double v, int width, int decimals) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

}  // namespace

TPictureState& PictureState() { return MutableState(); }

void ResetPictureState() { MutableState() = MakeState(); }

void InitPictureCharSets() {
  auto& u = PictureCharSets().user;
  u[0] = SetOf("DHIPdhip");
  u[1] = SetOf("0");
  AddRange(u[1], 'A', 'Z');
  u[2] = SetOf("0123456789");
  u[3] = SetOf(" !$-.:\\_~");
  AddRange(u[3], 'A', 'Z');
  u[4] = SetOf(" 0123456789.");
  u[5] = SetOf(" !#-9ALXal");
  u[6] = SetOf(" ,-.0123456789");
  u[7] = SetOf(std::string_view("\0 0123456789", 12));
  AddRange(u[7], 'A', 'J');
  for (auto& c : PictureCharSets().userCase) c = 0;
  TextPictureFormatHook.Set([](std::string_view picture, std::string_view value, uint16_t options) {
    return FormatTextByPicture(picture, value, options);
  });
}

bool IsPictureLetter(char letter) {
  switch (letter) {
    case 'X':
    case '!':
    case 'L':
    case '#':
    case '9':
    case 'D':
    case 'H':
    case 'M':
    case 'S':
    case 'd':
    case 'h':
    case 'm':
    case 'r':
    case 's':
    case 'A':
    case 'a':
    case 'l':
    case 'B':
    case 'Y':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case 't':
    case 'e': return true;
    default: return false;
  }
}

std::vector<bool> PictureInputMask(std::string_view picture) {
  std::vector<bool> m(picture.size());
  for (size_t i = 0; i < picture.size(); ++i) m[i] = IsPictureLetter(picture[i]);
  return m;
}

void ApplyPictureCase(char letter, char& ch) {
  switch (letter) {
    case '!':
    case 'A':
    case 'B':
    case 'Y': ch = KamUpCase(ch); break;
    case 'L':
    case 'l': ch = LowerOf(ch); break;
    default:
      if (letter >= '1' && letter <= '8') {
        uint8_t mode = PictureCharSets().userCase[letter - '1'];
        if (mode == 1) ch = KamUpCase(ch);
        else if (mode == 2) ch = LowerOf(ch);
      }
  }
}

bool CharFitsPicture(char letter, char& ch, bool convert) {
  if (convert) ApplyPictureCase(letter, ch);
  const auto& s = PictureCharSets();
  uint8_t b = uint8_t(ch);
  switch (letter) {
    case 'X':
    case '!':
    case 'L': return s.any.test(b);
    case '#': return s.number.test(b);
    case '9':
    case 'D':
    case 'H':
    case 'M':
    case 'S':
    case 'd':
    case 'h':
    case 'm':
    case 'r':
    case 's': return s.digit.test(b);
    case 'A':
    case 'a':
    case 'l': return s.letter.test(b);
    case 'B': return s.boolean.test(b);
    case 'Y': return s.yesNo.test(b);
    case 't': return KamUpCase(ch) == 'A' || KamUpCase(ch) == 'P';
    case 'e': return KamUpCase(ch) == 'M';
    default:
      if (letter >= '1' && letter <= '8') return s.user[letter - '1'].test(b);
      return false;
  }
}

int FirstInvalidPosition(std::string_view picture, std::string_view text) {
  for (size_t i = 0; i < picture.size(); ++i) {
    if (!IsPictureLetter(picture[i])) continue;
    char c = i < text.size() ? text[i] : ' ';
    if (!CharFitsPicture(picture[i], c, false)) return int(i) + 1;
  }
  return 0;
}

std::string FormatByPicture(std::string_view picture, std::string_view value, uint16_t options, bool useDecimalChar) {
  const auto& st = PictureState();
  std::string text(picture);
  const size_t n = picture.size();
  // Currency runs.
  for (size_t i = 0; i < n;) {
    char c = picture[i];
    if (c != 'c' && c != 'C') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && picture[j] == c) ++j;
    if (c == 'c') {
      const std::string& cur = st.CurrencyString;
      size_t k = cur.size();
      for (size_t p = j; p > i; --p) text[p - 1] = k > 0 ? cur[--k] : ' ';
    } else {
      const std::string& cur = st.SecondCurrencyString;
      size_t k = 0;
      for (size_t p = i; p < j; ++p) text[p] = k < cur.size() ? cur[k++] : ' ';
    }
    i = j;
  }
  const bool isNumber = HasAny(picture, ".$,cC") || (options & efoNumeric);
  if (isNumber) {
    const size_t dp = picture.find('.');
    std::string v(value);
    if (dp != std::string_view::npos && v.size() == n && v[dp] == '.') v = MergePictureText(picture, v);
    const bool hasDollar = picture.find('$') != std::string_view::npos;
    std::string pendingCurrency = hasDollar ? st.CurrencyString : std::string();
    v = TrimText(v);
    bool negative = false;
    if (!v.empty() && v[0] == '-') {
      negative = true;
      v.erase(0, 1);
    }
    // Without a point in the picture the whole value goes in from the right.
    size_t vdp = dp == std::string_view::npos ? std::string::npos : v.find('.');
    std::string intDigits = vdp == std::string::npos ? v : v.substr(0, vdp);
    std::string decDigits = vdp == std::string::npos ? std::string() : v.substr(vdp + 1);
    auto isInput = [&](size_t i) { return IsPictureLetter(picture[i]) || (hasDollar && picture[i] == '$'); };
    size_t start;
    if (dp != std::string_view::npos) {
      size_t k = 0;
      for (size_t i = dp + 1; i < n; ++i) {
        if (isInput(i)) text[i] = k < decDigits.size() ? decDigits[k++] : '0';
        else if (IsLiteralByte(picture[i])) text[i] = st.PictureLiteralChars[uint8_t(picture[i]) - 1];
      }
      text[dp] = st.DecimalChar;
      start = dp;
    } else {
      start = n;
    }
    size_t di = intDigits.size();
    auto nextFill = [&]() -> char {
      if (!pendingCurrency.empty()) {
        char c = pendingCurrency.back();
        pendingCurrency.pop_back();
        return c;
      }
      if (negative) {
        negative = false;
        return '-';
      }
      return ' ';
    };
    for (size_t p = start; p > 0; --p) {
      size_t i = p - 1;
      char pc = picture[i];
      if (isInput(i)) {
        text[i] = di > 0 ? intDigits[--di] : nextFill();
      } else if (IsLiteralByte(pc)) {
        text[i] = st.PictureLiteralChars[uint8_t(pc) - 1];
      } else if (pc == '.') {
        text[i] = st.DecimalChar;
      } else if (pc == ',') {
        text[i] = di > 0 ? st.ThousandsChar : nextFill();
      }
    }
    if (dp != std::string_view::npos && dp > 0 && text[dp - 1] == ' ') text[dp - 1] = '0';
    return text;
  }
  std::string v(value);
  if (useDecimalChar && v.size() > n && v.find('.') != std::string::npos) {
    v.resize(n);
    StripTrailingZeros(v);
  }
  std::vector<size_t> inputs;
  for (size_t i = 0; i < n; ++i) {
    if (IsPictureLetter(picture[i])) inputs.push_back(i);
    else if (IsLiteralByte(picture[i])) text[i] = st.PictureLiteralChars[uint8_t(picture[i]) - 1];
  }
  if (options & efoNumbersRight) {
    size_t k = v.size();
    for (size_t p = inputs.size(); p > 0; --p) {
      size_t i = inputs[p - 1];
      char c = k > 0 ? v[--k] : ' ';
      ApplyPictureCase(picture[i], c);
      text[i] = c;
    }
  } else {
    size_t k = 0;
    for (size_t i : inputs) {
      char c = k < v.size() ? v[k++] : ' ';
      ApplyPictureCase(picture[i], c);
      text[i] = c;
    }
  }
  if (useDecimalChar) {
    size_t d = text.find('.');
    if (d != std::string::npos) text[d] = st.DecimalChar;
  }
  return text;
}

std::string FormatTextByPicture(std::string_view picture, std::string_view value, uint16_t options) {
  return FormatByPicture(picture, value, options, false);
}

std::string FormatNumberByPicture(std::string_view picture, std::string_view value, uint16_t options) {
  return FormatByPicture(picture, value, options, true);
}

std::string MergePictureText(std::string_view picture, std::string_view text) {
  if (text.size() != picture.size()) return std::string(text);
  const auto& st = PictureState();
  std::string r;
  for (size_t i = 0; i < picture.size(); ++i) {
    char p = picture[i];
    if (IsPictureLetter(p) || p == '.' || p == '$' || p == ',') r += text[i];
  }
  if (picture.find('$') != std::string_view::npos && !st.CurrencyString.empty()) {
    size_t k = r.find(st.CurrencyString);
    if (k != std::string::npos) r.erase(k, st.CurrencyString.size());
  }
  if (picture.find(',') != std::string_view::npos) {
    std::string t;
    for (char c : r)
      if (c != st.ThousandsChar) t += c;
    r = t;
  }
  if (picture.find('.') != std::string_view::npos) {
    size_t k = r.find(st.DecimalChar);
    if (k != std::string::npos) r[k] = '.';
  }
  return r;
}

void PictureNumberGeometry(std::string_view picture, int& width, int& decimals, int defaultDecimals) {
  size_t dp = picture.find('.');
  if (dp == std::string_view::npos) {
    decimals = defaultDecimals;
  } else {
    decimals = 0;
    for (size_t i = dp + 1; i < picture.size(); ++i)
      if (IsPictureLetter(picture[i])) ++decimals;
  }
  int first = 0;
  size_t i = 0;
  while (i < picture.size() && !IsPictureLetter(picture[i])) ++i;
  for (; i < picture.size(); ++i) {
    if (IsPictureLetter(picture[i])) ++first;
    else if (picture[i] == ',') continue;
    else break;
  }
  width = first + decimals + (dp == std::string_view::npos ? 0 : 1);
}

void TrimBlanks(std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  text = text.substr(a, b - a);
}

void NormalizeNumberText(std::string& text) {
  const char dc = PictureState().DecimalChar;
  TrimBlanks(text);
  if (text.empty()) text = "0";
  if (text.back() == dc) text += '0';
  if (text[0] == dc) text.insert(text.begin(), '0');
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '-' && text[i + 1] == dc) text.insert(i + 1, 1, '0');
  for (char& c : text)
    if (c == dc) c = '.';
}

void StripTrailingZeros(std::string& text) {
  TrimBlanks(text);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  TrimBlanks(text);
}

std::string PictureDisplayText(std::string_view picture) {
  std::string r(picture);
  for (char& c : r)
    if (IsLiteralByte(c)) c = PictureState().PictureLiteralChars[uint8_t(c) - 1];
  return r;
}

bool PictureHasLiterals(std::string_view picture) {
  for (char c : picture)
    if (!IsPictureLetter(c)) return true;
  return false;
}

bool CheckFillMask(std::string_view mask, const TEntryField& field, uint8_t& code, std::string& message) {
  const std::string& pic = field.picture;
  const std::string& t = field.text;
  auto at = [&](size_t i) { return i < t.size() ? t[i] : ' '; };
  auto isInput = [&](size_t i) { return i < pic.size() && IsPictureLetter(pic[i]); };
  bool anyU = false;
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] == 'u' && isInput(i) && at(i) != ' ') anyU = true;
  for (size_t i = 0; i < mask.size() && i < pic.size(); ++i) {
    if (!isInput(i)) continue;
    char m = mask[i];
    if (m == 'r' && at(i) == ' ') {
      code = 7;
      message = "Zadání nesmí obsahovat mezery."_kam;
      return false;
    }
    if (m == 'p' && at(i) != ' ') {
      size_t a = i, b = i;
      while (a > 0 && mask[a - 1] == 'p' && isInput(a - 1)) --a;
      while (b + 1 < mask.size() && mask[b + 1] == 'p' && isInput(b + 1)) ++b;
      for (size_t k = a; k <= b; ++k)
        if (at(k) == ' ') {
          code = 8;
          message = "Nelze vyplnit jen část vstupního pole"_kam;
          return false;
        }
    }
    if (m == 'u' && at(i) == ' ' && anyU) {
      code = 8;
      message = "Nelze vyplnit jen část vstupního pole"_kam;
      return false;
    }
  }
  return true;
}

bool ParseLongText(std::string_view text, int32_t& value) {
  std::string t(text);
  if (t.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (t[0] == '-' || t[0] == '+') {
    neg = t[0] == '-';
    i = 1;
  }
  if (i >= t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  value = int32_t(v);
  return true;
}

bool ParseRealText(std::string_view text, double& value) {
  std::string t(text);
  if (t.empty()) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Conversions ------------------------------------------------------------------

namespace {

size_t PicLen(const TEntryField& f) { return f.picture.size(); }

std::string MergedTrimmed(const TEntryField& f) {
  std::string t = MergePictureText(f.picture, f.text);
  TrimBlanks(t);
  return t;
}

int32_t StoredLong(const TEntryField& f) {
  int32_t v = 0;
  if (!ParseLongText(MergedTrimmed(f), v)) v = 0;
  return v;
}

void LoadLong(TEntryField& f, int64_t v) { f.text = FormatTextByPicture(f.picture, std::to_string(v), f.options); }

}  // namespace

void ConvertStringField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<std::string*>(f.variable);
  if (toVariable) {
    var = f.text;
    return;
  }
  if (var.size() >= PicLen(f)) f.text = var.substr(0, PicLen(f));
  else f.text = FormatTextByPicture(f.picture, var, f.options);
}

void ConvertPictureStringField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<std::string*>(f.variable);
  if (toVariable) {
    var = MergedTrimmed(f);
    return;
  }
  f.text = FormatTextByPicture(f.picture, var.substr(0, std::min(var.size(), PicLen(f))), f.options);
}

void ConvertCharField(TEntryField& f, bool toVariable) {
  char& var = *static_cast<char*>(f.variable);
  if (toVariable) {
    std::string m = MergePictureText(f.picture, f.text);
    var = m.empty() ? ' ' : m[0];
    return;
  }
  std::string t(1, var);
  f.text = t.size() < PicLen(f) ? FormatTextByPicture(f.picture, t, f.options) : t;
}

void ConvertYesNoField(TEntryField& f, bool toVariable) {
  bool& var = *static_cast<bool*>(f.variable);
  if (toVariable) {
    std::string m = MergePictureText(f.picture, f.text);
    var = !m.empty() && m[0] == 'A';
    return;
  }
  std::string t = var ? "A" : "N";
  f.text = t.size() < PicLen(f) ? FormatTextByPicture(f.picture, t, f.options) : t;
}

void ConvertLongIntField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<int32_t*>(f.variable);
  if (toVariable) var = StoredLong(f);
  else LoadLong(f, var);
}
void ConvertWordField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<uint16_t*>(f.variable);
  if (toVariable) var = uint16_t(StoredLong(f));
  else LoadLong(f, var);
}
void ConvertIntegerField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<int16_t*>(f.variable);
  if (toVariable) var = int16_t(StoredLong(f));
  else LoadLong(f, var);
}
void ConvertByteField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<uint8_t*>(f.variable);
  if (toVariable) var = uint8_t(StoredLong(f));
  else LoadLong(f, var);
}

void ConvertRealField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<TReal48*>(f.variable);
  if (toVariable) {
    std::string t = MergePictureText(f.picture, f.text);
    NormalizeNumberText(t);
    double v = 0;
    if (!ParseRealText(t, v)) v = 0;
    var = TReal48::FromDouble(v);
    return;
  }
  int width = 0, decimals = 0;
  PictureNumberGeometry(f.picture, width, decimals, f.decimals);
  std::string t = FormatWidthDecimals(var.ToDouble(), width, decimals);
  if (f.decimals != 0) StripTrailingZeros(t);
  f.text = FormatNumberByPicture(f.picture, t, f.options);
}

void ConvertDateField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<TDayNumber*>(f.variable);
  std::string pic = PictureDisplayText(f.picture);
  if (toVariable) {
    var = TextToDate(pic, f.text);
    return;
  }
  f.text = DateToText(pic, var);
  if (var == 0 && !f.text.empty()) f.text[0] = '0';
}

void ConvertTimeField(TEntryField& f, bool toVariable) {
  auto& var = *static_cast<TTimeOfDay*>(f.variable);
  if (toVariable) {
    var = TextToTime(f.picture, f.text);
    return;
  }
  f.text = TimeToText(f.picture, var);
}

void ConvertActionField(TEntryField& f, bool toVariable) {
  if (!toVariable) f.text = FormatTextByPicture(f.picture, "", f.options);
}

void ConvertButtonField(TEntryField& f, bool toVariable) {
  if (!toVariable) f.text = f.prompt;
}

void ConvertCustomField(TEntryField& f, bool toVariable) {
  if (toVariable) return;
  std::string t;
  if (f.customText) f.customText(f.variable, f.number, 0, t);
  f.text = FormatTextByPicture(f.picture, t, f.options);
}

// Validation -------------------------------------------------------------------

bool ValidateCharField(TEntryField& f, uint8_t& code, std::string& message) {
  if (f.minLong == f.maxLong) return true;
  std::string m = MergePictureText(f.picture, f.text);
  uint8_t c = m.empty() ? ' ' : uint8_t(m[0]);
  if (c >= uint8_t(f.minLong) && c <= uint8_t(f.maxLong)) return true;
  code = 5;
  message = "Povoleny pouze znaky "_kam;
  message += "od [";
  message += char(f.minLong);
  message += "] do [";
  message += char(f.maxLong);
  message += "] !";
  return false;
}

bool ValidateYesNoField(TEntryField& f, uint8_t& code, std::string& message) {
  std::string m = MergePictureText(f.picture, f.text);
  if (!m.empty() && PictureCharSets().yesNo.test(uint8_t(m[0]))) return true;
  code = 5;
  message = "Platí pouze A nebo N [Ano/Ne]!"_kam;
  return false;
}

bool ValidateIntegerField(TEntryField& f, uint8_t& code, std::string& message) {
  std::string t = MergedTrimmed(f);
  if (t.empty()) {
    t = "0";
    f.text = FormatTextByPicture(f.picture, t, f.options);
  }
  int32_t v = 0;
  if (!ParseLongText(t, v)) {
    code = 4;
    message = "Chyba formátu čísla."_kam;
    return false;
  }
  if (v < f.minLong || v > f.maxLong) {
    code = 5;
    message = "Hodnota mimo rozsah."_kam;
    return false;
  }
  return true;
}

bool ValidateRealField(TEntryField& f, uint8_t& code, std::string& message) {
  std::string t = MergePictureText(f.picture, f.text);
  NormalizeNumberText(t);
  double v = 0;
  if (!ParseRealText(t, v)) {
    code = 4;
    message = "Chyba formátu čísla."_kam;
    return false;
  }
  if (v < f.minReal || v > f.maxReal) {
    code = 5;
    message = "Hodnota mimo rozsah."_kam;
    return false;
  }
  return true;
}

bool ValidateDateField(TEntryField& f, uint8_t& code, std::string& message) {
  std::string pic = PictureDisplayText(f.picture);
  if (IsDateTextBlank(pic, f.text)) {
    if (!f.text.empty() && f.text[0] != ' ') {
      if (f.options & efoRequired) {
        code = 4;
        message = "Datum je povinné, musíte jej vyplnit."_kam;
        return false;
      }
      return true;
    }
    auto& picker = PictureState().DatePickerHook;
    if (!picker) return true;
    TDayNumber d = picker();
    if (d == 0) {
      code = 10;
      message.clear();
      return false;
    }
    f.text = DateToText(pic, d);
  }
  // Any text that is not blank must be a real date, with or without bounds:
  // an impossible date is never stored silently as "no date".
  TDayNumber d = TextToDate(pic, f.text);
  if (d == 0) {
    code = 4;
    message = "Chybné datum."_kam;
    return false;
  }
  if (f.maxLong == 0) return true;
  if (d < f.minLong || d > f.maxLong) {
    code = 5;
    std::string& m = EntryState().messageBuffer;
    m = "Datum je mimo povolený rozsah."_kam;
    m += "~Od [\x03";
    m += DateToText("dD.MM.RRRR", f.minLong);
    m += "\x03] do [\x03";
    m += DateToText("dD.MM.RRRR", f.maxLong);
    m += "\x03] ";
    message = m;
    return false;
  }
  return true;
}

bool ValidateTimeField(TEntryField& f, uint8_t& code, std::string& message) {
  if (!f.text.empty() && f.text[0] == ' ') {
    auto& picker = PictureState().TimePickerHook;
    if (picker) {
      TTimeOfDay t = picker();
      if (t == 0) {
        code = 10;
        message.clear();
        return false;
      }
      f.text = TimeToText(f.picture, t);
    }
  }
  if (f.maxLong == 0) {
    int16_t h = PictureFieldValue(f.picture, f.text, 'h', -1, -2);
    int16_t m = PictureFieldValue(f.picture, f.text, 'm', -1, -2);
    int16_t s = PictureFieldValue(f.picture, f.text, 's', -1, -2);
    if (h == -2 && m == -2 && (s == -2 || s == 0)) return true;
  }
  TTimeOfDay t = TextToTime(f.picture, f.text);
  if (t == -1) {
    code = 4;
    message = "Chybný čas."_kam;
    return false;
  }
  if (f.minLong != f.maxLong && (t < f.minLong || t > f.maxLong)) {
    code = 5;
    message = "Čas je mimo povolený rozsah."_kam;
    return false;
  }
  return true;
}

}  // namespace orb::ui
