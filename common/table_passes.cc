/*
 * Works on record tables through the record engine: finds next and free numbers from an index,
 * rewrites records in one pass, and counts how many files can be open at once. The number routines
 * read keys either as decimal texts or as encoded 32-bit numbers, and answer a neutral value when
 * the table is not open. The index helpers clear the engine status after an expected miss, so that
 * reaching the end of an index is not taken for an error later.
 */
#include "common/table_passes.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/file_block.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/user_env.h"
#include "common/number_text.h"

namespace orb::common {

using recfile::TRecordFile;

// An empty TMPDIR counts as unset.
THook<std::string()> OpenFileTestBaseHook{[] {
  const char* t = getenv("TMPDIR");
  return std::string(t != nullptr && *t != '\0' ? t : "/tmp");
}};

namespace {

constexpr double kMaxRange = 2147483647.0;

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }
// The magic value is read only once the table is known to be allocated.
bool IsOpen(const TRecordFile* t) { return Exists(t) && t->Magic == recfile::RecordFileOpenMagic; }

// The largest number of a width: 4 gives 9999. The cap of 15 digits keeps the value within what a
// double holds exactly.
double Nines(int width) { return std::pow(10.0, std::min(width, 15)) - 1; }

}  // namespace

bool IsNumberedTableOpen(const TRecordFile* table) { return IsOpen(table); }

