// What a user waits for over a month's books, beside hledger over the same
// postings as the outside oracle: N generated accounting documents (1 to 4
// lines each over 2,000 accounts, fixed seed) come as the dBASE pair
// DOK<period>H.DBF / DOK<period>R.DBF, and are
//   (a) imported through the documents' dBASE import (the document files
//       opened, the import, the files closed),
//   (b) processed by the monthly run with the ledger and the levels 2, 3
//       and 17 on,
//   (c) both,
// with the program's own engine settings (128 page buffers), against
// `hledger -f month.journal bal` with its parsing. Before any ratio is
// printed, every account's month turnover MO_MADATI - MO_DAL must equal
// hledger's balance to 0.01, the level-1 debits the credits, and every
// document and line must have come in.
//
// Beside hledger each step has its floor on this machine: one pass that
// reads the step's input files whole and writes files of the names and
// sizes the step left behind (new or changed), without any logic. The
// import's inputs are the dBASE pair, the processing's the document files
// the import wrote. Wall time and CPU time (user + system from getrusage:
// the program's own process, and hledger's as RUSAGE_CHILDREN of its run)
// are printed side by side, so that a loaded machine flatters neither side;
// the program's waits for fdatasync, which its CPU time does not show (the
// floor writes without them), are printed beside. So is the processing's
// floor with each file the processing created then made durable once
// (fdatasync), as the program's commits must: where the disk is slower
// than the processing's writes, its wall time is bound by that rather than
// by the pass alone.
//
// The list of the accounting documents is then opened over the imported
// files on a console without a device and paged through: the time from
// the command to the list waiting for its first key, and the time of one
// PgDn (from the key to the next key read), at every size, with the ratio
// of the last size to the first.
//
// Each size runs in processes of its own: one writes the files, then each
// repetition imports and processes in a fresh folder and runs hledger
// right after it, then the floors and the list; the medians are printed,
// and the peak memories. Before each repetition the files written so far
// are made durable (syncfs), so that the program's commits wait only for
// its own writes. hledger runs at a size only where the machine's
// available memory holds it (its peak at the size before grown with the
// lines, or a first size's lines at 8 KiB each, within three quarters of
// MemAvailable); where it does not, the books are checked against the sums
// of the generated postings alone, and the ratios to hledger are not
// printed. After the last size each size is set beside the one before: the
// growth of the import's and the processing's time against the growth of
// the work (the lines), and of the peak memory.
//
// ORB_BENCH_DIR is where the run makes its own folder of work files,
// removed at the end (default /tmp; /tmp where it is too long for the
// program's file names),
// ORB_BENCH_DOCUMENTS the sizes, comma-separated (default 10000,100000),
// ORB_BENCH_REPEAT the repetitions per size (default 3),
// ORB_BENCH_PAGES the pages of the list (default 200),
// ORB_BENCH_KEEP a folder that keeps the files of each size's first run
// (in <folder>/<documents>), to compare them byte for byte between builds,
// ORB_BENCH_COMPARE a folder kept so by another build: each size's first
// run must leave every file byte for byte as there (the first line of the
// processing's protocol, which holds the clock time of the run, aside).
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
#include <sstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "bench/bench_month.h"
#include "bench/bench_times.h"
#include "closing/core/document_transfer.h"
#include "closing/core/monthly_processing.h"
#include "runs/monthly_processing.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/documents_dbf.h"
#include "ledger/core/documents_dbf_exchange.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/screens/document_module.h"
#include "records/ledger/general_ledger.h"
#include "records/ledger/link_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shared_texts.h"
#include "common/codepage.h"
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
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"

