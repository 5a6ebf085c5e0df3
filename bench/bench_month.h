// What the benches over a generated month share: the month's documents as
// the dBASE pair of the import with hledger's journal of the same postings
// (and the postings' own sums), the program's start in a folder, the child
// processes of the steps, hledger's run, and the floors' plain passes.
#pragma once
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "bench/bench_folder.h"
#include "bench/bench_times.h"
#include "closing/core/monthly_processing.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "exchange/core/dbf_file.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/documents_dbf.h"
#include "ledger/core/documents_dbf_exchange.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "platform/console.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "runs/monthly_processing.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

extern char** environ;

// Under callgrind started with --instr-atstart=no only the timed step (the
// processing, a report) is measured, and the rest of the bench runs
// uninstrumented.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORB_BENCH_PROFILE_ON() CALLGRIND_START_INSTRUMENTATION
#define ORB_BENCH_PROFILE_OFF() CALLGRIND_STOP_INSTRUMENTATION
#else
#define ORB_BENCH_PROFILE_ON()
#define ORB_BENCH_PROFILE_OFF()
#endif

namespace orb::bench {

using Clock = std::chrono::steady_clock;

// The bench's name in its failures.
inline const char* BenchName = "processing bench";

inline constexpr int kAccounts = 2000;
// The documents of a month at most: their internal numbers (CISLOVETY)
// have six digits.
inline constexpr int kMostDocuments = 999999;
inline constexpr uint32_t kSeed = 20240301;

// A console without a device: nothing is shown, no input ever comes.
class TNoDevice : public platform::TConsoleBackend {
 public:
  void Present(const platform::TScreenBuffer&, int, int, platform::TCursorShape) override {}
  bool Poll(platform::TConsoleEvent&, int) override { return false; }
};

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", BenchName, what.c_str());
  std::fflush(stderr);
  _exit(1);
}

inline std::string AccountOf(int k) {
  char b[8];
  std::snprintf(b, sizeof b, "%06d", (1 + k % 6) * 100000 + k);
  return b;
}

inline std::string Cents(int64_t c) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%lld.%02lld", c < 0 ? "-" : "", (long long)(std::llabs(c) / 100),
                (long long)(std::llabs(c) % 100));
  return b;
}

inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A regular file of a folder as the floor needs it: size and change time.
struct TFileState {
  uintmax_t size = 0;
  int64_t changed = 0;  // ns
  bool operator!=(const TFileState& o) const { return size != o.size || changed != o.changed; }
};

