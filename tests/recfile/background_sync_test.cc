// Syncs run beside the writes of a local table: the file calls of the
// program (writes, commits in their order) and the files' bytes stay those
// of a run without them; a background sync that fails fails the next commit
// of its file as a failed commit would; none runs for a table shared, in
// save mode, read-only or under a stand-in file system; and a writer killed
// between syncs leaves its table marked as changed.
#include "platform/background_sync.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/eventually.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_fixture.h"
#include "recfile/shared_access.h"

namespace orb::recfile {
namespace {

using orb::test_waits::Eventually;
using testing::EngineTest;
using testing::Error;

std::atomic<int> gStarted{0}, gFinished{0}, gFailWith{0};

// The background sync of the tests: counted, a little slow (so that the
// commits and closes meet syncs still running), failing on demand.
int CountedSync(int fd) {
  gStarted.fetch_add(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const int fail = gFailWith.load();
  const int r = fail ? fail : (::fdatasync(fd) == 0 ? 0 : errno);
  gFinished.fetch_add(1);
  return r;
}

// The real file calls that change what is durable, logged in order by the
// files' last names: "W <file> <pos> <length>" and "S <file>" (a commit).
// It takes background syncs; they do not pass through it. (The hints that
// start a write-back are not logged: a background sync takes the place of
// one.)
class TSyncLog : public platform::TFileSystem {
 public:
  std::vector<std::string> calls;
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    calls.push_back("W " + Name(fd) + " " + std::to_string(pos) + " " + std::to_string(n));
    return platform::TFileSystem::PWrite(fd, buf, n, pos);
  }
  int DataSync(int fd) override {
    calls.push_back("S " + Name(fd));
    return platform::TFileSystem::DataSync(fd);
  }
  bool TakesBackgroundSyncs() const override { return true; }

 private:
  static std::string Name(int fd) {
    std::error_code e;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), e).filename().string();
  }
};

class BackgroundSyncs : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gStarted = gFinished = gFailWith = 0;
    platform::SetBackgroundSyncCall(CountedSync);
    platform::SetBackgroundSyncStretch(16 << 10);
    platform::UseBackgroundSyncs(true);
  }
  void TearDown() override {
    EngineTest::TearDown();
    platform::SetBackgroundSyncCall(nullptr);
    platform::SetBackgroundSyncStretch(0);
    platform::UseBackgroundSyncs(true);
  }
  char ChangeFlag(std::string_view name) { return Bytes(std::string(name) + ".DAT").at(20); }
  void Add(TFileBlock* fb, int i) {
    char k[16];
    std::snprintf(k, sizeof k, "%06d", i);
    std::string r = Record(200, k);
    r[100] = char('a' + i % 26);
    int32_t n = 0;
    ASSERT_GT(EngineAddRecord(fb, n, r.data()), 0) << Error();
    ASSERT_TRUE(EngineAddKey(fb, 1, n, k)) << Error();
    // The second index takes its keys out of order: pages rewritten.
    std::snprintf(k, sizeof k, "%06d", (i * 7919) % 100000);
    ASSERT_TRUE(EngineAddKey(fb, 2, n, k)) << Error();
  }
  // Waits for the syncs running for the table's two files: the next stretch
  // written starts a sync of its own, however late the thread ran.
  static int AwaitSyncs(TFileBlock* fb) {
    const int data = platform::AwaitBackgroundSync(fb->data.handle);
    const int index = platform::AwaitBackgroundSync(fb->index.handle);
    return data ? data : index;
  }
  // Records added with a flush between, some overwritten and deleted, and
  // the table closed; the file calls of the run, in order. Every 50 adds
  // the syncs still running are waited for, so that the run starts a sync
  // on the way at least once in every 50 adds that write a stretch.
  std::vector<std::string> Run() {
    // A fresh engine: the caches of a run before do not move the page writes.
    if (EngineStarted()) EngineDone();
    ResetEngineState();
    EXPECT_GE(EngineInit(nkNone, buffers), 8);
    Create("T", 200, {{6, false}, {6, true}});
    TSyncLog log;
    {
      platform::TFileSystemScope scope(log);
      TFileBlock* fb = Open("T");
      EXPECT_NE(fb, nullptr);
      if (!fb) return {};
      for (int i = 0; i < 6000; ++i) {
        if (i == 3000) {
          EXPECT_TRUE(EngineFlush(fb)) << Error();
        }
        Add(fb, i);
        if (i % 50 == 49) {
          EXPECT_EQ(AwaitSyncs(fb), 0);
        }
      }
      const std::string r = Record(200, "rewritten");
      EXPECT_TRUE(EngineWriteRecord(fb, 17, r.data())) << Error();
      EXPECT_TRUE(EngineDeleteRecord(fb, 18)) << Error();
      EXPECT_TRUE(EngineCloseFileBlock(fb)) << Error();
    }
    return log.calls;
  }
};

