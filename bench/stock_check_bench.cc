// The card replay of the stock file check beside one read of the same lines:
// M items with N lines in all (a receipt, then issues of one unit each),
// the item pass of the check (every card reset to its opening state and
// replayed through its lines in update order, the result compared with the
// card) against a walk of key 2 of the line file that reads every line
// once. Before the ratio is printed the check must have found nothing.
//
// ORB_BENCH_DIR is where the run makes its own folder of work files (default
// /tmp), removed at the end,
// ORB_BENCH_LINES the number of lines (default 100000), ORB_BENCH_ITEMS the
// number of items (default 100).
#include <sys/resource.h>

#include <chrono>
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
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "bench/stock_bench_unit.h"
#include "stock/core/movement_engine.h"
#include "stock/core/stock_checks.h"

using namespace orb;
using namespace orb::stock;

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

template <typename T>
uint8_t* Bytes(T& r) {
  return reinterpret_cast<uint8_t*>(&r);
}

TStockMovementLine Line(int n, const std::string& item, uint8_t type, double quantity, double value) {
  TStockMovementLine l{};
  const std::string document = common::RightAlignNumber(std::to_string(n), 6);
  l.CISVETY = AppendTwoDigitNumber(document, 1);
  l.DOKLAD = document;
  l.TYPPOHYBU = type;
  l.SKLAD = "1";
  l.SKLPOL = item;
  l.MNOZS = quantity;
  l.HODNOTA = value;
  l.DATPOHYB = 157000;
  NormalizeMovementLine(l);
  return l;
}

}  // namespace

int main() {
  const char* linesEnv = std::getenv("ORB_BENCH_LINES");
  const char* itemsEnv = std::getenv("ORB_BENCH_ITEMS");
  const int count = linesEnv ? std::atoi(linesEnv) : 100000;
  const int items = itemsEnv ? std::atoi(itemsEnv) : 100;
  const int perItem = count / items;
  const std::string dir = bench::OpenStockBenchUnit("orb_stock_check_bench");
  if (dir.empty()) return 2;
  OpenStockItemFile();
  OpenMovementLines();
  OpenMovementHeaders();

  // The cards and their lines, the items' lines interleaved as documents
  // of a year come.
  const TEngineSettings settings = CurrentEngineSettings();
  const auto built0 = Clock::now();
  std::vector<TStockItem> cards(static_cast<size_t>(items));
  for (int k = 0; k < items; ++k) {
    cards[size_t(k)].SKLAD = "1";
    cards[size_t(k)].SKLPOL = "I" + common::ZeroPadNumber(std::to_string(k + 1), 5);
    NormalizeStockItemRecord(cards[size_t(k)]);
  }
  int document = 0;
  for (int i = 0; i < perItem; ++i) {
    for (int k = 0; k < items; ++k) {
      TStockItem& card = cards[size_t(k)];
      TStockMovementLine l = i == 0 ? Line(++document, card.SKLPOL.str(), 1, perItem, 10.0 * perItem)
                                    : Line(++document, card.SKLPOL.str(), 2, 1, 0);
      double quantity = 0;
      if (!UpdateStockItem(card, l, quantity, settings) || !recfile::AddRecordWithKeys(MovementLines().File, Bytes(l)))
        return 3;
    }
  }
  for (TStockItem& card : cards)
    if (!recfile::AddRecordWithKeys(StockItems().File, Bytes(card))) return 4;
  recfile::FlushRecordFile(MovementLines().File);
  recfile::FlushRecordFile(StockItems().File);
  std::printf("stock check: %d lines of %d items built in %.2f s\n", document, items, Seconds(built0, Clock::now()));

  // One read of the lines in key-2 order.
  const auto read0 = Clock::now();
  std::string key;
  int32_t n = 0;
  int read = 0;
  recfile::ClearKeyPosition(MovementLines().File, 2);
  while (recfile::NextKeyEntry(MovementLines().File, key, n, 2)) {
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(MovementLines().File, Bytes(l), n)) return 5;
    ++read;
  }
  recfile::ResetEngineStatus();
  const double plain = Seconds(read0, Clock::now());
  if (read != document) return 6;

  // The item pass of the check.
  const auto check0 = Clock::now();
  bool errors = false;
  CheckStockItemStates("Kontrola souborů zásob", 0, errors);
  const double check = Seconds(check0, Clock::now());
  if (errors) {
    std::fprintf(stderr, "the check found errors on cards that are right\n");
    return 7;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "stock check: one read of %d lines in key-2 order %.2f s, card replay of the check %.2f s, "
      "ratio %.2f (at most 2.00), peak memory %ld MB\n",
      read, plain, check, check / plain, usage.ru_maxrss / 1024);
  CloseMovementHeaders();
  CloseMovementLines();
  CloseStockItemFile();
  recfile::EngineDone();
  std::filesystem::remove_all(dir);
  return 0;
}
