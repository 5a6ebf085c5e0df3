#include "recfile/save_unit.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/file_block.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::recfile {

int SaveUnitNesting = 0;

namespace {

namespace pf = orb::platform;

constexpr char kMagic[8] = {'O', 'R', 'B', 'S', 'A', 'V', 'E', '1'};
constexpr std::string_view kJournalPrefix = "SAVEUNIT.";
constexpr int kJournalNames = 1000;
constexpr uint8_t kTableRecord = 1;
constexpr uint8_t kGroupRecord = 2;
constexpr uint8_t kRecoveredRecord = 3;
constexpr int32_t kJournalWriteError = 10075;
constexpr int kRecoveryTurnAttempts = 200;
constexpr uint32_t kRecoveryTurnWaitMs = 10;
constexpr int kDyingWriterAttempts = 300;

uint32_t Sum(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

struct TUnitTable {
  TRecordFile* table = nullptr;
  TFileBlock* block = nullptr;
  uint16_t id = 0;
  bool held = false;
  bool recorded = false;  // its table record is in the journal on the disk
};

struct TUnitState {
  bool recovering = false;
  pf::TFileHandle journal = pf::InvalidFileHandle;
  std::string journalName;
  // The folder the journal lies in (absolute, without links): its tables
  // are named inside it.
  std::string journalFolder;
  uint64_t journalEnd = 0;
  std::vector<TUnitTable> tables;
  std::set<std::pair<uint16_t, std::string>> groups;
  // The record layer's error boxes held while the unit holds tables.
  bool boxesHeld = false;
};
TUnitState& Unit() {
  static TUnitState s;
  return s;
}

// The table's data file as an absolute path without links: the name the
// journal knows the table by.
std::string TablePath(const TRecordFile* t) {
  const std::string native = pf::NativeFileName(t->Block->data.name);
  char buf[PATH_MAX];
  if (::realpath(native.c_str(), buf) != nullptr) return buf;
  return native;
}

// The folder units keep their journals in: the setting as an absolute
// path without links, else the folder of the table's data file.
std::string JournalFolderFor(const std::string& tablePath);

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JournalFolderFor(const std::string& tablePath) {
  const std::string& set = SaveUnitSettings().JournalFolder;
  if (set.empty()) return FolderOf(tablePath);
  char buf[PATH_MAX];
  if (::realpath(set.c_str(), buf) != nullptr) return buf;
  return set;
}

// The name a journal lying in folder gives the table at tablePath (both
// absolute, without links): its name inside the folder, "/" between the
// levels, when it lies there or below; otherwise its absolute path. A unit
// folder copied or reached by another path keeps its journals' names right.
std::string NameInFolder(const std::string& tablePath, const std::string& folder) {
  const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
  if (tablePath.size() > prefix.size() && tablePath.compare(0, prefix.size(), prefix) == 0)
    return tablePath.substr(prefix.size());
  return tablePath;
}

std::string Key1(TRecordFile* t, const uint8_t* record) {
  if (t->IndexCount < 1) return {};
  const TEngineStatus kept = EngineStatus();
  std::string key;
  BuildKeyString(key, t->KeyBuilder, record, 1);
  EngineStatus() = kept;
  return key;
}

bool IsEndOfKeys() {
  const int32_t e = EngineStatus().error;
  return EngineErrorClass() == ecNotFound || e == 10210 || e == 10250 || e == 10255;
}

struct TMember {
  int32_t number = 0;
  std::string bytes;
};

// Every live record of the table whose key 1 is key (records whose key 1
// is empty, and every record of a table without indexes, are found by a
// walk over the data file). The cursor of index 1 is left as it was.
bool CollectGroup(TRecordFile* t, const std::string& key, std::vector<TMember>& out) {
  out.clear();
  const size_t length = t->RecordLength;
  std::string rec(length, '\0');
  auto* img = reinterpret_cast<uint8_t*>(rec.data());
  if (t->IndexCount >= 1 && !key.empty()) {
    const TKeyInfo saved = t->Block->keys[1];
    const int keyLength = t->Block->keys[1].keyLength > 0 ? t->Block->keys[1].keyLength : kMaxKeyText;
    const std::string k = key.substr(0, std::min(key.size(), size_t(keyLength)));
    std::string cur = k;
    int32_t n = 0;
    ResetEngineStatus();
    bool ok = SearchKeyAtLeast(t, cur, n, 1);
    bool failed = false;
    while (ok && cur == k) {
      if (!ReadRecordAt(t, img, n)) {
        failed = true;
        break;
      }
      if (!IsPointerSet(img) && Key1(t, img) == key) out.push_back({n, rec});
      ok = NextKeyEntry(t, cur, n, 1);
    }
    if (!failed && (ok || EngineStatus().ok || IsEndOfKeys())) ResetEngineStatus();
    else failed = true;
    TKeyInfo& now = t->Block->keys[1];
    now.path = saved.path;
    now.depth = saved.depth;
    now.cursorValid = saved.cursorValid;
    now.resume = saved.resume;
    now.lastSlotFromChain = saved.lastSlotFromChain;
    now.walked = saved.walked;
    now.walkDirection = saved.walkDirection;
    return !failed;
  }
  const int32_t slots = FileSizeInRecords(t);
  for (int32_t n = 1; n < slots; ++n) {
    if (!ReadRecordAt(t, img, n)) return false;
    if (IsPointerSet(img)) continue;
    if (t->IndexCount < 1 || Key1(t, img).empty()) out.push_back({n, rec});
  }
  ResetEngineStatus();
  return true;
}

// ---- Journal records -------------------------------------------------------

void Put16(std::string& b, uint16_t v) {
  char x[2];
  PutLE16(x, v);
  b.append(x, 2);
}
void Put32(std::string& b, uint32_t v) {
  char x[4];
  PutLE32(x, v);
  b.append(x, 4);
}

std::string Record(uint8_t kind, const std::string& payload) {
  std::string r;
  r.push_back(char(kind));
  Put32(r, uint32_t(payload.size()));
  r += payload;
  Put32(r, Sum(reinterpret_cast<const uint8_t*>(r.data()), r.size()));
  return r;
}

bool WriteAll(pf::TFileHandle h, uint64_t pos, const std::string& bytes) {
  size_t done = 0;
  return pf::WriteAt(h, pos, bytes.data(), bytes.size(), done) == pf::deNone && done == bytes.size();
}

bool Append(const std::string& bytes) {
  TUnitState& u = Unit();
  if (!WriteAll(u.journal, u.journalEnd, bytes)) return false;
  u.journalEnd += bytes.size();
  return true;
}

// One journal as read back: its tables and key groups, in order, as far as
// its records are whole.
struct TJournalTable {
  uint16_t id = 0;
  uint32_t recordLength = 0;
  uint16_t indexCount = 0;
  std::string path;
  bool recovered = false;
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};

// whole: set to the length of the journal's whole records (the magic and
// every record read), where what follows them (a record its writer was
// stopped in the middle of) begins.
std::vector<TJournalTable> ParseJournal(const std::string& bytes, size_t* whole = nullptr) {
  std::vector<TJournalTable> tables;
  if (whole != nullptr) *whole = 0;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return tables;
  size_t at = sizeof kMagic;
  if (whole != nullptr) *whole = at;
  auto table = [&](uint16_t id) -> TJournalTable* {
    for (TJournalTable& t : tables)
      if (t.id == id) return &t;
    return nullptr;
  };
  while (at + 9 <= bytes.size()) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const uint8_t kind = p[0];
    const uint32_t length = GetLE32(p + 1);
    if (length > bytes.size() - at - 9) break;
    if (GetLE32(p + 5 + length) != Sum(p, 5 + length)) break;
    const uint8_t* q = p + 5;
    at += 9 + length;
    if (length < 2) break;
    const uint16_t id = GetLE16(q);
    if (kind == kTableRecord) {
      if (length < 8 || table(id) != nullptr) break;
      TJournalTable t;
      t.id = id;
      t.recordLength = GetLE32(q + 2);
      t.indexCount = GetLE16(q + 6);
      t.path.assign(reinterpret_cast<const char*>(q + 8), length - 8);
      tables.push_back(std::move(t));
    } else if (kind == kGroupRecord) {
      TJournalTable* t = table(id);
      if (t == nullptr || length < 3) break;
      const size_t keyLength = q[2];
      if (length < 3 + keyLength + 4) break;
      std::string key(reinterpret_cast<const char*>(q + 3), keyLength);
      const uint32_t count = GetLE32(q + 3 + keyLength);
      const size_t rest = length - 7 - keyLength;
      if (t->recordLength == 0 || rest != size_t(count) * t->recordLength) break;
      std::vector<std::string> images;
      for (uint32_t i = 0; i < count; ++i)
        images.emplace_back(reinterpret_cast<const char*>(q + 7 + keyLength + size_t(i) * t->recordLength),
                            t->recordLength);
      t->groups.emplace_back(std::move(key), std::move(images));
    } else if (kind == kRecoveredRecord) {
      TJournalTable* t = table(id);
      if (t == nullptr) break;
      t->recovered = true;
    } else {
      break;
    }
    if (whole != nullptr) *whole = at;
  }
  return tables;
}

// ---- Writing ---------------------------------------------------------------

bool CreateJournal(const std::string& folder) {
  TUnitState& u = Unit();
  for (int i = 0; i < kJournalNames; ++i) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%03d", i);
    const std::string name = folder + "/" + std::string(kJournalPrefix) + suffix;
    pf::TFileHandle h = pf::InvalidFileHandle;
    const pf::TDosError e = pf::CreateNewFile(name, h);
    if (e == pf::deFileExists || e == pf::deSharingViolation) continue;
    if (e != pf::deNone) return false;
    u.journal = h;
    u.journalName = name;
    u.journalFolder = folder;
    u.journalEnd = 0;
    if (!Append(std::string(kMagic, sizeof kMagic))) {
      // Nothing is in it yet: gone again, so that the next change makes a
      // whole one instead of writing its images where the mark belongs.
      pf::CloseFile(u.journal);
      u.journal = pf::InvalidFileHandle;
      pf::DeleteFile(name);
      return false;
    }
    return true;
  }
  return false;
}

