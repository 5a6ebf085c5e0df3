/*
 * Computes with accounting periods written "MM-RR", where months 13 and 14 are closing periods.
 * Texts are taken apart by CharsView and Field, calculated as a month and a year counted from
 * 1900, and put together again by Build. PeriodNumber gives the form that can be compared across
 * the century. The accounting year, quarter and VAT functions also depend on the shared
 * PeriodSettings, above all its current period and balance month, so these must be set before such
 * calls.
 */
#include "common/periods.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::common {

TPeriodSettings PeriodSettings;

// Drops every setting made before, so it has to run ahead of the code that fills the settings.
void InitPeriodSettings() {
  PeriodSettings = TPeriodSettings{};
  PeriodSettings.euEntryDate = DMYToDate(1, 5, 2004);
}

namespace {

std::string Cut5(std::string_view p) { return std::string(p.substr(0, std::min<size_t>(p.size(), 5))); }

// Characters from..to (1-based, inclusive) of the period, as far as present.
std::string_view CharsView(std::string_view p, size_t from, size_t to) {
  // Text past the fifth character is ignored. The result points into the caller's text and lives
  // no longer than it; a short period gives what there is, so places 4 to 5 of "05-4" give "4".
  const std::string_view s = p.substr(0, std::min<size_t>(p.size(), 5));
  if (s.size() < from) return {};
  return s.substr(from - 1, std::min(s.size(), to) - from + 1);
}

std::string Chars(std::string_view p, size_t from, size_t to) { return std::string(CharsView(p, from, to)); }

// The ordinary text-to-integer conversion: a field that is not a number reads 0.
int Field(std::string_view s) {
  // Leading blanks are skipped but a trailing one spoils the number: " 5" reads 5, "5 " reads 0.
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return 0;
  bool neg = false;
  if (s[i] == '-' || s[i] == '+') neg = s[i++] == '-';
  if (i == s.size()) return 0;
  int v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + (s[i] - '0');
  }
  return neg ? -v : v;
}

// Two digits of 0 ... 99.
std::string TwoDigits(int v) { return std::string{char('0' + v / 10), char('0' + v % 10)}; }

// A value outside 0 ... 99 may come out longer than two characters, which would break the "MM-RR"
// shape, so callers reduce years and months first.
std::string Two(int v) {
  if (v >= 0 && v <= 99) return TwoDigits(v);
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// The last two digits of y written with three digits and leading zeros.
std::string YearDigits(int y) {
  if (y >= 0) return TwoDigits(y % 100);
  char b[16];
  std::snprintf(b, sizeof b, "%03d", y);
  std::string s = b;
  return s.substr(s.size() - 2);
}

// Takes the year with its century part, as PeriodYear2 gives it: month 5 and year 104 make
// "05-04".
std::string Build(int month, int year2) { return Two(month) + "-" + YearDigits(year2); }

// The year wraps within two digits: "00" gives "99". A text that is not a number reads as 0 and
// gives "99" too.
std::string PreviousYearText(std::string_view rr) {
  int y = Field(rr);
  return Two(y == 0 ? 99 : (y - 1) % 100);
}

std::string NextYearText(std::string_view rr) {
  int y = Field(rr);
  return Two(y == 99 ? 0 : (y + 1) % 100);
}

int BalanceMonth() { return Field(PeriodSettings.rozvahovyMesic); }

const std::string& Current() { return PeriodSettings.ucetniObdobi; }

}  // namespace

int LastMonthNumber() { return PeriodSettings.closingMonths ? 14 : 12; }

// ---- Parsing and building ----

void SplitPeriod(std::string_view p, int& year, int& month) {
  month = Field(CharsView(p, 1, 2));
  year = Field(CharsView(p, 4, 5));
}

int PeriodMonth(std::string_view p) { return Field(CharsView(p, 1, 2)); }

