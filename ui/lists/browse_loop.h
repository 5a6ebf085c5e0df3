// The browse and edit loop: the one screen through which a table is kept.
// A framed list window with the table's records in the order of its current
// index, the form window below it, a hint line, and a fixed set of keys
// (search, filter, new record, edit, copy, sort, delete, print, marking,
// import and export, rebuild and the table's own extra procedures). The
// loop runs the record browser again and again and performs the command
// that ended each browse.
//
// The module's per-call hooks (BrowseFilterHook, BrowseCommandHook,
// BrowseHintHook, BrowseMenuKeyHook) are taken at the start of a call and their defaults put
// back at once, so they apply to that one call only.
//
// Two form modes. The loop calls the module's form procedure with create
// true once at its start. A form procedure that builds the form then (the
// table's FormWindow and its Form, the list giving up WindowHeight rows at
// its bottom to it) keeps the form below the list for the whole loop: new
// records, copies and edits run in place in that form, and the module's
// current-record procedure shows the record under the cursor in it
// (ShowRecordInForm); a window alone built then (a detail pane) also counts
// as below the list. A form procedure that builds nothing at the start
// leaves the form to each edit: the record form runs as a dialog and calls
// the form procedure with create false to build it.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"

namespace orb::ui {

// (table): draws the texts on the list's frame.
using TBrowseFrameProc = std::function<void(recfile::TRecordFile* table)>;
// (table): lets the user choose the index (command 39).
using TSortProc = std::function<void(recfile::TRecordFile* table)>;

struct TBrowseLoopState {
  uint8_t BrowseInitialCommand = 0;  // for the first browse of the next loop; taken once
  bool BrowseMarksAllowed = true;
  bool BrowseMarksAllowedInSelect = false;
  // false keeps the filter the module set for the loop it starts next; a
  // loop started from inside that one (a code lookup of its form) starts
  // unfiltered again.
  bool BrowseStartStandard = true;
  bool InBrowseLoop = false;  // true while a loop runs
};
extern TBrowseLoopState BrowseLoopState;

// Per-call hooks of the module.
extern THook<bool(recfile::TRecordFile* table)> BrowseFilterHook;   // false skips the after-browse handling
extern THook<bool(recfile::TRecordFile* table)> BrowseCommandHook;  // false: the module did the command
extern THook<void(recfile::TRecordFile* table, bool selectMode)> BrowseHintHook;  // ShowBrowseHints
// True when the module takes F10 (command 32) for itself instead of the
// list's function menu; by default the menu opens.
extern THook<bool(recfile::TRecordFile* table)> BrowseMenuKeyHook;
// F4 over marked records: called for each marked record just read, before
// its form opens; false passes the record over (the module says why) and the
// walk goes on with the next marked one. By default every one is edited.
extern THook<bool(recfile::TRecordFile* table)> BrowseEditMarkedHook;

// The stations' record-in-use registry around an edit (the program shell
// stores them). Defaults: nothing to mark or release.
extern THook<void(recfile::TRecordFile* table)> MarkRecordInUseHook;
extern THook<void(recfile::TRecordFile* table)> ReleaseRecordInUseHook;

void ResetBrowseLoop();

// True while the list shows and the table's form stands below it (its form
// window and entry screen exist).
bool IsFormBelowList(const recfile::TRecordFile* table);

// For a current-record procedure of a list whose form stands below it: reads
// the live record number into record, lets the table's PrepareForm take it
// into the form's values and draws the form. A row without a readable live
// record (an empty row, a record another station holds, one deleted
// meanwhile) shows the empty (zeroed) record. Nothing happens without a form
// below the list.
void ShowRecordInForm(recfile::TRecordFile* table, uint8_t* record, int32_t number);

// The rows of the list whose loop runs, drawn again in its window (made anew
// while the form below it is edited, the list giving up rows to it): the
// heading, the rows around the current record and the frame texts. Only
// drawn: no key is read. The record being edited, the list's place and the
// engine status stay as they were. Nothing happens for a table whose loop
// does not run.
void RedrawBrowseRows(recfile::TRecordFile* table);

// False when the loop ended in select mode with a record chosen (its image
// in record, its number and key in CurrentRecord and CurrentKeyText); true
// for every other end. A control record that does not exist gives false at
// once; a user without access to the table (level 255) is told so and gets
// true.
bool BrowseLoop(recfile::TRecordFile* table, bool selectMode, const TFormProc& formProc, uint8_t left, uint8_t top,
                uint8_t right, uint8_t bottom, std::string_view title, const TBuildRowProc& buildRow,
                const TDrawRowProc& drawRow, const TCurrentRecordProc& currentRecord, const TBrowseFrameProc& frameProc,
                const TSearchFormProc& searchForm, const TSearchKeyProc& searchKey, const TBrowseMarkTest& markedTest,
                const TNewRecordProc& newRecord, const TSortProc& sortProc, uint8_t* saved, uint8_t* record);

}  // namespace orb::ui
