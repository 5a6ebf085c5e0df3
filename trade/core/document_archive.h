// Trade documents between a register and its archive: the conditions by
// which the transfer lists mark documents, and the move of the marked
// documents with their lines and attached text lines from the list's pair
// into the other one (the archive of the year, or back into the register).
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The conditions of the dialog "Výběr záznamů": the period range ("MM-RR"),
// the number range (right-aligned in 10) and the payment-date limit.
struct TRecordSelectConditions {
  std::string PeriodFrom, PeriodTo;
  std::string NumberFrom, NumberTo;
  int32_t PaidBefore = 0;
};

// The marking conditions of the transfer and export lists.
enum TArchiveFilter : uint8_t {
  afNone = 0,
  afIssuedInvoice,  // posted, nothing left to pay, in the period and number ranges, paid before the limit
  afExported,       // exported, in the period and number ranges
  afUnexported,     // not exported, in the period and number ranges
  afInRange,        // in the period and number ranges
};
// The condition a list's gray + marks by (afNone for a list without one).
TArchiveFilter ArchiveFilterOfList(uint8_t moduleCode);
bool TradeDocumentPassesArchiveFilter(const TTradeDocumentHeader& h, TArchiveFilter filter,
                                      const TRecordSelectConditions& c);

// The data-file-name codes of the pair the documents of a transfer list go
// to (header, lines); {0, 0} for a list that transfers nothing.
struct TArchiveTarget {
  uint8_t Header = 0, Lines = 0;
};
TArchiveTarget ArchiveTargetOfList(uint8_t moduleCode);
// The archives' lists (3, 13, 17, 21, 25) move documents back.
bool ListWorksInArchive(uint8_t moduleCode);

// Moves one document from the source pair into the target pair: lines,
// header and text lines are stored in the target first and deleted from
// the source only then; when the target refuses a line or the header, what
// was stored there is removed again and the document stays in the source.
// A number already in the target leaves both copies as they are and asks
// whether to go on. True: the walk goes on.
bool MoveTradeDocument(const TTradeDocumentHeader& h, recfile::TRecordFile* sourceHeader,
                       recfile::TRecordFile* sourceLines, recfile::TRecordFile* targetHeader,
                       recfile::TRecordFile* targetLines);

// F6 of a transfer list: the marked documents of the open pair (the
// current trade files) into the list's target pair, after the question;
// the number of documents moved.
int32_t MoveMarkedTradeDocuments(recfile::TRecordFile* header, uint8_t moduleCode);

}  // namespace orb::trade
