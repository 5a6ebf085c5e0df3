// Numbered tables and passes over a table: the next number of an index, the
// check of a typed number, the free numbers of a series and their pick list,
// changing records of a table in one pass with a progress window, and the
// test of how many files the system lets the program open.
//
// Numbers are stored in an index either as right-aligned decimal texts of
// the key length or as 32-bit numbers encoded by LongKey.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::ui {

struct TTablePassesState {
  bool SeriesAskNew = false;       // CheckNumberInSeries offers a new series
  bool SeriesFromPrevious = true;  // a free range starts after the previous number
};
extern TTablePassesState TablePasses;
void ResetTablePasses();

// A free range of numbers (first and last, no fraction).
struct TFreeRange {
  double first = 0;
  double last = 0;
};

// 1 when the table has no live record, else the last key of the index
// (decoded with LongFromKey) + 1. NextLongNumber does not look at the
// record count (an empty index gives 1).
int32_t NextNumberAfterLastKey(recfile::TRecordFile* table, int index);
int32_t NextLongNumber(recfile::TRecordFile* table, int index);
// The last key of the index ("0" when the table is empty), right-aligned to
// the key length, plus one.
void NextFreeNumber(recfile::TRecordFile* table, int index, std::string& text);
void NextFreeNumberText(std::string& text, recfile::TRecordFile* table);  // index 1, at most 68

// An entry field's validation: an empty or zero number is refused
// ("Údaj nesmí být prázdný nebo nulový.", LastEntryCommand := 0); nothing
// after Esc (64) or leave (66).
void CheckNumberNotEmpty(std::string_view text);

// The number of a record being saved: a blank or taken number offers the
// free numbers; false refuses (LastEntryCommand := 0).
bool CheckNewRecordNumber(recfile::TRecordFile* table, const uint8_t* record, const uint8_t* before, int index,
                          std::string& text);
// Moves a requested number to the first free number at or after it.
void CheckNumberInSeries(int index, std::string& text, void* unused, recfile::TRecordFile* table);
// The free numbers from the requested number up to the next existing one
// (0 when it exists; at most 2,147,483,647).
int32_t FreeNumberRangeSize(recfile::TRecordFile* table, std::string_view text, int index);
// The free ranges of the index, walking it with a progress window; an
// interrupted walk answers the empty list.
std::vector<TFreeRange> FreeNumberRanges(recfile::TRecordFile* table, int index);
// The pick list "Volná čísla" of the free ranges; the text receives the
// first number of the chosen range, or is empty.
void FreeNumbersInSeries(std::string& text, recfile::TRecordFile* table, int index);

// Calls proc for every live record in record-number order with a progress
// window; a true answer rewrites the record (keys updated). Stop is set when
// the user interrupts.
using TRecordPassProc = std::function<bool(uint8_t* record, void* data)>;
void ProcessAllRecords(recfile::TRecordFile* table, void* data, bool& stop, const TRecordPassProc& proc);
// For i in 1..count(data): the record of key(i) in index 1 is read and
// rewritten when modify(record, modifyData) answers true.
void ProcessRecordsByKeys(recfile::TRecordFile* table, void* data, uint8_t* record, void* modifyData,
                          const std::function<bool(uint8_t* record, void* modifyData)>& modify,
                          const std::function<int32_t(void* data)>& count,
                          const std::function<std::string(int32_t i, void* data)>& key);

// The open-files test file name of number n: the number right-aligned in 4
// characters, leading blanks as "$", and ".DAT" ("$$$7.DAT").
std::string OpenFileTestName(int n);
// The folder the open-files test works in: a fresh folder made under this
// one (default: the system's temporary folder).
extern THook<std::string()> OpenFileTestBaseHook;
// The open-files test (a service command): opens test files until the
// first failure or 255, reports the count, closes them and deletes the
// files and the folder it made. Answers the count (0 when refused).
int CheckOpenFileLimit();

}  // namespace orb::ui
