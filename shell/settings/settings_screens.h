// The screens of the settings dialogs that run as common dialogs: the
// desktop dialog (F10 on the main screen) with its small dialogs (the save
// of a theme file, the window frames, the quick set-up for a console
// window), the one-field dialog of the report program, and the colour of
// the blanked screen (settings command 515).
//
// Also what the lower units read of the settings and the screen, stored at
// start-up: the help viewer's choice kept in the installation record, the
// colours of the selection file, the marking of imported and exported
// documents, the forms folder and the default penalty rate.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/settings/apply_settings.h"
#include "shell/settings/desktop_settings.h"

namespace orb::shell {

// The screen of the desktop dialog "Motiv (n)" (76 x 20): the theme name,
// the four switches, the buttons of the theme's parts and the button bar.
// Starts on the field of the button startField (0: the default, the first
// button of the bar); with press, Enter is put into the keyboard buffer so
// the button is pressed at once. The name and the switches are edited in
// place in the selected theme. Answers the button that ended it: a button
// of the screen or the bar, dbOk for the save key, dbBack for "Zpět" and
// Esc.
int DesktopScreen(int startField, bool press);
// The field number of a button of the desktop dialog (its place in the
// field order), -1 for a number that is no button.
int DesktopFieldOfButton(int button);

// "Nastavení plochy" (40 x 7): the name of the theme file; the first three
// characters "F_D" and the extension ".INI" are fixed, the five between them
// are typed. Only the button "   OK   " takes the name (into name, as typed:
// "F_D" and the five characters); Esc or the save key leave it.
bool DesktopSaveDialog(std::string& name);
// "Rychlé nastavení pro Windows" (55 x 14): the seven choices, true when
// "Provést nastavení" confirmed them.
bool QuickWindowsDialog(std::array<bool, kQuickWindowsChoices>& choices);
// "Rámečky okna" (37 x 11): double or single frames (Okno_Special) and the
// inner or outer edge illusion (Okno_Vnitrni), which cannot be changed while
// double frames are chosen. True when "Použít" took the values into theme.
bool WindowFramesDialog(TColourTheme& theme);

// The dialog of one text field under the title, buttons "OK", "Nastavení",
// "Zpět"; true when confirmed, the text then holds the entry.
bool EditProgramNameDialog(std::string& text, std::string_view title, std::string_view picture);

// Settings command 515: the colour editor at column 8, row 3 on
// AttrProZhasnuti; a confirmed colour becomes the blanked screen's colour.
bool ScreenSaverColourDialog();

// Stores into the lower units' hooks what they read of the settings and the
// screen (see above).
void InstallSettingsSources();

}  // namespace orb::shell
