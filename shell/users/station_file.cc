/*
 * Keeps one record per station in a file that all stations of a network share, and uses it for
 * logins, messages and change markers. The file is open only while a TStationSession lives; nested
 * sessions share the outermost one's open block. A station changes its own record by calling
 * UpdateOwnStationRecord, which loads it into the shared state, editing Current and calling
 * RewriteOwn, which writes against Previous, the image last read. InitStationFile must run before
 * the rest: until it sets FileOpen, the functions that use the file return early. FileOpen
 * therefore means that the file is set up, not that its block is open now.
 */
#include "shell/users/station_file.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "recfile/btree.h"
#include "recfile/engine_status.h"
#include "recfile/file_extensions.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/shared_access.h"
#include "records/shell/command_line.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "records/shell/user_record.h"
#include "shell/startup/workdir_guard.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "ui/entry/entry_screen.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "ui/entry/small_helpers.h"

namespace orb::shell {
namespace {

namespace rf = orb::recfile;
std::string K(std::string_view kam) { return std::string(kam); }

TStationState& S() {
  static TStationState s;
  return s;
}

constexpr int kOpenAttempts = 500;  // 10 ms apart: at most about 5 seconds
constexpr uint32_t kOpenRetryMs = 10;

// The lengths must fit the keys that are stored: 2 characters of station number in keys 1 and 6,
// 30 characters of workplace plus a 2-byte command in key 2, the single "X" in the marker keys 3
// and 4, and the whole in-use mark in key 5.
void DescribeStationKeys(rf::TKeyDescriptors& keys) {
  keys[1] = {2, 0, 0, 0};
  keys[2] = {32, 1, 0, 0};
  keys[3] = {1, 1, 0, 0};
  keys[4] = {1, 1, 0, 0};
  keys[5] = {uint8_t(kInUseKeyLength), 1, 0, 0};
  keys[6] = {2, 0, 1, 0};
}

TStationIdentity DefaultIdentity() {
  TStationIdentity id;
  const TUserRecord& u = UserRecord();
  id.Ico = u.Ico.str();
  id.Station = StationSuffix();
  id.Workplace = u.NazevStanice.str();
  id.Operator = OperatorNameHook();
  id.InstallOrder = u.CisloInstalace;
  id.Version = common::ProgramVersionNumber();
  return id;
}

// A station counts as alive while it holds its marker file open. The test asks for the file
// unshared: success means that no one has it, and a failure counts as alive only if the file
// exists, since a missing file fails to open too.
bool DefaultStationAlive(std::string_view station) {
  const std::string marker = SessionFolder() + "ORB_" + std::string(station) + ".TMP";
  platform::TFileHandle h{};
  const platform::TDosError e = platform::OpenFile(marker, /*readOnly=*/false, /*shared=*/false, h);
  if (e == 0) {
    platform::CloseFile(h);
    return false;  // nobody holds it
  }
  return FileExists(marker);  // there but refused: its station holds it
}

int32_t Today() {
  const platform::TLocalTime t = platform::Clock().Now();
  return int32_t(common::DMYToDate(int16_t(t.day), int16_t(t.month), int16_t(t.year)));
}

// Seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
int32_t NowSeconds() {
  const platform::TLocalTime t = platform::Clock().Now();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

uint8_t* B(TStationRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Rewrites the current record against the previous image.
bool RewriteOwn(int32_t number) {
  TStationState& s = S();
  if (number <= 0) return false;
  const bool ok = rf::UpdateRecord(s.File, B(s.Previous), B(s.Current), number);
  if (ok) s.Previous = s.Current;
  return ok;
}

// Searches by key 6, which has an entry for logged-out records too, so the record is found
// whatever its login state.
bool OwnRecordNumber(int32_t& number) {
  TStationState& s = S();
  TStationRecord probe{};
  probe.Station = StationSuffix();
  return rf::FindRecordByKey(s.File, B(probe), number, kStationKeyAll);
}

// Toggles the free-standing entry "X" of a marker key.
void ToggleMarker(int key) {
  TStationState& s = S();
  if (!s.FileOpen) return;
  TStationSession session;
  if (!session.ok() || rf::FileSizeInRecords(s.File) <= 1) return;
  int32_t n = 0;
  const bool present = rf::FindKeyExact(s.File, "X", n, key);
  if (present) rf::DeleteKeyEntry(s.File, "X", n, key);
  else rf::AddKeyEntry(s.File, "X", 0, key);
  rf::FlushRecordFile(s.File);
  // This station's own change of the in-use marker is no news to itself.
  if (key == kStationKeyInUseMarker) s.InUseMarkerSeen = !present;
}

constexpr int32_t kErrAccessDenied = 10140;  // also: another open holds the file
constexpr int32_t kErrNotFound = 9903;
constexpr int32_t kErrReadPastEnd = 10070;

// Opens the station file's block, waiting (a bounded number of times)
// while another station holds it. The outcome is in the engine status.
bool OpenStationBlock(rf::TRecordFile* t) {
  const rf::TFileExtensionsScope extensions(StationFileExtensions());
  for (int attempt = 0;; ++attempt) {
    rf::ResetEngineStatus();
    rf::EngineOpenFileBlock(t->Block, t->Name, false, false, false, t->Shared != 0, kStationRecordLength);
    if (rf::EngineStatus().ok) break;
    // Only a file held by someone else is worth waiting for. Any other error returns at once, and
    // its status is left standing, because InitStationFile reads it to choose between creating,
    // rebuilding and stopping.
    const bool busy = rf::EngineStatus().error == kErrAccessDenied || rf::EngineErrorClass() == rf::ecLocked;
    // The last attempt is not followed by a sleep: 500 attempts make 499 pauses of 10 ms, about 5
    // seconds.
    if (!busy || attempt + 1 >= kOpenAttempts) return false;
    platform::Clock().SleepMs(kOpenRetryMs);
  }
  // The block was opened directly through the engine, so the fields that mark the table as open
  // are filled in here. The session's destructor tests Magic before it closes the file.
  t->Magic = rf::RecordFileOpenMagic;
  t->WriteNesting = 0;
  t->RetryElapsed = 0;
  t->TableNumber = rf::TableNumberOfName(t->Name);
  const int n = rf::EngineIndexCount(t->Block);
  for (int i = 1; i <= n; ++i) rf::SetEngineKeyResume(t->Block, i, true);
  rf::ResetEngineStatus();
  return true;
}

// After a failed read in a walk over the slots: true when the read ran past
// the end of the file, where every further slot fails the same way (the
// walk stops); the status is reset.
bool ReadPastTheEnd() {
  const bool end = rf::EngineStatus().error == kErrReadPastEnd;
  rf::ResetEngineStatus();
  return end;
}

}  // namespace

THook<TStationIdentity()> StationIdentityHook{DefaultIdentity};
THook<bool(std::string_view)> StationAliveHook{DefaultStationAlive};
// Milliseconds between two looks at the file in WaitForOtherStations.
THook<uint32_t()> NetworkPollingIntervalHook{[] { return uint32_t(3000); },
                                             TStandIn{"NetworkPollingIntervalHook", "shell"}};
THook<bool()> KeyWaitingHook{[] { return false; }};
THook<bool()> EntryFormOpenHook{[] { return false; }, TStandIn{"EntryFormOpenHook", "ui"}};
THook<int()> UserLevelHook{[] { return 3; }, TStandIn{"UserLevelHook", "shell"}};
THook<void(int)> StationBrowserHook{[](int) { LogStandIn(K("Seznam stanic"_kam)); }};
THook<bool()> StationMessageHook{[] { return false; }};

TStationState& StationState() { return S(); }

// The table is disposed of before the state is overwritten, because the state holds the only
// pointer to it used here.
void ResetStationFile() {
  if (S().File) rf::DisposeRecordFile(S().File);
  S() = TStationState{};
  StationIdentityHook.Reset();
  StationAliveHook.Reset();
  NetworkPollingIntervalHook.Reset();
  KeyWaitingHook.Reset();
  EntryFormOpenHook.Reset();
  UserLevelHook.Reset();
  StationBrowserHook.Reset();
  StationMessageHook.Reset();
}

// Cuts as well as pads: with width 4, "ab" becomes "ab" and two spaces, and "abcdef" becomes
// "abcd".
std::string PaddedText(std::string_view s, size_t width) {
  std::string t(s.substr(0, width));
  t.resize(width, ' ');
  return t;
}

// The point goes after the second digit: 1234 gives "12.34" and 105 gives "10.5"; a number below
// 100 stays as it is.
std::string VersionText(uint16_t version) {
  std::string t = std::to_string(version);
  if (t.size() >= 3) t.insert(2, ".");
  return t;
}

std::string StationFileName() { return ProgramDirectory() + "\\AAA__NET"; }

rf::TFileExtensions StationFileExtensions() { return {"00D", "00I", "00A"}; }

void NormaliseStationRecord(TStationRecord& r) {
  r.Station = common::ZeroPadNumber(r.Station.view(), 2);
  r.Workplace = PaddedText(r.Workplace.view(), 30);
  r.Operator = PaddedText(r.Operator.view(), 25);
}

// The new image is zeroed first, so fields that a shorter old record lacks come out as zero; a
// longer one is cut to the present length. The input length is read before it is replaced by the
// new one.
bool StationRecordConvert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (rf::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kStationRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kStationRecordLength));
  NormaliseStationRecord(*reinterpret_cast<TStationRecord*>(newImage));
  length = kStationRecordLength;
  return true;
}

// A logged-out station gets an empty text for keys 1 and 2. IsOnlyStation relies on this when it
// takes the entry count of key 1 as the number of stations logged in. Key 2 sorts by workplace,
// then by command.
void StationKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto* r = reinterpret_cast<const TStationRecord*>(record);
  result.clear();
  switch (keyNumber) {
    case kStationKeyLoggedIn:
      if (r->LoggedIn) result = r->Station.str();
      break;
    case kStationKeyName:
      if (r->LoggedIn) {
        result = PaddedText(common::MakeSortKey(r->Workplace.view()), 30) + rf::WordKey(r->ActivityCommand);
      }
      break;
    case kStationKeyAll: result = r->Station.str(); break;
    default: break;  // 3, 4, 5: free-standing entries
  }
}

