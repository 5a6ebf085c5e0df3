// B-tree insert and delete: descent, insertion into a page, redistribution
// with a sibling before a split, the split, removal with replacement by the
// predecessor, borrowing or merging after an underflow, and the root's
// growth and shrinking.
//
// Page buffers are taken from the cache by number right where they are
// used: a pointer stays good while fewer buffers than seven eighths of the
// cache holds are taken after it, so no pointer is kept across a recursive
// call.
#include "recfile/btree_change.h"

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

}  // namespace

namespace btree {

bool gInPlaceReshapes = true;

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

}  // namespace btree

}  // namespace orb::recfile