namespace {

using namespace orb::bench;
using namespace orb;

// The level-1 turnovers of the processed ledger by account.
std::map<std::string, double> LedgerBalances(double& md, double& dal) {
  if (!ledger::OpenGeneralLedger()) Fail("the ledger cannot be opened");
  std::map<std::string, double> out;
  recfile::TRecordFile* f = ledger::GeneralLedger().File;
  md = dal = 0;
  for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
    ledger::TLedgerRecord r;
    if (!recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) || recfile::IsPointerSet(&r) || r.TYPMATSOUB != 1)
      continue;
    md += r.MO_MADATI.ToDouble();
    dal += r.MO_DAL.ToDouble();
    out[r.PS_UCET.str()] += r.MO_MADATI.ToDouble() - r.MO_DAL.ToDouble();
  }
  ledger::CloseGeneralLedger();
  return out;
}

struct TOurRun {
  double import = 0, processing = 0, open = 0;
  double importCpu = 0, processingCpu = 0;
  double importSync = 0, processingSync = 0;  // of the wall time: waits for fdatasync
  int importSyncs = 0, processingSyncs = 0;
  long peakKiB = 0;
};

// The names of the dBASE pair, the inputs of the import.
std::vector<std::string> DbfPairNames() { return {ledger::DocumentHeaderDbfName(), ledger::DocumentLineDbfName()}; }

// One repetition of the program's part in a fresh folder beside the
// inputs: import, monthly run, then the ledger's balances written out
// (account, balance) with the level-1 sums and the counts taken in.
TOurRun RunOurs(const std::string& inputs, const std::string& dir, int documents, int64_t lines, bool showSteps) {
  TNoDevice device;
  StartProgram(dir, device);
  const std::vector<std::string> pair = DbfPairNames();
  for (const std::string& name : pair) std::filesystem::create_hard_link(inputs + "/" + name, dir + "/" + name);
  const std::map<std::string, TFileState> atStart = FilesOf(dir);
  // The import as the user starts it: the dialog confirmed as it stands.
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) { return true; });

  // Every reading of the local time is kept; the time of day it answers is
  // the reading's index, so that a step's start and end index the readings.
  std::vector<Clock::time_point> readings;
  struct TRecordingClock : platform::TClock {
    platform::TClock& real;
    std::vector<Clock::time_point>& readings;
    TRecordingClock(platform::TClock& r, std::vector<Clock::time_point>& v) : real(r), readings(v) {}
    uint64_t MonotonicMs() override { return real.MonotonicMs(); }
    uint64_t MonotonicUs() override { return real.MonotonicUs(); }
    void SleepMs(uint32_t ms) override { real.SleepMs(ms); }
    void SleepUs(uint32_t us) override { real.SleepUs(us); }
    platform::TLocalTime Now() override {
      platform::TLocalTime t = real.Now();
      const uint32_t s = uint32_t(readings.size());
      readings.push_back(Clock::now());
      t.hour = int(s / 3600), t.minute = int(s / 60 % 60), t.second = int(s % 60), t.hundredths = 0;
      return t;
    }
  } recordingClock(platform::Clock(), readings);
  const platform::TClockScope runClock(recordingClock);

  TOurRun r;
  TTimedSyncs syncs;
  const platform::TFileSystemScope timedSyncs(syncs);
  const double c0 = CpuSeconds(RUSAGE_SELF);
  const auto i0 = Clock::now();
  if (ledger::OpenAccountingDocumentFiles() != 0) Fail("the document files cannot be created");
  ledger::ImportAccountingDocumentsDbf();
  if (exchange::DbfExchangeStatus() != exchange::kExchangeDone) Fail("the import stopped");
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  const int32_t headers = recfile::UsedRecordCount(w.HeaderFile), taken = recfile::UsedRecordCount(w.LineFile);
  ledger::CloseAccountingDocumentFiles();
  const auto i1 = Clock::now();
  r.importCpu = CpuSeconds(RUSAGE_SELF) - c0;
  r.importSync = syncs.Seconds();
  r.importSyncs = syncs.calls;
  const std::map<std::string, TFileState> imported = FilesOf(dir);
  if (headers != documents || taken != lines)
    Fail("the import took " + std::to_string(headers) + " documents and " + std::to_string(taken) + " lines of " +
         std::to_string(documents) + " and " + std::to_string(lines));

  // Opening the documents again, as their list does.
  const auto o0 = Clock::now();
  if (ledger::OpenAccountingDocumentFiles() != 0) Fail("the document files cannot be opened");
  const auto o1 = Clock::now();
  ledger::CloseAccountingDocumentFiles();
  r.open = Seconds(o0, o1);

  const double c1 = CpuSeconds(RUSAGE_SELF);
  const double s1 = syncs.Seconds();
  const int n1 = syncs.calls;
  const auto p0 = Clock::now();
  ORB_BENCH_PROFILE_ON();
  if (!closing::MonthlyProcessing(false)) Fail("the monthly run stopped");
  ORB_BENCH_PROFILE_OFF();
  const auto p1 = Clock::now();
  r.processingCpu = CpuSeconds(RUSAGE_SELF) - c1;
  r.processingSync = syncs.Seconds() - s1;
  r.processingSyncs = syncs.calls - n1;
  closing::CloseProcessingWindow();
  {
    // What each step left behind, for the floor: the import's files against
    // the start, the processing's against the imported state.
    const std::map<std::string, TFileState> processed = FilesOf(dir);
    std::ofstream files(dir + "/floor.txt");
    for (const std::string& name : pair) files << "D 0 " << name << '\n';
    WriteChangedFiles(files, 'I', atStart, imported, pair);
    WriteChangedFiles(files, 'P', imported, processed, pair);
  }
  r.import = Seconds(i0, i1);
  r.processing = Seconds(p0, p1);

  double md = 0, dal = 0;
  const std::map<std::string, double> ours = LedgerBalances(md, dal);
  if (std::fabs(md - dal) > 0.005)
    Fail("level 1: MD " + Cents(std::llround(md * 100)) + " != DAL " + Cents(std::llround(dal * 100)));
  std::ofstream out(dir + "/ours.txt");
  out.precision(17);
  out << md << "\n";
  for (const auto& [account, balance] : ours) out << account << " " << balance << "\n";
  if (showSteps)
    for (const closing::TMonthlyRunState::TStepRow& s : closing::MonthlyRun().Steps)
      if (s.Start < readings.size() && s.End < readings.size())
        std::printf("    %s %9.3f s\n", Padded(KamenickyToUtf8(s.Title), 40).c_str(),
                    Seconds(readings[s.Start], readings[s.End]));
  std::fflush(stdout);
  r.peakKiB = StopProgram();
  return r;
}

