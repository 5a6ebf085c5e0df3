#include "service/core/data_backup.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"

namespace orb::service {

namespace fs = std::filesystem;

namespace {

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return u;
}

// The heading box of every batch file: the program's mark and the date.
void HeadingBox(std::vector<std::string>& lines, std::string_view lead, std::string_view date) {
  const std::string l(lead);
  lines.push_back(l + std::string(" ┌──────────────────────┐"_kam));
  lines.push_back(l + std::string(" │ "_kam) + "Orbanex  " + " " + std::string(date) + std::string(" │"_kam));
  lines.push_back(l + std::string(" └──────────────────────┘"_kam));
}

bool IsSkippedLine(std::string_view line) {
  const std::string t = Upper(common::TrimText(line));
  if (t.empty() || t.rfind("::", 0) == 0) return true;
  const size_t end = t.find_first_of(" \t");
  const std::string first = t.substr(0, end);
  return first == "REM" || first == "ECHO" || first == "@ECHO" || first == "COLOR" || first.rfind("ECHO.", 0) == 0;
}

bool HasWildcard(std::string_view w) { return w.find_first_of("*?") != std::string_view::npos; }

}  // namespace

namespace {

// A name or mask in the 8.3 form of the directory search: the name part
// padded to 8 and the extension to 3; a "*" fills its part with "?".
bool DosParts(std::string_view text, bool mask, std::string& out) {
  const size_t dot = text.find_last_of('.');
  std::string_view base = text.substr(0, dot), ext = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  if (base.size() > 8 || ext.size() > 3) return false;
  auto part = [mask](std::string_view p, size_t width) {
    std::string r;
    for (char c : p) {
      if (mask && c == '*') {
        while (r.size() < width) r += '?';
        break;
      }
      r += char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    while (r.size() < width) r += ' ';
    return r;
  };
  out = part(base, 8) + part(ext, 3);
  return true;
}

}  // namespace

bool NameMatchesDosMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*" || mask == "*") return true;
  std::string n, m;
  if (DosParts(name, false, n) && DosParts(mask, true, m)) {
    for (size_t i = 0; i < n.size(); ++i)
      if (m[i] != '?' && m[i] != n[i]) return false;
    return true;
  }
  const std::string ms(mask), ns(name);
  return ::fnmatch(ms.c_str(), ns.c_str(), FNM_CASEFOLD) == 0;
}

std::string SubstitutePeriodInArchiveName(std::string_view name, std::string_view suffix) {
  std::string n = Cut(std::string(name), 8);
  const std::string s = std::string(suffix) + "    ";
  const size_t rr = n.find("rr");
  if (rr != std::string::npos) n.replace(rr, 2, s.substr(2, 2));
  const size_t mm = n.find("mm");
  if (mm != std::string::npos) n.replace(mm, 2, s.substr(0, 2));
  return n;
}

std::string SubstitutePeriodInArchiveName(std::string_view name) {
  return SubstitutePeriodInArchiveName(name, shell::GetPeriodFileSuffix());
}

TBackupGroupInfo BackupGroupInfo(int group) {
  TBackupGroupInfo g;
  if (group < 0 || group >= kBackupGroupCount) return g;
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  auto withSlash = [](std::string f) {
    if (!f.empty() && f.back() != '\\') f += '\\';
    return f;
  };
  static constexpr std::string_view kDescriptions[kBackupGroupCount] = {
      "pořízená data"_kam,        "účetní data "_kam,     "formuláře"_kam,     "archív dat"_kam,
      "stav a pohyb majetku"_kam, "stav a pohyb DKP"_kam, "kompletní data"_kam};
  g.description = std::string(kDescriptions[group]);
  switch (group) {
    case 1:
      g.description += shell::Naming().UcetniObdobi;
      g.folder = withSlash(shell::GetPeriodDataFolder());
      break;
    case 2: g.folder = withSlash(shell::GetFormsFolder()); break;
    case 3: g.folder = withSlash(shell::GetArchiveFolder()); break;
    case 4: g.folder = withSlash(shell::GetAssetExchangeFolder()); break;
    case 5: g.folder = withSlash(shell::GetSmallAssetExchangeFolder()); break;
    default: g.folder = withSlash(shell::GetWorkingFolder()); break;
  }
  g.archiveName = Cut(SubstitutePeriodInArchiveName(common::TrimText(r.FNameArc[size_t(group)].view())), 79);
  g.mask = Cut(common::TrimText(r.SelectArc[size_t(group)].view()), 79);
  // The folder is never cut: a cut one would be another folder, perhaps
  // the unit's parent.
  g.description = Cut(g.description, 79);
  return g;
}

std::string BackupArchiveFileName(const TBackupGroupInfo& info) {
  const std::string ext = common::TrimText(shell::InstallationRecord().ExtArc.view());
  return ext.empty() ? info.archiveName : info.archiveName + "." + ext;
}

std::string WriteGroupBackupBatch(int group) {
  return shell::GetWorkingFolder() + "ZALOHA" + char('0' + group) + ".BAT";
}
std::string WriteCompleteBackupBatch() { return shell::GetWorkingFolder() + "ALL_ARC1.BAT"; }
std::string WriteRestoreBatch() { return shell::GetWorkingFolder() + "ALL_ARC2.BAT"; }

