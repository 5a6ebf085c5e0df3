// The record browser over a table of 1,000,000 records: one page down
// (PgDn with 20 rows on the screen: the index steps, the 20 record reads,
// the row texts and the drawing) and a jump from the start of the table to
// its end (End), each timed as the user sees it: from the key to the next
// key read. The table: 64-byte records, one unique 8-byte key in byte
// order, built through the engine in key order.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "ui/lists/record_browser.h"

namespace {

using namespace orb;
using namespace orb::recfile;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 1000000;
constexpr int kRecordLength = 64;
constexpr int kRows = 20;

// A console without a device: nothing is shown, no input ever comes.
class TNoDevice : public platform::TConsoleBackend {
 public:
  void Present(const platform::TScreenBuffer&, int, int, platform::TCursorShape) override {}
  bool Poll(platform::TConsoleEvent&, int) override { return false; }
};

TNoDevice g_device;
TFileBlock* g_fb = nullptr;
std::string g_dir;

std::string KeyOf(uint32_t v) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[size_t(i)] = char(i < 4 ? 0 : (v >> (8 * (7 - i))) & 0xFF);
  return s;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed: engine error %d\n", what, int(EngineStatus().error));
    std::exit(1);
  }
}

void BuildTable() {
  g_dir = orb::bench::FreshBenchFolder("orb_browser_bench_");
  if (g_dir.empty()) std::exit(1);
  Check(EngineInit(nkNone, 2048) >= 8, "engine start");
  TKeyDescriptors d{};
  d[1] = {8, 0, 1, 0};
  const std::string path = g_dir + "/ITEMS";
  Check(EngineCreateFileBlock(path, kRecordLength, 1, d), "create");
  Check(EngineOpenFileBlock(g_fb, path, false, false, false, false), "open");
  uint8_t r[kRecordLength];
  for (uint32_t v = 1; v <= uint32_t(kRecords); ++v) {
    const std::string k = KeyOf(v);
    std::memset(r, 0, sizeof r);
    std::memcpy(r + 4, k.data(), 8);
    std::snprintf(reinterpret_cast<char*>(r + 12), 40, "Item number %07u", v);
    int32_t rec = 0;
    Check(EngineAddRecord(g_fb, rec, r) != 0, "add record");
    Check(EngineAddKey(g_fb, 1, rec, k), "add key");
  }
  Check(EngineFlush(g_fb), "flush");
}

// Runs one browser call whose key reader is `next`; the build and draw
// procedures format each row and write it to the (invisible) screen.
template <typename F>
void RunBrowser(F&& next) {
  ui::BrowserState().BrowseReadKey = next;
  uint8_t buffer[kRecordLength];
  uint16_t length = kRecordLength;
  int16_t row = 0, offset = 0;
  int32_t record = 0;
  std::string key;
  uint8_t command = 0;
  auto build = [](ui::TBrowseRow& r, int, uint8_t* b, uint16_t) {
    char t[64];
    std::snprintf(t, sizeof t, "%-20.20s %10d", reinterpret_cast<const char*>(b + 12), int(r.record));
    r.text = t;
  };
  auto draw = [](ui::TBrowseRow& r, int, int n, int first, bool current, int16_t& off) {
    std::string t =
        r.record == 0 ? std::string() : r.text.substr(std::min<size_t>(size_t(std::max<int>(off, 0)), r.text.size()));
    t.resize(78, ' ');
    platform::FastWrite(1, first + n - 1, t, current ? 0x70 : 0x07);
  };
  const int16_t res = ui::BrowseByKey(g_fb, false, 1, "", "\xFF", 3, kRows, row, offset, buffer, length, record, key,
                                      command, nullptr, build, draw, nullptr);
  if (res != 0) {
    std::fprintf(stderr, "browser ended with %d (engine error %d)\n", int(res), int(EngineStatus().error));
    std::exit(1);
  }
}

void BM_PageDown(benchmark::State& state) {
  bool started = false;
  Clock::time_point t0;
  RunBrowser([&]() -> uint16_t {
    if (started) state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    started = true;
    if (!state.KeepRunning()) return platform::kKeyEsc;
    t0 = Clock::now();
    return platform::kKeyPgDn;
  });
}

void BM_EndFromStart(benchmark::State& state) {
  bool timingEnd = false;
  Clock::time_point t0;
  RunBrowser([&]() -> uint16_t {
    if (timingEnd) {
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
      timingEnd = false;
      return platform::kKeyHome;  // back to the start, not timed
    }
    if (!state.KeepRunning()) return platform::kKeyEsc;
    timingEnd = true;
    t0 = Clock::now();
    return platform::kKeyEnd;
  });
}

// With the range ends not known in advance (a network run): End reads the
// end of the range again.
void BM_EndFromStartNetwork(benchmark::State& state) {
  ui::BrowserState().BrowseRangeEndsKnown = false;
  BM_EndFromStart(state);
  ui::BrowserState().BrowseRangeEndsKnown = true;
}

BENCHMARK(BM_PageDown)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndFromStart)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndFromStartNetwork)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  platform::InitConsole(&g_device, 80, 25);
  ui::ResetBrowseHooks();
  const auto t0 = Clock::now();
  BuildTable();
  std::printf("table of %d records built in %.1f s\n", kRecords,
              std::chrono::duration<double>(Clock::now() - t0).count());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EngineCloseFileBlock(g_fb);
  EngineDone();
  std::filesystem::remove_all(g_dir);
  platform::ResetConsole();
  return 0;
}
