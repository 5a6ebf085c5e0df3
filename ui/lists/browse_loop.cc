#include "ui/lists/browse_loop.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browser_rows.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/screen_inventory.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::ui {

using recfile::TRecordFile;

TBrowseLoopState BrowseLoopState;
THook<bool(TRecordFile*)> BrowseFilterHook{[](TRecordFile*) { return true; }};
THook<bool(TRecordFile*)> BrowseCommandHook{[](TRecordFile*) { return true; }};
THook<void(TRecordFile*, bool)> BrowseHintHook{[](TRecordFile* t, bool select) { ShowBrowseHints(t, select); }};
THook<bool(TRecordFile*)> BrowseMenuKeyHook{[](TRecordFile*) { return false; }};
THook<bool(TRecordFile*)> BrowseEditMarkedHook{[](TRecordFile*) { return true; }};
THook<void(TRecordFile*)> MarkRecordInUseHook{[](TRecordFile*) {}};
THook<void(TRecordFile*)> ReleaseRecordInUseHook{[](TRecordFile*) {}};

void ResetBrowseLoop() {
  BrowseLoopState = TBrowseLoopState{};
  BrowseFilterHook.Reset();
  BrowseCommandHook.Reset();
  BrowseHintHook.Reset();
  BrowseMenuKeyHook.Reset();
  BrowseEditMarkedHook.Reset();
  MarkRecordInUseHook.Reset();
  ReleaseRecordInUseHook.Reset();
}

namespace {

TWindow* AsWindow(void* w) { return static_cast<TWindow*>(w); }

// A module's table procedure (an item of the list's menu). One that leaves a
// further list command in BrowseCommand (the partner analysis asks for the
// print of its results, 41) has it performed first in the next pass.
void RunTableProcedure(TRecordFile* table, recfile::TTableProc procedure) {
  if (procedure == nullptr) return;
  const uint8_t asked = table->BrowseCommand;
  procedure(table);
  if (table->BrowseCommand != asked && table->BrowseCommand != 0)
    BrowseLoopState.BrowseInitialCommand = table->BrowseCommand;
}

void MakeCurrent(void* w) {
  if (TWindow* win = AsWindow(w)) SetCurrentWindow(win->Inner());
}

// The edit of one record (F4): the in-use check of the stations, the key
// text rebuilt, the record marked in use around the form.
struct TEditContext {
  TRecordFile* table = nullptr;
  const TNewRecordProc* newRecord = nullptr;
  const TFormProc* formProc = nullptr;
  uint8_t* saved = nullptr;
  bool dialog = false;  // the form runs as a dialog (none stands below the list)
  std::function<bool(TRecordFile*)> mayEditMarked;
  bool busy = false;  // another station holds the record
  bool cancelled = false;
};
TEditContext* gEdit = nullptr;

void EditOne(TEditContext& e, uint8_t* record, int32_t number) {
  TRecordFile* t = e.table;
  t->CurrentRecord = number;
  if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(t)) {
    t->BrowseResult = 0;
    e.busy = true;
    return;
  }
  recfile::BuildKeyString(t->CurrentKeyText, t->KeyBuilder, record, t->CurrentKey);
  MarkRecordInUseHook(t);
  if (EditRecordForm(t, e.dialog, true, *e.newRecord, *e.formProc, e.saved, record) != 0) e.cancelled = true;
  ReleaseRecordInUseHook(t);
}

bool EditSelected(TRecordFile* table, uint8_t* record) {
  if (gEdit == nullptr) return false;
  if (gEdit->mayEditMarked && !gEdit->mayEditMarked(table)) return true;
  EditOne(*gEdit, record, table->CurrentRecord);
  return !gEdit->busy && !gEdit->cancelled;
}

void CloseWindowOf(void*& slot) {
  TWindow* w = AsWindow(slot);
  if (w != nullptr) DisposeWindow(w);
  slot = nullptr;
}

}  // namespace

bool IsFormBelowList(const TRecordFile* table) {
  return recfile::IsRecordFileAllocated(table) && table->BrowseWindow != nullptr && table->FormWindow != nullptr &&
         table->Form != nullptr;
}

