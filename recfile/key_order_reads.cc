#include "recfile/key_order_reads.h"

#include <algorithm>
#include <cstring>

#include "recfile/btree.h"
#include "recfile/damage.h"
#include "recfile/data_file.h"
#include "recfile/record_ops.h"

namespace orb::recfile {
namespace {

// A full batch: this many entries, and no more than a megabyte of their
// records. The first batch of a walk (and after a search) steps for
// kFirstEntries, each next one for twice the one before.
constexpr size_t kBatchEntries = 4096;
constexpr size_t kBatchBytes = size_t(1) << 20;
constexpr size_t kFirstEntries = 32;
// Records of a batch read in one read of the stretch between them while
// the slots between two of them hold no more than kJoinGap bytes (a read
// of its own costs about as much as that many bytes read along), up to
// kStretchBytes in all.
constexpr int64_t kJoinGap = 8192;
constexpr int64_t kStretchBytes = 262144;

}  // namespace

TKeyOrderReader::TKeyOrderReader(TRecordFile* table, int index) : table_(table), index_(index) {
  // A table that is not open when the walk begins is walked one step at a
  // time (the steps warn as theirs do).
  if (table != nullptr && table->Magic == RecordFileOpenMagic && table->Block != nullptr) {
    length_ = size_t(table->Block->keys[0].length);
    if (length_ > 0) capacity_ = std::clamp<size_t>(kBatchBytes / length_, 1, kBatchEntries);
  }
  want_ = std::min(kFirstEntries, capacity_);
}

bool TKeyOrderReader::Batched() const {
  const TFileBlock* fb = table_ != nullptr && table_->Magic == RecordFileOpenMagic ? table_->Block : nullptr;
  return capacity_ != 0 && fb != nullptr && fb->network == nullptr && index_ >= 1 && index_ <= fb->indexCount &&
         size_t(fb->keys[0].length) == length_;
}

TKeyOrderReader::TDataStamp TKeyOrderReader::DataNow() const {
  const TFileBlock& fb = *table_->Block;
  return {table_->Block, fb.slotWrites, fb.keys[0].highest, fb.keys[0].freeCount};
}

void TKeyOrderReader::Forget() {
  count_ = next_ = 0;
  handed_ = 0;
  failed_ = false;
}

bool TKeyOrderReader::BatchStands() {
  if (!Batched() || table_->Block != data_.block) {
    Forget();
    return false;
  }
  TKeyInfo& ki = table_->Block->keys[size_t(index_)];
  if (ki.treeChanges != treeChanges_ || ki.keyCount != keyCount_) {
    // Every change of the tree takes the cursor's validity: the next step
    // looks for the last entry handed out again and goes on after it. A
    // fill that reached the end left the cursor at none.
    Forget();
    ki.cursorValid = 0;
    if (ki.depth == 0 && ki.root != 0) ki.depth = 1;
    return false;
  }
  const bool moved =
      ki.depth != depth_ || ki.cursorValid != cursorValid_ ||
      !std::equal(ki.path.begin(), ki.path.begin() + ki.depth, path_.begin(),
                  [](const TCursorLevel& a, const TCursorLevel& b) { return a.page == b.page && a.slot == b.slot; });
  // A cursor put elsewhere (a search, a clearing of the position) is where
  // the walk goes on from.
  if (moved) Forget();
  return !moved;
}

void TKeyOrderReader::Fill(const std::string& key, int32_t number) {
  Forget();
  TFileBlock* fb = table_->Block;
  const TKeyInfo& ki = fb->keys[size_t(index_)];
  const size_t want = want_;
  want_ = std::min(want_ * 2, capacity_);
  if (entries_.size() < want) entries_.resize(want);
  // The first step takes the entry the caller holds (where the cursor is to
  // be found again), each next one the step before.
  std::string k = key;
  int32_t n = number;
  while (count_ < want) {
    const bool ok = EngineNextKey(fb, index_, k, n);
    if (!ok || !EngineStatus().ok) {
      failed_ = true;
      failedAnswer_ = ok;
      failure_ = EngineStatus();
      break;
    }
    TEntry& e = entries_[count_++];
    e.key = k;
    e.number = n;
    e.walked = ki.walked;
    e.direction = ki.walkDirection;
  }
  handed_ = count_;
  treeChanges_ = ki.treeChanges;
  keyCount_ = ki.keyCount;
  depth_ = ki.depth;
  cursorValid_ = ki.cursorValid;
  std::copy(ki.path.begin(), ki.path.end(), path_.begin());
  ReadRecords();
  data_ = DataNow();
  ResetEngineStatus();
}

void TKeyOrderReader::ReadRecords() {
  TFileBlock* fb = table_->Block;
  const int64_t length = int64_t(length_);
  const int32_t highest = fb->keys[0].highest;
  order_.clear();
  for (size_t i = 0; i < count_; ++i) {
    entries_[i].read = false;
    // A number outside the slots is read alone when asked for, with the
    // failure a read of it gives.
    if (entries_[i].number >= 0 && entries_[i].number <= highest)
      order_.push_back(uint64_t(entries_[i].number) << 32 | i);
  }
  std::sort(order_.begin(), order_.end());
  if (records_.size() < count_ * length_) records_.resize(count_ * length_);
  const auto numberAt = [&](size_t i) { return int32_t(order_[i] >> 32); };
  const auto entryAt = [&](size_t i) { return uint32_t(order_[i]); };
  for (size_t i = 0; i < order_.size();) {
    const int32_t first = numberAt(i);
    int32_t last = first;
    size_t j = i + 1;
    while (j < order_.size() && (int64_t(numberAt(j)) - last - 1) * length <= kJoinGap &&
           (int64_t(numberAt(j)) - first + 1) * length <= kStretchBytes)
      last = numberAt(j++);
    const int32_t slots = last - first + 1;
    uint8_t* into = records_.data() + size_t(entryAt(i)) * length_;
    if (slots > 1) {
      // Taken once at its full size: a stretch is never longer.
      if (stretch_.empty()) stretch_.resize(size_t(kStretchBytes));
      into = stretch_.data();
    }
    const int32_t got = EngineReadRecordRun(fb, first, slots, into);
    for (; i < j; ++i) {
      const int32_t number = numberAt(i);
      const uint32_t entry = entryAt(i);
      if (number - first >= got) continue;
      if (slots > 1)
        std::memcpy(records_.data() + size_t(entry) * length_, into + size_t(number - first) * length_, length_);
      entries_[entry].read = true;
    }
  }
}

bool TKeyOrderReader::HandOutFailure(std::string& key, int32_t& number) {
  // The failed step's outcome where its one-at-a-time call gives it: its
  // retries, its report and the damage it met.
  Forget();
  EngineStatus() = failure_;
  table_->RetryElapsed = 0;
  TFileBlock* fb = table_->Block;
  const bool ok = RetryReadOp(table_, failedAnswer_, [&] { return EngineNextKey(fb, index_, key, number); });
  return KeyStepDone(table_, ok);
}

bool TKeyOrderReader::Next(std::string& key, int32_t& number) {
  if ((next_ < count_ || failed_) && BatchStands()) {
    if (next_ == count_) return HandOutFailure(key, number);
    TEntry& e = entries_[next_];
    handed_ = next_++;
    key.swap(e.key);
    number = e.number;
    table_->RetryElapsed = 0;
    ResetEngineStatus();
    return true;
  }
  if (!Batched()) {
    Forget();
    return NextKeyEntry(table_, key, number, index_);
  }
  Fill(key, number);
  if (count_ == 0) return HandOutFailure(key, number);
  return Next(key, number);
}

bool TKeyOrderReader::Read(uint8_t* buffer, int32_t number) {
  if (handed_ < count_ && entries_[handed_].number == number && entries_[handed_].read && Batched() &&
      DataNow() == data_) {
    std::memcpy(buffer, records_.data() + handed_ * length_, length_);
    table_->RetryElapsed = 0;
    ResetEngineStatus();
    return true;
  }
  return ReadRecordAt(table_, buffer, number);
}

bool TKeyOrderReader::ReadNext(uint8_t* buffer, int32_t& number, std::string& key) {
  if (!Next(key, number)) return EndOfKeyedWalk(table_, index_);
  const bool batched = handed_ < count_;
  const int32_t walked = batched ? entries_[handed_].walked : table_->Block->keys[size_t(index_)].walked;
  const int8_t direction = batched ? entries_[handed_].direction : table_->Block->keys[size_t(index_)].walkDirection;
  const bool read = Read(buffer, number);
  return TakeWalkedRecord(table_, buffer, read, index_, key, walked, direction);
}

bool TKeyOrderReader::SearchAtLeast(std::string& key, int32_t& number) {
  Forget();
  want_ = std::min(kFirstEntries, capacity_);
  return SearchKeyAtLeast(table_, key, number, index_);
}

}  // namespace orb::recfile
