#include "recfile/engine_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/scratch_folder.h"
#include "recfile/engine_file_head.h"
#include "recfile/engine_status.h"
#include "recfile/lock_table.h"

namespace orb::recfile {
namespace {

namespace pf = orb::platform;

class EngineFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    ResetLockTable();
  }
  void TearDown() override {
    ResetEngineState();
    ResetLockTable();
  }
  TEngineFile Assigned(std::string_view name) {
    TEngineFile f;
    AssignEngineFile(f, dir / name);
    return f;
  }
  TEngineFile Created(std::string_view name) {
    TEngineFile f = Assigned(name);
    CreateEngineFile(f);
    EXPECT_TRUE(EngineStatus().ok) << EngineStatus().error;
    return f;
  }
  orb::testing::TScratchFolder dir;
};

TEST_F(EngineFile, OpenErrorsGiveTheirEngineNumbers) {
  dir.Put("HELD.DAT", "x");
  TEngineFile held = Assigned("HELD.DAT");
  OpenEngineFile(held, false, false);
  ASSERT_TRUE(EngineStatus().ok);
  pf::TFaultFileSystem faults;
  struct {
    std::string name;
    bool shared, readOnly;
    int openFault;  // errno of the system open, 0 none
    int32_t error;
    uint16_t function, dosError;
  } cases[] = {
      {dir / "NONE.DAT", true, false, 0, 9903, 0x3DC2, 2},
      {dir / "NODIR\\NONE.DAT", false, true, 0, 9900, 0x3D90, 3},
      {dir / std::string(300, 'x'), false, false, 0, 9611, 0x3D92, 111},  // over-long: refused as such, not cut
      {dir / "HELD.DAT", true, true, 0, 10140, 0x3DC0, 32},
      {dir / "HELD.DAT", false, false, EMFILE, 9901, 0x3D92, 4},
  };
  for (const auto& c : cases) {
    pf::TFileSystemScope scope(faults);
    if (c.openFault) faults.FailOpen(1, c.openFault);
    ResetEngineStatus();
    TEngineFile f;
    AssignEngineFile(f, c.name);
    OpenEngineFile(f, c.shared, c.readOnly);
    EXPECT_FALSE(EngineStatus().ok);
    EXPECT_EQ(EngineStatus().error, c.error);
    EXPECT_EQ(EngineStatus().dosFunction, c.function) << c.error;
    EXPECT_EQ(EngineStatus().dosError, c.dosError) << c.error;
    EXPECT_EQ(f.handle, -1);
  }
  CloseEngineFile(held);
}

TEST_F(EngineFile, NameIsKeptWhole) {
  std::string name(300, 'N');
  TEngineFile f;
  AssignEngineFile(f, name);
  EXPECT_EQ(f.name, name);
  EXPECT_EQ(f.handle, -1);
  // Creating under the cut name would hit another file: nothing is made.
  dir.Put(std::string(64 - dir.Path().size() - 1, 'N'), "other");
  TEngineFile g = Assigned(std::string(300, 'N'));
  CreateEngineFile(g);
  EXPECT_EQ(EngineStatus().error, 9611);  // DOS error 111: the name is too long
  EXPECT_EQ(dir.Get(std::string(64 - dir.Path().size() - 1, 'N')), "other");
}

TEST_F(EngineFile, TheFirstDosErrorOfASequenceIsKept) {
  TEngineFile missing = Assigned("NONE.DAT");
  OpenEngineFile(missing, false, false);
  TEngineFile closed = Assigned("X");
  char buf[4];
  ReadEngineFileAt(closed, 0, 4, buf);
  EXPECT_EQ(EngineStatus().error, 9904);  // the last error
  EXPECT_EQ(EngineStatus().dosError, 2);  // the first DOS error
  EXPECT_EQ(EngineStatus().dosFunction, 0x3D92);
  EXPECT_EQ(Engine.fileCall.function, 0x3F00);
  EXPECT_EQ(Engine.fileCall.error, 6);
}

