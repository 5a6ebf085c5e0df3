// Period fields and period dialogs: the validation procedures of period
// fields, and the small dialogs that ask for a period, a pair of periods, a
// month range, a period range, the months of a year and the time data. The
// checks of a period against the closings draw nothing and are
// common/period_checks.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"
#include "common/period_checks.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {
using namespace orb::common;

// The period picker of a blank period field (PickPeriod unless a test sets
// another).
extern THook<int16_t()> PeriodPickerHook;
// Back to the program's start: the checks' switches and hooks
// (ResetPeriodCheckHooks) and the period picker.
void ResetPeriodChecks();

// Validation procedures of period fields (the field's text is the period).
bool ValidatePeriodField(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriod(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriodNotClosed(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriodNotClosedAcc(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriodOrBlank(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriodOrZero(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriodOrZeroNotClosedAcc(TEntryField& field, uint8_t& code, std::string& message);
bool ValidatePeriodOrZeroNotClosed(TEntryField& field, uint8_t& code, std::string& message);

// Dialogs. A title beginning with "!" asks for two periods.
bool AskPeriodDialog(std::string& first, std::string& second, TFieldValidateProc validate, std::string_view title);
bool AskPeriodWithCheck(std::string& p, std::string_view title);
bool AskPeriodNotClosed(std::string& p, std::string_view title);
// The system date and time can be edited only by a user with the
// administrator right; a refusal of the system is shown and the working
// date is kept.
void AskTimeData(bool editPeriod, bool editWorkingDate, bool editSystemDate, bool editSystemTime);
bool AskMonthRange(std::string_view title);
bool EditPeriodRange(std::string_view title, TPeriodRange& range, uint8_t kind);
bool ChooseMonths();

}  // namespace orb::ui
