// The desktop dialog (F10 on the main screen): the choice of one of the nine
// colour themes and the editing of the selected one, the reset to the
// defaults, loading and saving a theme file, and the quick set-up for a
// console window. A handler that changed the theme ends the dialog and asks
// the main screen to reopen it (on its own field, pressing it again at once
// where the table says so), so every change is seen at once.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "shell/settings/apply_settings.h"
#include "shell/settings/settings_dialogs.h"

namespace orb::shell {

// Buttons of the dialog.
enum : int {
  dbOk = 1,
  dbBack = 3,
  dbApply = 100,
  dbTheme = 101,
  dbDefaults = 103,
  dbLoad = 104,
  dbSave = 105,
  dbWindows = 106,
  dbNote = 197,
  dbNoteBorder = 198,
  dbFrames = 199,
  dbMenu = 200,
  dbMemo = 201,
  dbReports = 202,
  dbColour = 203,
  dbFill = 204,
  dbDialogs = 205,
  dbSlider = 206,
  dbDocLists = 207,
  dbDocForms = 208,
  dbLists = 209,
  dbForms = 210,
};

inline constexpr int kQuickWindowsChoices = 7;
struct TDesktopDialogState {
  int reopen = 0;             // 0 none; n > 0 reopen on n and press it; n < 0 reopen on -n
  bool reopenSwitch = false;  // set by a handler that changed the theme
  std::array<bool, kQuickWindowsChoices> quick{};
  bool quickConfirmed = false;
};
TDesktopDialogState& DesktopDialogState();
void ResetDesktopDialog();

// The record of the selected theme (byte 987), edited in place.
TColourTheme& EditedTheme();

TChoiceMenu DesktopFillMenu();
TChoiceMenu NoteBorderMenu();
TChoiceMenu ThemeMenu();

// The theme-file name the save dialog stores: blanks become "_", ".INI" is
// fixed.
std::string DesktopSaveName(std::string_view typed);

// The screen of the dialog (fields, buttons), run from the start field; with
// press on, the start button is pressed at once. Answers the button that
// ended it (dbBack for Esc). Default: DesktopScreen (settings_screens.h).
extern THook<int(int startField, bool press)> DesktopScreenHook;
// The small dialogs around it. Defaults: the save dialog, the quick set-up,
// the frames dialog of settings_screens.h and the colour editor at column 5,
// row 5.
extern THook<bool(std::string& name)> DesktopSaveDialogHook;
extern THook<bool(std::array<bool, kQuickWindowsChoices>& choices)> QuickWindowsDialogHook;
extern THook<bool(TColourTheme& theme)> WindowFramesDialogHook;
extern THook<bool(uint8_t& attribute)> ColourEditorHook;

// Runs a button's handler; true when the dialog ends to be reopened.
bool DesktopButton(int button);
// One run of the dialog: true when it ended with a button other than "Zpět".
bool DesktopDialog();
// The ticked quick choices, after the dialog closed.
void ApplyQuickWindowsSettings();
// The main screen's F10: the dialog as long as a handler asks to reopen it.
void RunDesktopSettings();

}  // namespace orb::shell
