/*
 * Logs users in, keeps their file ACCESS_F and guards the administrator's password. UserLogin
 * opens the file, takes a code from the dialog or, in batch mode, from the environment, and
 * LoginWithCode tries it first as the administrator's password and then against the stored hash of
 * each user. A match fills LoginValues and the rights table; a failure is logged and answered with
 * a growing delay. Opening the file also brings old records to the present layout and numbers
 * them. FindAccessUser and the checks built on it need the file open, and its result is left in
 * the shared FileState().Current.
 */
#include "shell/users/users.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/sha256.h"
#include "base/stand_ins.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/users/admin_password.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "common/number_text.h"

namespace orb::shell {
namespace {

std::string K(std::string_view kam) { return std::string(kam); }

// A users file made before its files were kept from others loses the
// permissions of others (never through a symbolic link).
void WithholdFromOthers(const std::string& stem) {
  // The three files of the table share one stem. For each, 07770 keeps the owner, group and
  // special bits and drops the rest: 0644 becomes 0640. A missing file, or one that is not a
  // regular file, is passed over.
  for (const char* ext : {".DAT", ".IX", ".DIA"}) {
    const std::string path = platform::NativeFileName(stem + ext);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07) != 0)
      ::chmod(path.c_str(), st.st_mode & 07770);
  }
}

TLoginValues& Values() { return LoginValues(); }

TAccessFileState& FileState() {
  static TAccessFileState s;
  return s;
}

// The length 37 of key 2 must agree with the cut in AccessKeyBuilder, and key 1 with the hash
// prefix taken there.
void DescribeAccessKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {kAccessCodeHashLength, 0, 1, 0};
  keys[2] = {37, 1, 1, 0};
}

// The version steps and the commands at which the menu gained items.
struct TUpgradeStep {
  // A step applies to records older than version; only the first count entries of commands are
  // used.
  uint16_t version;
  uint16_t commands[3];
  int count;
};
// The order matters: each command number is a position in the rights table as it stood after the
// earlier steps. A record of version 11 gets one new slot, at 804; steps 13 and 14 insert nothing.
constexpr TUpgradeStep kUpgradeSteps[] = {
    {1, {539}, 1},  {2, {544}, 1},  {3, {743}, 1}, {4, {69}, 1},  {5, {122}, 1},
    {6, {72}, 1},   {7, {294}, 1},  {8, {295}, 1}, {9, {404}, 1}, {10, {382, 383, 384}, 3},
    {11, {189}, 1}, {12, {804}, 1}, {13, {}, 0},  // the code kept as its keyed hash
    {14, {}, 0},                                  // the code kept as a salted hash, the user's own number
};

constexpr size_t kCodeKeyBytes = 32;

// The key as read, by the name of its file.
struct TCodeKey {
  // The file name is kept with the key so that a change of the program directory leads to a new
  // read.
  std::string file, key;
};
TCodeKey& CodeKey() {
  static TCodeKey k;
  return k;
}

// True only when the file has exactly 32 bytes and all were read. A wrong size gives false while
// error may still be deNone, so callers must go by the result; key may then hold zeros or a
// partial read.
bool ReadCodeKey(const std::string& file, std::string& key, platform::TDosError& error) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  error = platform::OpenFile(file, true, true, h);
  if (error != platform::deNone) return false;
  uint64_t size = 0;
  size_t done = 0;
  key.assign(kCodeKeyBytes, '\0');
  error = platform::GetFileSize(h, size);
  if (error == platform::deNone) error = platform::ReadAt(h, 0, key.data(), key.size(), done);
  platform::CloseFile(h);
  return error == platform::deNone && size == kCodeKeyBytes && done == kCodeKeyBytes;
}

// Cuts or fills to exactly width bytes, as the fixed fields of a user record need.
std::string Padded(std::string_view s, size_t width) {
  std::string t(s.substr(0, width));
  t.resize(width, ' ');
  return t;
}

// The naming state keeps its own copy of the user number, so this must follow every change of
// CurrentUserCode, including a restored one.
void SyncLoginHooks() { Naming().CurrentUserNumber = Values().CurrentUserCode; }

// User logins and administrator prompts share one counter, so failures of either kind lengthen the
// next delay. The log line names the occasion and the attempt, not the typed text. The sleep
// blocks the caller.
void NoteFailedLogin(std::string_view what) {
  TAccessFileState& f = FileState();
  ++f.FailedLogins;
  WriteProgramLogLine(std::string(what) + K(" - neplatné heslo (pokus č. "_kam) + std::to_string(f.FailedLogins) + ")");
  platform::Clock().SleepMs(FailedLoginDelayMs(f.FailedLogins));
}

