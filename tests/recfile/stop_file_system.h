// A file layer that stops the process at the k-th write from its
// installation: killed, or after a power cut (every write not yet committed
// lost first). For child processes of the crash tests.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace orb::recfile::testing {

class TStopFileSystem : public platform::TFaultFileSystem {
 public:
  TStopFileSystem(int at, bool powerCut) : at_(at), powerCut_(powerCut) { KeepUndo(powerCut); }
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    if (++seen_ == at_) {
      if (powerCut_) DropUncommitted();
      raise(SIGKILL);
    }
    return TFaultFileSystem::PWrite(fd, buf, n, pos);
  }

 private:
  int at_, seen_ = 0;
  bool powerCut_;
};

// How a child run by RunStoppedAt ended.
struct TStoppedRun {
  bool completed = false;  // by itself, with status 0
  bool killed = false;     // by SIGKILL, at its k-th write
  int exitStatus = -1;
  bool returned = false;  // it called ReportReturned before it ended
};

// In a child: tells the parent that the operation under test returned.
inline void ReportReturned(int fd) {
  const char x = 'x';
  if (write(fd, &x, 1) != 1) _exit(5);
}

// Runs body(reportFd) in a child process whose file layer stops it at its
// k-th write; body's answer is the child's exit status.
template <typename F>
TStoppedRun RunStoppedAt(int k, bool powerCut, F&& body) {
  TStoppedRun run;
  int done[2];
  if (pipe2(done, O_NONBLOCK) != 0) return run;
  const pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    close(done[0]);
    // Installed before the files are opened, so that it knows which file
    // each commit is of.
    TStopFileSystem fs(k, powerCut);
    platform::SetFileSystem(&fs);
    const int code = body(done[1]);
    platform::SetFileSystem(nullptr);
    _exit(code);
  }
  close(done[1]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) status = 0;
  char x = 0;
  run.returned = read(done[0], &x, 1) == 1;
  close(done[0]);
  run.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace orb::recfile::testing
