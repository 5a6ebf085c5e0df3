/*
 * Converts between calendar dates and day numbers, does date and time arithmetic, and keeps the
 * working date. A day number counts days from 1 January 1600, which is itself 0 and therefore
 * doubles as "no date". DMYToDate and DateToDMY are the two conversions on which month arithmetic,
 * differences and week numbers rest. The clock is read through SystemClockHook, and InitDates uses
 * it to set the working date in DatesState, so it must run before WorkingDate and its parts mean
 * anything.
 */
#include "common/dates.h"

#include <ctime>
#include <cstdlib>
#include <utility>

#include "base/kamenicky.h"

namespace orb::common {

namespace {

TClockReading ReadMachineClock() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  TClockReading r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hours = tm.tm_hour;
  r.minutes = tm.tm_min;
  r.seconds = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return r;
}

}  // namespace

// TodayDate and CurrentTime both read the clock through this hook, so replacing it moves the date
// and the time together.
THook<TClockReading()> SystemClockHook{ReadMachineClock};

TDatesState DatesState;

// Years from 100 up pass unchanged, so expanding a year twice is harmless; the functions below
// rely on this when they call each other.
int ExpandTwoDigitYear(int year) {
  if (year >= 100) return year;
  return 1900 + year >= kTwoDigitYearPivot ? 1900 + year : 2000 + year;
}

bool IsLeapYear(int16_t year) { return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0); }

int16_t DaysInMonth(int16_t month, int16_t year) {
  year = int16_t(ExpandTwoDigitYear(year));
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 0;
  }
}

// 1 January 1600 passes here although DMYToDate gives 0 for it, so a true result does not
// guarantee a nonzero day number.
bool ValidDate(int16_t day, int16_t month, int16_t year) {
  year = int16_t(ExpandTwoDigitYear(year));
  if (year < 1600 || year > 3999 || month < 1 || month > 12) return false;
  return day >= 1 && day <= DaysInMonth(month, year);
}

TDayNumber DMYToDate(int16_t day, int16_t month, int16_t year) {
  int32_t y = ExpandTwoDigitYear(year);
  if (!ValidDate(day, month, int16_t(y))) return 0;
  // January and February 1600 would fall into the March-based year before 1600 and make the
  // formula below work on a negative year, so they are counted directly.
  if (y == 1600 && month == 1) return day - 1;
  if (y == 1600 && month == 2) return day + 30;
  int32_t m = month;
  // The year is taken to start in March, which puts the leap day at its end and lets (153 * m + 2)
  // / 5 give the days before each month. 1 January 2000 becomes m = 10, y = 399: 109572 + 36159 +
  // 306 + 1 + 59 = 146097.
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  y -= 1600;
  return ((y / 100) * 146097) / 4 + ((y % 100) * 1461) / 4 + (153 * m + 2) / 5 + day + 59;
}

void DateToDMY(TDayNumber j, int16_t& day, int16_t& month, int16_t& year) {
  if (j <= 0 || j > kLastDayNumber) {  // no date, or none that can be held
    day = month = year = 0;
    return;
  }
  if (j <= 59) {
    year = 1600;
    if (j <= 30) {
      month = 1;
      day = int16_t(j + 1);
    } else {
      month = 2;
      day = int16_t(j - 30);
    }
    return;
  }
  // Undoes the formula of DMYToDate: first the century, then the year in it, then the March-based
  // month and the day. For 146097, i is 584151, k is 145863 and y is 399; t = 1532 gives m = 10
  // and d = 1, which the shift below turns into 1 January 2000.
  int32_t i = (j - 59) * 4 - 1;
  int32_t k = ((i % 146097) / 4) * 4 + 3;
  int32_t y = (i / 146097) * 100 + k / 1461;
  int32_t t = (((k % 1461) + 4) / 4) * 5 - 3;
  int32_t m = t / 153;
  int32_t d = ((t % 153) + 5) / 5;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  day = int16_t(d);
  month = int16_t(m);
  year = int16_t(y + 1600);
}

static TDayNumber InRangeOrNone(int64_t j) { return (j >= 1 && j <= kLastDayNumber) ? TDayNumber(j) : 0; }

