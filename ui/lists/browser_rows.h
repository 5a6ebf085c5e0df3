// The standard rows of a table's browse window around the record browser:
// building a row's text (with the selection marker), drawing a row with its
// colours and the column heading, the texts on the window's frame, the
// choice between the standard and the filtered browse, and the two bottom
// screen rows saved while a list is open.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "ui/lists/record_browser.h"

namespace orb::ui {

using recfile::TRecordFile;

struct TBrowseRowsState {
  bool ShowMarks = false;            // the list shows the selection marker (set per list)
  bool FrameInfoEnabled = true;      // long passes switch the frame texts off
  bool MarkTestIsSelection = false;  // the filter is the selection file's marked-records test
  std::string TextFilterSearch;      // the search text of the text filter
  // The in-use test of another station's edit (the table's path as the
  // table names it, record number).
  std::function<bool(std::string_view tablePath, int32_t record)> RecordInUseTest;
};
TBrowseRowsState& BrowseRowsState();
void ResetBrowseRowsState();

inline constexpr uint8_t kMarkedRowMarker = 0x10;

void FormatBrowseRowText(TBrowseRow& row, std::string_view text, TRecordFile* selection);
int16_t DrawBrowseRow(TRecordFile* table, std::string_view heading, TBrowseRow& row, int index, int rowNumber,
                      int firstRow, bool isCurrent, int16_t& textOffset);
void DrawBrowseFrameInfo(TRecordFile* table, std::string_view text, bool show);
bool LoadBrowseWindowMetrics(TRecordFile* table);
void ClearBrowseRowCache(TRecordFile* table);
void UseStandardBrowseFilter();
void UseSelectionBrowseFilter(TBrowseMarkTest markTest);
void SetBrowseFilterMode(bool selection, TBrowseMarkTest markTest);
// The filtered browse of the marked records (the test tells them): the
// frame shows the marks filter "(■)" rather than a text filter's text.
void UseMarkedRecordsBrowseFilter(TBrowseMarkTest markedTest);
void SaveBottomScreenRows(TRecordFile* table, int n);
void RestoreBottomScreenRows(TRecordFile* table, int n);

}  // namespace orb::ui
