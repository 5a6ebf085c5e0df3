// The start-up of the code lists: their services go into the hooks of the
// lower layers (the shell's global register and dimension texts, the shared
// code lists of the common utilities, the desk keys Alt+W and Alt+R), and
// their menu commands are registered with the dispatcher.
#pragma once

namespace orb::codelists {

void InitCodeLists();
// Stores the dimension texts in the shell's menu hooks.
void InstallDimensionTexts();
// Registers InitCodeLists with the program's start-up (the modules stage)
// and, after the main loop's own (register it after the main loop), the
// fresh reading of the dimension texts after every command.
void RegisterCodeListsModule();

}  // namespace orb::codelists
