// Statement cell formulas: their preparation into plain evaluator text and
// the two text operations the statement checker uses when it copies one
// formula over a range of cells.
//
// A cell formula may refer to cells (A5, a column letter A..O and a row
// 1..250), to rectangles of cells (B3..B9, the sum of the cells), to the
// coefficient of the statement's key (KLCKOEF) and to the month of the
// current period (MESIC), and may write the logical operators as Czech or
// English words. PrepareFormula puts values and operator characters in
// their places, so the result holds no letter.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::print {

inline constexpr int kMaxCellRow = 250;
inline constexpr char kMaxCellColumn = 'O';
inline constexpr size_t kMaxPreparedFormula = 249;

struct TStatementValues;

// What a formula is prepared against: the values of the statement's cells
// and the coefficient of its current key. Without cells (the form check)
// every cell is 0; a zero coefficient makes KLCKOEF 100.
struct TFormulaValues {
  const TStatementValues* cells = nullptr;
  double keyCoefficient = 0;
};

// The error PrepareFormula found (code 0: none). With inLine it is marked in
// the form line (position 1-based in the line, length), otherwise it belongs
// to the cell with the value as it is reported.
struct TFormulaError {
  uint8_t code = 0;
  bool inLine = false;
  int position = 0;
  int length = 0;
  std::string value;
};

// The cell's name: the column letter (column + 64) and the row number.
std::string CellName(int row, int column);
// A value as it goes into a prepared formula: five decimals, then the
// trailing zeros and a trailing "." removed.
std::string FormulaValueText(double value);
// The coefficient of the statement's key as formula text; "100" when it is
// zero.
std::string CoefficientText(double keyCoefficient);

// Rewrites a cell formula in place into evaluator text. textOffset is the
// position of the formula in its form line (0 when it starts the line);
// with lineReport an unknown word or a bad reference is marked in the form
// line, otherwise it belongs to the cell. False after an error (codes 2, 5,
// 6, 7), which is left in error for the caller to report.
bool PrepareFormula(std::string& formula, int textOffset, bool lineReport, const TFormulaValues& values,
                    TFormulaError& error);

// Moves the cell references of a formula by the row and column shifts: a
// cell reference is a letter A..O that does not continue a word (no letter
// or "_" before it), an optional "!" and digits. A "!" before the letter
// keeps the column, one between the letter and the digits keeps the row;
// every "!" is dropped. Words such as ROUND, DEJ or NEBO stay as they are.
std::string ShiftCellReferences(std::string_view formula, int rowShift, int columnShift);
// The formula without any "!".
std::string RemoveAbsoluteMarks(std::string_view formula);

}  // namespace orb::print
