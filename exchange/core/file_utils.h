// The program's small toolbox for files, folders and transfer media: the
// one file-error box every module shows, masks, erasing and renaming files,
// the walk over a folder tree, a path shortened for display, and the
// transfer drives.
//
// Names are DOS-style program texts (platform/file.h maps them): "\" and "/"
// separate, a drive letter is dropped, a level is found without regard to
// case. The routines that return a status show nothing; those that show an
// error use ReportFileError.
//
// Transfer drives: drive letters mean nothing on Linux, so the diskette
// drives A and B are folders set in the INI file DISKY.INI of the INI
// folder, section "[Jednotky]" ("A=/media/usb"), normally the mount point of
// a removable medium. A letter without a folder is no drive: the transfers
// that need it say so.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/program_hooks.h"
#include "common/paths.h"

namespace orb::exchange {

// ---- Errors ----

// The file-error box (common/paths.h).
using common::FileErrorText;
using common::ReportFileError;
// A missing file is shown as error 2 (true); false when the file exists.
bool ReportMissingFile(std::string_view caption, std::string_view fileName);

// A wait box that stands while the object lives; closed only when one was
// shown (without a screen the box is nothing and there is no window to close).
class TWaitBox {
 public:
  explicit TWaitBox(std::string_view text) : shown_(!WaitBoxHook.IsDefault()) { WaitBoxHook(text); }
  ~TWaitBox() { Close(); }
  void Close() {
    if (shown_) CloseWindowHook();
    shown_ = false;
  }
  TWaitBox(const TWaitBox&) = delete;
  TWaitBox& operator=(const TWaitBox&) = delete;

 private:
  bool shown_;
};

// ---- Files and masks ----

bool HasWildcards(std::string_view name);
// At least one file (not a folder) matches the name or mask.
bool FileMaskHasMatch(std::string_view nameOrMask);
// The size in bytes, 0 when the file cannot be opened; an error other than
// "not found" (2, 3) is shown under "Testování velikosti souboru".
int64_t GetFileSizeChecked(std::string_view name);
// Deletes one named file; true when it was deleted.
bool EraseFile(std::string_view name);
// Without wildcards EraseFile; with them every file of the mask (folders
// and links to folders are left alone). Failures are silent.
void DeleteFilesByMask(std::string_view nameOrMask);
// Erases newName when it exists, then renames (also into another folder of
// the same file system); true when the rename succeeded.
bool RenameFile(std::string_view oldName, std::string_view newName);
void TryRenameFile(std::string_view oldName, std::string_view newName);

// The program's own mask comparison: a name part and its mask part are cut
// to 8; a "*" in the mask part stands for as many characters as fill it to
// the width; then the lengths must be equal and each "?" matches anything,
// other characters match without regard to case. FileNameMatchesMask
// compares the names at width 8 and, when the mask has an extension other
// than "*", the extensions at width 3.
std::string ExpandMaskPart(std::string_view part, int width);
bool NamePartMatchesMask(std::string_view namePart, std::string_view maskPart, int width);
bool FileNameMatchesMask(std::string_view fileName, std::string_view mask);

// The read-only attribute of a regular file its owner may not write (no
// link, no folder) is cleared: the owner gets the write permission back.
// False only when the attributes could not be read or written.
bool ClearReadOnlyAttribute(std::string_view fileName);

// Visits a folder tree: folderProc is told each folder entered (and again
// after each of its subfolders), fileProc gets each file's full name and
// answers false to stop the walk (stop is then true). Symbolic links are
// not followed. keyPressed, when set and true, asks "Stisk klávesy" whether
// to stop.
using TFileProc = std::function<bool(const std::string& fileName)>;
using TFolderProc = std::function<void(const std::string& folder)>;
void WalkFolderTree(const std::string& folder, const TFileProc& fileProc, const TFolderProc& folderProc, bool& stop,
                    const std::function<bool()>& keyPressed = {});

// A path shortened to width for display: "C:\" + ".." + the rest from a
// level boundary, padded with blanks to the width.
std::string ShortenPathText(std::string_view path, int width);

// "disketa" for 1, "diskety" for 2 to 4, "disket" otherwise.
std::string DisketteCountWord(int64_t count);
// The texts of the drive kinds 0..13; empty for any other kind.
std::string DriveKindText(int kind);

// ---- Transfer drives ----

// The folder (Linux path) diskette drive A or B stands for; empty when none
// is set. Default: DISKY.INI as above.
extern THook<std::string(char letter)> TransferDriveFolderHook;
std::string TransferDriveFolder(char letter);
// The warning that no folder is set for the drive.
void ReportNoDisketteDrive(std::string_view title, char letter);

// Deletes every file and folder below a diskette path ("A:\", "B:\..."),
// only inside the drive's configured folder: symbolic links are removed as
// entries and never followed, and a folder that is (or holds) the root, the
// working folder, the program's folder or the current folder is refused.
// True when all was deleted; the drive's folder itself stays.
bool ClearDisketteFiles(std::string_view path);

}  // namespace orb::exchange
