// The print conditions of the report generator: the adders below, with which
// the condition columns describe their fields (request 3) for the conditions
// screen (print/screens/report_cond_screen.h), the range test TextInRange
// (request 4), and the names of the two work files: the last values of a
// definition GS_<key>.T<station> and the printed list of conditions
// GS_<station>.TMP.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/real48.h"

namespace orb::print {

// "A" when from <= value <= to by the Czech sort keys, else "N".
std::string TextInRange(std::string_view from, std::string_view value, std::string_view to);

// A field the adders describe: a range (from, to) or a choice (from: a
// bool), with its label and picture. The variables belong to the catalogue.
enum TConditionKind : uint8_t {
  ckChar,         // char
  ckText,         // std::string, a plain picture
  ckPictureText,  // std::string, a picture with fixed characters
  ckDate,         // int32_t day number
  ckTime,         // int32_t seconds
  ckNumber,       // TReal48
  ckByte,         // uint8_t
  ckWord,         // uint16_t
  ckLongInt,      // int32_t
  ckChoice,       // bool
};
struct TConditionField {
  TConditionKind kind = ckText;
  std::string label;
  void* from = nullptr;
  void* to = nullptr;
  std::string picture;
};

// The conditions screen, which the report generator's start-up stores
// (print/screens/report_cond_screen.cc): a described field added to it (made
// when the first adder runs), its disposal, and the conditions step before
// the first pass (false cancels the print). Without the screens
// no field is shown and the step cancels the print.
struct TConditionsScreenHooks {
  std::function<void(const TConditionField&)> Add{[](const TConditionField&) {}};
  std::function<void()> Dispose{[] {}};
  std::function<bool()> Prepare{[] { return false; }};
};
TConditionsScreenHooks& ConditionsScreenHooks();
// Disposes of the conditions screen being built.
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
// Copies the list into the report (its tags stay tags) and deletes it.
void CopyConditionsListIntoReport();

// The bottom-row preview of the content columns' headings.
std::string ColumnHeadingsText(int screenWidth);

}  // namespace orb::print
