#include "recfile/containers/key_runs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "recfile/containers/copy_bytes.h"

namespace orb::recfile {
namespace {

// The block a run is written in, and read in where the runs are few.
constexpr size_t kRunBlock = 131072;
// The read blocks of a merge together at most: many runs read in smaller
// blocks, so that the memory of a merge does not grow with the runs.
constexpr size_t kMergeBlocks = 2097152;
// A run's read block at the least.
constexpr size_t kLeastRunBlock = 8192;

// A run's pair: a head of key length, payload length and record number,
// then the key and the payload.
struct TPairHead {
  uint16_t keyLength, payloadLength;
  int32_t record;
};
static_assert(sizeof(TPairHead) == 8);

inline uint64_t Load8(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// The n bytes at p (n at most 8) as a number whose lowest byte is the
// first, zero-filled. Where the 8 bytes that end with them may be read
// (`before` bytes of the same buffer stand before p) they are read at once
// and shifted; otherwise in pieces. Never a byte past the n, and no call.
inline uint64_t LoadUpTo8(const char* p, size_t n, size_t before) {
  if (n == 0) return 0;
  if (n + before >= 8) return Load8(p + n - 8) >> (8 * (8 - n));
  uint64_t x = 0;
  size_t i = 0;
  if (n & 4) {
    uint32_t y;
    std::memcpy(&y, p, 4);
    x = y;
    i = 4;
  }
  if (n & 2) {
    uint16_t y;
    std::memcpy(&y, p + i, 2);
    x |= uint64_t(y) << (8 * i);
    i += 2;
  }
  if (n & 1) x |= uint64_t(uint8_t(p[i])) << (8 * i);
  return x;
}

// The first 8 bytes of the n at p as a number that orders as the bytes do
// (zero-filled); `before` as for LoadUpTo8.
inline uint64_t HeadOf(const char* p, size_t n, size_t before) {
  return __builtin_bswap64(n >= 8 ? Load8(p) : LoadUpTo8(p, n, before));
}

// The order of the pairs whose keys agree in their first `from` bytes: the
// key's bytes (unsigned) from there, a key before its longer
// continuations, then the record number.
bool BeforeFrom(const char* a, size_t la, int32_t ra, const char* b, size_t lb, int32_t rb, size_t from) {
  const size_t n = std::min(la, lb);
  size_t i = from;
  for (; i + 8 <= n; i += 8) {
    const uint64_t x = Load8(a + i), y = Load8(b + i);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
  }
  if (i < n) {
    const uint64_t x = HeadOf(a + i, n - i, i), y = HeadOf(b + i, n - i, i);
    if (x != y) return x < y;
  }
  return la != lb ? la < lb : ra < rb;
}

// The order of the pairs, the heads their first 8 bytes: most compares end
// at the heads; equal heads of keys within 8 bytes leave only the lengths
// (a zero byte at the end against the fill) and the records.
inline bool Before(uint64_t headA, std::string_view a, int32_t recordA, uint64_t headB, std::string_view b,
                   int32_t recordB) {
  if (headA != headB) return headA < headB;
  if (a.size() <= 8 && b.size() <= 8) return a.size() != b.size() ? a.size() < b.size() : recordA < recordB;
  return BeforeFrom(a.data(), a.size(), recordA, b.data(), b.size(), recordB, 8);
}

bool WriteAt(int fd, const char* data, size_t size, int64_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
    at += n;
  }
  return true;
}

// One run of the merge: a stretch of the temporary file read back a block
// at a time, then (for the run the batch in memory goes on with, or for
// the batch alone) the sorted pairs of that batch. The pair it stands at
// stays valid until the next one is read; at its end its head is the
// highest, so that the heads alone mostly settle a match.
class TRunReader {
 public:
  TRunReader(int fd, int64_t start, int64_t end, size_t block) : fd_(fd), next_(start), end_(end) {
    if (start < end) block_.resize(block);
  }

  uint64_t head = 0;
  std::string_view key, payload;
  int32_t record = 0;
  bool ended = false;
  bool broken = false;  // the run ended within a pair or could not be read

