/*
 * Prints through a helper program, exchanging two text files with it. The program's side writes
 * EXTPRINT.INI into the exchange folder, runs the helper on it and reads EXTPRINT.OUT; the
 * helper's side, RunPrintHelper, reads that command, works with CUPS through lp and lpstat and
 * writes the answer. The command travels in Kamenický and the answer in the Windows code page, so
 * a change to either format has to be made in the writer and the parser together. PrintHelper()
 * holds the printer names and the form image used for a command, and the names are kept in an INI
 * file per station.
 */
#include "shell/settings/print_helper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/settings/cups_jobs.h"
#include "shell/settings/settings_dialogs.h"
#include "common/codepage.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "ui/kit/programs.h"
#include "platform/clock.h"
#include "platform/file.h"

extern char** environ;

namespace orb::shell {
namespace {

namespace fs = std::filesystem;

constexpr int kTableKamToWin = 6;
constexpr int kTableWinToKam = 7;

std::string K(std::string_view s) { return std::string(s); }

// An empty file counts as read: the failure flag that streaming nothing raises falls on ss, not on
// in, so ok stays true with no bytes returned.
std::string ReadAll(const std::string& nativePath, bool& ok) {
  std::ifstream in(nativePath, std::ios::binary);
  ok = bool(in);
  if (!ok) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  ok = !in.bad();
  return ss.str();
}

// A new file that takes the old one's place (never written through a link).
bool WriteAll(const std::string& nativePath, const std::string& bytes) {
  return platform::ReplaceFileContents(nativePath, bytes) == platform::deNone;
}

// A line end closes a line instead of opening a new one: "a\r\n\r\nb\r\n" gives "a", "" and "b",
// and empty input gives no lines.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view l = bytes.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    pos = end + 1;
  }
  return lines;
}

// The whole text must be a number: "12 " passes after trimming, while "12a" and blanks are refused
// and leave value untouched.
bool ParseInt(std::string_view s, int& value) {
  const std::string t = common::TrimText(s);
  if (t.empty()) return false;
  char* end = nullptr;
  // strtol sets errno only on failure and never clears it, so a value left by an earlier call
  // would make a good number look bad.
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (errno || *end != '\0') return false;
  value = int(v);
  return true;
}

char DigitChar(int i) { return i <= 9 ? char('0' + i) : char('A' + i - 10); }

}  // namespace

