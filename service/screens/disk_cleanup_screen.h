// The service menu's "Úklid disku" and the moves of period files between the
// working folder and the archive folder: the dialog, the question, the run
// with the session files closed, and the report.
#pragma once
#include <string>

#include "service/core/disk_cleanup.h"

namespace orb::service {

struct TCleanUpSettings {
  TCleanUpKind kind = ckMoveFiles;
  std::string period;  // "MM-RR" of the archive moves
};

// The dialog of the clean-up (direction 0) or of an archive move (1, 2);
// false when it was left with "Zpět".
bool CleanUpDialog(int direction, TCleanUpSettings& settings);
bool CleanUpDisk();
bool MoveFilesToArchive(int direction);

// The dispatcher's entries CleanUpDisk and MoveFilesToArchive.
void InstallDiskCleanUp();

}  // namespace orb::service
