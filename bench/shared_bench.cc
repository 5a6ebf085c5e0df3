// What sharing a table costs: one workload (adds, keyed lookups, updates of
// a key) on one table, run
//   - by one station with the table opened exclusively (no locks; one flush
//     at the end of each part),
//   - by one station with the table opened shared under a network kind:
//     every add and update in a write lock of its own (taken, published and
//     released each time), every lookup (the key, then its record) one
//     keyed read under one temporary read lock, as the record layer runs it,
//   - the same in save mode (the journal under the write lock),
//   - by one writer process doing the same beside three reader processes
//     that look keys up all the while (their lookups per second shown too).
// The shared-commit switch is off (the network default): nothing is forced
// to disk. Prints the time per operation and its ratio to exclusive mode.
//
// Then what a user saves: a whole accounting document of 10 lines (as the
// document editor's F2: the checks, the ledger's document save and both
// files flushed) and a bank statement of 10 lines (the statement editor's
// save), each into the period's files opened exclusively and then shared
// under a network kind, with the program's page buffers; the time per save
// and its ratio to exclusive. Last the whole document save on a folder
// seen through FUSE beside the same on the local disk, in both modes, and
// whether the files the share got are byte for byte the local disk's.
//
// Usage: orb_shared_bench [engine | saves | station]: all rows, or only the
// rows of single operations, or only those of whole saves, or only one
// station's exclusive and shared rows (for a profile of one part).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "bank/core/statement_entry.h"
#include "bank/core/statement_save.h"
#include "bench/bench_keys.h"
#include "bench/bench_times.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/documents/document_validation.h"
#include "ledger/core/document_lines.h"
#include "ledger/core/document_save.h"
#include "tests/recfile/fuse_mount.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "common/periods.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/keyed_read.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "recfile/shared_access.h"

namespace {

using namespace orb::recfile;
using orb::bench::K1;
using orb::bench::K2;
using Clock = std::chrono::steady_clock;

constexpr int kRecordLength = 64;
constexpr int kPageBuffers = 512;
constexpr int kAdds = 20000;
constexpr int kLookups = 50000;
constexpr int kUpdates = 10000;
constexpr int kReaders = 3;

std::string g_path;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed: engine error %d\n", what, int(EngineStatus().error));
    std::system("cat /proc/locks >&2; ls -li $(dirname $ORB_BENCH_DIR/x)/orb_shared_bench_*/ >&2");
    std::exit(1);
  }
}

enum class TMode { Exclusive, Shared, SharedSave };

struct TTimes {
  double add = 0, lookup = 0, update = 0;  // microseconds per operation
  double lockWait = 0;                     // microseconds per add or update spent taking the write lock
};

double Micro(Clock::time_point a, Clock::time_point b, int ops) {
  return std::chrono::duration<double, std::micro>(b - a).count() / ops;
}

// One station's run of the workload on a fresh table.
TTimes RunWorkload(TMode mode) {
  const bool shared = mode != TMode::Exclusive;
  TFileBlock* fb = nullptr;
  // Beside the readers, which open the table at the same moment, an open
  // refused as locked is tried again, as the readers do.
  for (int tries = 0; !EngineOpenFileBlock(fb, g_path, false, false, mode == TMode::SharedSave, shared); ++tries) {
    Check(EngineErrorClass() == ecLocked && tries < 5000, "open");
    usleep(500);
  }
  Clock::duration waited{};
  auto lock = [&] {
    if (!shared) return;
    const auto w0 = Clock::now();
    Check(EngineLockFileWrite(fb), "write lock");
    waited += Clock::now() - w0;
  };
  auto unlock = [&] {
    if (shared) Check(EngineUnlockFile(fb), "unlock");
  };
  TTimes t;
  uint8_t r[kRecordLength];
  auto t0 = Clock::now();
  for (int i = 0; i < kAdds; ++i) {
    const uint32_t v = uint32_t(i) * 7919u % uint32_t(kAdds);
    std::memset(r, 0, sizeof r);
    const std::string k1 = K1(v), k2 = K2(v);
    std::memcpy(r + 4, k1.data(), 8);
    std::memcpy(r + 12, k2.data(), 12);
    lock();
    int32_t n = 0;
    Check(EngineAddRecord(fb, n, r) != 0, "add record");
    Check(EngineAddKey(fb, 1, n, k1), "add key 1");
    Check(EngineAddKey(fb, 2, n, k2), "add key 2");
    unlock();
  }
  if (!shared) Check(EngineFlush(fb), "flush");
  auto t1 = Clock::now();
  t.add = Micro(t0, t1, kAdds);

  std::mt19937 rng(11);
  t0 = Clock::now();
  for (int i = 0; i < kLookups; ++i) {
    Check(EngineReadRecordByKey(fb, 1, K1(uint32_t(rng() % uint32_t(kAdds))), r) != 0, "keyed read");
  }
  t1 = Clock::now();
  t.lookup = Micro(t0, t1, kLookups);

  t0 = Clock::now();
  for (int i = 0; i < kUpdates; ++i) {
    const int32_t n = int32_t(1 + rng() % uint32_t(kAdds));
    lock();
    Check(EngineReadRecord(fb, n, r), "read");
    const std::string old(reinterpret_cast<char*>(r + 12), 12);
    const std::string now = K2(uint32_t(rng()));
    Check(EngineDeleteKey(fb, 2, n, old), "delete key");
    Check(EngineAddKey(fb, 2, n, now), "add key");
    std::memcpy(r + 12, now.data(), 12);
    Check(EngineWriteRecord(fb, n, r), "write");
    unlock();
  }
  if (!shared) Check(EngineFlush(fb), "flush");
  t1 = Clock::now();
  t.update = Micro(t0, t1, kUpdates);
  t.lockWait = std::chrono::duration<double, std::micro>(waited).count() / (kAdds + kUpdates);
  Check(EngineCloseFileBlock(fb), "close");
  return t;
}

