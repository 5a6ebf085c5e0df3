// Numbered tables and passes over a table: the next number of an index, the
// free numbers of a series (their sizes and ranges), changing records of a
// table in one pass with the record walk's progress, and the test of how
// many files the system lets the program open. Nothing here draws: progress
// goes through the record engine's progress hooks, questions and reports
// through base/program_hooks.h. The checks of a typed number in an entry
// field and the pick list of free numbers are ui/lists/table_passes.h.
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

namespace orb::common {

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

// The free numbers from the requested number up to the next existing one
// (0 when it exists; at most 2,147,483,647).
int32_t FreeNumberRangeSize(recfile::TRecordFile* table, std::string_view text, int index);
// The free ranges of the index, walking it with a progress window; an
// interrupted walk answers the empty list.
std::vector<TFreeRange> FreeNumberRanges(recfile::TRecordFile* table, int index);

// What the number checks of an entry field share with the passes: the table
// is open, the key length of an index (at least 1), the value of a number
// text (leading digits after blanks), a number right-aligned to a width and
// the last key of an index (false when it has none; the engine status is
// reset then).
bool IsNumberedTableOpen(const recfile::TRecordFile* table);
int NumberKeyLength(recfile::TRecordFile* table, int index);
double NumberTextValue(std::string_view text);
std::string WholeNumberText(double value);
std::string AlignedNumberText(double value, int width);
bool LastIndexKey(recfile::TRecordFile* table, int index, std::string& key, int32_t& number);

// Calls proc for every live record in record-number order with a progress
// window; a true answer rewrites the record (keys updated). Stop is set when
// the user interrupts.
using TRecordPassProc = std::function<bool(uint8_t* record, void* data)>;
void ProcessAllRecords(recfile::TRecordFile* table, void* data, bool& stop, const TRecordPassProc& proc);
// The same pass answering how many records it rewrote: each is rewritten
// over the image read, so a record another station changed meanwhile keeps
// its contents; with a name routine such a record is named in the program
// log (and the engine status cleared), without one the status stays set.
int32_t RewriteRecords(recfile::TRecordFile* table, bool& stop, const std::function<bool(uint8_t* record)>& change,
                       const std::function<std::string(const uint8_t* record)>& name);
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
// The open-files test (a service command): asks whether to go on
// (QuestionHook), opens test files until the first failure or 255, reports
// the count (ReportHook), closes them and deletes the files and the folder
// it made. Answers the count (0 when refused).
int CheckOpenFileLimit();

}  // namespace orb::common
