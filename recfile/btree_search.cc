// B-tree searches, key cursors and the approximate-position helpers.
#include <algorithm>
#include <memory>
#include <cstring>
#include <vector>
#include <string>

#include "recfile/btree_internal.h"
#include "recfile/engine_access.h"
#include "recfile/page_cache.h"

namespace orb::recfile {

using btree::TSearchKey;

namespace btree {

namespace {
TSearchKey ItemKey(const TIndexPage& p, int i) {
  return TSearchKey(std::string_view(reinterpret_cast<const char*>(p.key(i)), size_t(p.len(i))), p.record(i));
}
}  // namespace

// A page just read from the disk below item `slot` of its parent holds
// only keys between that item and the next: a damaged key at a page's edge
// is an error (the rebuild), never a walk out of the index's order. Only a
// page that came from the disk is compared, so a cached walk costs nothing
// more. The page is got again (the parent's read may have taken its buffer).
const TIndexPage* CheckedChild(TFileBlock& fb, int index, int32_t parentPage, int slot, int32_t page) {
  const TIndexPage* p = GetIndexPage(fb, page, index);
  if (!p || parentPage == 0 || !IndexPageJustRead()) return p;
  const TKeyInfo& ki = fb.keys[size_t(index)];
  const TSearchKey first = ItemKey(*p, 1), last = ItemKey(*p, p->count);
  const TIndexPage* parent = GetIndexPage(fb, parentPage, index);
  if (!parent) return nullptr;
  if ((slot >= 1 && CompareWithItem(ki, first, *parent, slot) <= 0) ||
      (slot < parent->count && CompareWithItem(ki, last, *parent, slot + 1) >= 0)) {
    // Out of the cache again: every later way to the page reads and
    // checks it anew.
    DropIndexPage(fb, index, page);
    return Fail(10010), nullptr;
  }
  return GetIndexPage(fb, page, index);
}

namespace {

// Whether the key follows the last insert into the index: the tree is as
// that insert left it (on a table held by this station outside save mode),
// and the key lies above the item put into the leaf and below the smallest
// item above that item's path. The descent for the key then takes the
// insert's path, child by child, to the same leaf: no item of the inner
// pages lies between the two keys.
bool FollowsLastInsertPath(const TFileBlock& fb, const TKeyInfo& ki, const TSearchKey& k) {
  if (fb.network || fb.saveMode || ki.hintLeaf == 0 || ki.hintStamp != ki.treeChanges || ki.hintRoot != ki.root ||
      ki.hintDepth < 1 || ki.hintDepth > kMaxTreeDepth || ki.hintPath[size_t(ki.hintDepth - 1)] != ki.hintLeaf)
    return false;
  return btree::LiesAfterLastInsert(ki, k);
}

}  // namespace

int FindKeyPath(TFileBlock& fb, int index, const TSearchKey& k, int32_t* recordOut) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  ki.cursorValid = 0;
  ki.depth = 0;
  ki.walked = -1;
  // Keys searched in ascending order between inserts of them (an import
  // that asks for each key before it adds it) follow the last insert: its
  // path gives the child of each inner page without searching the page,
  // and its leaf, when the item put there was its last, holds nothing as
  // great as the key. The pages are asked for as the search asks for them.
  bool hinted = FollowsLastInsertPath(fb, ki, k);
  int32_t page = ki.root;
  while (page != 0) {
    if (ki.depth == kMaxTreeDepth) return Fail(10010), -1;  // deeper than any tree: a loop
    const TIndexPage* p = ki.depth == 0
                              ? GetIndexPage(fb, page, index)
                              : CheckedChild(fb, index, ki.path[ki.depth - 1].page, ki.path[ki.depth - 1].slot, page);
    if (!p) return -1;
    TCursorLevel& level = ki.path[ki.depth++];
    level.page = page;
    int slot = 0;
    const size_t d = size_t(ki.depth - 1);
    hinted = hinted && ki.hintPath[d] == page;
    if (hinted && d + 1 < ki.hintDepth && p->left != 0 && ki.hintSlots[d] <= p->count &&
        p->childAt(ki.hintSlots[d]) == ki.hintPath[d + 1]) {
      level.slot = uint8_t(ki.hintSlots[d]);
      page = ki.hintPath[d + 1];
      continue;
    }
    if (hinted && d + 1 == ki.hintDepth && p->left == 0 && ki.hintSlot == ki.hintCount && p->count == ki.hintCount) {
      level.slot = uint8_t(p->count);
      break;
    }
    hinted = false;
    if (SearchPage(ki, *p, k, slot)) {
      level.slot = uint8_t(slot);
      if (recordOut) *recordOut = p->record(slot);
      ki.cursorValid = 1;
      return 1;
    }
    level.slot = uint8_t(slot);
    page = p->childAt(slot);
  }
  while (ki.depth > 0 && ki.path[ki.depth - 1].slot == 0) --ki.depth;
  ki.cursorValid = 1;
  return 0;
}

}  // namespace btree

