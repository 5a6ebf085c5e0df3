#include "ui/lists/table_passes.h"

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
#include "platform/console.h"
#include "recfile/file_block.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/user_env.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "common/number_text.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

using recfile::TRecordFile;

TTablePassesState TablePasses;
void ResetTablePasses() { TablePasses = TTablePassesState{}; }

THook<std::string()> OpenFileTestBaseHook{[] {
  const char* t = getenv("TMPDIR");
  return std::string(t != nullptr && *t != '\0' ? t : "/tmp");
}};

namespace {

constexpr double kMaxRange = 2147483647.0;

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }
bool IsOpen(const TRecordFile* t) { return Exists(t) && t->Magic == recfile::RecordFileOpenMagic; }

double ValueOf(std::string_view text) {
  const std::string t = TrimText(text);
  double v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string NumberText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::string Aligned(double v, int width) { return RightAlignNumber(NumberText(v), width); }

double Nines(int width) { return std::pow(10.0, std::min(width, 15)) - 1; }

int KeyLen(TRecordFile* t, int index) {
  const int l = recfile::KeyLength(t, index);
  return l > 0 ? l : 1;
}

// The last key of the index; false when it has none.
bool LastKey(TRecordFile* t, int index, std::string& key, int32_t& number) {
  recfile::ClearKeyPosition(t, index);
  if (recfile::PrevKeyEntry(t, key, number, index)) return true;
  recfile::ResetEngineStatus();
  return false;
}

void Refuse() { LastEntryCommand() = 0; }

bool LeavingEntry() { return LastEntryCommand() == 64 || LastEntryCommand() == 66; }

const std::string& NotEmptyText() {
  static const std::string t("Údaj nesmí být prázdný nebo nulový."_kam);
  return t;
}

}  // namespace

int32_t NextLongNumber(TRecordFile* table, int index) {
  if (!IsOpen(table)) return 1;
  std::string key;
  int32_t n = 0;
  if (!LastKey(table, index, key, n)) return 1;
  return recfile::LongFromKey(key) + 1;
}

int32_t NextNumberAfterLastKey(TRecordFile* table, int index) {
  if (!IsOpen(table) || !recfile::HasRecords(table)) return 1;
  return NextLongNumber(table, index);
}

void NextFreeNumber(TRecordFile* table, int index, std::string& text) {
  std::string key = "0";
  int32_t n = 0;
  if (IsOpen(table) && recfile::HasRecords(table) && !LastKey(table, index, key, n)) key = "0";
  text = RightAlignNumber(key, IsOpen(table) ? KeyLen(table, index) : 1);
  IncrementNumberText(text);
}

void NextFreeNumberText(std::string& text, TRecordFile* table) {
  NextFreeNumber(table, 1, text);
  if (text.size() > 68) text.resize(68);
}

void CheckNumberNotEmpty(std::string_view text) {
  if (LeavingEntry()) return;
  std::string t = TrimText(text);
  if (t.size() > 15) t.resize(15);
  if (t.empty() || t == "0") {
    WarningHook(NotEmptyText());
    Refuse();
  }
}

bool CheckNewRecordNumber(TRecordFile* table, const uint8_t* record, const uint8_t* before, int index,
                          std::string& text) {
  if (!IsOpen(table) || LeavingEntry()) return true;
  const int l = KeyLen(table, index);
  std::string key;
  recfile::BuildKeyString(key, table->KeyBuilder, record, index);
  key = RightAlignNumber(key, l);
  std::string chosen;
  if (IsBlankOrZero(key)) {
    if (!recfile::HasRecords(table)) {
      WarningHook(NotEmptyText());
      Refuse();
      return false;
    }
    FreeNumbersInSeries(chosen, table, index);
  } else {
    int32_t n = 0;
    const bool found = recfile::FindKeyExact(table, key, n, index);
    if (!found) recfile::ResetEngineStatus();
    bool own = false;
    if (found && table->UpdateMode != 0 && before != nullptr) {
      std::string old;
      recfile::BuildKeyString(old, table->KeyBuilder, before, index);
      own = RightAlignNumber(old, l) == key;
    }
    if (!found || own) {
      text = key;
      return true;
    }
    MessageGlobals.MessageBoxHeightStep = 1;
    std::string q = BoxedLineHook(key);
    q += std::string("Záznam s tímto číslem už v souboru existuje, musíte použít jiné číslo."_kam);
    q += "~";
    q += std::string("\x01" "Chcete nabídnout přehled číselných řad ?"_kam);
    if (!QuestionHook(q)) {
      Refuse();
      return false;
    }
    FreeNumbersInSeries(chosen, table, index);
  }
  if (chosen.empty()) {
    Refuse();
    return false;
  }
  text = chosen;
  return true;
}

