// Copies of files to other folders and media, and the dialogue with the
// user about the media: insert a diskette or disk, the target's test before
// a copy, take the medium out. A file too large for one removable medium
// is spread over several (NAME.001, NAME.002 ... with SAVEINFO.001 ...) and
// joined back from them.
//
// A name beginning with "A:" or "B:" lies on a transfer drive: in the folder
// set for it (file_utils.h). Any other name is a path of the file layer; it
// lies on a removable medium when the mount table says its file system is
// on a block device whose sysfs "removable" flag is 1.
//
// Copies never leave a partial target: a failed copy erases what it wrote,
// a restore joins the parts into a work file ("TMP") that takes the
// target's place only when every part was joined.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "platform/system_info.h"

namespace orb::exchange {

// ---- Media ----

struct TMediumSpace {
  int64_t total = -1;  // bytes; negative: the folder's file system could not be asked
  int64_t free = -1;
};
// The capacity and free space of the medium that holds the folder (Linux
// path). Default: statvfs.
extern THook<TMediumSpace(const std::string& folder)> MediumSpaceHook;

// The mount table and its hooks (platform/system_info.h).
using platform::ListMountedMedia;
using platform::MountTableHook;
using platform::SysfsRootHook;
using platform::TMountedMedium;

// The Linux path of a name ("A:\X" under the transfer drive's folder; empty
// when the drive has none).
std::string MediumPath(std::string_view name);
// The transfer drive of a name ('A', 'B'), or 0.
char TransferDriveOf(std::string_view name);
// Whether the name lies on removable media (a transfer drive always does).
bool IsOnRemovableMedium(std::string_view name);
// How the medium of a name is shown: "A:" or the mount point of its folder.
std::string MediumShownName(std::string_view name);

// ---- Device dialogue ----

// The program-wide flag "disk already asked for": transfers clear it when
// the first medium is already in place; PromptInsertDisk sets it.
bool& DiskAlreadyAskedFor();

// Asks for the medium of the name (diskNumber 0: "a diskette", else its
// number) until its folder is there; false when the user declines or no
// folder is set for the drive.
bool PromptInsertDisk(std::string_view title, int diskNumber, std::string_view name);
// True when the folder of the name is there; otherwise warns.
bool CheckDeviceReady(std::string_view name, std::string_view title);
// The test of a copy's target (testWrite: a test file "NAME.!!!" is written
// and erased; on a removable medium too small for requiredBytes that holds
// other files the user may clear it) or of its source (it must exist).
bool CheckTargetDisk(std::string_view fileName, bool testWrite, std::string_view title, int64_t requiredBytes);
// PromptInsertDisk and CheckTargetDisk until accepted for removable media,
// CheckTargetDisk once for fixed ones.
bool PrepareTargetDisk(std::string_view fileName, bool testWrite, std::string_view title, int64_t requiredBytes);
// "Hotovo, akce proběhla bez chyby." and the request to take out the
// diskette (drive A or B) or disk.
void PromptRemoveDisk(std::string_view title, char drive);

// ---- Copies ----

// Copies one file to a full target name (with move the source goes
// afterwards; on one file system it is renamed). Onto itself is refused.
bool CopyFileTo(std::string_view source, std::string_view target, bool move);
// CopyFileTo for every file of the mask into the folder; true when at least
// one was copied.
bool CopyFilesByMask(std::string_view mask, std::string_view targetFolder, bool move);
// (The copy of a record file's index and data: record_file_copy.h.)

// The 80-byte SAVEINFO record: name in columns 1-23, "Vel.:" and the size
// from column 30, "Čas :" and the time hh:mm:ss from column 50, CR LF.
std::string SaveInfoRecord(std::string_view name, int64_t size, int32_t startSeconds);
struct TSaveInfo {
  int32_t backupTime = 0;  // seconds since midnight
  int64_t fileSize = 0;
  std::string fileName;  // upper case, at most 20
  int partNumber = 0;
};
// Reads the SAVEINFO.nnn of the folder of fileName; false without one (or
// with "000"); an unreadable one is shown.
bool ReadSaveInfo(std::string_view fileName, TSaveInfo& info, std::string_view title);
// "NAME.001" for part 1; part 0 keeps the name. The parts of a split
// installation archive are named "NAME.#01", "NAME.#02" ... (mark '#').
std::string SetPartExtension(std::string_view name, int part, char mark = '0');

// Copies a file to removable media, spread over several when it does not
// fit on one; restores it (or a plain copy of it) from them.
bool CopyFileAcrossDisks(std::string_view source, std::string_view target, std::string_view title);
// partMark names the parts as SetPartExtension does.
bool RestoreFileAcrossDisks(std::string& source, std::string_view target, std::string_view title, char partMark = '0');

// The size of the copy buffer (tests make it small).
extern size_t CopyBufferSize;

}  // namespace orb::exchange
