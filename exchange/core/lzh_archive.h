// Extraction of LZH archives: members stored as they are (-lh0-), packed
// with adaptive Huffman codes over a 4 KB window (-lh1-) or with static
// Huffman codes per block over an 8 KB window (-lh5-) are written into an
// output folder. The installer unpacks its archives through it and the
// restore of a backup reads the archives of the backups.
//
// One archive is open at a time. Everything that happens is told through
// one status word (LzhStatus) and through the hooks the caller sets; the
// module shows nothing itself, apart from the console display routines it
// offers as ready-made hooks.
//
// Names and folders are DOS-style texts ("\" separates), as the file layer
// takes them. A member is never written outside the output folder: a drive
// prefix and leading backslashes of a stored name are dropped, a name with a
// ".." part is passed over as one the overwrite hook refused, and a member
// whose output path would pass through a symbolic link is refused as a
// failure of the member (kLzhCannotCreate, told to the member-end hook). Memory for decoding is
// fixed by the format's tables; a member's declared size never sizes an
// allocation.
#pragma once
#include <ctime>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::exchange {

// Status words. The installer reduces a status modulo 10000 to choose its
// message and shows the whole word in its general error message. DOS and
// run-time input/output codes (2, 3, 5, 15, 100, 101, 152, ...) pass through
// as the failing file operation gave them; 101 also for a short write.
inline constexpr uint16_t kLzhNoError = 0;
inline constexpr uint16_t kLzhNoMemory = 8;
inline constexpr uint16_t kLzhStopped = 2926;   // the progress hook asked to stop
inline constexpr uint16_t kLzhBadLh5Id = 9960;  // method character "5" but not "-lh5-"
inline constexpr uint16_t kLzhUnknownMethod = 19960;
inline constexpr uint16_t kLzhCrcLh5 = 9962;
inline constexpr uint16_t kLzhCrcLh0Lh1 = 19962;
inline constexpr uint16_t kLzhCannotCreate = 19963;  // the output file cannot be created
inline constexpr uint16_t kLzhBadHeader = 9964;      // also damaged data, an archive ending inside data
inline constexpr uint16_t kLzhNoHeader = 9965;       // no header in the first 2048 bytes
inline constexpr uint16_t kLzhNoMatch = 19906;       // no member matches the masks
inline constexpr uint16_t kLzhShortWrite = 101;

// Bit of the option word: members keep their stored folders below the
// output folder (created as needed); without it every member lands directly
// in the output folder.
inline constexpr uint16_t kLzhKeepDirectories = 1;

// The longest member name (with its folder) an archive header may carry.
inline constexpr size_t kLzhMaxPath = 79;

// A member header as read (level 0 and level 1 base header).
struct TLzhHeader {
  uint8_t headerSize = 0;
  uint8_t checksum = 0;
  std::string method;  // the five characters of the id, e.g. "-lh5-"
  uint32_t packedSize = 0;
  uint32_t originalSize = 0;
  uint32_t dosTime = 0;  // the time word in the low half, the date word in the high half
  uint8_t attribute = 0;
  uint8_t level = 0;
  std::string fileName;   // the name field
  std::string directory;  // of a type-2 extension, each 0xFF turned into "\"
  uint16_t crc = 0;
  uint8_t os = 0;               // level 1 only
  uint32_t extensionBytes = 0;  // all extension headers together (level 1)
  std::string name;             // directory + name field, "/" turned into "\"
  uint64_t dataPosition = 0;    // just after the last extension header
  char MethodCharacter() const { return method.size() > 3 ? method[3] : '\0'; }
};

// One mask: its folder (with its trailing "\", or empty: any folder) and the
// name and extension patterns, 8 and 3 characters, "?" matching anything.
struct TLzhMask {
  std::string folder;
  std::string name;
  std::string extension;
};
using TLzhMaskList = std::vector<TLzhMask>;

