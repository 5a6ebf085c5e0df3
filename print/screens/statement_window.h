// What the user sees of statements: the list of the statement forms of a
// kind (menu commands 341, 387, 388, 339 and 804), the statement window
// with its function keys and the printout of a statement.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "ui/kit/colors.h"

namespace orb::ui {
struct TEntryScreen;
class TTextEditor;
}  // namespace orb::ui

namespace orb::print {

// One entry of the form list.
struct TStatementListEntry {
  std::string fileName;   // as in the forms folder
  std::string mask;       // of a group entry
  std::string title;      // at most 80
  uint8_t type = 0;       // 0 invalid, 1 statement form, 2 text file, 3 group
  uint8_t entryKind = 1;  // 1 a form, 0 a separator line before it, 2 one after it
};
// The files of the forms folder matching the mask (without regard to case),
// typed by their second line and sorted by title, file name and entry kind;
// a title ending in character 25 gets a separator after it, one ending in
// character 24 a separator before it.
std::vector<TStatementListEntry> ReadStatementList(std::string_view mask);

// The file mask of a statement kind ("VYKAZ_??.FRM", ...).
std::string StatementKindMask(uint8_t kind);
// The menu command of a statement kind (341, 387, 388, 339, 804).
uint16_t StatementKindCommand(uint8_t kind);

// The statement engine of a kind: the form list until Esc. The variables
// files (user and distribution) stay open for the time it runs.
void StatementForms(uint8_t kind);
// The form editor's variable keys while StatementForms runs: F10 (0) and
// F11 (1) pick a reference from the distribution or the user variables
// file, positioned at the word under the cursor; F12 (2) edits the variable
// of that word ("&" the distribution file, else the user file). The
// reference (at most 22 characters) goes into pending.
void ReadVariableForEntry(ui::TTextEditor& editor, std::string& pending, int which);
// True while StatementForms runs: the form editor's F10..F12 are active then.
bool StatementFormsRunning();
// The statement window of a form; false when the form failed its check.
bool EditStatementForm(std::string_view formName);
// The one-line definition dialog (title "Definice", "Filtr" or "Součtový
// řádek"): true when confirmed; an emptied field keeps the text.
bool EditDefinitionText(std::string& text, std::string_view title, bool viewOnly);
// The key condition of a multi-key fill (checked by ValidateKeyCondition)
// and the switch "only the total"; false after Esc.
bool EditKeyCondition(std::string& condition, bool& onlyTotals);
// F4 on the cell field at row and column: the cell's definition, else the
// account or sum row's definition; true when one was changed.
bool EditDefinitionBehindField(int row, int column);
// The statement body behind the fields, in the entry screen's virtual
// screen (each line with its line mark after the form's width).
void DrawStatementBackground(ui::TEntryScreen& screen, const ui::TDialogColors& colours);
// F9: the statement through the form's print section, its print forms or
// as plain text into the list folder, shown in the viewer.
void PrintStatement(std::string_view formName);

// Stores the fill and recompute routines into the body fields' hooks and
// registers the statement engine with the dispatcher.
void InitStatementsUnit();

}  // namespace orb::print
