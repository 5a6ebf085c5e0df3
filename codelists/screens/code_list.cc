/*
 * Provides what the code lists have in common: preparing a record file from a setup, running its
 * browse, importing last year's records and refreshing the record form. Each list supplies its own
 * texts, keys and drawing through TCodeListSetup and TListBrowse, and these functions pass them to
 * the file and the browse loop. Global state that is changed on the way, such as the current
 * period, the mark display or the current window, is saved first and put back at the end.
 */
#include "codelists/screens/code_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "ui/lists/browser_rows.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_menu.h"
#include "common/periods.h"
#include "ui/entry/entry_draw.h"
#include "base/progress.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

std::string MarkCountText(int32_t count) { return Centre(std::to_string(count), 4); }

void ShowMarkCount(recfile::TRecordFile* file, int32_t count) {
  // Without a browse window there is no frame to draw in, so the call does nothing.
  if (file != nullptr && file->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(file, MarkCountText(count), count > 0);
}

void SetupCodeListFile(recfile::PRecordFile& file, const TCodeListSetup& c) {
  // Must come first, as the assignments below need the initialised file.
  recfile::InitRecordFile(file);
  file->Description = c.title;
  file->Name = Cut(c.fileName, 79);
  file->CurrentKey = c.initialOrder;
  file->IndexCount = c.keyCount;
  file->RecordLength = c.recordLength;
  file->KeyBuilder = c.keyBuilder;
  file->DescribeKeys = c.describeKeys;
  // Set only when the list has a converter, so whatever InitRecordFile left there otherwise stays.
  if (c.convert != nullptr) file->ConvertRecord = c.convert;
  file->AfterMark = c.markCounter;
  file->Refresh = c.markCounterReset;
  file->ListPageHeader = c.printHeader;
  file->ListPrintRecord = c.printLine;
  file->MarkTest = c.rowFilter;
  file->Procedure48 = c.dbfImport;
  file->Procedure49 = c.dbfExport;
  file->Procedure50 = c.f11;
  file->Caption50 = c.f11Caption;
  file->AccessArea = c.accessCommand;
  if (c.browsed) {
    file->Colours = ui::ColorSets().BrowseColors;
    file->KeepPlace = 1;
  }
}

bool BrowseCodeList(recfile::TRecordFile* file, bool selectMode, const TListBrowse& b, uint8_t* saved,
                    uint8_t* record) {
  // A missing or closed file gives true, the same answer as BrowseChartOfAccounts gives for it.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  const bool keptMarks = ui::BrowseRowsState().ShowMarks;
  ui::BrowseRowsState().ShowMarks = true;  // marked records carry the marker
  // Only the pointer is kept; the count is read again at each frame drawing, so marks made during
  // the browse show up. The callbacks refer to b, which must live until the loop returns.
  const int32_t* marks = b.markCount;
  const bool result = ui::BrowseLoop(
      file, selectMode, b.form, b.left, b.top, b.right, b.bottom, " " + file->Description + " ",
      [file, &b](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        std::string text;
        // A row with record -1 has no record behind it and is formatted from an empty text,
        // without calling the list's rowText.
        if (row.record != -1) text = b.rowText(buffer, file->CurrentKey);
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [file, &b](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(file, b.heading(file->CurrentKey), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      b.currentRecord,
      [marks, &b](recfile::TRecordFile* f) {
        const int32_t count = marks != nullptr ? *marks : 0;
        // The list's own frame drawing comes first, then its frameText, and with neither the plain
        // count is shown centred in 4 characters.
        if (b.frame) b.frame(f);
        else if (!b.frameText) ShowMarkCount(f, count);
        else if (f != nullptr && f->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(f, b.frameText(count), count > 0);
      },
      b.searchForm, b.searchKey, MarkedRecordsRowFilter(), b.newRecord, b.sort, saved, record);
  ui::BrowseRowsState().ShowMarks = keptMarks;
  MessageLineHook("");
  return result;
}

void ImportFromPreviousYear(recfile::TRecordFile* file, TListSetupProc setup) {
  // Records are taken over only into an open file that has no used records, so existing entries
  // are never mixed with imported ones.
  if (recfile::IsRecordFileClosed(file) || recfile::UsedRecordCount(file) > 0) return;
  shell::TNamingState& naming = shell::Naming();
  const std::string saved = naming.UcetniObdobi;
  // The period is switched for the whole program so that setup prepares the file for the previous
  // year. It must stay switched until the work is done and be restored on the way out, or later
  // files would be named for the wrong year.
  naming.UcetniObdobi = common::SamePeriodPreviousYear(saved);
  const std::string year = std::to_string(common::YearOfPeriod(saved));
  const std::string previousYear = std::to_string(common::YearOfPeriod(naming.UcetniObdobi));
  recfile::PRecordFile previous = nullptr;
  setup(previous);
  // The previous year's file of the same name would be this very file (the
  // undivided name on both sides): nothing to take over.
  const bool sameFile = previous->Name == file->Name;
  if (!sameFile && recfile::OpenRecordFile(previous) && recfile::UsedRecordCount(previous) > 0) {
    const std::string title = file->Description;
    const std::string question =
        BoxedLineHook(title + std::string(" pro rok "_kam) + year) + std::string("Soubor dat pro rok ["_kam) +
        "\x01" + year + "\x01" + std::string("] je prázdný.~~"_kam) + "\x03" +
        std::string("Chcete provést import dat z roku ["_kam) + previousYear + "\x03" + "]?";
    if (QuestionHook(question)) {
      // Slot 0 is not a data record: a file size of 11 means slots 1 to 10 are read.
      const int32_t n = recfile::FileSizeInRecords(previous) - 1;
      progress::Open(title);
      progress::SetLine2("Import dat");
      progress::SetLine3(previousYear);
      // The buffer has the length of the target's records and also receives those of the previous
      // year, so both files must share one record length.
      std::vector<uint8_t> work(file->RecordLength, 0);
      int32_t count = 0;
      for (int32_t i = 1; i <= n; ++i) {
        progress::Show(i, n);
        std::fill(work.begin(), work.end(), 0);
        if (!recfile::ReadRecordAt(previous, work.data(), i)) break;
        // Deleted slots are passed over and only successful additions are counted. Of 10 slots
        // with 2 deleted and 1 not added, the report says 7. A failed read ends the loop, but what
        // was added before it stays.
        if (IsDeletedSlot(work.data())) continue;
        if (recfile::AddRecordWithKeys(file, work.data())) ++count;
      }
      recfile::ResetEngineStatus();
      progress::Close();
      ReportHook(BoxedLineHook(title) + std::string("Hotovo, import proveden pro ["_kam) + std::to_string(count) +
                 std::string("] záznamů."_kam));
    }
  }
  // Reached whether or not anything was imported: the previous file is closed before it is
  // disposed of, and the engine status is cleared of anything left by a failed open.
  if (!recfile::IsRecordFileClosed(previous)) recfile::CloseRecordFile(previous);
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(previous);
  naming.UcetniObdobi = saved;
}

ui::TBrowseMarkTest MarkedRecordsRowFilter() {
  return [](recfile::TFileBlock*, int, int32_t record, const std::string&) {
    // The selection is looked up at each call, so the filter follows marks set or removed after it
    // was created.
    return recfile::IsRecordMarked(recfile::SelectionState.Selection, record);
  };
}

int ChooseFromMenu(int left, int top, std::string_view title, const std::vector<std::string>& items, int current) {
  ui::TMenu m;
  ui::InitMenu(m, left, top, false, true);
  m.root.title = std::string(title);
  m.colors = ui::ColorSets().MenuColors;
  // Items are numbered from 1, so that 0 is free to mean no choice. Three items give 1 to 3, and
  // any other value from the menu is turned into 0.
  for (size_t i = 0; i < items.size(); ++i) ui::AddMenuItem(m, items[i], int(i) + 1, 1, uint32_t(i + 1));
  ui::SetMenuPosition(m, uint32_t(current));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  return chosen >= 1 && chosen <= items.size() ? int(chosen) : 0;
}

void RedrawListForm(recfile::TRecordFile* table, const std::function<void(ui::TEntryScreen&)>& load) {
  ui::TEntryScreen* s = ui::RecordFormScreen(table);
  auto* w = static_cast<ui::TWindow*>(table->FormWindow);
  // Does nothing unless the table has both a form and an open form window.
  if (s == nullptr || w == nullptr) return;
  const ui::TWindowArea kept = ui::CurrentWindow();
  // The form is drawn relative to the current window, so its inner area is selected for the
  // drawing and the former window put back. The load callback must run before the drawing, or the
  // old values would be shown.
  ui::SetCurrentWindow(w->Inner());
  load(*s);
  ui::DrawEntryScreen(*s);
  ui::SetCurrentWindow(kept);
}

void ReadListRecordForForm(recfile::TRecordFile* table, uint8_t* buffer, int32_t number,
                           const std::function<void(ui::TEntryScreen&)>& load) {
  if (number <= 0 || table == nullptr) return;
  // The position moves even when the read fails; the form is redrawn only after a successful read.
  // The engine status is put back so that the caller does not see the result of this read.
  table->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(table, buffer, number)) RedrawListForm(table, load);
  recfile::EngineStatus() = kept;
}

}  // namespace orb::codelists