// The value is taken out of the environment: no program started later
// inherits it.
bool DefaultEnvironment(const char* name, std::string& value) {
  const char* v = std::getenv(name);
  if (!v) return false;
  // The copy has to come before unsetenv, because v points into the environment itself. A variable
  // that is set but empty still gives true; the caller tests for blank text.
  value = v;
  ::unsetenv(name);
  return true;
}

// Entry commands that cancel a screen: Esc and the mouse outside it.
constexpr uint8_t kEntryEscape = 64;
constexpr uint8_t kEntryMouseCancel = 66;

}  // namespace

// Shows one masked six-digit field per entry of w.fields and runs until Enter on the last field or
// a cancel. After a cancel typed may hold partial input, so callers must look at the result first.
bool RunPasswordWindow(const TPasswordWindow& w, std::vector<std::string>& typed) {
  const ui::TDialogColors colours = ui::ColorSets().DialogColors;
  ui::TWindow* window = nullptr;
  ui::TitledWindowHook(window, colours, w.left, w.top, w.right, w.bottom, w.title, false);
  const ui::TWindowArea area = ui::CurrentWindow();
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  ui::SetEntryWindow(s, area.left, area.top, area.right, area.bottom, 0, colours[0], colours[1]);
  ui::SetWrapMode(s, 2);  // Enter on the last field ends the window
  // A field's check names its refusal in a warning box; the cursor stays.
  s.errorProc = [](ui::TEntryScreen&, uint8_t, std::string_view message) {
    if (message.empty()) ui::EntryBeep();
    else WarningHook(message);
  };
  // These defaults are taken up by the fields added next. They are switched off right after the
  // loop, or later entry screens would have masked, required fields too.
  ui::SetDefaultRequired(true);
  ui::SetDefaultMasked(true);
  // The list gets its full size before any field is added: each field is tied to its string
  // typed[i], and growing the list later could move the strings.
  typed.assign(w.fields.size(), std::string());
  for (size_t i = 0; i < w.fields.size(); ++i) {
    const TPasswordField& f = w.fields[i];
    ui::AddStringField(s, f.prompt, f.row, f.promptColumn, "999999", f.row, f.fieldColumn, 6, 0, f.validate, typed[i]);
  }
  ui::SetDefaultMasked(false);
  ui::SetDefaultRequired(false);
  const uint8_t cmd = ui::EditEntryScreen(s, 0, false);
  ui::DisposeEntryScreen(s);
  if (window) {
    // A window on top is taken off the screen before it is disposed of; one that is no longer on
    // top is only disposed of.
    if (ui::TopWindow() == window) {
      ui::TWindow* top = ui::EraseTopWindow();
      ui::DisposeWindow(top);
    } else {
      ui::DisposeWindow(window);
    }
  }
  return cmd != kEntryEscape && cmd != kEntryMouseCancel;
}

namespace {

// The box is centred on the screen. After a cancel typed is emptied, so no partial code leaves
// this function.
bool LoginWindow(std::string& typed) {
  TPasswordWindow w;
  int left = 0, top = 0, right = 0, bottom = 0;
  ui::CenterBox(24, 4, left, top, right, bottom);
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  w.title = " Heslo ";
  w.fields.push_back({"", 2, 10, 10, nullptr});
  std::vector<std::string> texts;
  const bool ok = RunPasswordWindow(w, texts);
  typed = ok ? texts[0] : std::string();
  return ok;
}

bool AdminWindow(std::string& typed) {
  TPasswordWindow w;
  w.left = 30;
  w.top = 9;
  w.right = 50;
  w.bottom = 13;
  w.title = K(" Heslo správce "_kam);
  w.fields.push_back({"", 2, 8, 8, nullptr});
  std::vector<std::string> texts;
  const bool ok = RunPasswordWindow(w, texts);
  typed = ok ? texts[0] : std::string();
  return ok;
}

}  // namespace

THook<bool(std::string&)> LoginDialogHook{LoginWindow};
THook<bool(std::string&)> AdminPasswordDialogHook{AdminWindow};
// BatchUserLogin reads its variable through this hook, so a replacement can supply the code
// without touching the process environment.
THook<bool(const char*, std::string&)> EnvironmentHook{DefaultEnvironment};

TAccessFileState& AccessFileState() { return FileState(); }

