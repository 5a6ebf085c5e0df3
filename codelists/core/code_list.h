// What the members of the code-list family share in their computation: the
// text of the mark counter, the set-up of a list's record file and the
// previous-year import of a yearly list. Their browses, forms and small
// menus are in codelists/screens/code_list_browse.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/codelists/code_list.h"
#include "base/hooks.h"

namespace orb::codelists {

// The mark counter's text on the list frame: the count centred in 4.
std::string MarkCountText(int32_t count);
// A text on the frame of a list that shows (the flag: some are marked),
// drawn through BrowseFrameInfoHook, which the screens store (nothing is
// drawn until they do): a list's mark procedure counts in its set-up and
// shows the count from there.
extern THook<void(recfile::TRecordFile* file, const std::string& text, bool flag)> BrowseFrameInfoHook;
void ShowBrowseFrameInfo(recfile::TRecordFile* file, const std::string& text, bool flag);
// The mark counter's text on the frame.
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
// The colours a browsed list takes at its set-up (the screen layer stores
// the program's browse colours; none until it does).
extern THook<std::array<uint8_t, 17>()> CodeListBrowseColoursHook;
// InitRecordFile, then the slots of the description.
void SetupCodeListFile(recfile::PRecordFile& file, const TCodeListSetup& setup);

// The set-up routine of a list (InitRecordFile and the slots).
using TListSetupProc = void (*)(recfile::PRecordFile& file);

// The open routine of a yearly list calls this right after its file
// opened: an empty file of the current year offers the records of the
// previous year's file ("Soubor dat pro rok [...] je prázdný.") and copies
// the live ones on yes, with a report of their count.
void ImportFromPreviousYear(recfile::TRecordFile* file, TListSetupProc setup);

// The current order of a two-order list: 1 or 2.
int ListOrder(const recfile::TRecordFile* file);
// The order switch that toggles: the other order, and the current key text
// the record buffer's key in it, so that the browse stays on the record.
void ToggleListOrder(recfile::TRecordFile* file, const uint8_t* record);

// The list print's header: the page header of the width with the title and
// empty side texts, then the heading between the emphasis codes.
void PrintListHeader(std::string_view title, int width, std::string_view heading);

// Whether the search text (trimmed, upper case) stands in any of the texts
// (upper case); an empty search text stands in every one.
bool TextsHaveText(const std::vector<std::string_view>& texts, std::string_view search);
// The search text of the browse's text filter, which the browser keeps: the
// screens store it (empty until they do: every row passes a list's filter).
extern THook<std::string()> BrowseSearchTextHook;
// The default row filter of the lists set up here: the browse's search text
// anywhere in the record's image of the given length, or in several texts.
bool RecordImageHasBrowseText(const uint8_t* record, size_t length);
bool TextsHaveBrowseText(const std::vector<std::string_view>& texts);

}  // namespace orb::codelists
