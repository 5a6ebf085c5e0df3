// The print outputs: slots 1-3 are printers (each may print through the
// outside print program on a named printer), slot 4 is a file with an
// optional outside program called after the file was written. The choice of
// the current output ("Výstup tisku") and the dialog "Nastavení výstupů
// tisku" that sets the slots up. Every change is applied and saved at once.
//
// The outside program of slot 4 (registry "Tisk"/"ExtPrgSestav") is set only
// by the administrator and is run with an argument vector.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/kit/kit_menu.h"

namespace orb::shell {

// The slot's name as the dialogs show it ("LPT2", "WIN", "SOUBOR").
std::string PrintOutputName(int slot);
// Whether slot 1..3 prints through the outside print program.
bool SlotUsesPrintProgram(int slot);
// Where the slot's print goes (Kamenický): the printer of a slot that prints
// through the print program ("výchozí tiskárna" for the default one), else
// the CUPS queue or the device path of the port; the file name of slot 4.
// Empty when nothing is set.
std::string PrintOutputDestination(int slot);

// The menu "Výstup tisku" at the place given; slot in/out. True when a slot
// was taken.
bool OutputDeviceDialog(int column, int row, int hintRow, uint8_t& slot);
// The output choice on VystupSestavy (column 18, row 8); applies and saves
// only when a slot was taken.
bool ChoosePrintOutput();

// The small dialog with one text field and the buttons "OK", "Nastavení",
// "Zpět". Default: EditProgramNameDialog (settings_screens.h).
extern THook<bool(std::string& text, std::string_view title, std::string_view picture)> EditProgramNameDialogHook;

// Whether an item of "Nastavení výstupů tisku" is enabled by the settings.
bool OutputSettingsItemEnabled(uint16_t command);
// Carries out an item (843..886); false for a number that is not one. A
// disabled item shows the access refusal and changes nothing.
bool OutputSettingsCommand(uint16_t command);
// The menu of the dialog, its items enabled by the settings.
void BuildOutputSettingsMenu(ui::TMenu& m);
// Room for the values the settings renderer writes over the ends of the
// items, as the settings pull-downs of the main menu have it: the submenu is
// 14 columns wider than its longest item text, wider still where an item's
// current value needs it (with two columns of leader before it), and at most as wide as the screen allows (68);
// every item is padded with blanks to that width (an item that opens a
// submenu to one column less, so its mark does not cover the value) and
// the box is moved left to stay on the screen. The same for each submenu.
void FitSettingsMenuItems(ui::TSubMenu& s);
// The dialog itself (Esc in the top menu closes it).
void OutputSettingsDialog();

// Points the viewer's output choice and the printer name of the menus at
// this unit.
void RegisterPrintOutputSettings();

}  // namespace orb::shell
