// Records in use: while a station edits a record it leaves a mark in the
// station file (an entry of its key 5 whose record number is the station's
// number); another station that wants to edit or delete the same record is
// told who works on it. A mark names the record by the table's full path
// (relative to the working folder when it lies inside it) and its full
// record number, so no two records of one unit share a mark.
//
// Everything here does nothing (false) unless the station file is open and
// record protection is on (the register setting Net_ZamykatZaznamy = "1").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::shell {

// The register setting Net_ZamykatZaznamy is "1" (default "0").
extern THook<bool()> RecordProtectionSettingHook;
bool RecordProtectionOn();

// The 12-character mark of a record: 8 characters of a 64-bit hash of the
// table's path, then the record number as an order-preserving 4-character
// key. InUseKey is empty while protection is off.
std::string InUseKeyOf(std::string_view tablePath, int32_t recordNumber);
std::string InUseKey(recfile::TRecordFile* table);
// The table's path as the mark names it.
std::string InUseTablePath(std::string_view tableName);

void MarkRecordInUse(recfile::TRecordFile* table);
void ReleaseRecordInUse(recfile::TRecordFile* table);
// True when the record must not be edited now (after the holder's warning
// and the question, answered no).
bool CheckRecordInUse(recfile::TRecordFile* table);
bool IsRecordInUse(std::string_view tablePath, int32_t recordNumber);
// The holder of a record's mark ("" when there is none).
std::string InUseHolder(std::string_view tablePath, int32_t recordNumber);

// Exit clean-up, in this order.
void ReleaseOwnInUseMarks();
void ClearInUseIndex();
void ClearInUseMarksAtExit();

// Stores the check and the table-changed marker into the record layer.
void RecordInUseHooks();

}  // namespace orb::shell
