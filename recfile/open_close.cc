#include "recfile/open_close.h"

#include "recfile/damage.h"

#include <sys/stat.h>

#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/file_block.h"
#include "recfile/file_extensions.h"
#include "recfile/file_stream.h"
#include "recfile/marks.h"
#include "recfile/rebuild.h"
#include "recfile/shared_access.h"
#include "recfile/stopped_writer.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"

namespace orb::recfile {
namespace {

std::string S(std::string_view v) { return std::string(v); }

// Error numbers the open reacts to.
constexpr int32_t kAccessDenied = 10140;
constexpr int32_t kTooManyFiles = 9901;
constexpr int32_t kFileNotFound = 9903;
constexpr int32_t kWrongRecordLength = 8103;
std::string DataPartName(std::string_view name) {
  std::string a, b;
  FileBlockPartNames(name, a, b);
  return a;
}

std::string DataFileName(std::string_view name) { return MakeFileName(DataPartName(name), FileExtensions().data); }

std::string_view FileNamePart(std::string_view name) {
  size_t p = name.find_last_of("\\/:");
  return p == std::string_view::npos ? name : name.substr(p + 1);
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitList(std::string_view list) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= list.size()) {
    size_t p = list.find(';', start);
    if (p == std::string_view::npos) p = list.size();
    words.push_back(list.substr(start, p - start));
    start = p + 1;
  }
  return words;
}

bool DataFileExists(std::string_view name) {
  platform::TDosError err = platform::deNone;
  return platform::FileExists(DataFileName(name), err);
}

// The Linux form of the read-only attribute: a regular file its owner may
// read but not write (one he may not read is no read-only file: clearing an
// attribute would not open it).
bool HasReadOnlyAttribute(std::string_view fileName) {
  std::string path;
  if (platform::ResolveDosName(fileName, path) != platform::deNone) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & S_IRUSR) != 0 && (st.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnlyAttributeStandIn(std::string_view fileName) {
  std::string path;
  if (platform::ResolveDosName(fileName, path) != platform::deNone) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & S_IWUSR) != 0) return false;
  return chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

// The rebuild from the data records (recfile/rebuild.h); it ends the
// program itself when it cannot be completed.
bool DefaultRebuild(TRecordFile* table) {
  RebuildRecordFile(table);
  return EngineStatus().ok;
}

bool DefaultHeaderCheck(TRecordFile* table) {
  const int32_t stored = EngineRecordLength(table->Block);
  if (!EngineStatus().ok) {
    ReportRecordFileError(table);
    return false;
  }
  if (stored == table->RecordLength) {
    table->StoredLength = 0;
    return true;
  }
  table->StoredLength = uint16_t(stored);
  SetEngineError(kWrongRecordLength);
  ReportRecordFileError(table);
  return false;
}

[[noreturn]] void StopTable() { Halt(kTableHalt); }

// A file of the table's own record length must hold every slot its header
// counts: one damaged byte of the count would otherwise send every walk
// over millions of slots that are not there. Otherwise the block is closed
// again with 10070 (damage: the rebuild). A file of another length is left
// to the header check.
bool SlotsInFile(TRecordFile* table) {
  const TKeyInfo& data = table->Block->keys[0];
  if (data.length != table->RecordLength) return true;
  const int64_t size = EngineFileSize(table->Block->data);
  if (size >= 0 && (int64_t(data.highest) + 1) * data.length <= size) return true;
  EngineCloseFileBlock(table->Block);
  table->Block = nullptr;
  SetEngineError(10070);
  return false;
}

std::string ShownName(const TRecordFile* table) { return ExpandFileName(DataFileName(table->Name)); }

// Opens the block with the table's flags, retrying lock errors only.
void OpenBlockInRetry(TRecordFile* table, std::string_view path) {
  table->RetryElapsed = 0;
  while (true) {
    // A writable open takes over a table whose writer stopped in the middle
    // of a change (the block notes it; TakeOverStoppedWriter) instead of
    // asking for a rebuild that needs every other station to close it.
    Engine.openPastStoppedWriter = table->ReadOnly == 0 && table->AllReadOnly == 0;
    EngineOpenFileBlock(table->Block, path, table->ReadOnly != 0, table->AllReadOnly != 0,
                        table->SaveMode != 0 && table->ReadOnly == 0, table->Shared != 0);
    Engine.openPastStoppedWriter = false;
    if (EngineStatus().ok || EngineErrorClass() != ecLocked) return;
    if (!RetryAfterLockFailure(table)) return;
  }
}

void SwitchResumeOn(TRecordFile* table) {
  const int n = EngineIndexCount(table->Block);
  for (int i = 1; i <= n; ++i) SetEngineKeyResume(table->Block, i, true);
}

// Asks before clearing the read-only attribute of the table's own files;
// true when a file was changed (the open is then tried again).
bool OfferToClearReadOnly(TRecordFile* table) {
  const std::string data = DataFileName(table->Name);
  bool any = false;
  const TFileExtensions& e = FileExtensions();
  for (const std::string& ext : {e.data, e.index, e.dialog}) any = any || HasReadOnlyAttribute(MakeFileName(data, ext));
  if (!any) return false;
  const TEngineStatus kept = EngineStatus();
  const TRecordFileView view = table->View();
  MessageGlobals.MessageBoxHeightStep = 1;
  const bool yes = QuestionHook(RecordFileCaption(&view, "DAT") + "~" + EngineErrorLine(true) + "~~" +
                                S("Soubory tabulky jsou určeny jen pro čtení. Zrušit u nich tento atribut?"_kam));
  EngineStatus() = kept;
  if (!yes) return false;
  return ClearReadOnlyAttributes(data);
}

// A work table is made only in a folder nobody else may change, and never
// through a symbolic link: in another folder it goes to the station's
// private work folder (logged).
bool PlaceWorkTable(TRecordFile* table) {
  const std::string data = DataPartName(table->Name);
  const size_t cut = data.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string(".") : data.substr(0, cut + 1);
  if (!IsPrivateFolder(folder)) {
    const std::string work = StationWorkFolder();
    if (work.empty()) {
      SetEngineError(10140);
      ReportRecordFileError(table);
      return false;
    }
    const std::string moved = work + QuoteFileBlockNamePart(FileNamePart(data));
    WriteProgramLogLine(S("Pracovní soubor "_kam) + table->Name + S(" přesunut do soukromé složky "_kam) + work);
    table->Name = moved;
  }
  const TFileExtensions& e = FileExtensions();
  for (const std::string& ext : {e.data, e.index, e.dialog}) {
    struct stat st;
    std::string path;
    platform::ResolveDosName(MakeFileName(DataPartName(table->Name), ext), path);
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      SetEngineError(10140);
      ReportRecordFileError(table);
      return false;
    }
  }
  return true;
}

