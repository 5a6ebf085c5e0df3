/*
 * Checks the calendar arithmetic: day numbers counted from 1 January 1600, weekdays and weeks,
 * differences, 16-bit short dates, names, and times in seconds since midnight. Day number 0
 * doubles as no date, so failed conversions return it and most functions have a special answer for
 * it. Known values are checked first, then a generated fixture and a round trip over the whole
 * range. The last test replaces the system clock, because today's date and the initial working
 * date come from it.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/kamenicky.h"
#include "base/source_tree.h"

namespace orb::common {
namespace {

struct DMY {
  int d, m, y;
};

TEST(Dates, DayNumbersOfKnownDates) {
  // 1 March 1600 is 60 because January and the leap February before it have 31 + 29 days, and 1
  // January 2000 is 146097, the length of a 400-year cycle.
  const struct {
    DMY in;
    TDayNumber out;
  } cases[] = {
      {{1, 1, 1600}, 0},  // the same as no date
      {{2, 1, 1600}, 1},  {{1, 3, 1600}, 60}, {{1, 1, 1900}, 109573}, {{1, 1, 2000}, 146097}, {{31, 12, 3999}, 876581},
      {{1, 1, 4000}, 0},  // outside the range
      {{29, 2, 1900}, 0}, {{29, 2, 2100}, 0}, {{31, 4, 2024}, 0},     {{0, 1, 2024}, 0},      {{1, 13, 2024}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DMYToDate(int16_t(c.in.d), int16_t(c.in.m), int16_t(c.in.y)), c.out)
        << c.in.d << "." << c.in.m << "." << c.in.y;
  EXPECT_NE(DMYToDate(29, 2, 2000), 0);
}

// Years 0 to 49 mean 2000 to 2049, and 50 to 99 mean 1950 to 1999. The leap year rule is applied
// after this step, as the two checks of 29 February show.
TEST(Dates, TwoDigitYearsSplitAt50) {
  EXPECT_EQ(DMYToDate(15, 6, 49), DMYToDate(15, 6, 2049));
  EXPECT_EQ(DMYToDate(15, 6, 50), DMYToDate(15, 6, 1950));
  EXPECT_EQ(DMYToDate(1, 1, 0), 146097);
  EXPECT_TRUE(ValidDate(29, 2, 0));    // 2000 is a leap year
  EXPECT_FALSE(ValidDate(29, 2, 99));  // 1999 is not
  EXPECT_EQ(DaysInMonth(2, 24), 29);
}

TEST(Dates, LeapYearRule) {
  for (int y : {1600, 2000, 2024, 2400}) EXPECT_TRUE(IsLeapYear(int16_t(y))) << y;
  // 4000 divides by 400 but lies past the last supported year, so it is not reported as a leap
  // year.
  for (int y : {1700, 1900, 2023, 2100, 4000}) EXPECT_FALSE(IsLeapYear(int16_t(y))) << y;
  EXPECT_EQ(DaysInMonth(0, 2024), 0);
  EXPECT_EQ(DaysInMonth(13, 2024), 0);
}

TEST(Dates, SplittingEdgeDays) {
  int16_t d, m, y;
  DateToDMY(0, d, m, y);
  EXPECT_EQ(d + m + y, 0);
  // Numbers start at 0, so January 1600 takes 0 to 30 and February 31 to 59.
  DateToDMY(59, d, m, y);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(y, 1600);
  DateToDMY(30, d, m, y);
  EXPECT_EQ(d, 31);
  EXPECT_EQ(m, 1);
  // Numbers on either side of the range give 0 for day, month and year, the same as no date.
  for (TDayNumber bad : {-1, -1000, kLastDayNumber + 1}) {
    DateToDMY(bad, d, m, y);
    EXPECT_EQ(d + m + y, 0) << bad;
  }
}

// The fixture was generated with Python's datetime: day number, date, ISO
// weekday and week number (week 1 from 1 January to the first Sunday) for
// days spread over the whole range and for the days around many year ends.
TEST(Dates, AgreesWithPythonDatetime) {
  std::string path = std::string(orb::test_folders::SourceDir()) + "/tests/common/fixtures/weekdays.txt";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    int j, y, m, d, iso, week;
    // The columns are day number, year, month, day, ISO weekday and week.
    ls >> j >> y >> m >> d >> iso >> week;
    ++rows;
    ASSERT_EQ(DMYToDate(int16_t(d), int16_t(m), int16_t(y)), j) << line;
    int16_t dd, mm, yy;
    DateToDMY(j, dd, mm, yy);
    ASSERT_EQ(dd, d) << line;
    ASSERT_EQ(mm, m) << line;
    ASSERT_EQ(yy, y) << line;
    ASSERT_EQ(IsoDayOfWeek(j), iso) << line;
    // DayOfWeek counts Sunday as 0 where ISO has 7; the other days agree.
    ASSERT_EQ(DayOfWeek(j), iso % 7) << line;
    ASSERT_EQ(WeekNumber(j), week) << line;
    ASSERT_EQ(IsoDayOfWeek(WeekStart(j)), 1) << line;
  }
  // Without this a fixture with no data rows would pass with nothing checked.
  EXPECT_GT(rows, 0);
}

TEST(Dates, ConversionsAreInversesOverTheWholeRange) {
  // Starts at 1 because 0 splits into zeros, not into 1 January 1600. ASSERT stops at the first
  // mismatch instead of reporting up to 876581 of them.
  for (TDayNumber j = 1; j <= kLastDayNumber; ++j) {
    int16_t d, m, y;
    DateToDMY(j, d, m, y);
    ASSERT_EQ(DMYToDate(d, m, y), j);
  }
}

TEST(Dates, WeekdaysAndWeeks) {
  // For no date DayOfWeek returns 7, which is outside its normal 0 to 6, while IsoDayOfWeek
  // returns an ordinary 1.
  EXPECT_EQ(DayOfWeek(0), 7);
  EXPECT_EQ(IsoDayOfWeek(0), 1);
  EXPECT_EQ(DayOfWeek(1), 0);  // 2 January 1600 was a Sunday
  EXPECT_EQ(DayOfWeekDMY(21, 12, 2026), 1);
  // A Sunday belongs to the following Monday's week start.
  TDayNumber sunday = DMYToDate(20, 12, 2026);
  EXPECT_EQ(WeekStart(sunday), DMYToDate(21, 12, 2026));
  // Week 1 runs from 1 January to the first Sunday; a 53rd week is week 1.
  const struct {
    int d, m, y, week;
  } weeks[] = {
      {1, 1, 2021, 1},    {3, 1, 2021, 1},    {4, 1, 2021, 2},    // 1 January on a Friday
      {1, 1, 2023, 1},    {2, 1, 2023, 2},                        // 1 January on a Sunday: a week of one day
      {1, 1, 2024, 1},    {7, 1, 2024, 1},    {8, 1, 2024, 2},    // on a Monday
      {24, 12, 2023, 52}, {25, 12, 2023, 1},  {31, 12, 2023, 1},  // the 53rd week of 2023
      {31, 12, 2024, 1},  {29, 12, 2024, 52}, {31, 12, 2020, 1},
      {2, 1, 1600, 1},    {3, 1, 1600, 2},  // 1 January 1600 was a Saturday
  };
  // In 2024 week 1 ends on Sunday 7 January, so week 52 ends 51 weeks later, on 29 December. The
  // last two days would be week 53 and are therefore counted as week 1.
  for (const auto& w : weeks)
    EXPECT_EQ(WeekNumber(DMYToDate(int16_t(w.d), int16_t(w.m), int16_t(w.y))), w.week)
        << w.d << "." << w.m << "." << w.y;
  for (int y = 1990; y <= 2040; ++y) EXPECT_EQ(WeekNumber(DMYToDate(1, 1, int16_t(y))), 1) << y;
  EXPECT_EQ(WeekNumber(0), 0);
  EXPECT_EQ(WeekStart(0), 0);
}

// The arguments after the date are days, months and years. A day that the target month lacks runs
// over into the next: 31 January 2024 plus a month is 31 February, two days past the 29th, so 2
// March. No date stays no date whatever is added.
TEST(Dates, IncDateMovesMonthsThenDays) {
  auto D = [](int d, int m, int y) { return DMYToDate(int16_t(d), int16_t(m), int16_t(y)); };
  EXPECT_EQ(IncDate(D(31, 1, 2024), 0, 1, 0), D(2, 3, 2024));
  EXPECT_EQ(IncDate(D(31, 1, 2023), 0, 1, 0), D(3, 3, 2023));
  EXPECT_EQ(IncDate(D(15, 1, 2024), 0, -1, 0), D(15, 12, 2023));
  EXPECT_EQ(IncDate(D(15, 1, 2024), 0, -13, 0), D(15, 12, 2022));
  EXPECT_EQ(IncDate(D(15, 11, 2024), 0, 14, 0), D(15, 1, 2026));
  EXPECT_EQ(IncDate(D(28, 2, 2024), 1, 0, 1), D(1, 3, 2025));
  EXPECT_EQ(IncDate(D(31, 12, 2024), 1, 0, 0), D(1, 1, 2025));
  EXPECT_EQ(IncDate(0, 5, 1, 0), 0);
  EXPECT_EQ(IncDate(0, 0, 0, 0), 0);
  EXPECT_EQ(IncDate(D(1, 6, 3999), 0, 0, 1), 0);    // no year 4000
  EXPECT_EQ(IncDate(D(31, 12, 3999), 1, 0, 0), 0);  // past the last day
}

// Missing days are borrowed from the month before the later date. From 15 January to 14 March 2023
// that is 14 - 15 + 28 = 27 days, and the borrowing leaves 1 month. Missing months borrow 12 from
// the years in the same way.
TEST(Dates, DateDiffInCalendarTerms) {
  auto D = [](int d, int m, int y) { return DMYToDate(int16_t(d), int16_t(m), int16_t(y)); };
  const struct {
    TDayNumber a, b;
    int days, months, years;
  } cases[] = {
      // The borrowed February is shorter than the day difference: the days
      // stay negative (31 January plus one month is 3 March, or 2 March).
      {D(31, 1, 2023), D(1, 3, 2023), -2, 1, 0},
      {D(31, 1, 2024), D(1, 3, 2024), -1, 1, 0},
      {D(30, 1, 2023), D(1, 3, 2023), -1, 1, 0},
      {D(31, 3, 2023), D(1, 5, 2023), 0, 1, 0},  // the borrowed April covers it
      {D(15, 1, 2023), D(14, 3, 2023), 27, 1, 0},
      {D(31, 1, 2023), D(30, 4, 2023), 30, 2, 0},
      {D(10, 5, 2020), D(10, 5, 2024), 0, 0, 4},
      {D(20, 12, 2023), D(5, 1, 2024), 16, 0, 0},
      {D(5, 3, 2024), D(5, 3, 2024), 0, 0, 0},
      {D(29, 2, 2024), D(28, 2, 2025), 30, 11, 0},
  };
  for (const auto& c : cases) {
    // The order of the two dates must not matter, so each case runs both ways.
    for (bool swap : {false, true}) {
      int16_t d, m, y;
      if (swap) DateDiff(c.b, c.a, d, m, y);
      else DateDiff(c.a, c.b, d, m, y);
      EXPECT_EQ(d, c.days) << c.a << " " << c.b;
      EXPECT_EQ(m, c.months) << c.a << " " << c.b;
      EXPECT_EQ(y, c.years) << c.a << " " << c.b;
    }
  }
}

TEST(Dates, ShortDates) {
  EXPECT_EQ(ShortDateToDayNumber(0), 0);
  // Both ends of the 16-bit range, 0 and 65535, mean no date, which leaves 1 to 65534 for real
  // days counted from 1 January 1900.
  EXPECT_EQ(ShortDateToDayNumber(65535), 0);
  EXPECT_EQ(ShortDateToDayNumber(1), DMYToDate(2, 1, 1900));
  EXPECT_EQ(ShortDateToDayNumber(65534), DMYToDate(5, 6, 2079));
  EXPECT_EQ(DayNumberToShortDate(0), 0);
  EXPECT_EQ(DayNumberToShortDate(DMYToDate(5, 6, 2079)), 65534);
  EXPECT_EQ(DayNumberToShortDate(DMYToDate(2, 1, 1900)), 1);
  // Dates the 16-bit form cannot hold are stored as none, never wrapped.
  EXPECT_EQ(DayNumberToShortDate(DMYToDate(6, 6, 2079)), 0);
  // This day would be stored as 0 and so cannot be told from no date.
  EXPECT_EQ(DayNumberToShortDate(DMYToDate(1, 1, 1900)), 0);
  EXPECT_EQ(DayNumberToShortDate(DMYToDate(1, 1, 1800)), 0);
}

TEST(Dates, Names) {
  EXPECT_EQ(MonthName(7), std::string("červenec"_kam));
  EXPECT_EQ(MonthName(2), std::string("únor    "_kam));
  EXPECT_EQ(MonthName(0), "????????");
  EXPECT_EQ(MonthName(13), "????????");
  EXPECT_EQ(DayName(1), std::string("pondělí"_kam));
  EXPECT_EQ(DayName(7), std::string("neděle "_kam));
  EXPECT_EQ(DayName(8), "???????");
  // Month names are padded to 8 characters, counted as Kamenický bytes, one per letter; the
  // question marks for a wrong number have the same width.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(MonthName(i).size(), 8u);
}

TEST(Dates, TimesOfDay) {
  EXPECT_TRUE(ValidTime(23, 59, 59));
  EXPECT_TRUE(ValidTime(0, 0, 0));
  // Minutes and seconds of 60 are accepted and carry into the next unit.
  EXPECT_TRUE(ValidTime(23, 60, 60));
  // 82800 + 3600 + 60 is 86460 seconds, and the result is taken within one day of 86400.
  EXPECT_EQ(HMSToTime(23, 60, 60), 60);  // past midnight
  EXPECT_FALSE(ValidTime(23, 61, 0));
  EXPECT_FALSE(ValidTime(23, 0, 61));
  EXPECT_FALSE(ValidTime(24, 0, 0));
  EXPECT_FALSE(ValidTime(-1, 0, 0));
  EXPECT_EQ(HMSToTime(23, 59, 59), 86399);
  // HMSToTime does not refuse hour 25 but wraps it to 1; refusing is left to ValidTime.
  EXPECT_EQ(HMSToTime(25, 0, 1), 3601);
  uint8_t h, m, s;
  TimeToHMS(-1, h, m, s);
  EXPECT_EQ(h + m + s, 0);
  TimeToHMS(45296, h, m, s);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(m, 34);
  EXPECT_EQ(s, 56);
  TimeDiff(100, 3761, h, m, s);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(s, 1);
}

// The last two arguments are days and seconds. Seconds that leave the day move the date: 86000 +
// 1000 is 87000, so the time becomes 600 and one more day is added to the two asked for. Negative
// totals borrow whole days until the time is 0 or more.
TEST(Dates, IncDateTimeKeepsTimeInTheDay) {
  TDateTimeRec src{1000, 0}, r;
  IncDateTime(src, r, 0, -1);
  EXPECT_EQ(r.date, 999);
  EXPECT_EQ(r.time, 86399);
  IncDateTime({1000, 86000}, r, 2, 1000);
  EXPECT_EQ(r.date, 1003);
  EXPECT_EQ(r.time, 600);
  IncDateTime({1000, 100}, r, 0, -(2 * 86400 + 50));
  EXPECT_EQ(r.date, 998);
  EXPECT_EQ(r.time, 50);
  IncDateTime({1000, 100}, r, -1, 86400 * 3);
  EXPECT_EQ(r.date, 1002);
  EXPECT_EQ(r.time, 100);
}

TEST(Dates, ClockAndWorkingDate) {
  THookScope<TClockReading()> clock(SystemClockHook, [] {
    TClockReading c;
    c.year = 2026;
    c.month = 12;
    c.day = 21;
    c.hours = 20;
    c.minutes = 38;
    c.seconds = 7;
    return c;
  });
  InitDates();
  EXPECT_EQ(WorkingDate(), DMYToDate(21, 12, 2026));
  EXPECT_EQ(WorkingDay(), 21);
  EXPECT_EQ(WorkingMonth(), 12);
  EXPECT_EQ(WorkingYear(), 2026);
  EXPECT_EQ(CurrentTime(), 20 * 3600 + 38 * 60 + 7);
  SetWorkingDate(DMYToDate(3, 5, 2024));
  EXPECT_EQ(WorkingMonth(), 5);
  // Setting the working date does not affect today's date, which still comes from the clock.
  EXPECT_EQ(TodayDate(), DMYToDate(21, 12, 2026));
  TDayNumber low = DateLowerLimit();
  // The limit is a Monday about ten years before the working date. The two bounds below leave
  // seven consecutive days, and only one of them is a Monday, so together the checks fix the exact
  // value.
  EXPECT_EQ(IsoDayOfWeek(low), 1);
  EXPECT_LE(low, DMYToDate(3, 5, 2024) - 3650);
  EXPECT_GT(low, DMYToDate(3, 5, 2024) - 3657);
  EXPECT_EQ(DateUpperLimit(), 876581);
  // Takes the working date from the clock again, so that 3 May 2024 does not stay set after the
  // test.
  InitDates();
}

}  // namespace
}  // namespace orb::common
