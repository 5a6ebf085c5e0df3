#include "recfile/key_runs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>

namespace orb::recfile {
namespace {

// The read and write buffer of each run.
constexpr size_t kRunBuffer = 65536;

// A run's pair: key length, key, record number, payload length, payload.
bool WritePair(std::FILE* f, std::string_view key, int32_t record, std::string_view payload) {
  const uint16_t length = uint16_t(key.size()), payloadLength = uint16_t(payload.size());
  return std::fwrite(&length, sizeof length, 1, f) == 1 && std::fwrite(key.data(), 1, key.size(), f) == key.size() &&
         std::fwrite(&record, sizeof record, 1, f) == 1 &&
         std::fwrite(&payloadLength, sizeof payloadLength, 1, f) == 1 &&
         std::fwrite(payload.data(), 1, payload.size(), f) == payload.size();
}

struct TRunHead {
  std::FILE* file = nullptr;
  std::string key, payload;
  int32_t record = 0;

  // The run's next pair; false at its end (or when it cannot be read).
  bool Next() {
    uint16_t length = 0;
    if (std::fread(&length, sizeof length, 1, file) != 1) return false;
    key.resize(length);
    if (std::fread(key.data(), 1, length, file) != length || std::fread(&record, sizeof record, 1, file) != 1 ||
        std::fread(&length, sizeof length, 1, file) != 1)
      return false;
    payload.resize(length);
    return std::fread(payload.data(), 1, length, file) == length;
  }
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
  for (std::FILE* f : runs_) std::fclose(f);
}

namespace {

// The first 8 bytes of a key as a number that orders as the bytes do.
uint64_t HeadOf(std::string_view key) {
  uint64_t h = 0;
  for (size_t i = 0; i < 8; ++i) h = h << 8 | (i < key.size() ? uint8_t(key[i]) : 0);
  return h;
}

}  // namespace

bool TKeyRuns::Add(std::string_view key, int32_t record, std::string_view payload) {
  entries_.push_back({HeadOf(key), bytes_.size(), uint16_t(key.size()), uint16_t(payload.size()), record});
  bytes_.insert(bytes_.end(), key.begin(), key.end());
  bytes_.insert(bytes_.end(), payload.begin(), payload.end());
  if (entries_.size() < batch_) return true;
  return Spill();
}

// The batch in the order of its pairs: the key's bytes (unsigned), a key
// before its longer continuations, then the record number.
void TKeyRuns::SortBatch() {
  // Equal heads of keys of 8 bytes or more leave the order to the rest;
  // a shorter key's head is zero-filled, so it is compared whole.
  std::sort(entries_.begin(), entries_.end(), [this](const TEntry& a, const TEntry& b) {
    if (a.head != b.head) return a.head < b.head;
    const int c = KeyOf(a).compare(KeyOf(b));
    return c != 0 ? c < 0 : a.record < b.record;
  });
}

// The sorted batch to the callback.
bool TKeyRuns::HandBatchOn() {
  for (const TEntry& e : entries_)
    if (ok_ && !take_(KeyOf(e), e.record, PayloadOf(e))) ok_ = false;
  return ok_;
}

// The batch sorted into a run of its own, or handed on at once where no
// run can be written.
bool TKeyRuns::Spill() {
  SortBatch();
  std::FILE* f = std::tmpfile();
  bool written = f != nullptr;
  if (written) {
    buffers_.push_back(std::make_unique<char[]>(kRunBuffer));
    written = std::setvbuf(f, buffers_.back().get(), _IOFBF, kRunBuffer) == 0;
  }
  for (size_t i = 0; written && i < entries_.size(); ++i)
    written = WritePair(f, KeyOf(entries_[i]), entries_[i].record, PayloadOf(entries_[i]));
  if (written) written = std::fflush(f) == 0;
  if (written) {
    runs_.push_back(f);
  } else {
    if (f) std::fclose(f);
    HandBatchOn();
  }
  entries_.clear();
  bytes_.clear();
  return ok_;
}

bool TKeyRuns::Finish() {
  if (!ok_) return false;
  if (runs_.empty()) {
    SortBatch();
    HandBatchOn();
    entries_.clear();
    bytes_.clear();
    return ok_;
  }
  if (!entries_.empty() && !Spill()) return false;
  return Merge();
}

// The runs merged: the smallest head pair first, as one sort of all pairs
// would give them.
bool TKeyRuns::Merge() {
  std::vector<TRunHead> heads(runs_.size());
  auto later = [&](size_t a, size_t b) {
    const int c = heads[a].key.compare(heads[b].key);
    return c != 0 ? c > 0 : heads[a].record > heads[b].record;
  };
  std::priority_queue<size_t, std::vector<size_t>, decltype(later)> queue(later);
  for (size_t i = 0; i < runs_.size(); ++i) {
    std::FILE* f = runs_[i];
    if (std::fseek(f, 0, SEEK_SET) != 0) {
      ok_ = false;
      break;
    }
    heads[i].file = f;
    if (heads[i].Next()) queue.push(i);
  }
  while (ok_ && !queue.empty()) {
    const size_t i = queue.top();
    queue.pop();
    if (!take_(heads[i].key, heads[i].record, heads[i].payload)) {
      ok_ = false;
      break;
    }
    if (heads[i].Next()) queue.push(i);
  }
  // A run that ended before its last pair was read is a fault of the
  // temporary file: the index would miss entries.
  for (std::FILE* f : runs_) {
    if (std::ferror(f)) ok_ = false;
    std::fclose(f);
  }
  runs_.clear();
  buffers_.clear();
  return ok_;
}

}  // namespace orb::recfile
