#include "recfile/header_check.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/error_texts.h"
#include "recfile/file_block.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/shared_access.h"
#include "recfile/walk_census.h"

namespace orb::recfile {
namespace {

std::string S(std::string_view v) { return std::string(v); }

constexpr int kHalt = 503;
constexpr int32_t kMaxStoredLength = 16000;

std::string CaptionOf(const TRecordFile* table, std::string_view extension) {
  TRecordFileView view = table->View();
  std::string ix;
  if (extension == "IX") {
    ix = RebuildFileName(table, "IX");
    view.Name = ix;
  }
  return RecordFileCaption(&view, extension);
}

void RaiseBoxHeight(int by) { MessageGlobals.MessageBoxHeightStep = int16_t(MessageGlobals.MessageBoxHeightStep + by); }

// The conversion to the program's layout; false: stop.
bool Convert(TRecordFile* table) {
  if (RecordLayer.AskBeforeRebuild) {
    RaiseBoxHeight(2);
    const bool yes =
        QuestionHook(CaptionOf(table, "IX") + "~" + S("Tato verze programu vyžaduje upravenou strukturu souboru."_kam) +
                     "~~" + S("\x02Provést automatickou konverzi dat ?\x02"_kam));
    if (!yes) return false;
  }
  RecordLayer.AskBeforeRebuild = false;
  return RebuildOpenTable(table);
}

// The rebuild question; false: stop. A rebuild that is not required and is
// refused leaves the table as it is.
bool OfferRebuild(TRecordFile* table, std::string_view text, bool required) {
  RaiseBoxHeight(3);
  const bool yes = QuestionHook(CaptionOf(table, "DAT") + std::string(text) + "~~" + S("Zkusit rekonstrukci dat?"_kam));
  RecordLayer.AskBeforeRebuild = false;
  if (!yes) return !required;
  return RebuildOpenTable(table);
}

// Opens the table's block with its flags, retrying lock errors only.
void OpenBlockInRetry(TRecordFile* table, int32_t expectedLength) {
  table->RetryElapsed = 0;
  while (true) {
    EngineOpenFileBlock(table->Block, table->Name, table->ReadOnly != 0, table->AllReadOnly != 0,
                        table->SaveMode != 0 && table->ReadOnly == 0, table->Shared != 0, expectedLength);
    if (EngineStatus().ok || EngineErrorClass() != ecLocked) return;
    if (!RetryAfterLockFailure(table)) return;
  }
}

// The facts the check compares (the information record, the head of the
// free chain, the live records and every index's key count) are read under
// one read lock of a shared table. Another station's save between two of
// the reads (a record added after the live records were counted and before
// the keys were, or the free slot the open saw at the head of the chain
// taken meanwhile) would make a sound table look damaged, and the rebuild
// offered for it needs every other station to close the table, so the
// program would stop. The lock brings the block up to date when it is
// taken, and is given back before any box, question or rebuild.
class TCheckReadLock {
 public:
  explicit TCheckReadLock(TRecordFile* table) : table_(table) {
    // A table in its caller's write section is read under that.
    if (table->WriteNesting != 0 || !EngineFileBlockIsShared(table->Block)) return;
    held_ = RunReadOp(table, [&] { return EngineLockFileRead(table->Block); });
    // A lock that cannot be had leaves the reads to their own sections (the
    // retry decision has reported what was not a refusal).
    if (!held_) ResetEngineStatus();
  }
  ~TCheckReadLock() { End(); }
  TCheckReadLock(const TCheckReadLock&) = delete;
  TCheckReadLock& operator=(const TCheckReadLock&) = delete;
  // Gives the lock back; the engine status stays as it was.
  void End() {
    if (!held_) return;
    held_ = false;
    const TEngineStatus kept = EngineStatus();
    if (table_->Magic == RecordFileOpenMagic && EngineFileBlockIsOpen(table_->Block)) EngineUnlockFile(table_->Block);
    EngineStatus() = kept;
  }

