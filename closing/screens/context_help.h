// The context help key: F1 in the entry screens, the record browser, the
// pull-down menus, the pick lists and the memo editor leads to one
// procedure. It shows the description form the open pick list names (the
// zero-VAT types) or else the topic of the program's help file whose number
// is the current main-menu command.
#pragma once
#include <cstdint>

#include "ui/tools/help_viewer.h"

namespace orb::closing {

// The command number of the main menu's current item (the item its cursor
// stands on while it waits, the chosen one inside a command); 0 none.
uint16_t CurrentMenuCommand();

// The help hook of every component; the four words are not used.
void ShowContextHelp(uint16_t, uint16_t, uint16_t, uint16_t);
// Opens the program's help file (ORB.HLP in the data folder) over the
// screen below the first row; a failure is shown as a warning and leaves
// help empty.
bool OpenProgramHelpFile(ui::THelpFile*& help);

// Stores ShowContextHelp into the help hooks of the five components.
void InstallContextHelp();

}  // namespace orb::closing
