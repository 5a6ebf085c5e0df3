// B-tree insert and delete: descent, insertion into a page, redistribution
// with a sibling before a split, the split, removal with replacement by the
// predecessor, borrowing or merging after an underflow, and the root's
// growth and shrinking.
//
// Page buffers are taken from the cache by number right where they are
// used: a pointer stays good while fewer buffers than seven eighths of the
// cache holds are taken after it, so no pointer is kept across a recursive
// call.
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

namespace orb::recfile {
namespace {

using btree::SearchPage;
using btree::TSearchKey;

bool gInPlaceReshapes = true;

// Items of two neighbouring pages with their separator between them, packed
// as the pages hold them (L + 9 bytes each), so that whole stretches of a
// page go in and out in one copy.
class TItemRun {
 public:
  explicit TItemRun(int32_t stride) : stride_(size_t(stride)) {}
  int n = 0;
  uint8_t* at(int i) { return bytes_ + size_t(i) * stride_; }
  const uint8_t* at(int i) const { return bytes_ + size_t(i) * stride_; }
  void Add(const TPageItem& it) {
    uint8_t* p = at(n++);
    PutLE32(p, uint32_t(it.record));
    PutLE32(p + 4, uint32_t(it.child));
    p[8] = it.len;
    std::memcpy(p + 9, it.key, stride_ - 9);
  }
  // Items from ... to of the page (none when to < from).
  void AddItems(const TIndexPage& p, int from, int to) {
    if (to < from) return;
    std::memcpy(at(n), p.at(from), size_t(to - from + 1) * stride_);
    n += to - from + 1;
  }
  void AddPage(const TIndexPage& p) { AddItems(p, 1, p.count); }
  TPageItem Item(int i) const { return UnpackItem(at(i), int32_t(stride_)); }

 private:
  size_t stride_;
  uint8_t bytes_[(2 * kItemsPerPage + 2) * (kMaxKeyLength + 9)];
};

// Deals a run out: the left page takes the first nl items (keeping its
// leftmost child), the next item is answered as the separator with the right
// page as its child, the right page takes the rest, its leftmost child being
// the separator's old child.
TPageItem Deal(const TItemRun& run, int nl, TIndexPage& left, TIndexPage& right, int32_t rightPage) {
  const int nr = run.n - nl - 1;
  ReserveIndexPage(&left, nl);
  ReserveIndexPage(&right, nr);
  if (nl > 0) std::memcpy(left.at(1), run.at(0), size_t(nl) * size_t(left.stride));
  left.count = uint16_t(nl);
  TPageItem up = run.Item(nl);
  right.left = up.child;
  if (nr > 0) std::memcpy(right.at(1), run.at(nl + 1), size_t(nr) * size_t(right.stride));
  right.count = uint16_t(nr);
  up.child = rightPage;
  return up;
}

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
                        const TPageItem& carry) {
  const int s = sib.count, n = pg.count;
  const int k = nl - s - 1;       // the page's items that follow the separator into the sibling
  const int nr = s + n + 1 - nl;  // the items the page keeps, the carried one among them
  ReserveIndexPage(&sib, nl);
  ReserveIndexPage(&pg, nr);
  // The items move as the pages hold them; only their child links change.
  const size_t stride = size_t(pg.stride);
  std::memcpy(sib.at(s + 1), par.at(sepSlot), stride);
  sib.setChild(s + 1, pg.left);
  sib.copyItems(s + 2, pg, 1, k);
  sib.count = uint16_t(nl);
  pg.left = pg.child(k + 1);
  std::memcpy(par.at(sepSlot), pg.at(k + 1), stride);
  par.setChild(sepSlot, page);
  pg.moveItems(1, k + 2, n - k - 1);
  pg.setItem(nr, carry);
  pg.count = uint16_t(nr);
}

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

bool TTreeChange::Undo() {
  const TEngineStatus failure = EngineStatus();
  ResetEngineStatus();
  bool ok = true;
  for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
    DropIndexPage(fb_, index_, it->page);
    if (it->fromChain && ok) {
      uint8_t b[4];
      PutLE32(b, uint32_t(it->link));
      ok = FileWriteAt(fb_.index, IndexPagePosition(fb_, index_, it->page), 4, b);
    }
  }
  ki_.keyCount = start_.keyCount;
  ki_.firstFree = start_.firstFree;
  ki_.freeCount = start_.freeCount;
  ki_.highest = start_.highest;
  ki_.root = start_.root;
  ki_.dirty = start_.dirty;
  ki_.lastSlotFromChain = start_.lastSlotFromChain;
  ki_.cursorValid = 0;
  ++ki_.treeChanges;
  for (const TBefore& b : before_)
    if (ok) ok = RestoreIndexPage(fb_, index_, b.page, b.count, b.left, images_.data() + b.at) != nullptr;
  if (!ok) {
    SetEngineError(10010);
    return false;
  }
  EngineStatus() = failure;
  return true;
}

bool TTreeChange::Insert() {
  const int after = InsertAfterLast();
  if (after < 0) return false;
  if (after == 0) return InsertByDescent();
  return PutCarried();
}

bool TTreeChange::InsertAfterFullLeaf() {
  const int after = ReshapeAfterLast(true);
  if (after < 0) return false;
  if (after == 0) return InsertByDescent();
  return PutCarried();
}

bool TTreeChange::InsertByDescent() { return InsertInto(ki_.root, 0, 0, 1) && PutCarried(); }

bool TTreeChange::PutCarried() {
  if (!carrying_) return true;
  // The tree was empty or its root split: a new root over the old one.
  int32_t page = 0;
  TIndexPage* r = NewPage(page);
  if (!r) return false;
  ReserveIndexPage(r, 1);
  r->count = 1;
  r->left = ki_.root;
  r->setItem(1, carry_);
  carrying_ = false;
  MarkPageDirty(r);
  ki_.root = page;
  ki_.dirty = 1;
  return true;
}