TEST_F(EngineFile, ExactTransfersAndThePosition) {
  TEngineFile f = Created("T.DAT");
  EXPECT_EQ(f.exclusive, 1);
  WriteEngineFileAt(f, 10, 5, "hello");
  EXPECT_EQ(EngineFilePosition(f), 15);
  WriteEngineFileHere(f, " you", 4);
  EXPECT_EQ(EngineFileSize(f), 19);
  char buf[32] = {};
  ReadEngineFileAt(f, 10, 9, buf);
  EXPECT_EQ(std::string(buf, 9), "hello you");
  SeekEngineFile(f, 0);
  ReadEngineFileHere(f, buf, 10);
  EXPECT_EQ(std::string(buf, 10), std::string(10, '\0'));
  EXPECT_TRUE(EngineStatus().ok);

  // Past the end: 10070, and the read moved nothing.
  ReadEngineFileAt(f, 15, 5, buf);
  EXPECT_EQ(EngineStatus().error, 10070);
  ResetEngineStatus();

  // Counted reads stop at the end without an error.
  SeekEngineFile(f, 12);
  EXPECT_EQ(ReadEngineFileCount(f, buf, 30), 7u);
  EXPECT_EQ(EngineFilePosition(f), 19);
  EXPECT_EQ(ReadEngineFileCount(f, buf, 30), 0u);
  EXPECT_TRUE(EngineStatus().ok);

  // A write of length 0 cuts the file there.
  WriteEngineFileAt(f, 1, 0, nullptr);
  EXPECT_EQ(EngineFileSize(f), 1);
  SeekEngineFile(f, 0);
  TruncateEngineFile(f);
  EXPECT_EQ(EngineFileSize(f), 0);

  ZeroFillEngineFile(f, 3, 70000);
  EXPECT_EQ(EngineFileSize(f), 70003);
  std::string all(70003, 'x');
  ReadEngineFileAt(f, 0, 70003, all.data());
  EXPECT_EQ(all, std::string(70003, '\0'));
  CommitEngineFile(f, false);
  EXPECT_TRUE(EngineStatus().ok);
  CloseEngineFile(f);
  EXPECT_EQ(f.handle, -1);
  CloseEngineFile(f);
  EXPECT_EQ(EngineStatus().error, 9904);
}

TEST_F(EngineFile, ShortAndFailedWrites) {
  pf::TFaultFileSystem faults;
  pf::TFileSystemScope scope(faults);
  TEngineFile f = Created("W.DAT");
  faults.FailWrite(1, ENOSPC);  // the disk takes nothing more
  WriteEngineFileAt(f, 0, 4, "abcd");
  EXPECT_EQ(EngineStatus().error, 10075);
  ResetEngineStatus();
  faults.FailWrite(1, EIO);
  WriteEngineFileAt(f, 0, 4, "abcd");
  EXPECT_EQ(EngineStatus().error, 10140);
  EXPECT_EQ(EngineStatus().dosFunction, 0x4000);
  ResetEngineStatus();
  faults.FailSync(1, EIO);
  CommitEngineFile(f, true);
  EXPECT_EQ(EngineStatus().error, 10140);
  EXPECT_EQ(EngineStatus().dosFunction, 0x6800);
  ResetEngineStatus();
  CloseEngineFile(f);

  dir.Put("R.DAT", "abc");
  TEngineFile r = Assigned("R.DAT");
  OpenEngineFile(r, true, true);
  WriteEngineFileAt(r, 0, 1, "x");
  EXPECT_EQ(EngineStatus().error, 10140);  // the handle is read-only (DOS error 5)
  EXPECT_EQ(EngineStatus().dosError, 5);
  CloseEngineFile(r);
  EXPECT_EQ(dir.Get("R.DAT"), "abc");
}