namespace {

using btree::CheckedChild;
using btree::CopyItemKey;
using btree::FindKeyPath;

// Pushes a page on the cursor path.
bool Push(TKeyInfo& ki, int32_t page, int slot) {
  if (ki.depth == kMaxTreeDepth) return Fail(10010);
  ki.path[ki.depth++] = {page, uint8_t(slot)};
  return true;
}

const TIndexPage* TopPage(TFileBlock& fb, int index) {
  const TKeyInfo& ki = fb.keys[size_t(index)];
  return GetIndexPage(fb, ki.path[ki.depth - 1].page, index);
}

// The step after the cursor, from a valid cursor. 10250 after the last.
bool StepNext(TFileBlock& fb, int index, std::string& key, int32_t& record) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  ki.cursorValid = 1;
  int32_t page;
  // The page at the top of the path, when the descent below does not move
  // it (the cursor in a leaf: the next step is most often in the same one).
  const TIndexPage* top = nullptr;
  if (ki.depth == 0) {
    page = ki.root;
  } else {
    top = TopPage(fb, index);
    if (!top) return false;
    page = top->childAt(ki.path[ki.depth - 1].slot);
  }
  while (page != 0) {
    const TIndexPage* p = ki.depth == 0
                              ? GetIndexPage(fb, page, index)
                              : CheckedChild(fb, index, ki.path[ki.depth - 1].page, ki.path[ki.depth - 1].slot, page);
    if (!p || !Push(ki, page, 0)) return false;
    page = p->left;
    top = p;
  }
  while (ki.depth >= 1) {
    const TIndexPage* p = top ? top : TopPage(fb, index);
    top = nullptr;
    if (!p) return false;
    TCursorLevel& level = ki.path[ki.depth - 1];
    if (level.slot < p->count) {
      level.slot += 1;
      CopyItemKey(*p, level.slot, key);
      record = p->record(level.slot);
      return true;
    }
    if (ki.depth == 1) break;
    --ki.depth;
  }
  ki.depth = 0;
  return Fail(10250);
}

// The step before the cursor, from a valid cursor. 10260 before the first.
bool StepPrev(TFileBlock& fb, int index, std::string& key, int32_t& record) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  ki.cursorValid = 1;
  int32_t page;
  if (ki.depth == 0) {
    page = ki.root;
  } else {
    const TIndexPage* p = TopPage(fb, index);
    if (!p) return false;
    TCursorLevel& level = ki.path[ki.depth - 1];
    if (level.slot == 0) return Fail(10010);
    level.slot -= 1;
    page = p->childAt(level.slot);
  }
  while (page != 0) {
    const TIndexPage* p = ki.depth == 0
                              ? GetIndexPage(fb, page, index)
                              : CheckedChild(fb, index, ki.path[ki.depth - 1].page, ki.path[ki.depth - 1].slot, page);
    if (!p || !Push(ki, page, p->count)) return false;
    page = p->childAt(p->count);
  }
  while (ki.depth >= 2 && ki.path[ki.depth - 1].slot == 0) --ki.depth;
  if (ki.depth >= 1 && ki.path[ki.depth - 1].slot >= 1) {
    const TIndexPage* p = TopPage(fb, index);
    if (!p) return false;
    const int slot = ki.path[ki.depth - 1].slot;
    CopyItemKey(*p, slot, key);
    record = p->record(slot);
    return true;
  }
  ki.depth = 0;
  return Fail(10260);
}

