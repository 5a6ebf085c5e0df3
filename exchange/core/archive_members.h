// The member names of the archives the program unpacks through an outside
// archiver, read by its own readers before anything is unpacked: a member
// that would land outside the folder it is unpacked into is refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::exchange {

// A stored member name that would be written outside the unpacking folder:
// empty, absolute, with a drive or with a ".." part.
bool UnsafeMemberName(std::string_view name);
// The member names of an archive (LZH or ZIP) read by the program's own
// readers, the kind known by the content (a ZIP from its first byte, LZH
// headers with their method mark); false when it cannot be read, is of
// neither kind or holds no member, holds more than the one archive (bytes
// after a ZIP's end record or after the LZH end mark, a ZIP end record in
// an LZH's last 64 KB), or a member would land outside the folder it is
// unpacked into (an absolute name, a drive, a ".." part).
bool ListArchiveMembers(const std::string& nativePath, std::vector<std::string>& members);

// A member as the archive lists it: its name ("/" between folders), its
// unpacked size and the check sum of its content (the CRC-32 of a ZIP, the
// CRC-16 of an LZH).
struct TArchiveMember {
  std::string name;
  uint32_t size = 0;
  uint32_t crc = 0;
};
enum class TArchiveKind : uint8_t { Zip, Lzh };
// The members of an archive as ListArchiveMembers reads and checks them,
// with their sizes and check sums; an LZH header whose own check sum does
// not match refuses the archive.
bool ListArchiveEntries(const std::string& nativePath, std::vector<TArchiveMember>& members, TArchiveKind& kind);
// Whether a file unpacked from an archive of that kind is the member the
// archive lists, as it lies: its size and its check sum.
bool UnpackedMemberMatches(const std::string& nativePath, const TArchiveMember& member, TArchiveKind kind);

// A file an archiver unpacked, matched to the member the archive lists:
// where it lies and the name it takes ("/" between folders): the listed
// name, or only its file name where the archiver dropped the folders.
struct TUnpackedMember {
  std::string path;
  std::string name;
};
// The files an archiver unpacked into a folder of their own, taken only as
// far as the archive lists them, one for each listed member in the order of
// the listing; false when a listed member did not come out or came out
// other than listed (its size or check sum): an archiver's exit status says
// nothing of a damaged member, and a file the listing does not know
// (another archive hidden in this one) is never among them. An archiver may
// change the case of the names: the file is found whatever its case. A
// file that lacks only a zero tail (the machine's lha leaves out the last
// zero bytes of some members) is taken when the zeros complete its size and
// check sum, and is given them.
bool MatchUnpackedMembers(const std::string& nativeFolder, const std::vector<TArchiveMember>& members,
                          TArchiveKind kind, std::vector<TUnpackedMember>& unpacked);

}  // namespace orb::exchange