struct TFloorRun {
  double importWall = 0, importCpu = 0, processingWall = 0, processingCpu = 0;
  // The processing's pass, and then each file the processing created made
  // durable (fdatasync), as the program's commits make them.
  double durableWall = 0, durableCpu = 0;
};

// The floor of a run whose files the run's folder lists (floor.txt): the
// import's pass reads the dBASE pair and writes the import's files, the
// processing's reads those and writes the processing's, each in a 1 MiB
// buffer, in the empty folder `dir`.
TFloorRun RunFloor(const std::string& inputs, const std::string& run, const std::string& dir) {
  std::vector<std::string> pair;
  std::vector<std::pair<uintmax_t, std::string>> imported, processed;
  std::ifstream list(run + "/floor.txt");
  std::string line;
  while (std::getline(list, line)) {
    char tag = 0;
    unsigned long long size = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%c %llu %n", &tag, &size, &used) < 2 || used <= 0) continue;
    const std::string name = line.substr(size_t(used));
    if (tag == 'D') pair.push_back(name);
    if (tag == 'I') imported.emplace_back(size, name);
    if (tag == 'P') processed.emplace_back(size, name);
  }
  if (pair.size() != 2 || imported.empty() || processed.empty()) Fail("the run left no list of its files");
  std::vector<char> buffer(size_t(1) << 20, 'x');
  TFloorRun f;
  const double c0 = CpuSeconds(RUSAGE_SELF);
  const auto t0 = Clock::now();
  for (const std::string& name : pair) ReadWhole(inputs + "/" + name, buffer);
  for (const auto& [size, name] : imported) WriteSized(dir + "/" + name, size, buffer);
  const auto t1 = Clock::now();
  const double c1 = CpuSeconds(RUSAGE_SELF);
  for (const auto& [size, name] : imported) ReadWhole(dir + "/" + name, buffer);
  for (const auto& [size, name] : processed) WriteSized(dir + "/" + name, size, buffer);
  const auto t2 = Clock::now();
  const double c2 = CpuSeconds(RUSAGE_SELF);
  f.importWall = Seconds(t0, t1);
  f.importCpu = c1 - c0;
  f.processingWall = Seconds(t1, t2);
  f.processingCpu = c2 - c1;
  // A file the import left that the processing changed was written whole
  // by the pass above, where the program changes a few bytes of it: only
  // the files the processing created count here.
  for (const auto& [size, name] : processed)
    if (std::none_of(imported.begin(), imported.end(), [&](const auto& i) { return i.second == name; }))
      SyncWhole(dir + "/" + name);
  f.durableWall = Seconds(t1, Clock::now());
  f.durableCpu = CpuSeconds(RUSAGE_SELF) - c1;
  return f;
}