TEST_F(BackgroundSyncs, LeaveTheFileCallsInTheirOrderAndTheBytesOfARunWithout) {
  platform::UseBackgroundSyncs(false);
  const std::vector<std::string> without = Run();
  const std::string data = Bytes("T.DAT"), index = Bytes("T.IX");
  EXPECT_EQ(gStarted.load(), 0);
  ASSERT_GT(data.size(), 1000000u);

  std::filesystem::remove(Path("T.DAT"));
  std::filesystem::remove(Path("T.IX"));
  platform::UseBackgroundSyncs(true);
  const std::vector<std::string> with = Run();
  EXPECT_GT(gStarted.load(), 10) << "the run syncs its files on the way";
  EXPECT_EQ(gFinished.load(), gStarted.load()) << "a sync outlived the close of its file";
  size_t same = 0;
  while (same < with.size() && same < without.size() && with[same] == without[same]) ++same;
  EXPECT_EQ(same, without.size()) << "from call " << same << ": " << (same < with.size() ? with[same] : "(none)")
                                  << " for " << (same < without.size() ? without[same] : "(none)");
  EXPECT_EQ(with.size(), without.size());
  EXPECT_TRUE(Bytes("T.DAT") == data);
  EXPECT_TRUE(Bytes("T.IX") == index);
}

// The failure of a background sync is the commit's: the same status as a
// commit whose own sync fails, reported once, and the table goes on.
TEST_F(BackgroundSyncs, FailedSyncFailsTheNextCommitOfItsFileAsAFailedCommitWould) {
  struct Way {
    const char* what;
    bool background;
  } ways[] = {{"the commit's own sync fails", false}, {"a background sync fails", true}};
  std::vector<TEngineStatus> seen;
  for (const Way& w : ways) {
    std::filesystem::remove(Path("T.DAT"));
    std::filesystem::remove(Path("T.IX"));
    Create("T", 200, {{6, false}, {6, true}});
    TFileBlock* fb = nullptr;
    {
      platform::TFaultFileSystem faults;
      TSyncLog log;
      platform::TFileSystemScope scope(w.background ? static_cast<platform::TFileSystem&>(log) : faults);
      fb = Open("T");
      ASSERT_NE(fb, nullptr);
      gFailWith = w.background ? EIO : 0;
      for (int i = 0; i < 400; ++i) Add(fb, i);
      if (w.background) {
        // The adds passed the stretch: a sync was started; its thread may
        // not have run yet.
        ASSERT_TRUE(Eventually("the first background sync", [] { return gStarted.load() > 0; })) << w.what;
      } else {
        faults.FailSync(1, EIO);
      }
      EXPECT_FALSE(EngineFlush(fb)) << w.what;
      seen.push_back(EngineStatus());
      ResetEngineStatus();
      gFailWith = 0;
      EXPECT_TRUE(EngineFlush(fb)) << w.what << ": reported once, " << Error();
      EXPECT_TRUE(EngineCloseFileBlock(fb)) << w.what << ": " << Error();
    }
    fb = Open("T");
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(EngineLiveRecordCount(fb), 400) << w.what;
    EXPECT_EQ(EngineKeyCount(fb, 2), 400) << w.what;
    EXPECT_TRUE(EngineCloseFileBlock(fb));
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].error, seen[0].error);
  EXPECT_EQ(seen[1].dosFunction, seen[0].dosFunction);
  EXPECT_EQ(seen[1].dosError, seen[0].dosError);
  EXPECT_NE(seen[0].error, 0);
}

