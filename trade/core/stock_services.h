// The stock records as the trade documents see them (records/stock): the
// item and movement images and the movement kinds of the register. While
// the stock files of the current period's year are not open
// (stock::StockFilesOpen) the documents store without stock movements. The
// stock side of storing a document is the stock's own
// (trade::StockSideOfStoreHook, trade/core/document_store.h); the stock
// write-off, the production run and the order realisation stand in the
// stock (stock/core) and use its numbering, engine and posting rules.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/stock/stock_item.h"
#include "records/stock/movement_records.h"
#include "records/stock/posting_rules.h"

namespace orb::trade {

using stock::TStockItem;
using stock::TStockMovementHeader;
using stock::TStockMovementLine;

// A movement kind of the register: found, its movement type (1 receipt,
// 2 issue), its mirror kind (not blank for a transfer) and whether the
// transfer is kept in the transfer document files.
struct TMovementKind {
  bool Found = false;
  uint8_t MovementType = 0;
  std::string MirrorKind;
  bool TransferFiles = false;
};

// The movement kind list is open; a kind of it (not found while the list
// is closed).
bool MovementKindsOpen();
TMovementKind GetMovementKind(std::string_view kind);

}  // namespace orb::trade
