// Rights checks of a table's list and form, the empty-table questions, the
// list window's fit on the screen, the remembered browse places and the
// work tables that modules create empty for a list.
//
// Access levels (the program shell's rights service answers them for the
// table's AccessArea): 0 full access, 1 read, new and edit, 2 read only,
// 3 read and new, 255 denied.
//
//   operation                      allowed for levels
//   look at the table              0, 1, 2, 3
//   new record                     0, 1, 3
//   save a record                  0, 1; 3 only for a new record
//   delete records                 0
//   edit fields of the form        all but 2
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::ui {

inline constexpr uint8_t kAccessFull = 0;
inline constexpr uint8_t kAccessReadNewEdit = 1;
inline constexpr uint8_t kAccessReadOnly = 2;
inline constexpr uint8_t kAccessReadNew = 3;
inline constexpr uint8_t kAccessDenied = 255;

// The reserved rows at the bottom of the screen the list never reaches.
inline constexpr int kBrowseReservedRows = 3;

// The rights service of the program shell (stored at start-up). Defaults:
// full access for every area; the level names of the rights service.
struct TBrowseAccessHooks {
  THook<uint8_t(uint16_t area)> Level{[](uint16_t) -> uint8_t { return 0; }};
  THook<std::string(uint8_t level)> LevelName;  // default: BrowseAccessLevelText
  TBrowseAccessHooks();
};
extern TBrowseAccessHooks BrowseAccessHooks;

struct TBrowseAccessState {
  // Keeps the filtered browse when it finds nothing (set by some modules).
  bool KeepFilterWhenEmpty = false;
};
extern TBrowseAccessState BrowseAccessState;
void ResetBrowseAccess();  // state and hooks back to their defaults (tests)

// The level's text padded to 16 characters ("???" for unknown levels).
std::string BrowseAccessLevelText(uint8_t level);

uint8_t BrowserAccessLevel(recfile::TRecordFile* table);
void ReportAccessDenied();
void ReportNoAccessToFile(recfile::TRecordFile* table);
void ReportActionNotAllowed(recfile::TRecordFile* table, std::string_view action);
// Levels 2 and 255: reports "Nový záznam", sets BrowseCommand to 4 when the
// table has no live record (else 0) and answers false.
bool NewRecordAllowed(recfile::TRecordFile* table);
// Refused for levels 2 and 255, and for 3 on an existing record (UpdateMode
// set); a refusal reports "Uložení záznamu" and sets BrowseCommand to 0.
bool SaveRecordAllowed(recfile::TRecordFile* table);
// Any level but 0 reports "Zrušení záznamu" and answers false; level 0
// deletes the marked records, or the current one, through the selection
// service (which asks first) and answers true.
bool DeleteRecordAllowed(recfile::TRecordFile* table, uint8_t* record);
// The form is read-only for level 2.
bool FormReadOnly(recfile::TRecordFile* table);
// Import and the empty-table offers add records: the same right as a new
// record, without a report.
bool MayAddRecords(recfile::TRecordFile* table);
// Rebuilding a table needs full access.
bool MayRebuild(recfile::TRecordFile* table);

bool AskNewRecords(recfile::TRecordFile* table);
bool AskImportRecords(recfile::TRecordFile* table);
void ReportEmptyFile(recfile::TRecordFile* table);

// The list's bottom for a window whose bottom row is bottomRow and whose
// form takes WindowHeight rows below it; screenRows is the screen's height.
// A list bottom below row 5 or above lastRow - 2 gives the whole height to
// the list (WindowHeight := 0) and answers 0.
int FitBrowseToScreen(recfile::TRecordFile* table, int bottomRow, int& listBottom, int& lastRow,
                      int screenRows);
int FitBrowseToScreenHigh(recfile::TRecordFile* table, int bottomRow, int& listBottom, int& lastRow,
                          int screenRows);

// The remembered place of a table (while the user-environment file is
// open): restore copies it into the control record and positions on its
// record, or on the first key of CurrentKey when that record is gone.
void RestoreBrowsePlace(recfile::TRecordFile* table, uint8_t* record);
void RememberBrowsePlace(recfile::TRecordFile* table);

// Work tables of a list: created anew and empty, then opened; a failure
// disposes of the control record and answers false.
bool OpenBrowserFile(recfile::PRecordFile& table);
void CloseBrowserFile(recfile::PRecordFile& table);

}  // namespace orb::ui