void ResetUsers() {
  // The table is disposed of first, because the fresh state assigned below would drop the only
  // pointer to it.
  if (FileState().AccessFile) recfile::DisposeRecordFile(FileState().AccessFile);
  CodeKey() = TCodeKey{};
  Values() = TLoginValues{};
  FileState() = TAccessFileState{};
  LoginDialogHook.Reset();
  AdminPasswordDialogHook.Reset();
  EnvironmentHook.Reset();
}

// ---- The users file ---------------------------------------------------------------

std::string AccessFileName() { return ProgramDirectory() + "\\ACCESS_F"; }
std::string AccessKeyFileName() { return ProgramDirectory() + "\\ACCESS_F.KEY"; }

// A key once read is kept for the same file name. A failure is not remembered: the next call tries
// the file again and logs again.
bool AccessCodeKey(std::string& key) {
  TCodeKey& k = CodeKey();
  const std::string file = AccessKeyFileName();
  if (k.file == file && !k.key.empty()) {
    key = k.key;
    return true;
  }
  platform::TDosError error = platform::deNone;
  if (!ReadCodeKey(file, key, error)) {
    WriteProgramLogLine(K("Klíč kódů uživatelů nelze přečíst, žádný kód nyní neplatí : "_kam) + file);
    return false;
  }
  k.file = file;
  k.key = key;
  return true;
}

// The code is brought to six characters before hashing, so the same number always gives the same
// hash. HexText makes two characters of each byte, hence half of kAccessCodeHashLength bytes. An
// empty result means the key could not be read and must never count as a match.
std::string AccessCodeHash(std::string_view code) {
  std::string key;
  if (!AccessCodeKey(key)) return {};
  const TSha256Digest mac = HmacSha256(key, common::RightAlignNumber(code, 6));
  return HexText(mac.data(), kAccessCodeHashLength / 2);
}

void SetAccessUserCode(TAccessUser& user, std::string_view code) {
  // The hash is made before Code is cleared; NormaliseAccessUser passes a view into that very
  // field, which the other order would wipe first.
  user.CodeHash = HashPassword(common::RightAlignNumber(code, 6));
  user.Code = TStr<6>{};
}

// The first character tells the two stored forms apart: '$' begins a salted hash, anything else is
// the older keyed one. An empty field is neither.
bool IsKeyedAccessHash(const TAccessUser& user) {
  const std::string_view h = user.CodeHash.view();
  return !h.empty() && h[0] != '$';
}

bool AccessUserHasCode(const TAccessUser& user, std::string_view code) {
  const std::string_view stored = user.CodeHash.view();
  // A user without a stored hash matches no code at all.
  if (stored.empty()) return false;
  // The salted form needs no key file; only the keyed form below depends on ACCESS_F.KEY. The
  // alignment to six must be the same here as in SetAccessUserCode.
  if (!IsKeyedAccessHash(user)) return VerifyPasswordHash(common::RightAlignNumber(code, 6), stored);
  const std::string hash = AccessCodeHash(code);
  return !hash.empty() && ConstantTimeEqual(hash, stored);
}

void AccessKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto* u = reinterpret_cast<const TAccessUser*>(record);
  result.clear();
  // A salted hash differs each time it is made, so a typed code cannot be looked up through this
  // key; FindAccessUser tests the records one by one instead.
  if (keyNumber == 1) result = std::string(u->CodeHash.view().substr(0, kAccessCodeHashLength));
  if (keyNumber == 2) {
    result = common::MakeSortKey(u->Name.view());
    if (result.size() > 37) result.resize(37);
  }
}

void SetupAccessFile(recfile::PRecordFile& table) {
  recfile::InitRecordFile(table);
  table->Name = AccessFileName();
  table->Description = K("Přístupová práva"_kam);
  table->IndexCount = 2;
  table->RecordLength = kAccessUserLength;
  table->KeyBuilder = AccessKeyBuilder;
  table->DescribeKeys = DescribeAccessKeys;
  // The record layer calls this for records of an older layout, so the conversion must not rely on
  // the table being fully open.
  table->ConvertRecord = UpgradeAccessUser;
}