// Keys added in ascending order (a table filled in key order, keys added
// sorted) go one after the other into the same leaf. A key greater than the
// last one added and below the smallest item above that one's path takes
// the descent to the same leaf; there, with room, it goes in after the
// items smaller than it, as the descent would put it. Only on a table held
// by this station outside save mode, where nothing but these changes
// touches the tree between them.
int TTreeChange::InsertAfterLast() {
  if (!FollowsLastInsert(fb_, ki_, key_, ki_.treeChanges)) return ReshapeAfterLast();
  // The pages of the path asked for as the descent asks for them (the
  // leaf twice), so that the page cache keeps and writes what it would.
  for (int d = 0; d < ki_.hintDepth; ++d)
    if (!Page(ki_.hintPath[size_t(d)])) return -1;
  TIndexPage* leaf = Page(ki_.hintLeaf);
  if (!leaf) return -1;
  const int p = SlotAfterLast(ki_, key_, *leaf);
  if (p < 0) return 0;
  if (!Touch(leaf, false)) return -1;
  PutAfterLast(ki_, key_, leaf, p);
  return 1;
}

// A key greater than the last item of a full leaf, which the last insert
// put there, and below the smallest item above it on the path: the descent
// would take that path to the end of the leaf, which then shares its items
// or splits. The same is done along the path kept, each page asked for as
// the descent asks for it, without searching the pages again.
int TTreeChange::ReshapeAfterLast(bool checked) {
  if (!checked && !FollowsLastInsert(fb_, ki_, key_, ki_.treeChanges, true)) return 0;
  const int depth = ki_.hintDepth;
  if (depth < 1 || !CheckDepth(depth)) return 0;
  // The buffers of the path's pages as they are taken, for the pages that
  // take the item handed up.
  std::array<TIndexPage*, kMaxTreeDepth> held{};
  for (int d = 0; d < depth; ++d)
    if (!(held[size_t(d)] = Page(ki_.hintPath[size_t(d)]))) return -1;
  const TIndexPage* leaf = held[size_t(depth - 1)];
  if (leaf->left != 0 || leaf->count != kItemsPerPage) return 0;
  std::copy(ki_.hintPath.begin(), ki_.hintPath.begin() + depth, path_.begin());
  std::copy(ki_.hintSlots.begin(), ki_.hintSlots.begin() + depth, slots_.begin());
  slots_[size_t(depth - 1)] = uint16_t(leaf->count);
  bounded_ = ki_.hintBounded != 0;
  if (bounded_) bound_ = ki_.hintBound;
  carry_ = TPageItem{};
  carry_.record = key_.record;
  carry_.len = uint8_t(key_.len);
  std::memcpy(carry_.key, key_.bytes, size_t(key_.len));
  carrying_ = true;
  // Up the path as the descent returns: each page takes the item its child
  // hands up.
  for (int d = depth; d >= 1 && carrying_; --d) {
    const int32_t parent = d > 1 ? path_[size_t(d - 2)] : 0;
    const int slotInParent = d > 1 ? slots_[size_t(d - 2)] : 0;
    TIndexPage* const heldParent = d > 1 ? held[size_t(d - 2)] : nullptr;
    if (!InsertIntoPage(path_[size_t(d - 1)], slots_[size_t(d - 1)], parent, slotInParent, d, held[size_t(d - 1)],
                        heldParent))
      return -1;
  }
  return 1;
}

bool TTreeChange::InsertInto(int32_t page, int32_t parent, int slotInParent, int depth) {
  if (page == 0) {
    carry_ = TPageItem{};
    carry_.record = key_.record;
    carry_.len = uint8_t(key_.len);
    std::memcpy(carry_.key, key_.bytes, size_t(key_.len));
    carrying_ = true;
    return true;
  }
  if (!CheckDepth(depth)) return false;
  const TIndexPage* p = Page(page);
  if (!p) return false;
  path_[size_t(depth - 1)] = page;
  int hi = 0;
  if (SearchPage(ki_, *p, key_, hi)) {
    inserted = false;
    return true;
  }
  slots_[size_t(depth - 1)] = uint16_t(hi);
  if (hi < p->count) {
    bounded_ = true;
    bound_ = p->item(hi + 1);
  }
  if (!InsertInto(p->childAt(hi), page, hi, depth + 1)) return false;
  if (!carrying_) return true;
  return InsertIntoPage(page, hi, parent, slotInParent, depth);
}

// Puts the carried item after item p of the page.
bool TTreeChange::InsertIntoPage(int32_t page, int p, int32_t parent, int slotInParent, int depth, TIndexPage* held,
                                 TIndexPage* heldParent) {
  TIndexPage* pg = Page(page, held);
  if (!pg) return false;
  if (pg->count < kItemsPerPage) {
    // The change ends here: nothing after this insert can fail, so the page
    // needs no image to be put back from.
    if (!Touch(pg, false)) return false;
    ReserveIndexPage(pg, pg->count + 1);
    pg->moveItems(p + 2, p + 1, pg->count - p);
    pg->setItem(p + 1, carry_);
    pg->count += 1;
    carrying_ = false;
    // A key put into a leaf without reshaping: the next greater key may
    // follow it there.
    if (!reshaped_ && pg->left == 0) SetHint(page, depth, p + 1, pg->count, false);
    // A leaf split at its end under this page, which took the item handed
    // up: the key is the last item of the new leaf, which the next greater
    // key's descent reaches by the same path but for this page's slot of
    // the new leaf, below the same smallest item above it (the leaf gave
    // none: the key went after its last item). The next key may follow it
    // there, its pages asked for as that descent asks for them.
    else if (splitDepth_ == depth + 1 && splitTo_ != 0 && depth < kMaxTreeDepth) {
      path_[size_t(depth)] = splitTo_;
      slots_[size_t(depth - 1)] = uint16_t(p + 1);
      slots_[size_t(depth)] = uint16_t(splitCount_ - 1);
      carry_ = TPageItem{};
      carry_.record = key_.record;
      carry_.len = uint8_t(key_.len);
      std::memcpy(carry_.key, key_.bytes, size_t(key_.len));
      SetHint(splitTo_, depth + 1, splitCount_, splitCount_, true);
    }
    return true;
  }
  reshaped_ = true;
  if (parent != 0) {
    bool done = false;
    const bool leaf = pg->left == 0;
    if (!Redistribute(page, p, parent, slotInParent, done, pg, heldParent)) return false;
    if (done) {
      carrying_ = false;
      // A leaf that kept the key after sharing its items with its left
      // sibling: the path down to it and the smallest item above the key
      // stand as they were.
      if (leaf && dealtSlot_ > 0) SetHint(page, depth, dealtSlot_, dealtCount_, true);
      return true;
    }
  }
  // Split: of the 63 items, 31 stay, the 32nd goes up, 31 go to a new page.
  pg = Page(page, pg);
  if (!pg || !Touch(pg)) return false;
  if (p == pg->count && gInPlaceReshapes) {
    if (pg->left == 0) splitDepth_ = depth;
    return SplitAtEnd(*pg);
  }
  TItemRun run(pg->stride);
  run.AddItems(*pg, 1, p);
  run.Add(carry_);
  run.AddItems(*pg, p + 1, pg->count);
  int32_t newPage = 0;
  TIndexPage* q = NewPage(newPage);
  if (!q) return false;
  carry_ = Deal(run, kHalfPage, *pg, *q, newPage);
  MarkPageDirty(q);
  return true;
}