// The user of the document list: each wait of the program for a key gets
// the next key of the script and its start is noted; a look for keys typed
// ahead finds none (the user waits for the screen). After the script Esc.
class TListUser : public platform::TConsoleBackend {
 public:
  std::vector<uint16_t> script;
  std::vector<Clock::time_point> waits, given;
  std::vector<std::string> screens;  // the list's first row at each wait
  void Present(const platform::TScreenBuffer&, int, int, platform::TCursorShape) override {}
  bool Poll(platform::TConsoleEvent& ev, int waitMs) override {
    if (waitMs == 0) return false;
    waits.push_back(Clock::now());
    screens.push_back(platform::ReadScreenText(1, 4, 80));
    if (waits.size() > script.size() + 50) Fail("the document list does not end on Esc");
    ev = platform::TConsoleEvent{};
    ev.kind = platform::TConsoleEvent::kKey;
    ev.key = waits.size() <= script.size() ? script[waits.size() - 1] : platform::kKeyEsc;
    given.push_back(Clock::now());
    return true;
  }
};

struct TListRun {
  double open = 0, page = 0;
  long peakKiB = 0;
};

// The accounting documents' list over the run's imported files: opened as
// its command opens it (the document files, then the list up to its first
// wait for a key), Home, then `pages` times PgDn and Esc, after one
// untimed opening. Answers the time
// of the opening and the median time of a page.
TListRun RunList(const std::string& dir, int pages) {
  TListUser user;
  StartScreens(dir, user);
  QuestionHook.Set([](std::string_view) { return true; });
  ledger::DocumentMode() = 2;
  // One opening left at once first: the files a unit makes on the first
  // use of a list (its global register, written through to the disk) are
  // there before the timed opening, as in a unit in use.
  user.script = {platform::kKeyEsc};
  if (ledger::OpenAccountingDocumentFiles() != 0) Fail("the document files cannot be opened for the list");
  ledger::AccountingDocumentsModule();
  ledger::CloseAccountingDocumentFiles();
  user.script = {platform::kKeyHome};
  for (int i = 0; i < pages; ++i) user.script.push_back(platform::kKeyPgDn);
  user.script.push_back(platform::kKeyEsc);
  user.waits.clear();
  user.given.clear();
  user.screens.clear();
  const auto t0 = Clock::now();
  if (ledger::OpenAccountingDocumentFiles() != 0) Fail("the document files cannot be opened for the list");
  ledger::AccountingDocumentsModule();
  ledger::CloseAccountingDocumentFiles();
  if (user.given.size() < user.script.size()) Fail("the document list ended before its pages");
  // The row after Home, and after the pages: the list must have moved.
  if (user.screens[1] == user.screens[size_t(pages) + 1]) Fail("the document list did not page");
  TListRun r;
  r.open = Seconds(t0, user.waits[0]);
  std::vector<double> each;
  for (int i = 0; i < pages; ++i) each.push_back(Seconds(user.given[size_t(i + 1)], user.waits[size_t(i + 2)]));
  std::sort(each.begin(), each.end());
  r.page = each[each.size() / 2];
  r.peakKiB = StopProgram();
  return r;
}

