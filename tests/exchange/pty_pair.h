// A pseudo-terminal pair made by socat (Debian package socat) for the
// serial tests: one end for the driver, the other for the test playing the
// device; the socat process ends with the object.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/eventually.h"
#include "base/tool_run.h"

extern char** environ;

namespace orb::exchange::testing {

using orb::test_waits::Eventually;

class TPtyPair {
 public:
  // Starts socat; ok() tells whether both ends are there and the device
  // end is open.
  TPtyPair() {
    a = tmp.path() + "/a";
    b = tmp.path() + "/b";
    std::vector<std::string> args = {"socat", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b};
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&socat, "socat", nullptr, nullptr, argv.data(), environ) != 0) {
      socat = 0;
      return;
    }
    if (!Eventually("socat's two ends", [&] { return std::filesystem::exists(a) && std::filesystem::exists(b); }))
      return;
    device = open(b.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (device < 0) return;
    termios t{};
    tcgetattr(device, &t);
    cfmakeraw(&t);
    tcsetattr(device, TCSANOW, &t);
  }
  ~TPtyPair() {
    if (device >= 0) close(device);
    if (socat > 0) {
      kill(socat, SIGTERM);
      waitpid(socat, nullptr, 0);
    }
  }
  TPtyPair(const TPtyPair&) = delete;
  TPtyPair& operator=(const TPtyPair&) = delete;
  bool ok() const { return device >= 0; }
  // What the device end has received until it holds n bytes; pump runs
  // between the reads (the driver's side sends when it is called).
  template <class F>
  std::string DeviceReads(size_t n, F pump) {
    std::string got;
    (void)Eventually(std::to_string(n) + " bytes at the device's end", [&] {
      pump();
      char buf[256];
      const ssize_t k = read(device, buf, sizeof buf);
      if (k > 0) got.append(buf, size_t(k));
      return got.size() >= n;
    });
    return got;
  }

  orb::testing::TTempDir tmp;
  std::string a, b;  // the driver's end, the device's end
  pid_t socat = 0;
  int device = -1;
};

}  // namespace orb::exchange::testing
