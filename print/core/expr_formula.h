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

#include "base/hooks.h"

namespace orb::print {

inline constexpr int kMaxCellRow = 250;
inline constexpr char kMaxCellColumn = 'O';
inline constexpr size_t kMaxPreparedFormula = 249;

// What PrepareFormula needs of the statement engine and its error protocol.
struct TFormulaSources {
  // The value of the statement cell (row 1..250, column 1..15). Default
  // (while no statement engine has stored its cell table): 0 for every cell,
  // the value the form check evaluates with.
  THook<double(int row, int column)> CellValue{[](int, int) { return 0.0; }};
  // The coefficient of the statement's current key. Default: 0 (so KLCKOEF
  // is 100).
  THook<double()> KeyCoefficient{[] { return 0.0; }};
  // An error of the cell at row/column with its code and value. Default: a
  // warning with the cell's name, the error text and the value.
  THook<void(int row, int column, uint8_t code, std::string_view value)> ReportCellError;
  // An error of the form line being checked: the code and the marked part of
  // the line (1-based position in the line and length). Default: a warning
  // with the error text.
  THook<void(uint8_t code, int position, int length)> ReportLineError;
  // Notes the position (1-based, in the current form line) of the first
  // error. Default: nothing.
  THook<void(int position)> NoteFirstErrorPosition{[](int) {}};

  TFormulaSources();
};
TFormulaSources& FormulaSources();
void ResetFormulaSources();

// The cell's name: the column letter (column + 64) and the row number.
std::string CellName(int row, int column);
// A value as it goes into a prepared formula: five decimals, then the
// trailing zeros and a trailing "." removed.
std::string FormulaValueText(double value);
// The coefficient of the statement's key as formula text; "100" when it is
// zero.
std::string CoefficientText();

// Rewrites a cell formula in place into evaluator text. Row and column name
// the cell (for its error reports); textOffset is the position of the
// formula in its form line (0 when it starts the line); with lineReport an
// unknown word or a bad reference is reported against the form line,
// otherwise against the cell. False after an error (codes 2, 5, 6, 7).
bool PrepareFormula(std::string& formula, int row, int column, int textOffset, bool lineReport);

// Moves the cell references of a formula by the row and column shifts: a
// cell reference is a letter A..O that does not continue a word (no letter
// or "_" before it), an optional "!" and digits. A "!" before the letter
// keeps the column, one between the letter and the digits keeps the row;
// every "!" is dropped. Words such as ROUND, DEJ or NEBO stay as they are.
std::string ShiftCellReferences(std::string_view formula, int rowShift, int columnShift);
// The formula without any "!".
std::string RemoveAbsoluteMarks(std::string_view formula);

}  // namespace orb::print
