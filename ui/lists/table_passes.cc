#include "ui/lists/table_passes.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

using recfile::TRecordFile;

TTablePassesState TablePasses;
void ResetTablePasses() { TablePasses = TTablePassesState{}; }

namespace {

void Refuse() { LastEntryCommand() = 0; }

bool LeavingEntry() { return LastEntryCommand() == 64 || LastEntryCommand() == 66; }

const std::string& NotEmptyText() {
  static const std::string t("Údaj nesmí být prázdný nebo nulový."_kam);
  return t;
}

}  // namespace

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
  if (!IsNumberedTableOpen(table) || LeavingEntry()) return true;
  const int l = NumberKeyLength(table, index);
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
    q += std::string(
        "\x01"
        "Chcete nabídnout přehled číselných řad ?"_kam);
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
  if (!IsNumberedTableOpen(table)) return;
  const int l = NumberKeyLength(table, index);
  if (!recfile::HasRecords(table)) {
    text = RightAlignNumber(text, l);
    return;
  }
  const double v = NumberTextValue(text);
  text = RightAlignNumber(text, l);
  std::string key = text;
  int32_t n = 0;
  double start = 0;
  if (recfile::SearchKeyAtLeast(table, key, n, index)) {
    if (key != text) {
      if (TablePasses.SeriesFromPrevious) {
        std::string prev = key;
        int32_t pn = 0;
        start = recfile::PrevKeyEntry(table, prev, pn, index) ? NumberTextValue(prev) + 1 : 1;
        if (start == 1) recfile::ResetEngineStatus();
      } else {
        start = v;
      }
    } else {
      double prev = NumberTextValue(key);
      start = -1;
      while (recfile::NextKeyEntry(table, key, n, index)) {
        const double k = NumberTextValue(key);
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
    if (LastIndexKey(table, index, last, n)) p = NumberTextValue(last);
    if (TablePasses.SeriesAskNew && v - p > 1) {
      std::string q = BoxedLineHook(table->Description);
      q += "Soubor : \x01" + table->Name + "\x01~~";
      q += std::string("Stará řada : \x02"_kam) + TrimText(last) + "\x02~";
      q += std::string("Nová řada  : \x02"_kam) + WholeNumberText(v) + "\x02~~";
      q += std::string(
          "\x01"
          "Chcete založit novou číselnou řadu?"_kam);
      if (QuestionHook(q)) return;
    }
    start = p + 1;
  }
  text = AlignedNumberText(start, l);
}

void FreeNumbersInSeries(std::string& text, TRecordFile* table, int index) {
  text.clear();
  if (!IsNumberedTableOpen(table)) return;
  const int l = NumberKeyLength(table, index);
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
    item.text = "  " + AlignedNumberText(r.first, l) + " .. " + AlignedNumberText(r.last, l);
    return item;
  };
  if (RunPickList(p) && p.command == pkSelect && p.choice >= 1 && p.choice <= count)
    text = AlignedNumberText(ranges[size_t(p.choice - 1)].first, l);
}

}  // namespace orb::ui