TUnitTable* UnitTableOf(TRecordFile* t) {
  for (TUnitTable& e : Unit().tables)
    if (e.table == t && e.block == t->Block) return &e;
  return nullptr;
}

bool Fail() {
  SetEngineError(kJournalWriteError);
  return false;
}

// Closes and deletes the unit's journal once it is empty on the disk.
bool RemoveJournal() {
  TUnitState& u = Unit();
  if (u.journal == pf::InvalidFileHandle) return true;
  bool ok = pf::SetFileSize(u.journal, 0) == pf::deNone && pf::CommitFile(u.journal) == pf::deNone;
  pf::CloseFile(u.journal);
  u.journal = pf::InvalidFileHandle;
  if (ok) pf::DeleteFile(u.journalName);
  return ok;
}

void ReleaseTables() {
  TUnitState& u = Unit();
  for (auto it = u.tables.rbegin(); it != u.tables.rend(); ++it) {
    if (!it->held || it->table == nullptr) continue;
    const TEngineStatus kept = EngineStatus();
    EndRecordFileWrite(it->table);
    if (!kept.ok || EngineStatus().ok) EngineStatus() = kept;
  }
  u.tables.clear();
  u.groups.clear();
}

// ---- Restoring -------------------------------------------------------------

// Makes the table's key groups again what the images hold: first every
// record that is not in its group's images is deleted, then every image
// that has no record is added.
bool RestoreGroups(TRecordFile* t, const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) {
  std::vector<TMember> extra;
  std::vector<std::string> missing;
  std::vector<TMember> now;
  for (const auto& [key, images] : groups) {
    if (!CollectGroup(t, key, now)) return false;
    std::vector<bool> used(now.size(), false);
    for (const std::string& image : images) {
      bool found = false;
      for (size_t i = 0; i < now.size() && !found; ++i)
        if (!used[i] && now[i].bytes == image) found = used[i] = true;
      if (!found) missing.push_back(image);
    }
    for (size_t i = 0; i < now.size(); ++i)
      if (!used[i]) extra.push_back(now[i]);
  }
  for (TMember& m : extra) {
    ResetEngineStatus();
    if (!DeleteRecordWithKeys(t, reinterpret_cast<uint8_t*>(m.bytes.data()), m.number) && !EngineStatus().ok)
      return false;
  }
  for (const std::string& image : missing) {
    ResetEngineStatus();
    if (!AddRecordWithKeys(t, reinterpret_cast<const uint8_t*>(image.data()))) return false;
  }
  ResetEngineStatus();
  return true;
}

