/*
 * Marks records as being edited by putting entries into one key of the shared station file: the
 * key text names the edited record and the entry's number is the holder's station number. Marking,
 * looking up and releasing build the same key for a record and keep the file open only for a
 * TStationSession of their own. The record layer and the browse lists reach these functions
 * through hooks. At exit a station removes its own marks, or the whole index when it is the only
 * one logged in.
 */
#include "shell/users/records_in_use.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/paths.h"
#include "shell/users/station_file.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/number_text.h"

namespace orb::shell {
namespace {

namespace rf = orb::recfile;
std::string K(std::string_view kam) { return std::string(kam); }

bool Active() { return StationFileOpen() && RecordProtectionOn(); }

int32_t OwnNumber() { return int32_t(StationNumber()); }

std::string StationText(int32_t number) {
  return common::ZeroPadNumber(std::to_string(std::max<int32_t>(number, 0)), 2);
}

// Every station must get the same value for the same path, because the result is stored in the
// shared file. The cast keeps characters above 127 from being sign-extended before they are mixed
// in.
uint64_t Hash64(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// The limit counts the entries looked at, marks of other stations included, not the own marks
// found.
constexpr int kMaxExaminedMarks = 100;

}  // namespace

// The start option, which the register's Net_ZamykatZaznamy sets again when
// the register is read (LoadGlobalRegisterSettings).
THook<bool()> RecordProtectionSettingHook{[] { return StartOptions().RecordProtection; }};

bool RecordProtectionOn() { return RecordProtectionSettingHook(); }

// Case and slashes are levelled first, so that different spellings of one path give one mark. With
// the program in C:\ORB, "c:/orb/data/x" becomes "\DATA\X"; "C:\ORBIT\X" keeps its full path,
// because no backslash follows the matching part.
std::string InUseTablePath(std::string_view tableName) {
  std::string p = common::KamUpCaseText(tableName);
  std::replace(p.begin(), p.end(), '/', '\\');
  std::string dir = common::KamUpCaseText(ProgramDirectory());
  std::replace(dir.begin(), dir.end(), '/', '\\');
  if (!dir.empty() && p.size() > dir.size() && p.compare(0, dir.size(), dir) == 0 && p[dir.size()] == '\\')
    p.erase(0, dir.size());
  return p;
}

std::string InUseKeyOf(std::string_view tablePath, int32_t recordNumber) {
  const uint64_t h = Hash64(InUseTablePath(tablePath));
  return rf::LongKey(int32_t(h >> 32)) + rf::LongKey(int32_t(h & 0xFFFFFFFFu)) + rf::LongKey(recordNumber);
}

std::string InUseKey(rf::TRecordFile* table) {
  if (!Active() || !table) return {};
  return InUseKeyOf(table->Name, table->CurrentRecord);
}

void MarkRecordInUse(rf::TRecordFile* table) {
  if (!Active() || !table) return;
  const std::string key = InUseKey(table);
  TStationSession session;
  if (!session.ok()) return;
  rf::TRecordFile* f = StationState().File;
  int32_t holder = 0;
  // An earlier mark is deleted under its holder's number, whichever station that is, so that the
  // record ends up with this station as its one holder. A size of 1 means that the file has no
  // record slots yet, and the search is skipped.
  if (rf::FileSizeInRecords(f) > 1 && rf::FindKeyExact(f, key, holder, kStationKeyInUse))
    rf::DeleteKeyEntry(f, key, holder, kStationKeyInUse);
  rf::ResetEngineStatus();
  rf::AddKeyEntry(f, key, OwnNumber(), kStationKeyInUse);
  rf::FlushRecordFile(f);
  MarkInUseTableChanged();
}

void ReleaseRecordInUse(rf::TRecordFile* table) {
  if (!Active() || !table) return;
  const std::string key = InUseKey(table);
  TStationSession session;
  if (!session.ok()) return;
  rf::TRecordFile* f = StationState().File;
  int32_t holder = 0;
  if (rf::FindKeyExact(f, key, holder, kStationKeyInUse)) {
    rf::DeleteKeyEntry(f, key, holder, kStationKeyInUse);
    MarkInUseTableChanged();
  }
  rf::ResetEngineStatus();
  rf::FlushRecordFile(f);
}

std::string InUseHolder(std::string_view tablePath, int32_t recordNumber) {
  if (!Active()) return {};
  TStationSession session;
  if (!session.ok()) return {};
  rf::TRecordFile* f = StationState().File;
  int32_t holder = 0;
  const bool found = rf::FileSizeInRecords(f) > 1 &&
                     rf::FindKeyExact(f, InUseKeyOf(tablePath, recordNumber), holder, kStationKeyInUse);
  // The search may have failed; the reset keeps that status from reaching the caller's next engine
  // check.
  rf::ResetEngineStatus();
  return found ? StationText(holder) : std::string();
}

bool IsRecordInUse(std::string_view tablePath, int32_t recordNumber) {
  return !InUseHolder(tablePath, recordNumber).empty();
}

bool CheckRecordInUse(rf::TRecordFile* table) {
  if (!Active() || !table) return false;
  const std::string station = InUseHolder(table->Name, table->CurrentRecord);
  if (station.empty()) return false;
  TStationRecord holder{};
  // The result is not needed: when the holder is no longer logged in, the record comes back blank
  // and the warning shows the station number alone.
  ReadStationRecord(station, kStationKeyLoggedIn, holder);
  // The warning one level and the question two levels lower than a box of
  // the list.
  MessageGlobals.MessageBoxHeightStep = 1;
  WarningHook(BoxedLineHook(table->Description) + K("Záznam používá (upravuje) jiný uživatel :~~"_kam) + "\x02" +
              station + ":" + common::TrimText(holder.Workplace.view()) + "; " +
              common::TrimText(holder.Operator.view()) + K("\x02~~\x01Přístup zamítnut.\x01"_kam));
  const std::string question = BoxedLineHook(K("Zakázaný přístup k záznamu"_kam)) + K("Soubor :\x02"_kam) +
                               table->Description + "\x02~~" +
                               K("Záznam je blokován, protože jej upravuje jiný uživatel."_kam) +
                               K("~~\x01"
                                 "Chcete se přesto pokusit záznam upravit?"_kam);
  MessageGlobals.MessageBoxHeightStep = 2;
  const bool yes = WarningQuestionHook(question);
  // Yes means to edit anyway, so it returns false, the same answer as for a free record.
  return !yes;
}

void ReleaseOwnInUseMarks() {
  if (!Active() || IsOnlyStation()) return;
  TStationSession session;
  if (!session.ok()) return;
  rf::TRecordFile* f = StationState().File;
  // The own marks are collected first and deleted afterwards, so that the walk does not step
  // through an index that is changing under it.
  std::vector<std::pair<std::string, int32_t>> own;
  std::string key;
  int32_t number = 0;
  rf::ClearKeyPosition(f, kStationKeyInUse);
  for (int examined = 0; examined < kMaxExaminedMarks; ++examined) {
    if (!rf::NextKeyEntry(f, key, number, kStationKeyInUse)) break;
    if (number == OwnNumber()) own.emplace_back(key, number);
  }
  rf::ResetEngineStatus();
  for (const auto& [k, n] : own)
    if (!rf::DeleteKeyEntry(f, k, n, kStationKeyInUse)) break;
  rf::ResetEngineStatus();
  rf::FlushRecordFile(f);
}

void ClearInUseIndex() {
  if (!Active() || !IsOnlyStation()) return;
  TStationSession session;
  if (!session.ok()) return;
  rf::ClearIndex(StationState().File, kStationKeyInUse);
  rf::FlushRecordFile(StationState().File);
}

// Each step tests IsOnlyStation the opposite way: beside others, only the own marks go; alone, the
// index is emptied, which also drops marks left by stations that ended without releasing them.
void ClearInUseMarksAtExit() {
  ReleaseOwnInUseMarks();
  ClearInUseIndex();
}

void RecordInUseHooks() {
  rf::CheckRecordInUseHook.Set(CheckRecordInUse);
  rf::MarkInUseTableChangedHook.Set([](rf::TRecordFile*) { MarkInUseTableChanged(); });
  ui::MarkRecordInUseHook.Set(MarkRecordInUse);
  ui::ReleaseRecordInUseHook.Set(ReleaseRecordInUse);
  rf::RecordLayer.RecordInUseChecks = true;
}

void InstallInUseRowTest() { ui::BrowseRowsState().RecordInUseTest = IsRecordInUse; }

}  // namespace orb::shell
