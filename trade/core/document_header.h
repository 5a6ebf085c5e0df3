// What the trade documents keep beside their header file
// (records/trade/document_files.h): the running totals of the documents
// marked in a list and the full-text search of a header.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "invoices/core/invoice_arithmetic.h"
#include "recfile/record_file.h"
#include "records/trade/document_files.h"
#include "records/trade/document_header.h"

namespace orb::trade {

// The running totals of the documents marked in a list.
struct TTradeSelectionTotals {
  int32_t Count = 0;
  double Sum = 0;
  int32_t Bytes = 0;
  int32_t Lines = 0;
};
TTradeSelectionTotals& TradeSelectionTotals();
// Adds (marked) or takes away the document.
void AddToSelectionTotals(const TTradeDocumentHeader& h, bool marked);
void ResetTradeDocumentHookState();

// Whether the upper-case form of one of the searchable text fields holds
// the search text.
bool TradeDocumentHeaderContains(const TTradeDocumentHeader& h, std::string_view upperText);

}  // namespace orb::trade
