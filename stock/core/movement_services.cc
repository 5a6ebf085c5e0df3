/*
 * Stores a movement line together with its effect on the item, and offers tests, deletion and
 * replay of lines on the open stock files. Storing holds all three files, reads the item, lets the
 * engine compute on copies, then writes the item before the line and puts the item back if the
 * line fails. The other movement functions supply the files and pass the work on, with the
 * engine's quantity as balance.
 */
#include "stock/core/movement_services.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_files.h"
#include "records/stock/stock_item.h"
#include "stock/core/document_stock.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_replay.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sale_prices.h"
#include "stock/core/sales_posting_groups.h"
#include "records/stock/item_numbers.h"
#include "common/number_text.h"

namespace orb::stock {

namespace {

uint8_t* Bytes(TStockMovementLine& l) { return reinterpret_cast<uint8_t*>(&l); }
const uint8_t* Bytes(const TStockMovementLine& l) { return reinterpret_cast<const uint8_t*>(&l); }
uint8_t* Bytes(TStockItem& i) { return reinterpret_cast<uint8_t*>(&i); }
const uint8_t* Bytes(const TStockItem& i) { return reinterpret_cast<const uint8_t*>(&i); }

recfile::TRecordFile* Items() { return StockItems().File; }
recfile::TRecordFile* Headers() { return MovementHeaders().File; }
recfile::TRecordFile* Lines() { return MovementLines().File; }

// A record read by an exact key; a miss is no error.
template <typename R>
bool ReadByKey(recfile::TRecordFile* f, std::string_view key, int index, R& record, int32_t& number) {
  number = 0;
  const bool found = recfile::FindKeyExact(f, key, number, index) && recfile::ReadRecordAt(f, Bytes(record), number);
  // A failed read after a found key also counts as a miss, and number may then be set, so callers
  // go by the result.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

bool FindLineNumber(const TStockMovementLine& line, int32_t& number) {
  TStockMovementLine stored{};
  return ReadByKey(Lines(), line.CISVETY.view(), 1, stored, number);
}

bool AddOrOverwrite(recfile::TRecordFile* lines, const TStockMovementLine& line, bool overwrite) {
  if (overwrite) return recfile::SaveRecord(lines, Bytes(line));
  return recfile::AddRecordWithKeys(lines, Bytes(line));
}

}  // namespace

bool StoreMovementLine(recfile::TRecordFile* headers, recfile::TRecordFile* lines, recfile::TRecordFile* items,
                       TStockMovementLine& line, bool overwrite, double& quantity, bool rescaleLevels) {
  quantity = 0;
  recfile::TWriteBlock block({headers, lines, items});
  if (!block.Held()) {
    recfile::ReportRecordFileError(block.Refused());
    return false;
  }
  // The item as it is now, inside the sections: no other station's update
  // of it comes between the read and the write.
  TStockItem item{};
  int32_t itemNumber = 0;
  if (!FindStockItemOfLine(items, item, line, itemNumber)) return false;
  TStockMovementLine applied = line;
  // Types 1 to 3 get a new order from the engine. Type 4 leaves the line alone, so the zero marks
  // it as never applied whatever order the caller's line held.
  applied.PORADIAKT = 0;
  const TStockItem asRead = item;
  if (!UpdateStockItem(item, applied, quantity)) return false;
  if (rescaleLevels) {
    // Comes after the update, which may change UPRJEDCENA; the price before it is taken from
    // asRead.
    RescalePriceLevels(item, double(asRead.UPRJEDCENA));
    NormalizeStockItemRecord(item);
  }
  if (!recfile::UpdateRecord(items, Bytes(asRead), Bytes(item), itemNumber)) return false;
  if (!AddOrOverwrite(lines, applied, overwrite)) {
    // The line is not stored: the item goes back to the state it was read in.
    const recfile::TEngineStatus failure = recfile::EngineStatus();
    // Cleared so that the restoring write does not start with the old error; the first failure is
    // put back afterwards for the caller to see.
    recfile::ResetEngineStatus();
    if (!recfile::UpdateRecord(items, Bytes(item), Bytes(asRead), itemNumber))
      WriteProgramLogLine(std::string("Skladovou položku nelze vrátit do stavu před pohybem: "_kam) + item.SKLAD.str() +
                          " " + item.SKLPOL.str());
    recfile::EngineStatus() = failure;
    return false;
  }
  // Only now does the caller's line receive its order, OLD fields and computed price; after a
  // failure it is as it was passed in.
  line = applied;
  return true;
}

bool StoreMovementLine(TStockMovementLine& line, bool overwrite, double& quantity) {
  if (!StockFilesOpen()) return false;
  return StoreMovementLine(Headers(), Lines(), Items(), line, overwrite, quantity);
}

bool CanApplyDocumentMovement(double& balance, const TStockMovementLine& line) {
  return CanApplyMovementLine(line, Items(), Lines(), balance);
}

bool CanReverseDocumentMovement(double& balance, const TStockMovementLine& stored) {
  return CanRemoveMovementLine(stored, Items(), Lines(), balance);
}

// The line passed in must match the one in the file, because its OLD fields rebuild the item; only
// the record number is looked up, by CISVETY.
bool DeleteDocumentMovement(double& balance, const TStockMovementLine& stored) {
  int32_t n = 0;
  if (!FindLineNumber(stored, n)) return false;
  return DeleteMovementOfDocumentLine(stored, n, Items(), Lines(), balance);
}

// Rewrites the later lines in the file but changes the item only in memory; the caller has to
// write it.
bool ReplayDocumentMovements(double& balance, int32_t fromPosition, TStockItem& item) {
  return ReapplyLaterMovements(item, Lines(), fromPosition, balance);
}

void StoreStockServices() { StoreDocumentStockSide(); }

}  // namespace orb::stock
