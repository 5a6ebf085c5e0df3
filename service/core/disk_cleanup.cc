#include "service/core/disk_cleanup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/core/record_file_copy.h"
#include "platform/file.h"
#include "recfile/data_file.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "service/core/data_backup.h"

namespace orb::service {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "Úklid disku"_kam;
constexpr std::string_view kKindKey = "Typ úklidu"_kam;

std::string SettingsFile() { return shell::GetIniFolder() + "ORB.INI"; }

std::string WithSlash(std::string f) {
  if (!f.empty() && f.back() != '\\') f += '\\';
  return f;
}

std::string Stem(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string CleanUpKindText(TCleanUpKind kind) {
  return std::string(kind == ckDeleteFiles ? "zrušení souborů"_kam : "přesun souborů"_kam);
}

TCleanUpKind LoadCleanUpKind() {
  common::TIniFile ini;
  common::LoadIniFile(ini, SettingsFile());
  const std::string v = common::TrimText(common::ReadIniValue(ini, kSection, kKindKey, ""));
  return v == CleanUpKindText(ckDeleteFiles) ? ckDeleteFiles : ckMoveFiles;
}

void SaveCleanUpKind(TCleanUpKind kind) {
  common::TIniFile ini;
  common::LoadIniFile(ini, SettingsFile());
  common::WriteIniValue(ini, kSection, kKindKey, CleanUpKindText(kind));
  common::SaveIniFile(ini);
}

bool IsEmptyRecordFile(const std::string& dosName) {
  std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
  recfile::TDataFileHeader h{};
  in.read(reinterpret_cast<char*>(&h), sizeof h);
  if (in.gcount() != std::streamsize(sizeof h)) return false;
  return int32_t(h.recordLength) >= 21 && int32_t(h.indexCount) <= 100 && int32_t(h.highest) == 0;
}

const std::vector<std::string_view>& ObsoleteFileMasks() {
  static const std::vector<std::string_view> masks = {
      "*.FNT",        "SESTAVA.F??",  "*.BGI",        "PRINTER.F??", "PRIKAZ.F??", "UCETTYP.???",
      "ZALOHA.F??",   "DOBROPIS.F??", "UPOMINKA.F??", "ERRORS.TXT",  "UCET_K.INS", "*.FRM",
      "VYKAZ_??.???", "*.TPS",        "*.CHR",        "*.DOC",       "DOFA.*",     "DOFA??.EXT",
      "SESTAVYX.*",   "ROZSAHY.*",    "AKCE????.*",   "A??0????.*"};
  return masks;
}

std::vector<TPeriodFileFamily> PeriodFileFamilies(std::string_view year2) {
  const std::string y(year2);
  return {{"UHR?????.*", "UHR??" + y + "?.*"}, {"DOK?????.*", "DOK??" + y + "?.*"}, {"FAKT???.*", "FAKT" + y + "?.*"},
          {"DOFA???.*", "DOFA" + y + "?.*"},   {"S??POH??.*", "S??POH" + y + ".*"}, {"S??POR??.*", "S??POR" + y + ".*"},
          {"S??MAT??.*", "S??MAT" + y + ".*"}, {"DODL???.*", "DODL" + y + "?.*"},   {"PROD???.*", "PROD" + y + "?.*"},
          {"OBJE???.*", "OBJE" + y + "?.*"},   {"OBJV???.*", "OBJV" + y + "?.*"}};
}

std::vector<std::string> FilesMatching(const std::string& dosFolder, std::string_view mask) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::NativeFileName(dosFolder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string name = it->path().filename().string();
    if (NameMatchesDosMask(name, mask)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FilesToMove(int direction, const std::string& dosFolder, std::string_view year2) {
  std::vector<std::string> out;
  const std::vector<TPeriodFileFamily> families = PeriodFileFamilies(year2);
  for (size_t i = 0; i < families.size(); ++i) {
    const TPeriodFileFamily& f = families[i];
    if (direction == 1) {
      for (const std::string& n : FilesMatching(dosFolder, f.all))
        if (!exchange::FileNameMatchesMask(n, f.oneYear)) out.push_back(n);
    } else {
      const std::vector<std::string> names = FilesMatching(dosFolder, i < 7 ? f.oneYear : f.all);
      out.insert(out.end(), names.begin(), names.end());
    }
  }
  return out;
}

int CleanUpWorkingFolder(TCleanUpKind kind, const std::string& source, const std::string& target) {
  const std::string from = WithSlash(source), to = WithSlash(target);
  int count = 0;
  for (const std::string& name : FilesMatching(from, "*.DAT")) {
    WaitBoxHook(std::string("Kontrola souboru : "_kam) + name);
    const bool empty = IsEmptyRecordFile(from + name);
    CloseWindowHook();
    if (!empty) continue;
    count += 2;
    const std::string set = from + Stem(name);
    if (kind == ckDeleteFiles) {
      recfile::EraseRecordFileSet(set);
    } else if (exchange::CopyRecordFilePair(set, to + Stem(name))) {
      recfile::EraseRecordFileSet(set);
    }
  }
  for (std::string_view mask : ObsoleteFileMasks())
    for (const std::string& name : FilesMatching(from, mask)) {
      ++count;
      if (kind == ckMoveFiles) {
        WaitBoxHook(std::string("Přesun souboru : "_kam) + name);
        exchange::CopyFileTo(from + name, to + name, true);
      } else {
        WaitBoxHook(std::string("Zrušení souboru : "_kam) + name);
        exchange::EraseFile(from + name);
      }
      CloseWindowHook();
    }
  return count;
}

int MoveFiles(const std::vector<std::string>& names, const std::string& from, const std::string& to) {
  int count = 0;
  for (const std::string& name : names) {
    WaitBoxHook(std::string("Přesun souboru : "_kam) + name);
    ++count;
    exchange::CopyFileTo(WithSlash(from) + name, WithSlash(to) + name, true);
    CloseWindowHook();
  }
  return count;
}

int64_t FreeBytes(const std::string& dosFolder) {
  return exchange::MediumSpaceHook(platform::NativeFileName(dosFolder)).free;
}

}  // namespace orb::service
