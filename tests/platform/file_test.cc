#include "platform/file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/eventually.h"
#include "platform/dos_error.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_writeback.h"
#include "platform/scratch_folder.h"

namespace orb::platform {
namespace {

using orb::testing::TScratchFolder;

TEST(DosErrors, MadeFromErrnoByOneTable) {
  struct {
    int err;
    TDosError dos;
  } cases[] = {
      {0, deNone},
      {ENOENT, deFileNotFound},
      {ENOTDIR, dePathNotFound},
      {ENAMETOOLONG, deNameTooLong},
      {EMFILE, deTooManyOpenFiles},
      {ENFILE, deTooManyOpenFiles},
      {EACCES, deAccessDenied},
      {EROFS, deAccessDenied},
      {EBADF, deInvalidHandle},
      {ENOMEM, deNotEnoughMemory},
      {EXDEV, deNotSameDevice},
      {EIO, deDriveNotReady},
      {EAGAIN, deLockViolation},
      {ENOSPC, deDiskFull},
      {EEXIST, deFileExists},
      {EPIPE, deGeneralFailure},  // not in the table
  };
  for (const auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.err), c.dos) << "errno " << c.err;
}

TEST(DosNames, SeparatorsAndDriveAreMappedAndNothingIsCut) {
  struct {
    const char* dos;
    const char* path;
  } cases[] = {
      {"C:\\UCTO\\DATA\\FAKTURY.DAT", "/UCTO/DATA/FAKTURY.DAT"},
      {"d:rel\\x.ix", "rel/x.ix"},
      {"a/b\\c", "a/b/c"},
      {"/tmp/x", "/tmp/x"},
  };
  for (const auto& c : cases) {
    std::string p;
    EXPECT_EQ(MapDosName(c.dos, p), deNone) << c.dos;
    EXPECT_EQ(p, c.path) << c.dos;
  }
  std::string p;
  EXPECT_EQ(MapDosName("", p), dePathNotFound);
  EXPECT_EQ(MapDosName("C:", p), dePathNotFound);
  EXPECT_EQ(MapDosName(std::string("a\0b", 3), p), dePathNotFound);
  std::string longest(MaxFileNameLength, 'x');
  EXPECT_EQ(MapDosName(longest, p), deNone);
  EXPECT_EQ(p, longest);
  EXPECT_EQ(MapDosName(longest + "y", p), deNameTooLong);
  EXPECT_TRUE(p.empty());
}

class PlatformFiles : public ::testing::Test {
 protected:
  TScratchFolder dir;
  std::string N(std::string_view name) const { return dir / name; }