// The split of a full page whose carried item goes after its last one (keys
// added in ascending order): what Deal makes of the run of the page's items
// and the carried one, its items moved once instead of through the run.
bool TTreeChange::SplitAtEnd(TIndexPage& pg) {
  int32_t newPage = 0;
  TIndexPage* q = NewPage(newPage);
  if (!q) return false;
  const int n = pg.count;
  const int nr = n - kHalfPage;  // of the n + 1 items: kHalfPage stay, one goes up
  ReserveIndexPage(&pg, kHalfPage);
  ReserveIndexPage(q, nr);
  TPageItem up = pg.item(kHalfPage + 1);
  q->copyItems(1, pg, kHalfPage + 2, nr - 1);
  q->setItem(nr, carry_);
  q->count = uint16_t(nr);
  q->left = up.child;
  pg.count = uint16_t(kHalfPage);
  up.child = newPage;
  carry_ = up;
  MarkPageDirty(q);
  splitTo_ = newPage;
  splitCount_ = nr;
  return true;
}

void TTreeChange::ShareWithLeftAtEnd(TIndexPage& par, int sepSlot, TIndexPage& sib, TIndexPage& pg, int32_t page,
                                     int nl) {
  ShareAtEndWithLeft(par, sepSlot, sib, pg, page, nl, carry_);
}

// A full page shares its items with one sibling that has room.
bool TTreeChange::Redistribute(int32_t page, int p, int32_t parent, int c, bool& done, TIndexPage* held,
                               TIndexPage* heldParent) {
  done = false;
  TIndexPage* par = Page(parent, heldParent);
  if (!par) return false;
  const bool pageIsLeft = c < par->count;
  const int sepSlot = pageIsLeft ? c + 1 : c;
  const int32_t sibling = par->childAt(pageIsLeft ? c + 1 : c - 1);
  TIndexPage* sib = Page(sibling);
  if (!sib) return false;
  if (sib->count >= kItemsPerPage) return true;  // full too: the caller splits
  TIndexPage* pg = Page(page, held);
  par = Page(parent, par);
  if (!pg || !par) return false;
  // Nothing after the three pages are taken can fail and the change ends
  // with them: they need no images to be put back from.
  if (!Touch(par, false) || !Touch(sib, false) || !Touch(pg, false)) return false;
  const int s = sib->count;
  const int keepFull = (63 + s + 1) / 2, toSibling = (63 + s) / 2;
  const int nl = pageIsLeft ? keepFull : toSibling;
  done = true;
  if (!pageIsLeft && p == pg->count && gInPlaceReshapes) {
    ShareWithLeftAtEnd(*par, sepSlot, *sib, *pg, page, nl);
    // The carried item is the page's last.
    dealtSlot_ = dealtCount_ = pg->count;
    return true;
  }
  TIndexPage& left = pageIsLeft ? *pg : *sib;
  TIndexPage& right = pageIsLeft ? *sib : *pg;
  const int32_t rightPage = pageIsLeft ? sibling : page;
  TPageItem sep = par->item(sepSlot);
  sep.child = right.left;
  TItemRun run(pg->stride);
  auto addFull = [&] {
    run.AddItems(*pg, 1, p);
    run.Add(carry_);
    run.AddItems(*pg, p + 1, pg->count);
  };
  if (pageIsLeft) {
    addFull();
    run.Add(sep);
    run.AddPage(*sib);
  } else {
    run.AddPage(*sib);
    run.Add(sep);
    addFull();
  }
  par->setItem(sepSlot, Deal(run, nl, left, right, rightPage));
  // The carried item's place in the run, and so in the pages dealt.
  const int at = pageIsLeft ? p : s + 1 + p;
  dealtSlot_ = 0;
  if (!pageIsLeft && at > nl) {
    dealtSlot_ = at - nl;
    dealtCount_ = run.n - nl - 1;
  }
  return true;
}

bool TTreeChange::Delete() {
  bool under = false;
  if (!DeleteFrom(ki_.root, 1, under)) return false;
  if (under && ki_.root != 0) {
    TIndexPage* r = Page(ki_.root);
    if (!r) return false;
    if (r->count == 0) {
      const int32_t newRoot = r->left;
      if (!Touch(r) || !FreeIndexPage(r)) return false;
      ki_.root = newRoot;
      ki_.dirty = 1;
    }
  }
  return true;
}