void ShowRecordInForm(TRecordFile* table, uint8_t* record, int32_t number) {
  if (!IsFormBelowList(table) || record == nullptr || table->RecordLength == 0) return;
  TEntryScreen* form = RecordFormScreen(table);
  // A row without a readable live record shows an empty form, never the
  // values of the row read before it.
  bool live = false;
  if (number > 0) {
    const recfile::TEngineStatus before = recfile::EngineStatus();
    live = recfile::EngineReadRecord(table->Block, number, record) && !recfile::IsPointerSet(record);
    recfile::EngineStatus() = before;  // the browser's status is not this read's
  }
  if (!live) std::memset(record, 0, table->RecordLength);
  if (table->PrepareForm != nullptr) table->PrepareForm(form, record);
  const TWindowArea current = CurrentWindow();
  MakeCurrent(table->FormWindow);
  DrawEntryScreen(*form);
  SetCurrentWindow(current);
}

namespace {

// The row procedures and record buffer of the innermost running loop, for
// RedrawBrowseRows.
struct TLoopRows {
  TRecordFile* table;
  const TBuildRowProc& buildRow;
  const TDrawRowProc& drawRow;
  const TBrowseFrameProc& frame;
  uint8_t* record;
};
const TLoopRows* gLoopRows = nullptr;

}  // namespace

void RedrawBrowseRows(TRecordFile* table) {
  const TLoopRows* loop = gLoopRows;
  if (loop == nullptr || loop->table != table || table->BrowseWindow == nullptr || loop->record == nullptr) return;
  const TWindowArea in = AsWindow(table->BrowseWindow)->Inner();
  if (in.bottom - in.top < 1) return;  // no row below the heading
  // The rows are read through the loop's own buffer (a module's row text
  // may read the record from there); the record being edited in it is put
  // back after, and the engine status too.
  const std::string edited(reinterpret_cast<const char*>(loop->record), table->RecordLength);
  const recfile::TEngineStatus before = recfile::EngineStatus();
  ClearBrowseRowCache(table);
  DrawBrowsePage(table->Block, table->CurrentKey, table->LowKey, table->HighKey, in.top + 1, in.bottom - in.top,
                 int16_t(table->WindowRow), int16_t(table->FirstColumn), loop->record, table->RecordLength,
                 table->CurrentRecord, table->CurrentKeyText, loop->buildRow, loop->drawRow);
  std::memcpy(loop->record, edited.data(), edited.size());
  recfile::EngineStatus() = before;
  ClearBrowseRowCache(table);  // the loop's next browse draws every row anew
  if (loop->frame) loop->frame(table);
}

