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
// Then what a user saves: an accounting document of 10 lines (the
// document editor's save) and a bank statement of 10 lines (the statement
// editor's save), each into the period's files opened exclusively and then
// shared under a network kind, with the program's page buffers; the time
// per save and its ratio to exclusive.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "bank/core/statement_entry.h"
#include "bank/core/statement_save.h"
#include "bench/bench_keys.h"
#include "ledger/core/accounting_documents.h"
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
  double lockWait = 0;  // microseconds per add or update spent taking the write lock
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

struct TSaveTimes {
  double document = 0, statement = 0;  // microseconds per save
};

// The saves of one mode in a folder of their own: kSaves documents and
// kSaves statements of kSaveLines lines each.
TSaveTimes RunSaves(const std::string& folder, bool shared) {
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  orb::shell::SetProgramDirectoryOverride(folder);
  RecordLayer.NetworkKind = shared ? nkDosRegions : nkNone;
  Start(RecordLayer.NetworkKind);
  EngineDone();
  if (EngineInit(RecordLayer.NetworkKind, EngineProgramPageBuffers) < 8) Check(false, "engine start");
  orb::common::PeriodSettings.ucetniObdobi = "03-24";
  orb::shell::Naming().UcetniObdobi = "03-24";
  TSaveTimes t;

  Check(orb::ledger::OpenAccountingDocumentFiles() == 0, "document files");
  orb::ledger::TDocumentWorkArea& w = orb::ledger::DocumentWorkArea();
  if (w.Lines == nullptr) w.Lines = new orb::ledger::TDocumentLines{};
  auto t0 = Clock::now();
  for (int d = 1; d <= kSaves; ++d) {
    for (auto& l : *w.Lines) orb::ledger::ClearDocumentLine(l);
    orb::ledger::TAccountingDocumentHeader h{};
    h.DOKLAD = std::to_string(d);
    h.SUAUR = "211000";
    h.KC_DAL = kSaveLines * 100.0;
    h.DATVYST = orb::common::DMYToDate(15, 3, 2024);
    for (int i = 0; i < kSaveLines; ++i) {
      (*w.Lines)[size_t(i)].SUAUS = "518000";
      (*w.Lines)[size_t(i)].CASTKA = 100.0;
    }
    w.Header = h;
    Check(orb::ledger::WriteDocument(w, 2, false), "document save");
  }
  auto t1 = Clock::now();
  t.document = Micro(t0, t1, kSaves);
  orb::ledger::CloseAccountingDocumentFiles();

  Check(orb::bank::OpenBankDocumentFiles(), "bank files");
  orb::bank::TBankContext& c = orb::bank::GetBankContext();
  orb::bank::TStatementEntry& e = orb::bank::StatementEntry();
  t0 = Clock::now();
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
  t1 = Clock::now();
  t.statement = Micro(t0, t1, kSaves);
  orb::bank::CloseBankDocumentFiles();
  EngineDone();
  RecordLayer.NetworkKind = nkNone;
  return t;
}

}  // namespace

int main() {
  const char* base = std::getenv("ORB_BENCH_DIR");
  std::string tmpl = std::string(base ? base : ".") + "/orb_shared_bench_XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  // The saves change the working folder: every path from here on is whole.
  tmpl = std::filesystem::absolute(tmpl).string();
  g_path = tmpl + "/T";

  Start(nkNone);
  Fresh();
  const TTimes exclusive = RunWorkload(TMode::Exclusive);
  Start(nkDosRegions);
  Fresh();
  const TTimes shared = RunWorkload(TMode::Shared);
  Fresh();
  const TTimes save = RunWorkload(TMode::SharedSave);
  Fresh();
  const TContended contended = RunWithReaders();

  std::printf("%d adds (record and 2 keys), %d lookups (key and record), %d updates (key and record)\n", kAdds,
              kLookups, kUpdates);
  std::printf("\n%-36s %12s %12s %12s\n", "mode", "add us/op", "lookup us/op", "update us/op");
  auto row = [&](const char* name, const TTimes& t) {
    std::printf("%-36s %12.2f %12.2f %12.2f\n", name, t.add, t.lookup, t.update);
    std::printf("%-36s %11.2fx %11.2fx %11.2fx\n", "  ratio to exclusive", t.add / exclusive.add,
                t.lookup / exclusive.lookup, t.update / exclusive.update);
  };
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

  EngineDone();
  const TSaveTimes alone = RunSaves(tmpl + "/exclusive", false);
  const TSaveTimes together = RunSaves(tmpl + "/shared", true);
  std::printf("\nsaves of %d lines (%d each)           %12s %12s\n", kSaveLines, kSaves, "document us", "statement us");
  std::printf("%-36s %12.1f %12.1f\n", "exclusive", alone.document, alone.statement);
  std::printf("%-36s %12.1f %12.1f\n", "shared", together.document, together.statement);
  std::printf("%-36s %11.2fx %11.2fx\n", "  ratio shared / exclusive", together.document / alone.document,
              together.statement / alone.statement);
  std::filesystem::current_path(tmpl + "/..");
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return 0;
}
