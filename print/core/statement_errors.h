// The statement error protocol and the checks of the texts a statement form
// defines: cell addresses, method numbers, the "#" column parts of account
// rows, account texts against the form's account filter and the syntax of
// set conditions and row lists.
//
// The protocol is a text file (Kamenický, CR LF) recreated by the first
// report of a run: a header naming the form, then one entry per error.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "print/core/expr_formula.h"

namespace orb::print {

enum TStatementKind : uint8_t { skVykazy = 0, skKalkulace = 1, skRozbory = 2, skVysledovky = 3, skSetup = 4 };
inline constexpr uint8_t kNoStatementKind = 255;

// The caption of every box of the statement engine (Kamenický); "???" for
// a kind outside 0..4 (no statement open).
std::string StatementKindTitle(uint8_t kind);

// The forms folder by its Linux path, with a trailing separator (the
// engine's files are read and written by their Linux paths).
std::string StatementFormsFolder();

// A file error of the statement engine, in a warning with the caption
// (usually the kind title).
void ReportStatementFileError(std::string_view caption, std::string_view file);

// Where a form first went wrong: the line and the column of the first error
// noted in a check of the form (or of a file it includes).
struct TFirstErrorPosition {
  int line = 0;
  int column = 0;
};
// The first errors noted since the statement list last cleared them, by the
// form file name in upper case; the list marks those forms and opens the
// editor at the position.
std::map<std::string, TFirstErrorPosition>& StatementFirstErrors();

// The protocol of the current run.
struct TStatementProtocol {
  uint8_t kind = kNoStatementKind;
  std::string formTitle;     // "Formulář : " line
  std::string formFileName;  // the form (or included) file, shown after the forms folder
  std::string fileName;      // the protocol file
  bool open = false;
  bool errorFlag = false;
  uint8_t level = 0;  // 0 none, 1 warning, 2 error
  bool firstNoted = false;
  int reported = 0;      // errors reported in this run
  int lineNumber = 0;    // of the current form line, 0 outside a file
  std::string lineText;  // the current form line
};
TStatementProtocol& StatementProtocol();
// Starts a new run for a form: closes nothing, clears every mark.
void ResetStatementProtocol(uint8_t kind, std::string_view title, std::string_view formFile);

void OpenStatementProtocol();
// One line into the protocol; true on an I/O error.
bool WriteStatementProtocolLine(std::string_view text);
void ReportLineError(std::string_view message, std::string_view value, int markerColumn, int markerLength);
void ReportCellError(uint8_t code, std::string_view value, int row, int column);
void NoteFirstErrorPosition(int column);
// The error of a prepared formula: marked in the current form line (its
// position noted first), or against the cell at row and column.
void ReportFormulaError(const TFormulaError& error, int row, int column);
// Closes the protocol; when errors were reported shows it (after the
// question when ask is set). Clears the error flag.
void FinishStatementProtocol(bool ask);

// name up to a blank or ";" (upper case), then blanks and "=" skipped, the
// value up to ";" trimmed.
void SplitDirective(std::string_view line, std::string& name, std::string& value);

// A cell address: column letter A..O (one "!" before it skipped) and row
// digits ("!" skipped). Every digit counts: only rows 1..250 are valid.
// Errors are reported against the address with the marker at position.
bool CheckCellAddress(std::string_view address, int& column, int& row, bool columnWanted, bool rowWanted,
                      int position = 1);

// "$" and digits at position (1-based): method 0..20; length counts "$" and
// the digits. False (reported) above 20.
bool CheckMethodNumber(int position, std::string_view text, int& method, int& length);

// Replaces every "~" reference (a column letter and a row) of an account
// text by the referenced cell's definition. A text with a method takes the
// referenced text without its "$" and digits when both use the same method,
// with a "," closing it; different methods are an error. lineMode reports
// against the current form line (the text starts at textOffset in it),
// otherwise against the cell at row and column. False after an error, or
// when a reference has no row digits.
bool CheckCellReferences(std::string& text, int row, int column, int textOffset, bool lineMode);

// The "#" part of column c (1..15) of an account row text, trimmed.
std::string ColumnPart(std::string_view text, int column);
// The column's account text with "=" unions of other columns resolved.
std::string ColumnAccountText(std::string_view text, int column);

// Every account of the text inside the filter (each one outside reported).
// An empty filter admits no account.
bool CheckAccountsInFilter(std::string_view filter, std::string_view text);
// The text as account text; columnCount parts when it has "#" and
// columnsAllowed.
bool CheckAccountText(std::string_view text, bool columnsAllowed, int columnCount);
bool CheckAccountFilterSyntax(std::string_view text);
bool CheckKeyConditionSyntax(std::string_view text);
bool CheckRowList(std::string_view text, int textOffset);
// The file of that name in the forms folder, found without regard to case;
// names with a path (separators, a drive, "..") are refused.
std::optional<std::string> FindFormFile(std::string_view name);
// A text file of @SOUBOR_HLAVA, @SOUBOR_SOUCET or @SOUBOR_PATA: a name with
// its own path (a folder separator or a drive) as it stands, through the
// DOS name mapping; a plain name in the forms folder.
std::optional<std::string> FindStatementTextFile(std::string_view name);
// No "%" reference, or the file named after "%" exists in the forms folder.
bool FormFileReferenced(std::string_view text);

}  // namespace orb::print
