// The change of a B-tree by one insert or delete (TTreeChange) and the
// pieces of the insert after the last one that the adds of keys share with
// it: whether a key follows the last insert into its leaf, its slot there
// and its put.
#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "recfile/btree_internal.h"
#include "recfile/data_file.h"
#include "recfile/deferred_keys.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_access.h"
#include "recfile/engine_status.h"
#include "recfile/page_cache.h"

namespace orb::recfile::btree {

// Whether pages share their items in place when keys are added in order
// (SetInPlaceReshapes).
extern bool gInPlaceReshapes;

// Whether the key follows the last insert into its leaf: the hint of that
// insert is current (nothing changed the tree since), the leaf has room, and
// the key lies between the key put there and the smallest item above that
// one's path; `changes` counts the insert under way among the changes of
// the tree. Decided before any page is asked for: a key that does not
// follow leaves the page cache as the descent alone leaves it.
// With `full` the leaf is full and the key put there was its last item
// instead.
// K is a TSearchKey, or a TKeyBytes of the caller's bytes (the same fields).
template <typename K>
[[gnu::always_inline]] inline bool FollowsLastInsert(const TFileBlock& fb, const TKeyInfo& ki, const K& k,
                                                     uint32_t changes, bool full = false) {
  if (fb.network || fb.saveMode || ki.hintLeaf == 0 || ki.hintStamp != changes - 1 || ki.hintRoot != ki.root ||
      (full ? ki.hintCount != kItemsPerPage || ki.hintSlot != ki.hintCount : ki.hintCount >= kItemsPerPage))
    return false;
  return btree::LiesAfterLastInsert(ki, k);
}

// The slot of the hinted leaf the key goes after (the items after the last
// one added that are still smaller than it skipped); -1 when the leaf is
// not as the hint left it, the key is present, or too many items lie
// between: the descent decides.
template <typename K>
int SlotAfterLast(const TKeyInfo& ki, const K& k, const TIndexPage& leaf) {
  const int last = ki.hintSlot;
  if (leaf.left != 0 || leaf.count != ki.hintCount || last < 1 || last > leaf.count) return -1;
  int p = last;
  while (p < leaf.count) {
    int c = CompareKeyBytes(k.bytes, k.len, leaf.key(p + 1), leaf.len(p + 1));
    if (c == 0 && ki.duplicates) {
      const int32_t r = leaf.record(p + 1);
      c = k.record < r ? -1 : (k.record > r ? 1 : 0);
    }
    if (c == 0) return -1;  // present: the descent says so
    if (c < 0) break;
    if (++p - last > 8) return -1;
  }
  return p;
}

// The key as an item at slot p + 1 of the hinted leaf (which has room), the
// hint moved on to it.
template <typename K>
void PutAfterLast(TKeyInfo& ki, const K& k, TIndexPage* leaf, int p) {
  ReserveIndexPage(leaf, leaf->count + 1);
  leaf->moveItems(p + 2, p + 1, leaf->count - p);
  // The item as a leaf holds it: no child, the key's bytes zero-filled to
  // the key length (as the search key holds them).
  const size_t keyBytes = size_t(leaf->stride - 9);
  uint8_t* at = leaf->at(p + 1);
  PutLE32(at, uint32_t(k.record));
  PutLE32(at + 4, 0);
  at[8] = uint8_t(k.len);
  if (k.len > 0) std::memcpy(at + 9, k.bytes, size_t(k.len));
  std::memset(at + 9 + k.len, 0, keyBytes - size_t(k.len));
  leaf->count += 1;
  ki.hintSlot = uint16_t(p + 1);
  ki.hintCount = leaf->count;
  ki.hintLast.record = k.record;
  ki.hintLast.child = 0;
  ki.hintLast.len = uint8_t(k.len);
  std::memcpy(ki.hintLast.key, at + 9, keyBytes);
  ki.hintStamp = ki.treeChanges;
  ki.hintReshaped = 0;
}

// A full page (the right one, its carried item after its last one) shares
// its items with its left sibling of s items: the run Deal would deal is
// the sibling's items, the separator, the page's items and the carried one;
// the sibling takes the first nl of them, the next goes up. Made in place:
// the sibling takes the separator and the page's first items, the page's
// other items move to its front once and the carried one follows them.
void ShareAtEndWithLeft(TIndexPage& par, int sepSlot, TIndexPage& sib, TIndexPage& pg, int32_t page, int nl,
                        const TPageItem& carry);

class TTreeChange {
 public:
  // counted: the change of the tree was counted already (an insert after
  // the last one that found the leaf otherwise and goes down instead).
  TTreeChange(TFileBlock& fb, int index, const TSearchKey& k, bool counted = false)
      : fb_(fb), index_(index), ki_(fb.keys[size_t(index)]), key_(k) {
    if (!counted) ++ki_.treeChanges;
  }