  // The pairs of a sorted batch whose bytes are `bytes`, after the stretch.
  template <typename TEntry>
  void ThenBatch(const TEntry* first, const TEntry* last, const char* bytes) {
    memoryNext_ = first;
    memoryEnd_ = last;
    bytes_ = bytes;
    take_ = [](TRunReader& r) {
      const TEntry& e = *static_cast<const TEntry*>(r.memoryNext_);
      r.memoryNext_ = &e + 1;
      const char* p = r.bytes_ + e.at;
      r.key = {p, e.keyLength};
      r.payload = {p + e.keyLength, e.payloadLength};
      r.record = e.record;
      r.head = HeadOf(p, e.keyLength, e.at);
    };
  }

  // The run's next pair; false at its end (or when it cannot be read).
  bool Next() {
    if (at_ == filled_ && next_ == end_) {
      if (memoryNext_ == memoryEnd_) return End();
      take_(*this);
      return true;
    }
    TPairHead h;
    if (!Have(sizeof h)) return Broken();
    std::memcpy(&h, block_.data() + at_, sizeof h);
    const size_t size = sizeof h + h.keyLength + h.payloadLength;
    if (!Have(size)) return Broken();
    // The pair's head stands before the key: 8 bytes that may be read.
    const char* p = block_.data() + at_ + sizeof h;
    key = {p, h.keyLength};
    payload = {p + h.keyLength, h.payloadLength};
    record = h.record;
    head = HeadOf(p, h.keyLength, sizeof h);
    at_ += size;
    return true;
  }

 private:
  bool End() {
    ended = true;
    head = ~uint64_t(0);
    return false;
  }
  bool Broken() {
    broken = true;
    return End();
  }
  // At least `size` bytes of the run from at_ on in the block.
  bool Have(size_t size) {
    if (filled_ - at_ >= size) return true;
    std::memmove(block_.data(), block_.data() + at_, filled_ - at_);
    filled_ -= at_;
    at_ = 0;
    if (block_.size() < size) block_.resize(size);
    while (filled_ < size) {
      const size_t want = size_t(std::min<int64_t>(int64_t(block_.size() - filled_), end_ - next_));
      if (want == 0) return false;
      const ssize_t n = ::pread(fd_, block_.data() + filled_, want, off_t(next_));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      filled_ += size_t(n);
      next_ += n;
    }
    return true;
  }

