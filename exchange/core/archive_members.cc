#include "exchange/core/archive_members.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "exchange/core/lzh_archive.h"
#include "platform/file.h"

namespace orb::exchange {

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// The names of the central directory of a ZIP archive.
bool ListZipMembers(const std::string& bytes, std::vector<TArchiveMember>& members) {
  if (bytes.size() < 22) return false;
  const size_t lowest = bytes.size() > 65557 ? bytes.size() - 65557 : 0;
  size_t end = std::string::npos;
  for (size_t at = bytes.size() - 22 + 1; at-- > lowest;)
    if (Le32(bytes, at) == 0x06054B50u) {
      end = at;
      break;
    }
  if (end == std::string::npos) return false;
  // The end record and its comment close the file: bytes after them are
  // another archive that some archiver might read instead.
  if (end + 22 + Le16(bytes, end + 20) != bytes.size()) return false;
  const uint16_t count = Le16(bytes, end + 10);
  size_t at = Le32(bytes, end + 16);
  for (uint16_t i = 0; i < count; ++i) {
    if (at + 46 > bytes.size() || Le32(bytes, at) != 0x02014B50u) return false;
    const uint16_t nameLength = Le16(bytes, at + 28), extra = Le16(bytes, at + 30), comment = Le16(bytes, at + 32);
    if (at + 46 + nameLength > bytes.size()) return false;
    members.push_back({bytes.substr(at + 46, nameLength), Le32(bytes, at + 24), Le32(bytes, at + 16)});
    at += 46 + size_t(nameLength) + extra + comment;
  }
  return true;
}

// The member names of an LZH archive, header levels 0 to 2, each with its
// stored folder ("/" between the parts); false on a damaged header.
bool ListLzhMembers(const std::string& bytes, std::vector<TArchiveMember>& members) {
  size_t at = 0;
  while (at < bytes.size() && bytes[at] != 0) {
    if (at + 24 > bytes.size()) return false;
    // Every header names its method as "-l??-" at its third byte.
    if (bytes[at + 2] != '-' || bytes[at + 3] != 'l' || bytes[at + 6] != '-') return false;
    const uint8_t level = uint8_t(bytes[at + 20]);
    const uint32_t packed = Le32(bytes, at + 7), original = Le32(bytes, at + 11);
    uint16_t crc = 0;
    std::string name, folder;
    size_t data = 0, ext = 0, nextSize = 0;
    if (level == 0 || level == 1) {
      const size_t base = size_t(uint8_t(bytes[at])) + 2;
      const size_t nameLength = uint8_t(bytes[at + 21]);
      if (at + base > bytes.size() || 22 + nameLength + 2 > base) return false;
      // The header's own check sum: the sum of its bytes after the first two.
      uint8_t sum = 0;
      for (size_t i = at + 2; i < at + base; ++i) sum = uint8_t(sum + uint8_t(bytes[i]));
      if (sum != uint8_t(bytes[at + 1])) return false;
      name = bytes.substr(at + 22, nameLength);
      crc = Le16(bytes, at + 22 + nameLength);
      data = at + base;
      if (level == 1) {
        nextSize = Le16(bytes, at + base - 2);
        ext = at + base;
      }
    } else if (level == 2) {
      const size_t total = Le16(bytes, at);
      if (total < 26 || at + total > bytes.size()) return false;
      data = at + total;
      crc = Le16(bytes, at + 21);
      nextSize = Le16(bytes, at + 24);
      ext = at + 26;
    } else {
      return false;
    }
    while (nextSize != 0) {
      if (nextSize < 3 || ext + nextSize > bytes.size()) return false;
      const uint8_t type = uint8_t(bytes[ext]);
      const std::string body = bytes.substr(ext + 1, nextSize - 3);
      if (type == 0x01) name = body;
      if (type == 0x02) folder = body;
      ext += nextSize;
      nextSize = Le16(bytes, ext - 2);
    }
    if (level == 1) data = ext;
    for (char& c : folder)
      if (uint8_t(c) == 0xFF || c == '\\') c = '/';
    if (!folder.empty() && folder.back() != '/') folder += '/';
    members.push_back({folder + name, original, crc});
    const size_t next = (level == 1 ? at + size_t(uint8_t(bytes[at])) + 2 : data) + packed;
    if (next <= at || next > bytes.size()) return false;
    at = next;
  }
  // After the end mark nothing but zero bytes: what follows would be
  // another archive, which an archiver that looks from the end (a ZIP
  // reader) would unpack in place of the members listed here.
  if (std::any_of(bytes.begin() + std::ptrdiff_t(at), bytes.end(), [](char c) { return c != 0; })) return false;
  // Nor may a ZIP end record stand among the last bytes, where such a
  // reader looks for one, even inside a member.
  const size_t lowest = bytes.size() > 65557 ? bytes.size() - 65557 : 0;
  for (size_t i = lowest; i + 4 <= bytes.size(); ++i)
    if (Le32(bytes, i) == 0x06054B50u) return false;
  return true;
}

}  // namespace