void SetupStationFile(rf::PRecordFile& table) {
  rf::InitRecordFile(table);
  table->Name = StationFileName();
  table->Description = K("Uživatelé programu Orbanex"_kam);
  table->IndexCount = 6;
  table->RecordLength = kStationRecordLength;
  table->CurrentKey = 1;
  table->KeyBuilder = StationKeyBuilder;
  table->DescribeKeys = DescribeStationKeys;
  table->ConvertRecord = StationRecordConvert;
  // Lists show the file read-only: every station writes its own record.
  table->AccessArea = uint16_t(-3);
}

TStationSession::TStationSession() {
  TStationState& s = S();
  if (!s.FileOpen || !s.File) return;
  // A session inside another one finds the depth above 0 and uses the block that is already open.
  // Only the outermost session opens it, and only that one has opened_ set.
  if (s.SessionDepth++ > 0) {
    ok_ = true;
    return;
  }
  ok_ = OpenStationBlock(s.File);
  opened_ = ok_;
  if (!ok_) {
    // The depth was raised before the opening was tried; without taking it back, the next session
    // would believe the file to be open.
    --s.SessionDepth;
    rf::ResetEngineStatus();
    orb::WriteProgramLogLine(K("Soubor uživatelů programu nelze otevřít (obsazen jinou stanicí)"_kam));
  }
}