  int fd_;
  int64_t next_, end_;
  std::vector<char> block_;
  size_t at_ = 0, filled_ = 0;
  const void* memoryNext_ = nullptr;
  const void* memoryEnd_ = nullptr;
  const char* bytes_ = nullptr;
  void (*take_)(TRunReader&) = nullptr;
};

}  // namespace

TKeyRuns::TKeyRuns(TTake take, size_t batch)
    : TKeyRuns(
          [take = std::move(take), key = std::string()](std::string_view k, int32_t record, std::string_view) mutable {
            key.assign(k);
            return take(key, record);
          },
          batch) {}

TKeyRuns::~TKeyRuns() {
  if (file_ != nullptr) std::fclose(file_);
  SortScratch(0);
}

void TKeyRuns::TBytes::Grow(size_t need) {
  const size_t capacity = std::max({need, 2 * capacity_, size_t(4096)});
  // The bytes are plain: a block grown in place (or remapped) is not
  // copied.
  void* data = std::realloc(data_, capacity);
  if (data == nullptr) throw std::bad_alloc();
  data_ = static_cast<char*>(data);
  capacity_ = capacity;
}

[[gnu::always_inline]] inline bool TKeyRuns::Note(size_t at, size_t keyLength, size_t payloadLength, int32_t record) {
  const char* key = bytes_.data() + at;
  const uint64_t head = HeadOf(key, keyLength, at);
  if (entries_.empty()) {
    common_ = keyLength;
  } else {
    const TEntry& last = entries_.back();
    if (record <= last.record) ascending_ = false;
    if (inOrder_) inOrder_ = Before(last.head, KeyOf(last), last.record, head, {key, keyLength}, record);
    if (common_ > 0) {
      // The heads tell where a key leaves the common bytes within its
      // first 8; the bytes after are compared only while the heads agree.
      const uint64_t differ = entries_[0].head ^ head;
      const size_t limit = std::min(common_, keyLength);
      if (differ != 0) {
        common_ = std::min(limit, size_t(__builtin_clzll(differ) / 8));
      } else {
        const char* first = bytes_.data() + entries_[0].at;
        size_t i = 8;
        for (; i + 8 <= limit; i += 8)
          if (const uint64_t x = Load8(first + i) ^ Load8(key + i); x != 0) break;
        if (i < limit) {
          // 8 bytes of each key stand before i.
          const size_t n = std::min<size_t>(limit - i, 8);
          const uint64_t x = LoadUpTo8(first + i, n, 8) ^ LoadUpTo8(key + i, n, 8);
          if (x != 0) i += size_t(__builtin_ctzll(x) / 8);
          else i += n;
        }
        common_ = std::min(i, limit);
      }
    }
  }
  entries_.push_back({head, at, uint16_t(keyLength), uint16_t(payloadLength), record});
  if (entries_.size() < batch_) return true;
  return Spill();
}

bool TKeyRuns::Added(size_t at, size_t keyLength, size_t payloadLength, int32_t record) {
  return Note(at, keyLength, payloadLength, record);
}

bool TKeyRuns::Add(std::string_view key, int32_t record, std::string_view payload) {
  const size_t at = bytes_.size();
  char* to = bytes_.Extend(key.size() + payload.size());
  CopyBytes(to, key.data(), key.size());
  if (!payload.empty()) std::memcpy(to + key.size(), payload.data(), payload.size());
  return Note(at, key.size(), payload.size(), record);
}

void TKeyRuns::ClearBatch() {
  entries_.clear();
  bytes_.clear();
  common_ = 0;
  ascending_ = true;
  inOrder_ = true;
}

// Ranges of at most this many pairs are sorted by inserts; the counts of
// a longer one's bytes cost more than its compares.
constexpr size_t kInsertSort = 32;
// The passes over a range: the length digit, then each byte of the heads.
constexpr size_t kDigits = 9;

// The batch in the order of its pairs: a sort that keeps the order of equal
// keys, on the records first where they did not come in ascending order,
// then on the keys (SortRange).
void TKeyRuns::SortBatch() {
  if (inOrder_) return;  // the pairs came in their order
  const size_t n = entries_.size();
  TEntry* const other = SortScratch(n);
  std::vector<size_t> counts(kDigits * 256);
  if (!ascending_) {
    // The record numbers' 4 bytes from the lowest, the sign turned so that
    // the numbers order as the bytes do.
    auto digit = [](const TEntry& e, int shift) { return ((uint32_t(e.record) ^ 0x80000000u) >> shift) & 0xFF; };
    TEntry* a = entries_.data();
    TEntry* b = other;
    for (size_t i = 0; i < n; ++i)
      for (int d = 0; d < 4; ++d) ++counts[size_t(d) * 256 + digit(a[i], 8 * d)];
    for (int d = 0; d < 4; ++d) {
      size_t* c = counts.data() + size_t(d) * 256;
      if (c[digit(a[0], 8 * d)] == n) continue;
      size_t at = 0;
      for (size_t v = 0; v < 256; ++v) at += std::exchange(c[v], at);
      for (size_t i = 0; i < n; ++i) b[c[digit(a[i], 8 * d)]++] = a[i];
      std::swap(a, b);
    }
    if (a != entries_.data()) std::copy(a, a + n, entries_.data());
  }
  if (!SortByDistinctKeys(entries_.data(), other, n, common_))
    SortRange(entries_.data(), other, n, common_, counts.data());
}

// The second buffer of the sort's passes, left as it was (no pair is read
// from it before it is written). One serves the batches sorted until the
// pairs are handed on, kept at the largest batch's size: sorts never
// overlap, and a buffer taken anew for each batch had its pages cleared
// and mapped again each time. n = 0 lets it go (Finish, once the last
// batch is sorted), so that the memory of the pass that takes the pairs
// stays as it was.
TKeyRuns::TEntry* TKeyRuns::SortScratch(size_t n) {
  static thread_local std::unique_ptr<TEntry[]> buffer;
  static thread_local size_t size = 0;
  if (n == 0 || n > size) {
    buffer.reset();
    size = 0;
  }
  if (n > size) {
    buffer.reset(new TEntry[n]);
    size = n;
  }
  return buffer.get();
}

// Batches of fewer pairs are left to SortRange at once.
constexpr size_t kGroupedSort = 1024;
// The pairs looked at first: where they hold more than one distinct key in
// 8, the batch is left to SortRange without a look at the rest.
constexpr size_t kGroupedTrial = 512;

// Where the batch holds few distinct keys (many records of each, as the
// accounts of postings give them), it is sorted by its keys alone: each
// pair is looked up in a table of the keys met so far, the distinct keys
// are sorted, and the pairs go to their key's place in one pass that keeps
// their order (the records ascending). The keys agree in their first
// `depth` bytes. False (nothing moved) where there are more than one
// distinct key in 8 pairs, in the whole batch or in its first
// kGroupedTrial pairs: SortRange then takes the batch.
bool TKeyRuns::SortByDistinctKeys(TEntry* a, TEntry* other, size_t n, size_t depth) {
  if (n < kGroupedSort || n > UINT32_MAX) return false;
  const size_t most = n / 8;
  int bits = 1;
  while ((size_t(1) << bits) < 2 * most) ++bits;
  const size_t mask = (size_t(1) << bits) - 1;
  // A distinct key: its head after the common bytes, its length, its first
  // pair (which stands for it), its pairs.
  struct TGroup {
    uint64_t head;
    uint32_t first;
    uint32_t count;
    size_t keyLength;
  };
  // The table holds a key's number + 1.
  const std::unique_ptr<uint32_t[]> table(new uint32_t[mask + 1]()), groupOf(new uint32_t[n]);
  const std::unique_ptr<TGroup[]> groups(new TGroup[most]);
  uint32_t* const slots = table.get();
  uint32_t* const of = groupOf.get();
  TGroup* const g0 = groups.get();
  size_t count = 0;
  const char* const bytes = bytes_.data();
  for (size_t i = 0; i < n; ++i) {
    const TEntry& e = a[i];
    const char* p = bytes + e.at + depth;
    const size_t length = e.keyLength - depth;
    const uint64_t head = HeadOf(p, length, e.at + depth);
    uint64_t h = head ^ (uint64_t(length) << 56);
    for (size_t j = 8; j < length; j += 8) h = (h ^ HeadOf(p + j, length - j, e.at + depth + j)) * 0x9E3779B97F4A7C15u;
    size_t slot = size_t((h * 0x9E3779B97F4A7C15u) >> (64 - bits));
    for (;; slot = (slot + 1) & mask) {
      const uint32_t s = slots[slot];
      if (s == 0) {
        if (count == most) return false;
        g0[count] = {head, uint32_t(i), 0, e.keyLength};
        slots[slot] = uint32_t(++count);
        of[i] = uint32_t(count - 1);
        break;
      }
      const TGroup& g = g0[s - 1];
      if (g.head == head && g.keyLength == e.keyLength &&
          (length <= 8 || std::memcmp(bytes + a[g.first].at + depth + 8, p + 8, length - 8) == 0)) {
        of[i] = s - 1;
        break;
      }
    }
    ++g0[of[i]].count;
    if (i + 1 == kGroupedTrial && count > kGroupedTrial / 8) return false;
  }
  // The keys in their order, and where each one's pairs begin.
  std::vector<uint32_t> order(count);
  for (uint32_t g = 0; g < count; ++g) order[g] = g;
  std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
    const TGroup &gx = g0[x], &gy = g0[y];
    if (gx.head != gy.head) return gx.head < gy.head;
    const TEntry &ex = a[gx.first], &ey = a[gy.first];
    return BeforeFrom(bytes + ex.at, ex.keyLength, 0, bytes + ey.at, ey.keyLength, 0, depth + 8);
  });
  uint32_t at = 0;
  for (uint32_t g : order) at += std::exchange(g0[g].count, at);
  for (size_t i = 0; i < n; ++i) other[g0[of[i]].count++] = a[i];
  std::copy(other, other + n, a);
  return true;
}

