/*
 * Shows calendar, period and time tables as pick lists and turns the chosen item back into a
 * value. Hooks supply the ranges, current values and marks, and small functions convert between
 * values and 1-based item numbers. PickDate, PickPeriod and PickTime fill a TPickList and pass it
 * to RunPicker, which adds Ins and Space as choice keys while the list runs. Item 0 means no
 * choice and becomes the result 0.
 */
#include "ui/entry/pickers.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/keys.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"

namespace orb::ui {
using namespace orb::common;

THook<TDayNumber()> DatePickerFirstDate{[] { return TextToDate("dd.mm.rrrr", "01.01.2004"); }};
THook<TDayNumber()> DatePickerLastDate{[] { return TextToDate("dd.mm.rrrr", "30.12.2010"); }};
THook<TDayNumber()> DatePickerCurrentDate{[] { return WorkingDate(); }};
THook<std::string(TDayNumber)> DatePickerDayNote{[](TDayNumber) { return std::string("\xB3"); }};
THook<int16_t()> PeriodPickerCurrent{[] { return int16_t(9801); }};
THook<bool(int16_t)> PeriodPickerUsable{[](int16_t) { return true; }};

void ResetPickers() {
  DatePickerFirstDate.Reset();
  DatePickerLastDate.Reset();
  DatePickerCurrentDate.Reset();
  DatePickerDayNote.Reset();
  PeriodPickerCurrent.Reset();
  PeriodPickerUsable.Reset();
}

namespace {

// Binds Ins and Space to the pick list's commands 32 and 33 for one picker
// (they end the list, and the picker takes them as a choice) and puts back
// what they were bound to.
class TChoiceKeys {
 public:
  TChoiceKeys() {
    Save(platform::kKeyIns, ins_);
    Save(' ', space_);
    Bind(32, platform::kKeyIns);
    Bind(33, ' ');
  }
  ~TChoiceKeys() {
    Bind(ins_, platform::kKeyIns);
    Bind(space_, ' ');
  }