// The regular files under the folder by their path relative to it.
inline std::map<std::string, TFileState> FilesOf(const std::string& dir) {
  std::map<std::string, TFileState> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat st {};
    if (!e.is_regular_file() || ::stat(e.path().c_str(), &st) != 0) continue;
    out[std::filesystem::relative(e.path(), dir).string()] = {
        uintmax_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return out;
}

// The files of `after` that are new or changed against `before`, with
// their sizes, one "<tag> <size> <path>" a line.
inline void WriteChangedFiles(std::ostream& out, char tag, const std::map<std::string, TFileState>& before,
                              const std::map<std::string, TFileState>& after, const std::vector<std::string>& skip) {
  for (const auto& [name, state] : after) {
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    const auto it = before.find(name);
    if (it == before.end() || it->second != state) out << tag << ' ' << state.size << ' ' << name << '\n';
  }
}

// The folder of a bench run's work files, a fresh one of its own
// (FreshBenchFolder). The program names its files by paths of at most 67
// characters: the link file of a run, <root>/999999/run0\DATA0324\SPOJ0324,
// leaves the root 37 of them.
inline std::string BenchRoot(const std::string& prefix) {
  std::string root = FreshBenchFolder(prefix, 37);
  if (root.empty()) Fail("no folder of its own for the work files");
  return root;
}

// The sizes in documents of ORB_BENCH_DOCUMENTS (comma-separated, default
// 10000,100000), each at most a month's kMostDocuments.
inline std::vector<int> BenchSizes() {
  const char* sizes = std::getenv("ORB_BENCH_DOCUMENTS");
  std::vector<int> out;
  std::string list = sizes ? sizes : "10000,100000";
  for (size_t at = 0; at <= list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    const std::string size = list.substr(at, comma - at);
    if (const int n = std::atoi(size.c_str()); n > kMostDocuments)
      Fail("a month holds at most " + std::to_string(kMostDocuments) + " documents, not " + size +
           " (the documents' internal numbers have six digits)");
    else if (n > 0) out.push_back(n);
    at = comma + 1;
  }
  return out;
}

// The repetitions per size of ORB_BENCH_REPEAT (default 3).
inline int BenchRepetitions() {
  const char* repeat = std::getenv("ORB_BENCH_REPEAT");
  return std::max(1, repeat ? std::atoi(repeat) : 3);
}

// The program's start as the bench needs it, in the folder: the engine
// with the program's page buffers, the period 03-24, the ledger and the
// levels 2, 3 and 17 on.
inline void StartProgram(const std::string& dir, platform::TConsoleBackend& device) {
  std::filesystem::current_path(dir);
  platform::InitConsole(&device, 80, 25);
  ProgramLogHook.Set([](std::string_view) {});
  WarningHook.Set([](std::string_view t) { std::fprintf(stderr, "warning: %s\n", KamenickyToUtf8(t).c_str()); });
  shell::SetProgramDirectoryOverride(dir);
  if (recfile::EngineInit(0, recfile::EngineProgramPageBuffers) < 8) Fail("the record engine cannot start");
  common::PeriodSettings.ucetniObdobi = "03-24";
  shell::Naming().UcetniObdobi = "03-24";
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  std::memcpy(ins.DocKindLetters, "DOBUP", 5);
  ins.PlaceOfEntryCode = 'A';
  ins.UctovatUcetDokl = 1;
  ins.InsHlavKniha = 1;
  ins.InsVyslStred = 1;   // level 2
  ins.InsVyslStrVyk = 1;  // level 3
  ins.InsKomplKlic = 1;   // level 17
  common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
}

// The program's start with its screens, as a command run from the menu
// needs it: the lists' and dialogs' state reset and their keys bound, the
// selection file open in the folder.
inline void StartScreens(const std::string& dir, platform::TConsoleBackend& device) {
  StartProgram(dir, device);
  ui::ResetWindows();
  ui::ResetColorSets();
  common::ResetCodePageSettings();
  ui::ResetEntryState();
  ui::ResetPictureState();
  ui::ResetDialogState();
  ui::ResetMouse();
  ui::InitPictureCharSets();
  ui::BindEntryScreenKeys();
  ui::ResetKeyTables();
  ui::BindPickListKeys();
  ui::BindMenuKeys();
  ui::SetTextAttr(0x07);
  ui::ResetBrowseAccess();
  ui::ResetRecordForm();
  ui::ResetBrowseRowsState();
  ui::ResetBrowseHooks();
  ui::SetStandardBrowseHooks();
  ui::ResetBrowseLoop();
  ui::ResetBrowseCommands();
  if (!ui::SetBrowseKeyCommands()) Fail("the list's keys cannot be set");
  recfile::ResetSelectionState();
  recfile::SelectionFileHook.Set([dir] { return dir + "/VYBER"; });
  recfile::OpenSelectionFile();
}

// The program's end in a bench step: the selection file closed where it is
// open, the engine and the console ended. Answers the peak memory of the
// process so far, in KiB.
inline long StopProgram() {
  if (recfile::SelectionState.SelectionOpen) recfile::CloseSelectionFile();
  recfile::EngineDone();
  platform::ResetConsole();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// The month of the inputs imported and processed in the folder, untimed,
// as the processing bench times it: the dBASE import confirmed as it
// stands, then the monthly run. Answers the documents taken in.
inline int32_t ImportAndProcess(const std::string& inputs, const std::string& dir) {
  TNoDevice device;
  StartProgram(dir, device);
  for (const std::string& name : {ledger::DocumentHeaderDbfName(), ledger::DocumentLineDbfName()})
    std::filesystem::create_hard_link(inputs + "/" + name, dir + "/" + name);
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) { return true; });
  if (ledger::OpenAccountingDocumentFiles() != 0) Fail("the document files cannot be created");
  ledger::ImportAccountingDocumentsDbf();
  if (exchange::DbfExchangeStatus() != exchange::kExchangeDone) Fail("the import stopped");
  const int32_t headers = recfile::UsedRecordCount(ledger::DocumentWorkArea().HeaderFile);
  ledger::CloseAccountingDocumentFiles();
  if (!closing::MonthlyProcessing(false)) Fail("the monthly run stopped");
  closing::CloseProcessingWindow();
  StopProgram();
  return headers;
}

