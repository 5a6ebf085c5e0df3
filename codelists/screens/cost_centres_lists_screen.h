// The screens the five analytic-dimension lists share: the record reader of
// a browse whose form stands below the list, the field hints of their forms
// and the lookup of a code field in a list.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "codelists/core/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/code_lookup.h"

namespace orb::codelists {

// The record reader of a browse: record n into the buffer, then the form
// below the list loaded by load and drawn anew.
void ReadListRecordForForm(recfile::TRecordFile* file, uint8_t* record, int32_t number,
                           const std::function<void()>& load);

// The field hint on the message line with the prompt highlighted; the
// prompt's colour given back; whether the field was left with its value
// kept (not by Esc or a leave without storing).
void ShowFormFieldHint(ui::TEntryScreen& s, std::string_view hint);
void EndFormFieldHint(ui::TEntryScreen& s);
bool FieldValueKept();

// The family's lookup of a code field in a list.
struct TDimensionLookup {
  recfile::TRecordFile* file = nullptr;
  uint8_t* record = nullptr;
  ui::TCodeToRecordProc setKey;
  ui::TRecordToCodeProc keyText;
  ui::TCodePickProc pick;
  ui::TCodeNewRecordProc edit;
};
bool LookupDimensionCode(const TDimensionLookup& l, ui::TEntryField& field, uint8_t& code, std::string& message);

// A code list a field check opens itself while no command has it open (so
// the check does not depend on what ran before it), closed again when the
// check ends.
class TListOpenForCheck {
 public:
  TListOpenForCheck(bool (*isOpen)(), void (*open)(), void (*close)()) : close_(isOpen() ? nullptr : close) {
    if (close_ != nullptr) open();
  }
  ~TListOpenForCheck() {
    if (close_ != nullptr) close_();
  }
  TListOpenForCheck(const TListOpenForCheck&) = delete;
  TListOpenForCheck& operator=(const TListOpenForCheck&) = delete;

 private:
  void (*close_)();
};

}  // namespace orb::codelists