  // Opens or fails the test.
  TFileHandle Open(std::string_view name, bool readOnly, bool shared) {
    TFileHandle h = InvalidFileHandle;
    EXPECT_EQ(OpenFile(N(name), readOnly, shared, h), deNone) << name;
    return h;
  }
};

TEST_F(PlatformFiles, OverLongNameIsRefusedNotCut) {
  // A cut name would name another file: the one made of its first part.
  std::string base = N("F");
  dir.Put("F", "other file");
  std::string longName = base + std::string(MaxFileNameLength, 'x');
  TFileHandle h;
  // The refusal says what it is: no missing folder, a name too long.
  EXPECT_EQ(CreateFile(longName, h), deNameTooLong);
  EXPECT_EQ(OpenFile(longName, false, false, h), deNameTooLong);
  EXPECT_EQ(DeleteFile(longName), deNameTooLong);
  EXPECT_EQ(ReplaceFileContents(longName, "x"), deNameTooLong);
  TDosError e;
  EXPECT_FALSE(FileExists(longName, e));
  EXPECT_EQ(e, deNameTooLong);
  EXPECT_EQ(dir.Get("F"), "other file");
}

TEST_F(PlatformFiles, NameInAnotherCaseIsFoundFolderByFolder) {
  dir.MakeFolder("data");
  dir.Put("data/faktury.dat", "lower");
  dir.Put("Both.dat", "mixed");
  dir.Put("BOTH.DAT", "upper");

  TFileHandle h = Open("DATA\\FAKTURY.DAT", true, true);
  char buf[8] = {};
  size_t done;
  EXPECT_EQ(ReadAt(h, 0, buf, 5, done), deNone);
  EXPECT_EQ(std::string(buf, done), "lower");
  CloseFile(h);

  // The name as spelled wins over its other-case twins.
  h = Open("BOTH.DAT", true, true);
  EXPECT_EQ(ReadAt(h, 0, buf, 5, done), deNone);
  EXPECT_EQ(std::string(buf, done), "upper");
  CloseFile(h);

  // A create goes into the folder found and empties the file found, instead
  // of making a twin in another case.
  EXPECT_EQ(CreateFile(N("Data/NEW.DAT"), h), deNone);
  CloseFile(h);
  EXPECT_TRUE(dir.Exists("data/NEW.DAT"));
  EXPECT_EQ(CreateFile(N("DATA/Faktury.Dat"), h), deNone);
  CloseFile(h);
  EXPECT_TRUE(dir.Exists("data/faktury.dat"));
  EXPECT_FALSE(dir.Exists("data/Faktury.Dat"));
  EXPECT_EQ(dir.Get("data/faktury.dat"), "");

  TDosError e;
  EXPECT_TRUE(FileExists(N("data\\NEW.dat"), e));
  EXPECT_FALSE(FileExists(N("data\\NONE.DAT"), e));
  EXPECT_EQ(e, deFileNotFound);
  EXPECT_FALSE(FileExists(N("NODIR\\X.DAT"), e));
  EXPECT_EQ(e, dePathNotFound);
  EXPECT_EQ(OpenFile(N("data\\NONE.DAT"), false, false, h), deFileNotFound);
  EXPECT_EQ(OpenFile(N("NODIR\\X.DAT"), false, false, h), dePathNotFound);
  EXPECT_EQ(CreateFile(N("NODIR\\X.DAT"), h), dePathNotFound);
}

// The path handed to the system's own calls: the found spelling of every
// level, the name as spelled when its folder is missing (so a mkdir or a
// stat answers for itself), nothing for nothing.
// Paths shown to the user use the separator of this system, one between
// each two parts, whatever the DOS name joined to a folder brings.
TEST(ShownPath, DosSeparatorsBecomeOneSlash) {
  struct {
    const char *dos, *shown;
  } cases[] = {
      {"/home/x/demo\\FRM\\", "/home/x/demo/FRM/"},
      {"/home/x/demo\\!_PROVOZ\\ORB_01.TMP", "/home/x/demo/!_PROVOZ/ORB_01.TMP"},
      {"/home/x/demo/\\ORB.$01", "/home/x/demo/ORB.$01"},
      {"ORB.$NS", "ORB.$NS"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownPath(c.dos), c.shown) << c.dos;
}

TEST_F(PlatformFiles, NativeFileNameFindsTheSpellingOrKeepsTheName) {
  dir.MakeFolder("data");
  dir.Put("data/faktury.dat", "x");
  EXPECT_EQ(NativeFileName(N("DATA\\FAKTURY.DAT")), dir / "data/faktury.dat");
  EXPECT_EQ(NativeFileName(N("DATA\\NEW.DAT")), dir / "data/NEW.DAT");
  EXPECT_EQ(NativeFileName(N("NODIR\\X.DAT")), dir / "NODIR/X.DAT");
  EXPECT_EQ(NativeFileName(""), "");
}

TEST_F(PlatformFiles, ShareModesOfTwoOpens) {
  dir.Put("T.DAT", "data");
  struct {
    bool firstShared, secondShared;
    TDosError second;
  } cases[] = {
      {true, true, deNone},
      {true, false, deSharingViolation},
      {false, true, deSharingViolation},
      {false, false, deSharingViolation},
  };
  for (const auto& c : cases) {
    for (bool readOnly : {false, true}) {
      TFileHandle a = Open("T.DAT", readOnly, c.firstShared);
      TFileHandle b = InvalidFileHandle;
      EXPECT_EQ(OpenFile(N("T.DAT"), readOnly, c.secondShared, b), c.second)
          << c.firstShared << c.secondShared << readOnly;
      if (b != InvalidFileHandle) CloseFile(b);
      CloseFile(a);
    }
  }
  // Once the holder closed, an exclusive open is let in.
  TFileHandle a = Open("T.DAT", false, false);
  EXPECT_NE(a, InvalidFileHandle);
  CloseFile(a);
}

TEST_F(PlatformFiles, HeldFileIsNotDeletedRenamedOrEmptied) {
  dir.Put("T.DAT", "keep me");
  TFileHandle held = Open("T.DAT", true, true);
  TFileHandle h;
  EXPECT_EQ(DeleteFile(N("T.DAT")), deSharingViolation);
  EXPECT_EQ(RenameFile(N("T.DAT"), N("U.DAT")), deSharingViolation);
  EXPECT_EQ(CreateFile(N("T.DAT"), h), deSharingViolation);
  EXPECT_EQ(CopyFile(N("T.DAT"), N("C.DAT"), true), deSharingViolation);  // copies need the file alone
  EXPECT_EQ(dir.Get("T.DAT"), "keep me");
  EXPECT_FALSE(dir.Exists("U.DAT"));
  CloseFile(held);

  EXPECT_EQ(RenameFile(N("t.dat"), N("U.DAT")), deNone);
  EXPECT_EQ(dir.Get("U.DAT"), "keep me");
  EXPECT_EQ(DeleteFile(N("U.DAT")), deNone);
  EXPECT_FALSE(dir.Exists("U.DAT"));
  EXPECT_EQ(DeleteFile(N("U.DAT")), deFileNotFound);
  EXPECT_EQ(DeleteFile(N("NODIR\\U.DAT")), dePathNotFound);
}

TEST_F(PlatformFiles, RenameNeverReplacesAnExistingFile) {
  dir.Put("A.DAT", "a");
  dir.Put("B.DAT", "b");
  dir.Put("c.dat", "c");
  EXPECT_EQ(RenameFile(N("A.DAT"), N("B.DAT")), deAccessDenied);
  EXPECT_EQ(RenameFile(N("A.DAT"), N("C.DAT")), deAccessDenied);  // exists in another case
  EXPECT_EQ(dir.Get("A.DAT"), "a");
  EXPECT_EQ(dir.Get("B.DAT"), "b");
  EXPECT_EQ(dir.Get("c.dat"), "c");
  EXPECT_EQ(RenameFile(N("MISSING"), N("D.DAT")), deFileNotFound);
}

// Of several opens that create one name at once exactly one makes the
// file; the others find it (in any case of its letters) and leave it alone.
TEST_F(PlatformFiles, AnExclusiveCreateNeverEmptiesAnExistingFile) {
  TFileHandle h = InvalidFileHandle;
  ASSERT_EQ(CreateNewFile(N("T.DIA"), h), deNone);
  size_t done = 0;
  ASSERT_EQ(WriteAt(h, 0, "journal", 7, done), deNone);
  TFileHandle other = InvalidFileHandle;
  EXPECT_EQ(OpenFile(N("T.DIA"), false, true, other), deSharingViolation) << "held exclusively";
  EXPECT_EQ(CreateNewFile(N("T.DIA"), other), deFileExists) << "while held";
  EXPECT_EQ(other, InvalidFileHandle);
  ASSERT_EQ(CloseFile(h), deNone);
  EXPECT_EQ(CreateNewFile(N("T.DIA"), other), deFileExists);
  EXPECT_EQ(CreateNewFile(N("t.dia"), other), deFileExists) << "in another case";
  EXPECT_EQ(dir.Get("T.DIA"), "journal");
  EXPECT_EQ(CreateNewFile(N("NOFOLDER/T.DIA"), other), dePathNotFound);
  // Processes racing for one name: one wins.
  int wins = 0;
  for (int round = 0; round < 20; ++round) {
    const std::string name = "RACE" + std::to_string(round);
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
      const pid_t p = fork();
      ASSERT_GE(p, 0);
      if (p == 0) {
        TFileHandle c = InvalidFileHandle;
        const TDosError e = CreateNewFile(N(name), c);
        _exit(e == deNone ? 0 : e == deFileExists || e == deSharingViolation ? 1 : 2);
      }
      children.push_back(p);
    }
    int won = 0;
    for (pid_t p : children) {
      int status = 0;
      ASSERT_EQ(waitpid(p, &status, 0), p);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_NE(WEXITSTATUS(status), 2);
      won += WEXITSTATUS(status) == 0;
    }
    EXPECT_EQ(won, 1) << name;
    wins += won;
  }
  EXPECT_EQ(wins, 20);
}

TEST_F(PlatformFiles, CopyKeepsAnExistingTargetWhenAsked) {
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 1000);
  dir.Put("SRC", big);
  dir.Put("OLD", "old target");
  EXPECT_EQ(CopyFile(N("SRC"), N("OLD"), true), deFileExists);
  EXPECT_EQ(dir.Get("OLD"), "old target");
  EXPECT_EQ(CopyFile(N("SRC"), N("NEW"), true), deNone);
  EXPECT_EQ(dir.Get("NEW"), big);
  EXPECT_EQ(CopyFile(N("SRC"), N("OLD"), false), deNone);
  EXPECT_EQ(dir.Get("OLD"), big);
  EXPECT_EQ(CopyFile(N("NONE"), N("X"), true), deFileNotFound);
  EXPECT_FALSE(dir.Exists("X"));
}

