// The browses, forms and small menus of the code-list family: the mark
// counter on the list's frame, the family browse over the shared browse
// loop, the redraw of a list's form and the menus of their commands.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codelists/core/code_list.h"
#include "recfile/record_file.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_browser.h"

namespace orb::codelists {

// Draws the mark counter on the frame of a list that shows (the flag: some
// are marked).
void DrawMarkCount(recfile::TRecordFile* file, int32_t count);

// The family browse: the list window, its rows and heading by the current
// order (the control record's current key), the mark counter on the frame
// and the list's own procedures, over the shared browse loop. False when a
// record was chosen in select mode.
struct TListBrowse {
  ui::TFormProc form;
  uint8_t left = 0, top = 0, right = 0, bottom = 0;
  std::function<std::string(const uint8_t* record, int order)> rowText;
  std::function<std::string(int order)> heading;
  ui::TCurrentRecordProc currentRecord;
  ui::TSearchFormProc searchForm;
  ui::TSearchKeyProc searchKey;
  ui::TNewRecordProc newRecord;
  ui::TSortProc sort;
  const int32_t* markCount = nullptr;
  // The frame texts after every browse step, in place of the mark counter.
  std::function<void(recfile::TRecordFile* file)> frame;
  // The frame text of the mark counter (empty: the bare count centred in 4).
  std::function<std::string(int32_t count)> frameText;
};
bool BrowseCodeList(recfile::TRecordFile* file, bool selectMode, const TListBrowse& browse, uint8_t* saved,
                    uint8_t* record);

// The records of a card (the history of an inventory number) browsed in
// the window of `browse`, titled `description`, with `hints` on the hint
// line: order `key` from `low` to `high`, and of those only the records
// whose key begins with `prefix`. Nothing is edited there; F6 (command 38)
// or Esc goes back. Nothing happens when no record lies there. The file's
// order, range, place and the browser's filter come back afterwards.
void BrowseRecordsOfPrefix(recfile::TRecordFile* file, uint16_t key, const std::string& low, const std::string& high,
                           const std::string& prefix, const TListBrowse& browse, std::string_view description,
                           std::string_view hints);

// The row test of the browse's continue-search command: the records marked
// in the browse's selection file.
ui::TBrowseMarkTest MarkedRecordsRowFilter();

// The list's form, when it shows, drawn anew in its window after load put
// the record into its variables.
void RedrawListForm(recfile::TRecordFile* table, const std::function<void(ui::TEntryScreen&)>& load);
// The browse's move to a record: record `number` read into the buffer and
// the form redrawn; the engine status stays as it was.
void ReadListRecordForForm(recfile::TRecordFile* table, uint8_t* buffer, int32_t number,
                           const std::function<void(ui::TEntryScreen&)>& load);

// A small menu of numbered items at the given place (" Třídění " and the
// like); the chosen item's number (1 based), 0 for Esc. `rows` places the
// items on rows of their own (a blank row between groups); empty: one after
// another.
int ChooseFromMenu(int left, int top, std::string_view title, const std::vector<std::string>& items, int current,
                   const std::vector<std::string>& hints = {}, const std::vector<int>& rows = {});

}  // namespace orb::codelists
