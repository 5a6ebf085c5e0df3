/*
 * Builds and draws the rows of a table's browse window and the texts on its frame, and switches
 * between the standard and the filtered browse. FormatBrowseRowText makes a row's text first and
 * may overwrite its first character with the mark; DrawBrowseRow then reads that character to
 * choose the colours and skips rows that the table's RowCache shows as already drawn. The filter
 * switches set the hooks and flags that DrawBrowseFrameInfo follows when it shows either a filter
 * sign or record counts. One static object holds the settings for every list, with the saved
 * bottom screen rows kept per table.
 */
#include "ui/lists/browser_rows.h"

#include <algorithm>
#include <map>
#include <memory>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
using namespace orb::common;
namespace {

struct TRowsGlobals {
  TBrowseRowsState state;
  std::map<const TRecordFile*, std::unique_ptr<platform::TScreenBuffer>> savedRows;
};
TRowsGlobals& G() {
  static TRowsGlobals g;
  return g;
}

// Cuts the visible part of a text and pads it to exactly width, so a short text wipes a longer one
// drawn before it. "ABCDEF" at offset 4 with width 5 gives "EF" and three spaces; an offset past
// the end gives only spaces.
std::string Window(std::string_view text, int offset, int width) {
  std::string t;
  if (offset < 0) offset = 0;
  if (size_t(offset) < text.size()) t = std::string(text.substr(size_t(offset), size_t(width)));
  t = ScreenCodePage(t);
  t.resize(size_t(std::max(width, 0)), ' ');
  return t;
}

TWindow* WindowOf(TRecordFile* table) { return table ? static_cast<TWindow*>(table->BrowseWindow) : nullptr; }

}  // namespace

TBrowseRowsState& BrowseRowsState() { return G().state; }
void ResetBrowseRowsState() {
  G().state = TBrowseRowsState{};
  G().savedRows.clear();
}

void FormatBrowseRowText(TBrowseRow& row, std::string_view text, TRecordFile* selection) {
  // Record -1 is a row held by another user: the notice is repeated to fill 250 characters, and
  // the return keeps such a row from being tested for a mark.
  if (row.record == -1) {
    std::string t;
    while (t.size() < 250) t += std::string("* Data jsou blokována jiným uživatelem * "_kam);
    t.resize(250);
    row.text = t;
    return;
  }
  row.text = std::string(text.substr(0, std::min<size_t>(text.size(), 250)));
  // The mark replaces the first character instead of moving the text, so the columns stay under
  // the heading. The count is asked first, which spares the lookup for each row when nothing is
  // marked.
  if (G().state.ShowMarks && selection && !row.text.empty() && recfile::SelectedRecordCount(selection) > 0 &&
      recfile::IsRecordMarked(selection, row.record))
    row.text[0] = char(kMarkedRowMarker);
  recfile::ResetEngineStatus();
}