bool TTreeChange::DeleteFrom(int32_t page, int depth, bool& under) {
  under = false;
  if (page == 0) {
    found = false;
    return true;
  }
  if (!CheckDepth(depth)) return false;
  TIndexPage* p = Page(page);
  if (!p) return false;
  int m = 0;
  bool childUnder = false;
  if (!SearchPage(ki_, *p, key_, m)) {
    if (!DeleteFrom(p->childAt(m), depth + 1, childUnder)) return false;
    if (childUnder && !FixUnderflow(page, m)) return false;
  } else if (p->isLeaf()) {
    if (!Touch(p)) return false;
    p->moveItems(m, m + 1, p->count - m);
    p->count -= 1;
  } else {
    if (!ReplaceWithPredecessor(page, m, p->childAt(m - 1), depth + 1, childUnder)) return false;
    if (childUnder && !FixUnderflow(page, m - 1)) return false;
  }
  p = Page(page);
  if (!p) return false;
  under = p->count < kHalfPage;
  return true;
}

// Item m of the holder page is replaced by the greatest key of its left
// subtree, which leaves its leaf.
bool TTreeChange::ReplaceWithPredecessor(int32_t holder, int m, int32_t sub, int depth, bool& under) {
  under = false;
  if (!CheckDepth(depth)) return false;
  TIndexPage* s = Page(sub);
  if (!s) return false;
  if (s->count == 0) return Fail(10010);
  if (!s->isLeaf()) {
    const int last = s->count;
    bool childUnder = false;
    if (!ReplaceWithPredecessor(holder, m, s->childAt(last), depth + 1, childUnder)) return false;
    if (childUnder && !FixUnderflow(sub, last)) return false;
    s = Page(sub);
    if (!s) return false;
    under = s->count < kHalfPage;
    return true;
  }
  TIndexPage* h = Page(holder);
  s = Page(sub);
  if (!h || !s || !Touch(h) || !Touch(s)) return false;
  TPageItem last = s->item(s->count);
  last.child = h->child(m);
  h->setItem(m, last);
  s->count -= 1;
  under = s->count < kHalfPage;
  return true;
}

// The child at slot c of the parent fell below half: it borrows from a
// sibling or merges with it.
bool TTreeChange::FixUnderflow(int32_t parent, int c) {
  TIndexPage* par = Page(parent);
  if (!par) return false;
  const bool childIsLeft = c < par->count;
  const int sepSlot = childIsLeft ? c + 1 : c;
  const int32_t childPage = par->childAt(c);
  const int32_t sibPage = par->childAt(childIsLeft ? c + 1 : c - 1);
  TIndexPage* child = Page(childPage);
  TIndexPage* sib = Page(sibPage);
  par = Page(parent);
  if (!child || !sib || !par) return false;
  if (!Touch(par) || !Touch(child) || !Touch(sib)) return false;
  TIndexPage& left = childIsLeft ? *child : *sib;
  TIndexPage& right = childIsLeft ? *sib : *child;
  const int32_t rightPage = childIsLeft ? sibPage : childPage;
  TPageItem sep = par->item(sepSlot);
  sep.child = right.left;
  if (left.count + 1 + right.count <= kItemsPerPage) {
    // Merge into the left page (after its own items the separator, then the
    // right page's items); the separator leaves the parent.
    const int nl = left.count;
    ReserveIndexPage(&left, nl + 1 + right.count);
    left.setItem(nl + 1, sep);
    left.copyItems(nl + 2, right, 1, right.count);
    left.count = uint16_t(nl + 1 + right.count);
    par->moveItems(sepSlot, sepSlot + 1, par->count - sepSlot);
    par->count -= 1;
    return FreeIndexPage(&right);
  }
  TItemRun run(left.stride);
  run.AddPage(left);
  run.Add(sep);
  run.AddPage(right);
  // Borrow k = (s - 30) div 2 items (half the sibling's surplus).
  const int cc = child->count, s = sib->count;
  int k = (s - cc) / 2;
  if (k < 1) k = 1;
  const int nl = childIsLeft ? cc + k : s - k;
  par->setItem(sepSlot, Deal(run, nl, left, right, rightPage));
  return true;
}

}  // namespace

void SetInPlaceReshapes(bool on) { gInPlaceReshapes = on; }