// Years 00 ... 49 belong to the 2000s and get 100 added: "05-04" gives 104, "05-99" gives 99. With
// month 0 nothing is added, so the blank period "00-00" stays 0.
int PeriodYear2(std::string_view p) {
  int y, m;
  SplitPeriod(p, y, m);
  return (y < 50 && m != 0) ? y + 100 : y;
}

int YearOfPeriod(std::string_view p) { return PeriodYear2(p) + 1900; }

std::string PeriodYearPart(std::string_view p) { return Chars(p, 4, 5); }

// The month plays no part here: "00-04" gives "2004", whereas YearOfPeriod, which leaves out the
// century for month 0, gives 1904.
std::string PeriodYearText(std::string_view p) {
  const std::string_view rr = CharsView(p, 4, 5);
  std::string text(Field(rr) >= 50 ? "19" : "20");
  text.append(rr);
  return text;
}

std::string PeriodWithCentury(std::string_view p) {
  std::string text(CharsView(p, 1, 2));
  text.append("-").append(PeriodYearText(p));
  return text;
}

std::string PeriodToYearMonth(std::string_view p) { return PeriodYearText(p) + "-" + Chars(p, 1, 2); }

std::string PeriodSwapText(std::string_view p) { return PeriodYearPart(p) + "-" + Chars(p, 1, 2); }

// Month first, so "05-04" gives 504; these numbers do not follow the order of time, for which
// PeriodNumber serves.
int PeriodMonthYearNumber(std::string_view p) {
  int y, m;
  SplitPeriod(p, y, m);
  return m * 100 + y;
}

// Year times 100 plus month: "12-99" is 9912 and "01-00" is 10001, so the order holds across the
// century. The largest value two-digit fields can give is 14999, which fits int16_t.
int16_t PeriodNumber(std::string_view p) { return int16_t(PeriodYear2(p) * 100 + PeriodMonth(p)); }

// Undoes PeriodNumber: 10405 gives "05-04". The century digit is dropped, since PeriodYear2 finds
// it again from the two-digit year.
std::string PeriodNumberToText(int number) {
  // "mm-rr" of the number yymm (its last four digits of five).
  if (number >= 0 && number <= 99999)
    return std::string{char('0' + number / 10 % 10), char('0' + number % 10), '-', char('0' + number / 1000 % 10),
                       char('0' + number / 100 % 10)};
  char b[16];
  std::snprintf(b, sizeof b, "%05d", number);
  std::string s = b;
  if (s.size() > 5) s = s.substr(s.size() - 5);
  return s.substr(3, 2) + "-" + s.substr(1, 2);
}

// The high byte comes first, so that the two-byte texts sort like the numbers: 10405 is stored as
// 28h A5h.
std::string PeriodCodeText(std::string_view p) {
  auto n = uint16_t(PeriodNumber(p));
  return std::string{char(n >> 8), char(n & 0xFF)};
}

std::string PeriodFromCodeText(std::string_view key) {
  // Missing bytes read as 0. The cast matters where char is signed: A5h would turn negative and
  // spoil the high byte in the OR.
  auto at = [&](size_t i) { return i < key.size() ? static_cast<uint8_t>(key[i]) : 0; };
  return PeriodNumberToText((at(0) << 8) | at(1));
}

namespace {
// Missing places are filled from the same places of "00-00", so "05" becomes "05-00". The setters
// below need all five characters for their replace calls.
void EnsurePeriodShape(std::string& p) {
  static constexpr std::string_view kEmpty = "00-00";
  if (p.size() > 5) p.resize(5);
  while (p.size() < 5) p += kEmpty[p.size()];
}
}  // namespace

void SetPeriodMonth(int month, std::string& p) {
  EnsurePeriodShape(p);
  // The double remainder brings negative numbers into 0 ... 99 as well, so exactly two characters
  // are written. Whether the month exists is not checked.
  p.replace(0, 2, Two(((month % 100) + 100) % 100));
}

void SetPeriodYear(int year, std::string& p) {
  EnsurePeriodShape(p);
  // Accepts the year as 2004, 104 or 4: 2004 becomes 104, then 4, and is written "04".
  if (year > 1900) year -= 1900;
  if (year >= 100) year -= 100;
  p.replace(3, 2, Two(((year % 100) + 100) % 100));
}