  bool Insert();
  // Insert for a key that follows the last insert into its leaf, which is
  // full (FollowsLastInsert with full holds).
  bool InsertAfterFullLeaf();
  // The insert by the descent from the root.
  bool InsertByDescent();
  bool Delete();
  bool inserted = true;
  bool found = true;
  // Whether the change touched a page or took one.
  bool touched() const { return touched_; }

 private:
  TIndexPage* Page(int32_t page) { return GetIndexPage(fb_, page, index_); }
  // A page asked for again in this change, its buffer taken before.
  TIndexPage* Page(int32_t page, TIndexPage* held) { return GetIndexPageAgain(fb_, page, index_, held); }
  // Before a page's first change in save mode its old contents go to the
  // journal; then the page is marked to be written.
  // Outside save mode the old contents are kept in memory instead, so that
  // a change that fails half-way (a page write when a buffer is reused, the
  // link of a freed page) is undone exactly (Undo).
  // In save mode the journal gets them (pages taken in this change are new
  // and are not imaged).
  // In save mode a page is imaged once for the whole journal (a change
  // group may touch it in several operations): the image is the page as it
  // was before the group.
  bool Touch(TIndexPage* p, bool undoable = true) {
    touched_ = true;
    if (!undoable && !fb_.saveMode) {
      MarkPageDirty(p);
      return true;
    }
    return TouchKeeping(p, undoable);
  }
  // Touch of a page whose old contents are kept (journal or image).
  bool TouchKeeping(TIndexPage* p, bool undoable) {
    const int32_t no = p->node->page;
    if (fb_.saveMode) {
      if (!PageInJournal(fb_, index_, no) && !JournalPage(fb_, p)) return false;
    } else if (undoable &&
               std::none_of(before_.begin(), before_.end(), [&](const TBefore& b) { return b.page == no; }) &&
               std::none_of(taken_.begin(), taken_.end(), [&](const TTaken& t) { return t.page == no; })) {
      const size_t at = images_.size();
      images_.insert(images_.end(), p->bytes + 6, p->bytes + 6 + size_t(p->count) * size_t(p->stride));
      before_.push_back({no, p->count, p->left, at});
    }
    MarkPageDirty(p);
    return true;
  }
  // In save mode the header is imaged when the journal takes the index's
  // first page; only that page may come from the free chain (the image's
  // link gives it back), later ones are new at the end.
  TIndexPage* NewPage(int32_t& page) {
    touched_ = true;
    const bool first = fb_.saveMode && !HeaderJournaled(fb_, index_);
    // The header as it was, for the journal's image (only the first page).
    std::optional<TKeyInfo> before;
    if (first) before = ki_;
    TIndexPage* q = NewIndexPage(fb_, index_, page, !fb_.saveMode || first);
    if (!q) return nullptr;
    if (fb_.saveMode) NotePageInJournal(fb_, index_, page);
    taken_.push_back({page, ki_.lastSlotFromChain != 0, ki_.firstFree});
    if (first && !JournalHeader(fb_, index_, *before, ki_.lastSlotFromChain ? ki_.firstFree : -2)) return nullptr;
    return q;
  }
  bool CheckDepth(int depth) { return depth <= kMaxTreeDepth || Fail(10010); }

