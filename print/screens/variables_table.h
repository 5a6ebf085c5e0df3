// The table editor of TABULKA variables: the list of the table's rows with
// its commands (new, edit, copy, delete, move a row, save) and the row
// editor with one field per column, built by the column variable's type.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/core/variables_definition.h"

namespace orb::print {

// The list's column header: " XXX. " and each column's description cut to
// its width and a blank.
std::string TableListHeader(const TTableEdit& table);
// A row of the list: " " + its number right-aligned in 3 + ". " + each
// column's value trimmed and padded to the column width (left-aligned for
// TEXT columns, right-aligned for the others) and a blank.
std::string TableListLine(const TTableEdit& table, size_t row);
// The columns' values of a row: each the row's value, or the column
// variable's HODNOTA where the row's is blank (always in a new row).
std::vector<TFormVariable> RowValues(const TTableEdit& table, std::string_view row);
// The row text of the values; false when a value holds "|" (then the row is
// not changed).
bool RowFromValues(const std::vector<TFormVariable>& values, std::string& row);
// Where a saved new row goes: at the end when the cursor stands on the end
// lines, else in the place of the current row, whose row moves to the end.
void PlaceNewRow(TTableEdit& table, size_t cursor, const std::string& row);

// The table list: true when the table is to be saved.
bool EditTableList(TTableEdit& table);

// The editors of the statement window's buttons (form variable 1..200): a
// MEMO variable's text, a TABULKA variable's table list (saved when the
// list says so).
void EditFormVariable(int number);
void EditTableVariable(const TVariableRecord& variable);

}  // namespace orb::print
