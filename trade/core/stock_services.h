// What the trade documents' write-off, production and order realisation
// use of the stock: the services of the stock files and the stock engine
// over the stock records (records/stock). The stock stores its routines in
// the hooks at start-up; while its files of the current period's year are
// not open (stock::StockFilesOpen) the documents store without stock
// movements. The stock side of storing a document is the stock's own
// (trade::StockSideOfStoreHook, trade/core/document_store.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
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

// The stock files and the stock engine. Every read answers found; every
// write answers success and has reported its failure. The records'
// normalisers, the line key check, the open test and the reopening of the
// stock files, the header writes, the item reads and writes (by key and by
// bar code), the reads and updates of movement lines and an item's free
// quantity and level price are called in records/stock directly.
struct TStockServices {
  // Movement headers: prepare a new one, the next number of the series,
  // the next free number of a series in the header file, read by DOKLAD
  // (key 1; the read is where a station of the write-off waits in the
  // two-station tests), record the number as used, stamp operator and
  // date. The reads by document, the add, update and delete are
  // records/stock's (stock_files.h).
  THook<void(TStockMovementHeader&)> NewMovementHeader{[](TStockMovementHeader&) {}};
  THook<void(TStockMovementHeader&)> AssignStockDocumentNumber;
  THook<void(TStockMovementHeader&)> ChangeNumberSeries{[](TStockMovementHeader&) {}};
  THook<bool(std::string_view doklad, TStockMovementHeader&)> FindHeader;
  THook<void(const TStockMovementHeader&)> RegisterStockDocumentNumber{[](const TStockMovementHeader&) {}};
  THook<void(TStockMovementHeader&)> StampMovementHeader{[](TStockMovementHeader&) {}};
  THook<bool(const TStockMovementHeader&, bool transferFiles)> CreateTransferDocument;
  // Movement lines: add (over the stored one when overwrite).
  THook<bool(const TStockMovementLine&, bool overwrite)> AddLine;
  // The engine: a line applied to an item image, and a stored line taken
  // back with its effect on its item.
  THook<bool(TStockItem&, TStockMovementLine&, double& balance)> UpdateStockItem;
  THook<bool(double& balance, const TStockMovementLine& stored)> DeleteMovementOfDocumentLine;
  // A stock sales posting group by its number: 1 found, 0 not in the list,
  // -1 when the list is not open (its rules are then off).
  THook<int(std::string_view group, stock::TStockSalesPostingGroup&)> FindSalesPostingGroup{
      [](std::string_view, stock::TStockSalesPostingGroup&) { return -1; }};
  // The stock document number dialog of the stock write-off (title
  // "Odpis ze stavu zásob"): may change the number and gives the delivery
  // text; false when left without confirmation.
  THook<bool(std::string_view title, std::string& number, std::string& deliveryText)> StockDocumentNumberDialog;
  // The stock posting rules: opened for a run (true when this call opened
  // them, so the caller closes them again), and the first rule that covers
  // a movement of the kind, material group and performance.
  THook<bool()> OpenPostingRules{[] { return false; }};
  THook<void()> ClosePostingRules{[] {}};
  THook<bool(std::string_view kind, std::string_view group, std::string_view performance,
             stock::TStockPostingRule& rule)>
      FindPostingRule{
          [](std::string_view, std::string_view, std::string_view, stock::TStockPostingRule&) { return false; }};
  TStockServices();
};
TStockServices& StockServices();
// Puts the stand-ins back (tests).
void ResetStockServices();

}  // namespace orb::trade