 private:
  static void Save(uint16_t key, uint8_t& cmd) {
    uint8_t bytes[2];
    int n = 0;
    if (key & 0xFF) {
      bytes[n++] = uint8_t(key & 0xFF);
    } else {
      bytes[n++] = 0;
      bytes[n++] = uint8_t(key >> 8);
    }
    size_t pos = 0;
    cmd = 0;
    // A result other than 2 is no full match; the command is then cleared, as the lookup may have
    // written to it.
    if (MatchKeySequence(PickListKeyTable(), bytes, n, cmd, pos) != 2) cmd = 0;
  }
  static void Bind(uint8_t cmd, uint16_t key) {
    TKeyTable& t = PickListKeyTable();
    BindCommandKey(t, t.bytes.size(), cmd, 1, key, 0);
  }
  uint8_t ins_ = 0, space_ = 0;
};

bool Chosen(uint8_t command) { return command == pkSelect || command == 32 || command == 33; }

// Items and rows both count from 1: in five columns item 5 is in row 1 and item 6 in row 2.
int RowOfItem(int item, int columns) { return (item - 1) / columns + 1; }

int RunPicker(TPickList& p) {
  p.colors = ColorSets().PickColors;
  p.framed = true;
  // Must live until the list has ended; its destructor puts the shared key bindings back on both
  // returns.
  TChoiceKeys keys;
  if (!RunPickList(p)) return 0;
  return Chosen(p.command) ? p.choice : 0;
}

// Takes the value modulo 100, so the year count 124 is shown as "24".
std::string TwoDigits(int v) {
  std::string s = std::to_string(v % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string DayAbbrev(TDayNumber date) {
  static constexpr std::string_view kNames[] = {"Po", "Út"_kam, "St", "Čt"_kam, "Pá"_kam, "So", "Ne"};
  if (date == 0) return "??";
  return std::string(kNames[IsoDayOfWeek(date) - 1]);
}

std::string DayNameOfDate(TDayNumber date) {
  // The names are padded with blanks to seven bytes, which holds for the accented ones because
  // they are converted to the one-byte Kamenický code.
  static constexpr std::string_view kNames[] = {"pondělí"_kam, "úterý  "_kam, "středa "_kam, "čtvrtek"_kam,
                                                "pátek  "_kam, "sobota ",     "neděle "_kam};
  if (date == 0) return "???????";
  return std::string(kNames[IsoDayOfWeek(date) - 1]);
}

void DatePickerSpan(TDayNumber& first, TDayNumber& last) {
  first = DatePickerFirstDate();
  last = DatePickerLastDate();
  // Computed in 64 bits so that a very wide span cannot overflow. An empty span, last before
  // first, also returns here, which guarantees the ordered limits std::clamp needs.
  if (int64_t(last) - first + 1 <= kDatePickerMaxCount) return;
  const TDayNumber current = std::clamp(DatePickerCurrentDate(), first, last);
  // Centres the window on the current date and then pulls its start back if the end was cut. For
  // days 1 to 100000 with current 90000, f is 57233, l is 100000, and f moves to 34466, which
  // keeps the full 65535 days.
  TDayNumber f = std::max<TDayNumber>(first, current - kDatePickerMaxCount / 2);
  TDayNumber l = std::min<TDayNumber>(last, f + kDatePickerMaxCount - 1);
  f = std::max<TDayNumber>(first, l - kDatePickerMaxCount + 1);
  first = f;
  last = l;
}

int32_t DatePickerCount() {
  TDayNumber f, l;
  DatePickerSpan(f, l);
  return l < f ? 0 : l - f + 1;
}

// No range check: a date outside the span gives a number below 1 or above the count.
// PickIndexToDate is the inverse as long as the hooks give the same span.
int32_t DateToPickIndex(TDayNumber date) {
  TDayNumber f, l;
  DatePickerSpan(f, l);
  return date - f + 1;
}

TDayNumber PickIndexToDate(int32_t index) {
  TDayNumber f, l;
  DatePickerSpan(f, l);
  return f + index - 1;
}

TDayNumber PickDate() {
  TDayNumber first, last;
  DatePickerSpan(first, last);
  const int32_t count = last < first ? 0 : last - first + 1;
  if (count <= 0) return 0;
  const TDayNumber current = DatePickerCurrentDate();
  TPickList p;
  p.left = 4;
  p.top = 9;
  p.right = 75;
  p.bottom = 17;
  p.title = std::string(" Kalendář "_kam);
  p.columns = 5;
  p.items = int(count);
  // The current date may lie outside the span; the cursor then stands on the nearest end.
  p.choice = std::clamp(current - first + 1, 1, count);
  // The first visible row holds the start of the week two weeks before the current date, again
  // kept within the list.
  int32_t top = std::clamp(WeekStart(current - 14) - first + 1, 1, count);
  p.firstRow = RowOfItem(int(top), 5);
  p.line = [first, current](int i) {
    TDayNumber d = first + i - 1;
    TPickItem it;
    const bool isCurrent = d == current;
    it.text = "\x01";
    it.text += isCurrent ? "[" : " ";
    it.text += DateToText("dd.mm.rr", d);
    it.text += isCurrent ? "-" : " ";
    it.text += DayAbbrev(d);
    it.text += isCurrent ? "]" : " ";
    it.text += "\x02";
    it.text += DatePickerDayNote(d);
    it.current = isCurrent;
    it.alternate = !isCurrent && IsoDayOfWeek(d) >= 6;
    return it;
  };
  int chosen = RunPicker(p);
  return chosen ? first + chosen - 1 : 0;
}

int PeriodPickerFirstYear() {
  const int current = PeriodPickerCurrent();
  const int year = current / 100;
  // The original table 1991..2015 while the current year and the two after
  // it fit in it.
  return std::max(91, year + 2 - (kPeriodPickerYears - 1));
}

int16_t PickIndexToPeriodNumber(int index) {
  if (index < 1 || index > kPeriodPickerCount) return 0;
  // With 91 as first year, item 14 is 9114 and item 15 is 9201. Years above 99 go on counting, so
  // 2015 is 115.
  return int16_t(((index - 1) / 14 + PeriodPickerFirstYear()) * 100 + (index - 1) % 14 + 1);
}

int PeriodNumberToPickIndex(int16_t n) {
  const int year = n / 100 - PeriodPickerFirstYear(), month = n % 100;
  if (year < 0 || year >= kPeriodPickerYears || month < 1 || month > 14) return 0;
  return year * 14 + month;
}

int16_t PickPeriod() {
  const int16_t current = PeriodPickerCurrent();
  TPickList p;
  p.left = 19;
  p.top = 4;
  p.right = 60;
  p.bottom = 19;
  p.title = std::string(" Období "_kam);
  p.columns = 5;
  p.items = kPeriodPickerCount;
  int ci = PeriodNumberToPickIndex(current);
  p.choice = ci > 0 ? ci : 1;
  p.firstRow = 1;
  if (current / 100 >= 94 && ci > 0) {
    // The first period of the year two years earlier: for 9801 in a table from 91 it is 7 * 14 -
    // 27 = 71, the item 9601, in row 15.
    int top = ((current / 100 - PeriodPickerFirstYear()) * 14) - 27;
    p.firstRow = RowOfItem(std::max(1, top), 5);
  }
  p.line = [current](int i) {
    int16_t n = PickIndexToPeriodNumber(i);
    TPickItem it;
    const bool isCurrent = n == current;
    it.text = "\x01";
    it.text += isCurrent ? "[" : " ";
    it.text += TwoDigits(n % 100) + "-" + TwoDigits(n / 100);
    it.text += isCurrent ? "]" : " ";
    it.text += "\x02\xB3";
    it.current = isCurrent;
    // Sets the periods 13 and 14 apart from the calendar months.
    it.alternate = !isCurrent && n % 100 >= 13;
    it.selectable = PeriodPickerUsable(n);
    return it;
  };
  int chosen = RunPicker(p);
  return chosen ? PickIndexToPeriodNumber(chosen) : 0;
}

// Rounds down to five minutes, 300 seconds: 10:07 gives 121, which turns back into 10:05. The
// table starts with item 1, 00:05, as 0 stands for no choice.
int TimeToPickIndex(TTimeOfDay time) { return int(time / 300); }
TTimeOfDay PickIndexToTime(int index) { return TTimeOfDay(index) * 300; }

TTimeOfDay PickTime() {
  const TTimeOfDay now = CurrentTime();
  TPickList p;
  p.left = 15;
  p.top = 6;
  p.right = 64;
  p.bottom = 19;
  p.title = std::string(" Čas "_kam);
  p.columns = 6;
  p.items = kTimePickerCount;
  // Just after midnight the index is 0, so it is raised to 1.
  const int ci = std::clamp(TimeToPickIndex(now), 1, kTimePickerCount);
  p.choice = ci;
  uint8_t h, m, s;
  TimeToHMS(now, h, m, s);
  // Opens two hours before the present hour, from hour 3 on. At 10:07 the top item is 08:05,
  // number 97, which begins row 17, since an hour fills exactly two rows of six.
  const int topItem = TimeToPickIndex(HMSToTime(uint8_t(h > 2 ? h - 2 : h), 5, 0));
  p.firstRow = RowOfItem(std::clamp(topItem, 1, kTimePickerCount), 6);
  p.line = [ci](int i) {
    TPickItem it;
    const bool isCurrent = i == ci;
    it.text = "\x01";
    it.text += isCurrent ? "[" : " ";
    it.text += TimeToText("hh:mm", PickIndexToTime(i));
    it.text += isCurrent ? "]" : " ";
    it.text += "\x02\xB3";
    it.current = isCurrent;
    // Every twelfth item is a full hour.
    it.alternate = !isCurrent && i % 12 == 0;
    return it;
  };
  int chosen = RunPicker(p);
  return chosen ? PickIndexToTime(chosen) : 0;
}

}  // namespace orb::ui
