/*
 * Asks the questions for an empty list, divides the screen rows between list and form, and keeps a
 * table's place. RestoreBrowsePlace and RememberBrowsePlace are a pair that moves the place
 * between the control record and the station's stored one; both do nothing unless the user
 * environment is open. The questions and reports go to the program's hooks, so nothing is drawn
 * here.
 */
#include "ui/lists/browse_access.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/user_env.h"

namespace orb::ui {

using recfile::TRecordFile;

TBrowseAccessState BrowseAccessState;

namespace {

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }

std::string Boxed(std::string_view text) { return BoxedLineHook(text); }

}  // namespace

void ResetBrowseAccess() {
  ResetRecordAccess();
  BrowseAccessState = TBrowseAccessState{};
}

bool AskNewRecords(TRecordFile* table) {
  // A table that is not allocated gets an empty heading; the question is asked all the same.
  std::string text = Boxed(Exists(table) ? table->Description : std::string());
  text += std::string("V souboru nejsou žádné záznamy"_kam) + " ~" + "~\x02" +
          std::string("Chcete pořizovat nové záznamy?"_kam);
  return QuestionHook(text);
}

bool AskImportRecords(TRecordFile* table) {
  std::string text = Boxed(Exists(table) ? table->Description : std::string());
  text += std::string("V souboru nejsou žádné záznamy"_kam) + " ~" + "~\x02" +
          "\x01"
          "Chcete importovat data ?";
  return WarningQuestionHook(text);
}

void ReportEmptyFile(TRecordFile* table) {
  std::string text = Boxed(Exists(table) ? table->Description : std::string());
  text += "\x02";
  text += std::string("V souboru nejsou žádné záznamy"_kam) + " !";
  ReportHook(text);
}

namespace {
// With 25 screen rows and reserve 3, lastRow is 22. Bottom row 20 and a form of 8 rows give list
// bottom 12; a form of 16 would give 4, under the minimum of 5, so the form is dropped and the
// list goes down to 20.
int Fit(TRecordFile* table, int bottomRow, int& listBottom, int& lastRow, int screenRows, int reserve) {
  lastRow = screenRows - reserve;
  const int height = Exists(table) ? table->WindowHeight : 0;
  listBottom = bottomRow - height;
  if (listBottom < 5 || listBottom > lastRow - 2) {
    listBottom = bottomRow;
    if (Exists(table)) table->WindowHeight = 0;
    return 0;
  }
  return listBottom;
}
}  // namespace

int FitBrowseToScreen(TRecordFile* table, int bottomRow, int& listBottom, int& lastRow, int screenRows) {
  return Fit(table, bottomRow, listBottom, lastRow, screenRows, 3);
}

int FitBrowseToScreenHigh(TRecordFile* table, int bottomRow, int& listBottom, int& lastRow, int screenRows) {
  return Fit(table, bottomRow, listBottom, lastRow, screenRows, 2);
}

void RestoreBrowsePlace(TRecordFile* table, uint8_t* record) {
  if (!Exists(table) || !recfile::UserEnvState.UserEnvironmentOpen) return;
  recfile::SyncStationDiskRecord(table, false);
  // The stored place is taken over even for a closed table; checking it against the records needs
  // an open one.
  if (table->Magic != recfile::RecordFileOpenMagic) return;
  std::vector<uint8_t> own;
  uint8_t* buffer = record;
  if (buffer == nullptr) {
    own.assign(table->RecordLength, 0);
    buffer = own.data();
  }
  const int32_t slots = recfile::FileSizeInRecords(table);
  // The remembered number may be out of date, so it has to lie in 1..slots - 1, be readable and
  // not be flagged by IsPointerSet. The key text is then rebuilt from the record itself.
  if (table->CurrentRecord > 0 && table->CurrentRecord < slots &&
      recfile::ReadRecordAt(table, buffer, table->CurrentRecord) && !recfile::IsPointerSet(buffer)) {
    recfile::BuildKeyString(table->CurrentKeyText, table->KeyBuilder, buffer, table->CurrentKey);
    return;
  }
  // A failed read above may have left an error status, which must not carry into the index walk.
  recfile::ResetEngineStatus();
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(table, table->CurrentKey);
  if (recfile::NextKeyEntry(table, key, number, table->CurrentKey) && recfile::ReadRecordAt(table, buffer, number)) {
    table->CurrentRecord = number;
    table->CurrentKeyText = key;
  } else {
    // No usable first key: record 0 and an empty key text stand for no place.
    recfile::ResetEngineStatus();
    table->CurrentRecord = 0;
    table->CurrentKeyText.clear();
  }
}

void RememberBrowsePlace(TRecordFile* table) {
  if (!Exists(table) || !recfile::UserEnvState.UserEnvironmentOpen) return;
  recfile::SyncStationDiskRecord(table, true);
}

}  // namespace orb::ui