namespace {

bool gLeanAddsAfterLast = true;
bool gLeanSharesAtLeafEnd = true;

// A key read in place with its record number: the fields of a search key
// that the insert after the last one reads (the item's own key bytes are
// zero-filled where it is put).
struct TKeyBytes {
  const uint8_t* bytes;
  int len;
  int32_t record;
};

// The add of a key that follows the last one into its leaf, which is full,
// where the leaf is its parent's last child and its left sibling has room:
// what TTreeChange::InsertAfterFullLeaf makes of it (the leaf shares its
// items with the sibling in place, the key as its last item, and the hint
// follows the key), with the same pages asked for in the same order, but
// without the change's record of pages and counters: every page it asks for
// is in the cache, so nothing can fail. Told before any page is asked for:
// false where that is not so (nothing done).
bool ShareFullLeafAfterLast(TFileBlock& fb, int index, TKeyInfo& ki, const TKeyBytes& k) {
  const int depth = ki.hintDepth;
  if (!gInPlaceReshapes || depth < 2 || depth > kMaxTreeDepth) return false;
  // The buffers of the path kept from the last lean add spare the lookups.
  const uint32_t era = PageCacheEra();
  std::array<TIndexPage*, kMaxTreeDepth> held{};
  for (int d = 0; d < depth; ++d)
    if (!(held[size_t(d)] =
              PeekHeldIndexPage(fb, ki.hintPath[size_t(d)], index, ki.hintPages[size_t(d)], ki.hintPagesEra)))
      return false;
  TIndexPage* leaf = held[size_t(depth - 1)];
  TIndexPage* par = held[size_t(depth - 2)];
  const int32_t leafPage = ki.hintPath[size_t(depth - 1)], parent = ki.hintPath[size_t(depth - 2)];
  const int c = ki.hintSlots[size_t(depth - 2)];
  if (leaf->left != 0 || leaf->count != kItemsPerPage || c < 1 || c != par->count) return false;
  const int32_t sibling = par->childAt(c - 1);
  TIndexPage* sib = PeekIndexPage(fb, sibling, index);
  if (sib == nullptr || sib->count >= kItemsPerPage) return false;
  // One change of the tree; the pages asked for as ReshapeAfterLast and
  // Redistribute ask for them: the path, the leaf, its parent, the sibling,
  // the leaf and the parent again.
  ++ki.treeChanges;
  for (int d = 0; d < depth; ++d) GetIndexPageAgain(fb, ki.hintPath[size_t(d)], index, held[size_t(d)]);
  GetIndexPageAgain(fb, leafPage, index, leaf);
  GetIndexPageAgain(fb, parent, index, par);
  GetIndexPageAgain(fb, sibling, index, sib);
  GetIndexPageAgain(fb, leafPage, index, leaf);
  GetIndexPageAgain(fb, parent, index, par);
  ki.hintPages = held;
  ki.hintPagesEra = era;
  MarkPageDirty(par);
  MarkPageDirty(sib);
  MarkPageDirty(leaf);
  TPageItem carry;
  carry.record = k.record;
  carry.len = uint8_t(k.len);
  if (k.len > 0) std::memcpy(carry.key, k.bytes, size_t(k.len));
  ShareAtEndWithLeft(*par, c, *sib, *leaf, leafPage, (kItemsPerPage + 1 + sib->count) / 2, carry);
  // The hint of the key, the leaf's last item, on the same path.
  ki.hintLeaf = leafPage;
  ki.hintSlots[size_t(depth - 1)] = uint16_t(kItemsPerPage);
  ki.hintSlot = leaf->count;
  ki.hintCount = leaf->count;
  ki.hintLast.record = carry.record;
  ki.hintLast.child = 0;
  ki.hintLast.len = carry.len;
  std::memcpy(ki.hintLast.key, carry.key, sizeof carry.key);
  ki.hintRoot = ki.root;
  ki.hintStamp = ki.treeChanges;
  ki.hintReshaped = 1;
  ki.keyCount += 1;
  ki.dirty = 1;
  return true;
}

// The end of an add of a key whose change of the tree was made: the key
// counted, or the change undone; in save mode the journal ended.
bool EndKeyAdd(TFileBlock& fb, int index, TTreeChange& change, bool ok) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  if (ok && !change.inserted) ok = Fail(10230);
  bool changed = change.touched();
  if (ok && fb.saveMode && !HeaderJournaled(fb, index)) {
    changed = true;
    ok = JournalHeader(fb, index, ki, -2);
  }
  if (ok) {
    ki.keyCount += 1;
    ki.dirty = 1;
  } else if (!fb.saveMode) {
    change.Undo();
  }
  if (fb.saveMode) return EndJournal(fb, ok, 10003, changed) && ok;
  return ok;
}

}  // namespace

void SetLeanAddsAfterLast(bool on) { gLeanAddsAfterLast = on; }
void SetLeanSharesAtLeafEnd(bool on) { gLeanSharesAtLeafEnd = on; }

bool EngineAddKey(TFileBlock* fb, int index, int32_t record, std::string_view key) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyChange, index));
  if (!call) return false;
  TKeyInfo& ki = fb->keys[size_t(index)];
  const TKeyBytes k{reinterpret_cast<const uint8_t*>(key.data()), int(std::min(key.size(), size_t(kMaxKeyLength))),
                    record};
  if (k.len > ki.keyLength) return Fail(10125);
  if (!MarkFileBlockChanged(*fb)) return false;
  ki.cursorValid = 0;
  // A key that follows the last insert into its leaf, which has room: the
  // insert after the last one (TTreeChange::InsertAfterLast) made here
  // without the change's record of pages and counters, which nothing needs:
  // the one page changed is changed last, when nothing can fail any more.
  // Its pages are asked for as that insert asks for them.
  if (gLeanAddsAfterLast && FollowsLastInsert(*fb, ki, k, ki.treeChanges + 1)) {
    ++ki.treeChanges;
    // The buffers kept from the last such insert spare the lookups.
    const uint32_t era = PageCacheEra();
    TIndexPage* leaf = nullptr;
    for (int d = 0; d <= ki.hintDepth; ++d) {
      // The leaf, asked for again, is the last page of the path.
      const size_t at = size_t(d < ki.hintDepth ? d : std::max(0, d - 1));
      const int32_t page = d < ki.hintDepth ? ki.hintPath[size_t(d)] : ki.hintLeaf;
      leaf = GetHeldIndexPage(*fb, page, index, ki.hintPages[at], ki.hintPagesEra);
      if (leaf == nullptr) {
        // Undone as a change that took no page is undone: one more change
        // of the tree, the failure kept.
        ++ki.treeChanges;
        return false;
      }
      ki.hintPages[at] = leaf;
    }
    ki.hintPagesEra = era;
    const int p = SlotAfterLast(ki, k, *leaf);
    if (p >= 0) {
      MarkPageDirty(leaf);
      PutAfterLast(ki, k, leaf, p);
      ki.keyCount += 1;
      ki.dirty = 1;
      return true;
    }
    // The leaf is not as the hint left it: the descent decides.
    TTreeChange change(*fb, index, TSearchKey(key, record), true);
    return EndKeyAdd(*fb, index, change, change.InsertByDescent());
  }
  TTreeChange change(*fb, index, TSearchKey(key, record));
  return EndKeyAdd(*fb, index, change, change.Insert());
}

