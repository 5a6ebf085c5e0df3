/*
 * Keeps marks on a table's records in a small indexed work file, runs actions over the marked
 * records, and finds key ranges and prefixes. Toggling a mark stores the record number with a
 * rising order and, when the record can be read, remembers its main key in memory. The walks read
 * the marks back through either index and compare that remembered key with the record now in the
 * slot before acting on it. A selection must be initialised and then opened before it can be
 * marked; closing it erases its files and its remembered keys together. Outcomes travel through
 * the shared engine status, so side lookups save it and put it back.
 */
#include "recfile/marks.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::recfile {
namespace {

// Paired with the padded upper bound in FindKeyRange, so that the downward search starts from a
// high record number as well as a high key.
constexpr int32_t kLastRecordNumber = 268435455;
constexpr int kBrowserLockTries = 50;
constexpr size_t kProgressTitleMax = 70;

std::string S(std::string_view v) { return std::string(v); }

// Key 2 puts the group before the order; as the group is always 0, its entries differ only by the
// order of marking. Any other key number gives an empty key.
void SelectionKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  TSelectionRecord r;
  std::memcpy(&r, record, sizeof r);
  if (keyNumber == 1) {
    result = LongKey(r.record.Get());
  } else if (keyNumber == 2) {
    result = LongKey(r.group.Get()) + LongKey(r.order.Get());
  } else {
    result.clear();
  }
}

// The lengths must agree with SelectionKeyBuilder: one number of 4 bytes for key 1, two of them, 8
// bytes, for key 2.
void SelectionDescribeKeys(TKeyDescriptors& keys) {
  keys = TKeyDescriptors{};
  keys[1].length = 4;
  keys[1].complete = 1;
  keys[2].length = 8;
  keys[2].complete = 1;
}

// The order stays 0 here, which is enough for a lookup by record number; ToggleRecordMark fills it
// in before storing the record.
TSelectionRecord MakeSelectionRecord(int32_t number) {
  TSelectionRecord r;
  r.prefix = 0;
  r.record = number;
  r.group = 0;
  r.order = 0;
  return r;
}

