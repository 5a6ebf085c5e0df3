/*
 * Checks the arithmetic on accounting periods written as month-year texts: sortable numbers and
 * keys, walks to neighbouring periods, calendar and fiscal years, quarters, dates and VAT rules.
 * Two-digit years run from 50 for 1950 to 49 for 2049, and months 13 and 14 are closing periods
 * beside the twelve ordinary ones. Several functions read the global PeriodSettings instead of
 * taking all they need as arguments. The fixture therefore initialises it before and after each
 * test, and a test sets the fields it needs just before the calls that depend on them.
 */
#include "common/periods.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/pstring.h"

namespace orb::common {
namespace {

class Periods : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPeriodSettings();
    // The year 26 expected of FirstPeriodOfYear and LastPeriodOfYear, which take no argument, is
    // the year of this date.
    SetWorkingDate(DMYToDate(21, 12, 2026));
  }
  void TearDown() override { InitPeriodSettings(); }
  // Sets the month that ends the accounting year. With 06 the year runs from July to June, and the
  // closing periods follow June instead of December.
  static void Balance(const char* b) { PeriodSettings.rozvahovyMesic = b; }
};

TEST_F(Periods, Numbers) {
  // The number is the years since 1900 times 100 plus the month, with years below 50 taken as
  // 20xx: 01-00 gives 100 * 100 + 1 = 10001. Month zero gets no such century, so 00-24 is 2400 and
  // not 12400. A month that cannot be read counts as zero, and text after the fifth character is
  // ignored.
  const struct {
    const char* p;
    int number;
  } cases[] = {
      {"01-91", 9101}, {"12-99", 9912},  {"01-00", 10001}, {"14-24", 12414}, {"00-00", 0},
      {"00-24", 2400}, {"01-49", 14901}, {"01-50", 5001},  {"xx-24", 2400},  {"03-24xyz", 12403},
  };
  for (const auto& c : cases) EXPECT_EQ(PeriodNumber(c.p), c.number) << c.p;
  EXPECT_EQ(PeriodNumberToText(12403), "03-24");
  EXPECT_EQ(PeriodNumberToText(9912), "12-99");
  // Every month 01..14 of every year comes back, and the keys sort like the numbers.
  std::string prevKey;
  // Running from 50 to 149 and taking the remainder by 100 visits the years in time order, 1950 to
  // 2049, which the comparison with the previous key needs. That makes 100 * 14 = 1400 different
  // keys, more than one byte could tell apart.
  for (int y2 = 50; y2 < 150; ++y2) {
    for (int m = 1; m <= 14; ++m) {
      char p[8];
      std::snprintf(p, sizeof p, "%02d-%02d", m, y2 % 100);
      ASSERT_EQ(PeriodNumberToText(PeriodNumber(p)), p);
      std::string key = PeriodCodeText(p);
      ASSERT_EQ(key.size(), 2u);
      ASSERT_EQ(PeriodFromCodeText(key), p);
      ASSERT_LT(prevKey, key) << p;
      prevKey = key;
    }
  }
}

