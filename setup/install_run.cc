#include "setup/install_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/hooks.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/lzh_archive.h"
#include "platform/file.h"

namespace orb::setup {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return r;
}

// The archive path's folder and its file name with the extension LZH.
void SplitPattern(const std::string& archivePath, std::string& folder, std::string& name) {
  const size_t slash = archivePath.find_last_of("/\\");
  folder = slash == std::string::npos ? std::string() : archivePath.substr(0, slash + 1);
  name = slash == std::string::npos ? archivePath : archivePath.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  name += ".LZH";
}

std::string Boxed(std::string_view title) { return "\x03" + std::string(title) + "\x03~~"; }

// A program of the program's archive: an ELF file or a script.
void MakeExecutableWhenProgram(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  const bool elf = in.gcount() == 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
  const bool script = in.gcount() >= 2 && head[0] == '#' && head[1] == '!';
  if (elf || script) ::chmod(path.c_str(), 0755);
}

std::string Utf8(std::string_view kam) { return KamenickyToUtf8(kam); }

// Message mark-up bytes 1 .. 5 and "~" as a console shows them.
std::string PlainText(std::string_view kam) {
  std::string s;
  for (char c : kam) {
    if (c >= 1 && c <= 5) continue;
    s += c == '~' ? '\n' : c;
  }
  return Utf8(s);
}

// Joins the parts of a split archive (NAME.#01, NAME.#02 ..., each diskette
// with its SAVEINFO) into the installation folder as NAME.LZH, asking for the
// further diskettes through the console; archive becomes the joined file.
bool JoinSplitArchive(const TInstallState& state, const TSetupConsole& console, const std::string& folder,
                      const std::string& partName, std::string& archive) {
  std::string joinedName = Upper(partName.substr(0, partName.rfind('.'))) + ".LZH";
  joinedName = joinedName.substr(0, 12);
  std::string source = folder + joinedName;
  std::string target = state.installFolder.empty() ? DefaultInstallFolder() : state.installFolder;
  if (!target.empty() && target.back() != '/' && target.back() != '\\') target += '/';
  target += joinedName;
  const THookScope<bool(std::string_view)> asks(QuestionHook, console.ask);
  const THookScope<void(std::string_view)> warnings(WarningHook, console.warning);
  exchange::DiskAlreadyAskedFor() = false;  // the first part is in the drive
  if (!exchange::RestoreFileAcrossDisks(source, target, "Kopírování souboru"_kam, '#')) return false;
  archive = target;
  return true;
}

}  // namespace

TSetupConsole ProcessSetupConsole() {
  TSetupConsole c;
  c.writeLine = [](std::string_view line) { std::cout << Utf8(line) << "\n" << std::flush; };
  c.warning = [](std::string_view text) { std::cout << PlainText(text) << "\n" << std::flush; };
  c.ask = [](std::string_view text) {
    std::cout << PlainText(text) << " [a/n] " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    return !answer.empty() && (answer[0] == 'a' || answer[0] == 'A' || answer[0] == 'y' || answer[0] == 'Y');
  };
  return c;
}

