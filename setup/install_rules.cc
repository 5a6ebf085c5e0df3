/*
 * Works out what the installer is to do, purely on strings and a TInstallState owned by the
 * caller, with no file or console access. In list mode the calls build on each other:
 * ParseSetupSwitches fills the source, program and data folders, SetupInfLines cuts the list text
 * into lines, and ApplySetupInfLine joins each line's words to those folders, so the switches must
 * be parsed first. The interactive course goes from a selection array and a set of target folders
 * through InteractiveSequence to an ordered list of archives. In both, ArchiveStatusOutcome turns
 * the status of an unpacked archive into the decision whether the next one follows.
 */
#include "setup/install_rules.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"

namespace orb::setup {
namespace {

// Going over a limit has different effects: too many parameters refuse the whole command line,
// surplus list lines are dropped, and paths that are too long are cut, the last two without a
// message.
constexpr size_t kMaxParameters = 6, kMaxSetupLines = 50, kMaxArchivePath = 127, kMaxTarget = 79;

// The lambda takes unsigned char because toupper is undefined for negative values, which bytes
// above 127 would be with a signed char.
std::string Upper(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return r;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A folder value with a separator at its end (the one it uses, "/" when it
// uses none); a drive ("C:") stays as it is.
std::string FolderOf(std::string_view value) {
  std::string f(value);
  if (f.empty() || IsSeparator(f.back()) || f.back() == ':') return f;
  // A backslash is added only when the value has backslashes and no slash: "C:\ORB" becomes
  // "C:\ORB\", while "/opt/orb", "orb" and mixed forms get "/".
  const bool dos = f.find('\\') != std::string::npos && f.find('/') == std::string::npos;
  return f + (dos ? '\\' : '/');
}

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

namespace {

// The position in this table is the component number: the selection arrays and the numbers in
// InteractiveSequence's kOrder rely on it, so inserting or moving a row means renumbering there.
// The sequence takes its archive stems from kOrder, not from the second column here. The two flags
// are the preselection for a first installation and for an update.
const TComponent kComponents[kComponentCount] = {
    {" ORBANEX 32bit-WIN", "ORB_32", tkProgram, true, true},
    {" ORBANEX 16bit-PM", "ORB_PM", tkProgram, true, true},
    {" Účtové skupiny    "_kam, "UCETX", tkData, true, false},
    {" Účtová osnova     "_kam, "UCET", tkData, true, false},
    {" Měny a země       "_kam, "MENY", tkData, true, false},
    {" Druhy faktur      ", "DRUHDOFA", tkData, true, false},
    {" Sestavy           ", "GENSES", tkData, true, false},
    {" Formuláře         "_kam, "FRM", tkForms, true, true},
    {" PSČ               "_kam, "PSC", tkData, true, false},
    {" Číselníky zásob   "_kam, "ZAS", tkData, true, false},
    {" Číselníky majetku "_kam, "MAJ DKP", tkAssets, true, false},
    {" Dokumentace       ", "DOC", tkDocumentation, true, true},
    {" Definice tiskárny "_kam, "DFP", tkPrinterDefs, true, false},
    {" Pomocné programy  "_kam, "POMPROG", tkData, true, false},
    {" Konstantní symboly"_kam, "KSYMB", tkData, true, false},
    {" Ostatní           "_kam, "OLD", tkData, true, false},
};

// Unlike FolderOf this adds "/" whatever separator the value uses. An empty folder stays empty, so
// it does not turn into the root.
std::string WithSeparator(std::string f) {
  if (!f.empty() && !IsSeparator(f.back()) && f.back() != ':') f += '/';
  return f;
}

}  // namespace

bool ArchiveNameMatches(std::string_view pattern, std::string_view name) {
  if (pattern.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] != '?' &&
        std::toupper(static_cast<unsigned char>(pattern[i])) != std::toupper(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// An index past the end gives the last component instead of reading outside the table.
const TComponent& Component(size_t i) { return kComponents[std::min(i, kComponentCount - 1)]; }

void SelectAllComponents(bool (&selected)[kComponentCount]) {
  for (size_t i = 0; i < kComponentCount; ++i) selected[i] = kComponents[i].defaultNew;
}

void SelectUpdateComponents(bool (&selected)[kComponentCount]) {
  for (size_t i = 0; i < kComponentCount; ++i) selected[i] = kComponents[i].defaultUpdate;
}

std::string TInstallFolders::Of(TTargetKind kind) const {
  switch (kind) {
    case tkProgram: return program;
    case tkData: return data;
    case tkForms: return forms;
    case tkPrinterDefs: return printerDefs;
    case tkDocumentation: return documentation;
    case tkAssets: return assets;
  }
  // Reached only by a value outside the enumeration; the data folder serves as the fallback.
  return data;
}

// The data folder must get its separator before the folders below it are formed, as they are plain
// concatenations. Calling this again changes nothing. With an empty data folder the others become
// relative, such as "FRM/".
void DeriveInstallFolders(TInstallFolders& f) {
  f.program = WithSeparator(f.program);
  f.data = WithSeparator(f.data);
  f.forms = f.data + "FRM/";
  f.printerDefs = f.data + "DFP/";
  f.lists = f.data + "LST/";
  f.documentation = f.data + "DOC/";
  f.assets = f.data + "MAJ/";
}

std::vector<TSequenceStep> InteractiveSequence(const bool (&selected)[kComponentCount],
                                               const TInstallFolders& folders) {
  // The order of the sequence: a component's index, or a fixed archive.
  struct TEntry {
    int component;  // -1: always
    std::string_view stem;
    TTargetKind target;
  };
  static const TEntry kOrder[] = {
      {0, "ORB_32", tkProgram},
      {1, "ORB_PM", tkProgram},
      {-1, "VAR", tkForms},
      {-1, "LHA", tkProgram},
      {-1, "INFO????", tkDocumentation},
      {-1, "HELP", tkData},
      {7, "FRM", tkForms},
      {2, "UCETX", tkData},
      {3, "UCET", tkData},
      {4, "MENY", tkData},
      {5, "DRUHDOFA", tkData},
      {6, "GENSES", tkData},
      {8, "PSC", tkData},
      {11, "DOC", tkDocumentation},
      {12, "DFP", tkPrinterDefs},
      {9, "ZAS", tkData},
      {10, "MAJ", tkAssets},
      {10, "DKP", tkAssets},
      {15, "OLD", tkData},
      {13, "POMPROG", tkData},
      {14, "KSYMB", tkData},
  };
  std::vector<TSequenceStep> steps;
  for (const TEntry& e : kOrder)
    if (e.component < 0 || selected[e.component]) steps.push_back({std::string(e.stem), folders.Of(e.target)});
  return steps;
}

bool IsProgramArchiveName(std::string_view word) {
  const std::string u = Upper(word);
  // A substring search rather than an equality test, because ExtractArchive passes the whole
  // archive path and not just the file name.
  for (const char* n : {"ORB.LZH", "ORB_MAJ.LZH", "ORB_PM.LZH", "ORB_32.LZH"})
    if (u.find(n) != std::string::npos) return true;
  return false;
}

TSwitchOutcome ParseSetupSwitches(const std::vector<std::string>& params, TInstallState& state,
                                  std::string& offending) {
  offending.clear();
  // Parameters that are not switches count towards the limit too, although the loop then skips
  // them. This return leaves the state untouched, whereas soUsage and soUnknown can come after
  // earlier switches have been stored.
  if (params.size() > kMaxParameters) return soTooMany;
  for (const std::string& p : params) {
    if (p.empty() || (p[0] != '/' && p[0] != '-')) continue;
    // Only the first letter decides, so "/EXT=x" and "/e=x" are the same switch. A lone "/" gives
    // the null character and ends as soUnknown.
    const char letter = p.size() > 1 ? char(std::toupper(static_cast<unsigned char>(p[1]))) : '\0';
    const size_t equals = p.find('=');
    const std::string value = equals == std::string::npos ? std::string() : p.substr(equals + 1);
    switch (letter) {
      case '?': return soUsage;
      case 'M': state.monochrome = true; continue;
      case 'X': continue;
      case 'E':
      case 'D':
      case 'P':
        // The break leaves only the switch statement and leads to the folder handling below.
        // Without "=" the case falls through and the parameter is reported as unknown; M and X use
        // continue and never reach the folders.
        if (equals != std::string::npos) break;
        [[fallthrough]];
      default: offending = Upper(p); return soUnknown;
    }
    state.pathsGiven = true;
    if (letter == 'E') {
      // "/E=d" gives the folder "d:\" and the drive 'D'. An empty value gives an empty folder and
      // no drive, yet still turns list mode on.
      state.sourceFolder = value.size() == 1 ? value + ":\\" : FolderOf(value);
      state.sourceDrive = value.empty() ? '\0' : char(std::toupper(static_cast<unsigned char>(value[0])));
      state.listMode = true;
    } else if (letter == 'D') {
      state.dataFolder = FolderOf(value);
    } else {
      state.programFolder = FolderOf(value);
    }
  }
  return soGo;
}

bool IsRefusedInstallFolder(std::string_view folder) {
  // The folder's parts without empty and "." parts.
  std::string normal;
  size_t start = 0;
  // The loop runs while start is at most the size; after the last part start becomes size + 1,
  // which ends it. "/usr//" yields "usr" and an empty part, so normal is "/usr".
  while (start <= folder.size()) {
    size_t end = folder.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = folder.size();
    const std::string_view part = folder.substr(start, end - start);
    if (!part.empty() && part != ".") normal += "/" + std::string(part);
    start = end + 1;
  }
  // No parts left means "/", "." or the like, which is refused; a folder that was not given at all
  // is not.
  if (normal.empty()) return !folder.empty();
  static const char* const kSystem[] = {"/bin",      "/boot",      "/dev",  "/etc",  "/lib", "/lib32",   "/lib64",
                                        "/proc",     "/run",       "/sbin", "/sys",  "/usr", "/usr/bin", "/usr/lib",
                                        "/usr/sbin", "/usr/share", "/var",  "/home", "/tmp"};
  for (const char* s : kSystem)
    if (normal == s) return true;
  return false;
}

std::vector<std::string> SetupUsageLines() {
  return {"Pouziti: SETUP [Parametry]",
          "",
          "Parametry:",
          "  /? ..... Vypis napovedy",
          "  /M ..... Monochromaticke zobrazeni",
          "  /EXT=[Instalacni adresar]",
          "  /DATA=[Cilovy adresar pro data]",
          "  /PROGRAM=[Cilovy adresar pro program]",
          "       Napriklad : ",
          "           SETUP /PROGRAM=/opt/orbanex  /DATA=/srv/orbanex /EXT=/media/cdrom"};
}

std::string SwitchErrorLine(TSwitchOutcome outcome, std::string_view offending) {
  if (outcome == soTooMany) return "Chyba instalace.  Neznamy parametr ...";
  return std::string(offending) + " Neznamy parametr ...";
}

void NormaliseSetupLine(std::string& line) {
  if (line.size() < 2) return;
  std::string r;
  for (char c : line) {
    // A line that starts with the brace becomes empty here, and SetupInfLines takes an empty line
    // as the end of the list.
    if (c == '{') break;
    if (c == ' ' && !r.empty() && r.back() == ' ') continue;
    r += c;
  }
  // One removal is enough, since runs are already single blanks: "A.LZH   @PROG  {x}" becomes
  // "A.LZH @PROG".
  if (!r.empty() && r.back() == ' ') r.pop_back();
  line = r;
}

std::vector<std::string> SetupInfLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Only the first 255 characters count. The next line still starts after the line feed, so the
    // cut remainder is not read as a line of its own.
    std::string line(text.substr(start, std::min<size_t>(end - start, 255)));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested before the leading-blank rule, so an indented "@END" ends the list as well.
    if (line.find("@END") != std::string::npos) break;
    if (!line.empty() && line[0] == ' ') continue;
    NormaliseSetupLine(line);
    if (lines.size() < kMaxSetupLines) lines.push_back(line);
  }
  // An empty kept line ends the list.
  const auto empty = std::find(lines.begin(), lines.end(), std::string());
  lines.erase(empty, lines.end());
  return lines;
}

bool TargetWithinInstallFolders(const TInstallState& state, std::string_view target) {
  // The parts of a name, "/" and "\\" alike, upper-cased; an empty part
  // (a doubled separator) says nothing.
  auto parts = [](std::string_view name) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= name.size()) {
      size_t end = start;
      while (end < name.size() && !IsSeparator(name[end])) ++end;
      std::string part(name.substr(start, end - start));
      for (char& c : part) c = char(std::toupper(static_cast<unsigned char>(c)));
      if (!part.empty() && part != ".") out.push_back(part);
      start = end + 1;
    }
    return out;
  };
  const std::vector<std::string> t = parts(target);
  // The parts are compared as written and ".." is not resolved, so "/opt/orb/../x" would otherwise
  // pass as lying below "/opt/orb".
  if (std::find(t.begin(), t.end(), "..") != t.end()) return false;
  const bool absolute = !target.empty() && IsSeparator(target[0]);
  for (const std::string& folder : {state.programFolder, state.dataFolder}) {
    // An empty folder has no parts and would count as the beginning of every target, so it is
    // skipped. A relative folder can't hold an absolute target, nor the other way round.
    if (folder.empty() || IsSeparator(folder[0]) != absolute) continue;
    const std::vector<std::string> f = parts(folder);
    // Whole parts are compared, so "/opt/orb2" is not below "/opt/orb". The size test keeps
    // std::equal within t.
    if (f.size() <= t.size() && std::equal(f.begin(), f.end(), t.begin())) return true;
  }
  return false;
}

void ApplySetupInfWord(TInstallState& state, std::string_view word, int number) {
  const std::string w(word);
  if (number == 1) {
    state.archivePath = Cut(state.sourceFolder + w, kMaxArchivePath);
    // The flag is set but not cleared by later lines; one program archive anywhere in the list
    // decides the closing message in RunSetup.
    if (IsProgramArchiveName(w)) state.programArchive = true;
  } else if (number == 2) {
    size_t at = w.find("@PROG");
    const bool program = at != std::string::npos;
    if (!program) at = w.find("@DATA");
    std::string target;
    if (at == std::string::npos) {
      target = Cut(w, kMaxTarget);
    } else {
      // Both markers are five characters long. With the program folder "/opt/orb/", "@PROG\BIN"
      // leaves "\BIN", then "BIN", and gives "/opt/orb/BIN". Anything before the marker is
      // ignored.
      std::string rest = w.substr(at + 5);
      if (!rest.empty() && IsSeparator(rest[0])) rest.erase(0, 1);
      target = Cut((program ? state.programFolder : state.dataFolder) + rest, kMaxTarget);
    }
    // A list on a medium comes from outside: it may unpack only into the
    // folders of this installation.
    if (!TargetWithinInstallFolders(state, target)) {
      // ReadSetupInf checks this field after each line and stops the installation when it is
      // filled, before that line's archive is unpacked.
      state.refusedTarget = target;
      state.targetFolder.clear();
      return;
    }
    state.targetFolder = target;
  }
}

void ApplySetupInfLine(TInstallState& state, std::string_view line) {
  int number = 0;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    // Empty words are not counted, so extra blanks do not shift the archive and target positions.
    if (end > start) ApplySetupInfWord(state, line.substr(start, end - start), ++number);
    start = end + 1;
  }
}

TArchiveOutcome ArchiveStatusOutcome(uint32_t status, const TInstallState& state) {
  TArchiveOutcome o;
  // 10008 is handled like 8. Only 0 and 9906 let the sequence go on, the latter with a warning.
  switch (status % 10000) {
    case 0: o.goOn = true; break;
    case 3: o.warning = "Cesta [" + state.targetFolder + "] nebyla nalezena "; break;
    case 8:
      o.warning = "Nedostatek volné paměti ..."_kam;
      o.endProgram = true;
      break;
    case 15: o.warning = "Neznámá jednotka "_kam; break;
    case 101: o.warning = "Plný disk"_kam; break;
    case 152:
      o.warning = std::string("Zařízení ["_kam) + (state.sourceDrive ? std::string(1, state.sourceDrive) : "") +
                  std::string(":] není připraveno"_kam);
      break;
    case 2926: o.warning = "Instalace přerušena uživatelem"_kam; break;
    case 9906:
      o.warning = std::string("Žádné další soubory "_kam) + state.archivePath;
      o.goOn = true;
      break;
    case 9964: o.warning = "Vadný formát LZH souboru"_kam; break;
    default:
      // The full status is shown, not the reduced one. "~" is a line break and \x02 is mark-up,
      // which PlainText drops for the console.
      o.warning = std::string("Instalace ukončena chybou ["_kam) + std::to_string(status) + "] ~" +
                  std::string("~\x02Kontaktujte dodavatele programu !"_kam);
      break;
  }
  return o;
}

}  // namespace orb::setup