// Ranges of fewer pairs are not looked at for stretches of one head.
constexpr size_t kStretchSort = 256;

// An LSD radix sort of the range on its keys' 8 bytes after `depth` (their
// heads there, zero-filled) and on a length digit under them: the length
// after `depth` where it is at most 8 bytes, 9 for all longer keys. The
// passes keep the order of equal digits, so the pairs of one key keep the
// order of their records, and a byte alike in every key takes no pass.
// Keys within those 8 bytes are then in order (with equal heads a shorter
// key is the other's beginning); each group of longer keys of one head
// goes on 8 bytes deeper. The groups are taken from a list (not by
// recursion), so a long common stretch takes no stack. A long range that
// came in stretches of one head is sorted by its stretches instead
// (SortByRunsOfHeads), to the same order.
void TKeyRuns::SortRange(TEntry* at, TEntry* other, size_t n, size_t depth, size_t* counts) {
  struct TRange {
    size_t start, n, depth;
  };
  std::vector<TRange> ranges{{0, n, depth}};
  const char* bytes = bytes_.data();
  while (!ranges.empty()) {
    const TRange r = ranges.back();
    ranges.pop_back();
    TEntry* a = at + r.start;
    const size_t d = r.depth;
    if (r.n <= kInsertSort) {
      for (size_t i = 1; i < r.n; ++i) {
        const TEntry e = a[i];
        size_t j = i;
        for (; j > 0 && BeforeFrom(bytes + e.at, e.keyLength, e.record, bytes + a[j - 1].at, a[j - 1].keyLength,
                                   a[j - 1].record, d);
             --j)
          a[j] = a[j - 1];
        a[j] = e;
      }
      continue;
    }
    auto length = [d](const TEntry& e) { return std::min<size_t>(e.keyLength - d, 9); };
    // The heads, and which of their bytes and whether the length digits
    // differ anywhere.
    uint64_t any = 0, all = ~uint64_t(0);
    size_t shortest = 9, longest = 0;
    for (size_t i = 0; i < r.n; ++i) {
      TEntry& e = a[i];
      e.head = HeadOf(bytes + e.at + d, e.keyLength - d, e.at + d);
      any |= e.head;
      all &= e.head;
      shortest = std::min(shortest, length(e));
      longest = std::max(longest, length(e));
    }
    if (r.n < kStretchSort || !SortByRunsOfHeads(a, other + r.start, r.n, d, any ^ all, shortest != longest, counts))
      SortByHeadDigits(a, other + r.start, r.n, any ^ all, shortest != longest, d, counts);
    // The groups of longer keys of one head.
    if (longest <= 8) continue;
    for (size_t i = 0; i < r.n;) {
      size_t j = i + 1;
      if (a[i].keyLength - d > 8)
        while (j < r.n && a[j].head == a[i].head && a[j].keyLength - d > 8) ++j;
      if (j - i > 1) ranges.push_back({r.start + i, j - i, d + 8});
      i = j;
    }
  }
}

