// Waiting in a test for what another process or thread brings about: a
// bounded poll with a generous limit (a loaded machine answers late), so
// that a wait fails with the name of what it waited for instead of hanging,
// and never because the machine was slow.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace orb::test_waits {

// The longest any test waits for an event it expects.
inline constexpr std::chrono::seconds kGenerousWait{120};

// Polls done() until it holds; after `limit` a failure that names `what`.
template <class F>
::testing::AssertionResult Eventually(const std::string& what, F done,
                                      std::chrono::steady_clock::duration limit = kGenerousWait) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until)
      return ::testing::AssertionFailure()
             << "gave up after " << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s waiting for "
             << what;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace orb::test_waits
