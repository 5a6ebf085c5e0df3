// Order realisation from the order lists: received orders become issued
// invoices, delivery notes or cash sales, issued orders stock receipts. For
// every marked order (or the current one) the realisation screen shows its
// lines with the stock, ordered, delivered and remaining quantities and the
// delivery; on confirmation the target is made, the order's delivered
// quantities grow and it names the document made from it. Each run writes
// a realisation protocol into the orders folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/invoices/document_line.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"
#include "stock/core/order_realisation.h"

namespace orb::trade {

// The realisation screen's result.
enum class TRealisationChoice { Realise, Skip, End };

// What the realisation screen of one order shows and edits (its lines hold
// the proposed deliveries).
struct TRealisationScreenData {
  TTradeDocumentHeader* Order = nullptr;
  TDocumentLine* Lines = nullptr;
  TRealisationWork* Work = nullptr;
  // The target's header (invoice, delivery note, cash sale) or the stock
  // receipt's fields.
  TTradeDocumentHeader* Target = nullptr;
  TStockReceiptRequest* Receipt = nullptr;
};

// The last run: protocol file and the documents made.
struct TRealisationResult {
  std::string ProtocolFile;
  std::vector<std::string> Documents;
};
TRealisationResult& RealisationResult();

// The protocol file name of a run at the given date and time (seconds
// since midnight): year − 1990 and month as one character each, day,
// hours and minutes, ".L", "P" or "V", "O".
std::string RealisationProtocolName(int32_t date, int32_t seconds, uint8_t orderKind);

// " Realizace objednávek": 1, 2, 3 or 0 on Esc.
uint8_t RealisationTargetMenu();
void SelectOpenOrders(recfile::TRecordFile* f);
void SelectDeliveredOrders(recfile::TRecordFile* f);
// orderKind 0 received orders, 1 issued orders; the order pair is current.
void RunOrderRealisation(recfile::TRecordFile* f, uint8_t orderKind, bool import = false);

}  // namespace orb::trade