bool EngineAddKeyInOrder(TFileBlock* fb, int index, int32_t record, std::string_view key) {
  // The checks of the engine call, for a table that needs no more of it: a
  // local one, open for writing, already marked changed, not in save mode.
  if (fb == nullptr || !EngineStarted() || fb->valid != FileBlockValidityMark || fb->readOnly || fb->network ||
      fb->saveMode || !fb->changed || index < 1 || index > fb->indexCount)
    return EngineAddKey(fb, index, record, key);
  // What the engine does at the entry of every call (the leases of shared
  // tables left idle end).
  if (const auto before = FileBlockExtensions().beforeCall) before();
  if (fb->deferredKeys != nullptr && !FinishDeferredKeys(fb, index)) return false;
  TKeyInfo& ki = fb->keys[size_t(index)];
  // The key as the search key of the add holds it (cut to the longest key),
  // read in place: the bytes the leaf takes are zero-filled there.
  const TKeyBytes k{reinterpret_cast<const uint8_t*>(key.data()), int(std::min(key.size(), size_t(kMaxKeyLength))),
                    record};
  if (k.len > ki.keyLength) return EngineAddKey(fb, index, record, key);
  if (!FollowsLastInsert(*fb, ki, k, ki.treeChanges + 1)) {
    if (!FollowsLastInsert(*fb, ki, k, ki.treeChanges + 1, true)) return EngineAddKey(fb, index, record, key);
    // The leaf is full: the change EngineAddKey makes, for the table whose
    // checks were made above.
    ResetEngineStatus();
    ki.cursorValid = 0;
    if (gLeanSharesAtLeafEnd && ShareFullLeafAfterLast(*fb, index, ki, k)) return true;
    TTreeChange change(*fb, index, TSearchKey(key, record));
    bool ok = change.InsertAfterFullLeaf();
    if (ok && !change.inserted) ok = Fail(10230);
    if (ok) {
      ki.keyCount += 1;
      ki.dirty = 1;
    } else {
      change.Undo();
    }
    return ok;
  }
  // After an insert that reshaped the leaf the one-by-one add would have
  // taken the descent: its pages are asked for as it asks for them, so
  // that the page cache keeps and writes what it would.
  if (ki.hintReshaped)
    for (int d = 0; d < ki.hintDepth; ++d)
      if (!GetIndexPage(*fb, ki.hintPath[size_t(d)], index)) return EngineAddKey(fb, index, record, key);
  TIndexPage* leaf = GetIndexPage(*fb, ki.hintLeaf, index);
  const int p = leaf ? SlotAfterLast(ki, k, *leaf) : -1;
  if (p < 0) return EngineAddKey(fb, index, record, key);
  ResetEngineStatus();
  // The change EngineAddKey makes of it: one change of the tree, the leaf
  // to be written, the key counted.
  ++ki.treeChanges;
  ki.cursorValid = 0;
  MarkPageDirty(leaf);
  PutAfterLast(ki, k, leaf, p);
  ki.keyCount += 1;
  ki.dirty = 1;
  return true;
}

