/*
 * Gives the dimension lists one shared way to open, close and search their record files, with
 * small helpers for their texts and switches. A caller passes its setup procedure to OpenListFile
 * and can then look codes up with ReadListRecordByCode until CloseListFile. Openness is judged by
 * the file's Magic, so a null pointer and an allocated but unopened file both count as closed.
 */
#include "codelists/core/cost_centres_lists.h"

#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/dimension_texts.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/services.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {
constexpr int kOpenFailedHalt = 501;
}

bool CostCentresOn() { return shell::InstallationRecord().PovinyStred != 0; }
bool PerformancesOn() { return shell::InstallationRecord().PovinyVykon != 0; }
bool MachinesOn() { return shell::InstallationRecord().PovinyStroj != 0; }

int DimensionListOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 1 ? 1 : 2; }

bool IsListFileOpen(const recfile::TRecordFile* file) {
  return file != nullptr && file->Magic == recfile::RecordFileOpenMagic;
}

void OpenListFile(recfile::PRecordFile& file, TListSetupProc setup) {
  if (IsListFileOpen(file)) return;
  // A leftover object that is allocated but not open is disposed before setup receives the same
  // pointer.
  if (file != nullptr) recfile::DisposeRecordFile(file);
  setup(file);
  if (!recfile::OpenRecordFile(file)) Halt(kOpenFailedHalt);
  if (shell::UsesYearlyCompanyCodeLists()) ImportFromPreviousYear(file, setup);
}

void CloseListFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  // An already closed file skips only the close; its object still has to be disposed.
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

bool ReadListRecordByCode(recfile::TRecordFile* file, uint8_t* record) {
  if (!IsListFileOpen(file)) return false;
  if (recfile::ReadRecordByMainKey(file, record)) return true;
  // A missing code is an ordinary answer here, so the error state is cleared before it can affect
  // later operations.
  recfile::ResetEngineStatus();
  return false;
}

std::string SelectedRecordsText(int32_t count) {
  const uint16_t low = uint16_t(uint32_t(count) & 0xFFFF);
  const char ending = low == 1 ? 'a' : (low >= 2 && low <= 4 ? 'y' : ' ');
  std::string number = std::to_string(count);
  // Blanks go behind the number, which stays left-aligned: 3 becomes "3   ".
  if (number.size() < 4) number.resize(4, ' ');
  return std::string(" Vybráno : "_kam) + number + std::string(" vět"_kam) + ending;
}

void ShowSelectedRecords(recfile::TRecordFile* file, int32_t count) {
  ShowBrowseFrameInfo(file, SelectedRecordsText(count), count > 0);
}

std::string PerformanceSlotFieldName(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "VYKON%03d", i);
  return b;
}

std::string DimensionPromptOfWidth(int level, int width) {
  // PromptWidth is global and keeps this width for later GetDimensionPrompt calls.
  PromptWidth = width;
  return GetDimensionPrompt(level);
}

bool DimensionCheckSkipped(uint8_t dimensionOn) {
  return shell::InstallationRecord().ZakazKontrolyUctovani != 0 && dimensionOn == 0;
}

}  // namespace orb::codelists
