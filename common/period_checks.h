// Period checks: before a module writes into a period it checks that the
// period is a real month (or a closing period while closings are allowed)
// with a year, and that it is not closed by the accounting or the VAT
// closing while the installation protects closed periods (refused) or,
// without the protection, that the user confirms it (base/program_hooks.h).
// The validation procedures of period fields and the period dialogs are
// ui/entry/period_checks.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"

namespace orb::common {

// What the checks read of the installation record and of the modules that
// close periods. Defaults: no protection, no marker file (no period is
// closed by the accounting closing), no VAT-closed period.
struct TPeriodCheckHooks {
  THook<bool()> InsOznacVetyUcetUza{[] { return false; }};
  THook<bool()> InsOznacVetyDphUza{[] { return false; }, TStandIn{"PeriodCheckHooks().InsOznacVetyDphUza", "shell"}};
  THook<std::string()> AccountingClosingMarkerName{[] { return std::string(); }};
  THook<bool(std::string_view period)> VatClosingTestA{[](std::string_view) { return false; },
                                                       TStandIn{"PeriodCheckHooks().VatClosingTestA", "vat"}};
  THook<bool(std::string_view period)> VatClosingTestB{[](std::string_view) { return false; },
                                                       TStandIn{"PeriodCheckHooks().VatClosingTestB", "vat"}};
  THook<void()> VatClosingOpenA{[] {}, TStandIn{"PeriodCheckHooks().VatClosingOpenA", "vat"}};
  THook<void()> VatClosingCloseA{[] {}, TStandIn{"PeriodCheckHooks().VatClosingCloseA", "vat"}};
  THook<void()> VatClosingOpenB{[] {}, TStandIn{"PeriodCheckHooks().VatClosingOpenB", "vat"}};
  THook<void()> VatClosingCloseB{[] {}, TStandIn{"PeriodCheckHooks().VatClosingCloseB", "vat"}};
  // True when a file (not a folder) matches the name or mask ("*", "?" in
  // the last part); an empty name matches nothing.
  THook<bool(std::string_view mask)> FileMaskHasMatch;
  // The time-data dialog: whether the user has the administrator right
  // (default no), setting the system clock (default: refused, the program
  // has no right to change it), and the installation record's copy of the
  // working date and time (default: nothing kept).
  THook<bool()> UserIsAdministrator{[] { return false; }, TStandIn{"PeriodCheckHooks().UserIsAdministrator", "shell"}};
  THook<bool(TTimeOfDay time)> SetSystemTime{[](TTimeOfDay) { return false; }};
  THook<bool(TDayNumber date)> SetSystemDate{[](TDayNumber) { return false; }};
  THook<void(TDayNumber workingDate, TTimeOfDay time)> StoreTimeData{
      [](TDayNumber, TTimeOfDay) {}, TStandIn{"PeriodCheckHooks().StoreTimeData", "shell"}};
  TPeriodCheckHooks();
};
TPeriodCheckHooks& PeriodCheckHooks();

// The month choice table: months 1 to 14 of the current period's year.
struct TMonthChoice {
  uint8_t selected = 0;
  uint8_t locked = 0;
  uint8_t keptOutOfAll = 0;  // "+" (all) leaves it as it is
};

struct TPeriodCheckState {
  bool CheckAccountingClosing = false;
  bool CheckVatClosing = false;
  bool AllowBlankPeriod = false;
  bool AllowZeroMonth = false;
  bool CurrentPeriodClosedByAccounting = false;
  bool CurrentPeriodClosedByVat = false;
  bool UzavreneObdobi = false;                  // the current period does not pass CompletePeriodYear
  uint8_t Mesic_Od = 1, Mesic_Do = 14;          // the installation record's month range
  std::array<TMonthChoice, 15> MonthChoices{};  // [1..14]
};
TPeriodCheckState& PeriodCheckState();
// Back to the program's start: switches off, hooks at their defaults
// (ui's ResetPeriodChecks also puts the period picker back).
void ResetPeriodCheckHooks();

// A period text of five characters with its separator ("MM-RR").
std::string PaddedPeriodText(std::string p);
// The VAT closing's files around a pass that tests periods (only while the
// installation protects VAT-closed periods).
void OpenVatClosingFiles();
void CloseVatClosingFiles();

// Status 0 acceptable, 1 month out of range, 3 closed by the accounting
// closing, 4 closed by the VAT closing. Fills a blank year from the working
// date (a month above 0) and a remaining blank year digit with "0".
uint8_t CompletePeriodYear(std::string& p);
bool IsClosedByAccounting(std::string_view p);
bool IsClosedByVat(std::string_view p);
// kind 0 accounting, 1 VAT.
std::string ClosedPeriodMessage(int kind, std::string_view p, bool isProtected);
// True when the period is refused (closed and protected, or the user said No).
bool CheckPeriodOpen(std::string_view p);
bool CheckPeriodOpenVat(std::string_view p);
// The same check at the save of a document, on the closing state as it
// stands on disk now: a period that another station closed while this one
// had the document open is caught before anything is written. A closed
// period is refused while the installation protects it; without the
// protection the user is asked, unless the period was closed already when
// the document was begun (closedAtStart: the entry's own check asked, or
// the user edits a document of a period he knew closed).
bool CheckPeriodOpenAtSave(std::string_view p, bool closedAtStart);
void ResetDataProtectionState();

bool IsPeriodNumberUsable(int16_t periodNumber);
int16_t CurrentPeriodNumber();

// Period range record.
struct TPeriodRange {
  uint8_t kind = 0;
  std::string first, last;  // at most 5 characters each
};
void NormalizePeriodRange(TPeriodRange& range);

}  // namespace orb::common