// Waits (at most about 2 s) while another station recovers from the
// same journal.
bool TakeRecoveryTurn(pf::TFileHandle h) {
  for (int attempt = 0; attempt < kRecoveryTurnAttempts; ++attempt) {
    if (pf::LockRange(h, 0, 1) == pf::deNone) return true;
    pf::Clock().SleepMs(kRecoveryTurnWaitMs);
  }
  return false;
}

// Whether the entry jt of a journal found in folder names the table at
// tablePath (absolute, without links). A name inside the folder is the
// table's there. An absolute name (a table outside the journal's folder, or
// a journal written before names inside the folder were kept) is the
// table's when it is its path; an old journal that lies where it was not
// written (none of its tables lies in its folder: the folder was copied or
// is reached by another path) names the table also by the part of its path
// inside the folder it was written in (the one part before every name of
// the journal), the table's shape being the same.
bool NamesTable(const TJournalTable& jt, const std::vector<TJournalTable>& journal, const std::string& folder,
                const std::string& tablePath, const TRecordFile* t) {
  if (jt.path.empty()) return false;
  if (jt.path[0] != '/') return (folder == "/" ? folder : folder + "/") + jt.path == tablePath;
  if (jt.path == tablePath) return true;
  const std::string inside = NameInFolder(tablePath, folder);
  if (inside == tablePath || jt.recordLength != t->RecordLength || jt.indexCount != t->IndexCount) return false;
  if (jt.path.size() <= inside.size() + 1 || !jt.path.ends_with("/" + inside)) return false;
  const std::string written = jt.path.substr(0, jt.path.size() - inside.size() - 1);
  return std::all_of(journal.begin(), journal.end(), [&](const TJournalTable& other) {
    return !other.path.empty() && other.path[0] == '/' && NameInFolder(other.path, folder) == other.path &&
           NameInFolder(other.path, written.empty() ? "/" : written) != other.path;
  });
}

