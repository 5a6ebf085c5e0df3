// Keys of an index to be built, put in key order in bounded memory.
//
// An index filled in one pass takes its entries fastest in key order: each
// insert lands beside the one before, in pages the page cache holds, and
// every leaf is written once. TKeyRuns gathers (key, record) pairs a batch
// at a time; a full batch is sorted and set aside in a temporary file (a
// run), and Finish hands every pair to its callback in the order of the
// pairs (the key's bytes, then the record number), the runs merged. The
// memory stays that of one batch and a read buffer per run, whatever the
// number of keys.
//
// A pair may carry bytes of its own (a payload: the part of the record a
// pass in key order reads), handed on with it; a pass then needs no read of
// the record in key order.
//
// The runs share one temporary file, each a stretch of it written a block
// at a time and read back a block at a time. A sorted batch whose first
// pair comes after the last pair of the run before it (keys gathered in
// their order) lengthens that run: keys that come in order are read back
// as one run, without a merge. The last batch is not written: Finish
// merges it from memory. Where no temporary file can be made (or a run
// cannot be written), a full batch goes to the callback at once, sorted
// only within itself: the index takes the same entries, only more slowly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orb::recfile {

class TKeyRuns {
 public:
  // False from the callback stops the walk (Finish then answers false).
  using TTake = std::function<bool(const std::string& key, int32_t record)>;
  using TTakeWithPayload = std::function<bool(std::string_view key, int32_t record, std::string_view payload)>;

  explicit TKeyRuns(TTake take, size_t batch = 65536);
  // Any callable of a TTakeWithPayload; kept as it is and called through a
  // plain function pointer, once for every pair.
  template <typename TTakeAny>
  requires std::is_invocable_r_v<bool, TTakeAny&, std::string_view, int32_t, std::string_view> TKeyRuns(TTakeAny take,
                                                                                                        size_t batch)
      : take_(new TTakeAny(std::move(take)), [](void* p) { delete static_cast<TTakeAny*>(p); }),
        call_([](void* p, std::string_view key, int32_t record, std::string_view payload) {
          return bool((*static_cast<TTakeAny*>(p))(key, record, payload));
        }),
        batch_(std::max<size_t>(batch, 1)) {}
  ~TKeyRuns();
  TKeyRuns(const TKeyRuns&) = delete;
  TKeyRuns& operator=(const TKeyRuns&) = delete;

  // False when a batch handed on at once was refused by the callback. Keys
  // and payloads are at most 65535 bytes each.
  bool Add(std::string_view key, int32_t record, std::string_view payload = {});
  // Add of a key written straight into the batch's bytes: `write` gets room
  // for `room` bytes and answers the key's length (at most `room`), or
  // kNoKey when the record has no key (nothing is added).
  static constexpr size_t kNoKey = size_t(-1);
  template <typename TWrite>
  bool AddWritten(size_t room, int32_t record, TWrite&& write) {
    const size_t at = bytes_.size();
    const size_t length = write(bytes_.Extend(room));
    bytes_.Truncate(length == kNoKey ? at : at + length);
    return length == kNoKey || Added(at, length, 0, record);
  }
  // AddWritten of a key with a payload of `payloadLength` bytes after it:
  // `writePayload` gets room for them right after the key's bytes, once
  // the key has been written (not for a record without a key).
  template <typename TWrite, typename TWritePayload>
  bool AddWritten(size_t room, int32_t record, TWrite&& write, size_t payloadLength, TWritePayload&& writePayload) {
    const size_t at = bytes_.size();
    char* const to = bytes_.Extend(room + payloadLength);
    const size_t length = write(to);
    if (length == kNoKey) {
      bytes_.Truncate(at);
      return true;
    }
    writePayload(to + length);
    bytes_.Truncate(at + length + payloadLength);
    return Added(at, length, payloadLength, record);
  }
  // Every pair not yet handed on, in order; false when the callback refused
  // one (the rest are not handed on).
  bool Finish();

