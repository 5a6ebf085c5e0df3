// The operating-system file calls under the file layer, behind one
// replaceable interface. The file layer (file.h) makes every call through
// FileSystem(); tests install a TFaultFileSystem (or their own subclass) to
// fail chosen calls or to lose the writes not yet committed, as a crash or a
// power cut would.
//
// Calls return what the system call returns, with -errno in place of -1.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orb::platform {

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode);  // fd or -errno
  virtual int Close(int fd);
  virtual ssize_t PRead(int fd, void* buf, size_t n, off_t pos);
  virtual ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos);
  virtual int DataSync(int fd);
  // Starts writing n bytes from pos on (n 0: to the end of the file) to the
  // disk without waiting (sync_file_range, SYNC_FILE_RANGE_WRITE).
  virtual int StartWriteback(int fd, off_t pos, off_t n);
  virtual int FStat(int fd, struct stat* st);
  virtual int Stat(const char* path, struct stat* st);
  // As Stat, but a symbolic link is described itself, not followed.
  virtual int LStat(const char* path, struct stat* st);
  virtual int FChmod(int fd, mode_t mode);
  virtual int FTruncate(int fd, off_t size);
  // fcntl with F_OFD_SETLK, F_OFD_SETLKW or F_OFD_GETLK.
  virtual int Lock(int fd, int cmd, struct flock* fl);
  // Whether the file lies on a disk of this machine (a file system whose
  // writes every process sees at once), not on a network share.
  virtual bool OnLocalDisk(int fd);
  // Whether the files of this file system may be synced by a second thread
  // straight through the system (see platform/background_sync.h): its
  // descriptors are the system's and it need not see those syncs. The real
  // one does; one that stands in for the system's calls does not unless it
  // says so.
  virtual bool TakesBackgroundSyncs() const { return false; }
  virtual int Unlink(const char* path);
  // Renames; with noReplace an existing target is never replaced (-EEXIST).
  virtual int Rename(const char* from, const char* to, bool noReplace);
  // The names in a folder (without "." and ".."), for the case-insensitive
  // lookup of names.
  virtual int ListFolder(const char* path, std::vector<std::string>& names);
};

// The file system in use: the real one unless a test installed another.
TFileSystem& FileSystem();
// Installs a file system; nullptr puts the real one back.
void SetFileSystem(TFileSystem* fs);

class TFileSystemScope {
 public:
  explicit TFileSystemScope(TFileSystem& fs);
  ~TFileSystemScope();
  TFileSystemScope(const TFileSystemScope&) = delete;
  TFileSystemScope& operator=(const TFileSystemScope&) = delete;

 private:
  TFileSystem* saved_;
};

// Fault injection over the real calls:
//  - FailWrite(k, err): the k-th PWrite from now (1 = the next) fails with
//    err (a positive errno, e.g. ENOSPC or EIO); ShortWrite(k, n) makes it
//    write only its first n bytes.
//  - FailSync(k, err): the same for DataSync.
//  - FailOpen(k, err): the same for Open.
//  - With KeepUndo(true) every write keeps the bytes it overwrote until the
//    file is committed (DataSync); DropUncommitted() then puts back, on the
//    disk, every file as it was at its last commit: what a crash loses.
class TFaultFileSystem : public TFileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  int Close(int fd) override;
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override;
  int DataSync(int fd) override;
  int FTruncate(int fd, off_t size) override;

  void FailWrite(int k, int err) {
    failWriteAt_ = writes_ + k;
    failWriteErr_ = err;
    shortWriteBytes_ = -1;
  }
  void ShortWrite(int k, size_t n) {
    failWriteAt_ = writes_ + k;
    failWriteErr_ = 0;
    shortWriteBytes_ = ssize_t(n);
  }
  void FailSync(int k, int err) {
    failSyncAt_ = syncs_ + k;
    failSyncErr_ = err;
  }
  void FailOpen(int k, int err) {
    failOpenAt_ = opens_ + k;
    failOpenErr_ = err;
  }
  void KeepUndo(bool on) { keepUndo_ = on; }
  // Restores every file written since its last commit; returns the number of
  // files restored.
  int DropUncommitted();

  int Writes() const { return writes_; }
  int Syncs() const { return syncs_; }

 private:
  struct TUndo {
    off_t pos;
    std::string old;  // bytes that were there (may be shorter than the write)
  };
  struct TFileUndo {
    std::string path;  // for restoring after the descriptor is closed
    off_t committedSize = 0;
    bool sizeKnown = false;
    std::vector<TUndo> undo;  // in write order
  };
  void NoteBeforeChange(int fd, off_t pos, size_t n);
  static std::string FdPath(int fd);

  int writes_ = 0, syncs_ = 0, opens_ = 0;
  int failWriteAt_ = 0, failWriteErr_ = 0;
  ssize_t shortWriteBytes_ = -1;
  int failSyncAt_ = 0, failSyncErr_ = 0;
  int failOpenAt_ = 0, failOpenErr_ = 0;
  bool keepUndo_ = false;
  std::map<std::string, TFileUndo> files_;  // by path
  std::map<int, std::string> fdPaths_;
};

}  // namespace orb::platform
