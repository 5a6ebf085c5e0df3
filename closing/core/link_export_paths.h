// Where the linking-file exchange reaches outside the unit's folders: the
// drive letters of DOS paths (diskettes, the outside programs' folders, the
// output folder of the external accounting) mapped to configured folders,
// so a path read from a prescription or a setting never reaches beyond the
// folder its letter stands for; the copy of a file to such a place; and
// the file-error box the exchange commands share.
//
// The table comes from the INI file "DISKY.INI" of the INI folder, section
// "[Jednotky]", one key per letter ("A=/media/disketa"). A letter the file
// does not name stands for the folder "DISK_" + letter of the working
// folder. Letters A and B are removable (diskettes), the others fixed.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::closing {

struct TTransferDrives {
  std::map<char, std::string> Roots;  // letter -> folder, as configured
  bool Loaded = false;
  char CurrentDrive = 'C';  // the drive a path without one is on
};
TTransferDrives& TransferDrives();
void ResetTransferDrives();

// The folder a letter stands for (program name, "\" separated).
std::string DriveRoot(char letter);
bool IsRemovableDrive(char letter);

// A DOS path "X:\LEVEL\NAME" (a path without a drive is taken on the
// current drive) as the Linux path under the letter's folder. Levels "."
// are dropped; ".." and a level that leads out of the root through a
// symbolic link refuse the path (false). letter gets the drive.
bool ResolveDrivePath(std::string_view dosPath, std::string& native, char& letter);

// "X:\" in front of a path that has no drive (a "\" first when it has none).
std::string WithDrive(std::string_view path, char drive);

// The file-error box of the file utilities (exchange/core/file_utils.h).
void ReportFileError(std::string_view title, std::string_view file, int dosError);

// Copies a Linux path to another (an existing target is replaced); the
// file-error box titled with title on failure.
bool CopyFileChecked(const std::string& from, const std::string& to, std::string_view title);

// The record-file set (.DAT, .IX, .DIA) of the work name takes the place
// of the target's set: the target's files are erased, the work files
// renamed. False when a file could not be renamed.
bool ReplaceRecordFileSet(const std::string& work, const std::string& target);

}  // namespace orb::closing