// The folders a table's journals can lie in: its own and the journal folder.
std::vector<std::string> JournalFoldersOf(const std::string& path) {
  std::vector<std::string> folders{FolderOf(path)};
  if (JournalFolderFor(path) != folders[0]) folders.push_back(JournalFolderFor(path));
  return folders;
}

// The journal's bytes as far as they can be read.
std::string ReadJournal(pf::TFileHandle h) {
  uint64_t size = 0;
  std::string bytes;
  size_t done = 0;
  if (pf::GetFileSize(h, size) == pf::deNone) {
    bytes.assign(size_t(size), '\0');
    if (pf::ReadAt(h, 0, bytes.data(), bytes.size(), done) != pf::deNone) done = 0;
    bytes.resize(done);
  }
  return bytes;
}

bool CommitData(TRecordFile* t) {
  ResetEngineStatus();
  CommitEngineFile(t->Block->data, false);
  return EngineStatus().ok;
}

void ReportRecoveryFailure(TRecordFile* t, std::string_view journal) {
  ProgramLogHook(std::string("Obnova uložení ["_kam) + std::string(journal) + "]: " + t->Name +
                 std::string(" - nezdařila se"_kam));
  SetEngineError(kErrRollBackFailed);
  ReportRecordFileError(t);
}

// Rolls the unit's own journal back (EndSaveUnit(false)).
bool RollBackOwnJournal() {
  TUnitState& u = Unit();
  uint64_t size = 0;
  if (pf::GetFileSize(u.journal, size) != pf::deNone) return false;
  std::string bytes(size_t(size), '\0');
  size_t done = 0;
  if (pf::ReadAt(u.journal, 0, bytes.data(), bytes.size(), done) != pf::deNone || done != bytes.size()) return false;
  const std::vector<TJournalTable> journal = ParseJournal(bytes);
  bool ok = true;
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
    TUnitTable* table = nullptr;
    for (TUnitTable& e : u.tables)
      if (e.id == it->id) table = &e;
    if (table == nullptr || table->table == nullptr) {
      // Closed inside the unit: its next open rolls it back.
      ok = false;
      continue;
    }
    if (!RestoreGroups(table->table, it->groups) || !CommitData(table->table)) {
      ReportRecoveryFailure(table->table, u.journalName);
      ok = false;
      continue;
    }
    // Marked, so that a journal left for the rest never puts this table
    // back over later saves.
    std::string payload;
    Put16(payload, it->id);
    if (!Append(Record(kRecoveredRecord, payload)) || pf::CommitFile(u.journal) != pf::deNone) ok = false;
  }
  return ok;
}

}  // namespace

TSaveUnitSettings& SaveUnitSettings() {
  static TSaveUnitSettings s;
  return s;
}

void BeginSaveUnit() { ++SaveUnitNesting; }