TEST_F(PlatformFiles, PositionedTransfersAndSize) {
  TFileHandle h;
  ASSERT_EQ(CreateFile(N("P.DAT"), h), deNone);
  size_t done;
  EXPECT_EQ(WriteAt(h, 100, "abc", 3, done), deNone);
  EXPECT_EQ(done, 3u);
  uint64_t size;
  EXPECT_EQ(GetFileSize(h, size), deNone);
  EXPECT_EQ(size, 103u);
  char buf[10];
  EXPECT_EQ(ReadAt(h, 101, buf, 10, done), deNone);
  EXPECT_EQ(std::string(buf, done), "bc");  // the end of the file stops the read
  EXPECT_EQ(SetFileSize(h, 1), deNone);
  EXPECT_EQ(GetFileSize(h, size), deNone);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(CommitFile(h), deNone);
  CloseFile(h);

  TFileHandle r = Open("P.DAT", true, true);
  EXPECT_TRUE(HandleIsReadOnly(r));
  EXPECT_EQ(WriteAt(r, 0, "x", 1, done), deAccessDenied);
  EXPECT_EQ(SetFileSize(r, 0), deAccessDenied);
  CloseFile(r);
  EXPECT_EQ(ReadAt(r, 0, buf, 1, done), deInvalidHandle);
  EXPECT_EQ(ReadAt(InvalidFileHandle, 0, buf, 1, done), deInvalidHandle);
}