uint8_t* Bytes(TSelectionRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Takes either separator and keeps it in the result, so the folder is an exact prefix of the name:
// "a/b/X" gives "a/b/", and a bare "X" gives an empty string.
std::string FolderOf(std::string_view name) {
  size_t p = name.find_last_of("\\/");
  return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

std::string NativeName(std::string_view dosName) { return platform::NativeFileName(dosName); }

// lstat examines the link itself and not its target. A name that does not exist counts as no link.
bool IsSymbolicLink(std::string_view dosName) {
  struct stat st;
  return lstat(NativeName(dosName).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// rmdir refuses a folder that still has files in it, so nothing left there is lost.
void RemoveWorkFolderIfEmpty() {
  if (!SelectionState.WorkFolder.empty()) rmdir(SelectionState.WorkFolder.c_str());
}

// The key that a mark remembers of the marked record: its main key.
bool RecordMainKey(TRecordFile* table, const uint8_t* record, std::string& key) {
  if (table == nullptr || table->IndexCount == 0) return false;
  // The status is cleared first so that ok tells about this key alone, then the caller's status is
  // put back whatever the result.
  const TEngineStatus kept = EngineStatus();
  ResetEngineStatus();
  BuildKeyString(key, table->KeyBuilder, record, 1);
  const bool ok = EngineStatus().ok;
  EngineStatus() = kept;
  return ok;
}

// A mark still stands for the record in the buffer: the slot holds a live
// record with the key remembered when the mark was given.
bool MarkStillHolds(TRecordFile* selection, TRecordFile* table, int32_t number, const uint8_t* record) {
  if (IsPointerSet(record)) return false;
  auto s = SelectionState.MarkedKeys.find(selection);
  // Only a freed slot or a differing key rejects a mark. One without a remembered key, or whose
  // key cannot be built now, is accepted.
  if (s == SelectionState.MarkedKeys.end()) return true;
  auto k = s->second.find(number);
  if (k == s->second.end()) return true;
  std::string key;
  if (!RecordMainKey(table, record, key)) return true;
  return key == k->second;
}

// Moves the record number and the key text together, so that the table's position describes the
// record in the buffer. The key is built for the index the table is browsed by, not always the
// main one.
void SetCurrentFromRecord(TRecordFile* table, int32_t number, const uint8_t* record) {
  table->CurrentRecord = number;
  const TEngineStatus kept = EngineStatus();
  BuildKeyString(table->CurrentKeyText, table->KeyBuilder, record, table->CurrentKey);
  EngineStatus() = kept;
}

std::string_view CutText(std::string_view s, size_t n) { return s.substr(0, std::min(s.size(), n)); }

}  // namespace

TSelectionState SelectionState;

THook<std::string()> SelectionFileHook{[] { return StationWorkFolder() + SelectionFileStem() + "00"; }};
THook<std::array<uint8_t, 17>()> SelectionColoursHook{[] { return std::array<uint8_t, 17>{}; },
                                                      TStandIn{"SelectionColoursHook", "ui"}};

void ResetSelectionState() {
  // Must come before the state is replaced, because the folder's path is kept only there.
  RemoveWorkFolderIfEmpty();
  SelectionState = TSelectionState{};
}

void ResetSelectionHooks() {
  SelectionFileHook.Reset();
  SelectionColoursHook.Reset();
}

std::string SelectionFileStem() { return "SELECT"; }

bool IsPrivateFolder(std::string_view folder) {
  std::string path = NativeName(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Mode 0755 passes, while 0775 fails on the group write bit.
  return st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

std::string StationWorkFolder() {
  // Checked again at each call: a folder that has been removed or opened to others since is
  // replaced by a new one.
  if (!SelectionState.WorkFolder.empty() && IsPrivateFolder(SelectionState.WorkFolder))
    return QuoteFileBlockNamePart(SelectionState.WorkFolder) + "/";
  const char* base = getenv("TMPDIR");
  // A relative TMPDIR is ignored, since the path must hold wherever the program's current folder
  // is.
  std::string tmpl = (base != nullptr && base[0] == '/') ? std::string(base) : std::string("/tmp");
  while (tmpl.size() > 1 && tmpl.back() == '/') tmpl.pop_back();
  tmpl += "/orb-work-XXXXXX";
  // mkdtemp writes the chosen name over the six X characters in place, so tmpl holds the real path
  // afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) return {};
  const bool first = SelectionState.WorkFolder.empty();
  SelectionState.WorkFolder = tmpl;
  // Registered once only: the procedure reads WorkFolder when it runs, so it also serves a folder
  // made later.
  if (first) AddExitProc(RemoveWorkFolderIfEmpty);
  return QuoteFileBlockNamePart(tmpl) + "/";
}

// Only fills in the control record; no file is touched until the open. IndexCount must match the
// keys that the two callbacks serve.
void InitSelectionFile(PRecordFile& selection, std::string_view name) {
  InitRecordFile(selection);
  TRecordFile& s = *selection;
  s.Shared = 0;
  s.Name = std::string(name);
  s.CurrentKey = 1;
  s.IndexCount = 2;
  s.RecordLength = kSelectionRecordLength;
  s.KeyBuilder = SelectionKeyBuilder;
  s.DescribeKeys = SelectionDescribeKeys;
  s.Colours = SelectionColoursHook();
}

// Failures end in Halt, so the only value returned is true.
bool OpenSelectionFileOrHalt(PRecordFile& selection) {
  // A work file is never reached through a symbolic link: its folder must
  // be private, else the station's private work folder takes the file.
  const std::string folder = FolderOf(selection->Name);
  // A name without a folder lies in the current one, which is then judged in its place.
  if (!IsPrivateFolder(folder.empty() ? std::string(".") : folder)) {
    std::string file = selection->Name.substr(folder.size());
    const std::string work = StationWorkFolder();
    if (work.empty()) Halt(kTableHalt);
    WriteProgramLogLine(S("Pracovní soubor "_kam) + selection->Name + S(" přesunut do soukromé složky "_kam) + work);
    selection->Name = work + file;
  }
  // All three names are looked at before the create, which could otherwise write through a link.
  for (const char* ext : {"DAT", "IX", "DIA"}) {
    if (IsSymbolicLink(MakeFileName(selection->Name, ext))) {
      SetEngineError(10140);
      ReportRecordFileError(selection);
      Halt(kTableHalt);
    }
  }
  if (!CreateAndOpenRecordFile(selection)) Halt(kTableHalt);
  return true;
}

void CloseSelectionFileSet(PRecordFile& selection) {
  // The keys are filed under the control record's address, so they go before it can be freed; a
  // later record at the same address would otherwise inherit them.
  SelectionState.MarkedKeys.erase(selection);
  CloseAndEraseRecordFile(selection);
}

void OpenWorkSelectionFile(PRecordFile& selection, std::string_view name) {
  if (selection != nullptr) DropWorkSelectionFile(selection);
  InitSelectionFile(selection, name);
  OpenSelectionFileOrHalt(selection);
}

void DropWorkSelectionFile(PRecordFile& selection) {
  if (selection == nullptr) return;
  CloseSelectionFileSet(selection);
  if (selection != nullptr) DisposeRecordFile(selection);
}

void OpenSelectionFile() {
  const std::string name = SelectionFileHook();
  InitSelectionFile(SelectionState.Selection, name);
  OpenSelectionFileOrHalt(SelectionState.Selection);
  SelectionState.SelectionOpen = true;
}

void CloseSelectionFile() {
  CloseSelectionFileSet(SelectionState.Selection);
  SelectionState.SelectionOpen = false;
}

void ResetSelection(PRecordFile& selection, TRecordFile* table) {
  if (!IsRecordFileAllocated(selection)) return;
  if (table != nullptr && table->Magic == RecordFileOpenMagic && table->Refresh != nullptr) table->Refresh();
  if (selection->Magic == RecordFileOpenMagic && HasRecords(selection)) {
    // The marks are emptied by erasing the file and creating it afresh, not by deleting them one
    // by one.
    CloseSelectionFile();
    OpenSelectionFile();
  }
  SelectionState.MarkedKeys.erase(selection);
}

void ToggleRecordMark(TRecordFile* table, int32_t number, PRecordFile& selection) {
  TSelectionRecord r = MakeSelectionRecord(number);
  auto& keys = SelectionState.MarkedKeys[selection];
  // Index 1 decides the direction: a number found there loses its mark, one not found gains it.
  if (FindRecordByMainKey(selection, Bytes(r))) {
    // The remembered key goes, and the table is told, only once the delete has succeeded.
    if (DeleteRecordByKey(selection, Bytes(r), 1)) {
      keys.erase(number);
      if (table != nullptr && table->AfterMark != nullptr) table->AfterMark(false);
    }
    return;
  }
  // Any failure other than "not found" leaves it unknown whether the mark exists, so nothing is
  // added.
  if (!EngineStatus().ok && EngineErrorClass() != ecNotFound) return;
  selection->MarkSequence += 1;
  r = MakeSelectionRecord(number);
  // Marking record 70 and then 12 from sequence 0 gives them orders 1 and 2: index 2 yields 70,
  // 12, while index 1 yields 12, 70.
  r.order = selection->MarkSequence;
  if (!AddRecordWithKeys(selection, Bytes(r))) return;
  // Remember the marked record's main key, so that a walk never reaches
  // another record that took the slot later.
  keys.erase(number);
  if (table != nullptr && table->Magic == RecordFileOpenMagic && table->IndexCount > 0) {
    // A buffer of its own, so that the record the caller is working with is not overwritten.
    std::string image(table->RecordLength, '\0');
    uint8_t* buffer = reinterpret_cast<uint8_t*>(image.data());
    const TEngineStatus kept = EngineStatus();
    std::string key;
    // When the record cannot be read the mark stays, just without a remembered key, and the
    // restored status hides the failed read.
    if (EngineReadRecord(table->Block, number, buffer) && !IsPointerSet(buffer) && RecordMainKey(table, buffer, key))
      keys[number] = key;
    EngineStatus() = kept;
  }
  if (table != nullptr && table->AfterMark != nullptr) table->AfterMark(true);
}

bool IsRecordMarked(TRecordFile* selection, int32_t number) {
  int32_t n = 0;
  const bool found = FindKeyExact(selection, LongKey(number), n, 1);
  // An unmarked record is an ordinary answer and leaves no error behind; any other failure stays
  // in the status beside the false result.
  if (!found && EngineErrorClass() == ecNotFound) ResetEngineStatus();
  return found;
}

int32_t SelectedRecordCount(TRecordFile* selection) {
  // A missing or closed selection counts as no marks, which makes the actions fall back on the
  // current record.
  if (selection == nullptr || selection->Magic != RecordFileOpenMagic) return 0;
  return KeyCount(selection, 1);
}

// With marks, proc runs for each one that still holds, in marking order; without marks, once for
// the current record. The answer is false when a read fails or proc refuses, and either ends the
// walk.
bool ForEachSelectedRecord(TRecordFile* selection, std::string_view title, TRecordFile* table, uint8_t* buffer,
                           TSelectedRecordProc proc) {
  const bool withTitle = !title.empty();
  if (withTitle) ProgressHooks.Open(CutText(title, kProgressTitleMax));
  auto closeProgress = [&] {
    if (withTitle) ProgressHooks.Close();
  };
  // Taken once as the total for the progress line. Skipped marks are not counted as steps, so the
  // line may end at 9 : 10.
  const int32_t marks = SelectedRecordCount(selection);
  bool answer = true;
  int32_t count = 0;
  auto countStep = [&] {
    ++count;
    if (!withTitle) return;
    ProgressHooks.Step();
    ProgressHooks.SetLine(3, std::to_string(count) + " : " + std::to_string(marks));
  };
  if (marks > 0) {
    if (!ClearKeyPosition(selection, 2)) {
      closeProgress();
      return false;
    }
    BottomLineHook("");
    TSelectionRecord r;
    int32_t entry = 0;
    std::string key;
    while (ReadNextByKey(selection, Bytes(r), 2, entry, key)) {
      const int32_t number = r.record.Get();
      if (!ReadRecordAt(table, buffer, number)) {
        answer = false;
        break;
      }
      if (!MarkStillHolds(selection, table, number, buffer)) continue;
      // Comes before proc, which may rely on the table's current record, as DeleteOneRecord does.
      SetCurrentFromRecord(table, number, buffer);
      answer = proc(table, buffer);
      if (!answer) break;
      // An interruption stops the walk but leaves the answer true.
      if (ProgressHooks.Interrupted()) break;
      countStep();
    }
    // Running off the end of the index shows as "not found" and is the normal end.
    if (EngineErrorClass() == ecNotFound) ResetEngineStatus();
  } else if (ReadRecordAt(table, buffer, table->CurrentRecord)) {
    SetCurrentFromRecord(table, table->CurrentRecord, buffer);
    answer = proc(table, buffer);
    countStep();
  } else {
    answer = false;
  }
  FlushRecordFile(table);
  closeProgress();
  return answer;
}

// CanDelete is asked in every case, CanDeleteRecord only when the standard delete is used and not
// a method of the table's own.
bool DeleteOneRecord(TRecordFile* table, uint8_t* buffer, bool logOpen) {
  if (table->CanDelete != nullptr && !table->CanDelete(buffer)) return false;
  if (table->DeleteMethod == nullptr || table->DeleteMethod == DeleteRecordWithKeys) {
    if (table->CanDeleteRecord != nullptr && !table->CanDeleteRecord(buffer)) return false;
    if (!DeleteRecordWithKeys(table, buffer, table->CurrentRecord)) return false;
  } else if (!table->DeleteMethod(table, buffer, table->CurrentRecord)) {
    return false;
  }
  if (logOpen) {
    std::string key;
    const TEngineStatus kept = EngineStatus();
    // The key for the log is built after the delete, from the image still in the buffer.
    BuildKeyString(key, table->KeyBuilder, buffer, 1);
    EngineStatus() = kept;
    WriteProgramLogLine(table->Description + " [" + table->Name + S("] - zrušení věty "_kam) + key);
  }
  if (table->ChangeNotify != nullptr) table->ChangeNotify(buffer, 0, kChangeDeleted);
  return true;
}

void DeleteSelectedRecords(TRecordFile* table, uint8_t* buffer) {
  TRecordFile* selection = SelectionState.Selection;
  const int32_t marks = SelectedRecordCount(selection);
  table->BrowseCommand = 0;
  const std::string warning = S("Pro provedení této akce budou vybrané záznamy nevratně odstraněny z disku. "_kam) +
                              S("Dobře si rozmyslete, zda tuto akci chcete opravdu provést."_kam);
  if (marks > 0) {
    if (!WarningQuestionHook(BoxedLineHook(S("Zrušit vybrané záznamy ?"_kam)) + warning)) return;
    // Index 1 is enough here: its key is the record number itself, so the selection records need
    // not be read.
    if (!ClearKeyPosition(selection, 1)) return;
    ProgressHooks.Open(S("Ruším vybrané záznamy "_kam));
    BottomLineHook("");
    std::string key;
    int32_t entry = 0;
    while (NextKeyEntry(selection, key, entry, 1)) {
      const int32_t number = LongFromKey(key);
      // The in-use check is given only the table, and DeleteOneRecord deletes by this number, so
      // it must be set first.
      table->CurrentRecord = number;
      // A record that cannot be read, no longer matches its mark, is in use or is refused is
      // passed over, and the rest go on.
      if (ReadRecordAt(table, buffer, number) && MarkStillHolds(selection, table, number, buffer)) {
        if (!(RecordLayer.RecordInUseChecks && CheckRecordInUseHook(table))) DeleteOneRecord(table, buffer, true);
      }
      ProgressHooks.Step();
      if (ProgressHooks.Interrupted()) break;
    }
    if (EngineErrorClass() == ecNotFound) ResetEngineStatus();
    // Drops all the marks, including those of records passed over or not reached after an
    // interruption.
    ResetSelection(SelectionState.Selection, table);
    ProgressHooks.Close();
  } else {
    if (RecordLayer.RecordInUseChecks && CheckRecordInUseHook(table)) return;
    MessageGlobals.MessageBoxHeightStep = 1;
    if (!WarningQuestionHook(BoxedLineHook(table->Description) + warning + "~~\x03" + S("Zrušit vybraný záznam ?"_kam) +
                             "\x03"))
      return;
    if (ReadRecordAt(table, buffer, table->CurrentRecord) && !IsPointerSet(buffer) &&
        DeleteOneRecord(table, buffer, true))
      table->BrowseCommand = kBrowseCommandRecordGone;
  }
  FlushRecordFile(table);
  MarkInUseTableChangedHook(table);
}

// Does two separate things: returns whether the given record is marked, and searches onward from
// key in the index. The engine status left behind is that of the search, not of the mark lookup.
bool SelectionBrowseStep(TFileBlock* block, int index, int32_t number, std::string& key, int16_t) {
  bool marked = false;
  TRecordFile* selection = SelectionState.Selection;
  if (selection != nullptr && selection->Magic == RecordFileOpenMagic) {
    const TEngineStatus kept = EngineStatus();
    marked = EngineFindKey(selection->Block, 1, LongKey(number)) != 0 && EngineStatus().ok;
    EngineStatus() = kept;
  }
  int32_t record = number;
  // Only a lock error is tried again; after the last try it stays in the status for the caller.
  for (int attempt = 0; attempt < kBrowserLockTries; ++attempt) {
    EngineSearchKeyDirected(block, index, key, record, +1);
    if (EngineStatus().ok || EngineErrorClass() != ecLocked) break;
  }
  return marked;
}

void NoRecordSelectedText(std::string& result) {
  result = BoxedLineHook(S("Nebyl vybrán žádný záznam"_kam));
  result += "Pro označení záznamů použijte klávesy "_kam;
  result +=
      "<\x02"
      "Enter\x02>, <\x02Mezerník\x02>, <\x02Insert\x02> pro jednotlivý výběr, "_kam;
  result += "<\x02+\x02>■na■numerické klávesnici pro hromadný výběr."_kam;
}

// Each bound is compared only over its own length, so "BETA" lies in the range "B" to "B" while
// "C1" does not. An empty bound admits every key.
bool KeyInRange(std::string_view key, std::string_view low, std::string_view high) {
  key = CutText(key, kMaxKeyText);
  low = CutText(low, kMaxKeyText);
  high = CutText(high, kMaxKeyText);
  return CutText(key, low.size()).compare(low) >= 0 && CutText(key, high.size()).compare(high) <= 0;
}

// The bounds come in as asked and go out as the first and last keys really present. They may
// already be changed when the result is false.
bool FindKeyRange(TRecordFile* table, std::string& low, int32_t& lowNumber, std::string& high, int32_t& highNumber,
                  int index) {
  const std::string lowAsked = low.substr(0, std::min(low.size(), size_t(kMaxKeyText)));
  const std::string highAsked = high.substr(0, std::min(high.size(), size_t(kMaxKeyText)));
  std::string found = lowAsked;
  int32_t n = 0;
  if (!SearchKeyAtLeast(table, found, n, index)) return false;
  low = found;
  lowNumber = n;
  // The first key at or above the lower bound may lie past the upper one: asked "C" to "C", it may
  // find "D", and the range is empty.
  if (!KeyInRange(low, lowAsked, highAsked)) return false;
  std::string last = highAsked;
  // Filled with the highest byte, "AB" sorts after "ABZ" and every other ordinary key starting
  // with "AB", so the downward search lands on the last of them.
  last.resize(kMaxKeyText, '\xFF');
  int32_t m = kLastRecordNumber;
  if (!SearchKey(table, last, m, index, -1)) return false;
  high = last;
  highNumber = m;
  return KeyInRange(high, low, highAsked);
}

bool KeyRangePositions(TRecordFile* table, int32_t& lowPosition, int32_t& highPosition, int32_t& scale,
                       std::string_view low, std::string_view high, int index) {
  std::string l(low), h(high);
  int32_t ln = 0, hn = 0;
  if (!FindKeyRange(table, l, ln, h, hn, index)) return false;
  // An empty lower bound is the very start, so no position has to be looked up.
  lowPosition =
      low.empty() ? 0 : RunReadOp(table, [&] { return EngineKeyPosition(table->Block, index, l, ln, scale); });
  // A single 0xFF byte stands for no upper limit and gives the end of the scale.
  highPosition = (high.size() == 1 && uint8_t(high[0]) == 0xFF)
                     ? scale
                     : RunReadOp(table, [&] { return EngineKeyPosition(table->Block, index, h, hn, scale); });
  return EngineStatus().ok;
}

bool ForEachRecordWithKeyPrefix(TRecordFile* table, uint8_t* buffer, int32_t argument, std::string_view prefix,
                                int index, TPrefixRecordProc proc) {
  if (!CheckRecordFileOpen(table)) return false;
  std::string key(CutText(prefix, kMaxKeyText));
  const std::string wanted = key;
  const int length = KeyLength(table, index);
  // Zero bytes make the lowest key that starts with the prefix: 2 characters in an index of length
  // 8 get six of them. The loop compares with the unpadded text.
  if (int(key.size()) < length) key.resize(size_t(length), '\0');
  int32_t number = 0;
  bool handled = false;
  bool found = SearchKeyAtLeast(table, key, number, index);
  // Equal prefixes stand together in the index, so the first key that differs ends the walk; a
  // failed read ends it too.
  while (found && key.compare(0, wanted.size(), wanted) == 0 && ReadRecordAt(table, buffer, number)) {
    proc(buffer, argument);
    handled = true;
    found = NextKeyEntry(table, key, number, index);
  }
  if (EngineErrorClass() == ecNotFound) ResetEngineStatus();
  // True once proc has run for at least one record, even if a later read failed.
  return handled;
}

}  // namespace orb::recfile
