#include "recfile/record_ops.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/adds_at_end.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/deferred_keys.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/file_block.h"
#include "recfile/gathered_writes.h"
#include "recfile/header_check.h"
#include "recfile/data_cache.h"
#include "recfile/keyed_read.h"
#include "recfile/open_close.h"
#include "recfile/page_cache.h"
#include "recfile/damage.h"
#include "recfile/save_unit.h"
#include "recfile/walk_census.h"

namespace orb::recfile {
namespace {

constexpr int32_t kKeyNotPresent = 10220;

std::string Cut(std::string_view key) { return std::string(key.substr(0, std::min(key.size(), size_t(kMaxKeyText)))); }

// Builds key i of the image with the status reset first; false when the
// key builder reported a failure.
bool BuildKey(TRecordFile* t, std::string& key, const uint8_t* record, int i) {
  ResetEngineStatus();
  BuildKeyString(key, t->KeyBuilder, record, i);
  return EngineStatus().ok;
}

void SetCurrentKeyText(TRecordFile* t, const uint8_t* record) {
  if (t->IndexCount == 0) return;
  const TEngineStatus kept = EngineStatus();
  BuildKeyString(t->CurrentKeyText, t->KeyBuilder, record, t->CurrentKey);
  EngineStatus() = kept;
}

// The save-mode change group of one composite write: the record and its
// keys are undone or kept as a whole, also when the program is stopped
// half-way (the next open rolls the group back). Outside save mode it does
// nothing and the composite's own roll-back steps undo a failure.
class TChangeGroup {
 public:
  explicit TChangeGroup(TRecordFile* t) : t_(t) {
    const TEngineStatus kept = EngineStatus();
    open_ = t->Block != nullptr && t->Block->saveMode != 0 && EngineBeginChangeGroup(t->Block);
    EngineStatus() = kept;
  }
  ~TChangeGroup() {
    if (open_) End(false);
  }
  TChangeGroup(const TChangeGroup&) = delete;
  TChangeGroup& operator=(const TChangeGroup&) = delete;
  // Whether ending the group undoes the composite's changes.
  bool undoes() const { return open_; }
  // keep: the changes are written out; else rolled back. False with the
  // engine status set when that failed.
  bool End(bool keep) {
    if (!open_) return true;
    open_ = false;
    return EngineEndChangeGroup(t_->Block, keep);
  }