// A read-only open must not read what a stopped writer left half-saved of
// the table, and cannot roll it back itself: the block is closed and a
// short writable open of the same table rolls it back (under the table's
// write section, as every open does). False, with the engine status set,
// when the table cannot be opened for writing or the roll-back did not
// complete; the table's block is closed either way.
bool RollBackThroughWritableOpen(TRecordFile* table) {
  RunReadOp(table, [&] { return EngineCloseFileBlock(table->Block); });
  table->Block = nullptr;
  PRecordFile writer = nullptr;
  InitRecordFile(writer);
  writer->Name = table->Name;
  writer->Description = table->Description;
  writer->RecordLength = table->RecordLength;
  writer->IndexCount = table->IndexCount;
  writer->KeyBuilder = table->KeyBuilder;
  writer->DescribeKeys = table->DescribeKeys;
  writer->Shared = table->Shared;
  writer->SaveMode = table->SaveMode;
  writer->TableNumber = table->TableNumber;
  writer->Temporary = 0;
  ResetEngineStatus();
  OpenBlockInRetry(writer, writer->Name);
  bool ok = EngineStatus().ok;
  if (ok) {
    writer->Magic = RecordFileOpenMagic;
    writer->WriteNesting = 0;
    if (EngineRecordLength(writer->Block) == writer->RecordLength) {
      SwitchResumeOn(writer);
      ResetEngineStatus();
      RecoverSaveUnits(writer);
    }
    ok = !SaveUnitPendingFor(writer);
    RunReadOp(writer, [&] { return EngineCloseFileBlock(writer->Block); });
    if (!ok) SetEngineError(kErrRollBackFailed);
  }
  DisposeRecordFile(writer);
  return ok;
}

