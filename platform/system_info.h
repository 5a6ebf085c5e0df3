// The machine's drives, volumes, name and platform as the shared code asks
// for them.
//
// Drives on Linux: a drive is a mounted file system, named by its mount
// point (the device rows of the lists show mount points). The drives listed
// are the block devices and network shares of the mount table; a path
// belongs to the mounted file system with the longest mount point that holds
// it. The transfer drives A and B are folders configured above this layer
// (exchange/core/file_utils.h): their questions are asked of their folders.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::platform {

// ---- The mount table ----

struct TMountedMedium {
  std::string device, mountPoint, fsType;
  bool removable = false;  // sysfs "removable" of the block device
  bool network = false;    // nfs, cifs, smb
  bool optical = false;    // iso9660, udf
};
// The mount table (default /proc/self/mounts) and the sysfs root (default
// /sys), for tests.
extern THook<std::string()> MountTableHook;
extern THook<std::string()> SysfsRootHook;
// The mounted block devices and network shares, in the table's order.
std::vector<TMountedMedium> ListMountedMedia();
// The row of the mount table (any kind) whose mount point holds the path
// (the longest one; the path is made absolute and its links resolved as far
// as it exists). False when no row holds it.
bool FindMountOf(std::string_view path, TMountedMedium& medium);

// ---- Drives and volumes ----

// The kinds of drive: 0 unknown, 1 no root folder, 2 removable, 3 fixed,
// 4 remote, 5 CD-ROM, 6 RAM disk.
enum TDriveType : uint32_t { dtUnknown, dtNoRoot, dtRemovable, dtFixed, dtRemote, dtCdRom, dtRamDisk };

struct TDriveInfo {
  uint32_t serialNumber = 0;   // the file system's id folded to 32 bits
  std::string volumeName;      // the volume label (none on Linux: empty)
  std::string fileSystemName;  // "vfat", "ext4", "nfs4" ...
  uint32_t maxComponentLength = 0;
  uint32_t fileSystemFlags = 0;  // statvfs's mount flags
  uint32_t driveType = dtUnknown;
};
// The volume that holds the path (a mount point or any path on it); false
// when the folder cannot be asked (not there, no medium), the record then
// cleared.
bool GetDriveInfo(std::string_view path, TDriveInfo& info);
// The mount points of ListMountedMedia, each followed by ";".
std::string GetLogicalDriveList();
// The name is one of the listed mount points.
bool DriveExists(std::string_view mountPoint);
// GetDriveInfo succeeded and the kind is removable.
bool IsDriveRemovable(std::string_view path);
// GetDriveInfo succeeded and the kind is not remote: a volume that cannot be
// asked is not local.
bool IsDriveLocal(std::string_view path);
// The share a network drive's path lies on, as the mount table names it
// ("//server/share", "server:/export"); empty for any other.
std::string GetDriveConnectionName(std::string_view path);

// ---- The machine ----

// The host name; empty when the system does not give it.
std::string GetComputerNameText();
// The facts of the running system for the system-information report: the
// kernel's name, release and machine (uname), the memory (sysinfo) and the
// limits the process runs under (getrlimit; 0 for no limit).
struct TSystemFacts {
  std::string systemName, release, machine;
  uint64_t totalMemoryKb = 0, freeMemoryKb = 0;
  uint64_t openFilesLimit = 0, openFilesHardLimit = 0;
  uint64_t addressSpaceLimitKb = 0;
};
TSystemFacts ReadSystemFacts();
// The program runs on neither Windows platform: the branches of the shared
// code for them are never taken.
constexpr bool IsWindowsNT() { return false; }
constexpr bool IsWindows9x() { return false; }
// The extension of the batch files the program writes.
inline std::string BatchFileExtension() { return IsWindowsNT() ? "CMD" : "BAT"; }

}  // namespace orb::platform