void Start(uint8_t kind) {
  if (EngineStarted()) EngineDone();
  if (EngineInit(kind, kPageBuffers) < 8) {
    std::fprintf(stderr, "engine start failed: %d\n", int(EngineStatus().error));
    std::exit(1);
  }
}

void Fresh() {
  TKeyDescriptors d{};
  d[1] = {8, 0, 1, 0};
  d[2] = {12, 1, 1, 0};
  Check(EngineCreateFileBlock(g_path, kRecordLength, 2, d), "create");
}

// A reader process: lookups of the keys added so far until told to stop;
// writes its count of lookups and the seconds they took to the pipe.
void Reader(int stopFd, int outFd, int me) {
  Start(nkDosRegions);
  Engine.RecoveryDelay = 1;
  TFileBlock* fb = nullptr;
  for (int tries = 0; !EngineOpenFileBlock(fb, g_path, false, false, false, true); ++tries) {
    if (EngineErrorClass() != ecLocked || tries > 5000) std::_Exit(2);
    usleep(500);
  }
  std::mt19937 rng(uint32_t(me) * 31u);
  uint8_t r[kRecordLength];
  long done = 0;
  const auto t0 = Clock::now();
  // The stop is looked for every 64 lookups, so that the pipe's read is no
  // part of the figure.
  // The stop, or the writer gone (the pipe at its end).
  char c;
  while (read(stopFd, &c, 1) < 0) {
    for (int i = 0; i < 64; ++i) {
      ResetEngineStatus();
      if (EngineReadRecordByKey(fb, 1, K1(uint32_t(rng() % uint32_t(kAdds))), r) != 0) ++done;
      ResetEngineStatus();
    }
  }
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  const double out[2] = {double(done), s};
  if (write(outFd, out, sizeof out) != sizeof out) std::_Exit(3);
  EngineCloseFileBlock(fb);
  std::_Exit(0);
}

struct TContended {
  TTimes writer;
  double readerLookupsPerSecond = 0;
};

TContended RunWithReaders() {
  EngineDone();
  int stop[2], out[2];
  if (pipe(stop) != 0 || pipe(out) != 0) std::exit(1);
  fcntl(stop[0], F_SETFL, O_NONBLOCK);
  std::vector<pid_t> readers;
  for (int i = 0; i < kReaders; ++i) {
    const pid_t p = fork();
    if (p == 0) {
      close(stop[1]);
      Reader(stop[0], out[1], i + 1);
    }
    readers.push_back(p);
  }
  Start(nkDosRegions);
  Engine.RecoveryDelay = 1;
  TContended c;
  c.writer = RunWorkload(TMode::Shared);
  const char go[kReaders] = {};
  if (write(stop[1], go, sizeof go) != sizeof go) std::exit(1);
  double total = 0;
  for (pid_t p : readers) {
    double r[2] = {0, 1};
    if (read(out[0], r, sizeof r) == sizeof r && r[1] > 0) total += r[0] / r[1];
    int status = 0;
    waitpid(p, &status, 0);
  }
  c.readerLookupsPerSecond = total / kReaders;
  return c;
}