// The item at the end of the path (after an absent search: the greatest
// smaller item).
bool ItemAtPath(TFileBlock& fb, int index, std::string& key, int32_t& record) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  if (ki.depth == 0) return Fail(10260);
  const TIndexPage* p = TopPage(fb, index);
  if (!p) return false;
  const int slot = ki.path[ki.depth - 1].slot;
  CopyItemKey(*p, slot, key);
  record = p->record(slot);
  return true;
}

// A step of a walk in one direction: a walk that begins at an end counts
// its keys; one that reaches the other end without having seen as many
// keys as the index counts went past damage (a lost subtree, a cut page)
// and reports it (10010) instead of the end.
bool CountedStep(TFileBlock& fb, int index, std::string& key, int32_t& record, int direction) {
  TKeyInfo& ki = fb.keys[size_t(index)];
  if (ki.depth == 0) {
    ki.walked = 0;
    ki.walkDirection = int8_t(direction);
  } else if (ki.walkDirection != direction) {
    ki.walked = -1;
  }
  const int32_t walked = ki.walked;
  const bool ok = direction > 0 ? StepNext(fb, index, key, record) : StepPrev(fb, index, key, record);
  if (ok) {
    if (walked >= 0) ki.walked = walked + 1;
    return true;
  }
  ki.walked = -1;
  const int32_t end = direction > 0 ? 10250 : 10260;
  if (EngineStatus().error == end && walked >= 0 && walked != ki.keyCount) return Fail(10010);
  return false;
}

}  // namespace

int32_t EngineFindKey(TFileBlock* fb, int index, std::string_view key) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return 0;
  const TSearchKey k(key, 0);
  int32_t record = 0;
  const int r = FindKeyPath(*fb, index, k, &record);
  if (r < 0) return 0;
  if (r == 1) return record;
  if (!fb->keys[size_t(index)].duplicates) return Fail(10200), 0;
  std::string found;
  if (!StepNext(*fb, index, found, record)) {
    if (EngineStatus().error == 10250) EngineStatus().error = 10200;
    return 0;
  }
  if (found != std::string_view(reinterpret_cast<const char*>(k.bytes), size_t(k.len))) return Fail(10200), 0;
  return record;
}

int32_t EngineSearchKey(TFileBlock* fb, int index, std::string& key) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return 0;
  const TSearchKey k(key, 0);
  int32_t record = 0;
  const int r = FindKeyPath(*fb, index, k, &record);
  if (r < 0) return 0;
  if (r == 1) {
    key.assign(reinterpret_cast<const char*>(k.bytes), size_t(k.len));
    return record;
  }
  if (!StepNext(*fb, index, key, record)) {
    const int32_t err = EngineStatus().error;
    if (err >= 10200 && err <= 10299) EngineStatus().error = 10210;
    return 0;
  }
  return record;
}

bool EngineSearchKeyDirected(TFileBlock* fb, int index, std::string& key, int32_t& record, int direction) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  const TSearchKey k(key, record);
  int32_t found = 0;
  const int r = FindKeyPath(*fb, index, k, &found);
  if (r < 0) return false;
  if (r == 1) {
    key.assign(reinterpret_cast<const char*>(k.bytes), size_t(k.len));
    record = found;
    return true;
  }
  if (direction > 0) return StepNext(*fb, index, key, record);
  if (direction < 0) return ItemAtPath(*fb, index, key, record);
  return Fail(10270);
}

