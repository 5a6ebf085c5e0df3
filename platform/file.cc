#include "platform/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/background_sync.h"
#include "platform/file_map.h"
#include "platform/file_system.h"
#include "platform/file_writeback.h"

namespace orb::platform {

THook<void(std::string_view)> SymbolicLinkRefusedHook{[](std::string_view path) {
  WriteProgramLogLine(std::string("Symbolický odkaz na místě souboru nebyl použit : "_kam) + std::string(path));
}};

namespace {

mode_t gCreateMode = 0666;

bool IsSymbolicLink(const std::string& path) {
  struct stat st {};
  return FileSystem().LStat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Reports a link met where a file belongs; the answer is the refusal
// (-EACCES: access denied).
int RefuseLink(const std::string& path) {
  SymbolicLinkRefusedHook(path);
  return -EACCES;
}

// What the layer keeps of each open handle, by descriptor number.
constexpr uint8_t hfOpen = 1;
constexpr uint8_t hfReadOnly = 2;    // writes refused
constexpr uint8_t hfReadOnlyFd = 4;  // the descriptor itself is read-only: read locks only

struct TFileLayerState {
  std::vector<uint8_t> handles;
};
TFileLayerState gState;

uint8_t HandleFlags(TFileHandle h) {
  if (h < 0 || size_t(h) >= gState.handles.size()) return 0;
  return gState.handles[size_t(h)];
}

void SetHandleFlags(TFileHandle h, uint8_t flags) {
  if (h < 0) return;
  if (size_t(h) >= gState.handles.size()) gState.handles.resize(size_t(h) + 16, 0);
  gState.handles[size_t(h)] = flags;
}

TDosError FromRet(long r) { return r < 0 ? DosErrorFromErrno(int(-r)) : deNone; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

struct flock MakeLock(short type, uint64_t offset, uint64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(offset);
  fl.l_len = off_t(length);
  fl.l_pid = 0;
  return fl;
}

bool SameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  if (FileSystem().FStat(fd, &a) != 0) return false;
  if (FileSystem().Stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the share-mode locks of an open on the two sentinel bytes:
//   open byte (ShareSentinelOffset):       every open holds it; shared opens
//                                          for reading, exclusive for writing;
//   exclusive byte (ShareSentinelOffset+1): exclusive opens hold it.
// A shared open is refused while anybody holds the exclusive byte, an
// exclusive one while anybody else holds the open byte. A descriptor that
// can only be read takes read locks only, and checks the byte it could not
// write-lock (lock first, then check, in opposite orders for the two kinds,
// so that of two racing opens at least one sees the other).
TDosError TakeShareLock(int fd, bool shared, bool readOnlyFd) {
  const uint64_t openByte = ShareSentinelOffset, exclusiveByte = ShareSentinelOffset + 1;
  auto set = [fd](short type, uint64_t at) {
    struct flock fl = MakeLock(type, at, 1);
    int r = FileSystem().Lock(fd, F_OFD_SETLK, &fl);
    if (r == -EAGAIN || r == -EACCES) return deSharingViolation;
    return FromRet(r);
  };
  auto heldByOther = [fd](uint64_t at, TDosError& e) {
    struct flock q = MakeLock(F_WRLCK, at, 1);
    int r = FileSystem().Lock(fd, F_OFD_GETLK, &q);
    e = FromRet(r);
    return r == 0 && q.l_type != F_UNLCK;
  };
  TDosError e;
  if (shared) {
    if ((e = set(F_RDLCK, openByte)) != deNone) return e;
    if (heldByOther(exclusiveByte, e)) return deSharingViolation;
    return e;
  }
  short type = readOnlyFd ? F_RDLCK : F_WRLCK;
  if ((e = set(type, exclusiveByte)) != deNone) return e;
  if ((e = set(type, openByte)) != deNone) return e;
  if (readOnlyFd && heldByOther(openByte, e)) return deSharingViolation;
  return e;
}

// Opens path (as resolved), tries read-write first so that the handle can
// take write locks; falls back to a read-only descriptor for a read-only
// open of a file that cannot be written. A symbolic link at the path is
// opened only for reading (read-only descriptor), never for writing.
int OpenDescriptor(const std::string& path, bool readOnly, bool& readOnlyFd) {
  readOnlyFd = false;
  int fd = FileSystem().Open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd >= 0) return fd;
  if (fd == -ELOOP && IsSymbolicLink(path)) {
    if (!readOnly) return RefuseLink(path);
    readOnlyFd = true;
    return FileSystem().Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  }
  if (!readOnly) return fd;
  if (fd == -EACCES || fd == -EROFS || fd == -EPERM || fd == -ETXTBSY) {
    readOnlyFd = true;
    return FileSystem().Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  }
  return fd;
}

// The DOS error of a name that could not be found: a missing folder is
// dePathNotFound, a missing last part deFileNotFound.
TDosError MissingNameError(std::string_view dosName) {
  std::string path;
  TDosError e = ResolveDosName(dosName, path);
  if (e != deNone) return e;
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return deFileNotFound;
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st {};
  if (FileSystem().Stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dePathNotFound;
  return deFileNotFound;
}

// Opens a file that exists under the resolved name, with its share lock,
// and checks that the name still leads to the file locked (a delete or a
// rename between the open and the lock would otherwise go unseen).
TDosError OpenLocked(std::string_view dosName, bool readOnly, bool shared, int& fd, bool& readOnlyFd,
                     std::string& path) {
  fd = -1;
  TDosError e = MapDosName(dosName, path);
  if (e != deNone) return e;
  bool resolved = false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    int r = OpenDescriptor(path, readOnly, readOnlyFd);
    if ((r == -ENOENT || r == -ENOTDIR) && !resolved) {
      resolved = true;
      std::string again;
      if (ResolveDosName(dosName, again) == deNone && again != path) {
        path = again;
        r = OpenDescriptor(path, readOnly, readOnlyFd);
      }
    }
    if (r == -ENOENT || r == -ENOTDIR) return MissingNameError(dosName);
    if (r < 0) return FromRet(r);
    e = TakeShareLock(r, shared, readOnlyFd);
    if (e != deNone) {
      FileSystem().Close(r);
      return e;
    }
    if (SameFile(r, path)) {
      fd = r;
      return deNone;
    }
    FileSystem().Close(r);
  }
  return deFileNotFound;
}

// Opens path for a create and holds the descriptor exclusively. An
// existing file is opened as it is, never through a symbolic link; a
// missing one is made with O_EXCL (mustBeNew: only that is allowed).
// again: the name was deleted or made by another open before this one held
// it, so the descriptor is not the file of the name (or there is none); the
// caller tries again.
TDosError CreateHeld(const std::string& path, bool mustBeNew, int& fd, bool& again) {
  again = false;
  fd = -ENOENT;
  if (!mustBeNew) fd = FileSystem().Open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd == -ENOENT) {
    fd = FileSystem().Open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreateMode());
    if (fd == -EEXIST && !mustBeNew) {
      fd = -1;
      again = true;
      return deNone;
    }
  }
  if (fd == -ELOOP && IsSymbolicLink(path)) fd = RefuseLink(path);
  if (fd == -EEXIST) return deFileExists;
  if (fd == -ENOENT || fd == -ENOTDIR) return dePathNotFound;
  if (fd < 0) return FromRet(fd);
  const TDosError e = TakeShareLock(fd, false, false);
  if (e == deNone && !SameFile(fd, path)) again = true;
  if (e != deNone || again) {
    FileSystem().Close(fd);
    fd = -1;
  }
  return e;
}

}  // namespace

mode_t CreateMode() { return gCreateMode; }

TCreateModeScope::TCreateModeScope(mode_t mode) : saved_(gCreateMode) { gCreateMode = mode; }
TCreateModeScope::~TCreateModeScope() { gCreateMode = saved_; }

TDosError MapDosName(std::string_view dosName, std::string& path) {
  path.clear();
  std::string_view n = dosName;
  if (n.size() >= 2 && n[1] == ':' && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z')))
    n.remove_prefix(2);
  if (n.empty()) return dePathNotFound;
  if (n.size() > MaxFileNameLength) return deNameTooLong;
  if (n.find('\0') != std::string_view::npos) return dePathNotFound;
  path.assign(n);
  std::replace(path.begin(), path.end(), '\\', '/');
  return deNone;
}

std::string CurrentFolder(std::string_view fallback) {
  std::vector<char> buf(4096);
  if (getcwd(buf.data(), buf.size()) == nullptr) return std::string(fallback);
  return buf.data();
}

std::string ShownPath(std::string_view dosName) {
  // A folder joined to a DOS name ("/home/x/demo" and "\FRM\") shows one
  // separator between them, not two.
  std::string out;
  for (char c : dosName) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

std::string NativeFileName(std::string_view dosName) {
  std::string path;
  if (dosName.empty()) return path;
  if (ResolveDosName(dosName, path) != deNone) MapDosName(dosName, path);
  return path;
}

TDosError ResolveDosName(std::string_view dosName, std::string& path) {
  TDosError e = MapDosName(dosName, path);
  if (e != deNone) return e;
  struct stat st {};
  int r = FileSystem().Stat(path.c_str(), &st);
  if (r == 0) return deNone;
  if (r != -ENOENT && r != -ENOTDIR) return FromRet(r);  // the medium did not answer

  // Walk the parts; each one that does not exist as spelled is looked up in
  // its folder without regard to case.
  std::string out;
  size_t i = 0;
  if (path[0] == '/') {
    out = "/";
    i = 1;
  }
  std::vector<std::string> names;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    bool last = j == std::string::npos;
    if (last) j = path.size();
    std::string part = path.substr(i, j - i);
    i = j + 1;
    if (part.empty()) {
      if (last) break;
      continue;
    }
    std::string candidate = out + part;
    bool exists = FileSystem().Stat(candidate.c_str(), &st) == 0;
    if (!exists && part != "." && part != "..") {
      std::string folder = out.empty() ? "." : out;
      std::string found;
      if (FileSystem().ListFolder(folder.c_str(), names) == 0) {
        std::sort(names.begin(), names.end());
        for (const auto& nm : names) {
          if (!EqualNoCase(nm, part)) continue;
          std::string c = out + nm;
          struct stat cs {};
          if (FileSystem().Stat(c.c_str(), &cs) != 0) continue;
          if (!last && !S_ISDIR(cs.st_mode)) continue;
          found = nm;
          break;
        }
      }
      if (!found.empty()) {
        candidate = out + found;
        exists = true;
      }
    }
    if (!exists && !last) {
      path.clear();
      return dePathNotFound;
    }
    out = candidate;
    if (last) break;
    out += '/';
  }
  if (out.size() > MaxFileNameLength) {
    path.clear();
    return deNameTooLong;
  }
  path = out;
  return deNone;
}

TDosError OpenFile(std::string_view dosName, bool readOnly, bool shared, TFileHandle& handle) {
  handle = InvalidFileHandle;
  int fd;
  bool readOnlyFd;
  std::string path;
  TDosError e = OpenLocked(dosName, readOnly, shared, fd, readOnlyFd, path);
  if (e != deNone) return e;
  SetHandleFlags(fd, uint8_t(hfOpen | (readOnly ? hfReadOnly : 0) | (readOnlyFd ? hfReadOnlyFd : 0)));
  handle = fd;
  return deNone;
}

TDosError CreateFile(std::string_view dosName, TFileHandle& handle) {
  handle = InvalidFileHandle;
  std::string path;
  TDosError e = MapDosName(dosName, path);
  if (e != deNone) return e;
  bool resolved = false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (!resolved) {
      // An existing file in another case is the file to empty, not a twin.
      struct stat st {};
      if (FileSystem().Stat(path.c_str(), &st) != 0) {
        resolved = true;
        e = ResolveDosName(dosName, path);
        if (e != deNone) return e;
      }
    }
    int fd;
    bool again;
    e = CreateHeld(path, false, fd, again);
    if (e != deNone) return e;
    if (again) continue;
    int r = FileSystem().FTruncate(fd, 0);
    if (r < 0) {
      FileSystem().Close(fd);
      return FromRet(r);
    }
    SetHandleFlags(fd, hfOpen);
    handle = fd;
    return deNone;
  }
  return dePathNotFound;
}

TDosError CreateNewFile(std::string_view dosName, TFileHandle& handle) {
  handle = InvalidFileHandle;
  std::string path;
  // An existing file in another case is the file of the name.
  TDosError e = ResolveDosName(dosName, path);
  if (e != deNone) return e;
  for (int attempt = 0; attempt < 4; ++attempt) {
    int fd;
    bool again;
    e = CreateHeld(path, true, fd, again);
    if (e != deNone) return e;
    if (again) continue;
    SetHandleFlags(fd, hfOpen);
    handle = fd;
    return deNone;
  }
  return deSharingViolation;
}

TDosError ReplaceFileContents(std::string_view dosName, std::string_view bytes) {
  std::string path;
  TDosError e = ResolveDosName(dosName, path);
  if (e != deNone) return e;
  struct stat st {};
  const int r = FileSystem().LStat(path.c_str(), &st);
  if (r == 0 && S_ISLNK(st.st_mode)) return FromRet(RefuseLink(path));
  if (r != 0 && r != -ENOENT) return r == -ENOTDIR ? dePathNotFound : FromRet(r);
  const bool exists = r == 0;
  if (exists && !S_ISREG(st.st_mode)) return deAccessDenied;
  // The old file is held exclusively while its name is taken over: refused
  // while another open holds it, or when it may not be written.
  int old = -1;
  if (exists) {
    bool readOnlyFd;
    std::string oldPath;
    e = OpenLocked(path, false, false, old, readOnlyFd, oldPath);
    if (e != deNone) return e;
  }
  std::string temp;
  int fd = -EEXIST;
  for (int i = 0; i < 100 && fd == -EEXIST; ++i) {
    temp = path + ".~" + std::to_string(getpid()) + "_" + std::to_string(i);
    fd = FileSystem().Open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreateMode());
  }
  if (fd < 0) {
    if (old >= 0) FileSystem().Close(old);
    return fd == -ENOENT ? dePathNotFound : FromRet(fd);
  }
  // The old file's permissions, without the read and write bits that the
  // creation mode withholds (a file of secrets loses what others could read).
  int w = exists ? FileSystem().FChmod(fd, st.st_mode & 07777 & (CreateMode() | 07111)) : 0;
  size_t done = 0;
  while (w >= 0 && done < bytes.size()) {
    const ssize_t n = FileSystem().PWrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0) w = int(n);
    else if (n == 0) w = -ENOSPC;
    else done += size_t(n);
  }
  if (w >= 0) w = FileSystem().DataSync(fd);
  const int c = FileSystem().Close(fd);
  if (w >= 0) w = c;
  if (w >= 0) w = FileSystem().Rename(temp.c_str(), path.c_str(), false);
  if (w < 0) FileSystem().Unlink(temp.c_str());
  if (old >= 0) FileSystem().Close(old);
  return FromRet(w);
}