TEST_F(Periods, PartsAndTexts) {
  int y, m;
  // The year comes out before the month and as its plain two digits. PeriodYear2 below instead
  // counts from 1900, giving 124, except for month zero, where it stays 24.
  SplitPeriod("03-24", y, m);
  EXPECT_EQ(y, 24);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(PeriodYear2("03-24"), 124);
  EXPECT_EQ(PeriodYear2("00-24"), 24);
  EXPECT_EQ(YearOfPeriod("03-95"), 1995);
  EXPECT_EQ(PeriodYearText("01-50"), "1950");
  EXPECT_EQ(PeriodYearText("01-49"), "2049");
  EXPECT_EQ(PeriodWithCentury("03-24"), "03-2024");
  EXPECT_EQ(PeriodToYearMonth("03-24"), "2024-03");
  EXPECT_EQ(PeriodSwapText("03-24"), "24-03");
  EXPECT_EQ(PeriodMonthYearNumber("03-24"), 324);
  std::string p = "03-24";
  SetPeriodMonth(11, p);
  EXPECT_EQ(p, "11-24");
  // Only the last two digits of the year are kept, so 2025, 1999 and 7 are all accepted and give
  // 25, 99 and 07.
  SetPeriodYear(2025, p);
  EXPECT_EQ(p, "11-25");
  SetPeriodYear(1999, p);
  EXPECT_EQ(p, "11-99");
  SetPeriodYear(7, p);
  EXPECT_EQ(p, "11-07");
  // An empty text is treated as 00-00, so setting its month still gives a complete period.
  p.clear();
  SetPeriodMonth(5, p);
  EXPECT_EQ(p, "05-00");
  EXPECT_EQ(NormalizeEmptyPeriod(""), "00-00");
  EXPECT_EQ(NormalizeEmptyPeriod("00-24"), "00-00");
  EXPECT_EQ(NormalizeEmptyPeriod("05-24"), "05-24");
  EXPECT_TRUE(IsPeriodMonthZero("00-24"));
  // The nineties use the digits from 0, and years from 2000 use letters from A: 24 steps after A
  // is Y.
  EXPECT_EQ(PeriodYearLetter("01-90"), '0');
  EXPECT_EQ(PeriodYearLetter("01-00"), 'A');
  EXPECT_EQ(PeriodYearLetter("01-24"), 'Y');

  PeriodSettings.ucetniObdobi = "13-24";
  EXPECT_TRUE(IsPeriod13());
  EXPECT_FALSE(IsOrdinaryPeriod());
  EXPECT_EQ(MonthOfCurrentPeriod(), 13);
  PeriodSettings.ucetniObdobi = "04-24";
  EXPECT_TRUE(IsOrdinaryPeriod());
  PeriodSettings.periodCodeChar = 'K';
  // In the mask mm becomes the month, rr the year and x the periodCodeChar, the first two taken
  // from the current period 04-24.
  EXPECT_EQ(ExpandPeriodMask("DOKmmrrx.DAT"), "DOK0424K.DAT");
  EXPECT_EQ(ExpandPeriodMask("Fmm"), "F04");
  Balance("06");
  EXPECT_TRUE(IsBalanceMonth("06-24"));
  EXPECT_FALSE(IsBalanceMonth("12-24"));

  // The month and year are read from the four digits after the three-character prefix. A month of
  // 15 is accepted and comes back as 01, whereas a non-digit or a number that is too short returns
  // false and leaves the output as it was.
  EXPECT_TRUE(PeriodFromDocumentNumber("FAK032400", p));
  EXPECT_EQ(p, "03-24");
  EXPECT_TRUE(PeriodFromDocumentNumber("FAK152400", p));
  EXPECT_EQ(p, "01-24");
  p = "unchanged";
  EXPECT_FALSE(PeriodFromDocumentNumber("FAK0x2400", p));
  EXPECT_FALSE(PeriodFromDocumentNumber("FAK032", p));
  EXPECT_EQ(p, "unchanged");
}

TEST_F(Periods, NextAndPrevious) {
  EXPECT_EQ(NextPeriod("12-49", 12), "01-50");  // 2049 wraps to 1950
  EXPECT_EQ(PreviousPeriod("01-50", 12), "12-49");
  EXPECT_EQ(NextPeriod("12-99", 12), "01-00");
  EXPECT_EQ(PreviousPeriod("01-00", 12), "12-99");
  // These variants pass through months 13 and 14, while NextPeriod and PreviousPeriod above wrap
  // at the last month given as their second argument.
  EXPECT_EQ(NextPeriodToMonth14("12-24"), "13-24");
  EXPECT_EQ(PreviousPeriodToMonth14("01-25"), "14-24");
  EXPECT_EQ(SamePeriodPreviousYear("05-00"), "05-99");
  EXPECT_EQ(FirstPeriodOfPreviousYear("05-24"), "01-23");
  EXPECT_EQ(FirstPeriodOfYear(), "01-26");
  EXPECT_EQ(LastPeriodOfYear(), "12-26");
}

