// What the five analytic-dimension lists around the machines list share
// (cost centres, performances, plots, orders, OJ2 units): the list state of
// the record buffer and its old image, opening and closing with the
// family's rules, the lookup of a record by its code, the frame text of the
// marked records and the switch that lets a code pass unchecked. Their
// browses' record reader, field hints and code lookup are in
// codelists/screens/cost_centres_lists_screen.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/code_list.h"
#include "recfile/record_file.h"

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

// The dimensions switched on for documents (the installation's switches).
bool CostCentresOn();
bool PerformancesOn();
bool MachinesOn();
// The current order of a list: 1 by its code (index 1), else 2.
int DimensionListOrder(const recfile::TRecordFile* file);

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

// The frame text " Vybráno : n vět" + "a", "y" or a blank by the low 16
// bits of the count, and its drawing on the frame.
std::string SelectedRecordsText(int32_t count);
void ShowSelectedRecords(recfile::TRecordFile* file, int32_t count);

// The DBF field of performance slot i: VYKON and i in three digits.
std::string PerformanceSlotFieldName(int i);

// A dimension prompt of the given width.
std::string DimensionPromptOfWidth(int level, int width);

// A dimension code passes unchecked when the installation switch that lets
// the code lists go unchecked is on and the dimension is not switched on
// for documents.
bool DimensionCheckSkipped(uint8_t dimensionOn);

}  // namespace orb::codelists