TDosError CloseFile(TFileHandle handle) {
  if (handle < 0) return deInvalidHandle;
  EndBackgroundSyncs(handle);
  int r = FileSystem().Close(handle);
  SetHandleFlags(handle, 0);
  return FromRet(r);
}

TDosError ReadAt(TFileHandle handle, uint64_t pos, void* buf, size_t len, size_t& done) {
  done = 0;
  if (handle < 0) return deInvalidHandle;
  auto* p = static_cast<char*>(buf);
  while (done < len) {
    ssize_t r = FileSystem().PRead(handle, p + done, len - done, off_t(pos + done));
    if (r < 0) return FromRet(r);
    if (r == 0) break;
    done += size_t(r);
  }
  return deNone;
}

TDosError WriteAt(TFileHandle handle, uint64_t pos, const void* buf, size_t len, size_t& done) {
  done = 0;
  if (handle < 0) return deInvalidHandle;
  if (HandleFlags(handle) & hfReadOnly) return deAccessDenied;
  auto* p = static_cast<const char*>(buf);
  while (done < len) {
    ssize_t r = FileSystem().PWrite(handle, p + done, len - done, off_t(pos + done));
    if (r < 0) return FromRet(r);
    if (r == 0) return deDiskFull;
    done += size_t(r);
  }
  NoteBackgroundSyncWrite(handle, done);
  return deNone;
}