TEST_F(EngineFile, EraseRenameExistsAndCopy) {
  dir.Put("A.DAT", "aaa");
  dir.Put("B.DAT", "bbb");
  TEngineFile a = Assigned("A.DAT");
  RenameEngineFile(a, dir / "B.DAT");
  EXPECT_EQ(EngineStatus().error, 10140);  // never onto an existing file
  EXPECT_EQ(dir.Get("B.DAT"), "bbb");
  ResetEngineStatus();
  RenameEngineFile(a, dir / "C.DAT");
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(a.name, dir / "C.DAT");
  EXPECT_TRUE(EngineFileExists(dir / "c.dat"));
  EXPECT_FALSE(EngineFileExists(dir / "A.DAT"));
  EXPECT_TRUE(EngineStatus().ok);                 // a missing file is no failure...
  EXPECT_EQ(EngineStatus().dosFunction, 0x4300);  // ...but its DOS error is noted
  EXPECT_EQ(EngineStatus().dosError, 2);
  ResetEngineStatus();

  // Copy never overwrites; the source stays when the copy failed.
  CopyEngineFile(dir / "C.DAT", dir / "B.DAT", true);
  EXPECT_EQ(EngineStatus().error, 10075);
  EXPECT_EQ(dir.Get("B.DAT"), "bbb");
  EXPECT_TRUE(dir.Exists("C.DAT"));
  ResetEngineStatus();
  CopyEngineFile(dir / "C.DAT", dir / "D.DAT", true);
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(dir.Get("D.DAT"), "aaa");
  EXPECT_FALSE(dir.Exists("C.DAT"));

  TEngineFile d = Assigned("D.DAT");
  OpenEngineFile(d, true, true);
  TEngineFile d2 = Assigned("D.DAT");
  EraseEngineFile(d2);
  EXPECT_EQ(EngineStatus().error, 10140);  // another open holds it
  EXPECT_TRUE(dir.Exists("D.DAT"));
  ResetEngineStatus();
  CloseEngineFile(d);
  EraseEngineFile(d2);
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_FALSE(dir.Exists("D.DAT"));
  EraseEngineFile(d2);
  EXPECT_EQ(EngineStatus().error, 9903);
  ResetEngineStatus();
  TEngineFile n = Assigned("NODIR/X");
  EraseEngineFile(n);
  EXPECT_EQ(EngineStatus().error, 9900);
}

// The medium does not answer.
class TDeadDrive : public pf::TFileSystem {
 public:
  int Stat(const char*, struct stat*) override { return -EIO; }
};

TEST_F(EngineFile, ExistsTestOnADriveThatIsNotReady) {
  TDeadDrive dead;
  pf::TFileSystemScope scope(dead);
  EXPECT_FALSE(EngineFileExists(dir / "X.DAT"));
  EXPECT_EQ(EngineStatus().error, 10110);
  EXPECT_EQ(EngineStatus().dosFunction, 0x4300);
}

