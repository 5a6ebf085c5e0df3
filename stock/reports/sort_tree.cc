/*
 * Keeps copies of caller records in a map ordered by key text and owns every copy until Clear
 * frees it. InsertOrMerge either hands a known key to the merge procedure or stores a new copy,
 * and Walk passes the stored copies to the visit procedure. One memory flag is shared by the trees
 * of the program.
 */
#include "stock/reports/sort_tree.h"

#include <cstring>
#include <utility>

#include "common/memory.h"

namespace orb::stock {

namespace {
bool g_sortMemoryFailed = false;
constexpr size_t kKeyChars = 100;
}  // namespace

bool SortTreeMemoryOk() { return !g_sortMemoryFailed; }

TSortTree::TSortTree(uint16_t recordSize, TKeyFunc key, TVisitProc visit, TMergeProc merge)
    : recordSize_(recordSize), key_(std::move(key)), visit_(std::move(visit)), merge_(std::move(merge)) {
  g_sortMemoryFailed = false;
}

TSortTree::~TSortTree() { Clear(); }

std::string TSortTree::KeyText(const void* record) const {
  std::string k = key_(static_cast<const uint8_t*>(record));
  if (k.size() > kKeyChars) k.resize(kKeyChars);
  return k;
}

void TSortTree::InsertOrMerge(const void* record) {
  std::string k = KeyText(record);
  auto found = nodes_.find(k);
  // The map keeps its old key after a merge, so the merge procedure must not change what the key
  // is derived from. Merging allocates nothing and leaves the memory flag as it was.
  if (found != nodes_.end()) {
    if (merge_) merge_(static_cast<const uint8_t*>(record), found->second);
    return;
  }
  g_sortMemoryFailed = false;
  uint8_t* copy = nullptr;
  if (!common::TryGetMem(copy, recordSize_)) {
    Clear();
    g_sortMemoryFailed = true;
    return;
  }
  std::memset(copy, 0, recordSize_);
  std::memcpy(copy, record, recordSize_);
  nodes_.emplace(std::move(k), copy);
}

void TSortTree::Walk() const {
  // std::string compares its characters as unsigned bytes: the raw order.
  for (const auto& [key, record] : nodes_)
    if (visit_) visit_(record);
}

void TSortTree::Clear() {
  for (auto& [key, record] : nodes_) {
    void* p = record;
    // The size must be the one the copy was allocated with, hence recordSize_ never changes.
    common::DisposeBlock(p, recordSize_);
  }
  nodes_.clear();
}

}  // namespace orb::stock