TStationSession::~TStationSession() {
  TStationState& s = S();
  if (!ok_) return;
  // The Magic test passes over a table that was closed in the meantime, so that it is not closed
  // twice.
  if (--s.SessionDepth == 0 && opened_ && s.File && s.File->Magic == rf::RecordFileOpenMagic) {
    rf::CloseRecordFile(s.File);
  }
}

void InitStationFile() {
  // Without a network FileOpen stays false, and LoginStation then lets the program start without a
  // check.
  if (StartOptions().NetworkKind == 0) return;
  TStationState& s = S();
  s.Current = TStationRecord{};
  s.Previous = TStationRecord{};
  s.MarkedCount = 0;
  s.LastRefreshOk = false;
  MessageLineHook(K("Inicialiace souboru uživatelů"_kam));
  // The set-up, the opening and a rebuild the opening offers name the
  // station file's own files.
  const rf::TFileExtensionsScope extensions(StationFileExtensions());
  // A repeated call would otherwise lose the table of the earlier one.
  if (s.File) rf::DisposeRecordFile(s.File);
  SetupStationFile(s.File);
  MessageLineHook(K("Otevření souboru uživatelů"_kam));
  // A missing file is created; another station holding the file is waited
  // for, a bounded number of times.
  if (!OpenStationBlock(s.File)) {
    const bool missing = rf::EngineStatus().error == kErrNotFound;
    if (!missing && rf::EngineErrorClass() != rf::ecLocked) {
      // A damaged file (a header that counts slots the file does not hold,
      // a broken index): the record layer's open offers the rebuild, or
      // reports and stops.
      rf::ResetEngineStatus();
      rf::OpenRecordFile(s.File);
    } else if (!missing || !rf::CreateRecordFile(s.File) || !OpenStationBlock(s.File)) {
      rf::ReportRecordFileError(s.File);
      Halt(kStationFileHalt);
    }
  }
  // The opening only proved that the file can be used. It is closed again so that other stations
  // can get at it between sessions.
  rf::CloseRecordFile(s.File);
  s.FileOpen = true;
}