// The files of one size, written once: the dBASE pair of the documents,
// hledger's journal of the same postings, and their sums by account
// (sums.txt: the balance; turnovers.txt: the debits and the credits in
// hundredths). Answers the number of lines.
inline int64_t WriteInputs(const std::string& dir, int count) {
  TNoDevice device;
  StartProgram(dir, device);
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> account(0, kAccounts - 1), cents(1, 99999999), centre(1, 12), side(0, 1),
      day(1, 31), lineCount(1, 4);
  // The documents' VAT, drawn apart from the postings so that those stay
  // what the seed gave them before.
  std::mt19937 vatRng(kSeed ^ 0xDA7u);
  std::uniform_int_distribution<int> vatKind(0, 5);
  exchange::TDbfFile head(dir + "/" + ledger::DocumentHeaderDbfName()),
      lines(dir + "/" + ledger::DocumentLineDbfName());
  ledger::DefineDocumentHeaderDbfFields(head);
  ledger::DefineDocumentLineDbfFields(lines);
  head.DbfCreate();
  lines.DbfCreate();
  if (head.DbfTakeError() != 0 || lines.DbfTakeError() != 0) Fail("the dBASE files cannot be created");
  std::ofstream j(dir + "/month.journal");
  // The balance of each account in hundredths, as the postings give it: the
  // oracle where hledger is not run.
  std::map<std::string, int64_t> sums;
  // The debits and credits of each account in hundredths: the oracle of
  // the reports' turnovers.
  std::map<std::string, std::pair<int64_t, int64_t>> turnovers;
  int64_t written = 0;
  for (int n = 1; n <= count; ++n) {
    ledger::TAccountingDocumentHeader h{};
    const std::string controlling = AccountOf(account(rng));
    const int k = lineCount(rng);
    std::vector<int64_t> amounts;
    int64_t sum = 0;
    for (int i = 0; i < k; ++i) sum += amounts.emplace_back(cents(rng));
    const bool onDebit = side(rng) == 0;
    h.CISLOVETY = std::to_string(n);
    h.DOKLAD = std::to_string(n);
    h.SUAUR = controlling;
    h.KC_MADATI = onDebit ? double(sum) / 100 : 0.0;
    h.KC_DAL = onDebit ? 0.0 : double(sum) / 100;
    h.POCETRADKU = uint8_t(k);
    h.DATVYST = common::DMYToDate(int16_t(day(rng)), 3, 2024);
    h.DATSPLAT = common::DMYToDate(29, 3, 2024);
    h.VARSYMBOL = std::to_string(n);
    h.TEXTPLATBY = "Generovaný doklad"_kam;
    // Two documents in three are taxable supplies on their issue date: their
    // sum is the price with VAT at the basic rate (21 %, three in four of
    // them) or the reduced one (12 %).
    if (const int kind = vatKind(vatRng); kind < 4) {
      const bool basic = kind < 3;
      const int64_t base = std::llround(double(sum) * 100 / (basic ? 121 : 112));
      h.DATUSKUTZP = h.DATVYST;
      (basic ? h.ZAKL_DPH_2 : h.ZAKL_DPH_5) = double(base) / 100;
      (basic ? h.DPH_23 : h.DPH_5) = double(sum - base) / 100;
    }
    ledger::NormalizeDocumentHeader(h);
    ledger::WriteDocumentHeaderDbf(head, h);
    head.DbfAppendRecord();
    for (int i = 1; i <= k; ++i) {
      ledger::TAccountingDocumentLine l{};
      l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), i);
      const std::string other = AccountOf(account(rng));
      l.SUAUS = other;
      const int64_t a = amounts[size_t(i - 1)];
      l.CASTKA = double(a) / 100;
      l.ZAVSTRED = std::to_string(centre(rng));
      l.VYKON = std::to_string(centre(rng));
      l.TEXTRADKU = "Řádek"_kam;
      ledger::NormalizeDocumentLine(l);
      ledger::WriteDocumentLineDbf(lines, l);
      lines.DbfAppendRecord();
      const std::string& debit = onDebit ? controlling : other;
      const std::string& credit = onDebit ? other : controlling;
      j << "2024-03-15 p" << n << '.' << i << "\n    a" << debit << "  " << Cents(a) << "\n    a" << credit << "  "
        << Cents(-a) << "\n\n";
      sums[debit] += a;
      sums[credit] -= a;
      turnovers[debit].first += a;
      turnovers[credit].second += a;
      ++written;
    }
  }
  head.DbfDone();
  lines.DbfDone();
  if (head.DbfTakeError() != 0 || lines.DbfTakeError() != 0) Fail("the dBASE files cannot be written");
  std::ofstream sumsOut(dir + "/sums.txt");
  for (const auto& [account, cents] : sums) sumsOut << account << ' ' << Cents(cents) << '\n';
  std::ofstream turnoversOut(dir + "/turnovers.txt");
  for (const auto& [account, sides] : turnovers)
    turnoversOut << account << ' ' << sides.first << ' ' << sides.second << '\n';
  StopProgram();
  return written;
}

