// The disk speed test over TRAFFIC: the keys and the record of a number,
// the passes of the measuring loop by ratio, a duplicate key 1, two
// stations (processes) on one file with a conflict counted, the values
// settled on stored, and the dialog's measurement on the screen.
#include "service/core/disk_speed_test.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ini_file.h"
#include "platform/keys.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/shared_access.h"
#include "service/screens/disk_speed_screen.h"
#include "service/service_fixture.h"

namespace orb::service::test {
namespace {

class DiskSpeedTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkDosRegions, 64), 8);
    state.random.seed(11);
  }
  void TearDown() override {
    CloseTestFile(state);
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    ServiceTest::TearDown();
  }
  int32_t Records() {
    recfile::EngineLockFileRead(state.file);
    const int32_t n = recfile::EngineLiveRecordCount(state.file);
    recfile::EngineUnlockFile(state.file);
    return n;
  }
  TDiskTestState state;
};

TEST_F(DiskSpeedTest, TheKeysAndTheRecordOfANumber) {
  struct TCase {
    uint32_t n;
    const char *k1, *k2, *k3, *k4;
  };
  const TCase cases[] = {
      {1234, "        1234", "4321        ", "       64301", "           4"},
      {1, "           1", "1           ", "       65534", "           1"},
      {65535, "       65535", "53556       ", "           0", "           5"},
  };
  for (const TCase& c : cases) {
    const auto k = TestKeys(c.n);
    EXPECT_EQ(k[0], c.k1);
    EXPECT_EQ(k[1], c.k2);
    EXPECT_EQ(k[2], c.k3);
    for (int i = 3; i < 8; ++i) EXPECT_EQ(k[size_t(i)], c.k4) << c.n << " key " << i + 1;
    const std::string r = TestRecordImage(c.n);
    ASSERT_EQ(r.size(), 601u);
    EXPECT_EQ(r.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(uint8_t(r[4]), 96);
    EXPECT_EQ(r.substr(5, 96), std::string(c.k2) + c.k1 + c.k3 + c.k4 + c.k4 + c.k4 + c.k4 + c.k4);
    EXPECT_EQ(r.substr(101), std::string(500, '\0'));
  }
}

TEST_F(DiskSpeedTest, TheRatioDecidesTheWritesAndADuplicateKeyCountsAsADuplicate) {
  ASSERT_TRUE(OpenTestFile(state));
  EXPECT_EQ(WriteTestRecord(state, 7), 0);
  EXPECT_EQ(WriteTestRecord(state, 7), -1) << "key 1 exists";
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(ReadTestRecord(state, 7, 1, 1), 0);
  EXPECT_EQ(ReadTestRecord(state, 9, 3, 40000), 0) << "no entry follows: the last is read";
  struct TCase {
    uint16_t ratio;
    uint32_t passes, reads, writes;
  };
  for (const TCase& c : {TCase{0, 6, 0, 6}, TCase{2, 9, 6, 3}, TCase{1, 4, 2, 2}}) {
    state.values.ratio = c.ratio;
    StartMeasurement(state, 0);
    for (uint32_t i = 0; i < c.passes; ++i) ASSERT_EQ(MeasurePass(state), 0);
    EXPECT_EQ(state.reads, c.reads) << "ratio " << c.ratio;
    EXPECT_EQ(state.writes + state.duplicates, c.writes) << "ratio " << c.ratio;
    EXPECT_EQ(state.conflicts, 0u);
  }
  EXPECT_EQ(CountWithRate(1234, 4999), "     1234  308.50 / [sec]");
  EXPECT_EQ(CountWithRate(7, 300), "        7    7.00 / [sec]") << "at least one second";
}

// Station 2 in a child process holds the file's write lock: station 1's
// write and read count conflicts; then both measure on the one file and
// every write of either is in it.
TEST_F(DiskSpeedTest, TwoStationsShareTheFileAndALockHeldByTheOtherIsAConflict) {
  ASSERT_TRUE(OpenTestFile(state));
  ASSERT_EQ(WriteTestRecord(state, 7), 0);
  int locked[2], release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TDiskTestState other;
    other.random.seed(99);
    other.values.ratio = 1;
    if (!OpenTestFile(other) || !recfile::EngineLockFileWrite(other.file)) _exit(101);
    char c = 'L';
    if (write(locked[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(102);
    if (!recfile::EngineUnlockFile(other.file)) _exit(103);
    StartMeasurement(other, 0);
    for (int i = 0; i < 40; ++i)
      if (MeasurePass(other) != 0) _exit(104);
    if (other.reads + other.writes + other.duplicates + other.conflicts != 40) _exit(105);
    recfile::EngineCloseFileBlock(other.file);
    _exit(int(other.writes));
  }
  char c = 0;
  ASSERT_EQ(read(locked[0], &c, 1), 1);
  TDiskTestValues quick;
  quick.retryTime = 10;
  quick.attempts = 1;
  quick.recoveryDelay = 5;
  ApplyLockPolicy(quick);
  state.values.ratio = 1;
  StartMeasurement(state, 0);
  EXPECT_EQ(MeasurePass(state), 0);  // a read
  EXPECT_EQ(MeasurePass(state), 0);  // a write
  EXPECT_EQ(state.conflicts, 2u);
  EXPECT_EQ(state.reads + state.writes, 0u);
  ASSERT_EQ(write(release[1], &c, 1), 1);
  ApplyLockPolicy(TDiskTestValues{});
  uint32_t writes = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(MeasurePass(state), 0);
    writes = state.writes;
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_LT(WEXITSTATUS(status), 100) << "the child failed at step " << WEXITSTATUS(status);
  EXPECT_EQ(Records(), int32_t(1 + writes + uint32_t(WEXITSTATUS(status))));
}

TEST_F(DiskSpeedTest, TheValuesSettledOnAreStoredAndOfferedAgain) {
  TDiskTestValues v;
  v.retryTime = 5;
  v.attempts = 99;
  v.recoveryDelay = 300;
  v.operationLength = 7;
  v.ratio = 3;
  StoreDiskTestValues(v);
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  EXPECT_EQ(r.InsIsamLockTimeOut.Get(), 10) << "the record keeps its own ranges";
  EXPECT_EQ(r.InsIsamLockTimeOut2.Get(), 8);
  EXPECT_EQ(r.InsIsamLockTimeOut3.Get(), 256);
  EXPECT_EQ(recfile::Engine.LockWaitTime, 5u) << "the active policy takes them as they are";
  EXPECT_EQ(recfile::Engine.LockAttempts, 99);
  EXPECT_EQ(recfile::Engine.RecoveryDelay, 300u);
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetIniFolder() + "ORB.INI");
  EXPECT_EQ(common::ReadIniValue(ini, "Test disku", "Simulace", ""), "7");
  EXPECT_EQ(common::ReadIniValue(ini, "Test disku", "Pomer", ""), "3");
  const TDiskTestValues again = CurrentDiskTestValues();
  EXPECT_EQ(again.operationLength, 7);
  EXPECT_EQ(again.ratio, 3);
  EXPECT_EQ(again.retryTime, 5);
}

TEST_F(DiskSpeedTest, TheDialogMeasuresUntilAKeyAndStoresTheValuesWhenItCloses) {
  // "Test" (the first button): one pass, a key stops it, the counters stay
  // until the next key and on in the dialog (the screen is looked at when
  // the dialog reads its next key); then Esc.
  std::vector<std::string> during;
  ui::SetEntryKeyReader([&] {
    if (during.empty() && ScreenHas("Konflikt"))
      for (int r = 1; r <= 25; ++r) during.push_back(ScreenRow(r));
    return platform::ReadKeyWord();
  });
  Keys().Key(kKeyEnter).Pause(1).Key('x').Pause(1).Key('y').Pause(1).Key(kKeyEsc);
  RunDiskSpeedTest();
  ui::SetEntryKeyReader(nullptr);
  ASSERT_FALSE(during.empty());
  std::string screen;
  for (const std::string& row : during) screen += row + "\n";
  for (const char* text : {"Čas pro opakování operace > ", " [768ms]", "Počet pokusů o přístup ---> ", " [4x]",
                           "Simulace délky operace ---> ", "Poměr [čtení : zápis]  ---> ", " : 1", "  Čtení    : ",
                           "  Zápis    : ", "  Celkem   : ", "  Konflikt : ", " / [sec]", "Test", "Podmínky", "Zpět"})
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  EXPECT_FALSE(fs::exists(dir / "TRAFFIC.DAT")) << "the test file is erased";
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(shell::InstallationRecord().InsIsamLockTimeOut.Get(), 768);
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetIniFolder() + "ORB.INI");
  EXPECT_EQ(common::ReadIniValue(ini, "Test disku", "Pomer", ""), "10");
}

}  // namespace
}  // namespace orb::service::test
