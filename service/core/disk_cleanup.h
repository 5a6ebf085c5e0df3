// The housekeeping of the working folder: the disk clean-up removes empty
// record files and the files the program no longer uses (moved into the
// folder for removed files or deleted), and the archive moves carry the
// period files of other years into the archive folder and back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::service {

// 0 "přesun souborů" (moved into the removed-files folder), 1 "zrušení
// souborů" (deleted).
enum TCleanUpKind : uint8_t { ckMoveFiles = 0, ckDeleteFiles = 1 };
std::string CleanUpKindText(TCleanUpKind kind);
// The kind kept in ORB.INI ("Úklid disku" / "Typ úklidu"), any other text 0.
TCleanUpKind LoadCleanUpKind();
void SaveCleanUpKind(TCleanUpKind kind);

// A data file whose 21-byte information record holds a record length of at
// least 21, at most 100 keys and no record.
bool IsEmptyRecordFile(const std::string& dosName);
// The masks of the files the program no longer uses, in their order.
const std::vector<std::string_view>& ObsoleteFileMasks();

// A family of period files: the mask of all its files and of one year's.
struct TPeriodFileFamily {
  std::string all, oneYear;
};
// The eleven families for the two-digit year.
std::vector<TPeriodFileFamily> PeriodFileFamilies(std::string_view year2);
// The files of a folder (names, sorted) that match a mask the program's way.
std::vector<std::string> FilesMatching(const std::string& dosFolder, std::string_view mask);

// The names to move (in the order of the families): direction 1 from the
// working folder every file of a family but the chosen year's, direction 2
// from the archive folder the chosen year's files of the first seven
// families and every file of the last four.
std::vector<std::string> FilesToMove(int direction, const std::string& dosFolder, std::string_view year2);

// One clean-up pass over the working folder into the target folder; the
// number of files it counted (an empty record file counts two). Each file
// shows in the wait box; copy and erase errors are shown by the file routines
// and the pass goes on.
int CleanUpWorkingFolder(TCleanUpKind kind, const std::string& source, const std::string& target);
// Moves the files of the list from one folder to the other; how many moved.
int MoveFiles(const std::vector<std::string>& names, const std::string& from, const std::string& to);

// The free bytes of the medium of a folder (negative when unknown).
int64_t FreeBytes(const std::string& dosFolder);

}  // namespace orb::service
