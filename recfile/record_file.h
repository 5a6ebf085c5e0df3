// The control record of a table (TRecordFile): what a module describes of
// its table (name, title, record length, keys and the table's own
// procedures), the open-mode flags handed to the engine, the current
// position, the write-section nesting and the browse state. Every operation
// of the record layer takes the table's pointer variable.
//
// Also here: the program-wide state of the record layer, its hooks to the
// higher subsystems (each with a headless default), the retry decision and
// the write sections every operation runs in.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/file_block.h"

namespace orb::recfile {

struct TRecordFile;
using PRecordFile = TRecordFile*;

inline constexpr int kMaxKeyText = 68;  // longest key of any index
inline constexpr int kMaxTableIndexes = 40;
inline constexpr int32_t kDefaultRecordLength = 21;
inline constexpr int kRowCacheSize = 70;

// The table's procedures. Record images are RecordLength bytes.
using TKeyBuilderProc = void (*)(std::string& result, const uint8_t* record, int keyNumber);
using TDescribeKeysProc = void (*)(TKeyDescriptors& keys);  // entries 1 ... 40
using TRecordTestProc = bool (*)(const uint8_t* record);
using TDeleteMethodProc = bool (*)(TRecordFile* table, uint8_t* record, int32_t number);
using TTextReaderProc = const void* (*)(const uint8_t* record);
using TTextWriterProc = bool (*)(uint8_t* record, const void* texts);
using TAfterMarkProc = void (*)(bool marked);
using TPlainProc = void (*)();
using TListPrintProc = bool (*)(TRecordFile* table, const uint8_t* record);
using TConvertRecordProc = bool (*)(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
using TChangeNotifyProc = void (*)(const uint8_t* record, uint8_t flag, uint16_t action);
using TPrepareFormProc = void (*)(void* entryScreen, uint8_t* record);
using TTableProc = void (*)(TRecordFile* table);
// The counts of a header record's attached text lines, one per kind 1 .. 15.
using TTextCountsProc = void (*)(const uint8_t* header, std::array<uint16_t, 15>& counts);

// What one row of the browse window shows.
struct TRowCacheEntry {
  int32_t record = 0;  // -2 for an empty row (set by the browser)
  int16_t column = 0;
  uint8_t state = 0;
};

inline constexpr uint16_t kChangeAdded = 1001;
inline constexpr uint16_t kChangeDeleted = 1002;
inline constexpr uint16_t kChangeChanged = 1003;

struct TRecordFile {
  uint16_t Magic = 0;  // RecordFileClosedMagic / RecordFileOpenMagic
  TFileBlock* Block = nullptr;
  int32_t TableNumber = 0;
  uint8_t PlaceVariant = 0;
  std::array<std::string, 3> PlaceTexts;  // at most 12 characters each
  std::string Name;                       // path and name without extension
  std::string Description;
  std::string DirectoryList;  // ";"-separated folders; empty for none
  TRecordFile* Master = nullptr;
  TTextReaderProc TextReader = nullptr;
  TTextWriterProc TextWriter = nullptr;
  uint8_t ReadOnly = 0;
  uint8_t AllReadOnly = 0;
  uint8_t Shared = 0;
  uint8_t SaveMode = 0;
  uint8_t Temporary = 0;
  void* BrowseWindow = nullptr;  // owned by the browse loop
  void* FormWindow = nullptr;    // owned by the record form
  std::array<uint8_t, 17> Colours{};
  void* Form = nullptr;  // the record form's entry screen (owned by the form)
  uint8_t FormExit = 0;
  int32_t CurrentRecord = 0;
  uint16_t CurrentKey = 1;
  std::string CurrentKeyText;  // at most 68
  std::string LowKey;          // at most 20
  std::string HighKey;         // at most 20
  TChangeNotifyProc ChangeNotify = nullptr;
  TRecordTestProc CanDelete = nullptr;
  TRecordTestProc CanDeleteRecord = nullptr;
  TDeleteMethodProc DeleteMethod = nullptr;
  TKeyBuilderProc KeyBuilder = nullptr;
  // The key builder follows a setting of the moment (a sort order chosen for
  // a run), so a stored key may have been built under another one: a walk
  // through the indexes does not compare its records with the keys.
  bool KeysFollowSetting = false;
  TDescribeKeysProc DescribeKeys = nullptr;
  TAfterMarkProc AfterMark = nullptr;
  TPlainProc Refresh = nullptr;
  TPlainProc ListPageHeader = nullptr;
  TListPrintProc ListPrintRecord = nullptr;
  TConvertRecordProc ConvertRecord = nullptr;
  TPlainProc PrintCommand = nullptr;
  TPrepareFormProc PrepareForm = nullptr;
  TRecordTestProc MarkTest = nullptr;
  TTableProc Procedure48 = nullptr;
  TTableProc Procedure49 = nullptr;
  TTableProc Procedure38 = nullptr;
  std::string Caption38;
  TTableProc Procedure50 = nullptr;
  std::string Caption50;
  TTableProc Procedure51 = nullptr;
  std::string Caption51;
  uint16_t IndexCount = 0;
  int16_t BrowseResult = 0;
  uint16_t RecordLength = kDefaultRecordLength;
  uint16_t StoredLength = 0;
  uint8_t UpdateMode = 0;
  uint8_t BrowseCommand = 0;
  uint16_t WriteNesting = 0;
  uint32_t RetryElapsed = 0;
  uint16_t FirstColumn = 0;
  uint16_t WindowRow = 0;
  uint16_t WindowHeight = 0;
  uint16_t PlaceWord = 0;
  std::array<TRowCacheEntry, kRowCacheSize> RowCache{};
  uint8_t SelectionOnly = 0;
  uint16_t AccessArea = 0;
  int32_t MarkSequence = 0;
  uint8_t KeepPlace = 0;
  uint8_t KeepCurrent = 0;
  // The entry screen's current-field number, which StoreEditedRecord sets
  // to 0 (the record form reads it back into its entry screen).
  int16_t FormCurrentField = 0;
  // Attached text lines: the table that keeps the header's free text lines
  // (kinds 1 .. 15, numbered from 1 in each) and the procedure that counts
  // them; the dBASE exchange carries them with their header.
  TRecordFile* TextLines = nullptr;
  TTextCountsProc TextCounts = nullptr;

  // What the error reports read of the record.
  TRecordFileView View() const { return TRecordFileView{Magic, Name, Description}; }
};

// ---- Program-wide state ---------------------------------------------------

struct TRecordLayerState {
  bool NewTablesTemporary = false;  // InitRecordFile copies it into Temporary
  bool SearchDirectories = true;    // LocateAndOpenFileBlock follows DirectoryList
  bool AskBeforeRebuild = true;     // the first question about a rebuild turns it off
  uint8_t NetworkKind = 0;          // the network kind of the command line
  uint8_t NetworkModeSwitch = 0;    // the station switch "/E"
  bool RecordInUseChecks = false;   // the stations' in-use checks are in force
};
extern TRecordLayerState RecordLayer;

// Puts the record layer's program-wide state, its hooks and the error
// report state back to their start values (tests).
void ResetRecordLayer();

// ---- Hooks to the higher subsystems ----------------------------------------

// The retry decision after an engine call. Default: the waiting steps and
// questions of recfile/lock_retries.h (RetryAfterLockFailureSteps).
extern THook<bool(TRecordFile* table)> RetryAfterLockFailureHook;
// The write lock of a shared table, taken by the outermost write section and
// released by it. Default: the engine's EngineLockFileWrite and
// EngineUnlockFile (recfile/shared_access.h).
extern THook<bool(TRecordFile* table)> LockTableWriteHook;
extern THook<bool(TRecordFile* table)> UnlockTableWriteHook;
// The stations' record-in-use registry (consulted while RecordInUseChecks
// is on). Defaults: not in use; nothing to mark.
extern THook<bool(TRecordFile* table)> CheckRecordInUseHook;
extern THook<void(TRecordFile* table)> MarkInUseTableChangedHook;
// Progress window of a walk over many records. Defaults: no window, never
// interrupted.
struct TProgressHooks {
  THook<void(std::string_view title)> Open{[](std::string_view) {}};
  THook<void()> Step{[] {}};
  THook<void(int line, std::string_view text)> SetLine{[](int, std::string_view) {}};
  THook<bool()> Interrupted{[] { return false; }};
  THook<void()> Close{[] {}};
};
extern TProgressHooks ProgressHooks;

// Copies the table's description into a view and reports the current
// engine error (error_report.h).
void ReportRecordFileError(TRecordFile* table);
bool CheckRecordFileOpen(TRecordFile* table);

// ---- The control record -------------------------------------------------

// Allocates and zero-fills the record and sets the defaults (Magic 0x4321,
// CurrentKey 1, RecordLength 21, HighKey "\xFF", DeleteMethod
// DeleteRecordWithKeys, ConvertRecord CopyLiveRecord, Shared from the
// network mode, Temporary from NewTablesTemporary). No memory: Halt(8).
void InitRecordFile(PRecordFile& table);
// Frees the record and sets the pointer to nil (does not close the table).
void DisposeRecordFile(PRecordFile& table);
bool IsRecordFileAllocated(const TRecordFile* table);
bool IsRecordFileClosed(const TRecordFile* table);
void ClearOpenModeFlags(TRecordFile* table);
void LinkRecordFiles(TRecordFile* detail, TRecordFile* master);
bool CheckRecordFilesLinked(TRecordFile* detail, TRecordFile* master);
// Calls the builder and cuts its result to 68 characters; nil gives "".
void BuildKeyString(std::string& result, TKeyBuilderProc builder, const uint8_t* record, int keyNumber);
// The key descriptors the table declares (zero when IndexCount is 0 or it
// gives none).
TKeyDescriptors TableKeyDescriptors(TRecordFile* table);
// The default ConvertRecord: drops a deleted record, copies a live one.
bool CopyLiveRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// The 32-bit value at the place is non-zero / zero.
bool IsPointerSet(const void* place);
bool IsPointerNil(const void* place);

// The table's number from a data file's name: the weighted sum of the
// characters of the file name (no folder, no extension, at most 64
// characters) with the weights 0, 10, 50, 100, 500, 1000, 5000, 10000 for
// the first eight characters and 0 after them.
int32_t TableNumberOfName(std::string_view name);

// ---- Retry decision and write sections ------------------------------------

bool RetryAfterLockFailure(TRecordFile* table);
// Opens a write section: the outermost one of a shared table takes its
// write lock. The outcome is in the engine status; WriteNesting counts the
// open sections (0 after a failed begin).
void BeginRecordFileWrite(TRecordFile* table);
// Closes a write section; the outermost one releases the lock. A failed
// release after an operation that succeeded leaves the release's failure.
void EndRecordFileWrite(TRecordFile* table);

// The write sections of the tables of one save, opened together, so that
// the save takes each shared table's write lock once for all its records
// instead of once per record operation. Each operation still writes its
// changes out as it ends; the locks are given back when the block ends, in
// the reverse order of taking. The tables are locked in the order of their
// names, the same on every station. Held() is false when a section could
// not be opened (the engine status says why); the sections opened by then
// are closed again at once.
class TWriteBlock {
 public:
  explicit TWriteBlock(std::initializer_list<TRecordFile*> tables);
  ~TWriteBlock() { End(); }
  TWriteBlock(const TWriteBlock&) = delete;
  TWriteBlock& operator=(const TWriteBlock&) = delete;
  bool Held() const { return held_; }
  // The table whose section could not be opened (nullptr while held).
  TRecordFile* Refused() const { return refused_; }
  // Closes the sections (the outermost ones give their locks back).
  void End();

 private:
  std::vector<TRecordFile*> open_;
  TRecordFile* refused_ = nullptr;
  bool held_ = false;
};

}  // namespace orb::recfile

namespace orb::recfile {

// The read-type pattern: RetryElapsed := 0, then the engine call repeated
// while the retry decision says so. Answers the call's last result.
// After an engine call of the read-type pattern: when its lock found that
// a writer of another station stopped in the middle of a change (its lock
// gone, its half-done state left), the table is taken over and released
// again (recfile/stopped_writer.h) and the answer is true: the call is made
// again on the recovered table.
bool ReadFoundStoppedWriter(TRecordFile* table);

// The pattern's retries after its first engine call, which answered
// `result` and left the engine status: a call made ahead of its place (a
// walk read a batch ahead) takes them where the walk hands its outcome out.
template <typename R, typename F>
R RetryReadOp(TRecordFile* table, R result, F&& engineCall) {
  while (ReadFoundStoppedWriter(table) || RetryAfterLockFailure(table)) result = engineCall();
  return result;
}

template <typename F>
auto RunReadOp(TRecordFile* table, F&& engineCall) {
  table->RetryElapsed = 0;
  return RetryReadOp(table, engineCall(), engineCall);
}

// The write-type pattern: a write section around one engine call; a failure
// is reported (naming failingKey, when not 0) and answers false.
template <typename F>
bool RunWriteOp(TRecordFile* table, F&& engineCall, int failingKey = 0) {
  BeginRecordFileWrite(table);
  if (!EngineStatus().ok) return false;
  engineCall();
  EndRecordFileWrite(table);
  if (EngineStatus().ok) return true;
  if (failingKey != 0) ErrorReportState.FailingKeyNumber = uint8_t(failingKey);
  ReportRecordFileError(table);
  return false;
}

}  // namespace orb::recfile
