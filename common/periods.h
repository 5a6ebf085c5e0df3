// Accounting periods: the text "MM-RR" (month, "-", two-digit year). Month 00
// means no period, 01..12 are the months, 13 and 14 the two closing periods
// that follow the last month of an accounting year. A two-digit year below 50
// belongs to the 2000s when the month is not 00. The accounting year is the
// calendar year, or a fiscal year that ends in the balance-sheet month.
//
// The settings read here belong to the program shell (installation record,
// global register, user record); it copies them into PeriodSettings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dates.h"

namespace orb::common {

struct TPeriodSettings {
  std::string ucetniObdobi = "00-00";  // the station's current period
  std::string rozvahovyMesic = "12";   // the balance-sheet month
  bool ctvrtletniZO = false;           // quarterly VAT periods
  bool closingMonths = false;          // a dialog that accepts 13 and 14 is open
  TDayNumber euEntryDate = 0;          // DatumVstupu_EU; InitPeriodSettings sets 1 May 2004
  uint8_t dph2001 = 1;                 // 0 off, 1 from Dph2001_StartRok, 2 always
  int16_t dph2001StartRok = 2003;
  std::string homeCurrency = "CZK";  // UcetniMena_Kod3
  char periodCodeChar = '0';         // the one-character code put for "x" in period masks
  bool euEntryYearSwitch = false;    // the user record's switch read by IsEuEntryYearPeriod
};
extern TPeriodSettings PeriodSettings;
void InitPeriodSettings();

int LastMonthNumber();  // 14 while the closing-months switch is on, else 12

// ---- Parsing and building ----
void SplitPeriod(std::string_view p, int& year, int& month);
int PeriodMonth(std::string_view p);
int PeriodYear2(std::string_view p);   // 0..149
int YearOfPeriod(std::string_view p);  // PeriodYear2 + 1900
std::string PeriodYearPart(std::string_view p);
std::string PeriodYearText(std::string_view p);     // "1995", "2024"
std::string PeriodWithCentury(std::string_view p);  // "MM-YYYY"
std::string PeriodToYearMonth(std::string_view p);  // "YYYY-MM"
std::string PeriodSwapText(std::string_view p);     // "RR-MM"
int PeriodMonthYearNumber(std::string_view p);      // 03-24 -> 324
int16_t PeriodNumber(std::string_view p);           // sorts in time order
std::string PeriodNumberToText(int number);
std::string PeriodCodeText(std::string_view p);  // 2-byte key, sorts like the number
std::string PeriodFromCodeText(std::string_view key);
void SetPeriodMonth(int month, std::string& p);
void SetPeriodYear(int year, std::string& p);
std::string NormalizeEmptyPeriod(std::string_view p);
bool IsPeriodMonthZero(std::string_view p);
int MonthOfCurrentPeriod();
bool IsPeriod13();
bool IsPeriod14();
bool IsOrdinaryPeriod();
bool IsBalanceMonth(std::string_view p);
std::string ExpandPeriodMask(std::string_view mask);
bool PeriodFromDocumentNumber(std::string_view number, std::string& p);

// ---- Moving between periods ----
std::string NextPeriod(std::string_view p, int lastMonth);
std::string NextPeriodToMonth14(std::string_view p);
std::string PreviousPeriod(std::string_view p, int lastMonth);
std::string PreviousPeriodToMonth14(std::string_view p);
std::string NextPeriodWithClosing(std::string_view p);
std::string PreviousPeriodWithClosing(std::string_view p);
// P moved by n calendar months; the closing periods 13 and 14 count as
// month 12 of their year. n = 0 gives P unchanged.
std::string AddMonthsToPeriod(std::string_view p, int n);
std::string SamePeriodPreviousYear(std::string_view p);
std::string FirstPeriodOfPreviousYear(std::string_view p);
std::string FirstPeriodOfYear();
std::string LastPeriodOfYear();
std::string PeriodFromMonthYear(int month, int year);
std::string PeriodOfMonthOrQuarter(int month, int year);

// ---- Accounting years ----
bool IsFiscalYear();
std::string FiscalYearKindText();
std::string FiscalYearFirstPeriod(std::string_view p);
std::string FiscalYearLastMonth(std::string_view p);
std::string FiscalYearClosingPeriod(std::string_view p);
std::string NextFiscalYearFirstPeriod(std::string_view p);
std::string FiscalYearText(std::string_view p);
std::string FiscalYearCaption();

// ---- Dates of periods ----
TDayNumber PeriodStartDate(std::string_view p);
TDayNumber PeriodEndDate(std::string_view p);
TDayNumber PeriodFirstDayByText(std::string_view p);
TDayNumber YearStartDate(TDayNumber date);
TDayNumber YearEndDate(TDayNumber date);
void MonthsBetween(TDayNumber date1, TDayNumber date2, int16_t& days, int16_t& months);

// ---- Quarters and VAT-rule helpers ----
int QuarterOfPeriod(std::string_view p);
void SetQuarterMonth(int k, std::string& p);
std::string PeriodQuarterText(std::string_view p);
bool IsSameVatPeriod(std::string_view p);
bool PeriodInRange(std::string_view from, std::string_view to, std::string_view p);
bool IsPeriodFromEuEntry(std::string_view p);
std::string EuEntryPeriod();  // "MM-RR" of the EU entry date, zero-padded
std::string PeriodBeforeEuEntry();
bool IsEuEntryYear(std::string_view p);
bool IsEuEntryYearPeriod();
void QuarterSideOfEuEntry(std::string_view p, int& first, int& last);
// The first and last period of p's quarter to report: its months 1 and 3,
// or only those before or only those from the EU entry date when that date
// splits the quarter (the side that holds p). Outside a quarter both are p.
void QuarterPeriodRange(std::string_view p, std::string& from, std::string& to);
bool IsVat2001Rules();
bool IsSkkBeforeVat2001();
// The period text of a received-invoice header record (the 647-byte record,
// prefix included): the short string at offset 9, or the one at offset 549
// when the home currency is SKK.
std::string ReceivedInvoicePeriodByCurrency(std::string_view header);
char PeriodYearLetter(std::string_view p);

}  // namespace orb::common