void CloseStationFile() {
  if (StartOptions().NetworkKind == 0) return;
  TStationState& s = S();
  if (!s.File) return;
  if (s.File->Magic == rf::RecordFileOpenMagic) rf::CloseRecordFile(s.File);
  rf::DisposeRecordFile(s.File);
  s.FileOpen = false;
  s.SessionDepth = 0;
}

bool StationFileOpen() { return S().FileOpen; }

// With login set, the own record is replaced by a fresh one, marked as logged in. Without it, an
// existing record is only read, so that Current and Previous both hold what the file has. In
// either case a missing record is added. Returns the record's number, or 0 when the file cannot be
// opened; LastRefreshOk keeps the engine's outcome for LogoutStation.
int32_t UpdateOwnStationRecord(bool login) {
  TStationState& s = S();
  if (!s.FileOpen) return 0;
  TStationSession session;
  if (!session.ok()) {
    s.LastRefreshOk = false;
    return 0;
  }
  const TStationIdentity id = StationIdentityHook();
  TStationRecord fresh{};
  fresh.Ico = id.Ico;
  fresh.Station = id.Station;
  fresh.Workplace = PaddedText(id.Workplace, 30);
  fresh.Operator = PaddedText(id.Operator.empty() ? std::string("Anonym") : id.Operator, 25);
  fresh.InstallOrder = id.InstallOrder;
  fresh.Version = id.Version;
  fresh.Activity = PaddedText(K("Přihlášení ..."_kam), 40);
  if (login) {
    fresh.LoggedIn = 1;
    fresh.MessagePending = 0;
    fresh.Date = Today();
    fresh.Time = NowSeconds();
  }
  s.Current = fresh;
  s.Previous = fresh;
  int32_t number = 0;
  bool found = false;
  // Previous goes in with the station number to search for and comes out as the record found. The
  // update below then compares with this image.
  if (rf::FileSizeInRecords(s.File) > 1) found = rf::ReadRecordByKeyRef(s.File, B(s.Previous), kStationKeyAll, number);
  bool written = false;
  if (found) {
    if (login) {
      written = rf::UpdateRecord(s.File, B(s.Previous), B(fresh), number);
      if (written) s.Previous = fresh;
    }
    // Callers edit Current next, so it must start from the file's contents and not from the fresh
    // record, or a pending message would be lost.
    s.Current = s.Previous;
  } else {
    s.Previous = fresh;
    written = rf::AddRecordWithKeys(s.File, B(fresh));
    if (written) OwnRecordNumber(number);
  }
  s.LastRefreshOk = rf::EngineStatus().ok;
  if (written) {
    MarkInUseTableChanged();
    rf::FlushRecordFile(s.File);
  }
  return number;
}

