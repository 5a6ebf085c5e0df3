// A test fixture whose folder (its member `dir`) is seen through FUSE, as a
// file server's share is to the stations: the base fixture's folder holds
// the source and the mount point, and the test works in the mount. Skipped
// where no FUSE mount can be made.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "recfile/fuse_mount.h"

namespace orb::testing {

template <class Base>
class TOnShare : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    root_ = this->dir;
    mount_ = std::make_unique<TFuseMount>(root_ + "/source", root_ + "/share");
    if (!mount_->Mounted()) GTEST_SKIP() << "no FUSE mount here: " << mount_->Why();
    this->dir = mount_->Path();
  }
  void TearDown() override {
    // Everything closed and the files removed through the mount, then the
    // mount goes and with it the test's folder.
    Base::TearDown();
    mount_.reset();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
  std::unique_ptr<TFuseMount> mount_;
};

}  // namespace orb::testing
