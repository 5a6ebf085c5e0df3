/*
 * Takes a list file through its life and serves the entry forms and frames around it. OpenListFile
 * disposes of a leftover file, sets it up, opens it and may import last year's records;
 * CloseListFile closes and disposes. The record readers work on a file in between, one by key and
 * one by record number. The form helpers go in pairs around a field: ShowFormFieldHint highlights
 * the prompt and EndFormFieldHint gives its colour back.
 */
#include "codelists/screens/cost_centres_lists.h"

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
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {
constexpr int kOpenFailedHalt = 501;
}

// A pointer alone is not enough, since a file can be set up and not open; the magic value tells
// the two apart.
bool IsListFileOpen(const recfile::TRecordFile* file) {
  return file != nullptr && file->Magic == recfile::RecordFileOpenMagic;
}

void OpenListFile(recfile::PRecordFile& file, TListSetupProc setup) {
  if (IsListFileOpen(file)) return;
  // A file that was set up but is not open is disposed of first, because setup builds it anew.
  if (file != nullptr) recfile::DisposeRecordFile(file);
  setup(file);
  if (!recfile::OpenRecordFile(file)) Halt(kOpenFailedHalt);
  // Reached only by a call that really opened the file, so a repeated open does not offer the
  // import again.
  if (shell::UsesYearlyCompanyCodeLists()) ImportFromPreviousYear(file, setup);
}

void CloseListFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  // A file already closed skips the close but is still disposed of; null is left alone.
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

// The key is taken from record itself, so the caller fills its key fields first.
bool ReadListRecordByCode(recfile::TRecordFile* file, uint8_t* record) {
  if (!IsListFileOpen(file)) return false;
  if (recfile::ReadRecordByMainKey(file, record)) return true;
  recfile::ResetEngineStatus();
  return false;
}

void ReadListRecordForForm(recfile::TRecordFile* file, uint8_t* record, int32_t number,
                           const std::function<void()>& load) {
  if (number <= 0 || file == nullptr) return;
  file->CurrentRecord = number;
  // A copy of the status, put back at the end, so a failed read here does not disturb the browse
  // that asked for it.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(file, record, number)) {
    ui::TEntryScreen* s = ui::RecordFormScreen(file);
    auto* w = static_cast<ui::TWindow*>(file->FormWindow);
    if (s != nullptr && w != nullptr) {
      const ui::TWindowArea keptArea = ui::CurrentWindow();
      ui::SetCurrentWindow(w->Inner());
      load();
      ui::DrawEntryScreen(*s);
      ui::SetCurrentWindow(keptArea);
    }
  }
  recfile::EngineStatus() = kept;
}

// A count of 3 gives "3   " and the ending y, 12 gives a blank. 65537 gets the ending a, as its
// low 16 bits are 1, while the number is printed whole; five digits are not cut.
std::string SelectedRecordsText(int32_t count) {
  const uint16_t low = uint16_t(uint32_t(count) & 0xFFFF);
  const char ending = low == 1 ? 'a' : (low >= 2 && low <= 4 ? 'y' : ' ');
  std::string number = std::to_string(count);
  if (number.size() < 4) number.resize(4, ' ');
  return std::string(" Vybráno : "_kam) + number + std::string(" vět"_kam) + ending;
}

void ShowSelectedRecords(recfile::TRecordFile* file, int32_t count) {
  if (file != nullptr && file->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(file, SelectedRecordsText(count), count > 0);
}

void ShowFormFieldHint(ui::TEntryScreen& s, std::string_view hint) {
  if (s.current == nullptr) return;
  MessageLineHook(std::string(hint));
  // A highlight colour of 0 means none is set, and the prompt's own colour is inverted instead.
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

void EndFormFieldHint(ui::TEntryScreen& s) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
}

// Ask right after the entry, since the answer rests on the last entry command.
bool FieldValueKept() {
  const uint8_t cmd = ui::LastEntryCommand();
  return cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore;
}

// Slot 7 gives VYKON007; the three digits are a minimum, so 1000 gives VYKON1000.
std::string PerformanceSlotFieldName(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "VYKON%03d", i);
  return b;
}

std::string DimensionPromptOfWidth(int level, int width) {
  // PromptWidth is shared and must be set before the prompt is built; the width stays set after
  // the return.
  PromptWidth = width;
  return GetDimensionPrompt(level);
}

// Both conditions are needed: a dimension that is switched on is checked whatever the installation
// switch says.
bool DimensionCheckSkipped(uint8_t dimensionOn) {
  return shell::InstallationRecord().ZakazKontrolyUctovani != 0 && dimensionOn == 0;
}

bool LookupDimensionCode(const TDimensionLookup& l, ui::TEntryField& field, uint8_t& code, std::string& message) {
  // An empty field that need not be filled is accepted as it is.
  if ((field.options & ui::efoRequired) == 0 && common::TrimText(field.text).empty()) return true;
  return ui::LookupCodeValue(l.file, l.record, l.setKey, l.keyText, l.pick, l.edit, field, code, message);
}

}  // namespace orb::codelists
