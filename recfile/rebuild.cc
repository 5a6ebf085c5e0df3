#include "recfile/rebuild.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "recfile/btree.h"
#include "recfile/buffered_records.h"
#include "recfile/data_cache.h"
#include "recfile/engine_access.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/error_texts.h"
#include "recfile/file_block.h"
#include "recfile/file_extensions.h"
#include "recfile/file_stream.h"
#include "recfile/open_close.h"

namespace orb::recfile {

TRebuildState RebuildState;
TRebuildProgressHooks RebuildProgressHooks;

namespace {

std::string S(std::string_view v) { return std::string(v); }

constexpr int kHalt = 503;
constexpr int32_t kMaxStoredLength = 16000;

void DefaultViewReport(std::string_view fileName) {
  WriteProgramLogLine(S("Prohlížení sestavy "_kam) + std::string(fileName) +
                      S(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

struct TNamesOfTable {
  std::string dat, sav, ix, dia, err;
};

TNamesOfTable NamesOfTable(const TRecordFile* table) {
  std::string a, b;
  FileBlockPartNames(table->Name, a, b);
  const TFileExtensions& e = FileExtensions();
  return {MakeFileName(a, e.data), MakeFileName(a, "SAV"), MakeFileName(b, e.index), MakeFileName(a, e.dialog),
          MakeFileName(a, "ERR")};
}

bool Exists(std::string_view name) {
  const TEngineStatus kept = EngineStatus();
  const bool e = EngineFileExists(name);
  EngineStatus() = kept;
  return e;
}

// Deletes a file; the status is left as it was.
void EraseQuietly(std::string_view name) {
  const TEngineStatus kept = EngineStatus();
  TEngineFile f;
  AssignEngineFile(f, name);
  EraseEngineFile(f);
  EngineStatus() = kept;
}

// Deletes a file; true when it is gone (a missing file counts as gone).
bool Erase(std::string_view name) {
  TEngineFile f;
  AssignEngineFile(f, name);
  EraseEngineFile(f);
  if (!EngineStatus().ok && EngineStatus().error == 9903) ResetEngineStatus();
  return EngineStatus().ok;
}

bool RenameFile(std::string_view from, std::string_view to) {
  TEngineFile f;
  AssignEngineFile(f, from);
  RenameEngineFile(f, to);
  return EngineStatus().ok;
}

void CloseQuietly(TEngineFile& f) {
  if (f.handle < 0) return;
  const TEngineStatus kept = EngineStatus();
  CloseEngineFile(f);
  EngineStatus() = kept;
}

// The first 21 bytes of a data file and its size; false when unreadable.
bool PeekInformationRecord(std::string_view dat, TDataFileHeader& info, int64_t& size) {
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  TEngineFile f;
  AssignEngineFile(f, dat);
  OpenEngineFile(f, false, true);
  bool ok = EngineStatus().ok;
  if (ok) {
    size = EngineFileSize(f);
    ok = EngineStatus().ok && size >= int64_t(sizeof info);
    if (ok) ReadEngineFileAt(f, 0, sizeof info, &info);
    ok = ok && EngineStatus().ok;
    CloseQuietly(f);
  }
  EngineStatus() = kept;
  return ok;
}

// A data file too short to hold its information record: the station that
// created the table stopped before it wrote the record, so no data record
// was ever written to it either.
bool DataFileLacksInformationRecord(std::string_view dat) {
  TDataFileHeader info{};
  int64_t size = -1;  // stays -1 when the file cannot be opened or sized
  return !PeekInformationRecord(dat, info, size) && size >= 0 && size < int64_t(sizeof info);
}

// A data file that a finished data pass closed: its header is readable,
// not marked as changing and it has slots. A data pass marks its new file
// changing at once and clears the mark only when its last record is
// written, so a new file left by an interrupted pass never passes.
bool DataFileIsComplete(std::string_view dat) {
  TDataFileHeader info{};
  int64_t size = 0;
  if (!PeekInformationRecord(dat, info, size)) return false;
  const int32_t length = info.recordLength.Get();
  return info.changed == 0 && info.highest.Get() >= 1 && length >= kMinRecordLength &&
         size >= int64_t(info.highest.Get() + 1) * length;
}

std::string CaptionOf(const TRecordFile* table, std::string_view extension) {
  TRecordFileView view = table->View();
  std::string ix;
  if (extension == "IX") {
    ix = NamesOfTable(table).ix;
    view.Name = ix;
  }
  return RecordFileCaption(&view, extension);
}

// Allocates a work buffer; when memory is short the buffered access gives
// memory back as long as it can. Null: no memory (10411).
uint8_t* TakeWorkBuffer(size_t bytes) {
  while (true) {
    if (void* p = EngineGetMem(bytes)) {
      std::memset(p, 0, bytes);
      return static_cast<uint8_t*>(p);
    }
    if (!ShrinkBufferedAccess()) return nullptr;
  }
}

struct TWorkBuffer {
  uint8_t* p = nullptr;
  ~TWorkBuffer() { Free(); }
  void Free() {
    if (p) EngineFreeMem(p);
    p = nullptr;
  }
};

// The slots of the old file's free chain (walked from its information
// record, as far as the links stay inside the file and do not loop).
std::vector<bool> FreeChainOf(TEngineFile& f, int32_t length) {
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  std::vector<bool> chain;
  const int64_t size = EngineFileSize(f);
  uint8_t b[4];
  if (size >= kMinRecordLength && length > 0) {
    const int64_t slots = size / length;
    chain.assign(size_t(slots), false);
    ReadEngineFileAt(f, 0, 4, b);
    int64_t next = EngineStatus().ok ? int64_t(GetLEI32(b)) : -1;
    while (next >= 1 && next < slots && !chain[size_t(next)]) {
      chain[size_t(next)] = true;
      ReadEngineFileAt(f, uint32_t(next * length), 4, b);
      if (!EngineStatus().ok) break;
      next = GetLEI32(b);
    }
  }
  EngineStatus() = kept;
  return chain;
}

void CallProgress(int index) {
  if (Engine.RebuildProgressHook) Engine.RebuildProgressHook(index);
}

// ---- The data pass ---------------------------------------------------------

// Copies every slot of the old file (read as B.SAV, records of oldLength)
// through the table's conversion into a new data file of newLength. On
// success the new file block is left open in `out` (marked changing on
// disk) and B.SAV is gone.
bool DataPass(TRecordFile* table, const TNamesOfTable& n, int32_t newLength, int32_t oldLength,
              const TKeyDescriptors& keys, TFileBlock*& out) {
  out = nullptr;
  if (Exists(n.sav) && Exists(n.dat)) return Fail(10465);
  bool savBefore = false;
  if (!RenameFile(n.dat, n.sav)) {
    const int32_t e = EngineStatus().error;
    if (e == 10140) return Fail(10399);
    if (!Exists(n.sav)) return Fail(10410);
    savBefore = true;
    ResetEngineStatus();
  }
  TEngineFile save;
  TWorkBuffer in, outBuf;
  TFileBlock* fb = nullptr;
  auto undo = [&] {
    const TEngineStatus kept = EngineStatus();
    in.Free();
    outBuf.Free();
    CloseQuietly(save);
    CloseBufferedAccess();
    if (fb) EngineCloseFileBlock(fb);
    EraseQuietly(n.dat);
    EraseQuietly(n.ix);
    EraseQuietly(n.dia);
    if (!savBefore) {
      ResetEngineStatus();
      if (!RenameFile(n.sav, n.dat)) {
        ResetEngineStatus();
        CopyEngineFile(n.sav, n.dat, true);
      }
    }
    EngineStatus() = kept;
    return false;
  };

  // The new data file carries the indexes from the start (empty); the index
  // pass fills them through the same open block.
  EngineCreateFileBlock(table->Name, newLength, table->IndexCount, keys);
  if (!EngineStatus().ok) return undo();
  EngineOpenFileBlock(fb, table->Name, false, false, false, false, newLength);
  if (!EngineStatus().ok) return undo();
  // A new file left by an interrupted pass must never pass for a finished
  // one: it is marked changing until the pass ends.
  if (!MarkFileBlockChanged(*fb)) return undo();
  CommitEngineFile(fb->data, false);
  if (!EngineStatus().ok) return undo();

  OpenBufferedAccess(oldLength, fb);
  in.p = TakeWorkBuffer(size_t(oldLength));
  outBuf.p = in.p ? TakeWorkBuffer(size_t(std::max(newLength, oldLength))) : nullptr;
  if (!in.p || !outBuf.p) {
    SetEngineError(10411);
    return undo();
  }
  AssignEngineFile(save, n.sav);
  OpenEngineFile(save, false, true);
  if (!EngineStatus().ok) return undo();
  const std::vector<bool> freeSlots = FreeChainOf(save, oldLength);

  for (int64_t r = 1;; ++r) {
    const int64_t pos = r * oldLength;
    if (pos + oldLength > int64_t(UINT32_MAX)) break;
    std::memset(in.p, 0, size_t(oldLength));
    if (!BufferedReadAt(save, uint32_t(pos), uint32_t(oldLength), in.p)) {
      if (EngineStatus().error != 10070) return undo();
      ResetEngineStatus();
      break;
    }
    std::memset(outBuf.p, 0, size_t(std::max(newLength, oldLength)));
    uint16_t length = uint16_t(oldLength);
    const bool keep =
        table->ConvertRecord ? table->ConvertRecord(in.p, outBuf.p, length) : CopyLiveRecord(in.p, outBuf.p, length);
    if (!EngineStatus().ok) {
      SetEngineError(10475);
      return undo();
    }
    if (keep) {
      std::memset(outBuf.p, 0, 4);  // the engine's prefix of a live record
      if (!BufferedAppendRecord(fb, outBuf.p)) return undo();
    } else if (GetLE32(in.p) != 0 && (size_t(r) >= freeSlots.size() || !freeSlots[size_t(r)])) {
      // Dropped although the free chain does not hold it: its first bytes
      // were damaged. The log names it.
      WriteProgramLogLine(table->Description + ", " + table->Name + S(" : věta "_kam) + std::to_string(r) +
                          S(" vyřazena, poškozený začátek věty"_kam));
    }
    CallProgress(0);
    if (!EngineStatus().ok) {
      SetEngineError(10460);
      return undo();
    }
  }
  in.Free();
  outBuf.Free();
  if (!CloseBufferedAccess()) return undo();
  // The new records and the header (still marked changing) reach the disk
  // before the save copy goes.
  if (!WriteDataHeader(*fb, 1)) return undo();
  CommitEngineFile(fb->data, false);
  if (!EngineStatus().ok) return undo();
  CloseEngineFile(save);
  if (!EngineStatus().ok) return undo();
  if (!Erase(n.sav)) {
    // A save copy that stays would be taken for an interrupted pass: the
    // pass fails with the new file closed and finished beside it.
    const TEngineStatus kept = EngineStatus();
    EngineCloseFileBlock(fb);
    EngineStatus() = kept;
    return false;
  }
  out = fb;
  return true;
}

// ---- The index pass ----------------------------------------------------------

class TRejectLog {
 public:
  explicit TRejectLog(std::string name) : name_(std::move(name)) {}
  ~TRejectLog() { Close(); }
  bool created() const { return fd_ >= 0; }
  // Appends the entry of a rejected record; false with 9500 + the DOS
  // error on failure.
  bool Write(std::string_view key, int index, int32_t record, const uint8_t* bytes, int32_t length) {
    if (fd_ < 0 && !Create()) return false;
    std::string e = "Key:<" + std::string(key) + "> KeyNr: " + std::to_string(index) +
                    " Ref: " + std::to_string(record) + " not added\r\n";
    e += "Data record deleted - Dump follows\r\n";
    e.append(reinterpret_cast<const char*>(bytes), size_t(length));
    e += "\r\n\r\n";
    size_t done = 0;
    while (done < e.size()) {
      const ssize_t w = platform::FileSystem().PWrite(fd_, e.data() + done, e.size() - done, pos_);
      if (w <= 0) return Fail(9500 + int32_t(platform::DosErrorFromErrno(w < 0 ? int(-w) : ENOSPC)));
      done += size_t(w);
      pos_ += w;
    }
    return true;
  }
  bool Close() {
    if (fd_ < 0) return true;
    const int r = platform::FileSystem().Close(fd_);
    fd_ = -1;
    return r == 0;
  }

 private:
  // A new file readable by its owner only (it holds raw records), never an
  // existing file or a link someone put in its place.
  bool Create() {
    std::string path;
    platform::TDosError e = platform::ResolveDosName(name_, path);
    if (e != platform::deNone) return Fail(9500 + int32_t(e));
    const int fd = platform::FileSystem().Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(9500 + int32_t(platform::DosErrorFromErrno(-fd)));
    fd_ = fd;
    pos_ = 0;
    return true;
  }

  std::string name_;
  int fd_ = -1;
  off_t pos_ = 0;
};

// Builds every index of the open new file block from its records. Rejected
// records (a duplicate unique key) go to B.ERR and are removed.
bool IndexPass(TRecordFile* table, const TNamesOfTable& n, TFileBlock* fb) {
  const TKeyInfo& d = fb->keys[0];
  const int32_t L = d.length;
  const int64_t size = EngineFileSize(fb->data);
  if (size < 0) return false;
  if (L == 0 || size % L != 0 || size / L - 1 != d.highest) return Fail(10215);
  if (d.firstFree != -1) {
    uint8_t b[4];
    if (d.firstFree <= 0 || !DataRead(*fb, int64_t(d.firstFree) * L, 4, b)) return Fail(10215);
    if (GetLE32(b) == 0) return Fail(10215);
  }
  OpenBufferedAccess(L, nullptr);
  TWorkBuffer work;
  work.p = TakeWorkBuffer(size_t(L));
  if (!work.p) {
    CloseBufferedAccess();
    return Fail(10411);
  }
  TRejectLog log(n.err);
  auto fail = [&] {
    const TEngineStatus kept = EngineStatus();
    work.Free();
    CloseBufferedAccess();
    log.Close();
    EngineStatus() = kept;
    return false;
  };
  std::string key, other;
  for (int i = 1; i <= table->IndexCount; ++i) {
    RewindReadWindow();
    for (int64_t r = 1;; ++r) {
      if ((r + 1) * L > int64_t(UINT32_MAX)) break;
      if (!BufferedReadAt(fb->data, uint32_t(r * L), uint32_t(L), work.p)) {
        if (EngineStatus().error != 10070) return fail();
        ResetEngineStatus();
        break;
      }
      if (GetLE32(work.p) != 0) continue;
      BuildKeyString(key, table->KeyBuilder, work.p, i);
      if (!EngineStatus().ok) {
        SetEngineError(10470);
        return fail();
      }
      if (!key.empty() && !EngineAddKey(fb, i, int32_t(r), key)) {
        if (EngineStatus().error != 10230) return fail();
        ResetEngineStatus();
        if (!log.Write(key, i, int32_t(r), work.p, L)) return fail();
        for (int j = 1; j < i; ++j) {
          BuildKeyString(other, table->KeyBuilder, work.p, j);
          if (!EngineStatus().ok) {
            SetEngineError(10470);
            return fail();
          }
          if (!other.empty() && !EngineDeleteKey(fb, j, int32_t(r), other)) return fail();
        }
        if (!EngineDeleteRecord(fb, int32_t(r))) return fail();
        DiscardBufferedRecord(int32_t(r));
      }
      CallProgress(i);
      if (!EngineStatus().ok) {
        SetEngineError(10460);
        return fail();
      }
    }
  }
  work.Free();
  if (!CloseBufferedAccess()) return fail();
  if (!log.Close()) return Fail(9500 + int32_t(platform::deGeneralFailure));
  return true;
}

// Marks a data file as changing (byte 20 of its information record), so
// that its next open asks for a rebuild again.
void MarkDataFileChanging(std::string_view dat) {
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  TEngineFile f;
  AssignEngineFile(f, dat);
  OpenEngineFile(f, false, false);
  if (EngineStatus().ok) {
    const uint8_t one = 1;
    WriteEngineFileAt(f, kChangeFlagOffset, 1, &one);
    CloseQuietly(f);
  }
  EngineStatus() = kept;
}

void OpenProgress(std::string_view line1, std::string_view line2, int32_t total) {
  RebuildProgressHooks.Open("");
  RebuildState.ProgressTotal = total;
  RebuildState.ProgressCount = 0;
  RebuildState.LastRedrawMs = platform::Clock().MonotonicMs();
  RebuildProgressHooks.SetLine(1, line1);
  RebuildProgressHooks.SetLine(2, line2);
}

[[noreturn]] void GiveUp(TRecordFile* table) {
  RebuildProgressHooks.Close();
  Engine.RebuildProgressHook = nullptr;
  ReportRecordFileError(table);
  const std::string text = BoxedLineHook(S("Soubory není možno obnovit."_kam)) + S(" Program bude ukončen !"_kam);
  WarningHook(text);
  WriteProgramLogLine(text);
  Halt(kHalt);
}

}  // namespace

THook<void(std::string_view)> ViewReportHook{DefaultViewReport, TStandIn{"recfile::ViewReportHook", "print"}};

void ResetRebuildState() { RebuildState = TRebuildState{}; }

void ResetRebuildHooks() {
  ResetRebuildState();
  RebuildProgressHooks.Open.Reset();
  RebuildProgressHooks.SetLine.Reset();
  RebuildProgressHooks.CountDisplay.Reset();
  RebuildProgressHooks.Show.Reset();
  RebuildProgressHooks.Close.Reset();
  ViewReportHook.Reset();
}

std::string RebuildFileName(const TRecordFile* table, std::string_view extension) {
  const TNamesOfTable n = NamesOfTable(table);
  if (extension == "IX") return n.ix;
  std::string a, b;
  FileBlockPartNames(table->Name, a, b);
  return MakeFileName(a, extension);
}

TStoredLengthKind JudgeStoredLength(int64_t stored, int32_t declared, int64_t fileSize, int64_t highest) {
  if (stored == declared) return slSame;
  const bool plausible = stored >= kMinRecordLength && stored <= kMaxStoredLength;
  const bool wholeOld = plausible && fileSize % stored == 0;
  const bool wholeNew = declared > 0 && fileSize % declared == 0;
  if (wholeOld && wholeNew) {
    // Both fit: the highest record number tells which length wrote the file.
    if (fileSize / declared - 1 == highest && fileSize / stored - 1 != highest) return slDamaged;
    return slOlder;
  }
  if (wholeOld) return slOlder;
  if (wholeNew) return slDamaged;
  return slNeither;
}

bool RepairInformationRecord(TRecordFile* table) {
  const TNamesOfTable n = NamesOfTable(table);
  TDataFileHeader info{};
  int64_t size = 0;
  if (!PeekInformationRecord(n.dat, info, size)) return false;
  const int32_t stored = info.recordLength.Get();
  const int32_t count = info.indexCount.Get();
  const TStoredLengthKind kind = JudgeStoredLength(stored, table->RecordLength, size, info.highest.Get());
  const bool lengthBad =
      kind == slDamaged || (kind == slNeither && (stored < kMinRecordLength || stored > kMaxStoredLength));
  const bool countBad = count < 0 || count > kMaxTableIndexes;
  if (!lengthBad && !countBad) return false;
  if (lengthBad) info.recordLength = int32_t(table->RecordLength);
  if (countBad) info.indexCount = int32_t(table->IndexCount);
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  TEngineFile f;
  AssignEngineFile(f, n.dat);
  OpenEngineFile(f, false, false);
  bool ok = EngineStatus().ok;
  if (ok) {
    WriteEngineFileAt(f, 0, sizeof info, &info);
    ok = EngineStatus().ok;
    CloseQuietly(f);
  }
  EngineStatus() = kept;
  if (ok) {
    WriteProgramLogLine(table->Description + ", " + table->Name +
                        S(" : poškozená informační věta opravena na délku věty "_kam) +
                        std::to_string(table->RecordLength));
  }
  return ok;
}

bool ReadInformationRecord(TRecordFile* table, TDataFileHeader& info) {
  const TNamesOfTable n = NamesOfTable(table);
  TEngineFile f;
  AssignEngineFile(f, n.dat);
  OpenEngineFile(f, false, true);
  if (!EngineStatus().ok) return false;
  ReadEngineFileAt(f, 0, sizeof info, &info);
  const bool read = EngineStatus().ok;
  CloseQuietly(f);
  if (!read) return false;
  const int32_t count = info.indexCount.Get(), length = info.recordLength.Get();
  if (count < 0 || count > kMaxTableIndexes || length < 0 || length > kMaxStoredLength) {
    WarningHook(CaptionOf(table, "DAT") + S("~Poškozená informační věta."_kam));
    return false;
  }
  table->StoredLength = uint16_t(length);
  return true;
}

void RebuildProgress(int indexNumber) {
  RebuildState.ProgressCount += 1;
  const uint64_t now = platform::Clock().MonotonicMs();
  if (now - RebuildState.LastRedrawMs <= 250) return;
  RebuildState.LastRedrawMs = now;
  RebuildProgressHooks.Show(RebuildState.ProgressCount, RebuildState.ProgressTotal);
  if (indexNumber == 0) {
    RebuildProgressHooks.SetLine(3, S("Záznam: ["_kam) + std::to_string(RebuildState.ProgressCount) + "]");
  } else {
    RebuildProgressHooks.SetLine(3, S("Klíč: ["_kam) + std::to_string(indexNumber) + "].");
  }
}

void RebuildRecordFile(TRecordFile* table) {
  if (!IsRecordFileAllocated(table)) return;
  ResetEngineStatus();
  const TNamesOfTable n = NamesOfTable(table);
  // Only the save copy left: an interrupted rebuild, taken up below.
  if (!Exists(n.dat) && !Exists(n.sav)) return;
  if (table->Magic == RecordFileOpenMagic || EngineFileBlockIsOpen(table->Block)) {
    WarningHook(CaptionOf(table, "DAT") + S("Soubor je otevřen. \x02Pro rekonstrukci musí být uzavřen."_kam));
    Halt(kHalt);
  }
  if (Exists(n.sav)) {
    SetEngineError(10465);
    MessageGlobals.MessageBoxHeightStep = int16_t(MessageGlobals.MessageBoxHeightStep + 1);
    const bool yes = WarningQuestionHook(CaptionOf(table, "IX") + EngineErrorText(10465) + " \x02" + "~~" +
                                         S("Zkusit rekonstrukci dat?"_kam));
    if (!yes) Halt(kHalt);
    ResetEngineStatus();
    if (Exists(n.dat) && DataFileIsComplete(n.dat)) {
      // The data pass finished but its save copy could not be deleted: the
      // data file is the current one and the copy is older. It is never
      // restored over the data file.
      if (!Erase(n.sav)) GiveUp(table);
    } else {
      EraseQuietly(n.dat);
      if (!RenameFile(n.sav, n.dat)) ResetEngineStatus();
    }
  }
  EraseQuietly(n.ix);
  EraseQuietly(n.dia);
  EraseQuietly(n.err);

  // Nothing to rebuild from: the table is created anew, as a missing one
  // is at its open (the engine status tells whether that succeeded).
  if (DataFileLacksInformationRecord(n.dat)) {
    EraseQuietly(n.dat);
    CreateRecordFile(table);
    return;
  }
  RepairInformationRecord(table);
  TDataFileHeader info{};
  if (!ReadInformationRecord(table, info)) {
    if (!EngineStatus().ok) ReportRecordFileError(table);
    Halt(kHalt);
  }
  TKeyDescriptors keys{};
  if (table->IndexCount > 0) keys = TableKeyDescriptors(table);
  if (table->StoredLength == 0) table->StoredLength = table->RecordLength;
  const bool defaultConversion = table->ConvertRecord == nullptr || table->ConvertRecord == CopyLiveRecord;
  if (table->StoredLength != table->RecordLength && defaultConversion) {
    WarningHook(CaptionOf(table, "DAT") + S("Rekonstrukce dat. ~\x02"
                                            "Chybí procedura pro rozšíření věty !"_kam));
    Halt(kHalt);
  }

  const uint64_t start = platform::Clock().MonotonicMs();
  OpenProgress(std::string_view(n.dat), S("Kontrola datového souboru"_kam), info.highest.Get());
  Engine.RebuildProgressHook = [](int index) { RebuildProgress(index); };
  RebuildProgressHooks.CountDisplay(true);

  TFileBlock* fb = nullptr;
  bool ok = DataPass(table, n, table->RecordLength, table->StoredLength, keys, fb);
  if (ok && table->IndexCount > 0) {
    const int32_t records = RebuildState.ProgressCount;
    RebuildProgressHooks.Close();
    OpenProgress(std::string_view(n.ix), S("Vytvoření indexového souboru"_kam), records * table->IndexCount);
    ok = IndexPass(table, n, fb);
  }
  if (fb) {
    const TEngineStatus kept = EngineStatus();
    ResetEngineStatus();
    EngineCloseFileBlock(fb);
    if (kept.ok) {
      ok = ok && EngineStatus().ok;
    } else {
      EngineStatus() = kept;
    }
    // A failed index pass leaves a table the next open must rebuild again.
    if (!ok) MarkDataFileChanging(n.dat);
  }
  RebuildProgressHooks.CountDisplay(false);
  if (!ok) GiveUp(table);

  table->StoredLength = 0;
  if (Exists(n.err)) {
    MessageGlobals.MessageBoxHeightStep = int16_t(MessageGlobals.MessageBoxHeightStep + 1);
    const std::string q = BoxedLineHook(table->Description) + S("Při rekonstrukci souboru ["_kam) + table->Name +
                          S("] byly vyřazeny vadné věty. ~"_kam) +
                          S("~\x03"
                            "Chcete vědět jaké ?"_kam);
    if (QuestionHook(q)) ViewReportHook(n.err);
  }
  BottomLineHook("");
  RebuildProgressHooks.Close();
  Engine.RebuildProgressHook = nullptr;
  if (RebuildState.ShowRebuildTime) {
    const uint64_t ms = platform::Clock().MonotonicMs() - start;
    ReportHook(S("Doba trvání rekostrukce dat : "_kam) + std::to_string(ms) + "[ms] ...");
  }
  ResetEngineStatus();
}

}  // namespace orb::recfile