// Month "00" clears the year as well: "00-04" gives "00-00".
std::string NormalizeEmptyPeriod(std::string_view p) {
  if (p.empty() || Chars(p, 1, 2) == "00") return "00-00";
  return Cut5(p);
}

bool IsPeriodMonthZero(std::string_view p) { return Chars(p, 1, 2) == "00"; }

int MonthOfCurrentPeriod() { return PeriodMonth(Current()); }
bool IsPeriod13() { return Chars(Current(), 1, 2) == "13"; }
bool IsPeriod14() { return Chars(Current(), 1, 2) == "14"; }
bool IsOrdinaryPeriod() { return !IsPeriod13() && !IsPeriod14(); }

// Compared as text, so the setting and the period both need the leading zero: "3" is not "03".
bool IsBalanceMonth(std::string_view p) { return Chars(p, 1, 2) == PeriodSettings.rozvahovyMesic; }

// The first "mm", "rr" and "x", in small letters, are replaced: in period 05-04 "UZmmrr.DAT"
// becomes "UZ0504.DAT". The mask is cut to 12 characters before that.
std::string ExpandPeriodMask(std::string_view mask) {
  std::string m(mask.substr(0, std::min<size_t>(mask.size(), 12)));
  size_t i = m.find("mm");
  if (i != std::string::npos) m.replace(i, 2, Chars(Current(), 1, 2));
  i = m.find("rr");
  if (i != std::string::npos) m.replace(i, 2, Chars(Current(), 4, 5));
  i = m.find('x');
  if (i != std::string::npos) m[i] = PeriodSettings.periodCodeChar;
  return m;
}

// Characters 4 to 7 of the number hold month and year: "123050401" gives "05-04". A month above 12
// is taken as 01, and p stays untouched when the answer is false.
bool PeriodFromDocumentNumber(std::string_view number, std::string& p) {
  std::string_view n = number.substr(0, std::min<size_t>(number.size(), 9));
  if (n.size() < 7) return false;
  std::string_view digits = n.substr(3, 4);
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  std::string month(digits.substr(0, 2));
  if (month > "12") month = "01";
  p = month + "-" + std::string(digits.substr(2, 2));
  return true;
}

// ---- Moving between periods ----

std::string NextPeriod(std::string_view p, int lastMonth) {
  int y = PeriodYear2(p), m = PeriodMonth(p);
  if (m == lastMonth) {
    m = 1;
    ++y;
  } else {
    ++m;
  }
  return Build(m, y);
}

std::string NextPeriodToMonth14(std::string_view p) { return NextPeriod(p, 14); }

// From month 1 it goes to lastMonth of the year before: "01-00" counts as year 100 and with
// lastMonth 12 gives "12-99".
std::string PreviousPeriod(std::string_view p, int lastMonth) {
  int y = PeriodYear2(p), m = PeriodMonth(p);
  if (m == 1) {
    m = lastMonth;
    --y;
  } else {
    --m;
  }
  return Build(m, y);
}

std::string PreviousPeriodToMonth14(std::string_view p) { return PreviousPeriod(p, 14); }

// In a fiscal year the closing periods stand right after the balance month and carry its year.
// With balance month 03 the order is 03-04, 13-04, 14-04, 04-04.
std::string NextPeriodWithClosing(std::string_view p) {
  if (!IsFiscalYear()) return NextPeriod(p, 14);
  int b = BalanceMonth(), m = PeriodMonth(p);
  std::string rr = PeriodYearPart(p);
  if (m == b) return "13-" + rr;
  if (m == 13) return "14-" + rr;
  // From 14 the count resumes at the balance month, as if the closing periods had not been there.
  if (m == 14) return NextPeriod(Two(b) + "-" + rr, 12);
  return NextPeriod(p, 12);
}

