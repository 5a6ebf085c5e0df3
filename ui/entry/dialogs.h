// Dialogs: a centred framed window holding an entry screen that the caller
// fills, followed by a row of buttons (RunDialog); the button bars with
// their presets; check boxes and radio buttons as custom entry fields.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/pstring.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

#pragma pack(push, 1)
struct TButtonEntry {
  uint8_t command = 0;
  TStr<30> text;
};
struct TButtonBar {
  TButtonEntry entries[10];
};
#pragma pack(pop)
static_assert(sizeof(TButtonEntry) == 32);
static_assert(sizeof(TButtonBar) == 320);

using TDialogButtonProc = std::function<void(TEntryScreen& screen, uint8_t command, int& currentField)>;
using TDialogSetupProc = std::function<void(TEntryScreen& screen, void* data, int& column, int& row)>;

// Program-wide dialog values.
struct TDialogState {
  TDialogButtonProc DialogButtonHook;  // none at the start
  int16_t DialogStartField = -1;       // -1: the first button
  bool DialogLeaveOnAnyCommand = false;
  bool DialogRedrawsStatusLine = true;
  uint8_t DialogActive = 0;
  bool GraphicMarks = false;  // check boxes show a check mark instead of "X"
  // The last dialog was left with Esc from a field with a change typed in
  // it (which Esc threw away).
  bool DialogLeftWithTypedChange = false;
};
TDialogState& DialogState();
void ResetDialogState();
inline uint8_t& DialogActive() { return DialogState().DialogActive; }

// The message unit's hook that prepares the entry screen of a dialog window
// opened by the caller (PrepareDialogEntryScreen by default).
extern THook<void(TEntryScreen& screen, const TDialogColors& colours, const TWindowArea& window)> DialogScreenHook;

bool RunDialog(void* data, TDialogSetupProc setupProc, const TButtonBar& buttons, int width, int height,
               std::string_view title);

void ClearButtonBar(TButtonBar& bar, int& count);
void AddButton(TButtonBar& bar, int& count, std::string_view text, uint8_t command);
void ButtonsPrintMoreConditions(TButtonBar& bar, bool withExport);
void ButtonsPrintConditionsBack(TButtonBar& bar);
void ButtonsStartConditionsBack(TButtonBar& bar);
void ButtonsOkSettingsBack(TButtonBar& bar);
void ButtonsOkBack(TButtonBar& bar);
void ButtonsOkMoreConditionsBack(TButtonBar& bar);
void ButtonsAcknowledge(TButtonBar& bar);
void ButtonsYesNo(TButtonBar& bar);
void ButtonsListNewBack(TButtonBar& bar);
void ButtonsNewImportBack(TButtonBar& bar);

void AddDialogButton(TEntryScreen& s, std::string_view text, uint8_t command, int& column, int& row);
void AddCheckBoxField(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value);
void AddCheckBoxAfterPrompt(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value);
void AddRadioTrue(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value);
void AddRadioFalse(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value);
std::string CheckBoxText(bool value);
std::string RadioButtonText(bool value);

// The words of a dialog's help text in lines of at most `width` characters,
// broken at blanks; the colour byte 1 is dropped, as the text fields draw
// plain text.
std::vector<std::string> WrapWords(std::string_view text, size_t width);
// After every field of the dialog, the two numbers of a range (fields
// `fromField` and the one after it) stand right-aligned in `width` places,
// redrawn so; the dialog's other after-field procedure is replaced.
void KeepNumberRangeRightAligned(TEntryScreen& s, int fromField, std::string& from, std::string& to, int width);
// The lines as shown-only text fields from (column, row) downwards, each as
// wide as its text.
void AddTextLines(TEntryScreen& s, std::vector<std::string>& lines, int row, int column);

// The colours of an entry screen from a dialog colour set.
void ApplyEntryColors(TEntryScreen& s, const TDialogColors& colours);
void PrepareDialogEntryScreen(TEntryScreen& s, const TDialogColors& colours, const TWindowArea& window);
bool DialogAccepted(TEntryScreen& s);
void FocusButtonByCommand(TEntryScreen& s, uint8_t command);
void ProtectFieldRange(TEntryScreen& s, int first, int last, bool protect);
void HideFieldRange(TEntryScreen& s, int first, int last, bool hide);

}  // namespace orb::ui
