// The key order of a linking file: its sorting by the linking key (in
// memory, or in sorted runs merged), the walk in that order and the
// deferral of the keys of records appended in a run, added at its end.
#include "ledger/core/link_files.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/normalisers.h"
#include "common/amount_pictures.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_sort_key.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/gathered_writes.h"
#include "recfile/containers/copy_bytes.h"
#include "recfile/containers/key_runs.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

bool ExclusiveProcessing() { return shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat"); }

}  // namespace

namespace {

// Keys sorted in memory at a time (some 3 MB); more go to sorted runs in
// temporary files and are merged.
constexpr size_t kSortBatch = 65536;
// Records carried at a time by a walk in key order (part records: some
// 4 MB).
constexpr size_t kWalkBatch = 32768;

// The live records from `first` on, each handed to `take` with its record
// number where it stands in the run just read (valid for the call), in
// record order. False when a record could not be read (reported; the rest
// are still read), the user broke the reading off (progress on) or `take`
// refused a record (the rest are not read).
template <typename TTake>
bool ScanLiveViews(recfile::TRecordFile* file, int32_t first, bool progress, TTake&& take) {
  bool ok = true;
  const int32_t size = recfile::FileSizeInRecords(file);
  const uint32_t total = uint32_t(std::max(size - 1, 0));
  recfile::TRecordRunReader reader(file);
  for (int32_t i = first; i < size; ++i) {
    if (progress) {
      progress::Show(uint32_t(i), total);
      if (progress::Interrupted()) return false;
    }
    const uint8_t* view = reader.View(i);
    if (view == nullptr) {
      recfile::ReportRecordFileError(file);
      recfile::ResetEngineStatus();
      ok = false;
      continue;
    }
    if (recfile::IsPointerSet(view)) continue;
    if (!take(i, *reinterpret_cast<const TLinkRecord*>(view))) return false;
  }
  return ok;
}

// ScanLiveViews with each record read into r, which holds the last one
// read afterwards.
template <typename TTake>
bool ScanLiveRecords(recfile::TRecordFile* file, int32_t first, bool progress, TLinkRecord& r, TTake&& take) {
  return ScanLiveViews(file, first, progress, [&](int32_t i, const TLinkRecord& view) {
    std::memcpy(static_cast<void*>(&r), &view, sizeof r);
    return take(i, r);
  });
}

// The sort keys of the live records from `first` on under the current
// month type, each handed to `add` with its record number and the record
// (read into r), in record order; records whose key is empty are left out.
// False as ScanLiveRecords.
template <typename TAdd>
bool ScanSortKeys(recfile::TRecordFile* file, int32_t first, bool progress, TLinkRecord& r, TAdd&& add) {
  const uint8_t type = CurrentMonthType();
  char key[kLinkKeyLength];
  TLinkKeyAccounts accounts;
  return ScanLiveRecords(file, first, progress, r, [&](int32_t i, const TLinkRecord& read) {
    const size_t length = LinkSortKeyTo(key, read, type, &accounts);
    return length == 0 || add(std::string_view(key, length), i, read);
  });
}

// The pair into index 1 of the file, whose keys come in key order; a key
// that cannot be added is reported and clears ok.
void AddIndexKey(recfile::TKeysInOrder& adds, recfile::TRecordFile* file, std::string_view key, int32_t record,
                 bool& ok) {
  if (!adds.Add(key, record)) {
    recfile::ReportRecordFileError(file);
    recfile::ResetEngineStatus();
    ok = false;
  }
}

// Runs whose pairs go into index 1 of the file in key order; a key that
// cannot be added is reported and clears ok (the rest are still added).
std::unique_ptr<recfile::TKeyRuns> IndexKeyRuns(recfile::TRecordFile* file, bool& ok) {
  return std::make_unique<recfile::TKeyRuns>(
      [adds = std::make_shared<recfile::TKeysInOrder>(file, 1), file, &ok](std::string_view key, int32_t record,
                                                                           std::string_view) {
        AddIndexKey(*adds, file, key, record, ok);
        return true;
      },
      kSortBatch);
}

// The sort keys of the live records from `first` on into index 1, in key
// order (a key's records in record order, as the tree keeps them): each
// insert then lands beside the one before, in pages the cache holds, and
// every leaf is written once, where record order would send every insert
// to another leaf. The index is the same. r is the buffer the records are
// read into.
bool InsertSortKeys(recfile::TRecordFile* file, int32_t first, bool progress, TLinkRecord& r) {
  bool ok = true;
  const std::unique_ptr<recfile::TKeyRuns> keys = IndexKeyRuns(file, ok);
  if (!ScanSortKeys(file, first, progress, r, [&](std::string_view key, int32_t i, const TLinkRecord&) {
        keys->Add(key, i);
        return true;
      }))
    ok = false;
  if (!keys->Finish()) ok = false;
  return ok;
}

// The window of a sort under the current month type.
class TSortProgress {
 public:
  TSortProgress() {
    progress::Open(std::string("SPOJOVACÍ SOUBOR"_kam));
    progress::SetLine2(std::string("Třídění vět: ["_kam) + std::to_string(unsigned(CurrentMonthType())) + "]");
    progress::SetLine3(shell::Naming().UcetniObdobi);
  }
  ~TSortProgress() { progress::Close(); }
  TSortProgress(const TSortProgress&) = delete;
  TSortProgress& operator=(const TSortProgress&) = delete;
};

}  // namespace