// Walks all records before logging in. Logins of stations no longer running are cleared; a running
// station with another program version, or one busy with an exclusive command, stops the start
// with false. The own login is written only after the whole walk has passed.
bool LoginStation() {
  TStationState& s = S();
  if (!s.FileOpen) return true;
  MessageLineHook("");
  MessageLineHook(K("Přihlášení uživatele"_kam));
  MessageLineHook(K("Kontrola verze"_kam));
  TStationSession session;
  if (!session.ok()) return false;
  const TStationIdentity id = StationIdentityHook();
  const int32_t slots = rf::FileSizeInRecords(s.File);
  // Slot 0 holds no station record, so a size of 3 means that slots 1 and 2 are visited.
  for (int32_t n = 1; n < slots; ++n) {
    TStationRecord r{};
    if (!rf::ReadRecordAt(s.File, B(r), n)) {
      if (ReadPastTheEnd()) break;
      continue;
    }
    if (r.Link != 0 || !r.LoggedIn) continue;
    const bool own = r.Station.view() == id.Station;
    // An own login found here must come from an earlier run, since this one has not logged in yet;
    // it is cleared without asking whether the station is alive.
    if (own || !StationAliveHook(r.Station.view())) {
      // A login left over from a run that is no longer there.
      TStationRecord out = r;
      out.ActivityCommand = 0;
      out.Activity = PaddedText(K("Stanice odhlášena ..."_kam), 40);
      out.LoggedIn = 0;
      out.MessagePending = 0;
      rf::UpdateRecord(s.File, B(r), B(out), n);
      continue;
    }
    if (r.Version != id.Version) {
      WarningHook(BoxedLineHook(K("Rozdílné verze programu"_kam)) +
                  K("Číslo této verze programu <\x03ORBANEX\x03> je [\x01"_kam) + VersionText(id.Version) + "\x01]~~" +
                  K("Na stanici číslo [\x01"_kam) + r.Station.str() + K("\x01] je v provozu verze [\x01"_kam) +
                  VersionText(r.Version) + "\x01].~" + K("~Program bude ukončen."_kam));
      return false;
    }
    if (ui::IsExclusiveCommand(r.ActivityCommand)) {
      WarningHook(BoxedLineHook(K("Zakázaný přístup k programu !"_kam)) + K("Stanice : \x01"_kam) + r.Station.str() +
                  " - " + common::TrimText(r.Workplace.view()) + "\x01 ~" + K("Akce : \x02"_kam) +
                  common::TrimText(r.Activity.view()) + "\x02 " + K("~Program bude ukončen."_kam));
      return false;
    }
  }
  UpdateOwnStationRecord(true);
  MessageLineHook(K("Přihlášení OK"_kam));
  return true;
}

// The session here spans the reading and the rewriting. RewriteOwn opens none itself, and the
// nested ones reuse this open block instead of opening the file again.
void StationIdle() {
  TStationState& s = S();
  if (!s.FileOpen) return;
  TStationSession session;
  const int32_t n = UpdateOwnStationRecord(false);
  s.Current.ActivityCommand = 0;
  s.Current.Activity = PaddedText(K("Nečinnost ..."_kam), 40);
  RewriteOwn(n);
  MarkStationListChanged();
}

void LogoutStation() {
  TStationState& s = S();
  if (StartOptions().NetworkKind == 0 || !s.FileOpen) return;
  TStationSession session;
  const int32_t n = UpdateOwnStationRecord(false);
  // The record is changed only if it was really read; otherwise Current would hold default values.
  if (!s.LastRefreshOk || n <= 0) return;
  s.Current.ActivityCommand = 0;
  s.Current.Activity = PaddedText(K("Stanice odhlášena ..."_kam), 40);
  s.Current.LoggedIn = 0;
  s.Current.MessagePending = 0;
  s.Current.Date = Today();
  s.Current.Time = NowSeconds();
  RewriteOwn(n);
  rf::FlushRecordFile(s.File);
}

bool IsOnlyStation() {
  TStationState& s = S();
  if (!s.FileOpen) return true;
  TStationSession session;
  // A file that cannot be read now tells nothing: others may be working.
  if (!session.ok()) return false;
  // The own login is counted as well, so 1 means alone. The count takes in logins left over from
  // stations that ended without logging out.
  return rf::KeyCount(s.File, kStationKeyLoggedIn) <= 1;
}

