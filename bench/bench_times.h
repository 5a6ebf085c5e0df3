// What a bench step's wall time is made of beside the logic: the CPU time
// of the process (or of its waited-for children), and the program's waits
// for the disk (fdatasync), which the CPU time does not show.
#pragma once
#include <sys/resource.h>

#include <chrono>

#include "platform/background_sync.h"
#include "platform/file_system.h"

namespace orb::bench {

// User + system time of the process (RUSAGE_SELF) or of its waited-for
// children (RUSAGE_CHILDREN), in seconds.
inline double CpuSeconds(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The user-mode part of CpuSeconds: the program's own instructions,
// without the kernel's work for its reads, writes and pages.
inline double UserSeconds(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return double(ru.ru_utime.tv_sec) + double(ru.ru_utime.tv_usec) / 1e6;
}

// The real file system with its waits for the disk (fdatasync) counted and
// timed; installed with platform::TFileSystemScope. The waits of the
// commits for the syncs run beside the work (platform/background_sync.h)
// count as waits for the disk too; those syncs themselves are not waited for.
class TTimedSyncs : public platform::TFileSystem {
 public:
  int calls = 0;
  int DataSync(int fd) override {
    const auto t0 = std::chrono::steady_clock::now();
    const int r = platform::TFileSystem::DataSync(fd);
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++calls;
    return r;
  }
  bool TakesBackgroundSyncs() const override { return true; }
  double Seconds() const { return seconds_ + platform::BackgroundSyncWaitSeconds() - joinedBefore_; }

 private:
  double seconds_ = 0;
  double joinedBefore_ = platform::BackgroundSyncWaitSeconds();
};

}  // namespace orb::bench
