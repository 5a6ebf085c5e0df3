// The engine's adds and deletes of keys: one key by the change of the
// tree, or after the last one added into its leaf; a run of one key's
// records into the hinted leaf; the clearing of an index.
#include "recfile/btree.h"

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

using btree::FollowsLastInsert;
using btree::gInPlaceReshapes;
using btree::PutAfterLast;
using btree::ShareAtEndWithLeft;
using btree::SlotAfterLast;
using btree::TSearchKey;
using btree::TTreeChange;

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
