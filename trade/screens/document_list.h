// What a trade-document list adds to the browser: the frame title of the
// selection totals, the sort-order menu and the check of the current
// accounting period against the periods of the documents.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "recfile/record_file.h"
#include "trade/screens/document_header.h"

namespace orb::trade {

// The frame title of a list with key `currentKey`: the title of the
// unpaid-only keys 11 and 13 while nothing is marked, else the selection
// totals (bytes for module code 4, the sum otherwise), at most 60
// characters.
std::string TradeDocumentFrameTitle(const TTradeSelectionTotals& totals, int currentKey, uint8_t moduleCode);
// Redraws the frame of the list over the header file: the title is shown
// while something is marked or an unpaid-only key is current.
void DrawTradeDocumentFrameInfo(recfile::TRecordFile* header);

struct TSortOrderItem {
  std::string Text;
  int Key = 0;
};
// The items of the sort-order menu of a list of that kind, in menu order.
std::vector<TSortOrderItem> TradeDocumentSortItems(TTradeDocumentKind kind);
// The sort-order menu of the list over the header file, for the current
// header image: Enter makes the chosen key current and builds it from the
// image as the list's position key; Esc changes nothing.
void ChooseTradeDocumentSortOrder(recfile::TRecordFile* header, const TTradeDocumentHeader& current);

// Offers to move the current accounting period forward to the latest period
// that holds a document of the current header file.
void CheckSuspiciousPeriod();

}  // namespace orb::trade
