// Definition variables of statement forms.
//
// "&" + name in the account texts, sum-row lists, control texts and formulas
// of a statement form is replaced by the variable's value before the text
// is checked or used (SubstituteDefinitionVariables); the value is looked up
// in the user variables file first, then in the distribution file.
// "@&" + name in a body line is a form variable: an entry field of the
// statement's window bound to the variable of the user file, edited by its
// type; MEMO variables open a text file in the editor, TABULKA variables a
// table of values kept in a text file.
//
// A missing variable is imported on the spot, one source per failed lookup:
// the form's own definition section, then DEFINUSR.INI or DEFINFRM.INI of
// the forms folder (after a question), then the file named by the form's
// @DEFINUSR or @DEFINFRM directive.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "print/core/variables_file.h"

namespace orb::print {

inline constexpr int kMaxFormVariables = 200;
inline constexpr int kMaxTableColumns = 200;
// "&" references expanded in one text at most; a value that refers to
// itself stops there with an error.
inline constexpr int kMaxSubstitutions = 32;

#pragma pack(push, 1)
struct TFormVariable {
  uint8_t Index[4];          // 0: VYBER_TEXT, VYBER_PORADI: the choice 1..n; ANO_NE 1 or 0
  uint8_t Whole[4];          // 4: DATUM day number, CISLO the number, CAS seconds since midnight
  TReal48 Real;              // 8: RCISLO
  TStr<255> Text;            // 14: text types in a table row
  TVariableRecord Variable;  // 270: as read from the user file
};
#pragma pack(pop)
static_assert(sizeof(TFormVariable) == 643);
static_assert(offsetof(TFormVariable, Text) == 14 && offsetof(TFormVariable, Variable) == 270);

// The values entry fields of variables edit while their screen runs (the
// fields keep references into them).
struct TVariableFieldValues {
  std::deque<std::string> texts;
  std::deque<int32_t> wholes;
};

// The definition-variable part of the statement state of the open form.
struct TDefinitionVariablesState {
  std::vector<TFormVariable> FormVariables;  // numbered 1..200 in the order of their fields
  TVariableFieldValues FieldValues;          // of the form variables' fields
  uint8_t UserImportStep = 0;
  uint8_t DefinitionImportStep = 0;
  std::string DefinUsrName;  // @DEFINUSR (12 characters, empty when absent)
  std::string DefinFrmName;  // @DEFINFRM
  std::string FormFileName;  // the form file in the forms folder (12)
  // The lines of the form file between "[Zacatek_DefinFrm]" and
  // "[Konec_DefinFrm]" (1-based, the section lines excluded); 0 when the
  // form has no definition section.
  int DefinitionFirstLine = 0;
  int DefinitionLastLine = 0;
  bool HasDefinitionSection() const { return DefinitionFirstLine > 0; }
};
TDefinitionVariablesState& DefinitionVariables();
// The reset of the statement state when a form is opened or checked again.
void ResetDefinitionVariables();

struct TTableEdit;

// The editor a MEMO variable opens (the screens store it). The
// variables' files lie in the shell's forms folder and user forms folder;
// their errors go into the statement error protocol (statement_errors.h)
// against the protocol's current form line.
struct TDefinitionSources {
  // The full-screen editor of a MEMO variable: the file (in the user forms
  // folder), the title and the example file (in the forms folder). The
  // screens store the program's text editor on the file; the default edits
  // nothing.
  THook<void(const std::string& file, std::string_view title, const std::string& example)> EditTextFile;
  TDefinitionSources();
};
TDefinitionSources& DefinitionSources();
void ResetDefinitionSources();

// DefinitionVariableValue: LookupVariableValue with the definition import
// sequence; empty when unknown.
std::string DefinitionVariableValue(std::string_view name);
// Replaces every "&" reference of the text by its value: the name runs from
// after "&" to the next blank or the end (at most 20 kept). An unknown name
// is reported (against the form line in line mode, else against the cell)
// and replaced by nothing; the search starts again at the beginning, so
// references inside values are expanded in turn, at most kMaxSubstitutions
// times (then "Chyba v zadání výrazu" is reported and the rest is left).
// An unknown name marks the check as failed through its report and the
// answer stays true; false only when the expansion limit stopped it.
bool SubstituteDefinitionVariables(std::string& text, int row, int column, int textOffset, bool lineMode);
// Reads the variable named by the form variable's key from the user file,
// with the user import sequence; false when it stays missing.
bool FindUserVariable(TFormVariable& variable);
// The question before importing a file of the forms folder; true when the
// file exists and the user agrees.
bool AskImportVariables(std::string_view name, std::string_view fileName);
// HODNOTA trimmed up to its first "="; empty (after a warning) when it holds
// no ".".
std::string FormVariableFileName(const TVariableRecord& variable);

// A new form variable for "@&" + name at a column of a body line: false for
// the 201st, and when the variable stays missing (after the line error
// "Neznámý vlastní idetinfikátor"). The number of the new one is the size of
// FormVariables.
bool AddFormVariable(std::string_view name, int position);
// Whether the form variable "@&" + name exists (read with the user import
// sequence, as AddFormVariable does); an unknown one gets the same line
// error. Adds nothing to the form's variables.
bool CheckFormVariable(std::string_view name, int position);

// ---- Choices and values of the types ----------------------------------

// The choices: the words after the first ":" of POPIS split at ",", ";" and
// "|".
std::vector<std::string> VariableChoices(const TVariableRecord& variable);
// The field text of a choice: "[" + the choice trimmed and cut to the width
// (DELKA, 50 when 0) + "]"; "!V popisu chybí <:>!" without ":" in POPIS,
// "!V popisu chybí <,>!" with fewer than two choices.
std::string ChoiceFieldText(const TVariableRecord& variable, int32_t index);
// The initial choice of a value: VYBER_TEXT the number of the choice equal
// to the value (1 when none is), VYBER_PORADI the value read as a number;
// kept within 1..n.
int32_t InitialChoice(const TVariableRecord& variable, std::string_view value);
// The next choice (forward or back) with the wrap from the last to the
// first.
int32_t StepChoice(int32_t index, int count, bool forward);
// The width of a column: DELKA, or the default of its type when 0 (DATUM,
// CISLO, VYBER_TEXT 10, VYBER_PORADI 20, ANO_NE 3, RCISLO 15, CAS 8, others
// 30).
int32_t ColumnWidth(const TVariableRecord& column);
// Where a MEMO editor's title and a button's caption come from: POPIS
// before and after its first ":".
std::string PopisTitle(const TVariableRecord& variable);
std::string PopisCaption(const TVariableRecord& variable);

// ---- Table files of TABULKA variables ----------------------------------

struct TTableEdit {
  std::string FileName;  // in the user forms folder
  std::string Title;     // POPIS before ":"
  std::vector<TFormVariable> Columns;
  std::string Header;  // the column descriptions joined by "|"
  std::vector<std::string> Rows;
  bool Changed = false;
};

// The values of a row, split at "|".
std::vector<std::string> SplitTableRow(std::string_view row);
// The values joined by "|"; false (row unchanged) when a value holds "|".
bool JoinTableRow(const std::vector<std::string>& values, std::string& row);
// The text a column's value is stored as in a row, from the column record's
// values: VYBER_TEXT the chosen word, VYBER_PORADI and ANO_NE the number,
// DATUM "dd.mm.rrrr", CISLO the number, RCISLO with two decimals in the
// column width, CAS "hh:mm:ss", other types the text.
std::string ColumnValueText(const TFormVariable& column);
// Loads the columns and rows of a TABULKA variable; false (after the
// warning) when it names no file. A missing file gives an empty table; a
// read error is reported and ends the reading.
bool LoadTableVariable(const TVariableRecord& variable, TTableEdit& table);
// Writes the header and the rows through a temporary file; false after the
// reported write error.
bool SaveTableVariable(const TTableEdit& table);

// The editor of a MEMO variable's text (the editor the screens stored).
void EditMemoVariable(const TVariableRecord& variable);

}  // namespace orb::print
