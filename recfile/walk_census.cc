#include "recfile/walk_census.h"

#include <array>
#include <bit>
#include <unordered_map>

#include "recfile/damage.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"

namespace orb::recfile {
namespace {

// What a walk under way has counted.
struct TCensus {
  int index = 0;
  int8_t direction = 0;
  int32_t seen = 0;  // records read by the walk
  // What changes the table's records (DataStamp) and the walked index's
  // keys (KeysStamp), when the walk began.
  uint64_t data = 0, walkedKeys = 0;
  // The indexes counted (bit k: index k): those that hold a key only for
  // the records that make one.
  uint64_t counted = 0;
  std::array<uint64_t, kMaxIndexes + 1> keysStamp{};  // KeysStamp of index k when the walk began
  std::array<int32_t, kMaxIndexes + 1> keys{};        // records that make a key of index k
};

// The indexes a walk that read every record found whole (bit k: index k),
// with the stamps they were found so under: while neither changed, a walk
// would count what that one counted.
struct TProof {
  uint64_t data = 0, whole = 0;
  std::array<uint64_t, kMaxIndexes + 1> keysStamp{};
};

std::unordered_map<const void*, TCensus>& Censuses() {
  static std::unordered_map<const void*, TCensus> censuses;
  return censuses;
}

std::unordered_map<const void*, TProof>& Proofs() {
  static std::unordered_map<const void*, TProof> proofs;
  return proofs;
}

// Changes of the records here (every record written) and the data file's
// counters. A record another station wrote is seen through the keys it
// changed (their headers read again).
uint64_t DataStamp(const TFileBlock& fb) {
  uint64_t s = fb.slotWrites;
  s = s * 31 + uint32_t(fb.keys[0].highest);
  return s * 31 + uint32_t(fb.keys[0].freeCount);
}

// Changes of index k (every change of its tree and its header read again)
// and its key count (a clearing or a journal's roll-back sets it without a
// change of the tree).
uint64_t KeysStamp(const TFileBlock& fb, int k) {
  return uint64_t(fb.keys[size_t(k)].treeChanges) << 32 | uint32_t(fb.keys[size_t(k)].keyCount);
}

// The indexes whose keys a walk through `index` counts: the others that
// may lack a record's key (a complete index has one for every record, and
// the open compares its count with the records), and of those only the ones
// that the end of the walk may find short. The walk proves something of an
// index only where nothing changed the records, the walked index and that
// index, and it read every live record, so an index with a key for as many
// records never holds fewer keys than the records it read make; an index
// given keys by hand stays so while the block is open, and its keys are not
// compared at the end; and an index an earlier walk found whole is whole
// while nothing changed since. The keys of none of them are built.
uint64_t CountedIndexes(TRecordFile* t, const TFileBlock& fb, int index) {
  if (t->IndexCount < 2 || t->IndexCount > kMaxIndexes || t->IndexCount > fb.indexCount) return 0;
  const int32_t live = fb.keys[0].highest - fb.keys[0].freeCount;
  const TKeyDescriptors d = TableKeyDescriptors(t);
  const auto proof = Proofs().find(&fb);
  const TProof* p = proof != Proofs().end() && proof->second.data == DataStamp(fb) ? &proof->second : nullptr;
  uint64_t counted = 0;
  for (int k = 1; k <= t->IndexCount; ++k) {
    if (k == index || d[size_t(k)].complete != 0 || fb.keys[size_t(k)].keyCount >= live || IsHandKeyedIndex(&fb, k))
      continue;
    if (p != nullptr && (p->whole >> k & 1) != 0 && p->keysStamp[size_t(k)] == KeysStamp(fb, k)) continue;
    counted |= uint64_t(1) << k;
  }
  return counted;
}

}  // namespace

void CountWalkedRecord(TRecordFile* t, int index, const uint8_t* record) {
  const TFileBlock* fb = t->Block;
  if (fb == nullptr || index < 1 || index > fb->indexCount) return;
  const TKeyInfo& ki = fb->keys[size_t(index)];
  CountWalkedRecord(t, index, record, ki.walked, ki.walkDirection);
}

void CountWalkedRecord(TRecordFile* t, int index, const uint8_t* record, int32_t walked, int8_t direction) {
  TFileBlock* fb = t->Block;
  if (fb == nullptr || index < 1 || index > fb->indexCount) return;
  auto& censuses = Censuses();
  auto it = censuses.find(fb);
  if (walked == 1) {
    // The first record of a walk from an end. An index given keys by hand
    // may name a record twice and another not at all: its walk counts
    // nothing.
    const uint64_t counted = IsHandKeyedIndex(fb, index) ? 0 : CountedIndexes(t, *fb, index);
    if (counted == 0) {
      if (it != censuses.end()) censuses.erase(it);
      return;
    }
    TCensus c;
    c.index = index;
    c.direction = direction;
    c.data = DataStamp(*fb);
    c.walkedKeys = KeysStamp(*fb, index);
    c.counted = counted;
    for (uint64_t left = counted; left != 0; left &= left - 1) {
      const int k = std::countr_zero(left);
      c.keysStamp[size_t(k)] = KeysStamp(*fb, k);
    }
    it = censuses.insert_or_assign(fb, c).first;
  } else if (it == censuses.end()) {
    return;
  } else if (walked < 2 || it->second.index != index || it->second.direction != direction ||
             it->second.seen != walked - 1) {
    // A step of this walk that came another way, or another walk.
    censuses.erase(it);
    return;
  }
  TCensus& c = it->second;
  ++c.seen;
  const TEngineStatus kept = EngineStatus();
  std::string& key = KeyCheckBuffer();
  for (uint64_t left = c.counted; left != 0; left &= left - 1) {
    const int k = std::countr_zero(left);
    BuildKeyString(key, t->KeyBuilder, record, k);
    if (!key.empty()) ++c.keys[size_t(k)];
  }
  EngineStatus() = kept;
}

bool WalkFoundKeysMissing(TRecordFile* t, int index) {
  TFileBlock* fb = t->Block;
  auto& censuses = Censuses();
  const auto it = censuses.find(fb);
  if (it == censuses.end()) return false;
  const TCensus c = it->second;
  censuses.erase(it);
  // Keys gathered for adding later are not in the counts yet.
  if (c.index != index || fb->deferredKeys != nullptr || c.data != DataStamp(*fb) ||
      c.walkedKeys != KeysStamp(*fb, index))
    return false;
  // The walk read as many records as its index holds keys (the engine
  // compares them at the end) and as the data file holds live records.
  const TKeyInfo& data = fb->keys[0];
  if (c.seen != fb->keys[size_t(index)].keyCount || c.seen != data.highest - data.freeCount) return false;
  TProof& proof = Proofs()[fb];
  if (proof.data != c.data) proof = TProof{c.data};
  for (int k = 1; k <= t->IndexCount; ++k) {
    // An index that changed under the walk is not what the walk counted.
    if ((c.counted >> k & 1) == 0 || IsHandKeyedIndex(fb, k) || c.keysStamp[size_t(k)] != KeysStamp(*fb, k)) continue;
    // Every record that makes a key is in an entry of the index, one entry
    // each: fewer entries leave records out of the index.
    if (c.keys[size_t(k)] > fb->keys[size_t(k)].keyCount) {
      Proofs().erase(fb);
      return true;
    }
    proof.whole |= uint64_t(1) << k;
    proof.keysStamp[size_t(k)] = c.keysStamp[size_t(k)];
  }
  return false;
}

void ForgetWalkCensus(const void* block) {
  Censuses().erase(block);
  Proofs().erase(block);
}

}  // namespace orb::recfile
