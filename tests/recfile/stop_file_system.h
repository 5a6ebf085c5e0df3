// A file layer that stops the process at the k-th write from its
// installation: killed, or after a power cut (every write not yet committed
// lost first). For child processes of the crash tests.
#pragma once
#include <signal.h>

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

}  // namespace orb::recfile::testing
