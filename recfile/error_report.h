// Reporting a failure of the engine or of the record layer: one error box
// through the message hooks (base/program_hooks.h) and one line in the
// program log. The retry loop and every table operation report through
// ReportRecordFileError; modules call it too after a failed operation of
// their own.
//
// The reports take what they need of a table's control record as a
// TRecordFileView (state word, name, description), so they can be used
// before and beside the full control record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::recfile {

inline constexpr uint16_t RecordFileClosedMagic = 0x4321;  // allocated and closed
inline constexpr uint16_t RecordFileOpenMagic = 0x1234;

struct TRecordFileView {
  uint16_t Magic = 0;            // any other value: not a control record
  std::string_view Name;         // path and name without extension
  std::string_view Description;  // the table's title
};

// Program-wide state of the reports.
struct TErrorReportState {
  // The index whose key operation failed last (set by the key operations);
  // the next report shows it once and clears it. 0 when none.
  uint8_t FailingKeyNumber = 0;
};
extern TErrorReportState ErrorReportState;
void ResetErrorReportState();

// "Chyba : [n] - text" for the current engine error; with markup the number
// is enclosed in the colour byte 1 (for boxes), without it the line is for
// the log.
std::string EngineErrorLine(bool markup);
std::string EngineErrorLineFor(int32_t number, bool markup);

// The heading of a message about one of the table's files: the boxed
// description, "Soubor : ", the full path of Name with the extension (added
// only when the name has none) in colour 1, and a line break. Empty when
// the control record is not allocated (nullptr or a wrong state word).
std::string RecordFileCaption(const TRecordFileView* table, std::string_view extension);

// Shows and logs the current engine error for the table; nothing when the
// engine status is OK. While the error boxes are held (below) the box waits
// for their release; the log line is written at once.
void ReportRecordFileError(const TRecordFileView* table);

// A save unit holds its tables' write sections until it ends: a box shown
// inside it would keep every other station out of those tables until the
// operator presses a key. The unit holds the record layer's error boxes
// from its first table on and shows them, in order, once it has released
// its tables. Nested holds are counted; the last release shows the boxes.
void HoldRecordFileErrorBoxes();
void ReleaseRecordFileErrorBoxes();
// A box of the record layer's own checks (a duplicate key, a blank key)
// shown as a warning or, with report, as a report; held as the error boxes
// are.
void ShowRecordLayerBox(const std::string& text, bool report = false);

// True when the table is open; otherwise warns that the file is not open
// (or that the control record has no memory) and answers false.
bool CheckRecordFileOpen(const TRecordFileView* table);

// The warning of a search that matched nothing.
void ShowNoRecordFound(std::string_view heading);
// The warning that the record `what` (at most 68 characters, blanks
// trimmed) was not found; nothing but the open check's warning when the
// table is not open.
void ShowRecordNotFound(const TRecordFileView* table, std::string_view what);

}  // namespace orb::recfile
