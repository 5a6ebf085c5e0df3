// The work file of the VAT lists sorted by document type.
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"
#include "vat/core/vat_analysis_parts.h"

namespace orb::vat {

namespace {

// The three values enter the key in the order type, source, number. The key number goes unused
// because the file has a single index.
void SortKey(std::string& result, const uint8_t* record, int) {
  const auto& r = *reinterpret_cast<const TVatSortRecord*>(record);
  result = VatTypeSortKey(r.Type, r.Source, r.Number.view());
}

// Duplicates are allowed, so several records with the same type, source and number can stand side
// by side.
void DescribeSortKey(recfile::TKeyDescriptors& keys) {
  keys[1].length = 12;
  keys[1].duplicates = 1;
  keys[1].complete = 0;
}

}  // namespace

// A leftover work file of the same name is erased before the new one is created. When creation
// fails, the result is nullptr, which the caller must check.
recfile::PRecordFile OpenVatTypeSortFile() {
  recfile::PRecordFile file = nullptr;
  recfile::InitRecordFile(file);
  file->Description = "DPH - podle typu";
  file->Name = shell::GetSortWorkFileName();
  file->CurrentKey = 1;
  file->IndexCount = 1;
  file->RecordLength = sizeof(TVatSortRecord);
  file->Temporary = 1;
  file->Shared = 0;
  file->KeyBuilder = SortKey;
  file->DescribeKeys = DescribeSortKey;
  recfile::EraseRecordFileSet(file->Name);
  if (recfile::CreateAndOpenRecordFile(file)) return file;
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(file);
  return nullptr;
}

// Clearing the caller's pointer makes a second call harmless.
void CloseVatTypeSortFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseAndEraseRecordFile(file);
  recfile::DisposeRecordFile(file);
  file = nullptr;
}

}  // namespace orb::vat