constexpr int kSaves = 300;
constexpr int kSaveLines = 10;

// Into a folder of its own, as one station: the period's files there, the
// engine started for the mode with the program's page buffers.
void EnterSaveFolder(const std::string& folder, bool shared) {
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  orb::shell::SetProgramDirectoryOverride(folder);
  RecordLayer.NetworkKind = shared ? nkDosRegions : nkNone;
  Start(RecordLayer.NetworkKind);
  EngineDone();
  if (EngineInit(RecordLayer.NetworkKind, EngineProgramPageBuffers) < 8) Check(false, "engine start");
  orb::common::PeriodSettings.ucetniObdobi = "03-24";
  orb::shell::Naming().UcetniObdobi = "03-24";
}

void LeaveSaveFolder() {
  EngineDone();
  RecordLayer.NetworkKind = nkNone;
}

// Microseconds per save: wall time, the process's CPU time, and the part of
// the wall time spent waiting for the disk (fdatasync, with their count).
struct TSaveTime {
  double wall = 0, cpu = 0, syncWait = 0, syncs = 0;
};

// The time per save of kSaves saves begun at t0 (the process's CPU time
// then c0), with the waits for the disk the syncs counted.
TSaveTime TimePerSave(Clock::time_point t0, double c0, const orb::bench::TTimedSyncs& syncs) {
  TSaveTime t;
  t.wall = Micro(t0, Clock::now(), kSaves);
  t.cpu = (orb::bench::CpuSeconds(RUSAGE_SELF) - c0) * 1e6 / kSaves;
  t.syncWait = syncs.Seconds() * 1e6 / kSaves;
  t.syncs = double(syncs.calls) / kSaves;
  return t;
}

// A whole save of an accounting document of kSaveLines lines, as the
// editor's F2 runs it: the header normalised, the checks before saving
// (their questions answered yes), the ledger's document save, then the
// header and line files flushed. Per save over kSaves new documents in the
// folder entered.
TSaveTime RunDocumentSaves() {
  Check(orb::ledger::OpenAccountingDocumentFiles() == 0, "document files");
  orb::ledger::TDocumentWorkArea& w = orb::ledger::DocumentWorkArea();
  if (w.Lines == nullptr) w.Lines = new orb::ledger::TDocumentLines{};
  const auto yes = [](std::string_view, std::string_view) { return true; };
  orb::bench::TTimedSyncs syncs;
  const orb::platform::TFileSystemScope timedSyncs(syncs);
  const double c0 = orb::bench::CpuSeconds(RUSAGE_SELF);
  const auto t0 = Clock::now();
  for (int d = 1; d <= kSaves; ++d) {
    for (auto& l : *w.Lines) orb::ledger::ClearDocumentLine(l);
    orb::ledger::TAccountingDocumentHeader h{};
    h.DOKLAD = std::to_string(d);
    h.SUAUR = "211000";
    h.CISLOFA = "0";
    h.KC_DAL = kSaveLines * 100.0;
    h.DATVYST = orb::common::DMYToDate(15, 3, 2024);
    for (int i = 0; i < kSaveLines; ++i) {
      (*w.Lines)[size_t(i)].SUAUS = "518000";
      (*w.Lines)[size_t(i)].ZAVSTRED = "100";
      (*w.Lines)[size_t(i)].CASTKA = 100.0;
    }
    w.Header = h;
    orb::ledger::NormalizeDocumentHeader(w.Header);
    Check(orb::ledger::ValidateDocument(w.Header, *w.Lines, orb::common::PeriodSettings.ucetniObdobi, yes).ok,
          "document checks");
    Check(orb::ledger::WriteDocument(w, 2, false), "document save");
    Check(FlushRecordFile(w.HeaderFile), "header flush");
    Check(FlushRecordFile(w.LineFile), "line flush");
  }
  const TSaveTime t = TimePerSave(t0, c0, syncs);
  orb::ledger::CloseAccountingDocumentFiles();
  return t;
}

