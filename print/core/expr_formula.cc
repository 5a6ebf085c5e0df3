#include "print/core/expr_formula.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "print/core/expr_evaluator.h"
#include "print/core/statement_compute.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::print {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Letters of words: the ASCII letters and the letters of the Kamenický upper
// half (accented letters are letters of a word, never of a reference).
bool IsWordLetter(char c) { return IsAsciiLetter(c) || uint8_t(c) >= 0x80; }
bool IsCellColumn(char c) { return c >= 'A' && c <= kMaxCellColumn; }
bool IsLowerCellColumn(char c) { return c >= 'a' && c <= 'o'; }

// The digits from `at`: their number (capped above the row range) and the
// index after them.
size_t ReadRow(std::string_view t, size_t at, int& row) {
  row = 0;
  while (at < t.size() && IsAsciiDigit(t[at])) {
    if (row <= kMaxCellRow) row = row * 10 + (t[at] - '0');
    ++at;
  }
  return at;
}

struct TReference {
  int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  size_t end = 0;     // index after the reference
  uint8_t error = 0;  // 5 or 6
};

// A cell or a rectangle at `at` (a capital A..O followed by a digit).
TReference ParseReference(std::string_view t, size_t at) {
  TReference r;
  r.column1 = t[at] - 'A' + 1;
  size_t i = ReadRow(t, at + 1, r.row1);
  if (r.row1 < 1 || r.row1 > kMaxCellRow) {
    r.error = kExprRowOutOfRange;
    r.end = i;
    return r;
  }
  r.row2 = r.row1;
  r.column2 = r.column1;
  if (t.substr(i, 2) == "..") {
    i += 2;
    if (i >= t.size() || !IsCellColumn(t[i]) || i + 1 >= t.size() || !IsAsciiDigit(t[i + 1])) {
      r.error = kExprColumnOutOfRange;
      r.end = i < t.size() ? i + 1 : i;
      return r;
    }
    r.column2 = t[i] - 'A' + 1;
    i = ReadRow(t, i + 1, r.row2);
    if (r.row2 < 1 || r.row2 > kMaxCellRow) {
      r.error = kExprRowOutOfRange;
      r.end = i;
      return r;
    }
    if (r.row2 < r.row1) r.row2 = r.row1;
    if (r.column2 < r.column1) r.column2 = r.column1;
  }
  r.end = i;
  return r;
}

// The cell's value (CellReferenceValue): the cell, or the sum of the
// rectangle.
double CellReferenceValue(const TReference& r, const TFormulaValues& values) {
  double sum = 0;
  for (int row = r.row1; row <= r.row2; ++row)
    for (int column = r.column1; column <= r.column2; ++column) {
      const double cell = values.cells == nullptr ? 0.0 : StatementCellValue(*values.cells, row, column);
      sum = TReal48(sum + cell).ToDouble();
    }
  return sum;
}

// The value's text at [from, to) of the formula: a negative value in
// parentheses unless the place is already enclosed in them.
std::string PlacedValueText(std::string_view t, size_t from, size_t to, double value) {
  std::string s = FormulaValueText(value);
  if (!s.empty() && s[0] == '-') {
    const bool enclosed = from > 0 && t[from - 1] == '(' && to < t.size() && t[to] == ')';
    if (!enclosed) s = "(" + s + ")";
  }
  return s;
}

// The operator character of a word; empty when the word is none of them.
std::string WordReplacement(std::string_view word, double keyCoefficient) {
  if (word == "KLCKOEF") return CoefficientText(keyCoefficient);
  if (word == "MESIC") return std::to_string(common::MonthOfCurrentPeriod());
  if (word == "NOT" || word == "NE") return "~";
  if (word == "AND" || word == "A") return "*";
  if (word == "OR" || word == "NEBO") return "+";
  if (word == "GET" || word == "DEJ") return "|";
  if (word == "ABS") return "\x01";
  if (word == "ROUND") return "\x02";
  return {};
}

// A bad reference or word: marked in the form line or belonging to the cell.
void NoteFormulaError(TFormulaError& error, uint8_t code, std::string_view marked, int position, bool lineReport,
                      int textOffset) {
  error.code = code;
  error.inLine = lineReport;
  error.position = lineReport ? textOffset + position : 0;
  error.length = lineReport ? int(marked.size()) : 0;
  error.value = std::string(marked);
}

}  // namespace

std::string CellName(int row, int column) { return std::string(1, char(column + 64)) + std::to_string(row); }

