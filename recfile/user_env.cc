/*
 * Remembers where the user stood in a table by keeping one record per table and place variant in a
 * small engine table of its own. OpenStationDiskFile has to run first: it opens or makes the file
 * and compares the disk identity stored in it. Until then SyncStationDiskRecord returns without
 * doing anything; afterwards it copies the place fields from a table to its record or back. The
 * open file is held in the shared UserEnvState, and replaceable hooks supply the folder, the file
 * name and the disk identity. The network start at the end is independent of all this.
 */
#include "recfile/user_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::recfile {
namespace {

// Also used when the device number comes out as 0, so the default identity is never 0.
constexpr uint32_t kHardDiskClass = 6;

std::string S(std::string_view v) { return std::string(v); }

std::string CurrentFolder() { return platform::CurrentFolder(); }

std::string NativeName(std::string_view dosName) { return platform::NativeFileName(dosName); }

std::string DefaultEnvironmentFileName() {
  // Trailing separators are cut before "\ENV" is added, so a folder that ends in one does not get
  // it doubled.
  std::string folder = QuoteFileBlockNamePart(ProgramDirectoryHook());
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  folder += "\\ENV";
  // The result is not looked at: mkdir also fails when the folder exists already, and a folder
  // that is really missing shows when the file in it cannot be created.
  mkdir(NativeName(folder).c_str(), 0777);
  std::string stem;
  UserFileBaseStem(stem);
  return folder + "\\" + stem;
}

uint32_t DefaultDiskIdentity() {
  struct stat st;
  if (stat(NativeName(ProgramDirectoryHook()).c_str(), &st) != 0) return kHardDiskClass;
  const uint32_t id = uint32_t(st.st_dev);
  return id != 0 ? id : kHardDiskClass;
}

void EnvironmentKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  if (keyNumber != 1) {
    result.clear();
    return;
  }
  TEnvironmentRecord r;
  std::memcpy(&r, record, sizeof r);
  result = EnvironmentKey(r.tableName.view(), r.placeVariant);
}

// The 9 is the 8 name characters plus the variant character and must stay in step with
// EnvironmentKey. Without duplicates a table has one record for each place variant.
void EnvironmentDescribeKeys(TKeyDescriptors& keys) {
  keys = TKeyDescriptors{};
  keys[1].length = 9;
  keys[1].duplicates = 0;
  keys[1].complete = 1;
}

uint8_t* Bytes(TEnvironmentRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Everything but the two key fields is zero, so the image serves both as the search argument of a
// read and as the start of a new record.
TEnvironmentRecord KeyImage(std::string_view tableName, uint8_t variant) {
  TEnvironmentRecord r{};
  r.tableName = tableName;
  r.placeVariant = variant;
  return r;
}

// Erases the environment file and makes it anew with the current disk's
// record.
void RecreateEnvironmentFile(PRecordFile& env, uint32_t identity) {
  // The file is closed but not disposed of, because its Name and settings are needed for the
  // erasing and the creation that follow.
  if (env->Magic == RecordFileOpenMagic) CloseRecordFile(env);
  EraseRecordFileSet(env->Name);
  if (!CreateAndOpenRecordFile(env)) Halt(kEnvironmentFileHalt);
  TEnvironmentRecord disk = KeyImage(kDiskRecordName, 0);
  disk.currentRecord = int32_t(identity);
  if (!AddRecordWithKeys(env, Bytes(disk)) || !FlushRecordFile(env)) Halt(kEnvironmentFileHalt);
}

}  // namespace

TUserEnvState UserEnvState;

THook<std::string()> ProgramDirectoryHook{CurrentFolder};
THook<std::string()> UserEnvironmentFileHook{DefaultEnvironmentFileName};
THook<uint32_t()> DiskIdentityHook{DefaultDiskIdentity};

void ResetUserEnvState() { UserEnvState = TUserEnvState{}; }

