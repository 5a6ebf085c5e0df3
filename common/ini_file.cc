#include "common/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "common/memory.h"
#include "recfile/error_texts.h"

namespace orb::common {
namespace {

namespace pf = orb::platform;

bool IsBlankCode(char c) { return uint8_t(c) <= 32; }

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlankCode(s[b])) ++b;
  while (e > b && IsBlankCode(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string Cut(std::string s) {
  if (s.size() > kIniMaxText) s.resize(kIniMaxText);
  return s;
}

bool IsCommentText(std::string_view line) {
  std::string_view t = TrimView(line);
  return !t.empty() && t.front() == ';';
}

bool HasDirectoryPart(std::string_view name) { return name.find_first_of("\\/:") != std::string_view::npos; }

// The line just before the next section header after h, or the last line.
TIniLine* SectionEndAfter(TIniLine* h, TIniLine* last) {
  for (TIniLine* l = h->next; l; l = l->next)
    if (IsIniSectionHeader(l->Text())) return l->prev;
  return last;
}

// Step 1 of a lookup: the current section when it is the wanted one,
// otherwise the first header of that name, which becomes current.
bool FindSection(TIniLineList& L, std::string_view section) {
  if (L.sectionHeader && !L.sectionHeader->deleted && IsIniSectionHeader(L.sectionHeader->Text()) &&
      IniLinePart(L.sectionHeader->Text(), ilpSectionName) == section)
    return true;
  TIniLine* h = FindIniLine(L.first, ilpSectionName, section);
  if (!h) return false;
  h->verbatim = 0;  // a header the program uses is its own: saved trimmed
  L.sectionHeader = h;
  L.sectionEnd = SectionEndAfter(h, L.last);
  return true;
}

// The first live entry of the key among the lines after the current header
// up to and including the current section end.
TIniLine* FindKeyInSection(const TIniLineList& L, std::string_view key) {
  if (L.sectionHeader == L.sectionEnd) return nullptr;
  for (TIniLine* l = L.sectionHeader->next; l; l = l->next) {
    if (!l->deleted && IsIniEntry(l->Text()) && IniLinePart(l->Text(), ilpKey) == key) return l;
    if (l == L.sectionEnd) break;
  }
  return nullptr;
}

void ResetImage(TIniFile& ini) {
  FreeIniLines(ini.lines);
  ini.signature = 0;
  ini.state = 0;
  ini.fileName.clear();
  ini.newFile = 0;
  ini.status = isIniOk;
  ini.commentLine.clear();
}

// The lines of a text file: CR LF, LF or a lone CR end a line; a Ctrl-Z
// ends the file, as DOS text files are read.
template <typename F>
void SplitLines(std::string_view data, F&& each) {
  size_t eof = data.find('\x1A');
  if (eof != std::string_view::npos) data = data.substr(0, eof);
  size_t p = 0;
  while (p < data.size()) {
    size_t e = data.find_first_of("\r\n", p);
    if (e == std::string_view::npos) {
      if (!each(data.substr(p))) return;
      break;
    }
    if (!each(data.substr(p, e - p))) return;
    p = e + 1;
    if (data[e] == '\r' && p < data.size() && data[p] == '\n') ++p;
  }
}

// Reads the whole file; the DOS error of a read that failed.
pf::TDosError ReadWholeFile(pf::TFileHandle h, std::string& data) {
  char buf[16384];
  uint64_t pos = 0;
  for (;;) {
    size_t done = 0;
    pf::TDosError e = pf::ReadAt(h, pos, buf, sizeof buf, done);
    if (e != pf::deNone) return e;
    data.append(buf, done);
    pos += done;
    if (done < sizeof buf) return pf::deNone;
  }
}

void DefaultIniFileError(std::string_view fileName, bool reading, int dosError) {
  WarningHook(BoxedLineHook("Soubor nastavení"_kam) +
              std::string(reading ? "Soubor nelze přečíst : "_kam : "Soubor nelze uložit : "_kam) + "\x01" +
              std::string(fileName) + "\x01~" + "Chyba : [" + std::to_string(dosError) + "] " +
              recfile::DosErrorText(dosError));
}

std::string CurrentDirectory() { return platform::CurrentFolder(); }

}  // namespace

THook<std::string()> IniProgramDirectoryHook{[] { return CurrentDirectory(); }};
THook<void(std::string_view, bool, int)> IniFileErrorHook{DefaultIniFileError};
THook<bool(std::string_view)> ClearReadOnlyAttributeHook{
    [](std::string_view name) { return ClearReadOnlyAttributeStandIn(name); },
    TStandIn{"common::ClearReadOnlyAttributeHook", "servicetools"}};

TIniFile::~TIniFile() { FreeIniLines(lines); }

bool IsIniSectionHeader(std::string_view line) {
  if (IsCommentText(line)) return false;
  return line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos;
}

bool IsIniEntry(std::string_view line) {
  if (IsCommentText(line)) return false;
  return line.find('=') != std::string_view::npos;
}

std::string IniLinePart(std::string_view line, int kind) {
  switch (kind) {
    case ilpWhole: return std::string(line);
    case ilpSectionName: {
      if (!IsIniSectionHeader(line)) return {};
      size_t a = line.find('['), b = line.find(']');
      if (b < a) return {};
      return std::string(line.substr(a + 1, b - a - 1));
    }
    case ilpHeaderMark: return IsIniSectionHeader(line) ? "[]" : "";
    case ilpKey:
      if (!IsIniEntry(line)) return {};
      return std::string(TrimView(line.substr(0, line.find('='))));
    case ilpValue:
      if (!IsIniEntry(line)) return {};
      return std::string(TrimView(line.substr(line.find('=') + 1)));
    default: return {};
  }
}

TIniLine* FindIniLine(TIniLine* from, int kind, std::string_view text) {
  for (TIniLine* l = from; l; l = l->next) {
    if (l->deleted) continue;
    if ((kind == ilpSectionName || kind == ilpHeaderMark) && !IsIniSectionHeader(l->Text())) continue;
    if ((kind == ilpKey || kind == ilpValue) && !IsIniEntry(l->Text())) continue;
    if (IniLinePart(l->Text(), kind) == text) return l;
  }
  return nullptr;
}

void FreeIniLines(TIniLineList& L) {
  for (TIniLine* l = L.first; l;) {
    TIniLine* next = l->next;
    DisposeBlock(l->text, l->length);
    l->~TIniLine();
    DisposeBlock(l, uint32_t(sizeof(TIniLine)));
    l = next;
  }
  L = TIniLineList{};
}

bool SetIniLineText(TIniLine& line, std::string_view text) {
  char* copy = nullptr;
  if (!text.empty()) {
    // A line kept as the file has it may be longer than a heap block (a
    // foreign line of any length): it gets a large block, so that one long
    // line does not make the whole file unreadable.
    void* block = nullptr;
    const bool got =
        text.size() > kMaxHeapBlock ? TryGetLargeMem(block, text.size()) : TryGetMem(block, uint32_t(text.size()));
    if (!got) return false;
    copy = static_cast<char*>(block);
    std::memcpy(copy, text.data(), text.size());
  }
  DisposeBlock(line.text, line.length);
  line.text = copy;
  line.length = uint32_t(text.size());
  line.verbatim = 0;
  return true;
}

bool AppendIniLine(TIniLineList& L, std::string_view text) {
  void* block = nullptr;
  if (!TryGetMem(block, uint32_t(sizeof(TIniLine)))) return false;
  TIniLine* n = new (block) TIniLine;
  if (!SetIniLineText(*n, text)) {
    n->~TIniLine();
    DisposeBlock(n, uint32_t(sizeof(TIniLine)));
    return false;
  }
  TIniLine* after = L.insertPoint ? L.insertPoint : L.last;
  if (!after) {
    L.first = L.last = n;
  } else {
    n->prev = after;
    n->next = after->next;
    if (after->next) after->next->prev = n;
    after->next = n;
    if (after == L.last) L.last = n;
  }
  L.insertPoint = n;
  return true;
}

void LoadIniFile(TIniFile& ini, std::string_view name) {
  ResetImage(ini);
  if (HasDirectoryPart(name)) {
    ini.fileName = std::string(name);
  } else {
    std::string dir = IniProgramDirectoryHook();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    ini.fileName = dir + std::string(name);
  }

  pf::TFileHandle h = pf::InvalidFileHandle;
  const pf::TDosError openError = pf::OpenFile(ini.fileName, /*readOnly=*/true, /*shared=*/true, h);
  if (openError != pf::deNone) {
    // Only a missing file is new; one that exists but cannot be opened is
    // reported and never written over with the defaults.
    if (openError != pf::deFileNotFound && openError != pf::dePathNotFound) {
      ini.unreadable = 1;
      IniFileErrorHook(ini.fileName, true, openError);
    }
    ini.newFile = 1;
    ini.signature = kIniSignature;
    ini.state = kIniStateLoaded;
    return;
  }
  std::string data;
  const pf::TDosError readError = ReadWholeFile(h, data);
  pf::CloseFile(h);
  if (readError != pf::deNone) {
    ini.status = isIniReadError;
    IniFileErrorHook(ini.fileName, true, readError);
    return;
  }
  bool first = true;
  SplitLines(data, [&](std::string_view line) {
    if (first && !line.empty() && line.front() == ';') {
      ini.commentLine = std::string(line.substr(1, kIniMaxText));
      first = false;
      return true;
    }
    first = false;
    if (!AppendIniLine(ini.lines, line)) {
      FreeIniLines(ini.lines);
      ini.status = isIniOutOfMemory;
      return false;
    }
    ini.lines.insertPoint->verbatim = 1;
    return true;
  });
  ini.lines.sectionHeader = ini.lines.last;
  ini.lines.sectionEnd = ini.lines.last;
  if (ini.status == isIniOk) {
    ini.signature = kIniSignature;
    ini.state = kIniStateLoaded;
  }
}

void LookupIniEntry(std::string& result, TIniFile& ini, std::string_view section, std::string_view key,
                    std::string_view value, bool readMode) {
  result.clear();
  if (!ini.Loaded()) return;
  if (readMode) result = std::string(value);
  TIniLineList& L = ini.lines;
  const std::string entry = Cut(std::string(key) + "=" + std::string(value));

  if (FindSection(L, section)) {
    if (TIniLine* l = FindKeyInSection(L, key)) {
      if (readMode) {
        result = Cut(IniLinePart(l->Text(), ilpValue));
        l->verbatim = 0;  // a setting the program reads is its own: saved trimmed
      } else {
        SetIniLineText(*l, entry);  // memory short: the line stays as it was
      }
      return;
    }
    L.insertPoint = L.sectionEnd;
    if (AppendIniLine(L, entry)) L.sectionEnd = L.insertPoint;
    return;
  }

  L.insertPoint = L.sectionEnd;
  if (L.insertPoint) AppendIniLine(L, "");
  if (AppendIniLine(L, Cut("[" + std::string(section) + "]"))) L.sectionHeader = L.insertPoint;
  if (AppendIniLine(L, entry)) L.sectionEnd = L.insertPoint;
}

void ReadIniValue(std::string& result, TIniFile& ini, std::string_view section, std::string_view key,
                  std::string_view defaultValue) {
  LookupIniEntry(result, ini, section, key, defaultValue, true);
}

std::string ReadIniValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view defaultValue) {
  std::string r;
  LookupIniEntry(r, ini, section, key, defaultValue, true);
  return r;
}

void WriteIniValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value) {
  std::string ignored;
  LookupIniEntry(ignored, ini, section, key, value, false);
}