bool EngineSearchKeyOrLast(TFileBlock* fb, int index, std::string& key, int32_t& record) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  const TSearchKey k(key, record);
  int32_t found = 0;
  const int r = FindKeyPath(*fb, index, k, &found);
  if (r < 0) return false;
  if (r == 1) {
    key.assign(reinterpret_cast<const char*>(k.bytes), size_t(k.len));
    record = found;
    return true;
  }
  if (StepNext(*fb, index, key, record)) return true;
  if (EngineStatus().error != 10250) return false;
  ResetEngineStatus();
  fb->keys[size_t(index)].depth = 0;
  return StepPrev(*fb, index, key, record);
}

void EngineResetKeyCursor(TFileBlock* fb, int index) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return;
  TKeyInfo& ki = fb->keys[size_t(index)];
  ki.depth = 0;
  ki.cursorValid = 1;
}

bool EngineNextKey(TFileBlock* fb, int index, std::string& key, int32_t& record) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  TKeyInfo& ki = fb->keys[size_t(index)];
  if (ki.depth != 0 && !ki.cursorValid) {
    if (!ki.resume) return Fail(10255);
    if (FindKeyPath(*fb, index, TSearchKey(key, record), nullptr) < 0) return false;
  }
  return CountedStep(*fb, index, key, record, 1);
}

bool EnginePrevKey(TFileBlock* fb, int index, std::string& key, int32_t& record) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  TKeyInfo& ki = fb->keys[size_t(index)];
  if (ki.depth != 0 && !ki.cursorValid) {
    if (!ki.resume) return Fail(10265);
    const int r = FindKeyPath(*fb, index, TSearchKey(key, record), nullptr);
    if (r < 0) return false;
    // Absent: the greatest smaller item is the step.
    if (r == 0) return ItemAtPath(*fb, index, key, record);
  }
  return CountedStep(*fb, index, key, record, -1);
}

bool EngineKeyExists(TFileBlock* fb, int index, std::string_view key, int32_t record) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  TKeyInfo ki = fb->keys[size_t(index)];  // a copy: the cursor is not touched
  if (record == 0) ki.duplicates = 0;     // any record of the key
  const TSearchKey k(key, record);
  int32_t page = ki.root;
  for (int depth = 0; page != 0; ++depth) {
    if (depth == kMaxTreeDepth) return Fail(10010);
    const TIndexPage* p = GetIndexPage(*fb, page, index);
    if (!p) return false;
    int slot = 0;
    if (btree::SearchPage(ki, *p, k, slot)) return true;
    page = p->childAt(slot);
  }
  return false;
}

int32_t EngineKeyPosition(TFileBlock* fb, int index, std::string_view key, int32_t record, int32_t scale) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return 0;
  if (scale == 0) return Fail(10425), 0;
  const TKeyInfo& ki = fb->keys[size_t(index)];
  if (ki.root == 0) return Fail(10285), 0;
  const int64_t a = ki.itemsPerPage - ki.itemsPerPage / 4;
  const TSearchKey k(key, record);
  const TIndexPage* p = GetIndexPage(*fb, ki.root, index);
  if (!p) return 0;
  int slot = 0;
  const bool found = btree::SearchPage(ki, *p, k, slot);
  const int64_t c0 = p->count, p0 = slot;
  int64_t c1 = a, p1 = 0;
  if (!found && p->childAt(slot) != 0) {
    const TIndexPage* q = GetIndexPage(*fb, p->childAt(slot), index);
    if (!q) return 0;
    int s1 = 0;
    btree::SearchPage(ki, *q, k, s1);
    c1 = q->count;
    p1 = s1;
  }
  const int64_t t = (c0 + 1) * (a + 1);
  int64_t e;
  if (p1 == 1 && p0 == 0) {
    e = 1;
  } else {
    const int64_t q = c1 > 0 ? (p1 * (a + 1) * 2) / c1 : 0;
    e = p0 * (a + 1) + q - q / 2;
  }
  const int64_t pos = e * (int64_t(scale) + 1) / t;
  return int32_t(std::min<int64_t>(pos, scale));
}

