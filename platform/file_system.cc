#include "platform/file_system.h"

#include <dirent.h>
#include <sys/vfs.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_map.h"

namespace orb::platform {

namespace {

inline int Ret(int r) { return r < 0 ? -errno : r; }
inline ssize_t RetS(ssize_t r) { return r < 0 ? -ssize_t(errno) : r; }

TFileSystem gRealFileSystem;
TFileSystem* gFileSystem = &gRealFileSystem;

}  // namespace

int TFileSystem::Open(const char* path, int flags, mode_t mode) {
  int r;
  do r = ::open(path, flags, mode);
  while (r < 0 && errno == EINTR);
  return Ret(r);
}

int TFileSystem::Close(int fd) { return Ret(::close(fd)); }

ssize_t TFileSystem::PRead(int fd, void* buf, size_t n, off_t pos) {
  ssize_t r;
  do r = ::pread(fd, buf, n, pos);
  while (r < 0 && errno == EINTR);
  return RetS(r);
}

ssize_t TFileSystem::PWrite(int fd, const void* buf, size_t n, off_t pos) {
  ssize_t r;
  do r = ::pwrite(fd, buf, n, pos);
  while (r < 0 && errno == EINTR);
  return RetS(r);
}

int TFileSystem::DataSync(int fd) {
  int r;
  do r = ::fdatasync(fd);
  while (r < 0 && errno == EINTR);
  return Ret(r);
}

int TFileSystem::StartWriteback(int fd, off_t pos, off_t n) {
  return Ret(::sync_file_range(fd, pos, n, SYNC_FILE_RANGE_WRITE));
}

int TFileSystem::FStat(int fd, struct stat* st) { return Ret(::fstat(fd, st)); }

int TFileSystem::Stat(const char* path, struct stat* st) { return Ret(::stat(path, st)); }

int TFileSystem::LStat(const char* path, struct stat* st) { return Ret(::lstat(path, st)); }

int TFileSystem::FChmod(int fd, mode_t mode) { return Ret(::fchmod(fd, mode)); }

int TFileSystem::FTruncate(int fd, off_t size) {
  int r;
  do r = ::ftruncate(fd, size);
  while (r < 0 && errno == EINTR);
  return Ret(r);
}

bool TFileSystem::OnLocalDisk(int fd) {
  struct statfs st {};
  if (::fstatfs(fd, &st) != 0) return false;
  // The kinds of local file systems (their magic numbers); anything else,
  // NFS, SMB, FUSE and the like included, counts as a share.
  switch (static_cast<unsigned long>(st.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x794C7630:  // overlay
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0xCA451A4E:  // bcachefs
    case 0x4D44:      // fat
    case 0x2011BAB0:  // exfat
      return true;
    default: return false;
  }
}

int TFileSystem::Lock(int fd, int cmd, struct flock* fl) {
  int r;
  do r = ::fcntl(fd, cmd, fl);
  while (r < 0 && errno == EINTR);
  return Ret(r);
}

int TFileSystem::Unlink(const char* path) { return Ret(::unlink(path)); }

int TFileSystem::Rename(const char* from, const char* to, bool noReplace) {
  if (!noReplace) return Ret(::rename(from, to));
  int r = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (r == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -errno;
  // A file system without RENAME_NOREPLACE: a hard link never replaces a
  // target; then the old name goes.
  if (::link(from, to) != 0) return -errno;
  if (::unlink(from) != 0) {
    int e = errno;
    ::unlink(to);
    return -e;
  }
  return 0;
}

int TFileSystem::ListFolder(const char* path, std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(path);
  if (!d) return -errno;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  return 0;
}

TFileSystem& FileSystem() { return *gFileSystem; }

void SetFileSystem(TFileSystem* fs) { gFileSystem = fs ? fs : &gRealFileSystem; }

// Declared in platform/file_map.h.
bool RealFileSystemInUse() { return gFileSystem == &gRealFileSystem; }

TFileSystemScope::TFileSystemScope(TFileSystem& fs) : saved_(&FileSystem()) { SetFileSystem(&fs); }
TFileSystemScope::~TFileSystemScope() { SetFileSystem(saved_); }

// ---- Fault injection ------------------------------------------------------

std::string TFaultFileSystem::FdPath(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[4096];
  ssize_t n = ::readlink(link, buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, size_t(n));
}

int TFaultFileSystem::Open(const char* path, int flags, mode_t mode) {
  ++opens_;
  if (failOpenAt_ != 0 && opens_ == failOpenAt_) {
    failOpenAt_ = 0;
    return -failOpenErr_;
  }
  int fd = TFileSystem::Open(path, flags, mode);
  if (fd >= 0) fdPaths_[fd] = FdPath(fd);
  return fd;
}

int TFaultFileSystem::Close(int fd) {
  fdPaths_.erase(fd);
  return TFileSystem::Close(fd);
}

void TFaultFileSystem::NoteBeforeChange(int fd, off_t pos, size_t n) {
  if (!keepUndo_) return;
  auto it = fdPaths_.find(fd);
  std::string path = it != fdPaths_.end() ? it->second : FdPath(fd);
  if (path.empty()) return;
  TFileUndo& u = files_[path];
  u.path = path;
  struct stat st {};
  if (!u.sizeKnown) {
    if (TFileSystem::FStat(fd, &st) != 0) return;
    u.committedSize = st.st_size;
    u.sizeKnown = true;
  }
  TUndo rec;
  rec.pos = pos;
  rec.old.resize(n);
  ssize_t got = TFileSystem::PRead(fd, rec.old.data(), n, pos);
  rec.old.resize(got > 0 ? size_t(got) : 0);
  u.undo.push_back(std::move(rec));
}

ssize_t TFaultFileSystem::PWrite(int fd, const void* buf, size_t n, off_t pos) {
  ++writes_;
  if (failWriteAt_ != 0 && writes_ == failWriteAt_) {
    failWriteAt_ = 0;
    if (shortWriteBytes_ >= 0) {
      size_t k = std::min(n, size_t(shortWriteBytes_));
      shortWriteBytes_ = -1;
      NoteBeforeChange(fd, pos, k);
      return k ? TFileSystem::PWrite(fd, buf, k, pos) : 0;
    }
    return -failWriteErr_;
  }
  NoteBeforeChange(fd, pos, n);
  return TFileSystem::PWrite(fd, buf, n, pos);
}

int TFaultFileSystem::DataSync(int fd) {
  ++syncs_;
  if (failSyncAt_ != 0 && syncs_ == failSyncAt_) {
    failSyncAt_ = 0;
    return -failSyncErr_;
  }
  int r = TFileSystem::DataSync(fd);
  if (r == 0 && keepUndo_) {
    auto it = fdPaths_.find(fd);
    if (it != fdPaths_.end()) files_.erase(it->second);
  }
  return r;
}

int TFaultFileSystem::FTruncate(int fd, off_t size) {
  if (keepUndo_) {
    struct stat st {};
    if (TFileSystem::FStat(fd, &st) == 0 && st.st_size > size) NoteBeforeChange(fd, size, size_t(st.st_size - size));
    else NoteBeforeChange(fd, size, 0);
  }
  return TFileSystem::FTruncate(fd, size);
}

int TFaultFileSystem::DropUncommitted() {
  int restored = 0;
  for (auto& [path, u] : files_) {
    int fd = TFileSystem::Open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) continue;
    for (auto it = u.undo.rbegin(); it != u.undo.rend(); ++it)
      if (!it->old.empty()) TFileSystem::PWrite(fd, it->old.data(), it->old.size(), it->pos);
    TFileSystem::FTruncate(fd, u.committedSize);
    TFileSystem::Close(fd);
    ++restored;
  }
  files_.clear();
  return restored;
}

}  // namespace orb::platform
