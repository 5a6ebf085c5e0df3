#include "ui/lists/browse_access.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/user_env.h"
#include "common/number_text.h"

namespace orb::ui {
using namespace orb::common;

using recfile::PRecordFile;
using recfile::TRecordFile;

TBrowseAccessHooks::TBrowseAccessHooks() : LevelName([](uint8_t level) { return BrowseAccessLevelText(level); }) {}

TBrowseAccessHooks BrowseAccessHooks;
TBrowseAccessState BrowseAccessState;

namespace {

constexpr char kNoBreak = '\xFE';

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }

std::string Boxed(std::string_view text) { return BoxedLineHook(text); }

std::string LevelName(uint8_t level) { return BrowseAccessHooks.LevelName(level); }

}  // namespace

void ResetBrowseAccess() {
  BrowseAccessHooks.Level.Reset();
  BrowseAccessHooks.LevelName.Reset();
  BrowseAccessState = TBrowseAccessState{};
}

std::string BrowseAccessLevelText(uint8_t level) {
  std::string t;
  switch (level) {
    case 0: t = std::string("Plný přístup"_kam); break;
    case 1: t = std::string("Čtení,nový,oprav"_kam); break;
    case 2: t = std::string("Čtení"_kam); break;
    case 3: t = std::string("Čtení,nový"_kam); break;
    case 255: t = std::string("Přístup zakázán"_kam); break;
    default: t = "???"; break;
  }
  t.resize(16, ' ');
  return t;
}

uint8_t BrowserAccessLevel(TRecordFile* table) {
  if (!Exists(table)) return kAccessDenied;
  return BrowseAccessHooks.Level(table->AccessArea);
}

void ReportAccessDenied() {
  std::string heading = std::string("Přístup zakázán"_kam) + kNoBreak + "!";
  std::string text = Boxed(heading);
  text += std::string("Pro provedení akce nemáte oprávnění"_kam) + kNoBreak + "! ";
  text += std::string("~\x02Je mi to velice líto, ale nemohu Vám vyhovět.\x02"_kam);
  WarningHook(text);
}

void ReportNoAccessToFile(TRecordFile* table) {
  std::string heading = std::string("Soubor") + kNoBreak + ":" + kNoBreak;
  if (Exists(table)) heading += table->Description;
  std::string text = Boxed(heading);
  text += std::string("\x02Přístup zakázán !\x02"_kam);
  WarningHook(text);
}

void ReportActionNotAllowed(TRecordFile* table, std::string_view action) {
  MessageGlobals.MessageBoxHeightStep = 1;
  std::string text = Boxed("Soubor : " + (Exists(table) ? table->Description : std::string()));
  text += std::string("~\x02Právo přístupu  : \x02<\x03"_kam);
  text += TrimText(LevelName(BrowserAccessLevel(table)));
  text += "\x03> ";
  text += std::string("~\x02Požadovaná akce : \x02<\x03"_kam);
  text += action;
  text += "\x03> ";
  text += std::string("~~\x01Pro provedení akce nemáte oprávnění\x01"_kam);
  ReportHook(text);
}

bool NewRecordAllowed(TRecordFile* table) {
  const uint8_t level = BrowserAccessLevel(table);
  if (level != kAccessReadOnly && level != kAccessDenied) return true;
  ReportActionNotAllowed(table, "Nový záznam"_kam);
  if (Exists(table)) table->BrowseCommand = recfile::HasRecords(table) ? 0 : 4;
  return false;
}

bool SaveRecordAllowed(TRecordFile* table) {
  const uint8_t level = BrowserAccessLevel(table);
  bool allowed = level == kAccessFull || level == kAccessReadNewEdit;
  if (level == kAccessReadNew) allowed = Exists(table) && table->UpdateMode == 0;
  if (allowed) return true;
  ReportActionNotAllowed(table, "Uložení záznamu"_kam);
  if (Exists(table)) table->BrowseCommand = 0;
  return false;
}

bool DeleteRecordAllowed(TRecordFile* table, uint8_t* record) {
  if (BrowserAccessLevel(table) != kAccessFull) {
    ReportActionNotAllowed(table, "Zrušení záznamu"_kam);
    return false;
  }
  recfile::DeleteSelectedRecords(table, record);
  return true;
}

bool FormReadOnly(TRecordFile* table) { return BrowserAccessLevel(table) == kAccessReadOnly; }

bool MayAddRecords(TRecordFile* table) {
  const uint8_t level = BrowserAccessLevel(table);
  return level != kAccessReadOnly && level != kAccessDenied;
}

bool MayRebuild(TRecordFile* table) { return BrowserAccessLevel(table) == kAccessFull; }

bool AskNewRecords(TRecordFile* table) {
  std::string text = Boxed(Exists(table) ? table->Description : std::string());
  text += std::string("V souboru nejsou žádné záznamy"_kam) + " ~" + "~\x02" +
          std::string("Chcete pořizovat nové záznamy?"_kam);
  return QuestionHook(text);
}

bool AskImportRecords(TRecordFile* table) {
  std::string text = Boxed(Exists(table) ? table->Description : std::string());
  text += std::string("V souboru nejsou žádné záznamy"_kam) + " ~" + "~\x02" + "\x01" "Chcete importovat data ?";
  return WarningQuestionHook(text);
}

void ReportEmptyFile(TRecordFile* table) {
  std::string text = Boxed(Exists(table) ? table->Description : std::string());
  text += "\x02";
  text += std::string("V souboru nejsou žádné záznamy"_kam) + " !";
  ReportHook(text);
}

namespace {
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
  if (table->Magic != recfile::RecordFileOpenMagic) return;
  std::vector<uint8_t> own;
  uint8_t* buffer = record;
  if (buffer == nullptr) {
    own.assign(table->RecordLength, 0);
    buffer = own.data();
  }
  const int32_t slots = recfile::FileSizeInRecords(table);
  if (table->CurrentRecord > 0 && table->CurrentRecord < slots &&
      recfile::ReadRecordAt(table, buffer, table->CurrentRecord) && !recfile::IsPointerSet(buffer)) {
    recfile::BuildKeyString(table->CurrentKeyText, table->KeyBuilder, buffer, table->CurrentKey);
    return;
  }
  recfile::ResetEngineStatus();
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(table, table->CurrentKey);
  if (recfile::NextKeyEntry(table, key, number, table->CurrentKey) && recfile::ReadRecordAt(table, buffer, number)) {
    table->CurrentRecord = number;
    table->CurrentKeyText = key;
  } else {
    recfile::ResetEngineStatus();
    table->CurrentRecord = 0;
    table->CurrentKeyText.clear();
  }
}

void RememberBrowsePlace(TRecordFile* table) {
  if (!Exists(table) || !recfile::UserEnvState.UserEnvironmentOpen) return;
  recfile::SyncStationDiskRecord(table, true);
}

bool OpenBrowserFile(PRecordFile& table) {
  if (!Exists(table)) return false;
  if (recfile::CreateRecordFile(table) && recfile::OpenRecordFile(table)) return true;
  recfile::DisposeRecordFile(table);
  return false;
}

void CloseBrowserFile(PRecordFile& table) {
  if (!Exists(table)) return;
  if (table->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(table);
  recfile::DisposeRecordFile(table);
}

}  // namespace orb::ui