// kSaves bank statements of kSaveLines lines through the statement
// editor's save; microseconds per save in the folder entered.
double RunStatementSaves() {
  Check(orb::bank::OpenBankDocumentFiles(), "bank files");
  orb::bank::TBankContext& c = orb::bank::GetBankContext();
  orb::bank::TStatementEntry& e = orb::bank::StatementEntry();
  const auto t0 = Clock::now();
  for (int d = 1; d <= kSaves; ++d) {
    c.Header = orb::bank::TBankDocumentHeader{};
    c.Header.DOKLAD = std::to_string(d);
    c.Header.PORADOVECI = std::to_string(d);
    c.Header.KODBANKY = "0100";
    c.Header.UCETBANKY = "19-2000145399";
    c.Header.DATZUST = orb::common::DMYToDate(15, 3, 2024);
    e.Existing = false;
    e.Items.clear();
    for (int i = 0; i < kSaveLines; ++i) {
      orb::bank::TBankPaymentItem item;
      item.VariableSymbol = std::to_string(1000 * d + i);
      item.Account = "518000";
      item.PaymentDate = c.Header.DATZUST.Get();
      item.Amount = 100.0;
      item.Text = "platba";
      e.Items.push_back(item);
    }
    Check(orb::bank::SaveStatement(), "statement save");
  }
  const double us = Micro(t0, Clock::now(), kSaves);
  orb::bank::CloseBankDocumentFiles();
  return us;
}

// The writes of a document of kSaveLines lines without the editor's
// checks: its header and lines added with their keys, then both files
// flushed; each save inside a save unit of its own (inUnit) or outside
// any. Per save over kSaves new documents in the folder entered.
TSaveTime RunRecordSaves(bool inUnit) {
  Check(orb::ledger::OpenAccountingDocumentFiles() == 0, "document files");
  orb::ledger::TDocumentWorkArea& w = orb::ledger::DocumentWorkArea();
  orb::bench::TTimedSyncs syncs;
  const orb::platform::TFileSystemScope timedSyncs(syncs);
  const double c0 = orb::bench::CpuSeconds(RUSAGE_SELF);
  const auto t0 = Clock::now();
  for (int d = 1; d <= kSaves; ++d) {
    std::optional<orb::recfile::TSaveUnit> unit;
    if (inUnit) unit.emplace();
    orb::ledger::TAccountingDocumentHeader h{};
    h.CISLOVETY = std::to_string(d);
    h.DOKLAD = std::to_string(d);
    h.SUAUR = "211000";
    h.KC_DAL = kSaveLines * 100.0;
    h.POCETRADKU = uint8_t(kSaveLines);
    h.DATVYST = orb::common::DMYToDate(15, 3, 2024);
    orb::ledger::NormalizeDocumentHeader(h);
    Check(AddRecordWithKeys(w.HeaderFile, orb::ledger::Bytes(h)), "header add");
    for (int i = 1; i <= kSaveLines; ++i) {
      orb::ledger::TAccountingDocumentLine l{};
      l.RADEKCISLO = orb::ledger::DocumentLineKey(h.CISLOVETY.view(), i);
      l.SUAUS = "518000";
      l.CASTKA = 100.0;
      orb::ledger::NormalizeDocumentLine(l);
      Check(AddRecordWithKeys(w.LineFile, orb::ledger::Bytes(l)), "line add");
    }
    Check(FlushRecordFile(w.HeaderFile), "header flush");
    Check(FlushRecordFile(w.LineFile), "line flush");
    if (unit) Check(unit->End(true), "save unit");
  }
  const TSaveTime t = TimePerSave(t0, c0, syncs);
  orb::ledger::CloseAccountingDocumentFiles();
  return t;
}

struct TSaveTimes {
  TSaveTime document;
  double statement = 0;  // microseconds per save
};

TSaveTimes RunSaves(const std::string& folder, bool shared, bool statements) {
  EnterSaveFolder(folder, shared);
  TSaveTimes t;
  t.document = RunDocumentSaves();
  if (statements) t.statement = RunStatementSaves();
  LeaveSaveFolder();
  return t;
}

// The data and index files a run of saves left in its folder against
// another run's, byte for byte (the share must change nothing in them): the
// name of the first that differs (and where) or is missing, empty when all
// are the same. The .DIA marks are left out: a shared station's own row in
// them is the station slot it took, at random.
std::string DifferentFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(a, ec)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".DAT" && ext != ".IX")) continue;
    const std::string name = e.path().filename().string(), other = b + "/" + name;
    if (!std::filesystem::is_regular_file(other, ec)) return name;
    std::FILE* fa = std::fopen(e.path().c_str(), "rb");
    std::FILE* fb = std::fopen(other.c_str(), "rb");
    bool same = fa != nullptr && fb != nullptr;
    long at = 0;
    while (same) {
      const int ca = std::fgetc(fa), cb = std::fgetc(fb);
      same = ca == cb;
      if (ca == EOF || !same) break;
      ++at;
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    if (!same) return name + " from byte " + std::to_string(at);
  }
  return std::string();
}

