/*
 * Sets up and disposes of table descriptors, turns records into key strings, and brackets changes
 * to a table in nested write sections. A new descriptor starts closed, with harmless default
 * procedures, so callers can invoke them before a table supplies its own. BeginRecordFileWrite and
 * EndRecordFileWrite must be paired: they share the table's WriteNesting count, and on a shared
 * table the outermost pair takes and releases the lock. TWriteBlock applies that pair to several
 * tables and backs out if one refuses. Results travel mainly through the global engine status, so
 * the order in which it is reset, kept and restored matters.
 */
#include "recfile/record_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/lock_retries.h"
#include "recfile/shared_access.h"
#include "recfile/stopped_writer.h"
#include "recfile/record_ops.h"

namespace orb::recfile {
namespace {

constexpr int kNoMemoryHalt = 8;

// Leaves the key empty; the index pass of a rebuild adds no key for a record whose key is empty.
void DefaultKeyBuilder(std::string& result, const uint8_t*, int) { result.clear(); }
void DefaultDescribeKeys(TKeyDescriptors& keys) { keys = TKeyDescriptors{}; }
bool AlwaysTrue(const uint8_t*) { return true; }
const void* NoTexts(const uint8_t*) { return nullptr; }
void Nothing() {}
void NothingMarked(bool) {}
bool NoListPrint(TRecordFile*, const uint8_t*) { return false; }

bool DefaultRetryAfterLockFailure(TRecordFile* table) { return RetryAfterLockFailureSteps(table); }

}  // namespace

TRecordLayerState RecordLayer;

THook<bool(TRecordFile*)> RetryAfterLockFailureHook{DefaultRetryAfterLockFailure};
// The lock hooks go through replaceable functions; the defaults act on the table's engine file
// block.
THook<bool(TRecordFile*)> LockTableWriteHook{[](TRecordFile* t) { return EngineLockFileWrite(t->Block); }};
THook<bool(TRecordFile*)> UnlockTableWriteHook{[](TRecordFile* t) { return EngineUnlockFile(t->Block); }};
THook<bool(TRecordFile*)> CheckRecordInUseHook{[](TRecordFile*) { return false; }};
THook<void(TRecordFile*)> MarkInUseTableChangedHook{[](TRecordFile*) {}};
TProgressHooks ProgressHooks;

void ResetRecordLayer() {
  RecordLayer = TRecordLayerState{};
  RetryAfterLockFailureHook.Reset();
  LockTableWriteHook.Reset();
  UnlockTableWriteHook.Reset();
  CheckRecordInUseHook.Reset();
  MarkInUseTableChangedHook.Reset();
  ProgressHooks.Open.Reset();
  ProgressHooks.Step.Reset();
  ProgressHooks.SetLine.Reset();
  ProgressHooks.Interrupted.Reset();
  ProgressHooks.Close.Reset();
  ResetErrorReportState();
  ResetLockRetries();
}

void ReportRecordFileError(TRecordFile* table) {
  if (table == nullptr) {
    recfile::ReportRecordFileError(static_cast<const TRecordFileView*>(nullptr));
    return;
  }
  const TRecordFileView view = table->View();
  recfile::ReportRecordFileError(&view);
}

bool CheckRecordFileOpen(TRecordFile* table) {
  if (table == nullptr) return recfile::CheckRecordFileOpen(static_cast<const TRecordFileView*>(nullptr));
  const TRecordFileView view = table->View();
  return recfile::CheckRecordFileOpen(&view);
}

// Allocation does not throw: a null result ends the program through Halt, so a normal return means
// the pointer is set.
void InitRecordFile(PRecordFile& table) {
  table = new (std::nothrow) TRecordFile();
  if (table == nullptr) Halt(kNoMemoryHalt);
  TRecordFile& t = *table;
  t.Magic = RecordFileClosedMagic;
  t.CurrentKey = 1;
  t.RecordLength = kDefaultRecordLength;
  t.CanDelete = AlwaysTrue;
  t.CanDeleteRecord = AlwaysTrue;
  t.TextReader = NoTexts;
  t.DeleteMethod = DeleteRecordWithKeys;
  t.KeyBuilder = DefaultKeyBuilder;
  t.DescribeKeys = DefaultDescribeKeys;
  t.AfterMark = NothingMarked;
  t.Refresh = Nothing;
  t.PrintCommand = Nothing;
  t.ListPageHeader = Nothing;
  t.ListPrintRecord = NoListPrint;
  t.ConvertRecord = CopyLiveRecord;
  t.Shared = (RecordLayer.NetworkKind != 0 || RecordLayer.NetworkModeSwitch != 0) ? 1 : 0;
  t.LowKey.clear();
  // With the empty LowKey this gives the widest starting range: in unsigned byte order, text that
  // begins with a byte below 0xFF sorts before this bound.
  t.HighKey = std::string(1, '\xFF');
  t.Temporary = RecordLayer.NewTablesTemporary ? 1 : 0;
}

// Sets the caller's pointer to null, which makes a second call harmless; other copies of the
// pointer, such as a detail table's Master, are not updated.
void DisposeRecordFile(PRecordFile& table) {
  if (table == nullptr) return;
  table->Magic = 0;
  delete table;
  table = nullptr;
}

bool IsRecordFileAllocated(const TRecordFile* table) {
  return table != nullptr && (table->Magic == RecordFileClosedMagic || table->Magic == RecordFileOpenMagic);
}

// Not the opposite of IsRecordFileAllocated: a null pointer or an unknown Magic also counts as
// closed.
bool IsRecordFileClosed(const TRecordFile* table) { return table == nullptr || table->Magic != RecordFileOpenMagic; }

void ClearOpenModeFlags(TRecordFile* table) {
  if (table == nullptr) return;
  table->ReadOnly = 0;
  table->AllReadOnly = 0;
  table->Shared = 0;
  table->SaveMode = 0;
}

void LinkRecordFiles(TRecordFile* detail, TRecordFile* master) {
  if (detail != nullptr) detail->Master = master;
}

bool CheckRecordFilesLinked(TRecordFile* detail, TRecordFile* master) {
  if (IsRecordFileAllocated(detail) && IsRecordFileAllocated(master) && detail->Master == master) return true;
  std::string heading = detail != nullptr ? detail->Name : std::string();
  WarningHook(BoxedLineHook(heading) + "Soubory nejsou propojeny !");
  return false;
}

// Adding and deleting keys must both build them here, so that an overlong key is cut to
// kMaxKeyText the same way and the stored key is found again.
void BuildKeyString(std::string& result, TKeyBuilderProc builder, const uint8_t* record, int keyNumber) {
  result.clear();
  if (builder == nullptr) return;
  builder(result, record, keyNumber);
  if (result.size() > size_t(kMaxKeyText)) result.resize(size_t(kMaxKeyText));
}

TKeyDescriptors TableKeyDescriptors(TRecordFile* table) {
  TKeyDescriptors keys{};
  if (table != nullptr && table->IndexCount > 0 && table->DescribeKeys != nullptr) table->DescribeKeys(keys);
  return keys;
}

// A nonzero four-byte prefix marks a slot that is not live, and false tells the caller to drop it.
// Otherwise length bytes are copied, prefix included, and length is left unchanged; newImage must
// have room for them, and bytes beyond them keep what the caller put there.
bool CopyLiveRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (IsPointerSet(oldImage)) return false;
  std::memcpy(newImage, oldImage, length);
  return true;
}