// A UTF-8 text filled with blanks to the width in characters.
inline std::string Padded(std::string text, size_t width) {
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  if (chars < width) text.append(width - chars, ' ');
  return text;
}

// Makes what the bench itself wrote so far (the inputs, the runs before)
// durable, so that no timed step waits for the disk on the bench's behalf:
// a step's first commit would otherwise also write out whatever else of
// the same file system is still only in memory.
inline void SettleWrites(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0 || ::syncfs(fd) != 0) Fail("the bench cannot make its files durable in " + dir);
  ::close(fd);
}

inline void SyncWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0 || ::fdatasync(fd) != 0) Fail("the floor cannot make " + path + " durable");
  ::close(fd);
}

inline void ReadWhole(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) Fail("the floor cannot read " + path);
  while (::read(fd, buffer.data(), buffer.size()) > 0) {}
  ::close(fd);
}

inline void WriteSized(const std::filesystem::path& path, uintmax_t size, const std::vector<char>& buffer) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail("the floor cannot write " + path.string());
  for (uintmax_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, buffer.data(), size_t(std::min<uintmax_t>(buffer.size(), size - done)));
    if (n <= 0) Fail("the floor cannot write " + path.string());
    done += uintmax_t(n);
  }
  ::close(fd);
}

// A child process for part of the run; its answer comes back through a pipe.
template <typename T, typename F>
inline T InChild(F&& work) {
  int p[2];
  if (pipe(p) != 0) Fail("no pipe");
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) Fail("no process");
  if (pid == 0) {
    close(p[0]);
    const T answer = work();
    if (write(p[1], &answer, sizeof answer) != sizeof answer) _exit(3);
    std::fflush(stdout);
    _exit(0);
  }
  close(p[1]);
  T answer{};
  const bool got = read(p[0], &answer, sizeof answer) == sizeof answer;
  close(p[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
  return answer;
}

struct THledgerRun {
  double seconds = 0, cpu = 0;
  long peakKiB = 0;
};

// hledger with the arguments, its standard output in the output file; the
// time from its start to its end, with its CPU time and peak memory.
inline THledgerRun RunHledger(const std::vector<std::string>& arguments, const std::string& out) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = {"hledger"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const double c0 = CpuSeconds(RUSAGE_CHILDREN);
  const auto t0 = Clock::now();
  if (posix_spawnp(&pid, "hledger", &fa, nullptr, argv.data(), environ) != 0)
    Fail("hledger cannot be started (Debian package hledger)");
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  const auto t1 = Clock::now();
  const double c1 = CpuSeconds(RUSAGE_CHILDREN);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("hledger failed");
  return {Seconds(t0, t1), c1 - c0, ru.ru_maxrss};
}

// hledger's balances by account, read from its CSV output.
inline std::map<std::string, double> HledgerBalances(const std::string& csv) {
  std::map<std::string, double> balances;
  std::ifstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    // "account","balance"
    const size_t c = line.find("\",\"");
    if (line.size() < 4 || line[0] != '"' || c == std::string::npos) continue;
    const std::string name = line.substr(1, c - 1);
    if (name.size() != 7 || name[0] != 'a' || name == "account") continue;  // the heading row
    std::string value = line.substr(c + 3);
    if (!value.empty() && value.back() == '"') value.pop_back();
    balances[name.substr(1)] = std::strtod(value.c_str(), nullptr);
  }
  return balances;
}

