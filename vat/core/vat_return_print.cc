/*
 * Collects the numbers of the marked returns and answers a print form's variables from one return
 * at a time. Document fills the object's buffer and Field reads from it, so a successful Document
 * has to come before the Field calls for that return. The marked numbers pass through a file-level
 * pointer, which makes the collecting non-reentrant.
 */
#include "vat/core/vat_return_print.h"

#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "vat/core/vat_return_compute.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

namespace {

std::vector<int32_t>* gMarked = nullptr;

}  // namespace

std::vector<int32_t> MarkedVatReturns(recfile::TRecordFile* file) {
  std::vector<int32_t> out;
  if (file == nullptr || recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) return out;
  std::vector<uint8_t> buffer(file->RecordLength, 0);
  // The callback takes each number from the file's CurrentRecord, which therefore moves during the
  // walk; the caller's position is put back at the end.
  const int32_t current = file->CurrentRecord;
  gMarked = &out;
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", file, buffer.data(),
                                 [](recfile::TRecordFile* t, uint8_t*) {
                                   gMarked->push_back(t->CurrentRecord);
                                   return true;
                                 });
  gMarked = nullptr;
  recfile::ResetEngineStatus();
  file->CurrentRecord = current;
  return out;
}

TVatReturnPrint::TVatReturnPrint(TVatGeneration g, recfile::TRecordFile* file, TVatReturnSettings& s)
    : g_(g), file_(file), s_(s), record_(file != nullptr ? file->RecordLength : 0, 0) {}

std::string TVatReturnPrint::FormStem(TVatGeneration g) { return g == TVatGeneration::Pdph ? "PRN-PDPH" : "PRN-DPH2"; }

bool TVatReturnPrint::Field(std::string_view name, int32_t, std::string_view picture, std::string& value) {
  // Only names that begin with '@' belong to this module; any other, an empty one included, gets
  // an empty value and false.
  if (name.empty() || name[0] != '@') {
    value.clear();
    return false;
  }
  return VatPrintValue(g_, record_.data(), s_, name, picture, value);
}

bool TVatReturnPrint::Document(int32_t record, std::string&, int32_t& items) {
  items = 0;
  if (file_ == nullptr || !recfile::ReadRecordAt(file_, record_.data(), record) ||
      recfile::IsPointerSet(record_.data())) {
    recfile::ResetEngineStatus();
    return false;
  }
  // Runs before the first Field call, which hands this same record and these settings to
  // VatPrintValue.
  if (g_ == TVatGeneration::Pdph) ComputeVatReturnRatesPdph(*reinterpret_cast<TVatReturnPdph*>(record_.data()), s_);
  return true;
}

std::vector<print::TMarkedRecord> TVatReturnPrint::MarkedRecords() {
  std::vector<print::TMarkedRecord> out;
  for (int32_t n : MarkedVatReturns(file_)) out.push_back({n, 0});
  return out;
}

}  // namespace orb::vat
