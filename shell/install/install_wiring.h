// The shell's half of the installation record: the start-up loader, which
// applies the read settings to the screen and the engine, and the storing of
// the record's routines into the hooks of the start-up, the screens and the
// common utilities. The record itself, its files and its values live in
// records/shell/install_record.h, where the modules read them.
#pragma once

namespace orb::shell {

// The start-up loader: ReadInstallationFiles, then applies the record (unless
// apply is false) and marks it loaded (SetInstallationLoaded). An unreadable
// user or installation file ends the program with 605.
void LoadInstallationFiles(bool apply = true);

// Stores the routines of the records, the applied settings, the desktop
// themes and the global register into the start-up's service hooks
// (records/shell/services.h) and the common utilities' value hooks
// (common/shell_values.h). A module initialisation of the program calls it.
void InstallSettingsServices();

}  // namespace orb::shell