int16_t DrawBrowseRow(TRecordFile* table, std::string_view heading, TBrowseRow& row, int /*index*/, int rowNumber,
                      int /*firstRow*/, bool isCurrent, int16_t& textOffset) {
  TWindow* w = WindowOf(table);
  if (!w) return 0;
  const TWindowArea in = w->Inner();
  const int width = in.right - in.left + 1;
  // Limits the sideways scroll for the caller too: a heading of 100 in a width of 78 allows at
  // most 22. A heading narrower than the window makes the offset negative, which Window takes as
  // 0.
  if (int(heading.size()) - width < textOffset) textOffset = int16_t(int(heading.size()) - width);
  const bool network = recfile::RecordLayer.NetworkKind != 0;
  if (rowNumber < 1 || rowNumber > recfile::kRowCacheSize) return 0;
  recfile::TRowCacheEntry& c = table->RowCache[size_t(rowNumber - 1)];
  // The row's text is not compared, so a record changed in place is drawn again only after
  // ClearBrowseRowCache. With a network kind set, rows are drawn every time.
  if (!network && c.record == row.record && c.state == uint8_t(isCurrent) && c.column == textOffset) return 0;
  c.record = row.record;
  c.state = uint8_t(isCurrent);
  c.column = textOffset;
  const auto& col = table->Colours;
  if (!heading.empty() && rowNumber == 1)
    platform::FastWrite(in.left, in.top, Window(heading, textOffset, width), col[2]);
  std::string text = row.text;
  uint8_t attr;

  if (!text.empty() && uint8_t(text[0]) == kMarkedRowMarker) {
    attr = isCurrent ? col[4] : col[6];
  } else {
    // Works on the copy, so the 'x' does not stay in row.text. Marked rows never get here, and the
    // test for a number above 0 leaves out the blocked row.
    if (recfile::RecordLayer.RecordInUseChecks && G().state.RecordInUseTest && row.record > 0 &&
        G().state.RecordInUseTest(table->Name, row.record)) {
      if (text.empty()) text = " ";
      text[0] = 'x';
    }
    // Read as unsigned, since 0xFE and 0xFF would not match where char is signed.
    const uint8_t first = text.empty() ? 0 : uint8_t(text[0]);
    if (first == '!') attr = isCurrent ? col[8] : col[7];
    else if (first == 'x') attr = isCurrent ? col[12] : col[11];
    else if (first == 0xFE) attr = isCurrent ? col[14] : col[13];
    else if (first == 0xFF) attr = isCurrent ? col[10] : col[9];
    else attr = isCurrent ? col[3] : col[5];
  }
  const int screenRow = heading.empty() ? in.top + rowNumber - 1 : in.top + rowNumber;
  platform::FastWrite(in.left, screenRow, Window(text, textOffset, width), attr);
  return 0;
}

void DrawBrowseFrameInfo(TRecordFile* table, std::string_view text, bool show) {
  if (!G().state.FrameInfoEnabled) return;
  TWindow* w = WindowOf(table);
  if (!w) return;
  const auto& col = table->Colours;
  const uint8_t frameChar = w->frame.c[4];
  const uint8_t titleColour = col[0], frameColour = col[1];
  const std::string t = ScreenCodePage(text);
  const int span = w->right - w->left + 1;
  if (show) {
    platform::FastWrite(w->left + (span - int(t.size())) / 2, w->bottom, t, titleColour);
  } else {
    // Erasing needs the same text that was shown: its length gives the place, with one spare cell
    // at each side. In a window from column 1 to 80, ten characters start at 36 and the wipe
    // covers 35 to 46.
    const int n = int(t.size()) + 2;
    platform::FastWrite(w->left + (span - n) / 2, w->bottom, std::string(size_t(n), char(frameChar)), frameColour);
  }
  const int titleEnd = w->left + (span + int(w->header.size()) + 2) / 2;  // right of the centred title
  if (IsSelectionBrowse()) {
    if (table->SelectionOnly == 1) {
      platform::FastWrite(w->right - 4, w->top, "[F]", titleColour);
    } else {
      std::string inner = G().state.MarkTestIsSelection ? std::string(1, char(0xFE)) : G().state.TextFilterSearch;
      // Keeps the filter text off the title: with right 80 and titleEnd 47 the room is 29, so the
      // longest text in its brackets starts at 48 and the "F" stands at 47.
      const int room = std::max(0, w->right - titleEnd - 4);
      if (int(inner.size()) > room) inner.resize(size_t(room));
      while (!inner.empty() && inner.back() == ' ') inner.pop_back();
      while (!inner.empty() && inner.front() == ' ') inner.erase(inner.begin());
      const std::string paren = "(" + ScreenCodePage(inner) + ")";
      const int start = w->right - 1 - int(paren.size());
      platform::FastWrite(start, w->top, paren, frameColour);
      platform::FastWrite(start - 1, w->top, "F", 0xF4);
    }
    platform::FastWrite(w->right - 16, w->bottom, std::string(16, char(frameChar)), frameColour);
  } else {
    const int32_t n = recfile::EngineKeyCount(static_cast<recfile::TFileBlock*>(table->Block), table->CurrentKey);
    const int32_t m = recfile::EngineLiveRecordCount(table->Block);
    recfile::ResetEngineStatus();
    std::string pos =
        n == m ? common::BracketedCountText(m) : "[" + std::to_string(n) + " z " + std::to_string(m) + "]";
    // Padding on the left wipes a longer count drawn earlier: "[12 z 40]" has 9 characters and
    // gets 6 frame characters before it.
    if (pos.size() < 15) pos = std::string(15 - pos.size(), char(frameChar)) + pos;
    const int c0 = w->right - 16;
    for (size_t i = 0; i < pos.size(); ++i) {
      // Only the character changes; the cell keeps the colour it has on the screen.
      platform::TCell cell = platform::GetCell(c0 + int(i), w->bottom);
      cell.ch = uint8_t(pos[i]);
      platform::PutCell(c0 + int(i), w->bottom, cell);
    }
    // Wipes the filter sign that a filtered browse may have left between the title and the corner.
    for (int c = titleEnd; c < w->right; ++c) platform::PutCell(c, w->top, platform::TCell{frameChar, frameColour});
  }
}

