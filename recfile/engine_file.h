// The engine's own file variable and file operations. The engine touches
// files only through these; every failure sets the engine status (ok false,
// engine error number) and records the DOS-style function and error of the
// failed call (EngineFileCall, copied into the status when the status holds
// no DOS error yet). On success the status is left as it was.
//
// Names are DOS-style (see platform/file.h) and never cut: a name longer
// than platform::MaxFileNameLength is kept whole and refused by the calls
// that use it, as a bad name (DOS error 3, engine error 9900).
//
// Transfers are positioned (pread/pwrite): one system call each; the
// "current position" of the file variable is kept here, not in the system.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace orb::recfile {

struct TEngineFile {
  int32_t handle = -1;    // -1 when closed
  std::string name;       // the name as assigned (never cut)
  uint8_t exclusive = 0;  // 1 when held for this station alone (not shared, or created)
  uint8_t readOnly = 0;   // opened read-only
  uint32_t position = 0;  // current position
  // Counts the writes, truncations and openings through this file: equal
  // counts at two points mean that nothing was written between them.
  uint32_t writes = 0;
};

// DOS-style function codes recorded for failed calls.
inline constexpr uint16_t dfRead = 0x3F00;
inline constexpr uint16_t dfWrite = 0x4000;  // also truncate
inline constexpr uint16_t dfClose = 0x3E00;
inline constexpr uint16_t dfDelete = 0x4100;
inline constexpr uint16_t dfRename = 0x5600;
inline constexpr uint16_t dfSeek = 0x4200;
inline constexpr uint16_t dfPosition = 0x4201;
inline constexpr uint16_t dfSize = 0x4202;
inline constexpr uint16_t dfCommit = 0x6800;
inline constexpr uint16_t dfCreate = 0x3C00;
inline constexpr uint16_t dfOpen = 0x3D00;  // plus the access byte
inline constexpr uint16_t dfAttributes = 0x4300;
inline constexpr uint16_t dfLockRegion = 0x5C00;
inline constexpr uint16_t dfUnlockRegion = 0x5C01;

// handle := -1, name stored whole.
void AssignEngineFile(TEngineFile& f, std::string_view name);
// Opens an existing file; exclusive := not shared.
// 2 -> 9903, 3 -> 9900, 4 -> 9901, 12 -> 9908, other -> 10140.
void OpenEngineFile(TEngineFile& f, bool shared, bool readOnly);
// Creates or empties the file, read-write, held exclusively.
// 3 -> 9900, 4 -> 9901, other -> 10140.
void CreateEngineFile(TEngineFile& f);
// Creates the file only when it does not exist, read-write, held
// exclusively. An existing file is left alone: existed := true, status OK,
// handle -1. Errors as CreateEngineFile.
void CreateNewEngineFile(TEngineFile& f, bool& existed);
// Releases every region lock of the handle, closes, handle := -1 (left as
// it was on failure). 6 -> 9904, other -> 10140.
void CloseEngineFile(TEngineFile& f);
// Deletes the file by its name. 2 -> 9903, 3 -> 9900, other -> 10140.
void EraseEngineFile(TEngineFile& f);
// Renames the file (never onto an existing one); the variable takes the new
// name. 2 -> 9903, 3 -> 9900, other -> 10140.
void RenameEngineFile(TEngineFile& f, std::string_view newName);
// The current position; -1 on failure (9904 when closed).
int64_t EngineFilePosition(TEngineFile& f);
void SeekEngineFile(TEngineFile& f, uint32_t position);
// The size; -1 on failure. 6 -> 9904, other -> 10140.
int64_t EngineFileSize(TEngineFile& f);
// Exactly len bytes at pos (fewer: 10070); the position moves past them.
void ReadEngineFileAt(TEngineFile& f, uint32_t pos, uint32_t len, void* buf);
// Exactly len bytes at pos (fewer: 10075); len 0 cuts the file at pos.
void WriteEngineFileAt(TEngineFile& f, uint32_t pos, uint32_t len, const void* buf);
void ReadEngineFileHere(TEngineFile& f, void* buf, uint32_t len);
void WriteEngineFileHere(TEngineFile& f, const void* buf, uint32_t len);
// Up to len bytes at the current position; answers the count (0 at the end).
uint32_t ReadEngineFileCount(TEngineFile& f, void* buf, uint32_t len);
// Cuts the file at its current position.
void TruncateEngineFile(TEngineFile& f);
// Forces the file to disk. 6 -> 9904, other -> 10140.
void CommitEngineFile(TEngineFile& f, bool sharedNetworkFile);
// True when the file exists; 10110 when the medium could not be asked.
bool EngineFileExists(std::string_view name);
// Copies a file; an existing target is kept and the copy fails with 10075;
// any failure gives 10075. With deleteSource the source is deleted after a
// successful copy.
void CopyEngineFile(std::string_view sourceName, std::string_view targetName, bool deleteSource);
// Writes count zero bytes from pos.
void ZeroFillEngineFile(TEngineFile& f, uint32_t pos, uint32_t count);

// The name with its extension replaced by, or extended with, ext. The
// extension is the text after the last "." when no "\" or "/" follows it.
std::string MakeFileName(std::string_view name, std::string_view ext);

// A file-block name may name its parts separately as "A;B": the data and
// dialog files take A, the index file the first part of B. Only the first
// ";" that is not doubled separates; ";;" stands for a ";" that belongs to a
// name (a folder called "x;y"). first gets the text before the separator
// with ";;" made ";"; rest gets the text after it as it stands (so it can be
// split again). Without a separator both are the whole name (first with
// ";;" made ";", rest as it stands).
void SplitFileBlockName(std::string_view name, std::string& first, std::string& rest);
// The data/dialog name (A) and the index name (first part of B) of a
// file-block name.
void FileBlockPartNames(std::string_view name, std::string& dataName, std::string& indexName);
// Doubles every ";" of a text that goes into a file-block name but does not
// come from the program itself (a configured folder), so that it never
// splits the name.
std::string QuoteFileBlockNamePart(std::string_view text);

// A heap block of size bytes, or nullptr (never a program stop). Free with
// EngineFreeMem.
void* EngineGetMem(size_t size);
void EngineFreeMem(void* p);

}  // namespace orb::recfile
