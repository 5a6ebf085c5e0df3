// Internal helpers of the local engine (data file, index file, B-tree, file
// blocks): status tests, transfers that answer success, and the call frame
// of an operation on a file block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "recfile/engine_file.h"
#include "recfile/engine_status.h"

namespace orb::recfile {

struct TFileBlock;

inline bool StatusOk() { return EngineStatus().ok; }
inline bool Fail(int32_t error) {
  SetEngineError(error);
  return false;
}

inline bool FileReadAt(TEngineFile& f, int64_t pos, size_t len, void* buf) {
  if (pos < 0 || pos + int64_t(len) > int64_t(UINT32_MAX)) return Fail(10070);
  ReadEngineFileAt(f, uint32_t(pos), uint32_t(len), buf);
  return StatusOk();
}
inline bool FileWriteAt(TEngineFile& f, int64_t pos, size_t len, const void* buf) {
  // Positions are 32-bit; a file may not grow past them.
  if (pos < 0 || pos + int64_t(len) > int64_t(UINT32_MAX)) return Fail(10075);
  if (len == 0) return true;  // a zero length would cut the file
  WriteEngineFileAt(f, uint32_t(pos), uint32_t(len), buf);
  return StatusOk();
}

// Commits the dialog file of a block in save mode when the block is not
// shared or the shared-commit switch is on.
bool CommitDialogIfLocal(TFileBlock& fb);
// Commits a file of the block under the same rule.
bool CommitIfLocal(TFileBlock& fb, TEngineFile& f);

// Call frame of an engine operation on a file block: the entry check in the
// constructor, the exit in the destructor.
class TEngineCall {
 public:
  TEngineCall(TFileBlock* fb, uint16_t flags);
  ~TEngineCall();
  TEngineCall(const TEngineCall&) = delete;
  TEngineCall& operator=(const TEngineCall&) = delete;
  explicit operator bool() const { return entered_; }
  // Runs the exit now (before the block is freed); the destructor then does
  // nothing.
  void Leave();

 private:
  TFileBlock* fb_;
  bool entered_;
  bool left_ = false;
};

// Call frame of an engine-wide operation.
class TEngineWideCall {
 public:
  TEngineWideCall() : entered_(EngineEnterWide()) {}
  ~TEngineWideCall() { EngineLeaveWide(); }
  TEngineWideCall(const TEngineWideCall&) = delete;
  TEngineWideCall& operator=(const TEngineWideCall&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool entered_;
};

// Entry flags of the operations.
inline constexpr uint16_t kFlagsRecordRead = efTempReadLock;
inline constexpr uint16_t kFlagsRecordChange = efWrites | efNeedsWriteLock;
inline constexpr uint16_t kFlagsKeyRead = efTempReadLock | efCheckIndex;
inline constexpr uint16_t kFlagsKeyChange = efWrites | efNeedsWriteLock | efCheckIndex;
// Entry flags with an index number; a number that does not fit the low byte
// is passed as 0, which the entry check refuses (10164).
inline uint16_t IndexFlags(uint16_t base, int index) {
  return uint16_t(base | efCheckIndex | ((index >= 1 && index <= 255) ? index : 0));
}

}  // namespace orb::recfile