// A writable open rolls back what stopped writers left half-saved of the
// table. False when some of it is still there (the turn to recover timed
// out while another station held it, or the roll-back failed): the block is
// closed again and the engine status set, so that nothing reads or writes
// the half-saved table.
bool RecoverBeforeUse(TRecordFile* table) {
  if (table->ReadOnly != 0 || table->AllReadOnly != 0) return true;
  RecoverSaveUnits(table);
  ResetEngineStatus();
  if (!SaveUnitPendingFor(table)) return true;
  RunReadOp(table, [&] { return EngineCloseFileBlock(table->Block); });
  table->Block = nullptr;
  table->Magic = RecordFileClosedMagic;
  SetEngineError(kErrRollBackFailed);
  return false;
}

}  // namespace

THook<bool(TRecordFile*)> ExclusiveAccessHook{CheckExclusiveAccess};
THook<bool(TRecordFile*)> RebuildRecordFileHook{DefaultRebuild};
THook<bool(TRecordFile*)> HeaderCheckHook{DefaultHeaderCheck};
THook<bool(std::string_view)> ClearReadOnlyAttributeHook{ClearReadOnlyAttributeStandIn,
                                                         TStandIn{"ClearReadOnlyAttributeHook", "servicetools"}};

void ResetOpenCloseHooks() {
  ExclusiveAccessHook.Reset();
  RebuildRecordFileHook.Reset();
  HeaderCheckHook.Reset();
  ClearReadOnlyAttributeHook.Reset();
}

void LocateAndOpenFileBlock(TRecordFile* table) {
  std::string taken = table->Name;
  size_t candidates = 1;
  std::vector<std::string_view> words;
  if (RecordLayer.SearchDirectories && !table->DirectoryList.empty()) {
    words = SplitList(table->DirectoryList);
    candidates += words.size();
  }
  bool fromList = false;
  if (candidates > 1 && !DataFileExists(table->Name)) {
    const std::string file(FileNamePart(table->Name));
    for (const std::string_view word : words) {
      const std::string_view folder = TrimBlanks(word);
      if (folder.empty()) continue;
      std::string candidate = QuoteFileBlockNamePart(folder);
      if (candidate.back() != '\\' && candidate.back() != '/') candidate += '\\';
      candidate += file;
      if (DataFileExists(candidate)) {
        taken = candidate;
        fromList = true;
        break;
      }
    }
  }
  table->TableNumber = TableNumberOfName(DataPartName(taken));
  OpenBlockInRetry(table, taken);
  if (fromList) table->Name = taken;
  if (EngineStatus().ok) table->DirectoryList.clear();
}

void AskToRebuildDamagedIndex(TRecordFile* table) {
  if (!RecordLayer.AskBeforeRebuild) return;
  RecordLayer.AskBeforeRebuild = false;
  MessageGlobals.MessageBoxHeightStep = int16_t(MessageGlobals.MessageBoxHeightStep + 1);
  std::string index_name = table->Name;
  {
    std::string a, b;
    FileBlockPartNames(table->Name, a, b);
    index_name = MakeFileName(b, FileExtensions().index);
  }
  TRecordFileView view = table->View();
  view.Name = index_name;
  const std::string question =
      RecordFileCaption(&view, "IX") + "~" + EngineErrorLine(true) + ".\x02~~" + S("Zkusit rekonstrukci dat?"_kam);
  if (!QuestionHook(question)) StopTable();
}

bool IsDamageError(int32_t e) {
  return e == 10010 || e == 10011 || e == 10060 || e == 10070 || e == 10120 || e == 10121 || e == 10122;
}

namespace {

// The open also checks the information record itself: a record length no
// data file can have (10020) or counters that contradict each other
// (10170) are damage of that record, which the rebuild mends as it mends
// a damaged index; without it the table could never be opened again.
bool IsOpenDamageError(int32_t e) { return IsDamageError(e) || e == 10020 || e == 10170; }

}  // namespace

