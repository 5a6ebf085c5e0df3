// Settings files organised in sections ("[Section]" headers, "key=value"
// entries, ";" comments), read and written through one in-memory image.
// A module loads the file, reads each setting with its default, writes the
// changed ones and saves the image back. Reading a setting the file lacks
// adds it with its default, so the saved file lists every setting asked for.
//
// The saved file is normalised: the comment line first, the lines the
// program wrote trimmed, no blank lines but exactly one before each section
// header (except the first line), deleted lines gone, lines ending in CR LF.
// A line read from the file that the program neither read nor changed (not
// its own) is written back byte for byte, however long it is: other
// programs keep settings of their own in these files. Texts are Kamenický bytes; a line the program builds
// (key, "=" and value) and a value read are at most 255 characters. Section names and keys
// compare exactly, case included. A line whose first non-blank character is
// ";" is a comment: never a section header nor an entry, whatever brackets
// or "=" it holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::common {

inline constexpr uint16_t kIniSignature = 9087;
inline constexpr uint16_t kIniStateLoaded = 2;
inline constexpr size_t kIniMaxText = 255;

// TIniFile::status
enum : uint8_t {
  isIniOk = 0,
  isIniOutOfMemory = 1,  // memory ran out while loading
  isIniReadError = 2,    // a read error while loading
  isIniWriteError = 3,   // writing the file failed
};

// IniLinePart kinds
enum : int {
  ilpWhole = 0,
  ilpSectionName = 1,
  ilpHeaderMark = 2,  // "[]" for a section header
  ilpKey = 3,
  ilpValue = 4,
};

// A line node and its text are blocks of the checked heap (common/memory.h); the
// text block is exactly as long as the text.
struct TIniLine {
  uint8_t deleted = 0;   // left out when saving
  uint8_t verbatim = 0;  // read from the file, not looked up nor changed since: saved as read
  uint32_t length = 0;
  char* text = nullptr;  // null for the empty text
  TIniLine* next = nullptr;
  TIniLine* prev = nullptr;
  std::string_view Text() const { return {text, length}; }
};

struct TIniLineList {
  TIniLine* first = nullptr;
  TIniLine* last = nullptr;
  TIniLine* insertPoint = nullptr;    // the next line is inserted after it
  TIniLine* sectionHeader = nullptr;  // of the current section
  TIniLine* sectionEnd = nullptr;     // the last line of the current section
};

// One open settings file, owned by the caller. Not copyable; destroying it
// releases its lines (without saving).
struct TIniFile {
  uint16_t signature = 0;  // kIniSignature when loaded and usable
  uint16_t state = 0;      // kIniStateLoaded when loaded
  TIniLineList lines;
  std::string fileName;  // full path, at most 255 characters
  uint8_t newFile = 0;   // 1 when the file could not be opened for reading
  uint8_t status = isIniOk;
  // 1 when the file exists but could not be opened for reading: the image
  // is usable (the defaults apply), the failure was reported, and saving
  // never writes the defaults over the file.
  uint8_t unreadable = 0;
  std::string commentLine;  // the first line when it begins with ";", without it

  TIniFile() = default;
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;
  ~TIniFile();

  bool Loaded() const { return signature == kIniSignature && state == kIniStateLoaded; }
};

// Clears the record, puts the program directory in front of a name without
// a directory part and reads the file. A missing file gives an empty usable
// image with newFile set; so does a file that exists but cannot be opened,
// which is also reported (IniFileErrorHook) and marked unreadable. Memory
// running out or a read error leaves the image unusable with the status
// set; a read error is reported.
void LoadIniFile(TIniFile& ini, std::string_view name);

// The value of key in section, or the default (which is then added to the
// image). Empty on an image that is not loaded.
void ReadIniValue(std::string& result, TIniFile& ini, std::string_view section, std::string_view key,
                  std::string_view defaultValue);
std::string ReadIniValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view defaultValue);

// Sets key in section to value, replacing the line or adding one (and the
// section when it is missing). Nothing on an image that is not loaded.
void WriteIniValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value);

// The worker of the two above; readMode reads with value as the default.
void LookupIniEntry(std::string& result, TIniFile& ini, std::string_view section, std::string_view key,
                    std::string_view value, bool readMode);

// Marks the first entry of the key in the section as deleted (lookups no
// longer see it; saving leaves it out).
void DeleteIniKey(TIniFile& ini, std::string_view section, std::string_view key);

// Writes the image back (a new file that takes the old one's place, never
// through a symbolic link) and releases its lines; the image must be loaded
// again before further use (until then reads give empty texts and writes
// and saves do nothing). When the file is read-only and its attribute cannot
// be cleared, the status is isIniWriteError and the lines are kept. A
// failure to write is reported (IniFileErrorHook). Nothing is written for an
// image that is not loaded or whose file was unreadable.
void SaveIniFile(TIniFile& ini);

// The text SaveIniFile writes for the image.
std::string IniImageText(const TIniFile& ini);
// SaveIniFile, except that a file whose bytes already equal the image is
// not written at all (its time stays); the lines are released either way.
// For settings files rewritten at every open in a shared folder.
void SaveIniFileWhenChanged(TIniFile& ini);

// Inserts a line after the insertion point and makes it the insertion point
// (a line of an empty list becomes its first and last; with no insertion
// point the line goes to the end). False when memory is short: nothing is
// inserted. Modules use it after loading a new file to write its default
// contents line by line.
bool AppendIniLine(TIniLineList& lines, std::string_view text);

// Part of a line: the whole line, the section name (text between the first
// "[" and the first "]", empty when "]" stands first), "[]" for a header,
// the trimmed key or the trimmed value (empty when the line is no header,
// for kinds 1 and 2, or no entry, for kinds 3 and 4).
std::string IniLinePart(std::string_view line, int kind);
bool IsIniSectionHeader(std::string_view line);
bool IsIniEntry(std::string_view line);

// The first line from the given one on, not deleted, whose part of the kind
// equals the text (kinds 1 and 2 match section headers only, 3 and 4
// entries only); null when there is none.
TIniLine* FindIniLine(TIniLine* from, int kind, std::string_view text);

// Releases every line.
void FreeIniLines(TIniLineList& lines);

// Replaces the text of a line; false when memory is short (the line keeps
// its text).
bool SetIniLineText(TIniLine& line, std::string_view text);

// Reports a settings file that could not be read or written: the file name,
// whether it was being read, and the DOS error (or 100 for a read past the
// end). Default: a warning box naming the file and the cause.
extern THook<void(std::string_view fileName, bool reading, int dosError)> IniFileErrorHook;

// The program directory that a bare file name is taken from. Default: the
// current directory (the program directory of a start without one given).
extern THook<std::string()> IniProgramDirectoryHook;

// Clears a file's read-only attribute after a create was refused for access,
// before the second try; false when that failed or the attributes could not
// be read. Default: ClearReadOnlyAttributeStandIn.
extern THook<bool(std::string_view fileName)> ClearReadOnlyAttributeHook;

// Until the service-tools subsystem supplies its routine: a regular file
// whose owner may not write (the Linux form of the read-only attribute) gets
// the owner's write permission back; nothing else is changed. True also when
// there was nothing to change.
bool ClearReadOnlyAttributeStandIn(std::string_view fileName);

}  // namespace orb::common
