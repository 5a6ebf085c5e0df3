#include "recfile/deferred_keys.h"

#include <memory>
#include <vector>

#include "platform/background_sync.h"
#include "recfile/btree.h"
#include "recfile/engine_status.h"
#include "recfile/containers/key_runs.h"
#include "recfile/save_unit.h"

namespace orb::recfile {

namespace {

// Keys sorted in memory at a time for each index; more go to sorted runs
// in a temporary file and are merged.
constexpr size_t kKeyBatch = 16384;

}  // namespace

struct TDeferredKeys {
  // The runs of the indexes deferred, by index number (empty where live).
  std::vector<std::unique_ptr<TKeyRuns>> runs;
  // The index a key is being gathered for: a batch handed on at once (no
  // temporary file) goes to the tree without finishing the index.
  int gathering = 0;
  // Keys being added: the adds are engine operations on their index, which
  // must not start the finish again.
  bool finishing = false;
  // The first failure of an add not yet reported by a finish.
  bool failed = false;
  TEngineStatus failure;
};

bool GatherDeferredKey(TFileBlock* fb, int index, int32_t record, std::string_view key) {
  TDeferredKeys* d = fb->deferredKeys;
  if (d == nullptr || index <= 0 || size_t(index) >= d->runs.size() || !d->runs[size_t(index)]) return false;
  // A key too long for its index is refused by the add at once, as ever.
  if (key.size() > size_t(fb->keys[size_t(index)].keyLength)) return false;
  // Inside a save unit (opened since) each key goes in at once: the unit
  // may be undone.
  if (SaveUnitOpen()) return false;
  d->gathering = index;
  const bool taken = d->runs[size_t(index)]->Add(key, record);
  d->gathering = 0;
  return taken;
}

bool FinishDeferredKeys(TFileBlock* fb, int index) {
  TDeferredKeys* d = fb->deferredKeys;
  if (d == nullptr || d->finishing || (index != 0 && index == d->gathering)) return true;
  // An index that is not deferred has nothing to finish (every engine call
  // on one of the table's live indexes asks).
  if (index != 0 && (size_t(index) >= d->runs.size() || !d->runs[size_t(index)])) return true;
  d->finishing = true;
  TEngineStatus first;
  bool synced = false;
  for (size_t i = index == 0 ? 1 : size_t(index); i < d->runs.size() && (index == 0 || i == size_t(index)); ++i) {
    // Taken out first: the adds below are engine operations on the index.
    std::unique_ptr<TKeyRuns> runs = std::move(d->runs[i]);
    if (!runs) continue;
    // The records are written: they go to the disk while the keys are
    // sorted and added, and the data file's commits find them there.
    if (!synced) platform::SyncWrittenInBackground(fb->data.handle);
    synced = true;
    // A run of the temporary file that cannot be read back loses keys. A
    // failure of an add made while gathering (a batch handed on at once) is
    // reported here too.
    if (!runs->Finish() && !d->failed) {
      d->failed = true;
      SetEngineError(10060);
      d->failure = EngineStatus();
    }
    if (d->failed && first.ok) first = d->failure;
    d->failed = false;
  }
  d->finishing = false;
  bool any = false;
  for (const auto& r : d->runs) any = any || r != nullptr;
  if (!any) {
    fb->deferredKeys = nullptr;
    delete d;
  }
  if (!first.ok) {
    EngineStatus() = first;
    return false;
  }
  return true;
}

void DropDeferredKeys(TFileBlock* fb) {
  delete fb->deferredKeys;
  fb->deferredKeys = nullptr;
}

bool DeferEqualKeys(TRecordFile* t, bool on) {
  if (!CheckRecordFileOpen(t)) return false;
  TFileBlock* fb = t->Block;
  if (!on) {
    ResetEngineStatus();
    return FinishDeferredKeys(fb, 0);
  }
  if (fb->network || fb->saveMode || fb->readOnly || SaveUnitOpen() || fb->deferredKeys != nullptr) return true;
  auto d = std::make_unique<TDeferredKeys>();
  d->runs.resize(size_t(fb->indexCount) + 1);
  bool any = false;
  for (int i = 1; i <= fb->indexCount; ++i) {
    if (!fb->keys[size_t(i)].duplicates) continue;
    any = true;
    // A failure is remembered and the rest still added; the first one's
    // status is what the finish reports.
    TDeferredKeys* keys = d.get();
    d->runs[size_t(i)] = std::make_unique<TKeyRuns>(
        [fb, i, keys](std::string_view key, int32_t record, std::string_view) {
          if (!EngineAddKeyInOrder(fb, i, record, key) && !keys->failed) {
            keys->failed = true;
            keys->failure = EngineStatus();
          }
          return true;
        },
        kKeyBatch);
  }
  if (any) fb->deferredKeys = d.release();
  return true;
}

}  // namespace orb::recfile
