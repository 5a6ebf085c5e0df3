// What the screens of the stock code lists (warehouses, material groups,
// units, movement kinds) and of the Intrastat lists share: the current
// order, the order switch, the field hint on the message line, the end of a
// form field, the list print's header and the row filter over a record's
// image.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codelists/core/code_list.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/code_lookup.h"

namespace orb::codelists {

// The order switch through the pull-down " Klíč třídění " at column 25,
// row 8 (the current order preselected); Esc keeps the order.
void ChooseListOrder(recfile::TRecordFile* file, const uint8_t* record, const std::vector<std::string>& items,
                     const std::vector<int>& rows = {});

// The hint of the current field on the message line and, when highlight,
// its prompt in the highlight colour.
void ShowListFieldHint(ui::TEntryScreen& s, std::string_view hint, bool highlight = true);
// After a field: the prompt in its normal colour; unless the field was
// cancelled, store (the form into the record, normalised, and back);
// the screen is redrawn.
void CompleteListField(ui::TEntryScreen& s, const std::function<void()>& store);

// The top row of a form below the browse rows: bottom minus the pane height
// (a height above 8 counts as 0).
int PaneFormTop(recfile::TRecordFile* table, int bottom);

// The row filter of a list set up with its screens: the browse's search
// text (upper case) in any of the record's texts.
bool TextsHaveSearchText(const std::vector<std::string_view>& texts);

// The start of a list's browse: false when the list is not open; else the
// form's load procedure set and the marks counted from 0.
bool StartListBrowse(recfile::TRecordFile* file, recfile::TPrepareFormProc load, int32_t& markCount);

// The check of a code field against a list: an empty field that need not
// be filled passes as it is; otherwise the common lookup over index 1 with
// the list's key preparation, its number as the key text, its browse as
// the picker and its edit for a new record.
struct TListLookup {
  recfile::TRecordFile* file = nullptr;
  uint8_t* record = nullptr;
  ui::TCodeToRecordProc setKey;
  std::function<std::string(const uint8_t* record)> keyText;
  ui::TCodePickProc browse;
  ui::TCodeNewRecordProc edit;
};
bool ValidateListCode(ui::TEntryField& field, uint8_t& code, std::string& message, const TListLookup& lookup);

}  // namespace orb::codelists
