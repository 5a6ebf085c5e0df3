/*
 * Decides what the user may do with a table and reports some of the refusals. The checks go
 * through BrowserAccessLevel, which asks the Level hook about the table's AccessArea, and compare
 * the answer with the level constants. Refusing a new or saved record also leaves a BrowseCommand
 * on the table. The last two functions open and dispose of work tables and ask for no rights.
 */
#include "common/record_access.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/user_env.h"
#include "common/number_text.h"

namespace orb::common {

using recfile::PRecordFile;
using recfile::TRecordFile;

// BrowseAccessLevelText is declared after the struct in the header, so the default is bound here.
TBrowseAccessHooks::TBrowseAccessHooks() : LevelName([](uint8_t level) { return BrowseAccessLevelText(level); }) {}

TBrowseAccessHooks BrowseAccessHooks;

namespace {

constexpr char kNoBreak = '\xFE';

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }

std::string Boxed(std::string_view text) { return BoxedLineHook(text); }

std::string LevelName(uint8_t level) { return BrowseAccessHooks.LevelName(level); }

}  // namespace

void ResetRecordAccess() {
  BrowseAccessHooks.Level.Reset();
  BrowseAccessHooks.LevelName.Reset();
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
  // resize counts bytes and would also cut a longer text; the level 1 text is exactly 16
  // characters long.
  t.resize(16, ' ');
  return t;
}

// A table that is not allocated counts as denied, so AccessArea is read only from an existing
// control record.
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
  // The level name comes padded to 16 characters; trimming keeps the blanks out of the angle
  // brackets.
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
  // An unallocated table has level 255 and is refused too, so it reaches this line with nowhere to
  // store the command.
  if (Exists(table)) table->BrowseCommand = recfile::HasRecords(table) ? 0 : 4;
  return false;
}

bool SaveRecordAllowed(TRecordFile* table) {
  const uint8_t level = BrowserAccessLevel(table);
  bool allowed = level == kAccessFull || level == kAccessReadNewEdit;
  // Level 3 is decided by the record alone: one just added can be saved, a changed existing one
  // cannot.
  if (level == kAccessReadNew) allowed = Exists(table) && table->UpdateMode == 0;
  if (allowed) return true;
  ReportActionNotAllowed(table, "Uložení záznamu"_kam);
  if (Exists(table)) table->BrowseCommand = 0;
  return false;
}

// True means that the right was there, not that a record is gone: the outcome of the deletion is
// not passed on.
bool DeleteRecordAllowed(TRecordFile* table, uint8_t* record) {
  if (BrowserAccessLevel(table) != kAccessFull) {
    ReportActionNotAllowed(table, "Zrušení záznamu"_kam);
    return false;
  }
  recfile::DeleteSelectedRecords(table, record);
  return true;
}

// Level 255, and with it an unallocated table, answers false here, so this does not tell whether
// the table may be seen.
bool FormReadOnly(TRecordFile* table) { return BrowserAccessLevel(table) == kAccessReadOnly; }

bool MayAddRecords(TRecordFile* table) {
  const uint8_t level = BrowserAccessLevel(table);
  return level != kAccessReadOnly && level != kAccessDenied;
}

bool MayRebuild(TRecordFile* table) { return BrowserAccessLevel(table) == kAccessFull; }

// The control record must be allocated beforehand. Opening is tried only after creating succeeded,
// and a failure of either step disposes of the record.
bool OpenBrowserFile(PRecordFile& table) {
  if (!Exists(table)) return false;
  if (recfile::CreateRecordFile(table) && recfile::OpenRecordFile(table)) return true;
  recfile::DisposeRecordFile(table);
  return false;
}

void CloseBrowserFile(PRecordFile& table) {
  if (!Exists(table)) return;
  // Only an open file is closed, but the control record is disposed of either way, so a table that
  // was allocated and not opened can be passed too.
  if (table->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(table);
  recfile::DisposeRecordFile(table);
}

}  // namespace orb::common