// Where the pairs came in stretches of one head (the pairs of one document
// in an order of documents), the stretches are sorted in place of the
// pairs: a sort that keeps the order of equal heads, each stretch then
// copied whole to its place, puts the pairs in the order a sort of the
// pairs by their heads that keeps the order of equal heads gives. False
// (nothing moved) where the stretches are more than half the pairs.
bool TKeyRuns::SortByRunsOfHeads(TEntry* a, TEntry* other, size_t n, size_t depth, uint64_t differ, bool lengths,
                                 size_t* counts) {
  if (n > size_t(INT32_MAX)) return false;
  // Alike in head and length digit.
  const auto same = [depth](const TEntry& x, const TEntry& y) {
    return x.head == y.head && (x.keyLength == y.keyLength || (x.keyLength - depth > 8 && y.keyLength - depth > 8));
  };
  // A look at the first pairs: where they hold more than one stretch in
  // two, the whole range is not looked at.
  const size_t sample = std::min<size_t>(n, kStretchSort);
  size_t seen = 1;
  for (size_t i = 1; i < sample; ++i) seen += !same(a[i], a[i - 1]);
  if (2 * seen > sample) return false;
  // Each stretch as a pair of its head and length, standing for the pairs
  // from `at` on (`record` of them), sorted by the passes of the pairs.
  const size_t most = n / 2;
  // The stretches, then the same room for the passes.
  const std::unique_ptr<TEntry[]> stretches(new TEntry[2 * most]);
  TEntry* const s = stretches.get();
  s[0] = {a[0].head, 0, a[0].keyLength, 0, 1};
  size_t g = 1;
  for (size_t i = 1; i < n; ++i) {
    if (same(a[i], s[g - 1])) {
      ++s[g - 1].record;
      continue;
    }
    if (g == most) return false;
    s[g++] = {a[i].head, i, a[i].keyLength, 0, 1};
  }
  SortByHeadDigits(s, s + g, g, differ, lengths, depth, counts);
  TEntry* to = other;
  for (size_t t = 0; t < g; ++t)
    for (size_t i = s[t].at, end = i + size_t(s[t].record); i < end; ++i) *to++ = a[i];
  std::copy(other, other + n, a);
  return true;
}