// The ledger's balances of a run against the oracle's (named `by`); the
// number of accounts checked.
size_t CheckBalances(const std::string& oursFile, const std::map<std::string, double>& oracle, double& md,
                     const std::string& by) {
  std::map<std::string, double> ours;
  std::ifstream in(oursFile);
  in >> md;
  std::string account;
  double balance = 0;
  while (in >> account >> balance) ours[account] = balance;
  size_t checked = 0;
  for (const auto& [name, value] : oracle) {
    const auto it = ours.find(name);
    const double mine = it == ours.end() ? 0 : it->second;
    if (std::fabs(mine - value) > 0.01)
      Fail("account " + name + ": ledger " + std::to_string(mine) + ", " + by + " " + std::to_string(value));
    ++checked;
  }
  for (const auto& [name, value] : ours)
    if (!oracle.count(name) && std::fabs(value) > 0.01) Fail("account " + name + " is not in the list of " + by);
  return checked;
}

// What a size gives the rows set beside the next size.
struct TSizeFigures {
  int documents = 0;
  int64_t lines = 0;
  double import = 0, processing = 0, importCpu = 0, processingCpu = 0;
  double open = 0, page = 0;  // the document list
  long peakKiB = 0;           // ours
  long hledgerPeakKiB = 0;    // 0 where hledger was not run
};

