#include "recfile/key_runs.h"

#include <algorithm>
#include <memory>
#include <queue>

namespace orb::recfile {
namespace {

// The read and write buffer of each run.
constexpr size_t kRunBuffer = 65536;

bool WritePair(std::FILE* f, const std::string& key, int32_t record) {
  const uint16_t length = uint16_t(key.size());
  return std::fwrite(&length, sizeof length, 1, f) == 1 && std::fwrite(key.data(), 1, key.size(), f) == key.size() &&
         std::fwrite(&record, sizeof record, 1, f) == 1;
}

struct TRunHead {
  std::FILE* file = nullptr;
  std::string key;
  int32_t record = 0;

  // The run's next pair; false at its end (or when it cannot be read).
  bool Next() {
    uint16_t length = 0;
    if (std::fread(&length, sizeof length, 1, file) != 1) return false;
    key.resize(length);
    return std::fread(key.data(), 1, length, file) == length && std::fread(&record, sizeof record, 1, file) == 1;
  }
};

}  // namespace

TKeyRuns::TKeyRuns(TTake take, size_t batch) : take_(std::move(take)), batch_(std::max<size_t>(batch, 1)) {}

TKeyRuns::~TKeyRuns() {
  for (std::FILE* f : runs_) std::fclose(f);
}

bool TKeyRuns::Add(std::string key, int32_t record) {
  pairs_.emplace_back(std::move(key), record);
  if (pairs_.size() < batch_) return true;
  return Spill();
}

// The batch sorted into a run of its own, or handed on at once where no
// run can be written.
bool TKeyRuns::Spill() {
  std::sort(pairs_.begin(), pairs_.end());
  std::FILE* f = std::tmpfile();
  bool written = f != nullptr;
  if (written) {
    buffers_.push_back(std::make_unique<char[]>(kRunBuffer));
    written = std::setvbuf(f, buffers_.back().get(), _IOFBF, kRunBuffer) == 0;
  }
  for (size_t i = 0; written && i < pairs_.size(); ++i) written = WritePair(f, pairs_[i].first, pairs_[i].second);
  if (written) written = std::fflush(f) == 0;
  if (written) {
    runs_.push_back(f);
  } else {
    if (f) std::fclose(f);
    for (const auto& [key, record] : pairs_)
      if (ok_ && !take_(key, record)) ok_ = false;
  }
  pairs_.clear();
  return ok_;
}

bool TKeyRuns::Finish() {
  if (!ok_) return false;
  if (runs_.empty()) {
    std::sort(pairs_.begin(), pairs_.end());
    for (const auto& [key, record] : pairs_)
      if (!take_(key, record)) {
        ok_ = false;
        break;
      }
    pairs_.clear();
    return ok_;
  }
  if (!pairs_.empty() && !Spill()) return false;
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
    if (!take_(heads[i].key, heads[i].record)) {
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