void CheckNumberInSeries(int index, std::string& text, void* /*unused*/, TRecordFile* table) {
  if (!IsOpen(table)) return;
  const int l = KeyLen(table, index);
  if (!recfile::HasRecords(table)) {
    text = RightAlignNumber(text, l);
    return;
  }
  const double v = ValueOf(text);
  text = RightAlignNumber(text, l);
  std::string key = text;
  int32_t n = 0;
  double start = 0;
  if (recfile::SearchKeyAtLeast(table, key, n, index)) {
    if (key != text) {
      if (TablePasses.SeriesFromPrevious) {
        std::string prev = key;
        int32_t pn = 0;
        start = recfile::PrevKeyEntry(table, prev, pn, index) ? ValueOf(prev) + 1 : 1;
        if (start == 1) recfile::ResetEngineStatus();
      } else {
        start = v;
      }
    } else {
      double prev = ValueOf(key);
      start = -1;
      while (recfile::NextKeyEntry(table, key, n, index)) {
        const double k = ValueOf(key);
        if (k > prev + 1) {
          start = prev + 1;
          break;
        }
        prev = k;
      }
      recfile::ResetEngineStatus();
      if (start < 0) start = prev + 1;
    }
  } else {
    recfile::ResetEngineStatus();
    std::string last;
    double p = 0;
    if (LastKey(table, index, last, n)) p = ValueOf(last);
    if (TablePasses.SeriesAskNew && v - p > 1) {
      std::string q = BoxedLineHook(table->Description);
      q += "Soubor : \x01" + table->Name + "\x01~~";
      q += std::string("Stará řada : \x02"_kam) + TrimText(last) + "\x02~";
      q += std::string("Nová řada  : \x02"_kam) + NumberText(v) + "\x02~~";
      q += std::string("\x01" "Chcete založit novou číselnou řadu?"_kam);
      if (QuestionHook(q)) return;
    }
    start = p + 1;
  }
  text = Aligned(start, l);
}

int32_t FreeNumberRangeSize(TRecordFile* table, std::string_view text, int index) {
  if (!IsOpen(table)) return 0;
  const int l = KeyLen(table, index);
  const std::string wanted = RightAlignNumber(text, l);
  const double v = ValueOf(wanted);
  std::string key = wanted;
  int32_t n = 0;
  double size = 0;
  if (recfile::SearchKeyAtLeast(table, key, n, index)) {
    if (key == wanted) return 0;
    size = ValueOf(key) - v;
  } else {
    recfile::ResetEngineStatus();
    size = Nines(l) - v + 1;
  }
  return int32_t(std::clamp(size, 0.0, kMaxRange));
}

std::vector<TFreeRange> FreeNumberRanges(TRecordFile* table, int index) {
  std::vector<TFreeRange> ranges;
  if (!IsOpen(table)) return ranges;
  const int l = KeyLen(table, index);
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
    const double k = ValueOf(key);
    if (k > prev + 1) ranges.push_back({prev + 1, k - 1});
    prev = std::max(prev, k);
  }
  recfile::ResetEngineStatus();
  recfile::ProgressHooks.Close();
  if (interrupted) return {};
  if (Nines(l) >= prev + 1) ranges.push_back({prev + 1, Nines(l)});
  return ranges;
}