namespace {

// Items of one key for the records one after the other from `at`, as a
// leaf holds them (no child, the key's bytes zero-filled to the key
// length): the first one written, the others copied from it in doubling
// stretches and given their records.
void PutRunItems(uint8_t* at, size_t stride, const TKeyBytes& k, const int32_t* records, size_t n) {
  if (n == 0) return;
  PutLE32(at, uint32_t(records[0]));
  PutLE32(at + 4, 0);
  at[8] = uint8_t(k.len);
  if (k.len > 0) std::memcpy(at + 9, k.bytes, size_t(k.len));
  std::memset(at + 9 + k.len, 0, stride - 9 - size_t(k.len));
  for (size_t done = 1; done < n;) {
    const size_t more = std::min(done, n - done);
    std::memcpy(at + done * stride, at, more * stride);
    done += more;
  }
  for (size_t i = 1; i < n; ++i) {
    // The record's bytes in file order, put in one store.
    const uint32_t r = uint32_t(records[i]);
    const uint8_t le[4] = {uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
    std::memcpy(at + i * stride, le, 4);
  }
}

// The records after the first of a run of one key that go into the hinted
// leaf after the key the last add put there (with its record just below
// theirs), as many as it has room for: what EngineAddKeyInOrder does for
// each, the leaf asked for and marked, the item put, the hint moved on, in
// one pass. 0 where its first record would not take that path (the add of
// one key then decides).
size_t FillLeafAfterLast(TFileBlock* fb, int index, std::string_view key, const int32_t* records, size_t count) {
  if (count == 0 || fb == nullptr || !EngineStarted() || fb->valid != FileBlockValidityMark || fb->readOnly ||
      fb->network || fb->saveMode || !fb->changed || index < 1 || index > fb->indexCount || fb->deferredKeys != nullptr)
    return 0;
  TKeyInfo& ki = fb->keys[size_t(index)];
  TKeyBytes k{reinterpret_cast<const uint8_t*>(key.data()), int(std::min(key.size(), size_t(kMaxKeyLength))),
              records[0]};
  if (k.len > ki.keyLength || !FollowsLastInsert(*fb, ki, k, ki.treeChanges + 1)) return 0;
  // The last add left its key in the hint, as the leaf's last item: the
  // run's records follow it there (told before any page is asked for).
  if (ki.hintSlot != ki.hintCount || ki.hintLast.len != k.len ||
      std::memcmp(ki.hintLast.key, k.bytes, size_t(k.len)) != 0)
    return 0;
  const auto before = FileBlockExtensions().beforeCall;
  if (before) before();
  // After a reshape the path's pages are asked for first, as the add of
  // one key asks for them.
  if (ki.hintReshaped)
    for (int d = 0; d < ki.hintDepth; ++d)
      if (!GetIndexPage(*fb, ki.hintPath[size_t(d)], index)) {
        ResetEngineStatus();
        return 0;
      }
  TIndexPage* leaf = GetIndexPage(*fb, ki.hintLeaf, index);
  if (leaf == nullptr || SlotAfterLast(ki, k, *leaf) != leaf->count) {
    ResetEngineStatus();
    return 0;
  }
  // The records the leaf takes: below the bound of the path, each above the
  // one before.
  const size_t room = size_t(kItemsPerPage - leaf->count);
  size_t n = 1;
  auto belowBound = [&](int32_t record) {
    if (!ki.hintBounded) return true;
    const TPageItem& b = ki.hintBound;
    const int c = CompareKeyBytes(k.bytes, k.len, b.key, b.len);
    if (c != 0 || !ki.duplicates) return c < 0;
    return record < b.record;
  };
  while (n < std::min(room, count) && records[n] > records[n - 1]) ++n;
  while (n > 0 && !belowBound(records[n - 1])) --n;
  if (n == 0) return 0;
  ReserveIndexPage(leaf, leaf->count + int(n));
  const size_t stride = size_t(leaf->stride), keyBytes = stride - 9;
  uint8_t* first = leaf->at(leaf->count + 1);
  PutRunItems(first, stride, k, records, n);
  // Each add after the first enters the engine as its call would.
  for (size_t i = 1; i < n; ++i)
    if (before) before();
  // ... and asks for the leaf again: the hits of all of them at once.
  GetIndexPageAgainTimes(*fb, ki.hintLeaf, index, leaf, uint32_t(n - 1));
  ResetEngineStatus();
  MarkPageDirty(leaf);
  leaf->count = uint16_t(leaf->count + n);
  ki.treeChanges += uint32_t(n);
  ki.cursorValid = 0;
  ki.keyCount += int32_t(n);
  ki.dirty = 1;
  ki.hintSlot = leaf->count;
  ki.hintCount = leaf->count;
  ki.hintLast.record = records[n - 1];
  ki.hintLast.child = 0;
  ki.hintLast.len = uint8_t(k.len);
  std::memcpy(ki.hintLast.key, first + 9, keyBytes);
  ki.hintStamp = ki.treeChanges;
  ki.hintReshaped = 0;
  return n;
}

// The run's records from the first on, while each goes after the last item
// of the hinted leaf, which is full, shares its items with its left sibling
// (ShareFullLeafAfterLast) and is filled again with the records that follow
// (FillLeafAfterLast): what EngineAddKeyRunInOrder makes of them one share
// and one fill after the other, each page asked for, marked and counted as
// there and the hint moved on as there, but the items dealt once at the
// end. Between the first share and that end no page is read, written or
// taken (the pages asked for are all in the cache and nothing else is asked
// for), so the items of the three pages are seen by nothing but this: they
// are the sibling's items, the separator, the leaf's items and the records
// taken, in that order, which each share deals anew, and the last share's
// dealing is the one that stands. 0 where the first record would not take
// the share (nothing done).
size_t ShareAndFillRun(TFileBlock* fb, int index, std::string_view key, const int32_t* records, size_t count) {
  if (count == 0 || !gLeanSharesAtLeafEnd || !gInPlaceReshapes || fb == nullptr || !EngineStarted() ||
      fb->valid != FileBlockValidityMark || fb->readOnly || fb->network || fb->saveMode || !fb->changed || index < 1 ||
      index > fb->indexCount || fb->deferredKeys != nullptr)
    return 0;
  TKeyInfo& ki = fb->keys[size_t(index)];
  const TKeyBytes k{reinterpret_cast<const uint8_t*>(key.data()), int(std::min(key.size(), size_t(kMaxKeyLength))),
                    records[0]};
  if (!ki.duplicates || k.len > ki.keyLength || !FollowsLastInsert(*fb, ki, k, ki.treeChanges + 1, true)) return 0;
  // The checks of ShareFullLeafAfterLast.
  const int depth = ki.hintDepth;
  if (depth < 2 || depth > kMaxTreeDepth) return 0;
  std::array<TIndexPage*, kMaxTreeDepth> held{};
  for (int d = 0; d < depth; ++d)
    if (!(held[size_t(d)] =
              PeekHeldIndexPage(*fb, ki.hintPath[size_t(d)], index, ki.hintPages[size_t(d)], ki.hintPagesEra)))
      return 0;
  TIndexPage* leaf = held[size_t(depth - 1)];
  TIndexPage* par = held[size_t(depth - 2)];
  const int32_t leafPage = ki.hintPath[size_t(depth - 1)];
  const int c = ki.hintSlots[size_t(depth - 2)];
  if (leaf->left != 0 || leaf->count != kItemsPerPage || c < 1 || c != par->count) return 0;
  const int32_t sibling = par->childAt(c - 1);
  TIndexPage* sib = PeekIndexPage(*fb, sibling, index);
  if (sib == nullptr || sib->count >= kItemsPerPage) return 0;
  // Whether a record of the key lies below the bound of the path (which no
  // share changes: the leaf is its parent's last child).
  const int boundOrder = ki.hintBounded ? CompareKeyBytes(k.bytes, k.len, ki.hintBound.key, ki.hintBound.len) : -1;
  const int32_t boundRecord = ki.hintBound.record;
  auto belowBound = [&](int32_t record) { return boundOrder < 0 || (boundOrder == 0 && record < boundRecord); };
  // Whether records[i] takes the path of the one before into the leaf.
  auto follows = [&](size_t i) { return records[i] > records[i - 1] && belowBound(records[i]); };
  const auto before = FileBlockExtensions().beforeCall;
  const uint32_t era = PageCacheEra();
  const int s0 = sib->count;
  int s = s0, n = kItemsPerPage;  // the sibling's items and the leaf's as the adds leave them
  // The pages a share asks for (the path, the leaf, its parent, the
  // sibling, the leaf and the parent again) and those a fill asks for (the
  // path and the leaf), each a hit of a buffer held.
  std::array<TIndexPage*, kMaxTreeDepth + 5> shareHits{};
  std::copy(held.begin(), held.begin() + depth, shareHits.begin());
  const size_t fillHits = size_t(depth) + 1, shareHitCount = size_t(depth) + 5;
  shareHits[size_t(depth)] = leaf;
  TIndexPage* const more[] = {par, sib, leaf, par};
  std::copy(std::begin(more), std::end(more), shareHits.begin() + depth + 1);
  size_t i = 0;
  for (;;) {
    // The share of records[i] (EngineAddKeyInOrder, ShareFullLeafAfterLast).
    if (before) before();
    ResetEngineStatus();
    ki.cursorValid = 0;
    ++ki.treeChanges;
    GetIndexPagesAgain(shareHits.data(), shareHitCount);
    MarkPageDirty(par);
    MarkPageDirty(sib);
    MarkPageDirty(leaf);
    const int nl = (kItemsPerPage + 1 + s) / 2;
    n = s + kItemsPerPage + 1 - nl;
    s = nl;
    ki.hintStamp = ki.treeChanges;
    ki.hintReshaped = 1;
    ki.keyCount += 1;
    ki.dirty = 1;
    ++i;
    // The fill that follows (FillLeafAfterLast), when its first record
    // follows the shared one into the leaf, which has room.
    if (i == count || n >= kItemsPerPage || !follows(i)) break;
    if (before) before();
    GetIndexPagesAgain(shareHits.data(), fillHits);
    const size_t room = size_t(kItemsPerPage - n);
    size_t m = 1;
    while (m < std::min(room, count - i) && records[i + m] > records[i + m - 1]) ++m;
    while (m > 1 && !belowBound(records[i + m - 1])) --m;
    for (size_t j = 1; j < m; ++j)
      if (before) before();
    GetIndexPageAgainTimes(*fb, leafPage, index, leaf, uint32_t(m - 1));
    ResetEngineStatus();
    MarkPageDirty(leaf);
    n += int(m);
    ki.treeChanges += uint32_t(m);
    ki.cursorValid = 0;
    ki.keyCount += int32_t(m);
    ki.dirty = 1;
    ki.hintStamp = ki.treeChanges;
    ki.hintReshaped = 0;
    i += m;
    // The next record shares the leaf again where it follows into it, the
    // leaf is full and its sibling has room.
    if (i == count || n < kItemsPerPage || s >= kItemsPerPage || !follows(i)) break;
  }
  // The hint as the last share and fill leave it: the key the leaf's last
  // item, on the same path, the path's buffers held.
  ki.hintPages = held;
  ki.hintPagesEra = era;
  ki.hintLeaf = leafPage;
  ki.hintSlots[size_t(depth - 1)] = uint16_t(kItemsPerPage);
  ki.hintRoot = ki.root;
  ki.hintSlot = uint16_t(n);
  ki.hintCount = uint16_t(n);
  ki.hintLast = TPageItem{};
  ki.hintLast.record = records[i - 1];
  ki.hintLast.len = uint8_t(k.len);
  if (k.len > 0) std::memcpy(ki.hintLast.key, k.bytes, size_t(k.len));
  // The dealing that stands: the sibling takes the separator and the
  // leaf's first items, the next one goes up, the leaf keeps the rest and
  // the records taken follow them.
  const int toSibling = s - s0 - 1;  // the leaf's items that follow the separator
  const size_t stride = size_t(leaf->stride);
  ReserveIndexPage(sib, s);
  ReserveIndexPage(leaf, n);
  std::memcpy(sib->at(s0 + 1), par->at(c), stride);
  sib->setChild(s0 + 1, 0);
  sib->copyItems(s0 + 2, *leaf, 1, toSibling);
  sib->count = uint16_t(s);
  std::memcpy(par->at(c), leaf->at(toSibling + 1), stride);
  par->setChild(c, leafPage);
  const int kept = kItemsPerPage - toSibling - 1;
  leaf->moveItems(1, toSibling + 2, kept);
  PutRunItems(leaf->at(kept + 1), stride, k, records, i);
  leaf->count = uint16_t(n);
  return i;
}

}  // namespace

size_t EngineAddKeyRunInOrder(TFileBlock* fb, int index, std::string_view key, const int32_t* records, size_t count,
                              bool& ok) {
  ok = true;
  size_t i = 0;
  while (i < count) {
    if (const size_t shared = ShareAndFillRun(fb, index, key, records + i, count - i)) {
      i += shared;
      continue;
    }
    if (!EngineAddKeyInOrder(fb, index, records[i], key)) {
      ok = false;
      return i + 1;
    }
    ++i;
    i += FillLeafAfterLast(fb, index, key, records + i, count - i);
  }
  return i;
}

bool EngineDeleteKey(TFileBlock* fb, int index, int32_t record, std::string_view key) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyChange, index));
  if (!call) return false;
  TKeyInfo& ki = fb->keys[size_t(index)];
  const TSearchKey k(key, record);
  if (!MarkFileBlockChanged(*fb)) return false;
  if (fb->saveMode && !JournalHeader(*fb, index, ki, -2)) return EndJournal(*fb, false, 10004);
  ki.cursorValid = 0;
  TTreeChange change(*fb, index, k);
  bool ok = change.Delete();
  if (ok && !change.found) ok = Fail(10220);
  if (ok) {
    ki.keyCount -= 1;
    ki.dirty = 1;
  } else if (!fb->saveMode) {
    change.Undo();
  }
  // The header image taken ahead changes nothing by itself.
  if (fb->saveMode) return EndJournal(*fb, ok, 10004, change.touched()) && ok;
  return ok;
}

bool EngineClearIndex(TFileBlock* fb, int index) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyChange, index));
  if (!call) return false;
  if (!MarkFileBlockChanged(*fb)) return false;
  TKeyInfo& ki = fb->keys[size_t(index)];
  if (fb->saveMode && !JournalHeader(*fb, index, ki, -2)) return EndJournal(*fb, false, 10005);
  DropIndexPages(*fb, index);
  ki.keyCount = 0;
  ki.firstFree = -1;
  ki.freeCount = 0;
  ki.highest = 0;
  ki.root = 0;
  ki.depth = 0;
  ki.dirty = 1;
  ki.cursorValid = 0;
  bool ok = true;
  if (fb->saveMode) ok = WriteIndexHeader(*fb, index) && CommitIfLocal(*fb, fb->index);
  if (fb->saveMode) return EndJournal(*fb, ok, 10005) && ok;
  return ok;
}

}  // namespace orb::recfile
