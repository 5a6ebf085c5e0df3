// The empty-table questions of a list, the list window's fit on the screen
// and the remembered browse places. The rights checks and the work tables
// of a list draw nothing and are common/record_access.h.
#pragma once
#include <cstdint>

#include "common/record_access.h"
#include "recfile/record_file.h"

namespace orb::ui {
using namespace orb::common;

// The reserved rows at the bottom of the screen the list never reaches.
inline constexpr int kBrowseReservedRows = 3;

struct TBrowseAccessState {
  // Keeps the filtered browse when it finds nothing (set by some modules).
  bool KeepFilterWhenEmpty = false;
};
extern TBrowseAccessState BrowseAccessState;
void ResetBrowseAccess();  // state, and the hooks of common/record_access.h, back to their defaults (tests)

bool AskNewRecords(recfile::TRecordFile* table);
bool AskImportRecords(recfile::TRecordFile* table);
void ReportEmptyFile(recfile::TRecordFile* table);

// The list's bottom for a window whose bottom row is bottomRow and whose
// form takes WindowHeight rows below it; screenRows is the screen's height.
// A list bottom below row 5 or above lastRow - 2 gives the whole height to
// the list (WindowHeight := 0) and answers 0.
int FitBrowseToScreen(recfile::TRecordFile* table, int bottomRow, int& listBottom, int& lastRow, int screenRows);
int FitBrowseToScreenHigh(recfile::TRecordFile* table, int bottomRow, int& listBottom, int& lastRow, int screenRows);

// The remembered place of a table (while the user-environment file is
// open): restore copies it into the control record and positions on its
// record, or on the first key of CurrentKey when that record is gone.
void RestoreBrowsePlace(recfile::TRecordFile* table, uint8_t* record);
void RememberBrowsePlace(recfile::TRecordFile* table);

}  // namespace orb::ui