void OpenAccessFile() {
  TAccessFileState& f = FileState();
  // Both work records are emptied even when the file is already open, so a caller must not expect
  // Current to survive a second open.
  f.Current = TAccessUser{};
  f.Browse = TAccessUser{};
  // Opens are not counted: a nested open returns here, and the first CloseAccessFile then closes
  // the file for everyone.
  if (f.AccessFile && f.AccessFile->Magic == recfile::RecordFileOpenMagic) return;
  if (f.AccessFile) recfile::DisposeRecordFile(f.AccessFile);
  SetupAccessFile(f.AccessFile);
  {
    // The codes are the users' passwords: the files are made readable by
    // the owner and the group only.
    platform::TCreateModeScope secret(kSecretFileMode);
    if (!recfile::OpenRecordFile(f.AccessFile)) Halt(kAccessFileHalt);
  }
  // The create mode above affects only newly made files; this takes care of files that were there
  // already.
  WithholdFromOthers(AccessFileName());
  f.AccessFile->CurrentKey = 2;
  // Runs at each real open, but rewrites only records of an older version or without a number.
  NumberAccessUsers();
}

void CloseAccessFile() {
  TAccessFileState& f = FileState();
  if (!f.AccessFile) return;
  if (f.AccessFile->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(f.AccessFile);
  recfile::DisposeRecordFile(f.AccessFile);
}

// Slots count from 1. For command 3 the bytes from index 2 on move up by one, the last byte falls
// off the end and index 2 becomes 0. The areas overlap, so memmove is needed. A command outside
// 1..kUserRightsBytes changes nothing.
void InsertRightsSlot(uint8_t* rights, uint16_t command) {
  if (command < 1 || command > kUserRightsBytes) return;
  std::memmove(rights + command, rights + command - 1, size_t(kUserRightsBytes - command));
  rights[command - 1] = 0;
}

void NormaliseAccessUser(TAccessUser& user) {
  // A code still in the clear is hashed before the next line erases it; in the other order the
  // user would lose the code. A blank Code leaves the stored hash alone.
  if (!common::TrimText(user.Code.view()).empty()) SetAccessUserCode(user, user.Code.view());
  user.Code = TStr<6>{};
  user.Name = Padded(user.Name.view(), 25);
  std::string set = user.Warehouses.str();
  // A blank or zero set of warehouses is read as the full range, not as none.
  if (common::IsBlankOrZero(set)) set = "1..99999";
  user.Warehouses = Padded(set, 50);
}

void UpgradeAccessUserRecord(TAccessUser& user) {
  const uint16_t from = user.Version;
  // A record of the present version returns untouched, so its rights are never shifted twice.
  if (from >= kAccessUserVersion) return;
  for (const TUpgradeStep& step : kUpgradeSteps)
    if (step.version > from)
      for (int i = 0; i < step.count; ++i) InsertRightsSlot(user.Rights, step.commands[i]);
  // The version is raised only after all slots are in; it is what stops a second run from
  // inserting them again.
  user.Version = kAccessUserVersion;
  NormaliseAccessUser(user);
}

bool UpgradeAccessUser(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // Only records without a set link pointer are converted; for the others the caller gets false
  // and newImage is not written.
  if (recfile::IsPointerSet(oldImage)) return false;
  // Zeroing first gives fields beyond a shorter old record the value 0. A user number of 0 is then
  // filled in by NumberAccessUsers.
  std::memset(newImage, 0, kAccessUserLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kAccessUserLength));
  auto* u = reinterpret_cast<TAccessUser*>(newImage);
  UpgradeAccessUserRecord(*u);
  // length comes in as the size of the old record and goes out as that of the new one.
  length = kAccessUserLength;
  return true;
}

namespace {

uint8_t* Bytes(TAccessUser& u) { return reinterpret_cast<uint8_t*>(&u); }

// The record numbers of the live users, in the order of their names.
std::vector<int32_t> AccessUserNumbers(recfile::TRecordFile* t) {
  std::vector<int32_t> numbers;
  TAccessUser u{};
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(t, 2))
    while (recfile::ReadNextByKey(t, Bytes(u), 2, number, key)) numbers.push_back(number);
  // The walk ends on a failed read, whose status must not reach the next operation.
  recfile::ResetEngineStatus();
  return numbers;
}

// The key file of the version-13 hashes goes once no user keeps one.
void RemoveUnusedCodeKey(recfile::TRecordFile* t) {
  for (int32_t n : AccessUserNumbers(t)) {
    TAccessUser u{};
    if (!recfile::ReadRecordAt(t, Bytes(u), n)) {
      recfile::ResetEngineStatus();
      return;  // not known: the key stays
    }
    if (IsKeyedAccessHash(u)) return;
  }
  const std::string file = AccessKeyFileName();
  // The key held in memory is dropped only when the file is really gone; after a failed delete
  // both remain.
  if (platform::DeleteFile(file) == platform::deNone) {
    CodeKey() = TCodeKey{};
    WriteProgramLogLine(K("Klíč kódů uživatelů již není potřeba, soubor odstraněn : "_kam) + file);
  }
}

}  // namespace

