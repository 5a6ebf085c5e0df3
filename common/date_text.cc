#include "common/date_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>

#include "common/number_text.h"

namespace orb::common {

TDateTextSettings DateTextSettings;

void ResetDateTextSettings() { DateTextSettings = TDateTextSettings{}; }

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

std::string CutPicture(std::string_view picture) {
  return std::string(picture.substr(0, std::min(picture.size(), kMaxPicture)));
}

// Field run of a letter for formatting: the first lower-case occurrence, or
// the first upper-case one when there is none, and the following positions
// that hold the letter in either case. Returns [start, end) or start = npos.
void FormatRun(std::string_view pic, char letter, size_t& start, size_t& end) {
  char lo = Lower(letter), up = Upper(letter);
  start = pic.find(lo);
  if (start == std::string_view::npos) start = pic.find(up);
  end = start;
  if (start == std::string_view::npos) return;
  while (end < pic.size() && (pic[end] == lo || pic[end] == up)) ++end;
}

// Field run of a letter for reading: from the earlier of the two cases.
void ReadRun(std::string_view pic, char letter, size_t& start, size_t& end) {
  char lo = Lower(letter), up = Upper(letter);
  start = 0;
  while (start < pic.size() && pic[start] != lo && pic[start] != up) ++start;
  if (start == pic.size()) start = std::string_view::npos;
  end = start;
  if (start == std::string_view::npos) return;
  while (end < pic.size() && (pic[end] == lo || pic[end] == up)) ++end;
}

// A well-formed integer: an optional sign and at least one digit, within
// the 16-bit range.
bool ReadInteger16(std::string_view s, int16_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  int32_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 32768) return false;
  }
  if (neg) v = -v;
  if (v > 32767 || v < -32768) return false;
  out = int16_t(v);
  return true;
}

void FillNumber(std::string_view pic, std::string& buf, char letter, int value) {
  size_t start, end;
  FormatRun(pic, letter, start, end);
  if (start == std::string_view::npos) return;
  std::string text = std::to_string(value);
  if (text.size() < kMaxPicture) text.insert(0, kMaxPicture - text.size(), ' ');
  size_t k = text.size();
  for (size_t p = end; p > start && k > 0;) {
    --p;
    char c = text[--k];
    if (c == ' ' && pic[p] == Lower(letter)) c = '0';
    buf[p] = c;
  }
}

void FillName(std::string_view pic, std::string& buf, char letter, std::string name) {
  size_t start, end;
  FormatRun(pic, letter, start, end);
  if (start == std::string_view::npos) return;
  size_t width = end - start;
  if (name.size() > width) name.resize(width);
  else name.append(width - name.size(), ' ');
  for (size_t p = end, k = name.size(); p > start && k > 0;) {
    --p;
    char c = name[--k];
    if (pic[p] == Upper(letter)) c = KamUpCase(c);
    buf[p] = c;
  }
}

std::string WeekdayName(int dayOfWeek) {
  if (dayOfWeek < 0 || dayOfWeek > 6) return std::string();
  return DayName(dayOfWeek == 0 ? 7 : dayOfWeek);
}

std::string Overlay(std::string pic, const std::string& buf) {
  for (size_t i = 0; i < pic.size(); ++i)
    if (buf[i] != '\0') pic[i] = buf[i];
  return pic;
}

void ReplaceAll(std::string& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}

}  // namespace

void FillPictureField(std::string_view picture, std::string& buffer, char letter, int value) {
  std::string pic = CutPicture(picture);
  if (buffer.size() < pic.size()) buffer.resize(pic.size(), '\0');
  char lo = Lower(letter);
  if (lo == 'n') FillName(pic, buffer, letter, value >= 1 && value <= 12 ? MonthName(value) : std::string());
  else if (lo == 'w') FillName(pic, buffer, letter, WeekdayName(value));
  else FillNumber(pic, buffer, letter, value);
}

std::string ReplacePictureLetter(std::string_view picture, char letter, char ch) {
  std::string pic(picture);
  for (char& c : pic)
    if (c == Lower(letter) || c == Upper(letter)) c = ch;
  return pic;
}

