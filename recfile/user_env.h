// The user-environment file and the network start.
//
// The user-environment file remembers per user and per table where the user
// last stood in a browse list (record, index, window row and column, window
// height, a further word and three short texts), in 67-byte records keyed by
// the table's file name and its place variant. It is tied to the disk it was
// written on: its disk record ("DISK_NUM") holds the disk's identity, and on
// another disk the file starts afresh.
//
// The network start brings the engine up in the network kind of the command
// line and ends the program with 503 when that kind cannot be served.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::recfile {

#pragma pack(push, 1)
struct TEnvironmentRecord {
  le32 prefix;               // 0: engine prefix
  TStr<8> tableName;         // 4: file name of the table, no folder or extension
  lei32 currentRecord;       // 13: CurrentRecord; in the disk record the disk identity
  le16 currentKey;           // 17
  le16 windowRow;            // 19
  le16 firstColumn;          // 21
  le16 windowHeight;         // 23
  le16 placeWord;            // 25
  uint8_t placeVariant = 0;  // 27
  TStr<12> placeText1;       // 28
  TStr<12> placeText2;       // 41
  TStr<12> placeText3;       // 54
};
#pragma pack(pop)
static_assert(sizeof(TEnvironmentRecord) == 67);
static_assert(offsetof(TEnvironmentRecord, currentRecord) == 13 && offsetof(TEnvironmentRecord, placeVariant) == 27 &&
              offsetof(TEnvironmentRecord, placeText1) == 28 && offsetof(TEnvironmentRecord, placeText3) == 54);

inline constexpr int32_t kEnvironmentRecordLength = 67;
inline constexpr int kEnvironmentFileHalt = 501;
inline constexpr std::string_view kDiskRecordName = "DISK_NUM";

struct TUserEnvState {
  PRecordFile UserEnvironment = nullptr;
  bool UserEnvironmentOpen = false;
};
extern TUserEnvState UserEnvState;
void ResetUserEnvState();  // forgets the state (tests); closes nothing

// The program folder (the shell stores its ProgramDirectory). Default: the
// current folder.
extern THook<std::string()> ProgramDirectoryHook;
// The user-environment file's name (the shell stores UserEnvironmentFileName).
// Default: the program folder's "ENV" folder (made when missing) followed by
// UserFileBaseStem.
extern THook<std::string()> UserEnvironmentFileHook;
// The identity of the disk of the current folder (the common utilities'
// DiskIdentity). Default: the device number of the program folder's file
// system, 6 (a hard disk) when it cannot be read.
extern THook<uint32_t()> DiskIdentityHook;
void ResetUserEnvHooks();

// The key of an environment record: the table name padded with blanks to 8
// characters and the character of the place variant.
std::string EnvironmentKey(std::string_view tableName, uint8_t variant);
// The table name of a table's Name: the file name without folder and
// extension, at most 8 characters.
std::string EnvironmentTableName(std::string_view name);
bool ConvertEnvironmentRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

void InitStationDiskFile(PRecordFile& environment);
// Opens the environment file (made when missing) and checks its disk
// record; a file that cannot be made, or made anew, ends the program with
// 501; an existing one opens as every table does (503 on what it cannot
// survive).
void OpenStationDiskFile();
void CloseStationDiskFile();
void SyncStationDiskRecord(TRecordFile* table, bool save);

void StationNetFileName(std::string& result);  // program folder + "\AAA__NET"
void UserFileBaseStem(std::string& result);    // "EA_00000"
void SelectionFileStem(std::string& result);   // "SELECT"

// 0 "Local ", 1 "Novell", 2 "Ms-Net", any other kind "".
void NetworkKindName(std::string& result, uint8_t kind);
// Starts the engine with RecordLayer.NetworkKind and the program's 128 page
// buffers (the 16-bit cache setting and the spare word are not used
// here); on failure the "Síťové prostředí" report, the log line and Halt(503).
void InitNetworkOrHalt(uint32_t cacheSpecification, uint16_t spare);

}  // namespace orb::recfile