TDosError CommitFile(TFileHandle handle) {
  if (handle < 0) return deInvalidHandle;
  // A background sync that failed saw the error this commit would see.
  if (const int e = AwaitBackgroundSync(handle)) return DosErrorFromErrno(e);
  const int r = FileSystem().DataSync(handle);
  if (r == 0) NoteBackgroundSyncCommit(handle);
  return FromRet(r);
}

void EnrolBackgroundSyncs(TFileHandle handle) {
  const uint8_t flags = HandleFlags(handle);
  if ((flags & hfOpen) && !(flags & (hfReadOnly | hfReadOnlyFd))) EnrolBackgroundSyncsOfHandle(handle);
}

void StartFileWriteback(TFileHandle handle, uint64_t pos, uint64_t len) {
  if (handle < 0 || len == 0 || pos > uint64_t(INT64_MAX)) return;
  // A length past the largest offset reaches the end of the file (0 to the system call).
  const uint64_t room = uint64_t(INT64_MAX) - pos;
  FileSystem().StartWriteback(handle, off_t(pos), len > room ? 0 : off_t(len));
}

TDosError GetFileSize(TFileHandle handle, uint64_t& size) {
  size = 0;
  if (handle < 0) return deInvalidHandle;
  struct stat st {};
  int r = FileSystem().FStat(handle, &st);
  if (r < 0) return FromRet(r);
  size = uint64_t(st.st_size);
  return deNone;
}