namespace {

// The hooks a module set for this list: taken for the loop, their defaults
// put back at once so that a list the loop opens starts without them.
struct TModuleBrowseHooks {
  const bool moduleCommands = !BrowseCommandHook.IsDefault(), moduleMenuKey = !BrowseMenuKeyHook.IsDefault();
  const std::function<bool(TRecordFile*)> filter = BrowseFilterHook.Get();
  const std::function<bool(TRecordFile*)> command = BrowseCommandHook.Get();
  const std::function<void(TRecordFile*, bool)> hint = BrowseHintHook.Get();
  const std::function<bool(TRecordFile*)> menuKey = BrowseMenuKeyHook.Get();
  const std::function<bool(TRecordFile*)> editMarked = BrowseEditMarkedHook.Get();
  TModuleBrowseHooks() {
    BrowseFilterHook.Reset();
    BrowseCommandHook.Reset();
    BrowseHintHook.Reset();
    BrowseMenuKeyHook.Reset();
    BrowseEditMarkedHook.Reset();
  }
};

// The list's rows browsed once, then the after-browse handling, the window's
// size and the menu; true when the command the browse ended with is to be
// performed, false when the list is browsed again.
bool BrowseOnce(TRecordFile* table, const TModuleBrowseHooks& hooks, const TBuildRowProc& buildRow,
                const TDrawRowProc& drawRow, const TCurrentRecordProc& currentRecord, uint8_t* record) {
  const auto& filterHook = hooks.filter;
  const auto& menuKeyHook = hooks.menuKey;
  const auto& commandHook = hooks.command;
  ClearBrowseRowCache(table);
  const TWindowArea in = AsWindow(table->BrowseWindow)->Inner();
  int16_t row = int16_t(table->WindowRow);
  int16_t column = int16_t(table->FirstColumn);
  uint16_t length = table->RecordLength;
  uint8_t command = table->BrowseCommand;
  table->BrowseResult = BrowseByKey(table->Block, false, table->CurrentKey, table->LowKey, table->HighKey, in.top + 1,
                                    in.bottom - in.top, row, column, record, length, table->CurrentRecord,
                                    table->CurrentKeyText, command, nullptr, buildRow, drawRow, currentRecord);
  table->WindowRow = uint16_t(row);
  table->FirstColumn = uint16_t(column);
  table->BrowseCommand = command;
  if (table->BrowseResult == -1) {
    table->BrowseCommand = bcNoMemory;
  } else {
    // Step 5: after-browse handling, window sizes, the menu.
    HandleBrowseResult(table, filterHook);
    if (table->BrowseCommand == 44 || table->BrowseCommand == 45) ResizeBrowseWindow(table);
    // F10 opens the list's function menu, unless the module takes the
    // key for a command of its own (its command hook then sees 32).
    if (table->BrowseCommand == 32 && !menuKeyHook(table)) table->BrowseCommand = BrowseFunctionMenu(table);
    // Step 6: the module sees the command first. A false answer means the
    // module did the command (or dropped it): the list is browsed again
    // with the command the hook left. The browser performs a command it
    // is given before it reads a key, so the command the hook was shown
    // and left in place is cleared: browsed again, it would end the
    // browse at once and come back to the hook for ever.
    const uint8_t shown = table->BrowseCommand;
    if (!commandHook(table)) {
      if (table->BrowseCommand == shown) table->BrowseCommand = 0;
      return false;
    }
  }
  return true;
}

// What a browse loop performs of the commands the module left to it.
struct TBrowseCommandRun {
  TRecordFile* table;
  bool selectMode, marksAllowed, dialogForm;
  const TFormProc& formProc;
  const TNewRecordProc& newRecord;
  const TSortProc& sortProc;
  const TSearchFormProc& searchForm;
  const TSearchKeyProc& searchKey;
  const TBrowseMarkTest& markedTest;
  const std::function<bool(TRecordFile*)>& editMarkedHook;
  uint8_t* saved;
  uint8_t* record;
  bool result = true, running = true, nextPass = true;

  void Perform(uint8_t cmd);
};

// Step 7: perform the command.
void TBrowseCommandRun::Perform(uint8_t cmd) {
  switch (cmd) {
    case 1: SearchDialog(table, searchForm, searchKey, false); break;
    case 2:
      if (selectMode) {
        result = false;
        running = false;
      } else if (marksAllowed) {
        recfile::ToggleRecordMark(table, table->CurrentRecord, recfile::SelectionState.Selection);
        table->BrowseCommand = IsSelectionBrowse() ? 0 : bcDown;
        nextPass = false;  // straight back to the browse
      }
      break;
    case 4: running = false; break;
    case 32:
      // The menu's rebuild item, which reports how long it took.
      if (MayRebuild(table)) {
        recfile::RebuildState.ShowRebuildTime = true;
        RebuildOpenTableHook(table);
        recfile::RebuildState.ShowRebuildTime = false;
      } else {
        ReportActionNotAllowed(table, "Rekonstrukce dat");
      }
      break;
    case 34: ToggleBrowseFilter(table, markedTest); break;
    case 35:
      if (NewRecordAllowed(table)) {
        RecordFormState.ClearNewRecord = true;
        EditRecordForm(table, dialogForm, false, newRecord, formProc, saved, record);
      }
      break;
    case 36: {
      TEditContext e{table, &newRecord, &formProc, saved, dialogForm, editMarkedHook};
      const int32_t marks = recfile::SelectedRecordCount(recfile::SelectionState.Selection);
      if (marks > 0 && marksAllowed) {
        TEditContext* outer = gEdit;
        gEdit = &e;
        const bool ok =
            recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", table, record, EditSelected);
        gEdit = outer;
        if (!ok && !e.busy && !e.cancelled) running = false;  // the selection could not be positioned
      } else {
        EditOne(e, record, table->CurrentRecord);
      }
      break;
    }
    case 37:
      if (NewRecordAllowed(table) && ConfirmRecordCopy(table)) {
        RecordFormState.ClearNewRecord = false;
        EditRecordForm(table, dialogForm, false, newRecord, formProc, saved, record);
        RecordFormState.ClearNewRecord = true;
      }
      break;
    case 38: RunTableProcedure(table, table->Procedure38); break;
    case 39:
      if (sortProc) sortProc(table);
      break;
    case 40: DeleteRecordAllowed(table, record); break;
    case 41: PrintBrowseList(table, record, marksAllowed); break;
    case 42:
      if (marksAllowed) SelectRecordsByFilter(table, record, BrowseCommands.BrowseSelectFilter);
      break;
    case 43:
      if (marksAllowed) ClearAllMarks(table);
      break;
    case 48:
      // An import adds records.
      if (table->Procedure48 != nullptr) {
        if (MayAddRecords(table)) table->Procedure48(table);
        else ReportActionNotAllowed(table, "Import dat");
      }
      break;
    case 49: RunTableProcedure(table, table->Procedure49); break;
    case 50: RunTableProcedure(table, table->Procedure50); break;
    case 51: RunTableProcedure(table, table->Procedure51); break;
    case bcNoMemory:
      ShowNoMemoryBox();
      running = false;
      break;
    default: break;
  }
}

}  // namespace