bool EndSaveUnit(bool keep) {
  TUnitState& u = Unit();
  if (SaveUnitNesting == 0) return true;
  // An inner unit leaves the decision to the outermost one: what it asked
  // to roll back is not rolled back yet.
  if (--SaveUnitNesting > 0) return keep;
  const TEngineStatus kept = EngineStatus();
  bool ok = true;
  if (u.journal != pf::InvalidFileHandle) {
    if (keep) {
      // The changed data files on the disk first: then the empty journal
      // is the moment the save is done.
      for (const TUnitTable& e : u.tables)
        if (e.table != nullptr && !CommitData(e.table)) keep = false;
      if (keep) ok = RemoveJournal();
      else ok = false;
    }
    if (!keep) {
      u.recovering = true;
      const bool undone = RollBackOwnJournal();
      u.recovering = false;
      if (undone) {
        RemoveJournal();
      } else {
        // Left for the next open of its tables, which rolls back the rest.
        pf::CloseFile(u.journal);
        u.journal = pf::InvalidFileHandle;
        ok = false;
      }
    }
  }
  ReleaseTables();
  if (u.boxesHeld) {
    u.boxesHeld = false;
    ReleaseRecordFileErrorBoxes();
  }
  if (!kept.ok) EngineStatus() = kept;
  else if (!ok && EngineStatus().ok) SetEngineError(kJournalWriteError);
  return ok;
}

namespace {

// What one call puts into the journal: the records, and the tables and key
// groups they name for the first time (counted as imaged only once the
// records are on the disk).
struct TCollected {
  std::string appended;
  std::vector<uint16_t> tables;
  std::vector<std::pair<uint16_t, std::string>> groups;
};

// The journal records of one change added to what is to be written (the
// table's record at its first change in the unit, then each key group not
// imaged yet). False with the engine status set when the change must not
// be made.
bool CollectChange(TRecordFile* t, const uint8_t* oldRecord, const uint8_t* newRecord, TCollected& out) {
  TUnitState& u = Unit();
  TUnitTable* e = UnitTableOf(t);
  if (e == nullptr) {
    // The table is held for the rest of the unit: no other station writes
    // it (or reads it) half-saved.
    BeginRecordFileWrite(t);
    if (!EngineStatus().ok) return false;
    if (!u.boxesHeld) {
      HoldRecordFileErrorBoxes();
      u.boxesHeld = true;
    }
    u.tables.push_back({t, t->Block, uint16_t(u.tables.size() + 1), true});
    e = &u.tables.back();
    // The table's change flag on the disk before the journal names it: a
    // writer stopped from here on is found by the next station's lock,
    // which rolls the unit back before it writes (save_unit.h).
    if (!EngineMarkChanging(t->Block)) return false;
  }
  if (!e->recorded && std::find(out.tables.begin(), out.tables.end(), e->id) == out.tables.end()) {
    const std::string path = TablePath(t);
    if (u.journal == pf::InvalidFileHandle && !CreateJournal(JournalFolderFor(path))) return Fail();
    std::string payload;
    Put16(payload, e->id);
    Put32(payload, t->RecordLength);
    Put16(payload, t->IndexCount);
    payload += NameInFolder(path, u.journalFolder);
    out.appended += Record(kTableRecord, payload);
    out.tables.push_back(e->id);
  }
  std::vector<TMember> members;
  for (const uint8_t* image : {oldRecord, newRecord}) {
    if (image == nullptr) continue;
    const std::string key = Key1(t, image);
    if (!u.groups.insert({e->id, key}).second) continue;
    if (!CollectGroup(t, key, members)) {
      u.groups.erase({e->id, key});
      return false;
    }
    out.groups.push_back({e->id, key});
    std::string payload;
    Put16(payload, e->id);
    payload.push_back(char(uint8_t(key.size())));
    payload += key;
    Put32(payload, uint32_t(members.size()));
    for (const TMember& m : members) payload += m.bytes;
    out.appended += Record(kGroupRecord, payload);
  }
  return true;
}

}  // namespace

