// The print conditions of the report generator: the entry screen that the
// condition columns build with the adders below (request 3), the range test
// TextInRange (request 4), the preparation before the first pass, and the
// two work files: the last values of a definition GS_<key>.T<station> and the
// printed list of conditions GS_<station>.TMP.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real48.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::print {

// "A" when from <= value <= to by the Czech sort keys, else "N".
std::string TextInRange(std::string_view from, std::string_view value, std::string_view to);

// The conditions screen being built (made when the first adder runs).
ui::TEntryScreen& ConditionsScreen();
void DisposeConditionsScreen();

// The adders; the variables belong to the catalogue and must outlive the
// screen.
void AddCharRangeCondition(std::string_view label, char& from, char& to);
void AddTextRangeCondition(std::string_view label, std::string& from, std::string& to, int width);
void AddDigitsRangeCondition(std::string_view label, std::string& from, std::string& to, int width);
void AddStockItemRangeCondition(std::string& from, std::string& to);
void AddPeriodRangeCondition(std::string& from, std::string& to);
void AddPeriodRangeConditionAlt(std::string& from, std::string& to);
void AddDateRangeCondition(std::string_view label, int32_t& from, int32_t& to);
void AddTimeRangeCondition(std::string_view label, int32_t& from, int32_t& to);
void AddNumberRangeCondition(std::string_view label, TReal48& from, TReal48& to, std::string_view picture);
void AddByteRangeCondition(std::string_view label, uint8_t& from, uint8_t& to, std::string_view picture);
void AddWordRangeCondition(std::string_view label, uint16_t& from, uint16_t& to, std::string_view picture);
void AddLongIntRangeCondition(std::string_view label, int32_t& from, int32_t& to, std::string_view picture);
void AddChoiceCondition(std::string_view label, bool& flag);

// The label right-aligned in 35 (cut to 40) and " od : ".
std::string ConditionPrompt(std::string_view label);
// A number picture with "." as its decimal point (a "," as the rightmost
// separator becomes "." and the "." to its left become ",").
std::string NormaliseNumberPicture(std::string_view picture);
// The installation's stock-item picture (default "XXXXXXXXXXXXXXX").
std::string& StockItemPicture();

// GS_ + the definition key with blanks as "0" + ".T" + station, in the
// report-generator folder; the list file: temp folder + GS_ + station + .TMP.
std::string ConditionValuesFileName();
std::string ConditionsListFileName();
void SaveConditionValues();
void LoadConditionValues();
void WriteConditionsList();
// Copies the list into the report (its tags stay tags) and deletes it.
void CopyConditionsListIntoReport();

// The bottom-row preview of the content columns' headings.
std::string ColumnHeadingsText(int screenWidth);

// Header form, variables, heading preview, the marked-records question or
// the conditions screen; false when nothing is to be printed.
bool PrepareReportPrint();

}  // namespace orb::print