std::string PreviousPeriodWithClosing(std::string_view p) {
  if (!IsFiscalYear()) return PreviousPeriod(p, 14);
  int b = BalanceMonth(), m = PeriodMonth(p);
  std::string rr = PeriodYearPart(p);
  if (m == 14) return "13-" + rr;
  if (m == 13) return Two(b) + "-" + rr;
  // The month after the balance month leads back into the closing periods: with balance month 03,
  // "04-04" gives "14-04". Without this test the walk back would miss them.
  if (m == b + 1) return "14-" + rr;
  if (m == 1) return "12-" + PreviousYearText(rr);
  return PreviousPeriod(p, 12);
}

std::string AddMonthsToPeriod(std::string_view p, int n) {
  // Adding nothing returns the period as it is, so 13 and 14 survive; any other count takes them
  // as December.
  if (n == 0) return Cut5(p);
  int year, month;
  SplitPeriod(p, year, month);
  if (month == 13 || month == 14) month = 12;
  int y = year < 50 ? year + 100 : year;
  auto decrement = [](int v) { return v <= 0 ? 99 : v - 1; };
  y += n / 12;
  // The remainder has the sign of n, so the month can fall to 0 or below. For "02-04" less 26
  // months the year drops by 2 to 102 and the month is 0, which becomes 12 of year 101: "12-01".
  int m = n % 12 + month;
  if (m < 0) {
    m += 12;
    y = decrement(y);
  }
  if (m == 0) {
    m = 12;
    y = decrement(y);
  }
  if (m > 12) {
    m -= 12;
    ++y;
  }
  return Build(m, y);
}

std::string SamePeriodPreviousYear(std::string_view p) {
  return Chars(p, 1, 2) + "-" + PreviousYearText(PeriodYearPart(p));
}

std::string FirstPeriodOfPreviousYear(std::string_view p) { return "01-" + PreviousYearText(PeriodYearPart(p)); }

std::string FirstPeriodOfYear() { return "01-" + Two(WorkingYear() % 100); }
std::string LastPeriodOfYear() { return "12-" + Two(WorkingYear() % 100); }

std::string PeriodFromMonthYear(int month, int year) {
  // With ctvrtletniZO set the month moves on by three but stays in the year: 1 gives 4, 10 gives
  // 12.
  int m = PeriodSettings.ctvrtletniZO ? std::min(month + 3, 12) : month;
  return Two(m) + "-" + Two(((year % 100) + 100) % 100);
}

std::string PeriodOfMonthOrQuarter(int month, int year) {
  // With ctvrtletniZO set the argument is a quarter number, and the answer is its last month: 2
  // gives 06.
  int m = PeriodSettings.ctvrtletniZO ? 3 * month : month;
  return Two(m) + "-" + Two(((year % 100) + 100) % 100);
}

// ---- Accounting years ----

bool IsFiscalYear() { return PeriodSettings.rozvahovyMesic != "12"; }

std::string FiscalYearKindText() { return std::string(IsFiscalYear() ? "Hospodářský rok"_kam : "Kalendářní rok"_kam); }

// With balance month 03, "02-04" lies in the year begun at "04-03", while "05-04" lies in the one
// begun at "04-04". Closing periods count as the balance month, so "13-04" gives "04-03". Months
// are compared as text, which works because both have two digits.
std::string FiscalYearFirstPeriod(std::string_view p) {
  std::string rr = PeriodYearPart(p);
  if (!IsFiscalYear()) return "01-" + rr;
  std::string b = PeriodSettings.rozvahovyMesic;
  std::string m = Chars(p, 1, 2);
  if (m == "13" || m == "14") m = b;
  if (m <= b) rr = PreviousYearText(rr);
  return Two(Field(b) + 1) + "-" + rr;
}

std::string FiscalYearLastMonth(std::string_view p) {
  std::string r = FiscalYearFirstPeriod(p);
  // Eleven steps lead from the first to the twelfth month, before the closing periods: "04-03" to
  // "03-04" with balance month 03.
  for (int i = 0; i < 11; ++i) r = NextPeriodWithClosing(r);
  return r;
}