void ResetUserEnvHooks() {
  ProgramDirectoryHook.Reset();
  UserEnvironmentFileHook.Reset();
  DiskIdentityHook.Reset();
}

// The key has a fixed length of 9: "ORDERS" with variant 2 gives "ORDERS", two blanks and the
// character 2.
std::string EnvironmentKey(std::string_view tableName, uint8_t variant) {
  std::string key(tableName.substr(0, std::min<size_t>(tableName.size(), 8)));
  key.resize(8, ' ');
  key += char(variant);
  return key;
}

// The folder goes first, so a dot in a folder name is not taken for the extension:
// "C:\A.B\CUSTOMERS.DAT" becomes "CUSTOMERS" and then "CUSTOMER". Tables whose names agree in
// these 8 characters share a record unless their place variants differ.
std::string EnvironmentTableName(std::string_view name) {
  size_t slash = name.find_last_of("\\/:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name.substr(0, std::min<size_t>(name.size(), 8)));
}

// The length counts the bytes taken from the old image and is left as it was. An old record of 40
// bytes fills bytes 0 to 39 and leaves 40 to 66 zero; a longer one is cut at 67.
bool ConvertEnvironmentRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kEnvironmentRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kEnvironmentRecordLength));
  return true;
}

void InitStationDiskFile(PRecordFile& environment) {
  InitRecordFile(environment);
  TRecordFile& e = *environment;
  e.Name = UserEnvironmentFileHook();
  e.Description = S("Uživatelské prostředí"_kam);
  e.Shared = 0;
  e.RecordLength = kEnvironmentRecordLength;
  e.IndexCount = 1;
  e.CurrentKey = 1;
  e.KeyBuilder = EnvironmentKeyBuilder;
  e.DescribeKeys = EnvironmentDescribeKeys;
  e.ConvertRecord = ConvertEnvironmentRecord;
}

void OpenStationDiskFile() {
  PRecordFile& env = UserEnvState.UserEnvironment;
  if (UserEnvState.UserEnvironmentOpen && env != nullptr && env->Magic == RecordFileOpenMagic) return;
  if (env == nullptr) InitStationDiskFile(env);
  // A file that cannot be made is the environment's own failure (501); an
  // existing one opens with the checks of every table.
  platform::TDosError err = platform::deNone;
  if (!platform::FileExists(MakeFileName(env->Name, "DAT"), err)) {
    if (!CreateAndOpenRecordFile(env)) Halt(kEnvironmentFileHalt);
  } else if (!OpenRecordFile(env)) {
    Halt(kEnvironmentFileHalt);
  }
  UserEnvState.UserEnvironmentOpen = true;
  const uint32_t identity = DiskIdentityHook();
  TEnvironmentRecord disk = KeyImage(kDiskRecordName, 0);
  // The identity is stored in a signed field, so it is cast back before the comparison. A failed
  // read counts like another disk: the file is made anew and the places stored in it are gone.
  if (ReadRecordByMainKey(env, Bytes(disk)) && uint32_t(disk.currentRecord.Get()) == identity) return;
  // The failed read may have left the engine status set; it is cleared before the file is made
  // again.
  ResetEngineStatus();
  RecreateEnvironmentFile(env, identity);
}

void CloseStationDiskFile() {
  PRecordFile& env = UserEnvState.UserEnvironment;
  if (!UserEnvState.UserEnvironmentOpen || env == nullptr) return;
  if (env->Magic == RecordFileOpenMagic) CloseRecordFile(env);
  DisposeRecordFile(env);
  UserEnvState.UserEnvironmentOpen = false;
}

