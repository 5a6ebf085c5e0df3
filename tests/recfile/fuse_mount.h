// A folder seen through FUSE (bindfs): a file system that is not a local
// disk, as a file server's share is to a station. The mount is the test's
// own (a source folder and a mount point below the test's folder) and goes
// with the object. Where /dev/fuse or the mount is refused, Mounted() is
// false and Why() says why, so that the caller can skip.
#pragma once
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/tool_run.h"

namespace orb::testing {

class TFuseMount {
 public:
  static constexpr long kFuseMagic = 0x65735546;

  TFuseMount(const std::string& source, const std::string& mountPoint) : mountPoint_(mountPoint) {
    std::error_code ec;
    std::filesystem::create_directories(source, ec);
    std::filesystem::create_directories(mountPoint, ec);
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why_ = "/dev/fuse is missing or not usable here";
      return;
    }
    const TToolResult r = RunTool({"/bin/sh", "-c", "exec bindfs \"$0\" \"$1\"", source, mountPoint}, "");
    if (!r.started || r.status != 0) {
      why_ = "bindfs could not mount the folder: " + r.err;
      return;
    }
    struct statfs st {};
    if (statfs(mountPoint.c_str(), &st) != 0 || long(st.f_type) != kFuseMagic) {
      why_ = "the mount point is not a FUSE file system after the mount";
      Unmount();
      return;
    }
    mounted_ = true;
  }
  ~TFuseMount() {
    if (mounted_) Unmount();
  }
  TFuseMount(const TFuseMount&) = delete;
  TFuseMount& operator=(const TFuseMount&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return mountPoint_; }

 private:
  void Unmount() {
    for (int i = 0; i < 50; ++i) {
      const TToolResult r =
          RunTool({"/bin/sh", "-c", "fusermount -u \"$0\" 2>/dev/null || fusermount3 -u \"$0\"", mountPoint_}, "");
      if (r.status == 0) return;
      usleep(100000);  // a process that had a file open there is still going
    }
    RunTool({"/bin/sh", "-c", "fusermount -uz \"$0\" 2>/dev/null || fusermount3 -uz \"$0\"", mountPoint_}, "");
  }

  std::string mountPoint_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace orb::testing
