// The record engine beside SQLite, on the same file system in one run.
//
// A table of 64-byte records with three keys: k1 unique (8 bytes, a number
// in byte order), k2 with duplicates (12 bytes, 1,000 distinct values), k3
// with duplicates (4 bytes, 100 distinct values). SQLite holds the same
// record as a BLOB with the same three keys as indexes, through prepared
// statements, its page cache the size of the engine's, in two settings:
//   - synchronous off, all reads and changes in one transaction;
//   - at the engine's durability: write-ahead log, synchronous normal, and
//     a commit wherever the engine commits (the end of each timed part that
//     changes the table: the inserts, the key updates, the deletes).
// The engine runs in normal mode; each of its changing parts ends with a
// flush that commits both files to disk.
//
// For N = 10^5 and 10^6 records, keys in ascending and shuffled order:
// insert, random keyed lookups, a full walk in key order, range walks, the
// update of one key, deletes. Each is one timed run; the table of ops/s and
// the ratio is printed at the end. With ORB_BENCH_STATS set, each part of the
// engine also prints its cache counters per operation and the time of the
// flush that ends it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_keys.h"
#include "recfile/btree.h"
#include "recfile/data_cache.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/page_cache.h"

namespace {

using namespace orb::recfile;
using orb::bench::K1;
using orb::bench::K2;
using orb::bench::K3;
using Clock = std::chrono::steady_clock;

constexpr int kRecordLength = 64;
constexpr int kPageBuffers = 2048;  // 9.9 MB of index page buffers and 8 MB of data-file chunks, shared
constexpr int kLookups = 100000;
// A range start is drawn below N - kRangeLength, so N must stay above 500 for the draw to have a
// span and for each walk to find its 500 keys.
constexpr int kRanges = 200, kRangeLength = 500;
constexpr int kUpdates = 20000;
// The deletes take the first 20,000 entries of TSetup::live, so this may not exceed the smallest
// N, 100,000.
constexpr int kDeletes = 20000;

std::string g_dir;

struct TKeys {
  std::string k1, k2, k3;
};

TKeys KeysOf(uint32_t v) { return {K1(v), K2(v), K3(v)}; }
// The first 4 bytes stay zero. The keys lie at 4, 12 and 24, and the updates and deletes read them
// back from those offsets, so a moved field must move there too. The filler from byte 28 keeps the
// low 8 bits of v + i: for v = 300, byte 28 holds 328 - 256 = 72.
void RecordOf(uint32_t v, const TKeys& k, uint8_t* r) {
  std::memset(r, 0, kRecordLength);
  std::memcpy(r + 4, k.k1.data(), 8);
  std::memcpy(r + 12, k.k2.data(), 12);
  std::memcpy(r + 24, k.k3.data(), 4);
  for (int i = 28; i < kRecordLength; ++i) r[i] = uint8_t(v + i);
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed: engine error %d\n", what, int(EngineStatus().error));
    std::exit(1);
  }
}
// Shared by calls that answer differently: sqlite3_step gives ROW or DONE where the others give
// OK, so all three pass.
void CheckSql(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s failed: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// One configuration: N records, keys ascending or shuffled.
struct TSetup {
  int n;
  bool shuffled;
  std::vector<uint32_t> values;  // key value of record i + 1
  std::vector<int32_t> live;     // live record numbers (= SQLite rowids)
  // The fixed seed repeats the same orders in each run. A shuffled setup draws for `values` first
  // and then for `live`, so swapping the two shuffles would change both.
  std::mt19937 rng{7};
  // Opened by EngineInsert, used by the engine steps after it and closed by EngineDeletes.
  TFileBlock* fb = nullptr;
  std::string name;
};

// Columns of the table: the engine, SQLite synchronous off, SQLite at the
// engine's durability.
enum TColumn { cEngine, cSqlite, cSqliteWal, cColumns };
// Zero stands for a column that was not run; the ratio in main tests for it before dividing.
struct TResult {
  double ops[cColumns] = {};
};

// One SQLite database of a configuration.
struct TSqlRun {
  TSetup* s;
  bool durable;
  // Opened by SqlInsert and closed by SqlDeletes. The steps between share this connection and the
  // transaction left open on it.
  sqlite3* db = nullptr;
  TColumn column() const { return durable ? cSqliteWal : cSqlite; }
};
std::map<std::string, TResult> g_results;
// The map sorts by name, so this list keeps the order in which the operations first ran, and the
// final table follows it.
std::vector<std::string> g_order;

void Note(const std::string& what, TColumn column, double opsPerSecond) {
  // The test has to come before the assignment, since operator[] creates the entry. The second and
  // third columns of an operation then find it and add no further row.
  if (!g_results.count(what)) g_order.push_back(what);
  g_results[what].ops[column] = opsPerSecond;
}

// Only the presence of the variable counts, so an empty value switches the statistics on as well.
const bool g_stats = std::getenv("ORB_BENCH_STATS") != nullptr;
// Set by Flush and cleared by Timed before each part, so parts without a flush, such as the
// lookups, report 0.0 ms.
double g_flushSeconds = 0;

// The counters run on from part to part, so the caller passes the values copied before the part,
// and the differences are divided by its operations: 250,000 more hits over 100,000 lookups print
// as 2.50.
void PrintStats(const std::string& what, double ops, const TPageCacheStats& p0, const TDataCacheStats& d0) {
  const TPageCacheStats& p = PageCacheStats();
  const TDataCacheStats& d = DataCacheStats();
  std::fprintf(stderr,
               "%-28s per op: pages hit %.2f read %.2f written %.2f; chunks hit %.2f loaded %.2f, read past %.2f;"
               " flush %.1f ms\n",
               what.c_str(), double(p.hits - p0.hits) / ops, double(p.reads - p0.reads) / ops,
               double(p.writes - p0.writes) / ops, double(d.hits - d0.hits) / ops, double(d.loads - d0.loads) / ops,
               double(d.direct - d0.direct) / ops, g_flushSeconds * 1000);
}

template <typename F>
void Timed(benchmark::State& state, const std::string& what, TColumn column, double ops, F&& body) {
  // Each benchmark is registered with one iteration, so the body runs once. Opening, preparing and
  // closing stay outside it in the callers and do not enter the manual time.
  for (auto _ : state) {
    const TPageCacheStats p0 = PageCacheStats();
    const TDataCacheStats d0 = DataCacheStats();
    g_flushSeconds = 0;
    const auto t0 = Clock::now();
    body();
    if (g_stats && column == cEngine) PrintStats(what, ops, p0, d0);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    // `ops` is the count the caller declares, not one measured here: 100,000 lookups in 0.5 s give
    // 200,000 ops/s. A body whose loop count changes needs its `ops` argument changed too.
    state.counters["ops/s"] = ops / s;
    Note(what, column, ops / s);
  }
}

// ---- engine ----------------------------------------------------------------

void Flush(TSetup* s) {
  // Called inside the timed body, so its time is part of the operation's result; it is measured
  // again here only for PrintStats.
  const auto t0 = Clock::now();
  Check(EngineFlush(s->fb), "flush");
  g_flushSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
}

void EngineInsert(benchmark::State& state, TSetup* s) {
  const std::string path = g_dir + "/" + s->name;
  TKeyDescriptors d{};
  // Elements 1 to 3 match the key numbers passed to the engine calls. The first value is the key's
  // length, and the second is 0 for the unique k1 and 1 for the two keys with duplicates.
  d[1] = {8, 0, 1, 0};
  d[2] = {12, 1, 1, 0};
  d[3] = {4, 1, 1, 0};
  Check(EngineCreateFileBlock(path, kRecordLength, 3, d), "create");
  Check(EngineOpenFileBlock(s->fb, path, false, false, false, false), "open");
  Timed(state, s->name + " insert", cEngine, s->n, [&] {
    uint8_t r[kRecordLength];
    for (int i = 0; i < s->n; ++i) {
      const uint32_t v = s->values[size_t(i)];
      const TKeys k = KeysOf(v);
      RecordOf(v, k, r);
      // EngineAddRecord sets n to the new record's number, which the three index entries then
      // carry, so the record has to be added before its keys.
      int32_t n = 0;
      Check(EngineAddRecord(s->fb, n, r) != 0, "add record");
      Check(EngineAddKey(s->fb, 1, n, k.k1), "add key 1");
      Check(EngineAddKey(s->fb, 2, n, k.k2), "add key 2");
      Check(EngineAddKey(s->fb, 3, n, k.k3), "add key 3");
    }
    Flush(s);
  });
}

void EngineLookups(benchmark::State& state, TSetup* s) {
  std::mt19937 rng(11);
  Timed(state, s->name + " lookup", cEngine, kLookups, [&] {
    uint8_t r[kRecordLength];
    for (int i = 0; i < kLookups; ++i) {
      // The values are a permutation of 0 to N - 1, so each draw is a key that exists. SqlLookups
      // uses the same seed and the same draw and so looks up the same keys in the same order.
      const uint32_t v = uint32_t(rng() % uint32_t(s->n));
      const int32_t n = EngineFindKey(s->fb, 1, K1(v));
      Check(n != 0, "find");
      Check(EngineReadRecord(s->fb, n, r), "read");
    }
  });
}

void EngineWalk(benchmark::State& state, TSetup* s) {
  Timed(state, s->name + " full walk", cEngine, s->n, [&] {
    uint8_t r[kRecordLength];
    std::string key;
    int32_t n = 0;
    int count = 0;
    // Puts the cursor before the first key; without it the count checked after the loop could come
    // out short.
    EngineResetKeyCursor(s->fb, 1);
    while (EngineNextKey(s->fb, 1, key, n)) {
      Check(EngineReadRecord(s->fb, n, r), "read");
      ++count;
    }
    Check(count == s->n, "walk count");
  });
}

void EngineRanges(benchmark::State& state, TSetup* s) {
  std::mt19937 rng(13);
  Timed(state, s->name + " range walk", cEngine, double(kRanges) * kRangeLength, [&] {
    uint8_t r[kRecordLength];
    for (int i = 0; i < kRanges; ++i) {
      // For N = 100,000 the highest start is 99,499 and its last key 99,998, so a walk cannot run
      // off the end of the index.
      std::string key = K1(uint32_t(rng() % uint32_t(s->n - kRangeLength)));
      int32_t n = EngineSearchKey(s->fb, 1, key);
      Check(n != 0, "search");
      for (int j = 0; j < kRangeLength; ++j) {
        Check(EngineReadRecord(s->fb, n, r), "read");
        // No step follows the last record: 500 reads take 499 steps.
        if (j + 1 < kRangeLength) Check(EngineNextKey(s->fb, 1, key, n), "next");
      }
    }
  });
}

void EngineUpdates(benchmark::State& state, TSetup* s) {
  std::mt19937 rng(17);
  Timed(state, s->name + " update key", cEngine, kUpdates, [&] {
    uint8_t r[kRecordLength];
    for (int i = 0; i < kUpdates; ++i) {
      // Record numbers start at 1. The same record can be drawn more than once, so its present k2
      // is taken from the record and not computed from its insert value. SqlUpdates must keep this
      // order of draws, number first and key second, to change the same rows.
      const int32_t n = int32_t(1 + rng() % uint32_t(s->n));
      Check(EngineReadRecord(s->fb, n, r), "read");
      const std::string old(reinterpret_cast<char*>(r + 12), 12);
      const std::string now = K2(uint32_t(rng()));
      // The new k2 can equal the old one, as there are only 1,000 values; deleting first means the
      // add never meets this record's own entry.
      Check(EngineDeleteKey(s->fb, 2, n, old), "delete key");
      Check(EngineAddKey(s->fb, 2, n, now), "add key");
      // Keeps the record in step with its index entry. A later update or delete of this record
      // looks for the entry under the key stored here.
      std::memcpy(r + 12, now.data(), 12);
      Check(EngineWriteRecord(s->fb, n, r), "write");
    }
    Flush(s);
  });
}

void EngineDeletes(benchmark::State& state, TSetup* s) {
  Timed(state, s->name + " delete", cEngine, kDeletes, [&] {
    uint8_t r[kRecordLength];
    for (int i = 0; i < kDeletes; ++i) {
      // `live` is a shuffled list without repeats, so the records go in random order and none is
      // deleted twice.
      const int32_t n = s->live[size_t(i)];
      // The updates may have changed k2, so the keys to delete have to come from the stored
      // record.
      Check(EngineReadRecord(s->fb, n, r), "read");
      Check(EngineDeleteKey(s->fb, 1, n, std::string(reinterpret_cast<char*>(r + 4), 8)), "delete key 1");
      Check(EngineDeleteKey(s->fb, 2, n, std::string(reinterpret_cast<char*>(r + 12), 12)), "delete key 2");
      Check(EngineDeleteKey(s->fb, 3, n, std::string(reinterpret_cast<char*>(r + 24), 4)), "delete key 3");
      Check(EngineDeleteRecord(s->fb, n), "delete record");
    }
    Flush(s);
  });
  // The last engine step of a setup: s->fb cannot be used after it.
  Check(EngineCloseFileBlock(s->fb), "close");
}

// ---- SQLite ------------------------------------------------------------------

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  CheckSql(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, sql);
  return st;
}
void Exec(sqlite3* db, const char* sql) { CheckSql(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }
// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller may reuse or release
// its buffer before the step. The copy is part of the timed work.
void Blob(sqlite3_stmt* st, int i, const void* p, int n) { sqlite3_bind_blob(st, i, p, n, SQLITE_TRANSIENT); }

void SqlInsert(benchmark::State& state, TSqlRun* run) {
  TSetup* s = run->s;
  const std::string path = g_dir + "/" + s->name + (run->durable ? ".wal.sqlite" : ".sqlite");
  std::filesystem::remove(path);
  CheckSql(sqlite3_open(path.c_str(), &run->db), run->db, "open");
  if (run->durable) {
    // Set before any BEGIN, because SQLite does not change into or out of WAL mode within a
    // transaction.
    Exec(run->db, "PRAGMA journal_mode=WAL");
    Exec(run->db, "PRAGMA synchronous=NORMAL");
  } else {
    Exec(run->db, "PRAGMA synchronous=OFF");
  }
  // The engine's page buffers and its data-file chunks, in KiB.
  const std::string cache =
      "PRAGMA cache_size=-" + std::to_string((PageCacheBytes() + size_t(kPageBuffers) * 4096) / 1024);
  // A negative cache_size counts KiB instead of pages. The data-file chunks add 2048 * 4096 / 1024
  // = 8192 KiB to the engine's page buffers.
  Exec(run->db, cache.c_str());
  // An INTEGER PRIMARY KEY is the rowid itself, so `id` needs no index beyond the three that
  // mirror the engine's keys.
  Exec(run->db, "CREATE TABLE t(id INTEGER PRIMARY KEY, k1 BLOB, k2 BLOB, k3 BLOB, rec BLOB)");
  // The indexes exist before the first row, so the timed inserts maintain them row by row, as the
  // engine's inserts do.
  Exec(run->db, "CREATE UNIQUE INDEX i1 ON t(k1)");
  Exec(run->db, "CREATE INDEX i2 ON t(k2)");
  Exec(run->db, "CREATE INDEX i3 ON t(k3)");
  sqlite3_stmt* ins = Prepare(run->db, "INSERT INTO t(id, k1, k2, k3, rec) VALUES(?, ?, ?, ?, ?)");
  Timed(state, s->name + " insert", run->column(), s->n, [&] {
    Exec(run->db, "BEGIN");
    uint8_t r[kRecordLength];
    for (int i = 0; i < s->n; ++i) {
      const uint32_t v = s->values[size_t(i)];
      const TKeys k = KeysOf(v);
      RecordOf(v, k, r);
      // Gives the row the number the engine gives the same record, so that `live` and the random
      // numbers of the updates mean the same records on both sides.
      sqlite3_bind_int(ins, 1, i + 1);
      Blob(ins, 2, k.k1.data(), 8);
      Blob(ins, 3, k.k2.data(), 12);
      Blob(ins, 4, k.k3.data(), 4);
      Blob(ins, 5, r, kRecordLength);
      CheckSql(sqlite3_step(ins), run->db, "insert");
      // A statement has to be reset before it takes new bindings; without this the next bind would
      // be refused.
      sqlite3_reset(ins);
    }
    Exec(run->db, "COMMIT");
  });
  sqlite3_finalize(ins);
  Exec(run->db, "BEGIN");  // the reads and changes that follow run in one transaction
}

void SqlLookups(benchmark::State& state, TSqlRun* run) {
  TSetup* s = run->s;
  sqlite3_stmt* q = Prepare(run->db, "SELECT id, rec FROM t WHERE k1 = ?");
  std::mt19937 rng(11);
  Timed(state, s->name + " lookup", run->column(), kLookups, [&] {
    for (int i = 0; i < kLookups; ++i) {
      const std::string k = K1(uint32_t(rng() % uint32_t(s->n)));
      Blob(q, 1, k.data(), 8);
      CheckSql(sqlite3_step(q), run->db, "lookup");
      // Fetches the record as the engine's lookup does, and keeps the compiler from dropping the
      // call. Result columns count from 0, so 1 is `rec`, while bound parameters count from 1.
      benchmark::DoNotOptimize(sqlite3_column_blob(q, 1));
      sqlite3_reset(q);
    }
  });
  sqlite3_finalize(q);
}

void SqlWalk(benchmark::State& state, TSqlRun* run) {
  TSetup* s = run->s;
  sqlite3_stmt* q = Prepare(run->db, "SELECT id, rec FROM t ORDER BY k1");
  Timed(state, s->name + " full walk", run->column(), s->n, [&] {
    int count = 0;
    // An error ends this loop just as the last row does; the count check below catches a walk cut
    // short.
    while (sqlite3_step(q) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_blob(q, 1));
      ++count;
    }
    sqlite3_reset(q);
    Check(count == s->n, "walk count");
  });
  sqlite3_finalize(q);
}