 private:
  TRecordFile* table_;
  bool held_ = false;
};

}  // namespace

bool RebuildOpenTable(TRecordFile* table) {
  if (!IsRecordFileAllocated(table)) return false;
  ForgetWalkCensus(table->Block);
  if (table->Magic == RecordFileOpenMagic && EngineFileBlockIsOpen(table->Block)) {
    RunReadOp(table, [&] { return EngineCloseFileBlock(table->Block); });
    if (!EngineStatus().ok) {
      ReportRecordFileError(table);
      Halt(kHalt);
    }
  }
  table->Block = nullptr;
  table->Magic = RecordFileClosedMagic;
  table->WriteNesting = 0;
  bool rebuilt = false;
  if (ExclusiveAccessHook(table)) {
    RebuildRecordFile(table);
    if (!EngineStatus().ok) {
      ReportRecordFileError(table);
      Halt(kHalt);
    }
    rebuilt = true;
  }
  // After a rebuild the records have the declared length; a table left as
  // it was opens as it was (its caller stops the program).
  OpenBlockInRetry(table, rebuilt ? table->RecordLength : 0);
  if (!EngineStatus().ok) {
    ReportRecordFileError(table);
    Halt(kHalt);
  }
  table->Magic = RecordFileOpenMagic;
  if (rebuilt) {
    table->CurrentRecord = 0;
    table->CurrentKey = 1;
    table->CurrentKeyText.clear();
  }
  return rebuilt;
}

bool CheckHeaderRecord(TRecordFile* table) {
  if (table == nullptr || table->Magic != RecordFileOpenMagic) return true;
  // A save copy beside the data file: a rebuild was interrupted and the
  // records may be in the copy alone.
  {
    const TEngineStatus kept = EngineStatus();
    const bool saved = EngineFileExists(RebuildFileName(table, "SAV"));
    EngineStatus() = kept;
    if (saved) return RebuildOpenTable(table);
  }
  TCheckReadLock section(table);
  const int32_t stored = StoredRecordLength(table);
  const int32_t declared = table->RecordLength;
  if (stored != declared) {
    const int64_t size = EngineFileSize(table->Block->data);
    section.End();
    if (size < 0) {
      ReportRecordFileError(table);
      return false;
    }
    const TStoredLengthKind kind = JudgeStoredLength(stored, declared, size, table->Block->keys[0].highest);
    if (kind == slNeither) {
      const std::string text = S("Délka souboru není celistvým násobkem věty, soubor je poškozen !"_kam);
      WarningHook(CaptionOf(table, "DAT") + text);
      WriteProgramLogLine(table->Description + ", " + table->Name + " : " + text);
    }
    // Records of another length than the callers' buffers are never worked
    // with: an older layout (or a file cut short inside its last record)
    // is converted, a damaged length field is repaired by the rebuild.
    if (kind == slOlder || (kind == slNeither && stored >= kMinRecordLength && stored <= kMaxStoredLength)) {
      table->StoredLength = uint16_t(stored);
      return Convert(table);
    }
    return OfferRebuild(table, S("Chybná úvodní věta. "_kam), true);
  }
  table->StoredLength = 0;
  // The head of the free chain must be a free slot: otherwise the next new
  // record would overwrite a live one.
  const int32_t firstFree = table->Block->keys[0].firstFree;
  if (firstFree > 0) {
    std::string slot(table->RecordLength, '\0');
    const bool read = RunReadOp(table, [&] { return EngineReadRecord(table->Block, firstFree, slot.data()); });
    if (!read || GetLE32(slot.data()) == 0) {
      ResetEngineStatus();
      section.End();
      return OfferRebuild(table, S("Chybná úvodní věta. "_kam), true);
    }
  }
  if (table->IndexCount == 0) return true;
  const TKeyDescriptors keys = TableKeyDescriptors(table);
  const int32_t live = UsedRecordCount(table);
  if (StoredKeyCount(table) != table->IndexCount) {
    section.End();
    return Convert(table);
  }
  for (int i = 1; i <= table->IndexCount; ++i) {
    const TKeyDescriptor& d = keys[size_t(i)];
    if (KeyLength(table, i) != d.length || KeyAllowsDuplicates(table, i) != (d.duplicates != 0)) {
      section.End();
      return Convert(table);
    }
    // An index without a root page holds no key, and one with keys has a
    // root: a header saying otherwise hides its keys or invents them.
    const TKeyInfo& ki = table->Block->keys[size_t(i)];
    if ((ki.root == 0) != (ki.keyCount == 0)) {
      section.End();
      return OfferRebuild(table, EngineErrorText(10120) + S(". ~"_kam), true);
    }
    if (d.complete != 0) {
      const int32_t count = KeyCount(table, i);
      if (count != live) {
        section.End();
        const std::string text = S("Data  = [\x01"_kam) + std::to_string(live) + "\x01]~" + S("Index = [\x01"_kam) +
                                 std::to_string(count) + "\x01]~" + S("Klíč  = [\x01"_kam) + std::to_string(i) +
                                 "\x01]. ~" +
                                 S("\x02Počet záznamů v datovém souboru je jiný než v indexovém souboru. \x02"_kam);
        return OfferRebuild(table, text, false);
      }
    }
  }
  section.End();
  ResetEngineStatus();
  return true;
}

void InstallRebuildServices() {
  DeclareBuiltModule("recfile");
  RebuildRecordFileHook.Set([](TRecordFile* table) {
    RebuildRecordFile(table);
    return EngineStatus().ok;
  });
  HeaderCheckHook.Set(CheckHeaderRecord);
}

}  // namespace orb::recfile