 private:
  TRecordFile* t_;
  bool open_ = false;
};

// Ends a failed composite write: rolls its change group back, closes its
// section, sets the kept error and reports it once. A group that could not
// be rolled back leaves its journal for the next open, reported as 8200.
bool FailComposite(TRecordFile* t, int32_t error, TChangeGroup* group = nullptr) {
  if (group != nullptr) {
    ResetEngineStatus();
    if (!group->End(false)) error = kErrRollBackFailed;
  }
  EndRecordFileWrite(t);
  SetEngineError(error);
  ReportRecordFileError(t);
  return false;
}

void RollBackAdd(TRecordFile* t, const uint8_t* record, int32_t n, int count, TChangeGroup& group) {
  int32_t kept = EngineStatus().error;
  if (group.undoes()) {
    FailComposite(t, kept, &group);
    return;
  }
  ResetEngineStatus();
  std::string key;
  for (int i = 1; i <= count; ++i) {
    if (!BuildKey(t, key, record, i)) {
      kept = kErrRollBackFailed;
      break;
    }
    if (key.empty()) continue;
    if (!EngineDeleteKey(t->Block, i, n, key) && EngineStatus().error != kKeyNotPresent) {
      kept = kErrRollBackFailed;
      break;
    }
  }
  ResetEngineStatus();
  if (!EngineDeleteRecord(t->Block, n)) kept = kErrRollBackFailed;
  FailComposite(t, kept);
}

void RollBackUpdate(TRecordFile* t, const uint8_t* oldRecord, const uint8_t* newRecord, int32_t number, int count,
                    bool lastKeyChanged, TChangeGroup& group) {
  int32_t kept = EngineStatus().error;
  if (group.undoes()) {
    FailComposite(t, kept, &group);
    return;
  }
  std::string oldKey, newKey;
  for (int i = 1; i <= count; ++i) {
    if (!BuildKey(t, newKey, newRecord, i) || !BuildKey(t, oldKey, oldRecord, i)) {
      kept = kErrRollBackFailed;
      break;
    }
    if (oldKey == newKey) continue;
    if (!(i == count && !lastKeyChanged) && !newKey.empty()) {
      if (!EngineDeleteKey(t->Block, i, number, newKey) && EngineStatus().error != kKeyNotPresent) {
        kept = kErrRollBackFailed;
        break;
      }
    }
    ResetEngineStatus();
    if (!oldKey.empty() && !EngineAddKey(t->Block, i, number, oldKey)) {
      kept = kErrRollBackFailed;
      break;
    }
  }
  FailComposite(t, kept);
}

void RollBackDelete(TRecordFile* t, const uint8_t* record, int32_t number, int count, TChangeGroup& group) {
  int32_t kept = EngineStatus().error;
  if (group.undoes()) {
    FailComposite(t, kept, &group);
    return;
  }
  std::string key;
  for (int i = 1; i <= count; ++i) {
    if (!BuildKey(t, key, record, i)) {
      kept = kErrRollBackFailed;
      break;
    }
    if (!key.empty() && !EngineAddKey(t->Block, i, number, key)) {
      kept = kErrRollBackFailed;
      break;
    }
  }
  FailComposite(t, kept);
}

// The stored copy of a record, read inside a write section that stays open
// for the caller on success. The buffer holds at least RecordLength bytes.
class TStoredCopy {
 public:
  ~TStoredCopy() { Free(); }
  bool Read(TRecordFile* t, int32_t number) {
    BeginRecordFileWrite(t);
    if (!EngineStatus().ok) return false;
    const int32_t stored = EngineRecordLength(t->Block);
    if (!EngineStatus().ok) {
      EndRecordFileWrite(t);
      ReportRecordFileError(t);
      return false;
    }
    size_ = size_t(std::max<int32_t>(stored, t->RecordLength));
    data_ = static_cast<uint8_t*>(EngineGetMem(size_));
    if (data_ == nullptr) return FailComposite(t, kErrNoMemory);
    std::memset(data_, 0, size_);
    if (!ReadRecordAt(t, data_, number)) {
      Free();
      EndRecordFileWrite(t);
      return false;
    }
    return true;
  }
  const uint8_t* data() const { return data_; }
  void Free() {
    if (data_ != nullptr) EngineFreeMem(data_);
    data_ = nullptr;
  }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

// ---- Single steps -----------------------------------------------------------

bool AddRecordOnly(TRecordFile* t, const uint8_t* record, int32_t& number) {
  int32_t n = 0;
  const bool ok = RunWriteOp(t, [&] { EngineAddRecord(t->Block, n, record); });
  if (ok) number = n;
  return ok;
}

bool GatherRecordWrites(TRecordFile* t, bool on) {
  if (!CheckRecordFileOpen(t)) return false;
  // A shared table (its engine calls take locks) or one in save mode
  // writes straight through: nothing to ask of the engine.
  const TFileBlock* b = t->Block;
  if (b->network || b->saveMode || b->readOnly) return true;
  return RunReadOp(t, [&] { return EngineGatherWrites(t->Block, on && !SaveUnitOpen()); });
}

bool DeleteRecordOnly(TRecordFile* t, int32_t number) {
  return RunWriteOp(t, [&] { EngineDeleteRecord(t->Block, number); });
}

bool ReadRecordAt(TRecordFile* t, uint8_t* buffer, int32_t number) {
  if (!CheckRecordFileOpen(t)) return false;
  return RunReadOp(t, [&] { return EngineReadRecord(t->Block, number, buffer); });
}

namespace {
constexpr size_t kRecordRunBytes = 262144;
}  // namespace

TRecordRunReader::TRecordRunReader(TRecordFile* table) : table_(table) {
  if (!CheckRecordFileOpen(table) || table->Block->network != nullptr) return;
  length_ = size_t(table->Block->keys[0].length);
  if (length_ > 0) run_.resize(std::max<size_t>(1, kRecordRunBytes / length_) * length_);
}

bool TRecordRunReader::Read(uint8_t* buffer, int32_t number) {
  if (run_.empty()) return ReadRecordAt(table_, buffer, number);
  if (number < first_ || number >= first_ + count_) {
    count_ = 0;
    const int32_t slots = int32_t(run_.size() / length_);
    const int32_t n = RunReadOp(table_, [&] { return EngineReadRecordRun(table_->Block, number, slots, run_.data()); });
    if (n <= 0) {
      // The slot alone, so that its failure is the one a single read gives.
      ResetEngineStatus();
      return ReadRecordAt(table_, buffer, number);
    }
    first_ = number;
    count_ = n;
  }
  std::memcpy(buffer, run_.data() + size_t(number - first_) * length_, length_);
  return true;
}

const uint8_t* TRecordRunReader::View(int32_t number) {
  if (run_.empty() || number < first_ || number >= first_ + count_) {
    // Read fills the run, or gives the slot alone where no run is read.
    one_.resize(std::max<size_t>(table_ != nullptr ? size_t(table_->RecordLength) : 0, length_));
    if (!Read(one_.data(), number)) return nullptr;
    if (run_.empty() || number < first_ || number >= first_ + count_) return one_.data();
  }
  return run_.data() + size_t(number - first_) * length_;
}

bool WriteRecordAt(TRecordFile* t, const uint8_t* record, int32_t number) {
  if (SaveUnitOpen()) {
    // Inside a save unit the stored image is journaled first.
    TStoredCopy stored;
    if (!stored.Read(t, number)) return false;
    const bool journaled = JournalRecordChange(t, IsPointerSet(stored.data()) ? nullptr : stored.data(), record);
    stored.Free();
    if (!journaled) return FailComposite(t, EngineStatus().error);
    const bool ok = RunWriteOp(t, [&] { EngineWriteRecord(t->Block, number, record); });
    EndRecordFileWrite(t);
    return ok && EngineStatus().ok;
  }
  return RunWriteOp(t, [&] { EngineWriteRecord(t->Block, number, record); });
}

namespace {

bool AddKeyEntryBy(TRecordFile* t, std::string_view key, int32_t number, int index, bool inOrder) {
  if (t != nullptr && t->Block != nullptr && index >= 0 && index < 64)
    HandKeyedIndexes()[t->Block] |= uint64_t(1) << index;
  const std::string_view k = key.substr(0, std::min(key.size(), size_t(kMaxKeyText)));
  return RunWriteOp(
      t,
      [&] {
        if (inOrder) EngineAddKeyInOrder(t->Block, index, number, k);
        else EngineAddKey(t->Block, index, number, k);
      },
      index);
}

}  // namespace

bool AddKeyEntry(TRecordFile* t, std::string_view key, int32_t number, int index) {
  return AddKeyEntryBy(t, key, number, index, false);
}

bool AddKeyEntryInOrder(TRecordFile* t, std::string_view key, int32_t number, int index) {
  return AddKeyEntryBy(t, key, number, index, true);
}

bool TKeysInOrder::Add(std::string_view key, int32_t number) {
  if (!started_) {
    started_ = true;
    // A table held by this station: its write section takes no lock, so it
    // may stay open across the keys.
    if (CheckRecordFileOpen(table_) && !EngineFileBlockIsShared(table_->Block) && index_ >= 0 && index_ < 64) {
      HandKeyedIndexes()[table_->Block] |= uint64_t(1) << index_;
      BeginRecordFileWrite(table_);
      held_ = EngineStatus().ok;
      // The pages the adds fill one after the other leave the cache in file
      // order: their writes are joined.
      if (held_) HoldIndexPageWrites(*table_->Block, true);
    }
  }
  if (!held_) return AddKeyEntryInOrder(table_, key, number, index_);
  ResetEngineStatus();
  EngineAddKeyInOrder(table_->Block, index_, number, key.substr(0, std::min(key.size(), size_t(kMaxKeyText))));
  if (EngineStatus().ok) return true;
  ReportHeldFailure();
  return false;
}

size_t TKeysInOrder::AddRun(std::string_view key, const int32_t* numbers, size_t count, bool& failed) {
  failed = false;
  if (count == 0) return 0;
  if (!Add(key, numbers[0])) {
    failed = true;
    return 1;
  }
  if (!held_) return 1;
  ResetEngineStatus();
  bool ok = true;
  const size_t done = EngineAddKeyRunInOrder(
      table_->Block, index_, key.substr(0, std::min(key.size(), size_t(kMaxKeyText))), numbers + 1, count - 1, ok);
  if (!ok) {
    ReportHeldFailure();
    failed = true;
  }
  return 1 + done;
}

void TKeysInOrder::ReportHeldFailure() {
  // Reported as the write section of the key alone reports it: after the
  // section's end.
  const TEngineStatus failure = EngineStatus();
  EndRecordFileWrite(table_);
  EngineStatus() = failure;
  if (index_ != 0) ErrorReportState.FailingKeyNumber = uint8_t(index_);
  ReportRecordFileError(table_);
  BeginRecordFileWrite(table_);
  held_ = EngineStatus().ok;
  EngineStatus() = failure;
}

TKeysInOrder::~TKeysInOrder() {
  if (!started_) return;
  const TEngineStatus kept = EngineStatus();
  // What is still held goes to the file; a write that fails leaves it held
  // for the next flush or close of the table, which then fails.
  if (table_ != nullptr && table_->Magic == RecordFileOpenMagic) EngineHoldIndexPageWrites(table_->Block, false);
  if (held_) EndRecordFileWrite(table_);
  EngineStatus() = kept;
}

bool DeleteKeyEntry(TRecordFile* t, std::string_view key, int32_t number, int index) {
  const std::string k = Cut(key);
  return RunWriteOp(
      t, [&] { EngineDeleteKey(t->Block, index, number, k); }, index);
}

bool FindKeyExact(TRecordFile* t, std::string_view key, int32_t& number, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  const std::string k = Cut(key);
  const int32_t n = RunReadOp(t, [&] { return EngineFindKey(t->Block, index, k); });
  if (!KeyStepDone(t, true)) return false;
  number = n;
  return true;
}

bool SearchKey(TRecordFile* t, std::string& key, int32_t& number, int index, int direction) {
  if (!CheckRecordFileOpen(t)) return false;
  key = Cut(key);
  return KeyStepDone(t, RunReadOp(t, [&] { return EngineSearchKeyDirected(t->Block, index, key, number, direction); }));
}

bool SearchKeyOrLast(TRecordFile* t, std::string& key, int32_t& number, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  key = Cut(key);
  return KeyStepDone(t, RunReadOp(t, [&] { return EngineSearchKeyOrLast(t->Block, index, key, number); }));
}

bool SearchKeyAtLeast(TRecordFile* t, std::string& key, int32_t& number, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  key = Cut(key);
  const std::string from = key;
  const int32_t n = RunReadOp(t, [&] {
    key = from;
    return EngineSearchKey(t->Block, index, key);
  });
  if (!KeyStepDone(t, true)) return false;
  number = n;
  return true;
}

bool ClearKeyPosition(TRecordFile* t, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  RunReadOp(t, [&] {
    EngineResetKeyCursor(t->Block, index);
    return 0;
  });
  return EngineStatus().ok;
}

bool NextKeyEntry(TRecordFile* t, std::string& key, int32_t& number, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  return KeyStepDone(t, RunReadOp(t, [&] { return EngineNextKey(t->Block, index, key, number); }));
}

bool PrevKeyEntry(TRecordFile* t, std::string& key, int32_t& number, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  return KeyStepDone(t, RunReadOp(t, [&] { return EnginePrevKey(t->Block, index, key, number); }));
}

bool ClearIndex(TRecordFile* t, int index) {
  return RunWriteOp(t, [&] { EngineClearIndex(t->Block, index); });
}

// ---- Composite reads --------------------------------------------------------

bool EndOfKeyedWalk(TRecordFile* t, int index) {
  // The end of a walk that read every record: an index holding fewer keys
  // than those records make is damage (walk_census.h).
  if (EngineStatus().error == 10250 && !t->KeysFollowSetting && WalkFoundKeysMissing(t, index)) {
    SetEngineError(10010);
    DamageInKeyedRead(t);
  }
  return false;
}

bool TakeWalkedRecord(TRecordFile* t, const uint8_t* buffer, bool read, int index, std::string_view key, int32_t walked,
                      int8_t direction) {
  // A walk hands out what the index names, each record checked against the
  // key that led to it (damage offers the rebuild), unless the table's keys
  // follow a setting of the moment they were made: a walk under another
  // setting meets records whose key is built otherwise now.
  if (!read) return DamageInKeyedRead(t);
  if (t->KeysFollowSetting) return true;
  if (!RecordHasKey(t, buffer, index, key)) {
    SetEngineError(10010);
    return DamageInKeyedRead(t);
  }
  CountWalkedRecord(t, index, buffer, walked, direction);
  return true;
}

bool ReadNextByKey(TRecordFile* t, uint8_t* buffer, int index, int32_t& number, std::string& key) {
  if (!NextKeyEntry(t, key, number, index)) return EndOfKeyedWalk(t, index);
  const bool read = ReadRecordAt(t, buffer, number);
  const TKeyInfo& ki = t->Block->keys[size_t(index)];
  return TakeWalkedRecord(t, buffer, read, index, key, ki.walked, ki.walkDirection);
}

bool FindByKeyFromRecord(TRecordFile* t, const uint8_t* record, int index) {
  if (!CheckRecordFileOpen(t)) return false;
  std::string key;
  if (!BuildKey(t, key, record, index)) {
    ReportRecordFileError(t);
    return false;
  }
  int32_t n = 0;
  return FindKeyExact(t, key, n, index);
}

namespace {

// The key of index i that the record image names, for a search by it:
// false when the table is not open, the key could not be built (reported)
// or it is empty.
bool SearchKeyOfRecord(TRecordFile* t, const uint8_t* record, int index, std::string& key) {
  if (!CheckRecordFileOpen(t)) return false;
  if (!BuildKey(t, key, record, index)) {
    ReportRecordFileError(t);
    return false;
  }
  return !key.empty();
}

}  // namespace

bool FindRecordByKey(TRecordFile* t, const uint8_t* record, int32_t& number, int index) {
  std::string key;
  return SearchKeyOfRecord(t, record, index, key) && FindKeyExact(t, key, number, index);
}

bool FindRecordByMainKey(TRecordFile* t, const uint8_t* record) {
  int32_t n = 0;
  return FindRecordByKey(t, record, n, 1);
}

bool ReadRecordByKeyRef(TRecordFile* t, uint8_t* record, int index, int32_t& number) {
  std::string key;
  if (!SearchKeyOfRecord(t, record, index, key)) return false;
  // The key and its record in one engine operation: a shared table is
  // locked and brought up to date once for both.
  const std::string k = Cut(key);
  const int32_t n = RunReadOp(t, [&] { return EngineReadRecordByKey(t->Block, index, k, record); });
  if (!KeyStepDone(t, true)) return false;
  if (!RecordHasKey(t, record, index, k)) {
    SetEngineError(10010);
    return DamageInKeyedRead(t);
  }
  number = n;
  return true;
}

bool ReadRecordByKey(TRecordFile* t, uint8_t* record, int index) {
  int32_t n = 0;
  return ReadRecordByKeyRef(t, record, index, n);
}

bool ReadRecordByMainKey(TRecordFile* t, uint8_t* record) { return ReadRecordByKey(t, record, 1); }

bool ReadRecordByMainKeyRef(TRecordFile* t, uint8_t* record, int32_t& number) {
  return ReadRecordByKeyRef(t, record, 1, number);
}

bool ReadRecordByMainKeyRefOrReport(TRecordFile* t, uint8_t* record, int32_t& number) {
  if (!CheckRecordFileOpen(t)) return false;
  std::string key;
  BuildKeyString(key, t->KeyBuilder, record, 1);
  if (ReadRecordByMainKeyRef(t, record, number)) return true;
  if (EngineStatus().ok || EngineErrorClass() == ecNotFound) {
    const TRecordFileView view = t->View();
    ShowRecordNotFound(&view, key);
  }
  return false;
}

bool ReadRecordByMainKeyOrReport(TRecordFile* t, uint8_t* record) {
  int32_t n = 0;
  return ReadRecordByMainKeyRefOrReport(t, record, n);
}

// ---- Composite writes -------------------------------------------------------

bool DeleteRecordByKey(TRecordFile* t, uint8_t* record, int index) {
  int32_t n = 0;
  std::string key;
  if (!SearchKeyOfRecord(t, record, index, key) || !FindKeyExact(t, key, n, index)) return false;
  if (!ReadRecordOfKey(t, record, n, index, key)) return false;
  return DeleteRecordWithKeys(t, record, n);
}

namespace {

// Ends the change group of a composite write that succeeded; a group whose
// changes could not be written out has been undone and is reported.
bool KeepComposite(TRecordFile* t, TChangeGroup& group) {
  ResetEngineStatus();
  if (group.End(true)) return true;
  EndRecordFileWrite(t);
  ReportRecordFileError(t);
  return false;
}

}  // namespace

namespace {

bool gLocalAdds = true;

// Whether an add may leave out what only a lock, a journal or another
// station needs: a table this station holds alone (no network block),
// outside save mode and outside any save unit. Its write section takes no
// lock, and nothing can see the table between the add's steps.
[[gnu::always_inline]] inline bool AddsLocally(const TRecordFile* t) {
  if (!gLocalAdds || t == nullptr || t->Magic != RecordFileOpenMagic) return false;
  const TFileBlock* b = t->Block;
  return b != nullptr && !SaveUnitOpen() && EngineFileBlockIsOpen(b) && !b->network && !b->saveMode && !b->readOnly;
}

// The key texts of an add (slot 0 the key of each index in turn, 1 that of
// the current index), kept from one add to the next so that a key longer
// than a string's own room is not allocated again for every record. An add
// inside another (a key builder that adds) has texts of its own.
class TAddKeys {
 public:
  TAddKeys() : outer_(Depth()++ == 0) {}
  ~TAddKeys() { --Depth(); }
  TAddKeys(const TAddKeys&) = delete;
  TAddKeys& operator=(const TAddKeys&) = delete;
  std::string& text(int slot) { return outer_ ? Kept()[slot] : own_[slot]; }