TDayNumber IncDate(TDayNumber date, int16_t days, int16_t months, int16_t years) {
  int16_t d, m, y;
  DateToDMY(date, d, m, y);
  int excess = 0;
  // Days past the 28th are set aside so that the intermediate date exists in every month, then
  // added back as days. 31 January 2023 plus one month is 28 February plus 3, thus 3 March.
  if (d > 28) {
    excess = d - 28;
    d = 28;
  }
  // Division and remainder both truncate towards zero, so mm is at most one year out and a single
  // correction is enough: January minus 1 month gives 0, which becomes December of the year
  // before.
  int yy = y + years + months / 12;
  int mm = m + months % 12;
  if (mm < 1) {
    mm += 12;
    --yy;
  } else if (mm > 12) {
    mm -= 12;
    ++yy;
  }
  if (yy < 1600 || yy > 3999) return 0;
  TDayNumber base = DMYToDate(d, int16_t(mm), int16_t(yy));
  if (base == 0) return 0;
  return InRangeOrNone(int64_t(base) + days + excess);
}

void DateDiff(TDayNumber date1, TDayNumber date2, int16_t& days, int16_t& months, int16_t& years) {
  // The earlier date is always the start, so the result does not tell which argument came first.
  if (date1 > date2) std::swap(date1, date2);
  int16_t d1, m1, y1, d2, m2, y2;
  DateToDMY(date1, d1, m1, y1);
  DateToDMY(date2, d2, m2, y2);
  if (d2 < d1) {
    if (--m2 < 1) {
      m2 = 12;
      --y2;
    }
    d2 = int16_t(d2 + DaysInMonth(m2, y2));
  }
  days = int16_t(d2 - d1);
  if (m2 < m1) {
    m2 += 12;
    --y2;
  }
  months = int16_t(m2 - m1);
  years = int16_t(y2 - y1);
}

// Sunday is 0 and Saturday 6; 7 stands for no date. The second remainder keeps negative day
// numbers within 0..6.
int DayOfWeek(TDayNumber date) {
  if (date == 0) return 7;
  return int(((int64_t(date) + 6) % 7 + 7) % 7);
}

int DayOfWeekDMY(int16_t day, int16_t month, int16_t year) { return DayOfWeek(DMYToDate(day, month, year)); }

int IsoDayOfWeek(TDayNumber date) {
  if (date == 0) return 1;
  int w = DayOfWeek(date);
  return w == 0 ? 7 : w;
}

// Sunday moves forward to the next day, while the other days go back to their Monday.
TDayNumber WeekStart(TDayNumber date) {
  if (date == 0) return 0;
  int w = DayOfWeek(date);
  if (w == 0) return date + 1;
  return date - (w - 1);
}

int WeekNumber(TDayNumber date) {
  if (date <= 0 || date > kLastDayNumber) return 0;
  int16_t d, m, y;
  DateToDMY(date, d, m, y);
  // 1 January 1600 is day 0, which as a date means none: its weekday
  // (a Saturday) is counted from the day number itself.
  const TDayNumber jan1 = DMYToDate(1, 1, y);
  const int jan1Weekday = int((jan1 + 6) % 7);  // 0 Sunday .. 6 Saturday
  const TDayNumber firstSunday = jan1 + (jan1Weekday == 0 ? 0 : 7 - jan1Weekday);
  // Week 1 ends with the year's first Sunday and later weeks run Monday to Sunday. In 2023, 1
  // January is a Sunday, so 2 January is already in week 2; 31 December gives 363 / 7 + 2 = 53,
  // which is returned as 1.
  const int week = date <= firstSunday ? 1 : int((date - firstSunday - 1) / 7 + 2);
  return week > 52 ? 1 : week;
}

std::string MonthName(int month) {
  static constexpr std::string_view kNames[12] = {"leden   "_kam, "únor    "_kam, "březen  "_kam, "duben   "_kam,
                                                  "květen  "_kam, "červen  "_kam, "červenec"_kam, "srpen   "_kam,
                                                  "září    "_kam, "říjen   "_kam, "listopad"_kam, "prosinec"_kam};
  if (month < 1 || month > 12) return "????????";
  return std::string(kNames[month - 1]);
}

std::string DayName(int isoDay) {
  static constexpr std::string_view kNames[7] = {"pondělí"_kam, "úterý  "_kam, "středa "_kam, "čtvrtek"_kam,
                                                 "pátek  "_kam, "sobota "_kam, "neděle "_kam};
  if (isoDay < 1 || isoDay > 7) return "???????";
  return std::string(kNames[isoDay - 1]);
}

