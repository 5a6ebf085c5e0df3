/*
 * Sets up, opens and closes the saldokonto files through the record-file engine, around one
 * program-wide state. OpenSaldo and CloseSaldo work on the period file held in that state;
 * OpenSaldoFileIn and CloseSaldoFileIn take a control record of the caller's but share the same
 * work buffers and Kind. Kind and SharedOpen have to be set before an open, because SetupSaldoFile
 * reads them there.
 */
#include "records/receivables/saldo_files.h"

#include "base/kamenicky.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::receivables {

TSaldoFilesState& SaldoFiles() {
  static TSaldoFilesState s;
  return s;
}

void ResetSaldoFiles() {
  TSaldoFilesState& s = SaldoFiles();
  s.File = nullptr;
  s.Record.reset();
  s.Old.reset();
  s.Kind = sfkMonthlyData;
  s.SharedOpen = true;
  s.BrowseWarningArmed = false;
}

std::string SaldoFileDescription(uint8_t kind) {
  std::string_view text = "měsíční data"_kam;
  if (kind == sfkExchangeDiffs) text = "kurzové rozdíly"_kam;
  if (kind == sfkCorrections) text = "neúčetní opravy"_kam;
  return std::string(" Saldokonto - ") + std::string(text) + " ";
}

void SetupSaldoFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  file->Description = SaldoFileDescription(SaldoFiles().Kind);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = kSaldoKeyCount;
  file->RecordLength = kSaldoRecordLength;
  file->Temporary = 0;
  // Written only for an exclusive open; otherwise the sharing mode stays as InitRecordFile left
  // it.
  if (!SaldoFiles().SharedOpen) file->Shared = 0;
  file->KeyBuilder = BuildSaldoKey;
  file->DescribeKeys = DescribeSaldoKeys;
  file->ConvertRecord = ConvertOldSaldoRecord;
  file->AccessArea = kSaldoAccessCommand;
}

bool OpenSaldoFileIn(recfile::PRecordFile& file, std::string_view name, bool withBuffers) {
  TSaldoFilesState& s = SaldoFiles();
  if (withBuffers) {
    s.Record = std::make_unique<TSaldoRecord>();
    s.Old = std::make_unique<TSaldoRecord>();
    ClearSaldoRecord(*s.Record);
    ClearSaldoRecord(*s.Old);
  }
  SetupSaldoFile(file, name);
  if (recfile::OpenRecordFile(file)) return true;
  recfile::DisposeRecordFile(file);
  if (withBuffers) {
    s.Record.reset();
    s.Old.reset();
  }
  return false;
}

// Pass the same withBuffers as at the open: the buffers belong to the shared state, not to the
// control record.
void CloseSaldoFileIn(recfile::PRecordFile& file, bool withBuffers) {
  TSaldoFilesState& s = SaldoFiles();
  if (withBuffers) {
    s.Record.reset();
    s.Old.reset();
  }
  if (file != nullptr) {
    recfile::CloseRecordFile(file);
    recfile::DisposeRecordFile(file);
  }
  // Falls back after the close of whichever file was passed, even a null one, so another kind must
  // be set again before each open. SharedOpen is left alone.
  s.Kind = sfkMonthlyData;
}

bool OpenSaldo() {
  TSaldoFilesState& s = SaldoFiles();
  // Refused before anything is touched; going on would replace the work buffers of the file
  // already open.
  if (s.File != nullptr) return false;
  if (!OpenSaldoFileIn(s.File, shell::GetPeriodSaldoName(), true)) return false;
  s.BrowseWarningArmed = true;
  return true;
}

void CloseSaldo() { CloseSaldoFileIn(SaldoFiles().File, true); }

bool IsSaldoOpen() { return SaldoFiles().File != nullptr; }

std::string CurrentPeriod() { return shell::Naming().UcetniObdobi; }

void OpenSaldoProgress(std::string_view line2) {
  progress::Open("SALDOKONTO");
  progress::SetLine2(line2);
  progress::SetLine3(CurrentPeriod());
}

}  // namespace orb::receivables
