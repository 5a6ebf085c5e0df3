#include "records/stock/stock_files.h"

#include <string>

#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::stock {

namespace {

uint8_t* Bytes(TStockMovementHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
const uint8_t* Bytes(const TStockMovementHeader& h) { return reinterpret_cast<const uint8_t*>(&h); }
recfile::TRecordFile* Headers() { return MovementHeaders().File; }

// A header read by an exact key; a miss is no error.
bool ReadHeaderByKey(std::string_view key, int index, TStockMovementHeader& header, int32_t& number) {
  number = 0;
  const bool found =
      recfile::FindKeyExact(Headers(), key, number, index) && recfile::ReadRecordAt(Headers(), Bytes(header), number);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

}  // namespace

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

bool FindMovementHeader(std::string_view doklad, TStockMovementHeader& header) {
  int32_t n = 0;
  return ReadHeaderByKey(doklad, 1, header, n);
}

bool FindMovementHeaderOfDocument(std::string_view document10, uint8_t sourceType, TStockMovementHeader& header) {
  int32_t n = 0;
  return ReadHeaderByKey(std::string(document10) + char(sourceType), 8, header, n);
}

bool AddMovementHeader(const TStockMovementHeader& header) {
  return recfile::AddRecordWithKeys(Headers(), Bytes(header));
}

bool UpdateMovementHeader(const TStockMovementHeader& oldHeader, const TStockMovementHeader& newHeader) {
  TStockMovementHeader stored{};
  int32_t n = 0;
  if (!ReadHeaderByKey(oldHeader.DOKLAD.view(), 1, stored, n)) return false;
  return recfile::UpdateRecord(Headers(), Bytes(oldHeader), Bytes(newHeader), n);
}

bool DeleteMovementHeader(const TStockMovementHeader& header) {
  TStockMovementHeader stored{};
  int32_t n = 0;
  if (!ReadHeaderByKey(header.DOKLAD.view(), 1, stored, n)) return false;
  return recfile::DeleteRecordWithKeys(Headers(), Bytes(stored), n);
}

}  // namespace orb::stock