bool JournalRecordChanges(const std::vector<TJournaledChange>& changes) {
  TUnitState& u = Unit();
  if (SaveUnitNesting == 0 || u.recovering) return true;
  const TEngineStatus kept = EngineStatus();
  TCollected out;
  bool ok = true;
  for (const TJournaledChange& c : changes) {
    if (c.table == nullptr || c.table->Block == nullptr || c.table->Temporary) continue;
    if (!CollectChange(c.table, c.oldRecord, c.newRecord, out)) {
      ok = false;
      break;
    }
  }
  // What was collected before a failure is written all the same. Records
  // that did not reach the disk leave their tables and key groups to be
  // imaged again by the next change that needs them.
  if (!out.appended.empty()) {
    const TEngineStatus failed = EngineStatus();
    if (!Append(out.appended) || pf::CommitFile(u.journal) != pf::deNone) {
      for (const auto& g : out.groups) u.groups.erase(g);
      return Fail();
    }
    for (TUnitTable& e : u.tables)
      if (std::find(out.tables.begin(), out.tables.end(), e.id) != out.tables.end()) e.recorded = true;
    if (!ok) EngineStatus() = failed;
  }
  if (ok) EngineStatus() = kept;
  return ok;
}

bool JournalRecordChange(TRecordFile* t, const uint8_t* oldRecord, const uint8_t* newRecord) {
  return JournalRecordChanges({TJournaledChange{t, oldRecord, newRecord}});
}

void NoteSaveUnitTableClosing(TRecordFile* t) {
  TUnitState& u = Unit();
  if (SaveUnitNesting == 0 || t == nullptr) return;
  for (TUnitTable& e : u.tables)
    if (e.table == t && e.block == t->Block) {
      e.table = nullptr;
      e.block = nullptr;
      e.held = false;
    }
}