namespace {

// The deferral under way: AppendLinkRecord hands it each record's key.
TDeferredLinkKeys* gDeferredLinkKeys = nullptr;

// The block a deferral's spilled keys are written in, and read in where
// the stretches are few; the read blocks of all stretches together at most.
constexpr size_t kSpillBlock = 65536;
constexpr size_t kSpillBlocks = 1048576;

// A key's bytes as 8-byte words, zero past its end (kKeyWords of them).
constexpr size_t kKeyWords = (kLinkKeyLength + 7) / 8;

// What a record held has for its key: the key's index + 1, kNoKey for
// none (the record stays out of the index); two bytes.
constexpr uint16_t kNoKey = 0;
// The distinct keys held at a time at most.
constexpr size_t kMostKeys = UINT16_MAX;

struct TKey {
  uint32_t word;    // its first word in words
  uint32_t length;  // in bytes
};

// Distinct keys, each by its index: its bytes zero-filled to whole words.
struct TKeyTable {
  std::vector<uint64_t> words;
  std::vector<TKey> keys;

  std::string_view KeyOf(uint32_t i) const {
    return {reinterpret_cast<const char*>(words.data() + keys[i].word), keys[i].length};
  }
  // The keys' indexes in key order.
  std::vector<uint32_t> KeyOrder() const {
    std::vector<uint32_t> order(keys.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return KeyOf(a) < KeyOf(b); });
    return order;
  }
};

// Records counted out by key: for the key at each place of a key order the
// start of its records (in record order) in `records`, up to the start of
// the next (one start more than there are keys); the records without a
// key after them.
struct TCounted {
  std::vector<uint32_t> begin;
  std::unique_ptr<int32_t[]> records;
};

// The `count` records numbered from `first` on, whose keys (each key's
// index + 1, or kNoKey) `spans` hands to the function it is given a
// stretch at a time, counted out by the keys of `order` (a counting sort:
// each key's records stay in record order).
template <typename TSpans>
TCounted CountOut(const std::vector<uint32_t>& order, size_t count, TSpans&& spans, int32_t first) {
  // A count for no key and for each key: a record without a key needs no
  // test of its own.
  const std::unique_ptr<uint32_t[]> next(new uint32_t[order.size() + 1]());
  spans([&](const uint16_t* in, size_t n) {
    for (size_t i = 0; i < n; ++i) ++next[in[i]];
  });
  TCounted c;
  c.begin.resize(order.size() + 1);
  uint32_t sum = 0;
  for (size_t o = 0; o < order.size(); ++o) {
    const uint32_t k = order[o] + 1;
    c.begin[o] = sum;
    const uint32_t n = next[k];
    next[k] = sum;
    sum += n;
  }
  c.begin[order.size()] = sum;
  next[kNoKey] = sum;
  c.records.reset(new int32_t[std::max<size_t>(count, 1)]);
  int32_t* const out = c.records.get();
  int32_t record = first;
  spans([&](const uint16_t* in, size_t n) {
    for (size_t i = 0; i < n; ++i) out[next[in[i]]++] = record++;
  });
  return c;
}

// Bytes put one after the other from a place of a file on, written a block
// at a time.
class TSpillWriter {
 public:
  TSpillWriter(int fd, int64_t at) : fd_(fd), at_(at) {}
  TSpillWriter(const TSpillWriter&) = delete;
  TSpillWriter& operator=(const TSpillWriter&) = delete;
  void Put(const void* bytes, size_t n) {
    const char* p = static_cast<const char*>(bytes);
    if (out_.empty() && n >= kSpillBlock) {
      Write(p, n);
      return;
    }
    if (out_.capacity() == 0) out_.reserve(kSpillBlock);
    while (n > 0) {
      const size_t room = std::min(n, kSpillBlock - out_.size());
      out_.insert(out_.end(), p, p + room);
      p += room;
      n -= room;
      if (out_.size() == kSpillBlock) Flush();
    }
  }
  // The place after the bytes put.
  int64_t End() const { return at_ + int64_t(out_.size()); }
  // The bytes still held written; false where any could not be.
  bool Close() {
    Flush();
    return written_;
  }