// True means that the command must not run now. An exclusive command with two stations logged in
// asks the user and returns true whatever the answer; with one station, or for an ordinary
// command, the command is entered in the own record and false is returned.
bool AskStationsToQuit(uint16_t command, std::string_view title) {
  TStationState& s = S();
  if (!s.FileOpen) return false;
  TStationSession session;
  // Without the file nobody can tell whether others work: a command that
  // needs them out does not run.
  if (!session.ok()) return ui::IsExclusiveCommand(command);
  const int32_t n = UpdateOwnStationRecord(false);
  std::string question;
  bool offerList = false;
  if (ui::IsExclusiveCommand(command) && rf::KeyCount(s.File, kStationKeyLoggedIn) > 1) {
    question = BoxedLineHook(title) + K("Tuto akci lze provést pouze v případě, "_kam) +
               K("že ostatní stanice ukončí práci s programem. "_kam) +
               K("~~\x01"
                 "Chcete na ostatní stanice odeslat příkaz k ukončení práce s programem ?"_kam);
    offerList = true;
  }
  if (question.empty()) {
    // Entering the command lets LoginStation on other stations see an exclusive command and refuse
    // to start while it runs.
    s.Current.ActivityCommand = command;
    s.Current.Activity = PaddedText(title, 40);
    RewriteOwn(n);
    MarkStationListChanged();
    return false;
  }
  // The text must be one that IsEndCommand accepts, since the receiving station decides by it
  // whether to end.
  if (WarningQuestionHook(question)) NotifyStations("Konec");
  if (offerList &&
      QuestionHook(BoxedLineHook(K("Uživatelé programu Orbanex"_kam)) + K("Chcete si prohlédnout seznam stanic, "_kam) +
                   K("které ještě používají program Orbanex ?"_kam)))
    StationBrowserHook(1);
  return true;
}

void WaitForOtherStations() {
  if (IsOnlyStation()) return;
  platform::TClock& clock = platform::Clock();
  uint64_t start = clock.MonotonicMs();
  WaitBoxHook(K("Čekám na odpojení ostatních uživatelů ..."_kam));
  // A key press ends the waiting even if others are still logged in. The keyboard is looked at
  // every 50 ms, the file only once per polling interval, 3000 ms by default, so that the waiting
  // station does not keep taking the shared file.
  while (!KeyWaitingHook()) {
    clock.SleepMs(50);
    if (clock.MonotonicMs() - start >= NetworkPollingIntervalHook()) {
      if (IsOnlyStation()) break;
      start = clock.MonotonicMs();
    }
  }
  CloseWindowHook();
}

namespace {
// Puts a message into another station's record n, rewritten against the
// image as read.
bool DeliverMessage(int32_t n, const TStationRecord& read, std::string_view text) {
  TStationRecord r = read;
  r.MessagePending = 1;
  r.Sender = StationSuffix();
  r.Message = text;
  return rf::UpdateRecord(S().File, reinterpret_cast<const uint8_t*>(&read), B(r), n);
}
}  // namespace

void NotifyStations(std::string_view text) {
  TStationState& s = S();
  if (!s.FileOpen) return;
  TStationSession session;
  if (!session.ok()) return;
  const int32_t slots = rf::FileSizeInRecords(s.File);
  for (int32_t n = 1; n < slots; ++n) {
    TStationRecord r{};
    if (!rf::ReadRecordAt(s.File, B(r), n)) {
      if (ReadPastTheEnd()) break;
      continue;
    }
    if (r.Link != 0 || !r.LoggedIn || r.Station.view() == StationSuffix()) continue;
    DeliverMessage(n, r, text);
  }
  rf::FlushRecordFile(s.File);
  MarkStationListChanged();
}

