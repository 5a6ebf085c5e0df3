// The captions of the nine analytic dimensions (company, plant, group of
// cost centres, cost centre, performance, order, machine, plot, OJ2): every
// prompt, heading and title that names a dimension takes its text from this
// table. It is read once from the global register, where a missing entry is
// created with its default, and kept until FreeDimensionTexts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "records/codelists/dimension_texts.h"

namespace orb::codelists {

// The table, loaded on first use (run-time error 502 when it cannot be).
TDimensionTexts& GetDimensionTexts();
// Fills the allocated table from the defaults and the global register.
void LoadDimensionTexts();
// Frees the table; the next use reloads it.
void FreeDimensionTexts();
bool DimensionTextsLoaded();

// The width (11 .. 15) of the entry prompts of the screen being built.
extern int PromptWidth;

// Texts of one level.
std::string GetDimensionCaption(int n);
std::string GetDimensionPlural(int n);
std::string CapitalizeFirst(std::string_view text);
std::string GetDimensionColumn(int n, int width);
// The prompt for the prompt width the calling screen set (ui PromptWidth).
std::string GetDimensionPrompt(int n);
std::string MissingDimensionText(int n);
std::string GetDimensionHeading(int n);
std::string GetDimensionShortHeading(int n);
bool IsDimensionUsed(int n);

std::string GetCostCentreCaption();
std::string GetPerformanceCaption();
std::string GetOrderCaption();
std::string GetMachineCaption();
std::string GetPlotCaption();
std::string GetOj2Caption();
std::string GetCostCentreShortHeading();
std::string GetPerformanceShortCaption();
std::string GetOrderShortCaption();
std::string GetMachineShortCaption();
std::string GetPlotShortCaption();
std::string GetOj2ShortCaption();

// Headers.
std::string BuildDimensionCodeHeader();
std::string BuildDimensionShortHeader();
std::string DocumentLineHeaderWithDimensions();

// Combinations 0 .. 16.
std::string GetDimensionText(int c);
std::string GetDimensionComboHeading(int c);
std::string GetDimensionComboShortHeading(int c);
bool IsDimensionComboUsed(int c);
// Eight flags for the levels 1 .. 8 (index 0 is level 1).
void DecodeDimensionCombination(int c, std::array<bool, 8>& flags);

std::string CodeFirstTwo(std::string_view text);
std::string CodeThird(std::string_view text);

// A variable of a print form the form evaluator does not know itself; true
// when the value is not empty.
bool PrintVariableValue(std::string_view name, std::string_view format, std::string& value);

}  // namespace orb::codelists
