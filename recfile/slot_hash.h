// Open-addressing hash of cache nodes, keyed by an owner and a number within
// it: linear probing, deletion by backward shift. A slot keeps the key's
// hash beside the node, so that a probe past other keys reads no node.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orb::recfile {

inline uint64_t SlotHash(const void* owner, uint64_t id) {
  uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(owner)) * 0x9E3779B97F4A7C15ull;
  h ^= id * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 29);
}

template <typename T>
class TSlotHash {
 public:
  // Room for `nodes` nodes at most half the slots full.
  void Init(size_t nodes) {
    size_t cap = 16;
    while (cap < nodes * 2) cap <<= 1;
    slots_.assign(cap, TSlot{});
    mask_ = cap - 1;
    size_ = 0;
  }
  // Whether one more node would fill more than half the slots.
  bool Crowded() const { return (size_ + 1) * 2 > slots_.size(); }
  size_t size() const { return size_; }
  // The node of hash h for which same(node) holds, or null.
  template <typename Same>
  T* Find(uint64_t h, Same same) const {
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const TSlot& s = slots_[i];
      if (!s.node) return nullptr;
      if (s.hash == h && same(*s.node)) return s.node;
    }
  }
  void Insert(uint64_t h, T* n) {
    size_t i = h & mask_;
    while (slots_[i].node) i = (i + 1) & mask_;
    slots_[i] = {h, n};
    ++size_;
  }
  void Erase(uint64_t h, const T* n) {
    size_t i = h & mask_;
    while (slots_[i].node != n) i = (i + 1) & mask_;
    // Backward shift: move later members of the probe run into the hole.
    size_t hole = i;
    for (size_t j = (i + 1) & mask_; slots_[j].node; j = (j + 1) & mask_) {
      const size_t home = slots_[j].hash & mask_;
      const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (!between) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = TSlot{};
    --size_;
  }

 private:
  struct TSlot {
    uint64_t hash = 0;
    T* node = nullptr;
  };
  std::vector<TSlot> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace orb::recfile
