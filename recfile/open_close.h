// Opening, creating, closing and flushing tables, the exclusive-access test
// and the small queries about a table's size and keys.
//
// OpenRecordFile finds the data file along the table's folder list, gives
// the table its number, creates a missing table, offers to clear a
// read-only attribute of the table's own files, offers to rebuild a damaged
// index and checks the stored record length. Failures the table cannot
// survive end the program with run-time error 503 after the error box.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::recfile {

inline constexpr int kTableHalt = 503;

bool OpenRecordFile(PRecordFile& table);
// The search and engine open inside OpenRecordFile; the outcome is in the
// engine status.
void LocateAndOpenFileBlock(TRecordFile* table);
// Creates the table's empty files (the table stays closed).
bool CreateRecordFile(TRecordFile* table);
bool CreateAndOpenRecordFile(PRecordFile& table);
// Opens a table known to exist: no search, creation or header check. A
// stored record length other than RecordLength gives 8103 and leaves the
// table open (closed again when the caller's buffers could not hold the
// stored records, see the .cc).
bool ReopenRecordFile(PRecordFile& table);
bool CloseRecordFile(PRecordFile& table);
void CloseAndEraseRecordFile(PRecordFile& table);
// Deletes name.IX, name.DIA and name.DAT; a missing file is no failure.
bool EraseRecordFileSet(std::string_view name);
bool FlushRecordFile(TRecordFile* table);
// Starts the flush of a table that takes no more changes before it
// (EngineStartWriteBack): its flush then waits less. False with the engine
// status set when a write or the commit of the change flag failed.
bool StartRecordFileWriteBack(TRecordFile* table);
bool CheckExclusiveAccess(TRecordFile* table);
// Clears the read-only attribute of the table's .DAT, .IX and .DIA files
// (the extension of the path is replaced for each) that carry it and
// nothing else; true when at least one file was changed. Each changed file
// is written to the program log.
bool ClearReadOnlyAttributes(std::string_view dataFilePath);

// Queries (0 or false for a table that is not open, after the open check's
// warning).
bool IsRecordFileShared(TRecordFile* table);
int32_t UsedRecordCount(TRecordFile* table);
bool HasRecords(TRecordFile* table);
bool IsRecordFileEmpty(TRecordFile* table);
int32_t FileSizeInRecords(TRecordFile* table);
// The count of this station's writes into the table's record slots since it
// was opened (every add, rewrite and delete of a record makes at least one):
// equal counts at two points mean that this station changed no record
// between them. 0 for a table that is not open.
uint32_t RecordSlotWrites(TRecordFile* table);
int32_t StoredRecordLength(TRecordFile* table);
int StoredKeyCount(TRecordFile* table);
int32_t KeyCount(TRecordFile* table, int index);
int KeyLength(TRecordFile* table, int index);
bool KeyAllowsDuplicates(TRecordFile* table, int index);

// ---- Hooks --------------------------------------------------------------

// The exclusive-access test other units call (the shell stores
// CheckExclusiveAccess here at start; that is the default too).
extern THook<bool(TRecordFile* table)> ExclusiveAccessHook;
// Rebuilding a table whose index is damaged (or whose writer stopped
// half-way). Default: RebuildRecordFile; false when it failed, and the
// open then ends the program with 503.
extern THook<bool(TRecordFile* table)> RebuildRecordFileHook;
// The header check at open (record length and structure conversion).
// Default: a stored record length equal to RecordLength passes; another one
// is noted in StoredLength, reported as 8103 and answered false (the
// conversion is not done), and the open ends the program with 503 rather
// than work with records of a length the callers' buffers do not have.
extern THook<bool(TRecordFile* table)> HeaderCheckHook;
// Clears one file's read-only attribute: true when it was changed. Default:
// a regular file (not a symbolic link) that its owner may not write gets the
// owner's write permission back; nothing else is touched.
extern THook<bool(std::string_view fileName)> ClearReadOnlyAttributeHook;
void ResetOpenCloseHooks();

}  // namespace orb::recfile