bool OpenRecordFile(PRecordFile& table) {
  if (table == nullptr || table->Magic != RecordFileClosedMagic) {
    WarningHook(BoxedLineHook(S("Chyba otevření souboru"_kam)) + S("Soubor nemá alokovanou paměť ..."_kam));
    StopTable();
  }
  bool rolledBack = false;
  while (true) {
    BottomLineHook(S("Otevírám soubor : "_kam) + ShownName(table));
    ResetEngineStatus();
    LocateAndOpenFileBlock(table);
    // A count past the end closes the block again: 10070 takes the way of
    // damage below.
    if (EngineStatus().ok && SlotsInFile(table)) {
      const bool readOnly = table->ReadOnly != 0 || table->AllReadOnly != 0;
      if (!readOnly || !SaveUnitPendingFor(table)) break;
      // Rolled back through a writable open and opened again; what is
      // still half-saved after that (or a table that cannot be written)
      // refuses the open.
      if (rolledBack) {
        RunReadOp(table, [&] { return EngineCloseFileBlock(table->Block); });
        table->Block = nullptr;
        SetEngineError(kErrRollBackFailed);
      }
      if (rolledBack || !RollBackThroughWritableOpen(table)) {
        ReportRecordFileError(table);
        StopTable();
      }
      rolledBack = true;
      continue;
    }
    const int32_t e = EngineStatus().error;
    if (e == kAccessDenied) {
      if (!OfferToClearReadOnly(table)) {
        ReportRecordFileError(table);
        StopTable();
      }
      continue;
    }
    if (e == kTooManyFiles) {
      const TRecordFileView view = table->View();
      WarningHook(RecordFileCaption(&view, "DAT") + S("Systém nedovoluje otevřít další soubor. "_kam) +
                  S("Příliš mnoho současně otevřených souborů."_kam));
      ReportHook(BoxedLineHook(S("Doporučení"_kam)) + S("Pro systém MS-DOS upravte soubor CONFIG.SYS.~"_kam) +
                 S("\x01Přidejte řádek : \x02"
                   "FILES=100\x02, nebo existující řádek upravte.\x01"_kam));
      StopTable();
    }
    if (e == kFileNotFound) {
      if (!CreateRecordFile(table)) StopTable();
      continue;
    }
    if (IsOpenDamageError(e)) {
      AskToRebuildDamagedIndex(table);
      if (!ExclusiveAccessHook(table)) StopTable();
      if (!RebuildRecordFileHook(table)) StopTable();
      continue;
    }
    ReportRecordFileError(table);
    StopTable();
  }
  table->Magic = RecordFileOpenMagic;
  table->WriteNesting = 0;
  ForgetHandKeyedIndexes(table->Block);
  if (!HeaderCheckHook(table)) {
    // The table cannot be worked with: close it again before the stop so
    // that nothing is written with a wrong record length.
    const TEngineStatus kept = EngineStatus();
    EngineCloseFileBlock(table->Block);
    table->Magic = RecordFileClosedMagic;
    EngineStatus() = kept;
    StopTable();
  }
  SwitchResumeOn(table);
  ResetEngineStatus();
  // A writer of another station that stopped in the middle of a change is
  // taken over (the table repaired and its unit rolled back) before the
  // table is read.
  if (EngineWriterStopped(table->Block) != kNoWriterStopped) {
    if (!TakeOverStoppedWriter(table)) StopTable();
    table->WriteNesting = 1;
    EndRecordFileWrite(table);
    if (!EngineStatus().ok) StopTable();
  }
  // A save that a stopped writer left half-done is rolled back before the
  // table is read; a table whose roll-back did not come about (another
  // station kept its turn too long, or the roll-back failed) is not worked
  // with.
  if (!RecoverBeforeUse(table)) {
    ReportRecordFileError(table);
    StopTable();
  }
  BottomLineHook("");
  return true;
}

bool CreateRecordFile(TRecordFile* table) {
  if (table == nullptr) return false;
  if (table->Temporary && !PlaceWorkTable(table)) return false;
  const TKeyDescriptors keys = TableKeyDescriptors(table);
  table->RetryElapsed = 0;
  EngineCreateFileBlock(table->Name, table->RecordLength, table->IndexCount, keys);
  if (!EngineStatus().ok) {
    ReportRecordFileError(table);
    return false;
  }
  return true;
}

