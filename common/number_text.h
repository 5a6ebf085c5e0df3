// Number and text helpers on Kamenický texts: numeric key texts right-aligned
// in fixed widths, "not filled" tests, fixed-width conversions between numbers
// and texts, hexadecimal and base-47 digits, yes/no words, quoting, cutting
// configuration lines into key and value, and formatting by pictures.
//
// Records keep numeric codes as right-aligned texts and every key built from
// such a code goes through RightAlignNumber first, so its exact rules decide
// which records match. Reading numbers skips leading blanks and gives 0 for a
// text that is not a well-formed number (a trailing blank included).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"

namespace orb::common {

// Upper case of one Kamenický character (Czech and Slovak letters included).
char KamUpCase(char c);
std::string KamUpCaseText(std::string_view s);

// Removes every character with a code of 32 or less from both ends.
std::string TrimText(std::string_view s);
// TrimmedView of a text with a byte of 32 or less at an end.
std::string_view TrimmedViewOfPadded(std::string_view s);
// The same cut as a view into s (no copy).
inline std::string_view TrimmedView(std::string_view s) {
  // Most texts of a record have nothing to cut, or are empty.
  if (s.empty() || (static_cast<uint8_t>(s.front()) > 32 && static_cast<uint8_t>(s.back()) > 32)) return s;
  return TrimmedViewOfPadded(s);
}
// Whether TrimmedView(s) is digits only (or empty), told in one pass.
bool IsDigitsBetweenBlanks(std::string_view s);

// Syntax characters of the program's text files (program-wide settings).
struct TTextSyntax {
  char quoteChar = '\'';      // StripQuotes
  char commentChar = ';';     // IsCommentLine, ClassifyConfigLine
  char fieldSeparator = ',';  // bank export writers
  char textDelimiter = '\'';  // ReadQuotedToken
};
extern TTextSyntax TextSyntax;
void ResetTextSyntax();

// ---- Numeric key texts (widths above 50 count as 50) ----
std::string RightAlignNumber(std::string_view text, int width);
std::string RightAlignNumberOrZero(std::string_view text, int width);
// RightAlignNumberOrZero(text, width) written into out[0, width) without a
// string built; text may be those bytes themselves.
void RightAlignNumberOrZeroInto(char* out, std::string_view text, int width);
// Whether RightAlignNumberOrZero(text, its length) gives the text back, told
// without building it: blanks, then a minus or a digit 1 ... 9 and only
// minuses and digits after it, or blanks and one "0" (at most 50 characters).
inline bool IsRightAlignedNumberOrZero(std::string_view text) {
  if (text.empty() || text.size() > 50) return false;
  if (text.size() == 1) return text[0] != ' ';  // one character is kept as it is
  size_t k = 0;
  while (k < text.size() && text[k] == ' ') ++k;
  if (k == text.size()) return false;
  if (k + 1 == text.size() && text[k] == '0') return true;
  if (text[k] != '-' && static_cast<unsigned>(static_cast<uint8_t>(text[k]) - '1') > 8) return false;
  for (size_t i = k + 1; i < text.size(); ++i)
    if (static_cast<unsigned>(static_cast<uint8_t>(text[i]) - '0') > 9 && text[i] != '-') return false;
  return true;
}
std::string ZeroPadNumber(std::string_view text, int width);
std::string RemoveBlanks(std::string_view text, int width);
std::string ZeroFillRight(std::string_view text, int width);
std::string MakeCodeWithSuffix(std::string_view code, int number);   // 12 characters
std::string MakeCodeWithSuffix6(std::string_view code, int number);  // 8 characters
void IncrementNumberText(std::string& text);                         // at most 15
std::string IncrementedNumberText(std::string_view text);
std::string RealTextKey(double x, bool descending, int width, int decimals);

// ---- Tests ----
bool IsBlankOrZero(std::string_view text);
bool IsZeroPercentText(std::string_view text);
bool IsCommentLine(std::string_view text);
bool TextBetween(std::string_view lower, std::string_view text, std::string_view upper);
bool NumberTextBetween(std::string_view lower, std::string_view text, std::string_view upper);
bool LongBetween(int32_t lower, int32_t value, int32_t upper);
bool IsYesText(std::string_view text);

// ---- Conversions ----
uint16_t TextToWord(std::string_view text);     // first 5 characters, low 16 bits
int16_t ShortTextToInt(std::string_view text);  // first 3 characters, low 16 bits
int32_t TextToLongInt(std::string_view text);   // trimmed text
double TextToReal(std::string_view text);       // first 13 characters
// A settings value read strictly: true and value set only when the trimmed
// text is one whole finite number.
bool ParseRealText(std::string_view text, double& value);
TDayNumber TextToDateDefault(std::string_view text);  // "dd.mm.rrrr"
std::string WordToText(uint16_t value);
std::string ByteToText(uint8_t value);
std::string IntToText2(int32_t value);
std::string IntToText3(int32_t value);
std::string IntToText2ZeroPad(int value);
std::string IntToTextZeroPad(uint16_t value, int width);
std::string RealToText2(double value);  // 2 decimals in 13 columns
std::string YesNoText(bool yes);        // "ANO" / "NE"
std::string DateToTextDefault(std::string_view picture, std::string_view defaultPicture, TDayNumber date);
std::string FormatRealByPicture(std::string_view picture, std::string_view defaultPicture, double value);
std::string FormatIntegerByPicture(std::string_view picture, std::string_view defaultPicture, int32_t value);
std::string FormatByTextPicture(std::string_view picture, std::string_view text);

// The entry-field picture formatting that FormatByTextPicture lays its text
// through (picture, value, option word). The entry-screen unit installs its
// own; the default fills the picture's input positions from the left with
// the text's characters, converting case by the position's letter, and
// leaves the other picture characters as they stand.
extern THook<std::string(std::string_view picture, std::string_view value, uint16_t options)> TextPictureFormatHook;
inline constexpr uint16_t kTextPictureOptions = 616;

// ---- Hexadecimal and base 47 ----
int HexDigitValue(char c);
uint16_t HexWordValue(std::string_view text);
int HexDigitValueUpper(char c);
uint8_t HexByteValue(std::string_view text);
uint8_t HexByteFromText(std::string_view text);
std::string HexByteText(uint8_t value);  // "$7F"
char DigitChar(int value);
int CharToDigit(char c);
std::string NumberToBase47Text(double x);

// ---- Layout and quoting ----
std::string HorizontalLine(int count);
std::string RightAlignWithFill(std::string_view text, char fill, int width);
std::string LeftAlignWithFill(std::string_view text, char fill, int width);
void SwapTexts10(std::string& a, std::string& b);
std::string AddDoubleQuotes(std::string_view text);
std::string RemoveDoubleQuotes(std::string_view text);
void StripQuotes(std::string& text);
// A text as an SQL string literal: converted for output in the Windows code
// page, trimmed, every apostrophe doubled (and, for dialects that read the
// backslash as an escape, every backslash doubled), enclosed in apostrophes.
std::string SqlQuotedText(std::string_view text, bool escapeBackslashes = false);
bool ReadQuotedToken(std::string_view text, std::string& destination, size_t capacity = 255);

// ---- Configuration lines ----
void SplitKeyValue(std::string_view text, std::string& key, std::string& value);
std::string SectionName(std::string_view text);
// 1 empty or comment line, 0 a line with content (left cut before a comment
// and trimmed), 2 the end marker "[KONEC]".
int ClassifyConfigLine(std::string& line);
std::string CutAtChar(char separator, std::string_view text, int mode);
std::string CutAtColon(std::string_view text, int mode);
std::string CutAtSemicolon(std::string_view text, int mode);
std::string CutAtEquals(std::string_view text, int mode);

}  // namespace orb::common