 private:
  void Flush() {
    Write(out_.data(), out_.size());
    out_.clear();
  }
  void Write(const char* p, size_t n) {
    for (size_t done = 0; written_ && done < n;) {
      const ssize_t w = ::pwrite(fd_, p + done, n - done, off_t(at_));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) written_ = false;
      else done += size_t(w), at_ += w;
    }
  }
  int fd_;
  int64_t at_;
  bool written_ = true;
  std::vector<char> out_;
};

// A stretch of a file read one after the other, a block at a time (large
// reads straight into their place).
class TSpillReader {
 public:
  TSpillReader(int fd, int64_t start, int64_t end, size_t block)
      : fd_(fd), next_(start), end_(end), blockSize_(block) {}
  bool AtEnd() const { return at_ == filled_ && next_ == end_; }
  // The next n bytes to out; false where the stretch ends before them or
  // could not be read.
  bool Bytes(void* out, size_t n) {
    char* p = static_cast<char*>(out);
    while (n > 0) {
      if (at_ == filled_) {
        if (n >= blockSize_) {
          const size_t got = Read(p, n);
          if (got == 0) return false;
          p += got;
          n -= got;
          continue;
        }
        if (block_.empty()) block_.resize(size_t(std::min<int64_t>(int64_t(blockSize_), end_ - next_)));
        at_ = 0;
        filled_ = Read(block_.data(), block_.size());
        if (filled_ == 0) return false;
      }
      const size_t taken = std::min(n, filled_ - at_);
      std::memcpy(p, block_.data() + at_, taken);
      at_ += taken;
      p += taken;
      n -= taken;
    }
    return true;
  }

 private:
  // Up to n bytes from the next place; 0 at the stretch's end or where
  // they could not be read.
  size_t Read(char* out, size_t n) {
    const size_t want = size_t(std::min<int64_t>(int64_t(n), end_ - next_));
    if (want == 0) return 0;
    ssize_t got = 0;
    do got = ::pread(fd_, out, want, off_t(next_));
    while (got < 0 && errno == EINTR);
    if (got <= 0) return 0;
    next_ += got;
    return size_t(got);
  }
  int fd_;
  int64_t next_, end_;
  size_t blockSize_;
  std::vector<char> block_;
  size_t at_ = 0, filled_ = 0;
};

// A run of the spill file, the records of a stretch counted out by key:
// each key in key order as its length and the number of its records, its
// bytes and the records' numbers (in record order), read back a key at a
// time.
class TCountedRunReader {
 public:
  TCountedRunReader(int fd, int64_t start, int64_t end, size_t block) : in_(fd, start, end, block) {}
  bool has = false;
  bool broken = false;  // the run ended within a key or could not be read
  std::string key;
  uint32_t count = 0;  // the records of the key
  // The run's next key; false at its end.
  bool NextKey() {
    has = false;
    if (in_.AtEnd()) return false;
    uint32_t head[2];
    if (!in_.Bytes(head, sizeof head)) return Broken();
    key.resize(head[0]);
    if (!in_.Bytes(key.data(), key.size())) return Broken();
    count = head[1];
    has = true;
    return true;
  }
  // The records of the key read last after those in `records`.
  void Records(std::vector<int32_t>& records) {
    const size_t had = records.size();
    records.resize(had + count);
    if (!in_.Bytes(records.data() + had, size_t(count) * sizeof(int32_t))) {
      records.resize(had);
      Broken();
    }
  }

 private:
  bool Broken() {
    broken = true;
    has = false;
    return false;
  }
  TSpillReader in_;
};

}  // namespace

size_t& DeferredLinkKeyLimit() {
  static size_t limit = 65536;
  return limit;
}

size_t& DeferredLinkBlockLimit() {
  static size_t limit = 65536;
  return limit;
}

// The keys of the appended records gathered by key: each distinct key's
// bytes once, found by a hash of its words in an open-addressed table, and
// for each record held (in record order) its key's index + 1, two bytes
// written one after the other in chunks. Handed on, the records are counted
// out by key (each key's records stay in record order) and the keys are
// sorted: the order of the pairs (the key's bytes, then the record number)
// without a sort of the records. Past the limits the records held go as
// they are, with the keys, to a stretch of a temporary file; at the end
// each stretch is counted out there, a piece at a time, and the pieces are
// merged by key.
struct TDeferredLinkKeys::TKeyBuckets {
  // The records held at most for each block of DeferredLinkBlockLimit (32
  // bytes of two-byte keys).
  static constexpr size_t kRecordsPerBlock = 16;
  // The keys of a chunk of the records held (64 KB).
  static constexpr size_t kChunk = 32768;
  // A slot of the table: the key's first word and length beside its index,
  // which most compares need alone.
  struct TSlot {
    uint64_t head = 0;
    uint32_t key = 0;  // the key's index + 1, 0 for a free slot
    uint32_t length = 0;
  };