TEST_F(Periods, ClosingPeriodsInCalendarAndFiscalYears) {
  const char* calendar[] = {"11-24", "12-24", "13-24", "14-24", "01-25", "02-25"};
  for (size_t i = 0; i + 1 < std::size(calendar); ++i) {
    EXPECT_EQ(NextPeriodWithClosing(calendar[i]), calendar[i + 1]);
    EXPECT_EQ(PreviousPeriodWithClosing(calendar[i + 1]), calendar[i]);
  }
  Balance("06");
  // With the year ending in June, 13-24 and 14-24 stand between 06-24 and 07-24, and 12-23 leads
  // straight to 01-24.
  const char* fiscal[] = {"11-23", "12-23", "01-24", "05-24", "06-24", "13-24", "14-24", "07-24", "08-24"};
  for (size_t i = 0; i + 1 < std::size(fiscal); ++i) {
    if (std::string(fiscal[i]) == "01-24") continue;  // 01-24 .. 05-24 is a jump in the list
    EXPECT_EQ(NextPeriodWithClosing(fiscal[i]), fiscal[i + 1]) << fiscal[i];
    EXPECT_EQ(PreviousPeriodWithClosing(fiscal[i + 1]), fiscal[i]) << fiscal[i + 1];
  }
  // The two walks are inverses over whole years.
  std::string p = "07-23";
  // A year has 14 steps, twelve months and two closing periods, so 42 steps from 07-23 must end at
  // 07-26.
  for (int i = 0; i < 14 * 3; ++i) {
    std::string n = NextPeriodWithClosing(p);
    ASSERT_EQ(PreviousPeriodWithClosing(n), p);
    p = n;
  }
  EXPECT_EQ(p, "07-26");
}