int16_t PictureFieldValue(std::string_view picture, std::string_view text, char letter, int16_t errorValue,
                          int16_t defaultValue) {
  const std::string_view pic = picture.substr(0, std::min(picture.size(), kMaxPicture));
  size_t start, end;
  ReadRun(pic, letter, start, end);
  if (start == std::string_view::npos || text.size() != pic.size()) return defaultValue;
  // The field's characters without its blanks; the run lies within the
  // picture, so they fit.
  char digits[kMaxPicture];
  size_t n = 0;
  for (size_t p = start; p < end; ++p)
    if (text[p] != ' ') digits[n++] = text[p];
  if (n == 0) return defaultValue;
  int16_t v;
  return ReadInteger16(std::string_view(digits, n), v) ? v : errorValue;
}

namespace {

bool IsPictureLetter(char c) {
  const char l = Lower(c);
  return l == 'd' || l == 'm' || l == 'r' || l == 'n' || l == 'w';
}

// The date of "dd?mm?rr" or "dd?mm?rrrr" (a separator that is no picture
// letter between the fields) straight from its numbers, as the fields fill
// it: two digits for the day and the month, the year's last two or four.
// False for any other picture or for a number the digits do not show whole.
bool NumericDateText(std::string_view pic, int day, int month, int year, std::string& out) {
  const size_t yearDigits = pic.size() - 6;
  if ((yearDigits != 2 && yearDigits != 4) || pic.compare(0, 2, "dd") != 0 || pic.compare(3, 2, "mm") != 0 ||
      pic.compare(6, yearDigits, "rrrr", 0, yearDigits) != 0 || IsPictureLetter(pic[2]) || IsPictureLetter(pic[5]))
    return false;
  if (day < 0 || day > 99 || month < 0 || month > 99 || year < 0) return false;
  const auto separator = [](char c) { return c == '/' ? kDateSeparator : c; };
  char text[10] = {char('0' + day / 10),   char('0' + day % 10),   separator(pic[2]),
                   char('0' + month / 10), char('0' + month % 10), separator(pic[5])};
  for (size_t i = yearDigits, rest = size_t(year); i-- > 0; rest /= 10) text[6 + i] = char('0' + rest % 10);
  out.assign(text, 6 + yearDigits);
  return true;
}

}  // namespace

std::string DMYToText(std::string_view picture, int16_t day, int16_t month, int16_t year) {
  int16_t y = int16_t(ExpandTwoDigitYear(year));
  if (std::string numeric; NumericDateText(picture, day, month, y, numeric)) return numeric;
  std::string pic = CutPicture(picture);
  std::string buf(pic.size(), '\0');
  FillPictureField(pic, buf, 'm', month);
  FillPictureField(pic, buf, 'd', day);
  FillPictureField(pic, buf, 'r', y);
  FillPictureField(pic, buf, 'n', month);
  TDayNumber date = DMYToDate(day, month, y);
  FillPictureField(pic, buf, 'w', date == 0 ? 7 : DayOfWeek(date));
  ReplaceAll(pic, '/', kDateSeparator);
  return Overlay(pic, buf);
}

std::string DateToText(std::string_view picture, TDayNumber date) {
  if (date == 0) {
    std::string pic = CutPicture(picture);
    for (char l : {'d', 'm', 'r', 'n', 'w'}) pic = ReplacePictureLetter(pic, l, ' ');
    ReplaceAll(pic, '/', kDateSeparator);
    return pic;
  }
  int16_t d, m, y;
  DateToDMY(date, d, m, y);
  return DMYToText(picture, d, m, y);
}

std::string DateToTextWorking(std::string_view picture) { return DateToText(picture, WorkingDate()); }

namespace {

// "rrrrmmdd" as the word its eight bytes load as.
constexpr uint64_t kYearMonthDayWord = std::bit_cast<uint64_t>(std::array{'r', 'r', 'r', 'r', 'm', 'm', 'd', 'd'});

}  // namespace