TEST_F(EngineFile, MakeFileName) {
  struct {
    const char* name;
    const char* ext;
    const char* result;
  } cases[] = {
      {"DATA\\FAKTURY.OLD", "DAT", "DATA\\FAKTURY.DAT"},
      {"DATA.1\\FAKTURY", "IX", "DATA.1\\FAKTURY.IX"},
      {"data.1/faktury", "IX", "data.1/faktury.IX"},
      {"FAKTURY", "DIA", "FAKTURY.DIA"},
      {"FAKTURY.", "DAT", "FAKTURY.DAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeFileName(c.name, c.ext), c.result) << c.name;
  std::string longName(70, 'L');
  EXPECT_EQ(MakeFileName(longName, "DAT"), longName + ".DAT");  // never cut
}

TEST_F(EngineFile, FileBlockNames) {
  struct {
    const char* name;
    const char* data;
    const char* index;
  } cases[] = {
      {"DATA;IDX\\DATA", "DATA", "IDX\\DATA"},
      {"FAKTURY", "FAKTURY", "FAKTURY"},
      {"A;B;C", "A", "B"},
      {"X;;Y\\F", "X;Y\\F", "X;Y\\F"},
      {"X;;Y\\F;I;;J\\F;rest", "X;Y\\F", "I;J\\F"},
  };
  for (const auto& c : cases) {
    std::string data, index;
    FileBlockPartNames(c.name, data, index);
    EXPECT_EQ(data, c.data) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
  std::string first, rest;
  SplitFileBlockName("DATA;IDX\\DATA", first, rest);
  EXPECT_EQ(first, "DATA");
  EXPECT_EQ(rest, "IDX\\DATA");
  SplitFileBlockName("ONE", first, rest);
  EXPECT_EQ(first, "ONE");
  EXPECT_EQ(rest, "ONE");
}

// A folder named by the user may hold ";": it must not split the name and
// send the files somewhere else.
TEST_F(EngineFile, SemicolonInAFolderDoesNotRedirectTheFiles) {
  dir.MakeFolder("firma;x");
  std::string blockName = QuoteFileBlockNamePart(dir / "firma;x") + "/FAKTURY";
  std::string data, index;
  FileBlockPartNames(blockName, data, index);
  EXPECT_EQ(data, dir / "firma;x/FAKTURY");
  EXPECT_EQ(index, dir / "firma;x/FAKTURY");
  TEngineFile f;
  AssignEngineFile(f, MakeFileName(data, "DAT"));
  CreateEngineFile(f);
  ASSERT_TRUE(EngineStatus().ok);
  CloseEngineFile(f);
  EXPECT_TRUE(dir.Exists("firma;x/FAKTURY.DAT"));
  EXPECT_FALSE(dir.Exists("firma.DAT"));
  EraseEngineFile(f);
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_FALSE(dir.Exists("firma;x/FAKTURY.DAT"));
}

// Watches what another station sees while a transfer runs.
class TWatchedReads : public pf::TFileSystem {
 public:
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    if (watch) watch();
    return pf::TFileSystem::PRead(fd, buf, n, pos);
  }
  std::function<void()> watch;
};

TEST_F(EngineFile, RegionLocksAroundSharedTransfers) {
  ASSERT_TRUE(SelectNetworkKind(nkDosRegions));
  SetEngineRegionLockSwitch(true);
  pf::TManualClock clock;
  pf::TClockScope clockScope(clock);
  dir.Put("S.DAT", std::string(100, 's'));
  TEngineFile here = Assigned("S.DAT"), other = Assigned("S.DAT");
  OpenEngineFile(here, true, false);
  OpenEngineFile(other, true, false);
  ASSERT_TRUE(EngineStatus().ok);
  ASSERT_TRUE(LockRegion(here.handle, 10, 10, 0, 64));  // held already, e.g. by a record lock

  TWatchedReads watched;
  pf::TFileSystemScope scope(watched);
  std::vector<int> regionsDuring;
  bool outerLocked = false, middleHeld = false;
  watched.watch = [&] {
    regionsDuring.push_back(HandleRegionCount(here.handle));
    outerLocked = pf::RangeLockedByOther(other.handle, 0, 1) && pf::RangeLockedByOther(other.handle, 29, 1);
    middleHeld = RegionLockCount(here.handle, 10, 10) == 1;
  };
  char buf[30];
  ReadEngineFileAt(here, 0, 30, buf);
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(regionsDuring, std::vector<int>{3});  // the two outer gaps were added
  EXPECT_TRUE(outerLocked);
  EXPECT_TRUE(middleHeld);
  EXPECT_EQ(HandleRegionCount(here.handle), 1);  // and released afterwards
  EXPECT_FALSE(pf::RangeLockedByOther(other.handle, 0, 10));

  // A range fully held takes no new lock.
  regionsDuring.clear();
  ReadEngineFileAt(here, 12, 5, buf);
  EXPECT_EQ(regionsDuring, std::vector<int>{1});

  // The other station cannot read what this one holds: 10335 after the wait.
  regionsDuring.clear();
  clock.ClearSleeps();
  ReadEngineFileAt(other, 15, 10, buf);
  EXPECT_EQ(EngineStatus().error, 10335);
  EXPECT_TRUE(regionsDuring.empty());  // no transfer
  EXPECT_EQ(clock.TotalSleptUs(), (768u - 64u) * 1000u);
  EXPECT_EQ(HandleRegionCount(other.handle), 0);
  ResetEngineStatus();

  // Exclusive files take no per-I/O locks.
  CloseEngineFile(here);
  CloseEngineFile(other);
  EXPECT_EQ(HandleRegionCount(here.handle), 0);
  TEngineFile alone = Assigned("S.DAT");
  OpenEngineFile(alone, false, false);
  regionsDuring.clear();
  ReadEngineFileAt(alone, 0, 30, buf);
  EXPECT_EQ(regionsDuring, std::vector<int>{0});
  CloseEngineFile(alone);
}

// A mapped file takes stores only where the file holds bytes: as far as it
// reached when mapped, or as the writes made it reach since (within the
// map), never past a cut. Every write, a store or a system call, leaves the
// file as the same writes made by system calls alone.
TEST_F(EngineFile, AMappedFileStoresOnlyWithinTheBytesItHolds) {
  dir.Put("M.DAT", std::string(100, 'a'));
  TEngineFile f = Assigned("M.DAT");
  OpenEngineFile(f, true, false);
  ASSERT_TRUE(EngineStatus().ok);
  MapEngineFile(f, 0);
  ASSERT_EQ(EngineFileHeadLength(f), 100u);
  const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
  std::string model(100, 'a');
  const struct {
    uint64_t pos, len;  // len 0: the file cut at pos
    uint64_t inFile;    // where the stores may go afterwards
  } kWrites[] = {
      {10, 20, 100},           // a store within
      {100, 50, 150},          // the file made longer
      {300, 10, 310},          // past the end, leaving a hole
      {200, 30, 310},          // a store into the hole
      {page - 8, 16, page},    // across the end of the map
      {page + 100, 10, page},  // past the map
      {120, 0, 120},           // the file cut
      {110, 20, 130},          // longer again
  };
  char c = 'b';
  for (const auto& w : kWrites) {
    SCOPED_TRACE(std::to_string(w.pos) + "+" + std::to_string(w.len));
    if (w.len == 0) {
      WriteEngineFileAt(f, uint32_t(w.pos), 0, nullptr);
      model.resize(size_t(w.pos));
    } else {
      const std::string bytes(size_t(w.len), c++);
      WriteEngineFileAt(f, uint32_t(w.pos), uint32_t(w.len), bytes.data());
      if (model.size() < w.pos + w.len) model.resize(size_t(w.pos + w.len), '\0');
      model.replace(size_t(w.pos), size_t(w.len), bytes);
    }
    ASSERT_TRUE(EngineStatus().ok) << EngineStatus().error;
    EXPECT_EQ(EngineFileHeadLength(f), w.inFile);
    std::ifstream in(dir / "M.DAT", std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(onDisk == model) << "the file's bytes differ";
  }
  CloseEngineFile(f);
  EXPECT_EQ(EngineFileHeadLength(f), 0u);
}

TEST_F(EngineFile, CloseReleasesTheRegionLocksOfTheHandle) {
  ASSERT_TRUE(SelectNetworkKind(nkDosRegions));
  dir.Put("C.DIA", "c");
  TEngineFile a = Assigned("C.DIA"), b = Assigned("C.DIA");
  OpenEngineFile(a, true, false);
  OpenEngineFile(b, true, false);
  int32_t handle = a.handle;
  ASSERT_TRUE(LockRegion(handle, 3, 1, 0, 64));
  CloseEngineFile(a);
  EXPECT_TRUE(EngineStatus().ok);
  EXPECT_EQ(HandleRegionCount(handle), 0);
  EXPECT_FALSE(pf::RangeLockedByOther(b.handle, 3, 1));
  // The exclusive open sees the file free only once b is closed as well.
  TEngineFile c = Assigned("C.DIA");
  OpenEngineFile(c, false, false);
  EXPECT_EQ(EngineStatus().error, 10140);
  ResetEngineStatus();
  CloseEngineFile(b);
  OpenEngineFile(c, false, false);
  EXPECT_TRUE(EngineStatus().ok);
  CloseEngineFile(c);
}

TEST_F(EngineFile, MemoryFromTheEngineNeverStopsTheProgram) {
  void* p = EngineGetMem(4792);
  ASSERT_NE(p, nullptr);
  EngineFreeMem(p);
}

}  // namespace
}  // namespace orb::recfile
