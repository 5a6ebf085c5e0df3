// What a trade-document list computes beside the browser: the frame title
// of the selection totals, the items of the sort-order menu and the check of
// the current accounting period against the periods of the documents. The
// frame and the menu themselves are trade/screens/document_list_screen.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "trade/core/document_header.h"

namespace orb::trade {

// The frame title of a list with key `currentKey`: the title of the
// unpaid-only keys 11 and 13 while nothing is marked, else the selection
// totals (bytes for module code 4, the sum otherwise), at most 60
// characters.
std::string TradeDocumentFrameTitle(const TTradeSelectionTotals& totals, int currentKey, uint8_t moduleCode);
// Keys 11 and 13 list only the unpaid documents.
bool UnpaidOnlyTradeDocumentKey(int key);

struct TSortOrderItem {
  std::string Text;
  int Key = 0;
};
// The items of the sort-order menu of a list of that kind, in menu order.
std::vector<TSortOrderItem> TradeDocumentSortItems(TTradeDocumentKind kind);

// Offers to move the current accounting period forward to the latest period
// that holds a document of the current header file.
void CheckSuspiciousPeriod();

}  // namespace orb::trade
