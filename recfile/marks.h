// Marked records and key ranges. The station's marks live in one work
// table, the selection file: one 21-byte record per marked record of the
// table being browsed (index 1: the record number, index 2: the order of
// marking). Actions walk the marks in the order they were given, or delete
// the marked records after a confirmation, one program-log line each.
//
// A mark remembers the marked record's main key for the run; a walk skips a
// mark whose slot is free by now or whose record no longer has that key (a
// slot freed and taken by another record), so no action ever reaches a
// record nobody marked.
//
// The selection file lives in the station's private work folder (mode 0700,
// made for this run), and no file of it is ever reached through a symbolic
// link. A work table (Temporary) is made only in a folder nobody else may
// change, else in that private folder too (open_close.cc).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/le.h"
#include "recfile/record_file.h"

namespace orb::recfile {

#pragma pack(push, 1)
struct TSelectionRecord {
  le32 prefix;         // 0: engine prefix
  lei32 record;        // 4: record number of the marked record
  lei32 group;         // 8: always 0
  lei32 order;         // 12: MarkSequence when the mark was given
  uint8_t spare[5]{};  // 16: zero
};
#pragma pack(pop)
static_assert(sizeof(TSelectionRecord) == 21);
static_assert(offsetof(TSelectionRecord, record) == 4 && offsetof(TSelectionRecord, order) == 12);

inline constexpr int32_t kSelectionRecordLength = 21;
inline constexpr uint8_t kBrowseCommandRecordGone = 40;

struct TSelectionState {
  PRecordFile Selection = nullptr;
  bool SelectionOpen = false;
  // Per selection control record: the main key of each marked record when
  // the mark was given (absent when it could not be read).
  std::map<const TRecordFile*, std::map<int32_t, std::string>> MarkedKeys;
  // The station's private work folder of this run ("" until first use).
  std::string WorkFolder;
};
extern TSelectionState SelectionState;
// Closes nothing: forgets the state (tests); the station's work folder it
// made goes when it is empty. ResetSelectionHooks puts the hooks back.
void ResetSelectionState();
void ResetSelectionHooks();

// The name of the selection file. Default: the station's private work
// folder followed by "SELECT00".
extern THook<std::string()> SelectionFileHook;
// The program's selection colours for the selection file's Colours.
// Default: all 0.
extern THook<std::array<uint8_t, 17>()> SelectionColoursHook;

// The station's private work folder for this run, with a trailing "/": made
// under $TMPDIR (or /tmp) with mode 0700 at first use and removed at the end
// of the run when it is empty. Empty when it cannot be made.
std::string StationWorkFolder();
// True when the folder exists as a folder (not a symbolic link), belongs to
// this user and nobody else may change it (no group or other write).
bool IsPrivateFolder(std::string_view folder);

std::string SelectionFileStem();  // "SELECT"

void InitSelectionFile(PRecordFile& selection, std::string_view name);
bool OpenSelectionFileOrHalt(PRecordFile& selection);
void CloseSelectionFileSet(PRecordFile& selection);
// A selection file of its own beside the station's (an export's marks):
// the open makes it fresh under the name, dropping one left open; the drop
// closes, deletes and frees it.
void OpenWorkSelectionFile(PRecordFile& selection, std::string_view name);
void DropWorkSelectionFile(PRecordFile& selection);
void OpenSelectionFile();
void CloseSelectionFile();
void ResetSelection(PRecordFile& selection, TRecordFile* table);
void ToggleRecordMark(TRecordFile* table, int32_t number, PRecordFile& selection);
bool IsRecordMarked(TRecordFile* selection, int32_t number);
int32_t SelectedRecordCount(TRecordFile* selection);

using TSelectedRecordProc = bool (*)(TRecordFile* table, uint8_t* record);
bool ForEachSelectedRecord(TRecordFile* selection, std::string_view title, TRecordFile* table, uint8_t* buffer,
                           TSelectedRecordProc proc);
void DeleteSelectedRecords(TRecordFile* table, uint8_t* buffer);
// Deletes the record in the buffer (number CurrentRecord) after the table's
// tests; writes the log line when logOpen. False when refused.
bool DeleteOneRecord(TRecordFile* table, uint8_t* buffer, bool logOpen);
bool SelectionBrowseStep(TFileBlock* block, int index, int32_t number, std::string& key, int16_t unused);
void NoRecordSelectedText(std::string& result);

// Key ranges.
bool KeyInRange(std::string_view key, std::string_view low, std::string_view high);
bool FindKeyRange(TRecordFile* table, std::string& low, int32_t& lowNumber, std::string& high, int32_t& highNumber,
                  int index);
bool KeyRangePositions(TRecordFile* table, int32_t& lowPosition, int32_t& highPosition, int32_t& scale,
                       std::string_view low, std::string_view high, int index);
using TPrefixRecordProc = void (*)(uint8_t* record, int32_t argument);
bool ForEachRecordWithKeyPrefix(TRecordFile* table, uint8_t* buffer, int32_t argument, std::string_view prefix,
                                int index, TPrefixRecordProc proc);

}  // namespace orb::recfile
