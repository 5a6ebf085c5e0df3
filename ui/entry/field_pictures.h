// Field pictures: the letters that say which characters each position of an
// entry field accepts and how they are case-converted (every other byte is a
// literal), putting a value text into a picture and taking it out again, the
// conversion procedure of each field type (variable <-> edit buffer) and the
// validation procedures with their messages.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {
using namespace orb::common;

using TCharSet = std::bitset<256>;

// The program-wide character sets of the picture letters.
struct TPictureCharSets {
  TCharSet any, letter, digit, number, boolean, yesNo;
  TCharSet user[8];
  uint8_t userCase[8] = {};  // 0 none, 1 upper, 2 lower
};

struct TPictureState {
  TPictureCharSets sets;
  // Bytes 1..8 inside a picture are literals shown through this table.
  char PictureLiteralChars[8] = {'.', 2, 3, 4, 5, 6, 7, 8};
  char DecimalChar = '.';
  char ThousandsChar = ',';
  std::string CurrencyString = "$";  // up to 5 characters
  std::string SecondCurrencyString;
  // Pickers offered by cleared date and time fields; empty: none installed.
  // A result of 0 refuses the value without a message.
  std::function<TDayNumber()> DatePickerHook;
  std::function<TTimeOfDay()> TimePickerHook;
};
TPictureState& PictureState();
void ResetPictureState();
// The program's start: fills the user sets 1..8 and installs the entry
// field picture formatting into TextPictureFormatHook.
void InitPictureCharSets();
inline TPictureCharSets& PictureCharSets() { return PictureState().sets; }

bool IsPictureLetter(char letter);
// A flag per picture position: set for the picture letters.
std::vector<bool> PictureInputMask(std::string_view picture);
bool CharFitsPicture(char letter, char& ch, bool convert);
void ApplyPictureCase(char letter, char& ch);
// 1-based position of the first input position whose character does not
// fit (no case conversion), 0 when all fit.
int FirstInvalidPosition(std::string_view picture, std::string_view text);

std::string FormatByPicture(std::string_view picture, std::string_view value, uint16_t options, bool useDecimalChar);
std::string FormatTextByPicture(std::string_view picture, std::string_view value, uint16_t options);
std::string FormatNumberByPicture(std::string_view picture, std::string_view value, uint16_t options);
std::string MergePictureText(std::string_view picture, std::string_view text);
void PictureNumberGeometry(std::string_view picture, int& width, int& decimals, int defaultDecimals);
void NormalizeNumberText(std::string& text);
void StripTrailingZeros(std::string& text);
void TrimBlanks(std::string& text);
std::string PictureDisplayText(std::string_view picture);
bool PictureHasLiterals(std::string_view picture);
bool CheckFillMask(std::string_view mask, const TEntryField& field, uint8_t& code, std::string& message);

// Conversion procedures per field type.
void ConvertStringField(TEntryField& f, bool toVariable);
void ConvertPictureStringField(TEntryField& f, bool toVariable);
void ConvertCharField(TEntryField& f, bool toVariable);
void ConvertYesNoField(TEntryField& f, bool toVariable);
void ConvertLongIntField(TEntryField& f, bool toVariable);
void ConvertWordField(TEntryField& f, bool toVariable);
void ConvertIntegerField(TEntryField& f, bool toVariable);
void ConvertByteField(TEntryField& f, bool toVariable);
void ConvertRealField(TEntryField& f, bool toVariable);
void ConvertDateField(TEntryField& f, bool toVariable);
void ConvertTimeField(TEntryField& f, bool toVariable);
void ConvertActionField(TEntryField& f, bool toVariable);
void ConvertButtonField(TEntryField& f, bool toVariable);
void ConvertCustomField(TEntryField& f, bool toVariable);

// Validate procedures per field type.
bool ValidateCharField(TEntryField& f, uint8_t& code, std::string& message);
bool ValidateYesNoField(TEntryField& f, uint8_t& code, std::string& message);
bool ValidateIntegerField(TEntryField& f, uint8_t& code, std::string& message);
bool ValidateRealField(TEntryField& f, uint8_t& code, std::string& message);
bool ValidateDateField(TEntryField& f, uint8_t& code, std::string& message);
bool ValidateTimeField(TEntryField& f, uint8_t& code, std::string& message);

// Parsing helpers of the conversions: a 32-bit integer / a real from a
// trimmed text; false when the text does not parse.
bool ParseLongText(std::string_view text, int32_t& value);
bool ParseRealText(std::string_view text, double& value);

}  // namespace orb::ui
