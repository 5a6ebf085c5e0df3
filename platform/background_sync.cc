/*
 * Counts the bytes written to each enrolled descriptor and, once a stretch has piled up, syncs a
 * duplicate of the descriptor on a second thread. The file layer enrols a handle, notes its
 * writes, awaits the sync before a commit, notes the commit after it and ends the syncs before the
 * close. For a handle not enrolled these calls do nothing and answer 0 or false. The worker thread
 * writes only result_ and done_; the rest of the state belongs to the calling side.
 */
#include "platform/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/file_map.h"
#include "platform/file_system.h"

namespace orb::platform {
namespace {

constexpr uint64_t kDefaultStretch = uint64_t(8) << 20;
constexpr uint64_t kLeastAhead = uint64_t(1) << 20;

int SystemDataSync(int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; }

struct TBackgroundSyncState {
  bool on = true;
  uint64_t stretch = kDefaultStretch;
  TBackgroundSyncCall call = SystemDataSync;
  double waited = 0;
  // By descriptor number; empty for a handle not enrolled.
  std::vector<std::unique_ptr<TBackgroundSync>> handles;
};
TBackgroundSyncState gSync;

// Only the system's own descriptors are synced from a second thread.
bool FileSystemTakesThem() { return RealFileSystemInUse() || FileSystem().TakesBackgroundSyncs(); }

TBackgroundSync* SyncOf(TFileHandle handle) {
  if (handle < 0 || size_t(handle) >= gSync.handles.size()) return nullptr;
  return gSync.handles[size_t(handle)].get();
}

}  // namespace

void UseBackgroundSyncs(bool on) { gSync.on = on; }
bool BackgroundSyncsInUse() { return gSync.on; }
void SetBackgroundSyncStretch(uint64_t bytes) { gSync.stretch = bytes ? bytes : kDefaultStretch; }
void SetBackgroundSyncCall(TBackgroundSyncCall call) { gSync.call = call ? call : SystemDataSync; }
double BackgroundSyncWaitSeconds() { return gSync.waited; }

void EnrolBackgroundSyncsOfHandle(TFileHandle handle) {
  if (!gSync.on || handle < 0 || !FileSystemTakesThem()) return;
  // The table is indexed by descriptor number with room to spare: handle 20 makes it 36 slots.
  // Growing moves only the pointers, so a running thread's captured this stays valid.
  if (size_t(handle) >= gSync.handles.size()) gSync.handles.resize(size_t(handle) + 16);
  if (!gSync.handles[size_t(handle)]) gSync.handles[size_t(handle)] = std::make_unique<TBackgroundSync>();
}

void NoteBackgroundSyncWrite(TFileHandle handle, uint64_t len) {
  if (TBackgroundSync* s = SyncOf(handle)) s->Written(handle, len);
}

int AwaitBackgroundSync(TFileHandle handle) {
  TBackgroundSync* s = SyncOf(handle);
  return s ? s->Join() : 0;
}

void NoteBackgroundSyncCommit(TFileHandle handle) {
  if (TBackgroundSync* s = SyncOf(handle)) s->Committed();
}

void EndBackgroundSyncs(TFileHandle handle) {
  if (!SyncOf(handle)) return;
  gSync.handles[size_t(handle)].reset();  // the destructor joins
}

bool SyncWrittenInBackground(TFileHandle handle) {
  // A stretch set below a megabyte lowers the threshold to itself.
  TBackgroundSync* s = SyncOf(handle);
  // Less than a megabyte is left to the commit: a thread and a second sync
  // would cost more than they save.
  return s && s->SyncWritten(handle, std::min(kLeastAhead, gSync.stretch));
}

void TBackgroundSync::Written(TFileHandle handle, uint64_t len) {
  unsynced_ += len;
  if (unsynced_ >= gSync.stretch) SyncWritten(handle, gSync.stretch);
}

bool TBackgroundSync::SyncWritten(TFileHandle handle, uint64_t least) {
  // A held error blocks further syncs until Join hands it to a commit or close.
  if (error_ != 0) return false;
  if (thread_.joinable()) {
    if (!done_.load(std::memory_order_acquire)) return true;  // one at a time
    if (unsynced_ < least) return false;
    // A finished thread is still joinable, and assigning a new one over it would terminate the
    // program.
    Finish();
    if (error_ != 0) return false;
  } else if (unsynced_ < least) {
    return false;
  }
  return Start(handle);
}

bool TBackgroundSync::Start(TFileHandle handle) {
  if (!FileSystemTakesThem()) return false;  // a stand-in installed since the open sees every sync
  fd_ = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) return false;  // no sync ahead: the commit does it all
  // Cleared before the thread exists; afterwards it could overwrite the thread's own true.
  done_.store(false, std::memory_order_relaxed);
  const TBackgroundSyncCall call = gSync.call;
  try {
    thread_ = std::thread([this, call, fd = fd_] {
      result_ = call(fd);
      done_.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  // Reset only once the thread runs: after a failed start the count stays, and the next write
  // tries again.
  unsynced_ = 0;
  return true;
}

void TBackgroundSync::Finish() {
  thread_.join();
  ::close(fd_);
  fd_ = -1;
  if (result_ != 0 && error_ == 0) error_ = result_;
  result_ = 0;
}

int TBackgroundSync::Join() {
  if (thread_.joinable()) {
    // Read before Finish, since after the join done_ is true in every case; only a sync still
    // running counts as waiting.
    const bool waits = !done_.load(std::memory_order_acquire);
    const auto t0 = std::chrono::steady_clock::now();
    Finish();
    if (waits) gSync.waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const int e = error_;
  error_ = 0;
  return e;
}

}  // namespace orb::platform
