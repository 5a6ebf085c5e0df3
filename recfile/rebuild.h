// Rebuilding a table from its data records alone: every live record of the
// data file B.DAT is copied (converted to the declared record length on the
// way) into a fresh data file, then every index is built anew from the
// records; records whose unique keys collide are logged to B.ERR and
// removed. While the data pass runs, the old data file is kept as B.SAV, so
// an interrupted rebuild is taken up again at the next attempt.
//
// Files of a table B (its Name; layouts in docs/formats.md):
//   B.DAT  the data file, renamed to B.SAV at the start of the data pass
//   B.SAV  the save copy; deleted when the data pass ends well
//   B.IX   the index file, built anew
//   B.DIA  the change-marking / journal file, deleted at the start
//   B.ERR  the log of rejected records (mode 0600: it holds raw records)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/data_file.h"
#include "recfile/record_file.h"

namespace orb::recfile {

// Program-wide state of the rebuild.
struct TRebuildState {
  // When on, the rebuild reports its duration at the end (the browse loop
  // switches it on around the rebuild chosen from its function menu).
  bool ShowRebuildTime = false;
  // Progress of the pass that runs: records (data pass) or keys (index
  // pass) done, against the total.
  int32_t ProgressCount = 0;
  int32_t ProgressTotal = 0;
  uint64_t LastRedrawMs = 0;
};
extern TRebuildState RebuildState;
void ResetRebuildState();

// The progress window of the passes (opened with an empty title, three
// text lines, a bar with the count against the total). Defaults: no window.
struct TRebuildProgressHooks {
  THook<void(std::string_view title)> Open{[](std::string_view) {}};
  THook<void(int line, std::string_view text)> SetLine{[](int, std::string_view) {}};
  THook<void(bool on)> CountDisplay{[](bool) {}};
  // Draws the bar, the percentage and the times. May set a failed engine
  // status to stop the rebuild (it then ends with 10460).
  THook<void(int32_t count, int32_t total)> Show{[](int32_t, int32_t) {}};
  THook<void()> Close{[] {}};
};
extern TRebuildProgressHooks RebuildProgressHooks;

// The report viewer, for the log of rejected records. Default: the viewer
// is not available yet; the log line says so and names the file.
extern THook<void(std::string_view fileName)> ViewReportHook;

// Puts the rebuild's state and hooks back to their start values (tests).
void ResetRebuildHooks();

// Rebuilds a closed table. The outcome is in the engine status; a rebuild
// that cannot be completed ends the program with run-time error 503 after
// its messages.
void RebuildRecordFile(TRecordFile* table);

// Reads the information record (the first 21 bytes of B.DAT, the file held
// exclusively for the moment). Accepted with an index count 0 ... 40 and a
// record length 0 ... 16,000: StoredLength becomes the record length and
// the answer is true. Otherwise the warning "Poškozená informační věta."
// with the caption of the data file, and false.
bool ReadInformationRecord(TRecordFile* table, TDataFileHeader& info);

// What the record-length field of a data file is, judged against the
// declared length and the file's size.
enum TStoredLengthKind : uint8_t {
  slSame,     // the declared length
  slOlder,    // a consistent older layout: convert from it
  slDamaged,  // a damaged field: the file holds records of the declared length
  slNeither,  // the size is a whole number of neither length
};
TStoredLengthKind JudgeStoredLength(int64_t stored, int32_t declared, int64_t fileSize, int64_t highest);

// Writes the declared record length (and, when it is outside 0 ... 40, the
// table's index count) into the information record of B.DAT, so that a
// rebuild reads the records with their true length. True when written.
bool RepairInformationRecord(TRecordFile* table);

// The progress step the passes call after every record (index number 0 in
// the data pass, the index in the index pass).
void RebuildProgress(int indexNumber);

// Names of the table's files.
std::string RebuildFileName(const TRecordFile* table, std::string_view extension);

}  // namespace orb::recfile