bool ExtractArchive(TInstallState& state, const TSetupConsole& console, bool& aborted, int& exitCode) {
  std::string folder, pattern;
  SplitPattern(state.archivePath, folder, pattern);
  const char drive = exchange::TransferDriveOf(folder);
  // A source on diskette drive A: or B: lies in the folder set for the drive
  // (asked anew each time: the user changes the diskette).
  auto search = [&folder, drive](const std::string& mask) {
    const std::string searched = drive != 0 ? exchange::MediumPath(folder) : folder;
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(searched.empty() ? "." : searched, ec))
      if (e.is_regular_file(ec) && ArchiveNameMatches(mask, e.path().filename().string()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string> found;
  bool split = false;
  for (;;) {
    found = search(pattern);
    // Not there: the first part ".#01" of an archive split over diskettes.
    split = found.empty();
    if (split) found = search(pattern.substr(0, pattern.size() - 3) + "#01");
    if (!found.empty()) break;
    // A diskette drive: the archive may be on the next diskette.
    if (drive == 0) break;
    if (!console.ask(Boxed(std::string("Soubor [") + folder + Upper(pattern) + "] nebyl nalezen.") +
                     std::string("~Do mechaniky [\x02") + drive +
                     std::string(":\x02] vložte další instalační disketu. \x03Pokračovat v instalaci?\x03"_kam)))
      return false;
  }
  std::error_code ec;
  if (found.empty()) {
    if (console.ask(Boxed("Soubor nebyl nalezen") + folder + Upper(pattern) +
                    std::string("~~\x03Pokračovat v instalaci?\x03"_kam)))
      return true;
    aborted = true;
    return false;
  }
  std::string target = state.targetFolder;
  if (!target.empty() && target.back() != '/' && target.back() != '\\') target += '/';
  if (!target.empty()) fs::create_directories(target, ec);
  const bool programs = IsProgramArchiveName(state.archivePath);  // its programs become executable
  for (const std::string& name : found) {
    std::string archive = drive == 0 ? folder + name : exchange::MediumPath(folder + name);
    if (split && !JoinSplitArchive(state, console, folder, name, archive)) return false;
    exchange::OpenLzhArchive(archive);
    if (exchange::LzhStatus() != 0) {
      if (exchange::LzhStatus() == exchange::kLzhNoHeader)
        console.warning(archive + std::string(" není soubor typu LZH "_kam));
      else console.writeLine(std::string("Nelze otevřít soubor "_kam) + archive);
      exchange::CloseLzhArchive();
      exitCode = 1;
      aborted = true;
      return false;
    }
    exchange::ResetLzhHooks();
    exchange::SetLzhOption(exchange::kLzhKeepDirectories);
    // Existing files are replaced without a question. A program is taken
    // away first: one that is running (the installer itself, a station's
    // orb_32) cannot be written, and it keeps its old file while it runs.
    exchange::SetLzhOverwriteHook([programs](const exchange::TLzhHeader&, const std::string& out) {
      std::string path;
      if (programs && platform::ResolveDosName(out, path) == platform::deNone) (void)::unlink(path.c_str());
      return true;
    });
    exchange::SetLzhMemberEndHook([&](const exchange::TLzhHeader& header, const std::string& path, uint16_t status) {
      const uint16_t s = uint16_t(status % 10000);
      if (s == 0) {
        // A member of a known method is named with its {OK}.
        const char method = header.MethodCharacter();
        if (method == '0' || method == '1' || method == '5') console.writeLine(header.name + " {OK}");
        if (programs) MakeExecutableWhenProgram(path);
        return true;
      }
      if (s == 9960) console.warning("Neznámá kompresní metoda"_kam);
      if (s == 9963) console.warning("Nelze vytvořit výstupní soubor"_kam);
      if (s == 9962) {
        console.warning("Chyba při čtení dat z diskety (CRC)"_kam);
        exchange::SetLzhStatus(9962);
      }
      return false;
    });
    exchange::SetLzhOutputFolder(target);
    exchange::TLzhMaskList masks;
    // No mask: every member, names longer than 8.3 (orb_print) included.
    exchange::InitLzhMaskList(masks);
    exchange::ExtractLzhMembers(masks);
    exchange::FreeLzhMaskList(masks);
    const uint16_t status = exchange::LzhStatus();
    exchange::CloseLzhArchive();
    TInstallState shown = state;
    shown.archivePath = archive;
    shown.targetFolder = target;
    const TArchiveOutcome o = ArchiveStatusOutcome(status, shown);
    if (o.endProgram) {
      console.writeLine(o.warning);
      exitCode = 0;
      aborted = true;
      return false;
    }
    if (!o.warning.empty()) console.warning(o.warning);
    if (!o.goOn) return false;
  }
  return true;
}

bool ReadSetupInf(TInstallState& state, const TSetupConsole& console, int& exitCode) {
  const std::string path = state.sourceFolder + "SETUP.INF";
  std::ifstream in(exchange::TransferDriveOf(path) != 0 ? exchange::MediumPath(path) : path, std::ios::binary);
  if (!in) {
    console.warning(Boxed("Informace pro instalaci") + std::string("Soubor  : "_kam) + path +
                    std::string("~Chyba   : [2] Soubor nebyl nalezen"_kam));
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& line : SetupInfLines(text.str())) {
    ApplySetupInfLine(state, line);
    if (!state.refusedTarget.empty()) {
      console.warning(Boxed("Informace pro instalaci") + std::string("Soubor  : "_kam) + path +
                      std::string("~Cílový adresář ["_kam) + state.refusedTarget +
                      std::string("] neleží v adresáři programu ani dat.~Instalace byla přerušena."_kam));
      return false;
    }
    bool aborted = false;
    if (!ExtractArchive(state, console, aborted, exitCode)) return false;
  }
  return true;
}

namespace {

// The chart archives hold the lists in the files without a year (UCET,
// UCETX), while a double-entry unit keeps its account lists in files named
// by the period's year from the register's RocniUctyOd on (default 2002). A
// new unit therefore starts its year-named lists with the year it is
// installed in: the register, made at the program's first start, takes
// that first year from F_GLOBAL.INI beside it, and the first opening of the
// year's empty chart then offers the installed chart as the year before.
// A unit that has its register already is left as it is.
void StartYearNamedCodeListsNow(const std::string& dataFolder) {
  if (dataFolder.empty()) return;
  const fs::path folder(dataFolder);
  std::error_code ec;
  if (fs::exists(folder / "F_GLOBAL.DAT", ec) || fs::exists(folder / "F_GLOBAL.INI", ec)) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string ini = "[FGlobal]\r\nRocniUctyOd=" + std::to_string(local.tm_year + 1900) + "\r\n";
  (void)platform::ReplaceFileContents((folder / "F_GLOBAL.INI").string(), ini);
}

}  // namespace

bool RunInteractiveSequence(TInstallState& state, const TInstallChoices& choices, const TSetupConsole& console,
                            int& exitCode, std::vector<std::string>& skipped) {
  // The folders of a unit stand ready, also those no archive fills (the
  // lists the program writes, the assets' code lists without an archive).
  const TInstallFolders& f = choices.folders;
  std::error_code ec;
  for (const std::string* folder :
       {&f.program, &f.data, &f.forms, &f.printerDefs, &f.lists, &f.documentation, &f.assets})
    if (!folder->empty()) fs::create_directories(*folder, ec);
  bool chart = false;
  for (const TSequenceStep& step : InteractiveSequence(choices.selected, f)) {
    if (!SourceHasArchive(state.sourceFolder, step.stem)) {
      skipped.push_back(step.stem + ".LZH");
      continue;
    }
    state.archivePath = state.sourceFolder + step.stem + ".LZH";
    state.targetFolder = step.target;
    bool aborted = false;
    if (!ExtractArchive(state, console, aborted, exitCode)) return false;
    chart = chart || step.stem == "UCET" || step.stem == "UCETX";
  }
  if (chart) StartYearNamedCodeListsNow(f.data);
  return true;
}

int RunSetup(const std::vector<std::string>& params, const TSetupConsole& console, const TChoicesEditor& editChoices,
             std::string_view ownFolder) {
  TInstallState state;
  std::string offending;
  const TSwitchOutcome outcome = ParseSetupSwitches(params, state, offending);
  if (outcome != soGo) {
    if (outcome != soUsage) console.writeLine(SwitchErrorLine(outcome, offending));
    for (const std::string& line : SetupUsageLines()) console.writeLine(line);
    return 1;
  }
  if (!state.listMode) {
    if (!editChoices) return 1;
    state.sourceFolder = CleanFolder(ownFolder.empty() ? std::string_view(".") : ownFolder);
    TInstallChoices choices;
    PrepareInstallChoices(state, choices);
    if (!editChoices(state, choices)) return 0;
    state.programFolder = choices.folders.program;
    state.dataFolder = choices.folders.data;
    state.installFolder = choices.installFolder;
    int exitCode = 1;
    std::vector<std::string> skipped;
    if (!RunInteractiveSequence(state, choices, console, exitCode, skipped)) {
      if (exitCode == 0) return 0;  // out of memory: the message is on the console
      console.warning("Instalace nebyla úspěšně dokončena !"_kam);
      return 1;
    }
    std::string report = Boxed("Instalace byla úspěšně dokončena."_kam);
    if (!skipped.empty()) {
      report += "Zdroj neobsahuje archivy :~"_kam;
      for (size_t i = 0; i < skipped.size(); ++i) report += (i ? ", " : "") + skipped[i];
    }
    console.warning(report);
    return 0;
  }
  for (const std::string& folder : {state.programFolder, state.dataFolder})
    if (IsRefusedInstallFolder(folder)) {
      console.warning(Boxed("Instalace programu ORBANEX") + std::string("Do adresáře [\x01"_kam) + folder +
                      std::string("\x01] nelze instalovat: je to kořen nebo adresář systému."_kam));
      return 1;
    }
  int exitCode = 1;
  if (!ReadSetupInf(state, console, exitCode)) {
    if (exitCode == 0) return 0;  // out of memory: the message is on the console
    console.warning("Instalace nebyla úspěšně dokončena !"_kam);
    return 1;
  }
  if (state.programArchive)
    console.warning(Boxed("Hotovo, reinstalace ukončena"_kam) +
                    std::string("\x02Znovu spusťte program ORBANEX.\x02"_kam));
  else console.warning(Boxed("Hotovo") + std::string("Instalace byla úspěšně provedena."_kam));
  return 0;
}

}  // namespace orb::setup
