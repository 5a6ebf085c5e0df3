// Day numbers and calendar arithmetic.
//
// A TDayNumber counts days on the Gregorian calendar extended backwards, day 0
// being 1 January 1600; 0 also means "no date". Valid dates run from day 1
// (2 January 1600) to day 876581 (31 December 3999). A TTimeOfDay counts
// seconds since midnight (0..86399), -1 meaning no time. A stored short date
// is an unsigned 16-bit count of days since 1 January 1900 (0 and 65535: none).
//
// Every routine that takes a year first turns a two-digit year into a full
// one: 00..49 mean 2000..2049, 50..99 mean 1950..1999.
//
// The working date is the program-wide date documents default to; it is the
// only state here (TDatesState), set to today by InitDates.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"

namespace orb::common {

using TDayNumber = int32_t;
using TTimeOfDay = int32_t;
using TShortDate = uint16_t;

inline constexpr TDayNumber kNoDate = 0;
inline constexpr TDayNumber kLastDayNumber = 876581;  // 31 December 3999
inline constexpr TDayNumber kShortDateBase = 109573;  // 1 January 1900
inline constexpr TTimeOfDay kNoTime = -1;
inline constexpr int32_t kSecondsPerDay = 86400;
inline constexpr int kTwoDigitYearPivot = 1950;

#pragma pack(push, 1)
struct TDateTimeRec {
  int32_t date = 0;  // TDayNumber
  int32_t time = 0;  // TTimeOfDay
};
#pragma pack(pop)
static_assert(sizeof(TDateTimeRec) == 8);

// The system clock as the program reads it (local time). Tests replace the
// hook; the default reads the machine's clock.
struct TClockReading {
  int year = 1600, month = 1, day = 1;
  int hours = 0, minutes = 0, seconds = 0;
};
extern THook<TClockReading()> SystemClockHook;

// 00..49 -> 2000..2049, 50..99 -> 1950..1999; other years stay.
int ExpandTwoDigitYear(int year);

bool IsLeapYear(int16_t year);
int16_t DaysInMonth(int16_t month, int16_t year);
bool ValidDate(int16_t day, int16_t month, int16_t year);
TDayNumber DMYToDate(int16_t day, int16_t month, int16_t year);
// 0, 0, 0 for the date 0 and for numbers outside 1..876581.
void DateToDMY(TDayNumber date, int16_t& day, int16_t& month, int16_t& year);

// Moves a date by whole years and months first, then by days. A day above 28
// is moved as day 28 and the excess added back as days, so 31 January plus
// one month is 3 March in a common year. 0 when the result is no valid date.
TDayNumber IncDate(TDayNumber date, int16_t days, int16_t months, int16_t years);

// The calendar difference from the earlier to the later date. When the later
// date's day is below the earlier one's, the month before the later date's
// month is borrowed and its length added to the later day; a borrowed month
// shorter than the day difference leaves the days negative, as IncDate
// counts: 31.1.2023 to 1.3.2023 is 1 month less 2 days (31.1.2023 plus one
// month is 3.3.2023).
void DateDiff(TDayNumber date1, TDayNumber date2, int16_t& days, int16_t& months, int16_t& years);

int DayOfWeek(TDayNumber date);  // 0 Sunday..6 Saturday; 7 for 0
int DayOfWeekDMY(int16_t day, int16_t month, int16_t year);
int IsoDayOfWeek(TDayNumber date);      // 1 Monday..7 Sunday; 1 for 0
TDayNumber WeekStart(TDayNumber date);  // Monday; a Sunday gives the next one; 0 for 0
// Week number 1..52: the first week runs from 1 January to the first Sunday
// (1 January alone when it is a Sunday), every later week from Monday to
// Sunday, and a 53rd week counts as week 1 of the next year. 0 for the date 0.
int WeekNumber(TDayNumber date);

std::string MonthName(int month);  // 8 characters, "????????" outside 1..12
std::string DayName(int isoDay);   // 7 characters, Monday = 1, "???????" outside

TDayNumber ShortDateToDayNumber(TShortDate stored);
// 0 for the date 0 and for dates that the 16-bit form cannot hold (before
// 2 January 1900 or after 5 June 2079): such a date is stored as none.
TShortDate DayNumberToShortDate(TDayNumber date);

TDayNumber TodayDate();
TDayNumber WorkingDate();
void SetWorkingDate(TDayNumber date);
int16_t WorkingDay();
int16_t WorkingMonth();
int16_t WorkingYear();

TTimeOfDay HMSToTime(uint8_t hours, uint8_t minutes, uint8_t seconds);
void TimeToHMS(TTimeOfDay time, uint8_t& hours, uint8_t& minutes, uint8_t& seconds);
// Hours 0..23, minutes and seconds 0..60 (a 60 carries into the next unit
// through HMSToTime).
bool ValidTime(int hours, int minutes, int seconds);
TTimeOfDay CurrentTime();
void TimeDiff(TTimeOfDay time1, TTimeOfDay time2, uint8_t& hours, uint8_t& minutes, uint8_t& seconds);
void IncDateTime(const TDateTimeRec& source, TDateTimeRec& result, int16_t days, int32_t seconds);

TDayNumber DateLowerLimit();  // Monday of the week 3650 days before the working date
TDayNumber DateUpperLimit();  // 876581

struct TDatesState {
  TDayNumber workingDate = 0;
  int16_t workingDay = 0, workingMonth = 0, workingYear = 0;
};
extern TDatesState DatesState;
// Sets the working date to today (program start; tests call it to reset).
void InitDates();

}  // namespace orb::common