  TKeyBuckets()
      : heldLimit(DeferredLinkBlockLimit() * kRecordsPerBlock),
        piece(std::max<size_t>(heldLimit / 2, 1)),
        keyLimit(std::min(DeferredLinkKeyLimit(), kMostKeys)) {}
  TKeyBuckets(const TKeyBuckets&) = delete;
  TKeyBuckets& operator=(const TKeyBuckets&) = delete;
  ~TKeyBuckets() {
    if (spill != nullptr) std::fclose(spill);
  }

  TKeyTable table;
  std::vector<TSlot> slots;
  size_t mask = 0;
  unsigned shift = 64;
  // The key of each record held (its index + 1), in chunks: the first at
  // place `base` (from the deferral's first record); those before the
  // chunk being filled, and the next place and the end of its room there.
  std::vector<std::unique_ptr<uint16_t[]>> chunks;
  size_t inChunksBefore = 0;
  uint16_t* chunk = nullptr;
  uint16_t* at = nullptr;
  uint16_t* end = nullptr;
  uint32_t base = 0;
  const size_t heldLimit;  // records held at most
  const size_t piece;      // records counted out at a time from the spill file
  const size_t keyLimit;   // distinct keys held at most

  size_t HeldCount() const { return inChunksBefore + size_t(at - chunk); }
  // The held records' keys to f, a chunk at a time.
  template <typename TF>
  void HeldSpans(TF&& f) const {
    size_t left = HeldCount();
    for (size_t i = 0; left > 0; ++i) {
      const size_t n = std::min(left, kChunk);
      f(chunks[i].get(), n);
      left -= n;
    }
  }
  // Room for the next record held; false past the records' limit.
  [[gnu::always_inline]] bool Room() { return at != end || NextChunk(); }
  // The chunk after the one filled (kept from the records spilled before
  // where there is one).
  [[gnu::noinline]] bool NextChunk() {
    const size_t held = HeldCount();
    if (held >= heldLimit) return false;
    const size_t i = held / kChunk;
    if (i == chunks.size()) chunks.push_back(std::make_unique_for_overwrite<uint16_t[]>(kChunk));
    chunk = at = chunks[i].get();
    inChunksBefore = held;
    end = chunk + std::min(kChunk, heldLimit - held);
    return true;
  }
  void ClearHeld() { inChunksBefore = 0, chunk = at = end = nullptr; }
  void ClearKeys() {
    table.words.clear();
    table.keys.clear();
    slots.clear();
    mask = 0;
    shift = 64;
  }

