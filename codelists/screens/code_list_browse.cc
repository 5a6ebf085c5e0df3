/*
 * Runs the list windows on top of ui::BrowseLoop and supplies the form redraw and the menus that
 * go with them. BrowseCodeList turns a TListBrowse into the loop's callbacks, which read
 * file->CurrentKey at each draw, so a change of order shows at the next one. BrowseRecordsOfPrefix
 * wraps that browse: it swaps fields of the file and shared browser state, runs the loop and puts
 * them back. ReadListRecordForForm reads a record and leaves the drawing to RedrawListForm.
 */
#include "codelists/screens/code_list_browse.h"

#include "base/hooks.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

void DrawMarkCount(recfile::TRecordFile* file, int32_t count) {
  if (file != nullptr && file->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(file, MarkCountText(count), count > 0);
}

bool BrowseCodeList(recfile::TRecordFile* file, bool selectMode, const TListBrowse& b, uint8_t* saved,
                    uint8_t* record) {
  // A file that is not open gives true, the same answer as leaving without a choice, so true does
  // not prove that a window was shown.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  // ShowMarks is shared by the browses, so the old value is kept for a browse that may be running
  // around this one.
  const bool keptMarks = ui::BrowseRowsState().ShowMarks;
  ui::BrowseRowsState().ShowMarks = true;  // marked records carry the marker
  // The pointer is captured, not the count, so marks set while the loop runs show at the next
  // step.
  const int32_t* marks = b.markCount;
  const bool result = ui::BrowseLoop(
      file, selectMode, b.form, b.left, b.top, b.right, b.bottom, " " + file->Description + " ",
      [file, &b](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        std::string text;
        // Record -1 is a row without a record: rowText is not asked about its buffer and the row
        // is formatted with an empty text.
        if (row.record != -1) text = b.rowText(buffer, file->CurrentKey);
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [file, &b](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(file, b.heading(file->CurrentKey), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      b.currentRecord,
      [marks, &b](recfile::TRecordFile* f) {
        // A missing counter counts as 0, which also turns the flag off. b.frame wins over
        // b.frameText, and it is called without the window test, so it must check for a window
        // itself.
        const int32_t count = marks != nullptr ? *marks : 0;
        if (b.frame) b.frame(f);
        else if (!b.frameText) DrawMarkCount(f, count);
        else if (f != nullptr && f->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(f, b.frameText(count), count > 0);
      },
      b.searchForm, b.searchKey, MarkedRecordsRowFilter(), b.newRecord, b.sort, saved, record);
  ui::BrowseRowsState().ShowMarks = keptMarks;
  MessageLineHook("");
  return result;
}

void BrowseRecordsOfPrefix(recfile::TRecordFile* file, uint16_t key, const std::string& low, const std::string& high,
                           const std::string& prefix, const TListBrowse& browse, std::string_view description,
                           std::string_view hints) {
  if (file == nullptr || recfile::IsRecordFileClosed(file)) return;
  auto ours = [prefix](const std::string& k) { return k.compare(0, prefix.size(), prefix) == 0; };
  std::string first = low;
  int32_t number = 0;
  // The trial search runs before any state is changed. It replaces first with the key found, which
  // must carry the prefix and lie in the range: with low and prefix "A1" and a nearest key "A2",
  // no window opens.
  const bool any =
      recfile::SearchKeyAtLeast(file, first, number, key) && ours(first) && ui::BrowseKeyInRange(first, low, high);
  recfile::ResetEngineStatus();
  if (!any) return;
  // The initialisers match the members by position, so a new member needs its value at the same
  // place. The strings are copies because the fields are overwritten below.
  struct {
    uint8_t keepPlace;
    uint16_t key;
    std::string low, high, text, description;
    int32_t record;
  } const kept{file->KeepPlace,      file->CurrentKey,  file->LowKey,       file->HighKey,
               file->CurrentKeyText, file->Description, file->CurrentRecord};
  const bool keptSelection = ui::IsSelectionBrowse();
  const ui::TBrowseMarkTest keptTest = ui::BrowserState().BrowseMarkTest;
  const bool keptMarksFilter = ui::BrowseRowsState().MarkTestIsSelection;
  const bool keptStart = ui::BrowseLoopState.BrowseStartStandard;
  // The window starts at the card's first record, not at the place the
  // file's own list was left at.
  file->KeepPlace = 0;
  file->CurrentKey = key;
  file->LowKey = low;
  file->HighKey = high;
  file->CurrentKeyText = low;
  file->CurrentRecord = 0;
  file->Description = std::string(description);
  const std::string hintText(hints);
  // Command 38 goes on as 4, the six listed ones are zeroed and answered with false, and others
  // pass unchanged. A command that must not work in this window has to be listed here.
  THookScope<bool(recfile::TRecordFile*)> commandHook(ui::BrowseCommandHook, [](recfile::TRecordFile* t) {
    switch (t->BrowseCommand) {
      case 38: t->BrowseCommand = 4; return true;  // back to the cards
      case 32:
      case 35:
      case 36:
      case 37:
      case 40:
      case 41: t->BrowseCommand = 0; return false;
      default: return true;
    }
  });
  // hintText is captured by reference, so it must stay declared before this scope object; locals
  // are destroyed in reverse order.
  THookScope<void(recfile::TRecordFile*, bool)> hintHook(
      ui::BrowseHintHook, [&hintText](recfile::TRecordFile*, bool) { ui::ShowKeyHints(hintText); });
  ui::BrowseLoopState.BrowseStartStandard = false;
  // The range alone is not enough, since keys between low and high may begin differently; this
  // test drops them.
  ui::UseSelectionBrowseFilter([ours](recfile::TFileBlock*, int, int32_t, const std::string& k) { return ours(k); });
  TListBrowse b = browse;
  // An empty body, not an unset function: with frame unset, BrowseCodeList would draw the mark
  // counter.
  b.frame = [](recfile::TRecordFile*) {};  // the window's frame carries no list texts
  std::vector<uint8_t> record(file->RecordLength), saved(file->RecordLength);
  // The result and both buffers are dropped, so a choice made here does not reach the caller
  // through them.
  BrowseCodeList(file, true, b, saved.data(), record.data());
  ui::BrowseLoopState.BrowseStartStandard = keptStart;
  if (keptSelection) ui::UseSelectionBrowseFilter(keptTest);
  else ui::UseStandardBrowseFilter();
  // Put back after the filter calls, so that whatever they do to this flag does not last.
  ui::BrowseRowsState().MarkTestIsSelection = keptMarksFilter;
  // No return may be added between the changes above and these lines, since nothing else gives the
  // file its order, range and place back.
  file->KeepPlace = kept.keepPlace;
  file->CurrentKey = kept.key;
  file->LowKey = kept.low;
  file->HighKey = kept.high;
  file->CurrentKeyText = kept.text;
  file->CurrentRecord = kept.record;
  file->Description = kept.description;
}

ui::TBrowseMarkTest MarkedRecordsRowFilter() {
  // The selection is looked up at each test, so the filter follows a selection replaced after it
  // was made.
  return [](recfile::TFileBlock*, int, int32_t record, const std::string&) {
    return recfile::IsRecordMarked(recfile::SelectionState.Selection, record);
  };
}

int ChooseFromMenu(int left, int top, std::string_view title, const std::vector<std::string>& items, int current,
                   const std::vector<std::string>& hints, const std::vector<int>& rows) {
  ui::TMenu m;
  ui::InitMenu(m, left, top, false, true);
  m.root.title = std::string(title);
  m.colors = ui::ColorSets().MenuColors;
  // Ids run from 1, leaving 0 for no choice. Rows {1, 3} for two items leave row 2 blank; an item
  // beyond the end of rows falls back to its own number, and one beyond hints gets no hint.
  for (size_t i = 0; i < items.size(); ++i)
    ui::AddMenuItem(m, items[i], i < rows.size() ? rows[i] : int(i) + 1, 1, uint32_t(i + 1),
                    i < hints.size() ? hints[i] : std::string());
  ui::SetMenuPosition(m, uint32_t(current));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  return chosen >= 1 && chosen <= items.size() ? int(chosen) : 0;
}

// table must not be null here; ReadListRecordForForm tests it before calling.
void RedrawListForm(recfile::TRecordFile* table, const std::function<void(ui::TEntryScreen&)>& load) {
  ui::TEntryScreen* s = ui::RecordFormScreen(table);
  auto* w = static_cast<ui::TWindow*>(table->FormWindow);
  if (s == nullptr || w == nullptr) return;
  // The current window is shared state: without putting it back, later drawing would land inside
  // the form. load must come before the draw, which shows the variables it fills.
  const ui::TWindowArea kept = ui::CurrentWindow();
  ui::SetCurrentWindow(w->Inner());
  load(*s);
  ui::DrawEntryScreen(*s);
  ui::SetCurrentWindow(kept);
}

void ReadListRecordForForm(recfile::TRecordFile* table, uint8_t* buffer, int32_t number,
                           const std::function<void(ui::TEntryScreen&)>& load) {
  if (number <= 0 || table == nullptr) return;
  // Set before the read, so the list's place moves to number even when the read fails and the form
  // keeps its old contents.
  table->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(table, buffer, number)) RedrawListForm(table, load);
  recfile::EngineStatus() = kept;
}

}  // namespace orb::codelists
