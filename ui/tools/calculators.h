// Two pop-up calculators: the calculation table (26 lettered rows of
// expressions whose values may be used by other rows; the total can be typed
// into the field under the cursor; the rows are kept in CALC.INS, layout in
// docs/formats.md) and the price-without-VAT calculator.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {

#pragma pack(push, 1)
struct TCalculatorRecord {
  TStr<40> rows[26];                                 // 0 the expressions of rows A..Z
  uint8_t unused[500] = {};                          // 1066 kept as read
  uint8_t left = 0, top = 0, right = 0, bottom = 0;  // 1566 the window's outer corners
};
#pragma pack(pop)
static_assert(sizeof(TCalculatorRecord) == 1570);
static_assert(offsetof(TCalculatorRecord, unused) == 1066);
static_assert(offsetof(TCalculatorRecord, left) == 1566);

inline constexpr uint32_t kCalculatorWorkBlock = 1975;
inline constexpr char kCalculatorFileName[] = "CALC.INS";

// The expression evaluator the table uses: true when the expression is wrong
// or cannot be evaluated (a division by zero), false with the value stored.
// Variables A..Z are the 26 row results. The program's start-up stores the
// expression evaluator of the printing unit here; the default, for runs
// without it, evaluates numbers, + - * / ^, parentheses, ABS and ROUND and
// the variables.
extern THook<bool(std::string_view expression, const std::array<double, 26>& variables, double& result)>
    EvaluateExpressionWithHook;
bool EvaluateExpressionWith(std::string_view expression, const std::array<double, 26>& variables, double& result);

// The VAT rates (percentages) and their 3-character texts: kind 0 reduced,
// 1 basic. Default: no VAT settings loaded (0 and blanks).
extern THook<double(int kind)> CalculatorVatRateHook;
extern THook<std::string(int kind)> CalculatorVatRateTextHook;

struct TCalculatorState {
  bool loaded = false;
  void* workBlock = nullptr;  // the heap block the table holds while open
  TCalculatorRecord record{};
  std::array<std::string, 26> rows;  // the expressions being edited
  std::array<TReal48, 26> results{};
  TReal48 total{};
  TEntryScreen* screen = nullptr;  // the table's entry screen while it runs
  int windowLeft = 5, windowTop = 2, windowRight = 75, windowBottom = 23;
};
TCalculatorState& CalculatorState();
void ResetCalculators();

// I/O result of reading CALC.INS (2 when it is missing: the rows stay empty).
int LoadCalculator();
void SaveCalculator();
void ClearCalculatorRows();
void FillCalculatorExample();
void RecalculateCalculator();
bool CalculatorRowCheck(std::string& text, int row);
// Runs the table; the total to type (0 for none).
double CalculationTableDialog();
void CalculatorCommand();
void PriceWithoutVatCalculator(int kind);
// The keys that type a value into the field under the cursor: Ctrl+Y, then
// the value with 2 decimals, trimmed (at most 15 characters).
void TypeValueIntoInput(double value);

}  // namespace orb::ui
