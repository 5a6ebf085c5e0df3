// Copies of files and the copy of a large file over several removable media
// and its joining back. The media are test folders: the one "in the drive"
// is what the transfer drive A stands for, swapped when the program asks for
// the next one; their capacity comes through the medium hook.
#include "exchange/core/disk_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "common/dates.h"
#include "exchange/core/file_utils.h"
#include "platform/file_system.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"
#include "records/shell/paths.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadWholeFile;
using orb::testing::TTempDir;

// An existing file is replaced, since std::ofstream truncates by default. The stream closes on
// return, so the new bytes already count in the used space that MediumSpaceHook adds up.
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// The i * 7 part repeats after 256 bytes; i / 251 shifts it, so blocks at different offsets
// differ: byte 0 is 0, byte 256 is 1, byte 4096 is 16. A block that is lost, doubled or out of
// order therefore shows up in a comparison.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 251) & 0xFF);
  return s;
}

class DiskCopiesTest : public ::testing::Test {
 protected:
  // Size in bytes of a test medium. The split test expects parts of at most 15000, so 5000 of an
  // empty medium stay unused by the part.
  static constexpr int64_t kCapacity = 20000;

  void SetUp() override {
    ResetProgramHooks();
    ui::ResetWindows();
    root = dir.path();
    for (const char* m : {"m1", "m2", "m3", "work", "target"}) fs::create_directories(root / m);
    inserted = root / "m1";
    // The folder is looked up at the time of the call, so assigning to inserted swaps the medium.
    // Other drive letters get an empty string, which stands for a drive without a folder.
    TransferDriveFolderHook.Set([this](char c) { return c == 'A' ? inserted.string() : std::string(); });
    MediumSpaceHook.Set([this](const std::string& folder) {
      TMediumSpace s;
      // The prefix ends in "m" without a number, so it covers m1, m2 and m3. The work and target
      // folders report 1 GiB and never run short.
      if (folder.rfind((root / "m").string(), 0) != 0) return TMediumSpace{1 << 30, 1 << 30};
      int64_t used = 0;
      // Free space follows what is really in the folder: with a file of 12000 bytes on it, a
      // medium reports 8000 free.
      for (const auto& e : fs::directory_iterator(folder)) used += int64_t(e.file_size());
      s.total = kCapacity;
      s.free = kCapacity - used;
      return s;
    });
    common::SystemClockHook.Set([] {
      common::TClockReading c;
      // 10:20:30 is 37230 seconds after midnight, the value the tests give to SaveInfoRecord.
      c.hours = 10, c.minutes = 20, c.seconds = 30;
      return c;
    });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // The answer is no unless a test sets its own hook, so by default no consent to a warning
    // question is given.
    WarningQuestionHook.Set([](std::string_view) { return false; });
    QuestionHook.Set([this](std::string_view t) {
      const std::string text = PlainMessageText(t);
      questions.push_back(text);
      // A request for a diskette puts in the next medium of the list. Once the list is empty, the
      // drive keeps the medium it has; the answer is yes in both cases.
      if (!insertOnAsk.empty() && text.find("vložte disketu") != std::string::npos) {
        inserted = root / insertOnAsk.front();
        insertOnAsk.erase(insertOnAsk.begin());
      }
      return true;
    });
    // This flag outlives a test and also a copy, so it is cleared here and again before a restore
    // that follows a copy in the same test.
    DiskAlreadyAskedFor() = false;
    // Small blocks make a file take several writes, which lets FailWrite strike in the middle of a
    // copy.
    CopyBufferSize = 4096;
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed.
    TransferDriveFolderHook.Reset();
    MediumSpaceHook.Reset();
    common::SystemClockHook.Reset();
    ResetProgramHooks();
    CopyBufferSize = 65520;
  }
  bool Warned(std::string_view text) const {
    for (const std::string& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }

  ui::testing::THeadlessScreen screen;  // the progress window draws on it
  TTempDir dir;
  fs::path root, inserted;
  std::vector<std::string> insertOnAsk;  // media put in, one per request for a diskette
  std::vector<std::string> warnings, questions;
};

TEST_F(DiskCopiesTest, SaveInfoRecordIsEightyBytesInItsColumns) {
  const std::string r = SaveInfoRecord("ORB_ALL.ARJ", 123456, 10 * 3600 + 20 * 60 + 30);
  ASSERT_EQ(r.size(), 80u);
  EXPECT_EQ(r.substr(0, 23), "ORB_ALL.ARJ            ");
  EXPECT_EQ(r.substr(23, 5), "Vel.:");
  EXPECT_EQ(r.substr(29, 14), "123456        ");
  // The label is compared in the Kamenický encoding, where Č is one byte. In UTF-8 it would take
  // two and the five columns from 43 would not hold the text.
  EXPECT_EQ(r.substr(43, 5), std::string("Čas :"_kam));
  EXPECT_EQ(r.substr(49, 8), "10:20:30");
  EXPECT_EQ(r.substr(57, 21), std::string(21, ' '));
  EXPECT_EQ(r.substr(78), "\r\n");
}

TEST_F(DiskCopiesTest, CopyFileToRefusesItselfAndLeavesNoPartialTarget) {
  const fs::path src = root / "work" / "DATA.BIN";
  Write(src, Pattern(50000));
  // The refusal must come before the source is opened for writing. The later comparison with
  // Pattern(50000) would fail if this call had emptied the file.
  EXPECT_FALSE(CopyFileTo(src.string(), src.string(), false));
  EXPECT_TRUE(Warned("Ve stejném adresáři nelze kopírovat soubory se stejným názvem."));
  const fs::path dst = root / "target" / "DATA.BIN";
  {
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    // 50000 bytes take 13 blocks of 4096, so the fault comes early in the copy, when a partial
    // target already exists.
    faults.FailWrite(3, EIO);
    EXPECT_FALSE(CopyFileTo(src.string(), dst.string(), false));
  }
  EXPECT_FALSE(fs::exists(dst));
  // With true as the last argument the source is erased after the copy. The failed call above
  // passed false, and the source must have survived it for this one to succeed.
  ASSERT_TRUE(CopyFileTo(src.string(), dst.string(), true));
  EXPECT_EQ(ReadWholeFile(dst.string()), Pattern(50000));
  EXPECT_FALSE(fs::exists(src));  // moved
}

TEST_F(DiskCopiesTest, ASmallFileIsCopiedWholeWithoutSaveInfo) {
  const fs::path src = root / "work" / "SMALL.ARJ";
  Write(src, Pattern(1000));
  // The leftover has number 002 although a small file has no second part, so clearing a name
  // matching the current copy would not be enough.
  Write(root / "m1" / "SAVEINFO.002", "left from another run");
  ASSERT_TRUE(CopyFileAcrossDisks(src.string(), "A:\\SMALL.ARJ", "Záloha dat"_kam));
  EXPECT_EQ(ReadWholeFile((root / "m1" / "SMALL.ARJ").string()), Pattern(1000));
  EXPECT_FALSE(fs::exists(root / "m1" / "SAVEINFO.002"));
  // Restored from a medium without SAVEINFO: the plain file.
  std::string source = "A:\\small.arj";
  ASSERT_TRUE(RestoreFileAcrossDisks(source, (root / "target" / "SMALL.ARJ").string(), "Obnova dat"_kam));
  // The source parameter is also an output: the name typed in lower case comes back as it is
  // spelled on the medium.
  EXPECT_EQ(source, "A:\\SMALL.ARJ");
  EXPECT_EQ(ReadWholeFile((root / "target" / "SMALL.ARJ").string()), Pattern(1000));
}

TEST_F(DiskCopiesTest, ALargeFileIsSplitAndJoinedBack) {
  const fs::path src = root / "work" / "ORB_ALL.ARJ";
  const std::string bytes = Pattern(23000);  // 15000 a medium: two parts
  Write(src, bytes);
  // Part 2 is first asked for with the first medium still in the drive.
  insertOnAsk = {"m1", "m2"};
  // The first request leaves m1 in the drive, which brings the warning about the original
  // diskette; the second request puts in m2. The parts are then 15000 and 23000 - 15000 = 8000
  // bytes.
  ASSERT_TRUE(CopyFileAcrossDisks(src.string(), "A:\\ORB_ALL.ARJ", "Záloha dat"_kam));
  ASSERT_FALSE(questions.empty());
  EXPECT_NE(questions[0].find("Pro kopírování je zapotřebí 2 diskety."), std::string::npos) << questions[0];
  EXPECT_TRUE(Warned("V mechanice zůstala původní disketa."));
  EXPECT_EQ(fs::file_size(root / "m1" / "ORB_ALL.001"), 15000u);
  EXPECT_EQ(fs::file_size(root / "m2" / "ORB_ALL.002"), 8000u);
  const std::string info1 = ReadWholeFile((root / "m1" / "SAVEINFO.001").string());
  const std::string info2 = ReadWholeFile((root / "m2" / "SAVEINFO.002").string());
  // The record on both media describes the whole file: its full name and 23000 bytes, not the size
  // of the part beside it.
  EXPECT_EQ(info1, SaveInfoRecord("ORB_ALL.ARJ", 23000, 37230));
  EXPECT_EQ(info2, info1);

  // A restore begun with part 2 asks for the first medium.
  const fs::path target = root / "target" / "ORB_ALL.ARJ";
  Write(target, "the old backup");
  // The drive starts with the wrong medium. The list then answers the request for the first part
  // with m1 and the request for the second with m2.
  inserted = root / "m2";
  warnings.clear();
  insertOnAsk = {"m1", "m2"};
  DiskAlreadyAskedFor() = false;
  std::string source = "A:\\ORB_ALL.ARJ";
  ASSERT_TRUE(RestoreFileAcrossDisks(source, target.string(), "Obnova dat"_kam));
  EXPECT_TRUE(Warned("Obnovení dat musí být zahájeno vložením diskety, která obsahuje první část"));
  // cmp ends with 0 when the files are identical byte for byte. A missing cmp fails the test
  // instead of passing unnoticed.
  const orb::testing::TToolResult cmp = orb::testing::RunTool({"cmp", src.string(), target.string()}, "");
  ASSERT_TRUE(cmp.started) << "cmp is missing";
  EXPECT_EQ(cmp.status, 0) << cmp.out;
  EXPECT_FALSE(fs::exists(root / "target" / "ORB_ALL.TMP"));
}

TEST_F(DiskCopiesTest, AFailedJoinKeepsTheOldTargetAndLeavesNoWorkFile) {
  const fs::path src = root / "work" / "ORB_ALL.ARJ";
  Write(src, Pattern(23000));
  insertOnAsk = {"m2"};
  ASSERT_TRUE(CopyFileAcrossDisks(src.string(), "A:\\ORB_ALL.ARJ", "Záloha dat"_kam));
  const fs::path target = root / "target" / "ORB_ALL.ARJ";
  Write(target, "the old backup");
  // The copy ended with m2 in the drive, so the first medium has to go back before the restore.
  inserted = root / "m1";
  insertOnAsk = {"m2"};
  DiskAlreadyAskedFor() = false;
  std::string source = "A:\\ORB_ALL.ARJ";
  {
    platform::TFaultFileSystem faults;
    platform::TFileSystemScope scope(faults);
    // The 15000 bytes of part one take four blocks (three of 4096, one of 2712), so the first part
    // has been read in full when the fault comes.
    faults.FailWrite(5, EIO);  // within the second part (4096-byte blocks)
    EXPECT_FALSE(RestoreFileAcrossDisks(source, target.string(), "Obnova dat"_kam));
  }
  EXPECT_EQ(ReadWholeFile(target.string()), "the old backup");
  EXPECT_FALSE(fs::exists(root / "target" / "ORB_ALL.TMP"));
}

TEST_F(DiskCopiesTest, WithoutAFolderForTheDriveNothingIsCopied) {
  TransferDriveFolderHook.Set([](char) { return std::string(); });
  const fs::path src = root / "work" / "X.ARJ";
  Write(src, "x");
  EXPECT_FALSE(CopyFileAcrossDisks(src.string(), "A:\\X.ARJ", "Záloha dat"_kam));
  EXPECT_TRUE(Warned("Disketová mechanika není nastavena."));
}

// The target test of a copy onto a diskette too small for the file: with
// other files on it the user is asked before they are erased; on one that
// holds little besides, no question is asked.
TEST_F(DiskCopiesTest, ATooSmallDisketteWithOtherFilesIsClearedOnlyWhenTheUserAgrees) {
  // The file needs 10000 bytes. With 12000 of 20000 used, 8000 are free and the user is asked;
  // with 3000 used, 17000 are free and nothing has to be erased.
  struct {
    const char* what;
    size_t otherBytes;
    int answer;  // -1: no question expected; 0 no; 1 yes
    bool clearable;
    bool result;
    bool otherLeft;
  } const cases[] = {
      {"declined", 12000, 0, true, false, true},
      {"accepted", 12000, 1, true, true, false},
      {"accepted, cannot be cleared", 12000, 1, false, false, true},
      {"nearly empty", 3000, -1, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    int asked = 0;
    // Written anew for each row, because the accepted row erases it and the sizes differ.
    Write(root / "m1" / "OTHER.DAT", std::string(c.otherBytes, 'o'));
    WarningQuestionHook.Set([&](std::string_view t) {
      ++asked;
      EXPECT_NE(PlainMessageText(t).find("Pokračovat vymazáním diskety ?"), std::string::npos);
      return c.answer == 1;
    });
    // A medium that cannot be cleared holds the program's folder.
    shell::SetProgramDirectoryOverride(c.clearable ? std::string() : (root / "m1").string());
    EXPECT_EQ(CheckTargetDisk("A:\\X.ARJ", true, "Záloha dat"_kam, 10000), c.result);
    EXPECT_EQ(asked, c.answer < 0 ? 0 : 1);
    EXPECT_EQ(fs::exists(root / "m1" / "OTHER.DAT"), c.otherLeft);
    EXPECT_FALSE(fs::exists(root / "m1" / "X.!!!"));
    // The warning belongs to the third row alone: the user agrees, but the program's folder on the
    // medium prevents the clearing.
    EXPECT_EQ(Warned("Nelze vymazat soubory v mechanice [A]"), !c.clearable);
  }
  shell::SetProgramDirectoryOverride("");
}

TEST_F(DiskCopiesTest, RemovableMediaComeFromTheMountTableAndSysfs) {
  const fs::path sys = root / "sys";
  fs::create_directories(sys / "class" / "block" / "sdb");
  fs::create_directories(sys / "class" / "block" / "sda");
  Write(sys / "class" / "block" / "sdb" / "removable", "1\n");
  Write(sys / "class" / "block" / "sda" / "removable", "0\n");
  // The table names the partition sdb1, while the removable flag exists just for the disk sdb, so
  // the lookup has to get from one to the other. The proc line gives no medium, which leaves three
  // of the four lines.
  Write(root / "mounts", "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 " + (root / "m3").string() +
                             " vfat rw 0 0\nserver:/x /mnt/net nfs rw 0 0\n");
  MountTableHook.Set([this] { return (root / "mounts").string(); });
  SysfsRootHook.Set([sys] { return sys.string(); });
  const std::vector<TMountedMedium> media = ListMountedMedia();
  ASSERT_EQ(media.size(), 3u);
  EXPECT_FALSE(media[0].removable);
  EXPECT_TRUE(media[1].removable);
  EXPECT_TRUE(media[2].network);
  EXPECT_TRUE(IsOnRemovableMedium((root / "m3" / "X.DAT").string()));
  // This path lies under "/" on sda1, whose disk has the flag 0. The m3 path also lies under "/",
  // so the deeper mount point must win there.
  EXPECT_FALSE(IsOnRemovableMedium((root / "work" / "X.DAT").string()));
  // TearDown does not reset these two hooks, so the test does it itself.
  MountTableHook.Reset();
  SysfsRootHook.Reset();
}

}  // namespace
}  // namespace orb::exchange
