// The text field editor of the entry screens, and the rules every field
// editor shares: a preset LastEntryCommand as the first command, Shift with
// Up/Down, the command sets, NavigationAllowed, help on F1, mouse clicks,
// NumLock and the forced insert state.
//
// Ctrl+C copies the field's text to the clipboard (ui/kit/clipboard.h),
// Ctrl+V types the clipboard's text into the field as if typed.
#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/entry/entry_screen.h"

namespace orb::ui {

// cursorStart: 0 the first input position (or after the text with option
// 0x0010), 1 the last visible input position, 2 the start of the last input
// group, 3 one word left of the last input position.
uint8_t EditTextField(int cursorStart, TEntryScreen& s, TEntryField& f);

// Shared editor rules -------------------------------------------------------

// The editor's state kept around one edit: insert state, NumLock, cursor.
struct TEditorScope {
  TEditorScope(TEntryField& f, bool forceHonoured);
  ~TEditorScope();
  bool savedInsert;
  uint16_t savedFlags;
  platform::TCursorState savedCursor;
  bool forced;
};

// The next command for an editor: the preset (then cleared) or a command read
// from EntryKeyTable; passes ShiftArrowCommand and the set. lastKey is the
// key word read (0 for a preset).
uint8_t NextEditorCommand(const TCommandSet& set, uint8_t& preset, uint16_t& lastKey);
// The typed character of a key word, as Kamenický.
char TypedChar(uint16_t key);
// NavigationAllowed for the field (every command on a one-field screen,
// whose loop turns them into leaving the screen).
bool EditorMayEnd(const TEntryScreen& s, const TEntryField& f, uint8_t command);
void EditorHelp(const TEntryField& f);
// A mouse click (67): > 0 ends the edit with that command; 0 nothing to do;
// -1 a click on the current field that the editor handles itself.
int EditorMouseClick(TEntryScreen& s, TEntryField& f);
void EditorRefusal(const TEntryScreen& s);
// The command an edit ends with once the field's check accepted the value.
// A check may turn the command that leaves the field into Enter (a code
// lookup does after F5 or F3 took the code from its list or from a new
// record): the field is then left as by Enter, to the next field, and the
// key that opened the list does not reach the form as a command of its own.
uint8_t CommandAfterCheck(uint8_t endCommand);
void ReportFieldError(TEntryScreen& s, uint8_t code, std::string_view message);
// While a field's editor runs: how the form shows its text being edited and
// its cursor again (EntryState().editingView); the outer editor's comes back
// at the end.
struct TEditingViewScope {
  explicit TEditingViewScope(std::function<void()> view);
  ~TEditingViewScope();
  TEditingViewScope(const TEditingViewScope&) = delete;
  TEditingViewScope& operator=(const TEditingViewScope&) = delete;
  std::function<void()> kept;
};
void SetInsertCursor();

}  // namespace orb::ui