  // The slot where a key's search starts: the top bits of products that
  // every bit of the key reaches.
  size_t Place(const uint64_t* key, size_t count) const {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (size_t i = 0; i < count; ++i) h = (h ^ key[i]) * 0xFF51AFD7ED558CCDULL;
    return size_t(h >> shift);
  }
  // The next record (at place base + HeldCount()) under the key, whose
  // words are zero past its length; false, nothing taken, where that would
  // pass the limits.
  bool Take(const uint64_t* key, size_t length) {
    const size_t count = (length + 7) / 8;
    if (slots.empty() || !Room()) return TakeNew(key, length);
    for (size_t place = Place(key, count);; place = (place + 1) & mask) {
      const TSlot& s = slots[place];
      if (s.key == 0) break;
      if (s.head == key[0] && s.length == length &&
          (count == 1 || std::equal(key + 1, key + count, table.words.begin() + table.keys[s.key - 1].word + 1))) {
        *at++ = uint16_t(s.key);
        return true;
      }
    }
    return TakeNew(key, length);
  }
  // The next record under the key of one word (zero past its length)
  // where that key is held already and the records held are within their
  // limit; false, nothing taken, otherwise (Take decides).
  [[gnu::always_inline]] bool TakeHeldWord(uint64_t key, uint32_t length) {
    if (slots.empty() || !Room()) return false;
    for (size_t place = Place(&key, 1);; place = (place + 1) & mask) {
      const TSlot& s = slots[place];
      if (s.key == 0) return false;
      if (s.head == key && s.length == length) {
        *at++ = uint16_t(s.key);
        return true;
      }
    }
  }
  // The next record's key under the month type taken (a record without
  // one is held as such).
  [[gnu::always_inline]] bool TakeRecord(const TLinkRecord& r, uint8_t type) {
    if (LinkKeyIsTheAccounts(type)) {
      const uint64_t key = AccountKeyWord(r, type);
      return Take(&key, kAccountKeyLength);
    }
    uint64_t key[kKeyWords] = {};
    const size_t length = LinkSortKeyTo(reinterpret_cast<char*>(key), r, type);
    if (length != 0) return Take(key, length);
    if (!Room()) return false;
    *at++ = kNoKey;
    return true;
  }
  // Take of a key not yet met (or past the records' limit).
  [[gnu::noinline]] bool TakeNew(const uint64_t* key, size_t length) {
    if (!Room()) return false;
    const size_t count = (length + 7) / 8;
    if (slots.empty()) Rehash(4096);
    std::vector<uint64_t>& words = table.words;
    std::vector<TKey>& keys = table.keys;
    size_t place = Place(key, count);
    for (; slots[place].key != 0; place = (place + 1) & mask)
      if (slots[place].head == key[0] && slots[place].length == length &&
          std::equal(key + 1, key + count, words.begin() + keys[slots[place].key - 1].word + 1)) {
        *at++ = uint16_t(slots[place].key);
        return true;
      }
    if (keys.size() >= keyLimit) return false;
    keys.push_back({uint32_t(words.size()), uint32_t(length)});
    words.insert(words.end(), key, key + count);
    slots[place] = {key[0], uint32_t(keys.size()), uint32_t(length)};
    *at++ = uint16_t(keys.size());
    // Kept at most a quarter full: a search mostly ends at its first slot.
    if (keys.size() * 4 > slots.size()) Rehash(slots.size() * 2);
    return true;
  }
  void Rehash(size_t size) {
    slots.assign(size, TSlot{});
    mask = size - 1;
    shift = 64 - unsigned(std::countr_zero(size));
    for (uint32_t i = 0; i < table.keys.size(); ++i) {
      const TKey& k = table.keys[i];
      size_t place = Place(table.words.data() + k.word, (k.length + 7) / 8);
      while (slots[place].key != 0) place = (place + 1) & mask;
      slots[place] = {table.words[k.word], i + 1, k.length};
    }
  }
  // Every pair to `take` (key, record place) in record order.
  template <typename TTake>
  void HandOn(TTake&& take) const {
    uint32_t place = base;
    HeldSpans([&](const uint16_t* in, size_t n) {
      for (size_t i = 0; i < n; ++i, ++place)
        if (in[i] != kNoKey) take(table.KeyOf(in[i] - 1u), place);
    });
  }
  // The keys in key order to `take`, each with the records of its places
  // (from the deferral's first record `first`) in record order: those held
  // counted out at once, or, with keys spilled (after CountOutStretches),
  // those of the spill file's runs merged, a key's records handed on at
  // most `piece` at a time. False when a run could not be read back (the
  // keys read so far were handed on).
  template <typename TTake>
  bool HandOnRuns(int32_t first, TTake&& take) const {
    if (runs.empty()) {
      if (HeldCount() == 0) return true;
      const std::vector<uint32_t> order = table.KeyOrder();
      const TCounted counted = CountOut(
          order, HeldCount(), [&](auto&& f) { HeldSpans(f); }, first + int32_t(base));
      for (size_t o = 0; o < order.size(); ++o)
        if (const uint32_t count = counted.begin[o + 1] - counted.begin[o]; count != 0)
          take(table.KeyOf(order[o]), counted.records.get() + counted.begin[o], size_t(count));
      return true;
    }
    std::vector<TCountedRunReader> readers;
    readers.reserve(runs.size());
    // The runs' read blocks together within kSpillBlocks.
    const size_t block = std::clamp(kSpillBlocks / runs.size(), size_t(4096), kSpillBlock);
    for (const auto& [start, end] : runs) readers.emplace_back(fileno(spill), start, end, block);
    for (TCountedRunReader& r : readers) r.NextKey();
    // The runs at a key, the smallest key (then the earliest run) on top.
    auto later = [&](size_t a, size_t b) {
      const int c = readers[a].key.compare(readers[b].key);
      return c != 0 ? c > 0 : a > b;
    };
    std::vector<size_t> heap;
    for (size_t i = 0; i < readers.size(); ++i)
      if (readers[i].has) heap.push_back(i);
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<int32_t> records;
    std::string key;
    while (!heap.empty()) {
      key.assign(readers[heap[0]].key);
      records.clear();
      // The key's records of each run in the order of the runs.
      while (!heap.empty() && readers[heap[0]].key == key) {
        std::pop_heap(heap.begin(), heap.end(), later);
        TCountedRunReader& r = readers[heap.back()];
        if (!records.empty() && records.size() + r.count > piece) {
          take(std::string_view(key), records.data(), records.size());
          records.clear();
        }
        r.Records(records);
        if (r.NextKey()) std::push_heap(heap.begin(), heap.end(), later);
        else heap.pop_back();
      }
      if (!records.empty()) take(std::string_view(key), records.data(), records.size());
    }
    for (const TCountedRunReader& r : readers)
      if (r.broken) return false;
    return true;
  }
  // The records held and the keys to a stretch at the end of the spill
  // file as they are, and the records held emptied (the keys too where
  // they reached their limit); false, nothing changed, where the file
  // cannot be made or written (or no key limit lets a key be held).
  bool Spill() {
    if (keyLimit == 0 || heldLimit == 0 || !SpillHeld()) return false;
    ClearHeld();
    if (table.keys.size() >= keyLimit) ClearKeys();
    return true;
  }
  // With keys spilled, the records held spilled too and each stretch of
  // the file counted out by key into runs at its end, `piece` records at a
  // time, the records numbered from the deferral's first record `first`;
  // false where the file could not be written or read back (nothing
  // handed on: the records are then read back).
  bool CountOutStretches(int32_t first) {
    if (stretches.empty()) return true;
    if (!SpillHeld()) return false;
    ClearHeld();
    chunks.clear();
    ClearKeys();
    const int fd = fileno(spill);
    TSpillWriter out(fd, spillEnd);
    TKeyTable t;
    std::vector<uint16_t> indexes;
    for (const auto& [start, end] : stretches) {
      TSpillReader in(fd, start, end, kSpillBlock);
      uint32_t head[4];
      if (!in.Bytes(head, sizeof head)) return false;
      t.keys.resize(head[0]);
      t.words.resize(head[1]);
      if (!in.Bytes(t.keys.data(), t.keys.size() * sizeof(TKey)) ||
          !in.Bytes(t.words.data(), t.words.size() * sizeof(uint64_t)))
        return false;
      const std::vector<uint32_t> order = t.KeyOrder();
      for (uint32_t done = 0; done < head[2];) {
        const size_t n = std::min<size_t>(piece, head[2] - done);
        indexes.resize(n);
        if (!in.Bytes(indexes.data(), n * sizeof(uint16_t))) return false;
        const TCounted c = CountOut(
            order, n, [&](auto&& f) { f(indexes.data(), n); }, first + int32_t(head[3] + done));
        const int64_t runStart = out.End();
        for (size_t o = 0; o < order.size(); ++o) {
          const uint32_t count = c.begin[o + 1] - c.begin[o];
          if (count == 0) continue;
          const TKey& k = t.keys[order[o]];
          const uint32_t keyHead[2] = {k.length, count};
          out.Put(keyHead, sizeof keyHead);
          out.Put(t.words.data() + k.word, k.length);
          out.Put(c.records.get() + c.begin[o], size_t(count) * sizeof(int32_t));
        }
        if (out.End() != runStart) runs.emplace_back(runStart, out.End());
        done += uint32_t(n);
      }
    }
    if (!out.Close()) return false;
    spillEnd = out.End();
    return true;
  }