bool BrowseLoop(TRecordFile* table, bool selectMode, const TFormProc& formProc, uint8_t left, uint8_t top,
                uint8_t right, uint8_t bottom, std::string_view title, const TBuildRowProc& buildRow,
                const TDrawRowProc& drawRow, const TCurrentRecordProc& currentRecord, const TBrowseFrameProc& frameProc,
                const TSearchFormProc& searchForm, const TSearchKeyProc& searchKey, const TBrowseMarkTest& markedTest,
                const TNewRecordProc& newRecord, const TSortProc& sortProc, uint8_t* saved, uint8_t* record) {
  if (!recfile::IsRecordFileAllocated(table)) return false;
  TBrowseLoopState& S = BrowseLoopState;
  const bool oldInLoop = S.InBrowseLoop;
  S.InBrowseLoop = true;
  const TModuleBrowseHooks hooks;

  // A user without access to the table does not see it.
  if (BrowserAccessLevel(table) == kAccessDenied) {
    ReportNoAccessToFile(table);
    S.InBrowseLoop = oldInLoop;
    return true;
  }

  if (table->KeepPlace != 0) RestoreBrowsePlace(table, record);
  table->KeepCurrent = 0;
  const bool marksAllowed = selectMode ? S.BrowseMarksAllowedInSelect : S.BrowseMarksAllowed;
  const bool oldShowMarks = BrowseRowsState().ShowMarks;
  if (!marksAllowed) BrowseRowsState().ShowMarks = false;
  const bool oldSelectionMode = IsSelectionBrowse();
  const TBrowseMarkTest oldMarkTest = BrowserState().BrowseMarkTest;
  const bool oldMarksFilter = BrowseRowsState().MarkTestIsSelection;
  const uint8_t oldLastEntry = LastEntryCommand();
  // The module's filter is this loop's: a list opened from inside it (a
  // code looked up in its form) would read its own record numbers in the
  // module's file.
  const bool startStandard = std::exchange(S.BrowseStartStandard, true);
  if (startStandard) UseStandardBrowseFilter();
  RecordFormState.ClearNewRecord = true;
  SaveBottomScreenRows(table, 2);
  if (!selectMode && marksAllowed && recfile::SelectionState.Selection != nullptr)
    recfile::ResetSelection(recfile::SelectionState.Selection, table);

  if (newRecord) newRecord();
  if (formProc) formProc(table, true);
  // A form (or a form window) built now stands below the list and is edited
  // in place; with neither, each edit builds the form as a dialog.
  const bool dialogForm = table->Form == nullptr && table->FormWindow == nullptr;

  const auto& col = table->Colours;
  TWindow* list = MakeWindow(left, top, right, int(bottom) - int(table->WindowHeight), true, true, true, col[5], col[1],
                             col[0], title);
  if (list == nullptr) Halt(8);
  DisplayWindow(list);
  table->BrowseWindow = list;
  if (frameProc) frameProc(table);
  // A refresh inside the browse draws the frame again (its count of records).
  struct TRefreshedScope {
    std::function<void()> kept;
    explicit TRefreshedScope(std::function<void()> now) : kept(BrowserState().BrowseRefreshed) {
      BrowserState().BrowseRefreshed = std::move(now);
    }
    ~TRefreshedScope() { BrowserState().BrowseRefreshed = kept; }
  } refreshed([&frameProc, table] {
    if (frameProc) frameProc(table);
  });
  const TLoopRows loopRows{table, buildRow, drawRow, frameProc, record};
  struct TLoopRowsScope {
    const TLoopRows* kept;
    explicit TLoopRowsScope(const TLoopRows* now) : kept(gLoopRows) { gLoopRows = now; }
    ~TLoopRowsScope() { gLoopRows = kept; }
  } loopRowsScope(&loopRows);
  if (table->SelectionOnly == 1) SetBrowseFilterMode(true, TableMarkTest(table));
  if (table->Refresh != nullptr) table->Refresh();

  // What the caller gave, for a screen inventory that records the lists.
  TListInventory inventory;
  if (ScreenInventory.list) {
    inventory = {table,
                 title,
                 selectMode,
                 oldInLoop,
                 marksAllowed,
                 bool(searchForm),
                 bool(sortProc),
                 bool(frameProc),
                 bool(markedTest),
                 bool(newRecord),
                 bool(formProc),
                 !dialogForm,
                 hooks.moduleCommands,
                 hooks.moduleMenuKey};
  }
  bool recorded = false;

  TBrowseCommandRun commands{table,      selectMode, marksAllowed, dialogForm,       formProc, newRecord, sortProc,
                             searchForm, searchKey,  markedTest,   hooks.editMarked, saved,    record};
  while (commands.running) {
    // Step 1: the pass's frame, hints and window.
    BrowserState().BrowseJumpRows = 1;
    StatusLineHook("A..Z,1..9 - hledej ...");
    MakeCurrent(table->BrowseWindow);
    LoadBrowseWindowMetrics(table);
    if (frameProc) frameProc(table);
    hooks.hint(table, selectMode);
    if (ScreenInventory.list && !recorded) {
      recorded = true;
      ScreenInventory.list(inventory, true);
    }
    table->BrowseCommand = S.BrowseInitialCommand;
    S.BrowseInitialCommand = 0;

    commands.nextPass = false;
    bool framed = true;  // step 1 drew the frame for the pass's first browse
    while (!commands.nextPass) {
      // Step 3: browse. The frame texts are drawn before each browse, so a
      // mark or a command the module did shows at once (the mark count).
      if (!framed && frameProc) frameProc(table);
      framed = false;
      if (!BrowseOnce(table, hooks, buildRow, drawRow, currentRecord, record)) continue;
      commands.nextPass = true;

      commands.Perform(table->BrowseCommand);
      if (!commands.running) break;
      if (!recfile::HasRecords(table)) {
        commands.running = false;
        break;
      }
    }
  }

  if (recorded && ScreenInventory.list) ScreenInventory.list(inventory, false);
  if (table->KeepPlace != 0) RememberBrowsePlace(table);
  CloseWindowOf(table->BrowseWindow);
  CloseRecordFormWindow(table);
  DisposeRecordForm(table);
  RestoreBottomScreenRows(table, 2);
  if (oldSelectionMode) UseSelectionBrowseFilter(oldMarkTest);
  else UseStandardBrowseFilter();
  BrowseRowsState().MarkTestIsSelection = oldSelectionMode && oldMarksFilter;
  BrowseRowsState().ShowMarks = oldShowMarks;
  LastEntryCommand() = oldLastEntry;
  S.BrowseStartStandard = startStandard;
  S.InBrowseLoop = oldInLoop;
  return commands.result;
}

}  // namespace orb::ui