std::string FiscalYearClosingPeriod(std::string_view p) {
  std::string r = FiscalYearFirstPeriod(p);
  // Thirteen steps pass the twelve months and period 13 and end at period 14, whether or not
  // closingMonths is set.
  for (int i = 0; i < 13; ++i) r = NextPeriodWithClosing(r);
  return r;
}

std::string NextFiscalYearFirstPeriod(std::string_view p) {
  std::string first = FiscalYearFirstPeriod(p);
  return Chars(first, 1, 2) + "-" + NextYearText(PeriodYearPart(first));
}

std::string FiscalYearText(std::string_view p) {
  std::string r = IsFiscalYear()
                      ? PeriodYearText(FiscalYearFirstPeriod(p)) + "/" + PeriodYearText(FiscalYearClosingPeriod(p))
                      : PeriodYearText(p);
  if (r.size() > 10) r.resize(10);
  return r;
}

std::string FiscalYearCaption() {
  const std::string& p = Current();
  std::string inner =
      IsFiscalYear() ? FiscalYearFirstPeriod(p) + "/" + FiscalYearLastMonth(p) : PeriodYearText(FiscalYearLastMonth(p));
  std::string r = FiscalYearKindText() + " [" + inner + "]";
  if (r.size() > 30) r.resize(30);
  return r;
}

// ---- Dates of periods ----

TDayNumber PeriodStartDate(std::string_view p) {
  int m = PeriodMonth(p);
  if (m == 13 || m == 14) m = 12;
  return DMYToDate(1, int16_t(m), int16_t(YearOfPeriod(p)));
}

TDayNumber PeriodEndDate(std::string_view p) {
  int m = PeriodMonth(p);
  if (m == 13 || m == 14) m = 12;
  int y = YearOfPeriod(p);
  return DMYToDate(DaysInMonth(int16_t(m), int16_t(y)), int16_t(m), int16_t(y));
}

// Months 13 and 14 are not turned into December here, as PeriodStartDate does, but go to the
// conversion as they are.
TDayNumber PeriodFirstDayByText(std::string_view p) {
  return TextToDate("DDMMRR", "01" + Chars(p, 1, 2) + PeriodYearPart(p));
}

TDayNumber YearStartDate(TDayNumber date) {
  int16_t d, m, y;
  DateToDMY(date, d, m, y);
  return DMYToDate(1, 1, y);
}

TDayNumber YearEndDate(TDayNumber date) {
  int16_t d, m, y;
  DateToDMY(date, d, m, y);
  return DMYToDate(31, 12, y);
}

void MonthsBetween(TDayNumber date1, TDayNumber date2, int16_t& days, int16_t& months) {
  int16_t years;
  DateDiff(date1, date2, days, months, years);
  // Whole years are folded into the months: 2 years and 3 months give 27.
  months = int16_t(months + years * 12);
}

// ---- Quarters and VAT-rule helpers ----

int QuarterOfPeriod(std::string_view p) {
  int m = PeriodMonth(p);
  if (m < 1 || m > 12) return 0;
  return (m - 1) / 3 + 1;
}

// Moves p to the k-th month of its own quarter: "05-04" with k = 3 gives "06-04". A period without
// a quarter, or k outside 1 ... 3, leaves p as it was.
void SetQuarterMonth(int k, std::string& p) {
  int q = QuarterOfPeriod(p);
  if (q == 0 || k < 1 || k > 3) return;
  SetPeriodMonth((q - 1) * 3 + k, p);
}

std::string PeriodQuarterText(std::string_view p) {
  std::string r = PeriodSettings.ctvrtletniZO
                      ? std::to_string(QuarterOfPeriod(p)) + std::string(".čtvrtletí "_kam) + PeriodYearText(p)
                      : PeriodWithCentury(p);
  if (r.size() > 20) r.resize(20);
  return r;
}