uint8_t* MapFileHead(TFileHandle handle, size_t length) {
  if (handle < 0 || length == 0 || !RealFileSystemInUse() || (HandleFlags(handle) & (hfReadOnly | hfReadOnlyFd)))
    return nullptr;
  void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

void UnmapFileHead(uint8_t* head, size_t length) {
  if (head) ::munmap(head, length);
}

const uint8_t* MapFileHeadForReading(TFileHandle handle, size_t length) {
  if (handle < 0 || length == 0 || !RealFileSystemInUse()) return nullptr;
  void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, handle, 0);
  return p == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(p);
}

void UnmapFileHead(const uint8_t* head, size_t length) {
  if (head) ::munmap(const_cast<uint8_t*>(head), length);
}

TDosError SetFileSize(TFileHandle handle, uint64_t size) {
  if (handle < 0) return deInvalidHandle;
  if (HandleFlags(handle) & hfReadOnly) return deAccessDenied;
  return FromRet(FileSystem().FTruncate(handle, off_t(size)));
}

TDosError DeleteFile(std::string_view dosName) {
  int fd;
  bool readOnlyFd;
  std::string path;
  // A file that cannot be written is not deleted (DOS refuses a read-only
  // file); one another open holds is refused by the exclusive lock.
  TDosError e = OpenLocked(dosName, false, false, fd, readOnlyFd, path);
  if (e != deNone) return e;
  int r = FileSystem().Unlink(path.c_str());
  FileSystem().Close(fd);
  return FromRet(r);
}

