#include "recfile/containers/key_runs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orb::recfile {
namespace {

// The block a run is written and read in.
constexpr size_t kRunBlock = 131072;

// A run's pair: a head of key length, payload length and record number,
// then the key and the payload.
struct TPairHead {
  uint16_t keyLength, payloadLength;
  int32_t record;
};
static_assert(sizeof(TPairHead) == 8);

// The first 8 bytes of a key as a number that orders as the bytes do.
uint64_t HeadOf(std::string_view key) {
  uint64_t h = 0;
  if (key.size() >= 8) {
    std::memcpy(&h, key.data(), 8);
    return __builtin_bswap64(h);
  }
  if (!key.empty()) std::memcpy(&h, key.data(), key.size());
  return __builtin_bswap64(h);
}

// The length of the bytes a and b begin with alike, at most `limit`.
size_t CommonLength(const char* a, const char* b, size_t limit) {
  size_t i = 0;
  for (; i + 8 <= limit; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return i + size_t(__builtin_ctzll(x ^ y) / 8);
  }
  while (i < limit && a[i] == b[i]) ++i;
  return i;
}

// The order of the pairs: the key's bytes (unsigned; equal heads of keys
// of 8 bytes or more leave it to the rest, a shorter key's head is
// zero-filled, so it is compared whole), a key before its longer
// continuations, then the record number.
bool Before(uint64_t headA, std::string_view a, int32_t recordA, uint64_t headB, std::string_view b, int32_t recordB) {
  if (headA != headB) return headA < headB;
  // Equal heads of keys within 8 bytes: the keys differ only in length
  // (a zero byte at the end against the fill).
  if (a.size() <= 8 && b.size() <= 8) return a.size() != b.size() ? a.size() < b.size() : recordA < recordB;
  // The heads agree: the rest compared 8 bytes at a time, inline.
  const size_t n = std::min(a.size(), b.size());
  size_t i = 8;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]);
  return a.size() != b.size() ? a.size() < b.size() : recordA < recordB;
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

// One run read back a block at a time; the pair it stands at stays valid
// until the next one is read.
class TRunReader {
 public:
  TRunReader(int fd, int64_t start, int64_t end) : fd_(fd), next_(start), end_(end), block_(kRunBlock) {}

  uint64_t head = 0;
  std::string_view key, payload;
  int32_t record = 0;
  bool broken = false;  // the run ended within a pair or could not be read

  // The run's next pair; false at its end (or when it cannot be read).
  bool Next() {
    if (at_ == filled_ && next_ == end_) return false;
    TPairHead h;
    if (!Have(sizeof h)) return Broken();
    std::memcpy(&h, block_.data() + at_, sizeof h);
    const size_t size = sizeof h + h.keyLength + h.payloadLength;
    if (!Have(size)) return Broken();
    const char* p = block_.data() + at_ + sizeof h;
    key = {p, h.keyLength};
    payload = {p + h.keyLength, h.payloadLength};
    record = h.record;
    head = HeadOf(key);
    at_ += size;
    return true;
  }

 private:
  bool Broken() {
    broken = true;
    return false;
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
};

}  // namespace

TKeyRuns::TKeyRuns(TTake take, size_t batch)
    : TKeyRuns(
          [take = std::move(take), key = std::string()](std::string_view k, int32_t record, std::string_view) mutable {
            key.assign(k);
            return take(key, record);
          },
          batch) {}

TKeyRuns::TKeyRuns(TTakeWithPayload take, size_t batch) : take_(std::move(take)), batch_(std::max<size_t>(batch, 1)) {}

TKeyRuns::~TKeyRuns() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TKeyRuns::Add(std::string_view key, int32_t record, std::string_view payload) {
  const size_t at = bytes_.size();
  char* to = bytes_.Extend(key.size() + payload.size());
  if (!key.empty()) std::memcpy(to, key.data(), key.size());
  if (!payload.empty()) std::memcpy(to + key.size(), payload.data(), payload.size());
  return Added(at, key.size(), payload.size(), record);
}