void InitLzhMaskList(TLzhMaskList& list);
// Parses the mask (upper-cased, "/" as "\"; an empty name is "????????", an
// empty extension "???", a "*" fills the rest of its part with "?") and
// appends it.
bool AddLzhMask(std::string_view mask, TLzhMaskList& list);
void FreeLzhMaskList(TLzhMaskList& list);
// Whether a member name is selected: an empty list selects every member.
// Names longer than 8 or extensions longer than 3 characters match no mask.
bool LzhNameSelected(const TLzhMaskList& list, std::string_view memberName);

// Opens the archive for reading and finds its first header; the result is
// in the status word. Bytes before the first header (a self-extracting
// program in front of the archive) are passed over.
void OpenLzhArchive(std::string_view path);
// Closes the archive when it is open.
void CloseLzhArchive();

uint16_t LzhStatus();
void SetLzhStatus(uint16_t status);

void SetLzhOption(uint16_t bits);
void ClearLzhOption(uint16_t bits);
bool LzhOptionSet(uint16_t bits);

// The folder gets a trailing "\" unless it ends with "\" or ":" or is empty.
void SetLzhOutputFolder(std::string_view folder);
std::string LzhOutputFolder();

// Scans the open archive and extracts every member the masks select; the
// result is in the status word. A bad header stops the scan and nothing is
// extracted; a failure of a member goes to the member-end hook, which
// decides whether the next member follows.
void ExtractLzhMembers(const TLzhMaskList& masks);

// The hooks (unset: not called).
using TLzhOverwriteHook = std::function<bool(const TLzhHeader& header, const std::string& path)>;
using TLzhScanHook = std::function<void(const std::string& archiveName)>;
using TLzhMemberStartHook = std::function<void(char method, const std::string& path)>;
using TLzhMemberEndHook = std::function<bool(const TLzhHeader& header, const std::string& path, uint16_t status)>;
using TLzhProgressHook = std::function<bool(uint32_t written, uint32_t count)>;

void ResetLzhHooks();
// Called before a member is written; false passes the member over.
void SetLzhOverwriteHook(TLzhOverwriteHook hook);
// Called once, before the headers are read.
void SetLzhScanHook(TLzhScanHook hook);
// Called before a member is decoded, with byte 5 of its id.
void SetLzhMemberStartHook(TLzhMemberStartHook hook);
// Called after every member attempted: true clears the status and goes on,
// false ends the extraction with the status kept.
void SetLzhMemberEndHook(TLzhMemberEndHook hook);
// Called while a member is decoded: false stops it with kLzhStopped. The
// count is the member's size for -lh0- and -lh1-, the bytes still to be
// produced for -lh5-.
void SetLzhProgressHook(TLzhProgressHook hook);

// The ready-made console display hooks.
void ShowLzhScanStart(const std::string& archiveName);
void ShowLzhMemberStart(char method, const std::string& path);
bool ShowLzhProgress(uint32_t written, uint32_t count);

// CRC-16 of the LHA format (reflected polynomial 0xA001, initial value 0),
// continued from crc over the bytes.
// Output of an archive member, shared by the archive readers:
// the DOS time stamp (time in the low word, date in the high) read as local
// time; the stamp set on a file; the read-only attribute, the one DOS
// attribute a Linux file keeps; the folders of an output path checked below
// the output folder's first `below` characters (a symbolic link or a file
// among them refuses the path) and, with make, the missing ones made; the
// stored name of a member as a path below the output folder ("\\"
// separators), or "" when it may not be written (absolute, with a drive or a
// ".." part, a folder or nothing).
time_t DosTimeToTime(uint32_t stamp);
void SetDosFileTime(const std::string& dosPath, uint32_t stamp);
void SetDosFileAttribute(const std::string& dosPath, uint8_t attribute);
bool CheckOutputFolders(const std::string& path, size_t below, bool make);
std::string MemberRelativePath(std::string_view stored);
// The stored name of a member as it is written below the output folder: a
// drive prefix and leading separators are dropped, and a name with a ".."
// part is one to pass over (passOver set, "" returned; the walk goes on
// with the next member). Otherwise MemberRelativePath of what is left.
std::string StoredNameBelowFolder(std::string_view stored, bool& passOver);

uint16_t LzhCrc16(uint16_t crc, const void* bytes, size_t count);

}  // namespace orb::exchange