void SqlRanges(benchmark::State& state, TSqlRun* run) {
  TSetup* s = run->s;
  sqlite3_stmt* q = Prepare(run->db, "SELECT id, rec FROM t WHERE k1 >= ? ORDER BY k1 LIMIT ?");
  std::mt19937 rng(13);
  Timed(state, s->name + " range walk", run->column(), double(kRanges) * kRangeLength, [&] {
    for (int i = 0; i < kRanges; ++i) {
      // Same seed and draw as EngineRanges. SQLite compares BLOBs byte by byte, and K1 is in byte
      // order, so `k1 >= ?` follows the numbers.
      const std::string k = K1(uint32_t(rng() % uint32_t(s->n - kRangeLength)));
      Blob(q, 1, k.data(), 8);
      sqlite3_bind_int(q, 2, kRangeLength);
      while (sqlite3_step(q) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_blob(q, 1));
      sqlite3_reset(q);
    }
  });
  sqlite3_finalize(q);
}

void SqlUpdates(benchmark::State& state, TSqlRun* run) {
  TSetup* s = run->s;
  sqlite3_stmt* get = Prepare(run->db, "SELECT rec FROM t WHERE id = ?");
  sqlite3_stmt* upd = Prepare(run->db, "UPDATE t SET k2 = ?, rec = ? WHERE id = ?");
  std::mt19937 rng(17);
  Timed(state, s->name + " update key", run->column(), kUpdates, [&] {
    uint8_t r[kRecordLength];
    for (int i = 0; i < kUpdates; ++i) {
      const int32_t n = int32_t(1 + rng() % uint32_t(s->n));
      sqlite3_bind_int(get, 1, n);
      CheckSql(sqlite3_step(get), run->db, "get");
      // The copy has to precede the reset, which invalidates the pointer SQLite returned.
      std::memcpy(r, sqlite3_column_blob(get, 0), kRecordLength);
      sqlite3_reset(get);
      const std::string now = K2(uint32_t(rng()));
      std::memcpy(r + 12, now.data(), 12);
      Blob(upd, 1, now.data(), 12);
      Blob(upd, 2, r, kRecordLength);
      sqlite3_bind_int(upd, 3, n);
      CheckSql(sqlite3_step(upd), run->db, "update");
      sqlite3_reset(upd);
    }
    // The commit stands where the engine flushes and is timed with the updates. The new BEGIN
    // gives SqlDeletes a transaction to commit; the other setting goes on in the one opened after
    // the inserts.
    if (run->durable) {
      Exec(run->db, "COMMIT");
      Exec(run->db, "BEGIN");
    }
  });
  sqlite3_finalize(get);
  sqlite3_finalize(upd);
}