void SendStationMessage(std::string_view text, const std::vector<std::string>& marked, std::string_view current) {
  TStationState& s = S();
  if (!s.FileOpen) return;
  TStationSession session;
  if (!session.ok()) return;
  std::vector<std::string> targets = marked;
  // With no station marked, the message goes to the one under the cursor.
  if (targets.empty()) targets.push_back(std::string(current));
  int count = 0;
  for (const std::string& station : targets) {
    if (station == StationSuffix()) continue;
    TStationRecord r{};
    r.Station = station;
    int32_t n = 0;
    if (!rf::ReadRecordByKeyRef(s.File, B(r), kStationKeyAll, n)) continue;
    if (DeliverMessage(n, r, text)) ++count;
  }
  MarkStationListChanged();
  rf::FlushRecordFile(s.File);
  if (count > 0)
    ReportHook(BoxedLineHook(K("Hotovo"_kam)) + K("Zpráva odeslána, počet adresátů : \x01"_kam) +
               std::to_string(count) + "\x01");
  else WarningHook(K("Zprávu nelze odeslat vlastní stanici."_kam));
}

bool IsEndCommand(std::string_view text) {
  // Case and surrounding blanks do not matter: " Konec " is an end command, "Konec prace" is a
  // plain message.
  const std::string t = common::KamUpCaseText(common::TrimText(text));
  return t == "KONEC" || t == "HALT";
}

// The record is emptied at the start and again after a failed search, so the caller gets a blank
// one whenever the result is false.
bool ReadStationRecord(std::string_view station, int key, TStationRecord& r) {
  TStationState& s = S();
  r = TStationRecord{};
  if (!s.FileOpen) return false;
  TStationSession session;
  if (!session.ok()) return false;
  r.Station = station;
  // The search key is built from the probe itself, and StationKeyBuilder gives an empty key 1
  // unless LoggedIn is set.
  r.LoggedIn = key == kStationKeyLoggedIn ? 1 : 0;  // key 1 holds logged-in records only
  int32_t n = 0;
  if (rf::ReadRecordByKeyRef(s.File, B(r), key, n)) return true;
  rf::ResetEngineStatus();
  r = TStationRecord{};
  return false;
}

bool HandleStationMessage() {
  TStationState& s = S();
  if (!s.FileOpen) return false;
  std::string text, senderStation, senderName;
  bool accepted = true;
  {
    // The poll runs while a screen waits for a key: opening and closing the
    // station file must leave the bottom row (the field's hint) as it is.
    THookScope<void(std::string_view)> keepBottomRow(BottomLineHook, [](std::string_view) {});
    TStationSession session;
    if (!session.ok()) return false;
    const int32_t n = UpdateOwnStationRecord(false);
    if (!s.Current.MessagePending) return false;
    text = common::TrimText(s.Current.Message.view());
    // The flag is cleared in the file before the message is shown, so the next poll does not bring
    // the same message again.
    s.Current.MessagePending = 0;
    RewriteOwn(n);
    rf::FlushRecordFile(s.File);
    const std::string sender = s.Current.Sender.str();
    TStationRecord from{};
    if (ReadStationRecord(sender, kStationKeyLoggedIn, from)) {
      senderStation = from.Station.str();
      senderName = common::TrimText(from.Workplace.view());
      accepted = from.Version == StationIdentityHook().Version;
      // From here on Current holds the sender's record, not the own one. The next
      // UpdateOwnStationRecord loads the own record again; RewriteOwn must not be called before
      // that.
      s.Current = from;
    } else {
      senderStation = "??";
      senderName = K("Adresát neznámý ..."_kam);
      accepted = false;
      s.Current.Station = senderStation;
      s.Current.Workplace = senderName;
    }
  }
  // The box below waits for a key, and polling for messages from there would open a second message
  // over the first.
  THookScope<bool()> quiet(StationMessageHook, [] { return false; });
  ui::EntryBeep();
  if (IsEndCommand(text)) {
    if (accepted) {
      orb::WriteProgramLogLine(K("[!] Ukončení práce ze stanice : "_kam) + senderStation + " " + senderName);
      // The request is only noted here, with its sender; the program does not end inside this
      // function.
      s.EndRequested = true;
      s.EndSender = senderStation + " " + senderName;
    } else {
      // Only a logged-in station of this version may end the others.
      orb::WriteProgramLogLine(K("[!] Odmítnut příkaz k ukončení práce ze stanice : "_kam) + senderStation + " " +
                               senderName);
    }
    return true;
  }
  ReportHook(K("Odesílatel : \x04"_kam) + senderStation + " " + senderName + "\x04" + K("~~\x01Zpráva : \x01\x02"_kam) +
             text + "\x02");
  return true;
}

