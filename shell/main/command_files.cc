#include "shell/main/command_files.h"

#include <charconv>
#include <map>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/file_names.h"
#include "records/shell/program_log.h"
#include "common/group_totals.h"
#include "ui/tools/number_series.h"
#include "common/number_text.h"

namespace orb::shell {

namespace {

struct TFileSetOps {
  TFileSetOpen open;
  TFileSetClose close;
  TFileSetTable table;
};

// The owner of each tag: received invoices, trade documents, accounting and
// bank documents, the common utilities, code lists, stock, partners, bank,
// ledger, receivables, service tools.
const std::map<std::string, uint8_t, std::less<>> kOwners = {
    {"RI", 9},  {"TD", 13}, {"AD", 6},  {"BD", 11}, {"CL", 2},  {"TX", 2},  {"NS", 2},  {"CA", 5},
    {"SA", 5},  {"ST", 14}, {"ML", 14}, {"MH", 14}, {"MK", 5},  {"WH", 5},  {"MG", 5},  {"UL", 5},
    {"SR", 14}, {"SG", 14}, {"TR", 14}, {"TL", 14}, {"TH", 14}, {"KT", 5},  {"CU", 8},  {"SU", 8},
    {"PC", 8},  {"CO", 8},  {"CUR", 5}, {"XR", 5},  {"AL", 6},  {"BA", 11}, {"BP", 11}, {"PO", 11},
    {"KS", 11}, {"RK", 9},  {"MS", 6},  {"MSO", 6}, {"GL", 6},  {"SD", 10}, {"AP", 6},  {"WK", 8},
    {"AK", 18}, {"DI", 18}, {"PL", 8},  {"PK", 8},  {"PF", 8},  {"PT", 8},  {"OB", 13},
};

std::map<std::string, TFileSetOps, std::less<>>& Registry() {
  static std::map<std::string, TFileSetOps, std::less<>> r;
  return r;
}

void Put(std::string_view tag, TFileSetOpen open, TFileSetClose close) {
  Registry()[std::string(tag)] = TFileSetOps{std::move(open), std::move(close), {}};
}

// The sets of the common utilities.
void RegisterCommonSets() {
  Put(
      "CL",
      [](const TFileSetRef&) {
        common::OpenSharedCodeLists();
        return true;
      },
      [](const TFileSetRef&) { common::CloseSharedCodeLists(); });
  Put(
      "TX",
      [](const TFileSetRef&) {
        common::OpenStringCache();
        return true;
      },
      [](const TFileSetRef&) { common::CloseStringCache(); });
  // The register of every module (index 0); a register that cannot be opened
  // ends the program in the open itself.
  Put(
      "NS",
      [](const TFileSetRef&) {
        ui::OpenNumberSeriesFile(0);
        return ui::IsNumberSeriesOpen();
      },
      [](const TFileSetRef&) { ui::CloseNumberSeriesFile(); });
}

bool EnsureCommonSets() {
  static const bool once = (RegisterCommonSets(), true);
  return once;
}

}  // namespace

namespace {

// A file code of a set ("69" of "69/70"); -1 when the text is not a number.
int FileCodeOf(std::string_view text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

}  // namespace

// The sets are separated by commas or blanks ("AD,TD 69/70" or "AD TD 69/70");
// a word that starts with a digit is the file codes of the set before it, and
// a last word "W" asks for the wait box.
TFileSetList ParseFileSets(std::string_view files) {
  TFileSetList list;
  std::vector<std::string> words;
  std::string word;
  for (const char c : files) {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (!words.empty() && words.back() == "W") {
    list.wait = true;
    words.pop_back();
  }
  for (const std::string& w : words) {
    if (w[0] >= '0' && w[0] <= '9' && !list.sets.empty()) {
      TFileSetRef& ref = list.sets.back();
      const size_t slash = w.find('/');
      ref.codeA = FileCodeOf(std::string_view(w).substr(0, slash));
      if (slash != std::string::npos) ref.codeB = FileCodeOf(std::string_view(w).substr(slash + 1));
      continue;
    }
    TFileSetRef ref;
    ref.tag = w;
    list.sets.push_back(std::move(ref));
  }
  return list;
}

void RegisterFileSet(std::string_view tag, TFileSetOpen open, TFileSetClose close) {
  EnsureCommonSets();
  Put(tag, std::move(open), std::move(close));
}

bool FileSetRegistered(std::string_view tag) {
  EnsureCommonSets();
  return Registry().find(tag) != Registry().end();
}

uint8_t FileSetSubsystem(std::string_view tag) {
  auto it = kOwners.find(tag);
  return it == kOwners.end() ? 0 : it->second;
}

const TFileSetRef* FirstUnavailableFileSet(const TFileSetList& list) {
  for (const TFileSetRef& s : list.sets)
    if (!FileSetRegistered(s.tag)) return &s;
  return nullptr;
}

void DropUnregisteredFileSets(TFileSetList& list, std::initializer_list<std::string_view> tags) {
  for (std::string_view tag : tags) {
    if (FileSetRegistered(tag)) continue;
    const size_t before = list.sets.size();
    std::erase_if(list.sets, [tag](const TFileSetRef& s) { return s.tag == tag; });
    if (list.sets.size() != before) list.dropped.emplace_back(tag);
  }
}

void LogDroppedFileSets(const TFileSetList& list) {
  for (const std::string& tag : list.dropped)
    WriteProgramLogLine("Tabulky " + tag + std::string(" nejsou k dispozici - modul není součástí programu"_kam));
}

bool OpenFileSets(TFileSetList& list) {
  EnsureCommonSets();
  bool waiting = false;
  size_t opened = 0;
  bool ok = true;
  for (TFileSetRef& s : list.sets) {
    auto it = Registry().find(s.tag);
    if (it == Registry().end()) {
      ok = false;
      break;
    }
    if (list.wait && !waiting && opened >= list.waitFrom) {
      WaitBoxHook("Otevírám číselníky"_kam);
      waiting = true;
    }
    if (s.codeA >= 0) s.nameA = GetFileName(uint8_t(s.codeA));
    if (s.codeB >= 0) s.nameB = GetFileName(uint8_t(s.codeB));
    if (!it->second.open(s)) {
      ok = false;
      break;
    }
    ++opened;
  }
  if (waiting) CloseWindowHook();
  if (!ok) {
    TFileSetList done = list;
    done.sets.resize(opened);
    CloseFileSets(done);
  }
  return ok;
}

void CloseFileSets(const TFileSetList& list) {
  bool waiting = false;
  for (size_t i = list.sets.size(); i-- > 0;) {
    if (list.wait && !waiting && i >= list.waitFrom) {
      WaitBoxHook("Uzavírám číselníky"_kam);
      waiting = true;
    }
    if (waiting && i < list.waitFrom) {
      CloseWindowHook();
      waiting = false;
    }
    auto it = Registry().find(list.sets[i].tag);
    if (it != Registry().end()) it->second.close(list.sets[i]);
  }
  if (waiting) CloseWindowHook();
}

void RegisterFileSetTable(std::string_view tag, TFileSetTable table) {
  auto it = Registry().find(tag);
  if (it != Registry().end()) it->second.table = std::move(table);
}

void RegisterPlainFileSet(std::string_view tag, void (*open)(), void (*close)(), recfile::TRecordFile* (*table)()) {
  RegisterFileSet(
      tag,
      [open](const TFileSetRef&) {
        open();
        return true;
      },
      [close](const TFileSetRef&) { close(); });
  RegisterFileSetTable(tag, table);
}

recfile::TRecordFile* FileSetTable(std::string_view tag) {
  auto it = Registry().find(tag);
  return it != Registry().end() && it->second.table ? it->second.table() : nullptr;
}

void ResetFileSets() {
  Registry().clear();
  RegisterCommonSets();
}

}  // namespace orb::shell
