/*
 * Gives code lists their common behaviour: a record file filled from a set-up description, the
 * take-over of last year's records into an empty list, the switch between two orders, and the
 * search-text test of rows. Screen-dependent values come through hooks whose defaults are empty or
 * do nothing, so the code also runs with no screen attached. The take-over runs on an opened file
 * and works by setting the global accounting period back for a while, so that the list's own
 * set-up routine describes the older file.
 */
#include "codelists/core/code_list.h"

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
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "base/progress.h"

namespace orb::codelists {

THook<std::array<uint8_t, 17>()> CodeListBrowseColoursHook{[] { return std::array<uint8_t, 17>{}; }};
THook<void(recfile::TRecordFile*, const std::string&, bool)> BrowseFrameInfoHook{
    [](recfile::TRecordFile*, const std::string&, bool) {}};

// A list with no browse window is passed over silently, so mark procedures may call this at any
// time, even with a null file.
void ShowBrowseFrameInfo(recfile::TRecordFile* file, const std::string& text, bool flag) {
  if (file != nullptr && file->BrowseWindow != nullptr) BrowseFrameInfoHook(file, text, flag);
}

void ShowMarkCount(recfile::TRecordFile* file, int32_t count) {
  ShowBrowseFrameInfo(file, MarkCountText(count), count > 0);
}

std::string MarkCountText(int32_t count) { return Centre(std::to_string(count), 4); }

void SetupCodeListFile(recfile::PRecordFile& file, const TCodeListSetup& c) {
  // Must come first: it gives the file its defaults, which the assignments below then replace.
  recfile::InitRecordFile(file);
  file->Description = c.title;
  file->Name = c.fileName;
  file->CurrentKey = c.initialOrder;
  file->IndexCount = c.keyCount;
  file->RecordLength = c.recordLength;
  file->KeyBuilder = c.keyBuilder;
  file->DescribeKeys = c.describeKeys;
  // Only this slot keeps its default when the description has none. The other procedures are
  // assigned even when null.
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
    // The colours are copied at set-up, so a hook stored later does not reach files that are
    // already set up.
    file->Colours = CodeListBrowseColoursHook();
    file->KeepPlace = 1;
  }
}

void ImportFromPreviousYear(recfile::TRecordFile* file, TListSetupProc setup) {
  // Only an open file without a single used record is offered the import, so existing records are
  // never mixed with last year's.
  if (recfile::IsRecordFileClosed(file) || recfile::UsedRecordCount(file) > 0) return;
  shell::TNamingState& naming = shell::Naming();
  const std::string saved = naming.UcetniObdobi;
  // The period is global, and the set-up below reads its file name under it. No path may leave
  // this function before the period is restored at the end.
  naming.UcetniObdobi = common::SamePeriodPreviousYear(saved);
  const std::string year = std::to_string(common::YearOfPeriod(saved));
  const std::string previousYear = std::to_string(common::YearOfPeriod(naming.UcetniObdobi));
  recfile::PRecordFile previous = nullptr;
  // The set-up creates this second record file; it belongs to this function, which disposes of it
  // below.
  setup(previous);
  // The previous year's file of the same name would be this very file (the
  // undivided name on both sides): nothing to take over.
  const bool sameFile = previous->Name == file->Name;
  if (!sameFile && recfile::OpenRecordFile(previous) && recfile::UsedRecordCount(previous) > 0) {
    const std::string title = file->Description;
    const std::string question = BoxedLineHook(title + std::string(" pro rok "_kam) + year) +
                                 std::string("Soubor dat pro rok ["_kam) + "\x01" + year + "\x01" +
                                 std::string("] je prázdný.~~"_kam) + "\x03" +
                                 std::string("Chcete provést import dat z roku ["_kam) + previousYear + "\x03" + "]?";
    if (QuestionHook(question)) {
      // Slot 0 is left out: a file of 4 slots gives n = 3, and slots 1 to 3 are read.
      const int32_t n = recfile::FileSizeInRecords(previous) - 1;
      progress::Open(title);
      progress::SetLine2("Import dat");
      progress::SetLine3(previousYear);
      std::vector<uint8_t> work(file->RecordLength, 0);
      int32_t count = 0;
      for (int32_t i = 1; i <= n; ++i) {
        progress::Show(i, n);
        std::fill(work.begin(), work.end(), 0);
        // A failed read ends the copying, but the records added so far stay and are counted.
        if (!recfile::ReadRecordAt(previous, work.data(), i)) break;
        // The loop goes by slot number and not by key, so it also meets deleted slots and has to
        // skip them.
        if (IsDeletedSlot(work.data())) continue;
        // Only successful adds count: of 5 slots with one deleted and one refused, the report says
        // 3.
        if (recfile::AddRecordWithKeys(file, work.data())) ++count;
      }
      recfile::ResetEngineStatus();
      progress::Close();
      ReportHook(BoxedLineHook(title) + std::string("Hotovo, import proveden pro ["_kam) + std::to_string(count) +
                 std::string("] záznamů."_kam));
    }
  }
  // The file is still closed here when it was the same file or could not be opened.
  if (!recfile::IsRecordFileClosed(previous)) recfile::CloseRecordFile(previous);
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(previous);
  naming.UcetniObdobi = saved;
}

// A null file, or a current key other than 2, counts as order 1.
int ListOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

void ToggleListOrder(recfile::TRecordFile* file, const uint8_t* record) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // Built after the switch, because the key text has to belong to the new order.
  if (file->KeyBuilder != nullptr) file->KeyBuilder(file->CurrentKeyText, record, file->CurrentKey);
}

void PrintListHeader(std::string_view title, int width, std::string_view heading) {
  common::PrintPageHeader(title, "", "", width);
  common::SetEmphasis(true);
  common::WriteReportLine(heading);
  common::SetEmphasis(false);
}

bool TextsHaveText(const std::vector<std::string_view>& texts, std::string_view search) {
  // Both sides are put in upper case the same way, so case does not matter. An empty search text
  // is found in any text, but an empty list of texts still gives false.
  const std::string wanted = common::KamUpCaseText(common::TrimText(search));
  for (std::string_view t : texts)
    if (common::KamUpCaseText(t).find(wanted) != std::string::npos) return true;
  return false;
}

THook<std::string()> BrowseSearchTextHook{[] { return std::string(); }};

// The whole record is searched as one run of bytes, so a match may also lie across the border of
// two neighbouring fields.
bool RecordImageHasBrowseText(const uint8_t* record, size_t length) {
  return TextsHaveBrowseText({std::string_view(reinterpret_cast<const char*>(record), length)});
}

bool TextsHaveBrowseText(const std::vector<std::string_view>& texts) {
  return TextsHaveText(texts, BrowseSearchTextHook());
}

}  // namespace orb::codelists