  // The spill file (null until the first spill), its stretches, each the
  // records held at a spill as they were (the number of keys, of their
  // words and of the records and the place of the first, then the keys,
  // their words and the records' keys), and the runs
  // CountOutStretches made of them.
  std::FILE* spill = nullptr;
  std::vector<std::pair<int64_t, int64_t>> stretches, runs;
  int64_t spillEnd = 0;

 private:
  // The records held and the keys as they are to a stretch at the end of
  // the spill file (none where no record is held); false, nothing
  // changed, where the file cannot be made or written.
  bool SpillHeld() {
    const size_t count = HeldCount();
    if (count == 0) return true;
    if (spill == nullptr && (spill = std::tmpfile()) == nullptr) return false;
    TSpillWriter out(fileno(spill), spillEnd);
    const uint32_t head[4] = {uint32_t(table.keys.size()), uint32_t(table.words.size()), uint32_t(count), base};
    out.Put(head, sizeof head);
    out.Put(table.keys.data(), table.keys.size() * sizeof(TKey));
    out.Put(table.words.data(), table.words.size() * sizeof(uint64_t));
    HeldSpans([&](const uint16_t* in, size_t n) { out.Put(in, n * sizeof(uint16_t)); });
    if (!out.Close()) return false;
    stretches.emplace_back(spillEnd, out.End());
    spillEnd = out.End();
    base += uint32_t(count);
    return true;
  }
};

TDeferredLinkKeys::TDeferredLinkKeys(recfile::TRecordFile* file) {
  if (file == nullptr || file->IndexCount != 1) return;
  const int32_t size = recfile::FileSizeInRecords(file);
  const bool noFreeSlots = recfile::EngineStatus().ok && recfile::UsedRecordCount(file) == size - 1;
  recfile::ResetEngineStatus();
  if (!noFreeSlots) return;
  file_ = file;
  first_ = size;
  indexCount_ = file->IndexCount;
  file->IndexCount = 0;
  // The records come one after the other at the end: they go to the file
  // a megabyte at a time.
  recfile::GatherRecordWrites(file, true);
  recfile::ResetEngineStatus();
  buckets_ = std::make_unique<TKeyBuckets>();
  if (gDeferredLinkKeys == nullptr) gDeferredLinkKeys = this;
}

TDeferredLinkKeys::~TDeferredLinkKeys() {
  Finish();
  if (gDeferredLinkKeys == this) gDeferredLinkKeys = nullptr;
}

void TDeferredLinkKeys::SpillBuckets() {
  keys_ = IndexKeyRuns(file_, keyed_);
  buckets_->HandOn([&](std::string_view key, uint32_t r) { keys_->Add(key, first_ + int32_t(r)); });
  buckets_.reset();
}

