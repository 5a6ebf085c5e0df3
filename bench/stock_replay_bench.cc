// The replay of a stock card's later updates beside a plain pass over the
// same lines: one item with N applied movement lines (a receipt, then
// issues of one unit), the first line changed through ChangeMovementLine,
// which replays the N - 1 later lines in update order (their record numbers
// collected first, then each read, run through the engine and rewritten);
// against a pass that walks the same key, reads every line and rewrites it
// with one field changed. Before the ratio is printed the card must hold the
// value the changed receipt gives.
//
// ORB_BENCH_DIR is where the run makes its own folder of work files (default
// /tmp), removed at the end,
// ORB_BENCH_LINES the number of lines (default 100000).
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "bench/stock_bench_unit.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_replay.h"

using namespace orb;
using namespace orb::stock;

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

uint8_t* Bytes(TStockMovementLine& l) { return reinterpret_cast<uint8_t*>(&l); }
uint8_t* Bytes(TStockItem& i) { return reinterpret_cast<uint8_t*>(&i); }

TStockMovementLine Line(int n, uint8_t type, double quantity, double value) {
  TStockMovementLine l{};
  const std::string document = common::RightAlignNumber(std::to_string(n % 1000000), 6);
  l.CISVETY = AppendTwoDigitNumber(document, 1);
  l.DOKLAD = document;
  l.TYPPOHYBU = type;
  l.SKLAD = "1";
  l.SKLPOL = "A1";
  l.MNOZS = quantity;
  l.HODNOTA = value;
  l.DATPOHYB = 157000;
  NormalizeMovementLine(l);
  return l;
}

// The record numbers of the item's lines in update order.
std::vector<int32_t> UpdateOrder(const TStockItem& item) {
  std::vector<int32_t> numbers;
  std::string key = MovementOrderKey(item, 1);
  int32_t n = 0;
  if (!recfile::FindKeyExact(MovementLines().File, key, n, 2)) return numbers;
  do numbers.push_back(n);
  while (recfile::NextKeyEntry(MovementLines().File, key, n, 2) && StockItemMatchesKey(item, key));
  recfile::ResetEngineStatus();
  return numbers;
}

}  // namespace

int main() {
  const char* linesEnv = std::getenv("ORB_BENCH_LINES");
  const int count = linesEnv ? std::atoi(linesEnv) : 100000;
  const std::string dir = bench::OpenStockBenchUnit("orb_stock_replay_bench");
  if (dir.empty()) return 2;
  OpenStockItemFile();
  OpenMovementLines();

  // The card and its lines: a receipt of N units at 10.00, then N - 1
  // issues of one unit.
  TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "A1";
  NormalizeStockItemRecord(item);
  const TEngineSettings settings = CurrentEngineSettings();
  const auto built0 = Clock::now();
  for (int i = 1; i <= count; ++i) {
    TStockMovementLine l = i == 1 ? Line(i, 1, count, 10.0 * count) : Line(i, 2, 1, 0);
    double quantity = 0;
    if (!UpdateStockItem(item, l, quantity, settings) || !recfile::AddRecordWithKeys(MovementLines().File, Bytes(l)))
      return 3;
  }
  if (!recfile::AddRecordWithKeys(StockItems().File, Bytes(item))) return 4;
  recfile::FlushRecordFile(MovementLines().File);
  std::printf("stock replay: %d lines of one item built in %.2f s\n", count, Seconds(built0, Clock::now()));

  // Plain pass: the same lines in update order, each read and rewritten
  // with one field changed.
  const auto plain0 = Clock::now();
  const std::vector<int32_t> order = UpdateOrder(item);
  if (int(order.size()) != count) return 5;
  for (int32_t n : order) {
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(MovementLines().File, Bytes(l), n)) return 6;
    TStockMovementLine changed = l;
    changed.REALIZCENA = double(l.REALIZCENA) + 1;
    if (!recfile::UpdateRecord(MovementLines().File, Bytes(l), Bytes(changed), n)) return 7;
  }
  const double plain = Seconds(plain0, Clock::now());

  // The replay: the first receipt's value raised by N x 1.00.
  const auto replay0 = Clock::now();
  TStockMovementLine first{};
  if (!recfile::ReadRecordAt(MovementLines().File, Bytes(first), order[0])) return 8;
  TStockMovementLine changed = first;
  changed.HODNOTA = 11.0 * count;
  double quantity = 0;
  if (!ChangeMovementLine(first, changed, order[0], StockItems().File, MovementLines().File, quantity)) return 9;
  const double replay = Seconds(replay0, Clock::now());

  TStockItem card = item;
  int32_t n = 0;
  if (!recfile::ReadRecordByMainKeyRef(StockItems().File, Bytes(card), n)) return 10;
  // Every issue is valued at 11.00 now: one unit and 11.00 stay.
  if (std::fabs(double(card.AKTUMNOZS) - 1) > 1e-6 || std::fabs(double(card.AKTUHODNOT) - 11.0) > 0.005 ||
      card.POCETDOKL != count) {
    std::fprintf(stderr, "wrong card after the replay: %.3f / %.2f / %d\n", double(card.AKTUMNOZS),
                 double(card.AKTUHODNOT), int(card.POCETDOKL));
    return 11;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "stock replay: plain read-and-rewrite pass %.2f s, replay of %d later lines %.2f s, ratio %.2f "
      "(at most 2.00), peak memory %ld MB\n",
      plain, count - 1, replay, replay / plain, usage.ru_maxrss / 1024);
  CloseMovementLines();
  CloseStockItemFile();
  recfile::EngineDone();
  std::filesystem::remove_all(dir);
  return 0;
}