std::vector<std::string> GroupBackupBatchLines(int group, std::string_view commandLine, std::string_view date) {
  std::vector<std::string> l{"@echo off"};
  HeadingBox(l, "echo", date);
  l.push_back(std::string("echo ╔══════════════════════════════════════════════════╗"_kam));
  l.push_back(std::string("echo ║ ZALOHA - predpis pro zálohu dat programu Orbanex ║"_kam));
  l.push_back(std::string("echo ╚══════════════════════════════════════════════════╝"_kam));
  l.push_back("");
  l.push_back(std::string("echo Komprimace dat, "_kam) + BackupGroupInfo(group).description);
  l.push_back("@echo on");
  l.push_back(std::string(commandLine));
  l.push_back("");
  return l;
}

std::vector<std::string> CompleteBackupBatchLines(std::string_view program, std::string_view date) {
  std::vector<std::string> l{"@echo off"};
  HeadingBox(l, "echo", date);
  for (std::string_view t : {"echo ╔══════════════════════════════════════════════════════════════════════════╗"_kam,
                             "echo ║ ALL_ARC1   - predpis pro rízení kompletní zálohy dat programu Orbanex    ║"_kam,
                             "echo ╠══════════════════════════════════════════════════════════════════════════╣"_kam,
                             "echo ║ Pri archivaci se zkomprimuje vsechny soubory v aktuálním adresári        ║"_kam,
                             "echo ║ a ve vsech podadresárích. Program Orbanex nesmí b∞t v pracovním adresári ║"_kam,
                             "echo ╠══════════════════════════════════════════════════════════════════════════╣"_kam,
                             "echo ║ Pokud tento soubor neexistuje, je vzdy vytvoren programem ...            ║"_kam,
                             "echo ╚══════════════════════════════════════════════════════════════════════════╝"_kam})
    l.push_back(std::string(t));
  l.push_back("");
  l.push_back(std::string("echo Komprimace kompletních dat ..."_kam));
  l.push_back("@echo on");
  l.push_back(std::string(program) + " a -amrx ORB_ALL.LZH *.*");
  l.push_back("");
  return l;
}

std::vector<std::string> RestoreBatchLines(std::string_view date) {
  std::vector<std::string> l{"@ECHO OFF"};
  HeadingBox(l, "REM", date);
  for (std::string_view t : {"REM ╔════════════════════════════════════════════════════════════════════════╗"_kam,
                             "REM ║ ALL_ARC2.BAT - dávka pro obnovení kompletní zálohy dat programu Orbanex║"_kam,
                             "REM ╠════════════════════════════════════════════════════════════════════════╣"_kam,
                             "REM ║ Pri dearchivaci se rozbalí vsechny soubory do aktuálního adresáre      ║"_kam,
                             "REM ║ a take do vsech podadresáru.                                           ║"_kam,
                             "REM ╠════════════════════════════════════════════════════════════════════════╣"_kam,
                             "REM ║ Pokud tento soubor neexistuje, je vzdy vytvoren programem ...          ║"_kam,
                             "REM ╚════════════════════════════════════════════════════════════════════════╝"_kam,
                             "ECHO Obnovení kompletní zálohy ..."_kam, "  LHA.EXE x -cm+ ORB_ALL *.*"_kam})
    l.push_back(std::string(t));
  return l;
}

std::vector<std::string> FormatAnswerLines() { return {"", "", "N"}; }

bool WriteBatchLines(const std::string& dosName, const std::vector<std::string>& lines) {
  platform::TFileOutStream out(dosName);
  if (!out) return false;
  for (const std::string& l : lines) out << l << "\r\n";
  out.flush();
  return bool(out);
}

std::vector<std::string> ReadBatchLines(const std::string& dosName) {
  std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::vector<std::string>> BatchCommands(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> commands;
  for (const std::string& line : lines) {
    if (IsSkippedLine(line)) continue;
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    if (!words.empty() && words[0][0] == '@') words[0].erase(0, 1);
    if (!words.empty() && !words[0].empty()) commands.push_back(std::move(words));
  }
  return commands;
}

std::vector<std::string> ExpandCommandWords(const std::vector<std::string>& words, const std::string& nativeFolder,
                                            bool recursive) {
  std::vector<std::string> out;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (i > 0 && (w == "-amrx" || w == "-cm+")) continue;
    if (i == 0 || !HasWildcard(w)) {
      out.push_back(w);
      continue;
    }
    std::vector<std::string> names;
    std::error_code ec;
    auto take = [&](const fs::directory_entry& e) {
      if (!e.is_regular_file(ec) || e.is_symlink(ec)) return;
      const std::string base = e.path().filename().string();
      if (!NameMatchesDosMask(base, w)) return;
      names.push_back(fs::relative(e.path(), nativeFolder, ec).generic_string());
    };
    if (recursive) {
      for (fs::recursive_directory_iterator it(nativeFolder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    } else {
      for (fs::directory_iterator it(nativeFolder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    std::sort(names.begin(), names.end());
    out.insert(out.end(), names.begin(), names.end());
  }
  return out;
}

std::string UnpackCommandWords(std::string_view command) {
  const std::string c = common::TrimText(command);
  if (c == "e /c+ /m+") return "e";
  return c;
}

}  // namespace orb::service