// Needs four readable bytes at place; they are read as a little-endian number, not followed as an
// address.
bool IsPointerSet(const void* place) { return GetLE32(static_cast<const uint8_t*>(place)) != 0; }
bool IsPointerNil(const void* place) { return !IsPointerSet(place); }

// Weighted sum of the first eight bytes of the bare name, without path and extension.
// "C:\DATA\AB.DAT" gives "AB": 65 * 0 + 66 * 10 = 660. The first character has weight 0, so "XB"
// also gives 660: the number is not unique. Letter case counts.
int32_t TableNumberOfName(std::string_view name) {
  static constexpr int32_t kWeights[8] = {0, 10, 50, 100, 500, 1000, 5000, 10000};
  size_t slash = name.find_last_of("\\/:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.size() > 64) name = name.substr(0, 64);
  int32_t sum = 0;
  for (size_t i = 0; i < name.size() && i < 8; ++i) sum += int32_t(uint8_t(name[i])) * kWeights[i];
  return sum;
}

bool RetryAfterLockFailure(TRecordFile* table) { return RetryAfterLockFailureHook(table); }

// The caller must check the engine status afterwards: the section is open only when it is ok. An
// inner section on a shared table finds WriteNesting above zero and just raises the count.
void BeginRecordFileWrite(TRecordFile* table) {
  if (!CheckRecordFileOpen(table)) {
    SetEngineError(10445);
    return;
  }
  ResetEngineStatus();
  const bool shared = EngineFileBlockIsShared(table->Block);
  if (shared && table->WriteNesting == 0) {
    // A lock that cannot be had asks at once; "Opakovat akci?" answered yes
    // tries the lock again (as long as the user says yes), so that the
    // change the section was opened for is not dropped silently. Any other
    // failure of the lock (a read error while the table is brought up to
    // date) is reported by the retry decision and not tried again.
    while (true) {
      ResetEngineStatus();
      // A hook may refuse without setting an error; 10140 is filled in so that the refusal is not
      // taken for success.
      if (!LockTableWriteHook(table) && EngineStatus().ok) SetEngineError(10140);
      // A stopped writer ends the loop even with a failed status, because the takeover below deals
      // with it.
      if (EngineStatus().ok || EngineWriterStopped(table->Block) != kNoWriterStopped) break;
      table->RetryElapsed = 65535;
      if (!RetryAfterLockFailure(table)) break;
    }
    // The lock found a writer that stopped in the middle of a change: the
    // table is repaired and its unit rolled back before this section writes.
    if (EngineWriterStopped(table->Block) != kNoWriterStopped) {
      ResetEngineStatus();
      if (!TakeOverStoppedWriter(table) && EngineStatus().ok) SetEngineError(10010);
    }
  }
  if (EngineStatus().ok) {
    table->WriteNesting = uint16_t(table->WriteNesting + 1);
  } else {
    table->WriteNesting = 0;
  }
}

// The lock goes when the count is 1, so inner sections leave it held. If the release fails, the
// error is reported and the count stays as it was.
void EndRecordFileWrite(TRecordFile* table) {
  if (table == nullptr || table->Magic != RecordFileOpenMagic) return;
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  bool released = true;
  if (table->WriteNesting == 1 && EngineFileBlockIsShared(table->Block)) {
    released = UnlockTableWriteHook(table);
    if (!released && EngineStatus().ok) SetEngineError(10341);
  }
  if (!released) {
    ReportRecordFileError(table);
  } else if (table->WriteNesting > 0) {
    table->WriteNesting = uint16_t(table->WriteNesting - 1);
  }
  // An error from before the call wins over an unlock failure; the unlock error stays visible only
  // when the earlier status carried none.
  if (kept.error != 0 || released) EngineStatus() = kept;
}

TWriteBlock::TWriteBlock(std::initializer_list<TRecordFile*> tables) {
  std::vector<TRecordFile*> order(tables);
  // Locking in name order keeps two blocks from each waiting for the other's table: {ORDERS,
  // ITEMS} and {ITEMS, ORDERS} both start with ITEMS. Null entries sort last.
  std::stable_sort(order.begin(), order.end(),
                   [](const TRecordFile* a, const TRecordFile* b) { return a && (!b || a->Name < b->Name); });
  for (TRecordFile* t : order) {
    BeginRecordFileWrite(t);
    if (!EngineStatus().ok) {
      // End may change the status while it releases the tables already opened, so the reason for
      // the refusal is saved around it.
      const TEngineStatus kept = EngineStatus();
      End();
      EngineStatus() = kept;
      refused_ = t;
      return;
    }
    open_.push_back(t);
  }
  held_ = true;
}

// Releases in the reverse of the opening order. A repeated call finds the list empty and does
// nothing.
void TWriteBlock::End() {
  held_ = false;
  while (!open_.empty()) {
    EndRecordFileWrite(open_.back());
    open_.pop_back();
  }
}

}  // namespace orb::recfile