bool TDeferredLinkKeys::SpillAndTake(const TLinkRecord& r, uint8_t type) {
  // Past the limits the keys held go to the spill file, and the record is
  // taken among none.
  if (buckets_->Spill() && buckets_->TakeRecord(r, type)) return true;
  // Keys spilled cannot go to the runs: the records are read back.
  if (!buckets_->stretches.empty()) buckets_.reset();
  return false;
}

void TDeferredLinkKeys::Appended(recfile::TRecordFile* file, const TLinkRecord& r, int32_t number) {
  TDeferredLinkKeys* d = gDeferredLinkKeys;
  if (d == nullptr || d->file_ != file) return;
  // Most records: the next one, its key an account whose records are held
  // already.
  if (TKeyBuckets* b = d->buckets_.get(); b != nullptr && number == d->first_ + d->appended_) {
    const uint8_t type = CurrentMonthType();
    if (LinkKeyIsTheAccounts(type) && b->TakeHeldWord(AccountKeyWord(r, type), uint32_t(kAccountKeyLength))) {
      ++d->appended_;
      return;
    }
  }
  d->AppendedOtherwise(r, number);
}

void TDeferredLinkKeys::AppendedOtherwise(const TLinkRecord& r, int32_t number) {
  if (!buckets_ && !keys_) return;
  // Only records that follow each other from the first one: any other
  // number and the records are read back instead.
  if (number != first_ + appended_) {
    buckets_.reset();
    keys_.reset();
    return;
  }
  ++appended_;
  const uint8_t type = CurrentMonthType();
  if (buckets_) {
    if (buckets_->TakeRecord(r, type) || SpillAndTake(r, type) || !buckets_) return;
    SpillBuckets();
  }
  // The key is written straight into the runs' batch.
  keys_->AddWritten(kLinkKeyLength, number, [&](char* out) {
    const size_t length = LinkSortKeyTo(out, r, type);
    return length == 0 ? recfile::TKeyRuns::kNoKey : length;
  });
}

bool TDeferredLinkKeys::Finish() {
  if (gDeferredLinkKeys == this) gDeferredLinkKeys = nullptr;
  if (file_ == nullptr) return true;
  recfile::TRecordFile* file = file_;
  file_ = nullptr;
  file->IndexCount = indexCount_;
  std::unique_ptr<recfile::TKeyRuns> keys = std::move(keys_);
  const std::unique_ptr<TKeyBuckets> buckets = std::move(buckets_);
  if (!recfile::GatherRecordWrites(file, false)) {
    recfile::ReportRecordFileError(file);
    return false;
  }
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  bool ok = false;
  recfile::TKeysInOrder adds(file, 1);
  // Every record since the first came through AppendLinkRecord: the keys
  // taken are all there are. Keys spilled are counted out in the spill
  // file first; where that cannot be, the records are read back.
  const bool taken = (keys || buckets) && first_ + appended_ == recfile::FileSizeInRecords(file) &&
                     (!buckets || buckets->CountOutStretches(first_));
  if (taken) {
    if (buckets) {
      // Each key's records go in as one run: a leaf takes those that fill
      // it at once.
      bool added = true;
      const bool read = buckets->HandOnRuns(first_, [&](std::string_view key, const int32_t* records, size_t count) {
        for (size_t done = 0; done < count;) {
          bool failed = false;
          done += adds.AddRun(key, records + done, count - done, failed);
          if (failed) {
            recfile::ReportRecordFileError(file);
            recfile::ResetEngineStatus();
            added = false;
          }
        }
      });
      // A run of the spill file that could not be read back left keys out
      // of the index.
      if (!read) {
        recfile::SetEngineError(10060);
        recfile::ReportRecordFileError(file);
        recfile::ResetEngineStatus();
      }
      ok = added && read;
    } else {
      ok = keys->Finish() && keyed_;
    }
  } else {
    keys.reset();
    TLinkRecord r{};
    ok = InsertSortKeys(file, first_, false, r);
  }
  if (ok) recfile::EngineStatus() = kept;
  return ok;
}

bool SortLinkFile(recfile::TRecordFile* file) {
  if (!LinkFileNeedsSort(file)) return true;
  const bool section = ExclusiveProcessing();
  if (section) {
    recfile::BeginRecordFileWrite(file);
    if (!recfile::EngineStatus().ok) return false;
  }
  bool ok = false;
  {
    TSortProgress window;
    ok = recfile::ClearIndex(file, 1);
    if (!ok) {
      WarningHook(BoxedLineHook(std::string("Nelze setřídit spojovací soubor !"_kam)));
    } else {
      ok = InsertSortKeys(file, 1, true, LinkFiles().Record);
    }
    recfile::FlushRecordFile(file);
    if (section) recfile::EndRecordFileWrite(file);
  }
  return ok;
}

