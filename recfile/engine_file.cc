#include "recfile/engine_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/file_map.h"
#include "recfile/engine_file_head.h"
#include "recfile/engine_status.h"
#include "recfile/lock_table.h"

namespace orb::recfile {

namespace pf = orb::platform;

namespace {

// Records the failed call, keeps the first DOS error of the sequence in the
// status and sets the engine error.
void FileFail(uint16_t function, pf::TDosError dos, int32_t error) {
  RecordEngineFileCall(function, dos);
  LatchEngineFileCall();
  SetEngineError(error);
}

// The engine error of a create refused by the file layer.
int32_t CreateError(pf::TDosError dos) {
  switch (dos) {
    case pf::dePathNotFound: return 9900;
    case pf::deTooManyOpenFiles: return 9901;
    case pf::deNameTooLong: return 9500 + pf::deNameTooLong;
    default: return 10140;
  }
}

// The engine error of a failed transfer, position or size call.
int32_t HandleError(pf::TDosError dos) { return dos == pf::deInvalidHandle ? 9904 : 10140; }

int32_t NameError(pf::TDosError dos) {
  switch (dos) {
    case pf::deFileNotFound: return 9903;
    case pf::dePathNotFound: return 9900;
    case pf::deNameTooLong: return 9500 + pf::deNameTooLong;
    default: return 10140;
  }
}

// Per-I/O region locks of a shared file: the parts of the range this
// station does not hold yet (at most two) are locked around the transfer.
struct TIoLocks {
  TLockGap gaps[2];
  int locked = 0;
};

bool NeedsIoLocks(const TEngineFile& f, uint32_t len) {
  return Engine.regionLockSwitch && !f.exclusive && len > 0 && f.handle >= 0;
}

bool LockForIo(const TEngineFile& f, uint32_t pos, uint32_t len, TIoLocks& l) {
  if (!FindUnlockedGaps(f.handle, pos, len, l.gaps[0], l.gaps[1])) return true;
  for (int i = 0; i < 2; ++i) {
    if (l.gaps[i].length == 0) break;
    if (!LockRegion(f.handle, l.gaps[i].offset, l.gaps[i].length, Engine.LockWaitTime, Engine.RecoveryDelay)) {
      for (int k = l.locked - 1; k >= 0; --k) UnlockRegion(f.handle, l.gaps[k].offset, l.gaps[k].length);
      l.locked = 0;
      LatchEngineFileCall();
      SetEngineError(10335);
      return false;
    }
    ++l.locked;
  }
  return true;
}

void UnlockAfterIo(const TEngineFile& f, TIoLocks& l, bool transferred) {
  bool ok = true;
  for (int k = l.locked - 1; k >= 0; --k)
    if (!UnlockRegion(f.handle, l.gaps[k].offset, l.gaps[k].length)) ok = false;
  l.locked = 0;
  if (!ok && transferred) {
    LatchEngineFileCall();
    SetEngineError(10345);
  }
}

const char kZeros[65536] = {};

}  // namespace

void AssignEngineFile(TEngineFile& f, std::string_view name) {
  f.handle = -1;
  f.name.assign(name);
  f.exclusive = 0;
  f.readOnly = 0;
  f.position = 0;
}

void OpenEngineFile(TEngineFile& f, bool shared, bool readOnly) {
  uint16_t function = uint16_t(dfOpen | (readOnly ? 0x00 : 0x02) | (shared ? 0x40 : 0x10) | 0x80);
  pf::TFileHandle h;
  pf::TDosError e = pf::OpenFile(f.name, readOnly, shared, h);
  if (e != pf::deNone) {
    int32_t error = 10140;
    switch (e) {
      case pf::deFileNotFound: error = 9903; break;
      case pf::dePathNotFound: error = 9900; break;
      case pf::deNameTooLong: error = 9500 + pf::deNameTooLong; break;
      case pf::deTooManyOpenFiles: error = 9901; break;
      case pf::deInvalidAccess: error = 9908; break;
      default: break;
    }
    FileFail(function, e, error);
    return;
  }
  f.handle = h;
  ++f.writes;
  f.exclusive = shared ? 0 : 1;
  f.readOnly = readOnly ? 1 : 0;
  f.position = 0;
}

void CreateEngineFile(TEngineFile& f) {
  pf::TFileHandle h;
  pf::TDosError e = pf::CreateFile(f.name, h);
  if (e != pf::deNone) {
    int32_t error = CreateError(e);
    FileFail(dfCreate, e, error);
    return;
  }
  f.handle = h;
  ++f.writes;
  f.exclusive = 1;
  f.readOnly = 0;
  f.position = 0;
}

void CreateNewEngineFile(TEngineFile& f, bool& existed) {
  existed = false;
  pf::TFileHandle h;
  pf::TDosError e = pf::CreateNewFile(f.name, h);
  if (e == pf::deFileExists) {
    existed = true;
    return;
  }
  if (e != pf::deNone) {
    int32_t error = CreateError(e);
    FileFail(dfCreate, e, error);
    return;
  }
  f.handle = h;
  ++f.writes;
  f.exclusive = 1;
  f.readOnly = 0;
  f.position = 0;
}

namespace {

// The mapped heads, by file variable and handle (a few tables held open
// shared at most).
struct TMappedHead {
  const TEngineFile* file;
  int32_t handle;
  uint8_t* head;
  uint64_t length;  // mapped, which may pass the end of the file
  uint64_t inFile;  // from the start, known to lie in the file: stores go only there
};
std::vector<TMappedHead> gHeads;

TMappedHead* HeadOf(const TEngineFile& f) {
  for (TMappedHead& h : gHeads)
    if (h.file == &f && h.handle == f.handle) return &h;
  return nullptr;
}

}  // namespace

void MapEngineFile(TEngineFile& f, uint64_t room) {
  UnmapEngineFileHead(f);
  uint64_t size = 0;
  if (f.handle < 0 || pf::GetFileSize(f.handle, size) != pf::deNone || size == 0) return;
  // In whole pages, no further than an engine file reaches (4 GiB).
  const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
  const uint64_t len = std::min<uint64_t>((size + room + page - 1) / page * page, uint64_t(UINT32_MAX) + 1);
  if (uint8_t* head = pf::MapFileHead(f.handle, size_t(len)))
    gHeads.push_back({&f, f.handle, head, len, std::min(size, len)});
}

void UnmapEngineFileHead(TEngineFile& f) {
  if (gHeads.empty()) return;
  for (size_t i = 0; i < gHeads.size(); ++i) {
    if (gHeads[i].file != &f || gHeads[i].handle != f.handle) continue;
    pf::UnmapFileHead(gHeads[i].head, size_t(gHeads[i].length));
    gHeads.erase(gHeads.begin() + ptrdiff_t(i));
    return;
  }
}

uint64_t EngineFileHeadLength(const TEngineFile& f) {
  const TMappedHead* h = f.handle >= 0 ? HeadOf(f) : nullptr;
  return h ? h->inFile : 0;
}

void CloseEngineFile(TEngineFile& f) {
  if (f.handle < 0) {
    FileFail(dfClose, pf::deInvalidHandle, 9904);
    return;
  }
  UnmapEngineFileHead(f);
  UnlockAllRegions(f.handle);
  pf::TDosError e = pf::CloseFile(f.handle);
  // The descriptor is gone either way, and with it the system's locks; its
  // number may come back for another file.
  ForgetLockHandle(f.handle);
  if (e == pf::deInvalidHandle) {
    FileFail(dfClose, e, 9904);  // it was no open handle: left as it is
    return;
  }
  // Any other failure still released the descriptor on Linux; keeping its
  // number would let a second close hit a file opened since.
  if (e != pf::deNone) FileFail(dfClose, e, 10140);
  f.handle = -1;
}

void EraseEngineFile(TEngineFile& f) {
  pf::TDosError e = pf::DeleteFile(f.name);
  if (e != pf::deNone) FileFail(dfDelete, e, NameError(e));
}

void RenameEngineFile(TEngineFile& f, std::string_view newName) {
  pf::TDosError e = pf::RenameFile(f.name, newName);
  if (e != pf::deNone) {
    FileFail(dfRename, e, NameError(e));
    return;
  }
  f.name.assign(newName);
}

int64_t EngineFilePosition(TEngineFile& f) {
  if (f.handle < 0) {
    FileFail(dfPosition, pf::deInvalidHandle, 9904);
    return -1;
  }
  return f.position;
}

void SeekEngineFile(TEngineFile& f, uint32_t position) {
  if (f.handle < 0) {
    FileFail(dfSeek, pf::deInvalidHandle, 9904);
    return;
  }
  f.position = position;
}

int64_t EngineFileSize(TEngineFile& f) {
  uint64_t size;
  pf::TDosError e = pf::GetFileSize(f.handle, size);
  if (e != pf::deNone) {
    FileFail(dfSize, e, HandleError(e));
    return -1;
  }
  return int64_t(size);
}

void ReadEngineFileAt(TEngineFile& f, uint32_t pos, uint32_t len, void* buf) {
  TIoLocks locks;
  bool locking = NeedsIoLocks(f, len);
  if (locking && !LockForIo(f, pos, len, locks)) return;
  size_t done = 0;
  pf::TDosError e = pf::ReadAt(f.handle, pos, buf, len, done);
  bool ok = e == pf::deNone && done == len;
  if (e != pf::deNone) FileFail(dfRead, e, HandleError(e));
  else if (done != len) SetEngineError(10070);
  else f.position = uint32_t(pos + len);
  if (locking) UnlockAfterIo(f, locks, ok);
}

void WriteEngineFileAt(TEngineFile& f, uint32_t pos, uint32_t len, const void* buf) {
  ++f.writes;
  TMappedHead* h = gHeads.empty() ? nullptr : HeadOf(f);
  if (len == 0) {
    // Whatever happens, the mapped bytes past pos may no longer lie in the file.
    if (h) h->inFile = std::min<uint64_t>(h->inFile, pos);
    pf::TDosError e = pf::SetFileSize(f.handle, pos);
    if (e != pf::deNone) FileFail(dfWrite, e, HandleError(e));
    else f.position = pos;
    return;
  }
  TIoLocks locks;
  bool locking = NeedsIoLocks(f, len);
  // Within the mapped bytes that lie in the file: the same bytes in the
  // same pages of the file as a write would put there, without the system
  // call. Only while no other file system is installed (it must see every
  // write). A write that makes the file longer is a system call.
  if (h && !locking && pf::RealFileSystemInUse() && uint64_t(pos) + len <= h->inFile) {
    std::memcpy(h->head + pos, buf, len);
    f.position = pos + len;
    return;
  }
  if (locking && !LockForIo(f, pos, len, locks)) return;
  size_t done = 0;
  pf::TDosError e = pf::WriteAt(f.handle, pos, buf, len, done);
  bool ok = e == pf::deNone && done == len;
  if (e == pf::deDiskFull) FileFail(dfWrite, e, 10075);  // the disk took fewer bytes
  else if (e != pf::deNone) FileFail(dfWrite, e, HandleError(e));
  else if (done != len) SetEngineError(10075);
  else f.position = uint32_t(pos + len);
  // The file reaches at least as far as the bytes just written.
  if (h && ok) h->inFile = std::max(h->inFile, std::min(h->length, uint64_t(pos) + len));
  if (locking) UnlockAfterIo(f, locks, ok);
}

void ReadEngineFileHere(TEngineFile& f, void* buf, uint32_t len) { ReadEngineFileAt(f, f.position, len, buf); }

void WriteEngineFileHere(TEngineFile& f, const void* buf, uint32_t len) { WriteEngineFileAt(f, f.position, len, buf); }

uint32_t ReadEngineFileCount(TEngineFile& f, void* buf, uint32_t len) {
  TIoLocks locks;
  bool locking = NeedsIoLocks(f, len);
  if (locking && !LockForIo(f, f.position, len, locks)) return 0;
  size_t done = 0;
  pf::TDosError e = pf::ReadAt(f.handle, f.position, buf, len, done);
  if (e != pf::deNone) {
    FileFail(dfRead, e, HandleError(e));
    done = 0;
  } else {
    f.position = uint32_t(f.position + done);
  }
  if (locking) UnlockAfterIo(f, locks, e == pf::deNone);
  return uint32_t(done);
}

void TruncateEngineFile(TEngineFile& f) {
  ++f.writes;
  if (TMappedHead* h = gHeads.empty() ? nullptr : HeadOf(f)) h->inFile = std::min<uint64_t>(h->inFile, f.position);
  pf::TDosError e = pf::SetFileSize(f.handle, f.position);
  if (e != pf::deNone) FileFail(dfWrite, e, HandleError(e));
}

void CommitEngineFile(TEngineFile& f, bool sharedNetworkFile) {
  pf::TDosError e = pf::CommitFile(f.handle);
  if (e == pf::deNone) return;
  if (e == pf::deTooManyOpenFiles) {
    if (sharedNetworkFile) {
      FileFail(dfCommit, e, 10150);
      return;
    }
    // Closing the file commits it; it is opened again exclusively.
    uint32_t position = f.position;
    CloseEngineFile(f);
    if (!Engine.status.ok) return;
    OpenEngineFile(f, false, false);
    f.position = position;
    return;
  }
  FileFail(dfCommit, e, HandleError(e));
}

bool EngineFileExists(std::string_view name) {
  pf::TDosError e;
  if (pf::FileExists(name, e)) return true;
  RecordEngineFileCall(dfAttributes, e);
  LatchEngineFileCall();
  if (e == pf::deDriveNotReady) SetEngineError(10110);
  return false;
}

void CopyEngineFile(std::string_view sourceName, std::string_view targetName, bool deleteSource) {
  pf::TDosError e = pf::CopyFile(sourceName, targetName, true);
  if (e != pf::deNone) {
    FileFail(dfWrite, e, 10075);
    return;
  }
  if (deleteSource) {
    TEngineFile src;
    AssignEngineFile(src, sourceName);
    EraseEngineFile(src);
  }
}

void ZeroFillEngineFile(TEngineFile& f, uint32_t pos, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    uint32_t piece = std::min<uint32_t>(count - done, sizeof kZeros);
    WriteEngineFileAt(f, pos + done, piece, kZeros);
    if (!Engine.status.ok) return;
    done += piece;
  }
}