// The writeback hint reaches the system with the range asked, a length
// past the largest offset as "to the end" (0), and nothing for an empty
// range or a closed handle; the real call succeeds on a file.
TEST_F(PlatformFiles, WritebackHintGivesTheRangeOrTheRestOfTheFile) {
  struct TRecorder : TFileSystem {
    std::vector<std::pair<off_t, off_t>> asked;
    int result = 1;
    int StartWriteback(int fd, off_t pos, off_t n) override {
      asked.emplace_back(pos, n);
      result = TFileSystem::StartWriteback(fd, pos, n);
      return result;
    }
  } recorder;
  TFileHandle h;
  ASSERT_EQ(CreateFile(N("W.DAT"), h), deNone);
  size_t done;
  ASSERT_EQ(WriteAt(h, 0, "abcdef", 6, done), deNone);
  struct {
    TFileHandle handle;
    uint64_t pos, len;
    std::vector<std::pair<off_t, off_t>> asked;
  } cases[] = {
      {h, 2, 3, {{2, 3}}},
      {h, 0, UINT64_MAX, {{0, 0}}},
      {h, 4, uint64_t(INT64_MAX) - 4, {{4, INT64_MAX - 4}}},
      {h, 4, uint64_t(INT64_MAX) - 3, {{4, 0}}},
      {h, 1, 0, {}},
      {InvalidFileHandle, 0, 10, {}},
  };
  TFileSystemScope scope(recorder);
  for (const auto& c : cases) {
    recorder.asked.clear();
    StartFileWriteback(c.handle, c.pos, c.len);
    EXPECT_EQ(recorder.asked, c.asked) << c.pos << " " << c.len;
    if (!c.asked.empty()) {
      EXPECT_EQ(recorder.result, 0) << c.pos << " " << c.len;
    }
  }
  CloseFile(h);
}

