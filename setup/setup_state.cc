/*
 * Holds the rules of the installation and the tables behind them, without screen output or
 * unpacking. The switches fill the state first, PrepareInstallChoices then adds defaults and
 * presets, and the toggles and DeriveInstallFolders follow the user's edits. For a list file,
 * SetupInfLines, SetupLineWords and ApplySetupInfWord turn text into an archive path and a target
 * folder. Folders pass through CleanFolder, which gives them a trailing slash, and the other
 * functions rely on it when they append names directly. MatchingArchives answers both what can be
 * selected and what will be unpacked.
 */
#include "setup/setup_state.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "base/kamenicky.h"

namespace orb::setup {

namespace {

std::string Upper(std::string_view text) {
  std::string u(text);
  // The cast keeps bytes above 0x7F out of the negative range, for which toupper is undefined.
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string Limit(std::string text, size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

}  // namespace

// The position in the table is the field number less 6, and the selection flags and
// InteractiveSequence use the same index, so rows cannot be reordered alone. The two flags are the
// presets for a new installation and for an update: a new one takes all, an update the two builds,
// forms and documentation.
const std::array<TComponent, kSelectionCount>& Components() {
  static const std::array<TComponent, kSelectionCount> table = {{
      {6, " ORBANEX 32bit-WIN"_kam, true, true, {"ORB_32", ""}, tkProgram},
      {7, " ORBANEX 16bit-PM"_kam, true, true, {"ORB_PM", ""}, tkProgram},
      {8, " Účtové skupiny    "_kam, true, false, {"UCETX", ""}, tkData},
      {9, " Účtová osnova     "_kam, true, false, {"UCET", ""}, tkData},
      {10, " Měny a země       "_kam, true, false, {"MENY", ""}, tkData},
      {11, " Druhy faktur      "_kam, true, false, {"DRUHDOFA", ""}, tkData},
      {12, " Sestavy           "_kam, true, false, {"GENSES", ""}, tkData},
      {13, " Formuláře         "_kam, true, true, {"FRM", ""}, tkForms},
      {14, " PSČ               "_kam, true, false, {"PSC", ""}, tkData},
      {15, " Číselníky zásob   "_kam, true, false, {"ZAS", ""}, tkData},
      {16, " Číselníky majetku "_kam, true, false, {"MAJ", "DKP"}, tkAssets},
      {17, " Dokumentace       "_kam, true, true, {"DOC", ""}, tkDocumentation},
      {18, " Definice tiskárny "_kam, true, false, {"DFP", ""}, tkPrinterDefinitions},
      {19, " Pomocné programy  "_kam, true, false, {"POMPROG", ""}, tkData},
      {20, " Konstantní symboly"_kam, true, false, {"KSYMB", ""}, tkData},
      {21, " Ostatní           "_kam, true, false, {"OLD", ""}, tkData},
  }};
  return table;
}

// The order of unpacking, which differs from the order on the screen. Index -1 stands for an
// archive without a check box; MAJ and DKP share index 10, so one box governs both.
const std::vector<TSequenceItem>& InteractiveSequence() {
  // Selections are indexes into Components() (field - 6).
  static const std::vector<TSequenceItem> order = {
      {"ORB_32", tkProgram, 0},     {"ORB_PM", tkProgram, 1},   {"VAR", tkForms, -1},
      {"LHA", tkProgram, -1},       {"INFO????", tkDocumentation, -1}, {"HELP", tkData, -1},
      {"FRM", tkForms, 7},          {"UCETX", tkData, 2},       {"UCET", tkData, 3},
      {"MENY", tkData, 4},          {"DRUHDOFA", tkData, 5},    {"GENSES", tkData, 6},
      {"PSC", tkData, 8},           {"DOC", tkDocumentation, 11}, {"DFP", tkPrinterDefinitions, 12},
      {"ZAS", tkData, 9},           {"MAJ", tkAssets, 10},      {"DKP", tkAssets, 10},
      {"OLD", tkData, 15},          {"POMPROG", tkData, 13},    {"KSYMB", tkData, 14},
  };
  return order;
}

// Folders -----------------------------------------------------------------------

std::string CleanFolder(std::string_view folder) {
  // Gives an absolute path with single slashes and one at the end. It works on the text alone, so
  // links are not followed and the folder need not exist: with /home/u as current folder, "
  // data\..\orb " becomes "/home/u/orb/".
  std::string f(folder);
  std::replace(f.begin(), f.end(), '\\', '/');
  while (!f.empty() && f.back() == ' ') f.pop_back();
  while (!f.empty() && f.front() == ' ') f.erase(0, 1);
  // Empty stays empty, so that callers can tell a folder not given from the current one.
  if (f.empty()) return f;
  if (f.front() != '/') {
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    // Without a readable current folder a relative path is taken from the root.
    if (ec) here = "/";
    f = here + (here.back() == '/' ? "" : "/") + f;
  }
  // "." and ".." parts and doubled separators go.
  std::vector<std::string> parts;
  size_t i = 0;
  // The bound includes the size itself, so the last part is taken with or without a closing slash;
  // j + 1 then passes the end and stops the loop.
  while (i <= f.size()) {
    const size_t j = std::min(f.find('/', i), f.size());
    std::string part = f.substr(i, j - i);
    if (part == "..") {
      // At the root ".." has nothing to drop: "/../x" gives "/x/".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = "/";
  for (const auto& p : parts) out += p + "/";
  return out;
}

std::string DefaultProgramFolder() {
  if (geteuid() == 0) return "/opt/orbanex/";
  const char* home = std::getenv("HOME");
  // An unset and an empty HOME are treated alike, and /tmp takes its place.
  return CleanFolder(std::string(home && *home ? home : "/tmp") + "/orbanex");
}

std::string DefaultInstallFolder() {
  std::string p = DefaultProgramFolder();
  // The closing slash goes so that the suffix joins the last name: "/opt/orbanex/" gives
  // "/opt/orbanex-ins/".
  p.pop_back();
  return p + "-ins/";
}

// Tests the cleaned form, so "/opt/../etc" is judged as "/etc/". An empty folder and the root are
// refused as well.
bool RefusedFolder(std::string_view folder) {
  const std::string f = CleanFolder(folder);
  if (f.empty() || f == "/") return true;
  // The folders of the system itself and everything below the ones whose
  // contents belong to the system alone.
  static const char* const exact[] = {"/home/", "/opt/", "/tmp/", "/usr/", "/usr/local/", "/var/", "/mnt/",
                                      "/media/", "/srv/", "/root/", "/run/"};
  // These are refused themselves but not what lies below: "/opt/" is refused, "/opt/orbanex/" is
  // not.
  for (const char* e : exact)
    if (f == e) return true;
  static const char* const below[] = {"/bin/", "/boot/", "/dev/", "/etc/", "/lib/", "/lib32/", "/lib64/",
                                      "/libx32/", "/proc/", "/sbin/", "/sys/", "/usr/bin/", "/usr/sbin/",
                                      "/usr/lib/", "/usr/include/", "/usr/share/", "/usr/libexec/",
                                      "/var/lib/", "/var/log/"};
  // A test for the beginning of the path. The closing slash in each entry keeps it to whole names,
  // so "/etcetera/" does not match "/etc/".
  for (const char* b : below)
    if (f.rfind(b, 0) == 0) return true;
  return false;
}

void DeriveDataSubfolders(TInstallState& s) {
  s.formsFolder = s.dataFolder + "FRM/";
  s.printerFolder = s.dataFolder + "DFP/";
  s.listFolder = s.dataFolder + "LST/";
  s.docFolder = s.dataFolder + "DOC/";
  s.assetsFolder = s.dataFolder + "MAJ/";
}

void DeriveInstallFolders(TInstallState& s) {
  // A changed program folder takes the data folder along. While the program folder stays the same,
  // a data folder typed on its own is kept; the remembered value is what tells the two cases
  // apart.
  if (s.programFolder != s.previousProgramFolder) {
    s.programFolder = Limit(CleanFolder(s.programFolder), kMaxFolder);
    s.dataFolder = s.programFolder;
    s.previousProgramFolder = s.programFolder;
  }
  s.programFolder = CleanFolder(s.programFolder);
  s.dataFolder = CleanFolder(s.dataFolder);
  s.installFolder = CleanFolder(s.installFolder);
  if (s.installFolder.empty()) s.installFolder = DefaultInstallFolder();
  DeriveDataSubfolders(s);
}

std::string TargetFolderOf(const TInstallState& s, TTargetKind kind) {
  switch (kind) {
    case tkProgram: return s.programFolder;
    case tkData: return s.dataFolder;
    case tkForms: return s.formsFolder;
    case tkPrinterDefinitions: return s.printerFolder;
    case tkDocumentation: return s.docFolder;
    case tkAssets: return s.assetsFolder;
  }
  // For a value outside the enumeration.
  return s.dataFolder;
}

// Selection -----------------------------------------------------------------------

bool BuildAvailable(const TInstallState& s, int selection) {
  if (selection > 1) return true;
  const std::string_view stem = Components()[size_t(selection)].stems[0];
  return !MatchingArchives(s.sourceFolder, stem, "LZH").empty() || !MatchingArchives(s.sourceFolder, stem, "#01").empty();
}

namespace {
// Overwrites the whole selection, so single boxes changed before are lost.
void Select(TInstallState& s, bool newInstallation) {
  for (size_t i = 0; i < kSelectionCount; ++i) {
    const TComponent& c = Components()[i];
    s.selected[i] = (newInstallation ? c.defaultNew : c.defaultUpdate) && BuildAvailable(s, int(i));
  }
}
}  // namespace

void SelectAllComponents(TInstallState& s) { Select(s, true); }
void SelectUpdateComponents(TInstallState& s) { Select(s, false); }

// The source folder must be set before the call, because the presets look there for the builds.
// Without given paths the program and data folders are replaced by the defaults; otherwise they
// are kept as the caller set them.
void PrepareInstallChoices(TInstallState& s) {
  s.targetDrive = 'C';
  s.installFolder = DefaultInstallFolder();
  if (!s.pathsGiven) {
    SelectAllComponents(s);
    s.programFolder = DefaultProgramFolder();
    s.dataFolder = s.programFolder;
    s.firstInstallation = true;
  } else {
    SelectUpdateComponents(s);
    s.firstInstallation = false;
  }
  // Equal from the start, or the first DeriveInstallFolders would take the program folder as
  // changed and overwrite a data folder given with /DATA=.
  s.previousProgramFolder = s.programFolder;
  s.formsFolder = s.programFolder + "FRM/";
  s.printerFolder = s.programFolder + "DFP/";
  s.listFolder = s.programFolder + "LST/";
  s.docFolder = s.programFolder + "DOC/";
  s.assetsFolder = s.programFolder + "MAJ/";
}

// Field 0 switches between the presets of a new installation and an update and sets all boxes
// again. Fields 1 to 5 are no check boxes and change nothing.
void ToggleSelection(TInstallState& s, int field) {
  if (field == 0) {
    s.firstInstallation = !s.firstInstallation;
    Select(s, s.firstInstallation);
    return;
  }
  const int i = field - 6;
  if (i < 0 || i >= kSelectionCount) return;
  // Holds back turning on only; a selected build can be turned off whatever the source contains.
  if (!s.selected[size_t(i)] && !BuildAvailable(s, i)) return;
  s.selected[size_t(i)] = !s.selected[size_t(i)];
}

// The builds, fields 6 and 7, look like round buttons, yet ToggleSelection flips them
// independently, so both can be on.
std::string FormatCheckBox(int field, bool on) {
  if (field == 6 || field == 7) return on ? std::string("(\xFE)") : std::string("( )");
  return on ? "[X]" : "[ ]";
}

// Switches ----------------------------------------------------------------------

TSwitchResult ParseSetupSwitches(const std::vector<std::string>& params, TInstallState& s, std::string& offending) {
  if (int(params.size()) > kMaxParameters) return srTooMany;
  for (const std::string& p : params) {
    if (p.empty() || (p[0] != '/' && p[0] != '-')) continue;
    const std::string up = Upper(p);
    // A sign with nothing after it gives a zero letter and ends as an unknown switch.
    const char letter = up.size() > 1 ? up[1] : '\0';
    const size_t eq = p.find('=');
    switch (letter) {
      case '?': return srUsage;
      case 'M': s.monochrome = true; break;
      case 'X': break;
      case 'E':
      case 'D':
      case 'P': {
        if (eq == std::string::npos) {
          offending = up;
          return srUnknown;
        }
        // Taken from the parameter as typed and not from its upper-case copy, as folder names on
        // Linux depend on case. An empty value means the current folder.
        const std::string value = p.substr(eq + 1);
        std::string folder = CleanFolder(value.empty() ? "." : value);
        if (letter == 'E') {
          s.sourceFolder = Limit(folder, kMaxTarget);
          s.sourceDrive = value.empty() ? 'C' : char(std::toupper(static_cast<unsigned char>(value[0])));
          s.listMode = true;
        } else if (letter == 'D') {
          s.dataFolder = Limit(folder, kMaxFolder);
        } else {
          s.programFolder = Limit(folder, kMaxFolder);
        }
        // Set by /EXT= as well, so list mode starts from the update presets and keeps its folders
        // in PrepareInstallChoices.
        s.pathsGiven = true;
        break;
      }
      default: offending = up; return srUnknown;
    }
  }
  return srOk;
}

const std::vector<std::string>& SetupUsageLines() {
  static const std::vector<std::string> lines = {
      "Pouziti: SETUP [Parametry]",
      "",
      "Parametry:",
      "  /? ..... Vypis napovedy",
      "  /M ..... Monochromaticke zobrazeni",
      "  /EXT=[Instalacni adresar]",
      "  /DATA=[Cilovy adresar pro data]",
      "  /PROGRAM=[Cilovy adresar pro program]",
      "       Napriklad : ",
      "           SETUP /PROGRAM=/opt/orbanex  /DATA=/srv/ucetnictvi /EXT=/media/orbanex",
  };
  return lines;
}

// SETUP.INF ---------------------------------------------------------------------

void NormaliseSetupLine(std::string& line) {
  if (line.size() < 2) return;
  std::string out;
  for (char c : line)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  if (const size_t brace = out.find('{'); brace != std::string::npos) out.resize(brace);
  if (!out.empty() && out.back() == ' ') out.pop_back();
  line = out;
}

// Empty lines are kept, because ReadSetupInf stops at the first one. Lines beyond the maximum
// count are dropped without a message.
std::vector<std::string> SetupInfLines(std::string_view text) {
  std::vector<std::string> kept;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string_view::npos) j = text.size();
    std::string line(text.substr(i, j - i));
    i = j + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxSetupLine) line.resize(kMaxSetupLine);
    // Looked for anywhere in the line and before the next test, so an indented @END ends the list
    // too.
    if (line.find("@END") != std::string::npos) break;
    // A line that begins with a space is left out; this must precede the normalising, which keeps
    // one leading space.
    if (!line.empty() && line[0] == ' ') continue;
    NormaliseSetupLine(line);
    if (kept.size() < kMaxSetupLines) kept.push_back(line);
  }
  return kept;
}

std::vector<std::string> SetupLineWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = line.find(' ', i);
    if (j == std::string_view::npos) j = line.size();
    // Spaces at the end of the line would otherwise add an empty word.
    if (j > i) words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Takes both forms: a word of the list, where the full name may stand inside a path, and the bare
// stem that ExtractArchive passes. The stem must match as a whole, so "ORB_X" is no program
// archive.
bool IsProgramArchive(std::string_view word) {
  const std::string up = Upper(word);
  for (const char* name : {"ORB.LZH", "ORB_MAJ.LZH", "ORB_PM.LZH", "ORB_32.LZH"})
    if (up.find(name) != std::string::npos) return true;
  // The stem alone names the archive as well (".LZH" is forced).
  const size_t slash = up.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? up : up.substr(slash + 1);
  return name == "ORB" || name == "ORB_MAJ" || name == "ORB_PM" || name == "ORB_32";
}

void ApplySetupInfWord(TInstallState& s, std::string_view word, int number) {
  if (number == 1) {
    s.archivePath = Limit(s.sourceFolder + std::string(word), kMaxArchivePath);
    // Set and not cleared by later lines, so one program archive in the list is enough for the
    // closing message about a restart.
    if (IsProgramArchive(word)) s.programArchive = true;
    return;
  }
  if (number != 2) return;
  const std::string up = Upper(word);
  std::string target;
  const size_t prog = up.find("@PROG");
  const size_t data = up.find("@DATA");
  // With both marks in a word @PROG wins. Text before the mark is dropped, and 5 is the length of
  // either mark.
  if (prog != std::string::npos || data != std::string::npos) {
    const bool isProg = prog != std::string::npos;
    std::string rest(word.substr((isProg ? prog : data) + 5));
    // The folder already ends with a slash: with data folder "/srv/u/", "@DATA\FRM" gives
    // "/srv/u/FRM".
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.erase(0, 1);
    target = (isProg ? s.programFolder : s.dataFolder) + rest;
  } else {
    target = std::string(word);
  }
  std::replace(target.begin(), target.end(), '\\', '/');
  s.targetFolder = Limit(target, kMaxTarget);
}

// Archives in the source folder ---------------------------------------------------

std::vector<std::string> MatchingArchives(std::string_view folder, std::string_view stem, std::string_view extension) {
  std::vector<std::string> found;
  std::error_code ec;
  const std::string dir = folder.empty() ? std::string(".") : std::string(folder);
  const std::string wantStem = Upper(stem), wantExt = Upper(extension);
  // With the error code forms a missing or unreadable folder gives an empty or shorter list
  // instead of an exception.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string s = Upper(name.substr(0, dot)), e = Upper(name.substr(dot + 1));
    if (e != wantExt || s.size() != wantStem.size()) continue;
    bool match = true;
    for (size_t i = 0; i < s.size() && match; ++i) match = wantStem[i] == '?' || wantStem[i] == s[i];
    if (match) found.push_back(name);
  }
  // Directory order is not defined; sorting makes the order of unpacking repeatable and settles
  // which part ExtractArchive takes as the first.
  std::sort(found.begin(), found.end());
  return found;
}

// Statuses --------------------------------------------------------------------------

std::string ArchiveStatusText(const TInstallState& s, uint16_t status) {
  switch (ReducedStatus(status)) {
    case 0:
    case 8: return "";
    case 3: return std::string("Cesta ["_kam) + s.targetFolder + std::string("] nebyla nalezena "_kam);
    case 15: return std::string("Neznámá jednotka "_kam);
    case 101: return std::string("Plný disk"_kam);
    case 152: return std::string("Zařízení ["_kam) + s.sourceDrive + std::string(":] není připraveno"_kam);
    case 2926: return std::string("Instalace přerušena uživatelem"_kam);
    case 9906: return std::string("Žádné další soubory "_kam) + s.archivePath;
    case 9964: return std::string("Vadný formát LZH souboru"_kam);
    default:
      // Shows the status as it came, not the reduced one used to choose the case.
      return std::string("Instalace ukončena chybou ["_kam) + std::to_string(status) + "] ~" +
             std::string("~\x02Kontaktujte dodavatele programu !"_kam);
  }
}

}  // namespace orb::setup