bool EngineKeyAtPosition(TFileBlock* fb, int index, int32_t position, int32_t scale, std::string& key,
                         int32_t& record) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  if (scale <= 0 || position > scale || position < 0) return Fail(10420);
  const TKeyInfo& ki = fb->keys[size_t(index)];
  if (ki.root == 0) return Fail(10280);
  const TIndexPage* root = GetIndexPage(*fb, ki.root, index);
  if (!root) return false;
  const int64_t a = root->isLeaf() ? 0 : ki.itemsPerPage - ki.itemsPerPage / 4;
  const int64_t t = (int64_t(root->count) + 1) * (a + 1);
  const int64_t h = t / scale;
  int64_t x = t * position / (int64_t(scale) + 1) + h - h / 2;
  if (x >= t) x = t - 1;
  const int64_t i = x / (a + 1), j = x % (a + 1);
  if (root->isLeaf() || j == 0) {
    if (i == 0) {
      key.clear();
      record = 0;
      return true;
    }
    CopyItemKey(*root, int(i), key);
    record = root->record(int(i));
    return true;
  }
  const TIndexPage* child = GetIndexPage(*fb, root->childAt(int(i)), index);
  if (!child) return false;
  int64_t k;
  if (j == 2 && i == 0) {
    k = 2;
  } else {
    const int64_t q = (j * child->count * 2) / a;
    k = q - q / 2;
  }
  if (k == 0) k = 1;
  k = std::min<int64_t>(k, child->count);
  if (k < 1) return Fail(10010);
  CopyItemKey(*child, int(k), key);
  record = child->record(int(k));
  return true;
}

void SetEngineKeyResume(TFileBlock* fb, int index, bool on) {
  TEngineCall call(fb, IndexFlags(efCheckIndex, index));
  if (!call) return;
  fb->keys[size_t(index)].resume = on;
}

bool GetEngineKeyResume(TFileBlock* fb, int index) {
  TEngineCall call(fb, IndexFlags(efCheckIndex, index));
  if (!call) return false;
  return fb->keys[size_t(index)].resume != 0;
}

int32_t EngineKeyCount(TFileBlock* fb, int index) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return 0;
  return fb->keys[size_t(index)].keyCount;
}

int EngineKeyLength(TFileBlock* fb, int index) {
  TEngineCall call(fb, IndexFlags(efCheckIndex, index));
  if (!call) return 0;
  return fb->keys[size_t(index)].keyLength;
}

bool EngineKeyAllowsDuplicates(TFileBlock* fb, int index) {
  TEngineCall call(fb, IndexFlags(efCheckIndex, index));
  if (!call) return false;
  return fb->keys[size_t(index)].duplicates != 0;
}

int EngineIndexCount(TFileBlock* fb) {
  TEngineCall call(fb, 0);
  if (!call) return 0;
  return fb->indexCount;
}

// ---- Whole-tree check ------------------------------------------------------

namespace {

struct TTreeCheck {
  TFileBlock& fb;
  int index;
  const TKeyInfo& ki;
  std::string* problem;
  int leafDepth = -1;
  int64_t keys = 0;
  std::vector<uint8_t> seen;  // per page: 1 in the tree, 2 in the free chain
  size_t inTree = 0;

