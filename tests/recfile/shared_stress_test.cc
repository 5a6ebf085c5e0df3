// Four processes change one shared table at once (adds, updates, deletes
// under the write lock; two stations in save mode, two in normal mode);
// afterwards every index must match the data file: nothing lost, nothing
// duplicated. The same on a folder seen through FUSE, as a file server's
// share is: there the stations keep no read leases.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/eventually.h"
#include "base/le.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/engine_fixture.h"
#include "recfile/share_fixture.h"
#include "recfile/file_block.h"
#include "recfile/shared_access.h"

namespace orb::recfile::testing {
namespace {

constexpr int kLen = 40;
constexpr int kProcesses = 4;
constexpr int kOpsEach = 5000;
// Through FUSE every call is a round trip to the mount's process.
constexpr int kOpsEachOnShare = 1500;

// Record: 4 engine bytes, key 1 (10 bytes, unique), key 2 (4 bytes).
std::string Rec(const std::string& k1, const std::string& k2) {
  std::string r(kLen, '\0');
  r.replace(4, k1.size(), k1);
  r.replace(14, k2.size(), k2);
  return r;
}

int Station(const std::string& path, int me, bool saveMode, int opsEach) {
  TFileBlock* fb = nullptr;
  Engine.RecoveryDelay = 1;
  Engine.LockAttempts = 200;
  // A refused open (another station is opening or making the dialog file)
  // is retried, as the record layer does.
  bool failed = false;
  const auto opened = orb::test_waits::Eventually("the open of the shared table", [&] {
    if (EngineOpenFileBlock(fb, path, false, false, saveMode, true)) return true;
    failed = EngineErrorClass() != ecLocked;
    return failed;
  });
  if (!opened || failed) {
    std::fprintf(stderr, "station %d: %s\n", me, failed ? "the open failed" : opened.message());
    return 2;
  }
  std::mt19937 gen(uint32_t(me) * 7919u);
  std::map<int32_t, std::pair<std::string, std::string>> mine;
  int serial = 0;
  for (int op = 0; op < opsEach; ++op) {
    if (!EngineLockFileWrite(fb)) return 3;
    const int what = mine.empty() ? 0 : int(gen() % 3);
    char k1[16], k2[8];
    if (what == 0 || what == 1) {
      snprintf(k1, sizeof k1, "%d%09d", me, ++serial);
      snprintf(k2, sizeof k2, "%04u", unsigned(gen() % 100));
    }
    if (what == 0) {
      const std::string r = Rec(k1, k2);
      int32_t n = 0;
      if (!EngineAddRecord(fb, n, r.data()) || !EngineAddKey(fb, 1, n, k1) || !EngineAddKey(fb, 2, n, k2)) return 4;
      mine[n] = {k1, k2};
    } else {
      auto it = mine.begin();
      std::advance(it, long(gen() % mine.size()));
      const int32_t n = it->first;
      if (!EngineDeleteKey(fb, 1, n, it->second.first) || !EngineDeleteKey(fb, 2, n, it->second.second)) return 5;
      if (what == 1) {
        const std::string r = Rec(k1, k2);
        if (!EngineWriteRecord(fb, n, r.data()) || !EngineAddKey(fb, 1, n, k1) || !EngineAddKey(fb, 2, n, k2)) return 6;
        it->second = {k1, k2};
      } else {
        if (!EngineDeleteRecord(fb, n)) return 7;
        mine.erase(it);
      }
    }
    if (!EngineUnlockFile(fb)) return 8;
  }
  return EngineCloseFileBlock(fb) ? 0 : 9;
}

// The program's own answer to "a local disk?" for a folder.
bool FolderOnLocalDisk(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const bool local = fd >= 0 && platform::FileSystem().OnLocalDisk(fd);
  if (fd >= 0) close(fd);
  return local;
}

class SharedStress : public EngineTest {
 protected:
  // Four stations change table T of the folder; then every index is checked
  // against the data. leases: whether the stations may keep read leases
  // there (a local disk) or not (a share).
  void FourStationsChangeOneTable(int opsEach, bool leases);
};

void SharedStress::FourStationsChangeOneTable(int opsEach, bool leases) {
  EngineDone();
  ResetEngineState();
  ASSERT_GE(EngineInit(nkDosRegions, 64), 8);
  Create("T", kLen, {{10, false}, {4, true}});
  std::vector<pid_t> children;
  for (int i = 1; i <= kProcesses; ++i) {
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    // Two of the stations work in save mode, two in normal mode.
    if (p == 0) _exit(Station(Path("T"), i, i % 2 == 1, opsEach));
    children.push_back(p);
  }
  for (pid_t p : children) {
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  TFileBlock* fb = nullptr;
  ASSERT_TRUE(EngineOpenFileBlock(fb, Path("T"), false, false, false, true));
  ASSERT_NE(fb->network, nullptr);
  EXPECT_EQ(fb->network->leasesAllowed != 0, leases);
  ASSERT_TRUE(EngineLockFileRead(fb));
  // The live records and the keys they should have.
  std::multiset<std::pair<std::string, int32_t>> want1, want2, have1, have2;
  const int32_t slots = EngineRecordSlotCount(fb);
  std::string rec(kLen, '\0');
  for (int32_t n = 1; n < slots; ++n) {
    ASSERT_TRUE(EngineReadRecord(fb, n, rec.data()));
    if (GetLE32(reinterpret_cast<const uint8_t*>(rec.data())) != 0) continue;
    want1.emplace(rec.substr(4, 10), n);
    want2.emplace(rec.substr(14, 4), n);
  }
  for (int index : {1, 2}) {
    auto& have = index == 1 ? have1 : have2;
    EngineResetKeyCursor(fb, index);
    std::string k;
    int32_t r = 0;
    while (EngineNextKey(fb, index, k, r)) have.emplace(k, r);
    ResetEngineStatus();
    std::string problem;
    EXPECT_TRUE(CheckIndexTree(fb, index, &problem)) << problem;
    EXPECT_EQ(EngineKeyCount(fb, index), int32_t(have.size()));
  }
  EXPECT_EQ(int32_t(want1.size()), EngineLiveRecordCount(fb));
  EXPECT_GT(want1.size(), 0u);
  EXPECT_TRUE(have1 == want1) << have1.size() << " keys, " << want1.size() << " records";
  EXPECT_TRUE(have2 == want2) << have2.size() << " keys, " << want2.size() << " records";
  ASSERT_TRUE(EngineUnlockFile(fb));
  if (!leases) {
    EXPECT_FALSE(HoldsReadLease(fb));
  }
  ASSERT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(SharedStress, FourStationsChangeOneTableAndEveryIndexMatchesTheData) {
  FourStationsChangeOneTable(kOpsEach, FolderOnLocalDisk(dir));
}

// A station that saves in a loop (holding the write lock for most of the
// time, taking it again at once after each save) and a station that wants to save meanwhile: with the engine's
// own waits (4 attempts of 768 ms, a pause of up to 64 ms), every save of the
// waiting station gets the lock within one wait, that is within about three
// seconds, while the other goes on saving; all of them within 20 seconds.
int LoopingSaver(const std::string& path, int ready, int stop) {
  TFileBlock* fb = nullptr;
  if (!EngineOpenFileBlock(fb, path, false, false, false, true)) return 2;
  const std::string r = Rec("B", "0000");
  bool told = false;
  for (int32_t saves = 0;; ++saves) {
    if (!EngineLockFileWrite(fb)) return 3;
    int32_t n = 0;
    if (!EngineAddRecord(fb, n, r.data())) return 4;
    usleep(2000);  // the save's journal forced to the disk, under the lock
    if (!EngineUnlockFile(fb)) return 4;
    if (!told) {
      told = write(ready, "b", 1) == 1;  // the loop runs
    }
    char c;
    if (read(stop, &c, 1) != -1 || errno != EAGAIN) break;  // the test is done (end of file)
  }
  return EngineCloseFileBlock(fb) ? 0 : 5;
}

int WaitingSaver(const std::string& path, int saves) {
  TFileBlock* fb = nullptr;
  if (!EngineOpenFileBlock(fb, path, false, false, false, true)) return 2;
  const std::string r = Rec("A", "0000");
  for (int i = 0; i < saves; ++i) {
    if (!EngineLockFileWrite(fb)) {
      std::fprintf(stderr, "the waiting station got no lock for save %d within one wait\n", i + 1);
      return 3;
    }
    int32_t n = 0;
    if (!EngineAddRecord(fb, n, r.data()) || !EngineUnlockFile(fb)) return 4;
  }
  return EngineCloseFileBlock(fb) ? 0 : 5;
}

TEST_F(SharedStress, AStationWaitingForTheWriteLockGetsItWhileAnotherSavesInALoop) {
  EngineDone();
  ResetEngineState();
  ASSERT_GE(EngineInit(nkDosRegions, 64), 8);
  Create("T", kLen, {{10, false}});
  int ready[2], stop[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe2(stop, O_NONBLOCK), 0);
  const pid_t looping = fork();
  ASSERT_GE(looping, 0);
  if (looping == 0) {
    close(stop[1]);
    _exit(LoopingSaver(Path("T"), ready[1], stop[0]));
  }
  close(stop[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1) << "the looping station did not start";
  const pid_t waiting = fork();
  ASSERT_GE(waiting, 0);
  if (waiting == 0) _exit(WaitingSaver(Path("T"), 30));
  int status = 0;
  const auto done = orb::test_waits::Eventually(
      "the waiting station's saves", [&] { return waitpid(waiting, &status, WNOHANG) == waiting; },
      std::chrono::seconds(20));
  if (!done) kill(waiting, SIGKILL), waitpid(waiting, &status, 0);
  close(stop[1]);  // the looping station ends
  int loopStatus = 0;
  ASSERT_EQ(waitpid(looping, &loopStatus, 0), looping);
  EXPECT_TRUE(bool(done)) << done.message();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(WIFEXITED(loopStatus) && WEXITSTATUS(loopStatus) == 0) << loopStatus;
  close(ready[0]);
  close(ready[1]);
}

// The stations on a folder of another file system (FUSE): the read sections
// lock and unlock every time, and nothing is lost or doubled.
using SharedStressOnShare = orb::testing::TOnShare<SharedStress>;

TEST_F(SharedStressOnShare, FourStationsOnAShareLoseNothingAndKeepNoLeases) {
  FourStationsChangeOneTable(kOpsEachOnShare, false);
}

}  // namespace
}  // namespace orb::recfile::testing