void DeleteIniKey(TIniFile& ini, std::string_view section, std::string_view key) {
  if (!ini.Loaded()) return;
  if (!FindSection(ini.lines, section)) return;
  if (TIniLine* l = FindKeyInSection(ini.lines, key)) l->deleted = 1;
}

std::string IniImageText(const TIniFile& ini) {
  std::string out;
  if (!ini.commentLine.empty()) out += ";" + ini.commentLine + "\r\n";
  for (TIniLine* l = ini.lines.first; l; l = l->next) {
    if (l->deleted) continue;
    std::string_view t = TrimView(l->Text());
    if (!t.empty() && t.front() == '[' && l != ini.lines.first) out += "\r\n";
    if (!t.empty()) {
      out += l->verbatim ? l->Text() : t;
      out += "\r\n";
    }
  }
  return out;
}

void SaveIniFileWhenChanged(TIniFile& ini) {
  if (ini.Loaded() && !ini.unreadable && !ini.newFile) {
    pf::TFileHandle h = pf::InvalidFileHandle;
    if (pf::OpenFile(ini.fileName, /*readOnly=*/true, /*shared=*/true, h) == pf::deNone) {
      std::string data;
      const pf::TDosError e = ReadWholeFile(h, data);
      pf::CloseFile(h);
      if (e == pf::deNone && data == IniImageText(ini)) {
        FreeIniLines(ini.lines);
        ini.signature = 0;
        ini.state = 0;
        return;
      }
    }
  }
  SaveIniFile(ini);
}