// Two opens in one process are two stations.
TEST_F(PlatformFiles, TwoOpensConflictOnRangesLikeTwoStations) {
  dir.Put("L.DAT", "x");
  TFileHandle a = Open("L.DAT", false, true);
  TFileHandle b = Open("L.DAT", false, true);
  TFileHandle c = Open("L.DAT", true, true);
  ASSERT_EQ(LockRange(a, 10, 10), deNone);
  EXPECT_EQ(LockRange(a, 10, 10), deNone);  // the same open may lock again
  EXPECT_EQ(LockRange(b, 15, 5), deLockViolation);
  EXPECT_EQ(LockRange(c, 0, 11), deLockViolation);  // a read-only open locks too
  EXPECT_TRUE(RangeLockedByOther(b, 19, 1));
  EXPECT_FALSE(RangeLockedByOther(b, 20, 1));
  EXPECT_FALSE(RangeLockedByOther(a, 10, 10));  // its own lock
  EXPECT_EQ(LockRange(b, 20, 10), deNone);
  // Closing another open of the file keeps the locks of this one (classic
  // process locks would all be gone now).
  CloseFile(c);
  EXPECT_TRUE(RangeLockedByOther(b, 10, 1));
  // Engine offsets near the top of 32 bits never meet the share sentinel.
  EXPECT_EQ(LockRange(a, 0x7FFF0001, 65535), deNone);
  EXPECT_EQ(LockRange(b, 0x7FFFFFFF - 1, 1), deLockViolation);
  EXPECT_EQ(UnlockRange(a, 0x7FFF0001, 65535), deNone);
  EXPECT_EQ(UnlockRange(a, 10, 10), deNone);
  EXPECT_EQ(LockRange(b, 10, 10), deNone);
  EXPECT_EQ(LockRange(b, 0, 0), deInvalidFunction);  // never "to the end of the file"
  CloseFile(a);
  CloseFile(b);
}

// A real second process conflicts in the same way.
TEST_F(PlatformFiles, LockOfAnotherProcessConflicts) {
  dir.Put("L.DAT", "x");
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(unsigned(orb::test_waits::kGenerousWait.count()));  // never outlive a broken parent
    close(toParent[0]);
    close(toChild[1]);
    TFileHandle h;
    char ok = OpenFile(N("L.DAT"), false, true, h) == deNone && LockRange(h, 100, 4) == deNone ? 'L' : 'F';
    if (write(toParent[1], &ok, 1) != 1) _exit(2);
    char go;
    if (read(toChild[0], &go, 1) != 1) _exit(2);
    _exit(0);  // the exit drops the lock
  }
  // Only the child keeps these ends: a child that dies early gives an end of
  // file here, never a wait.
  close(toParent[1]);
  close(toChild[0]);
  char got = 0;
  ASSERT_EQ(read(toParent[0], &got, 1), 1);
  ASSERT_EQ(got, 'L');
  TFileHandle h = Open("L.DAT", false, true);
  EXPECT_EQ(LockRange(h, 102, 1), deLockViolation);
  TFileHandle excl;
  EXPECT_EQ(OpenFile(N("L.DAT"), false, false, excl), deSharingViolation);  // the child holds it open
  char go = 'g';
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(LockRange(h, 102, 1), deNone);
  CloseFile(h);
  close(toParent[0]);
  close(toChild[1]);
}

TEST_F(PlatformFiles, FaultsCanBeInjected) {
  TFaultFileSystem faults;
  TFileSystemScope scope(faults);
  TFileHandle h;
  ASSERT_EQ(CreateFile(N("F.DAT"), h), deNone);
  size_t done;
  faults.FailWrite(2, ENOSPC);
  EXPECT_EQ(WriteAt(h, 0, "1111", 4, done), deNone);
  EXPECT_EQ(WriteAt(h, 4, "2222", 4, done), deDiskFull);
  EXPECT_EQ(done, 0u);
  faults.ShortWrite(1, 2);                            // the system takes two bytes of four
  EXPECT_EQ(WriteAt(h, 4, "3333", 4, done), deNone);  // the layer writes the rest
  EXPECT_EQ(done, 4u);
  faults.FailSync(1, EIO);
  EXPECT_EQ(CommitFile(h), deDriveNotReady);
  faults.FailOpen(1, EMFILE);
  TFileHandle other;
  EXPECT_EQ(OpenFile(N("F.DAT"), true, true, other), deTooManyOpenFiles);
  CloseFile(h);
  EXPECT_EQ(dir.Get("F.DAT"), "11113333");
}

TEST_F(PlatformFiles, UncommittedWritesAreLostInACrash) {
  TFaultFileSystem faults;
  faults.KeepUndo(true);
  TFileSystemScope scope(faults);
  TFileHandle h;
  ASSERT_EQ(CreateFile(N("J.DAT"), h), deNone);
  size_t done;
  WriteAt(h, 0, "committed", 9, done);
  ASSERT_EQ(CommitFile(h), deNone);
  WriteAt(h, 0, "CHANGED", 7, done);
  WriteAt(h, 9, "+tail", 5, done);
  EXPECT_EQ(dir.Get("J.DAT"), "CHANGEDed+tail");
  CloseFile(h);
  EXPECT_EQ(faults.DropUncommitted(), 1);
  EXPECT_EQ(dir.Get("J.DAT"), "committed");
}