TSizeFigures RunSize(const std::string& base, int documents, int repeat, int pages, const TSizeFigures* before) {
  const std::string inputs = base + "/inputs";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(inputs);
  const int64_t lines = InChild<int64_t>([&] { return WriteInputs(inputs, documents); });
  const std::string journal = inputs + "/month.journal";
  std::printf("documents %d, lines %lld, accounts %d (medians of %d paired runs)\n", documents, (long long)lines,
              kAccounts, repeat);
  std::string whyNot;
  const bool hledger = HledgerFits(lines, before ? before->lines : 0, before ? before->hledgerPeakKiB : 0, whyNot);
  if (!hledger) std::printf("  hledger: not run at this size (%s)\n", whyNot.c_str());
  const std::map<std::string, double> posted = PostedSums(inputs + "/sums.txt");
  std::vector<double> imports, runs, both, oracle, opens, importCpu, runCpu, bothCpu, oracleCpu;
  std::vector<double> floorImport, floorRun, floorBoth, floorImportCpu, floorRunCpu, floorBothCpu;
  std::vector<double> floorDurable, floorDurableCpu;
  std::vector<double> listOpens, listPages, importSync, runSync;
  int importSyncs = 0, runSyncs = 0;
  long ourPeak = 0, hledgerPeak = 0, listPeak = 0;
  size_t checked = 0;
  double md = 0;
  std::string compared;
  for (int r = 0; r < repeat; ++r) {
    const std::string dir = base + "/run" + std::to_string(r), floor = base + "/floor";
    std::filesystem::create_directories(dir);
    SettleWrites(base);
    const TOurRun ours = InChild<TOurRun>([&] { return RunOurs(inputs, dir, documents, lines, r == 0); });
    if (const char* keep = std::getenv("ORB_BENCH_KEEP"); keep && *keep && r == 0) {
      const std::string kept = std::string(keep) + "/" + std::to_string(documents);
      std::filesystem::remove_all(kept);
      std::filesystem::create_directories(kept);
      std::filesystem::copy(dir, kept, std::filesystem::copy_options::recursive);
    }
    if (const char* other = std::getenv("ORB_BENCH_COMPARE"); other && *other && r == 0) {
      const std::string kept = std::string(other) + "/" + std::to_string(documents);
      if (!std::filesystem::is_directory(kept)) Fail("no files kept in " + kept + " to compare with");
      // In a process of its own, as every step: the bench's own memory
      // stays as it was for the steps after it.
      const TComparison c = InChild<TComparison>([&] { return CompareFolders(dir, kept); });
      if (c.differs[0] != 0) Fail("the run's files differ from those in " + kept + ": " + c.differs);
      compared = std::to_string(c.files) + " files byte for byte as in " + kept;
    }
    checked = CheckBalances(dir + "/ours.txt", posted, md, "the postings' sums");
    if (hledger) {
      const THledgerRun h = RunHledger({"-f", journal, "bal", "--flat", "-O", "csv"}, dir + "/balances.csv");
      checked = CheckBalances(dir + "/ours.txt", HledgerBalances(dir + "/balances.csv"), md, "hledger");
      oracle.push_back(h.seconds);
      oracleCpu.push_back(h.cpu);
      hledgerPeak = std::max(hledgerPeak, h.peakKiB);
    }
    std::filesystem::remove_all(floor);
    std::filesystem::create_directories(floor);
    const TFloorRun f = InChild<TFloorRun>([&] { return RunFloor(inputs, dir, floor); });
    std::filesystem::remove_all(floor);
    const TListRun list = InChild<TListRun>([&] { return RunList(dir, pages); });
    imports.push_back(ours.import);
    opens.push_back(ours.open);
    runs.push_back(ours.processing);
    both.push_back(ours.import + ours.processing);
    importCpu.push_back(ours.importCpu);
    runCpu.push_back(ours.processingCpu);
    bothCpu.push_back(ours.importCpu + ours.processingCpu);
    floorImport.push_back(f.importWall);
    floorRun.push_back(f.processingWall);
    floorDurable.push_back(f.durableWall);
    floorDurableCpu.push_back(f.durableCpu);
    floorBoth.push_back(f.importWall + f.processingWall);
    floorImportCpu.push_back(f.importCpu);
    floorRunCpu.push_back(f.processingCpu);
    floorBothCpu.push_back(f.importCpu + f.processingCpu);
    importSync.push_back(ours.importSync);
    runSync.push_back(ours.processingSync);
    importSyncs = ours.importSyncs;
    runSyncs = ours.processingSyncs;
    listOpens.push_back(list.open);
    listPages.push_back(list.page);
    ourPeak = std::max(ourPeak, ours.peakKiB);
    listPeak = std::max(listPeak, list.peakKiB);
    std::filesystem::remove_all(dir);
  }
  const auto row = [](const char* what, double wall, double cpu) {
    std::printf("  %s %9.3f   %9.3f\n", Padded(what, 26).c_str(), wall, cpu);
  };
  std::printf("  the books agree with %s on all %zu accounts; level-1 MD = DAL = %.2f\n",
              hledger ? "hledger" : "the postings' sums", checked, md);
  if (!compared.empty()) std::printf("  %s\n", compared.c_str());
  std::printf("  %s    wall s       cpu s\n", Padded("", 26).c_str());
  row("import (dBASE)", Median(imports), Median(importCpu));
  row("monthly processing", Median(runs), Median(runCpu));
  row("import + processing", Median(both), Median(bothCpu));
  if (hledger) row("hledger -f journal bal", Median(oracle), Median(oracleCpu));
  row("floor of the import", Median(floorImport), Median(floorImportCpu));
  row("floor of the processing", Median(floorRun), Median(floorRunCpu));
  row("the same, new files synced", Median(floorDurable), Median(floorDurableCpu));
  row("floor of both", Median(floorBoth), Median(floorBothCpu));
  if (hledger) {
    const double hl = Median(oracle), hlCpu = Median(oracleCpu);
    row("import \u00f7 hledger", Median(imports) / hl, Median(importCpu) / hlCpu);
    row("processing \u00f7 hledger", Median(runs) / hl, Median(runCpu) / hlCpu);
    row("both \u00f7 hledger", Median(both) / hl, Median(bothCpu) / hlCpu);
  }
  row("import \u00f7 floor", Median(imports) / Median(floorImport), Median(importCpu) / Median(floorImportCpu));
  row("processing \u00f7 floor", Median(runs) / Median(floorRun), Median(runCpu) / Median(floorRunCpu));
  row("processing \u00f7 durable floor", Median(runs) / Median(floorDurable), Median(runCpu) / Median(floorDurableCpu));
  row("both \u00f7 floor", Median(both) / Median(floorBoth), Median(bothCpu) / Median(floorBothCpu));
  std::printf(
      "  of the wall time, waits for the disk (fdatasync): import %d \u00d7 %.3f s, processing %d \u00d7 %.3f s\n",
      importSyncs, Median(importSync), runSyncs, Median(runSync));
  std::printf("  opening the document files %8.1f ms\n", Median(opens) * 1000);
  TSizeFigures figures;
  figures.documents = documents;
  figures.lines = lines;
  figures.import = Median(imports);
  figures.processing = Median(runs);
  figures.importCpu = Median(importCpu);
  figures.processingCpu = Median(runCpu);
  figures.open = Median(listOpens);
  figures.page = Median(listPages);
  figures.peakKiB = ourPeak;
  figures.hledgerPeakKiB = hledgerPeak;
  std::printf("  document list: opening %8.2f ms, one PgDn %8.3f ms (median of %d pages)\n", figures.open * 1000,
              figures.page * 1000, pages);
  if (hledger)
    std::printf("  peak memory: ours %ld KiB, the list %ld KiB, hledger %ld KiB\n", ourPeak, listPeak, hledgerPeak);
  else std::printf("  peak memory: ours %ld KiB, the list %ld KiB\n", ourPeak, listPeak);
  std::fflush(stdout);
  std::filesystem::remove_all(base);
  return figures;
}