TDosError RenameFile(std::string_view fromName, std::string_view toName) {
  std::string to;
  TDosError e = ResolveDosName(toName, to);
  if (e != deNone) return e;
  struct stat st {};
  if (FileSystem().Stat(to.c_str(), &st) == 0) return deAccessDenied;
  int fd;
  bool readOnlyFd;
  std::string from;
  e = OpenLocked(fromName, true, false, fd, readOnlyFd, from);
  if (e != deNone) return e;
  // A link is not moved into a file's place either.
  if (readOnlyFd && IsSymbolicLink(from)) {
    FileSystem().Close(fd);
    return FromRet(RefuseLink(from));
  }
  int r = FileSystem().Rename(from.c_str(), to.c_str(), true);
  FileSystem().Close(fd);
  if (r == -EEXIST) return deAccessDenied;
  return FromRet(r);
}

bool FileExists(std::string_view dosName, TDosError& err) {
  std::string path;
  err = ResolveDosName(dosName, path);
  if (err != deNone) return false;
  struct stat st {};
  int r = FileSystem().Stat(path.c_str(), &st);
  if (r == 0) return true;
  err = r == -ENOENT ? MissingNameError(dosName) : FromRet(r);
  return false;
}

TDosError CopyFile(std::string_view fromName, std::string_view toName, bool failIfExists) {
  TFileHandle src;
  TDosError e = OpenFile(fromName, true, false, src);
  if (e != deNone) return e;
  TFileHandle dst = InvalidFileHandle;
  std::string toPath;
  bool createdNew = false;
  if (failIfExists) {
    e = ResolveDosName(toName, toPath);
    if (e == deNone) {
      int fd = FileSystem().Open(toPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreateMode());
      if (fd < 0) {
        e = fd == -ENOENT ? dePathNotFound : FromRet(fd);
      } else {
        e = TakeShareLock(fd, false, false);
        if (e != deNone) {
          FileSystem().Close(fd);
        } else {
          SetHandleFlags(fd, hfOpen);
          dst = fd;
          createdNew = true;
        }
      }
    }
  } else {
    e = CreateFile(toName, dst);
  }
  if (e != deNone) {
    CloseFile(src);
    return e;
  }
  std::vector<char> buf(256 * 1024);
  uint64_t pos = 0;
  for (;;) {
    size_t got = 0, put = 0;
    e = ReadAt(src, pos, buf.data(), buf.size(), got);
    if (e != deNone || got == 0) break;
    e = WriteAt(dst, pos, buf.data(), got, put);
    if (e == deNone && put != got) e = deDiskFull;
    if (e != deNone) break;
    pos += got;
  }
  TDosError ec = CloseFile(dst);
  if (e == deNone) e = ec;
  CloseFile(src);
  if (e != deNone && createdNew) FileSystem().Unlink(toPath.c_str());
  return e;
}