// The rows of single operations: exclusive, shared, save mode, beside
// readers, and the same on a folder seen through FUSE.
void RunEngineRows(const std::string& tmpl, bool stationOnly) {
  Start(nkNone);
  Fresh();
  const TTimes exclusive = RunWorkload(TMode::Exclusive);
  Start(nkDosRegions);
  Fresh();
  const TTimes shared = RunWorkload(TMode::Shared);
  auto row = [&](const char* name, const TTimes& t) {
    std::printf("%-36s %12.2f %12.2f %12.2f\n", name, t.add, t.lookup, t.update);
    std::printf("%-36s %11.2fx %11.2fx %11.2fx\n", "  ratio to exclusive", t.add / exclusive.add,
                t.lookup / exclusive.lookup, t.update / exclusive.update);
  };
  if (stationOnly) {
    std::printf("%-36s %12s %12s %12s\n", "mode", "add us/op", "lookup us/op", "update us/op");
    row("1 station, exclusive", exclusive);
    row("1 station, shared", shared);
    std::printf("writer's time taking the write lock: %.2f us per change\n", shared.lockWait);
    return;
  }
  Fresh();
  const TTimes save = RunWorkload(TMode::SharedSave);
  Fresh();
  const TContended contended = RunWithReaders();

  std::printf("%d adds (record and 2 keys), %d lookups (key and record), %d updates (key and record)\n", kAdds,
              kLookups, kUpdates);
  std::printf("\n%-36s %12s %12s %12s\n", "mode", "add us/op", "lookup us/op", "update us/op");
  row("1 station, exclusive", exclusive);
  row("1 station, shared", shared);
  row("1 station, shared, save mode", save);
  row("1 writer + 3 readers, shared (writer)", contended.writer);
  std::printf("writer's time taking the write lock: %.2f us per change alone, %.2f us beside the readers\n",
              shared.lockWait, contended.writer.lockWait);
  std::printf("readers beside the writer: %.0f lookups/s each (%.2f us/op)\n", contended.readerLookupsPerSecond,
              contended.readerLookupsPerSecond > 0 ? 1e6 / contended.readerLookupsPerSecond : 0.0);

  // The same table on a folder of another file system (FUSE), as a file
  // server's share is: no read leases there, every read section locks.
  {
    EngineDone();
    orb::testing::TFuseMount mount(tmpl + "/source", tmpl + "/share");
    if (!mount.Mounted()) {
      std::printf("\non a share: not measured (%s)\n", mount.Why().c_str());
    } else {
      g_path = mount.Path() + "/T";
      Start(nkDosRegions);
      Fresh();
      const TTimes onShare = RunWorkload(TMode::Shared);
      Fresh();
      const TContended contendedOnShare = RunWithReaders();
      EngineDone();
      std::printf("\non a share (a folder seen through FUSE):\n");
      row("1 station, shared, on a share", onShare);
      row("1 writer + 3 readers, on a share", contendedOnShare.writer);
      std::printf("readers beside the writer on a share: %.0f lookups/s each\n",
                  contendedOnShare.readerLookupsPerSecond);
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(mount.Path(), ec)) std::filesystem::remove(e.path(), ec);
      g_path = tmpl + "/T";
    }
  }
}

// Whether the tables of a save folder keep their whole names: the program
// cuts a table's name (its folder included) at 79 characters, and the
// document's header and line tables, cut alike, would be one file.
bool TableNamesFit(const std::string& folder) { return folder.size() + std::strlen("\\DOK0324H") <= 79; }

