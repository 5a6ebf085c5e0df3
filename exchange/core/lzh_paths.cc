// The file side of the archive's extraction: DOS time stamps and attributes,
// the output folders and the member paths below them, and the CRC-16.
#include "exchange/core/lzh_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/file.h"

namespace orb::exchange {
namespace {

const std::array<uint16_t, 256>& CrcTable() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      uint16_t r = uint16_t(i);
      for (int k = 0; k < 8; ++k) r = (r & 1) ? uint16_t((r >> 1) ^ 0xA001) : uint16_t(r >> 1);
      t[i] = r;
    }
    return t;
  }();
  return table;
}

}  // namespace

// The DOS time stamp as a system time (local time, as DOS kept it).
time_t DosTimeToTime(uint32_t stamp) {
  struct tm t {};
  const uint16_t time = uint16_t(stamp & 0xFFFF);
  const uint16_t date = uint16_t(stamp >> 16);
  t.tm_sec = (time & 0x1F) * 2;
  t.tm_min = (time >> 5) & 0x3F;
  t.tm_hour = time >> 11;
  t.tm_mday = std::max(1, date & 0x1F);
  t.tm_mon = std::max(0, ((date >> 5) & 0x0F) - 1);
  t.tm_year = 80 + (date >> 9);
  t.tm_isdst = -1;
  return mktime(&t);
}

void SetDosFileTime(const std::string& dosPath, uint32_t stamp) {
  const time_t when = DosTimeToTime(stamp);
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  utimensat(AT_FDCWD, platform::NativeFileName(dosPath).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The read-only attribute is the one DOS attribute a Linux file keeps.
void SetDosFileAttribute(const std::string& dosPath, uint8_t attribute) {
  if (!(attribute & 0x01)) return;
  const std::string native = platform::NativeFileName(dosPath);
  struct stat st;
  if (lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    chmod(native.c_str(), st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
}

// The folders of an output path, each checked below the output folder: a
// symbolic link among them refuses the member. Missing folders (the output
// folder's own too) are made when make is set. False when the path may not
// be written.
bool CheckOutputFolders(const std::string& path, size_t below, bool make) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '\\' || path[i - 1] == ':') continue;
    const bool inside = i > below;
    if (!inside && !make) continue;
    const std::string native = platform::NativeFileName(path.substr(0, i));
    struct stat st;
    if (lstat(native.c_str(), &st) == 0) {
      if (inside && (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))) return false;
      continue;
    }
    if (!make) continue;
    if (mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

std::string StoredNameBelowFolder(std::string_view stored, bool& passOver) {
  passOver = false;
  if (stored.size() >= 2 && stored[1] == ':') stored.remove_prefix(2);
  while (!stored.empty() && (stored[0] == '\\' || stored[0] == '/')) stored.remove_prefix(1);
  for (size_t start = 0; start <= stored.size();) {
    size_t end = stored.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = stored.size();
    if (stored.substr(start, end - start) == "..") {
      passOver = true;
      return "";
    }
    start = end + 1;
  }
  return MemberRelativePath(stored);
}

std::string MemberRelativePath(std::string_view stored) {
  if (stored.empty() || stored[0] == '\\' || stored.find(':') != std::string_view::npos) return "";
  std::string rel;
  size_t start = 0;
  while (start <= stored.size()) {
    size_t end = stored.find('\\', start);
    if (end == std::string_view::npos) end = stored.size();
    const std::string_view part = stored.substr(start, end - start);
    if (part == "..") return "";
    if (!part.empty() && part != ".") {
      if (!rel.empty()) rel += '\\';
      rel += part;
    }
    start = end + 1;
  }
  if (rel.empty() || stored.back() == '\\') return "";
  return rel;
}

uint16_t LzhCrc16(uint16_t crc, const void* bytes, size_t count) {
  const auto& table = CrcTable();
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) crc = uint16_t((crc >> 8) ^ table[(crc ^ p[i]) & 0xFF]);
  return crc;
}

}  // namespace orb::exchange