 private:
  struct TEntry {
    // The key's first 8 bytes, big-endian, zero-filled: most compares end
    // there. (The sort puts in it the 8 bytes it orders by at the time.)
    uint64_t head;
    size_t at;  // the key's first byte in bytes_, the payload after it
    uint16_t keyLength, payloadLength;
    int32_t record;
  };
  // A run: its stretch of the temporary file.
  struct TRun {
    int64_t start, end;
  };
  std::string_view KeyOf(const TEntry& e) const { return {bytes_.data() + e.at, e.keyLength}; }
  std::string_view PayloadOf(const TEntry& e) const { return {bytes_.data() + e.at + e.keyLength, e.payloadLength}; }
  // The pair whose key (and payload after it) stands at `at` in bytes_
  // (Added the call of AddWritten, Note its body, inline in Add).
  bool Added(size_t at, size_t keyLength, size_t payloadLength, int32_t record);
  inline bool Note(size_t at, size_t keyLength, size_t payloadLength, int32_t record);
  void SortBatch();
  static TEntry* SortScratch(size_t n);
  // The n pairs from `at` on (their keys alike in the first `depth` bytes)
  // put in order, `other` the same room in the second buffer.
  bool SortByDistinctKeys(TEntry* at, TEntry* other, size_t n, size_t depth);
  void SortRange(TEntry* at, TEntry* other, size_t n, size_t depth, size_t* counts);
  // The two ways SortRange puts a range in the order of its heads (set at
  // `depth`) and length digits, keeping the order of equal ones.
  bool SortByRunsOfHeads(TEntry* a, TEntry* other, size_t n, size_t depth, uint64_t differ, bool lengths,
                         size_t* counts);
  void SortByHeadDigits(TEntry* a, TEntry* other, size_t n, uint64_t differ, bool lengths, size_t depth,
                        size_t* counts);
  void ClearBatch();
  bool HandBatchOn();
  bool Spill();
  bool FollowsLastRun() const;
  bool Merge();

  bool Take(std::string_view key, int32_t record, std::string_view payload) {
    return call_(take_.get(), key, record, payload);
  }

  std::unique_ptr<void, void (*)(void*)> take_;
  bool (*call_)(void*, std::string_view, int32_t, std::string_view);
  size_t batch_;
  std::vector<TEntry> entries_;
  // The length of the bytes every key of the batch begins with (those of
  // its first key): the keys are sorted by what follows those bytes, which
  // is where they differ.
  size_t common_ = 0;
  // Whether the records came in ascending order: the pairs of one key are
  // then in their order as they came, and a sort that keeps the order of
  // equal keys needs no look at the records.
  bool ascending_ = true;
  // Whether each pair of the batch came after the one before in the order
  // of the sort: the batch is then in order as it stands.
  bool inOrder_ = true;
  // The batch's bytes, grown without filling the room a key is then
  // written into (in place where the allocator can).
  class TBytes {
   public:
    TBytes() = default;
    ~TBytes() { std::free(data_); }
    TBytes(const TBytes&) = delete;
    TBytes& operator=(const TBytes&) = delete;
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }
    // Room for n more bytes at the end, counted in the size.
    char* Extend(size_t n) {
      if (n > capacity_ - size_) Grow(size_ + n);
      char* at = data_ + size_;
      size_ += n;
      return at;
    }
    void Truncate(size_t size) { size_ = size; }

   private:
    void Grow(size_t need);
    char* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
  };
  TBytes bytes_;
  std::FILE* file_ = nullptr;  // the runs' temporary file, made with the first run
  int64_t fileEnd_ = 0;        // where the next run starts
  std::vector<TRun> runs_;
  // The last pair of the last run.
  std::string lastKey_;
  int32_t lastRecord_ = 0;
  bool ok_ = true;
};

}  // namespace orb::recfile
