// The screens of the file utilities: the choice of a transfer device from
// its definition file, the window that clears the read-only attributes of
// the working folder's files, and the search of an outside program that
// tells the user when it is not found.
#pragma once
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::exchange {

// The folder a transfer of the kind is to use (1 backup and restore, 2
// linking files, 4 payment orders, 11 installation, 12 and 13 stock exchange
// between stations), chosen from the kind's device list; empty after Esc.
// With the device definitions switched off: the transfer diskette drive's
// folder (A or B).
std::string TransferDevicePath(std::string_view title, int kind);

// The form-file manager on "DRIVE_EX.F??" of the forms folder (F4 of the
// device list); true with the chosen file's name. The printing module
// stores its manager; the default chooses nothing.
extern THook<bool(std::string_view mask, std::string& name)> TransferFormFilesHook;

// The window " Změna atributů ": the read-only attribute of every file
// below the working folder is cleared; true unless the user stopped it.
bool EditFileAttributes();

// The full path of an outside program (the program's rule: the absolute
// folders of PATH, then the outside-programs folder; the name as given and
// in lower case). Not found: a warning and a report of PATH one folder per
// line, and an empty text.
std::string FindProgramOnPath(std::string_view name);

}  // namespace orb::exchange