bool CheckEndCommandRight(std::string_view text) {
  // Plain messages pass at any level; only an end command needs a level above 0.
  if (!IsEndCommand(text) || UserLevelHook() > 0) return true;
  WarningHook(BoxedLineHook(K("Kontrola oprávnění"_kam)) + K("\x01Příkaz : \x01KONEC"_kam) +
              K("~\x02Začátečník nemá právo ukončit práci ostatním stanicím.\x02"_kam));
  return false;
}

bool EndRequestMayTimeOut() { return S().EndRequested && !EntryFormOpenHook(); }

void MarkStationListChanged() { ToggleMarker(kStationKeyListMarker); }
void MarkInUseTableChanged() { ToggleMarker(kStationKeyInUseMarker); }

namespace {

// Whether another station changed a marker key since this station last
// looked. Held open across looks (the station list), the file's change
// marks tell whether another station wrote the key since this station last
// read it, however often. Opened for this look alone, only the marker's
// presence can be compared with what was seen before.
bool MarkerChangedSinceLastLook(int key, bool& seen) {
  TStationState& s = S();
  if (!s.FileOpen) return false;
  // This must be read before the session below is created, because its constructor raises the
  // depth and the file would look held each time.
  const bool held = s.SessionDepth > 0;
  // The look runs while a screen waits for a key: opening and closing the
  // station file must leave the bottom row (the field's hint) as it is.
  THookScope<void(std::string_view)> keepBottomRow(BottomLineHook, [](std::string_view) {});
  TStationSession session;
  if (!session.ok()) return false;
  // The flag has to be taken before FindKeyExact clears it. It also catches two toggles between
  // looks, which leave "X" as it was and would pass unnoticed if presence alone were compared.
  bool changed = held && s.File->Block != nullptr && rf::IndexChangedFlag(s.File->Block, key);
  rf::ResetEngineStatus();
  int32_t n = 0;
  // Reading the key brings the open file up to date, which clears its marks.
  const bool present = rf::FindKeyExact(s.File, "X", n, key);
  rf::ResetEngineStatus();
  if (!held) changed = present != seen;
  seen = present;
  return changed;
}

}  // namespace

bool StationListChangedSinceLastLook() { return MarkerChangedSinceLastLook(kStationKeyListMarker, S().ListMarkerSeen); }

bool InUseTableChangedSinceLastLook() {
  return MarkerChangedSinceLastLook(kStationKeyInUseMarker, S().InUseMarkerSeen);
}

// Logged-out stations are in the list too; only slots with a Link other than 0 are left out.
std::vector<TStationRecord> ReadStationRecords() {
  std::vector<TStationRecord> list;
  TStationState& s = S();
  if (!s.FileOpen) return list;
  TStationSession session;
  if (!session.ok()) return list;
  const int32_t slots = rf::FileSizeInRecords(s.File);
  for (int32_t n = 1; n < slots; ++n) {
    TStationRecord r{};
    if (!rf::ReadRecordAt(s.File, B(r), n)) {
      if (ReadPastTheEnd()) break;
      continue;
    }
    if (r.Link == 0) list.push_back(r);
  }
  return list;
}

// Unlike IsOnlyStation, this also asks whether each station is alive, so a login left by a station
// that is no longer running does not count.
std::vector<TStationRecord> OtherStationsAtWork() {
  std::vector<TStationRecord> others;
  for (const TStationRecord& r : ReadStationRecords())
    if (r.LoggedIn && r.Station.view() != StationSuffix() && StationAliveHook(r.Station.view())) others.push_back(r);
  return others;
}

void InstallStationServices() {
  InitStationFileHook.Set(InitStationFile);
  LoginStationHook.Set(LoginStation);
  StationFileOpenHook.Set(StationFileOpen);
  LogoutStationHook.Set(LogoutStation);
  CloseStationFileHook.Set(CloseStationFile);
}

}  // namespace orb::shell