void FreeNumbersInSeries(std::string& text, TRecordFile* table, int index) {
  text.clear();
  if (!IsOpen(table)) return;
  const int l = KeyLen(table, index);
  const std::vector<TFreeRange> ranges = FreeNumberRanges(table, index);
  if (ranges.empty()) return;
  const int count = int(ranges.size());
  const int maxHeight = std::max(3, platform::ScreenRows() - 5);
  int columns = 1;
  if (count + 2 > maxHeight) columns = count >= 3 * (maxHeight - 2) ? 3 : 2;
  const int rows = std::min(maxHeight - 2, (count + columns - 1) / columns);
  const int itemWidth = 2 * l + 10;
  TPickList p;
  CenterBox(itemWidth * columns, rows + 2, p.left, p.top, p.right, p.bottom);
  p.title = std::string("Volná čísla"_kam);
  p.colors = ColorSets().PickColors;
  p.items = count;
  p.columns = columns;
  p.line = [&](int i) {
    TPickItem item;
    const TFreeRange& r = ranges[size_t(i - 1)];
    item.text = "  " + Aligned(r.first, l) + " .. " + Aligned(r.last, l);
    return item;
  };
  if (RunPickList(p) && p.command == pkSelect && p.choice >= 1 && p.choice <= count)
    text = Aligned(ranges[size_t(p.choice - 1)].first, l);
}

void ProcessAllRecords(TRecordFile* table, void* data, bool& stop, const TRecordPassProc& proc) {
  if (stop || !IsOpen(table)) return;
  std::vector<uint8_t> record(table->RecordLength), copy(table->RecordLength);
  recfile::ProgressHooks.Open(table->Description);
  recfile::ProgressHooks.SetLine(1, table->Name);
  recfile::ProgressHooks.SetLine(2, "Zpracování dat"_kam);
  const int32_t slots = recfile::FileSizeInRecords(table);
  for (int32_t n = 1; n < slots; ++n) {
    stop = recfile::ProgressHooks.Interrupted();
    if (stop) break;
    recfile::ProgressHooks.Step();
    if (!recfile::ReadRecordAt(table, record.data(), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(record.data())) continue;
    copy = record;
    if (proc(record.data(), data)) recfile::UpdateRecord(table, copy.data(), record.data(), n);
  }
  recfile::ProgressHooks.Close();
}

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
  folder += "/ORB_OFT_XXXXXX";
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
    const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
    recfile::ProgressHooks.SetLine(1, "Soubor : " + name + ", " + kind);
    recfile::TFileBlock* fb = nullptr;
    bool ok = false;
    if (!std::filesystem::exists(stem + ".DAT")) {
      if (recfile::EngineCreateFileBlock(stem, 128, 0, noKeys)) {
        created.push_back(stem + ".DAT");
      }
    }
    if (std::filesystem::exists(stem + ".DAT"))
      ok = recfile::EngineOpenFileBlock(fb, stem, false, false, false, false);
    if (!ok || fb == nullptr) {
      recfile::ResetEngineStatus();
      break;
    }
    blocks.push_back(fb);
    recfile::ProgressHooks.SetLine(2, std::string("Otevřeno ["_kam) + std::to_string(blocks.size()) + std::string("] souborů."_kam));
    recfile::ProgressHooks.Step();
  }
  recfile::ProgressHooks.Close();
  const int opened = int(blocks.size());
  ReportHook(BoxedLineHook(title) +
             std::string("Systém umožňuje programu Orbanex ~otevřít maximálně : [\x01"_kam) +
             std::to_string(opened) + std::string("\x01] souborů ..."_kam));
  recfile::ProgressHooks.Open("Uzavírám soubory"_kam);
  int closed = 0;
  for (recfile::TFileBlock*& fb : blocks) {
    recfile::EngineCloseFileBlock(fb);
    ++closed;
    recfile::ProgressHooks.SetLine(1, std::string("Uzavřeno ["_kam) + std::to_string(closed) + std::string("] souborů ..."_kam));
  }
  recfile::ResetEngineStatus();
  for (const std::string& f : created) unlink(f.c_str());
  rmdir(folder.c_str());
  recfile::ProgressHooks.Close();
  return opened;
}

}  // namespace orb::ui