// The rows of whole saves, on the local disk and on a folder seen through
// FUSE.
void RunSaveRows(const std::string& tmpl) {
  EngineDone();
  if (!TableNamesFit(tmpl + "/exclusive")) {
    std::printf(
        "\nwhole saves: skipped (the work folder's path is too long for the tables' names: a shorter "
        "ORB_BENCH_DIR)\n");
    return;
  }
  const TSaveTimes alone = RunSaves(tmpl + "/exclusive", false, true);
  const TSaveTimes together = RunSaves(tmpl + "/shared", true, true);
  auto saveRow = [](const char* name, const TSaveTime& t, const TSaveTime& base) {
    const double rest = t.wall - t.syncWait, baseRest = base.wall - base.syncWait;
    std::printf("%-28s %10.1f %9.2fx %10.1f %9.2fx %10.1f %6.1f %10.1f %9.2fx\n", name, t.wall, t.wall / base.wall,
                t.cpu, t.cpu / base.cpu, t.syncWait, t.syncs, rest, rest / baseRest);
  };
  std::printf("\na whole 10-line document save (%d saves: checks, the ledger's save, both files flushed, as F2)\n",
              kSaves);
  std::printf("%-28s %10s %10s %10s %10s %10s %6s %10s %10s\n", "us per save", "wall", "ratio", "CPU", "ratio",
              "disk wait", "syncs", "wall-wait", "ratio");
  saveRow("1 station, exclusive", alone.document, alone.document);
  saveRow("1 station, shared", together.document, alone.document);
  std::printf("a bank statement save of 10 lines: exclusive %.1f us, shared %.1f us, ratio %.2fx\n", alone.statement,
              together.statement, together.statement / alone.statement);

  // The same writes inside a save unit and outside one, each in a folder of
  // its own, exclusive: what the unit's journal costs a save.
  TSaveTime plain, inUnit;
  for (const bool unit : {false, true}) {
    EnterSaveFolder(tmpl + (unit ? "/unit" : "/plain"), false);
    (unit ? inUnit : plain) = RunRecordSaves(unit);
    LeaveSaveFolder();
  }
  std::printf("\nthe writes of a 10-line document (header and lines added, both files flushed; %d saves)\n", kSaves);
  std::printf("%-28s %10s %10s %10s %10s %10s %6s %10s %10s\n", "us per save", "wall", "ratio", "CPU", "ratio",
              "disk wait", "syncs", "wall-wait", "ratio");
  saveRow("outside a save unit", plain, plain);
  saveRow("inside a save unit", inUnit, plain);

  // The same whole document save on a folder seen through FUSE beside the
  // local disk's (the ratios there are to the same mode on the local disk).
  {
    orb::testing::TFuseMount mount(tmpl + "/save-source", tmpl + "/save-share");
    if (!mount.Mounted()) {
      std::printf("\na whole 10-line document save on a share: skipped (%s)\n", mount.Why().c_str());
    } else if (!TableNamesFit(mount.Path() + "/exclusive")) {
      std::printf(
          "\na whole 10-line document save on a share: skipped (the share's path is too long for the "
          "tables' names: a shorter ORB_BENCH_DIR)\n");
    } else {
      const TSaveTimes exclusiveOnShare = RunSaves(mount.Path() + "/exclusive", false, false);
      const TSaveTimes sharedOnShare = RunSaves(mount.Path() + "/shared", true, false);
      std::filesystem::current_path(tmpl);
      std::printf("\nthe same on a share (a folder seen through FUSE), ratios to the local disk's\n");
      saveRow("1 station, exclusive, share", exclusiveOnShare.document, alone.document);
      saveRow("1 station, shared, share", sharedOnShare.document, together.document);
      std::string differs = DifferentFile(tmpl + "/save-source/shared", tmpl + "/shared");
      if (differs.empty()) differs = DifferentFile(tmpl + "/save-source/exclusive", tmpl + "/exclusive");
      std::printf("data and index files on the share byte for byte as on the local disk: %s\n",
                  differs.empty() ? "yes" : ("no, " + differs + " differs").c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "";
  if (!part.empty() && part != "engine" && part != "saves" && part != "station") {
    std::fprintf(stderr, "usage: orb_shared_bench [engine | saves | station]\n");
    return 2;
  }
  const bool engineRows = part != "saves", saveRows = part.empty() || part == "saves";
  const char* base = std::getenv("ORB_BENCH_DIR");
  std::string tmpl = std::string(base ? base : ".") + "/orb_shared_bench_XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  // The saves change the working folder: every path from here on is whole.
  tmpl = std::filesystem::absolute(tmpl).string();
  g_path = tmpl + "/T";

  if (engineRows) RunEngineRows(tmpl, part == "station");
  if (saveRows) RunSaveRows(tmpl);
  std::filesystem::current_path(tmpl + "/..");
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return 0;
}
