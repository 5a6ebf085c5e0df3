// What the members of the code-list family share: the text helpers of
// their fixed-width fields, the mark counter shown on the list's frame, the
// previous-year import of a yearly list, the list print's capture of the
// report output name, and the small menus of their browses.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/codelists/code_list.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_browser.h"

namespace orb::codelists {

// The mark counter's text on the list frame: the count centred in 4.
std::string MarkCountText(int32_t count);
// Draws it on the frame of a list that shows (the flag: some are marked).
void ShowMarkCount(recfile::TRecordFile* file, int32_t count);

// The description of a code list: the slots of the control record that its
// set-up fills after InitRecordFile (the others keep their defaults).
struct TCodeListSetup {
  std::string title;          // the file's description: browse title, messages
  std::string fileName;       // base name of the record file
  uint16_t initialOrder = 1;  // the current index after set-up
  uint16_t keyCount = 1;
  uint16_t recordLength = recfile::kDefaultRecordLength;
  recfile::TKeyBuilderProc keyBuilder = nullptr;
  recfile::TDescribeKeysProc describeKeys = nullptr;
  recfile::TAfterMarkProc markCounter = nullptr;
  recfile::TPlainProc markCounterReset = nullptr;
  recfile::TPlainProc printHeader = nullptr;
  recfile::TListPrintProc printLine = nullptr;
  recfile::TConvertRecordProc convert = nullptr;
  recfile::TRecordTestProc rowFilter = nullptr;
  recfile::TTableProc dbfImport = nullptr, dbfExport = nullptr;
  recfile::TTableProc f11 = nullptr;
  std::string f11Caption;
  uint16_t accessCommand = 0;  // 0: full access for everybody
  bool browsed = true;         // list colours copied, position remembered
};
// InitRecordFile, then the slots of the description.
void SetupCodeListFile(recfile::PRecordFile& file, const TCodeListSetup& setup);

// The set-up routine of a list (InitRecordFile and the slots).
using TListSetupProc = void (*)(recfile::PRecordFile& file);

// The open routine of a yearly list calls this right after its file
// opened: an empty file of the current year offers the records of the
// previous year's file ("Soubor dat pro rok [...] je prázdný.") and copies
// the live ones on yes, with a report of their count.
void ImportFromPreviousYear(recfile::TRecordFile* file, TListSetupProc setup);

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
// like); the chosen item's number (1 based), 0 for Esc.
int ChooseFromMenu(int left, int top, std::string_view title, const std::vector<std::string>& items, int current);

}  // namespace orb::codelists
