// Syncs of a file that run beside the program's work.
//
// On the disks the program meets (virtual machines above all) a sync
// (fdatasync) waits about as long as the bytes written since the file's last
// sync take to reach the medium, even when they were handed to the
// write-back long before: the host flushes its cache at the sync. A long run
// of writes to one file (an import, the monthly run's linking file) would
// then end in a long wait at its commit. A handle enrolled here gets, every
// few megabytes written, a sync of its file on a second thread, so that its
// commit finds little left to wait for.
//
// Why this keeps every durable state: an extra sync makes durable only bytes
// that the system's own write-back could have written at that moment as
// well, so the states a crash can leave are those of the commits alone. The
// commits keep their count and order. A commit (CommitFile) first waits for
// the handle's background sync and fails with that sync's error if it
// failed: the system reports a write-back error once per open file, so the
// background sync may be the one that saw it. A close waits for it too.
//
// This is the program's only second thread. It touches nothing but its own
// descriptor (a duplicate of the handle's, so that it never syncs a file
// opened since under the same number) and its result; at most one runs per
// handle, and it is joined at the handle's next commit or close at the
// latest. None is started while a file system stands in for the system's
// calls, unless that file system takes background syncs (TFileSystem).
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/file.h"

namespace orb::platform {

// On by default; off, EnrolBackgroundSyncs does nothing (handles enrolled
// before keep their syncs).
void UseBackgroundSyncs(bool on);
bool BackgroundSyncsInUse();

// The bytes written to an enrolled handle between two background syncs
// (8 MB unless set; 0 puts the default back).
void SetBackgroundSyncStretch(uint64_t bytes);

// The call a background sync makes: 0 or a positive errno; nullptr puts
// fdatasync back. For tests (set it while no background sync runs).
using TBackgroundSyncCall = int (*)(int fd);
void SetBackgroundSyncCall(TBackgroundSyncCall call);

// Gives a handle opened for writing background syncs while the switch is
// on and the file system in use takes them. Only for a file this program
// holds alone and commits as a whole (no save-mode journal, no sharing):
// the engine's local file blocks.
void EnrolBackgroundSyncs(TFileHandle handle);

// A run of writes to the handle has ended and other work follows: what was
// written since its last background sync starts to be synced now (a
// megabyte at least). True when a sync of the handle runs now; false when
// none does (the handle has no background syncs, or too little was written).
bool SyncWrittenInBackground(TFileHandle handle);

// The wall time the commits and closes waited for background syncs, in
// seconds since the program started (for the benches' account of the waits
// for the disk).
double BackgroundSyncWaitSeconds();

// For the file layer: the enrolled handle's writes, commits and close.
void EnrolBackgroundSyncsOfHandle(TFileHandle handle);  // the handle's flags checked
void NoteBackgroundSyncWrite(TFileHandle handle, uint64_t len);
// Waits for the handle's background sync; its error (0 when none).
int AwaitBackgroundSync(TFileHandle handle);
// The handle's commit succeeded: nothing written is left to sync.
void NoteBackgroundSyncCommit(TFileHandle handle);
// Waits for the handle's background sync and forgets the handle (before the
// descriptor is closed).
void EndBackgroundSyncs(TFileHandle handle);

// One handle's background sync.
class TBackgroundSync {
 public:
  TBackgroundSync() = default;
  ~TBackgroundSync() { Join(); }
  TBackgroundSync(const TBackgroundSync&) = delete;
  TBackgroundSync& operator=(const TBackgroundSync&) = delete;

  // Counts len bytes written; once a stretch is written since the last
  // start, a sync of the handle's file starts unless one is still running
  // or an earlier one failed.
  void Written(TFileHandle handle, uint64_t len);
  // Starts a sync of what was written since the last start when that is at
  // least `least` bytes, unless one is running or an earlier one failed.
  // True when a sync runs now.
  bool SyncWritten(TFileHandle handle, uint64_t least);
  // Waits for the running sync, if any; answers the error of the first
  // failed sync since the last Join (0 when none failed) and forgets it.
  int Join();
  // A commit (after a Join) made everything written durable.
  void Committed() { unsynced_ = 0; }

 private:
  void Finish();  // joins a started thread and takes its result
  bool Start(TFileHandle handle);

  std::thread thread_;
  std::atomic<bool> done_{false};
  int fd_ = -1;     // the duplicate the running sync uses
  int result_ = 0;  // the running sync's answer, read after the join
  int error_ = 0;   // the first failure not yet answered by Join
  uint64_t unsynced_ = 0;
};

}  // namespace orb::platform