// A file the user may only read (as a read-only medium or file mode): the
// system refuses to open it for writing.
class TReadOnlyFiles : public TFileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    return TFileSystem::Open(path, flags, mode);
  }
};

TEST_F(PlatformFiles, FileThatCannotBeWrittenOpensForReadingOnly) {
  dir.Put("R.DAT", "ro");
  TReadOnlyFiles readOnlyDisk;
  TFileSystemScope scope(readOnlyDisk);
  TFileHandle h;
  EXPECT_EQ(OpenFile(N("R.DAT"), false, true, h), deAccessDenied);
  TFileHandle a = Open("R.DAT", true, true);
  char buf[2];
  size_t done;
  EXPECT_EQ(ReadAt(a, 0, buf, 2, done), deNone);
  EXPECT_EQ(done, 2u);
  // The share modes still hold between such opens.
  EXPECT_EQ(OpenFile(N("R.DAT"), true, false, h), deSharingViolation);
  EXPECT_EQ(DeleteFile(N("R.DAT")), deAccessDenied);
  TFileHandle b = Open("R.DAT", true, true);
  EXPECT_EQ(LockRange(a, 0, 1), deNone);
  EXPECT_EQ(LockRange(b, 5, 1), deNone);
  CloseFile(b);
  CloseFile(a);
  TFileHandle alone = Open("R.DAT", true, false);
  EXPECT_EQ(OpenFile(N("R.DAT"), true, true, h), deSharingViolation);
  CloseFile(alone);
}

// A symbolic link planted where a file belongs: every call that would write
// through it is refused (access denied) and reported; the file it points at
// keeps its bytes. Reading may follow the link.
TEST_F(PlatformFiles, SymbolicLinkWhereAFileBelongsIsNeverWrittenThrough) {
  dir.Put("victim", "secret bytes");
  std::vector<std::string> refused;
  THookScope<void(std::string_view)> note(SymbolicLinkRefusedHook,
                                          [&](std::string_view p) { refused.emplace_back(p); });
  ASSERT_EQ(symlink(N("victim").c_str(), N("LINK.DAT").c_str()), 0);
  ASSERT_EQ(symlink(N("nowhere").c_str(), N("DANGLING.DAT").c_str()), 0);
  TFileHandle h = InvalidFileHandle;
  struct {
    const char* what;
    TDosError got;
  } cases[] = {
      {"create", CreateFile(N("LINK.DAT"), h)},
      {"create dangling", CreateFile(N("DANGLING.DAT"), h)},
      {"create other case", CreateFile(N("link.dat"), h)},
      {"open for writing", OpenFile(N("LINK.DAT"), false, true, h)},
      {"open exclusive", OpenFile(N("LINK.DAT"), false, false, h)},
      {"rewrite", ReplaceFileContents(N("LINK.DAT"), "new")},
      {"rewrite dangling", ReplaceFileContents(N("DANGLING.DAT"), "new")},
      {"delete", DeleteFile(N("LINK.DAT"))},
      {"rename", RenameFile(N("LINK.DAT"), N("MOVED.DAT"))},
      {"copy onto", CopyFile(N("victim"), N("LINK.DAT"), false)},
      {"append", AppendFileContents(N("LINK.DAT"), "new")},
      {"append dangling", AppendFileContents(N("DANGLING.DAT"), "new")},
      {"stream", TFileOutStream(N("LINK.DAT")).Error()},
      {"stream dangling", TFileOutStream(N("DANGLING.DAT")).Error()},
      {"stream appending", TFileOutStream(N("LINK.DAT"), std::ios::app).Error()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, deAccessDenied) << c.what;
  EXPECT_EQ(refused.size(), std::size(cases));
  EXPECT_EQ(refused.front(), N("LINK.DAT"));
  // A new-file create and a copy that must not replace see the name taken.
  EXPECT_EQ(CreateNewFile(N("LINK.DAT"), h), deFileExists);
  EXPECT_EQ(CreateNewFile(N("DANGLING.DAT"), h), deFileExists);
  EXPECT_EQ(CopyFile(N("victim"), N("DANGLING.DAT"), true), deFileExists);
  EXPECT_EQ(dir.Get("victim"), "secret bytes");
  EXPECT_FALSE(dir.Exists("nowhere"));
  EXPECT_FALSE(dir.Exists("MOVED.DAT"));
  // Reading goes through the link.
  h = Open("LINK.DAT", true, true);
  char buf[6] = {};
  size_t done = 0;
  EXPECT_EQ(ReadAt(h, 0, buf, 6, done), deNone);
  EXPECT_EQ(std::string(buf, done), "secret");
  EXPECT_EQ(WriteAt(h, 0, "x", 1, done), deAccessDenied);
  CloseFile(h);
}

// The output stream of the layer: a new or emptied file, or one appended
// to; a failed write is the stream's error, never a silent loss.
TEST_F(PlatformFiles, TheOutputStreamWritesAppendsAndReportsAFailedWrite) {
  const std::string big(200000, 'b');
  {
    TFileOutStream out(N("LIST.TXT"));
    out << "first\r\n" << big;
    out.close();
    EXPECT_TRUE(out.good());
  }
  EXPECT_EQ(dir.Get("LIST.TXT"), "first\r\n" + big);
  {
    TFileOutStream out(N("LIST.TXT"));  // emptied
    out << "new";
  }
  EXPECT_EQ(AppendFileContents(N("list.txt"), "+more"), deNone);  // found in another case
  {
    TFileOutStream out(N("LIST.TXT"), std::ios::app);
    out << "+end";
  }
  EXPECT_EQ(dir.Get("LIST.TXT"), "new+more+end");
  EXPECT_EQ(AppendFileContents(N("NEW.TXT"), "made"), deNone);
  EXPECT_EQ(dir.Get("NEW.TXT"), "made");
  {
    TFaultFileSystem disk;
    TFileSystemScope scope(disk);
    disk.FailWrite(1, ENOSPC);
    TFileOutStream out(N("FULL.TXT"));
    out << big;
    out.close();
    EXPECT_FALSE(out.good());
    EXPECT_EQ(out.Error(), deDiskFull);
  }
  TFileOutStream missing(N("NOFOLDER/X.TXT"));
  EXPECT_FALSE(missing.good());
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.Error(), dePathNotFound);
}

