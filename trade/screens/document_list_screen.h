// The frame and the sort-order menu of a trade-document list over its
// header file; what they show is computed in trade/core/document_list.h.
#pragma once
#include "recfile/record_file.h"
#include "trade/core/document_list.h"

namespace orb::trade {

// Redraws the frame of the list over the header file: the title is shown
// while something is marked or an unpaid-only key is current.
void DrawTradeDocumentFrameInfo(recfile::TRecordFile* header);

// The sort-order menu of the list over the header file, for the current
// header image: Enter makes the chosen key current and builds it from the
// image as the list's position key; Esc changes nothing.
void ChooseTradeDocumentSortOrder(recfile::TRecordFile* header, const TTradeDocumentHeader& current);

}  // namespace orb::trade