bool LoadBrowseWindowMetrics(TRecordFile* table) {
  TWindow* w = WindowOf(table);
  if (!w) return false;
  const TWindowArea in = w->Inner();
  TBrowserState& b = BrowserState();
  // The two arrows take the first and last inner rows, the track what lies between. Inner rows 3
  // to 20 give a track of 16, from 4 to 19, with the down arrow at 20.
  b.barTop = in.top;
  b.trackLength = in.bottom - in.top - 1;
  b.barColumn = in.right + 1;
  b.firstTrackRow = b.barTop + 1;
  b.lastTrackRow = b.firstTrackRow + b.trackLength - 1;
  b.downArrowRow = b.lastTrackRow + 1;
  return true;
}

void ClearBrowseRowCache(TRecordFile* table) {
  if (!table) return;
  // -2 differs from the -1 of a blocked row, so that row too is drawn again after a clear.
  for (auto& e : table->RowCache) e = recfile::TRowCacheEntry{-2, 0, 0};
}

void UseStandardBrowseFilter() {
  SetStandardBrowseHooks();
  BrowserState().BrowseScrollBarShown = true;
  BrowserState().BrowseRangeEndsKnown = recfile::RecordLayer.NetworkKind == 0;
}

void UseSelectionBrowseFilter(TBrowseMarkTest markTest) {
  SetSelectionBrowseHooks(std::move(markTest));
  G().state.MarkTestIsSelection = false;
  BrowserState().BrowseScrollBarShown = false;
  BrowserState().BrowseRangeEndsKnown = false;
}

void SetBrowseFilterMode(bool selection, TBrowseMarkTest markTest) {
  if (selection) UseSelectionBrowseFilter(std::move(markTest));
  else UseStandardBrowseFilter();
}

void UseMarkedRecordsBrowseFilter(TBrowseMarkTest markedTest) {
  UseSelectionBrowseFilter(std::move(markedTest));
  // Must follow the call above, which sets the flag to false.
  G().state.MarkTestIsSelection = true;
}

void SaveBottomScreenRows(TRecordFile* table, int n) {
  if (!table || n <= 0) return;
  auto buf = std::make_unique<platform::TScreenBuffer>();
  const int rows = platform::ScreenRows();
  platform::SaveRect(1, rows - n + 1, platform::ScreenColumns(), rows, *buf);
  // A second save for the same table replaces the first; saves do not stack.
  G().savedRows[table] = std::move(buf);
}

void RestoreBottomScreenRows(TRecordFile* table, int /*n: the rows saved*/) {
  auto it = G().savedRows.find(table);
  if (it == G().savedRows.end()) return;
  platform::RestoreBottomRows(*it->second);
  // Dropping the buffer makes a second restore without a new save do nothing.
  G().savedRows.erase(it);
}

}  // namespace orb::ui