bool CreateAndOpenRecordFile(PRecordFile& table) {
  if (!CreateRecordFile(table)) return false;
  return ReopenRecordFile(table);
}

bool ReopenRecordFile(PRecordFile& table) {
  if (table == nullptr) return false;
  BottomLineHook(S("Otevírám soubor : "_kam) + ShownName(table));
  table->WriteNesting = 0;
  table->RetryElapsed = 0;
  while (true) {
    // The table's buffers are RecordLength bytes: a data file that declares
    // another length is refused by the engine and stays closed.
    EngineOpenFileBlock(table->Block, table->Name, table->ReadOnly != 0, table->AllReadOnly != 0,
                        table->SaveMode != 0 && table->ReadOnly == 0, table->Shared != 0, table->RecordLength);
    if (EngineStatus().ok) break;
    if (EngineStatus().error == 10020) {
      SetEngineError(kWrongRecordLength);
      ReportRecordFileError(table);
      break;
    }
    if (EngineErrorClass() == ecLocked) {
      if (RetryAfterLockFailure(table)) continue;
      break;
    }
    ReportRecordFileError(table);
    if (EngineErrorClass() == ecUndone || EngineErrorClass() == ecOther) StopTable();
    break;
  }
  if (EngineStatus().ok) {
    table->Magic = RecordFileOpenMagic;
    table->TableNumber = TableNumberOfName(DataPartName(table->Name));
    if (StoredRecordLength(table) != table->RecordLength) {
      SetEngineError(kWrongRecordLength);
    } else {
      SwitchResumeOn(table);
      ResetEngineStatus();
      // As every open: what a stopped writer left half-saved goes back
      // first; a read-only open has it rolled back through a short
      // writable open and opens again.
      const bool readOnly = table->ReadOnly != 0 || table->AllReadOnly != 0;
      bool recovered = RecoverBeforeUse(table);
      if (recovered && readOnly && SaveUnitPendingFor(table)) {
        recovered = RollBackThroughWritableOpen(table);
        table->Magic = RecordFileClosedMagic;
        if (recovered) return ReopenRecordFile(table);
      }
      if (!recovered) ReportRecordFileError(table);
    }
  }
  BottomLineHook("");
  return EngineStatus().ok;
}

bool CloseRecordFile(PRecordFile& table) {
  if (table == nullptr || table->Magic != RecordFileOpenMagic) {
    WarningHook(BoxedLineHook(S("Chyba uzavření souboru"_kam)) + S("Soubor není otevřen ..."_kam));
    StopTable();
  }
  int32_t live = 0;
  if (table->Temporary) live = UsedRecordCount(table);
  NoteSaveUnitTableClosing(table);
  RunReadOp(table, [&] { return EngineCloseFileBlock(table->Block); });
  const bool closed = EngineStatus().ok;
  if (closed) {
    table->Magic = RecordFileClosedMagic;
    table->Block = nullptr;
    table->WriteNesting = 0;
    if (table->Temporary && live == 0) EraseRecordFileSet(table->Name);
  }
  BottomLineHook("");
  return closed;
}

void CloseAndEraseRecordFile(PRecordFile& table) {
  if (table == nullptr) return;
  if (table->Magic == RecordFileOpenMagic) CloseRecordFile(table);
  EraseRecordFileSet(table->Name);
  DisposeRecordFile(table);
}

bool EraseRecordFileSet(std::string_view name) {
  EngineEraseFileBlock(name);
  if (!EngineStatus().ok && EngineStatus().error == kFileNotFound) ResetEngineStatus();
  return EngineStatus().ok;
}

bool FlushRecordFile(TRecordFile* table) {
  if (table == nullptr || table->Magic != RecordFileOpenMagic) return true;
  return RunWriteOp(table, [&] {
    if (EngineFlush(table->Block)) KeepSaveUnitTableMarked(table);
  });
}

