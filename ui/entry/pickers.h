// Date, period and time pickers: when a date, time or period field is left
// empty the user picks a day from a calendar, a period from a table of
// periods or a time of day from a table of five-minute steps.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "common/dates.h"

namespace orb::ui {
using namespace orb::common;

// Hooks that set the pickers' ranges and marks (the shell installs the
// start-up routines named beside them).
extern THook<TDayNumber()> DatePickerFirstDate;           // default 01.01.2004; DateLowerLimit
extern THook<TDayNumber()> DatePickerLastDate;            // default 30.12.2010; DateUpperLimit
extern THook<TDayNumber()> DatePickerCurrentDate;         // default WorkingDate
extern THook<std::string(TDayNumber)> DatePickerDayNote;  // default "│"
extern THook<int16_t()> PeriodPickerCurrent;              // default 9801; CurrentPeriodNumber
extern THook<bool(int16_t)> PeriodPickerUsable;           // default true; IsPeriodNumberUsable

inline constexpr int kPeriodPickerYears = 25;
inline constexpr int kPeriodPickerCount = 350;  // 25 years of 14 periods
inline constexpr int kTimePickerCount = 288;
// The calendar's item count is 16-bit: a longer span is cut to this many
// days around the current date.
inline constexpr int32_t kDatePickerMaxCount = 65535;

// 0 when Esc (or anything but Enter, Ins, Space) ended the picker.
TDayNumber PickDate();
int16_t PickPeriod();
TTimeOfDay PickTime();

std::string DayAbbrev(TDayNumber date);      // "Po" .. "Ne"; "??" for the date 0
std::string DayNameOfDate(TDayNumber date);  // 7 characters; "???????" for the date 0

// The calendar's span: the hooks' first and last day, bounded to at most
// 65535 days that contain the current date when the hooks span more.
void DatePickerSpan(TDayNumber& first, TDayNumber& last);
int32_t DatePickerCount();
int32_t DateToPickIndex(TDayNumber date);
TDayNumber PickIndexToDate(int32_t index);

// The period table covers 25 years. It starts with 1991 (items 01-91 ...
// 14-15) unless the current period lies beyond 2013: then it starts so that
// the current year and the two after it are in the table.
int PeriodPickerFirstYear();                        // two-digit year count as PeriodNumber uses it (91 = 1991)
int PeriodNumberToPickIndex(int16_t periodNumber);  // 0 when not in the table
int16_t PickIndexToPeriodNumber(int index);

int TimeToPickIndex(TTimeOfDay time);
TTimeOfDay PickIndexToTime(int index);

// Puts the hooks back to their defaults.
void ResetPickers();

}  // namespace orb::ui