void SqlDeletes(benchmark::State& state, TSqlRun* run) {
  TSetup* s = run->s;
  sqlite3_stmt* del = Prepare(run->db, "DELETE FROM t WHERE id = ?");
  Timed(state, s->name + " delete", run->column(), kDeletes, [&] {
    for (int i = 0; i < kDeletes; ++i) {
      sqlite3_bind_int(del, 1, s->live[size_t(i)]);
      CheckSql(sqlite3_step(del), run->db, "delete");
      sqlite3_reset(del);
    }
    // With synchronous off this ends the transaction that has been open since the inserts, updates
    // included; in the durable run it holds the deletes alone.
    Exec(run->db, "COMMIT");
  });
  // Has to come before the close, since sqlite3_close refuses a connection that still has
  // unfinalized statements.
  sqlite3_finalize(del);
  sqlite3_close(run->db);
}

// These lists own the objects. The registered benchmarks hold bare pointers to them, so main
// deletes them only after the benchmarks have run.
std::vector<TSetup*> g_setups;
std::vector<TSqlRun*> g_runs;

void Register(int n, bool shuffled) {
  auto* s = new TSetup;
  s->n = n;
  s->shuffled = shuffled;
  s->name = std::string("N") + std::to_string(n) + (shuffled ? "_shuffled" : "_ascending");
  s->values.resize(size_t(n));
  std::iota(s->values.begin(), s->values.end(), 0u);
  if (shuffled) std::shuffle(s->values.begin(), s->values.end(), s->rng);
  s->live.resize(size_t(n));
  std::iota(s->live.begin(), s->live.end(), 1);
  std::shuffle(s->live.begin(), s->live.end(), s->rng);
  g_setups.push_back(s);
  auto* off = new TSqlRun{s, false};
  auto* wal = new TSqlRun{s, true};
  g_runs.push_back(off);
  g_runs.push_back(wal);
  struct Step {
    const char* what;
    void (*engine)(benchmark::State&, TSetup*);
    void (*sql)(benchmark::State&, TSqlRun*);
  } steps[] = {
      {"insert", EngineInsert, SqlInsert},       {"lookup", EngineLookups, SqlLookups},
      {"full_walk", EngineWalk, SqlWalk},        {"range_walk", EngineRanges, SqlRanges},
      {"update_key", EngineUpdates, SqlUpdates}, {"delete", EngineDeletes, SqlDeletes},
  };
  // The steps run in the order registered and build on each other: insert opens the table, delete
  // closes it. A benchmark filter that selects a later step must therefore select its insert too.
  // One iteration is a condition as well, since a second insert would bring the unique k1 values
  // again.
  for (const Step& st : steps) {
    benchmark::RegisterBenchmark((s->name + "/" + st.what + "/engine").c_str(), st.engine, s)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((s->name + "/" + st.what + "/sqlite").c_str(), st.sql, off)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((s->name + "/" + st.what + "/sqlite_wal").c_str(), st.sql, wal)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Chooses the file system to measure; the default is the current directory.
  const char* base = std::getenv("ORB_BENCH_DIR");
  std::string tmpl = std::string(base ? base : ".") + "/orb_bench_XXXXXX";
  // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards.
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  g_dir = tmpl;
  if (EngineInit(nkNone, kPageBuffers) < 8) {
    std::fprintf(stderr, "engine start failed: %d\n", int(EngineStatus().error));
    return 1;
  }
  for (int n : {100000, 1000000})
    for (bool shuffled : {false, true}) Register(n, shuffled);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EngineDone();

  std::printf("\n%-32s %14s %14s %8s %14s %8s\n", "operation", "engine ops/s", "SQLite ops/s", "ratio", "SQLite WAL",
              "ratio");
  for (const std::string& what : g_order) {
    const TResult& r = g_results[what];
    // Above 1 the engine is faster: 300,000 against 200,000 ops/s gives 1.50. A column without a
    // result gives 0.00 instead of a division by zero.
    auto ratio = [&](TColumn c) { return r.ops[c] > 0 ? r.ops[cEngine] / r.ops[c] : 0.0; };
    std::printf("%-32s %14.0f %14.0f %8.2f %14.0f %8.2f\n", what.c_str(), r.ops[cEngine], r.ops[cSqlite],
                ratio(cSqlite), r.ops[cSqliteWal], ratio(cSqliteWal));
  }
  std::error_code ec;
  // With the error code a failed removal does not throw, and the program still ends normally after
  // printing its table.
  std::filesystem::remove_all(g_dir, ec);
  for (TSetup* s : g_setups) delete s;
  for (TSqlRun* q : g_runs) delete q;
  return 0;
}