TEST_F(BackgroundSyncs, RunOnlyForALocalTableOpenedForWritingUnderTheRealFileSystem) {
  struct Case {
    const char* what;
    bool saveMode, shared, switchOn, standIn;
    bool syncs;
  } cases[] = {
      {"local, exclusive", false, false, true, false, true},
      {"save mode", true, false, true, false, false},
      {"shared", false, true, true, false, false},
      {"switched off", false, false, false, false, false},
      {"under a stand-in file system", false, false, true, true, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Path("T.DAT"));
    std::filesystem::remove(Path("T.IX"));
    std::filesystem::remove(Path("T.DIA"));
    Create("T", 200, {{6, false}, {6, true}});
    gStarted = 0;
    platform::UseBackgroundSyncs(c.switchOn);
    platform::TFaultFileSystem standIn;
    std::optional<platform::TFileSystemScope> scope;
    if (c.standIn) scope.emplace(standIn);
    TFileBlock* fb = nullptr;
    ASSERT_TRUE(EngineOpenFileBlock(fb, Path("T"), false, false, c.saveMode, c.shared)) << c.what << ": " << Error();
    if (c.shared) {
      ASSERT_TRUE(EngineLockFileWrite(fb)) << Error();
    }
    for (int i = 0; i < 150; ++i) Add(fb, i);  // past the stretch, with the keys
    if (c.shared) {
      EXPECT_TRUE(EngineUnlockFile(fb)) << Error();
    }
    EXPECT_TRUE(EngineCloseFileBlock(fb)) << c.what << ": " << Error();
    EXPECT_EQ(gStarted.load() > 0, c.syncs) << c.what;
  }
}

// A sync that runs until it is told to end (a guard of several minutes
// keeps a broken test from hanging for ever).
std::atomic<bool> gRelease{false};
int HeldSync(int fd) {
  gStarted.fetch_add(1);
  (void)Eventually(
      "the release of the held sync", [] { return gRelease.load(); }, 3 * orb::test_waits::kGenerousWait);
  return ::fdatasync(fd) == 0 ? 0 : errno;
}

// A child forked while a sync of an inherited handle runs in the parent
// does not wait for that sync (the thread is not the child's; the C
// library marks the parent's threads as ended in the child): its wait and
// its close of the handle return while the parent's sync still runs (it is
// held until the child has ended), and the parent's sync ends as ever.
TEST_F(BackgroundSyncs, AChildForkedDuringASyncDoesNotWaitForTheParentsThread) {
  const std::string path = Path("FORKED.DAT");
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "x", 1), 1);
  gRelease = false;
  platform::SetBackgroundSyncCall(HeldSync);
  platform::SetBackgroundSyncStretch(1);
  platform::EnrolBackgroundSyncsOfHandle(fd);
  platform::NoteBackgroundSyncWrite(fd, 1);
  ASSERT_TRUE(Eventually("the held sync to start", [] { return gStarted.load() > 0; }));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int waited = platform::AwaitBackgroundSync(fd);
    platform::EndBackgroundSyncs(fd);
    _exit(waited == 0 ? 0 : 1);
  }
  int status = 0;
  pid_t ended = 0;
  const auto waited = Eventually("the child's end while the parent's sync is held",
                                 [&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; });
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  gRelease = true;
  EXPECT_EQ(platform::AwaitBackgroundSync(fd), 0);
  platform::EndBackgroundSyncs(fd);
  ::close(fd);
  ASSERT_TRUE(waited) << "the child waited for the parent's sync";
  ASSERT_EQ(ended, child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(BackgroundSyncs, WriterKilledBetweenSyncsLeavesTheTableMarkedAsChanged) {
  Create("T", 200, {{6, false}, {6, true}});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileBlock* fb = nullptr;
    if (!EngineOpenFileBlock(fb, Path("T"), false, false, false, false)) _exit(2);
    // Each add waits for the sync it started: every stretch written starts
    // one, and the kill comes while none runs.
    for (int i = 0; i < 2000 && !::testing::Test::HasFailure(); ++i) {
      Add(fb, i);
      if (AwaitSyncs(fb) != 0) _exit(5);
    }
    if (::testing::Test::HasFailure()) _exit(4);
    if (gStarted.load() < 3) _exit(3);
    kill(getpid(), SIGKILL);  // no close, no exit procedures
    _exit(6);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << WEXITSTATUS(status)
                                   << " (2 open failed, 3 fewer than 3 syncs, 4 an add failed, 5 a sync failed)";
  EXPECT_EQ(ChangeFlag("T"), 1);
  TFileBlock* fb = nullptr;
  EXPECT_FALSE(EngineOpenFileBlock(fb, Path("T"), false, false, false, false));
  EXPECT_EQ(Error(), 10010);
}

}  // namespace
}  // namespace orb::recfile
