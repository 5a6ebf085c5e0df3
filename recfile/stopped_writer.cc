/*
 * Takes over a shared table whose last writer stopped before finishing. The write lock is taken
 * past the change flag; if that writer stopped in the middle of a change, the indexes and the free
 * chain are built again from the data records, and then its save units are rolled back. Success
 * leaves the engine's write lock held for the caller, while a failure after the lock is taken
 * gives it up with the flag still set, so the table stays refused.
 */
#include "recfile/stopped_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/btree.h"
#include "recfile/damage.h"
#include "recfile/data_file.h"
#include "recfile/engine_access.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/file_block.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "recfile/shared_access.h"

namespace orb::recfile {
namespace {

constexpr int32_t kDamagedIndex = 10010;
constexpr int32_t kDuplicateKey = 10230;

std::string S(std::string_view v) { return std::string(v); }

// Gives the lock up with the flag still set and keeps the failure.
bool GiveUp(TRecordFile* t, uint16_t nesting) {
  const TEngineStatus kept = EngineStatus();
  EngineAbandonWriteLock(t->Block);
  t->WriteNesting = nesting;
  EngineStatus() = kept;
  // The check for units still pending can fail with a clean status; the report needs an error to
  // show.
  if (EngineStatus().ok) SetEngineError(kErrRollBackFailed);
  ReportRecordFileError(t);
  return false;
}

}  // namespace

// Needs the write lock. A false return leaves the indexes partly filled, so the caller must not
// release the lock in the normal way.
bool RebuildUnderWriteLock(TRecordFile* t) {
  TFileBlock* fb = t->Block;
  const int32_t length = fb->keys[0].length;
  const int64_t size = EngineFileSize(fb->data);
  if (size < 0) return false;
  if (length <= 0) return Fail(10020);
  // Every whole slot the file holds, the ones the stopped writer added
  // after the header it last wrote included.
  TKeyInfo& data = fb->keys[0];
  // Slot 0 is the header, and a cut-off last slot is not counted: 1050 bytes with a length of 100
  // give 10 whole slots, so the highest record is 9.
  data.highest = int32_t(std::max<int64_t>(size / length - 1, 0));
  data.firstFree = -1;
  data.freeCount = 0;
  data.dirty = 1;
  for (int i = 1; i <= fb->indexCount; ++i)
    if (!EngineClearIndex(fb, i)) return false;
  std::string rec(size_t(length), '\0');
  auto* img = reinterpret_cast<uint8_t*>(rec.data());
  std::vector<int32_t> unused;
  for (int32_t n = 1; n <= data.highest; ++n) {
    if (!EngineReadRecord(fb, n, img)) return false;
    if (IsPointerSet(img)) {
      unused.push_back(n);
      continue;
    }
    for (int i = 1; i <= t->IndexCount && i <= fb->indexCount; ++i) {
      std::string key;
      ResetEngineStatus();
      BuildKeyString(key, t->KeyBuilder, img, i);
      if (!EngineStatus().ok) return false;
      if (key.size() > size_t(kMaxKeyText)) key.resize(size_t(kMaxKeyText));
      // An empty key is not indexed, and the record stays.
      if (key.empty() || EngineAddKey(fb, i, n, key)) continue;
      if (EngineStatus().error != kDuplicateKey) return false;
      // Its unique key belongs to a record before it: the record goes.
      for (int j = 1; j < i; ++j) {
        std::string earlier;
        ResetEngineStatus();
        BuildKeyString(earlier, t->KeyBuilder, img, j);
        if (earlier.size() > size_t(kMaxKeyText)) earlier.resize(size_t(kMaxKeyText));
        // The key is built and cut just as it was when added, or the entry would not be found.
        if (!earlier.empty() && !EngineDeleteKey(fb, j, n, earlier)) return false;
      }
      ProgramLogHook(S("Rekonstrukce "_kam) + t->Name + S(": věta "_kam) + std::to_string(n) +
                     S(" vyřazena, klíč "_kam) + std::to_string(i) + S(" už má jiná věta"_kam));
      unused.push_back(n);
      break;
    }
  }
  // A refused duplicate leaves its error in the status, which would otherwise become the result.
  ResetEngineStatus();
  // The free chain again, lowest slot first.
  for (auto it = unused.rbegin(); it != unused.rend(); ++it)
    if (!FreeSlot(*fb, 0, *it)) return false;
  return StatusOk();
}

bool TakeOverStoppedWriter(TRecordFile* t) {
  TFileBlock* fb = t->Block;
  const uint16_t nesting = t->WriteNesting;
  // The rebuild is offered before the lock is taken: a "no" ends the
  // program with the flag still set and nothing written.
  bool asked = false;
  auto ask = [&] {
    asked = true;
    const TEngineStatus kept = EngineStatus();
    SetEngineError(kDamagedIndex);
    AskToRebuildDamagedIndex(t);
    EngineStatus() = kept;
  };
  if (EngineWriterStopped(fb) == kWriterStoppedMidChange) ask();
  TStoppedWriter found = kNoWriterStopped;
  while (true) {
    t->RetryElapsed = 0;
    while (true) {
      ResetEngineStatus();
      if (EngineTakeOverStoppedWriter(fb)) break;
      if (EngineErrorClass() != ecLocked || !RetryAfterLockFailure(t)) return false;
    }
    found = EngineWriterStopped(fb);
    // Another station may have stopped since the first look, so the state counts only once the
    // lock is held. The lock is given up during the question, then taken again; asked keeps the
    // question from coming twice.
    if (found != kWriterStoppedMidChange || asked) break;
    EngineAbandonWriteLock(fb);
    ask();
  }
  EngineForgetStoppedWriter(fb);
  t->WriteNesting = 1;
  ResetEngineStatus();
  if (found == kWriterStoppedMidChange) {
    if (!RebuildUnderWriteLock(t)) return GiveUp(t, nesting);
    ProgramLogHook(S("Soubor "_kam) + t->Name +
                   S(": stanice skončila uprostřed zápisu, indexy vytvořeny znovu z dat"_kam));
    NoteTableRecovered(t, S("indexy vytvořeny znovu po konci stanice uprostřed zápisu"_kam));
  }
  RecoverStoppedWritersUnits(t);
  ResetEngineStatus();
  // A unit that could not be rolled back keeps the table from being used.
  if (SaveUnitPendingFor(t)) return GiveUp(t, nesting);
  t->WriteNesting = nesting;
  ResetEngineStatus();
  return true;
}

// For a reader holding no write lock: the take-over's lock is counted as one write and ended at
// once.
bool ReadFoundStoppedWriter(TRecordFile* t) {
  if (t == nullptr || t->Magic != RecordFileOpenMagic || t->WriteNesting != 0) return false;
  if (EngineWriterStopped(t->Block) == kNoWriterStopped) return false;
  if (!TakeOverStoppedWriter(t)) return false;
  t->WriteNesting = 1;
  EndRecordFileWrite(t);
  return EngineStatus().ok;
}

}  // namespace orb::recfile