bool UnsafeMemberName(std::string_view name) {
  if (name.empty()) return true;
  if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string_view::npos) return true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool ListArchiveEntries(const std::string& nativePath, std::vector<TArchiveMember>& members, TArchiveKind& kind) {
  members.clear();
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return false;
  char magic[4] = {};
  in.read(magic, 4);
  const bool zip = in.gcount() == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
  std::stringstream ss;
  in.clear();
  in.seekg(0);
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  // Known by what it holds: a ZIP archive from its first byte to its end
  // record, or LZH headers up to their end mark; anything else (a ZIP
  // behind other bytes, which the archiver might still unpack, a file that
  // holds two archives, an empty or unknown file) is not let through.
  kind = zip ? TArchiveKind::Zip : TArchiveKind::Lzh;
  const bool ok = zip ? ListZipMembers(bytes, members) : ListLzhMembers(bytes, members);
  if (!ok || members.empty()) return false;
  return std::none_of(members.begin(), members.end(), [](const TArchiveMember& m) { return UnsafeMemberName(m.name); });
}

bool ListArchiveMembers(const std::string& nativePath, std::vector<std::string>& members) {
  std::vector<TArchiveMember> entries;
  TArchiveKind kind;
  const bool ok = ListArchiveEntries(nativePath, entries, kind);
  members.clear();
  for (TArchiveMember& m : entries) members.push_back(std::move(m.name));
  if (!ok) members.clear();
  return ok;
}

namespace {

// How far an unpacked file is the member the archive lists.
enum class TMemberFit : uint8_t {
  Other,
  Whole,
  // Its listed size and check sum once completed with zero bytes: the
  // machine's lha, unpacking a member whose content ends in a run of zero
  // bytes, may leave up to a few hundred of them unwritten and the file that
  // much shorter, with exit status 0.
  ShortOfZeros,
};

// The longest zero tail an unpacked file may lack: the window of the
// widest LZH method (-lh7-), far beyond what the archivers are seen to
// leave out; a listing that claims more is not taken for such a tail.
constexpr uint64_t kLongestZeroTail = 64 * 1024;

TMemberFit FitOfUnpacked(const std::string& nativePath, const TArchiveMember& member, TArchiveKind kind) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return TMemberFit::Other;
  uint64_t size = 0;
  uint32_t crc32 = 0xFFFFFFFFu;
  uint16_t crc16 = 0;
  const auto add = [&](const char* bytes, size_t got) {
    size += got;
    if (kind == TArchiveKind::Lzh) {
      crc16 = LzhCrc16(crc16, bytes, got);
    } else {
      for (size_t i = 0; i < got; ++i) {
        crc32 ^= uint8_t(bytes[i]);
        for (int b = 0; b < 8; ++b) crc32 = (crc32 >> 1) ^ (0xEDB88320u & (0u - (crc32 & 1u)));
      }
    }
  };
  const auto sumMatches = [&] {
    return kind == TArchiveKind::Lzh ? crc16 == member.crc : (crc32 ^ 0xFFFFFFFFu) == member.crc;
  };
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) add(buf, size_t(in.gcount()));
  if (size == member.size) return sumMatches() ? TMemberFit::Whole : TMemberFit::Other;
  if (size > member.size || member.size - size > kLongestZeroTail) return TMemberFit::Other;
  std::memset(buf, 0, sizeof buf);
  add(buf, size_t(member.size - size));
  return sumMatches() ? TMemberFit::ShortOfZeros : TMemberFit::Other;
}

// Extends a file to size bytes through the file layer; the bytes added
// read as zeros.
bool ExtendWithZeros(const std::string& path, uint64_t size) {
  platform::TFileHandle h;
  if (platform::OpenFile(path, false, false, h) != platform::deNone) return false;
  const bool done = platform::SetFileSize(h, size) == platform::deNone;
  return platform::CloseFile(h) == platform::deNone && done;
}

}  // namespace

bool UnpackedMemberMatches(const std::string& nativePath, const TArchiveMember& member, TArchiveKind kind) {
  return FitOfUnpacked(nativePath, member, kind) == TMemberFit::Whole;
}

bool MatchUnpackedMembers(const std::string& nativeFolder, const std::vector<TArchiveMember>& members,
                          TArchiveKind kind, std::vector<TUnpackedMember>& unpacked) {
  namespace fs = std::filesystem;
  unpacked.clear();
  const auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
  };
  std::map<std::string, fs::path> files;  // upper-cased path below the folder
  std::error_code ec;
  for (fs::recursive_directory_iterator it(nativeFolder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec))
      files.emplace(upper(fs::relative(it->path(), nativeFolder, ec).generic_string()), it->path());
  if (ec) return false;
  for (const TArchiveMember& m : members) {
    std::string name = m.name;
    auto found = files.find(upper(name));
    if (found == files.end()) {
      // Unpacked without folders: the member's own name, after the last
      // separator of either kind (a level-0 LZH name keeps its DOS folder
      // with backslashes).
      name = m.name.substr(m.name.find_last_of("/\\") + 1);
      found = files.find(upper(name));
    }
    const TMemberFit fit = found == files.end() ? TMemberFit::Other : FitOfUnpacked(found->second.string(), m, kind);
    // A file short of its zero tail gets the zeros the archiver left out.
    bool completed = true;
    if (fit == TMemberFit::ShortOfZeros) completed = ExtendWithZeros(found->second.string(), m.size);
    if (fit == TMemberFit::Other || !completed) {
      unpacked.clear();
      return false;
    }
    unpacked.push_back({found->second.string(), name});
  }
  return true;
}

}  // namespace orb::exchange