// Reading stops at the first character that is not a digit: "  12a" gives 12, and a blank text
// gives 0.
double NumberTextValue(std::string_view text) {
  const std::string t = TrimText(text);
  double v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string WholeNumberText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::string AlignedNumberText(double v, int width) { return RightAlignNumber(WholeNumberText(v), width); }

// A length of 0 or less becomes 1, so callers always have a width to align to.
int NumberKeyLength(TRecordFile* t, int index) {
  const int l = recfile::KeyLength(t, index);
  return l > 0 ? l : 1;
}

// With the position cleared, stepping back lands on the last entry of the index.
bool LastIndexKey(TRecordFile* t, int index, std::string& key, int32_t& number) {
  recfile::ClearKeyPosition(t, index);
  if (recfile::PrevKeyEntry(t, key, number, index)) return true;
  recfile::ResetEngineStatus();
  return false;
}

int32_t NextLongNumber(TRecordFile* table, int index) {
  if (!IsOpen(table)) return 1;
  std::string key;
  int32_t n = 0;
  if (!LastIndexKey(table, index, key, n)) return 1;
  return recfile::LongFromKey(key) + 1;
}

int32_t NextNumberAfterLastKey(TRecordFile* table, int index) {
  if (!IsOpen(table) || !recfile::HasRecords(table)) return 1;
  return NextLongNumber(table, index);
}

// With key length 4, a last key of "  41" gives "  42", and an empty table gives "   1". A table
// that is not open is treated as empty, with width 1.
void NextFreeNumber(TRecordFile* table, int index, std::string& text) {
  std::string key = "0";
  int32_t n = 0;
  // The failed search may have touched key, so it is set to "0" again.
  if (IsOpen(table) && recfile::HasRecords(table) && !LastIndexKey(table, index, key, n)) key = "0";
  text = RightAlignNumber(key, IsOpen(table) ? NumberKeyLength(table, index) : 1);
  IncrementNumberText(text);
}

void NextFreeNumberText(std::string& text, TRecordFile* table) {
  NextFreeNumber(table, 1, text);
  if (text.size() > 68) text.resize(68);
}

// With key length 4, asking for 12 when the next key is 20 gives 8 (12 to 19). With no later key,
// asking for 9990 gives 9999 - 9990 + 1 = 10.
int32_t FreeNumberRangeSize(TRecordFile* table, std::string_view text, int index) {
  if (!IsOpen(table)) return 0;
  const int l = NumberKeyLength(table, index);
  // The index holds right-aligned texts, so the wanted number needs the same form both for the
  // search and for the equality test.
  const std::string wanted = RightAlignNumber(text, l);
  const double v = NumberTextValue(wanted);
  std::string key = wanted;
  int32_t n = 0;
  double size = 0;
  if (recfile::SearchKeyAtLeast(table, key, n, index)) {
    if (key == wanted) return 0;
    size = NumberTextValue(key) - v;
  } else {
    recfile::ResetEngineStatus();
    size = Nines(l) - v + 1;
  }
  // Clamped before the cast, since converting a double outside the 32-bit range is undefined.
  return int32_t(std::clamp(size, 0.0, kMaxRange));
}

// Collects the gaps between neighbouring keys. Keys 1, 2, 5 with key length 4 give 3 to 4 and then
// 6 to 9999.
std::vector<TFreeRange> FreeNumberRanges(TRecordFile* table, int index) {
  std::vector<TFreeRange> ranges;
  if (!IsOpen(table)) return ranges;
  const int l = NumberKeyLength(table, index);
  const std::string line("Prohledávám číselnou řadu"_kam);
  WaitBoxHook(line);
  CloseWindowHook();
  recfile::ProgressHooks.Open(table->Description);
  recfile::ProgressHooks.SetLine(1, line);
  double prev = 0;
  bool interrupted = false;
  std::string key;
  int32_t n = 0;
  recfile::ClearKeyPosition(table, index);
  while (recfile::NextKeyEntry(table, key, n, index)) {
    if (recfile::ProgressHooks.Interrupted()) {
      interrupted = true;
      break;
    }
    recfile::ProgressHooks.Step();
    const double k = NumberTextValue(key);
    if (k > prev + 1) ranges.push_back({prev + 1, k - 1});
    // The maximum keeps a key that reads as a smaller number, such as a non-numeric one read as 0,
    // from moving the walk back and reporting used numbers as free.
    prev = std::max(prev, k);
  }
  recfile::ResetEngineStatus();
  recfile::ProgressHooks.Close();
  // A partial walk would show every number after the break as free, so nothing is returned.
  if (interrupted) return {};
  // The tail after the last key is added only if the key length leaves room for it.
  if (Nines(l) >= prev + 1) ranges.push_back({prev + 1, Nines(l)});
  return ranges;
}

// Does nothing if stop is already true on entry, so several passes can share one flag and an
// interruption ends them all. Records rewritten before an interruption stay rewritten and are
// counted.
int32_t RewriteRecords(TRecordFile* table, bool& stop, const std::function<bool(uint8_t* record)>& change,
                       const std::function<std::string(const uint8_t* record)>& name) {
  if (stop || !IsOpen(table)) return 0;
  std::vector<uint8_t> record(table->RecordLength), copy(table->RecordLength);
  recfile::ProgressHooks.Open(table->Description);
  recfile::ProgressHooks.SetLine(1, table->Name);
  recfile::ProgressHooks.SetLine(2, "Zpracování dat"_kam);
  const int32_t slots = recfile::FileSizeInRecords(table);
  int32_t rewritten = 0;
  // Record 0 is not visited, and slots is one past the last record: 5 slots mean records 1 to 4.
  for (int32_t n = 1; n < slots; ++n) {
    stop = recfile::ProgressHooks.Interrupted();
    if (stop) break;
    recfile::ProgressHooks.Step();
    // An unreadable record is skipped and its error cleared; the pass goes on.
    if (!recfile::ReadRecordAt(table, record.data(), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(record.data())) continue;
    // change edits record in place, so the image as read is saved first; UpdateRecord needs both
    // the old and the new one.
    copy = record;
    if (!change(record.data())) continue;
    if (recfile::UpdateRecord(table, copy.data(), record.data(), n)) {
      ++rewritten;
    } else if (name) {
      // Another station changed the record since it was read (or the
      // rewrite failed otherwise): it keeps what it holds.
      WriteProgramLogLine(std::string("Záznam nebyl přepsán (chyba "_kam) +
                          std::to_string(recfile::EngineStatus().error) + "): " + name(copy.data()));
      recfile::ResetEngineStatus();
    }
  }
  recfile::ProgressHooks.Close();
  return rewritten;
}

void ProcessAllRecords(TRecordFile* table, void* data, bool& stop, const TRecordPassProc& proc) {
  RewriteRecords(
      table, stop, [&](uint8_t* record) { return proc(record, data); }, nullptr);
}

// The caller owns the record buffer, which must hold at least RecordLength bytes; modify edits it
// in place. The count is asked once, before the first record. Keys that are not found or cannot be
// read are skipped.
void ProcessRecordsByKeys(TRecordFile* table, void* data, uint8_t* record, void* modifyData,
                          const std::function<bool(uint8_t*, void*)>& modify,
                          const std::function<int32_t(void*)>& count,
                          const std::function<std::string(int32_t, void*)>& key) {
  if (!IsOpen(table) || record == nullptr) return;
  std::vector<uint8_t> before(table->RecordLength);
  const int32_t total = count(data);
  for (int32_t i = 1; i <= total; ++i) {
    std::string k = key(i, data);
    if (k.size() > 68) k.resize(68);
    int32_t n = 0;
    if (!recfile::FindKeyExact(table, k, n, 1) || !recfile::ReadRecordAt(table, record, n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    std::copy(record, record + table->RecordLength, before.begin());
    if (modify(record, modifyData)) recfile::UpdateRecord(table, before.data(), record, n);
  }
}

// Only the leading blanks are replaced: 7 gives "$$$7.DAT" and 255 gives "$255.DAT".
std::string OpenFileTestName(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%4d", n);
  std::string s(buf);
  for (char& c : s) {
    if (c != ' ') break;
    c = '$';
  }
  return s + ".DAT";
}

int CheckOpenFileLimit() {
  const std::string title("Kontrola počtu otevřených souborů"_kam);
  if (!QuestionHook(BoxedLineHook(title) + std::string("Pokračovat v testu ?"_kam))) return 0;
  std::string folder = OpenFileTestBaseHook();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // Trailing slashes were stripped above, so a base of "/" is empty here and still gives a valid
  // path.
  folder += "/ORB_OFT_XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> tmpl(folder.begin(), folder.end());
  tmpl.push_back('\0');
  if (mkdtemp(tmpl.data()) == nullptr) {
    WarningHook(BoxedLineHook(title) + std::string("Nelze založit pracovní složku testu."_kam));
    return 0;
  }
  folder = tmpl.data();
  std::string kind;
  recfile::NetworkKindName(kind, recfile::RecordLayer.NetworkKind);
  std::vector<recfile::TFileBlock*> blocks;
  std::vector<std::string> created;
  recfile::ProgressHooks.Open("Otevírám soubory"_kam);
  const recfile::TKeyDescriptors noKeys{};
  for (int n = 1; n <= 255; ++n) {
    const std::string name = OpenFileTestName(n);
    // The engine routines take the path without its extension, hence the 4 characters cut off.
    const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
    recfile::ProgressHooks.SetLine(1, "Soubor : " + name + ", " + kind);
    recfile::TFileBlock* fb = nullptr;
    bool ok = false;
    if (!std::filesystem::exists(stem + ".DAT")) {
      if (recfile::EngineCreateFileBlock(stem, 128, 0, noKeys)) {
        // Kept apart from the open blocks: a file that was created but then failed to open must be
        // deleted too.
        created.push_back(stem + ".DAT");
      }
    }
    if (std::filesystem::exists(stem + ".DAT")) ok = recfile::EngineOpenFileBlock(fb, stem, false, false, false, false);
    if (!ok || fb == nullptr) {
      recfile::ResetEngineStatus();
      break;
    }
    // The blocks stay open until the count is reported; closing them earlier would leave nothing
    // to measure.
    blocks.push_back(fb);
    recfile::ProgressHooks.SetLine(
        2, std::string("Otevřeno ["_kam) + std::to_string(blocks.size()) + std::string("] souborů."_kam));
    recfile::ProgressHooks.Step();
  }
  recfile::ProgressHooks.Close();
  const int opened = int(blocks.size());
  ReportHook(BoxedLineHook(title) + std::string("Systém umožňuje programu Orbanex ~otevřít maximálně : [\x01"_kam) +
             std::to_string(opened) + std::string("\x01] souborů ..."_kam));
  recfile::ProgressHooks.Open("Uzavírám soubory"_kam);
  int closed = 0;
  for (recfile::TFileBlock*& fb : blocks) {
    recfile::EngineCloseFileBlock(fb);
    ++closed;
    recfile::ProgressHooks.SetLine(
        1, std::string("Uzavřeno ["_kam) + std::to_string(closed) + std::string("] souborů ..."_kam));
  }
  recfile::ResetEngineStatus();
  for (const std::string& f : created) unlink(f.c_str());
  // rmdir removes only an empty folder, so the files go first.
  rmdir(folder.c_str());
  recfile::ProgressHooks.Close();
  return opened;
}

}  // namespace orb::common