bool WalkLinkFileInKeyOrder(recfile::TRecordFile* file, size_t bytes,
                            const std::function<bool(const std::string& key, const TLinkRecord& r)>& take,
                            uint32_t* keyCount) {
  if (file == nullptr) return false;
  bytes = std::min<size_t>(bytes, kLinkRecordLength);
  TLinkRecord r{};
  bool taken = true;
  recfile::TKeyRuns keys(
      [&, k = std::string()](std::string_view key, int32_t, std::string_view payload) mutable {
        k.assign(key);
        std::memcpy(static_cast<void*>(&r), payload.data(), payload.size());
        taken = take(k, r);
        return taken;
      },
      kWalkBatch);
  bool ok = false;
  uint32_t count = 0;
  {
    TSortProgress window;
    ok = ScanSortKeys(file, 1, true, r, [&](std::string_view key, int32_t i, const TLinkRecord& read) {
      keys.Add(key, i, std::string_view(reinterpret_cast<const char*>(&read), bytes));
      ++count;
      return true;
    });
  }
  if (!ok) return false;
  if (keyCount != nullptr) *keyCount = count;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return keys.Finish();
}

TLinkKeyWalk::TLinkKeyWalk(recfile::TRecordFile* file, TLinkReads reads)
    : file_(file), reads_(std::move(reads.stretches)), carry_(reads.carry), restore_(reads.restore) {
  if (reads_.empty()) carry_ = restore_ = nullptr;
}

TLinkKeyWalk::~TLinkKeyWalk() = default;

bool TLinkKeyWalk::Prepare() {
  if (file_ == nullptr) return false;
  if (!LinkFileNeedsSort(file_)) return true;
  fromIndex_ = false;
  keys_ = std::make_unique<recfile::TKeyRuns>(
      [this](std::string_view key, int32_t, std::string_view payload) {
        if (visit_ == nullptr) {
          handedEarly_ = true;
          return false;
        }
        if (reads_.empty()) {
          std::memcpy(static_cast<void*>(target_), payload.data(), payload.size());
        } else if (restore_ != nullptr) {
          restore_(reinterpret_cast<char*>(target_), payload.data());
        } else {
          auto* to = reinterpret_cast<char*>(target_);
          const char* from = payload.data();
          for (const TLinkStretch& s : reads_) {
            recfile::CopyBytes(to + s.at, from, s.length);
            from += s.length;
          }
        }
        return visitCall_(visit_, key);
      },
      kWalkBatch);
  bool ok = false;
  {
    TSortProgress window;
    // Each key and the stretches carried after it are written straight
    // into the batch's bytes from the run the records are read in.
    const uint8_t type = CurrentMonthType();
    TLinkKeyAccounts accounts;
    size_t carried = 0;
    for (const TLinkStretch& s : reads_) carried += s.length;
    if (reads_.empty()) carried = sizeof(TLinkRecord);
    ok = ScanLiveViews(file_, 1, true, [&](int32_t i, const TLinkRecord& read) {
      const char* bytes = reinterpret_cast<const char*>(&read);
      return keys_->AddWritten(
          kLinkKeyLength, i,
          [&](char* key) {
            const size_t length = LinkSortKeyTo(key, read, type, &accounts);
            return length == 0 ? recfile::TKeyRuns::kNoKey : length;
          },
          carried,
          [&](char* to) {
            if (reads_.empty()) {
              std::memcpy(to, bytes, sizeof read);
              return;
            }
            if (carry_ != nullptr) {
              carry_(to, bytes);
              return;
            }
            for (const TLinkStretch& s : reads_) {
              recfile::CopyBytes(to, bytes + s.at, s.length);
              to += s.length;
            }
          });
    });
  }
  if (!handedEarly_) return ok;
  // Without a temporary file the runs cannot wait for the walk: the index
  // is sorted instead.
  keys_.reset();
  fromIndex_ = true;
  recfile::ResetEngineStatus();
  return SortLinkFile(file_);
}

void TLinkKeyWalk::WalkBy(TLinkRecord& r, TVisitCall call, void* visit) {
  if (fromIndex_) {
    std::string key;
    int32_t number = 0;
    if (file_ != nullptr && recfile::ClearKeyPosition(file_, 1))
      while (recfile::ReadNextByKey(file_, LinkBytes(r), 1, number, key))
        if (!call(visit, key)) break;
  } else if (keys_) {
    target_ = &r;
    visitCall_ = call;
    visit_ = visit;
    keys_->Finish();
    keys_.reset();
    visit_ = nullptr;
  }
  recfile::ResetEngineStatus();
}

bool ScanLinkFileRecords(recfile::TRecordFile* file, const std::function<bool(const TLinkRecord& r)>& take) {
  if (file == nullptr) return false;
  TLinkRecord r{};
  TSortProgress window;
  return ScanLiveRecords(file, 1, true, r, [&](int32_t, const TLinkRecord& read) { return take(read); });
}

}  // namespace orb::ledger