bool StartRecordFileWriteBack(TRecordFile* table) {
  if (table == nullptr || table->Magic != RecordFileOpenMagic) return true;
  return RunReadOp(table, [&] { return EngineStartWriteBack(table->Block); });
}

bool CheckExclusiveAccess(TRecordFile* table) {
  if (!IsRecordFileAllocated(table)) return false;
  const bool wasOpen = table->Magic == RecordFileOpenMagic && EngineFileBlockIsOpen(table->Block);
  if (wasOpen) {
    RunReadOp(table, [&] { return EngineCloseFileBlock(table->Block); });
    if (!EngineStatus().ok) StopTable();
  }
  platform::TFileHandle h = platform::InvalidFileHandle;
  const std::string data = DataFileName(table->Name);
  const bool exclusive = platform::OpenFile(data, false, false, h) == platform::deNone;
  if (exclusive) platform::CloseFile(h);
  if (wasOpen) {
    OpenBlockInRetry(table, table->Name);
    if (!EngineStatus().ok) {
      ReportRecordFileError(table);
      StopTable();
    }
  }
  if (!exclusive) {
    WarningHook(BoxedLineHook(S("Zakázaný přístup k souboru"_kam)) + S("Soubor : "_kam) + data + "~" +
                S("\x01Soubor je již otevřen jinou stanicí.~"_kam) +
                S("\x02"
                  "Akci nelze provést."_kam));
  }
  ResetEngineStatus();
  return exclusive;
}

bool ClearReadOnlyAttributes(std::string_view dataFilePath) {
  bool changed = false;
  const TFileExtensions& e = FileExtensions();
  for (const std::string& ext : {e.data, e.index, e.dialog}) {
    const std::string file = MakeFileName(dataFilePath, ext);
    // The attribute's service answers true also for a file it had nothing
    // to clear on: only a file that carried the attribute counts as changed.
    if (HasReadOnlyAttribute(file) && ClearReadOnlyAttributeHook(file)) {
      changed = true;
      WriteProgramLogLine(S("Zrušen atribut jen pro čtení : "_kam) + file);
    }
  }
  return changed;
}

bool IsRecordFileShared(TRecordFile* table) {
  if (!CheckRecordFileOpen(table)) return false;
  return EngineFileBlockIsShared(table->Block);
}

int32_t UsedRecordCount(TRecordFile* table) {
  if (!CheckRecordFileOpen(table)) return 0;
  return RunReadOp(table, [&] { return EngineLiveRecordCount(table->Block); });
}

bool HasRecords(TRecordFile* table) { return UsedRecordCount(table) > 0; }
bool IsRecordFileEmpty(TRecordFile* table) { return UsedRecordCount(table) == 0; }

int32_t FileSizeInRecords(TRecordFile* table) {
  if (!CheckRecordFileOpen(table)) return 0;
  return RunReadOp(table, [&] { return EngineRecordSlotCount(table->Block); });
}

uint32_t RecordSlotWrites(TRecordFile* table) {
  if (table == nullptr || table->Magic != RecordFileOpenMagic || table->Block == nullptr) return 0;
  return table->Block->slotWrites;
}

int32_t StoredRecordLength(TRecordFile* table) {
  if (!CheckRecordFileOpen(table)) return 0;
  return RunReadOp(table, [&] { return EngineRecordLength(table->Block); });
}

int StoredKeyCount(TRecordFile* table) {
  if (!CheckRecordFileOpen(table)) return 0;
  return RunReadOp(table, [&] { return EngineIndexCount(table->Block); });
}

int32_t KeyCount(TRecordFile* table, int index) {
  if (!CheckRecordFileOpen(table)) return 0;
  return RunReadOp(table, [&] { return EngineKeyCount(table->Block, index); });
}

int KeyLength(TRecordFile* table, int index) {
  if (!CheckRecordFileOpen(table)) return 0;
  return RunReadOp(table, [&] { return EngineKeyLength(table->Block, index); });
}

bool KeyAllowsDuplicates(TRecordFile* table, int index) {
  if (!CheckRecordFileOpen(table)) return false;
  return RunReadOp(table, [&] { return EngineKeyAllowsDuplicates(table->Block, index); });
}

}  // namespace orb::recfile