  // 1: the key went into the leaf of the last insert, as the descent would
  // put it there; 0: the descent must decide; -1: failure.
  int InsertAfterLast();
  int ReshapeAfterLast(bool checked = false);
  bool InsertInto(int32_t page, int32_t parent, int slotInParent, int depth);
  bool PutCarried();
  // held and heldParent: the buffers of the page and of its parent when
  // this change took them before (or null).
  bool InsertIntoPage(int32_t page, int p, int32_t parent, int slotInParent, int depth, TIndexPage* held = nullptr,
                      TIndexPage* heldParent = nullptr);
  bool Redistribute(int32_t page, int p, int32_t parent, int c, bool& done, TIndexPage* held, TIndexPage* heldParent);
  bool SplitAtEnd(TIndexPage& pg);
  void ShareWithLeftAtEnd(TIndexPage& par, int sepSlot, TIndexPage& sib, TIndexPage& pg, int32_t page, int nl);
  // The hint of an insert whose key stands at `slot` of the leaf `page`
  // (of `count` items) at the end of the descent's path.
  void SetHint(int32_t page, int depth, int slot, int count, bool reshaped) {
    ki_.hintLeaf = page;
    ki_.hintDepth = uint8_t(depth);
    std::copy(path_.begin(), path_.begin() + depth, ki_.hintPath.begin());
    std::copy(slots_.begin(), slots_.begin() + depth, ki_.hintSlots.begin());
    ki_.hintSlot = uint16_t(slot);
    ki_.hintCount = uint16_t(count);
    ki_.hintLast = carry_;
    ki_.hintRoot = ki_.root;
    ki_.hintBounded = bounded_;
    if (bounded_) ki_.hintBound = bound_;
    ki_.hintStamp = ki_.treeChanges;
    ki_.hintReshaped = uint8_t(reshaped);
  }
  bool DeleteFrom(int32_t page, int depth, bool& under);
  bool ReplaceWithPredecessor(int32_t holder, int m, int32_t sub, int depth, bool& under);
  bool FixUnderflow(int32_t parent, int c);

  // A page as it was before the change: its count, leftmost child and items
  // (at `at` in images_).
  struct TBefore {
    int32_t page;
    uint16_t count;
    int32_t left;
    size_t at;
  };
  struct TTaken {
    int32_t page;
    bool fromChain;
    int32_t link;  // the page's free-chain link while it was free
  };

  TFileBlock& fb_;
  int index_;
  TKeyInfo& ki_;
  TSearchKey key_;
  bool carrying_ = false;
  bool touched_ = false;
  TPageItem carry_;
  // The descent so far: the smallest item above the key on its path (when
  // bounded_), and whether a page split or shared its items.
  bool bounded_ = false;
  bool reshaped_ = false;
  TPageItem bound_;
  // Where a redistribution with the left sibling left the carried key in
  // the page it was carried to: its slot and that page's count (slot 0
  // when it went elsewhere).
  int dealtSlot_ = 0, dealtCount_ = 0;
  // A leaf split at its end (SplitAtEnd): its depth, and the new page that
  // took the key as its last item with its count (splitDepth_ 0 when none).
  int splitDepth_ = 0;
  int32_t splitTo_ = 0;
  int splitCount_ = 0;
  std::array<int32_t, kMaxTreeDepth> path_{};    // the pages of the descent, root first
  std::array<uint16_t, kMaxTreeDepth> slots_{};  // the slot of the child taken in each
  // The counters of the index as they were, which Undo puts back.
  struct TStart {
    int32_t keyCount, firstFree, freeCount, highest, root;
    uint8_t dirty, lastSlotFromChain;
  };
  const TStart start_{ki_.keyCount, ki_.firstFree, ki_.freeCount,        ki_.highest,
                      ki_.root,     ki_.dirty,     ki_.lastSlotFromChain};
  // The images and the pages taken are kept from one change to the next
  // (there is one change at a time), so that a change takes no memory of
  // its own.
  static std::vector<TBefore>& Befores() {
    static std::vector<TBefore> v;
    return v;
  }
  static std::vector<uint8_t>& Images() {
    static std::vector<uint8_t> v;
    return v;
  }
  static std::vector<TTaken>& Takens() {
    static std::vector<TTaken> v;
    return v;
  }
  std::vector<TBefore>& before_ = Cleared(Befores());
  std::vector<uint8_t>& images_ = Cleared(Images());
  std::vector<TTaken>& taken_ = Cleared(Takens());
  template <typename V>
  static V& Cleared(V& v) {
    v.clear();
    return v;
  }

 public:
  // Puts the index back as it was before the change (outside save mode):
  // the counters, the pages as they were, the pages taken given back.
  // False (with 10010: the index needs rebuilding) when that fails too.
  bool Undo();
};

}  // namespace orb::recfile::btree