 private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
  static std::string* Kept() {
    static std::string kept[2];
    return kept;
  }
  bool outer_;
  std::string own_[2];
};

}  // namespace

void UseLocalAdds(bool on) {
  gLocalAdds = on;
  UseAddsAtEnd(on);
}

namespace {

// The keys of record n just added, each index's in turn; the key of the
// current index is built once, into its own text (keys slot 1). A key that
// cannot be built or added rolls the add back (reported): false.
bool AddKeysOfRecord(TRecordFile* t, const uint8_t* record, int32_t n, TAddKeys& keys, TChangeGroup& group) {
  for (int i = 1; i <= t->IndexCount; ++i) {
    std::string& key = keys.text(i == t->CurrentKey ? 1 : 0);
    bool ok = BuildKey(t, key, record, i);
    if (ok && !key.empty()) ok = GatherDeferredKey(t->Block, i, n, key) || EngineAddKey(t->Block, i, n, key);
    if (!ok) {
      ErrorReportState.FailingKeyNumber = uint8_t(i);
      RollBackAdd(t, record, n, i - 1, group);
      return false;
    }
  }
  return true;
}

// The added record n becomes the current one. The current key's text
// changes places with the one built: both keep their room, and the kept
// text is built anew by the next add.
void TakeAddedRecord(TRecordFile* t, const uint8_t* record, int32_t n, TAddKeys& keys) {
  t->CurrentRecord = n;
  if (t->CurrentKey >= 1 && t->CurrentKey <= t->IndexCount) t->CurrentKeyText.swap(keys.text(1));
  else SetCurrentKeyText(t, record);
}

// The section of a local add only counts: EndRecordFileWrite of an unshared
// table only lowers the count and keeps the status.
void EndLocalSection(TRecordFile* t) {
  if (t->WriteNesting > 0) t->WriteNesting = uint16_t(t->WriteNesting - 1);
}

// The end of a local add once its record is written (or its write failed):
// a failure reported (false), else the record n becomes the current one,
// with no keys to add (a table whose keys are added later, in key order).
bool EndRecordOnlyAdd(TRecordFile* t, int32_t n) {
  if (!EngineStatus().ok) {
    ReportRecordFileError(t);
    const TEngineStatus kept = EngineStatus();
    EndLocalSection(t);
    EngineStatus() = kept;
    return false;
  }
  EngineStatus() = TEngineStatus{};
  EndLocalSection(t);
  t->CurrentRecord = n;
  return true;
}

// The add of a table held alone (AddsLocally): no lock, journal or change
// group (save mode is off), so the steps are the record, its keys and, on a
// failure, the roll-back of what was added.
bool AddLocally(TRecordFile* t, const uint8_t* record) {
  ResetEngineStatus();
  t->WriteNesting = uint16_t(t->WriteNesting + 1);
  int32_t n = 0;
  EngineAddRecord(t->Block, n, record);
  if (!EngineStatus().ok || t->IndexCount == 0) return EndRecordOnlyAdd(t, n);
  TAddKeys keys;
  TChangeGroup none(t);
  if (!AddKeysOfRecord(t, record, n, keys, none)) return false;
  ResetEngineStatus();
  EndLocalSection(t);
  TakeAddedRecord(t, record, n, keys);
  return true;
}

// The add with the lock steps, the journal of a save unit and a change
// group.
bool AddWithLockSteps(TRecordFile* t, const uint8_t* record) {
  BeginRecordFileWrite(t);
  if (!EngineStatus().ok) return false;
  if (!JournalRecordChange(t, nullptr, record)) return FailComposite(t, EngineStatus().error);
  TChangeGroup group(t);
  int32_t n = 0;
  if (!AddRecordOnly(t, record, n)) {
    const TEngineStatus kept = EngineStatus();
    group.End(false);
    EndRecordFileWrite(t);
    EngineStatus() = kept;
    return false;
  }
  TAddKeys keys;
  if (!AddKeysOfRecord(t, record, n, keys, group)) return false;
  if (!KeepComposite(t, group)) return false;
  EndRecordFileWrite(t);
  if (!EngineStatus().ok) return false;
  TakeAddedRecord(t, record, n, keys);
  return true;
}

// The add of a table without keys (its keys are added later, in key order,
// or it has none): held alone, the record most often goes to the end of the
// file, into the gathered writes, with no other step. Any other add is the
// local add from the start.
[[gnu::always_inline]] inline bool AddWithoutKeys(TRecordFile* t, const uint8_t* record) {
  if (!AddsLocally(t)) return AddWithLockSteps(t, record);
  // AddsLocally holds: the block is no network block, open for writing,
  // outside save mode.
  if (!AddsAtEndOfLocal(t->Block)) return AddLocally(t, record);
  // The engine's add sets the status. Its section only counts, and nothing
  // the engine does reads the count: it is counted where a failure is
  // reported inside it.
  const int32_t n = AddRecordAtEndOf(t->Block, record);
  if (n == 0) {
    t->WriteNesting = uint16_t(t->WriteNesting + 1);
    return EndRecordOnlyAdd(t, n);
  }
  EngineStatus() = TEngineStatus{};
  t->CurrentRecord = n;
  return true;
}

}  // namespace

bool AddRecordWithKeys(TRecordFile* t, const uint8_t* record) {
  if (t != nullptr && t->Magic == RecordFileOpenMagic && t->IndexCount == 0) return AddWithoutKeys(t, record);
  // A table held alone adds the record without the lock steps and without
  // a section of its own, and no save unit is open to journal the change.
  if (AddsLocally(t)) return AddLocally(t, record);
  return AddWithLockSteps(t, record);
}

bool UpdateRecord(TRecordFile* t, const uint8_t* oldRecord, const uint8_t* newRecord, int32_t number) {
  ResetEngineStatus();
  if (!CheckRecordFileOpen(t)) return false;
  if (RecordImagesEqual(oldRecord, newRecord, t->RecordLength)) return true;
  TStoredCopy stored;
  if (!stored.Read(t, number)) return false;
  if (IsPointerSet(stored.data())) {
    stored.Free();
    return FailComposite(t, kErrRecordDeleted);
  }
  if (!RecordImagesEqual(stored.data(), oldRecord, t->RecordLength)) {
    stored.Free();
    return FailComposite(t, kErrRecordChanged);
  }
  stored.Free();
  if (!JournalRecordChange(t, oldRecord, newRecord)) return FailComposite(t, EngineStatus().error);
  TChangeGroup group(t);
  std::string oldKey, newKey;
  for (int i = 1; i <= t->IndexCount; ++i) {
    if (!BuildKey(t, newKey, newRecord, i) || !BuildKey(t, oldKey, oldRecord, i)) {
      ErrorReportState.FailingKeyNumber = uint8_t(i);
      RollBackUpdate(t, oldRecord, newRecord, number, i - 1, true, group);
      return false;
    }
    if (oldKey == newKey) continue;
    if (!oldKey.empty() && !EngineDeleteKey(t->Block, i, number, oldKey) && EngineStatus().error != kKeyNotPresent) {
      ErrorReportState.FailingKeyNumber = uint8_t(i);
      RollBackUpdate(t, oldRecord, newRecord, number, i - 1, true, group);
      return false;
    }
    ResetEngineStatus();
    if (!newKey.empty() && !EngineAddKey(t->Block, i, number, newKey)) {
      ErrorReportState.FailingKeyNumber = uint8_t(i);
      RollBackUpdate(t, oldRecord, newRecord, number, i, false, group);
      return false;
    }
  }
  if (!EngineWriteRecord(t->Block, number, newRecord)) {
    RollBackUpdate(t, oldRecord, newRecord, number, t->IndexCount, true, group);
    return false;
  }
  if (!KeepComposite(t, group)) return false;
  EndRecordFileWrite(t);
  if (!EngineStatus().ok) return false;
  t->CurrentRecord = number;
  SetCurrentKeyText(t, newRecord);
  return true;
}

bool CheckRecordUnchanged(TRecordFile* t, const uint8_t* asRead, int index) {
  ResetEngineStatus();
  if (!CheckRecordFileOpen(t)) return false;
  int32_t number = 0;
  if (!FindRecordByKey(t, asRead, number, index)) {
    if (!EngineStatus().ok && EngineErrorClass() != ecNotFound) return false;
    ResetEngineStatus();
    BeginRecordFileWrite(t);
    if (!EngineStatus().ok) return false;
    return FailComposite(t, kErrRecordDeleted);
  }
  TStoredCopy stored;
  if (!stored.Read(t, number)) return false;
  const bool deleted = IsPointerSet(stored.data());
  const bool same = !deleted && RecordImagesEqual(stored.data(), asRead, t->RecordLength);
  stored.Free();
  if (!same) return FailComposite(t, deleted ? kErrRecordDeleted : kErrRecordChanged);
  EndRecordFileWrite(t);
  return EngineStatus().ok;
}

bool DeleteRecordWithKeys(TRecordFile* t, uint8_t* record, int32_t number) {
  TStoredCopy stored;
  if (!stored.Read(t, number)) return false;
  if (IsPointerSet(stored.data())) {
    stored.Free();
    EndRecordFileWrite(t);
    ResetEngineStatus();
    return false;
  }
  if (!RecordImagesEqual(stored.data(), record, t->RecordLength)) {
    stored.Free();
    return FailComposite(t, kErrRecordChanged);
  }
  stored.Free();
  if (!JournalRecordChange(t, record, nullptr)) return FailComposite(t, EngineStatus().error);
  TChangeGroup group(t);
  std::string key;
  for (int i = 1; i <= t->IndexCount; ++i) {
    bool ok = BuildKey(t, key, record, i);
    if (ok && !key.empty() && !EngineDeleteKey(t->Block, i, number, key)) ok = EngineStatus().error == kKeyNotPresent;
    if (!ok) {
      ErrorReportState.FailingKeyNumber = uint8_t(i);
      RollBackDelete(t, record, number, i - 1, group);
      return false;
    }
  }
  ResetEngineStatus();
  if (!EngineDeleteRecord(t->Block, number)) {
    ErrorReportState.FailingKeyNumber = 0;
    RollBackDelete(t, record, number, t->IndexCount, group);
    return false;
  }
  if (!KeepComposite(t, group)) return false;
  EndRecordFileWrite(t);
  return EngineStatus().ok;
}

bool SaveRecord(TRecordFile* t, const uint8_t* record) {
  if (!CheckRecordFileOpen(t)) return false;
  uint8_t* work = static_cast<uint8_t*>(EngineGetMem(t->RecordLength));
  if (work == nullptr) {
    SetEngineError(kErrNoMemory);
    ReportRecordFileError(t);
    return false;
  }
  std::memcpy(work, record, t->RecordLength);
  int32_t n = 0;
  bool ok;
  if (ReadRecordByMainKeyRef(t, work, n)) {
    ok = UpdateRecord(t, work, record, n);
  } else if (EngineStatus().ok || EngineErrorClass() == ecNotFound) {
    ok = AddRecordWithKeys(t, record);
  } else {
    ok = false;  // the failed read has been reported
  }
  EngineFreeMem(work);
  return ok;
}

bool StoreEditedRecord(TRecordFile* t, const uint8_t* oldRecord, const uint8_t* newRecord) {
  if (!CheckRecordFileOpen(t)) return false;
  t->FormCurrentField = 0;
  const TKeyDescriptors keys = TableKeyDescriptors(t);
  std::string oldKey, newKey;
  for (int i = 1; i <= t->IndexCount; ++i) {
    if (keys[size_t(i)].duplicates != 0 || keys[size_t(i)].complete == 0) continue;
    BuildKeyString(newKey, t->KeyBuilder, newRecord, i);
    if (IsBlankOrZeroKey(newKey)) {
      ShowRecordLayerBox(BoxedLineHook(t->Description) + std::string("Nulovou větu nemohu uložit !"_kam));
      return false;
    }
  }
  WaitBoxHook("Ukládám záznam na disk"_kam);
  for (int i = 1; i <= t->IndexCount; ++i) {
    if (keys[size_t(i)].duplicates != 0) continue;
    BuildKeyString(oldKey, t->KeyBuilder, oldRecord, i);
    BuildKeyString(newKey, t->KeyBuilder, newRecord, i);
    if (newKey.empty()) continue;
    int32_t n = 0;
    if (FindKeyExact(t, newKey, n, i) && (t->UpdateMode == 0 || newKey != oldKey)) {
      CloseWindowHook();
      std::string text = BoxedLineHook(t->Description);
      text += "Záznam s tímto číslem už existuje !"_kam;
      text += "~Klíč : [\x01"_kam;
      text += newKey;
      text += "\x01] ";
      ShowRecordLayerBox(text);
      return false;
    }
  }
  BeginRecordFileWrite(t);
  if (!EngineStatus().ok) {
    CloseWindowHook();
    return false;
  }
  const bool written =
      t->UpdateMode != 0 ? UpdateRecord(t, oldRecord, newRecord, t->CurrentRecord) : AddRecordWithKeys(t, newRecord);
  const TEngineStatus writeStatus = EngineStatus();
  const bool flushed = FlushRecordFile(t);
  // The status keeps the first failure: the write's, else the flush's.
  const TEngineStatus kept = written ? EngineStatus() : writeStatus;
  EndRecordFileWrite(t);
  const bool released = EngineStatus().ok;
  if (released) EngineStatus() = kept;
  CloseWindowHook();
  return written && flushed && released;
}

bool CheckUniqueKeys(TRecordFile* t, const uint8_t* record, bool report) {
  if (!CheckRecordFileOpen(t)) return false;
  const TKeyDescriptors keys = TableKeyDescriptors(t);
  bool result = true;
  std::string key;
  for (int i = 1; i <= t->IndexCount; ++i) {
    if (keys[size_t(i)].duplicates != 0) continue;
    ResetEngineStatus();
    BuildKeyString(key, t->KeyBuilder, record, i);
    int32_t n = 0;
    if (key.empty() || !FindKeyExact(t, key, n, i)) continue;
    result = false;
    if (report) {
      MessageGlobals.MessageBoxHeightStep = 1;
      std::string text = BoxedLineHook(t->Description);
      text += "Soubor  : \x01";
      text += t->Name;
      text += "\x01~";
      text +=
          "Chyba   : \x01"
          "duplicitní klíč [\x02"_kam;
      text += std::to_string(i);
      text += "\x02]\x01~~";
      text += "\x03Záznam nelze uložit na disk.\x03"_kam;
      ShowRecordLayerBox(text, true);
    }
  }
  ResetEngineStatus();
  return result;
}

bool RecordImagesEqual(const uint8_t* a, const uint8_t* b, size_t length) { return std::memcmp(a, b, length) == 0; }

bool IsBlankOrZeroKey(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '0'; });
}

}  // namespace orb::recfile
