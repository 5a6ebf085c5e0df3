#include "records/stock/stock_files.h"

#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::stock {

bool StockFilesOpen() { return StockItemFileIsOpen() && MovementFilesOpen(); }

void ReopenStockFiles() {
  if (MovementHeaders().File != nullptr && !recfile::IsRecordFileClosed(MovementHeaders().File)) {
    CloseMovementHeaders();
    OpenMovementHeaders();
  }
  if (MovementLines().File != nullptr && !recfile::IsRecordFileClosed(MovementLines().File)) {
    CloseMovementLines();
    OpenMovementLines();
  }
  if (StockItemFileIsOpen()) {
    CloseStockItemFile();
    OpenStockItemFile();
  }
}

bool MovementLineKeysCollide(const TStockMovementLine& line) {
  return !recfile::CheckUniqueKeys(MovementLines().File, reinterpret_cast<const uint8_t*>(&line), false);
}

}  // namespace orb::stock