bool IsSameVatPeriod(std::string_view p) {
  if (PeriodSettings.ctvrtletniZO)
    return QuarterOfPeriod(p) == QuarterOfPeriod(Current()) && PeriodYearPart(p) == PeriodYearPart(Current());
  return Cut5(p) == Current();
}

// Both ends belong to the range, and the comparison is by number so that it holds across years.
bool PeriodInRange(std::string_view from, std::string_view to, std::string_view p) {
  int16_t n = PeriodNumber(p);
  return PeriodNumber(from) <= n && n <= PeriodNumber(to);
}

bool IsPeriodFromEuEntry(std::string_view p) {
  TDayNumber start = PeriodStartDate(p);
  // A start of 0 is taken as no date and answers false.
  return start != 0 && start >= PeriodSettings.euEntryDate;
}

std::string EuEntryPeriod() { return DateToText("mm-rr", PeriodSettings.euEntryDate); }

std::string PeriodBeforeEuEntry() { return PreviousPeriodToMonth14(EuEntryPeriod()); }

bool IsEuEntryYear(std::string_view p) {
  int16_t d, m, y;
  DateToDMY(PeriodSettings.euEntryDate, d, m, y);
  return YearOfPeriod(p) == y;
}

bool IsEuEntryYearPeriod() { return PeriodSettings.euEntryYearSwitch || IsEuEntryYear(Current()); }

// Gives the months, 1 to 3 within the quarter, that lie on the same side of the entry date as p.
// With entry on 1 May 2004, "04-04" gives 1 to 1 and "05-04" gives 2 to 3.
void QuarterSideOfEuEntry(std::string_view p, int& first, int& last) {
  first = 1;
  last = 3;
  int q = QuarterOfPeriod(p);
  if (q == 0) return;
  bool after[3];
  int count = 0;
  std::string month(Cut5(p));
  for (int k = 1; k <= 3; ++k) {
    std::string mk = month;
    SetPeriodMonth((q - 1) * 3 + k, mk);
    after[k - 1] = IsPeriodFromEuEntry(mk);
    count += after[k - 1];
  }
  // A quarter wholly before or wholly after the entry keeps all three months.
  if (count == 0 || count == 3) return;
  if (IsPeriodFromEuEntry(p)) {
    last = 3;
    first = after[1] ? 2 : 3;
  } else {
    first = 1;
    last = after[1] ? 1 : 2;
  }
}

void QuarterPeriodRange(std::string_view p, std::string& from, std::string& to) {
  // A period without a quarter, such as 13, comes back as a range of itself.
  from = to = std::string(p);
  const int q = QuarterOfPeriod(p);
  if (q <= 0) return;
  int first = 1, last = 3;
  QuarterSideOfEuEntry(p, first, last);
  SetPeriodMonth((q - 1) * 3 + first, from);
  SetPeriodMonth((q - 1) * 3 + last, to);
}

bool IsVat2001Rules() {
  switch (PeriodSettings.dph2001) {
    case 0: return false;
    case 1: return YearOfPeriod(Current()) >= PeriodSettings.dph2001StartRok;
    default: return true;
  }
}

bool IsSkkBeforeVat2001() {
  // Decided by the current period's year alone; the dph2001 mode is not consulted.
  return PeriodSettings.homeCurrency == "SKK" && YearOfPeriod(Current()) < PeriodSettings.dph2001StartRok;
}

std::string ReceivedInvoicePeriodByCurrency(std::string_view header) {
  // The field is a length byte followed by five characters, and its place depends on the home
  // currency. The header must hold all six bytes, and the length is held to 5 so that a larger
  // byte cannot read into the next field.
  size_t at = PeriodSettings.homeCurrency == "SKK" ? 549 : 9;
  if (header.size() < at + 6) return std::string();
  size_t len = std::min<size_t>(static_cast<uint8_t>(header[at]), 5);
  return std::string(header.substr(at + 1, len));
}

// Counts years from 1990: "05-99" passes 9 to DigitChar, "05-04" passes 14.
char PeriodYearLetter(std::string_view p) { return DigitChar(PeriodYear2(p) - 90); }

}  // namespace orb::common