void TKeyRuns::TBytes::Grow(size_t need) {
  const size_t capacity = std::max({need, 2 * capacity_, size_t(4096)});
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

bool TKeyRuns::Added(size_t at, size_t keyLength, size_t payloadLength, int32_t record) {
  const std::string_view key(bytes_.data() + at, keyLength);
  const uint64_t head = HeadOf(key);
  if (entries_.empty()) {
    common_ = keyLength;
  } else {
    const TEntry& last = entries_.back();
    if (record <= last.record) ascending_ = false;
    if (inOrder_) inOrder_ = Before(last.head, KeyOf(last), last.record, head, key, record);
    if (common_ > 0) common_ = CommonLength(bytes_.data() + entries_[0].at, key.data(), std::min(common_, keyLength));
  }
  longest_ = std::max(longest_, keyLength);
  entries_.push_back({head, at, uint16_t(keyLength), uint16_t(payloadLength), record});
  if (entries_.size() < batch_) return true;
  return Spill();
}

void TKeyRuns::ClearBatch() {
  entries_.clear();
  bytes_.clear();
  common_ = longest_ = 0;
  ascending_ = true;
  inOrder_ = true;
}

// The batch in the order of its pairs. The keys all begin with the same
// `common_` bytes, so they are ordered by what follows: the heads are taken
// from there. Keys of at most 8 bytes are whole in their heads: with the
// records in ascending order the batch is put in order by a stable sort on
// the key's length, then on each byte of the head from the last to the
// first, which leaves the pairs of a key in the order they came, the order
// of their records.
void TKeyRuns::SortBatch() {
  if (inOrder_) return;  // the pairs came in their order
  const size_t skip = common_;
  if (skip > 0)
    for (TEntry& e : entries_) e.head = HeadOf(KeyOf(e).substr(skip));
  // (Only batches of keys within 8 bytes take the second buffer this
  // needs, as they always did: the others are sorted in place.)
  if (ascending_ && longest_ <= 8) {
    const size_t n = entries_.size();
    // Digit 0 the length, then the head's bytes from its lowest.
    auto value = [skip](const TEntry& e, int digit) {
      return digit == 0 ? unsigned(e.keyLength - skip) : unsigned(e.head >> (8 * (digit - 1))) & 0xFF;
    };
    // The counts of every digit in one pass.
    std::vector<size_t> counts(9 * 256);
    for (const TEntry& e : entries_) {
      ++counts[e.keyLength - skip];
      for (int b = 0; b < 8; ++b) ++counts[size_t(1 + b) * 256 + ((e.head >> (8 * b)) & 0xFF)];
    }
    sorted_.resize(n);
    for (int digit = 0; digit <= 8; ++digit) {
      size_t* c = counts.data() + size_t(digit) * 256;
      if (n == 0 || c[value(entries_[0], digit)] == n) continue;  // one value throughout: no change
      size_t at = 0;
      for (int v = 0; v < 256; ++v) {
        const size_t k = c[v];
        c[v] = at;
        at += k;
      }
      for (const TEntry& e : entries_) sorted_[c[value(e, digit)]++] = e;
      entries_.swap(sorted_);
    }
    // The other buffer is not kept: the memory stays that of the batch.
    std::vector<TEntry>().swap(sorted_);
    return;
  }
  std::sort(entries_.begin(), entries_.end(), [this, skip](const TEntry& a, const TEntry& b) {
    return Before(a.head, KeyOf(a).substr(skip), a.record, b.head, KeyOf(b).substr(skip), b.record);
  });
}

// The sorted batch to the callback.
bool TKeyRuns::HandBatchOn() {
  for (const TEntry& e : entries_)
    if (ok_ && !take_(KeyOf(e), e.record, PayloadOf(e))) ok_ = false;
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
    std::vector<char> block(kRunBlock + sizeof(TPairHead) + 2 * 65535);
    size_t used = 0;
    for (const TEntry& e : entries_) {
      if (used >= kRunBlock) {
        if (!(written = WriteAt(fd, block.data(), used, end))) break;
        end += int64_t(used);
        used = 0;
      }
      const TPairHead h{e.keyLength, e.payloadLength, e.record};
      std::memcpy(block.data() + used, &h, sizeof h);
      const size_t size = size_t(e.keyLength) + e.payloadLength;
      // An empty key without payload may stand in a batch of no bytes at all.
      if (size > 0) std::memcpy(block.data() + used + sizeof h, bytes_.data() + e.at, size);
      used += sizeof h + size;
    }
    if (written && used > 0) {
      written = WriteAt(fd, block.data(), used, end);
      end += int64_t(used);
    }
  }
  if (written) {
    // A batch that follows the last run (which ends where it starts) goes
    // on with that run.
    const TEntry* first = entries_.empty() ? nullptr : &entries_.front();
    if (first != nullptr && !runs_.empty() && runs_.back().end == start &&
        Before(HeadOf(lastKey_), lastKey_, lastRecord_, HeadOf(KeyOf(*first)), KeyOf(*first), first->record))
      runs_.back().end = end;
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

bool TKeyRuns::Finish() {
  if (!ok_) return false;
  if (runs_.empty()) {
    SortBatch();
    HandBatchOn();
    ClearBatch();
    return ok_;
  }
  if (!entries_.empty() && !Spill()) return false;
  return Merge();
}

// The runs merged in a tree of losers: each inner node holds the run that
// lost the match there, the root's winner goes on, and only the matches on
// the path of the run that moved are played again (one compare a level,
// where a heap takes two).
bool TKeyRuns::Merge() {
  const int fd = fileno(file_);
  std::vector<TRunReader> readers;
  readers.reserve(runs_.size());
  for (const TRun& run : runs_) readers.emplace_back(fd, run.start, run.end);
  const size_t k = readers.size();
  std::vector<char> live(k);
  for (size_t i = 0; i < k; ++i) live[i] = readers[i].Next();
  // Whether run a's pair comes first; a run at its end comes after all.
  auto before = [&](size_t a, size_t b) {
    if (!live[b]) return live[a] != 0;
    if (!live[a]) return false;
    const TRunReader &x = readers[a], &y = readers[b];
    return Before(x.head, x.key, x.record, y.head, y.key, y.record);
  };
  // The tree: leaf i at k + i, inner node n over 2n and 2n + 1; the winner
  // at 0.
  std::vector<size_t> tree(k), winner(2 * k);
  for (size_t i = 0; i < k; ++i) winner[k + i] = i;
  for (size_t n = k - 1; n >= 1; --n) {
    const size_t a = winner[2 * n], b = winner[2 * n + 1];
    const bool first = before(a, b);
    winner[n] = first ? a : b;
    tree[n] = first ? b : a;
  }
  tree[0] = winner[1];
  while (ok_ && live[tree[0]]) {
    size_t w = tree[0];
    TRunReader& top = readers[w];
    if (!take_(top.key, top.record, top.payload)) {
      ok_ = false;
      break;
    }
    live[w] = top.Next();
    for (size_t n = (k + w) / 2; n >= 1; n /= 2)
      if (before(tree[n], w)) std::swap(tree[n], w);
    tree[0] = w;
  }
  // A run that ended before its last pair was read is a fault of the
  // temporary file: the index would miss entries.
  for (const TRunReader& r : readers)
    if (r.broken) ok_ = false;
  runs_.clear();
  fileEnd_ = 0;
  return ok_;
}

}  // namespace orb::recfile