TEST_F(PlatformFiles, RewriteReplacesTheFileWholeAndKeepsItsPermissions) {
  dir.Put("S.INI", "old contents");
  ASSERT_EQ(chmod(N("S.INI").c_str(), 0640), 0);
  EXPECT_EQ(ReplaceFileContents(N("s.ini"), "new"), deNone);  // found in another case
  EXPECT_EQ(dir.Get("S.INI"), "new");
  struct stat st {};
  ASSERT_EQ(stat(N("S.INI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A write that fails leaves the old file whole and no new file behind.
  {
    TFaultFileSystem disk;
    TFileSystemScope scope(disk);
    disk.FailWrite(1, ENOSPC);
    EXPECT_EQ(ReplaceFileContents(N("S.INI"), "lost"), deDiskFull);
  }
  EXPECT_EQ(dir.Get("S.INI"), "new");
  std::vector<std::string> names;
  ASSERT_EQ(FileSystem().ListFolder(dir.Path().c_str(), names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"S.INI"});

  // A file another open holds is left as it is.
  TFileHandle held = Open("S.INI", true, true);
  EXPECT_EQ(ReplaceFileContents(N("S.INI"), "other"), deSharingViolation);
  CloseFile(held);
  EXPECT_EQ(dir.Get("S.INI"), "new");

  // A new name gets the creation mode of the scope (umask aside).
  const mode_t mask = umask(0);
  {
    TCreateModeScope secret(0660);
    EXPECT_EQ(ReplaceFileContents(N("NEW.INS"), "x"), deNone);
    TFileHandle h;
    EXPECT_EQ(CreateFile(N("NEW.DAT"), h), deNone);
    CloseFile(h);
    EXPECT_EQ(CreateNewFile(N("NEW.IX"), h), deNone);
    CloseFile(h);
  }
  umask(mask);
  for (const char* n : {"NEW.INS", "NEW.DAT", "NEW.IX"}) {
    ASSERT_EQ(stat(N(n).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u) << n;
  }
  EXPECT_EQ(CreateMode(), 0666u);
}

}  // namespace
}  // namespace orb::platform