std::vector<std::string> SaveUnitJournals(std::string_view folder) {
  std::vector<std::string> names, out;
  const std::string f = folder.empty() ? std::string(".") : std::string(folder);
  if (pf::FileSystem().ListFolder(f.c_str(), names) != 0) return out;
  for (const std::string& n : names) {
    if (n.size() != kJournalPrefix.size() + 3) continue;
    std::string upper = n;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (upper.compare(0, kJournalPrefix.size(), kJournalPrefix) != 0) continue;
    if (!std::all_of(n.end() - 3, n.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) continue;
    out.push_back(f + "/" + n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

constexpr std::string_view kNotesName = "SAVEUNIT.OBN";

std::string NotesFileIn(std::string_view folder) {
  return (folder.empty() ? std::string(".") : std::string(folder)) + "/" + std::string(kNotesName);
}

bool OpenNotes(const std::string& name, pf::TFileHandle& h) {
  if (pf::OpenFile(name, false, true, h) == pf::deNone) return true;
  pf::TFileHandle made = pf::InvalidFileHandle;
  if (pf::CreateNewFile(name, made) == pf::deNone) pf::CloseFile(made);
  return pf::OpenFile(name, false, true, h) == pf::deNone;
}

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

}  // namespace

void NoteTableRecovered(TRecordFile* t, std::string_view what) {
  if (t == nullptr || t->Block == nullptr) return;
  const std::string path = TablePath(t);
  const pf::TLocalTime now = pf::Clock().Now();
  const std::string line = Two(now.day) + "." + Two(now.month) + "." + std::to_string(now.year) + " " + Two(now.hour) +
                           ":" + Two(now.minute) + ":" + Two(now.second) + "\t" + path + "\t" + std::string(what) +
                           "\r\n";
  pf::TFileHandle h = pf::InvalidFileHandle;
  if (!OpenNotes(NotesFileIn(FolderOf(path)), h)) return;
  // Stations that recover at once take turns (byte 0, as for a journal).
  if (TakeRecoveryTurn(h)) {
    uint64_t size = 0;
    if (pf::GetFileSize(h, size) == pf::deNone && WriteAll(h, size, line)) pf::CommitFile(h);
    pf::UnlockRange(h, 0, 1);
  }
  pf::CloseFile(h);
}

std::vector<TRecoveryNote> RecoveryNotes(std::string_view folder) {
  std::vector<TRecoveryNote> notes;
  pf::TFileHandle h = pf::InvalidFileHandle;
  if (pf::OpenFile(NotesFileIn(folder), true, true, h) != pf::deNone) return notes;
  const std::string bytes = ReadJournal(h);
  pf::CloseFile(h);
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;  // cut short by a stop
    notes.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return notes;
}

void ForgetRecoveryNotes(std::string_view folder) { pf::DeleteFile(NotesFileIn(folder)); }

namespace {

// Opens a journal whose writer is gone (shared: refused while the writer
// holds it). waitForDying: the caller holds the table's write lock and
// found that a writer stopped; a journal still held that names the table
// belongs to that writer, whose files the system is still closing (the
// locks of one process do not all go at the same instant), so its open is
// waited for. A journal held by a writer that lives is left alone.
// held: set when the journal was refused as held by its writer.
bool OpenGoneWritersJournal(const std::string& name, const std::string& folder, TRecordFile* t, const std::string& path,
                            bool waitForDying, pf::TFileHandle& h, bool& held) {
  h = pf::InvalidFileHandle;
  pf::TDosError e = pf::OpenFile(name, false, true, h);
  if (e == pf::deNone) return true;
  if (e == pf::deSharingViolation) held = true;
  if (!waitForDying || e != pf::deSharingViolation) return false;
  // Looked at without taking it: its writer holds it.
  std::string bytes;
  const int fd = pf::FileSystem().Open(pf::NativeFileName(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t got = pf::FileSystem().PRead(fd, buf, sizeof buf, at);
    if (got <= 0) break;
    bytes.append(buf, size_t(got));
    at += got;
  }
  pf::FileSystem().Close(fd);
  const std::vector<TJournalTable> journal = ParseJournal(bytes);
  if (!std::any_of(journal.begin(), journal.end(),
                   [&](const TJournalTable& jt) { return !jt.recovered && NamesTable(jt, journal, folder, path, t); }))
    return false;
  for (int attempt = 0; attempt < kDyingWriterAttempts; ++attempt) {
    pf::Clock().SleepMs(kRecoveryTurnWaitMs);
    if (pf::OpenFile(name, false, true, h) == pf::deNone) return true;
  }
  return false;
}

// Rolls back what journals of writers that are gone hold of the table;
// the tables' names of what was rolled back go to rolledBack. only: when
// given, the journals looked at. The journals passed over because a writer
// held them go to passedHeld.
void RecoverJournalsOf(TRecordFile* t, bool waitForDying, std::vector<std::string>* rolledBack,
                       const std::vector<std::string>* only = nullptr, std::vector<std::string>* passedHeld = nullptr) {
  TUnitState& u = Unit();
  if (t == nullptr || t->Block == nullptr || t->ReadOnly || t->Temporary || u.recovering) return;
  const TEngineStatus kept = EngineStatus();
  const std::string path = TablePath(t);
  for (const std::string& folder : JournalFoldersOf(path)) {
    for (const std::string& name : SaveUnitJournals(folder)) {
      if (name == u.journalName && u.journal != pf::InvalidFileHandle) continue;
      if (only != nullptr && std::find(only->begin(), only->end(), name) == only->end()) continue;
      // A writer holds its journal exclusively: a shared open is refused
      // while it lives. Stations that recover take turns on byte 0.
      pf::TFileHandle h = pf::InvalidFileHandle;
      bool held = false;
      if (!OpenGoneWritersJournal(name, folder, t, path, waitForDying, h, held)) {
        if (held && passedHeld != nullptr) passedHeld->push_back(name);
        continue;
      }
      if (!TakeRecoveryTurn(h)) {
        pf::CloseFile(h);
        continue;
      }
      std::string bytes = ReadJournal(h);
      size_t whole = 0;
      std::vector<TJournalTable> journal = ParseJournal(bytes, &whole);
      // A journal that is not one (damaged at its start) is left alone.
      const bool notOne =
          !bytes.empty() && (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0);
      // A writer stopped while it appended to its journal left the start of
      // a record after the whole ones. The marks of the tables rolled back
      // go where the next station reads them: over that start, which holds
      // nothing (its writer never got to change what it was imaging).
      // Appended after it, a mark would never be read, and the table would
      // be taken for half-saved at every open from then on.
      const bool tailStays = !notOne && whole < bytes.size() &&
                             (pf::SetFileSize(h, whole) != pf::deNone || pf::CommitFile(h) != pf::deNone);
      if (notOne || tailStays) {
        pf::UnlockRange(h, 0, 1);
        pf::CloseFile(h);
        continue;
      }
      bytes.resize(whole);
      bool failed = false;
      // A table closed and opened again inside the unit has an entry for
      // each open: the later ones hold later images and go back first.
      for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        TJournalTable& jt = *it;
        if (jt.recovered || !NamesTable(jt, journal, folder, path, t)) continue;
        if (jt.recordLength != t->RecordLength || jt.indexCount != t->IndexCount) {
          failed = true;
          ReportRecoveryFailure(t, name);
          continue;
        }
        u.recovering = true;
        BeginRecordFileWrite(t);
        bool ok = EngineStatus().ok;
        if (ok) {
          ok = RestoreGroups(t, jt.groups) && CommitData(t);
          EndRecordFileWrite(t);
          ok = ok && EngineStatus().ok;
        }
        u.recovering = false;
        if (!ok) {
          failed = true;
          ReportRecoveryFailure(t, name);
          continue;
        }
        std::string payload;
        Put16(payload, jt.id);
        const std::string mark = Record(kRecoveredRecord, payload);
        if (WriteAll(h, bytes.size(), mark) && pf::CommitFile(h) == pf::deNone) {
          bytes += mark;
          jt.recovered = true;
        }
        ProgramLogHook(std::string("Obnova uložení ["_kam) + name + "]: " + t->Name +
                       std::string(" vrácen do stavu před uložením"_kam));
        NoteTableRecovered(t, std::string("uložení přerušené koncem stanice vráceno"_kam));
        if (rolledBack != nullptr) rolledBack->push_back(name);
      }
      const bool all =
          !failed && std::all_of(journal.begin(), journal.end(), [](const TJournalTable& jt) { return jt.recovered; });
      // Deleted by the last station that holds it open (a delete is
      // refused while another open holds the file; that one finds the
      // journal empty and deletes it).
      const bool emptied = all && pf::SetFileSize(h, 0) == pf::deNone && pf::CommitFile(h) == pf::deNone;
      pf::UnlockRange(h, 0, 1);
      pf::CloseFile(h);
      if (emptied) pf::DeleteFile(name);
    }
  }
  EngineStatus() = kept;
}

}  // namespace

void RecoverSaveUnits(TRecordFile* t) {
  // A journal passed over as held may have lost its writer since: a station
  // killed a moment ago, whose locks go one by one as the system closes its
  // files, so that its table is free before its journal is. Such a journal
  // found pending now is free to open and is rolled back by a second look
  // at the journals passed over; a writer that lives keeps its journal held
  // through both.
  std::vector<std::string> held;
  RecoverJournalsOf(t, false, nullptr, nullptr, &held);
  if (!held.empty() && SaveUnitPendingFor(t)) RecoverJournalsOf(t, false, nullptr, &held);
}

std::vector<std::string> RecoverStoppedWritersUnits(TRecordFile* t) {
  std::vector<std::string> done;
  RecoverJournalsOf(t, true, &done);
  return done;
}

void KeepSaveUnitTableMarked(TRecordFile* t) {
  if (t == nullptr || t->Block == nullptr || UnitTableOf(t) == nullptr) return;
  const TEngineStatus kept = EngineStatus();
  EngineMarkChanging(t->Block);
  if (kept.ok && !EngineStatus().ok) return;
  EngineStatus() = kept;
}

bool SaveUnitPendingFor(TRecordFile* t) {
  TUnitState& u = Unit();
  if (t == nullptr || t->Block == nullptr || t->Temporary) return false;
  const TEngineStatus kept = EngineStatus();
  const std::string path = TablePath(t);
  bool pending = false;
  for (const std::string& folder : JournalFoldersOf(path)) {
    for (const std::string& name : SaveUnitJournals(folder)) {
      if (pending || (name == u.journalName && u.journal != pf::InvalidFileHandle)) continue;
      // Read only: a journal its writer still holds is refused here too.
      pf::TFileHandle h = pf::InvalidFileHandle;
      if (pf::OpenFile(name, true, true, h) != pf::deNone) continue;
      const std::vector<TJournalTable> journal = ParseJournal(ReadJournal(h));
      pf::CloseFile(h);
      pending = std::any_of(journal.begin(), journal.end(), [&](const TJournalTable& jt) {
        return !jt.recovered && NamesTable(jt, journal, folder, path, t);
      });
    }
  }
  EngineStatus() = kept;
  return pending;
}

void ResetSaveUnits() {
  TUnitState& u = Unit();
  if (u.journal != pf::InvalidFileHandle) pf::CloseFile(u.journal);
  if (u.boxesHeld) ReleaseRecordFileErrorBoxes();
  u = TUnitState{};
  SaveUnitNesting = 0;
  SaveUnitSettings() = TSaveUnitSettings{};
}

}  // namespace orb::recfile
