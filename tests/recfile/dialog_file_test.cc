// Save-mode journal: the dialog file after every operation, roll-back of a
// failed operation, and of one cut short by a killed process or a power cut
// at every write it makes.
#include "recfile/dialog_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/le.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/engine_fixture.h"
#include "recfile/stop_file_system.h"

namespace orb::recfile::testing {
namespace {

constexpr int kRecordLength = 30;

std::string KeyOf(int n) {
  char b[16];
  snprintf(b, sizeof b, "%08d", n);
  return b;
}

struct TIndexState {
  std::vector<std::pair<std::string, int32_t>> keys;
  int32_t count = 0;
  int32_t live = 0;
  int32_t liveSlots = 0;  // slots whose first 4 bytes are 0
  bool operator==(const TIndexState&) const = default;
};

class SaveMode : public EngineTest {
 protected:
  TFileBlock* OpenSave(bool expectOk = true) {
    TFileBlock* fb = nullptr;
    const bool ok = EngineOpenFileBlock(fb, Path("T"), false, false, true, false);
    EXPECT_EQ(ok, expectOk) << Error();
    return fb;
  }
  // 62 keys in one full root leaf (an add splits it) and records for them.
  void Fill(int n) {
    Create("T", kRecordLength, {{8, false}});
    TFileBlock* fb = OpenSave();
    ASSERT_NE(fb, nullptr);
    for (int i = 1; i <= n; ++i) {
      int32_t r = 0;
      const std::string rec = Record(kRecordLength, KeyOf(i * 10));
      ASSERT_NE(EngineAddRecord(fb, r, rec.data()), 0) << Error();
      ASSERT_TRUE(EngineAddKey(fb, 1, r, KeyOf(i * 10))) << Error();
    }
    ASSERT_TRUE(EngineCloseFileBlock(fb));
  }
  TIndexState State(TFileBlock* fb) {
    TIndexState s;
    EngineResetKeyCursor(fb, 1);
    std::string k;
    int32_t r = 0;
    while (EngineNextKey(fb, 1, k, r)) s.keys.emplace_back(k, r);
    ResetEngineStatus();
    s.count = EngineKeyCount(fb, 1);
    s.live = EngineLiveRecordCount(fb);
    std::string rec(kRecordLength, '\0');
    for (int32_t n = 1; n < EngineRecordSlotCount(fb); ++n)
      if (EngineReadRecord(fb, n, rec.data()) && GetLE32(reinterpret_cast<const uint8_t*>(rec.data())) == 0)
        ++s.liveSlots;
    EXPECT_EQ(s.liveSlots, s.live);
    std::string problem;
    EXPECT_TRUE(CheckIndexTree(fb, 1, &problem)) << problem;
    ResetEngineStatus();
    return s;
  }
};

// The operations under test: one engine call each.
struct TOp {
  const char* name;
  int fill;  // keys before
  bool (*run)(TFileBlock*);
};
bool AddSplitting(TFileBlock* fb) { return EngineAddKey(fb, 1, 1, KeyOf(625)); }
bool DeleteMerging(TFileBlock* fb) { return EngineDeleteKey(fb, 1, 1, KeyOf(10)); }
bool AddRecord(TFileBlock* fb) {
  int32_t r = 0;
  std::string rec(kRecordLength, '\0');
  rec.replace(4, 3, "new");
  return EngineAddRecord(fb, r, rec.data()) != 0;
}
// A rolled-back record delete gives the slot back its live mark.
bool DeleteRecord(TFileBlock* fb) { return EngineDeleteRecord(fb, 2); }
const TOp kOps[] = {
    {"add that splits the root leaf", 62, AddSplitting},
    {"delete that merges and shrinks the root", 63, DeleteMerging},
    {"record add", 5, AddRecord},
    {"record delete", 5, DeleteRecord},
};

TEST_F(SaveMode, AfterEveryOperationTheDialogFileIsOneByte) {
  Create("T", kRecordLength, {{8, false}});
  TFileBlock* fb = OpenSave();
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(Size("T.DIA"), 1);
  for (int i = 1; i <= 200; ++i) {
    int32_t r = 0;
    const std::string rec = Record(kRecordLength, KeyOf(i));
    ASSERT_NE(EngineAddRecord(fb, r, rec.data()), 0);
    ASSERT_EQ(Size("T.DIA"), 1) << "after record add " << i;
    ASSERT_TRUE(EngineAddKey(fb, 1, r, KeyOf((i * 37) % 1000)));
    ASSERT_EQ(Size("T.DIA"), 1) << "after key add " << i;
  }
  for (int i = 1; i <= 200; i += 2) {
    ASSERT_TRUE(EngineDeleteKey(fb, 1, i, KeyOf((i * 37) % 1000))) << Error();
    ASSERT_EQ(Size("T.DIA"), 1) << "after key delete " << i;
    ASSERT_TRUE(EngineDeleteRecord(fb, i));
    ASSERT_EQ(Size("T.DIA"), 1);
  }
  // A duplicate is refused as such: nothing was changed, nothing undone.
  EXPECT_FALSE(EngineAddKey(fb, 1, 2, KeyOf(74)));
  EXPECT_EQ(Error(), 10230);
  EXPECT_EQ(Size("T.DIA"), 1);
  EXPECT_EQ(EngineKeyCount(fb, 1), 100);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_TRUE(Exists("T.DIA")) << "save mode keeps its dialog file";
}

TEST_F(SaveMode, AFailedWriteAtAnyPointIsUndoneAtOnce) {
  for (const TOp& op : kOps) {
    SCOPED_TRACE(op.name);
    Fill(op.fill);
    TFileBlock* fb = OpenSave();
    const TIndexState before = State(fb);
    ASSERT_TRUE(EngineCloseFileBlock(fb));
    const std::string dat = Bytes("T.DAT"), ix = Bytes("T.IX");
    for (int k = 1;; ++k) {
      SCOPED_TRACE("write " + std::to_string(k));
      PutBytes("T.DAT", dat);
      PutBytes("T.IX", ix);
      PutBytes("T.DIA", std::string(1, '\0'));
      fb = OpenSave();
      ASSERT_NE(fb, nullptr);
      bool ok;
      {
        platform::TFaultFileSystem fs;
        platform::TFileSystemScope scope(fs);
        fs.FailWrite(k, EIO);
        ok = op.run(fb);
      }
      if (ok) {
        ASSERT_GT(k, 2) << "the operation writes";
        ASSERT_TRUE(EngineCloseFileBlock(fb));
        break;
      }
      // The first write is the journal's own: nothing was changed yet.
      if (k > 1) {
        EXPECT_EQ(EngineErrorClass(), ecUndone) << Error();
      }
      ResetEngineStatus();
      EXPECT_EQ(State(fb), before);
      EXPECT_EQ(Size("T.DIA"), 1);
      ASSERT_TRUE(EngineCloseFileBlock(fb));
      fb = OpenSave();
      EXPECT_EQ(State(fb), before) << "on the disk";
      ASSERT_TRUE(EngineCloseFileBlock(fb));
    }
  }
}

// A child process runs the operation and is stopped at its k-th write; the
// next open rolls the journal back to exactly the keys held before. Under a
// power cut every write not committed is lost too.
TEST_F(SaveMode, AProcessStoppedAtAnyWriteIsRolledBackByTheNextOpen) {
  for (const bool powerCut : {false, true}) {
    for (const TOp& op : kOps) {
      SCOPED_TRACE(std::string(op.name) + (powerCut ? ", power cut" : ", killed"));
      Fill(op.fill);
      TFileBlock* fb = OpenSave();
      const TIndexState before = State(fb);
      ASSERT_TRUE(op.run(fb));
      const TIndexState after = State(fb);
      ASSERT_TRUE(EngineCloseFileBlock(fb));
      Fill(op.fill);
      const std::string d0 = Bytes("T.DAT"), i0 = Bytes("T.IX");
      bool completed = false;
      for (int k = 1; !completed && k < 400; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        PutBytes("T.DAT", d0);
        PutBytes("T.IX", i0);
        PutBytes("T.DIA", std::string(1, '\0'));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          // Installed before the files are opened, so that it knows which
          // file each commit is of.
          TStopFileSystem fs(k, powerCut);
          platform::SetFileSystem(&fs);
          TFileBlock* c = nullptr;
          if (!EngineOpenFileBlock(c, Path("T"), false, false, true, false)) _exit(2);
          const bool ok = op.run(c);
          platform::SetFileSystem(nullptr);
          _exit(ok ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
          ASSERT_EQ(WEXITSTATUS(status), 0);
          completed = true;
        } else {
          ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        fb = OpenSave();
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(Size("T.DIA"), 1);
        EXPECT_EQ(State(fb), completed ? after : before);
        ASSERT_TRUE(EngineCloseFileBlock(fb));
      }
      EXPECT_TRUE(completed);
    }
  }
}

// Journal records are checked before they are applied: a record that names
// an index or a page the file does not have is damage, and nothing of it is
// written.
TEST_F(SaveMode, AJournalThatDoesNotFitTheFileIsDamageNotData) {
  Fill(62);
  const std::string ix = Bytes("T.IX");
  struct TCase {
    const char* name;
    std::string journal;
  };
  auto header = [](int index, int32_t pageLength) {
    std::string r(36, '\0');
    PutLE16(reinterpret_cast<uint8_t*>(r.data()), 1000);
    PutLE16(reinterpret_cast<uint8_t*>(r.data()) + 2, uint16_t(index));
    PutLE32(reinterpret_cast<uint8_t*>(r.data()) + 4, uint32_t(-1));
    PutLE32(reinterpret_cast<uint8_t*>(r.data()) + 16, uint32_t(pageLength));
    PutLE32(reinterpret_cast<uint8_t*>(r.data()) + 32, uint32_t(-2));
    return r;
  };
  auto page = [](int count, int index, int32_t number, int keyLength) {
    std::string r(6 + size_t(count) * 17 + 8, '\0');
    auto* b = reinterpret_cast<uint8_t*>(r.data());
    PutLE16(b, uint16_t(count));
    PutLE16(b + 2, uint16_t(index));
    for (int i = 0; i < count; ++i) b[6 + i * 17 + 8] = uint8_t(keyLength);
    PutLE32(b + 6 + count * 17, uint32_t(number));
    return r;
  };
  const TCase cases[] = {
      {"header of index 2 of 1", header(2, IndexPageLength(8))},
      {"header with another page length", header(1, IndexPageLength(9))},
      {"page of index 3", page(1, 3, 1, 8)},
      {"page far past the highest", page(1, 1, 50, 8)},
      {"key longer than the index's", page(1, 1, 1, 9)},
      {"unknown tag", std::string("\x63\x00", 2)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutBytes("T.DIA", std::string(1, '\0') + c.journal);
    TFileBlock* fb = OpenSave(false);
    EXPECT_EQ(fb, nullptr);
    EXPECT_EQ(Error(), 10010) << "offers the rebuild";
    EXPECT_EQ(Bytes("T.IX"), ix) << "nothing written";
  }
  // A record cut short ends the journal; the complete ones are applied.
  PutBytes("T.DIA", std::string(1, '\0') + page(2, 1, 1, 8).substr(0, 20));
  TFileBlock* fb = OpenSave();
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(Size("T.DIA"), 1);
  EXPECT_EQ(EngineKeyCount(fb, 1), 62);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
}

TEST_F(SaveMode, ALocalOpenRollsBackALeftJournalAndDeletesTheDialogFile) {
  Fill(62);
  TFileBlock* fb = OpenSave();
  const TIndexState before = State(fb);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileBlock* c = nullptr;
    if (!EngineOpenFileBlock(c, Path("T"), false, false, true, false)) _exit(2);
    TStopFileSystem fs(4, false);
    platform::SetFileSystem(&fs);
    AddSplitting(c);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(Size("T.DIA"), 1);
  fb = Open("T");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(State(fb), before);
  ASSERT_TRUE(EngineCloseFileBlock(fb));
  EXPECT_FALSE(Exists("T.DIA"));
}

}  // namespace
}  // namespace orb::recfile::testing
