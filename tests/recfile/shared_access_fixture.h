// The fixture of the shared-access tests: one table T of 40-byte records with
// two keys in a fresh engine on a manual clock, opened as a station opens it.
#pragma once
#include "recfile/shared_access.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/eventually.h"
#include "platform/clock.h"
#include "platform/file_map.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/dialog_file.h"
#include "recfile/engine_file_head.h"
#include "recfile/engine_fixture.h"
#include "recfile/keyed_read.h"
#include "recfile/lock_table.h"
#include "recfile/page_cache.h"

namespace orb::recfile::testing {

inline constexpr int kLen = 40;

inline std::string KeyOf(const char* prefix, int n) {
  char b[32];
  snprintf(b, sizeof b, "%s%06d", prefix, n);
  return b;
}

class Shared : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EngineDone();
    ResetEngineState();
    ASSERT_GE(EngineInit(nkDosRegions, 64), 8);
    platform::SetClock(&clock);
    Create("T", kLen, {{8, false}, {8, true}});
  }
  void TearDown() override {
    if (EngineStarted()) EngineDone();
    platform::SetClock(nullptr);
    EngineTest::TearDown();
  }
  TFileBlock* OpenShared(bool expectOk = true) {
    TFileBlock* fb = nullptr;
    const bool ok = EngineOpenFileBlock(fb, Path("T"), false, false, false, true);
    EXPECT_EQ(ok, expectOk) << Error();
    return fb;
  }
  // Adds a record with its two keys under the write lock.
  void AddUnderLock(TFileBlock* fb, int n) {
    ASSERT_TRUE(EngineLockFileWrite(fb)) << Error();
    std::string rec = Record(kLen, KeyOf("A", n));
    int32_t r = 0;
    ASSERT_NE(EngineAddRecord(fb, r, rec.data()), 0) << Error();
    ASSERT_TRUE(EngineAddKey(fb, 1, r, KeyOf("A", n))) << Error();
    ASSERT_TRUE(EngineAddKey(fb, 2, r, KeyOf("B", n % 7))) << Error();
    ASSERT_TRUE(EngineUnlockFile(fb)) << Error();
  }
  // The table made anew, without its dialog file.
  void MakeTableAgain() {
    for (const char* f : {"T.DAT", "T.IX", "T.DIA"}) std::filesystem::remove(Path(f));
    Create("T", kLen, {{8, false}, {8, true}});
  }
  int Walk(TFileBlock* fb, int index) {
    EngineResetKeyCursor(fb, index);
    std::string k;
    int32_t r = 0;
    int n = 0;
    while (EngineNextKey(fb, index, k, r)) ++n;
    ResetEngineStatus();
    return n;
  }
  platform::TManualClock clock;
};

}  // namespace orb::recfile::testing
