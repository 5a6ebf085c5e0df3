// What the five analytic-dimension lists around the machines list share
// (cost centres, performances, plots, orders, OJ2 units): the list state of
// the record buffer and its old image, opening and closing with the
// family's rules, the lookup of a record by its code, the record reader of
// a browse whose form stands below the list, the frame text of the marked
// records, the field hints of their forms and the switch that lets a code
// pass unchecked.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "codelists/screens/code_list_browse.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/code_lookup.h"

namespace orb::codelists {

template <class R>
struct TDimensionListState {
  recfile::PRecordFile File = nullptr;
  R Record{};  // the browse's and the form's record; the lookups' target
  R Saved{};   // the image before editing; the second search record
  int32_t MarkCount = 0;
  uint8_t* RecordBytes() { return reinterpret_cast<uint8_t*>(&Record); }
  uint8_t* SavedBytes() { return reinterpret_cast<uint8_t*>(&Saved); }
};

bool IsListFileOpen(const recfile::TRecordFile* file);
// Sets the list up and opens it; run-time error 501 when it cannot be
// opened; a yearly list offers the previous year's records when empty.
void OpenListFile(recfile::PRecordFile& file, TListSetupProc setup);
void CloseListFile(recfile::PRecordFile& file);

template <class R>
void OpenDimensionList(TDimensionListState<R>& s, TListSetupProc setup) {
  if (IsListFileOpen(s.File)) return;
  s.Record = R{};
  s.Saved = R{};
  OpenListFile(s.File, setup);
}
template <class R>
void CloseDimensionList(TDimensionListState<R>& s) {
  CloseListFile(s.File);
  s.Record = R{};
  s.Saved = R{};
}

// Reads the record with the main key of record into it; false (the engine
// status cleared) when the list is not open or the code is missing.
bool ReadListRecordByCode(recfile::TRecordFile* file, uint8_t* record);

// The record reader of a browse: record n into the buffer, then the form
// below the list loaded by load and drawn anew.
void ReadListRecordForForm(recfile::TRecordFile* file, uint8_t* record, int32_t number,
                           const std::function<void()>& load);

// The frame text " Vybráno : n vět" + "a", "y" or a blank by the low 16
// bits of the count, and its drawing on the frame.
std::string SelectedRecordsText(int32_t count);
void ShowSelectedRecords(recfile::TRecordFile* file, int32_t count);

// The field hint on the message line with the prompt highlighted; the
// prompt's colour given back; whether the field was left with its value
// kept (not by Esc or a leave without storing).
void ShowFormFieldHint(ui::TEntryScreen& s, std::string_view hint);
void EndFormFieldHint(ui::TEntryScreen& s);
bool FieldValueKept();

// The DBF field of performance slot i: VYKON and i in three digits.
std::string PerformanceSlotFieldName(int i);

// A dimension prompt of the given width.
std::string DimensionPromptOfWidth(int level, int width);

// A dimension code passes unchecked when the installation switch that lets
// the code lists go unchecked is on and the dimension is not switched on
// for documents.
bool DimensionCheckSkipped(uint8_t dimensionOn);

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

}  // namespace orb::codelists