std::string FormulaValueText(double value) {
  value = TReal48(value).ToDouble();
  char b[64];
  std::snprintf(b, sizeof b, "%.5f", value);
  std::string s = common::TrimText(b);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string CoefficientText(double k) { return common::IsZeroAmount(k) ? std::string("100") : FormulaValueText(k); }

bool PrepareFormula(std::string& formula, int textOffset, bool lineReport, const TFormulaValues& values,
                    TFormulaError& error) {
  error = TFormulaError();
  std::string t = formula;
  size_t i = 0;
  // How far the text at i has moved against the formula as it was given, so
  // an error is marked where the user wrote it.
  long moved = 0;
  auto given = [&](size_t at) { return int(long(at) - moved) + 1; };
  while (i < t.size()) {
    const char c = t[i];
    if (!IsWordLetter(c)) {
      ++i;
      continue;
    }
    const bool digitFollows = i + 1 < t.size() && IsAsciiDigit(t[i + 1]);
    if (IsLowerCellColumn(c) && digitFollows) {
      size_t end = i + 1;
      while (end < t.size() && IsAsciiDigit(t[end])) ++end;
      NoteFormulaError(error, kExprColumnOutOfRange, std::string_view(t).substr(i, end - i), given(i), lineReport,
                       textOffset);
      return false;
    }
    if (IsCellColumn(c) && digitFollows) {
      const TReference r = ParseReference(t, i);
      if (r.error != 0) {
        NoteFormulaError(error, r.error, std::string_view(t).substr(i, r.end - i), given(i), lineReport, textOffset);
        return false;
      }
      const std::string value = PlacedValueText(t, i, r.end, CellReferenceValue(r, values));
      t.replace(i, r.end - i, value);
      moved += long(value.size()) - long(r.end - i);
      i += value.size();
      continue;
    }
    size_t end = i;
    while (end < t.size() && (IsWordLetter(t[end]) || t[end] == '_')) ++end;
    const std::string word = common::KamUpCaseText(std::string_view(t).substr(i, std::min<size_t>(end - i, 20)));
    std::string replacement = WordReplacement(word, values.keyCoefficient);
    if (replacement.empty()) {
      if (lineReport) {
        NoteFormulaError(error, kExprUnknownIdentifier, std::string_view(t).substr(i, end - i), given(i), true,
                         textOffset);
      } else {
        formula = word;
        NoteFormulaError(error, kExprUnknownIdentifier, word, 0, false, textOffset);
      }
      return false;
    }
    if (word == "KLCKOEF" && !replacement.empty() && replacement[0] == '-')
      replacement = PlacedValueText(t, i, end, values.keyCoefficient);
    t.replace(i, end - i, replacement);
    moved += long(replacement.size()) - long(end - i);
    i += replacement.size();
  }
  if (t.size() > kMaxPreparedFormula) {
    NoteFormulaError(error, kExprTooLong, std::string_view(t).substr(0, 255), 0, false, textOffset);
    return false;
  }
  formula = t;
  return true;
}

std::string ShiftCellReferences(std::string_view f, int rowShift, int columnShift) {
  std::string out;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c == '!') {  // absolute marks are dropped
      ++i;
      continue;
    }
    if (!IsCellColumn(c)) {
      out += c;
      ++i;
      continue;
    }
    const bool keepColumn = i > 0 && f[i - 1] == '!';
    const size_t before = keepColumn ? i - 1 : i;
    const bool continuesWord =
        before > 0 && (IsWordLetter(f[before - 1]) || f[before - 1] == '_' || IsAsciiDigit(f[before - 1]));
    size_t digits = i + 1;
    const bool keepRow = digits < f.size() && f[digits] == '!';
    if (keepRow) ++digits;
    size_t end = digits;
    while (end < f.size() && IsAsciiDigit(f[end])) ++end;
    if (continuesWord || end == digits || end - digits > 9) {
      // Not a cell reference: copied as it stands (a "!" in it dropped).
      out += c;
      ++i;
      continue;
    }
    out += keepColumn ? c : char(c + columnShift);
    const std::string_view rowText = f.substr(digits, end - digits);
    out += keepRow ? std::string(rowText) : std::to_string(std::stoi(std::string(rowText)) + rowShift);
    i = end;
  }
  return out;
}

std::string RemoveAbsoluteMarks(std::string_view formula) {
  std::string out;
  for (char c : formula)
    if (c != '!') out += c;
  return out;
}

}  // namespace orb::print
