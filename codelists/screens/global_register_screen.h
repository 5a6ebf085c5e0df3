// The browse and the form of the global register
// (codelists/core/global_register.h) and the storing of its services in
// the shell's hooks.
#pragma once
#include "codelists/core/global_register.h"
#include "recfile/record_file.h"

namespace orb::codelists {

// The family browse at column 2, row 3, 77 wide, 17 rows; false when a
// record was chosen in select mode.
bool BrowseGlobalRegister(recfile::TRecordFile* file, bool selectMode);
// Alt+W: opens the register, browses it, closes it.
void RunGlobalRegisterBrowser();

// Stores the register's services in the shell's hooks and the search text
// of the browse's text filter in the register's row filter.
void InstallGlobalRegister();

}  // namespace orb::codelists
