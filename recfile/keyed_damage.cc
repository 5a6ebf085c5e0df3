// The damage a read through an index meets: a record reached through a key
// checked against the key (but on the indexes given keys by hand), and the
// rebuild offered for what the read found.
#include "recfile/damage.h"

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

#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "recfile/walk_census.h"

namespace orb::recfile {

// A read through an index that met damage (the engine status holds it)
// reads nothing past it: the rebuild is offered as the open offers it, and
// the table is rebuilt and opened again; the read still answers false with
// the damage. Inside a write section or a save the table is not closed under
// its writer, and the damage is only kept for the caller.
bool DamageInKeyedRead(TRecordFile* t) {
  if (EngineStatus().ok || !IsDamageError(EngineStatus().error)) return false;
  const TEngineStatus kept = EngineStatus();
  if (t->WriteNesting == 0 && !SaveUnitOpen()) {
    AskToRebuildDamagedIndex(t);
    if (!RebuildOpenTable(t)) Halt(503);
  }
  EngineStatus() = kept;
  return false;
}

// The indexes of each open block that were given keys one by one
// (AddKeyEntry) since it was opened: their keys need not be the ones the
// table's builder makes of the records (a sort order of a report, a list
// kept by hand), so the records reached through them are not compared.
std::unordered_map<const TFileBlock*, uint64_t>& HandKeyedIndexes() {
  static std::unordered_map<const TFileBlock*, uint64_t> marks;
  return marks;
}

void ForgetHandKeyedIndexes(const TFileBlock* block) {
  HandKeyedIndexes().erase(block);
  ForgetWalkCensus(block);
}

bool IsHandKeyedIndex(const TFileBlock* fb, int index) {
  const auto& marks = HandKeyedIndexes();
  const auto it = marks.find(fb);
  return it != marks.end() && index < 64 && (it->second >> index & 1) != 0;
}

// Whether a record reached through key `key` of index i is the one the key
// names: a live record whose own key of the index is that key (as stored:
// no longer than the index's key length). A record without a key of the
// index is not in it, unless the table's builder makes no key of any index
// (a work table whose keys are all added by hand).
std::string& KeyCheckBuffer() {
  thread_local std::string key;
  return key;
}

bool RecordHasKey(TRecordFile* t, const uint8_t* record, int index, std::string_view key) {
  if (IsHandKeyedIndex(t->Block, index)) return true;
  const TEngineStatus kept = EngineStatus();
  std::string& built = KeyCheckBuffer();
  BuildKeyString(built, t->KeyBuilder, record, index);
  bool agrees = true;
  if (built.empty()) {
    for (int i = 1; i <= t->IndexCount && agrees; ++i) {
      if (i != index) BuildKeyString(built, t->KeyBuilder, record, i);
      agrees = i == index || built.empty();
    }
  } else {
    const size_t stored = size_t(t->Block->keys[size_t(index)].keyLength);
    const std::string_view own = std::string_view(built).substr(0, stored);
    agrees = !IsPointerSet(record) && own == key.substr(0, std::min(key.size(), stored));
  }
  EngineStatus() = kept;
  return agrees;
}

// Reads record `number` that key `key` of index i led to; a record that
// does not carry the key is damage of the index (the rebuild is offered)
// and is not handed out.
bool ReadRecordOfKey(TRecordFile* t, uint8_t* buffer, int32_t number, int index, std::string_view key) {
  if (!ReadRecordAt(t, buffer, number)) return DamageInKeyedRead(t);
  if (RecordHasKey(t, buffer, index, key)) return true;
  SetEngineError(10010);
  return DamageInKeyedRead(t);
}

// The outcome of a key step: true when it succeeded, else false after the
// damage it met was handled.
bool KeyStepDone(TRecordFile* t, bool ok) {
  if (ok && EngineStatus().ok) return true;
  DamageInKeyedRead(t);
  return false;
}

}  // namespace orb::recfile
