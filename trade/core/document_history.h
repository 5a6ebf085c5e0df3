// The history of a trade document: who created it, who changed it and
// which of its main fields changed, kept as history lines (class 1) of the
// document's attached text-line file under the document number, as far as
// the switches of the document kind in the global settings ask for it.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

inline constexpr uint16_t kHistoryNewDocument = 1001;
inline constexpr uint16_t kHistoryChangedDocument = 1003;

// Writes the history of a stored document into the text-line file: event
// 1001 a new document, 1003 a changed one (old is the document as it was
// loaded). The switches of the kind must have been selected
// (codelists::SelectHistoryFlags). Suppress writes nothing.
void WriteDocumentHistory(recfile::TRecordFile* textLines, const TTradeDocumentHeader& current,
                          const TTradeDocumentHeader& old, bool suppress, uint16_t event);

}  // namespace orb::trade
