// The stock totals of the receivables overview: the purchase value and the
// sale value of the stock items.
#include "stock/screens/stock_init.h"

#include <optional>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "receivables/screens/receivables_overview.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

namespace {

// Leaves the item file as it was found: it is closed at the end only when it was opened here.
std::optional<receivables::TStockTotals> StockTotals() {
  const bool wasOpen = StockItemFileIsOpen();
  if (!wasOpen) OpenStockItemFile();
  recfile::TRecordFile* f = StockItems().File;
  receivables::TStockTotals t;
  progress::Open("Stav zásob"_kam);
  const int32_t slots = recfile::FileSizeInRecords(f);
  uint32_t counter = 0;
  recfile::TRecordRunReader reader(f);
  // Slot 0 is not read: with 4 slots the loop takes 1, 2 and 3.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots));
    TStockItem i{};
    // A failed read ends the loop, and the sums collected so far are still returned; the engine
    // status is reset below.
    if (!reader.Read(reinterpret_cast<uint8_t*>(&i), n)) break;
    if (codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&i))) continue;
    t.purchase += double(i.AKTUHODNOT);
    // The purchase value is stored in the item, the sale value is worked out: 5 pieces at 12.50
    // add 62.50.
    t.sale += double(i.AKTUMNOZS) * double(i.UPRJEDCENA);
  }
  recfile::ResetEngineStatus();
  progress::Close();
  if (!wasOpen) CloseStockItemFile();
  return t;
}

}  // namespace

void StoreStockTotals() { receivables::StockTotalsHook.Set(StockTotals); }

}  // namespace orb::stock