TDosError LockRange(TFileHandle handle, uint64_t offset, uint64_t length) {
  if (handle < 0) return deInvalidHandle;
  if (length == 0) return deInvalidFunction;
  struct flock fl = MakeLock((HandleFlags(handle) & hfReadOnlyFd) ? F_RDLCK : F_WRLCK, offset, length);
  int r = FileSystem().Lock(handle, F_OFD_SETLK, &fl);
  if (r == -EAGAIN || r == -EACCES) return deLockViolation;
  return FromRet(r);
}

TDosError UnlockRange(TFileHandle handle, uint64_t offset, uint64_t length) {
  if (handle < 0) return deInvalidHandle;
  if (length == 0) return deInvalidFunction;
  struct flock fl = MakeLock(F_UNLCK, offset, length);
  return FromRet(FileSystem().Lock(handle, F_OFD_SETLK, &fl));
}

bool RangeLockedByOther(TFileHandle handle, uint64_t offset, uint64_t length) {
  if (handle < 0 || length == 0) return false;
  struct flock fl = MakeLock(F_WRLCK, offset, length);
  if (FileSystem().Lock(handle, F_OFD_GETLK, &fl) < 0) return false;
  return fl.l_type != F_UNLCK;
}

bool HandleIsReadOnly(TFileHandle handle) { return (HandleFlags(handle) & hfReadOnly) != 0; }

}  // namespace orb::platform
