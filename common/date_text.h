// Dates and times as text, through pictures.
//
// A picture (at most 40 characters) marks with letters where the fields go;
// letters are recognised in either case and the case decides the filling:
//   d day, m month (in a time picture: minutes), r year, n month name,
//   w day name, h hours, s seconds: lower case pads numbers with zeros,
//   upper case with blanks; names in upper case print in capitals;
//   t (lower case, times) the am/pm letter, e (lower case) its "m".
// A field is the first run of its letter (lower case first); later
// occurrences are ordinary characters. Other characters stand as they are.
// The standard pictures follow the installation settings FormatDatumu and
// FormatCasu (TDateTextSettings).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dates.h"

namespace orb::common {

inline constexpr size_t kMaxPicture = 40;
inline constexpr char kDateSeparator = '/';
inline constexpr char kTimeSeparator = ':';

// The station's date and time format settings (1..3), kept by the program
// shell in the installation record; the shell copies them here.
struct TDateTextSettings {
  uint8_t formatDatumu = 1;
  uint8_t formatCasu = 1;
};
extern TDateTextSettings DateTextSettings;
void ResetDateTextSettings();

std::string DateToText(std::string_view picture, TDayNumber date);
std::string DMYToText(std::string_view picture, int16_t day, int16_t month, int16_t year);
std::string DateToTextWorking(std::string_view picture);
TDayNumber TextToDate(std::string_view picture, std::string_view text);
bool ParseDateText(std::string_view picture, std::string_view text, int16_t& day, int16_t& month, int16_t& year);
bool IsDateTextBlank(std::string_view picture, std::string_view text);

std::string TimeToText(std::string_view picture, TTimeOfDay time);
TTimeOfDay TextToTime(std::string_view picture, std::string_view text);
bool ParseTimeText(std::string_view picture, std::string_view text, int16_t& hours, int16_t& minutes, int16_t& seconds);
std::string CurrentTimeText(std::string_view picture);

std::string LongDatePicture();   // "dd.mm.rrrr", "dd-mm-rrrr" or "dd/mm/rrrr"
std::string ShortDatePicture();  // "dd.mm.rr", ...
std::string TimePicture();       // "hh:mm:ss", "hh:mmhod" or eight blanks

// Field primitives. PictureFieldValue reads the field of a letter (default
// when the letter is missing, the text is not as long as the picture or the
// field is blank; errorValue when it is no well-formed integer).
int16_t PictureFieldValue(std::string_view picture, std::string_view text, char letter, int16_t errorValue,
                          int16_t defaultValue);
// Fills the field of a letter into buffer (as long as the picture, zero bytes
// where nothing was written). For 'n' the value is a month 1..12, for 'w' a
// DayOfWeek 0..6 (7: no date); other letters take a number.
void FillPictureField(std::string_view picture, std::string& buffer, char letter, int value);
// Every occurrence of the letter, in either case, replaced by ch.
std::string ReplacePictureLetter(std::string_view picture, char letter, char ch);

}  // namespace orb::common