// Starts a program and waits for its end. argv must not be empty and argv[0] must be a path, as
// posix_spawn does not search PATH. Returns the exit code, 128 plus the signal number for a killed
// program (signal 9 gives 137), or -1 when it could not be started or waited for.
int SpawnWait(const std::vector<std::string>& argv, const std::string& outFile) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const char* target = outFile.empty() ? "/dev/null" : outFile.c_str();
  posix_spawn_file_actions_addopen(&fa, 1, target, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  // The actions run in the order they are added, so this must follow the opening of 1: errors then
  // land in the same target as the output.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0].c_str(), &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  platform::BeforeBlocking();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

namespace {

std::string DefaultHelperPath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "orb_print";
    if (access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return ui::FindProgram("orb_print");
}

// The printers as a menu of the screen kit, like the choice of the print
// output: the menu's colours, the current item highlighted.
int DefaultPrinterMenu(const std::vector<std::string>& items, int start) {
  TChoiceMenu m;
  m.title = K("Dostupné tiskárny"_kam);
  m.column = 10;
  m.row = 10;
  m.hintRow = 25;
  for (size_t i = 0; i < items.size(); ++i) {
    TChoiceItem it;
    it.text = items[i];
    it.value = int(i);
    m.items.push_back(it);
  }
  int chosen = start;
  if (!RunChoiceMenu(m, chosen)) return -1;
  return chosen;
}

// The answer file of the helper, in the Windows code page.
void WriteAnswer(const std::string& nativePath, const std::vector<std::string>& kamLines) {
  std::string out;
  for (const std::string& l : kamLines) out += common::ConvertCodePage(l, kTableKamToWin) + "\r\n";
  WriteAll(nativePath, out);
}

}  // namespace

TPrintHelperState& PrintHelper() {
  static TPrintHelperState s;
  return s;
}

void ResetPrintHelper() {
  PrintHelper() = TPrintHelperState{};
  PrintHelperPathHook.Reset();
  PrintProgramRunHook.Reset();
  PrinterMenuHook.Reset();
}

THook<std::string()> PrintHelperPathHook(DefaultHelperPath);
THook<int(const std::vector<std::string>&)> PrintProgramRunHook([](const std::vector<std::string>& argv) {
  return SpawnWait(argv, "");
});
THook<int(const std::vector<std::string>&, int)> PrinterMenuHook(DefaultPrinterMenu);

THook<bool(std::string_view)> ExternalPrintHook([](std::string_view fileName) {
  ProgramLogHook(std::string("Tisk souboru "_kam) + std::string(fileName) +
                 std::string(" externím programem - neprovedeno"_kam));
  return false;
});

namespace {

// The register's default "C:\!ORB\TMP" names a folder on the station's own
// disk; on Linux the root folder is not the user's to write, so the folder
// of the station's own exchange lies in the user's cache folder (one per
// station number: two stations of one user never share it).
bool IsDefaultExchangeFolder(std::string_view f) {
  std::string u = common::KamUpCaseText(f);
  std::replace(u.begin(), u.end(), '/', '\\');
  while (!u.empty() && u.back() == '\\') u.pop_back();
  return u == "C:\\!ORB\\TMP";
}

std::string LocalExchangeFolder() {
  std::string base;
  // A relative path in either variable is ignored, as it would depend on the current folder;
  // without a usable one the temporary folder serves.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') base = cache;
  else if (const char* home = std::getenv("HOME"); home && *home == '/') base = std::string(home) + "/.cache";
  if (base.empty()) return GetTempFolder();
  return base + "/orbanex/TMP" + StartOptions().StationSuffix;
}

}  // namespace

std::string ExtprintFolder() {
  std::string f = common::TrimText(GlobalSettings().AdresarProDocasneSoubory);
  if (f.empty() || IsDefaultExchangeFolder(f)) f = LocalExchangeFolder();
  if (f.empty()) f = ProgramDirectory();
  // Callers append the file name directly, so a separator must end the text. It may join a
  // backslash to a Linux path, which is why the file calls here go through NativePath first.
  if (f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

std::string ExtprintCommandText(int service, std::string_view fileName, std::string_view printer,
                                std::string_view formImage) {
  const std::string out = ExtprintFolder() + "EXTPRINT.OUT";
  std::string t = "[Extprint]\r\n";
  if (service == kPrintServiceList) return t + "Sluzba=SeznamTiskaren\r\nVystup=" + out + "\r\n";
  t += "Sluzba=TiskSouboru\r\n";
  // An empty printer still writes its line; RunPrintHelper then leaves out -d and lp uses the
  // default destination.
  t += "Tiskarna=" + std::string(printer) + "\r\n";
  t += "Soubor=" + std::string(fileName) + "\r\n";
  t += "Vystup=" + out + "\r\n";
  if (!formImage.empty()) {
    t += "FormularImg=" + GetFormsFolder() + std::string(formImage) + "\r\n";
    t += "AdresarImg=" + ExpandPath(GlobalSettings().Adresar_Img) + "\r\n";
  }
  return t;
}

// "1001\r\nLaser\r\n" gives code 1001 and text "Laser". When the first line is no number, the
// answer keeps its initial values and the text is not read.
TPrintAnswer ParsePrintAnswer(std::string_view bytes) {
  TPrintAnswer a;
  const std::vector<std::string> lines = SplitLines(bytes);
  int code = 0;
  if (lines.empty() || !ParseInt(lines[0], code)) return a;
  a.code = code;
  if (lines.size() > 1) a.text = common::ConvertCodePage(lines[1], kTableWinToKam);
  return a;
}

std::string PrintAnswerMessage(const TPrintAnswer& a) {
  switch (a.code) {
    case 1001: return K("Tisková úloha odeslána na tiskárnu:~~"_kam) + "\x01" + a.text;
    // The text comes as ": ..." and continues the program name. "\x01" stands as its own literal
    // because the E after it is a hexadecimal digit and would be taken into the escape.
    case 3001: return K("Chyba při spolupráci s externím programem~"_kam) + "\x01" + "EXTPRINT.EXE" + a.text;
    case 5001:
    case 5002: return "~\x01" + a.text;
    case 5003: return K("Soubor grafického pozadí tiskové stránky nenalezen:~"_kam) + "\x01" + a.text;
    default: return a.text;
  }
}

std::string CutPrinterPort(std::string_view name) {
  const size_t p = name.find(" on ");
  return std::string(p == std::string_view::npos ? name : name.substr(0, p));
}

// The first line is the count, the second is passed over and printer i stands at index i + 1. A
// blank name is left out without renumbering the rest, and a count larger than the list ends at
// the last line.
std::vector<std::pair<int, std::string>> ParsePrinterList(std::string_view bytes) {
  std::vector<std::pair<int, std::string>> out;
  const std::vector<std::string> lines = SplitLines(bytes);
  int n = 0;
  if (lines.empty() || !ParseInt(lines[0], n) || n < 0) return out;
  for (int i = 1; i <= n; ++i) {
    const size_t at = size_t(i) + 1;
    if (at >= lines.size()) break;
    if (lines[at].empty()) continue;
    std::string name = common::ConvertCodePage(lines[at].substr(0, 50), kTableWinToKam);
    out.emplace_back(i, CutPrinterPort(name));
  }
  return out;
}

bool RunExtprintService(int service, std::string_view fileName) {
  const std::string folder = ExtprintFolder();
  if (!CreateDirectoryPath(folder)) return false;
  const std::string ini = folder + "EXTPRINT.INI";
  std::error_code ec;
  // The old answer goes first: if the helper ends without writing one, the caller must find no
  // file instead of the previous job's result.
  fs::remove(NativePath(folder + "EXTPRINT.OUT"), ec);
  fs::remove(NativePath(ini), ec);
  std::string printer;
  const uint8_t slot = InstallationRecord().VystupSestavy;
  // Output slots 1 to 3 have a named printer; other values leave the name empty, which means the
  // default one.
  if (slot >= 1 && slot <= 3) printer = PrintHelper().WindowsPrinterNames[slot - 1];
  if (!WriteAll(NativePath(ini), ExtprintCommandText(service, fileName, printer, PrintHelper().FormImage))) {
    WarningHook(BoxedLineHook(K("Příkazový soubor"_kam)) + ini + "~" + std::strerror(errno ? errno : EIO));
    return false;
  }
  const std::string helper = PrintHelperPathHook();
  if (helper.empty()) {
    WarningHook(BoxedLineHook(K("Tisk"_kam)) + K("Program pro tisk nebyl nalezen: "_kam) + "\x02orb_print\x02");
    return false;
  }
  WaitBoxHook(K("  Probíhá provádění služby  "_kam));
  const int rc = PrintProgramRunHook(std::vector<std::string>{helper, NativePath(ini)});
  CloseWindowHook();
  // True means that the helper was started and has ended, whatever its exit code; how the service
  // went stands in EXTPRINT.OUT.
  return rc >= 0;
}

bool ExtprintPrintFile(std::string_view fileName) {
  if (!RunExtprintService(kPrintServiceFile, fileName)) return false;
  bool ok = false;
  const std::string bytes = ReadAll(NativePath(ExtprintFolder() + "EXTPRINT.OUT"), ok);
  const TPrintAnswer a = ok ? ParsePrintAnswer(bytes) : TPrintAnswer{};
  ReportHook(BoxedLineHook(K("Tisk"_kam)) + PrintAnswerMessage(a));
  return true;
}

void ChooseWindowsPrinter(std::string& name) {
  std::error_code ec;
  fs::remove(NativePath(ExtprintFolder() + "EXTPRINT.OUT"), ec);
  if (!RunExtprintService(kPrintServiceList, "")) return;
  bool ok = false;
  const std::string bytes = ReadAll(NativePath(ExtprintFolder() + "EXTPRINT.OUT"), ok);
  if (!ok) return;
  const auto printers = ParsePrinterList(bytes);
  // The count is read again because the last item carries n + 1, even where blank names were left
  // out: with nine printers it is "A".
  int n = 0;
  {
    const std::vector<std::string> lines = SplitLines(bytes);
    if (!lines.empty()) ParseInt(lines[0], n);
  }
  std::vector<std::string> items, names;
  int start = -1;
  for (const auto& [i, printer] : printers) {
    if (printer == name && start < 0) start = int(items.size());
    items.push_back(std::string(1, DigitChar(i)) + ". " + printer);
    names.push_back(printer);
  }
  items.push_back(std::string(1, DigitChar(n + 1)) + ". " + K("Výchozí tiskárna Windows"_kam));
  names.emplace_back();
  if (start < 0) start = int(items.size()) - 1;
  const int chosen = PrinterMenuHook(items, start);
  if (chosen < 0 || chosen >= int(names.size())) return;
  name = names[size_t(chosen)].substr(0, 31);
}

std::string GetWindowsPrinterIniName() { return "F_WIN_" + StationSuffix() + ".INI"; }

void LoadWindowsPrinterNames() {
  common::TIniFile ini;
  common::LoadIniFile(ini, GetWindowsPrinterIniName());
  for (int i = 0; i < 3; ++i)
    PrintHelper().WindowsPrinterNames[size_t(i)] =
        common::ReadIniValue(ini, "Tiskarny_Windows", "Jmeno_Tiskarny_" + std::to_string(i + 1), "").substr(0, 31);
  common::SaveIniFile(ini);
}

void SaveWindowsPrinterNames() {
  common::TIniFile ini;
  common::LoadIniFile(ini, GetWindowsPrinterIniName());
  for (int i = 0; i < 3; ++i)
    common::WriteIniValue(ini, "Tiskarny_Windows", "Jmeno_Tiskarny_" + std::to_string(i + 1),
                          PrintHelper().WindowsPrinterNames[size_t(i)]);
  common::SaveIniFile(ini);
}

std::vector<std::string> TextJobWidthOptions(std::string_view report) {
  size_t widest = 0;
  for (std::string l : SplitLines(report)) {
    l.erase(std::remove(l.begin(), l.end(), '\f'), l.end());
    // For an empty or blank line find_last_not_of answers npos, and adding 1 wraps it to width 0.
    widest = std::max(widest, l.find_last_not_of(' ') + 1);
  }
  if (widest <= 80) return {};
  constexpr size_t kPrintInches = 7;
  // Rounded up so the widest line fits: 132 columns give (132 + 6) / 7 = 19 cpi, room for 133,
  // while 18 would hold 126.
  const size_t cpi = (widest + kPrintInches - 1) / kPrintInches;
  return {"-o", "cpi=" + std::to_string(cpi)};
}

// Answers 1 only while it does not know where to write an answer; from there on it returns 0 and
// an error goes into the answer file as a code and a text.
int RunPrintHelper(const std::string& commandFile) {
  bool ok = false;
  const std::string bytes = ReadAll(NativePath(commandFile), ok);
  if (!ok) return 1;
  std::string service, printer, file, out, image;
  for (const std::string& line : SplitLines(bytes)) {
    // Splitting at the first "=" keeps later ones in the value; lines without one, such as
    // "[Extprint]", are passed over.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "Sluzba") service = value;
    else if (key == "Tiskarna") printer = value;
    else if (key == "Soubor") file = value;
    else if (key == "Vystup") out = value;
    else if (key == "FormularImg") image = value;
  }
  if (out.empty()) return 1;
  const std::string answer = NativePath(out);
  const std::string scratch = answer + ".LOG";
  if (service == "SeznamTiskaren") {
    std::vector<std::string> names;
    const std::string lpstat = ui::FindProgram("lpstat");
    // lpstat -e lists the destinations one to a line. If it is missing or fails, the answer is an
    // empty list, and the user can still pick the default printer.
    if (!lpstat.empty() && SpawnWait({lpstat, "-e"}, scratch) == 0) {
      bool read = false;
      for (const std::string& l : SplitLines(ReadAll(scratch, read)))
        if (!common::TrimText(l).empty()) names.push_back(Utf8ToKamenicky(common::TrimText(l)));
    }
    std::error_code ec;
    fs::remove(scratch, ec);
    // The "0" fills the second line, which ParsePrinterList skips; without it the first printer
    // would be lost.
    std::vector<std::string> lines = {std::to_string(names.size()), "0"};
    lines.insert(lines.end(), names.begin(), names.end());
    WriteAnswer(answer, lines);
    return 0;
  }
  if (service != "TiskSouboru") {
    WriteAnswer(answer, {"3001", K(": neznámá služba "_kam) + service});
    return 0;
  }
  if (!image.empty() && !FileExists(image)) {
    WriteAnswer(answer, {"5003", image});
    return 0;
  }
  const std::string lp = ui::FindProgram("lp");
  if (lp.empty()) {
    WriteAnswer(answer, {"5001", K("Tiskárna není k dispozici: tiskový systém CUPS (program lp) nebyl nalezen."_kam)});
    return 0;
  }
  std::error_code ec;
  bool readOk = false;
  const std::string kam = ReadAll(NativePath(file), readOk);
  if (!readOk) {
    WriteAnswer(answer, {"5002", K("Soubor pro tisk nelze přečíst: "_kam) + file});
    return 0;
  }
  const std::string queue = KamenickyToUtf8(printer);
  std::vector<std::string> argv = {lp};
  if (!queue.empty()) argv.insert(argv.end(), {"-d", queue});
  // A raw queue takes the file as the program wrote it: the printer
  // definition's codes and the printer's code page. A queue that renders
  // its jobs reads text as UTF-8, so it gets a converted copy.
  std::string path;
  // An empty queue is resolved to the default destination first, as that one may be raw too.
  if (IsRawCupsQueue(CupsDestination(queue))) {
    argv.insert(argv.end(), {"-o", "raw", fs::absolute(NativePath(file), ec).string()});
  } else {
    path = answer + ".TXT";
    WriteAll(path, CupsTextJob(kam));
    // Measured on the Kamenický text, where a character is one byte; in the UTF-8 copy accented
    // letters would make lines look wider.
    for (std::string& o : TextJobWidthOptions(kam)) argv.push_back(std::move(o));
    argv.push_back(path);
  }
  const TCupsPrintResult r = PrintOnCups(argv, scratch);
  // The copy has to exist until lp has taken it, so it goes only after PrintOnCups is back.
  if (!path.empty()) fs::remove(path, ec);
  const std::string where = printer.empty() ? K("Výchozí tiskárna"_kam) : printer;
  switch (r.outcome) {
    case TCupsPrintResult::coPrinted: WriteAnswer(answer, {"1001", where}); break;
    case TCupsPrintResult::coWaiting: WriteAnswer(answer, {"1001", where + "~" + CupsProblemText(r, true)}); break;
    case TCupsPrintResult::coFailed: WriteAnswer(answer, {"5002", CupsProblemText(r, true)}); break;
    case TCupsPrintResult::coRefused:
      // A negative lpStatus means lp never started, hence 5001; otherwise lp ran and turned the
      // job down.
      WriteAnswer(answer, {r.lpStatus < 0 ? "5001" : "5002", r.said.empty() ? K("Tisk se nezdařil."_kam) : r.said});
      break;
  }
  return 0;
}

}  // namespace orb::shell