// Each size beside the one before: how the times and the peak memory grew
// against the work (the lines).
void PrintGrowth(const std::vector<TSizeFigures>& sizes) {
  for (size_t i = 1; i < sizes.size(); ++i) {
    const TSizeFigures &a = sizes[i - 1], &b = sizes[i];
    std::printf(
        "%d documents beside %d: the lines %.2f\u00d7; import %.2f\u00d7 wall, %.2f\u00d7 cpu; processing "
        "%.2f\u00d7 wall, %.2f\u00d7 cpu; peak memory %.2f\u00d7\n",
        b.documents, a.documents, double(b.lines) / double(a.lines), b.import / a.import, b.importCpu / a.importCpu,
        b.processing / a.processing, b.processingCpu / a.processingCpu, double(b.peakKiB) / double(a.peakKiB));
  }
  if (sizes.size() > 1 && sizes.front().open > 0 && sizes.front().page > 0)
    std::printf("the document list at %d beside %d documents: opening %.2f\u00d7, one PgDn %.2f\u00d7\n",
                sizes.back().documents, sizes.front().documents, sizes.back().open / sizes.front().open,
                sizes.back().page / sizes.front().page);
}

}  // namespace

int main() {
  const std::string root = BenchRoot("orb_pb_");
  const int repetitions = BenchRepetitions();
  const char* pageCount = std::getenv("ORB_BENCH_PAGES");
  const int pages = std::max(1, pageCount ? std::atoi(pageCount) : 200);
  std::printf("the monthly books beside hledger: import, processing and both, parse included on both sides\n");
  std::vector<TSizeFigures> figures;
  for (const int n : BenchSizes())
    figures.push_back(
        RunSize(root + "/" + std::to_string(n), n, repetitions, pages, figures.empty() ? nullptr : &figures.back()));
  PrintGrowth(figures);
  std::error_code left;
  std::filesystem::remove(root, left);  // the root only, once each size's folder is gone
  return 0;
}
