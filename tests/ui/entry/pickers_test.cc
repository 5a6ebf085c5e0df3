#include "ui/entry/pickers.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "platform/keys.h"
#include "common/date_text.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using platform::kKeyEnd;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyIns;
using platform::kKeyRight;

class PickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPickers();
    ResetKeyTables();
    ResetWindows();
    SystemClockHook.Set([] { return TClockReading{2024, 3, 6, 10, 7, 30}; });
    InitDates();
  }
  void TearDown() override {
    ResetPickers();
    ResetKeyTables();
    ResetWindows();
    SystemClockHook.Reset();
    InitDates();
  }
  std::string ScreenText(int top, int bottom) {
    std::string all;
    for (const auto& l : testing::SnapText(1, top, 80, bottom)) all += l + "\n";
    return all;
  }
};

TEST_F(PickersTest, PeriodItemNumbering) {
  struct {
    int index;
    int16_t number;
  } cases[] = {{1, 9101}, {14, 9114}, {15, 9201}, {28, 9214}, {350, 11514}};
  for (const auto& c : cases) {
    EXPECT_EQ(PickIndexToPeriodNumber(c.index), c.number) << c.index;
    EXPECT_EQ(PeriodNumberToPickIndex(c.number), c.index) << c.number;
  }
  EXPECT_EQ(PickIndexToPeriodNumber(351), 0);
  EXPECT_EQ(PeriodNumberToPickIndex(11601), 0);  // after 14-15: no item
  EXPECT_EQ(PeriodNumberToPickIndex(9100), 0);
  EXPECT_EQ(PeriodNumberToPickIndex(9115), 0);
}

TEST_F(PickersTest, PeriodTableHoldsACurrentPeriodAfter2015) {
  PeriodPickerCurrent.Set([] { return int16_t(12603); });  // 03-26
  EXPECT_EQ(PeriodPickerFirstYear(), 104);
  int i = PeriodNumberToPickIndex(12603);
  ASSERT_GT(i, 0);
  EXPECT_EQ(PickIndexToPeriodNumber(i), 12603);
  EXPECT_GT(PeriodNumberToPickIndex(12814), 0);            // two more years offered
  PeriodPickerCurrent.Set([] { return int16_t(11312); });  // 12-13 still fits the first table
  EXPECT_EQ(PeriodPickerFirstYear(), 91);
}

TEST_F(PickersTest, PickPeriodChoosesOnlyUsablePeriods) {
  testing::THeadlessScreen screen;
  PeriodPickerCurrent.Set([] { return int16_t(12403); });  // 03-24
  PeriodPickerUsable.Set([](int16_t n) { return n != 12404 && n != 12405; });
  screen.console.Keys({kKeyRight, kKeyEnter});
  EXPECT_EQ(PickPeriod(), 12406);  // 04-24 and 05-24 are skipped
  screen.console.Keys({kKeyEsc});
  EXPECT_EQ(PickPeriod(), 0);
  screen.console.Keys({kKeyIns});
  EXPECT_EQ(PickPeriod(), 12403);
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(PickersTest, PickPeriodShowsTheCurrentPeriodInBrackets) {
  testing::THeadlessScreen screen;
  PeriodPickerCurrent.Set([] { return int16_t(12403); });
  std::string shown;
  SetPickKeyReader([&]() -> uint16_t {
    shown = ScreenText(4, 19);
    return kKeyEsc;
  });
  EXPECT_EQ(PickPeriod(), 0);
  SetPickKeyReader(nullptr);
  EXPECT_NE(shown.find(" Období "), std::string::npos) << shown;
  EXPECT_NE(shown.find("[03-24]"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 01-22 "), std::string::npos) << shown;  // the first row: January two years before
}

TEST_F(PickersTest, PickTimeStepsOfFiveMinutes) {
  testing::THeadlessScreen screen;
  EXPECT_EQ(TimeToPickIndex(HMSToTime(10, 7, 30)), 121);
  std::string shown;
  SetPickKeyReader([&]() -> uint16_t {
    shown = ScreenText(6, 19);
    return kKeyEnter;
  });
  EXPECT_EQ(PickTime(), HMSToTime(10, 5, 0));  // 10:07 preselects 10:05
  EXPECT_NE(shown.find("[10:05]"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 08:05 "), std::string::npos) << shown;  // the first row: two hours before
  SetPickKeyReader(nullptr);
  screen.console.Keys({kKeyEnd, kKeyEnter});
  EXPECT_EQ(PickTime(), 86400);
  EXPECT_EQ(TimeToText("hh:mm", PickIndexToTime(288)), "24:00");
  screen.console.Keys({kKeyEsc});
  EXPECT_EQ(PickTime(), 0);
}

TEST_F(PickersTest, PickDateMarksTheCurrentDay) {
  testing::THeadlessScreen screen;
  const TDayNumber today = DMYToDate(6, 3, 2008);
  DatePickerCurrentDate.Set([=] { return today; });
  std::string shown;
  SetPickKeyReader([&, n = 0]() mutable -> uint16_t {
    if (n++ == 0) {
      shown = ScreenText(9, 17);
      return kKeyRight;
    }
    return kKeyEnter;
  });
  EXPECT_EQ(PickDate(), today + 1);
  SetPickKeyReader(nullptr);
  EXPECT_NE(shown.find("[06.03.08-Čt]"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 08.03.08 So "), std::string::npos) << shown;
  screen.console.Keys({kKeyEsc});
  EXPECT_EQ(PickDate(), 0);
}

TEST_F(PickersTest, CalendarSpanIsBoundedAroundTheCurrentDate) {
  const TDayNumber today = WorkingDate();
  DatePickerFirstDate.Set([] { return DateLowerLimit(); });
  DatePickerLastDate.Set([] { return DateUpperLimit(); });
  TDayNumber first, last;
  DatePickerSpan(first, last);
  EXPECT_EQ(last - first + 1, kDatePickerMaxCount);
  EXPECT_EQ(first, DateLowerLimit());
  EXPECT_GT(last, today);
  EXPECT_EQ(PickIndexToDate(DateToPickIndex(today)), today);
  // A current date near the end keeps the whole count and stays inside.
  DatePickerCurrentDate.Set([] { return DateUpperLimit() - 10; });
  DatePickerSpan(first, last);
  EXPECT_EQ(last, DateUpperLimit());
  EXPECT_EQ(last - first + 1, kDatePickerMaxCount);
  // Within 65535 days the hooks' span is kept.
  DatePickerFirstDate.Reset();
  DatePickerLastDate.Reset();
  EXPECT_EQ(DatePickerCount(), TextToDate("dd.mm.rrrr", "30.12.2010") - TextToDate("dd.mm.rrrr", "01.01.2004") + 1);
}

TEST_F(PickersTest, DayNames) {
  const TDayNumber sunday = DMYToDate(10, 3, 2024);
  EXPECT_EQ(DayAbbrev(sunday), "Ne");
  EXPECT_EQ(KamenickyToUtf8(DayAbbrev(sunday - 6)), "Po");
  EXPECT_EQ(KamenickyToUtf8(DayAbbrev(sunday - 3)), "Čt");
  EXPECT_EQ(KamenickyToUtf8(DayNameOfDate(sunday - 5)), "úterý  ");
  EXPECT_EQ(DayNameOfDate(sunday).size(), 7u);
}

}  // namespace
}  // namespace orb::ui