TDayNumber ShortDateToDayNumber(TShortDate stored) {
  // Both 0 and 65535 mean no date in the stored form, which is why the reverse conversion yields
  // only 1..65534 and turns everything else into 0.
  if (stored == 0 || stored == 65535) return 0;
  return TDayNumber(stored) + kShortDateBase;
}

TShortDate DayNumberToShortDate(TDayNumber date) {
  if (date == 0) return 0;
  int64_t v = int64_t(date) - kShortDateBase;
  if (v < 1 || v > 65534) return 0;
  return TShortDate(v);
}

TDayNumber TodayDate() {
  TClockReading c = SystemClockHook();
  return DMYToDate(int16_t(c.day), int16_t(c.month), int16_t(c.year));
}

TDayNumber WorkingDate() { return DatesState.workingDate; }

// The day, month and year are kept beside the date, so change it through here; ParseDateText fills
// a missing month or year from them.
void SetWorkingDate(TDayNumber date) {
  DatesState.workingDate = date;
  DateToDMY(date, DatesState.workingDay, DatesState.workingMonth, DatesState.workingYear);
}

int16_t WorkingDay() { return DatesState.workingDay; }
int16_t WorkingMonth() { return DatesState.workingMonth; }
int16_t WorkingYear() { return DatesState.workingYear; }

void InitDates() {
  DatesState = TDatesState{};
  SetWorkingDate(TodayDate());
}

// Minutes and seconds of 60 or more carry over: 10, 60, 0 gives 36000 + 3600 = 39600, which reads
// back as 11:00:00.
TTimeOfDay HMSToTime(uint8_t hours, uint8_t minutes, uint8_t seconds) {
  return ((int32_t(hours) % 24) * 3600 + int32_t(minutes) * 60 + seconds) % kSecondsPerDay;
}

void TimeToHMS(TTimeOfDay time, uint8_t& hours, uint8_t& minutes, uint8_t& seconds) {
  if (time < 0) {
    hours = minutes = seconds = 0;
    return;
  }
  hours = uint8_t(time / 3600);
  int32_t rest = time % 3600;
  minutes = uint8_t(rest / 60);
  seconds = uint8_t(rest % 60);
}

bool ValidTime(int hours, int minutes, int seconds) {
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 60 && seconds >= 0 && seconds <= 60;
}

TTimeOfDay CurrentTime() {
  TClockReading c = SystemClockHook();
  return HMSToTime(uint8_t(c.hours), uint8_t(c.minutes), uint8_t(c.seconds));
}

// The plain distance within one day, without passing midnight: 23:00 and 01:00 differ by 22 hours.
void TimeDiff(TTimeOfDay time1, TTimeOfDay time2, uint8_t& hours, uint8_t& minutes, uint8_t& seconds) {
  TimeToHMS(std::abs(time1 - time2), hours, minutes, seconds);
}

void IncDateTime(const TDateTimeRec& source, TDateTimeRec& result, int16_t days, int32_t seconds) {
  result = source;
  result.date += days;
  if (seconds >= 0) {
    int64_t t = int64_t(result.time) + seconds;
    result.date += int32_t(t / kSecondsPerDay);
    result.time = int32_t(t % kSecondsPerDay);
  } else {
    // Widened before negation, because the lowest 32-bit value has no positive counterpart.
    int64_t s = -int64_t(seconds);
    result.date -= int32_t(s / kSecondsPerDay);
    s %= kSecondsPerDay;
    // Borrows a day when the time is too small: 01:00 less 7200 seconds becomes 3600 + 86400 -
    // 7200 = 82800, 23:00 of the day before.
    if (s > result.time) {
      result.date -= 1;
      result.time += kSecondsPerDay;
    }
    result.time -= int32_t(s);
  }
}

TDayNumber DateLowerLimit() {
  TDayNumber d = WorkingDate() - 3650;
  // With no working date set the difference is negative; it is raised to day 1, a Sunday, which
  // WeekStart moves to day 2.
  if (d < 1) d = 1;
  return WeekStart(d);
}

TDayNumber DateUpperLimit() { return kLastDayNumber; }

}  // namespace orb::common