// One above the highest number in use: users 1, 2 and 5 give 6, so gaps are not filled. An empty
// file gives 1.
uint32_t NextAccessUserNumber() {
  TAccessFileState& f = FileState();
  uint32_t highest = 0;
  if (!f.AccessFile) return 1;
  for (int32_t n : AccessUserNumbers(f.AccessFile)) {
    TAccessUser u{};
    if (recfile::ReadRecordAt(f.AccessFile, Bytes(u), n)) highest = std::max<uint32_t>(highest, u.UserNumber);
    else recfile::ResetEngineStatus();
  }
  return highest + 1;
}

void NumberAccessUsers() {
  TAccessFileState& f = FileState();
  if (!f.AccessFile) return;
  // Read once and counted on locally, which saves a full walk for each user numbered in this pass.
  uint32_t next = NextAccessUserNumber();
  // The pass leaves the table where it was: a list opened next starts at its top.
  const int32_t record = f.AccessFile->CurrentRecord;
  const std::string keyText = f.AccessFile->CurrentKeyText;
  for (int32_t n : AccessUserNumbers(f.AccessFile)) {
    TAccessUser asRead{};
    if (!recfile::ReadRecordAt(f.AccessFile, Bytes(asRead), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Both conditions are needed: a record converted by the record layer already has the present
    // version but may still lack a number.
    if (asRead.Version >= kAccessUserVersion && asRead.UserNumber != 0) continue;
    TAccessUser u = asRead;
    UpgradeAccessUserRecord(u);  // a code in the clear becomes its salted hash
    if (u.UserNumber == 0) u.UserNumber = next++;
    // The record layer gets the image as read beside the new one. When the rewrite fails, the
    // record stays as it was and is tried again at the next open.
    if (!recfile::UpdateRecord(f.AccessFile, Bytes(asRead), Bytes(u), n)) recfile::ResetEngineStatus();
  }
  f.AccessFile->CurrentRecord = record;
  f.AccessFile->CurrentKeyText = keyText;
}

// Users are tried in the order of their names and the first match wins. On failure Current is left
// as an empty user with a blank name, not as the previous one.
bool FindAccessUser(std::string_view code) {
  TAccessFileState& f = FileState();
  f.Current = TAccessUser{};
  f.Current.Name = Padded("", 25);
  if (!f.AccessFile || common::IsBlankOrZero(code)) return false;
  for (int32_t n : AccessUserNumbers(f.AccessFile)) {
    TAccessUser u{};
    if (!recfile::ReadRecordAt(f.AccessFile, Bytes(u), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (!AccessUserHasCode(u, code)) continue;
    // Taken before the upgrade changes u, because UpdateRecord needs the record as it is stored.
    const TAccessUser asRead = u;
    // For a salted match this upgrade stays in memory; only the branch for keyed hashes writes the
    // record back.
    UpgradeAccessUserRecord(u);
    if (IsKeyedAccessHash(u)) {
      // The keyed hash matched: from now on the code is kept salted.
      SetAccessUserCode(u, code);
      if (u.UserNumber == 0) u.UserNumber = NextAccessUserNumber();
      // An empty hash is not written, since it would lock the user out; the keyed hash in the file
      // keeps working. The key file is considered for removal only after a successful rewrite.
      if (!u.CodeHash.view().empty() &&
          recfile::UpdateRecord(f.AccessFile, reinterpret_cast<const uint8_t*>(&asRead), Bytes(u), n))
        RemoveUnusedCodeKey(f.AccessFile);
      else recfile::ResetEngineStatus();
    }
    // The login holds even when the rewrite failed: the code did match.
    f.Current = u;
    return true;
  }
  return false;
}

uint32_t AccessUserNumberOfCode(std::string_view code) {
  // FindAccessUser overwrites Current, so it is saved and put back. The search can still rewrite a
  // matching record that carries a keyed hash. The answer 0 means no user has the code.
  TAccessUser keep = FileState().Current;
  const uint32_t number = FindAccessUser(code) ? uint32_t(FileState().Current.UserNumber) : 0;
  FileState().Current = keep;
  return number;
}

bool IsUserCode(std::string_view code) {
  // Kept for the same reason as above: a mere question must not change the user being worked on.
  TAccessUser keep = FileState().Current;
  const bool found = FindAccessUser(code);
  FileState().Current = keep;
  return found;
}

// ---- Login ------------------------------------------------------------------------------

uint32_t FailedLoginDelayMs(uint32_t failures) {
  if (failures == 0) return 0;
  // The third failure gives shift 2 and 2000 << 2 = 8000 ms. The limit of 4 holds the wait at 32
  // seconds and keeps the shift within the width of the number.
  const uint32_t shift = std::min<uint32_t>(failures - 1, 4);
  return 2000u << shift;  // 2, 4, 8, 16, 32 seconds
}

bool LoginWithCode(std::string_view typed) {
  TLoginValues& v = Values();
  // Taken before IsAdministrator is overwritten below, so a failed attempt can restore that flag
  // as well.
  const TLoginValues before = v;
  const std::string text = common::RightAlignNumber(typed, 6);
  // The password is compared as typed, as the administrator's own box does:
  // the right-aligned number drops leading zeros, and "000000" would never match.
  v.IsAdministrator = IsAdminPassword(typed);
  if (v.IsAdministrator) {
    // The administrator has no record in the users file; number 0 stands for him, and
    // AccessUserSaved relies on no user having it.
    v.CurrentUserCode = 0;
    v.CurrentUserName = K("Správce systému"_kam);
    v.AllowedWarehouses = "0..99999";
    ClearRightsTable();
    SyncLoginHooks();
    return true;
  }
  const bool found = FindAccessUser(text);
  if (!found) {
    // The previous login stays in force: a wrong code must not leave the
    // typed number as the author of what is written next.
    v = before;
    SyncLoginHooks();
    NoteFailedLogin(K("Přihlášení uživatele"_kam));
    return false;
  }
  const TAccessUser& u = FileState().Current;
  // Who writes is told by the user's number: the code is his password.
  v.CurrentUserCode = u.UserNumber;
  v.CurrentUserName = u.Name.str();
  v.AllowedWarehouses = u.Warehouses.str();
  // The rights are loaded only after a match, so a wrong code leaves the table of the previous
  // login in force.
  LoadRightsTable(u.Rights);
  SyncLoginHooks();
  return true;
}

bool BatchUserLogin() {
  std::string code;
  // A missing or blank code is logged but not counted as a failed attempt, and there is no delay.
  if (!EnvironmentHook(kBatchUserVariable, code) || common::TrimText(code).empty()) {
    WriteProgramLogLine(K("Dávkové zpracování: není zadán kód uživatele (proměnná prostředí "_kam) +
                        kBatchUserVariable + ")");
    return false;
  }
  const std::string trimmed = common::TrimText(code);
  // Checked before alignment, so "12a" or a text of seven digits is refused here as a failed
  // attempt; blanks around the number are accepted.
  if (trimmed.size() > 6 || trimmed.find_first_not_of("0123456789") != std::string::npos) {
    NoteFailedLogin(K("Přihlášení uživatele (dávka)"_kam));
    return false;
  }
  return LoginWithCode(trimmed);
}

bool UserLogin() {
  StatusLineHook("");
  TLoginValues& v = Values();
  // Restored when the dialog is cancelled; a wrong code is undone inside LoginWithCode.
  const TLoginValues before = v;
  WaitBoxHook(K("Přístupová práva"_kam));
  OpenAccessFile();
  CloseWindowHook();
  // With no users in the file there is nobody to ask for: the login succeeds with number 0 and an
  // empty name, which OperatorNameHook turns into "Anonym".
  if (recfile::UsedRecordCount(FileState().AccessFile) == 0) {
    v.CurrentUserCode = 0;
    v.CurrentUserName.clear();
    SyncLoginHooks();
    CloseAccessFile();
    return true;
  }
  bool ok = false;
  if (StartOptions().BatchMode) {
    ok = BatchUserLogin();
  } else {
    std::string typed;
    if (LoginDialogHook(typed)) {
      ok = LoginWithCode(typed);
    } else {
      v = before;
      SyncLoginHooks();
    }
  }
  // Reached after success, failure and cancel alike, so the file is never left open by a login.
  CloseAccessFile();
  return ok;
}

bool AskAdminPassword() {
  std::string typed;
  // A cancelled dialog is not a wrong password: no log line, no count, no delay.
  if (!AdminPasswordDialogHook(typed)) return false;
  if (IsAdminPassword(NormalisePassword(typed))) return true;
  NoteFailedLogin(K("Heslo správce"_kam));
  return false;
}

namespace {
// The warnings of the two password fields; neither repeats what was typed.
std::string WrongOldPasswordText() {
  return BoxedLineHook(K("Heslo správce"_kam)) + K("Zadané staré heslo správce není platné !"_kam);
}
std::string SameAsUserCodeText() {
  return BoxedLineHook(K("Heslo správce"_kam)) + K("Nové heslo nelze použít.~~"_kam) +
         K("Správce nesmí mít stejné heslo jako běžný uživatel!"_kam);
}
}  // namespace

// Field 0 is the old password, any other the new one. The users file must be open: without it
// IsUserCode finds nobody and every new password would pass the second test.
bool CheckAdminPasswordField(int field, std::string_view text, std::string& message) {
  const std::string t = NormalisePassword(text);
  message.clear();
  if (field == 0) {
    if (IsAdminPassword(t)) return true;
    // The delay comes before the message, so each wrong try in the window costs its waiting time.
    NoteFailedLogin(K("Heslo správce"_kam));
    message = WrongOldPasswordText();
    return false;
  }
  if (!IsUserCode(t)) return true;
  message = SameAsUserCodeText();
  return false;
}

TPasswordChangeResult ChangeAdminPasswordTo(std::string_view oldPassword, std::string_view newPassword) {
  const std::string oldText = NormalisePassword(oldPassword);
  const std::string newText = NormalisePassword(newPassword);
  OpenAccessFile();
  TPasswordChangeResult r = pcChanged;
  std::string message;
  // Both fields are tested again here, so the rules also hold for a caller that did not use the
  // window. The chain stops at the first refusal, and the password is written only after the
  // question is confirmed.
  if (!CheckAdminPasswordField(0, oldText, message)) {
    WarningHook(message);
    r = pcWrongOldPassword;
  } else if (!CheckAdminPasswordField(1, newText, message)) {
    WarningHook(message);
    r = pcSameAsUserCode;
  } else if (!QuestionHook(BoxedLineHook(K("Změna hesla správce"_kam)) + K("Máte nové heslo dobře poznamenané a "_kam) +
                           K("určitě je chcete od příště používat ?"_kam))) {
    r = pcNotConfirmed;
  } else if (!WriteAdminPassword(newText)) {
    r = pcWriteFailed;
  }
  CloseAccessFile();
  return r;
}

void ChangeAdminPassword() {
  // The users file stays open while the window runs: the new password is
  // tested against the users' codes as soon as its field is left.
  OpenAccessFile();
  TPasswordWindow w;
  w.left = 20;
  w.top = 9;
  w.right = 60;
  w.bottom = 15;
  w.title = K(" Heslo správce "_kam);
  // Makes a check bound to one field number, so both fields share CheckAdminPasswordField;
  // errorProc in RunPasswordWindow shows the message it leaves.
  auto check = [](int field) {
    return [field](ui::TEntryField& f, uint8_t& code, std::string& message) {
      code = 0;
      return CheckAdminPasswordField(field, f.text, message);
    };
  };
  w.fields.push_back({K("Staré heslo : "_kam), 2, 9, 25, check(0)});
  w.fields.push_back({K(" Nové heslo : "_kam), 4, 9, 25, check(1)});
  std::vector<std::string> texts;
  const bool ok = RunPasswordWindow(w, texts);
  // Closed here because ChangeAdminPasswordTo opens and closes the file itself.
  CloseAccessFile();
  if (!ok) return;
  ChangeAdminPasswordTo(texts[0], texts[1]);
}

// ---- The users editor -------------------------------------------------------------

std::string MaskedCode() { return "******"; }

// The mask always has six characters, so it tells nothing about the real code. In order 1 the name
// starts in column 11, as in the header: two blanks, six for the code, two blanks.
std::string AccessUserRowText(const TAccessUser& user, int order) {
  const std::string name = Padded(user.Name.view(), 25);
  return order == 1 ? "  " + MaskedCode() + "  " + name : "  " + name + "  " + MaskedCode();
}

std::string AccessUserListHeader(int order) {
  return order == 1 ? K("  HESLO   JMÉNO"_kam) : K("  JMÉNO                      HESLO"_kam);
}

bool UsersListRowsFilter(const TAccessUser& user, std::string_view filter, bool ignoreCase) {
  if (filter.empty()) return true;
  // The search runs on a copy with the code and its hash emptied; otherwise a filter text could
  // reveal parts of them by the rows it leaves.
  TAccessUser shown = user;
  shown.Code = TStr<6>{};
  shown.CodeHash = TStr<kAccessCodeCryptLength>{};
  std::string bytes(reinterpret_cast<const char*>(&shown), sizeof shown);
  std::string f(filter);
  if (ignoreCase) {
    bytes = common::KamUpCaseText(bytes);
    f = common::KamUpCaseText(f);
  }
  return bytes.find(f) != std::string::npos;
}

std::vector<std::string> AccessUsersPrintLines(const std::vector<TAccessUser>& users, int order) {
  // The title and the header are there even for an empty list of users.
  std::vector<std::string> lines{K("PŘÍSTUPOVÁ PRÁVA"_kam), AccessUserListHeader(order)};
  for (const TAccessUser& u : users) lines.push_back(AccessUserRowText(u, order));
  return lines;
}

std::string AccessRightsTitle(const TAccessUser& user) {
  return "\x10 [" + MaskedCode() + "] " + common::TrimText(user.Name.view()) + K(" - přístupová práva "_kam) + "\x11";
}

std::string RightsPrintFileName(int32_t recordNumber) {
  // Record 42 gives "P0000042.TXT". A negative number is treated as 0, and one longer than seven
  // digits is not cut.
  std::string n = std::to_string(std::max<int32_t>(recordNumber, 0));
  if (n.size() < 7) n.insert(0, 7 - n.size(), '0');
  std::string folder = GetListFolder();
  // The folder may come with or without a closing backslash; dropping it leaves exactly one before
  // the file name.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder + "\\P" + n + ".TXT";
}

bool CheckAccessUserCode(std::string_view code) {
  const std::string text = common::RightAlignNumber(code, 6);
  // A blank or zero code is refused without a warning; FindAccessUser would never match it.
  if (common::IsBlankOrZero(text)) return false;
  // Both spellings log in: the code as typed (the administrator's) and right-aligned.
  if (!IsAdminPassword(code) && !IsAdminPassword(text)) return true;
  WarningHook(BoxedLineHook(K("Přístup"_kam)) + K("Tento kód nelze použít.~~"_kam) +
              K("Uživatel nesmí mít stejné heslo jako správce systému!"_kam));
  return false;
}

void AccessUserSaved(const TAccessUser& user) {
  TLoginValues& v = Values();
  // Applies only when the saved user is the one logged in, who then gets his new name and
  // warehouses at once. Number 0 is left out, or a record not yet numbered would overwrite the
  // administrator's values.
  if (v.CurrentUserCode == 0 || user.UserNumber != v.CurrentUserCode) return;
  v.CurrentUserName = user.Name.str();
  v.AllowedWarehouses = user.Warehouses.str();
}

// Somebody already logged in as administrator is not asked again.
bool MayOpenUsersEditor() { return Values().IsAdministrator || AskAdminPassword(); }

void EditAccessUsers() {
  if (!MayOpenUsersEditor()) {
    WarningHook(BoxedLineHook(K("Přístupová práva"_kam)) +
                K("Seznam uživatelů smí upravovat jen správce systému."_kam));
    return;
  }
  // The file stays open for as long as the list runs, since the list works on this table.
  OpenAccessFile();
  RunUsersList();
  CloseAccessFile();
}

}  // namespace orb::shell

#include "platform/console.h"
#include "shell/users/records_in_use.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "shell/users/station_list.h"
#include "common/record_access.h"

namespace orb::shell {

void InstallUserAndStationServices() {
  UserLoginHook.Set(UserLogin);
  CreateAccessRightsTableHook.Set([](uint16_t highest) {
    SetRightsTableSize(highest);
    AllocRightsTable();
  });
  FreeAccessRightsTableHook.Set(FreeRightsTable);
  OperatorNameHook.Set([] {
    const std::string& name = LoginValues().CurrentUserName;
    // The cut to 25 matches the Operator field of the station record.
    return common::TrimText(name).empty() ? std::string("Anonym") : name.substr(0, 25);
  });
  InstallStationServices();
  ClearInUseMarksHook.Set(ClearInUseMarksAtExit);
  RecordInUseHooks();
  // The browse layer asks the rights by the command number a table carries
  // (negative numbers ask for a fixed type).
  common::BrowseAccessHooks.Level.Set([](uint16_t area) { return GetAccessRight(int16_t(area)); });
  common::BrowseAccessHooks.LevelName.Set(AccessTypeName);
  KeyWaitingHook.Set([] { return platform::KeyPressed(); });
  RegisterStationListEntries();
}

void RegisterUserAndStationServices() {
  DeclareBuiltModule("shell");
  // Nothing is installed yet at this point; the function runs when the start-up reaches its
  // services stage.
  AddModuleInit(isServices, "users and stations", InstallUserAndStationServices);
}

}  // namespace orb::shell
