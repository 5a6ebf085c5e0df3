// The sort tree of the stock reports: fixed-size record copies kept in the
// order of a key text the caller derives from each record (raw bytes, only
// the first 100 characters count). A record whose key is present already is
// handed with the stored one to the caller's merge procedure instead of
// being stored; a walk visits the stored records in ascending key order.
// A record copy that cannot be allocated empties the tree and sets the
// memory flag, which the caller tests after each insertion.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace orb::stock {

class TSortTree {
 public:
  using TKeyFunc = std::function<std::string(const uint8_t* record)>;
  using TMergeProc = std::function<void(const uint8_t* offered, uint8_t* stored)>;
  using TVisitProc = std::function<void(uint8_t* stored)>;

  // NewSortTree: the record size, the three procedures; clears the flag.
  TSortTree(uint16_t recordSize, TKeyFunc key, TVisitProc visit, TMergeProc merge);
  ~TSortTree();
  TSortTree(const TSortTree&) = delete;
  TSortTree& operator=(const TSortTree&) = delete;

  // Stores a copy of the record, or merges it into the stored record of
  // its key.
  void InsertOrMerge(const void* record);
  // Calls the visit procedure for every stored record in key order.
  void Walk() const;
  // Disposes every record copy: the tree is then empty.
  void Clear();
  bool Empty() const { return nodes_.empty(); }
  size_t Size() const { return nodes_.size(); }
  // The key text of a record, cut to 100 characters.
  std::string KeyText(const void* record) const;

 private:
  uint16_t recordSize_;
  TKeyFunc key_;
  TVisitProc visit_;
  TMergeProc merge_;
  std::map<std::string, uint8_t*> nodes_;
};

// The program-wide sort-memory flag: false after a record copy could not be
// allocated (cleared when a tree is created and at each new copy).
bool SortTreeMemoryOk();

}  // namespace orb::stock
