// The ZIP archive reader: every member of an archive extracted into a
// folder. The members are found through the central directory, each one's
// local header is checked, stored, shrunk, reduced (factors 1 to 4),
// imploded and deflated data are decoded (shrunk, reduced and imploded ones,
// which have no end mark, only with their sizes stated), the CRC-32
// is checked and the file time (the MS-DOS stamp, local time) and the
// read-only attribute are restored.
//
// A member's name is used below the target folder: a drive prefix and
// leading backslashes are dropped, a name with a ".." part is passed over
// (nothing is written for it, the walk goes on), and a name that would be
// written through a symbolic link, or holds a drive further on, is refused
// and stops the walk (code 2). The reader never changes the
// process's current folder. A member that decodes to more than its stated
// size stops (code 4): a member whose local header defers its sizes to a data
// descriptor is held to the sizes of its central directory entry, and no
// member may decode to more than deflate can make of its input (1,032 to 1),
// so an archive that would fill the disk from a few kilobytes is refused
// before it does. A failing member's output file is deleted; members
// extracted before it stay.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::internet {

// Result codes of a member and of the whole archive.
enum : int32_t {
  zipOk = 0,
  zipCrcError = 1,       // CRC-32 mismatch, or an archive without entries
  zipCannotWrite = 2,    // an output file could not be created or written
  zipReadError = 3,      // the archive or its data could not be read, or the data ended early
  zipNotZip = 4,         // not an archive, a misplaced local header, or invalid data
  zipAborted = 5,        // the abort key was pressed
  zipBadMethod = 6,      // a method the reader does not decode
  zipEncrypted = 7,      // an encrypted member
  zipNoDirectory = -1,   // cannot be opened, empty, or no end of the central directory
  zipShortArchive = -2,  // the end record lies less than 46 bytes from the start
};

// The code of a key pressed meanwhile (taken from the keyboard), an
// extended key as 256 + its second code; 0 when none. The reader polls it
// before each block of compressed input (a key is taken whichever it is),
// a request with each tick.
int PollPressedKey();

// One entry of the central directory.
struct TZipEntry {
  uint32_t uncompressedSize = 0;
  uint32_t compressedSize = 0;
  uint8_t attributes = 0;  // MS-DOS attributes of an entry made on MS-DOS, else 0
  uint32_t dosStamp = 0;   // time in the low word, date in the high
  uint32_t crc = 0;
  uint16_t flags = 0;
  uint32_t localHeaderOffset = 0;
  uint16_t method = 0;
  std::string name;  // at most 259, "/" turned into "\"
};

struct TZipSearch {
  std::vector<uint8_t> directory;  // the central directory and the end record's signature
  size_t position = 0;
  TZipEntry entry;
};

// True when the file is an archive or a self-extracting program followed by
// one; false for a name without "." and for a folder.
bool IsZipArchive(std::string_view path);
// 0 with the first entry ready, -1, -2, or 1 when the directory is empty.
int32_t FindFirstZipEntry(TZipSearch& search, std::string_view archive);
// 0 with the next entry ready, 1 at the end of the directory.
int32_t FindNextZipEntry(TZipSearch& search);
void EndZipSearch(TZipSearch& search);

// One member into outputPath (a name ending in "\" makes a folder); below is
// the length of the target folder, under which no symbolic link is passed.
// The member's central directory entry, when given, states the sizes that a
// member deferring them to its data descriptor must keep.
int32_t ExtractZipMember(std::string_view archive, const std::string& outputPath, uint8_t attributes,
                         uint32_t localHeaderOffset, int abortKey, size_t below = 0, const TZipEntry* entry = nullptr);

// Every member into folder; the first non-zero code.
int32_t ExtractZipArchive(std::string_view archive, std::string_view folder);

// CRC-32 of the ZIP format continued from crc.
uint32_t ZipCrc32(uint32_t crc, const void* bytes, size_t count);

}  // namespace orb::internet
