// The form text editor: the full-screen editor of print forms and other
// text files of the program, built on the screen kit's text editor. Around
// the kit's editing it keeps each file's cursor place in MEMO.INI, saves
// with the protection of the program's own forms (saved as a copy with the
// extension letter "U", the original untouched), offers pick lists of the
// form's variables (F3) and of the current printer's control codes (F4),
// the font help (F5), printing of the edited text (F9) with the font
// control bytes turned into printer codes, and a status line with the value
// of the variable under the cursor.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::ui {
class TTextEditor;
}

namespace orb::print {

// Which font attributes are on; each control byte toggles its attribute and
// the state holds through the whole print.
struct TFontCodeState {
  std::array<bool, 32> on{};
};

// Replaces every font control byte of the line by its tag ("^28" for bold
// on, "^29" off …); byte 12 (new page) stays as it is.
std::string ConvertFontControlBytes(std::string_view line, TFontCodeState& state);

// The variables file of a form when no form list names one: in the form's
// folder "U$$$$A$$.VAR", "VY$RO$KA.VAR", "VY#RO#KA.VAR" or the form's own
// name with the extension "VAR".
std::string DefaultVariablesFileName(std::string_view formFile);

// Program-wide settings of the editor that its callers set around a call.
struct TFormEditorState {
  // A 5120-byte buffer instead of the full one.
  bool EditorSmallBuffer = false;
  // The file whose text Ctrl+F5 puts in place of the edited one (empty: none).
  std::string EditorReplacementFile;
};
TFormEditorState& FormEditor();

// The full name of MEMO.INI (the settings folder's).
std::string MemoIniName();

// The editor on the file in the area (1-based, corners inclusive); simple
// mode (short texts) has a frame, no status line, and ends after a
// successful save. F10, F11 and F12 pick or edit the statement engine's
// variables while it runs (StatementFormsRunning); elsewhere they say the
// key is not active.
void EditTextFile(std::string_view fileName, int left, int top, int right, int bottom, std::string_view title,
                  bool simple);

// Saves the editor's text: asking for a name in the dialog " Jméno souboru "
// ("    Původní : ", "       Nové : "), or with the protected form's "U"
// name proposed. fileName becomes the target on success.
bool SaveEditedFile(bool askName, ui::TTextEditor& editor, std::string& fileName);

// The form list "\__SEZNAM.FRM" of the form's folder: when a mask matches
// the form, the name becomes the folder + the variables file it names.
bool FormListFile(std::string& fileName);

// One line of a pick list; highlight marks a line that began with "~".
struct TEditorListItem {
  std::string text;
  bool highlight = false;
};
// Reads a variables list (printerCodes false) or a printer definition into
// the items; false when the file cannot be read (reported).
bool DocumentGenerator(std::string_view listFile, bool printerCodes, std::vector<TEditorListItem>& items);
// The list file of F3 (variables of the form) or F4 (the current printer's
// definition).
std::string EditorListFileName(std::string_view formFile, bool printerCodes);
// F3 and F4: the pick list; pending gets the text to insert (empty after Esc).
bool PickEditorListItem(std::string_view formFile, bool printerCodes, std::string& pending);
// The text an item of a pick list inserts.
std::string EditorListInsertion(std::string_view item, bool printerCodes);

// The print lines of an edited text: comments left out, the print range
// ("[ZacatekTisku]" .. "[KonecTisku]") kept, the firm's identity fields
// filled in the range, font control bytes turned into printer codes.
std::vector<std::string> EditedTextPrintLines(const std::vector<std::string>& lines);
// F9: prints the lines into the list folder's file of the name and shows it.
void PrintEditedText(const std::vector<std::string>& lines, std::string_view fileName, std::string_view title);

// The form text editor as the program's editor of text files: the form file
// manager's F4, the form chooser's F4 and the variables' texts.
void InstallFormEditor();

}  // namespace orb::print
