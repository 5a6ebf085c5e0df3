// Commands the browse loop performs on a list: the hint lines, the function
// menu behind F10, the filter key F2, the marking of records (Enter, plus,
// minus), the after-browse handling of an empty range or an engine error,
// the window-size keys, the key-range setters and the list printing of F9.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/record_browser.h"

namespace orb::ui {

// The hint texts of keep mode and select mode.
std::string_view BrowseKeepHints();
std::string_view BrowseSelectHints();
// The default BrowseHintHook.
void ShowBrowseHints(recfile::TRecordFile* table, bool selectMode);
// The hint text of keep or select mode without the keys named ("F3", "F5"):
// a list whose keys do nothing there does not show them.
std::string BrowseHintsWithout(bool selectMode, std::initializer_list<std::string_view> keys);

struct TBrowseCommandsState {
  // The plus key's filter (record image); accepts every record by default.
  std::function<bool(const uint8_t* record)> BrowseSelectFilter;
  // By table: the commands its F10 menu leaves out (TBrowseMenuLeftOut).
  std::vector<std::pair<const recfile::TRecordFile*, std::vector<uint8_t>>> MenuLeftOut;
};
extern TBrowseCommandsState BrowseCommands;
void ResetBrowseCommands();

// While it lives, the F10 menu of the table's list leaves out the commands:
// those of the keys that its hint line leaves out because the list refuses
// them. Lists of other tables, a lookup's among them, keep their menus.
class TBrowseMenuLeftOut {
 public:
  TBrowseMenuLeftOut(const recfile::TRecordFile* table, std::vector<uint8_t> commands);
  ~TBrowseMenuLeftOut();
  TBrowseMenuLeftOut(const TBrowseMenuLeftOut&) = delete;
  TBrowseMenuLeftOut& operator=(const TBrowseMenuLeftOut&) = delete;
};

// The rebuild of an open table after an engine error and by the menu's
// "Rekonstrukce dat": the record layer's RebuildOpenTable (true when it was
// rebuilt); tests put their own in.
extern THook<bool(recfile::TRecordFile* table)> RebuildOpenTableHook;

// "[Ctrl" with the arrows up and down and "]" on the bottom frame line of
// the list window, two columns right of its left frame column.
void DrawWindowSizeHint(recfile::TRecordFile* table);

// The search dialog's procedures: the form adds its fields to the dialog's
// entry screen; the key procedure makes the key text from the values.
using TSearchFormProc = std::function<void(TEntryScreen& screen, recfile::TRecordFile* table, bool fromMenu)>;
using TSearchKeyProc = std::function<void(std::string& key, int spare, recfile::TRecordFile* table)>;
// The search dialog's width for its next use (then cleared); 0: 72.
extern uint8_t SearchDialogWidth;
// The global-register setting "Hledani_ExitBezTlacitka": the dialog without
// buttons, confirmed by any command it does not handle. Default: off.
extern THook<bool()> QuickSearchSettingHook;
// Command 1 (a typed character; fromMenu false) or the menu's search: the
// dialog over the table's current index; a key found moves the list to it.
void SearchDialog(recfile::TRecordFile* table, const TSearchFormProc& searchForm, const TSearchKeyProc& searchKey,
                  bool fromMenu);

// The F10 menu: one item per command, in order; blank rows (command 0 and
// an empty text) separate the groups. Item texts begin with their hot key
// ("1. " .. "9. ", then "A. " ...).
struct TBrowseMenuItem {
  std::string text;
  uint8_t command = 0;
};
std::vector<TBrowseMenuItem> BrowseFunctionMenuItems(recfile::TRecordFile* table);
// Runs the menu; the chosen item's command, 0 for Esc.
uint8_t BrowseFunctionMenu(recfile::TRecordFile* table);

// After each browse of the loop: an empty range drops the filter or the key
// range, an empty table offers import or new records (when the user may add
// records), an engine error offers the rebuild (full access only) or stops
// the program with 501.
void HandleBrowseResult(recfile::TRecordFile* table, const std::function<bool(recfile::TRecordFile*)>& filterHook);

// F2: the filter on or off.
void ToggleBrowseFilter(recfile::TRecordFile* table, const TBrowseMarkTest& markedTest);
// The table's filter test (record image) as a browser mark test.
TBrowseMarkTest TableMarkTest(recfile::TRecordFile* table);
// Plus: toggles the mark of every record the select filter accepts.
void SelectRecordsByFilter(recfile::TRecordFile* table, uint8_t* record,
                           const std::function<bool(const uint8_t*)>& filter);
// Minus: removes every mark.
void ClearAllMarks(recfile::TRecordFile* table);

// Ctrl+Down (44) grows and Ctrl+Up (45) shrinks the list window, the form
// window below giving or taking the row.
void ResizeBrowseWindow(recfile::TRecordFile* table);

// Makes the list window end at listBottom and the form window below it
// start at formTop (outer rows), redrawing the form's entry screen in it;
// false when a window could not be made.
bool MoveListFormBoundary(recfile::TRecordFile* table, int listBottom, int formTop);

bool SearchByField(recfile::TRecordFile* table, uint8_t* record, std::string_view text, int index, bool fromStart);
void SetBrowseKeyRange(recfile::TRecordFile* table, std::string_view lower, std::string_view upper);
void ClearBrowseKeyRange(recfile::TRecordFile* table);
void SetBrowseKeyAndRange(recfile::TRecordFile* table, std::string_view key, int index);
std::string MarkText(bool on);
bool IsBlankText(std::string_view text);

// The report output of the list printing (the printing subsystem stores
// its routines). Open answers false while no output exists; the list
// printing then stops.
struct TListReportHooks {
  THook<bool(std::string_view reportName, recfile::TPlainProc pageHeader)> Open{
      [](std::string_view, recfile::TPlainProc) { return false; }};
  THook<void()> Close{[] {}};
  THook<void(std::string_view reportName)> View{[](std::string_view) {}};
  THook<std::string()> ListFolder{[] { return std::string(); }};
  THook<std::string()> PeriodListExt{[] { return std::string(".LST"); }};
};
extern TListReportHooks ListReportHooks;
// F9 without the table's own print command: the marked records (or the
// current one) through ListPrintRecord. False when nothing was printed.
bool PrintBrowseList(recfile::TRecordFile* table, uint8_t* record, bool marksAllowed);

}  // namespace orb::ui
