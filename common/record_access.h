// Rights checks of a table's list and form (reported through the base
// hooks) and the work tables that modules create empty for a list. The
// empty-table questions, the list window's fit and the remembered browse
// places are ui/lists/browse_access.h.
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

namespace orb::common {

inline constexpr uint8_t kAccessFull = 0;
inline constexpr uint8_t kAccessReadNewEdit = 1;
inline constexpr uint8_t kAccessReadOnly = 2;
inline constexpr uint8_t kAccessReadNew = 3;
inline constexpr uint8_t kAccessDenied = 255;

// The rights service of the program shell (stored at start-up). Defaults:
// full access for every area; the level names of the rights service.
struct TBrowseAccessHooks {
  THook<uint8_t(uint16_t area)> Level{[](uint16_t) -> uint8_t { return 0; }};
  THook<std::string(uint8_t level)> LevelName;  // default: BrowseAccessLevelText
  TBrowseAccessHooks();
};
extern TBrowseAccessHooks BrowseAccessHooks;
void ResetRecordAccess();  // hooks back to their defaults (tests)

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

// Work tables of a list: created anew and empty, then opened; a failure
// disposes of the control record and answers false.
bool OpenBrowserFile(recfile::PRecordFile& table);
void CloseBrowserFile(recfile::PRecordFile& table);

}  // namespace orb::common