// With save the table's place goes into its record, otherwise the record's place goes into the
// table. A table with KeepPlace 0 takes no part.
void SyncStationDiskRecord(TRecordFile* table, bool save) {
  TRecordFile* env = UserEnvState.UserEnvironment;
  if (!UserEnvState.UserEnvironmentOpen || env == nullptr || env->Magic != RecordFileOpenMagic) return;
  if (table == nullptr || table->KeepPlace == 0) return;
  TEnvironmentRecord stored = KeyImage(EnvironmentTableName(table->Name), table->PlaceVariant);
  int32_t number = 0;
  const bool found = ReadRecordByMainKeyRef(env, Bytes(stored), number);
  // A table without a record yet is a normal case, so only "not found" is cleared; another error
  // stays in the engine status.
  if (!found && EngineErrorClass() == ecNotFound) ResetEngineStatus();
  if (save) {
    TEnvironmentRecord r = KeyImage(EnvironmentTableName(table->Name), table->PlaceVariant);
    r.currentRecord = table->CurrentRecord;
    r.currentKey = table->CurrentKey;
    r.windowRow = table->WindowRow;
    r.firstColumn = table->FirstColumn;
    r.windowHeight = table->WindowHeight;
    r.placeWord = table->PlaceWord;
    r.placeText1 = table->PlaceTexts[0];
    r.placeText2 = table->PlaceTexts[1];
    r.placeText3 = table->PlaceTexts[2];
    // The image read above is passed along with the new one and the record number, so it must not
    // be overwritten with the new values.
    if (found) {
      UpdateRecord(env, Bytes(stored), Bytes(r), number);
    } else if (AddRecordWithKeys(env, Bytes(r))) {
      FlushRecordFile(env);
    }
    return;
  }
  // A table may have shrunk since the place was saved. With record 120 stored and a size of 100
  // nothing is restored, not even the column.
  if (!found || stored.currentRecord.Get() >= FileSizeInRecords(table)) return;
  // A nonzero KeepCurrent protects the record, key and row the table already has; the column,
  // height, word and texts are restored all the same.
  if (table->KeepCurrent == 0) {
    table->CurrentRecord = stored.currentRecord.Get();
    table->CurrentKey = stored.currentKey.Get();
    table->WindowRow = stored.windowRow.Get();
  }
  table->FirstColumn = stored.firstColumn.Get();
  table->WindowHeight = stored.windowHeight.Get();
  table->PlaceWord = stored.placeWord.Get();
  table->PlaceTexts[0] = stored.placeText1.str();
  table->PlaceTexts[1] = stored.placeText2.str();
  table->PlaceTexts[2] = stored.placeText3.str();
}

void StationNetFileName(std::string& result) {
  result = ProgramDirectoryHook();
  while (!result.empty() && (result.back() == '\\' || result.back() == '/')) result.pop_back();
  result += "\\AAA__NET";
}

void UserFileBaseStem(std::string& result) { result = "EA_00000"; }
// The call without arguments picks another overload, so this function does not call itself.
void SelectionFileStem(std::string& result) { result = SelectionFileStem(); }

void NetworkKindName(std::string& result, uint8_t kind) {
  switch (kind) {
    case 0: result = "Local "; break;
    case 1: result = "Novell"; break;
    case 2: result = "Ms-Net"; break;
    default: result.clear(); break;
  }
}

void InitNetworkOrHalt(uint32_t, uint16_t) {
  ResetEngineStatus();
  // The start counts as successful only when the engine returns a positive value and its status is
  // also clear.
  if (EngineInit(RecordLayer.NetworkKind, EngineProgramPageBuffers) > 0 && EngineStatus().ok) return;
  MessageGlobals.MessageBoxHeightStep = 1;
  std::string kind;
  NetworkKindName(kind, RecordLayer.NetworkKind);
  ReportHook(BoxedLineHook(S("Síťové prostředí"_kam)) + EngineErrorLine(true) + "~" +
             S(" ~\x02Požadavek na prostředí : [\x03"_kam) + kind + "\x03].");
  WriteProgramLogLine(EngineErrorLine(false));
  Halt(kTableHalt);
}

}  // namespace orb::recfile