TEST_F(Periods, AccountingYears) {
  EXPECT_FALSE(IsFiscalYear());
  EXPECT_EQ(FiscalYearKindText(), std::string("Kalendářní rok"_kam));
  EXPECT_EQ(FiscalYearFirstPeriod("05-24"), "01-24");
  EXPECT_EQ(FiscalYearLastMonth("05-24"), "12-24");
  EXPECT_EQ(FiscalYearClosingPeriod("05-24"), "14-24");
  EXPECT_EQ(FiscalYearText("05-24"), "2024");
  PeriodSettings.ucetniObdobi = "03-24";
  EXPECT_EQ(FiscalYearCaption(), std::string("Kalendářní rok [2024]"_kam));

  Balance("06");
  EXPECT_TRUE(IsFiscalYear());
  // The closing periods carry the year in which the fiscal year ends. So 13-24 belongs to 07-23 up
  // to 06-24, while 07-24 already opens the next year, whose closing period is 14-25. The row for
  // 03-00 checks the same across the century.
  const struct {
    const char *p, *first, *last, *closing, *next;
  } cases[] = {
      {"03-24", "07-23", "06-24", "14-24", "07-24"}, {"05-24", "07-23", "06-24", "14-24", "07-24"},
      {"06-24", "07-23", "06-24", "14-24", "07-24"}, {"13-24", "07-23", "06-24", "14-24", "07-24"},
      {"14-24", "07-23", "06-24", "14-24", "07-24"}, {"07-24", "07-24", "06-25", "14-25", "07-25"},
      {"09-24", "07-24", "06-25", "14-25", "07-25"}, {"03-00", "07-99", "06-00", "14-00", "07-00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FiscalYearFirstPeriod(c.p), c.first) << c.p;
    EXPECT_EQ(FiscalYearLastMonth(c.p), c.last) << c.p;
    EXPECT_EQ(FiscalYearClosingPeriod(c.p), c.closing) << c.p;
    EXPECT_EQ(NextFiscalYearFirstPeriod(c.p), c.next) << c.p;
  }
  EXPECT_EQ(FiscalYearText("03-24"), "2023/2024");
  EXPECT_EQ(FiscalYearKindText(), std::string("Hospodářský rok"_kam));
  PeriodSettings.ucetniObdobi = "03-24";
  EXPECT_EQ(FiscalYearCaption(), std::string("Hospodářský rok [07-23/06-24]"_kam));
  PeriodSettings.ucetniObdobi = "13-24";
  EXPECT_EQ(FiscalYearCaption(), std::string("Hospodářský rok [07-23/06-24]"_kam));
}

TEST_F(Periods, AddingMonths) {
  // The sum is carried in whole months: 05-24 is 24 * 12 + 4 = 292, less 29 is 263 = 21 * 12 + 11,
  // which is 12-21. Adding zero returns a closing period unchanged, but any other step starts from
  // December.
  const struct {
    const char* p;
    int n;
    const char* out;
  } cases[] = {
      {"11-24", 3, "02-25"},
      {"12-24", 2, "02-25"},
      {"02-25", -3, "11-24"},
      {"01-00", -1, "12-99"},
      {"05-24", -12, "05-23"},
      {"05-24", 0, "05-24"},
      {"05-24", 12, "05-25"},
      {"05-24", -5, "12-23"},
      {"05-24", 25, "06-26"},
      {"12-99", 1, "01-00"},
      {"05-24", -29, "12-21"},
      // The closing periods count as December of their year.
      {"13-24", 1, "01-25"},
      {"14-24", -1, "11-24"},
      {"13-24", 0, "13-24"},
      {"14-24", 12, "12-25"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddMonthsToPeriod(c.p, c.n), c.out) << c.p << " " << c.n;
}

TEST_F(Periods, DatesOfPeriods) {
  EXPECT_EQ(PeriodStartDate("02-24"), DMYToDate(1, 2, 2024));
  EXPECT_EQ(PeriodEndDate("02-24"), DMYToDate(29, 2, 2024));
  EXPECT_EQ(PeriodEndDate("02-23"), DMYToDate(28, 2, 2023));
  // Closing periods have the dates of December of their year. Month zero has no dates and gives 0.
  EXPECT_EQ(PeriodStartDate("13-24"), DMYToDate(1, 12, 2024));
  EXPECT_EQ(PeriodEndDate("13-24"), DMYToDate(31, 12, 2024));
  EXPECT_EQ(PeriodEndDate("14-95"), DMYToDate(31, 12, 1995));
  EXPECT_EQ(PeriodEndDate("00-24"), 0);
  EXPECT_EQ(PeriodStartDate("00-24"), 0);
  EXPECT_EQ(PeriodFirstDayByText("03-24"), DMYToDate(1, 3, 2024));
  // Unlike PeriodStartDate, this function has no date for a closing period and gives 0.
  EXPECT_EQ(PeriodFirstDayByText("13-24"), 0);
  EXPECT_EQ(PeriodFirstDayByText("00-24"), 0);
  TDayNumber d = DMYToDate(15, 7, 2024);
  EXPECT_EQ(YearStartDate(d), DMYToDate(1, 1, 2024));
  EXPECT_EQ(YearEndDate(d), DMYToDate(31, 12, 2024));
  int16_t days, months;
  // The dates are 14 calendar months apart, but day 1 comes before day 31, so one month is
  // borrowed: 13 months and 1 + 28 - 31 = -2 days. Callers must expect a negative day count.
  MonthsBetween(DMYToDate(31, 1, 2022), DMYToDate(1, 3, 2023), days, months);
  EXPECT_EQ(months, 13);
  EXPECT_EQ(days, -2);  // the borrowed February of 28 days falls 2 days short
}

TEST_F(Periods, QuartersAndVat) {
  const struct {
    const char* p;
    int q;
  } quarters[] = {{"01-24", 1}, {"03-24", 1}, {"04-24", 2}, {"09-24", 3}, {"12-24", 4}, {"13-24", 0}, {"00-24", 0}};
  for (const auto& c : quarters) EXPECT_EQ(QuarterOfPeriod(c.p), c.q) << c.p;
  std::string p = "05-24";
  // The number picks the first, second or third month within the quarter the period is already in,
  // so 05-24 moves to 06-24 and then to 04-24.
  SetQuarterMonth(3, p);
  EXPECT_EQ(p, "06-24");
  SetQuarterMonth(1, p);
  EXPECT_EQ(p, "04-24");

  PeriodSettings.ucetniObdobi = "05-24";
  EXPECT_EQ(PeriodQuarterText("05-24"), "05-2024");
  EXPECT_TRUE(IsSameVatPeriod("05-24"));
  EXPECT_FALSE(IsSameVatPeriod("04-24"));
  EXPECT_EQ(PeriodFromMonthYear(5, 2024), "05-24");
  EXPECT_EQ(PeriodOfMonthOrQuarter(2, 2024), "02-24");
  // From here VAT is settled by quarter: all of 04-24 to 06-24 match the current 05-24, while the
  // same month of another year does not. The 2 given to PeriodOfMonthOrQuarter now means the
  // second quarter and yields its last month, June.
  PeriodSettings.ctvrtletniZO = true;
  EXPECT_EQ(PeriodQuarterText("05-24"), std::string("2.čtvrtletí 2024"_kam));
  EXPECT_TRUE(IsSameVatPeriod("04-24"));
  EXPECT_TRUE(IsSameVatPeriod("06-24"));
  EXPECT_FALSE(IsSameVatPeriod("07-24"));
  EXPECT_FALSE(IsSameVatPeriod("05-23"));
  EXPECT_EQ(PeriodFromMonthYear(5, 2024), "08-24");
  EXPECT_EQ(PeriodFromMonthYear(11, 2024), "12-24");
  EXPECT_EQ(PeriodOfMonthOrQuarter(2, 2024), "06-24");

  // The arguments are lower bound, upper bound and tested period. They are compared in time order,
  // so 01-00 lies after 11-99, and closing periods count as inside their year.
  EXPECT_TRUE(PeriodInRange("11-99", "02-00", "01-00"));
  EXPECT_FALSE(PeriodInRange("11-99", "02-00", "03-00"));
  EXPECT_TRUE(PeriodInRange("01-24", "14-24", "13-24"));
}

TEST_F(Periods, EuEntry) {
  EXPECT_EQ(EuEntryPeriod(), "05-04");
  EXPECT_EQ(PeriodBeforeEuEntry(), "04-04");
  EXPECT_TRUE(IsPeriodFromEuEntry("05-04"));
  EXPECT_FALSE(IsPeriodFromEuEntry("04-04"));
  EXPECT_FALSE(IsPeriodFromEuEntry("00-24"));
  EXPECT_TRUE(IsEuEntryYear("01-04"));
  EXPECT_FALSE(IsEuEntryYear("01-05"));
  PeriodSettings.ucetniObdobi = "01-05";
  EXPECT_FALSE(IsEuEntryYearPeriod());
  // The switch makes the answer true although the current period, 01-05, lies outside the entry
  // year.
  PeriodSettings.euEntryYearSwitch = true;
  EXPECT_TRUE(IsEuEntryYearPeriod());
  // The results are the first and last month, counted within the quarter, that lie on the same
  // side of the entry as the period. Entry in May cuts the second quarter into April (1 to 1) and
  // May with June (2 to 3); other quarters stay whole.
  const struct {
    const char* p;
    int first, last;
  } sides[] = {{"04-04", 1, 1}, {"05-04", 2, 3}, {"06-04", 2, 3}, {"01-04", 1, 3}, {"07-04", 1, 3}};
  for (const auto& c : sides) {
    int f, l;
    QuarterSideOfEuEntry(c.p, f, l);
    EXPECT_EQ(f, c.first) << c.p;
    EXPECT_EQ(l, c.last) << c.p;
  }
  // An entry on the first of June splits the second quarter after May.
  PeriodSettings.euEntryDate = DMYToDate(1, 6, 2004);
  int f, l;
  QuarterSideOfEuEntry("04-04", f, l);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(l, 2);
  QuarterSideOfEuEntry("06-04", f, l);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(l, 3);
}

TEST_F(Periods, VatRuleVersionAndCurrency) {
  PeriodSettings.ucetniObdobi = "05-02";
  // 0 keeps the 2001 rules off, 1 turns them on from the start year, and 2 applies them whatever
  // that year is, here even to 1999.
  PeriodSettings.dph2001 = 0;
  EXPECT_FALSE(IsVat2001Rules());
  PeriodSettings.dph2001 = 1;
  PeriodSettings.dph2001StartRok = 2003;
  EXPECT_FALSE(IsVat2001Rules());
  PeriodSettings.ucetniObdobi = "05-03";
  EXPECT_TRUE(IsVat2001Rules());
  PeriodSettings.dph2001 = 2;
  PeriodSettings.ucetniObdobi = "05-99";
  EXPECT_TRUE(IsVat2001Rules());
  EXPECT_FALSE(IsSkkBeforeVat2001());
  PeriodSettings.homeCurrency = "SKK";
  EXPECT_TRUE(IsSkkBeforeVat2001());

  // The header carries two period fields as short strings.
  std::string header(647, '\0');
  TStr<5> a("03-24"), b("04-24");
  // The field at offset 9 is read when the home currency is CZK, the one at 549 when it is SKK.
  // Different texts in the two show which one was used.
  std::memcpy(&header[9], &a, sizeof a);
  std::memcpy(&header[549], &b, sizeof b);
  EXPECT_EQ(ReceivedInvoicePeriodByCurrency(header), "04-24");
  PeriodSettings.homeCurrency = "CZK";
  EXPECT_EQ(ReceivedInvoicePeriodByCurrency(header), "03-24");
  EXPECT_EQ(ReceivedInvoicePeriodByCurrency(std::string(100, '\0')), "");
}

TEST_F(Periods, ClosingMonthsSwitch) {
  EXPECT_EQ(LastMonthNumber(), 12);
  // The switch is read at the time of the call, so no new initialisation is needed.
  PeriodSettings.closingMonths = true;
  EXPECT_EQ(LastMonthNumber(), 14);
}

}  // namespace
}  // namespace orb::common