// The LSD passes of SortRange over the range's heads: the length digit
// (where the lengths after `depth` differ), then each byte of the heads
// that differs somewhere (`differ`).
void TKeyRuns::SortByHeadDigits(TEntry* a, TEntry* other, size_t n, uint64_t differ, bool lengths, size_t depth,
                                size_t* counts) {
  auto length = [depth](const TEntry& e) { return std::min<size_t>(e.keyLength - depth, 9); };
  size_t shifts[8], passes = 0;
  for (size_t k = 0; k < 8; ++k)
    if ((differ >> (8 * k)) & 0xFF) shifts[passes++] = 8 * k;
  std::fill(counts, counts + kDigits * 256, 0);
  if (lengths)
    for (size_t i = 0; i < n; ++i) ++counts[length(a[i])];
  for (size_t p = 0; p < passes; ++p) {
    size_t* c = counts + (p + 1) * 256;
    const size_t shift = shifts[p];
    for (size_t i = 0; i < n; ++i) ++c[(a[i].head >> shift) & 0xFF];
  }
  TEntry* from = a;
  TEntry* to = other;
  auto prefix = [](size_t* c) {
    size_t sum = 0;
    for (size_t v = 0; v < 256; ++v) sum += std::exchange(c[v], sum);
  };
  if (lengths) {
    prefix(counts);
    for (size_t i = 0; i < n; ++i) to[counts[length(from[i])]++] = from[i];
    std::swap(from, to);
  }
  for (size_t p = 0; p < passes; ++p) {
    size_t* c = counts + (p + 1) * 256;
    const size_t shift = shifts[p];
    prefix(c);
    for (size_t i = 0; i < n; ++i) to[c[(from[i].head >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != a) std::copy(from, from + n, a);
}

// The sorted batch to the callback.
bool TKeyRuns::HandBatchOn() {
  for (const TEntry& e : entries_)
    if (ok_ && !Take(KeyOf(e), e.record, PayloadOf(e))) ok_ = false;
  return ok_;
}

// The batch sorted into a run of its own at the end of the temporary file,
// or handed on at once where no run can be written.
bool TKeyRuns::Spill() {
  SortBatch();
  if (file_ == nullptr) file_ = std::tmpfile();
  bool written = file_ != nullptr;
  const int64_t start = fileEnd_;
  int64_t end = start;
  if (written) {
    const int fd = fileno(file_);
    // A pair is at most 8 + 2 x 65535 bytes: it always fits a block.
    const std::unique_ptr<char[]> block(new char[kRunBlock + sizeof(TPairHead) + 2 * 65535]);
    size_t used = 0;
    for (const TEntry& e : entries_) {
      if (used >= kRunBlock) {
        if (!(written = WriteAt(fd, block.get(), used, end))) break;
        end += int64_t(used);
        used = 0;
      }
      const TPairHead h{e.keyLength, e.payloadLength, e.record};
      std::memcpy(block.get() + used, &h, sizeof h);
      const size_t size = size_t(e.keyLength) + e.payloadLength;
      CopyBytes(block.get() + used + sizeof h, bytes_.data() + e.at, size);
      used += sizeof h + size;
    }
    if (written && used > 0) {
      written = WriteAt(fd, block.get(), used, end);
      end += int64_t(used);
    }
  }
  if (written) {
    // A batch that follows the last run (which ends where it starts) goes
    // on with that run.
    if (FollowsLastRun() && runs_.back().end == start) runs_.back().end = end;
    else runs_.push_back({start, end});
    fileEnd_ = end;
    if (!entries_.empty()) {
      lastKey_.assign(KeyOf(entries_.back()));
      lastRecord_ = entries_.back().record;
    }
  } else {
    HandBatchOn();
  }
  ClearBatch();
  return ok_;
}

// Whether the sorted batch's first pair comes after the last pair of the
// last run.
bool TKeyRuns::FollowsLastRun() const {
  if (entries_.empty() || runs_.empty()) return false;
  const std::string_view first = KeyOf(entries_.front());
  return Before(HeadOf(lastKey_.data(), lastKey_.size(), 0), lastKey_, lastRecord_,
                HeadOf(first.data(), first.size(), 0), first, entries_.front().record);
}

bool TKeyRuns::Finish() {
  if (!ok_) return false;
  SortBatch();
  SortScratch(0);
  if (runs_.empty()) {
    HandBatchOn();
    ClearBatch();
    return ok_;
  }
  return Merge();
}

// The runs and the sorted batch in memory merged in a tree of losers: each
// inner node holds the run that lost the match there, the root's winner
// goes on, and only the matches on the path of the run that moved are
// played again (one compare a level, where a heap takes two). The batch is
// not written: it goes on with the last run where it follows that run's
// last pair, else it is a run of its own.
bool TKeyRuns::Merge() {
  const int fd = fileno(file_);
  std::vector<TRunReader> readers;
  readers.reserve(runs_.size() + 1);
  const size_t block = std::clamp(kMergeBlocks / std::max<size_t>(runs_.size(), 1), kLeastRunBlock, kRunBlock);
  for (const TRun& run : runs_) readers.emplace_back(fd, run.start, run.end, block);
  if (!entries_.empty()) {
    if (!FollowsLastRun()) readers.emplace_back(fd, 0, 0, block);
    readers.back().ThenBatch(entries_.data(), entries_.data() + entries_.size(), bytes_.data());
  }
  const size_t k = readers.size();
  for (TRunReader& r : readers) r.Next();
  // Whether run a's pair comes first; a run at its end comes after all.
  auto before = [&](size_t a, size_t b) {
    const TRunReader &x = readers[a], &y = readers[b];
    if (x.head != y.head) return x.head < y.head;
    if (x.ended || y.ended) return !x.ended && y.ended;
    return Before(x.head, x.key, x.record, y.head, y.key, y.record);
  };
  // The tree: leaf i at k + i, inner node n over 2n and 2n + 1; the winner
  // at 0. Each node holds its run's head beside it, so that a match of
  // unlike heads reads the node alone.
  struct TNode {
    uint64_t head;
    size_t run;
  };
  std::vector<TNode> tree(k), winner(2 * k);
  for (size_t i = 0; i < k; ++i) winner[k + i] = {readers[i].head, i};
  for (size_t n = k - 1; n >= 1; --n) {
    const TNode a = winner[2 * n], b = winner[2 * n + 1];
    const bool first = before(a.run, b.run);
    winner[n] = first ? a : b;
    tree[n] = first ? b : a;
  }
  tree[0] = winner[1];
  TNode w = tree[0];
  while (ok_ && !readers[w.run].ended) {
    TRunReader& top = readers[w.run];
    if (!Take(top.key, top.record, top.payload)) {
      ok_ = false;
      break;
    }
    top.Next();
    w.head = top.head;
    for (size_t n = (k + w.run) / 2; n >= 1; n /= 2) {
      TNode& t = tree[n];
      if (t.head < w.head || (t.head == w.head && before(t.run, w.run))) std::swap(t, w);
    }
  }
  // A run that ended before its last pair was read is a fault of the
  // temporary file: the index would miss entries.
  for (const TRunReader& r : readers)
    if (r.broken) ok_ = false;
  runs_.clear();
  fileEnd_ = 0;
  ClearBatch();
  return ok_;
}

}  // namespace orb::recfile