void SaveIniFile(TIniFile& ini) {
  if (!ini.Loaded()) return;
  auto release = [&] {
    FreeIniLines(ini.lines);
    ini.signature = 0;
    ini.state = 0;
  };
  if (ini.unreadable) {  // reported at load; the defaults never replace it
    release();
    return;
  }

  const std::string out = IniImageText(ini);
  // The new text goes into a new file that then takes the old one's place:
  // a failed write leaves the old settings whole.
  pf::TDosError e = pf::ReplaceFileContents(ini.fileName, out);
  if (e == pf::deAccessDenied) {
    if (!ClearReadOnlyAttributeHook(ini.fileName)) {
      ini.status = isIniWriteError;
      IniFileErrorHook(ini.fileName, false, e);
      return;
    }
    e = pf::ReplaceFileContents(ini.fileName, out);
  }
  if (e != pf::deNone) {
    ini.status = isIniWriteError;
    IniFileErrorHook(ini.fileName, false, e);
  }
  release();
}

bool ClearReadOnlyAttributeStandIn(std::string_view fileName) {
  std::string path;
  if (pf::ResolveDosName(fileName, path) != pf::deNone) return false;
  struct stat st;
  // A symbolic link is no file of the program: its target is never changed.
  if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR)) return true;  // nothing to clear
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace orb::common