  bool Bad(const std::string& what) {
    if (problem) *problem = what;
    return false;
  }
  // Items of the subtree must lie strictly between lo and hi (null: open).
  bool Walk(int32_t page, int depth, const TPageItem* lo, const TPageItem* hi) {
    if (depth > kMaxTreeDepth) return Bad("tree deeper than 8");
    if (page < 1 || page > ki.highest) return Bad("child link outside the index");
    if (seen[size_t(page)]) return Bad("page " + std::to_string(page) + " reached twice");
    seen[size_t(page)] = 1;
    ++inTree;
    const TIndexPage* got = GetIndexPage(fb, page, index);
    if (!got) return Bad("page " + std::to_string(page) + " unreadable");
    // An inner page is copied: the reads of its subtrees may reuse its
    // buffer. A leaf is checked in place.
    const bool leaf = got->isLeaf();
    std::vector<uint8_t> copyBytes;
    TIndexPage copy;
    if (!leaf) {
      copyBytes.assign(got->bytes, got->bytes + PackedPageSize(got->count, ki.keyLength));
      copy = *got;
      copy.bytes = copyBytes.data();
      copy.node = nullptr;
    }
    const TIndexPage& p = leaf ? *got : copy;
    const bool isRoot = depth == 1;
    if (p.count < (isRoot ? 1 : kHalfPage) || p.count > kItemsPerPage)
      return Bad("page " + std::to_string(page) + " holds " + std::to_string(p.count) + " items");
    auto less = [&](const TPageItem& a, const TPageItem& b) {
      const int c = CompareKeyBytes(a.key, a.len, b.key, b.len);
      return c < 0 || (c == 0 && ki.duplicates && a.record < b.record);
    };
    for (int i = 1; i <= p.count; ++i) {
      const TPageItem it = p.item(i);
      if (it.len > ki.keyLength) return Bad("key longer than the index's");
      if (i > 1 && !less(p.item(i - 1), it)) return Bad("items out of order in page " + std::to_string(page));
    }
    // The page is in order, so its ends decide the subtree's bounds.
    if (lo && !less(*lo, p.item(1))) return Bad("item below its subtree's bound in page " + std::to_string(page));
    if (hi && !less(p.item(p.count), *hi)) return Bad("item above its subtree's bound in page " + std::to_string(page));
    keys += p.count;
    if (p.isLeaf()) {
      for (int i = 1; i <= p.count; ++i)
        if (p.child(i) != 0) return Bad("leaf with a child link");
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) return Bad("leaves at different depths");
      return true;
    }
    for (int s = 0; s <= p.count; ++s) {
      if (p.childAt(s) == 0) return Bad("inner page without a child");
      const TPageItem below = p.item(std::max(s, 1)), above = p.item(std::min(s + 1, int(p.count)));
      if (!Walk(p.childAt(s), depth + 1, s == 0 ? lo : &below, s == p.count ? hi : &above)) return false;
    }
    return true;
  }
};

}  // namespace

bool CheckIndexTree(TFileBlock* fb, int index, std::string* problem) {
  TEngineCall call(fb, IndexFlags(kFlagsKeyRead, index));
  if (!call) return false;
  const TKeyInfo& ki = fb->keys[size_t(index)];
  TTreeCheck c{*fb, index, ki, problem, -1, 0, std::vector<uint8_t>(size_t(ki.highest) + 1, 0), 0};
  if (ki.root != 0 && !c.Walk(ki.root, 1, nullptr, nullptr)) return false;
  if (c.keys != ki.keyCount)
    return c.Bad("key count " + std::to_string(ki.keyCount) + ", tree holds " + std::to_string(c.keys));
  // Every page of the index is either in the tree or in the free chain.
  int32_t freePages = 0;
  for (int32_t f = ki.firstFree; f != -1; ++freePages) {
    if (f < 1 || f > ki.highest) return c.Bad("free chain leaves the index");
    if (c.seen[size_t(f)]) return c.Bad("free page also in use or freed twice");
    c.seen[size_t(f)] = 2;
    int32_t link = 0;
    if (!CachedFreeLink(*fb, index, f, link)) {
      uint8_t b[4];
      if (!WriteHeldIndexPages(*fb) || !FileReadAt(fb->index, IndexPagePosition(*fb, index, f), 4, b))
        return c.Bad("free page unreadable");
      link = GetLEI32(b);
    }
    f = link;
  }
  if (freePages != ki.freeCount) return c.Bad("free count differs from the free chain");
  if (int64_t(c.inTree) + freePages != ki.highest) return c.Bad("pages lost from tree and chain");
  return true;
}

}  // namespace orb::recfile