// The balances of the generated postings by account (sums.txt).
inline std::map<std::string, double> PostedSums(const std::string& file) {
  std::map<std::string, double> sums;
  std::ifstream in(file);
  std::string account;
  double balance = 0;
  while (in >> account >> balance) sums[account] = balance;
  return sums;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The memory the machine has available now (MemAvailable), in KiB; 0 when
// it cannot be told.
inline long AvailableKiB() {
  std::ifstream in("/proc/meminfo");
  std::string name, unit;
  long kib = 0;
  while (in >> name >> kib >> unit)
    if (name == "MemAvailable:") return kib;
  return 0;
}

// hledger's peak memory over the bench's journal, about 7.6 KiB a line on
// this machine (its balance; its register some 11), for a first size.
inline constexpr double kHledgerKiBPerLine = 8;

// Whether hledger runs at a size of `lines` lines, after a size of
// `beforeLines` where its peak was `beforePeakKiB` (0 for a first size):
// that peak grown with the lines (for a first size kHledgerKiBPerLine a
// line) must lie within three quarters of the memory available. The reason
// where it does not.
inline bool HledgerFits(int64_t lines, int64_t beforeLines, long beforePeakKiB, std::string& why) {
  const bool measured = beforePeakKiB > 0 && beforeLines > 0;
  const double need =
      measured ? double(beforePeakKiB) * double(lines) / double(beforeLines) : kHledgerKiBPerLine * double(lines);
  const long available = AvailableKiB();
  if (available > 0 && need <= 0.75 * double(available)) return true;
  char b[160];
  std::snprintf(b, sizeof b, "it would take about %.1f GiB, the machine has %.1f GiB available", need / 1048576,
                double(available) / 1048576);
  why = b;
  return false;
}

// Whether the two files hold the same bytes, read 1 MiB at a time; with
// `protocol` the first line of each aside.
inline bool SameBytes(const std::string& a, const std::string& b, bool protocol) {
  std::ifstream in[2] = {std::ifstream(a, std::ios::binary), std::ifstream(b, std::ios::binary)};
  if (protocol)
    for (std::ifstream& f : in) f.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  std::vector<char> buffer[2] = {std::vector<char>(size_t(1) << 20), std::vector<char>(size_t(1) << 20)};
  for (;;) {
    for (int i = 0; i < 2; ++i) in[i].read(buffer[i].data(), std::streamsize(buffer[i].size()));
    if (in[0].gcount() != in[1].gcount() ||
        !std::equal(buffer[0].begin(), buffer[0].begin() + in[0].gcount(), buffer[1].begin()))
      return false;
    if (in[0].gcount() == 0 || !in[0] || !in[1]) return in[0].eof() == in[1].eof();
  }
}

// What a comparison of two folders found: the number of files, and the
// first that differs (empty when none does).
struct TComparison {
  int files = 0;
  char differs[200] = {};
};

// The regular files under the folder, byte for byte as those under the
// other (the first line of the processing's protocol aside, which holds
// the clock time of the run).
inline TComparison CompareFolders(const std::string& dir, const std::string& other) {
  std::vector<std::string> names[2];
  for (int side = 0; side < 2; ++side) {
    const std::string& root = side == 0 ? dir : other;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file()) names[side].push_back(std::filesystem::relative(e.path(), root).string());
    std::sort(names[side].begin(), names[side].end());
  }
  TComparison c;
  c.files = int(names[0].size());
  std::string differs;
  if (names[0] != names[1]) differs = "not the same files";
  for (const std::string& name : names[0])
    if (differs.empty() && !SameBytes(dir + "/" + name, other + "/" + name, name.find("ZPR_") != std::string::npos))
      differs = name;
  std::snprintf(c.differs, sizeof c.differs, "%s", differs.c_str());
  return c;
}

}  // namespace orb::bench
