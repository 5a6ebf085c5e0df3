/*
 * Reads the mount table afresh for each drive question and asks the kernel directly for the
 * machine's facts, so only the two hooks are shared between calls. Table rows are unescaped and
 * classed in MountRows; the listing functions then filter them, while path questions pick the one
 * row that holds the path. GetDriveInfo joins that row with the volume's own figures, and the
 * removable and local tests rest on its result.
 */
#include "platform/system_info.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace orb::platform {
namespace {

namespace fs = std::filesystem;

std::string Unescape(std::string_view s) {  // the mount table's "\040" for a blank
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Three characters must follow the backslash, all octal digits; anything else is copied as it
    // stands. "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
    if (s[i] == '\\' && i + 3 < s.size()) {
      const std::string_view oct = s.substr(i + 1, 3);
      if (oct.find_first_not_of("01234567") == std::string_view::npos) {
        out += char((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool ReadFlag(const fs::path& file) {
  std::ifstream f(file);
  int v = 0;
  return f && (f >> v) && v == 1;
}

// The sysfs "removable" flag of a block device (a partition takes its disk's).
bool DeviceRemovable(const std::string& device) {
  if (device.rfind("/dev/", 0) != 0) return false;
  const std::string name = device.substr(5);
  const fs::path block = fs::path(SysfsRootHook()) / "class" / "block";
  std::error_code ec;
  if (fs::exists(block / name / "removable", ec)) return ReadFlag(block / name / "removable");
  // The sysfs entry is a link into the device tree, and the system follows it before the "..", so
  // sdb1/.. is the directory of sdb, which has the flag.
  if (fs::exists(block / name / ".." / "removable", ec)) return ReadFlag(block / name / ".." / "removable");
  // A partition's name without its number: sdb1 -> sdb, mmcblk0p1 -> mmcblk0.
  size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  if (end == name.size() || end == 0) return false;
  std::string disk = name.substr(0, end);
  // The "p" goes only after a digit: mmcblk0p1 is cut to mmcblk0p and then mmcblk0, while sdp1 is
  // cut to sdp and keeps its letter.
  if (disk.back() == 'p' && disk.size() > 1 && std::isdigit(static_cast<unsigned char>(disk[disk.size() - 2])))
    disk.pop_back();
  return ReadFlag(block / disk / "removable");
}

bool IsNetworkType(std::string_view type) {
  return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs";
}

// Every row of the mount table; removable is asked only for block devices.
std::vector<TMountedMedium> MountRows() {
  std::vector<TMountedMedium> out;
  std::ifstream f(MountTableHook());
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string device, mount, type;
    if (!(in >> device >> mount >> type)) continue;
    TMountedMedium m;
    m.device = Unescape(device);
    m.mountPoint = Unescape(mount);
    m.fsType = type;
    m.network = IsNetworkType(type);
    m.optical = type == "iso9660" || type == "udf";
    m.removable = !m.network && DeviceRemovable(m.device);
    out.push_back(std::move(m));
  }
  return out;
}

// Drops rows such as proc, whose device field is no /dev/ path; FindMountOf still sees them.
bool IsListed(const TMountedMedium& m) { return m.network || m.device.rfind("/dev/", 0) == 0; }

uint32_t DriveTypeOf(const TMountedMedium& m) {
  // The order decides: an optical medium whose device is also removable counts as a CD-ROM.
  if (m.network) return dtRemote;
  if (m.optical) return dtCdRom;
  if (m.removable) return dtRemovable;
  if (m.fsType == "tmpfs" || m.fsType == "ramfs") return dtRamDisk;
  return dtFixed;
}

}  // namespace

THook<std::string()> MountTableHook([] { return std::string("/proc/self/mounts"); });
THook<std::string()> SysfsRootHook([] { return std::string("/sys"); });

std::vector<TMountedMedium> ListMountedMedia() {
  std::vector<TMountedMedium> out;
  for (TMountedMedium& m : MountRows())
    if (IsListed(m)) out.push_back(std::move(m));
  return out;
}

bool FindMountOf(std::string_view path, TMountedMedium& medium) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::string p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec).string();
  if (ec || p.empty()) return false;
  size_t best = 0;
  bool found = false;
  for (TMountedMedium& m : MountRows()) {
    const std::string& mp = m.mountPoint;
    // The character after the prefix must be a slash, so /mnt/usb does not hold /mnt/usb2/a. The
    // root is exempt, as its own slash is already the separator.
    const bool inside = p == mp || (p.rfind(mp, 0) == 0 && (mp == "/" || p[mp.size()] == '/'));
    // On equal length the later row wins, because a later mount on the same point covers the
    // earlier one. The size is taken before the move, since mp refers into m.
    if (inside && (!found || mp.size() >= best)) {
      best = mp.size();
      medium = std::move(m);
      found = true;
    }
  }
  return found;
}

bool GetDriveInfo(std::string_view path, TDriveInfo& info) {
  info = TDriveInfo{};
  // The volume is asked at its root, the mount point (as a drive is asked at
  // its root folder): a file or folder not made yet still has its drive.
  TMountedMedium m;
  const bool mounted = FindMountOf(path, m);
  // Without a row the path itself is asked; that can still succeed, and the kind then stays
  // dtUnknown.
  const std::string root = mounted ? m.mountPoint : std::string(path);
  struct statvfs sv {};
  struct statfs sf {};
  if (root.empty() || ::statvfs(root.c_str(), &sv) != 0 || ::statfs(root.c_str(), &sf) != 0) return false;
  // The id is opaque, so its bytes are copied out as two words and joined by exclusive or: 0x1234
  // and 0x00FF give 0x12CB.
  uint32_t words[2];
  static_assert(sizeof words == sizeof sf.f_fsid);
  std::memcpy(words, &sf.f_fsid, sizeof words);
  info.serialNumber = words[0] ^ words[1];
  info.maxComponentLength = uint32_t(sv.f_namemax);
  info.fileSystemFlags = uint32_t(sv.f_flag);
  if (mounted) {
    info.fileSystemName = m.fsType;
    info.driveType = DriveTypeOf(m);
  }
  return true;
}

std::string GetLogicalDriveList() {
  std::string list;
  for (const TMountedMedium& m : ListMountedMedia()) list += m.mountPoint + ";";
  return list;
}

bool DriveExists(std::string_view mountPoint) {
  if (mountPoint.empty()) return false;
  for (const TMountedMedium& m : ListMountedMedia())
    if (m.mountPoint == mountPoint) return true;
  return false;
}

bool IsDriveRemovable(std::string_view path) {
  TDriveInfo info;
  return GetDriveInfo(path, info) && info.driveType == dtRemovable;
}

bool IsDriveLocal(std::string_view path) {
  TDriveInfo info;
  return GetDriveInfo(path, info) && info.driveType != dtRemote;
}

std::string GetDriveConnectionName(std::string_view path) {
  TMountedMedium m;
  return FindMountOf(path, m) && m.network ? m.device : std::string();
}

std::string GetComputerNameText() {
  // One byte of the zeroed buffer is held back, so a cut name still ends in a zero.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

TSystemFacts ReadSystemFacts() {
  TSystemFacts f;
  struct utsname u {};
  if (::uname(&u) == 0) {
    f.systemName = u.sysname;
    f.release = u.release;
    f.machine = u.machine;
  }
  struct sysinfo si {};
  if (::sysinfo(&si) == 0) {
    // Widened before multiplying so that large memories do not overflow: 2097152 units of 4096
    // bytes give 8388608 KB.
    f.totalMemoryKb = uint64_t(si.totalram) * si.mem_unit / 1024;
    f.freeMemoryKb = uint64_t(si.freeram) * si.mem_unit / 1024;
  }
  auto limit = [](rlim_t v) { return v == RLIM_INFINITY ? uint64_t(0) : uint64_t(v); };
  struct rlimit r {};
  if (::getrlimit(RLIMIT_NOFILE, &r) == 0) {
    f.openFilesLimit = limit(r.rlim_cur);
    f.openFilesHardLimit = limit(r.rlim_max);
  }
  // No limit becomes 0 before the division and so stays 0.
  if (::getrlimit(RLIMIT_AS, &r) == 0) f.addressSpaceLimitKb = limit(r.rlim_cur) / 1024;
  return f;
}

}  // namespace orb::platform
