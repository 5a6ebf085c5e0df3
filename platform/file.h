// Files as the record engine and the program use them, over Linux:
//  - DOS-style names: "\" and "/" both separate, a drive letter ("C:") is
//    dropped, and a name that does not exist as spelled is looked up
//    case-insensitively, folder by folder (data copied from DOS is often in
//    another case). A name is never cut: one longer than MaxFileNameLength
//    is refused with deNameTooLong.
//  - Share modes: an open is shared (others may open the file too) or
//    exclusive (nobody else may have it open). They are kept with locks on
//    two sentinel bytes far past any data (ShareSentinelOffset, +1; the
//    layout is in docs/formats.md). A file that another open holds is
//    neither deleted, renamed nor emptied by a create.
//  - Byte-range locks are Linux open-file-description locks: every open is a
//    station of its own, so two opens of one file in one process conflict as
//    two stations do, and closing one never drops the locks of another.
//  - Positioned reads and writes: one system call per transfer (repeated
//    only when the system moves fewer bytes than asked).
//  - Symbolic links: a link standing where a file belongs is never followed
//    by a create, by an open for writing, by a delete nor by a rewrite, and
//    never renamed into another file's place either: the
//    call is refused with deAccessDenied and SymbolicLinkRefusedHook is told
//    (a link planted in a shared folder would otherwise let the program
//    write into any file its user may write). Opens for reading follow
//    links. New files are made with O_EXCL, so a name taken meanwhile is
//    never written through either.
// Every call answers a DOS error code (deNone on success).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "base/hooks.h"
#include "platform/dos_error.h"

namespace orb::platform {

using TFileHandle = int;
inline constexpr TFileHandle InvalidFileHandle = -1;

// The longest file name accepted, in bytes (after mapping). Longer names are
// refused, never cut.
inline constexpr size_t MaxFileNameLength = 259;

// The first of the two bytes whose locks keep the share mode of an open
// (see docs/formats.md). They lie past every offset the engine locks (those
// are 32-bit).
inline constexpr uint64_t ShareSentinelOffset = 0x4000000000000000ull;

// Maps a DOS-style name to a Linux path as spelled: separators, no drive.
// dePathNotFound for an empty name, deNameTooLong for an over-long one.
TDosError MapDosName(std::string_view dosName, std::string& path);

// As MapDosName, then, when the name does not exist as spelled, finds each
// missing part case-insensitively in its folder. A last part that matches
// nothing is kept as spelled (deNone: the name may be created); a folder
// that matches nothing gives dePathNotFound.
TDosError ResolveDosName(std::string_view dosName, std::string& path);
// The Linux path of a name for the system's own calls (stat, mkdir, spawn):
// ResolveDosName's path, or MapDosName's when a folder is missing; "" for an
// empty name.
std::string NativeFileName(std::string_view dosName);
// A path as the user sees it on this system: the DOS separators "\" become
// "/" (the name itself is not looked up, so a file yet to be made shows too).
std::string ShownPath(std::string_view dosName);
// The current folder of the process; fallback when it cannot be read.
std::string CurrentFolder(std::string_view fallback = ".");

// Told the path of every symbolic link that a create, a write open, a
// delete or a rewrite refused. Default: a line in the program log.
extern THook<void(std::string_view path)> SymbolicLinkRefusedHook;

// The permissions (before the umask) that new files get: 0666 unless a
// TCreateModeScope holds another value, as for files keeping secrets.
mode_t CreateMode();
class TCreateModeScope {
 public:
  explicit TCreateModeScope(mode_t mode);
  ~TCreateModeScope();
  TCreateModeScope(const TCreateModeScope&) = delete;
  TCreateModeScope& operator=(const TCreateModeScope&) = delete;

 private:
  mode_t saved_;
};

// Opens an existing file. readOnly refuses writes through the handle;
// shared lets other opens in (and is refused while an exclusive open holds
// the file); otherwise the open is exclusive (refused while any other open
// holds the file: deSharingViolation).
TDosError OpenFile(std::string_view dosName, bool readOnly, bool shared, TFileHandle& handle);

// Creates the file, or empties it when it exists, read-write and held
// exclusively. An existing file that another open holds is left as it is
// (deSharingViolation).
TDosError CreateFile(std::string_view dosName, TFileHandle& handle);

// Creates the file only when no file of the name exists (in any case of
// its letters), read-write and held exclusively: of several opens that
// create one name at once exactly one succeeds. deFileExists when the file
// exists (it is left as it is); deSharingViolation when another open took
// the new file before this one could hold it.
TDosError CreateNewFile(std::string_view dosName, TFileHandle& handle);

// Writes a whole file anew: the bytes go into a new file beside it, which
// is forced to disk and then takes the name's place, so that a failed write
// leaves the old file whole and nothing is written through a link. The new
// file keeps the permissions of the old one, less the read and write bits
// CreateMode() withholds (a new name gets CreateMode()).
// An old file that another open holds is left as it is
// (deSharingViolation); one that cannot be written, or a link at the name,
// gives deAccessDenied.
TDosError ReplaceFileContents(std::string_view dosName, std::string_view bytes);

// Closes; every lock the handle held is gone.
TDosError CloseFile(TFileHandle handle);

// Reads up to len bytes at pos; done gets the count (less than len only at
// the end of the file or on an error).
TDosError ReadAt(TFileHandle handle, uint64_t pos, void* buf, size_t len, size_t& done);

// Writes len bytes at pos; done gets the count. A full disk gives
// deDiskFull with done < len. deAccessDenied on a handle opened read-only.
TDosError WriteAt(TFileHandle handle, uint64_t pos, const void* buf, size_t len, size_t& done);

// Forces the file's data to disk (fdatasync).
TDosError CommitFile(TFileHandle handle);

TDosError GetFileSize(TFileHandle handle, uint64_t& size);

// Cuts or extends the file to size bytes.
TDosError SetFileSize(TFileHandle handle, uint64_t size);

// Deletes a file; refused (deSharingViolation) while an open holds it.
TDosError DeleteFile(std::string_view dosName);

// Renames a file; an existing target is never replaced (deAccessDenied, as
// DOS answers). Refused (deSharingViolation) while an open holds the file.
TDosError RenameFile(std::string_view fromName, std::string_view toName);

// True when the name exists (a file or a folder). err gets deNone, the
// DOS error of a missing name (deFileNotFound / dePathNotFound), or
// deDriveNotReady when the medium could not be asked.
bool FileExists(std::string_view dosName, TDosError& err);

// Copies a file. With failIfExists an existing target is kept and the copy
// fails (deFileExists); otherwise the target is created or emptied.
TDosError CopyFile(std::string_view fromName, std::string_view toName, bool failIfExists);

// Byte-range locks, not waiting. deLockViolation while another open holds
// an overlapping range. Locking a range the same handle already holds
// succeeds (the lock table above counts repeated locks).
TDosError LockRange(TFileHandle handle, uint64_t offset, uint64_t length);
TDosError UnlockRange(TFileHandle handle, uint64_t offset, uint64_t length);
// True when another open holds a lock overlapping the range.
bool RangeLockedByOther(TFileHandle handle, uint64_t offset, uint64_t length);

// Whether the handle was opened read-only.
bool HandleIsReadOnly(TFileHandle handle);

}  // namespace orb::platform