bool ParseDateText(std::string_view picture, std::string_view text, int16_t& day, int16_t& month, int16_t& year) {
  // Eight digits under a year, month and day picture (as dBASE writes its
  // dates) are the three fields as they stand: no blanks to drop, no sign,
  // nothing out of range.
  if (text.size() == 8 && picture.size() == 8) {
    // The picture a word at a time: setting the case bit of its letters
    // gives "rrrrmmdd" exactly for an R, M or D of either case. The text's
    // digits too: a digit's byte less 0x30 is 0 ... 9, which adding 0x76
    // to the low seven bits leaves below 0x80.
    uint64_t pictureWord, textWord;
    std::memcpy(&pictureWord, picture.data(), 8);
    std::memcpy(&textWord, text.data(), 8);
    const uint64_t values = textWord ^ 0x3030303030303030ULL;
    const uint64_t notDigits =
        (((values & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
    if ((pictureWord | 0x2020202020202020ULL) == kYearMonthDayWord && notDigits == 0) {
      auto digit = [&](size_t i) { return int(text[i] - '0'); };
      year = int16_t(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
      month = int16_t(digit(4) * 10 + digit(5));
      day = int16_t(digit(6) * 10 + digit(7));
      return ValidDate(day, month, year);
    }
  }
  day = PictureFieldValue(picture, text, 'd', 0, 0);
  month = PictureFieldValue(picture, text, 'm', 0, WorkingMonth());
  year = PictureFieldValue(picture, text, 'r', 0, WorkingYear());
  return ValidDate(day, month, year);
}

TDayNumber TextToDate(std::string_view picture, std::string_view text) {
  int16_t d, m, y;
  if (!ParseDateText(picture, text, d, m, y)) return 0;
  return DMYToDate(d, m, y);
}

bool IsDateTextBlank(std::string_view picture, std::string_view text) {
  return PictureFieldValue(picture, text, 'd', 0, 0) == 0 && PictureFieldValue(picture, text, 'm', 0, 0) == 0 &&
         PictureFieldValue(picture, text, 'r', 0, 0) == 0;
}

std::string TimeToText(std::string_view picture, TTimeOfDay time) {
  std::string pic = CutPicture(picture);
  std::string buf(pic.size(), '\0');
  uint8_t h8, m8, s8;
  TimeToHMS(time, h8, m8, s8);
  int h = h8;
  size_t tpos = pic.find('t');
  size_t epos = std::string::npos;
  if (tpos != std::string::npos) {
    buf[tpos] = h < 12 ? 'a' : 'p';
    epos = pic.find('e');
    if (h == 0) h = 12;
    else if (h > 12) h -= 12;
  }
  if (time == kNoTime) {
    for (char l : {'h', 'm', 's'}) pic = ReplacePictureLetter(pic, l, ' ');
  } else {
    FillPictureField(pic, buf, 'h', h);
    FillPictureField(pic, buf, 'm', m8);
    FillPictureField(pic, buf, 's', s8);
  }
  ReplaceAll(pic, ':', kTimeSeparator);
  if (epos != std::string::npos) buf[epos] = 'm';
  return Overlay(pic, buf);
}

bool ParseTimeText(std::string_view picture, std::string_view text, int16_t& hours, int16_t& minutes,
                   int16_t& seconds) {
  std::string pic = CutPicture(picture);
  hours = PictureFieldValue(pic, text, 'h', -1, 0);
  minutes = PictureFieldValue(pic, text, 'm', -1, 0);
  seconds = PictureFieldValue(pic, text, 's', -1, 0);
  if (hours == -1 || minutes == -1 || seconds == -1) return false;
  size_t tpos = pic.find('t');
  if (tpos != std::string::npos) {
    char c = tpos < text.size() ? Upper(text[tpos]) : ' ';
    if (c == 'P') {
      if (hours > 12) return false;
      if (hours < 12) hours = int16_t(hours + 12);
    } else if (c == 'A' || c == ' ') {
      if (hours == 0 || hours > 12) return false;
      if (hours == 12) hours = 0;
    } else {
      return false;
    }
  }
  size_t epos = pic.find('e');
  if (epos != std::string::npos) {
    char c = epos < text.size() ? text[epos] : ' ';
    if (c != 'M' && c != 'm' && c != ' ') return false;
  }
  return ValidTime(hours, minutes, seconds);
}

TTimeOfDay TextToTime(std::string_view picture, std::string_view text) {
  int16_t h, m, s;
  if (!ParseTimeText(picture, text, h, m, s)) return kNoTime;
  return HMSToTime(uint8_t(h), uint8_t(m), uint8_t(s));
}

std::string CurrentTimeText(std::string_view picture) { return TimeToText(picture, CurrentTime()); }

std::string LongDatePicture() {
  switch (DateTextSettings.formatDatumu) {
    case 2: return "dd-mm-rrrr";
    case 3: return "dd/mm/rrrr";
    default: return "dd.mm.rrrr";
  }
}

std::string ShortDatePicture() {
  switch (DateTextSettings.formatDatumu) {
    case 2: return "dd-mm-rr";
    case 3: return "dd/mm/rr";
    default: return "dd.mm.rr";
  }
}

std::string TimePicture() {
  switch (DateTextSettings.formatCasu) {
    case 2: return "hh:mmhod";
    case 3: return "        ";
    default: return "hh:mm:ss";
  }
}

}  // namespace orb::common