std::string MakeFileName(std::string_view name, std::string_view ext) {
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && name.find_first_of("\\/", dot) == std::string_view::npos) {
    std::string r(name.substr(0, dot + 1));
    r.append(ext);
    return r;
  }
  std::string r(name);
  r += '.';
  r.append(ext);
  return r;
}

namespace {

std::string Unquote(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    r += s[i];
    if (s[i] == ';' && i + 1 < s.size() && s[i + 1] == ';') ++i;
  }
  return r;
}

// The first ";" that is not one of a ";;" pair, or npos.
size_t FindSeparator(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ';') continue;
    if (i + 1 < s.size() && s[i + 1] == ';') {
      ++i;
      continue;
    }
    return i;
  }
  return std::string_view::npos;
}

}  // namespace

void SplitFileBlockName(std::string_view name, std::string& first, std::string& rest) {
  size_t sep = FindSeparator(name);
  if (sep == std::string_view::npos) {
    first = Unquote(name);
    rest.assign(name);
    return;
  }
  first = Unquote(name.substr(0, sep));
  rest.assign(name.substr(sep + 1));
}

void FileBlockPartNames(std::string_view name, std::string& dataName, std::string& indexName) {
  std::string rest, ignored;
  SplitFileBlockName(name, dataName, rest);
  SplitFileBlockName(rest, indexName, ignored);
}

std::string QuoteFileBlockNamePart(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    r += c;
    if (c == ';') r += ';';
  }
  return r;
}

void* EngineGetMem(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void EngineFreeMem(void* p) { std::free(p); }

}  // namespace orb::recfile
